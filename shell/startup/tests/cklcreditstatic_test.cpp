// The scrolling credits control on the session's virtual clock: how the
// text is split into lines, when a line starts, the heading and picture
// styles, the measured column, the still page and the background picture.
#include "app/chrome/controls/cklcreditstatic.h"

#include <gtest/gtest.h>

#include <string>

#include "app/core/resources/reader_resources.h"
#include "platform/framework/fw_module_state.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "platform/win/win_window.h"

namespace credits_test {

using plat::test::UiSession;

constexpr int kWidth = 200, kHeight = 120;
constexpr COLORREF kBlue = RGB(0, 0, 255);
// A bitmap of the program's resources (the middle-button marker).
constexpr char16_t kPicture[] = u"#896";

class CreditStaticTest : public testing::Test {
 protected:
  void SetUp() override {
    Reader_RegisterProgramResources();
    parent_ = ui.CreateTopLevel(u"Credits", DefWindowProcW, {0, 0, 400, 300});
  }
  // The control, configured before its first paint as its owners do.
  void Create() {
    const RECT rect{10, 10, 10 + kWidth, 10 + kHeight};
    ASSERT_TRUE(
        credits_.Create(u"", WS_CHILD | WS_VISIBLE, rect, FwWnd::FromHandle(parent_), 1243));
    ui.RunUntilIdle();
  }
  void TearDown() override {
    credits_.DestroyWindow();
    ::DestroyWindow(parent_);
    ui.RunUntilIdle();
  }
  // Ticks of the running timer.
  void Ticks(int n) { ui.Advance(static_cast<uint64_t>(n) * credits_.GetSpeed()); }
  int CountColour(COLORREF colour, int top = 0, int bottom = kHeight) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (ui.Pixel(credits_.m_hWnd, {x, y}) == colour) ++count;
    return count;
  }
  // The rows holding the colour: first and last, or -1.
  std::pair<int, int> RowsOf(COLORREF colour) {
    int first = -1, last = -1;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (ui.Pixel(credits_.m_hWnd, {x, y}) == colour) {
          if (first < 0) first = y;
          last = y;
          break;
        }
    return {first, last};
  }
  // The width of text in Arial of that height and weight (null face: the
  // DC's own font).
  static LONG TextWidth(const char16_t* text, int height, int weight, bool own_font = true) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font =
        own_font ? CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 6, u"Arial")
                 : nullptr;
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    SIZE size{};
    GetTextExtentPoint32W(dc, text, static_cast<int>(std::char_traits<char16_t>::length(text)),
                          &size);
    if (font) {
      SelectObject(dc, old);
      DeleteObject(font);
    }
    DeleteDC(dc);
    return size.cx;
  }
  // Configured as the about box does.
  void Configure(const char16_t* text) {
    credits_.SetTextHeight(3, 14);
    credits_.SetCredits(text, u'|');
    credits_.SetSpeed(0, 0);
    credits_.SetColor(0, kBlue);
    credits_.SetColor(4, RGB(46, 46, 46));
    Create();
  }

  UiSession ui;
  plat::test::TestApp app;
  HWND parent_ = nullptr;
  CKLCreditStatic credits_;
};

TEST_F(CreditStaticTest, SplitsAtEveryDelimiterAndKeepsTheTrailingPart) {
  struct Case {
    const char16_t* text;
    size_t lines;
  } cases[] = {{u"a|b", 2}, {u"a|b|", 3}, {u"", 1}, {u"|", 2}};
  for (const Case& c : cases) {
    credits_.SetCredits(c.text, u'|');
    EXPECT_EQ(credits_.GetLines().size(), c.lines) << std::u16string(c.text).size();
  }
  credits_.SetCredits(u"a|b|", u'|');
  EXPECT_TRUE(credits_.GetLines().back().IsEmpty());
  credits_.SetCredits(nullptr, u'|');
  EXPECT_EQ(credits_.GetLines().size(), 3u);
}

TEST_F(CreditStaticTest, DefaultsAndSetters) {
  EXPECT_EQ(credits_.GetColor(0), RGB(0, 0, 0));
  EXPECT_EQ(credits_.GetColor(4), RGB(255, 255, 255));
  EXPECT_EQ(credits_.GetTextHeight(0), 21);
  EXPECT_EQ(credits_.GetTextHeight(3), 15);
  EXPECT_EQ(credits_.GetSpeed(), 40);
  credits_.SetSpeed(2, 0);  // a zero period keeps the entry
  EXPECT_EQ(credits_.GetSpeed(), 10);
  credits_.SetSpeed(2, 25);
  EXPECT_EQ(credits_.GetSpeed(), 25);
}

TEST_F(CreditStaticTest, WithoutLinesItStaysIdleAndPaintsOnlyTheBackground) {
  credits_.SetColor(0, kBlue);
  Create();
  EXPECT_FALSE(credits_.StartScrolling());
  EXPECT_FALSE(credits_.IsScrolling());
  EXPECT_EQ(CountColour(kBlue), kWidth * kHeight);
}

TEST_F(CreditStaticTest, ANormalLineTakesItsHeightInTicks) {
  Configure(u"one|two|three");
  ASSERT_TRUE(credits_.StartScrolling());
  EXPECT_EQ(credits_.GetSpeed(), 70);
  // The first line waits for the initial height of 15 ticks.
  Ticks(14);
  EXPECT_TRUE(credits_.GetCurrentLine().IsEmpty());
  Ticks(1);
  EXPECT_EQ(std::u16string(credits_.GetCurrentLine()), u"one");
  Ticks(13);
  EXPECT_EQ(std::u16string(credits_.GetCurrentLine()), u"one");
  Ticks(1);
  EXPECT_EQ(std::u16string(credits_.GetCurrentLine()), u"two");
  EXPECT_TRUE(credits_.IsFirstPass());
  Ticks(14);
  EXPECT_EQ(std::u16string(credits_.GetCurrentLine()), u"three");
  EXPECT_FALSE(credits_.IsFirstPass());  // the list wrapped
  Ticks(14);
  EXPECT_EQ(std::u16string(credits_.GetCurrentLine()), u"one");
  // The normal text in its colour scrolled up over the background.
  EXPECT_GT(CountColour(RGB(46, 46, 46)), 0);
  EXPECT_GT(CountColour(kBlue), kWidth * kHeight / 2);
}

TEST_F(CreditStaticTest, ATabEndedLineIsABoldLevelOneHeadingWithoutTheTab) {
  Configure(u"Heading\t|x");
  ASSERT_TRUE(credits_.StartScrolling());
  Ticks(15);  // the heading starts
  Ticks(25);  // and has scrolled in whole
  EXPECT_EQ(credits_.GetColumnWidth(), TextWidth(u"Heading", 21, 700));
  const auto rows = RowsOf(RGB(255, 0, 0));
  ASSERT_GE(rows.first, 0);
  EXPECT_LE(rows.second - rows.first + 1, 21);
  EXPECT_GE(rows.second - rows.first + 1, 12);
  EXPECT_EQ(CountColour(RGB(46, 46, 46)), 0);
}

TEST_F(CreditStaticTest, APictureLineHoldsTheNextLineBackUntilItHasScrolledIn) {
  HBITMAP probe = LoadBitmapW(FwGetInstanceHandle(), kPicture);
  ASSERT_NE(probe, nullptr);
  BITMAP info{};
  GetObjectW(probe, sizeof info, &info);
  DeleteObject(probe);
  Configure((std::u16string(kPicture) + u"^|after").c_str());
  ASSERT_TRUE(credits_.StartScrolling());
  Ticks(15);  // the picture starts: its first row is in
  EXPECT_TRUE(credits_.IsShowingPicture());
  EXPECT_EQ(credits_.GetColumnWidth(), info.bmWidth);
  Ticks(info.bmHeight - 2);
  EXPECT_TRUE(credits_.IsShowingPicture());
  Ticks(1);
  EXPECT_FALSE(credits_.IsShowingPicture());
  EXPECT_TRUE(credits_.GetCurrentLine().IsEmpty());
  // A gap of one pixel less than the last text height (15 here) follows.
  Ticks(14);
  EXPECT_TRUE(credits_.GetCurrentLine().IsEmpty());
  Ticks(1);
  EXPECT_EQ(std::u16string(credits_.GetCurrentLine()), u"after");
}

TEST_F(CreditStaticTest, AMissingBitmapIsWrittenOutWithItsMarker) {
  Configure(u"#4999^");
  ASSERT_TRUE(credits_.StartScrolling());
  Ticks(15);
  EXPECT_FALSE(credits_.IsShowingPicture());
  EXPECT_EQ(credits_.GetColumnWidth(), TextWidth(u"#4999^", 0, 0, false));
}

TEST_F(CreditStaticTest, WideLinesAreCutAtTheClientWidth) {
  Configure(u"a line far too wide for a control of two hundred pixels, centred|x");
  ASSERT_TRUE(credits_.StartScrolling());
  Ticks(15);
  EXPECT_EQ(credits_.GetColumnWidth(), kWidth);
  // Only the first pass measures: a narrow line later changes nothing.
  credits_.SetCredits(u"x", u'|');
  Ticks(30);
  EXPECT_EQ(credits_.GetColumnWidth(), kWidth);
}

TEST_F(CreditStaticTest, TheStillPageShowsTheLinesFromTheTop) {
  Configure(u"Title\t|line");
  const auto red = RowsOf(RGB(255, 0, 0));
  const auto text = RowsOf(RGB(46, 46, 46));
  ASSERT_GE(red.first, 0);
  ASSERT_GE(text.first, 0);
  EXPECT_LT(red.second, 21);
  EXPECT_GE(text.first, red.second);
  EXPECT_LT(text.second, 21 + 14);
}

TEST_F(CreditStaticTest, BackgroundPictureLoadsWithAPaletteAndShowsAroundTheText) {
  EXPECT_FALSE(credits_.SetBkImage(u"#4999"));
  EXPECT_EQ(credits_.GetPalette(), nullptr);
  ASSERT_TRUE(credits_.SetBkImage(564));
  EXPECT_NE(credits_.GetPalette(), nullptr);
  credits_.SetTransparent(TRUE);
  Configure(u"Title\t");
  // No transparent grey is left: the picture shows through it, the
  // heading stays.
  EXPECT_EQ(CountColour(RGB(192, 192, 192)), 0);
  EXPECT_GT(CountColour(RGB(255, 0, 0)), 0);
  const COLORREF corner = ui.Pixel(credits_.m_hWnd, {kWidth - 1, kHeight - 1});
  EXPECT_NE(corner, kBlue);
  // Scrolling shows the same composition each tick.
  ASSERT_TRUE(credits_.StartScrolling());
  Ticks(40);
  EXPECT_EQ(CountColour(RGB(192, 192, 192)), 0);
  EXPECT_GT(CountColour(RGB(255, 0, 0)), 0);
}

}  // namespace credits_test
