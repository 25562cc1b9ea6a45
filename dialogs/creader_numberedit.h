// The numeric edit of the dialogs, subclassed onto an edit of a template.
// Every typed or pasted character goes through a character rule (digits,
// one decimal separator in real mode, a leading minus when allowed);
// leading zeros go, a value outside the bounds becomes the bound while the
// user types, and a suffix character (such as "%") stays at the end. Its
// context menu is the program's Copy, Cut, Delete and Paste.
#ifndef DIALOGS_CREADER_NUMBEREDIT_H_
#define DIALOGS_CREADER_NUMBEREDIT_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_controls.h"

class CReader_App;

class CReader_NumberEdit : public FwEdit {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  CReader_NumberEdit() = default;

  // The lower and upper bound, in realMin/realMax in real mode, else in
  // intMin/intMax truncated toward zero. The bounds hold only while the
  // maximum is not below the minimum.
  void SetMinimum(double value);
  void SetMaximum(double value);

  // The character rule, on the whole candidate text: digits, the decimal
  // separator once and only in real mode, a minus sign only first and only
  // when allowed. An empty text passes.
  virtual bool IsValidText(const CKL_WideString& text);
  // Applies the clipboard text (through the system handle) character by
  // character; nothing without app.
  virtual void Paste();
  // The selection to the clipboard through the system handle; nothing for
  // an empty selection or without app.
  void CopySelection();
  // One typed (apply false) or pasted (apply true) character.
  void ApplyChar(char16_t ch, bool apply);
  // The text read as a number up to the first character that does not fit
  // ("," read as "." under a decimal-comma interface); 0 for an empty text.
  double GetRealValue() const;
  int32_t GetIntValue() const;
  // "," when a translation is active in French or German (and app is
  // set), "." otherwise, unless the owner chose one.
  char16_t GetDecimalSeparator() const;

  // Thin setters of the older owners, over the fields below.
  void SetIntegerMode(bool integer) { realMode = integer ? 0 : 1; }
  void SetAllowSign(bool allow) { allowNegative = allow ? 1 : 0; }
  // Overrides the separator the interface language gives.
  void SetDecimalSeparator(char16_t separator) { separator_override_ = separator; }
  void SetAllowSeparator(bool allow) { allow_separator_ = allow; }
  void SetSuffix(char16_t ch) { suffix = static_cast<char>(ch); }
  // The integer the text starts with ("150%" gives 150).
  int32_t GetInteger() const { return GetIntValue(); }
  // The integer as the window text.
  void SetValue(int32_t value);
  // Whether ch typed at caret into text would pass the character rule.
  bool AcceptsChar(char16_t ch, const char16_t* text, int caret);

  // Set by the owner after attaching.
  CReader_App* app = nullptr;
  int32_t realMode = 0;
  int32_t allowNegative = 0;
  int32_t intMin = 0;
  int32_t intMax = -1;
  double realMin = 0.0;
  double realMax = -1.0;
  char suffix = 0;  // 0: none

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The maximum is not below the minimum.
  bool BoundsInForce() const;
  // The numeric rule itself, which the suffix on focus loss uses in every
  // variant.
  bool IsNumericText(const CKL_WideString& text) const;
  // Replaces the text and puts the caret at its end, scrolled into view.
  void SetTextCaretAtEnd(const CKL_WideString& text);

 private:
  void ShowContextMenu(LPARAM screen_point);
  void AppendSuffixOnLeaving();

  char16_t separator_override_ = 0;
  bool allow_separator_ = true;
};

#endif  // DIALOGS_CREADER_NUMBEREDIT_H_
