// The test session driving windows as a user would: the counter example,
// composition, the 0 ms timer beside injected input, and pixels compared
// with reference images.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/system/handle_table.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace {

// Counts clicks and turns black one second after the last click.
LRESULT CounterProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  const LONG_PTR count = GetWindowLongPtrW(w, GWLP_USERDATA);
  switch (msg) {
    case WM_LBUTTONDOWN:
      SetWindowLongPtrW(w, GWLP_USERDATA, count + 1);
      SetTimer(w, 7, 1000, nullptr);
      return 0;
    case WM_TIMER:
      KillTimer(w, 7);
      InvalidateRect(w, nullptr, TRUE);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(w, &ps);
      if (count > 0) FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      EndPaint(w, &ps);
      return 0;
    }
  }
  return DefWindowProcW(w, msg, wp, lp);
}

TEST(UiSession, CounterCountsClicksAndRepaintsOnTimer) {
  plat::test::UiSession ui;
  HWND w = ui.CreateTopLevel(u"Counter", CounterProc, {100, 100, 300, 200});
  EXPECT_EQ(GetActiveWindow(), w);
  EXPECT_NE(ui.TreeText().find(" active focus"), std::string::npos) << ui.TreeText();
  ui.Click(w, {10, 10});
  ui.Click(w, {30, 10});
  EXPECT_EQ(GetWindowLongPtrW(w, GWLP_USERDATA), 2);
  ui.Advance(999);
  EXPECT_EQ(ui.Pixel(w, {5, 5}), RGB(255, 255, 255));
  ui.Advance(1);
  EXPECT_EQ(ui.Pixel(w, {5, 5}), RGB(0, 0, 0));
  DestroyWindow(w);
}

// Paints each pixel its own colour, from its coordinates.
LRESULT GradientProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    RECT client;
    GetClientRect(w, &client);
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x) SetPixel(dc, x, y, RGB(x * 5, y * 7, (x + y) & 0xFF));
    EndPaint(w, &ps);
    return 0;
  }
  return DefWindowProcW(w, msg, wp, lp);
}

// A pixel read alone is the pixel of the whole client area's capture, to
// its last row and column; a point outside the client area is a failure.
TEST(UiSession, APixelIsThatOfTheClientAreasCapture) {
  plat::test::UiSession ui;
  HWND w = ui.CreateTopLevel(u"Pixels", GradientProc, {40, 30, 83, 71});
  const plat::Image whole = ui.Capture(w);
  ASSERT_GT(whole.width, 10);
  ASSERT_GT(whole.height, 10);
  int differing = 0;
  for (int y = 0; y < whole.height; ++y) {
    for (int x = 0; x < whole.width; ++x) {
      const uint32_t p = whole.At(x, y);
      if (ui.Pixel(w, {x, y}) != RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF)) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(ui.Pixel(w, {whole.width - 1, whole.height - 1}),
            RGB((whole.width - 1) * 5, (whole.height - 1) * 7, (whole.width + whole.height - 2)));
  for (POINT outside :
       {POINT{-1, 0}, POINT{0, -1}, POINT{whole.width, 0}, POINT{0, whole.height}}) {
    COLORREF got = 0;
    EXPECT_NONFATAL_FAILURE(got = ui.Pixel(w, outside), "lies outside the client area");
    EXPECT_EQ(got, CLR_INVALID);
  }
  DestroyWindow(w);
}

struct ImeLog {
  std::vector<std::string> names;
  std::vector<LONG> result_bytes;
  std::vector<WPARAM> chars;
} g_ime;

LRESULT ImeProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_IME_CHAR:
      g_ime.names.push_back(plat::DescribeMessage(msg));
      break;
    case WM_IME_COMPOSITION: {
      g_ime.names.push_back(std::string("WM_IME_COMPOSITION") +
                            ((lp & GCS_RESULTSTR) ? " result" : " comp"));
      if (lp & GCS_RESULTSTR) {
        HIMC imc = ImmGetContext(w);
        g_ime.result_bytes.push_back(ImmGetCompositionStringW(imc, GCS_RESULTSTR, nullptr, 0));
        ImmReleaseContext(w, imc);
      }
      break;
    }
    case WM_CHAR:
      g_ime.names.push_back("WM_CHAR");
      g_ime.chars.push_back(wp);
      return 0;
  }
  return DefWindowProcW(w, msg, wp, lp);
}

TEST(UiSession, ComposeGivesCompositionMessagesAndTheCharacter) {
  plat::test::UiSession ui;
  g_ime = ImeLog{};
  HWND w = ui.CreateTopLevel(u"Ime", ImeProc, {0, 0, 200, 100});
  HIMC imc = ImmGetContext(w);
  ASSERT_TRUE(imc);
  EXPECT_TRUE(ImmGetProperty(GetKeyboardLayout(0), IGP_PROPERTY) & IME_PROP_UNICODE);
  COMPOSITIONFORM form{CFS_POINT, {12, 34}, {}};
  EXPECT_TRUE(ImmSetCompositionWindow(imc, &form));
  LOGFONTW font{};
  font.lfHeight = -16;
  std::u16string face = u"Arial";
  std::copy(face.begin(), face.end(), font.lfFaceName);
  EXPECT_TRUE(ImmSetCompositionFontW(imc, &font));
  ImmReleaseContext(w, imc);
  bool spot = false;
  for (const std::string& c : ui.Backend().Calls())
    spot = spot || c.find("12,34 \"Arial\" -16") != std::string::npos;
  EXPECT_TRUE(spot);
  ui.Compose(u"ni", u"\u4f60");
  EXPECT_EQ(g_ime.names,
            (std::vector<std::string>{"WM_IME_STARTCOMPOSITION", "WM_IME_COMPOSITION comp",
                                      "WM_IME_COMPOSITION result", "WM_IME_ENDCOMPOSITION",
                                      "WM_IME_CHAR", "WM_CHAR"}));
  EXPECT_EQ(g_ime.result_bytes, (std::vector<LONG>{2}));
  EXPECT_EQ(g_ime.chars, (std::vector<WPARAM>{0x4F60}));
  DestroyWindow(w);
}

// Section 7 item 5: a 0 ms timer repainting on every tick never starves
// input or painting.
struct TickLog {
  int ticks = 0;
  std::string order;  // T tick, P paint, I input
  std::vector<int> input_ticks;
} g_tick;

LRESULT TickProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_TIMER:
      ++g_tick.ticks;
      g_tick.order += 'T';
      InvalidateRect(w, nullptr, FALSE);
      return 0;
    case WM_PAINT: {
      g_tick.order += 'P';
      PAINTSTRUCT ps;
      BeginPaint(w, &ps);
      EndPaint(w, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_KEYDOWN:
      g_tick.order += 'I';
      g_tick.input_ticks.push_back(g_tick.ticks);
      return 0;
  }
  return DefWindowProcW(w, msg, wp, lp);
}

TEST(UiSession, ZeroTimerLetsInputAndPaintingThrough) {
  plat::test::UiSession ui;
  g_tick = TickLog{};
  HWND w = ui.CreateTopLevel(u"Ticks", TickProc, {0, 0, 200, 100});
  SetTimer(w, 9, 0, nullptr);
  POINT p{50, 50};
  ClientToScreen(w, &p);
  std::vector<int> injected_at;
  for (int i = 0; i < 100; ++i) {
    injected_at.push_back(g_tick.ticks);
    ui.InjectPointer(p, MK_LBUTTON);
    ui.InjectPointer(p, 0);
    injected_at.push_back(g_tick.ticks);
    ui.InjectKey('A', true, u"a");
    ui.InjectKey('A', false);
    ui.Advance(i % 3 == 0 ? 25 : 10);
  }
  KillTimer(w, 9);
  ASSERT_EQ(g_tick.input_ticks.size(), 200u);
  for (size_t i = 0; i < injected_at.size(); ++i) {
    EXPECT_LE(g_tick.input_ticks[i] - injected_at[i], 1) << i;
  }
  EXPECT_GE(g_tick.ticks, 100);
  // After a tick invalidates, the paint comes before the next tick.
  EXPECT_EQ(g_tick.order.find("TT"), std::string::npos) << g_tick.order;
  DestroyWindow(w);
}

TEST(UiSession, ImagesComparedWithReferences) {
  plat::test::UiSession ui;
  HWND w = ui.CreateTopLevel(u"Image", nullptr, {0, 0, 100, 80});
  HDC dc = GetDC(w);
  RECT r{5, 5, 15, 10};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(w, dc);
  const plat::Image img = ui.Capture(w);
  const std::string path = testing::TempDir() + "/ui_session_ref.png";
  std::filesystem::remove(path);
  ui.ExpectImageNear(img, path, 0);  // written on first use
  ASSERT_TRUE(std::filesystem::exists(path));
  plat::Image back;
  ASSERT_TRUE(plat::test::UiSession::LoadPng(path, &back));
  EXPECT_EQ(back.width, img.width);
  ui.ExpectImageNear(img, path, 0);
  EXPECT_EQ(ui.Pixel(w, {6, 6}), RGB(0, 0, 0));
  const plat::Image screen = ui.Screen();
  EXPECT_EQ(screen.width, 1280);
  DestroyWindow(w);
}

HBRUSH g_leaked = nullptr;

TEST(UiSession, FailsForGdiObjectsLeftBehind) {
  EXPECT_NONFATAL_FAILURE(
      {
        plat::test::UiSession ui;
        g_leaked = CreateSolidBrush(RGB(1, 2, 3));
      },
      "GDI objects");
  DeleteObject(g_leaked);
}

// Image lists stand in as bare table entries of their kind: the session
// counts handles, whatever holds them.
uintptr_t g_lists[2] = {};
uintptr_t g_before = 0;
int g_asked = 0;

uintptr_t NewList() {
  return plat::AllocateHandle(plat::HandleKind::kImageList, std::make_shared<plat::HandleObject>());
}

// A session that makes `made` lists and names the first `lasting` of them
// (and the list made before it, when there is one) as lasting.
void MakeLists(int made, int lasting) {
  plat::test::UiSession ui;
  ui.SetLastingImageLists([lasting] {
    ++g_asked;
    std::vector<uintptr_t> named(g_lists, g_lists + lasting);
    if (g_before) named.push_back(g_before);
    return named;
  });
  for (int i = 0; i < made; ++i) g_lists[i] = NewList();
}

void FreeLists() {
  for (uintptr_t& list : g_lists) {
    if (list) plat::ReleaseHandle(list, plat::HandleKind::kImageList);
    list = 0;
  }
}

TEST(UiSession, ImageListsLeftBehindFailUnlessTheyLastForTheProcess) {
  EXPECT_NONFATAL_FAILURE(MakeLists(1, 0), "1 image lists left behind");
  FreeLists();
  EXPECT_NONFATAL_FAILURE(MakeLists(2, 1), "1 image lists left behind");
  FreeLists();
  g_asked = 0;
  MakeLists(2, 2);
  EXPECT_EQ(g_asked, 1);
  FreeLists();
  // A lasting list the session found at its start hides no new one.
  g_before = NewList();
  EXPECT_NONFATAL_FAILURE(MakeLists(1, 0), "1 image lists left behind");
  FreeLists();
  // Nothing left: the lasting lists are not asked for (making them is what
  // the driver saves).
  g_asked = 0;
  MakeLists(0, 0);
  EXPECT_EQ(g_asked, 0);
  plat::ReleaseHandle(g_before, plat::HandleKind::kImageList);
  g_before = 0;
}

TEST(UiSession, ImeContextsAndNotifications) {
  plat::test::UiSession ui;
  g_ime = ImeLog{};
  HWND w = ui.CreateTopLevel(u"Ime", ImeProc, {0, 0, 200, 100});
  HIMC imc = ImmGetContext(w);
  // Detached and attached again.
  EXPECT_EQ(ImmAssociateContext(w, nullptr), imc);
  EXPECT_EQ(ImmGetContext(w), nullptr);
  EXPECT_EQ(ImmAssociateContext(w, imc), nullptr);
  EXPECT_EQ(ImmGetContext(w), imc);
  ui.Compose(u"zhong", u"");
  g_ime.names.clear();
  char16_t buf[8] = {};
  EXPECT_EQ(ImmGetCompositionStringW(imc, GCS_COMPSTR, buf, sizeof buf), 10);
  // Completing turns the composition into the result.
  EXPECT_TRUE(ImmNotifyIME(imc, NI_COMPOSITIONSTR, CPS_COMPLETE, 0));
  ui.RunUntilIdle();
  EXPECT_EQ(g_ime.names, (std::vector<std::string>{
                             "WM_IME_COMPOSITION result", "WM_IME_ENDCOMPOSITION", "WM_IME_CHAR",
                             "WM_IME_CHAR", "WM_IME_CHAR", "WM_IME_CHAR", "WM_IME_CHAR", "WM_CHAR",
                             "WM_CHAR", "WM_CHAR", "WM_CHAR", "WM_CHAR"}));
  EXPECT_EQ(ImmGetCompositionStringW(imc, GCS_COMPSTR, nullptr, 0), 0);
  ImmReleaseContext(w, imc);
  DestroyWindow(w);
}

}  // namespace
