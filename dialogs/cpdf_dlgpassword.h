// Dialog 131 "Password": asks for a document's open password.
#ifndef DIALOGS_CPDF_DLGPASSWORD_H_
#define DIALOGS_CPDF_DLGPASSWORD_H_

#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"

class CPDF_DlgPassword : public FwDialog {
 public:
  static constexpr UINT kTemplateId = 131;
  static constexpr int kPasswordEdit = 1000;

  explicit CPDF_DlgPassword(FwWnd* parent = nullptr);
  ~CPDF_DlgPassword() override;

  BOOL OnInitDialog() override;
  // Takes the typed text (which may be empty).
  void OnOK() override;

  const CKL_WideString& GetPassword() const { return password_; }

 private:
  CKL_WideString password_;
};

#endif  // DIALOGS_CPDF_DLGPASSWORD_H_
