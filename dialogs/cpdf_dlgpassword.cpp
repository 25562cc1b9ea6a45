#include "dialogs/cpdf_dlgpassword.h"

#include "dialogs/reader_dialogsetup.h"

CPDF_DlgPassword::CPDF_DlgPassword(FwWnd* parent) : FwDialog(kTemplateId, parent) {}

CPDF_DlgPassword::~CPDF_DlgPassword() = default;

BOOL CPDF_DlgPassword::OnInitDialog() {
  FwDialog::OnInitDialog();
  Reader_SetUpDialog(m_hWnd, kTemplateId);
  return TRUE;
}

void CPDF_DlgPassword::OnOK() {
  GetDlgItemText(kPasswordEdit, password_);
  EndDialog(IDOK);
}
