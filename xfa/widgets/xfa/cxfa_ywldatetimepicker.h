// CXFA_YWLDateTimePicker: the date/time picker of XFA date fields. Its
// drop-down button sits right of the field and exists only while the field
// is focused and editable; the owner places the calendar, and a picked day
// goes to the owner, which writes the text. CXFA_YWLDateTimeEdit is its edit
// part and CXFA_YWLMonthCalendar its calendar.
#ifndef XFA_WIDGETS_XFA_CXFA_YWLDATETIMEPICKER_H_
#define XFA_WIDGETS_XFA_CXFA_YWLDATETIMEPICKER_H_

#include "xfa/widgets/library/cywl_datetimepicker.h"
#include "xfa/widgets/xfa/cxfa_ywledit.h"
#include "xfa/widgets/xfa/ixfa_ywlwidgetowner.h"

class CXFA_YWLDateTimePicker;

class CXFA_YWLDateTimeEdit : public CXFA_YWLEdit {
 public:
  CXFA_YWLDateTimeEdit(const CYWL_WidgetProperties& properties, CXFA_YWLDateTimePicker* picker);
  // A press focuses the edit and closes an open calendar first.
  KL_INT32 ProcessMessage(CYWL_Note* message) override;

 private:
  CXFA_YWLDateTimePicker* picker_;  // borrowed: owns this edit
};

class CXFA_YWLMonthCalendar : public CYWL_DateTimeCalendar {
 public:
  CXFA_YWLMonthCalendar(const CYWL_WidgetProperties& properties, CXFA_YWLDateTimePicker* picker);
  ~CXFA_YWLMonthCalendar() override;
  KL_INT32 ProcessMessage(CYWL_Note* message) override;

 private:
  CXFA_YWLDateTimePicker* xfa_picker_;  // borrowed: owns this calendar
};

class CXFA_YWLDateTimePicker : public CYWL_DateTimePicker {
 public:
  explicit CXFA_YWLDateTimePicker(CYWL_Widget* outer = nullptr);
  ~CXFA_YWLDateTimePicker() override;

  // -1 when the base initialisation fails, else 0.
  KL_INT32 Initialize() override;
  KL_INT32 Finalize() override;
  KL_INT32 ProcessMessage(CYWL_Note* message) override;
  KL_INT32 GetWidgetRect(CKL_RectF& rect, bool autosize) override;
  KL_INT32 Update() override;
  KL_INT32 HitTest(KL_FLOAT x, KL_FLOAT y) override;
  KL_INT32 DrawWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix) override;

  // Borrowed: valid while the picker lives; null before Initialize.
  CXFA_YWLDateTimeEdit* GetEditPart() const { return xfa_edit_; }
  KL_INT32 GetEditText(CKL_WideString& text);
  KL_INT32 SetEditText(const CKL_WideString& text);
  // Borrowed: the owner must outlive the picker or be reset.
  void SetOwner(IXFA_YWLWidgetOwner* owner) { owner_ = owner; }
  // 0: button and calendar available; anything else: never a button.
  void SetDropDownMode(KL_INT32 mode) { drop_down_mode_ = mode; }
  KL_INT32 GetDropDownMode() const { return drop_down_mode_; }
  bool IsButtonShown();
  void GetBBox(CKL_RectF& rect);
  void ShowMonthCalendar(bool show);
  void ProcessSelChanged(KL_INT32 year, KL_INT32 month, KL_INT32 day);

 private:
  void CreateMonthCalendar();
  void CreateEdit();
  void OnXFAFocus(CYWL_Note* message);
  bool EditReadOnly() const;

  KL_FLOAT button_width_ = 0;
  KL_INT32 drop_down_mode_ = 0;
  CXFA_YWLDateTimeEdit* xfa_edit_ = nullptr;  // owned reference
  IXFA_YWLWidgetOwner* owner_ = nullptr;      // borrowed
};

#endif  // XFA_WIDGETS_XFA_CXFA_YWLDATETIMEPICKER_H_
