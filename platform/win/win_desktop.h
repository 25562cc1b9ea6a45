// The desktop's events that reach windows: notification-area icons (their
// table and the clicks the backend reports on them) and files dropped on
// a window. The shell library's Shell_NotifyIconW and DragQueryFileW work
// over these.
#ifndef PLATFORM_WIN_WIN_DESKTOP_H_
#define PLATFORM_WIN_WIN_DESKTOP_H_

#include <functional>
#include <string>
#include <vector>

#include "platform/system/win_types.h"

namespace plat {

// One notification-area icon of this process.
struct TrayIconEntry {
  HWND hwnd;
  UINT uid;
  UINT callback_message;  // 0: no callback
  UINT version;           // 0 until NIM_SETVERSION
};

enum class TrayChange { kAdd, kModify, kDelete, kSetVersion };

// Changes the table: kAdd fails for an icon already there, the others for
// one that is not; kModify sets the callback message when set_callback,
// kSetVersion the version. Returns false then, true otherwise.
bool ChangeTrayIcon(TrayChange change, HWND hwnd, UINT uid, bool set_callback, UINT callback,
                    UINT version);
std::vector<TrayIconEntry> TrayIcons();

// A click on an icon of the table: posts its callback message to the
// window, with uID in wParam and the mouse message in lParam, or (version
// 4) the point in wParam and the message and uID in lParam's low and high
// words. False for an icon not in the table or without a callback.
bool DeliverTrayClick(HWND hwnd, UINT uid, UINT mouse_message, POINT screen);

// Drops. A handler installed by the drag-and-drop layer sees every drop
// first (target: the window under the point) and answers true when it took
// it; otherwise files go as WM_DROPFILES to the window under the point or
// its nearest ancestor with WS_EX_ACCEPTFILES. Text drops without a handler
// are ignored. Empty: off.
using DropHandler =
    std::function<bool(HWND target, POINT screen, const std::vector<std::u16string>& files,
                       const std::u16string& text)>;
void SetDropHandler(DropHandler handler);

// Whether a drop hovering over `under` would be taken, the answer a display
// backend gives the dragging program: yes over a window that the
// drag-and-drop layer's query accepts (a registered drop target on it or
// an ancestor), else for files over a window or ancestor with
// WS_EX_ACCEPTFILES, and for text anywhere over a window.
using DropAcceptQuery = bool (*)(HWND under);
void SetDropAcceptQuery(DropAcceptQuery query);
bool DropAcceptedAt(HWND under, bool has_files);

// What the layer's input sink does with a backend drop.
void DeliverDrop(POINT screen, const std::vector<std::u16string>& files,
                 const std::u16string& text);

// An HDROP: a moveable HGLOBAL holding DROPFILES (fWide TRUE) and the
// UTF-16 paths, double-NUL ended. Returns an owned block (GlobalFree, or
// DragFinish), null when out of memory.
HGLOBAL MakeDropFiles(const std::vector<std::u16string>& files, POINT client, bool non_client);

// Libraries that keep state per window (drop registrations) install a hook
// here to let it go when a window is destroyed: it runs on the destroying
// thread after the window's WM_NCDESTROY, while its handle is still valid.
// Installing a hook twice changes nothing; hooks cannot be removed.
void AddWindowDestroyedHook(void (*hook)(HWND hwnd));
void RunWindowDestroyedHooks(HWND hwnd);

}  // namespace plat

#endif  // PLATFORM_WIN_WIN_DESKTOP_H_
