// The operations the application calls on XFA page widgets; the document
// view owns the handler. Only drawing is declared so far.
#ifndef XFA_MODEL_CXFA_WIDGETHANDLER_H_
#define XFA_MODEL_CXFA_WIDGETHANDLER_H_

#include <cstdint>

class CKL_Graphics;
class CKL_Matrix;
class CXFA_Widget;

class CXFA_WidgetHandler {
 public:
  virtual ~CXFA_WidgetHandler() = default;
  // Draws the widget through graphics with the page-to-device matrix;
  // highlight holds flags, rotate the view's rotation in degrees.
  virtual void RenderWidget(CXFA_Widget* widget, CKL_Graphics* graphics, const CKL_Matrix* matrix,
                            uint32_t highlight, int32_t rotate) = 0;
};

#endif  // XFA_MODEL_CXFA_WIDGETHANDLER_H_
