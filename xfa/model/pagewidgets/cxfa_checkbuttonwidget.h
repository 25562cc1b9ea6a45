// The page widget of a checkButton field: a library check box (a radio
// button inside an exclusion group) kept in step with the field's check
// state, laid out by its box size and the paragraph alignment; a click
// commits the new state and runs the change, mouseUp and click events of
// the field and its group.
#ifndef XFA_MODEL_PAGEWIDGETS_CXFA_CHECKBUTTONWIDGET_H_
#define XFA_MODEL_PAGEWIDGETS_CXFA_CHECKBUTTONWIDGET_H_

#include "xfa/model/pagewidgets/cxfa_fieldwidget.h"

class CXFA_CheckButtonWidget : public CXFA_FieldWidget {
 public:
  using CXFA_FieldWidget::CXFA_FieldWidget;

  int32_t RenderWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix, uint32_t highlight,
                       int32_t rotate) override;
  // Creates the box; 1, or 0 when it cannot be made.
  int32_t LoadWidget() override;
  int32_t PerformLayout() override;
  int32_t UpdateFromData() override;
  void UpdateWidgetProperty() override;
  int32_t OnLButtonUp(uint32_t flags, float x, float y) override;
  int32_t CommitWidgetValue() override;
  int32_t IsValueChanged() override;

  // The box's state in the field's terms: 0 on, 1 off, 2 neutral.
  int32_t GetBoxState();
  void SetBoxState(int32_t state);
};

#endif  // XFA_MODEL_PAGEWIDGETS_CXFA_CHECKBUTTONWIDGET_H_
