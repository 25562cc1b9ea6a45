// A submit action of an XFA form: the view over its submit node, and the
// four answers the application's submission reads (virtual, so that the
// application's tests can stand in for a form), and the event codes the
// submission raises around it.
#ifndef XFA_MODEL_CXFA_SUBMITDATA_H_
#define XFA_MODEL_CXFA_SUBMITDATA_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/widgetdata/cxfa_nodedata.h"

class CXFA_SubmitData : public CXFA_NodeData {
 public:
  // GetFormat's values.
  static constexpr int32_t kFormatPdf = 26;
  static constexpr int32_t kFormatXdp = 29;
  static constexpr int32_t kFormatXml = 31;
  static constexpr int32_t kFormatFormData = 95;
  static constexpr int32_t kFormatUrlEncoded = 233;

  // Borrowed: the submit node (may be null), which outlives the view.
  explicit CXFA_SubmitData(CXFA_Node* node) : CXFA_NodeData(node) {}
  virtual ~CXFA_SubmitData() = default;

  // The application's answers, over the readers below.
  virtual CKL_WideString GetTarget();
  virtual int32_t GetFormat();
  virtual CKL_WideString GetXDPContent();
  virtual int32_t IsEmbedPDF();

  // The submit node's attributes.
  bool IsEmbedPDF() const;
  KL_UINT32 GetFormat() const;
  bool GetTarget(CKL_WideString& target) const;
  bool GetXDPContent(CKL_WideString& content) const;
  // 1..11 for the known encoding names, 0 for anything else.
  KL_INT32 GetTextEncoding() const;
  bool SetFormat(KL_UINT32 value);
  bool SetTarget(CKL_WideStringView target);
  bool SetTextEncoding(KL_INT32 code);
  bool SetXDPContent(CKL_WideStringView content);

 protected:
  // Without a node, for stand-ins of a form's submit.
  CXFA_SubmitData() = default;
};

// Event codes raised around a submission.
constexpr int32_t XFA_EVENT_PRESUBMIT = 24;
constexpr int32_t XFA_EVENT_POSTSUBMIT = 18;

#endif  // XFA_MODEL_CXFA_SUBMITDATA_H_
