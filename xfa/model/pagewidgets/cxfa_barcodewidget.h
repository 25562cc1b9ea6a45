// The page widget of a barcode field: frames and caption only. No symbol
// is drawn and the field takes no input.
#ifndef XFA_MODEL_PAGEWIDGETS_CXFA_BARCODEWIDGET_H_
#define XFA_MODEL_PAGEWIDGETS_CXFA_BARCODEWIDGET_H_

#include "xfa/model/pagewidgets/cxfa_fieldwidget.h"

class CXFA_BarcodeWidget : public CXFA_FieldWidget {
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
  int32_t OnSetFocus(CXFA_Widget* previous) override {
    CXFA_FieldWidget::OnSetFocus(previous);
    return 1;
  }
  int32_t OnKillFocus(CXFA_Widget* next) override {
    CXFA_FieldWidget::OnKillFocus(next);
    return 1;
  }
  int32_t OnKeyDown(uint32_t, uint32_t) override { return 0; }
  int32_t OnKeyUp(uint32_t, uint32_t) override { return 0; }
  int32_t OnChar(uint32_t, uint32_t) override { return 0; }
  uint32_t OnHitTest(float, float) override { return 0; }
  int32_t OnSetCursor(float, float) override { return 0; }
  int32_t CommitWidgetValue() override { return 0; }
  int32_t IsValueChanged() override { return 0; }
};

#endif  // XFA_MODEL_PAGEWIDGETS_CXFA_BARCODEWIDGET_H_
