// Scroll bars: the bars of WS_HSCROLL / WS_VSCROLL windows and the
// "ScrollBar" control share one geometry, one look and one tracker. The
// layer never moves a position itself: a bar only sends WM_HSCROLL /
// WM_VSCROLL, and the receiver calls SetScrollInfo.
#ifndef PLATFORM_WIN_WIN_SCROLLBAR_H_
#define PLATFORM_WIN_WIN_SCROLLBAR_H_

#include "platform/win/win_window.h"

struct SCROLLBARINFO {
  DWORD cbSize;
  RECT rcScrollBar;   // screen
  int dxyLineButton;  // length of an arrow button
  int xyThumbTop;     // thumb ends, from the bar's top or left edge
  int xyThumbBottom;
  int reserved;
  DWORD rgstate[6];  // bar, top arrow, page up, thumb, page down, bottom arrow
};
typedef SCROLLBARINFO* PSCROLLBARINFO;

extern "C" {
// ESB_* flags on a window's bars (SB_HORZ, SB_VERT, SB_BOTH) or a control
// (SB_CTL, as SBM_ENABLE_ARROWS). FALSE when the arrows already were so.
BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);
// OBJID_HSCROLL and OBJID_VSCROLL for a window's bars, OBJID_CLIENT for a
// scroll-bar control (as SBM_GETSCROLLBARINFO).
BOOL GetScrollBarInfo(HWND hwnd, LONG object, PSCROLLBARINFO info);
}

namespace plat {

// The parts of a bar, numbered as SCROLLBARINFO's rgstate.
enum class ScrollPart : int {
  kNone = -1,
  kBar = 0,
  kLineUp = 1,
  kPageUp = 2,
  kThumb = 3,
  kPageDown = 4,
  kLineDown = 5,
};

// Where the parts of a bar lie. Offsets run along the bar from its top or
// left edge; thumb_length is 0 when the bar shows no thumb.
struct ScrollBarGeometry {
  RECT bar{};
  bool vertical = false;
  int arrow = 0;
  int thumb_start = 0;
  int thumb_length = 0;
  int Length() const { return vertical ? bar.bottom - bar.top : bar.right - bar.left; }
  int Along(POINT pt) const { return vertical ? pt.y - bar.top : pt.x - bar.left; }
};

// The layout of a bar in `bar` for a state; `enabled` false shows no thumb.
ScrollBarGeometry LayoutScrollBar(const RECT& bar, bool vertical, int min, int max, UINT page,
                                  int pos, bool enabled);
// The part under a point (same coordinates as the geometry); kNone outside.
ScrollPart HitScrollBar(const ScrollBarGeometry& g, POINT pt);
// The position a thumb whose leading edge lies `offset` along the bar
// stands for: min ... max - page + 1, in proportion.
int ScrollPositionAt(const ScrollBarGeometry& g, int min, int max, UINT page, int offset);

// The state under SetScrollInfo / GetScrollInfo: SB_HORZ and SB_VERT for a
// window's bars, SB_CTL for a scroll-bar control's own state (the control
// calls these for its SBM_* messages). Redraws the bar when asked.
int SetScrollState(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw);
BOOL GetScrollState(HWND hwnd, int bar, SCROLLINFO* info);
BOOL SetScrollArrows(HWND hwnd, int bar, UINT arrows);
BOOL GetScrollBarState(HWND hwnd, int bar, SCROLLBARINFO* info);

// Draws a control's bar over its client area with `track` filling the
// track (null: COLOR_SCROLLBAR).
void DrawControlScrollBar(HWND hwnd, HDC dc, HBRUSH track);
// Draws a window's bars and the size box where they meet, on a window DC;
// `client` is the client area in window coordinates.
void DrawWindowScrollBars(HWND hwnd, HDC dc, const RECT& client);

// Tracking is a capture state: a press starts it, then the pointer's
// messages and a clock timer drive it until release, with no nested loop.
// Starts tracking a press at a screen point on hwnd's bar (SB_CTL for a
// control): sends the first scroll message and captures the pointer. False
// when the press hit no part that acts.
bool StartScrollTracking(HWND hwnd, int bar, POINT screen);
// Gives a retrieved message to the tracker first; true when it took it.
bool ScrollTrackingMessage(const MSG& msg);
// Ends tracking on hwnd (capture lost, cancel mode, destruction).
void CancelScrollTracking(HWND hwnd);

}  // namespace plat

#endif  // PLATFORM_WIN_WIN_SCROLLBAR_H_
