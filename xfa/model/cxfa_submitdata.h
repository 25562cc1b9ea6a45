// A submit action of an XFA form as the application's submission reads
// it, and the event record and codes the submission raises around it.
#ifndef XFA_MODEL_CXFA_SUBMITDATA_H_
#define XFA_MODEL_CXFA_SUBMITDATA_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "xfa/model/cxfa_eventparam.h"

class CXFA_SubmitData {
 public:
  // GetFormat's values.
  static constexpr int32_t kFormatPdf = 26;
  static constexpr int32_t kFormatXdp = 29;
  static constexpr int32_t kFormatXml = 31;
  static constexpr int32_t kFormatFormData = 95;
  static constexpr int32_t kFormatUrlEncoded = 233;

  virtual ~CXFA_SubmitData() = default;
  virtual CKL_WideString GetTarget() = 0;
  virtual int32_t GetFormat() = 0;
  virtual CKL_WideString GetXDPContent() = 0;
  virtual int32_t IsEmbedPDF() = 0;
};

// Event codes raised around a submission.
constexpr int32_t XFA_EVENT_PRESUBMIT = 24;
constexpr int32_t XFA_EVENT_POSTSUBMIT = 18;

#endif  // XFA_MODEL_CXFA_SUBMITDATA_H_
