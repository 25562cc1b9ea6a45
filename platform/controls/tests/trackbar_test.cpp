// Trackbar: geometry of the thumb and channel, what drags, channel presses
// (repeating on the clock) and keys tell the parent, range and tic
// answers, the custom-draw stages and the plain look.
#include <algorithm>
#include <string>

#include "platform/controls/tests/controls_fixture.h"

namespace controls_test {
namespace trackbar_test {
namespace {

// What the trackbar's parent heard: scroll codes with the position, and
// custom-draw stages.
struct TrackLog {
  std::vector<std::string> heard;
  bool log_draw = false;
  DWORD prepaint_answer = CDRF_DODEFAULT;
  DWORD_PTR skip_item = 0;  // answered CDRF_SKIPDEFAULT
};
TrackLog& T() {
  static TrackLog l;
  return l;
}

std::string Code(int code) {
  static const char* const kNames[] = {"LINEUP",     "LINEDOWN", "PAGEUP", "PAGEDOWN", "THUMBPOS",
                                       "THUMBTRACK", "TOP",      "BOTTOM", "ENDTRACK"};
  return code >= 0 && code <= 8 ? kNames[code] : std::to_string(code);
}

LRESULT TrackParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL: {
      const HWND from = reinterpret_cast<HWND>(lParam);
      std::string line = std::string(message == WM_HSCROLL ? "H " : "V ") + Code(LOWORD(wParam)) +
                         " " + std::to_string(static_cast<short>(HIWORD(wParam))) +
                         " pos=" + std::to_string(SendMessageW(from, TBM_GETPOS, 0, 0));
      T().heard.push_back(line);
      return 0;
    }
    case WM_NOTIFY: {
      auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(lParam);
      if (cd->hdr.code != NM_CUSTOMDRAW) return 0;
      if (T().log_draw)
        T().heard.push_back("CD " + std::to_string(cd->dwDrawStage) + " " +
                            std::to_string(cd->dwItemSpec));
      if (cd->dwDrawStage == CDDS_PREPAINT) return T().prepaint_answer;
      if (cd->dwDrawStage == CDDS_ITEMPREPAINT && cd->dwItemSpec == T().skip_item)
        return CDRF_SKIPDEFAULT;
      return CDRF_DODEFAULT;
    }
  }
  return ParentProc(hwnd, message, wParam, lParam);
}

class TrackbarTest : public ControlsTest {
 protected:
  TrackbarTest() { T() = TrackLog{}; }
  ~TrackbarTest() override {
    if (owner_ && IsWindow(owner_)) DestroyWindow(owner_);
  }
  HWND MakeTrack(DWORD style, RECT r = {10, 10, 210, 40}) {
    if (!owner_) owner_ = ui.CreateTopLevel(u"Tracks", TrackParentProc, RECT{100, 100, 500, 400});
    return Make(u"msctls_trackbar32", u"", style, 7, r, owner_);
  }
  static RECT Thumb(HWND tb) {
    RECT rc{};
    SendMessageW(tb, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&rc));
    return rc;
  }
  static RECT Channel(HWND tb) {
    RECT rc{};
    SendMessageW(tb, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&rc));
    return rc;
  }
  HWND owner_ = nullptr;
};

std::string Str(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

TEST_F(TrackbarTest, ThumbAndChannelRectanglesHorizontalAndVertical) {
  struct Case {
    const char* what;
    DWORD style;
    RECT window;
    int pos;
    const char* thumb;
    const char* channel;
  };
  const Case cases[] = {
      {"horizontal at the minimum", TBS_HORZ, {0, 0, 200, 30}, 0, "8,2,19,22", "8,10,192,14"},
      {"horizontal half way", TBS_HORZ, {0, 0, 200, 30}, 50, "94,2,105,22", "8,10,192,14"},
      {"horizontal at the maximum", TBS_HORZ, {0, 0, 200, 30}, 100, "181,2,192,22", "8,10,192,14"},
      {"tics on both sides", TBS_HORZ | TBS_BOTH, {0, 0, 200, 40}, 0, "8,7,19,27", "8,15,192,19"},
      {"tics on top", TBS_HORZ | TBS_TOP, {0, 0, 200, 30}, 0, "8,7,19,27", "8,15,192,19"},
      {"a thin control shortens the thumb", TBS_HORZ, {0, 0, 200, 17}, 0, "8,2,13,10", "8,4,192,8"},
      {"vertical, minimum at the top", TBS_VERT, {0, 0, 30, 200}, 0, "2,8,22,19", "10,8,14,192"},
      {"vertical at the maximum", TBS_VERT, {0, 0, 30, 200}, 100, "2,181,22,192", "10,8,14,192"},
      {"vertical tics left", TBS_VERT | TBS_LEFT, {0, 0, 30, 200}, 0, "7,8,27,19", "15,8,19,192"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND tb = MakeTrack(c.style, c.window);
    SendMessageW(tb, TBM_SETPOS, TRUE, c.pos);
    EXPECT_EQ(Str(Thumb(tb)), c.thumb);
    EXPECT_EQ(Str(Channel(tb)), c.channel);
    DestroyWindow(tb);
  }
  // A fixed length applies only with TBS_FIXEDLENGTH.
  HWND fixed = MakeTrack(TBS_HORZ | TBS_FIXEDLENGTH, {0, 0, 200, 30});
  SendMessageW(fixed, TBM_SETTHUMBLENGTH, 12, 0);
  EXPECT_EQ(SendMessageW(fixed, TBM_GETTHUMBLENGTH, 0, 0), 12);
  EXPECT_EQ(Str(Thumb(fixed)), "8,2,15,14");
}

TEST_F(TrackbarTest, RangePageLineAndTicAnswers) {
  HWND tb = MakeTrack(TBS_HORZ | TBS_AUTOTICKS);
  EXPECT_EQ(SendMessageW(tb, TBM_GETPAGESIZE, 0, 0), 20);  // a fifth of 0..100
  EXPECT_EQ(SendMessageW(tb, TBM_GETLINESIZE, 0, 0), 1);
  SendMessageW(tb, TBM_SETRANGE, TRUE, MAKELPARAM(1, 6400));
  EXPECT_EQ(SendMessageW(tb, TBM_GETRANGEMIN, 0, 0), 1);
  EXPECT_EQ(SendMessageW(tb, TBM_GETRANGEMAX, 0, 0), 6400);
  EXPECT_EQ(SendMessageW(tb, TBM_GETPOS, 0, 0), 1);  // clamped into the new range
  EXPECT_EQ(SendMessageW(tb, TBM_GETPAGESIZE, 0, 0), 1279);
  SendMessageW(tb, TBM_SETPOS, TRUE, 9999);
  EXPECT_EQ(SendMessageW(tb, TBM_GETPOS, 0, 0), 6400);
  EXPECT_EQ(SendMessageW(tb, TBM_SETPAGESIZE, 0, 100), 1279);
  EXPECT_EQ(SendMessageW(tb, TBM_SETLINESIZE, 0, 10), 1);
  SendMessageW(tb, TBM_SETRANGEMAX, TRUE, 50);
  EXPECT_EQ(SendMessageW(tb, TBM_GETPOS, 0, 0), 50);

  SendMessageW(tb, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
  SendMessageW(tb, TBM_SETTICFREQ, 5, 0);
  EXPECT_EQ(SendMessageW(tb, TBM_GETNUMTICS, 0, 0), 3);  // 0, 5 and 10
  EXPECT_TRUE(SendMessageW(tb, TBM_SETTIC, 0, 3));
  EXPECT_FALSE(SendMessageW(tb, TBM_SETTIC, 0, 11));
  EXPECT_EQ(SendMessageW(tb, TBM_GETNUMTICS, 0, 0), 4);
  EXPECT_EQ(SendMessageW(tb, TBM_GETTIC, 0, 0), 3);
  EXPECT_EQ(SendMessageW(tb, TBM_GETTIC, 1, 0), 5);
  EXPECT_EQ(SendMessageW(tb, TBM_GETTIC, 2, 0), -1);
  // The tic's centre: channel start, half a thumb, then the share of the travel.
  const RECT thumb = Thumb(tb);
  const int travel = 184 - (thumb.right - thumb.left);
  EXPECT_EQ(SendMessageW(tb, TBM_GETTICPOS, 0, 0), 8 + 5 + 3 * travel / 10);
  SendMessageW(tb, TBM_CLEARTICS, TRUE, 0);
  EXPECT_EQ(SendMessageW(tb, TBM_GETNUMTICS, 0, 0), 3);
  SetWindowLongW(tb, GWL_STYLE, GetWindowLongW(tb, GWL_STYLE) | TBS_NOTICKS);
  EXPECT_EQ(SendMessageW(tb, TBM_GETNUMTICS, 0, 0), 0);

  // A huge range with a frequency of 1 answers at once.
  SetWindowLongW(tb, GWL_STYLE, GetWindowLongW(tb, GWL_STYLE) & ~TBS_NOTICKS);
  SendMessageW(tb, TBM_SETRANGEMIN, FALSE, INT_MIN);
  SendMessageW(tb, TBM_SETRANGEMAX, FALSE, INT_MAX);
  SendMessageW(tb, TBM_SETTICFREQ, 1, 0);
  EXPECT_GT(SendMessageW(tb, TBM_GETNUMTICS, 0, 0), 2);
  SendMessageW(tb, TBM_SETPOS, TRUE, INT_MAX);
  EXPECT_EQ(Thumb(tb).right, 192);
}

TEST_F(TrackbarTest, ThumbDragTracksEveryMoveThenPositionAndEndTrack) {
  HWND tb = MakeTrack(TBS_HORZ, {10, 10, 210, 40});  // 200 x 30: thumb at 8..19
  ui.Drag(tb, {13, 12}, {100, 12}, 4);
  ASSERT_GE(T().heard.size(), 3u);
  const size_t n = T().heard.size();
  for (size_t i = 0; i + 2 < n; ++i)
    EXPECT_EQ(T().heard[i].rfind("H THUMBTRACK", 0), 0u) << T().heard[i];
  // The thumb's start follows the pointer less the grab offset: 95 -> 50.
  EXPECT_EQ(T().heard[n - 3], "H THUMBTRACK 50 pos=50");
  EXPECT_EQ(T().heard[n - 2], "H THUMBPOS 50 pos=50");
  EXPECT_EQ(T().heard[n - 1], "H ENDTRACK 0 pos=50");
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(GetFocus(), tb);
}

TEST_F(TrackbarTest, ChannelPressPagesTowardThePointRepeatingOnTheClock) {
  HWND tb = MakeTrack(TBS_HORZ, {10, 10, 210, 40});
  const POINT at = Screen(tb, {150, 12});
  ui.InjectPointer(at, MK_LBUTTON);
  ui.RunUntilIdle();
  EXPECT_EQ(T().heard, (std::vector<std::string>{"H PAGEDOWN 0 pos=20"}));
  ui.Advance(499);
  EXPECT_EQ(T().heard.size(), 1u);
  ui.Advance(1);
  EXPECT_EQ(T().heard.back(), "H PAGEDOWN 0 pos=40");
  ui.Advance(100);
  EXPECT_EQ(T().heard.back(), "H PAGEDOWN 0 pos=60");
  ui.Advance(100);
  // The thumb now covers the point (146..157): no more pages.
  EXPECT_EQ(T().heard.back(), "H PAGEDOWN 0 pos=80");
  ui.Advance(1000);
  EXPECT_EQ(T().heard.size(), 4u);
  ui.InjectPointer(at, 0);
  ui.RunUntilIdle();
  EXPECT_EQ(T().heard.back(), "H ENDTRACK 0 pos=80");
  EXPECT_EQ(T().heard.size(), 5u);
  // A press before the thumb pages up.
  T().heard.clear();
  ui.Click(tb, {20, 12});
  EXPECT_EQ(T().heard, (std::vector<std::string>{"H PAGEUP 0 pos=60", "H ENDTRACK 0 pos=60"}));
}

TEST_F(TrackbarTest, KeysStepThenEndTrack) {
  HWND tb = MakeTrack(TBS_HORZ);
  SetFocus(tb);
  SendMessageW(tb, TBM_SETPOS, TRUE, 50);
  struct Case {
    UINT vk;
    const char* heard;
  };
  const Case cases[] = {
      {VK_RIGHT, "H LINEDOWN 0 pos=51"}, {VK_LEFT, "H LINEUP 0 pos=50"},
      {VK_DOWN, "H LINEDOWN 0 pos=51"},  {VK_UP, "H LINEUP 0 pos=50"},
      {VK_NEXT, "H PAGEDOWN 0 pos=70"},  {VK_PRIOR, "H PAGEUP 0 pos=50"},
      {VK_END, "H BOTTOM 0 pos=100"},    {VK_RIGHT, "H LINEDOWN 0 pos=100"},
      {VK_HOME, "H TOP 0 pos=0"},
  };
  for (const Case& c : cases) {
    T().heard.clear();
    ui.Key(c.vk);
    EXPECT_EQ(
        T().heard,
        (std::vector<std::string>{
            c.heard, std::string("H ENDTRACK 0 pos=") +
                         (std::string(c.heard).substr(std::string(c.heard).find("pos=") + 4))}))
        << c.vk;
  }
  // Down is left with TBS_DOWNISLEFT; a vertical trackbar speaks WM_VSCROLL.
  SetWindowLongW(tb, GWL_STYLE, GetWindowLongW(tb, GWL_STYLE) | TBS_DOWNISLEFT);
  SendMessageW(tb, TBM_SETPOS, TRUE, 50);
  T().heard.clear();
  ui.Key(VK_DOWN);
  EXPECT_EQ(T().heard.front(), "H LINEUP 0 pos=49");
  HWND vert = MakeTrack(TBS_VERT, {250, 10, 280, 210});
  SetFocus(vert);
  T().heard.clear();
  ui.Key(VK_DOWN);
  EXPECT_EQ(T().heard, (std::vector<std::string>{"V LINEDOWN 0 pos=1", "V ENDTRACK 0 pos=1"}));
  // TBM_SETPOSNOTIFY tells the parent; TBM_SETPOS does not.
  T().heard.clear();
  SendMessageW(vert, TBM_SETPOS, TRUE, 30);
  SendMessageW(vert, TBM_SETPOSNOTIFY, 0, 40);
  EXPECT_EQ(T().heard, (std::vector<std::string>{"V THUMBPOS 40 pos=40"}));
}

TEST_F(TrackbarTest, CustomDrawChannelTicsThumbInOrderAndSkipDefault) {
  T().log_draw = true;
  T().prepaint_answer = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
  HWND tb = MakeTrack(TBS_HORZ, {10, 10, 210, 40});
  T().heard.clear();
  InvalidateRect(tb, nullptr, TRUE);
  ui.RunUntilIdle();
  EXPECT_EQ(T().heard, (std::vector<std::string>{"CD 1 0", "CD 65537 3", "CD 65537 1", "CD 65537 2",
                                                 "CD 2 0"}));
  // The ground is the parent's WM_CTLCOLORSTATIC brush; the thumb's face
  // is drawn over it unless skipped.
  Log().color = ColorAnswer::kRedBrush;
  InvalidateRect(tb, nullptr, TRUE);
  ui.RunUntilIdle();
  EXPECT_EQ(ui.Pixel(tb, {100, 5}), RGB(255, 0, 0));
  EXPECT_EQ(ui.Pixel(tb, {13, 5}), GetSysColor(COLOR_BTNFACE));
  T().skip_item = TBCD_THUMB;
  InvalidateRect(tb, nullptr, TRUE);
  ui.RunUntilIdle();
  EXPECT_EQ(ui.Pixel(tb, {13, 5}), RGB(255, 0, 0));
}

TEST_F(TrackbarTest, PlainLook) {
  HWND h = MakeTrack(TBS_HORZ | TBS_AUTOTICKS | TBS_ENABLESELRANGE, {10, 10, 210, 40});
  SendMessageW(h, TBM_SETTICFREQ, 10, 0);
  SendMessageW(h, TBM_SETPOS, TRUE, 30);
  SendMessageW(h, TBM_SETSEL, TRUE, MAKELPARAM(20, 60));
  HWND both = MakeTrack(TBS_HORZ | TBS_BOTH, {10, 50, 210, 90});
  SendMessageW(both, TBM_SETPOS, TRUE, 100);
  HWND v = MakeTrack(TBS_VERT | TBS_AUTOTICKS, {230, 10, 260, 150});
  SendMessageW(v, TBM_SETTICFREQ, 25, 0);
  SendMessageW(v, TBM_SETPOS, TRUE, 75);
  SetFocus(v);
  ui.RunUntilIdle();
  ui.ExpectImageNear(ui.Capture(owner_), DataPath("trackbar_plain.png"), 0);
}

// A page painted with an image (stripes) holding a slider whose channel is
// painted over a once-saved copy of the page's pixels, merged with the
// slider's own drawing through a monochrome mask so that its white pixels
// stay white.
struct SavedBackground {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
  int captures = 0;
};
SavedBackground& Saved() {
  static SavedBackground s;
  return s;
}

void PaintStripes(HDC dc, const RECT& rc) {
  for (int x = rc.left; x < rc.right; x += 8) {
    RECT stripe{x, rc.top, std::min<int>(x + 8, rc.right), rc.bottom};
    HBRUSH b = CreateSolidBrush((x / 8) % 2 ? RGB(200, 40, 40) : RGB(40, 40, 200));
    FillRect(dc, &stripe, b);
    DeleteObject(b);
  }
}

void MergeChannelBackground(HWND slider, HDC dc) {
  RECT client;
  GetClientRect(slider, &client);
  const int w = client.right, h = client.bottom;
  HWND parent = GetParent(slider);
  RECT at;
  GetWindowRect(slider, &at);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&at), 2);
  HDC parent_dc = GetDC(parent);
  SavedBackground& saved = Saved();
  if (!saved.dc) {
    saved.dc = CreateCompatibleDC(parent_dc);
    saved.bitmap = CreateCompatibleBitmap(parent_dc, w, h);
    saved.previous = SelectObject(saved.dc, saved.bitmap);
    BitBlt(saved.dc, 0, 0, w, h, parent_dc, at.left, at.top, SRCCOPY);
    ++saved.captures;
  }
  const COLORREF old_bk = SetBkColor(dc, RGB(0, 0, 0));
  const COLORREF old_text = SetTextColor(dc, RGB(255, 255, 255));
  HDC drawing = CreateCompatibleDC(dc);
  HBITMAP drawing_bitmap = CreateCompatibleBitmap(dc, w, h);
  HGDIOBJ old_drawing = SelectObject(drawing, drawing_bitmap);
  BitBlt(drawing, 0, 0, w, h, dc, 0, 0, SRCCOPY);
  BitBlt(dc, 0, 0, w, h, saved.dc, 0, 0, SRCCOPY);
  HDC mask = CreateCompatibleDC(dc);
  HBITMAP mask_bitmap = CreateBitmap(w, h, 1, 1, nullptr);
  HGDIOBJ old_mask = SelectObject(mask, mask_bitmap);
  BitBlt(mask, 0, 0, w, h, drawing, 0, 0, SRCCOPY);
  BitBlt(dc, 0, 0, w, h, drawing, 0, 0, SRCINVERT);
  BitBlt(dc, 0, 0, w, h, mask, 0, 0, SRCAND);
  BitBlt(dc, 0, 0, w, h, drawing, 0, 0, SRCINVERT);
  SetBkColor(dc, old_bk);
  SetTextColor(dc, old_text);
  SelectObject(mask, old_mask);
  DeleteObject(mask_bitmap);
  DeleteDC(mask);
  SelectObject(drawing, old_drawing);
  DeleteObject(drawing_bitmap);
  DeleteDC(drawing);
  ReleaseDC(parent, parent_dc);
}

LRESULT PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT client;
      GetClientRect(hwnd, &client);
      PaintStripes(dc, client);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_NOTIFY: {
      auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(lParam);
      if (cd->hdr.code != NM_CUSTOMDRAW) return 0;
      if (cd->dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
      if (cd->dwDrawStage == CDDS_ITEMPREPAINT && cd->dwItemSpec == TBCD_CHANNEL)
        MergeChannelBackground(cd->hdr.hwndFrom, cd->hdc);
      return CDRF_DODEFAULT;
    }
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(TrackbarTest, TransparentSliderOverAPaintedPage) {
  Saved() = SavedBackground{};
  HWND page = ui.CreateTopLevel(u"Page", PageProc, RECT{100, 100, 400, 300});
  HWND tb = Make(u"msctls_trackbar32", u"", TBS_HORZ, 9, {16, 16, 216, 46}, page);
  ui.RunUntilIdle();
  // The stripes show behind the slider where it draws nothing of its own;
  // a stripe starts every 8 pixels of the page (the slider sits at 16).
  EXPECT_EQ(ui.Pixel(tb, {100, 26}), RGB(40, 40, 200));
  EXPECT_EQ(ui.Pixel(tb, {108, 26}), RGB(200, 40, 40));
  EXPECT_EQ(ui.Pixel(tb, {64, 1}), RGB(40, 40, 200));
  // The channel's own white stays white; the thumb is drawn over it all.
  EXPECT_EQ(ui.Pixel(tb, {100, 12}), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(ui.Pixel(tb, {13, 5}), GetSysColor(COLOR_BTNFACE));
  // Moving the thumb repaints over the same saved copy.
  SendMessageW(tb, TBM_SETPOS, TRUE, 60);
  ui.RunUntilIdle();
  EXPECT_EQ(ui.Pixel(tb, {13, 5}), RGB(200, 40, 40));
  EXPECT_EQ(Saved().captures, 1);
  const plat::Image first = ui.Capture(tb);
  ui.ExpectImageNear(first, DataPath("trackbar_transparent.png"), 0);
  InvalidateRect(tb, nullptr, TRUE);
  ui.RunUntilIdle();
  EXPECT_EQ(ui.Capture(tb).pixels, first.pixels);
  DestroyWindow(page);
  SelectObject(Saved().dc, Saved().previous);
  DeleteObject(Saved().bitmap);
  DeleteDC(Saved().dc);
}

}  // namespace
}  // namespace trackbar_test
}  // namespace controls_test
