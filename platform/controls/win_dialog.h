// The dialog manager: dialogs from standard and extended templates laid out
// in dialog units, the "#32770" class and its default procedure, modal runs,
// the dialog keyboard interface and the item helpers, with Win32's names,
// records and failure values.
#ifndef PLATFORM_CONTROLS_WIN_DIALOG_H_
#define PLATFORM_CONTROLS_WIN_DIALOG_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/system/win_constants.h"
#include "platform/system/win_types.h"
#include "platform/win/win_window.h"

typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// The fixed head of a standard template; items follow, each DWORD-aligned.
#pragma pack(push, 2)
struct DLGTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  WORD cdit;
  short x;
  short y;
  short cx;
  short cy;
};
struct DLGITEMTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  short x;
  short y;
  short cx;
  short cy;
  WORD id;
};
#pragma pack(pop)
static_assert(sizeof(DLGTEMPLATE) == 18);
static_assert(sizeof(DLGITEMTEMPLATE) == 18);
typedef const DLGTEMPLATE* LPCDLGTEMPLATEW;

typedef void (*MSGBOXCALLBACK)(HELPINFO* info);

struct MSGBOXPARAMSW {
  UINT cbSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCWSTR lpszText;
  LPCWSTR lpszCaption;
  DWORD dwStyle;
  LPCWSTR lpszIcon;  // MB_USERICON: an icon of hInstance
  DWORD_PTR dwContextHelpId;
  MSGBOXCALLBACK lpfnMsgBoxCallback;
  DWORD dwLanguageId;
};

extern "C" {

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR template_name, HWND owner, DLGPROC proc,
                        LPARAM param);
HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialog_template, HWND owner,
                                DLGPROC proc, LPARAM param);
INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR template_name, HWND owner, DLGPROC proc,
                        LPARAM param);
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialog_template, HWND owner,
                                DLGPROC proc, LPARAM param);
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsDialogMessageW(HWND dialog, MSG* msg);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int max_count);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int first_id, int last_id, int check_id);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL MapDialogRect(HWND dialog, RECT* rect);
LONG GetDialogBaseUnits();

// Message boxes answer the id of the button chosen, 0 on failure.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
int MessageBoxExW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type, WORD language);
int MessageBoxIndirectW(const MSGBOXPARAMSW* params);

}  // extern "C"

inline HWND CreateDialogW(HINSTANCE i, LPCWSTR t, HWND o, DLGPROC p) {
  return CreateDialogParamW(i, t, o, p, 0);
}
inline HWND CreateDialogIndirectW(HINSTANCE i, LPCDLGTEMPLATEW t, HWND o, DLGPROC p) {
  return CreateDialogIndirectParamW(i, t, o, p, 0);
}
inline INT_PTR DialogBoxW(HINSTANCE i, LPCWSTR t, HWND o, DLGPROC p) {
  return DialogBoxParamW(i, t, o, p, 0);
}
inline INT_PTR DialogBoxIndirectW(HINSTANCE i, LPCDLGTEMPLATEW t, HWND o, DLGPROC p) {
  return DialogBoxIndirectParamW(i, t, o, p, 0);
}

namespace plat {

// The system font's dialog base units (the classic 96-dpi values).
inline constexpr int kSystemDialogBaseX = 8;
inline constexpr int kSystemDialogBaseY = 16;

// Where a dialog's template came from. For indirect templates the caller
// names it first: the next dialog the calling thread creates takes the pair
// (one shot).
void SetDialogTemplateSource(HMODULE module, uint32_t id);
// The same, for a creator that applies the template's initialisation data
// (DLGINIT) itself, in its own order: the dialog manager then leaves it.
void SetDialogTemplateSource(HMODULE module, uint32_t id, bool apply_init);
struct DialogTemplateSource {
  HMODULE module = nullptr;
  uint32_t id = 0;         // 0: unknown
  bool apply_init = true;  // false: the creator applies the DLGINIT data
};
DialogTemplateSource GetDialogTemplateSource(HWND dialog);

// Marks a dialog created modeless as modal: its creator runs its own modal
// loop with the dialog as the loop's window (the framework does), and
// EndDialog ends that loop instead of hiding the dialog. FALSE for a window
// that is not a dialog.
BOOL SetDialogModal(HWND dialog, bool modal);

// The message box's layout, in pixels of its client area.
inline constexpr int kMsgBoxMargin = 12;         // around the contents
inline constexpr int kMsgBoxIconSize = 32;       // the icon, at the left
inline constexpr int kMsgBoxIconGap = 12;        // icon to text
inline constexpr int kMsgBoxTextToButtons = 16;  // text (or icon) to the button row
inline constexpr int kMsgBoxButtonWidth = 75;
inline constexpr int kMsgBoxButtonHeight = 23;
inline constexpr int kMsgBoxButtonGap = 6;  // between buttons; the row is centred
// The text wraps within half the work area's width plus this.
inline constexpr int kMsgBoxExtraTextWidth = 80;
// The control id of the message text.
inline constexpr int kMsgBoxTextId = 0xFFFF;

// One message box, as a watcher sees it when it ends.
struct MessageBoxRecord {
  HWND hwnd = nullptr;
  std::u16string caption;
  std::u16string text;
  UINT style = 0;
  std::vector<int> buttons;  // ids, left to right
  std::vector<std::u16string> labels;
  int answer = 0;
};
// Called when a box is shown (answer 0) and when it ends; empty: off.
void SetMessageBoxObserver(std::function<void(const MessageBoxRecord&)> observer);
// The text Ctrl+C copies from a message box.
std::u16string MessageBoxCopyText(const MessageBoxRecord& box);

// A dialog of the program's own making that stands for the message box
// tells watchers what it shows and how it ended, as the system box does,
// and which of its controls gives each answer. `shown.buttons` holds the
// answers (IDOK, IDYES ...) left to right and `controls` the control that
// gives each; `shown.answer` is ignored.
void ShowOwnMessageBox(const MessageBoxRecord& shown, const std::vector<int>& controls);
// Reports the answer and forgets the box; nothing for a box not shown.
void EndOwnMessageBox(HWND box, int answer);
// The record of an own message box still showing; false for any other
// window.
bool GetOwnMessageBox(HWND box, MessageBoxRecord* record);
// The control of an own message box that gives `answer`, 0 when none does.
int OwnMessageBoxControl(HWND box, int answer);

}  // namespace plat

#endif  // PLATFORM_CONTROLS_WIN_DIALOG_H_
