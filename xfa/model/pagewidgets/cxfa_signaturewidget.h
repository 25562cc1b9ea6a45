// The page widget of a signature field: no hosted widget, only border, ui
// border and caption; it takes no mouse or key input and is hit over its
// caption and its rectangle.
#ifndef XFA_MODEL_PAGEWIDGETS_CXFA_SIGNATUREWIDGET_H_
#define XFA_MODEL_PAGEWIDGETS_CXFA_SIGNATUREWIDGET_H_

#include "xfa/model/pagewidgets/cxfa_fieldwidget.h"

class CXFA_SignatureWidget : public CXFA_FieldWidget {
 public:
  using CXFA_FieldWidget::CXFA_FieldWidget;

  int32_t UpdateFromData() override { return 0; }
  void UpdateWidgetProperty() override {}
  int32_t OnMouseEnter() override { return 0; }
  int32_t OnMouseExit() override { return 0; }
  int32_t OnLButtonDown(uint32_t, float, float) override { return 0; }
  int32_t OnLButtonUp(uint32_t, float, float) override { return 0; }
  int32_t OnLButtonDblClk(uint32_t, float, float) override { return 0; }
  int32_t OnMouseMove(uint32_t, float, float) override { return 0; }
  int32_t OnMouseWheel(uint32_t, int16_t, float, float) override { return 0; }
  int32_t OnRButtonDown(uint32_t, float, float) override { return 0; }
  int32_t OnRButtonUp(uint32_t, float, float) override { return 0; }
  int32_t OnRButtonDblClk(uint32_t, float, float) override { return 0; }
  int32_t OnKeyDown(uint32_t, uint32_t) override { return 0; }
  int32_t OnKeyUp(uint32_t, uint32_t) override { return 0; }
  int32_t OnChar(uint32_t, uint32_t) override { return 0; }
  // 11 over the caption, 1 elsewhere in the field's rectangle, 0 outside.
  uint32_t OnHitTest(float x, float y) override;
  int32_t OnSetCursor(float, float) override { return 0; }
  int32_t CommitWidgetValue() override { return 0; }
  int32_t IsValueChanged() override { return 0; }
  // Two operations reserved for signing; they answer 0 and do nothing.
  virtual int32_t SignatureOperation1() { return 0; }
  virtual int32_t SignatureOperation2() { return 0; }
};

#endif  // XFA_MODEL_PAGEWIDGETS_CXFA_SIGNATUREWIDGET_H_
