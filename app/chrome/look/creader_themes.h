// Theming of the program's ordinary windows and dialogs by subclassing: a
// theme hooked into a window answers the messages that decide its
// background and its controls' colours through the current visual manager,
// so the same themes serve the plain and the skinned look.
#ifndef APP_CHROME_LOOK_CREADER_THEMES_H_
#define APP_CHROME_LOOK_CREADER_THEMES_H_

#include "app/chrome/look/ckl_subclasswnd.h"
#include "platform/kit/kit_dialog_look.h"

// Any window that is not a dialog or a child tab control. Deletes itself
// when its window is destroyed.
class CReader_WndTheme : public CKL_SubClassWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  HWND m_hWnd = nullptr;
  // The window's framework object is a dialog.
  BOOL m_bDialog = FALSE;
};

// A child tab control, painted by the visual manager. Deletes itself when
// its window is destroyed.
class CReader_TabCtrlTheme : public CKL_SubClassWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  HWND m_hWnd = nullptr;
  int m_nValue1 = 0, m_nValue2 = 0;
};

// Dialogs and framed popups: the kit's dialog look drives background,
// frame and caption from the dialog's messages. Stays until the window's
// WM_NCDESTROY.
class CReader_DialogTheme : public CKL_SubClassWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Hooks the window and switches the look on for client and frame.
  void Attach(HWND window);

  HWND m_hWnd = nullptr;
  BOOL m_bMaximized = FALSE;
  KitDialogLook m_look;
};

// The control-colour answer for a control of a themed window: statics,
// edits, combo boxes and buttons other than plain push buttons get a
// transparent background, the kit's button-text colour and the look's
// dialog brush; plain push buttons a transparent background and the NULL
// brush; other classes null (not handled). Borrowed brushes.
HBRUSH Reader_ThemeControlColor(HDC dc, HWND control);

// Hooks the theme that fits the window (a dialog theme for "#32770" or a
// popup with a border or dialog frame, the tab-control theme for a child
// "SysTabControl32", the window theme otherwise). Answers 1.
int Reader_ApplyWindowTheme(HWND window);
// The look's background colour for the window's first theme: the window
// background for a window theme, the dialog background for a dialog theme,
// else 0.
COLORREF Reader_GetThemeBackColor(HWND window);
// Makes the theme classes known by name to the program's module (once).
void Reader_RegisterThemeClasses();

#endif  // APP_CHROME_LOOK_CREADER_THEMES_H_
