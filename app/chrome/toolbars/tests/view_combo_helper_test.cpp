// The zoom vocabulary of the zoom boxes: percent texts of factors and the
// numbers read from typed texts in each mode.
#include <gtest/gtest.h>

#include <string>

#include "app/chrome/toolbars/creader_viewcombohelper.h"

namespace view_combo_helper_test {
namespace {

std::u16string Text(const CKL_WideString& s) {
  return std::u16string(static_cast<const char16_t*>(s), static_cast<size_t>(s.GetLength()));
}

TEST(ViewComboHelper, FormatPercentRoundsToFourDecimalsAndDropsZeros) {
  const struct {
    double factor;
    const char16_t* text;
  } cases[] = {{1.0, u"100%"},        {0.0833, u"8.33%"}, {0.6667, u"66.67%"},
               {0.123456, u"12.35%"}, {1.25, u"125%"},    {0.125, u"12.5%"},
               {2.0, u"200%"},        {64.0, u"6400%"},   {0.3333, u"33.33%"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Text(CReader_ViewComboHelper::FormatPercent(c.factor)), c.text) << c.factor;
  }
}

TEST(ViewComboHelper, ParseZoomTextReadsTheNumberTheModeAllows) {
  const struct {
    const char16_t* text;
    int32_t mode;
    const char16_t* result;
  } cases[] = {
      {u"150%", 1, u"150"},
      {u"12.5%", 1, u"12"},
      {u"12.5%", 2, u"12.5"},
      {u"12.5%", 3, u"12.5"},
      {u".5", 2, u""},
      {u"150%", 0, u""},
      {u"Fit Width", 2, u""},
      {u"Fit Visible", 2, u""},
      {u"Actual Size", 1, u""},
      {u"0", 2, u"8.3"},
      {u"7000", 2, u"6400"},
      {u"7000", 1, u"7000"},
      {u"5", 2, u"5"},
      {u"abc", 2, u""},
      {u"1.5.5", 2, u"1.5.5"},
      {u"12.x", 2, u"12"},
      {u"", 1, u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Text(CReader_ViewComboHelper::ParseZoomText(CKL_WideString(c.text), c.mode)),
              c.result)
        << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)) << " mode "
        << c.mode;
  }
}

}  // namespace
}  // namespace view_combo_helper_test
