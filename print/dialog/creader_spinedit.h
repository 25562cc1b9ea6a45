// The print dialog's numeric edit: the scroll arrows of a multi-line edit
// and the mouse wheel step its value; typing is limited to digits and one
// "."; the typed text is taken on focus loss or after a second of quiet,
// when it lies in the range. Integer, percentage and length (in a
// measurement unit) modes.
#ifndef PRINT_DIALOG_CREADER_SPINEDIT_H_
#define PRINT_DIALOG_CREADER_SPINEDIT_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_controls.h"

namespace print {

class CReader_SpinEdit : public FwEdit {
 public:
  static constexpr UINT_PTR kCommitTimer = 1;

  CReader_SpinEdit();
  ~CReader_SpinEdit() override;

  // A value outside [min, max] becomes min; each shows the value.
  void SetIntRange(int32_t min, int32_t max, int32_t value, UINT notify_message);
  void SetPercentRange(double min, double max, double value, UINT notify_message);
  void SetUnitRange(double min, double max, double value, int32_t unit_kind, UINT notify_message);
  void SetIntLimits(int32_t min, int32_t max);
  void SetRealLimits(double min, double max);
  void SetIntStep(int32_t step) { int_step_ = step; }
  void SetRealStep(double step) { real_step_ = step; }
  // Units 0-3 take their own step; step is used for other kinds.
  void SetUnitStep(double step);
  void SetNotifyMessage(UINT id) { notify_message_ = id; }
  void SetLocalizeDigits(bool on) { localize_digits_ = on; }

  void SetIntValue(int32_t value);
  void SetPercentValue(double value);
  void SetUnitValue(double value);

  // False when the first line is empty.
  bool GetInt(int32_t* out);
  // The leading decimal number of the text (0 without one). Never fails.
  bool GetPercent(double* out);
  bool GetUnitValue(double* out);
  int32_t GetIntValue() const { return int_value_; }
  double GetRealValue() const { return real_value_; }

  // The text of a line replaced without changing the stored value.
  void ShowInt(int line, int32_t value);
  void ShowReal(int line, double value);
  int CaretLine();

  // The unit's format and step (0 points, 1 inches, 2 cm, 3 picas).
  static const char* UnitFormat(int32_t unit);
  static double UnitStep(int32_t unit);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  CKL_WideString FormatValue() const;
  void ShowValue();
  void ReplaceLine(int line, const CKL_WideString& text);
  void Step(bool up);
  void Commit();
  CKL_WideString FirstLine();
  double ReadLeadingNumber();

  int32_t int_min_ = 0, int_max_ = 0, int_value_ = 0, int_step_ = 1;
  bool real_mode_ = false;
  double real_min_ = 0, real_max_ = 0, real_value_ = 0, real_step_ = 1.0;
  int32_t unit_kind_ = -1;
  UINT notify_message_ = 0;
  bool updating_ = false;
  bool localize_digits_ = false;
};

}  // namespace print

#endif  // PRINT_DIALOG_CREADER_SPINEDIT_H_
