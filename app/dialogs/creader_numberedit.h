// A numeric edit, subclassed onto an existing edit control. It takes only
// digits (and, when allowed, one leading minus sign and one decimal
// separator); a value typed outside the bounds is replaced by the bound,
// and a valid text gets the suffix character when the control loses focus.
#ifndef APP_DIALOGS_CREADER_NUMBEREDIT_H_
#define APP_DIALOGS_CREADER_NUMBEREDIT_H_

#include <cstdint>

#include "platform/framework/fw_controls.h"

class CReader_NumberEdit : public FwEdit {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }

  CReader_NumberEdit() = default;

  // Integer mode is the default; real mode takes the separator.
  void SetIntegerMode(bool integer) { integer_ = integer; }
  void SetAllowSign(bool allow) { allow_sign_ = allow; }
  // The separator of real mode ("," under the French and German
  // translations, which the caller decides).
  void SetDecimalSeparator(char16_t separator) { separator_ = separator; }
  void SetAllowSeparator(bool allow) { allow_separator_ = allow; }
  // 0: no suffix.
  void SetSuffix(char16_t suffix) { suffix_ = suffix; }
  void SetMaximum(double value) {
    maximum_ = value;
    has_maximum_ = true;
  }
  void SetMinimum(double value) {
    minimum_ = value;
    has_minimum_ = true;
  }
  // atoi of the text: "150%" gives 150, a text without leading digits 0.
  int32_t GetInteger() const;

  // Whether ch may be typed at this caret position of text (exposed for
  // the key filter and its tests).
  bool AcceptsChar(char16_t ch, const char16_t* text, int caret) const;
  // Reflected EN_CHANGE: a value outside the bounds becomes the bound.
  BOOL OnTextChanged();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void AppendSuffix();

  bool integer_ = true;
  bool allow_sign_ = false;
  bool allow_separator_ = false;
  char16_t separator_ = u'.';
  char16_t suffix_ = 0;
  bool has_maximum_ = false;
  bool has_minimum_ = false;
  double maximum_ = 0;
  double minimum_ = 0;
  bool adjusting_ = false;
};

#endif  // APP_DIALOGS_CREADER_NUMBEREDIT_H_
