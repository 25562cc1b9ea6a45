#include "media/screen/cma_addmultimediadlg.h"

#include "media/core/media_catalog.h"
#include "media/core/media_dialogs.h"
#include "media/core/media_files.h"
#include "media/core/media_strings.h"
#include "media/screen/cma_messagedlg.h"
#include "media/screen/media_contenttypelists.h"
#include "media/screen/media_dialogtext.h"
#include "media/screen/media_locations.h"
#include "platform/framework/fw_common_dialogs.h"
#include "platform/win/win.h"

CMA_AddMultimediaDlg::CMA_AddMultimediaDlg(CReader_App* app, FwWnd* parent) : app_(app) {
  Media_BindDialog(*this, template_, kTemplateId, parent);
}

INT_PTR CMA_AddMultimediaDlg::DoModal() { return template_.empty() ? -1 : FwDialog::DoModal(); }

BOOL CMA_AddMultimediaDlg::OnInitDialog() {
  FwDialog::OnInitDialog();
  Media_TranslateDialog(app_, m_hWnd, kTemplateId);
  show_player_ = true;
  CheckDlgButton(kShowPlayerId, BST_CHECKED);
  HWND list = Item(kTypeListId);
  Media_FillMultimediaTypeList(app_, list);
  ::SendMessageW(list, CB_SETCURSEL, 0, 0);
  CheckRadioButton(kNoPosterId, kPosterFileId, kNoPosterId);
  poster_mode_ = kNoPoster;
  initialised_ = true;
  return TRUE;
}

bool CMA_AddMultimediaDlg::SelectType(const CKL_WideString& type) {
  // An empty text would select the first item, the placeholder.
  if (type.IsEmpty()) return false;
  return ::SendMessageW(Item(kTypeListId), CB_SELECTSTRING, static_cast<WPARAM>(-1),
                        reinterpret_cast<LPARAM>(static_cast<const char16_t*>(type))) >= 0;
}

void CMA_AddMultimediaDlg::ReadValues() {
  location_ = Media_GetWindowText(Item(kLocationId));
  content_type_ = Media_GetSelectedListText(Item(kTypeListId));
  embed_ = IsDlgButtonChecked(kEmbedId) == BST_CHECKED;
  show_player_ = IsDlgButtonChecked(kShowPlayerId) == BST_CHECKED;
}

void CMA_AddMultimediaDlg::OnBrowse() {
  Media_KeepFocusOn(m_hWnd, kBrowseId);
  const CKL_WideString filter = Media_MultimediaFilter(app_);
  for (;;) {
    const CKL_WideString path = Media_BrowseMediaFile(app_, filter, this);
    if (path.IsEmpty()) return;
    location_ = path;
    ::EnableWindow(Item(kTypeListId), TRUE);
    const CKL_WideString guess = MA_GuessContentType(path);
    if (SelectType(guess)) {
      content_type_ = guess;
      // The location's own handler turns embedding off; a browsed file
      // that can play turns it on again. The dialog is repainted at once,
      // before the controls change, so that they draw over it.
      SetDlgItemText(kLocationId, static_cast<const char16_t*>(location_));
      ::RedrawWindow(m_hWnd, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      ::EnableWindow(Item(IDOK), TRUE);
      ::EnableWindow(Item(kEmbedId), TRUE);
      CheckDlgButton(kEmbedId, BST_CHECKED);
      ReadValues();
      return;
    }
    Media_ShowMessage(app_, kMediaStringTypeNotSupported, this);
  }
}

void CMA_AddMultimediaDlg::OnLocationChanged() {
  const CKL_WideString location = Media_GetWindowText(Item(kLocationId));
  ::EnableWindow(Item(kEmbedId), FALSE);
  CheckDlgButton(kEmbedId, BST_UNCHECKED);
  const bool filled = !location.IsEmpty();
  ::EnableWindow(Item(kTypeListId), filled);
  bool ok = filled;
  if (!Media_FileExists(location)) ok = ok && Media_IsURL(location);
  ::EnableWindow(Item(IDOK), ok);
  ReadValues();
}

void CMA_AddMultimediaDlg::OnPosterMode(PosterMode mode) {
  poster_mode_ = mode;
  const BOOL enable = mode == kPosterFromFile;
  for (int id : {kPosterLabelId, kPosterPathId, kPosterBrowseId}) ::EnableWindow(Item(id), enable);
}

void CMA_AddMultimediaDlg::OnPosterBrowse() {
  Media_KeepFocusOn(m_hWnd, kPosterBrowseId);
  const CKL_WideString filter = Media_LoadString(app_, kMediaStringImageFilter);
  FwFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                      filter.IsEmpty() ? nullptr : static_cast<const char16_t*>(filter), this);
  if (dialog.DoModal() != IDOK) return;
  ReadValues();
  poster_path_ = dialog.GetPathName();
  poster_shown_ = Media_DisplayPath(poster_path_);
  SetDlgItemText(kPosterPathId, static_cast<const char16_t*>(poster_shown_));
}

BOOL CMA_AddMultimediaDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == kLocationId && code == EN_CHANGE) {
    if (initialised_) OnLocationChanged();
    return TRUE;
  }
  if (id == kTypeListId && code == CBN_SELCHANGE) {
    content_type_ = Media_GetSelectedListText(Item(kTypeListId));
    return TRUE;
  }
  if (code == BN_CLICKED) {
    switch (id) {
      case kBrowseId:
        OnBrowse();
        return TRUE;
      case kNoPosterId:
        OnPosterMode(kNoPoster);
        return TRUE;
      case kPosterFileId:
        OnPosterMode(kPosterFromFile);
        return TRUE;
      case kPosterBrowseId:
        OnPosterBrowse();
        return TRUE;
      case kShowPlayerId:
        show_player_ = IsDlgButtonChecked(kShowPlayerId) == BST_CHECKED;
        return TRUE;
      default:
        break;
    }
  }
  return FwDialog::OnCommand(wParam, lParam);
}

void CMA_AddMultimediaDlg::OnOK() {
  content_type_ = Media_GetSelectedListText(Item(kTypeListId));
  if (content_type_ == Media_LoadString(app_, kMediaStringChooseType)) {
    Media_ShowMessage(app_, kMediaStringTypeRequired, this);
    return;
  }
  location_ = Media_GetWindowText(Item(kLocationId));
  embed_ = IsDlgButtonChecked(kEmbedId) == BST_CHECKED;
  show_player_ = IsDlgButtonChecked(kShowPlayerId) == BST_CHECKED;
  // The guess may change the visible selection; the type read above stands.
  const bool listed = SelectType(MA_GuessContentType(location_));
  if (!listed && !Media_IsMediaFileExtension(location_)) {
    CMA_URLConfirmDlg confirm(Media_LoadString(app_, kMediaStringUseAsUrl), app_, this);
    if (confirm.DoModal() != IDOK) return;
  }
  EndDialog(IDOK);
}
