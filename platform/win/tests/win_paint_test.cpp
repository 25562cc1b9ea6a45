// Painting and compositing: update regions, WM_PAINT's place in the queue,
// clipped child windows, moving and scrolling pixels, layered windows, the
// screen DC and presentation, read back through the test session.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <utility>
#include <vector>

#include "platform/system/clock.h"
#include "platform/win/headless_backend.h"
#include "platform/win/tests/win_test_windows.h"

namespace wintest {
namespace win_paint_test {
namespace {

using Names = std::vector<std::string>;
constexpr DWORD kTop = WS_POPUP | WS_VISIBLE;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

class PaintTest : public WindowTest {};

std::vector<RECT> g_paint_rects;

std::string Str(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}
std::vector<BOOL> g_erase;

TEST_F(PaintTest, InvalidationsCoalesceIntoOnePaint) {
  HWND a = Make("a", kTop, {0, 0, 200, 200});
  TheWorld().answers[{a, WM_PAINT}] = [&](WPARAM, LPARAM) {
    PAINTSTRUCT ps;
    BeginPaint(a, &ps);
    g_paint_rects.push_back(ps.rcPaint);
    g_erase.push_back(ps.fErase);
    EndPaint(a, &ps);
    return LRESULT{0};
  };
  g_paint_rects.clear();
  g_erase.clear();
  RECT r1{10, 10, 20, 20}, r2{50, 5, 60, 15}, r3{30, 40, 35, 45};
  InvalidateRect(a, &r1, FALSE);
  InvalidateRect(a, &r2, FALSE);
  InvalidateRect(a, &r3, FALSE);
  RECT u;
  EXPECT_TRUE(GetUpdateRect(a, &u, FALSE));
  ui.RunUntilIdle();
  ASSERT_EQ(g_paint_rects.size(), 1u);
  EXPECT_EQ(Str(g_paint_rects[0]), "10,5,60,45");
  EXPECT_FALSE(g_erase[0]);
  EXPECT_FALSE(GetUpdateRect(a, &u, FALSE));
  // Erasing only when asked: the class brush answers WM_ERASEBKGND.
  InvalidateRect(a, &r1, TRUE);
  ui.RunUntilIdle();
  ASSERT_EQ(g_erase.size(), 2u);
  EXPECT_FALSE(g_erase[1]);  // erased by the default procedure
  TheWorld().answers[{a, WM_ERASEBKGND}] = [](WPARAM, LPARAM) { return LRESULT{0}; };
  InvalidateRect(a, &r1, TRUE);
  ui.RunUntilIdle();
  EXPECT_TRUE(g_erase[2]);  // left to the paint handler
  // ValidateRect takes the region back.
  InvalidateRect(a, &r1, FALSE);
  ValidateRect(a, nullptr);
  ui.RunUntilIdle();
  EXPECT_EQ(g_paint_rects.size(), 3u);
}

TEST_F(PaintTest, PaintComesAfterPostedMessagesAndBeforeTimers) {
  HWND a = Make("a", kTop, {0, 0, 200, 200});
  Watch({WM_PAINT, WM_TIMER, WM_USER});
  SetTimer(a, 1, 10, nullptr);
  ui.Clock().Advance(10);
  InvalidateRect(a, nullptr, FALSE);
  PostMessageW(a, WM_USER, 0, 0);
  ui.RunUntilIdle();
  EXPECT_EQ(TheWorld().Names(), (Names{"a:WM_USER+0", "a:WM_PAINT", "a:WM_TIMER"}));
  KillTimer(a, 1);
}

TEST_F(PaintTest, ParentWithoutClipChildrenInvalidatesTheChildrenBeneath) {
  for (bool clip : {false, true}) {
    HWND p = Make("p", kTop | (clip ? WS_CLIPCHILDREN : 0), {0, 0, 200, 200});
    HWND c = Make("c", kChild, {10, 10, 60, 60}, p);
    HWND far = Make("far", kChild, {150, 150, 190, 190}, p);
    ui.RunUntilIdle();
    Watch({WM_PAINT});
    ClearLog();
    RECT r{0, 0, 100, 100};
    InvalidateRect(p, &r, TRUE);
    ui.RunUntilIdle();
    const Names want = clip ? Names{"p:WM_PAINT"} : Names{"p:WM_PAINT", "c:WM_PAINT"};
    EXPECT_EQ(TheWorld().Names(), want);
    (void)far;
    (void)c;
    DestroyWindow(p);
  }
}

TEST_F(PaintTest, RedrawWindowFlags) {
  struct Row {
    UINT flags;
    bool parent_paints;
    bool child_paints;
    bool erase;
  };
  const Row rows[] = {
      {RDW_INVALIDATE, true, true, false},
      {RDW_INVALIDATE | RDW_ERASE, true, true, true},
      {RDW_INVALIDATE | RDW_NOCHILDREN, true, false, false},
      {RDW_INTERNALPAINT, true, false, false},
      {RDW_INVALIDATE | RDW_VALIDATE, false, false, false},
      {RDW_INVALIDATE | RDW_UPDATENOW, true, true, false},
  };
  for (const Row& row : rows) {
    HWND p = Make("p", kTop | WS_CLIPCHILDREN, {0, 0, 200, 200});
    HWND c = Make("c", kChild, {10, 10, 60, 60}, p);
    ui.RunUntilIdle();
    Watch({WM_PAINT, WM_ERASEBKGND});
    ClearLog();
    UINT flags = row.flags;
    if (!(flags & RDW_NOCHILDREN) && (flags & RDW_INVALIDATE)) flags |= RDW_ALLCHILDREN;
    if (flags & RDW_VALIDATE) {
      RedrawWindow(p, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
      flags = RDW_VALIDATE | RDW_ALLCHILDREN;
    }
    RedrawWindow(p, nullptr, nullptr, flags);
    if (row.flags & RDW_UPDATENOW) {
      // Painted inside the call, before any retrieval.
      EXPECT_EQ(TheWorld().NamesFor(p).size(), 1u) << row.flags;
    }
    ui.RunUntilIdle();
    auto np = TheWorld().NamesFor(p), nc = TheWorld().NamesFor(c);
    auto has = [](const Names& n, const char* m) {
      return std::find(n.begin(), n.end(), m) != n.end();
    };
    EXPECT_EQ(has(np, "WM_PAINT"), row.parent_paints) << row.flags;
    EXPECT_EQ(has(nc, "WM_PAINT"), row.child_paints) << row.flags;
    EXPECT_EQ(has(np, "WM_ERASEBKGND"), row.erase) << row.flags;
    DestroyWindow(p);
  }
}

// The whole window's invalidation swallows a partial one and its
// validation empties the update region, whichever came first; a part
// invalidated after the whole stays inside it.
TEST_F(PaintTest, WholeWindowInvalidationAndValidationMeetPartialUpdates) {
  HWND p = Make("p", kTop, {0, 0, 200, 160});
  ui.RunUntilIdle();
  RECT client{};
  GetClientRect(p, &client);
  const RECT part{10, 10, 40, 30};
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  RECT box{};
  InvalidateRect(p, &part, FALSE);
  ASSERT_TRUE(GetUpdateRect(p, &box, FALSE));
  EXPECT_TRUE(EqualRect(&box, &part));
  InvalidateRect(p, nullptr, FALSE);
  ASSERT_TRUE(GetUpdateRect(p, &box, FALSE));
  EXPECT_TRUE(EqualRect(&box, &client));
  EXPECT_EQ(GetUpdateRgn(p, rgn, FALSE), SIMPLEREGION);
  InvalidateRect(p, &part, FALSE);
  ASSERT_TRUE(GetUpdateRect(p, &box, FALSE));
  EXPECT_TRUE(EqualRect(&box, &client));
  ValidateRect(p, nullptr);
  EXPECT_FALSE(GetUpdateRect(p, &box, FALSE));
  EXPECT_EQ(GetUpdateRgn(p, rgn, FALSE), NULLREGION);
  InvalidateRect(p, &part, FALSE);
  ValidateRect(p, nullptr);
  EXPECT_FALSE(GetUpdateRect(p, &box, FALSE));
  Watch({WM_PAINT});
  ClearLog();
  ui.RunUntilIdle();
  EXPECT_TRUE(TheWorld().NamesFor(p).empty());
  DeleteObject(rgn);
  DestroyWindow(p);
}

// A hidden window, or a shown child of a hidden one, is not painted by an
// immediate update; it is painted once when it shows.
TEST_F(PaintTest, HiddenWindowsWaitForTheirShowToBePainted) {
  struct Case {
    const char* name;
    bool hide_parent;  // else the child itself is hidden
  };
  for (const Case& c : {Case{"hidden child", false}, Case{"child of a hidden parent", true}}) {
    SCOPED_TRACE(c.name);
    HWND p = Make("p", kTop | WS_CLIPCHILDREN, {0, 0, 200, 200});
    HWND child = Make("c", kChild, {10, 10, 60, 60}, p);
    ui.RunUntilIdle();
    ShowWindow(c.hide_parent ? p : child, SW_HIDE);
    ui.RunUntilIdle();
    Watch({WM_PAINT});
    ClearLog();
    RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    UpdateWindow(p);
    UpdateWindow(child);
    ui.RunUntilIdle();
    EXPECT_TRUE(TheWorld().NamesFor(child).empty());
    ShowWindow(c.hide_parent ? p : child, SW_SHOWNA);
    ui.RunUntilIdle();
    EXPECT_EQ(TheWorld().NamesFor(child), (Names{"WM_PAINT"}));
    DestroyWindow(p);
  }
}

// A child that clips its siblings and lies wholly under a shown sibling
// draws nothing that could be seen: it waits with its paint (and its
// children's) until the sibling hides or moves off it, and then shows its
// own pixels. One that reaches out of the sibling, or does not clip its
// siblings, paints at once.
TEST_F(PaintTest, AChildWhollyUnderASiblingWaitsUntilItIsUncovered) {
  struct Case {
    const char* name;
    DWORD low_style;
    RECT low;
    bool waits;
    void (*uncover)(HWND high);
  };
  const Case cases[] = {
      {"covered, the cover hidden",
       kChild | WS_CLIPSIBLINGS,
       {20, 20, 120, 120},
       true,
       [](HWND h) { ShowWindow(h, SW_HIDE); }},
      {"covered, the cover moved off",
       kChild | WS_CLIPSIBLINGS,
       {20, 20, 120, 120},
       true,
       [](HWND h) { MoveWindow(h, 150, 150, 40, 40, TRUE); }},
      {"same rectangle, the cover hidden",
       kChild | WS_CLIPSIBLINGS,
       {10, 10, 130, 130},
       true,
       [](HWND h) { ShowWindow(h, SW_HIDE); }},
      {"reaching out", kChild | WS_CLIPSIBLINGS, {20, 20, 180, 120}, false, nullptr},
      {"not clipping its siblings", kChild, {20, 20, 120, 120}, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND p = Make("p", kTop | WS_CLIPCHILDREN, {0, 0, 200, 200});
    Fill(p, kRed);
    HWND low = Make("low", c.low_style, c.low, p);
    Fill(low, kBlue);
    HWND inner = Make("inner", kChild, {5, 5, 30, 30}, low);
    Fill(inner, kWhite);
    HWND high = Make("high", kChild | WS_CLIPSIBLINGS, {10, 10, 130, 130}, p);
    Fill(high, kGreen);
    SetWindowPos(high, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Watch({WM_PAINT});
    ClearLog();
    RedrawWindow(p, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    UpdateWindow(p);
    ui.RunUntilIdle();
    EXPECT_EQ(TheWorld().NamesFor(low).empty(), c.waits);
    EXPECT_EQ(TheWorld().NamesFor(inner).empty(), c.waits);
    EXPECT_EQ(TheWorld().NamesFor(high), (Names{"WM_PAINT"}));
    // A child that does not clip its siblings paints over the one above.
    EXPECT_EQ(ui.Pixel(p, {60, 60}), c.low_style & WS_CLIPSIBLINGS ? kGreen : kBlue);
    if (c.uncover) {
      ClearLog();
      c.uncover(high);
      ui.RunUntilIdle();
      EXPECT_EQ(TheWorld().NamesFor(low), (Names{"WM_PAINT"}));
      EXPECT_EQ(TheWorld().NamesFor(inner), (Names{"WM_PAINT"}));
      EXPECT_EQ(ui.Pixel(p, {100, 100}), kBlue);
      EXPECT_EQ(ui.Pixel(p, {30, 30}), kWhite);
    }
    DestroyWindow(p);
  }
}

// Changes made under a hidden frame repaint nothing on their own: the
// frame's show paints every window it holds where it now stands.
TEST_F(PaintTest, ChildrenLaidOutUnderAHiddenFrameAreAllPaintedAtItsShow) {
  struct Case {
    const char* name;
    void (*change)(HWND child);
    bool child_shown;
  };
  const Case cases[] = {
      {"moved", [](HWND c) { MoveWindow(c, 80, 90, 50, 50, TRUE); }, true},
      {"grown", [](HWND c) { MoveWindow(c, 10, 10, 150, 120, TRUE); }, true},
      {"shown", [](HWND c) { ShowWindow(c, SW_SHOWNA); }, true},
      {"hidden", [](HWND c) { ShowWindow(c, SW_HIDE); }, false},
      {"brought forward",
       [](HWND c) { SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND p = Make("p", WS_POPUP | WS_CLIPCHILDREN, {0, 0, 200, 200});
    Fill(p, kRed);
    HWND cover = Make("cover", kChild, {0, 0, 200, 5}, p);
    Fill(cover, kBlue);
    const bool starts_shown = std::string(c.name) != "shown";
    HWND child = Make("c", starts_shown ? kChild : WS_CHILD, {10, 10, 60, 60}, p);
    Fill(child, kGreen);
    ui.RunUntilIdle();
    c.change(child);
    ShowWindow(p, SW_SHOWNA);
    ui.RunUntilIdle();
    RECT r{};
    GetWindowRect(child, &r);
    const POINT inside{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    EXPECT_EQ(ui.Pixel(p, inside), c.child_shown ? kGreen : kRed);
    EXPECT_EQ(ui.Pixel(p, {r.right - 1, r.bottom - 1}), c.child_shown ? kGreen : kRed);
    EXPECT_EQ(ui.Pixel(p, {190, 190}), kRed);
    EXPECT_EQ(ui.Pixel(p, {100, 2}), kBlue);
    DestroyWindow(p);
  }
}

// Each window fills its client area with its own colour; the pixels show
// which clipping applied.
TEST_F(PaintTest, OverlappingSiblingsAndClipChildrenPixels) {
  struct Row {
    DWORD parent_style;
    DWORD sibling_style;
    COLORREF overlap;      // where the two children overlap
    COLORREF under_child;  // the parent's client under the top child only
  };
  const Row rows[] = {
      {0, 0, kBlue, kGreen},
      {0, WS_CLIPSIBLINGS, kGreen, kGreen},
      {WS_CLIPCHILDREN, WS_CLIPSIBLINGS, kGreen, kGreen},
  };
  for (const Row& row : rows) {
    HWND p = Make("p", kTop | row.parent_style, {0, 0, 200, 200});
    Fill(p, kRed);
    HWND low = Make("low", kChild | row.sibling_style, {50, 50, 150, 150}, p);
    Fill(low, kBlue);
    HWND high = Make("high", kChild | row.sibling_style, {10, 10, 100, 100}, p);
    Fill(high, kGreen);
    SetWindowPos(high, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RedrawWindow(p, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    ui.RunUntilIdle();
    EXPECT_EQ(ui.Pixel(p, {75, 75}), row.overlap) << row.parent_style << " " << row.sibling_style;
    EXPECT_EQ(ui.Pixel(p, {20, 20}), row.under_child);
    EXPECT_EQ(ui.Pixel(p, {5, 5}), kRed);
    EXPECT_EQ(ui.Pixel(p, {140, 140}), kBlue);
    // The capture matches an image built here.
    plat::Image img = ui.Capture(p);
    ASSERT_EQ(img.width, 200);
    auto expected = [&](int x, int y) -> COLORREF {
      const bool in_high = x >= 10 && x < 100 && y >= 10 && y < 100;
      const bool in_low = x >= 50 && x < 150 && y >= 50 && y < 150;
      if (in_high && in_low) return row.overlap;
      return in_high ? kGreen : in_low ? kBlue : kRed;
    };
    int wrong = 0;
    for (int y = 0; y < img.height; ++y) {
      for (int x = 0; x < img.width; ++x) {
        const uint32_t px = img.At(x, y);
        const COLORREF got = RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
        wrong += got != expected(x, y);
      }
    }
    EXPECT_EQ(wrong, 0);
    DestroyWindow(p);
  }
}

// A child wider than its parent's client area shows only inside it; the
// frame drawn through the parent's window DC still covers the border the
// child reaches into.
TEST_F(PaintTest, AChildReachingPastTheClientEdgeLeavesTheFrameToTheWindowDC) {
  HWND p = Make("p", kTop | WS_THICKFRAME | WS_CLIPCHILDREN, {0, 0, 200, 200});
  RECT client{};
  GetClientRect(p, &client);
  POINT origin{0, 0};
  ClientToScreen(p, &origin);
  RECT window{};
  GetWindowRect(p, &window);
  const int border = origin.x - window.left;
  ASSERT_GE(border, 2);
  HWND c = Make("c", kChild, {0, 0, client.right + 2, client.bottom}, p);
  Fill(c, kGreen);
  ui.RunUntilIdle();
  HDC dc = GetWindowDC(p);
  HBRUSH red = CreateSolidBrush(kRed);
  const RECT whole{0, 0, window.right - window.left, window.bottom - window.top};
  FillRect(dc, &whole, red);
  DeleteObject(red);
  ReleaseDC(p, dc);
  ui.RunUntilIdle();
  const plat::Image img = ui.Capture(p, plat::test::UiSession::kWindow);
  auto at = [&](int x, int y) {
    const uint32_t px = img.At(x, y);
    return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
  };
  const int y = border + client.bottom / 2;
  EXPECT_EQ(at(border + client.right - 1, y), kGreen);  // the child's last shown column
  EXPECT_EQ(at(border + client.right, y), kRed);        // the border beside it
  EXPECT_EQ(at(border + client.right + 1, y), kRed);
  EXPECT_EQ(at(border - 1, y), kRed);
  DestroyWindow(p);
}

TEST_F(PaintTest, MovingAChildKeepsItsPixelsAndRepaintsTheUncoveredStrip) {
  HWND p = Make("p", kTop, {0, 0, 200, 200});
  Fill(p, kRed);
  HWND c = Make("c", kChild, {10, 10, 60, 60}, p);
  Fill(c, kGreen);
  ui.RunUntilIdle();
  Watch({WM_PAINT});
  TheWorld().answers[{p, WM_PAINT}] = [&](WPARAM, LPARAM) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(p, &ps);
    g_paint_rects.push_back(ps.rcPaint);
    HBRUSH b = CreateSolidBrush(kRed);
    FillRect(dc, &ps.rcPaint, b);
    DeleteObject(b);
    EndPaint(p, &ps);
    return LRESULT{0};
  };
  g_paint_rects.clear();
  ClearLog();
  MoveWindow(c, 20, 10, 50, 50, TRUE);
  ui.RunUntilIdle();
  EXPECT_EQ(TheWorld().Names(), (Names{"p:WM_PAINT"}));
  ASSERT_EQ(g_paint_rects.size(), 1u);
  EXPECT_EQ(Str(g_paint_rects[0]), "10,10,20,60");
  EXPECT_EQ(ui.Pixel(p, {15, 30}), kRed);
  EXPECT_EQ(ui.Pixel(p, {65, 30}), kGreen);
  // Without copying, the child repaints all of itself.
  ClearLog();
  SetWindowPos(c, nullptr, 30, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOCOPYBITS);
  ui.RunUntilIdle();
  EXPECT_EQ(TheWorld().Names(), (Names{"p:WM_PAINT", "c:WM_PAINT"}));
}

// Every pixel of the pattern differs from its neighbours, so a move that
// read a row after writing over it shows.
COLORREF PatternAt(int x, int y) { return RGB(x * 4 + 1, y * 4 + 1, (x + y) & 0xFF); }

// A moved child's pixels land at its new place as they were, whichever way
// the two places overlap, in one piece or around a sibling over part of it;
// only the parent paints what the child uncovered.
TEST_F(PaintTest, MovedPixelsArriveWholeWhicheverWayThePlacesOverlap) {
  struct Case {
    const char* name;
    POINT to;
    RECT cover;  // a sibling over the child (empty for none)
  };
  // A cover at the side splits the moved pixels into bands, one inside the
  // child's rows into two pieces side by side.
  const RECT kNone{0, 0, 0, 0}, kSide{50, 0, 90, 30}, kInside{30, 20, 40, 40};
  const Case cases[] = {
      {"down and right", {15, 17}, kNone},
      {"up and left", {7, 1}, kNone},
      {"right along its rows", {14, 10}, kNone},
      {"left along its rows", {3, 10}, kNone},
      {"down, part under a sibling", {13, 16}, kSide},
      {"up, part under a sibling", {12, 4}, kSide},
      {"right, around a sibling", {16, 10}, kInside},
      {"left, around a sibling", {4, 10}, kInside},
      {"down, around a sibling", {10, 13}, kInside},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    HWND p = Make("p", kTop, {0, 0, 200, 200});
    Fill(p, kWhite);
    HWND c = Make("c", kChild | WS_CLIPSIBLINGS, {10, 10, 60, 60}, p);
    TheWorld().answers[{c, WM_PAINT}] = [&](WPARAM, LPARAM) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(c, &ps);
      for (int y = ps.rcPaint.top; y < ps.rcPaint.bottom; ++y) {
        for (int x = ps.rcPaint.left; x < ps.rcPaint.right; ++x)
          SetPixel(dc, x, y, PatternAt(x, y));
      }
      EndPaint(c, &ps);
      return LRESULT{0};
    };
    InvalidateRect(c, nullptr, TRUE);
    HWND cover = nullptr;
    if (!IsRectEmpty(&k.cover)) {
      cover = Make("cover", kChild | WS_CLIPSIBLINGS, k.cover, p);
      Fill(cover, kBlue);
      SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    ui.RunUntilIdle();
    Watch({WM_PAINT});
    ClearLog();
    MoveWindow(c, k.to.x, k.to.y, 50, 50, TRUE);
    ui.RunUntilIdle();
    if (!cover) EXPECT_EQ(TheWorld().NamesFor(c), Names{});
    int wrong = 0;
    for (int y = 0; y < 50; ++y) {
      for (int x = 0; x < 50; ++x) {
        const POINT at{k.to.x + x, k.to.y + y};
        if (PtInRect(&k.cover, at)) continue;
        if (ui.Pixel(p, at) != PatternAt(x, y)) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
    // A column or row the child left is the parent's again.
    const POINT left = k.to.x > 10   ? POINT{10, 35}
                       : k.to.x < 10 ? POINT{59, 35}
                                     : POINT{35, k.to.y > 10 ? 10 : 59};
    EXPECT_EQ(ui.Pixel(p, left), kWhite);
    if (cover) DestroyWindow(cover);
    DestroyWindow(c);
    DestroyWindow(p);
    TheWorld().answers.clear();
  }
}

// What a window drew stays in its surface while it is hidden and grows;
// what it never drew is the surface's first black wherever it appears.
TEST_F(PaintTest, AHiddenWindowThatGrowsKeepsWhatItDrewAndNothingElse) {
  HWND drawn = Make("drawn", kTop, {0, 0, 100, 100});
  Fill(drawn, kRed);
  ui.RunUntilIdle();
  HWND never = Make("never", WS_POPUP, {200, 0, 300, 100});
  HWND child = Make("child", kChild, {10, 10, 40, 40}, never);
  for (HWND w : {drawn, never}) {
    // From now on painting validates and draws nothing, so only kept
    // pixels can show.
    TheWorld().fill.erase(w);
    TheWorld().answers[{w, WM_ERASEBKGND}] = [](WPARAM, LPARAM) { return LRESULT{1}; };
  }
  ShowWindow(drawn, SW_HIDE);
  SetWindowPos(drawn, nullptr, 0, 0, 150, 150, SWP_NOZORDER | SWP_NOACTIVATE);
  MoveWindow(child, 20, 20, 30, 30, TRUE);
  SetWindowPos(never, nullptr, 200, 0, 150, 150, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  MoveWindow(child, 30, 30, 30, 30, TRUE);
  ShowWindow(drawn, SW_SHOWNA);
  ui.RunUntilIdle();
  EXPECT_EQ(ui.Pixel(drawn, {50, 50}), kRed);
  EXPECT_EQ(ui.Pixel(drawn, {120, 120}), RGB(0, 0, 0));
  EXPECT_EQ(ui.Pixel(never, {5, 5}), RGB(0, 0, 0));
  EXPECT_EQ(ui.Pixel(never, {120, 120}), RGB(0, 0, 0));
  DestroyWindow(never);
  DestroyWindow(drawn);
}

TEST_F(PaintTest, RedrawClassesRepaintAllOnSizeChange) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = TestProc;
  wc.hInstance = ui.Instance();
  wc.lpszClassName = u"WinTestRedraw";
  RegisterClassExW(&wc);
  HWND p = Make("p", kTop, {0, 0, 200, 200});
  HWND c = CreateWindowExW(0, u"WinTestRedraw", u"", kChild, 10, 10, 50, 50, p, nullptr,
                           ui.Instance(), nullptr);
  TheWorld().names[c] = "c";
  HWND plain = Make("plain", kChild, {100, 10, 150, 60}, p);
  ui.RunUntilIdle();
  Watch({WM_PAINT});
  TheWorld().answers[{c, WM_PAINT}] = [&](WPARAM, LPARAM) {
    PAINTSTRUCT ps;
    BeginPaint(c, &ps);
    g_paint_rects.push_back(ps.rcPaint);
    EndPaint(c, &ps);
    return LRESULT{0};
  };
  g_paint_rects.clear();
  MoveWindow(c, 10, 10, 60, 50, TRUE);
  MoveWindow(plain, 100, 10, 60, 50, TRUE);
  ui.RunUntilIdle();
  ASSERT_EQ(g_paint_rects.size(), 1u);
  EXPECT_EQ(Str(g_paint_rects[0]), "0,0,60,50");
  auto plain_paints = TheWorld().NamesFor(plain);
  EXPECT_EQ(plain_paints.size(), 1u);  // only its new strip
  DestroyWindow(p);
  UnregisterClassW(u"WinTestRedraw", ui.Instance());
}

TEST_F(PaintTest, ScrollWindowExMovesPixelsAndChildren) {
  HWND p = Make("p", kTop, {0, 0, 200, 200});
  Fill(p, kWhite);
  HWND c = Make("c", kChild, {10, 50, 40, 80}, p);
  Fill(c, kBlue);
  ui.RunUntilIdle();
  HDC dc = GetDC(p);
  RECT band{0, 100, 200, 110};
  HBRUSH red = CreateSolidBrush(kRed);
  FillRect(dc, &band, red);
  DeleteObject(red);
  ReleaseDC(p, dc);
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  RECT ur;
  const int type = ScrollWindowEx(p, 0, -20, nullptr, nullptr, update, &ur, SW_SCROLLCHILDREN);
  EXPECT_EQ(type, SIMPLEREGION);
  EXPECT_EQ(Str(ur), "0,180,200,200");
  DeleteObject(update);
  EXPECT_EQ(ui.Pixel(p, {100, 85}), kRed);
  EXPECT_EQ(ui.Pixel(p, {100, 95}), kWhite);
  RECT cr;
  GetWindowRect(c, &cr);
  EXPECT_EQ(cr.top, 30);
  EXPECT_EQ(ui.Pixel(p, {20, 40}), kBlue);
  DestroyWindow(p);
}

TEST_F(PaintTest, LockWindowUpdateSuppressesDrawingThenInvalidates) {
  HWND p = Make("p", kTop, {0, 0, 100, 100});
  Fill(p, kWhite);
  ui.RunUntilIdle();
  ASSERT_TRUE(LockWindowUpdate(p));
  EXPECT_FALSE(LockWindowUpdate(Make("q", kTop, {200, 0, 300, 100})));
  HDC dc = GetDC(p);
  RECT all{0, 0, 100, 100};
  HBRUSH red = CreateSolidBrush(kRed);
  FillRect(dc, &all, red);
  DeleteObject(red);
  ReleaseDC(p, dc);
  EXPECT_EQ(ui.Pixel(p, {50, 50}), kWhite);
  Watch({WM_PAINT});
  LockWindowUpdate(nullptr);
  ui.RunUntilIdle();
  EXPECT_EQ(TheWorld().NamesFor(p), (Names{"WM_PAINT"}));
}

TEST_F(PaintTest, WindowRegionClipsPainting) {
  HWND p = Make("p", kTop, {0, 0, 100, 100});
  Fill(p, kGreen);
  SetWindowRgn(p, CreateRectRgn(0, 0, 50, 100), TRUE);
  ui.RunUntilIdle();
  HRGN got = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(p, got), SIMPLEREGION);
  DeleteObject(got);
  EXPECT_EQ(ui.Pixel(p, {10, 10}), kGreen);
  EXPECT_NE(ui.Pixel(p, {80, 10}), kGreen);
}

TEST_F(PaintTest, LayeredWindowsComposedInTheScreen) {
  HWND back = Make("back", kTop, {0, 0, 100, 100});
  Fill(back, RGB(0, 0, 200));
  HWND alpha = Make("alpha", kTop, {10, 10, 50, 50}, nullptr, WS_EX_LAYERED);
  Fill(alpha, RGB(200, 100, 0));
  HWND keyed = Make("keyed", kTop, {60, 10, 90, 40}, nullptr, WS_EX_LAYERED);
  Fill(keyed, RGB(1, 2, 3));
  ASSERT_TRUE(SetLayeredWindowAttributes(alpha, 0, 128, LWA_ALPHA));
  ASSERT_TRUE(SetLayeredWindowAttributes(keyed, RGB(1, 2, 3), 0, LWA_COLORKEY));
  RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
  const plat::Image screen = ui.Screen();
  const uint32_t blended = screen.At(20, 20);
  auto near = [](int got, int want) { return std::abs(got - want) <= 1; };
  EXPECT_TRUE(near((blended >> 16) & 0xFF, 200 * 128 / 255)) << std::hex << blended;
  EXPECT_TRUE(near((blended >> 8) & 0xFF, 100 * 128 / 255)) << std::hex << blended;
  EXPECT_TRUE(near(blended & 0xFF, (0 * 128 + 200 * 127) / 255)) << std::hex << blended;
  EXPECT_EQ(screen.At(70, 20) & 0xFFFFFF, 0x0000C8u);  // keyed away: the window below
  BYTE a = 0;
  DWORD f = 0;
  EXPECT_TRUE(GetLayeredWindowAttributes(alpha, nullptr, &a, &f));
  EXPECT_EQ(a, 128);
  EXPECT_EQ(f, LWA_ALPHA);
  // A child owns no pixels to blend.
  HWND child = Make("child", kChild, {0, 0, 10, 10}, back, WS_EX_LAYERED);
  EXPECT_FALSE(SetLayeredWindowAttributes(child, 0, 128, LWA_ALPHA));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// A screen DC taken while another is out draws on the same screen, and
// letting it go leaves the first one working.
TEST_F(PaintTest, NestedScreenDcsShareTheScreenAndOutliveEachOther) {
  HWND a = Make("a", kTop, {0, 0, 100, 100});
  Fill(a, kGreen);
  ui.RunUntilIdle();
  HDC outer = GetDC(nullptr);
  ASSERT_TRUE(outer);
  SetPixel(outer, 10, 10, kRed);
  HDC inner = GetDC(nullptr);
  ASSERT_TRUE(inner);
  EXPECT_EQ(GetPixel(inner, 10, 10), kRed);
  EXPECT_EQ(GetPixel(inner, 50, 50), kGreen);
  ReleaseDC(nullptr, inner);
  EXPECT_EQ(GetPixel(outer, 50, 50), kGreen);
  SetPixel(outer, 20, 20, kBlue);
  ReleaseDC(nullptr, outer);
  EXPECT_EQ(ui.Pixel(a, {10, 10}), kRed);
  EXPECT_EQ(ui.Pixel(a, {20, 20}), kBlue);
  // A later screen DC composes the screen as it is then.
  Fill(a, kWhite);
  InvalidateRect(a, nullptr, TRUE);
  ui.RunUntilIdle();
  HDC later = GetDC(nullptr);
  EXPECT_EQ(GetPixel(later, 10, 10), kWhite);
  ReleaseDC(nullptr, later);
  DestroyWindow(a);
}

// A backend that runs a test's step when a shown window asks for its
// surface: the layer holds its paint lock there.
class SurfaceStepBackend : public plat::HeadlessBackend {
 public:
  std::function<void()> step;
  SurfaceMemory NewSurfaceMemory(uintptr_t, int, int) override {
    if (step) std::exchange(step, nullptr)();
    return {};
  }
};

// Exits 0 when another thread's first drawing on the screen DC ends while
// showing `hidden` holds the paint lock, 1 when it waits for that lock.
void DrawOnTheScreenWhileShowing(HWND hidden) {
  SurfaceStepBackend backend;
  plat::SetBackend(&backend);
  HDC screen = GetDC(nullptr);
  std::future<void> drawing;
  bool drawn_meanwhile = false;
  backend.step = [&] {
    drawing = std::async(std::launch::async, [screen] { SetPixel(screen, 10, 10, kRed); });
    drawn_meanwhile = drawing.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // A drawing still waiting holds the GDI lock, which showing the window
    // takes next: nothing would end.
    if (!drawn_meanwhile) {
      std::fprintf(stderr, "the screen DC's drawing waited for the paint lock\n");
      std::_Exit(1);
    }
  };
  ShowWindow(hidden, SW_SHOWNA);
  if (!drawing.valid()) {
    std::fprintf(stderr, "showing the window asked for no surface\n");
    std::_Exit(2);
  }
  const COLORREF drawn = GetPixel(screen, 10, 10);
  if (drawn != kRed) {
    std::fprintf(stderr, "the screen reads 0x%06x, not red\n", static_cast<unsigned>(drawn));
    std::_Exit(3);
  }
  std::_Exit(0);
}

// The screen DC composes the windows when a GDI call first reaches its
// pixels, with the GDI lock held. Were the composition to wait for the
// paint lock, a thread drawing there and one painting a window (which makes
// regions, under the paint lock) would wait for each other for ever: the
// child process shows which it was by its exit code.
TEST_F(PaintTest, FirstDrawingOnTheScreenDcGoesOnWhileAWindowIsShown) {
  HWND a = Make("a", WS_POPUP, {50, 50, 150, 150});
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(DrawOnTheScreenWhileShowing(a), ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}

TEST_F(PaintTest, XorOnTheScreenDcTwiceRestoresEveryPixel) {
  HWND a = Make("a", kTop, {0, 0, 100, 100});
  Fill(a, kGreen);
  ui.RunUntilIdle();
  const plat::Image before = ui.Screen();
  for (int i = 0; i < 2; ++i) {
    HDC dc = GetDC(nullptr);
    EXPECT_EQ(GetPixel(dc, 50, 50), i == 0 ? kGreen : RGB(255, 0, 255));
    PatBlt(dc, 40, 40, 100, 100, DSTINVERT);
    ReleaseDC(nullptr, dc);
    if (i == 0) {
      EXPECT_EQ(ui.Pixel(a, {50, 50}), RGB(255, 0, 255));
    }
  }
  const plat::Image after = ui.Screen();
  EXPECT_TRUE(before.pixels == after.pixels);
}

TEST_F(PaintTest, FramesDrawnBetweenSleepsArePresentedBeforeEachSleep) {
  HWND a = Make("a", kTop, {0, 0, 100, 100});
  ui.RunUntilIdle();
  ui.Backend().ClearCalls();
  auto presents = [&] {
    int n = 0;
    for (const std::string& c : ui.Backend().Calls()) n += c.rfind("present", 0) == 0;
    return n;
  };
  HDC dc = GetDC(a);
  for (int i = 0; i < 10; ++i) {
    RECT r{i * 5, 0, i * 5 + 5, 5};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    Sleep(30);
    EXPECT_EQ(presents(), i + 1);
  }
  ReleaseDC(a, dc);
}

TEST_F(PaintTest, OwnDcKeepsItsStateAcrossGetDc) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_OWNDC;
  wc.lpfnWndProc = TestProc;
  wc.hInstance = ui.Instance();
  wc.lpszClassName = u"WinTestOwnDc";
  RegisterClassExW(&wc);
  HWND a = CreateWindowExW(0, u"WinTestOwnDc", u"", kTop, 0, 0, 100, 100, nullptr, nullptr,
                           ui.Instance(), nullptr);
  HDC first = GetDC(a);
  SetTextColor(first, kRed);
  ReleaseDC(a, first);
  HDC second = GetDC(a);
  EXPECT_EQ(second, first);
  EXPECT_EQ(GetTextColor(second), kRed);
  ReleaseDC(a, second);
  DestroyWindow(a);
  UnregisterClassW(u"WinTestOwnDc", ui.Instance());
}

// What measuring reads of a font on a DC: its metrics, a string's extent
// and the widths of the printable ASCII characters.
struct FontMeasure {
  TEXTMETRICW tm{};
  SIZE extent{};
  std::vector<INT> widths = std::vector<INT>(0x7F - 0x20);
  bool operator==(const FontMeasure& o) const {
    return std::memcmp(&tm, &o.tm, sizeof tm) == 0 && extent.cx == o.extent.cx &&
           extent.cy == o.extent.cy && widths == o.widths;
  }
};

FontMeasure MeasureOn(HDC dc, HFONT font) {
  FontMeasure m;
  HGDIOBJ old = SelectObject(dc, font);
  EXPECT_TRUE(GetTextMetricsW(dc, &m.tm));
  EXPECT_TRUE(GetTextExtentPoint32W(dc, u"Measured alike", 14, &m.extent));
  EXPECT_TRUE(GetCharWidth32W(dc, 0x20, 0x7E, m.widths.data()));
  SelectObject(dc, old);
  return m;
}

// The DC for measuring measures every font as the window's own DC does, on
// a hidden window and a shown one; a window whose class keeps its own DC
// measures on that DC, with the state it was given; each is released.
TEST_F(PaintTest, AMeasureDcMeasuresAsTheWindowsDc) {
  const struct {
    const char16_t* face;
    int height, weight;
    BYTE italic;
  } fonts[] = {
      {u"Arial", -12, FW_NORMAL, FALSE},
      {u"Times New Roman", 16, FW_BOLD, FALSE},
      {u"Courier New", -13, FW_NORMAL, TRUE},
      {u"Tahoma", -11, FW_SEMIBOLD, FALSE},
      {u"", 0, FW_NORMAL, FALSE},
  };
  HWND shown = Make("shown", kTop, {0, 0, 100, 100});
  HWND hidden = Make("hidden", WS_CHILD, {0, 0, 50, 50}, shown);
  for (HWND window : {shown, hidden}) {
    for (const auto& f : fonts) {
      SCOPED_TRACE(testing::Message() << (window == shown ? "shown " : "hidden ") << f.height);
      HFONT font = CreateFontW(f.height, 0, 0, 0, f.weight, f.italic, 0, 0, DEFAULT_CHARSET, 0, 0,
                               0, 0, f.face);
      HDC window_dc = GetDC(window);
      const FontMeasure expected = MeasureOn(window_dc, font);
      ReleaseDC(window, window_dc);
      HDC measure_dc = plat::GetMeasureDC(window);
      ASSERT_NE(measure_dc, nullptr);
      EXPECT_TRUE(MeasureOn(measure_dc, font) == expected);
      plat::ReleaseMeasureDC(window, measure_dc);
      EXPECT_EQ(GetObjectType(measure_dc), 0u) << "the measuring DC outlived its release";
      DeleteObject(font);
    }
  }

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_OWNDC;
  wc.lpfnWndProc = TestProc;
  wc.hInstance = ui.Instance();
  wc.lpszClassName = u"WinTestMeasureOwnDc";
  RegisterClassExW(&wc);
  HWND own = CreateWindowExW(0, u"WinTestMeasureOwnDc", u"", kTop, 0, 0, 100, 100, nullptr, nullptr,
                             ui.Instance(), nullptr);
  HDC own_dc = GetDC(own);
  SetMapMode(own_dc, MM_ANISOTROPIC);
  SetWindowExtEx(own_dc, 1, 1, nullptr);
  SetViewportExtEx(own_dc, 2, 2, nullptr);
  HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Arial");
  const FontMeasure scaled = MeasureOn(own_dc, font);
  ReleaseDC(own, own_dc);
  HDC measure_dc = plat::GetMeasureDC(own);
  EXPECT_EQ(measure_dc, own_dc);
  EXPECT_TRUE(MeasureOn(measure_dc, font) == scaled);
  plat::ReleaseMeasureDC(own, measure_dc);
  EXPECT_NE(GetObjectType(own_dc), 0u) << "the window's own DC went with the release";
  EXPECT_EQ(GetMapMode(GetDC(own)), MM_ANISOTROPIC);
  ReleaseDC(own, own_dc);
  DeleteObject(font);
  DestroyWindow(own);
  UnregisterClassW(u"WinTestMeasureOwnDc", ui.Instance());
}

TEST_F(PaintTest, CaretBlinksOnTheClockAndHidesWhilePainting) {
  HWND a = Make("a", kTop, {0, 0, 100, 100});
  Fill(a, kWhite);
  ui.RunUntilIdle();
  ASSERT_TRUE(CreateCaret(a, nullptr, 2, 10));
  SetCaretPos(10, 10);
  ShowCaret(a);
  EXPECT_EQ(ui.Pixel(a, {10, 10}), RGB(0, 0, 0));
  ui.Advance(530);
  EXPECT_EQ(ui.Pixel(a, {10, 10}), kWhite);
  ui.Advance(530);
  EXPECT_EQ(ui.Pixel(a, {10, 10}), RGB(0, 0, 0));
  // Two hides need two shows.
  HideCaret(a);
  HideCaret(a);
  ShowCaret(a);
  EXPECT_EQ(ui.Pixel(a, {10, 10}), kWhite);
  ShowCaret(a);
  EXPECT_EQ(ui.Pixel(a, {10, 10}), RGB(0, 0, 0));
  // Painting over it leaves it shown after EndPaint.
  InvalidateRect(a, nullptr, TRUE);
  ui.RunUntilIdle();
  EXPECT_EQ(ui.Pixel(a, {10, 10}), RGB(0, 0, 0));
  EXPECT_EQ(GetCaretBlinkTime(), 530u);
  DestroyWindow(a);
  EXPECT_FALSE(ShowCaret(nullptr));  // went with its window
}

TEST_F(PaintTest, BitmapCaretPixels) {
  HWND a = Make("a", kTop, {0, 0, 100, 100});
  Fill(a, kWhite);
  ui.RunUntilIdle();
  const WORD bits[2] = {0xFFFF, 0x0000};  // a 1-bpp 2-row pattern: set row, clear row
  HBITMAP bm = CreateBitmap(8, 2, 1, 1, bits);
  ASSERT_TRUE(CreateCaret(a, bm, 0, 0));
  SetCaretPos(20, 20);
  ShowCaret(a);
  EXPECT_NE(ui.Pixel(a, {20, 20}), ui.Pixel(a, {20, 21}));
  DestroyCaret();
  EXPECT_EQ(ui.Pixel(a, {20, 20}), kWhite);
  EXPECT_EQ(ui.Pixel(a, {20, 21}), kWhite);
  DeleteObject(bm);
}

// A 32-bit memory DC of the given size, white.
struct MemoryDc {
  HDC dc;
  HBITMAP bm;
  HGDIOBJ old;
  MemoryDc(int w, int h) {
    dc = CreateCompatibleDC(nullptr);
    bm = CreateBitmap(w, h, 1, 32, nullptr);
    old = SelectObject(dc, bm);
    RECT r{0, 0, w, h};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ~MemoryDc() {
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
  }
};

TEST_F(PaintTest, DrawEdgeRings) {
  struct Row {
    UINT edge, flags;
    int outer_tl, outer_br, inner_tl, inner_br;
  };
  const Row rows[] = {
      {EDGE_RAISED, BF_RECT, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW},
      {EDGE_SUNKEN, BF_RECT, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
      {EDGE_ETCHED, BF_RECT, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNHIGHLIGHT,
       COLOR_BTNSHADOW},
      {EDGE_RAISED, BF_RECT | BF_FLAT, COLOR_BTNSHADOW, COLOR_BTNSHADOW, COLOR_BTNFACE,
       COLOR_BTNFACE},
  };
  for (const Row& row : rows) {
    MemoryDc m(10, 10);
    RECT r{0, 0, 10, 10};
    ASSERT_TRUE(DrawEdge(m.dc, &r, row.edge, row.flags | BF_MIDDLE | BF_ADJUST));
    EXPECT_EQ(Str(r), "2,2,8,8");
    EXPECT_EQ(GetPixel(m.dc, 0, 5), GetSysColor(row.outer_tl)) << row.edge;
    EXPECT_EQ(GetPixel(m.dc, 9, 5), GetSysColor(row.outer_br)) << row.edge;
    EXPECT_EQ(GetPixel(m.dc, 5, 1), GetSysColor(row.inner_tl)) << row.edge;
    EXPECT_EQ(GetPixel(m.dc, 5, 8), GetSysColor(row.inner_br)) << row.edge;
    EXPECT_EQ(GetPixel(m.dc, 5, 5), GetSysColor(COLOR_BTNFACE)) << row.edge;
  }
  // Only the sides asked for.
  MemoryDc m(10, 10);
  RECT r{0, 0, 10, 10};
  DrawEdge(m.dc, &r, EDGE_RAISED, BF_TOP);
  EXPECT_EQ(GetPixel(m.dc, 5, 0), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(GetPixel(m.dc, 0, 5), RGB(255, 255, 255));
}

TEST_F(PaintTest, DrawFrameControlGlyphs) {
  auto inked = [](HDC dc, int w, int h, COLORREF ink) {
    int n = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) n += GetPixel(dc, x, y) == ink;
    }
    return n;
  };
  const COLORREF text = GetSysColor(COLOR_BTNTEXT), gray = GetSysColor(COLOR_GRAYTEXT);
  struct Row {
    UINT type, state;
    bool has_ink;
    COLORREF ink;
  };
  const Row rows[] = {
      {DFC_CAPTION, DFCS_CAPTIONCLOSE, true, text},
      {DFC_CAPTION, DFCS_CAPTIONMAX | DFCS_INACTIVE, true, gray},
      {DFC_SCROLL, DFCS_SCROLLDOWN, true, text},
      {DFC_BUTTON, DFCS_BUTTONCHECK, false, text},
      {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED, true, text},
      {DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED, true, text},
  };
  for (const Row& row : rows) {
    MemoryDc m(16, 16);
    RECT r{0, 0, 16, 16};
    ASSERT_TRUE(DrawFrameControl(m.dc, &r, row.type, row.state));
    EXPECT_EQ(inked(m.dc, 16, 16, row.ink) > 0, row.has_ink) << row.type << " " << row.state;
  }
  MemoryDc m(16, 16);
  RECT r{0, 0, 16, 16};
  EXPECT_FALSE(DrawFrameControl(m.dc, &r, 99, 0));
}

// The scroll arrows drawn as runs of rows keep every pixel the general
// polygon path gave them: the triangle of the same corners filled with a
// brush and outlined with a one-pixel pen of the ink colour, on the same
// edge and face.
TEST_F(PaintTest, ScrollArrowsKeepThePixelsOfThePolygonPath) {
  auto reference = [](HDC dc, RECT r, UINT state) {
    const UINT kind = state & 0x00FF;
    const int ink = (state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT;
    const UINT edge = (state & (DFCS_PUSHED | DFCS_CHECKED)) ? EDGE_SUNKEN : EDGE_RAISED;
    const UINT look = (state & DFCS_FLAT) ? BF_FLAT : (state & DFCS_MONO) ? BF_MONO : 0;
    DrawEdge(dc, &r, edge, BF_RECT | BF_MIDDLE | BF_ADJUST | BF_SOFT | look);
    if (state & DFCS_PUSHED) OffsetRect(&r, 1, 1);
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const int s = std::max(2, std::min(r.right - r.left, r.bottom - r.top) / 4);
    POINT tri[3];
    switch (kind) {
      case DFCS_SCROLLUP:
        tri[0] = {cx - s, cy + s / 2}, tri[1] = {cx + s, cy + s / 2}, tri[2] = {cx, cy - s / 2};
        break;
      case DFCS_SCROLLLEFT:
        tri[0] = {cx + s / 2, cy - s}, tri[1] = {cx + s / 2, cy + s}, tri[2] = {cx - s / 2, cy};
        break;
      case DFCS_SCROLLRIGHT:
        tri[0] = {cx - s / 2, cy - s}, tri[1] = {cx - s / 2, cy + s}, tri[2] = {cx + s / 2, cy};
        break;
      default:
        tri[0] = {cx - s, cy - s / 2}, tri[1] = {cx + s, cy - s / 2}, tri[2] = {cx, cy + s / 2};
        break;
    }
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(ink));
    HGDIOBJ old_brush = SelectObject(dc, GetSysColorBrush(ink));
    HGDIOBJ old_pen = SelectObject(dc, pen);
    Polygon(dc, tri, 3);
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    DeleteObject(pen);
  };
  const UINT kinds[] = {DFCS_SCROLLUP, DFCS_SCROLLDOWN, DFCS_SCROLLLEFT, DFCS_SCROLLRIGHT,
                        DFCS_SCROLLCOMBOBOX};
  const UINT states[] = {0, DFCS_INACTIVE, DFCS_PUSHED, DFCS_PUSHED | DFCS_INACTIVE, DFCS_FLAT};
  // Square and oblong boxes of odd, even, tiny and large sizes, one
  // partly outside the bitmap.
  const RECT boxes[] = {{0, 0, 16, 16},   {0, 0, 17, 17},    {2, 3, 20, 13}, {1, 1, 4, 4},
                        {0, 0, 2, 2},     {0, 0, 6, 7},      {3, 0, 24, 30}, {0, 0, 101, 98},
                        {5, 5, 128, 128}, {-40, -30, 90, 70}};
  int arrows = 0, differing = 0;
  for (const RECT& box : boxes) {
    for (UINT kind : kinds) {
      for (UINT state : states) {
        MemoryDc fast(130, 130), slow(130, 130);
        RECT r = box;
        ASSERT_TRUE(DrawFrameControl(fast.dc, &r, DFC_SCROLL, kind | state));
        reference(slow.dc, box, kind | state);
        std::vector<uint32_t> a(130 * 130), b(130 * 130);
        const LONG bytes = static_cast<LONG>(a.size() * sizeof(uint32_t));
        ASSERT_EQ(GetBitmapBits(fast.bm, bytes, a.data()), bytes);
        ASSERT_EQ(GetBitmapBits(slow.bm, bytes, b.data()), bytes);
        int diff = 0;
        for (size_t i = 0; i < a.size(); ++i) diff += a[i] != b[i];
        ++arrows;
        differing += diff != 0;
        EXPECT_EQ(diff, 0) << "box " << Str(box) << " kind " << kind << " state " << state;
      }
    }
  }
  EXPECT_EQ(arrows, 250);
  EXPECT_EQ(differing, 0);
}

TEST_F(PaintTest, DefaultFrameShowsActivation) {
  HWND a = Make("a", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 150});
  HWND b = Make("b", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {300, 0, 500, 150});
  ui.RunUntilIdle();
  auto caption = [&](HWND w) {
    const plat::Image img = ui.Capture(w, plat::test::UiSession::kWindow);
    const uint32_t p = img.At(60, 12);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  };
  EXPECT_EQ(caption(b), GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_EQ(caption(a), GetSysColor(COLOR_INACTIVECAPTION));
  SetActiveWindow(a);
  EXPECT_EQ(caption(a), GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_EQ(caption(b), GetSysColor(COLOR_INACTIVECAPTION));
}

TEST_F(PaintTest, ChildFramesShowWhereTheStylesGiveThemAndNowhereElse) {
  // The child's client area is green over a red parent: a frame or a bar
  // the default handling failed to draw leaves the parent's red there, one
  // drawn where the styles give none hides the child's green.
  struct Case {
    const char* name;
    DWORD style;
    DWORD ex_style;
    POINT edge;  // in the child's window, where only a frame or bar could be
  };
  const Case cases[] = {
      {"plain", 0, 0, {0, 0}},
      {"border", WS_BORDER, 0, {0, 0}},
      {"client edge", 0, WS_EX_CLIENTEDGE, {0, 0}},
      {"caption", WS_CAPTION, 0, {50, 3}},
      {"vertical bar", WS_VSCROLL, 0, {95, 50}},
      {"horizontal bar", WS_HSCROLL, 0, {50, 95}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND p = Make("p", kTop, {0, 0, 200, 200});
    Fill(p, kRed);
    HWND child = Make("c", kChild | c.style, {20, 20, 120, 120}, p, c.ex_style);
    Fill(child, kGreen);
    ui.RunUntilIdle();
    const COLORREF edge = ui.Pixel(p, {20 + c.edge.x, 20 + c.edge.y});
    if (c.style == 0 && c.ex_style == 0) {
      EXPECT_EQ(edge, kGreen);
      EXPECT_EQ(ui.Pixel(p, {119, 119}), kGreen);
    } else {
      EXPECT_NE(edge, kGreen);
      EXPECT_NE(edge, kRed);
    }
    EXPECT_EQ(ui.Pixel(p, {70, 70}), kGreen);
    EXPECT_EQ(ui.Pixel(p, {150, 150}), kRed);
    DestroyWindow(p);
  }
}

TEST_F(PaintTest, NonClientMetrics) {
  NONCLIENTMETRICSW m{};
  m.cbSize = sizeof m;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0));
  EXPECT_EQ(m.iCaptionHeight, GetSystemMetrics(SM_CYCAPTION) - 1);
  EXPECT_EQ(std::u16string(m.lfMessageFont.lfFaceName), u"Segoe UI");
  EXPECT_EQ(m.lfMessageFont.lfHeight, -12);
  HFONT f = CreateFontIndirectW(&m.lfMessageFont);
  ASSERT_TRUE(f);
  MemoryDc dc(4, 4);
  HGDIOBJ old = SelectObject(dc.dc, f);
  TEXTMETRICW tm{};
  EXPECT_TRUE(GetTextMetricsW(dc.dc, &tm));
  EXPECT_GT(tm.tmHeight, 10);
  SelectObject(dc.dc, old);
  DeleteObject(f);
  // The older size without the padded border is accepted; others are not.
  m.cbSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
  EXPECT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, m.cbSize, &m, 0));
  m.cbSize = 12;
  EXPECT_FALSE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 12, &m, 0));
}

TEST_F(PaintTest, TransparentChildPaintsAfterTheSiblingsBeneathIt) {
  HWND p = Make("p", kTop, {0, 0, 200, 200});
  Fill(p, kWhite);
  HWND under = Make("under", kChild, {10, 10, 100, 100}, p);
  Fill(under, kBlue);
  HWND glass = Make("glass", kChild, {50, 50, 150, 150}, p, WS_EX_TRANSPARENT);
  Fill(glass, kRed);
  SetWindowPos(glass, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Watch({WM_PAINT});
  ClearLog();
  RedrawWindow(p, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  ui.RunUntilIdle();
  EXPECT_EQ(TheWorld().Names(), (Names{"p:WM_PAINT", "under:WM_PAINT", "glass:WM_PAINT"}));
  EXPECT_EQ(ui.Pixel(p, {75, 75}), kRed);
  // Hit testing passes through it.
  POINT pt{75, 75};
  ClientToScreen(p, &pt);
  EXPECT_EQ(WindowFromPoint(pt), under);
}

TEST_F(PaintTest, ResizingATopLevelRepaintsOnlyTheNewStrip) {
  HWND a = Make("a", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 100, 100});
  HWND b = Make("b", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {200, 0, 300, 100});
  ui.RunUntilIdle();
  Watch({WM_NCPAINT});
  TheWorld().answers[{a, WM_PAINT}] = [&](WPARAM, LPARAM) {
    PAINTSTRUCT ps;
    BeginPaint(a, &ps);
    g_paint_rects.push_back(ps.rcPaint);
    EndPaint(a, &ps);
    return LRESULT{0};
  };
  g_paint_rects.clear();
  RECT client, before;
  GetClientRect(a, &client);
  GetWindowRect(a, &before);
  MoveWindow(a, 0, 0, before.right - before.left + 50, 100, TRUE);
  ui.RunUntilIdle();
  ASSERT_EQ(g_paint_rects.size(), 1u);
  EXPECT_EQ(Str(g_paint_rects[0]), Str(RECT{client.right, 0, client.right + 50, client.bottom}));
  EXPECT_EQ(TheWorld().NamesFor(a), (Names{"WM_NCPAINT"}));
  // Activation redraws the frame, not the client area.
  g_paint_rects.clear();
  ClearLog();
  SetActiveWindow(b);
  SetActiveWindow(a);
  ui.RunUntilIdle();
  EXPECT_TRUE(g_paint_rects.empty());
  EXPECT_TRUE(TheWorld().NamesFor(a).empty());
}

TEST_F(PaintTest, UpdateLayeredWindowBlendsPremultipliedPixels) {
  HWND back = Make("back", kTop, {0, 0, 100, 100});
  Fill(back, RGB(0, 0, 200));
  HWND layered = Make("layered", kTop, {10, 10, 30, 30}, nullptr, WS_EX_LAYERED);
  ui.RunUntilIdle();
  // 20 x 20 of premultiplied half-transparent red.
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = 20;
  bi.bmiHeader.biHeight = -20;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_TRUE(dib);
  auto* px = static_cast<uint32_t*>(bits);
  for (int i = 0; i < 400; ++i) px[i] = 0x80800000u;
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, dib);
  POINT src{0, 0};
  SIZE size{20, 20};
  ASSERT_TRUE(
      UpdateLayeredWindow(layered, nullptr, nullptr, &size, mem, &src, 0, nullptr, ULW_ALPHA));
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(dib);
  const uint32_t p = ui.Screen().At(15, 15);
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 128, 1);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 200 * 127 / 255, 1);
}

TEST_F(PaintTest, ScrollDcMovesPixelsAndReportsTheRest) {
  HWND a = Make("a", kTop, {0, 0, 100, 100});
  Fill(a, kWhite);
  ui.RunUntilIdle();
  HDC dc = GetDC(a);
  RECT dot{10, 10, 20, 20};
  HBRUSH red = CreateSolidBrush(kRed);
  FillRect(dc, &dot, red);
  DeleteObject(red);
  RECT area{0, 0, 100, 100}, update;
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  ASSERT_TRUE(ScrollDC(dc, 5, 0, &area, &area, rgn, &update));
  ReleaseDC(a, dc);
  EXPECT_EQ(Str(update), "0,0,5,100");
  DeleteObject(rgn);
  EXPECT_EQ(ui.Pixel(a, {22, 15}), kRed);
  EXPECT_EQ(ui.Pixel(a, {12, 15}), kWhite);
}

TEST_F(PaintTest, GetDcExClipRegionsAndOwnDcsFollowTheWindow) {
  HWND p = Make("p", kTop, {0, 0, 100, 100});
  Fill(p, kWhite);
  ui.RunUntilIdle();
  struct Row {
    DWORD flags;
    COLORREF inside, outside;
  };
  for (const Row& row : {Row{DCX_INTERSECTRGN, kRed, kWhite}, Row{DCX_EXCLUDERGN, kWhite, kRed}}) {
    RECT all{0, 0, 100, 100};
    HDC w = GetDC(p);
    FillRect(w, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(p, w);
    // The region is in screen coordinates, and the DC owns it.
    HDC dc = GetDCEx(p, CreateRectRgn(10, 10, 20, 20), row.flags | DCX_CACHE);
    HBRUSH red = CreateSolidBrush(kRed);
    FillRect(dc, &all, red);
    DeleteObject(red);
    ReleaseDC(p, dc);
    EXPECT_EQ(ui.Pixel(p, {15, 15}), row.inside) << row.flags;
    EXPECT_EQ(ui.Pixel(p, {50, 50}), row.outside) << row.flags;
  }
  // A CS_OWNDC child's DC follows the child as it moves.
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_OWNDC;
  wc.lpfnWndProc = TestProc;
  wc.hInstance = ui.Instance();
  wc.lpszClassName = u"WinTestOwnChild";
  RegisterClassExW(&wc);
  HWND c = CreateWindowExW(0, u"WinTestOwnChild", u"", kChild, 10, 10, 20, 20, p, nullptr,
                           ui.Instance(), nullptr);
  HDC own = GetDC(c);
  ReleaseDC(c, own);
  MoveWindow(c, 50, 50, 20, 20, FALSE);
  RECT r{0, 0, 5, 5};
  FillRect(own, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(ui.Pixel(p, {52, 52}), RGB(0, 0, 0));
  DestroyWindow(c);
  UnregisterClassW(u"WinTestOwnChild", ui.Instance());
}

TEST_F(PaintTest, RedrawWindowFrameEraseAndNoEraseFlags) {
  HWND a = Make("a", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 200});
  ui.RunUntilIdle();
  Watch({WM_NCPAINT, WM_ERASEBKGND, WM_PAINT});
  struct Row {
    UINT flags;
    Names during;  // sent inside RedrawWindow
    Names after;   // on retrieval
  };
  const Row rows[] = {
      {RDW_INVALIDATE | RDW_FRAME, {}, {"WM_PAINT", "WM_NCPAINT"}},
      {RDW_INVALIDATE | RDW_ERASE | RDW_NOERASE, {}, {"WM_PAINT"}},
      {RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW, {"WM_ERASEBKGND"}, {"WM_PAINT"}},
      {RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW, {"WM_PAINT", "WM_ERASEBKGND"}, {}},
  };
  for (const Row& row : rows) {
    ClearLog();
    RedrawWindow(a, nullptr, nullptr, row.flags);
    EXPECT_EQ(TheWorld().NamesFor(a), row.during) << row.flags;
    ClearLog();
    ui.RunUntilIdle();
    EXPECT_EQ(TheWorld().NamesFor(a), row.after) << row.flags;
  }
  // RDW_NOFRAME with RDW_VALIDATE takes a pending frame back.
  ClearLog();
  RedrawWindow(a, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
  RedrawWindow(a, nullptr, nullptr, RDW_VALIDATE | RDW_NOFRAME);
  ui.RunUntilIdle();
  EXPECT_TRUE(TheWorld().NamesFor(a).empty());
}

TEST_F(PaintTest, MovingAChildRepaintsWhatASiblingHid) {
  HWND p = Make("p", kTop, {0, 0, 200, 200});
  Fill(p, kWhite);
  HWND c = Make("c", kChild | WS_CLIPSIBLINGS, {10, 10, 60, 60}, p);
  Fill(c, kGreen);
  HWND cover = Make("cover", kChild | WS_CLIPSIBLINGS, {40, 10, 100, 60}, p);
  Fill(cover, kBlue);
  SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ui.RunUntilIdle();
  ASSERT_EQ(ui.Pixel(p, {45, 30}), kBlue);
  // Out from under the cover: the hidden strip is c's to repaint.
  TheWorld().answers[{c, WM_PAINT}] = [&](WPARAM, LPARAM) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(c, &ps);
    g_paint_rects.push_back(ps.rcPaint);
    HBRUSH b = CreateSolidBrush(kGreen);
    FillRect(dc, &ps.rcPaint, b);
    DeleteObject(b);
    EndPaint(c, &ps);
    return LRESULT{0};
  };
  g_paint_rects.clear();
  MoveWindow(c, 10, 100, 50, 50, TRUE);
  ui.RunUntilIdle();
  ASSERT_EQ(g_paint_rects.size(), 1u);
  EXPECT_EQ(Str(g_paint_rects[0]), "30,0,50,50");
  EXPECT_EQ(ui.Pixel(p, {45, 120}), kGreen);
  EXPECT_EQ(ui.Pixel(p, {15, 120}), kGreen);
}

TEST_F(PaintTest, BringingAChildForwardRepaintsWhatWasHidden) {
  HWND p = Make("p", kTop, {0, 0, 200, 200});
  Fill(p, kWhite);
  HWND low = Make("low", kChild | WS_CLIPSIBLINGS, {10, 10, 60, 60}, p);
  Fill(low, kGreen);
  HWND high = Make("high", kChild | WS_CLIPSIBLINGS, {40, 10, 100, 60}, p);
  Fill(high, kBlue);
  SetWindowPos(high, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ui.RunUntilIdle();
  ASSERT_EQ(ui.Pixel(p, {45, 30}), kBlue);
  SetWindowPos(low, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ui.RunUntilIdle();
  EXPECT_EQ(ui.Pixel(p, {45, 30}), kGreen);
  EXPECT_EQ(ui.Pixel(p, {70, 30}), kBlue);
}

// A see-through child copies its parent's pixels through the parent's DC,
// then draws a mask pair on its own.
TEST_F(PaintTest, ChildCopiesItsParentsPixelsThroughWindowDcs) {
  HWND p = Make("p", kTop, {0, 0, 200, 200});
  Fill(p, kBlue);
  HWND c = Make("c", kChild, {50, 50, 100, 100}, p, WS_EX_TRANSPARENT);
  // The child paints nothing of its own: the parent shows through.
  TheWorld().answers[{c, WM_ERASEBKGND}] = [](WPARAM, LPARAM) { return LRESULT{1}; };
  RedrawWindow(p, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  ui.RunUntilIdle();
  HDC pdc = GetDC(p);
  RECT dot{60, 60, 70, 70};
  HBRUSH red = CreateSolidBrush(kRed);
  FillRect(pdc, &dot, red);
  DeleteObject(red);
  HDC cdc = GetDC(c);
  ASSERT_TRUE(BitBlt(cdc, 0, 0, 50, 50, pdc, 50, 50, SRCCOPY));
  ReleaseDC(p, pdc);
  // The AND-then-XOR pair of a masked draw: white keeps, black clears.
  PatBlt(cdc, 20, 20, 10, 10, BLACKNESS);
  PatBlt(cdc, 20, 20, 10, 10, DSTINVERT);
  ReleaseDC(c, cdc);
  EXPECT_EQ(ui.Pixel(c, {15, 15}), kRed);
  EXPECT_EQ(ui.Pixel(c, {40, 40}), kBlue);
  EXPECT_EQ(ui.Pixel(c, {25, 25}), kWhite);
}

// What a DC of a window draws on: all of it but what clipped siblings above
// and clipped children cover, whether they lie beside it, overlap its edge
// or hold it wholly.
TEST_F(PaintTest, AWindowDcDrawsAroundTheSiblingsAndChildrenOverIt) {
  struct Case {
    const char* name;
    RECT sibling;                  // above the window, in the parent
    RECT child;                    // of the window
    POINT white[3], not_white[3];  // in the parent's client area
  };
  const Case cases[] = {
      {"beside",
       {150, 0, 200, 50},
       {0, 0, 0, 0},
       {{50, 50}, {99, 90}, {11, 11}},
       {{160, 10}, {5, 5}, {105, 105}}},
      {"over the edge",
       {90, 40, 140, 60},
       {0, 0, 0, 0},
       {{50, 50}, {89, 45}, {95, 65}},
       {{90, 45}, {99, 59}, {120, 50}}},
      {"over the window", {0, 0, 200, 200}, {0, 0, 0, 0}, {}, {{50, 50}, {15, 15}, {95, 95}}},
      {"child past the client edge",
       {0, 0, 0, 0},
       {60, 60, 120, 120},
       {{50, 50}, {69, 69}, {15, 15}},
       {{70, 70}, {99, 99}, {5, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND p = Make("p", kTop | WS_CLIPCHILDREN, {0, 0, 200, 200});
    Fill(p, kRed);
    const DWORD clipped = kChild | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    HWND w = Make("w", clipped, {10, 10, 100, 100}, p);
    Fill(w, kBlue);
    HWND s = c.sibling.right ? Make("s", clipped, c.sibling, p) : nullptr;
    if (s) {
      Fill(s, kGreen);
      SetWindowPos(s, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    HWND k = c.child.right ? Make("k", kChild, c.child, w) : nullptr;
    if (k) Fill(k, kGreen);
    ui.RunUntilIdle();
    HDC dc = GetDC(w);
    HBRUSH white = CreateSolidBrush(kWhite);
    const RECT all{-50, -50, 300, 300};
    FillRect(dc, &all, white);
    DeleteObject(white);
    ReleaseDC(w, dc);
    for (const POINT& pt : c.white) {
      if (pt.x || pt.y) EXPECT_EQ(ui.Pixel(p, pt), kWhite) << pt.x << "," << pt.y;
    }
    for (const POINT& pt : c.not_white) {
      if (pt.x || pt.y) EXPECT_NE(ui.Pixel(p, pt), kWhite) << pt.x << "," << pt.y;
    }
    DestroyWindow(p);
  }
}

// A move of a window nobody sees (hidden, or inside a hidden window) sends
// the same messages in the same order as one on the screen, paints nothing
// until the window shows, and then shows it at its new place; a DC handed
// out meanwhile follows it.
TEST_F(PaintTest, MovesOfHiddenAndShownWindowsSendTheSameMessagesAndPixels) {
  struct Case {
    const char* name;
    bool top_shown, middle_shown, child_shown;
    UINT flags;          // added to the move's
    const char* change;  // the messages of the move
    const char* show;    // of showing all and painting, in order
  };
  // Every move sends the same messages; what differs is only when the
  // window paints: at its show, or after the move for one on the screen.
  const char* const move =
      "c:WM_WINDOWPOSCHANGING c:WM_NCCALCSIZE c:WM_WINDOWPOSCHANGED c:WM_MOVE c:WM_SIZE";
  const Case cases[] = {
      {"hidden child", true, true, false, 0, move,
       "c:WM_SHOWWINDOW c:WM_WINDOWPOSCHANGING c:WM_WINDOWPOSCHANGED c:WM_PAINT c:WM_NCPAINT "
       "c:WM_ERASEBKGND"},
      {"child of a hidden parent", true, false, true, 0, move,
       "m:WM_SHOWWINDOW m:WM_WINDOWPOSCHANGING m:WM_WINDOWPOSCHANGED m:WM_PAINT m:WM_NCPAINT "
       "m:WM_ERASEBKGND c:WM_PAINT c:WM_NCPAINT c:WM_ERASEBKGND"},
      {"child of a hidden top-level window", false, true, true, 0, move,
       "p:WM_SHOWWINDOW p:WM_WINDOWPOSCHANGING p:WM_WINDOWPOSCHANGED p:WM_PAINT p:WM_NCPAINT "
       "p:WM_ERASEBKGND m:WM_PAINT m:WM_NCPAINT m:WM_ERASEBKGND c:WM_PAINT c:WM_NCPAINT "
       "c:WM_ERASEBKGND"},
      {"all shown", true, true, true, 0, move,
       "m:WM_PAINT m:WM_ERASEBKGND c:WM_PAINT c:WM_NCPAINT c:WM_ERASEBKGND"},
      {"hidden child shown by the move", true, true, false, SWP_SHOWWINDOW, move,
       "c:WM_PAINT c:WM_NCPAINT c:WM_ERASEBKGND"},
      {"shown by the move inside a hidden parent", true, false, false, SWP_SHOWWINDOW, move,
       "m:WM_SHOWWINDOW m:WM_WINDOWPOSCHANGING m:WM_WINDOWPOSCHANGED m:WM_PAINT m:WM_NCPAINT "
       "m:WM_ERASEBKGND c:WM_PAINT c:WM_NCPAINT c:WM_ERASEBKGND"},
      {"hidden child moved without redrawing", true, true, false, SWP_NOREDRAW, move,
       "c:WM_SHOWWINDOW c:WM_WINDOWPOSCHANGING c:WM_WINDOWPOSCHANGED c:WM_PAINT c:WM_NCPAINT "
       "c:WM_ERASEBKGND"},
  };
  auto joined = [](const Names& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND p =
        Make("p", WS_POPUP | WS_CLIPCHILDREN | (c.top_shown ? WS_VISIBLE : 0), {0, 0, 200, 200});
    Fill(p, kRed);
    HWND m = Make("m", WS_CHILD | WS_CLIPCHILDREN | (c.middle_shown ? WS_VISIBLE : 0),
                  {20, 20, 180, 180}, p);
    Fill(m, kBlue);
    HWND child = Make("c", WS_CHILD | (c.child_shown ? WS_VISIBLE : 0), {10, 10, 40, 40}, m);
    Fill(child, kGreen);
    ui.RunUntilIdle();
    // A DC of the child kept out across the move draws at its new place.
    HDC held = GetDC(child);
    Watch({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_NCCALCSIZE, WM_MOVE, WM_SIZE,
           WM_SHOWWINDOW, WM_NCPAINT, WM_ERASEBKGND, WM_PAINT});
    ClearLog();
    SetWindowPos(child, nullptr, 70, 80, 40, 30, SWP_NOZORDER | SWP_NOACTIVATE | c.flags);
    EXPECT_EQ(joined(TheWorld().Names()), c.change);
    ClearLog();
    for (HWND h : {p, m, child}) {
      if (!IsWindowVisible(h)) ShowWindow(h, SW_SHOWNA);
    }
    ui.RunUntilIdle();
    EXPECT_EQ(joined(TheWorld().Names()), c.show);
    EXPECT_EQ(ui.Pixel(p, {20 + 70 + 20, 20 + 80 + 15}), kGreen);
    EXPECT_EQ(ui.Pixel(p, {20 + 20, 20 + 20}), kBlue);
    EXPECT_EQ(ui.Pixel(p, {5, 5}), kRed);
    HBRUSH white = CreateSolidBrush(kWhite);
    const RECT dot{0, 0, 2, 2};
    FillRect(held, &dot, white);
    DeleteObject(white);
    ReleaseDC(child, held);
    EXPECT_EQ(ui.Pixel(p, {20 + 70, 20 + 80}), kWhite);
    TheWorld().watched.clear();
    DestroyWindow(p);
  }
}

TEST_F(PaintTest, BeginPaintClipsToTheUpdateRegion) {
  HWND a = Make("a", kTop, {0, 0, 100, 100});
  Fill(a, kWhite);
  ui.RunUntilIdle();
  Fill(a, kRed);  // paints all of the client area from now on
  ValidateRect(a, nullptr);
  RECT r{10, 10, 20, 20};
  InvalidateRect(a, &r, FALSE);
  ui.RunUntilIdle();
  EXPECT_EQ(ui.Pixel(a, {15, 15}), kRed);
  EXPECT_EQ(ui.Pixel(a, {25, 15}), kWhite);
  EXPECT_EQ(ui.Pixel(a, {5, 5}), kWhite);
}

}  // namespace
}  // namespace win_paint_test
}  // namespace wintest
