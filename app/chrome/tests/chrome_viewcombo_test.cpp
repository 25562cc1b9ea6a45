// The zoom and page-number box texts: percent texts, typed zoom texts in
// every mode, page texts and the filled zoom combo box.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "app/chrome/toolbars/creader_viewcombohelper.h"
#include "app/core/resources/reader_resources.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace chrome_viewcombo_test {
namespace {

using Helper = CReader_ViewComboHelper;

std::u16string Str(const CKL_WideString& text) { return static_cast<const char16_t*>(text); }

TEST(ViewComboHelper, FormatPercentRoundsHalfUpToFourDecimals) {
  const struct {
    double factor;
    const char16_t* text;
  } kCases[] = {
      {1, u"100%"},        {0.0833, u"8.33%"}, {0.6667, u"66.67%"}, {0.123456, u"12.35%"},
      {1.25, u"125%"},     {2, u"200%"},       {0.125, u"12.5%"},   {64, u"6400%"},
      {0.3333, u"33.33%"}, {0.000049, u"0%"},  {0.00005, u"0.01%"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Str(Helper::FormatPercent(c.factor)), c.text) << c.factor;
}

TEST(ViewComboHelper, NumbersAreTrimmedAndAlwaysUseAPoint) {
  EXPECT_EQ(Str(Helper::FormatNumber(100)), u"100");
  EXPECT_EQ(Str(Helper::FormatNumber(12.5)), u"12.5");
  EXPECT_EQ(Str(Helper::TrimZeros(u"100.000000")), u"100");
  EXPECT_EQ(Str(Helper::TrimZeros(u"12.500000")), u"12.5");
  EXPECT_EQ(Str(Helper::TrimZeros(u"100")), u"100");  // no point: the zeros are digits
  EXPECT_EQ(Str(Helper::FormatPercent(std::numeric_limits<double>::quiet_NaN())), u"0%");
}

TEST(ViewComboHelper, ParseZoomTextInEveryMode) {
  const struct {
    const char16_t* text;
    int32_t mode;
    const char16_t* result;
  } kCases[] = {
      {u"150", 0, u""},
      {u"150%", 1, u"150"},
      {u"12.5%", 2, u"12.5"},
      {u"12.5%", 3, u"12.5"},
      {u"12.5%", 1, u"12"},
      {u".5", 2, u""},
      {u"Fit Width", 2, u""},
      {u"Fit Visible", 2, u""},
      {u"Actual Size", 3, u""},
      {u"0", 2, u"8.3"},
      {u"7000", 2, u"6400"},
      {u"7000", 1, u"7000"},
      {u"5", 2, u"5"},
      {u"abc", 2, u""},
      {u"1.5.5", 2, u"1.5.5"},
      {u"12.", 2, u"12"},
      {u"0", 1, u"0"},
      {u"7000", 3, u"7000"},
      {u"99999999999999999999999999999999999999999999999999999999999999999999999999999999"
       u"99999999999999999999999999999999999999999999999999999999999999999999999999999999"
       u"99999999999999999999999999999999999999999999999999999999999999999999999999999999"
       u"99999999999999999999999999999999999999999999999999999999999999999999999999999999",
       2, u"6400"},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(Str(Helper::ParseZoomText(c.text, c.mode)), c.result)
        << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)) << " mode "
        << c.mode;
}

TEST(ViewComboHelper, PageTexts) {
  EXPECT_EQ(Str(Helper::FormatPageOfCount(0, 12)), u"1 / 12");
  EXPECT_EQ(Str(Helper::FormatPageOfCount(0, 1)), u"1 / 1");
  EXPECT_EQ(Str(Helper::JoinPageText(2, u"3")), u"3 / 3");
}

class ViewComboBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { Reader_RegisterProgramResources(); }
  plat::test::UiSession ui;
};

TEST_F(ViewComboBoxTest, UnusableTextInModeThreeShowsTheRange) {
  plat::test::AnswerMessageBox(ui, {.class_name = u"#32770"}, IDOK);
  EXPECT_EQ(Str(Helper::ParseZoomText(u"abc", Helper::kParseWithMessage)), u"");
  std::vector<plat::MessageBoxRecord> boxes = plat::test::MessageBoxes(ui);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            u"The value of the magnification must be 'Actual Size','Fit Page','Fit Width',or it "
            u"must be a value between 8.33% and 6400%.");
  EXPECT_EQ(boxes[0].style & 0xF0, 0x40u);
  // Mode 2 refuses the same text silently.
  EXPECT_EQ(Str(Helper::ParseZoomText(u"abc", Helper::kParseReplace)), u"");
  EXPECT_EQ(plat::test::MessageBoxes(ui).size(), 1u);
}

std::vector<std::u16string> ComboItems(HWND combo) {
  std::vector<std::u16string> items;
  const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    char16_t buffer[64] = {};
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
    items.push_back(buffer);
  }
  return items;
}

TEST_F(ViewComboBoxTest, FillComboWithAndWithoutPresets) {
  HWND combo = CreateWindowExW(0, u"COMBOBOX", u"", WS_POPUP | CBS_DROPDOWN, 0, 0, 100, 200,
                               nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(combo, nullptr);
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"old"));
  Helper::FillCombo(combo, true);
  std::vector<std::u16string> items = ComboItems(combo);
  const std::vector<std::u16string> expected = {
      u"Actual Size", u"Fit Page", u"Fit Width", u"Fit Visible", u"8.33%", u"12.5%",
      u"25%",         u"33.33%",   u"50%",       u"66.67%",      u"75%",   u"100%",
      u"125%",        u"150%",     u"200%",      u"300%",        u"400%",  u"600%",
      u"800%",        u"1200%",    u"1600%",     u"3200%",       u"6400%"};
  EXPECT_EQ(items, expected);
  Helper::FillCombo(combo, false);
  items = ComboItems(combo);
  EXPECT_EQ(items, std::vector<std::u16string>(expected.begin() + 4, expected.end()));
  DestroyWindow(combo);
}

}  // namespace
}  // namespace chrome_viewcombo_test
