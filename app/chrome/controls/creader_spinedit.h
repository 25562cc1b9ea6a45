// A number field made of a multi-line edit with a vertical scroll bar: the
// scroll bar's arrows step the value within a range, a typed value outside
// the range is replaced at once by the last valid one, and the keys and the
// wheel that would scroll the edit's lines do nothing. The value stands on
// the first line, followed by two empty lines so that the scroll bar has
// working arrows. Preference pages subclass an edit of their template
// (ES_MULTILINE | WS_VSCROLL) with it. UI thread only.
#ifndef APP_CHROME_CONTROLS_CREADER_SPINEDIT_H_
#define APP_CHROME_CONTROLS_CREADER_SPINEDIT_H_

#include <cstdint>

#include "platform/framework/fw_controls.h"

class CReader_SpinEdit : public FwEdit {
 public:
  CReader_SpinEdit() = default;

  // A value outside [minimum, maximum] becomes the minimum. notify_message
  // (0: none) is sent to the parent on every change of the text, before
  // the control acts on it, with wParam MAKEWPARAM(id, EN_CHANGE) and
  // lParam the edit's handle.
  void SetRange(int32_t minimum, int32_t maximum, int32_t value, uint32_t notify_message);
  // Shows value as the text, the caret after the number. Not checked
  // against the range.
  void SetValue(int32_t value);
  int32_t GetValue() const { return value_; }
  // The number at the start of a line: blanks, an optional sign, digits (0
  // without digits). FALSE for an empty line. A number beyond 32 bits is
  // answered as it stands, so it lies outside every 32-bit range.
  BOOL GetLineValue(int line, int64_t* value) const;

  int32_t GetMinimum() const { return minimum_; }
  int32_t GetMaximum() const { return maximum_; }

  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void OnTextChanged();
  void Step(UINT code);

  int32_t minimum_ = 0;
  int32_t maximum_ = 0;
  int32_t value_ = 0;
  uint32_t notify_ = 0;
  int32_t updating_ = 0;
};

#endif  // APP_CHROME_CONTROLS_CREADER_SPINEDIT_H_
