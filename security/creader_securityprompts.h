// The security module's two small prompts: the permissions-password prompt
// shown before a protected document's security may change, and the notice
// that security applies only once the document is saved.
#ifndef SECURITY_CREADER_SECURITYPROMPTS_H_
#define SECURITY_CREADER_SECURITYPROMPTS_H_

#include <cstdint>

#include "security/creader_securitydialog.h"

class CReader_PermissionPasswordPrompt final : public CReader_SecurityDialog {
 public:
  enum : int { kIcon = 27854, kPasswordBox = 27866 };
  static constexpr int kPasswordLimit = 100;

  CReader_PermissionPasswordPrompt(CReader_App* app, FwWnd* parent);
  // After IDOK: the typed password.
  const CKL_WideString& GetPassword() const { return password_; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CKL_WideString password_;
  CReader_SecurityPasswordBox box_;
};

class CReader_SaveReminderDialog final : public CReader_SecurityDialog {
 public:
  enum : int { kIcon = 27854, kText = 27853, kDontShowBox = 27850 };

  CReader_SaveReminderDialog(CReader_App* app, FwWnd* parent);
  // After closing: 1 when "Do not show this message again" was ticked.
  int32_t GetDontShowAgain() const { return dont_show_again_; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  int32_t dont_show_again_ = 0;
};

#endif  // SECURITY_CREADER_SECURITYPROMPTS_H_
