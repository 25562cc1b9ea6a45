// CXFA_YWLWidget: the push button of XFA button fields. It tracks the
// pressed and hovered states (capturing the pointer while pressed), sends
// a click event when released over itself and draws the "inverted" and
// "outline" highlights; the page widget draws the button's face.
#ifndef XFA_WIDGETS_XFA_CXFA_YWLWIDGET_H_
#define XFA_WIDGETS_XFA_CXFA_YWLWIDGET_H_

#include "xfa/widgets/library/cywl_widget.h"

// States and extended styles of the push button.
constexpr KL_UINT32 YWL_PUSHBUTTON_HOVERED = 0x80;
constexpr KL_UINT32 YWL_PUSHBUTTON_PRESSED = 0x100;
constexpr KL_UINT32 YWL_PUSHBUTTON_INVERTED = 0x1;
constexpr KL_UINT32 YWL_PUSHBUTTON_PUSH = 0x2;
constexpr KL_UINT32 YWL_PUSHBUTTON_OUTLINE = 0x4;

// What the push button asks of its owner; each operation gets the asking
// widget.
class IXFA_PushButtonDP {
 public:
  virtual ~IXFA_PushButtonDP() = default;
  virtual KL_INT32 GetReserved(CYWL_Widget* widget) = 0;
  // The inset of the highlight, in points.
  virtual KL_FLOAT GetHighlightInset(CYWL_Widget* widget) = 0;
  virtual KL_UINT32 GetForegroundColor(CYWL_Widget* widget) = 0;
  virtual KL_UINT32 GetBackgroundColor(CYWL_Widget* widget) = 0;
};

class CXFA_YWLWidget : public CYWL_Widget {
 public:
  explicit CXFA_YWLWidget(CYWL_Widget* outer = nullptr) : CYWL_Widget(outer) {}
  ~CXFA_YWLWidget() override;

  // Mouse messages of an enabled widget: 1 for press, release, move and
  // leave; 0 for everything else.
  KL_INT32 ProcessMessage(CYWL_Note* message) override;
  // -1 when invisible or without data provider; else 0.
  KL_INT32 DrawWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix) override;

  bool IsPressed() const { return pressed_; }

 private:
  IXFA_PushButtonDP* Provider() const { return static_cast<IXFA_PushButtonDP*>(GetDataProvider()); }
  bool Inside(KL_FLOAT x, KL_FLOAT y);
  void RepaintAll();

  bool pressed_ = false;
};

#endif  // XFA_WIDGETS_XFA_CXFA_YWLWIDGET_H_
