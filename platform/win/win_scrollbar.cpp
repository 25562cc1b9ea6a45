// Scroll bars: state, geometry, drawing and tracking, shared by the window
// bars and the scroll-bar control.
#include "platform/win/win_scrollbar.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>

#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/internal/fill_list.h"
#include "platform/win/internal/input_state.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"

namespace plat {
namespace win_detail {
void ScrollClamp(ScrollState& s);

namespace scrollbar_detail {

// The highest position a receiver can reach: the page's last line shows
// the range's last.
int64_t TopPosition(int min, int max, UINT page) {
  return std::max<int64_t>(min, int64_t{max} - std::max<int64_t>(int64_t{page} - 1, 0));
}

int StateIndex(int bar) { return bar == SB_CTL ? 2 : bar == SB_VERT ? 1 : 0; }

bool IsVertical(HWND hwnd, int bar) {
  if (bar == SB_CTL) return GetWindowLongW(hwnd, GWL_STYLE) & SBS_VERT;
  return bar == SB_VERT;
}

// A snapshot of a bar's state, taken under the layer's lock.
bool ReadState(HWND hwnd, int bar, ScrollState* out) {
  auto w = Get(hwnd);
  if (!w) return false;
  std::lock_guard<std::mutex> lock(LayerMutex());
  *out = w->scroll[StateIndex(bar)];
  return true;
}

// A window bar's rectangle in window coordinates; false when the window
// has no such bar.
bool WindowBarRect(HWND hwnd, int bar, RECT* r) {
  const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  if (!(style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL))) return false;
  RECT wr, cr;
  if (!GetWindowRect(hwnd, &wr) || !GetClientRect(hwnd, &cr)) return false;
  POINT o{0, 0};
  ClientToScreen(hwnd, &o);
  const RECT client{o.x - wr.left, o.y - wr.top, o.x - wr.left + cr.right,
                    o.y - wr.top + cr.bottom};
  if (bar == SB_VERT) {
    *r = RECT{client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL),
              client.bottom};
  } else {
    *r = RECT{client.left, client.bottom, client.right,
              client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
  }
  return true;
}

// A bar's rectangle in screen coordinates.
bool ScreenBarRect(HWND hwnd, int bar, RECT* r) {
  if (bar == SB_CTL) {
    if (!GetClientRect(hwnd, r)) return false;
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(r), 2);
    return true;
  }
  RECT wr;
  if (!WindowBarRect(hwnd, bar, r) || !GetWindowRect(hwnd, &wr)) return false;
  OffsetRect(r, wr.left, wr.top);
  return true;
}

bool BarEnabled(HWND hwnd, int bar) { return bar != SB_CTL || IsWindowEnabled(hwnd); }

ScrollBarGeometry ScreenGeometry(HWND hwnd, int bar, const ScrollState& s) {
  RECT r{};
  ScreenBarRect(hwnd, bar, &r);
  return LayoutScrollBar(r, IsVertical(hwnd, bar), s.min, s.max, s.page,
                         s.tracking ? s.track : s.pos, BarEnabled(hwnd, bar));
}

// The press under way, one per thread (the pointer is captured).
struct Tracker {
  HWND hwnd = nullptr;
  int bar = 0;
  ScrollPart part = ScrollPart::kNone;
  POINT pointer{};  // screen
  POINT pressed{};  // screen, where the press began
  int grab = 0;     // the pointer's offset into the thumb
  int start_pos = 0;
  UINT_PTR timer = 0;
  bool on_part = true;
};

thread_local Tracker tracker;

// The part drawn pushed on a bar: the tracked part while the pointer is on it.
ScrollPart PressedPart(HWND hwnd, int bar) {
  if (tracker.hwnd != hwnd || tracker.bar != bar) return ScrollPart::kNone;
  if (tracker.part == ScrollPart::kThumb) return ScrollPart::kThumb;
  return tracker.on_part ? tracker.part : ScrollPart::kNone;
}

// Whether the arrows are drawn inactive.
bool UpOff(const ScrollState& s, bool enabled) {
  return !enabled || TopPosition(s.min, s.max, s.page) <= s.min || (s.disabled & ESB_DISABLE_LTUP);
}
bool DownOff(const ScrollState& s, bool enabled) {
  return !enabled || TopPosition(s.min, s.max, s.page) <= s.min || (s.disabled & ESB_DISABLE_RTDN);
}

// arrows: false to leave the arrows' pixels as they are.
void PaintBar(HDC dc, const RECT& r, bool vertical, const ScrollState& s, bool enabled,
              ScrollPart pressed, HBRUSH track, bool arrows = true) {
  const ScrollBarGeometry g =
      LayoutScrollBar(r, vertical, s.min, s.max, s.page, s.tracking ? s.track : s.pos, enabled);
  const int len = g.Length();
  auto span = [&](int from, int to) {
    return vertical ? RECT{r.left, r.top + from, r.right, r.top + to}
                    : RECT{r.left + from, r.top, r.left + to, r.bottom};
  };
  const bool up_off = UpOff(s, enabled), down_off = DownOff(s, enabled);
  RECT up = span(0, g.arrow), down = span(len - g.arrow, len);
  // The whole bar is one batch of fills, its DC and brushes prepared once:
  // the bars repaint on every scroll.
  FillList fills(dc);
  if (arrows) {
    FrameButtonFills(fills, &up, DFC_SCROLL,
                     (vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | (up_off ? DFCS_INACTIVE : 0) |
                         (pressed == ScrollPart::kLineUp ? DFCS_PUSHED : 0));
    FrameButtonFills(fills, &down, DFC_SCROLL,
                     (vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) |
                         (down_off ? DFCS_INACTIVE : 0) |
                         (pressed == ScrollPart::kLineDown ? DFCS_PUSHED : 0));
  }
  RECT rest = span(g.arrow, len - g.arrow);
  if (IsRectEmpty(&rest)) return;
  fills.Add(rest, track ? track : GetSysColorBrush(COLOR_SCROLLBAR));
  if (!g.thumb_length) return;
  const int thumb_end = g.thumb_start + g.thumb_length;
  if (pressed == ScrollPart::kPageUp) {
    fills.Add(span(g.arrow, g.thumb_start), GetSysColorBrush(COLOR_3DSHADOW));
  } else if (pressed == ScrollPart::kPageDown) {
    fills.Add(span(thumb_end, len - g.arrow), GetSysColorBrush(COLOR_3DSHADOW));
  }
  RECT thumb = span(g.thumb_start, thumb_end);
  EdgeFills(fills, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_SOFT);
}

// Everything a window bar's pixels depend on.
ScrollState::Picture PictureOf(const RECT& r, const ScrollState& s, ScrollPart pressed) {
  ScrollState::Picture p{r.left,
                         r.top,
                         r.right,
                         r.bottom,
                         s.min,
                         s.max,
                         s.tracking ? s.track : s.pos,
                         s.page,
                         s.disabled,
                         static_cast<int>(pressed)};
  const int colors[] = {COLOR_SCROLLBAR, COLOR_BTNFACE,    COLOR_BTNHIGHLIGHT,
                        COLOR_3DLIGHT,   COLOR_3DDKSHADOW, COLOR_BTNSHADOW,
                        COLOR_BTNTEXT,   COLOR_GRAYTEXT,   COLOR_3DSHADOW};
  for (size_t i = 0; i < std::size(colors); ++i) p.colors[i] = GetSysColor(colors[i]);
  p.up_off = UpOff(s, true);
  p.down_off = DownOff(s, true);
  return p;
}

// Whether a bar drawn as `a` shows the arrows of `b`.
bool SameArrows(const ScrollState::Picture& a, const ScrollState::Picture& b) {
  const auto line = [](const ScrollState::Picture& p, ScrollPart part) {
    return p.pressed == static_cast<int>(part);
  };
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom &&
         a.up_off == b.up_off && a.down_off == b.down_off &&
         line(a, ScrollPart::kLineUp) == line(b, ScrollPart::kLineUp) &&
         line(a, ScrollPart::kLineDown) == line(b, ScrollPart::kLineDown) &&
         std::equal(std::begin(a.colors), std::end(a.colors), std::begin(b.colors));
}

void SetDrawn(HWND hwnd, int bar, std::optional<ScrollState::Picture> picture) {
  auto w = Get(hwnd);
  if (!w) return;
  std::lock_guard<std::mutex> lock(LayerMutex());
  w->scroll[StateIndex(bar)].drawn = std::move(picture);
}

// unless_drawn: skip a window bar whose pixels already show its state.
void RedrawBar(HWND hwnd, int bar, bool unless_drawn = false) {
  if (!IsWindowVisible(hwnd)) return;
  if (bar == SB_CTL) {
    // Through WM_PAINT, so the parent's WM_CTLCOLORSCROLLBAR answer paints it.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return;
  }
  RECT r;
  if (!WindowBarRect(hwnd, bar, &r)) return;
  ScrollState s;
  if (!ReadState(hwnd, bar, &s)) return;
  const ScrollPart pressed = PressedPart(hwnd, bar);
  const ScrollState::Picture picture = PictureOf(r, s, pressed);
  if (unless_drawn && s.drawn == picture) return;
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return;
  PaintBar(dc, r, bar == SB_VERT, s, true, pressed, nullptr,
           !s.drawn || !SameArrows(*s.drawn, picture));
  ReleaseDC(hwnd, dc);
  SetDrawn(hwnd, bar, picture);
}

void Notify(HWND hwnd, int bar, int code, int pos) {
  const bool vertical = IsVertical(hwnd, bar);
  HWND target = bar == SB_CTL ? GetParent(hwnd) : hwnd;
  if (!target) return;
  SendMessageW(target, vertical ? WM_VSCROLL : WM_HSCROLL,
               MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)),
               bar == SB_CTL ? reinterpret_cast<LPARAM>(hwnd) : 0);
}

int CodeOf(ScrollPart part) {
  switch (part) {
    case ScrollPart::kLineUp:
      return SB_LINEUP;
    case ScrollPart::kLineDown:
      return SB_LINEDOWN;
    case ScrollPart::kPageUp:
      return SB_PAGEUP;
    default:
      return SB_PAGEDOWN;
  }
}

void SetTracking(HWND hwnd, int bar, bool on, int track) {
  auto w = Get(hwnd);
  if (!w) return;
  std::lock_guard<std::mutex> lock(LayerMutex());
  ScrollState& s = w->scroll[StateIndex(bar)];
  s.tracking = on;
  s.track = on ? track : s.pos;
}

void RepeatTimer(HWND, UINT, UINT_PTR, DWORD);
void EndTracking(bool released);

void ArmTimer(UINT ms) {
  if (tracker.timer) KillTimer(nullptr, tracker.timer);
  tracker.timer = SetTimer(nullptr, 0, ms, RepeatTimer);
}

// The part under the pointer now: the receiver may have moved the thumb.
ScrollPart PartUnderPointer() {
  ScrollState s;
  if (!ReadState(tracker.hwnd, tracker.bar, &s)) return ScrollPart::kNone;
  return HitScrollBar(ScreenGeometry(tracker.hwnd, tracker.bar, s), tracker.pointer);
}

void RepeatTimer(HWND, UINT, UINT_PTR, DWORD) {
  if (!tracker.hwnd) return;
  // A bar whose window died or lost the pointer stops here.
  if (!IsWindow(tracker.hwnd) || GetCapture() != tracker.hwnd) {
    EndTracking(false);
    return;
  }
  if (tracker.part == ScrollPart::kThumb) return;
  ArmTimer(50);
  const bool on = PartUnderPointer() == tracker.part;
  if (on != tracker.on_part) {
    tracker.on_part = on;
    RedrawBar(tracker.hwnd, tracker.bar);
  }
  if (on) Notify(tracker.hwnd, tracker.bar, CodeOf(tracker.part), 0);
}

void EndTracking(bool released) {
  Tracker t = tracker;
  tracker = Tracker{};
  if (t.timer) KillTimer(nullptr, t.timer);
  if (GetCapture() == t.hwnd) ReleaseCapture();
  // The receiver still reads the drag's position (SIF_TRACKPOS) while it
  // hears SB_THUMBPOSITION.
  ScrollState s;
  if (t.part == ScrollPart::kThumb && released && IsWindow(t.hwnd) &&
      ReadState(t.hwnd, t.bar, &s)) {
    Notify(t.hwnd, t.bar, SB_THUMBPOSITION, s.track);
  }
  SetTracking(t.hwnd, t.bar, false, 0);
  if (!IsWindow(t.hwnd)) return;
  Notify(t.hwnd, t.bar, SB_ENDSCROLL, 0);
  RedrawBar(t.hwnd, t.bar);
}

void DragThumb(POINT pt) {
  ScrollState s;
  if (!ReadState(tracker.hwnd, tracker.bar, &s)) return;
  const ScrollBarGeometry g = ScreenGeometry(tracker.hwnd, tracker.bar, s);
  // Far enough off the bar, the thumb snaps back to where the drag began.
  const int thickness = g.vertical ? g.bar.right - g.bar.left : g.bar.bottom - g.bar.top;
  RECT near = g.bar;
  InflateRect(&near, g.vertical ? 2 * thickness : thickness,
              g.vertical ? thickness : 2 * thickness);
  // Where the press began the thumb stands for the position it started at.
  int pos = tracker.start_pos;
  if (pt.x != tracker.pressed.x || pt.y != tracker.pressed.y) {
    if (PtInRect(&near, pt)) {
      pos = ScrollPositionAt(g, s.min, s.max, s.page, g.Along(pt) - tracker.grab);
    }
  }
  if (pos == s.track) return;
  SetTracking(tracker.hwnd, tracker.bar, true, pos);
  Notify(tracker.hwnd, tracker.bar, SB_THUMBTRACK, pos);
  RedrawBar(tracker.hwnd, tracker.bar);
}

}  // namespace scrollbar_detail
}  // namespace win_detail

using namespace win_detail;
using namespace win_detail::scrollbar_detail;

ScrollBarGeometry LayoutScrollBar(const RECT& bar, bool vertical, int min, int max, UINT page,
                                  int pos, bool enabled) {
  ScrollBarGeometry g;
  g.bar = bar;
  g.vertical = vertical;
  const int len = std::max(g.Length(), 0);
  const int arrow_size = GetSystemMetrics(vertical ? SM_CYVSCROLL : SM_CXHSCROLL);
  g.arrow = std::min(arrow_size, len / 2);
  const int track = len - 2 * g.arrow;
  const int64_t top = TopPosition(min, max, page);
  if (!enabled || top <= min || track <= 0) return g;
  const int min_thumb = GetSystemMetrics(vertical ? SM_CYVTHUMB : SM_CXHTHUMB);
  const int64_t range = int64_t{max} - min + 1;
  int thumb = page ? static_cast<int>(int64_t{track} * page / range) : min_thumb;
  thumb = std::max(thumb, min_thumb);
  if (thumb > track) return g;
  const int64_t clamped = std::clamp<int64_t>(pos, min, top);
  g.thumb_length = thumb;
  g.thumb_start = g.arrow + static_cast<int>((track - thumb) * (clamped - min) / (top - min));
  return g;
}

ScrollPart HitScrollBar(const ScrollBarGeometry& g, POINT pt) {
  if (!PtInRect(&g.bar, pt)) return ScrollPart::kNone;
  const int at = g.Along(pt), len = g.Length();
  if (at < g.arrow) return ScrollPart::kLineUp;
  if (at >= len - g.arrow) return ScrollPart::kLineDown;
  if (!g.thumb_length) return ScrollPart::kBar;
  if (at < g.thumb_start) return ScrollPart::kPageUp;
  if (at < g.thumb_start + g.thumb_length) return ScrollPart::kThumb;
  return ScrollPart::kPageDown;
}

int ScrollPositionAt(const ScrollBarGeometry& g, int min, int max, UINT page, int offset) {
  const int64_t top = TopPosition(min, max, page);
  const int free = g.Length() - 2 * g.arrow - g.thumb_length;
  if (free <= 0 || top <= min) return min;
  const int64_t t = std::clamp(offset - g.arrow, 0, free);
  // Rounded to the nearest position.
  return static_cast<int>(min + ((top - min) * t * 2 + free) / (2 * free));
}

int SetScrollState(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw) {
  auto w = Get(hwnd);
  if (!w || !info || (bar != SB_HORZ && bar != SB_VERT && bar != SB_CTL)) {
    if (w) SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int pos;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    ScrollState& s = w->scroll[StateIndex(bar)];
    s.set = true;
    if (info->fMask & SIF_RANGE) {
      s.min = info->nMin;
      s.max = std::max(info->nMax, info->nMin);
    }
    if (info->fMask & SIF_PAGE) {
      const int64_t span = int64_t{s.max} - s.min + 1;
      s.page = static_cast<UINT>(std::min<int64_t>(info->nPage, span));
    }
    if (info->fMask & SIF_POS) s.pos = info->nPos;
    const int track = s.track;
    ScrollClamp(s);
    // A drag keeps its own position until the release.
    if (s.tracking) s.track = track;
    pos = s.pos;
  }
  if (redraw) RedrawBar(hwnd, bar, true);
  return pos;
}

BOOL GetScrollState(HWND hwnd, int bar, SCROLLINFO* info) {
  auto w = Get(hwnd);
  if (!w || !info || (bar != SB_HORZ && bar != SB_VERT && bar != SB_CTL)) {
    if (w) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(LayerMutex());
  const ScrollState& s = w->scroll[StateIndex(bar)];
  // A window has a standard bar once its style shows it or its values
  // were set.
  if (bar != SB_CTL && !s.set && !(w->style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL))) {
    return FALSE;
  }
  if (info->fMask & SIF_RANGE) {
    info->nMin = s.min;
    info->nMax = s.max;
  }
  if (info->fMask & SIF_PAGE) info->nPage = s.page;
  if (info->fMask & SIF_POS) info->nPos = s.pos;
  // Outside a thumb drag the track position is the position; the older
  // record has no room for it.
  if ((info->fMask & SIF_TRACKPOS) && info->cbSize == sizeof(SCROLLINFO)) {
    info->nTrackPos = s.tracking ? s.track : s.pos;
  }
  return TRUE;
}

BOOL SetScrollArrows(HWND hwnd, int bar, UINT arrows) {
  auto w = Get(hwnd);
  if (!w) return FALSE;
  arrows &= ESB_DISABLE_BOTH;
  bool changed;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    ScrollState& s = w->scroll[StateIndex(bar)];
    changed = s.disabled != arrows;
    s.disabled = arrows;
  }
  if (changed) RedrawBar(hwnd, bar);
  return changed;
}

BOOL GetScrollBarState(HWND hwnd, int bar, SCROLLBARINFO* info) {
  ScrollState s;
  if (!info || !ReadState(hwnd, bar, &s)) return FALSE;
  RECT r{};
  const bool shown = ScreenBarRect(hwnd, bar, &r) && IsWindowVisible(hwnd);
  const ScrollBarGeometry g = LayoutScrollBar(r, IsVertical(hwnd, bar), s.min, s.max, s.page,
                                              s.tracking ? s.track : s.pos, BarEnabled(hwnd, bar));
  info->rcScrollBar = r;
  info->dxyLineButton = g.arrow;
  info->xyThumbTop = g.thumb_length ? g.thumb_start : 0;
  info->xyThumbBottom = g.thumb_length ? g.thumb_start + g.thumb_length : 0;
  info->reserved = 0;
  const bool scrollable = BarEnabled(hwnd, bar) && TopPosition(s.min, s.max, s.page) > s.min;
  const ScrollPart pressed = PressedPart(hwnd, bar);
  for (int i = 0; i < 6; ++i) {
    DWORD st = 0;
    if (!shown) st |= STATE_SYSTEM_INVISIBLE;
    if (!scrollable) st |= STATE_SYSTEM_UNAVAILABLE;
    if (i == static_cast<int>(pressed)) st |= STATE_SYSTEM_PRESSED;
    info->rgstate[i] = st;
  }
  if (s.disabled & ESB_DISABLE_LTUP) info->rgstate[1] |= STATE_SYSTEM_UNAVAILABLE;
  if (s.disabled & ESB_DISABLE_RTDN) info->rgstate[5] |= STATE_SYSTEM_UNAVAILABLE;
  if (!g.thumb_length) {
    for (int i : {2, 3, 4}) info->rgstate[i] |= STATE_SYSTEM_INVISIBLE;
  }
  return TRUE;
}

void DrawControlScrollBar(HWND hwnd, HDC dc, HBRUSH track) {
  ScrollState s;
  RECT r;
  if (!ReadState(hwnd, SB_CTL, &s) || !GetClientRect(hwnd, &r)) return;
  PaintBar(dc, r, IsVertical(hwnd, SB_CTL), s, IsWindowEnabled(hwnd), PressedPart(hwnd, SB_CTL),
           track);
}

void DrawWindowScrollBars(HWND hwnd, HDC dc, const RECT& client) {
  const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  for (int bar : {SB_HORZ, SB_VERT}) {
    RECT r;
    ScrollState s;
    // The paint may be clipped to part of the bar.
    SetDrawn(hwnd, bar, std::nullopt);
    if (WindowBarRect(hwnd, bar, &r) && ReadState(hwnd, bar, &s)) {
      PaintBar(dc, r, bar == SB_VERT, s, true, PressedPart(hwnd, bar), nullptr);
    }
  }
  if ((style & WS_VSCROLL) && (style & WS_HSCROLL)) {
    RECT box{client.right, client.bottom, client.right + GetSystemMetrics(SM_CXVSCROLL),
             client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
    // The size box shows a grip where dragging it sizes the window.
    if ((style & WS_THICKFRAME) && !(style & WS_MAXIMIZE)) {
      DrawFrameControl(dc, &box, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    } else {
      FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
    }
  }
}

bool StartScrollTracking(HWND hwnd, int bar, POINT screen) {
  if (tracker.hwnd) EndTracking(false);
  ScrollState s;
  if (!ReadState(hwnd, bar, &s) || !BarEnabled(hwnd, bar)) return false;
  const ScrollBarGeometry g = ScreenGeometry(hwnd, bar, s);
  const ScrollPart part = HitScrollBar(g, screen);
  if (part == ScrollPart::kNone || part == ScrollPart::kBar) return false;
  if ((part == ScrollPart::kLineUp && (s.disabled & ESB_DISABLE_LTUP)) ||
      (part == ScrollPart::kLineDown && (s.disabled & ESB_DISABLE_RTDN))) {
    return false;
  }
  if ((part == ScrollPart::kLineUp || part == ScrollPart::kLineDown) &&
      TopPosition(s.min, s.max, s.page) <= s.min) {
    return false;
  }
  SetCapture(hwnd);
  tracker = Tracker{hwnd, bar, part, screen, screen, 0, s.pos, 0, true};
  if (part == ScrollPart::kThumb) {
    tracker.grab = g.Along(screen) - g.thumb_start;
    SetTracking(hwnd, bar, true, s.pos);
    RedrawBar(hwnd, bar);
    return true;
  }
  RedrawBar(hwnd, bar);
  UINT delay = 0;
  SystemParametersInfoW(SPI_GETKEYBOARDDELAY, 0, &delay, 0);
  ArmTimer((delay + 1) * 250);
  Notify(hwnd, bar, CodeOf(part), 0);
  return true;
}

bool ScrollTrackingMessage(const MSG& msg) {
  if (!tracker.hwnd || msg.hwnd != tracker.hwnd) return false;
  if (GetCapture() != tracker.hwnd) {
    EndTracking(false);
    return false;
  }
  switch (msg.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
      tracker.pointer = msg.pt;
      if (tracker.part == ScrollPart::kThumb) {
        DragThumb(msg.pt);
      } else {
        const bool on = PartUnderPointer() == tracker.part;
        if (on != tracker.on_part) {
          tracker.on_part = on;
          RedrawBar(tracker.hwnd, tracker.bar);
        }
      }
      return true;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
      tracker.pointer = msg.pt;
      if (tracker.part == ScrollPart::kThumb) DragThumb(msg.pt);
      EndTracking(true);
      return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      return true;
  }
  return false;
}

void CancelScrollTracking(HWND hwnd) {
  if (tracker.hwnd && tracker.hwnd == hwnd) EndTracking(false);
}

}  // namespace plat

using namespace plat;

extern "C" {

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  switch (bar) {
    case SB_CTL:
      return static_cast<BOOL>(SendMessageW(hwnd, SBM_ENABLE_ARROWS, arrows, 0));
    case SB_HORZ:
    case SB_VERT:
      return SetScrollArrows(hwnd, static_cast<int>(bar), arrows);
    case SB_BOTH: {
      const BOOL h = SetScrollArrows(hwnd, SB_HORZ, arrows);
      const BOOL v = SetScrollArrows(hwnd, SB_VERT, arrows);
      return h || v;
    }
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

BOOL GetScrollBarInfo(HWND hwnd, LONG object, PSCROLLBARINFO info) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  switch (object) {
    case OBJID_CLIENT:
      return static_cast<BOOL>(
          SendMessageW(hwnd, SBM_GETSCROLLBARINFO, 0, reinterpret_cast<LPARAM>(info)));
    case OBJID_HSCROLL:
      return GetScrollBarState(hwnd, SB_HORZ, info);
    case OBJID_VSCROLL:
      return GetScrollBarState(hwnd, SB_VERT, info);
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

}  // extern "C"
