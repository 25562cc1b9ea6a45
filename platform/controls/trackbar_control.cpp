// The trackbar: a thumb over a channel between a minimum and a maximum,
// moved by dragging, by presses on the channel (a page at a time,
// repeating on a clock timer while held) and by keys, each move told to the
// parent as WM_HSCROLL or WM_VSCROLL with the trackbar in lParam.
//
// Layout (pinned by the tests), along the axis: the channel inset 8 pixels
// from both ends; the thumb is half its length plus one long and travels
// over the channel. Across the axis: 2 pixels, 5 for tics on the leading
// side, the thumb (20 pixels unless TBS_FIXEDLENGTH gives its length, less
// when the control is thin), and the channel centred on the thumb (4
// pixels, 8 with TBS_ENABLESELRANGE).
#include <algorithm>
#include <vector>

#include "platform/controls/internal/common_control.h"
#include "platform/controls/internal/control_common.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"

namespace plat {
namespace controls_detail {
namespace trackbar_detail {

constexpr int kMargin = 8;   // channel inset along the axis
constexpr int kEdge = 2;     // space across the axis before the tics
constexpr int kTicArea = 5;  // a 3-pixel tic and its 2-pixel gap
constexpr int kChannelWidth = 4;
// Wide enough to show the selection range inside the channel's edges.
constexpr int kSelRangeChannelWidth = 8;
constexpr int kMaxThumbLength = 20;
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kRepeatMs = 100;
// Automatic tics beyond this many are not listed (a huge range with a
// frequency of 1 would otherwise list billions).
constexpr long long kMaxAutoTics = 1 << 16;

enum class Track { kNone, kThumb, kPage };

struct TrackbarRecord : ControlRecord {
  int min = 0;
  int max = 100;
  int pos = 0;
  int line = 1;
  int page = -1;  // -1: a fifth of the range
  int tic_freq = 1;
  std::vector<int> tics;  // set by TBM_SETTIC
  int sel_start = -1;
  int sel_end = -1;
  int thumb_length = kMaxThumbLength;  // used with TBS_FIXEDLENGTH
  Track track = Track::kNone;
  int grab = 0;         // thumb tracking: press offset from the thumb's start
  int page_code = 0;    // paging: TB_PAGEUP or TB_PAGEDOWN
  POINT press_point{};  // paging: where the button is held
  bool redraw = true;   // WM_SETREDRAW
};

TrackbarRecord* Rec(HWND hwnd) { return RecordOf<TrackbarRecord>(hwnd); }
DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
bool Vertical(DWORD style) { return style & TBS_VERT; }

int Clamp(const TrackbarRecord* r, int v) {
  if (r->max < r->min) return r->min;
  return std::clamp(v, r->min, r->max);
}

int PageSize(const TrackbarRecord* r) {
  if (r->page >= 0) return r->page;
  return static_cast<int>((static_cast<long long>(r->max) - r->min) / 5);
}

// The geometry in an axis-neutral form: `along` runs with the values, `across`
// is the other direction; Rect turns it into client coordinates.
struct Geometry {
  bool vertical = false;
  int extent = 0;                          // client size along the axis
  int cross = 0;                           // client size across
  int thumb_len = 0;                       // across
  int thumb_width = 0;                     // along
  int thumb_top = 0;                       // across
  int channel_start = 0, channel_end = 0;  // along
  int channel_top = 0;                     // across
  int channel_width = kChannelWidth;
  bool tics_before = false, tics_after = false;

  int Travel() const { return std::max(0, channel_end - channel_start - thumb_width); }
  RECT Rect(int a0, int a1, int c0, int c1) const {
    return vertical ? RECT{c0, a0, c1, a1} : RECT{a0, c0, a1, c1};
  }
};

Geometry Measure(HWND hwnd, const TrackbarRecord* r) {
  Geometry g;
  const DWORD style = StyleOf(hwnd);
  RECT client;
  GetClientRect(hwnd, &client);
  g.vertical = Vertical(style);
  g.extent = g.vertical ? client.bottom : client.right;
  g.cross = g.vertical ? client.right : client.bottom;
  const bool ticks = !(style & TBS_NOTICKS);
  g.tics_before = ticks && (style & (TBS_BOTH | TBS_TOP));
  g.tics_after = ticks && ((style & TBS_BOTH) || !(style & TBS_TOP));
  const int room =
      g.cross - 2 * kEdge - (g.tics_before ? kTicArea : 0) - (g.tics_after ? kTicArea : 0);
  g.thumb_len = (style & TBS_FIXEDLENGTH) ? r->thumb_length
                                          : std::clamp(room, kChannelWidth, kMaxThumbLength);
  g.thumb_width = g.thumb_len / 2 + 1;
  g.thumb_top = kEdge + (g.tics_before ? kTicArea : 0);
  g.channel_start = kMargin;
  g.channel_end = std::max(g.channel_start, g.extent - kMargin);
  g.channel_width = (style & TBS_ENABLESELRANGE) ? kSelRangeChannelWidth : kChannelWidth;
  g.channel_top = g.thumb_top + (g.thumb_len - g.channel_width) / 2;
  return g;
}

// Where a value sits along the channel (the thumb's leading edge).
int Offset(const TrackbarRecord* r, const Geometry& g, int value) {
  if (r->max <= r->min) return g.channel_start;
  const long long span = static_cast<long long>(r->max) - r->min;
  return g.channel_start +
         static_cast<int>((static_cast<long long>(Clamp(r, value)) - r->min) * g.Travel() / span);
}

int ValueAt(const TrackbarRecord* r, const Geometry& g, int thumb_start) {
  if (r->max <= r->min || g.Travel() == 0) return r->min;
  const long long span = static_cast<long long>(r->max) - r->min;
  const long long along = std::clamp(thumb_start - g.channel_start, 0, g.Travel());
  // Rounded to the nearest value.
  return Clamp(r, static_cast<int>(r->min + (along * span * 2 + g.Travel()) / (2 * g.Travel())));
}

RECT ThumbRect(const TrackbarRecord* r, const Geometry& g) {
  const int a = Offset(r, g, r->pos);
  return g.Rect(a, a + g.thumb_width, g.thumb_top, g.thumb_top + g.thumb_len);
}

RECT ChannelRect(const Geometry& g) {
  return g.Rect(g.channel_start, g.channel_end, g.channel_top, g.channel_top + g.channel_width);
}

// The tics between the ends: those set by TBM_SETTIC and, with
// TBS_AUTOTICKS, one per frequency step; sorted, without repeats.
std::vector<int> InnerTics(HWND hwnd, const TrackbarRecord* r) {
  std::vector<int> out;
  for (int t : r->tics)
    if (t > r->min && t < r->max) out.push_back(t);
  if ((StyleOf(hwnd) & TBS_AUTOTICKS) && r->tic_freq > 0) {
    long long count = 0;
    for (long long t = static_cast<long long>(r->min) + r->tic_freq;
         t < r->max && count < kMaxAutoTics; t += r->tic_freq, ++count)
      out.push_back(static_cast<int>(t));
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

int TicCentre(const TrackbarRecord* r, const Geometry& g, int value) {
  return Offset(r, g, value) + g.thumb_width / 2;
}

void Redraw(HWND hwnd, BOOL redraw = TRUE) {
  const TrackbarRecord* r = Rec(hwnd);
  if (redraw && (!r || r->redraw)) InvalidateRect(hwnd, nullptr, TRUE);
}

void Notify(HWND hwnd, int code, int pos = 0) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  const bool thumb = code == TB_THUMBPOSITION || code == TB_THUMBTRACK;
  SendMessageW(parent, Vertical(StyleOf(hwnd)) ? WM_VSCROLL : WM_HSCROLL,
               MAKEWPARAM(static_cast<WORD>(code), thumb ? static_cast<WORD>(pos) : 0),
               reinterpret_cast<LPARAM>(hwnd));
}

void SetPos(HWND hwnd, TrackbarRecord* r, int pos, BOOL redraw = TRUE) {
  const int next = Clamp(r, pos);
  if (next == r->pos) return;
  r->pos = next;
  Redraw(hwnd, redraw);
}

// One step of a key or page code: moves, then tells the parent.
void Step(HWND hwnd, TrackbarRecord* r, int code) {
  long long next = r->pos;
  switch (code) {
    case TB_LINEUP:
      next -= r->line;
      break;
    case TB_LINEDOWN:
      next += r->line;
      break;
    case TB_PAGEUP:
      next -= PageSize(r);
      break;
    case TB_PAGEDOWN:
      next += PageSize(r);
      break;
    case TB_TOP:
      next = r->min;
      break;
    case TB_BOTTOM:
      next = r->max;
      break;
  }
  next = std::clamp<long long>(next, INT_MIN, INT_MAX);
  SetPos(hwnd, r, static_cast<int>(next));
  Notify(hwnd, code);
}

int KeyCode(HWND hwnd, WPARAM key) {
  const DWORD style = StyleOf(hwnd);
  // Down and Right move toward the maximum; TBS_DOWNISLEFT turns the Up and
  // Down keys of a horizontal trackbar round.
  const bool flip = !Vertical(style) && (style & TBS_DOWNISLEFT);
  switch (key) {
    case VK_LEFT:
      return TB_LINEUP;
    case VK_RIGHT:
      return TB_LINEDOWN;
    case VK_UP:
      return flip ? TB_LINEDOWN : TB_LINEUP;
    case VK_DOWN:
      return flip ? TB_LINEUP : TB_LINEDOWN;
    case VK_PRIOR:
      return TB_PAGEUP;
    case VK_NEXT:
      return TB_PAGEDOWN;
    case VK_HOME:
      return TB_TOP;
    case VK_END:
      return TB_BOTTOM;
  }
  return -1;
}

int Along(const Geometry& g, POINT pt) { return g.vertical ? pt.y : pt.x; }

// A page toward the held point, unless the thumb has reached it.
void PageTowardPress(HWND hwnd, TrackbarRecord* r) {
  const Geometry g = Measure(hwnd, r);
  const RECT thumb = ThumbRect(r, g);
  const int at = Along(g, r->press_point);
  const int start = g.vertical ? thumb.top : thumb.left;
  const int end = g.vertical ? thumb.bottom : thumb.right;
  if (r->page_code == TB_PAGEUP ? at >= start : at < end) return;
  Step(hwnd, r, r->page_code);
}

void EndTracking(HWND hwnd, TrackbarRecord* r, bool notify) {
  const Track was = r->track;
  r->track = Track::kNone;
  KillTimer(hwnd, kRepeatTimer);
  if (GetCapture() == hwnd) ReleaseCapture();
  if (was == Track::kNone) return;
  Redraw(hwnd);
  if (!notify) return;
  if (was == Track::kThumb) Notify(hwnd, TB_THUMBPOSITION, r->pos);
  Notify(hwnd, TB_ENDTRACK);
}

void DrawTics(HDC dc, HWND hwnd, const TrackbarRecord* r, const Geometry& g) {
  std::vector<int> values = InnerTics(hwnd, r);
  values.push_back(r->min);
  values.push_back(r->max);
  HBRUSH ink = GetSysColorBrush(COLOR_BTNTEXT);
  for (int v : values) {
    const int c = TicCentre(r, g, v);
    if (g.tics_before) {
      RECT t = g.Rect(c, c + 1, g.thumb_top - kTicArea, g.thumb_top - kTicArea + 3);
      FillRect(dc, &t, ink);
    }
    if (g.tics_after) {
      const int below = g.thumb_top + g.thumb_len + 2;
      RECT t = g.Rect(c, c + 1, below, below + 3);
      FillRect(dc, &t, ink);
    }
  }
}

void DrawChannel(HDC dc, HWND hwnd, const TrackbarRecord* r, const Geometry& g) {
  RECT channel = ChannelRect(g);
  DrawEdge(dc, &channel, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  FillRect(dc, &channel, GetSysColorBrush(COLOR_WINDOW));
  if ((StyleOf(hwnd) & TBS_ENABLESELRANGE) && r->sel_start >= r->min && r->sel_end > r->sel_start) {
    const int a = TicCentre(r, g, r->sel_start), b = TicCentre(r, g, r->sel_end) + 1;
    RECT sel = g.vertical ? RECT{channel.left, a, channel.right, b}
                          : RECT{a, channel.top, b, channel.bottom};
    IntersectRect(&sel, &sel, &channel);
    FillRect(dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
  }
}

void DrawThumb(HDC dc, const RECT& thumb, bool enabled) {
  RECT face = thumb;
  DrawEdge(dc, &face, EDGE_RAISED, BF_RECT | BF_ADJUST);
  FillRect(dc, &face, GetSysColorBrush(enabled ? COLOR_BTNFACE : COLOR_BTNSHADOW));
}

// Draws the whole control into `dc`: the ground, then the custom-draw
// stages with the channel, the tics and the thumb.
void Draw(HWND hwnd, TrackbarRecord* r, HDC dc, const RECT& client) {
  FillBackground(dc, client, ControlColor(hwnd, dc, WM_CTLCOLORSTATIC));
  const DWORD style = StyleOf(hwnd);
  const Geometry g = Measure(hwnd, r);
  const RECT thumb = ThumbRect(r, g);
  NMCUSTOMDRAW record{};
  CustomDraw cd(hwnd, dc, client, &record);
  if (cd.SkipAll()) return;
  struct Part {
    DWORD_PTR spec;
    RECT rc;
  };
  const Part parts[] = {{TBCD_CHANNEL, ChannelRect(g)}, {TBCD_TICS, client}, {TBCD_THUMB, thumb}};
  for (const Part& part : parts) {
    record.dwItemSpec = part.spec;
    record.rc = part.rc;
    record.uItemState = part.spec == TBCD_THUMB && r->track == Track::kThumb ? CDIS_SELECTED : 0;
    record.lItemlParam = 0;
    const DWORD answer = cd.ItemPrePaint();
    if (!(answer & CDRF_SKIPDEFAULT)) {
      if (part.spec == TBCD_CHANNEL) DrawChannel(dc, hwnd, r, g);
      if (part.spec == TBCD_TICS) DrawTics(dc, hwnd, r, g);
      if (part.spec == TBCD_THUMB && !(style & TBS_NOTHUMB))
        DrawThumb(dc, thumb, IsWindowEnabled(hwnd));
    }
    cd.EndItem(answer);
  }
  if (GetFocus() == hwnd && !(r->ui_state & UISF_HIDEFOCUS)) DrawFocusRect(dc, &client);
}

// The control draws into a memory copy of its pixels and shows the result
// at once, so the window's pixels behind it stay readable until then (a
// parent that copies them from its own DC during custom draw sees its own
// background, not the control's half-drawn one).
void Paint(HWND hwnd, TrackbarRecord* r, UINT message, WPARAM wParam) {
  ControlPaint paint(hwnd, message, wParam);
  HDC target = paint.dc();
  RECT client;
  GetClientRect(hwnd, &client);
  if (IsRectEmpty(&client)) return;
  HDC buffer = CreateCompatibleDC(target);
  HBITMAP bitmap = CreateCompatibleBitmap(target, client.right, client.bottom);
  if (!buffer || !bitmap) {
    if (bitmap) DeleteObject(bitmap);
    if (buffer) DeleteDC(buffer);
    Draw(hwnd, r, target, client);
    return;
  }
  HGDIOBJ old_bitmap = SelectObject(buffer, bitmap);
  // A null ground brush leaves what is behind.
  BitBlt(buffer, 0, 0, client.right, client.bottom, target, 0, 0, SRCCOPY);
  Draw(hwnd, r, buffer, client);
  BitBlt(target, 0, 0, client.right, client.bottom, buffer, 0, 0, SRCCOPY);
  SelectObject(buffer, old_bitmap);
  DeleteObject(bitmap);
  DeleteDC(buffer);
}

}  // namespace trackbar_detail

LRESULT TrackbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace trackbar_detail;
  TrackbarRecord* r = Rec(hwnd);
  LRESULT handled = 0;
  if (HandleCommonMessage(hwnd, r, message, wParam, lParam, &handled)) return handled;
  switch (message) {
    case WM_NCCREATE:
      AttachRecord(hwnd, new TrackbarRecord);
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_NCDESTROY:
      DestroyRecord(hwnd);
      return 0;
  }
  if (!r) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      QueryNotifyFormat(hwnd);
      return 0;
    case WM_DESTROY:
      KillTimer(hwnd, kRepeatTimer);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      Paint(hwnd, r, message, wParam);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SYSCOLORCHANGE:
    case WM_SIZE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_SETREDRAW:
      r->redraw = wParam != 0;
      Redraw(hwnd);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      const Geometry g = Measure(hwnd, r);
      const RECT thumb = ThumbRect(r, g);
      SetCapture(hwnd);
      if (!(StyleOf(hwnd) & TBS_NOTHUMB) && PtInRect(&thumb, pt)) {
        r->track = Track::kThumb;
        r->grab = Along(g, pt) - (g.vertical ? thumb.top : thumb.left);
        Redraw(hwnd);
        return 0;
      }
      r->track = Track::kPage;
      r->press_point = pt;
      r->page_code = Along(g, pt) < (g.vertical ? thumb.top : thumb.left) ? TB_PAGEUP : TB_PAGEDOWN;
      PageTowardPress(hwnd, r);
      UINT delay = 0;
      SystemParametersInfoW(SPI_GETKEYBOARDDELAY, 0, &delay, 0);
      SetTimer(hwnd, kRepeatTimer, (delay + 1) * 250, nullptr);
      return 0;
    }
    case WM_MOUSEMOVE: {
      const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (r->track == Track::kPage) r->press_point = pt;
      if (r->track != Track::kThumb) return 0;
      const Geometry g = Measure(hwnd, r);
      SetPos(hwnd, r, ValueAt(r, g, Along(g, pt) - r->grab));
      Notify(hwnd, TB_THUMBTRACK, r->pos);
      return 0;
    }
    case WM_TIMER:
      if (wParam != kRepeatTimer) break;
      if (r->track != Track::kPage) {
        KillTimer(hwnd, kRepeatTimer);
        return 0;
      }
      SetTimer(hwnd, kRepeatTimer, kRepeatMs, nullptr);
      PageTowardPress(hwnd, r);
      return 0;
    case WM_LBUTTONUP:
      EndTracking(hwnd, r, true);
      return 0;
    case WM_CAPTURECHANGED:
      // Capture taken away mid-track ends it as a release would.
      if (r->track != Track::kNone && reinterpret_cast<HWND>(lParam) != hwnd)
        EndTracking(hwnd, r, true);
      return 0;
    case WM_KEYDOWN: {
      const int code = KeyCode(hwnd, wParam);
      if (code < 0) break;
      Step(hwnd, r, code);
      return 0;
    }
    case WM_KEYUP:
      if (KeyCode(hwnd, wParam) < 0) break;
      Notify(hwnd, TB_ENDTRACK);
      return 0;
    case TBM_GETPOS:
      return r->pos;
    case TBM_SETPOS:
      SetPos(hwnd, r, static_cast<int>(lParam), static_cast<BOOL>(wParam));
      return 0;
    case TBM_SETPOSNOTIFY:
      SetPos(hwnd, r, static_cast<int>(lParam));
      Notify(hwnd, TB_THUMBPOSITION, r->pos);
      return 0;
    case TBM_GETRANGEMIN:
      return r->min;
    case TBM_GETRANGEMAX:
      return r->max;
    case TBM_SETRANGE:
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX:
      if (message == TBM_SETRANGE) {
        r->min = static_cast<short>(LOWORD(lParam));
        r->max = static_cast<short>(HIWORD(lParam));
      } else {
        (message == TBM_SETRANGEMIN ? r->min : r->max) = static_cast<int>(lParam);
      }
      r->pos = Clamp(r, r->pos);
      Redraw(hwnd, static_cast<BOOL>(wParam));
      return 0;
    case TBM_SETTIC:
      if (static_cast<int>(lParam) < r->min || static_cast<int>(lParam) > r->max) return FALSE;
      r->tics.push_back(static_cast<int>(lParam));
      Redraw(hwnd);
      return TRUE;
    case TBM_SETTICFREQ:
      r->tic_freq = static_cast<int>(wParam);
      Redraw(hwnd);
      return 0;
    case TBM_CLEARTICS:
      r->tics.clear();
      Redraw(hwnd, static_cast<BOOL>(wParam));
      return 0;
    case TBM_GETNUMTICS:
      if (StyleOf(hwnd) & TBS_NOTICKS) return 0;
      return static_cast<LRESULT>(InnerTics(hwnd, r).size()) + 2;
    case TBM_GETTIC:
    case TBM_GETTICPOS: {
      const std::vector<int> tics = InnerTics(hwnd, r);
      if (wParam >= tics.size()) return -1;
      if (message == TBM_GETTIC) return tics[wParam];
      return TicCentre(r, Measure(hwnd, r), tics[wParam]);
    }
    case TBM_SETPAGESIZE:
    case TBM_SETLINESIZE: {
      int& slot = message == TBM_SETPAGESIZE ? r->page : r->line;
      const int old = message == TBM_SETPAGESIZE ? PageSize(r) : r->line;
      slot = static_cast<int>(lParam);
      return old;
    }
    case TBM_GETPAGESIZE:
      return PageSize(r);
    case TBM_GETLINESIZE:
      return r->line;
    case TBM_SETSEL:
      r->sel_start = static_cast<short>(LOWORD(lParam));
      r->sel_end = static_cast<short>(HIWORD(lParam));
      Redraw(hwnd, static_cast<BOOL>(wParam));
      return 0;
    case TBM_SETSELSTART:
    case TBM_SETSELEND:
      (message == TBM_SETSELSTART ? r->sel_start : r->sel_end) = static_cast<int>(lParam);
      Redraw(hwnd, static_cast<BOOL>(wParam));
      return 0;
    case TBM_GETSELSTART:
      return r->sel_start;
    case TBM_GETSELEND:
      return r->sel_end;
    case TBM_CLEARSEL:
      r->sel_start = r->sel_end = -1;
      Redraw(hwnd, static_cast<BOOL>(wParam));
      return 0;
    case TBM_GETTHUMBRECT:
    case TBM_GETCHANNELRECT: {
      auto* rc = reinterpret_cast<RECT*>(lParam);
      if (!rc) return 0;
      const Geometry g = Measure(hwnd, r);
      *rc = message == TBM_GETTHUMBRECT ? ThumbRect(r, g) : ChannelRect(g);
      return 0;
    }
    case TBM_SETTHUMBLENGTH:
      r->thumb_length = std::clamp(static_cast<int>(wParam), 1, 0x7FFF);
      Redraw(hwnd);
      return 0;
    case TBM_GETTHUMBLENGTH:
      return Measure(hwnd, r).thumb_len;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace controls_detail
}  // namespace plat
