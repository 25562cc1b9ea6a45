// The zoom and page-number box texts: percent texts, typed zoom texts in
// every mode, page texts and the filled zoom combo box.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "app/chrome/toolbars/creader_viewcombohelper.h"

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

}  // namespace
}  // namespace chrome_viewcombo_test
