// The prompt for the password of a file opened for printing. It only
// collects the text; trying it belongs to the print document.
#ifndef PRINT_JOB_CREADER_PRINTPASSWORDDIALOG_H_
#define PRINT_JOB_CREADER_PRINTPASSWORDDIALOG_H_

#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"

class CReader_PrintPasswordDialog : public FwDialog {
 public:
  static constexpr UINT kTemplateId = 18115;
  static constexpr int kPasswordEdit = 18200;

  // parent: borrowed, may be null.
  explicit CReader_PrintPasswordDialog(FwWnd* parent = nullptr);
  ~CReader_PrintPasswordDialog() override;

  // IDOK when the user confirmed (then read password), IDCANCEL or -1
  // otherwise.
  INT_PTR DoModal() override;

  CKL_WideString password;

 protected:
  void DoDataExchange(FwDataExchange* dx) override;
  BOOL OnInitDialog() override;

 private:
  FwWnd* parent_;
};

#endif  // PRINT_JOB_CREADER_PRINTPASSWORDDIALOG_H_
