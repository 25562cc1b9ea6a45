// The multiple-document client: the system class "MDIClient", the default
// procedures of MDI frames and children, and the MDI accelerators.
//
// The client keeps its children in creation order (their ids run from the
// first child id without gaps) and one active child. A maximised active
// child hands its state on: the next child activated is maximised and the
// old one restored. Tiling and cascading are fixed rules a caller can
// compute (see WM_MDITILE and WM_MDICASCADE below).
#ifndef PLATFORM_WIN_WIN_MDI_H_
#define PLATFORM_WIN_WIN_MDI_H_

#include <cstddef>

#include "platform/system/win_types.h"
#include "platform/win/win_message.h"

// lpCreateParams of the client's CreateWindowExW.
struct CLIENTCREATESTRUCT {
  HANDLE hWindowMenu;  // the popup that lists the children, or null
  UINT idFirstChild;
};
static_assert(sizeof(CLIENTCREATESTRUCT) == 16);

// lParam of WM_MDICREATE; the child's WM_CREATE receives it as its
// CREATESTRUCTW's lpCreateParams.
struct MDICREATESTRUCTW {
  LPCWSTR szClass;
  LPCWSTR szTitle;
  HANDLE hOwner;  // the module of the class
  int x;
  int y;
  int cx;
  int cy;
  DWORD style;
  LPARAM lParam;  // the child's own creation value
};
static_assert(sizeof(MDICREATESTRUCTW) == 56);
static_assert(offsetof(MDICREATESTRUCTW, style) == 40 && offsetof(MDICREATESTRUCTW, lParam) == 48);

// Client style: children keep exactly the styles asked for.
inline constexpr DWORD MDIS_ALLCHILDSTYLES = 0x0001;
// WM_MDITILE's wParam.
inline constexpr UINT MDITILE_VERTICAL = 0x0000, MDITILE_HORIZONTAL = 0x0001,
                      MDITILE_SKIPDISABLED = 0x0002, MDITILE_ZORDER = 0x0004;

extern "C" {

// The frame's default: WM_SIZE fills its client area with the client,
// WM_COMMAND of a child id activates that child (system-command ids go to
// a maximised active child), WM_SETFOCUS goes to the active child,
// WM_NCACTIVATE is passed to the active child too, SC_NEXTWINDOW and
// SC_PREVWINDOW cycle the children; the rest is DefWindowProcW's.
LRESULT DefFrameProcW(HWND hwnd, HWND client, UINT message, WPARAM wParam, LPARAM lParam);
// The child's default: WM_CHILDACTIVATE, WM_MOUSEACTIVATE and WM_SETFOCUS
// activate it, WM_GETMINMAXINFO maximises it over the client area,
// SC_MAXIMIZE / SC_RESTORE / SC_NEXTWINDOW / SC_PREVWINDOW go to the
// client, WM_CLOSE is WM_MDIDESTROY, WM_SIZE keeps the client's record of
// the maximised state.
LRESULT DefMDIChildProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Ctrl+F4 closes the active child, Ctrl+F6 (Ctrl+Tab) activates the next
// and with Shift the previous one. TRUE when the key was taken.
BOOL TranslateMDISysAccel(HWND client, MSG* msg);
// CreateWindowExW of an MDI child through WM_MDICREATE.
HWND CreateMDIWindowW(LPCWSTR class_name, LPCWSTR title, DWORD style, int x, int y, int width,
                      int height, HWND client, HINSTANCE instance, LPARAM param);

}  // extern "C"

inline LRESULT DefFrameProc(HWND h, HWND c, UINT m, WPARAM w, LPARAM l) {
  return DefFrameProcW(h, c, m, w, l);
}
inline LRESULT DefMDIChildProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  return DefMDIChildProcW(h, m, w, l);
}

namespace plat {

// The cascade step between children (a caption and a sizing frame).
int MdiCascadeStep();
// The rectangle of the index-th child of a cascade of count in a client
// area: children step down by MdiCascadeStep, all of one size, the client
// size less the steps, at least half the client.
RECT MdiCascadeRect(const RECT& client, int index, int count);
// The tile rectangles of count windows: with MDITILE_HORIZONTAL rows of
// windows stacked top to bottom, else columns side by side. The number of
// columns (rows) is the integer square root of count; the last count % that
// of them hold one window more. Index runs down each column (row) first.
RECT MdiTileRect(const RECT& client, int index, int count, UINT how);
// Registers "MDIClient" once (CreateWindowExW does it first).
void EnsureMdiClientClass();

}  // namespace plat

#endif  // PLATFORM_WIN_WIN_MDI_H_
