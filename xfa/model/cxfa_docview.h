// The XFA document view as the application core sees it: only its page
// count. The XFA model implements it.
#ifndef XFA_MODEL_CXFA_DOCVIEW_H_
#define XFA_MODEL_CXFA_DOCVIEW_H_

#include <cstdint>

class CXFA_DocView {
 public:
  virtual ~CXFA_DocView() = default;
  virtual int32_t CountPages() = 0;
};

#endif  // XFA_MODEL_CXFA_DOCVIEW_H_
