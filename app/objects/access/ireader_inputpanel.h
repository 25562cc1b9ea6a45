// The pen and input-method panel of a page window, and the input-method
// side of the edit that has the focus on a page. The focused edit's owner
// sets its handler and shows the panel when the edit takes the focus, hides
// it and clears the handler when the edit loses it.
#ifndef APP_OBJECTS_ACCESS_IREADER_INPUTPANEL_H_
#define APP_OBJECTS_ACCESS_IREADER_INPUTPANEL_H_

#include "platform/gdi/gdi_text.h"
#include "platform/system/win_types.h"

// What an edit does with the window's input-method events. The operations
// keep this order after the destructor.
class CReader_IMEHandler {
 public:
  virtual ~CReader_IMEHandler() = default;
  // The input language changed: the character set and its code page.
  virtual void OnInputLangChange(int32_t charset, int32_t code_page) = 0;
  // A composed result, length UTF-16 units (no terminating zero needed).
  virtual void OnResultString(const char16_t* text, int32_t length) = 0;
  // Fills the font the input method composes with.
  virtual void GetCompositionFont(LOGFONTW* font) = 0;
  // Where the composition window goes, in the window's client coordinates.
  virtual POINT GetCompositionPos() = 0;
};

// The interface's own bodies answer 0 and do nothing.
class IReader_InputPanel {
 public:
  virtual ~IReader_InputPanel() = default;
  // Offered every message of the page window first; non-zero: handled, the
  // default procedure is skipped.
  virtual LRESULT WndProc(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) { return 0; }
  // Not owned: the focused edit's owner destroys it after ClearIMEHandler.
  virtual void SetIMEHandler(CReader_IMEHandler* /*handler*/) {}
  virtual void ClearIMEHandler() {}
  virtual void Show() {}
  virtual void Hide() {}
};

#endif  // APP_OBJECTS_ACCESS_IREADER_INPUTPANEL_H_
