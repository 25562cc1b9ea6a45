// The page widget of date and time fields: an XFA date/time picker whose
// edit part shows the value through the display or edit picture like a
// text field, whose calendar the host places and whose picked day is
// written with the edit picture and committed at once.
#ifndef XFA_MODEL_PAGEWIDGETS_CXFA_DATETIMEEDITWIDGET_H_
#define XFA_MODEL_PAGEWIDGETS_CXFA_DATETIMEEDITWIDGET_H_

#include "xfa/model/pagewidgets/cxfa_texteditwidget.h"

class CXFA_YWLDateTimePicker;

class CXFA_DateTimeEditWidget : public CXFA_TextEditWidget {
 public:
  using CXFA_TextEditWidget::CXFA_TextEditWidget;

  int32_t GetBBox(CKL_RectF& rect, uint32_t status, int32_t focus_only) override;
  // Creates the picker; 1, or 0 when it cannot be made.
  int32_t LoadWidget() override;
  int32_t PerformLayout() override;
  int32_t UpdateFromData() override;
  void UpdateWidgetProperty() override;
  int32_t PtInActiveRect(float x, float y) override;
  CXFA_YWLEdit* GetEdit() override;

  KL_INT32 GetPopupPos(CYWL_Widget* widget, KL_FLOAT min_height, KL_FLOAT max_height,
                       const CKL_RectF& anchor, CKL_RectF& popup) override;
  void OnDateTimeChanged(CYWL_Widget* widget, KL_INT32 year, KL_INT32 month, KL_INT32 day) override;

  // Borrowed: null before loading.
  CXFA_YWLDateTimePicker* GetPicker() const;
};

#endif  // XFA_MODEL_PAGEWIDGETS_CXFA_DATETIMEEDITWIDGET_H_
