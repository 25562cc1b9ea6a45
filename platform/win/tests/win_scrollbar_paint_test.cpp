// The classic drawing primitives and the window scroll bars built on them,
// pixel for pixel: every edge and frame-control kind, and window bars over
// a table of ranges, pages, positions, disabled arrows, sizes and pressed
// parts, against references with no tolerance (the scroll bars repaint on
// every scroll, and how they draw may change only if their pixels do not).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/win/tests/win_test_windows.h"
#include "platform/win/win_scrollbar.h"

namespace wintest {
namespace win_scrollbar_paint_test {
namespace {

constexpr DWORD kTop = WS_POPUP | WS_VISIBLE;
constexpr DWORD kBars = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL;

std::string Reference(const char* name) { return std::string(PAGORY_TEST_DATA) + "/" + name; }

class ScrollBarPaintTest : public WindowTest {};

TEST_F(ScrollBarPaintTest, EdgesAndFrameControlsDrawTheReferencePixels) {
  HWND sheet = Make("sheet", kTop, {0, 0, 520, 300});
  ui.RunUntilIdle();
  HDC dc = GetDC(sheet);
  const UINT edges[] = {BDR_RAISEDOUTER, BDR_SUNKENOUTER, BDR_RAISEDINNER, BDR_SUNKENINNER,
                        EDGE_RAISED,     EDGE_SUNKEN,     EDGE_ETCHED,     EDGE_BUMP};
  const UINT flags[] = {BF_RECT,
                        BF_RECT | BF_MIDDLE,
                        BF_RECT | BF_MIDDLE | BF_SOFT,
                        BF_TOPLEFT,
                        BF_BOTTOMRIGHT,
                        BF_LEFT | BF_BOTTOM | BF_MIDDLE,
                        BF_RECT | BF_FLAT | BF_MIDDLE,
                        BF_RECT | BF_MONO | BF_MIDDLE,
                        BF_RECT | BF_ADJUST};
  int y = 2;
  for (UINT e : edges) {
    int x = 2;
    for (UINT f : flags) {
      RECT r{x, y, x + 20, y + 14};
      DrawEdge(dc, &r, e, f);
      // What BF_ADJUST leaves inside, marked so a wrong adjustment shows.
      if (f & BF_ADJUST) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
      x += 24;
    }
    RECT thin{x, y, x + 1, y + 14}, flat{x + 4, y + 6, x + 40, y + 6};
    DrawEdge(dc, &thin, e, BF_RECT | BF_MIDDLE);
    DrawEdge(dc, &flat, e, BF_RECT | BF_MIDDLE);
    y += 18;
  }
  const UINT scroll[] = {DFCS_SCROLLUP,    DFCS_SCROLLDOWN,     DFCS_SCROLLLEFT,
                         DFCS_SCROLLRIGHT, DFCS_SCROLLCOMBOBOX, DFCS_SCROLLSIZEGRIP};
  const UINT caption[] = {DFCS_CAPTIONCLOSE, DFCS_CAPTIONMIN, DFCS_CAPTIONMAX, DFCS_CAPTIONRESTORE,
                          DFCS_CAPTIONHELP};
  const UINT button[] = {DFCS_BUTTONPUSH, DFCS_BUTTONCHECK, DFCS_BUTTONRADIO, DFCS_BUTTON3STATE};
  const UINT states[] = {0, DFCS_INACTIVE, DFCS_PUSHED, DFCS_CHECKED, DFCS_FLAT, DFCS_MONO};
  const int sizes[] = {17, 12, 24};
  for (int size : sizes) {
    int x = 2;
    for (UINT s : states) {
      for (UINT k : scroll) {
        RECT r{x, y, x + size, y + size};
        DrawFrameControl(dc, &r, DFC_SCROLL, k | s);
        x += size + 1;
      }
    }
    y += size + 2;
    x = 2;
    for (UINT s : states) {
      for (UINT k : caption) {
        RECT r{x, y, x + size, y + size};
        DrawFrameControl(dc, &r, DFC_CAPTION, k | s);
        x += size + 1;
      }
      for (UINT k : button) {
        RECT r{x, y, x + size, y + size};
        DrawFrameControl(dc, &r, DFC_BUTTON, k | s);
        x += size + 1;
      }
    }
    y += size + 2;
  }
  ReleaseDC(sheet, dc);
  ui.ExpectImageNear(ui.Capture(sheet), Reference("edges_and_frame_controls.png"), 0);
}

TEST_F(ScrollBarPaintTest, WindowBarsDrawTheReferencePixels) {
  HWND sheet = Make("sheet", kTop, {0, 0, 560, 420});
  struct Row {
    RECT rect;
    DWORD extra_style;
    int min, max;
    UINT page;
    int pos;
    UINT arrows;
  };
  const Row rows[] = {
      {{4, 4, 104, 84}, 0, 0, 99, 10, 0, 0},
      {{110, 4, 210, 84}, 0, 0, 99, 10, 45, 0},
      {{216, 4, 316, 84}, 0, 0, 99, 10, 90, 0},
      {{322, 4, 422, 84}, 0, 0, 99, 0, 50, 0},
      {{428, 4, 528, 84}, 0, 0, 0, 0, 0, 0},
      {{4, 90, 104, 170}, 0, 0, 99, 50, 0, ESB_DISABLE_LTUP},
      {{110, 90, 210, 170}, 0, 0, 99, 50, 49, ESB_DISABLE_RTDN},
      {{216, 90, 316, 170}, 0, 0, 99, 10, 90, ESB_DISABLE_BOTH},
      {{322, 90, 422, 170}, WS_THICKFRAME, -500, 20000, 731, 9000, 0},
      {{428, 90, 528, 170}, WS_BORDER, 0, 3, 1, 2, 0},
      // Bars too short for both arrows, for arrows and a thumb, and long.
      {{4, 176, 44, 216}, 0, 0, 99, 10, 30, 0},
      {{50, 176, 110, 226}, 0, 0, 99, 10, 60, 0},
      {{116, 176, 150, 300}, 0, 0, 99, 99, 0, 0},
      {{156, 176, 540, 260}, WS_THICKFRAME, 0, 1000, 100, 450, 0},
      {{4, 306, 540, 414}, 0, 0, 10000, 1, 5000, 0},
  };
  std::vector<HWND> windows;
  for (const Row& r : rows) {
    HWND w = Make("bars", kBars | r.extra_style, r.rect, sheet);
    for (int bar : {SB_HORZ, SB_VERT}) {
      SCROLLINFO si{sizeof si, SIF_ALL, r.min, r.max, r.page, r.pos, 0};
      SetScrollInfo(w, bar, &si, TRUE);
      if (r.arrows) EnableScrollBar(w, bar, r.arrows);
    }
    windows.push_back(w);
  }
  ui.RunUntilIdle();
  ui.ExpectImageNear(ui.Capture(sheet), Reference("window_bars.png"), 0);

  // Each part drawn pressed while the button is held on it: the arrows,
  // the track on both sides of the thumb and the thumb.
  HWND w = windows[1];
  RECT wr;
  GetWindowRect(w, &wr);
  const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
  const int right = wr.right - cx / 2, bottom = wr.bottom - cy / 2;
  SCROLLBARINFO vi{};
  vi.cbSize = sizeof vi;
  GetScrollBarInfo(w, OBJID_VSCROLL, &vi);
  const int thumb_mid = vi.rcScrollBar.top + (vi.xyThumbTop + vi.xyThumbBottom) / 2;
  struct Press {
    POINT at;
    const char* reference;
  };
  const Press presses[] = {
      {{right, wr.top + 2}, "window_bars_line_up.png"},
      {{right, bottom - cy - 2}, "window_bars_line_down.png"},
      {{right, vi.rcScrollBar.top + vi.xyThumbTop - 2}, "window_bars_page_up.png"},
      {{right, vi.rcScrollBar.top + vi.xyThumbBottom + 2}, "window_bars_page_down.png"},
      {{right, thumb_mid}, "window_bars_thumb.png"},
      {{wr.left + 2, bottom}, "window_bars_line_left.png"},
  };
  for (const Press& p : presses) {
    ui.InjectPointer(p.at, 0);
    ui.InjectPointer(p.at, MK_LBUTTON);
    ui.RunUntilIdle();
    ui.ExpectImageNear(ui.Capture(w, plat::test::UiSession::kWindow), Reference(p.reference), 0);
    ui.InjectPointer(p.at, 0);
    ui.RunUntilIdle();
    SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, 45, 0};
    SetScrollInfo(w, SB_VERT, &si, TRUE);
    SetScrollInfo(w, SB_HORZ, &si, TRUE);
    ui.RunUntilIdle();
  }
}

// A bar redrawn on SetScrollInfo keeps what it can of its last drawing (all
// of it when nothing it shows changed, its arrows when only the thumb
// moved); whatever it kept must equal a whole repaint of the same state.
TEST_F(ScrollBarPaintTest, BarsRedrawnOnSetScrollInfoMatchAWholeRepaint) {
  // The same steps on two windows; the second is repainted whole after each.
  HWND sheet = Make("sheet", kTop, {0, 0, 400, 160});
  HWND kept = Make("kept", kBars, {10, 10, 190, 150}, sheet);
  HWND whole = Make("whole", kBars, {210, 10, 390, 150}, sheet);
  HWND w = nullptr;
  auto set = [&](int bar, UINT mask, int min, int max, UINT page, int pos, BOOL redraw) {
    SCROLLINFO si{sizeof si, mask, min, max, page, pos, 0};
    SetScrollInfo(w, bar, &si, redraw);
  };
  struct Step {
    const char* name;
    std::function<void()> act;
  };
  const Step steps[] = {
      {"first range", [&] { set(SB_VERT, SIF_ALL, 0, 99, 10, 0, TRUE); }},
      {"thumb moved", [&] { set(SB_VERT, SIF_POS, 0, 0, 0, 40, TRUE); }},
      {"same again", [&] { set(SB_VERT, SIF_POS, 0, 0, 0, 40, TRUE); }},
      {"to the end", [&] { set(SB_VERT, SIF_POS, 0, 0, 0, 99, TRUE); }},
      {"page grows", [&] { set(SB_VERT, SIF_PAGE, 0, 0, 50, 0, TRUE); }},
      {"nothing to scroll", [&] { set(SB_VERT, SIF_PAGE, 0, 0, 200, 0, TRUE); }},
      {"scrollable again", [&] { set(SB_VERT, SIF_PAGE, 0, 0, 20, 0, TRUE); }},
      {"changed unseen, then the same shown",
       [&] {
         set(SB_VERT, SIF_POS, 0, 0, 0, 10, FALSE);
         set(SB_VERT, SIF_POS, 0, 0, 0, 10, TRUE);
       }},
      {"arrow disabled", [&] { EnableScrollBar(w, SB_VERT, ESB_DISABLE_LTUP); }},
      {"thumb moved by a disabled arrow", [&] { set(SB_VERT, SIF_POS, 0, 0, 0, 30, TRUE); }},
      {"arrows enabled unseen, then the thumb moved",
       [&] {
         SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, 0, 0};
         SetScrollInfo(w, SB_VERT, &si, FALSE);
         EnableScrollBar(w, SB_VERT, ESB_ENABLE_BOTH);
         set(SB_VERT, SIF_POS, 0, 0, 0, 35, TRUE);
       }},
      {"horizontal", [&] { set(SB_HORZ, SIF_ALL, -50, 50, 7, 13, TRUE); }},
      {"resized, then moved",
       [&] {
         SetWindowPos(w, nullptr, 0, 0, 120, 90, SWP_NOMOVE | SWP_NOZORDER);
         set(SB_HORZ, SIF_POS, 0, 0, 0, 0, TRUE);
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    for (HWND each : {kept, whole}) {
      w = each;
      step.act();
    }
    ui.RunUntilIdle();
    RedrawWindow(whole, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    ui.RunUntilIdle();
    const plat::Image a = ui.Capture(kept, plat::test::UiSession::kWindow);
    const plat::Image b = ui.Capture(whole, plat::test::UiSession::kWindow);
    ASSERT_GT(a.width, 0);
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    EXPECT_EQ(a.pixels, b.pixels);
  }
}

}  // namespace
}  // namespace win_scrollbar_paint_test
}  // namespace wintest
