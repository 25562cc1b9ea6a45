#include "security/creader_securityprompts.h"

#include "platform/system/win_constants.h"
#include "platform/win/win.h"
#include "security/security_resources.h"

CReader_PermissionPasswordPrompt::CReader_PermissionPasswordPrompt(CReader_App* app, FwWnd* parent)
    : CReader_SecurityDialog(app, kSecPromptTemplate, parent) {
  box_.app = app;
}

BOOL CReader_PermissionPasswordPrompt::OnInitDialog() {
  CReader_SecurityDialog::OnInitDialog();
  ShowWarningIcon(kIcon);
  box_.Attach(kPasswordBox, this, kPasswordLimit);
  return TRUE;
}

void CReader_PermissionPasswordPrompt::OnOK() {
  password_ = box_.Read();
  FwDialog::OnOK();
}

CReader_SaveReminderDialog::CReader_SaveReminderDialog(CReader_App* app, FwWnd* parent)
    : CReader_SecurityDialog(app, kSecReminderTemplate, parent) {}

BOOL CReader_SaveReminderDialog::OnInitDialog() {
  CReader_SecurityDialog::OnInitDialog();
  ShowWarningIcon(kIcon);
  SetDlgItemText(kText, Security_LoadString(app_, kSecTextReminder));
  SetDlgItemText(kDontShowBox, Security_LoadString(app_, kSecTextDontShowAgain));
  return TRUE;
}

void CReader_SaveReminderDialog::OnOK() {
  dont_show_again_ = IsDlgButtonChecked(kDontShowBox) == BST_CHECKED ? 1 : 0;
  FwDialog::OnOK();
}
