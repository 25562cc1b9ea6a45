// The self-painted progress bar: the done part and the percentage against
// a reference drawn with the same operations, the out-of-range face, the
// empty range, and the colours of each look. Then the off-screen drawing
// context on the screen and on a printer.
#include "app/chrome/controls/creader_skinprogressctrl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/chrome/chrome_host.h"
#include "app/chrome/controls/creader_memdc.h"
#include "app/chrome/creader_styles.h"
#include "app/chrome/tests/chrome_test_host.h"
#include "app/chrome/tests/chrome_test_surface.h"
#include "platform/gdi/gdi_region.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace creader_skinprogressctrl_test {
namespace {

using chrome_test::kUnder;
using chrome_test::Surface;
using plat::test::UiSession;

constexpr COLORREF kWhite = RGB(255, 255, 255);

class LookHost : public chrome_test::TestHost {
 public:
  void SetClassicLook(int value) override { classic = value; }
};

class SkinProgressTest : public testing::Test {
 protected:
  void SetUp() override {
    Reader_RegisterStyleClasses();
    Reader_SetChromeHost(&host);
    ASSERT_TRUE(parent.CreateEx(0, FwDefaultWindowClass(), u"Parent", WS_POPUP | WS_VISIBLE,
                                RECT{0, 0, 300, 100}, nullptr, 0));
  }
  void TearDown() override {
    if (bar && bar->m_hWnd) bar->DestroyWindow();
    parent.DestroyWindow();
    ui.RunUntilIdle();
    KitVisualManager::SetDefaultManager(nullptr);
    Reader_SetChromeHost(nullptr);
  }
  // A 200 x 20 bar of the current look.
  void MakeBar(int lower, int upper, int pos, bool percent) {
    // Made here: the colours are taken from the look at construction.
    bar = std::make_unique<CReader_SkinProgressCtrl>();
    ASSERT_TRUE(bar->Create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 210, 30}, &parent, 12));
    bar->m_bShowPercent = percent ? 1 : 0;
    bar->SetRange32(lower, upper);
    bar->SetPos(pos);
    ::InvalidateRect(bar->m_hWnd, nullptr, TRUE);
    ui.RunUntilIdle();
  }
  // The bar's pixels against a white track with `done` columns of the
  // plain look's orange and the text drawn as the control draws it.
  void ExpectPlainPicture(int done, const char16_t* text) {
    Surface expected(200, 20);
    const RECT all{0, 0, 200, 20};
    FillRect(expected.dc(), &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (done > 0) {
      HBRUSH orange = CreateSolidBrush(RGB(255, 139, 3));
      const RECT part{0, 0, done, 20};
      FillRect(expected.dc(), &part, orange);
      DeleteObject(orange);
    }
    if (text) {
      SetBkMode(expected.dc(), TRANSPARENT);
      SetTextColor(expected.dc(), RGB(0, 0, 0));
      RECT r = all;
      DrawTextW(expected.dc(), text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    int differing = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 200; ++x)
        if (ui.Pixel(bar->m_hWnd, {x, y}) != expected.At(x, y)) ++differing;
    EXPECT_EQ(differing, 0);
  }

  UiSession ui;
  plat::test::TestApp app;
  LookHost host;
  FwWnd parent;
  std::unique_ptr<CReader_SkinProgressCtrl> bar;
};

TEST_F(SkinProgressTest, FillsTheDonePartAgainstTheUpperEndAndWritesThePercentage) {
  ASSERT_TRUE(KitVisualManager::SetDefaultManager(&CDefaultStyle::kClass));
  struct Case {
    int lower, upper, pos, done;
    const char16_t* text;
  } cases[] = {
      {0, 200, 50, 50, u"25%"},
      {100, 200, 150, 150, u"75%"},
      {0, 200, 200, 200, u"100%"},
      {0, 200, 0, 0, u"0%"},
      // An empty range has no done part and reads 0% instead of dividing by 0.
      {0, 0, 0, 0, u"0%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lower << ".." << c.upper << " at " << c.pos);
    MakeBar(c.lower, c.upper, c.pos, true);
    ExpectPlainPicture(c.done, c.text);
    bar->DestroyWindow();
  }
}

TEST_F(SkinProgressTest, DrawsNoTextUnlessAsked) {
  ASSERT_TRUE(KitVisualManager::SetDefaultManager(&CDefaultStyle::kClass));
  MakeBar(0, 200, 50, false);
  ExpectPlainPicture(50, nullptr);
}

TEST_F(SkinProgressTest, APositionOutsideTheRangeShowsOnlyTheButtonFace) {
  ASSERT_TRUE(KitVisualManager::SetDefaultManager(&CDefaultStyle::kClass));
  // The control keeps its position inside a range given the right way up;
  // one given upside down leaves the position at its lower end, above the
  // upper one.
  MakeBar(200, 100, 150, true);
  ASSERT_GT(bar->GetPos(), 100);
  int face = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 200; ++x)
      if (ui.Pixel(bar->m_hWnd, {x, y}) == GetSysColor(COLOR_BTNFACE)) ++face;
  EXPECT_EQ(face, 200 * 20);
}

TEST_F(SkinProgressTest, TakesItsColoursFromTheCurrentLook) {
  struct Case {
    const FwRuntimeClass* look;
    int classic;
    COLORREF start, end, text;
  } cases[] = {
      {&CDefaultStyle::kClass, 1, RGB(255, 139, 3), RGB(255, 139, 3), RGB(0, 0, 0)},
      {&CReaderStyle::kClass, 0, RGB(255, 0, 0), RGB(0, 0, 255), RGB(255, 255, 255)},
      // A look that is not the one the flag asks for.
      {&CDefaultStyle::kClass, 0, RGB(0, 0, 0), RGB(125, 125, 125), RGB(20, 70, 255)},
      {&KitVisualManager::kClass, 1, RGB(0, 0, 0), RGB(125, 125, 125), RGB(20, 70, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.look->class_name);
    SCOPED_TRACE(c.classic);
    ASSERT_TRUE(KitVisualManager::SetDefaultManager(c.look));
    host.classic = c.classic;
    CReader_SkinProgressCtrl probe;
    EXPECT_EQ(probe.GetStartColor(), c.start);
    EXPECT_EQ(probe.GetEndColor(), c.end);
    EXPECT_EQ(probe.GetTextColor(), c.text);
    EXPECT_EQ(probe.m_bShowPercent, 0);
  }
}

TEST_F(SkinProgressTest, TheGradientRunsFromTopToBottom) {
  ASSERT_TRUE(KitVisualManager::SetDefaultManager(&CReaderStyle::kClass));
  host.classic = 0;
  MakeBar(0, 200, 100, false);
  EXPECT_EQ(ui.Pixel(bar->m_hWnd, {0, 0}), RGB(255, 0, 0));
  EXPECT_EQ(ui.Pixel(bar->m_hWnd, {99, 0}), RGB(255, 0, 0));
  EXPECT_EQ(ui.Pixel(bar->m_hWnd, {0, 19}), RGB(0, 0, 255));
  EXPECT_EQ(ui.Pixel(bar->m_hWnd, {100, 0}), kWhite);
  EXPECT_EQ(ui.Pixel(bar->m_hWnd, {199, 19}), kWhite);
}

// ---- The off-screen drawing context ------------------------------------

// Something with edges and text, drawn the same way directly and through
// the wrapper.
void DrawScene(FwDC& dc) {
  dc.FillSolidRect(0, 0, 100, 50, RGB(200, 30, 40));
  dc.FillSolidRect(15, 5, 30, 30, RGB(20, 160, 40));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 200));
  RECT r{0, 0, 100, 50};
  dc.DrawText(u"Scene", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

TEST(ReaderMemDC, OnTheScreenCopiesTheClipBoxBackOnceAndNothingElse) {
  UiSession ui;
  Surface direct(100, 50), buffered(100, 50);
  IntersectClipRect(direct.dc(), 20, 10, 70, 40);
  IntersectClipRect(buffered.dc(), 20, 10, 70, 40);
  FwDC direct_dc, buffered_dc;
  ASSERT_TRUE(direct_dc.Attach(direct.dc()));
  ASSERT_TRUE(buffered_dc.Attach(buffered.dc()));
  DrawScene(direct_dc);
  {
    CReader_MemDC mem(&buffered_dc);
    EXPECT_EQ(mem.IsOffScreen(), 1);
    EXPECT_NE(mem.GetSafeHdc(), buffered.dc());
    EXPECT_EQ(mem.GetPaintRect().left, 20);
    EXPECT_EQ(mem.GetPaintRect().bottom, 40);
    DrawScene(mem);
    // Nothing reaches the destination before the wrapper goes.
    EXPECT_EQ(buffered.At(30, 20), kUnder);
    EXPECT_EQ(buffered.At(60, 35), kUnder);
  }
  // Pixels outside a clip cannot be read through the DC that has it.
  SelectClipRgn(direct.dc(), nullptr);
  SelectClipRgn(buffered.dc(), nullptr);
  int differing = 0, outside_touched = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) {
      if (direct.At(x, y) != buffered.At(x, y)) ++differing;
      const bool inside = x >= 20 && x < 70 && y >= 10 && y < 40;
      if (!inside && buffered.At(x, y) != kUnder) ++outside_touched;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(outside_touched, 0);
  EXPECT_NE(buffered.At(30, 20), kUnder);
  direct_dc.Detach();
  buffered_dc.Detach();
}

TEST(ReaderMemDC, OnAPrinterDrawsDirectlyAndLeavesItsHandleAlone) {
  UiSession ui;
  Surface page(100, 50);
  FwDC printer;
  ASSERT_TRUE(printer.Attach(page.dc()));
  printer.m_bPrinting = TRUE;
  {
    CReader_MemDC mem(&printer);
    EXPECT_EQ(mem.IsOffScreen(), 0);
    EXPECT_EQ(mem.GetSafeHdc(), page.dc());
    EXPECT_TRUE(mem.IsPrinting());
    mem.FillSolidRect(0, 0, 10, 10, RGB(1, 2, 3));
    EXPECT_EQ(page.At(5, 5), RGB(1, 2, 3));
  }
  // The printer's context is still usable after the wrapper has gone.
  printer.FillSolidRect(10, 10, 10, 10, RGB(4, 5, 6));
  EXPECT_EQ(page.At(15, 15), RGB(4, 5, 6));
  printer.Detach();
}

}  // namespace
}  // namespace creader_skinprogressctrl_test
