#include "media/screen/cma_changeposterdlg.h"

#include "media/core/media_strings.h"
#include "media/screen/media_dialogtext.h"
#include "media/screen/media_locations.h"
#include "platform/framework/fw_common_dialogs.h"
#include "platform/win/win.h"

CMA_ChangePosterDlg::CMA_ChangePosterDlg(CReader_App* app, FwWnd* parent) : app_(app) {
  Media_BindDialog(*this, template_, kTemplateId, parent);
}

INT_PTR CMA_ChangePosterDlg::DoModal() { return template_.empty() ? -1 : FwDialog::DoModal(); }

BOOL CMA_ChangePosterDlg::OnInitDialog() {
  FwDialog::OnInitDialog();
  Media_TranslateDialog(app_, m_hWnd, kTemplateId);
  CheckRadioButton(kNoPosterId, kFromFileId, kNoPosterId);
  ::ShowWindow(Item(kFromMovieId), SW_HIDE);
  choice_ = kNoPoster;
  return TRUE;
}

void CMA_ChangePosterDlg::EnableFileControls(bool enable) {
  ::EnableWindow(Item(kFileLabelId), enable);
  if (enable) ::ShowWindow(Item(kPathId), SW_SHOW);
  ::EnableWindow(Item(kPathId), enable);
  ::EnableWindow(Item(kBrowseId), enable);
}

void CMA_ChangePosterDlg::OnBrowse() {
  Media_KeepFocusOn(m_hWnd, kBrowseId);
  const CKL_WideString filter = Media_LoadString(app_, kMediaStringImageFilter);
  CKL_WideString joined;
  for (const CKL_WideString& piece : Media_SplitLines(filter)) joined += piece;
  FwFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                      joined.IsEmpty() ? nullptr : static_cast<const char16_t*>(joined), this);
  if (dialog.DoModal() != IDOK) return;
  path_ = dialog.GetPathName();
  shown_path_ = Media_DisplayPath(path_);
  SetDlgItemText(kPathId, static_cast<const char16_t*>(shown_path_));
  ::EnableWindow(Item(IDOK), TRUE);
}

BOOL CMA_ChangePosterDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (id) {
      case kNoPosterId:
      case kFromMovieId:
        EnableFileControls(false);
        ::EnableWindow(Item(IDOK), TRUE);
        choice_ = id == kNoPosterId ? kNoPoster : kPosterFromMovie;
        return TRUE;
      case kFromFileId:
        EnableFileControls(true);
        choice_ = kPosterFromFile;
        if (path_.IsEmpty()) ::EnableWindow(Item(IDOK), FALSE);
        return TRUE;
      case kBrowseId:
        OnBrowse();
        return TRUE;
      default:
        break;
    }
  }
  return FwDialog::OnCommand(wParam, lParam);
}
