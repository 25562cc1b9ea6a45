// Dialog 1478 "Security Block": safe reading blocked a web address; says
// so, shows the address read-only and points to the Trust Manager
// preferences, with an OK button.
#ifndef DIALOGS_CREADER_DLGSAFEREADING_H_
#define DIALOGS_CREADER_DLGSAFEREADING_H_

#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"

class CReader_DlgSafeReading : public FwDialog {
 public:
  static constexpr UINT kTemplateId = 1478;
  static constexpr int kHeadingText = 1227;
  static constexpr int kAddressText = 1476;
  static constexpr int kHintText = 1228;

  explicit CReader_DlgSafeReading(const CKL_WideString& address, FwWnd* parent = nullptr);

  BOOL OnInitDialog() override;

 private:
  CKL_WideString address_;
};

#endif  // DIALOGS_CREADER_DLGSAFEREADING_H_
