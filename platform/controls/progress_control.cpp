// The progress bar: a position inside a range, drawn as blocks (or one
// smooth bar) over a sunken one-pixel frame, and the marquee animation on
// a window timer.
#include <algorithm>

#include "platform/controls/image_list.h"
#include "platform/controls/internal/common_control.h"
#include "platform/controls/internal/control_common.h"

namespace plat {
namespace controls_detail {
namespace progress_detail {

constexpr UINT_PTR kMarqueeTimer = 1;
constexpr UINT kDefaultMarqueeMs = 30;
constexpr int kMarqueeBlocks = 5;
constexpr int kBlockGap = 2;

struct ProgressRecord : ControlRecord {
  int low = 0;
  int high = 100;
  int pos = 0;
  int step = 10;
  COLORREF bar = CLR_DEFAULT;
  COLORREF back = CLR_DEFAULT;
  bool marquee = false;
  int marquee_offset = 0;  // pixels travelled by the marquee run
  bool redraw = true;      // WM_SETREDRAW
};

ProgressRecord* Rec(HWND hwnd) { return RecordOf<ProgressRecord>(hwnd); }

void Redraw(HWND hwnd) {
  const ProgressRecord* r = Rec(hwnd);
  if (!r || r->redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }

int Clamp(const ProgressRecord* r, long long v) {
  // A range given upside down clamps into its lower end.
  if (r->high < r->low) return r->low;
  return static_cast<int>(std::clamp<long long>(v, r->low, r->high));
}

LRESULT RangeWord(const ProgressRecord* r) {
  return static_cast<LRESULT>(
      static_cast<DWORD>(MAKELONG(static_cast<WORD>(r->low), static_cast<WORD>(r->high))));
}

// Answers the previous position, as every position message does.
LRESULT MoveTo(HWND hwnd, ProgressRecord* r, long long pos) {
  const int old = r->pos;
  r->pos = Clamp(r, pos);
  if (r->pos != old) Redraw(hwnd);
  return old;
}

LRESULT SetRange(HWND hwnd, ProgressRecord* r, int low, int high) {
  const LRESULT old = RangeWord(r);
  r->low = low;
  r->high = high;
  r->pos = Clamp(r, r->pos);
  Redraw(hwnd);
  return old;
}

COLORREF Resolve(COLORREF c, int sys) { return c == CLR_DEFAULT ? GetSysColor(sys) : c; }

struct BarGeometry {
  RECT inner;  // inside the frame
  int length;  // along the bar
  int block;   // a block's length
  int run;     // the marquee's lit run
};

BarGeometry Measure(HWND hwnd) {
  BarGeometry g{};
  GetClientRect(hwnd, &g.inner);
  InflateRect(&g.inner, -1, -1);
  const bool vertical = StyleOf(hwnd) & PBS_VERTICAL;
  g.length = std::max(
      0, static_cast<int>(vertical ? g.inner.bottom - g.inner.top : g.inner.right - g.inner.left));
  const int breadth = vertical ? g.inner.right - g.inner.left : g.inner.bottom - g.inner.top;
  // Blocks are two thirds as long as the bar is thick, as the classic look has them.
  g.block = std::max(1, breadth * 2 / 3);
  g.run = kMarqueeBlocks * (g.block + kBlockGap);
  return g;
}

void Paint(HWND hwnd, ProgressRecord* r, UINT message, WPARAM wParam) {
  ControlPaint paint(hwnd, message, wParam);
  HDC dc = paint.dc();
  RECT client;
  GetClientRect(hwnd, &client);
  // The one-pixel sunken frame: shadow above and left, light below and right.
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
  RECT shade{client.left, client.top, client.right - 1, client.bottom - 1};
  FillRect(dc, &shade, GetSysColorBrush(COLOR_BTNSHADOW));
  const BarGeometry g = Measure(hwnd);
  const RECT& inner = g.inner;
  if (IsRectEmpty(&inner)) return;
  HBRUSH back = CreateSolidBrush(Resolve(r->back, COLOR_BTNFACE));
  FillRect(dc, &inner, back);
  DeleteObject(back);

  const DWORD style = StyleOf(hwnd);
  const bool vertical = style & PBS_VERTICAL;
  const int length = g.length;
  const int block = g.block;
  const bool smooth = style & PBS_SMOOTH;

  int from = 0, to = 0;  // the lit span, in pixels from the start
  if ((style & PBS_MARQUEE) && r->marquee) {
    from = r->marquee_offset % (length + g.run) - g.run;
    to = from + g.run;
  } else if (r->high > r->low) {
    to = static_cast<int>((static_cast<long long>(r->pos) - r->low) * length /
                          (static_cast<long long>(r->high) - r->low));
    if (!smooth && to > 0) {
      // Whole blocks: the last one started is drawn complete.
      const int pitch = block + kBlockGap;
      to = std::min(length, (to + pitch - 1) / pitch * pitch);
    }
  }
  from = std::max(from, 0);
  to = std::min(to, length);
  if (to <= from) return;

  HBRUSH bar = CreateSolidBrush(Resolve(r->bar, COLOR_HIGHLIGHT));
  auto fill_span = [&](int a, int b) {
    RECT piece = inner;
    if (vertical) {
      // A vertical bar grows from the bottom.
      piece.bottom = inner.bottom - a;
      piece.top = inner.bottom - b;
    } else {
      piece.left = inner.left + a;
      piece.right = inner.left + b;
    }
    FillRect(dc, &piece, bar);
  };
  if (smooth) {
    fill_span(from, to);
  } else {
    const int pitch = block + kBlockGap;
    const int first = from / pitch * pitch;
    for (int a = first; a < to; a += pitch) {
      const int b = std::min(a + block, to);
      if (b > from) fill_span(std::max(a, from), b);
    }
  }
  DeleteObject(bar);
}

}  // namespace progress_detail

LRESULT ProgressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace progress_detail;
  ProgressRecord* r = Rec(hwnd);
  LRESULT handled = 0;
  if (HandleCommonMessage(hwnd, r, message, wParam, lParam, &handled)) return handled;
  switch (message) {
    case WM_NCCREATE:
      AttachRecord(hwnd, new ProgressRecord);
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
      KillTimer(hwnd, kMarqueeTimer);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      Paint(hwnd, r, message, wParam);
      return 0;
    case WM_ENABLE:
    case WM_SYSCOLORCHANGE:
      Redraw(hwnd);
      return 0;
    case WM_SETREDRAW:
      r->redraw = wParam != 0;
      Redraw(hwnd);
      return 0;
    case WM_TIMER:
      if (wParam != kMarqueeTimer) break;
      {
        // The run enters at the start, crosses the bar and leaves at the end.
        const BarGeometry g = Measure(hwnd);
        r->marquee_offset = (r->marquee_offset + 4) % std::max(1, g.length + g.run);
      }
      Redraw(hwnd);
      return 0;
    case PBM_SETRANGE:
      return SetRange(hwnd, r, LOWORD(lParam), HIWORD(lParam));
    case PBM_SETRANGE32:
      return SetRange(hwnd, r, static_cast<int>(wParam), static_cast<int>(lParam));
    case PBM_GETRANGE:
      if (auto* range = reinterpret_cast<PBRANGE*>(lParam)) *range = {r->low, r->high};
      return wParam ? r->low : r->high;
    case PBM_SETPOS:
      return MoveTo(hwnd, r, static_cast<int>(wParam));
    case PBM_GETPOS:
      return r->pos;
    case PBM_DELTAPOS:
      return MoveTo(hwnd, r, static_cast<long long>(r->pos) + static_cast<int>(wParam));
    case PBM_SETSTEP: {
      const int old = r->step;
      r->step = static_cast<int>(wParam);
      return old;
    }
    case PBM_STEPIT: {
      // Past either end the bar starts again from the other one.
      long long next = static_cast<long long>(r->pos) + r->step;
      if (next > r->high) next = r->low;
      if (next < r->low) next = r->high;
      return MoveTo(hwnd, r, next);
    }
    case PBM_SETBARCOLOR:
    case PBM_SETBKCOLOR: {
      COLORREF& slot = message == PBM_SETBARCOLOR ? r->bar : r->back;
      const COLORREF old = slot;
      slot = static_cast<COLORREF>(lParam);
      Redraw(hwnd);
      return static_cast<LRESULT>(old);
    }
    case PBM_SETMARQUEE:
      r->marquee = wParam != 0;
      if (r->marquee) {
        SetTimer(hwnd, kMarqueeTimer, lParam > 0 ? static_cast<UINT>(lParam) : kDefaultMarqueeMs,
                 nullptr);
      } else {
        KillTimer(hwnd, kMarqueeTimer);
        r->marquee_offset = 0;
      }
      Redraw(hwnd);
      return TRUE;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace controls_detail
}  // namespace plat
