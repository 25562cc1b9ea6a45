#include "dialogs/cpdf_dlgdefaultviewer.h"

#include "app/core/config/creader_preferences.h"
#include "app/core/config/reader_language.h"
#include "dialogs/reader_dialogsetup.h"
#include "platform/controls/win_dialog.h"
#include "platform/system/win_constants.h"

CPDF_DlgDefaultViewer::CPDF_DlgDefaultViewer(CReader_Preferences* preferences, FwWnd* parent)
    : FwDialog(kTemplateId, parent), preferences_(preferences) {}

BOOL CPDF_DlgDefaultViewer::OnInitDialog() {
  FwDialog::OnInitDialog();
  Reader_SetUpDialog(m_hWnd, kTemplateId);
  CKL_WideString caption;
  Reader_LoadString(caption, kCaptionString);
  SetWindowText(caption);
  CheckDlgButton(kAlwaysCheckBox,
                 preferences_ && preferences_->bCheckRegister ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void CPDF_DlgDefaultViewer::StoreCheckBox() {
  if (preferences_)
    preferences_->bCheckRegister = IsDlgButtonChecked(kAlwaysCheckBox) == BST_CHECKED ? 1 : 0;
}

void CPDF_DlgDefaultViewer::OnOK() {
  StoreCheckBox();
  EndDialog(IDOK);
}

void CPDF_DlgDefaultViewer::OnCancel() {
  StoreCheckBox();
  EndDialog(IDCANCEL);
}
