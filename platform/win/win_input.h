// Input, focus, capture and activation, cursors, carets and the input
// method, with Win32's names, records and failure values.
//
// The backend pushes pointer and key events into plat::LayerInputSink();
// messages are built from them when a thread retrieves input (after posted
// messages, before WM_PAINT): pointer input goes to the capture window,
// else to the window under the point (WM_NCHITTEST), keys to the focus
// window, else to the active window as WM_SYSKEY*. Focus, the active window
// and capture are one per process; GetFocus, GetActiveWindow and GetCapture
// answer null on a thread that owns none of them.
#ifndef PLATFORM_WIN_WIN_INPUT_H_
#define PLATFORM_WIN_WIN_INPUT_H_

#include "platform/system/win_constants.h"
#include "platform/system/win_types.h"

// ---------------------------------------------------------------------------
// Values the constant tables of the system library do not carry.
inline constexpr int MA_ACTIVATE = 1, MA_ACTIVATEANDEAT = 2, MA_NOACTIVATE = 3,
                     MA_NOACTIVATEANDEAT = 4;
inline constexpr DWORD TME_HOVER = 0x00000001, TME_LEAVE = 0x00000002, TME_NONCLIENT = 0x00000010,
                       TME_QUERY = 0x40000000, TME_CANCEL = 0x80000000;
inline constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;
inline constexpr UINT CWP_ALL = 0x0000, CWP_SKIPINVISIBLE = 0x0001, CWP_SKIPDISABLED = 0x0002,
                      CWP_SKIPTRANSPARENT = 0x0004;
inline constexpr DWORD CURSOR_SHOWING = 0x00000001;
inline constexpr WORD KF_EXTENDED = 0x0100, KF_ALTDOWN = 0x2000, KF_REPEAT = 0x4000, KF_UP = 0x8000;

// The system cursors (ids of LoadCursorW with a null module).
inline constexpr PlatIntResource IDC_ARROW = MAKEINTRESOURCEW(32512);
inline constexpr PlatIntResource IDC_IBEAM = MAKEINTRESOURCEW(32513);
inline constexpr PlatIntResource IDC_WAIT = MAKEINTRESOURCEW(32514);
inline constexpr PlatIntResource IDC_CROSS = MAKEINTRESOURCEW(32515);
inline constexpr PlatIntResource IDC_UPARROW = MAKEINTRESOURCEW(32516);
inline constexpr PlatIntResource IDC_SIZENWSE = MAKEINTRESOURCEW(32642);
inline constexpr PlatIntResource IDC_SIZENESW = MAKEINTRESOURCEW(32643);
inline constexpr PlatIntResource IDC_SIZEWE = MAKEINTRESOURCEW(32644);
inline constexpr PlatIntResource IDC_SIZENS = MAKEINTRESOURCEW(32645);
inline constexpr PlatIntResource IDC_SIZEALL = MAKEINTRESOURCEW(32646);
inline constexpr PlatIntResource IDC_NO = MAKEINTRESOURCEW(32648);
inline constexpr PlatIntResource IDC_HAND = MAKEINTRESOURCEW(32649);
inline constexpr PlatIntResource IDC_APPSTARTING = MAKEINTRESOURCEW(32650);
inline constexpr PlatIntResource IDC_HELP = MAKEINTRESOURCEW(32651);

// Input method.
inline constexpr DWORD IGP_PROPERTY = 0x00000004;
inline constexpr DWORD IME_PROP_UNICODE = 0x00080000, IME_PROP_AT_CARET = 0x00010000;
inline constexpr DWORD GCS_COMPSTR = 0x0008, GCS_RESULTSTR = 0x0800;
inline constexpr DWORD CFS_DEFAULT = 0x0000, CFS_RECT = 0x0001, CFS_POINT = 0x0002,
                       CFS_FORCE_POSITION = 0x0020;
inline constexpr DWORD NI_COMPOSITIONSTR = 0x0015;
inline constexpr DWORD CPS_COMPLETE = 0x0001, CPS_CONVERT = 0x0002, CPS_REVERT = 0x0003,
                       CPS_CANCEL = 0x0004;
inline constexpr LONG IMM_ERROR_NODATA = -1, IMM_ERROR_GENERAL = -2;

typedef struct HIMC__* HIMC;
typedef struct HKL__* HKL;

struct TRACKMOUSEEVENT {
  DWORD cbSize;
  DWORD dwFlags;
  HWND hwndTrack;
  DWORD dwHoverTime;
};
typedef TRACKMOUSEEVENT* LPTRACKMOUSEEVENT;

struct CURSORINFO {
  DWORD cbSize;
  DWORD flags;
  HCURSOR hCursor;
  POINT ptScreenPos;
};
typedef CURSORINFO* PCURSORINFO;

struct COMPOSITIONFORM {
  DWORD dwStyle;
  POINT ptCurrentPos;
  RECT rcArea;
};
typedef COMPOSITIONFORM* LPCOMPOSITIONFORM;

struct LOGFONTW;

extern "C" {
// Activation, focus and capture.
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
// The popup owned by the top-level window that was active last, else the
// window itself (also when that popup is gone, hidden or disabled).
HWND GetLastActivePopup(HWND hwnd);
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
BOOL BringWindowToTop(HWND hwnd);
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
// TRUE for two live threads of this process (their input state is already
// one); FALSE with ERROR_INVALID_PARAMETER otherwise.
BOOL AttachThreadInput(DWORD attach, DWORD attach_to, BOOL do_attach);

// Keys and the pointer. GetKeyState follows retrieved messages,
// GetAsyncKeyState injected events.
SHORT GetKeyState(int vk);
SHORT GetAsyncKeyState(int vk);
BOOL GetKeyboardState(PBYTE state);
BOOL SetKeyboardState(const BYTE* state);
// The characters a key gives with a keyboard state on the layer's one
// layout (US): the count written (at most size, no terminator), 0 for a
// key without characters. Ctrl with a letter gives its control character;
// Alt alone changes nothing.
int ToUnicodeEx(UINT vk, UINT scan_code, const BYTE* state, LPWSTR buffer, int size, UINT flags,
                HKL layout);
BOOL GetCursorPos(LPPOINT point);
BOOL SetCursorPos(int x, int y);
UINT GetDoubleClickTime();
BOOL SetDoubleClickTime(UINT ms);
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track);
// Windows under a point: visible, enabled and not transparent ones, the
// default hit test without messages.
HWND WindowFromPoint(POINT point);
HWND ChildWindowFromPoint(HWND parent, POINT point);
HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags);
HWND RealChildWindowFromPoint(HWND parent, POINT point);
// Recorded by the backend.
BOOL MessageBeep(UINT type);
BOOL Beep(DWORD frequency, DWORD duration_ms);

// Cursors. SetCursor returns the previous cursor.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
int ShowCursor(BOOL show);
BOOL ClipCursor(const RECT* rect);
BOOL GetClipCursor(LPRECT rect);
BOOL GetCursorInfo(PCURSORINFO info);

// The caret: one per thread, blinking on the clock.
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL ShowCaret(HWND hwnd);
BOOL HideCaret(HWND hwnd);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT point);
BOOL SetCaretBlinkTime(UINT ms);
UINT GetCaretBlinkTime();

// Input method.
HKL GetKeyboardLayout(DWORD thread_id);
HIMC ImmGetContext(HWND hwnd);
BOOL ImmReleaseContext(HWND hwnd, HIMC context);
HIMC ImmAssociateContext(HWND hwnd, HIMC context);
DWORD ImmGetProperty(HKL layout, DWORD index);
BOOL ImmSetCompositionWindow(HIMC context, LPCOMPOSITIONFORM form);
BOOL ImmSetCompositionFontW(HIMC context, LOGFONTW* font);
// Lengths in bytes; IMM_ERROR_NODATA without that string.
LONG ImmGetCompositionStringW(HIMC context, DWORD index, LPVOID buffer, DWORD size);
BOOL ImmNotifyIME(HIMC context, DWORD action, DWORD index, DWORD value);
}  // extern "C"

inline LONG ImmGetCompositionString(HIMC c, DWORD i, LPVOID b, DWORD s) {
  return ImmGetCompositionStringW(c, i, b, s);
}

namespace plat {
// The id of the caret's blink timer (a timer of the caret's window), so a
// loop can tell its WM_TIMER from the program's.
inline constexpr UINT_PTR kCaretBlinkTimerId = 0xFFFFFFF1u;
// The default hit test of a window at a screen point (no message sent).
LRESULT DefaultHitTest(HWND hwnd, POINT screen);
}  // namespace plat

#endif  // PLATFORM_WIN_WIN_INPUT_H_
