// The XFA document view as the application core sees it: its page count
// and its widget handler. The XFA model implements it.
#ifndef XFA_MODEL_CXFA_DOCVIEW_H_
#define XFA_MODEL_CXFA_DOCVIEW_H_

#include <cstdint>

class CXFA_WidgetHandler;

class CXFA_DocView {
 public:
  virtual ~CXFA_DocView() = default;
  virtual int32_t CountPages() = 0;
  // Borrowed: the view's widget handler, null when it has none.
  virtual CXFA_WidgetHandler* GetWidgetHandler() { return nullptr; }
};

#endif  // XFA_MODEL_CXFA_DOCVIEW_H_
