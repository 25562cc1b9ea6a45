// The view combo helper with the program's own strings: the range message
// and the preset list as the program's string table gives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/chrome/toolbars/creader_viewcombohelper.h"
#include "app/core/resources/reader_resources.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace view_combo_texts_test {
namespace {

using Helper = CReader_ViewComboHelper;

std::u16string Str(const CKL_WideString& text) { return static_cast<const char16_t*>(text); }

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

TEST_F(ViewComboBoxTest, TheDialogModeNamesTheRangeForEveryValueItReplaces) {
  const struct {
    const char16_t* text;
    const char16_t* result;
    size_t boxes;
  } kCases[] = {
      {u"150", u"150", 0},   {u"12.5%", u"12.5", 0}, {u"1.5.5", u"1.5", 0}, {u"Fit Page", u"", 0},
      {u"7000", u"6400", 1}, {u"0", u"8.3", 1},      {u"abc", u"", 1},      {u"", u"", 1},
  };
  for (const auto& c : kCases) {
    const size_t before = plat::test::MessageBoxes(ui).size();
    if (c.boxes) plat::test::AnswerMessageBox(ui, {.class_name = u"#32770"}, IDOK);
    EXPECT_EQ(Str(Helper::ParseZoomText(c.text, Helper::kParseDialog)), c.result);
    EXPECT_EQ(plat::test::MessageBoxes(ui).size() - before, c.boxes)
        << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
  }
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
}  // namespace view_combo_texts_test
