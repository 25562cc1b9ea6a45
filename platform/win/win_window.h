// Window classes, window records, the window tree and geometry, with
// Win32's names, records and failure values. A window belongs to the thread
// that created it; every function that sends a message to a window of the
// calling thread runs its procedure directly.
//
// Handles are tagged values from the layer's handle table: a destroyed or
// wrong-kind HWND fails with ERROR_INVALID_WINDOW_HANDLE and IsWindow answers
// FALSE. The layer's lock is never held while a procedure, hook or callback
// runs.
#ifndef PLATFORM_WIN_WIN_WINDOW_H_
#define PLATFORM_WIN_WIN_WINDOW_H_

#include <functional>
#include <span>
#include <string>

#include "platform/system/win_constants.h"
#include "platform/system/win_types.h"

// ---------------------------------------------------------------------------
// Records.

struct WNDCLASSEXW {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
  HICON hIconSm;
};
typedef WNDCLASSEXW* LPWNDCLASSEXW;

struct WNDCLASSW {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
};
typedef WNDCLASSW* LPWNDCLASSW;

// What WM_HELP carries (lParam).
struct HELPINFO {
  UINT cbSize;
  int iContextType;  // HELPINFO_WINDOW or HELPINFO_MENUITEM
  int iCtrlId;
  HANDLE hItemHandle;
  DWORD_PTR dwContextId;
  POINT MousePos;
};

struct CREATESTRUCTW {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
};
typedef CREATESTRUCTW* LPCREATESTRUCTW;

struct WINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
};
typedef WINDOWPOS* LPWINDOWPOS;

struct NCCALCSIZE_PARAMS {
  RECT rgrc[3];
  WINDOWPOS* lppos;
};

struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};
typedef MINMAXINFO* LPMINMAXINFO;

struct STYLESTRUCT {
  DWORD styleOld;
  DWORD styleNew;
};

struct SCROLLINFO {
  UINT cbSize;
  UINT fMask;
  int nMin;
  int nMax;
  UINT nPage;
  int nPos;
  int nTrackPos;
};
typedef SCROLLINFO* LPSCROLLINFO;
typedef const SCROLLINFO* LPCSCROLLINFO;

// Rectangles and points in workspace coordinates (the work area's origin)
// unless the window is a WS_EX_TOOLWINDOW.
struct WINDOWPLACEMENT {
  UINT length;
  UINT flags;
  UINT showCmd;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
};
typedef WINDOWPLACEMENT* LPWINDOWPLACEMENT;
static_assert(sizeof(WINDOWPLACEMENT) == 44);

// The header of every WM_NOTIFY record.
struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};
typedef NMHDR* LPNMHDR;

// What WM_COPYDATA carries (lParam).
struct COPYDATASTRUCT {
  ULONG_PTR dwData;
  DWORD cbData;
  PVOID lpData;
};
typedef COPYDATASTRUCT* PCOPYDATASTRUCT;

typedef BOOL (*WNDENUMPROC)(HWND, LPARAM);
typedef BOOL (*PROPENUMPROCEXW)(HWND, LPWSTR, HANDLE, ULONG_PTR);

// ---------------------------------------------------------------------------
// Values the constant tables of the system library do not carry.

inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);
inline constexpr UINT GW_HWNDFIRST = 0, GW_HWNDLAST = 1, GW_HWNDNEXT = 2, GW_HWNDPREV = 3,
                      GW_OWNER = 4, GW_CHILD = 5, GW_ENABLEDPOPUP = 6;
inline constexpr UINT GA_PARENT = 1, GA_ROOT = 2, GA_ROOTOWNER = 3;
inline constexpr UINT SWP_NOCLIENTSIZE = 0x0800, SWP_NOCLIENTMOVE = 0x1000;

// ---------------------------------------------------------------------------
// The calls.

struct HDWP__;
typedef struct HDWP__* HDWP;

extern "C" {

// Classes. Names compare without case; a class is found in the calling
// module's list first, then among CS_GLOBALCLASS classes of every module.
ATOM RegisterClassExW(const WNDCLASSEXW* wc);
ATOM RegisterClassW(const WNDCLASSW* wc);
// Fails with ERROR_CLASS_HAS_WINDOWS while windows of the class exist, and
// ERROR_CLASS_DOES_NOT_EXIST for an unknown name.
BOOL UnregisterClassW(LPCWSTR class_name, HINSTANCE instance);
BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR class_name, LPWNDCLASSEXW wc);
BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR class_name, LPWNDCLASSW wc);
int GetClassNameW(HWND hwnd, LPWSTR buffer, int size);
ULONG_PTR GetClassLongPtrW(HWND hwnd, int index);
ULONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR value);
DWORD GetClassLongW(HWND hwnd, int index);
DWORD SetClassLongW(HWND hwnd, int index, LONG value);

// Atoms and registered messages: one process table handing out 0xC000
// upward in registration order; names compare without case.
UINT RegisterWindowMessageW(LPCWSTR name);
ATOM AddAtomW(LPCWSTR name);
ATOM GlobalAddAtomW(LPCWSTR name);
ATOM FindAtomW(LPCWSTR name);
ATOM GlobalFindAtomW(LPCWSTR name);
UINT GetAtomNameW(ATOM atom, LPWSTR buffer, int size);
UINT GlobalGetAtomNameW(ATOM atom, LPWSTR buffer, int size);
ATOM DeleteAtom(ATOM atom);
ATOM GlobalDeleteAtom(ATOM atom);

// Creation and destruction.
HWND CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

// The tree.
HWND GetDesktopWindow();
HWND GetParent(HWND hwnd);
HWND SetParent(HWND child, HWND new_parent);
HWND GetWindow(HWND hwnd, UINT command);
HWND GetAncestor(HWND hwnd, UINT flags);
HWND GetTopWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM param);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param);
BOOL EnumThreadWindows(DWORD thread_id, WNDENUMPROC proc, LPARAM param);
HWND FindWindowW(LPCWSTR class_name, LPCWSTR window_name);
HWND FindWindowExW(HWND parent, HWND child_after, LPCWSTR class_name, LPCWSTR window_name);
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD process_id);
int GetDlgCtrlID(HWND hwnd);
HWND GetDlgItem(HWND dialog, int id);

// Geometry. Window and client rectangles are kept in the parent's client
// coordinates; the calls answer in screen or client coordinates as Win32.
BOOL GetWindowRect(HWND hwnd, LPRECT rect);
BOOL GetClientRect(HWND hwnd, LPRECT rect);
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD ex_style);
BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags);
// Deferred positions: a batch of SetWindowPos calls applied in order by
// EndDeferWindowPos. DeferWindowPos answers the batch (null for a dead
// window or batch: the batch is then freed); a second entry for one window
// merges into the first. EndDeferWindowPos frees the batch and answers
// FALSE when any move failed, after making every move it could.
HDWP BeginDeferWindowPos(int count);
HDWP DeferWindowPos(HDWP batch, HWND hwnd, HWND insert_after, int x, int y, int cx, int cy,
                    UINT flags);
BOOL EndDeferWindowPos(HDWP batch);
BOOL ShowWindow(HWND hwnd, int command);
// ShowWindow for a window of the calling thread; for another thread's
// window the command is posted to that thread and carried out when its
// queue is next read, and the call answers at once.
BOOL ShowWindowAsync(HWND hwnd, int command);
// `length` must be sizeof(WINDOWPLACEMENT) (else ERROR_INVALID_PARAMETER).
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement);
// Applies the show command; a normal rectangle off every monitor is moved
// into the work area of the nearest one.
BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement);

// Text, longs and properties.
int GetWindowTextW(HWND hwnd, LPWSTR buffer, int size);
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);
int GetWindowTextLengthW(HWND hwnd);
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index);
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);
LONG GetWindowLongW(HWND hwnd, int index);
LONG SetWindowLongW(HWND hwnd, int index, LONG value);
// A window's context help id, carried in the HELPINFO of WM_HELP.
BOOL SetWindowContextHelpId(HWND hwnd, DWORD id);
DWORD GetWindowContextHelpId(HWND hwnd);
BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE data);
HANDLE GetPropW(HWND hwnd, LPCWSTR name);
HANDLE RemovePropW(HWND hwnd, LPCWSTR name);
int EnumPropsExW(HWND hwnd, PROPENUMPROCEXW proc, LPARAM param);

// Scroll bars: SB_HORZ and SB_VERT address a window's own bars, SB_CTL a
// scroll-bar control (as its SBM_* messages, so subclasses see them). The
// bars' drawing and tracking are in win_scrollbar.h. Positions are clamped
// to nMin ... nMax - nPage + 1.
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, LPINT min, LPINT max);
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);

// Procedures.
LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // extern "C"

inline ATOM RegisterClassEx(const WNDCLASSEXW* wc) { return RegisterClassExW(wc); }
inline ATOM RegisterClass(const WNDCLASSW* wc) { return RegisterClassW(wc); }
inline BOOL UnregisterClass(LPCWSTR n, HINSTANCE i) { return UnregisterClassW(n, i); }
inline BOOL GetClassInfoEx(HINSTANCE i, LPCWSTR n, LPWNDCLASSEXW wc) {
  return GetClassInfoExW(i, n, wc);
}
inline int GetClassName(HWND w, LPWSTR b, int n) { return GetClassNameW(w, b, n); }
inline ULONG_PTR GetClassLongPtr(HWND w, int i) { return GetClassLongPtrW(w, i); }
inline ULONG_PTR SetClassLongPtr(HWND w, int i, LONG_PTR v) { return SetClassLongPtrW(w, i, v); }
inline DWORD GetClassLong(HWND w, int i) { return GetClassLongW(w, i); }
inline DWORD SetClassLong(HWND w, int i, LONG v) { return SetClassLongW(w, i, v); }
inline UINT RegisterWindowMessage(LPCWSTR n) { return RegisterWindowMessageW(n); }
inline HWND CreateWindowEx(DWORD ex, LPCWSTR c, LPCWSTR n, DWORD s, int x, int y, int w, int h,
                           HWND p, HMENU m, HINSTANCE i, LPVOID param) {
  return CreateWindowExW(ex, c, n, s, x, y, w, h, p, m, i, param);
}
inline HWND CreateWindowW(LPCWSTR c, LPCWSTR n, DWORD s, int x, int y, int w, int h, HWND p,
                          HMENU m, HINSTANCE i, LPVOID param) {
  return CreateWindowExW(0, c, n, s, x, y, w, h, p, m, i, param);
}
inline HWND CreateWindow(LPCWSTR c, LPCWSTR n, DWORD s, int x, int y, int w, int h, HWND p, HMENU m,
                         HINSTANCE i, LPVOID param) {
  return CreateWindowExW(0, c, n, s, x, y, w, h, p, m, i, param);
}
inline HWND FindWindow(LPCWSTR c, LPCWSTR n) { return FindWindowW(c, n); }
inline HWND FindWindowEx(HWND p, HWND a, LPCWSTR c, LPCWSTR n) { return FindWindowExW(p, a, c, n); }
inline int GetWindowText(HWND w, LPWSTR b, int n) { return GetWindowTextW(w, b, n); }
inline BOOL SetWindowText(HWND w, LPCWSTR t) { return SetWindowTextW(w, t); }
inline int GetWindowTextLength(HWND w) { return GetWindowTextLengthW(w); }
inline LONG_PTR GetWindowLongPtr(HWND w, int i) { return GetWindowLongPtrW(w, i); }
inline LONG_PTR SetWindowLongPtr(HWND w, int i, LONG_PTR v) { return SetWindowLongPtrW(w, i, v); }
inline LONG GetWindowLong(HWND w, int i) { return GetWindowLongW(w, i); }
inline LONG SetWindowLong(HWND w, int i, LONG v) { return SetWindowLongW(w, i, v); }
inline BOOL SetProp(HWND w, LPCWSTR n, HANDLE d) { return SetPropW(w, n, d); }
inline HANDLE GetProp(HWND w, LPCWSTR n) { return GetPropW(w, n); }
inline HANDLE RemoveProp(HWND w, LPCWSTR n) { return RemovePropW(w, n); }
inline LRESULT DefWindowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  return DefWindowProcW(w, m, wp, lp);
}
inline LRESULT CallWindowProc(WNDPROC p, HWND w, UINT m, WPARAM wp, LPARAM lp) {
  return CallWindowProcW(p, w, m, wp, lp);
}

namespace plat {

// The framework's slot on a window record, read without a map. Borrowed:
// the framework keeps the object alive while it is set.
BOOL SetWindowObject(HWND hwnd, void* object);
void* GetWindowObject(HWND hwnd);

// A one-shot callback of the calling thread: the next window it creates is
// passed to it before its first message. A later call replaces an unused
// hook; an empty function clears it.
void SetCreationHook(std::function<void(HWND)> hook);

// A private message of a receiving class: its number, its name for traces
// and how its lParam travels.
enum class PayloadKind : uint8_t {
  kNone,       // plain integers
  kOwnedHeap,  // a heap payload the receiver frees (posted with PostMessageOwnedW)
  kSendOnly,   // a pointer valid only during a send; never posted
  // Parameters that name objects of the receiving process (pointers,
  // tools): posts and sends from another process are refused.
  kInProcessOnly,
};
struct PrivateMessage {
  UINT number;
  const char* name;
  PayloadKind payload;
};

// Registers the private messages of a window class (names without case).
// Borrowed: the table is static. A later call for the class replaces it.
void RegisterPrivateMessages(LPCWSTR class_name, std::span<const PrivateMessage> table);

// Registers the messages of a library that any window may receive (the
// framework's). Borrowed: the table is static. Registering a table twice
// keeps one.
void RegisterLibraryMessages(std::span<const PrivateMessage> table);

// A readable name of a message as its receiver understands it: the
// receiving class's private name first, then the libraries' messages, then
// the system names.
std::string DescribeMessageFor(HWND receiver, UINT message);

// Whether the receiver's class registered message as kInProcessOnly.
bool IsInProcessOnlyMessage(HWND receiver, UINT message);

}  // namespace plat

#endif  // PLATFORM_WIN_WIN_WINDOW_H_
