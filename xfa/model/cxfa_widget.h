// A widget of an XFA form (a field, a draw or a subform shown on a page) as
// the application core's hosts reach it: the page view it lies on and its
// rotation. The XFA model implements it.
#ifndef XFA_MODEL_CXFA_WIDGET_H_
#define XFA_MODEL_CXFA_WIDGET_H_

#include <cstdint>

class CXFA_PageView;

class CXFA_Widget {
 public:
  virtual ~CXFA_Widget() = default;
  // Borrowed: the page view that shows the widget; null before layout.
  virtual CXFA_PageView* GetPageView() = 0;
  // The rotation in degrees, normalised to 0..359 and rounded down to a
  // multiple of 90.
  virtual int32_t GetRotate() = 0;
};

#endif  // XFA_MODEL_CXFA_WIDGET_H_
