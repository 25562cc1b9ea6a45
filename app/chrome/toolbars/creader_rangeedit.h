// The edit field of a numeric combo box on a toolbar: the kit's combo edit
// that keeps the typed number within a range, replacing a number outside
// it by the bound it crossed as each key is typed.
#ifndef APP_CHROME_TOOLBARS_CREADER_RANGEEDIT_H_
#define APP_CHROME_TOOLBARS_CREADER_RANGEEDIT_H_

#include <cstdint>
#include <string_view>

#include "platform/kit/kit_combo_edit.h"

class CReader_RangeEdit : public KitComboEdit {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  static constexpr float kDefaultMinimum = 0.0f;
  static constexpr float kDefaultMaximum = 300.0f;

  // button: borrowed, outlives the edit (the button owns it).
  explicit CReader_RangeEdit(KitToolbarButton& button) : KitComboEdit(button) {}

  // Also forgets that the edit had the focus, so changes are reported
  // again.
  void SetRange(float minimum, float maximum);
  float GetMinimum() const { return minimum_; }
  float GetMaximum() const { return maximum_; }
  bool HasHadFocus() const { return has_had_focus_ != 0; }

  // The text as a decimal number: leading blanks, a sign, digits, a
  // fraction and an exponent; the first other character ends it; no number
  // reads as 0.
  static double ReadNumber(std::string_view text);

  void OnChar(UINT ch, UINT repeat, UINT flags) override;
  // Reported to the combo box button only until the edit first had the
  // focus.
  void OnEditChange() override;
  void OnSetFocus(FwWnd* old) override;
  void OnKillFocus(FwWnd* next) override;
  void OnRButtonDown(UINT flags, POINT point) override;

 private:
  float minimum_ = kDefaultMinimum;
  float maximum_ = kDefaultMaximum;
  int32_t has_had_focus_ = 0;
};

#endif  // APP_CHROME_TOOLBARS_CREADER_RANGEEDIT_H_
