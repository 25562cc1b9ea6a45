// The plain look: reference pictures of every static style, button kind
// and state and scroll-bar state, the colour protocol through pixels,
// DrawStateW's modes and the system size grip.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "platform/controls/tests/controls_fixture.h"
#include "platform/gdi/gdi_image.h"
#include "platform/system/win_module.h"

namespace controls_test {
namespace {

using Names = std::vector<std::string>;

constexpr int kTolerance = 8;

// A 32-bit top-down DIB section in a memory DC, read back as an image.
class Canvas {
 public:
  Canvas(int w, int h, COLORREF ground) : w_(w), h_(h) {
    BITMAPINFO bi{};
    bi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    dc_ = CreateCompatibleDC(nullptr);
    bmp_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits_, nullptr, 0);
    old_ = SelectObject(dc_, bmp_);
    RECT all{0, 0, w, h};
    HBRUSH b = CreateSolidBrush(ground);
    FillRect(dc_, &all, b);
    DeleteObject(b);
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bmp_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  plat::Image Read() const {
    plat::Image img;
    img.width = w_;
    img.height = h_;
    img.pixels.assign(static_cast<const uint32_t*>(bits_),
                      static_cast<const uint32_t*>(bits_) + static_cast<size_t>(w_) * h_);
    for (uint32_t& p : img.pixels) p |= 0xFF000000u;
    return img;
  }

 private:
  int w_, h_;
  HDC dc_ = nullptr;
  HBITMAP bmp_ = nullptr;
  HGDIOBJ old_ = nullptr;
  void* bits_ = nullptr;
};

uint32_t Bgr(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// A small picture with four coloured quarters.
HBITMAP MakePicture(int w, int h) {
  Canvas c(w, h, RGB(255, 255, 255));
  const COLORREF colors[] = {RGB(200, 0, 0), RGB(0, 0, 200), RGB(0, 160, 0), RGB(255, 255, 255)};
  for (int q = 0; q < 4; ++q) {
    RECT r{(q % 2) * w / 2, (q / 2) * h / 2, (q % 2 + 1) * w / 2, (q / 2 + 1) * h / 2};
    HBRUSH b = CreateSolidBrush(colors[q]);
    FillRect(c.dc(), &r, b);
    DeleteObject(b);
  }
  HBITMAP out = CreateBitmap(w, h, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, out);
  BitBlt(dc, 0, 0, w, h, c.dc(), 0, 0, SRCCOPY);
  SelectObject(dc, old);
  DeleteDC(dc);
  return out;
}

class LookTest : public ControlsTest {
 protected:
  HWND Sheet() {
    if (!sheet_) sheet_ = ui.CreateTopLevel(u"Look", ParentProc, RECT{0, 0, 660, 420});
    return sheet_;
  }
  ~LookTest() override {
    if (sheet_) DestroyWindow(sheet_);
    for (HBITMAP b : pictures_) DeleteObject(b);
  }
  // Cells of 100 x 28 in rows of six.
  HWND Cell(int index, const char16_t* cls, const char16_t* text, DWORD style, int w = 96,
            int h = 24) {
    const int x = 4 + (index % 6) * 104, y = 4 + (index / 6) * 32;
    return Make(cls, text, style, 100 + index, {x, y, x + w, y + h}, Sheet());
  }
  HWND sheet_ = nullptr;
  std::vector<HBITMAP> pictures_;
};

TEST_F(LookTest, StaticStyles) {
  struct Row {
    const char16_t* text;
    DWORD style;
  };
  const Row rows[] = {
      {u"Left &text", SS_LEFT},
      {u"Centre", SS_CENTER},
      {u"Right", SS_RIGHT},
      {u"No wrap at all here", SS_LEFTNOWORDWRAP},
      {u"Simple", SS_SIMPLE},
      {u"A&B no prefix", SS_LEFT | SS_NOPREFIX},
      {u"A long text that ends here", SS_ENDELLIPSIS},
      {u"C:\\folder\\deeper\\file.txt", SS_PATHELLIPSIS},
      {u"Words cut at the end", SS_WORDELLIPSIS},
      {u"Middle", SS_CENTER | SS_CENTERIMAGE},
      {u"", SS_BLACKRECT},
      {u"", SS_GRAYRECT},
      {u"", SS_WHITERECT},
      {u"", SS_BLACKFRAME},
      {u"", SS_GRAYFRAME},
      {u"", SS_WHITEFRAME},
      {u"", SS_ETCHEDHORZ},
      {u"", SS_ETCHEDVERT},
      {u"", SS_ETCHEDFRAME},
      {u"Sunken", SS_LEFT | SS_SUNKEN},
      {u"Wrapped words over two lines", SS_LEFT},
  };
  int i = 0;
  for (const Row& r : rows) Cell(i++, u"Static", r.text, r.style);
  HWND disabled = Cell(i++, u"Static", u"Disabled", SS_LEFT);
  EnableWindow(disabled, FALSE);
  pictures_.push_back(MakePicture(20, 16));
  HWND picture = Cell(i++, u"Static", u"", SS_BITMAP);
  SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(pictures_.back()));
  HWND centred = Cell(i++, u"Static", u"", SS_BITMAP | SS_CENTERIMAGE);
  SendMessageW(centred, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(pictures_.back()));
  ui.RunUntilIdle();
  ui.ExpectImageNear(ui.Capture(Sheet()), DataPath("static_styles.png"), kTolerance);
}

TEST_F(LookTest, ButtonKindsAndStates) {
  int i = 0;
  Cell(i++, u"Button", u"&Push", BS_PUSHBUTTON);
  HWND pushed = Cell(i++, u"Button", u"Pushed", BS_PUSHBUTTON);
  SendMessageW(pushed, BM_SETSTATE, TRUE, 0);
  HWND focused = Cell(i++, u"Button", u"Focused", BS_PUSHBUTTON);
  Cell(i++, u"Button", u"Default", BS_DEFPUSHBUTTON);
  HWND off = Cell(i++, u"Button", u"Disabled", BS_PUSHBUTTON);
  EnableWindow(off, FALSE);
  Cell(i++, u"Button", u"Flat", BS_PUSHBUTTON | BS_FLAT);
  Cell(i++, u"Button", u"Check", BS_AUTOCHECKBOX);
  HWND checked = Cell(i++, u"Button", u"Checked", BS_AUTOCHECKBOX);
  SendMessageW(checked, BM_SETCHECK, BST_CHECKED, 0);
  HWND mixed = Cell(i++, u"Button", u"Mixed", BS_AUTO3STATE);
  SendMessageW(mixed, BM_SETCHECK, BST_INDETERMINATE, 0);
  HWND check_off = Cell(i++, u"Button", u"Off", BS_AUTOCHECKBOX);
  SendMessageW(check_off, BM_SETCHECK, BST_CHECKED, 0);
  EnableWindow(check_off, FALSE);
  HWND check_pushed = Cell(i++, u"Button", u"Held", BS_AUTOCHECKBOX);
  SendMessageW(check_pushed, BM_SETSTATE, TRUE, 0);
  Cell(i++, u"Button", u"Left text", BS_AUTOCHECKBOX | BS_LEFTTEXT);
  Cell(i++, u"Button", u"Radio", BS_AUTORADIOBUTTON | WS_GROUP);
  HWND radio_on = Cell(i++, u"Button", u"Chosen", BS_AUTORADIOBUTTON | WS_GROUP);
  SendMessageW(radio_on, BM_SETCHECK, BST_CHECKED, 0);
  HWND radio_off = Cell(i++, u"Button", u"Off", BS_AUTORADIOBUTTON | WS_GROUP);
  EnableWindow(radio_off, FALSE);
  HWND like = Cell(i++, u"Button", u"Push-like", BS_AUTOCHECKBOX | BS_PUSHLIKE);
  SendMessageW(like, BM_SETCHECK, BST_CHECKED, 0);
  Cell(i++, u"Button", u"R/B", BS_PUSHBUTTON | BS_RIGHT | BS_BOTTOM);
  Cell(i++, u"Button", u"Two lines of text", BS_PUSHBUTTON | BS_MULTILINE, 96, 44);
  Cell(18, u"Button", u"&Group", BS_GROUPBOX, 200, 56);
  pictures_.push_back(MakePicture(16, 12));
  HWND image = Cell(20, u"Button", u"", BS_PUSHBUTTON | BS_BITMAP);
  SendMessageW(image, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(pictures_.back()));
  HWND image_off = Cell(21, u"Button", u"", BS_PUSHBUTTON | BS_BITMAP);
  SendMessageW(image_off, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(pictures_.back()));
  EnableWindow(image_off, FALSE);
  SetFocus(focused);
  ui.RunUntilIdle();
  ui.ExpectImageNear(ui.Capture(Sheet()), DataPath("button_states.png"), kTolerance);
}

TEST_F(LookTest, ScrollBarStates) {
  struct Row {
    DWORD style;
    int min, max;
    UINT page;
    int pos;
    UINT arrows;
    bool enabled;
  };
  const Row rows[] = {
      {SBS_HORZ, 0, 99, 10, 0, 0, true},
      {SBS_HORZ, 0, 99, 10, 45, 0, true},
      {SBS_HORZ, 0, 99, 10, 90, 0, true},
      {SBS_HORZ, 0, 99, 0, 50, 0, true},
      {SBS_HORZ, 0, 0, 0, 0, 0, true},
      {SBS_HORZ, 0, 99, 10, 45, 0, false},
      {SBS_HORZ, 0, 99, 50, 0, ESB_DISABLE_LTUP, true},
      {SBS_HORZ, 0, 99, 10, 90, ESB_DISABLE_BOTH, true},
  };
  int i = 0;
  for (const Row& r : rows) {
    HWND bar = Cell(i++, u"ScrollBar", u"", r.style, 96, 16);
    SCROLLINFO si{sizeof si, SIF_ALL, r.min, r.max, r.page, r.pos, 0};
    SetScrollInfo(bar, SB_CTL, &si, TRUE);
    if (r.arrows) EnableScrollBar(bar, SB_CTL, r.arrows);
    if (!r.enabled) EnableWindow(bar, FALSE);
  }
  for (int k = 0; k < 3; ++k) {
    const int x = 4 + k * 30;
    HWND v = Make(u"ScrollBar", u"", SBS_VERT, 200 + k, {x, 100, x + 16, 300}, Sheet());
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 99, 20, k * 40, 0};
    SetScrollInfo(v, SB_CTL, &si, TRUE);
  }
  Make(u"ScrollBar", u"", SBS_SIZEGRIP, 210, {120, 100, 136, 116}, Sheet());
  ui.RunUntilIdle();
  ui.ExpectImageNear(ui.Capture(Sheet()), DataPath("scrollbar_states.png"), kTolerance);
}

TEST_F(LookTest, MnemonicsAreUnderlinedUnlessTheUiStateHidesThem) {
  HWND b = Make(u"Button", u"&Open", BS_PUSHBUTTON, 1, {10, 10, 110, 40});
  HWND s = Make(u"Static", u"&Name", SS_LEFT, 2, {10, 50, 110, 70});
  for (HWND c : {b, s}) {
    const plat::Image shown = ui.Capture(c);
    SendMessageW(c, WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEACCEL), 0);
    ui.RunUntilIdle();
    const plat::Image hidden = ui.Capture(c);
    // The only difference is a horizontal run: the underline.
    int rows_differing = 0, count = 0;
    for (int y = 0; y < shown.height; ++y) {
      int here = 0;
      for (int x = 0; x < shown.width; ++x) here += shown.At(x, y) != hidden.At(x, y);
      rows_differing += here > 0;
      count += here;
    }
    EXPECT_GE(count, 4);
    EXPECT_LE(rows_differing, 2);
    SendMessageW(c, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL), 0);
  }
}

// The colour protocol through pixels: which message each kind sends,
// whether it paints with the answered brush, and a null brush leaving the
// parent's (green) pixels. The probe point is background in every kind.
TEST_F(LookTest, ControlColourAnswersPerKind) {
  struct Case {
    const char16_t* cls;
    DWORD style;
    const char* message;
    bool uses_brush;
  };
  const Case cases[] = {
      {u"Static", SS_LEFT, "WM_CTLCOLORSTATIC", true},
      {u"Static", SS_ICON, "WM_CTLCOLORSTATIC", true},
      {u"Button", BS_PUSHBUTTON, "WM_CTLCOLORBTN", false},
      {u"Button", BS_DEFPUSHBUTTON, "WM_CTLCOLORBTN", false},
      {u"Button", BS_AUTOCHECKBOX, "WM_CTLCOLORSTATIC", true},
      {u"Button", BS_AUTORADIOBUTTON, "WM_CTLCOLORSTATIC", true},
      {u"Button", BS_GROUPBOX, "WM_CTLCOLORSTATIC", true},
      {u"ScrollBar", SBS_HORZ, "WM_CTLCOLORSCROLLBAR", true},
  };
  const ColorAnswer answers[] = {ColorAnswer::kDefault, ColorAnswer::kRedBrush,
                                 ColorAnswer::kNullBrush};
  Log().log_colors = true;
  for (const Case& c : cases) {
    for (ColorAnswer answer : answers) {
      Log().color = answer;
      HWND w = Make(c.cls, u"Label", c.style, 40, {10, 10, 130, 40});
      if (std::u16string(c.cls) == u"ScrollBar") {
        SCROLLINFO si{sizeof si, SIF_ALL, 0, 99, 10, 90, 0};
        SetScrollInfo(w, SB_CTL, &si, FALSE);
      }
      // The parent repaints first, then the control over it.
      Clear();
      InvalidateRect(Parent(), nullptr, TRUE);
      ui.RunUntilIdle();
      EXPECT_EQ(Lines("WM_CTLCOLOR"), (Names{std::string(c.message) + " 40"})) << c.message;
      // Right of centre, where no text, glyph or thumb lies: the group
      // box's probe is its text background.
      const POINT probe = c.style == BS_GROUPBOX && std::u16string(c.cls) == u"Button"
                              ? POINT{7, 2}
                              : POINT{std::u16string(c.cls) == u"ScrollBar" ? 40 : 110, 15};
      const COLORREF seen = ui.Pixel(w, probe);
      COLORREF expected =
          GetSysColor(std::u16string(c.cls) == u"ScrollBar" ? COLOR_SCROLLBAR : COLOR_BTNFACE);
      if (c.uses_brush && answer == ColorAnswer::kRedBrush) expected = RGB(255, 0, 0);
      if (c.uses_brush && answer == ColorAnswer::kNullBrush) expected = RGB(0, 128, 0);
      EXPECT_EQ(seen, expected) << c.message << " style " << c.style << " answer "
                                << static_cast<int>(answer);
      DestroyWindow(w);
    }
  }
}

// A parent theme in the manner of a skinned dialog: statics and every
// button but push buttons take its background; push buttons answer a null
// brush and keep their own face.
WNDPROC g_theme_next = nullptr;
HBRUSH g_theme_brush = nullptr;

LRESULT ThemeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    SetBkMode(dc, TRANSPARENT);
    if (message == WM_CTLCOLORBTN) return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    SetTextColor(dc, RGB(255, 255, 255));
    return reinterpret_cast<LRESULT>(g_theme_brush);
  }
  return CallWindowProcW(g_theme_next, hwnd, message, wParam, lParam);
}

TEST_F(LookTest, ThemeSubclassColoursEverythingButPushButtons) {
  HWND p = Sheet();
  g_theme_brush = CreateSolidBrush(RGB(40, 60, 90));
  g_theme_next = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(p, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ThemeProc)));
  struct Case {
    const char16_t* cls;
    DWORD style;
    POINT probe;
    COLORREF expected;
  };
  const Case cases[] = {
      {u"Static", SS_LEFT, {110, 15}, RGB(40, 60, 90)},
      {u"Button", BS_AUTOCHECKBOX, {110, 15}, RGB(40, 60, 90)},
      {u"Button", BS_AUTORADIOBUTTON, {110, 15}, RGB(40, 60, 90)},
      {u"Button", BS_GROUPBOX, {7, 2}, RGB(40, 60, 90)},
      {u"Button", BS_PUSHBUTTON, {110, 15}, GetSysColor(COLOR_BTNFACE)},
  };
  for (const Case& c : cases) {
    HWND w = Make(c.cls, u"Themed", c.style, 41, {10, 10, 130, 40}, p);
    ui.RunUntilIdle();
    EXPECT_EQ(ui.Pixel(w, c.probe), c.expected) << c.style;
    DestroyWindow(w);
  }
  SetWindowLongPtrW(p, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_theme_next));
  DeleteObject(g_theme_brush);
}

BOOL DrawCross(HDC dc, LPARAM, WPARAM, int cx, int cy) {
  RECT h{0, cy / 2 - 1, cx, cy / 2 + 1}, v{cx / 2 - 1, 0, cx / 2 + 1, cy};
  FillRect(dc, &h, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  FillRect(dc, &v, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  return TRUE;
}

TEST_F(LookTest, DrawStateModes) {
  const UINT modes[] = {DSS_NORMAL, DSS_UNION, DSS_DISABLED, DSS_MONO};
  HBITMAP picture = MakePicture(20, 16);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  Canvas canvas(320, 4 * 28, GetSysColor(COLOR_BTNFACE));
  for (int m = 0; m < 4; ++m) {
    const int y = m * 28 + 4;
    const char16_t* text = u"&Draw state";
    DrawStateW(canvas.dc(), red, nullptr, reinterpret_cast<LPARAM>(text), 0, 4, y, 0, 0,
               DST_PREFIXTEXT | modes[m]);
    DrawStateW(canvas.dc(), red, nullptr, reinterpret_cast<LPARAM>(text), 0, 110, y, 90, 20,
               DST_TEXT | DSS_RIGHT | modes[m]);
    DrawStateW(canvas.dc(), red, nullptr, reinterpret_cast<LPARAM>(picture), 0, 220, y, 0, 0,
               DST_BITMAP | modes[m]);
    DrawStateW(canvas.dc(), red, DrawCross, 0, 0, 260, y, 16, 16, DST_COMPLEX | modes[m]);
  }
  ui.ExpectImageNear(canvas.Read(), DataPath("draw_state.png"), kTolerance);
  DeleteObject(red);
  DeleteObject(picture);
}

// DSS_DISABLED is the embossed rule: the item's shape in the highlight one
// pixel down and right, then in the shadow in place.
TEST_F(LookTest, DisabledStateIsTheEmbossedRuleExactly) {
  HBITMAP picture = MakePicture(20, 16);
  const char16_t* text = u"Disabled";
  struct Item {
    UINT kind;
    LPARAM data;
    int cx, cy;
    std::function<void(HDC)> draw_black;  // the shape in black on white
  };
  const Item items[] = {
      {DST_TEXT, reinterpret_cast<LPARAM>(text), 0, 0,
       [&](HDC dc) {
         RECT r{0, 0, 80, 24};
         SetBkMode(dc, TRANSPARENT);
         SetTextColor(dc, RGB(0, 0, 0));
         DrawTextW(dc, text, -1, &r, DT_SINGLELINE | DT_NOPREFIX | DT_TOP | DT_LEFT);
       }},
      {DST_BITMAP, reinterpret_cast<LPARAM>(picture), 0, 0,
       [&](HDC dc) {
         HDC src = CreateCompatibleDC(nullptr);
         HGDIOBJ old = SelectObject(src, picture);
         BitBlt(dc, 0, 0, 20, 16, src, 0, 0, SRCCOPY);
         SelectObject(src, old);
         DeleteDC(src);
       }},
  };
  for (const Item& item : items) {
    const COLORREF ground = RGB(10, 20, 30);
    Canvas got(84, 28, ground);
    ASSERT_TRUE(DrawStateW(got.dc(), nullptr, nullptr, item.data, 0, 2, 2, item.cx, item.cy,
                           item.kind | DSS_DISABLED));
    Canvas shape(80, 24, RGB(255, 255, 255));
    item.draw_black(shape.dc());
    const plat::Image mask = shape.Read();
    plat::Image expected = Canvas(84, 28, ground).Read();
    // The text's measured box bounds the shape DrawStateW draws.
    SIZE extent{20, 16};
    if (item.kind == DST_TEXT) GetTextExtentPoint32W(got.dc(), text, 8, &extent);
    auto paint = [&](int dx, int dy, COLORREF c) {
      for (int y = 0; y < extent.cy; ++y) {
        for (int x = 0; x < extent.cx; ++x) {
          if ((mask.At(x, y) & 0xFFFFFF) != 0xFFFFFF) {
            expected.pixels[static_cast<size_t>(y + dy) * 84 + x + dx] = 0xFF000000u | Bgr(c);
          }
        }
      }
    };
    paint(3, 3, GetSysColor(COLOR_3DHILIGHT));
    paint(2, 2, GetSysColor(COLOR_3DSHADOW));
    const plat::Image image = got.Read();
    int differ = 0;
    for (size_t k = 0; k < image.pixels.size(); ++k)
      differ += image.pixels[k] != expected.pixels[k];
    EXPECT_EQ(differ, 0) << item.kind;
  }
  DeleteObject(picture);
}

TEST_F(LookTest, SizeGripBitmapEqualsTheDrawnGrip) {
  HBITMAP grip = LoadBitmapW(nullptr, MAKEINTRESOURCEW(OBM_SIZE));
  ASSERT_NE(grip, nullptr);
  BITMAP bm{};
  ASSERT_TRUE(GetObjectW(grip, sizeof bm, &bm));
  ASSERT_EQ(bm.bmWidth, 16);
  ASSERT_EQ(bm.bmHeight, 16);
  Canvas loaded(16, 16, RGB(0, 0, 0));
  HDC src = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(src, grip);
  BitBlt(loaded.dc(), 0, 0, 16, 16, src, 0, 0, SRCCOPY);
  SelectObject(src, old);
  DeleteDC(src);
  Canvas drawn(16, 16, RGB(0, 0, 0));
  RECT r{0, 0, 16, 16};
  DrawFrameControl(drawn.dc(), &r, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
  EXPECT_EQ(loaded.Read().pixels, drawn.Read().pixels);
  // A resizable dialog's corner: a bitmap static with id 50 at the client's
  // bottom-right shows it.
  HWND dialog = ui.CreateTopLevel(u"Resizable", ParentProc, RECT{50, 50, 350, 250});
  RECT client;
  GetClientRect(dialog, &client);
  HWND corner = CreateWindowExW(
      0, u"Static", u"", 0x5000000E, client.right - 16, client.bottom - 16, 16, 16, dialog,
      reinterpret_cast<HMENU>(static_cast<intptr_t>(50)), ui.Instance(), nullptr);
  SendMessageW(corner, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(grip));
  ui.RunUntilIdle();
  const plat::Image shown = ui.Capture(dialog);
  const plat::Image reference = drawn.Read();
  int differ = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      differ += (shown.At(client.right - 16 + x, client.bottom - 16 + y) & 0xFFFFFF) !=
                (reference.At(x, y) & 0xFFFFFF);
    }
  }
  EXPECT_EQ(differ, 0);
  DestroyWindow(dialog);
  DeleteObject(grip);
}

TEST(ControlsLibrary, User32FindsTheNewFunctions) {
  HMODULE user32 = LoadLibraryW(u"user32.dll");
  ASSERT_NE(user32, nullptr);
  for (const char* name :
       {"DrawStateW", "EnableScrollBar", "GetScrollBarInfo", "SetScrollInfo", "GetScrollInfo",
        "SetScrollPos", "GetScrollPos", "SetScrollRange", "GetScrollRange", "ShowScrollBar"}) {
    EXPECT_NE(GetProcAddress(user32, name), nullptr) << name;
  }
}

// The library links only the layer below it, the base library and system
// libraries, and finds them beside itself.
TEST(ControlsLibrary, LinksOnlyTheLayerBelowWithAnOriginPath) {
  const std::string lib = std::string(PAGORY_BIN_DIR) + "/libplat_controls.so";
  const std::string command = "readelf -d " + lib + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
  pclose(pipe);
  if (out.empty()) GTEST_SKIP() << "readelf is missing";
  EXPECT_TRUE(out.find("path: [$ORIGIN") != std::string::npos) << out;
  // Project libraries are the ones built beside it; anything else is a
  // system or Debian library.
  size_t at = 0;
  while ((at = out.find("Shared library: [", at)) != std::string::npos) {
    at += 17;
    const std::string name = out.substr(at, out.find(']', at) - at);
    if (!std::filesystem::exists(std::string(PAGORY_BIN_DIR) + "/" + name)) continue;
    EXPECT_TRUE(name == "libplat_win.so" || name == "libplat_gdi.so" ||
                name == "libplat_resources.so" || name == "libplat_system.so" ||
                name == "libklbase.so")
        << name;
  }
}

}  // namespace
}  // namespace controls_test
