#include "media/screen/cma_addrenditionfiledlg.h"

#include "media/core/media_catalog.h"
#include "media/core/media_dialogs.h"
#include "media/core/media_strings.h"
#include "media/screen/cma_messagedlg.h"
#include "media/screen/media_contenttypelists.h"
#include "media/screen/media_dialogtext.h"
#include "platform/win/win.h"

CMA_AddRenditionFileDlg::CMA_AddRenditionFileDlg(CReader_App* app, FwWnd* parent) : app_(app) {
  Media_BindDialog(*this, template_, kTemplateId, parent);
}

INT_PTR CMA_AddRenditionFileDlg::DoModal() { return template_.empty() ? -1 : FwDialog::DoModal(); }

BOOL CMA_AddRenditionFileDlg::OnInitDialog() {
  FwDialog::OnInitDialog();
  Media_TranslateDialog(app_, m_hWnd, kTemplateId);
  SetDlgItemText(kLocationId, static_cast<const char16_t*>(location_));
  HWND list = ::GetDlgItem(m_hWnd, kTypeListId);
  Media_FillRenditionTypeList(app_, list);
  const CKL_WideString guess = Media_ContentTypeForFile(location_);
  if (!guess.IsEmpty())
    ::SendMessageW(list, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(static_cast<const char16_t*>(guess)));
  embed_ = true;
  CheckDlgButton(kEmbedId, BST_CHECKED);
  ReadValues();
  EnableOK();
  initialised_ = true;
  return TRUE;
}

void CMA_AddRenditionFileDlg::ReadValues() {
  location_ = Media_GetWindowText(::GetDlgItem(m_hWnd, kLocationId));
  content_type_ = Media_GetSelectedListText(::GetDlgItem(m_hWnd, kTypeListId));
  embed_ = IsDlgButtonChecked(kEmbedId) == BST_CHECKED;
}

void CMA_AddRenditionFileDlg::ShowValues() {
  SetDlgItemText(kLocationId, static_cast<const char16_t*>(location_));
  CheckDlgButton(kEmbedId, embed_ ? BST_CHECKED : BST_UNCHECKED);
}

void CMA_AddRenditionFileDlg::EnableOK() {
  ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), Media_FileExists(location_));
}

void CMA_AddRenditionFileDlg::OnBrowse() {
  Media_KeepFocusOn(m_hWnd, kBrowseId);
  const CKL_WideString filter = Media_RenditionFilter(app_);
  HWND list = ::GetDlgItem(m_hWnd, kTypeListId);
  for (;;) {
    const CKL_WideString path = Media_BrowseMediaFile(app_, filter, this);
    if (path.IsEmpty()) break;
    location_ = path;
    SetDlgItemText(kLocationId, static_cast<const char16_t*>(location_));
    const CKL_WideString guess = Media_ContentTypeForFile(path);
    if (!guess.IsEmpty() &&
        ::SendMessageW(list, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(static_cast<const char16_t*>(guess))) >= 0)
      break;
    Media_ShowMessage(app_, kMediaStringTypeNotSupported, this);
  }
  ShowValues();
  ReadValues();
  EnableOK();
}

BOOL CMA_AddRenditionFileDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == kBrowseId && code == BN_CLICKED) {
    OnBrowse();
    return TRUE;
  }
  if (id == kLocationId && code == EN_CHANGE && initialised_) {
    ReadValues();
    EnableOK();
    return TRUE;
  }
  return FwDialog::OnCommand(wParam, lParam);
}

void CMA_AddRenditionFileDlg::OnOK() {
  ReadValues();
  FwDialog::OnOK();
}
