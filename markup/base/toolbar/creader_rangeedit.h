// The number field of the Format bar's dialogs: it keeps only digits and
// one decimal separator, holds its value within a range, reports the range
// in a message and tells its parent (message 0x0300) when the value
// changes. Separators follow the interface language (a comma for the
// languages 49014 and 49016).
#ifndef MARKUP_BASE_TOOLBAR_CREADER_RANGEEDIT_H_
#define MARKUP_BASE_TOOLBAR_CREADER_RANGEEDIT_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_controls.h"

class CReader_App;

namespace markup {

inline constexpr UINT kRangeEditChanged = 0x0300;

class CReader_RangeEdit : public FwEdit {
 public:
  CReader_RangeEdit() = default;

  void SetApp(CReader_App* app) { app_ = app; }
  // A range whose maximum equals its minimum is no range.
  void SetRange(float minimum, float maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
  }
  void SetShowMessage(int32_t flag) { show_message_ = flag; }
  // 1: two decimals; 0: whole numbers.
  void SetDecimal(int32_t flag) { decimal_ = flag; }
  float GetValue() const { return value_; }

  // Inside the range the value comes back and the text stays; outside it
  // is reported (when asked), clamped and written.
  float Validate(float value, int32_t show_message);
  // Clamped without a message, stored and written.
  void SetValue(float value);

  // The field's own change notification.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  char16_t Separator() const;
  CKL_WideString Formatted(float value) const;
  void OnTextChanged();

  CReader_App* app_ = nullptr;
  int32_t show_message_ = 1;
  int32_t decimal_ = 1;
  float value_ = 0.0f;
  float maximum_ = 0.0f;
  float minimum_ = 0.0f;
};

}  // namespace markup

#endif  // MARKUP_BASE_TOOLBAR_CREADER_RANGEEDIT_H_
