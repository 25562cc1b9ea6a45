#include "media/screen/cma_addrenditionurldlg.h"

#include "media/core/media_strings.h"
#include "media/screen/cma_messagedlg.h"
#include "media/screen/media_contenttypelists.h"
#include "media/screen/media_dialogtext.h"
#include "platform/win/win.h"

CMA_AddRenditionURLDlg::CMA_AddRenditionURLDlg(CReader_App* app, FwWnd* parent) : app_(app) {
  Media_BindDialog(*this, template_, kTemplateId, parent);
}

INT_PTR CMA_AddRenditionURLDlg::DoModal() { return template_.empty() ? -1 : FwDialog::DoModal(); }

BOOL CMA_AddRenditionURLDlg::OnInitDialog() {
  FwDialog::OnInitDialog();
  Media_TranslateDialog(app_, m_hWnd, kTemplateId);
  ::ReleaseCapture();
  HWND list = ::GetDlgItem(m_hWnd, kTypeListId);
  const CKL_WideString placeholder = Media_LoadString(app_, kMediaStringChooseType);
  ::SendMessageW(list, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(static_cast<const char16_t*>(placeholder)));
  Media_FillRenditionTypeList(app_, list);
  // The list is sorted: the placeholder is found again by its text.
  const LRESULT at =
      ::SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(static_cast<const char16_t*>(placeholder)));
  ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(at < 0 ? 0 : at), 0);
  return TRUE;
}

void CMA_AddRenditionURLDlg::ReadValues() {
  url_ = Media_GetWindowText(::GetDlgItem(m_hWnd, kLocationId));
  content_type_ = Media_GetSelectedListText(::GetDlgItem(m_hWnd, kTypeListId));
}

BOOL CMA_AddRenditionURLDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kLocationId && HIWORD(wParam) == EN_CHANGE) {
    const bool filled = !Media_GetWindowText(::GetDlgItem(m_hWnd, kLocationId)).IsEmpty();
    ::EnableWindow(::GetDlgItem(m_hWnd, kTypeListId), filled);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), filled);
    return TRUE;
  }
  return FwDialog::OnCommand(wParam, lParam);
}

void CMA_AddRenditionURLDlg::OnOK() {
  ReadValues();
  if (content_type_ == Media_LoadString(app_, kMediaStringChooseType)) {
    Media_ShowMessage(app_, kMediaStringTypeRequired, this);
    return;
  }
  if (url_.Find(u"http://") < 0 && url_.Find(u"https://") < 0) {
    Media_ShowMessage(app_, kMediaStringEnterUrl, this);
    return;
  }
  FwDialog::OnOK();
}
