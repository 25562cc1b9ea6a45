// The media pages' tables: trigger events, border widths, icon names,
// window types, menu items, player names and the split of pack texts.
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "media/pages/cma_addrenditionmenu.h"
#include "media/pages/cma_playbacklocationpage.h"
#include "media/pages/cma_playbacksettingspage.h"
#include "media/pages/creader_mediaappearancepage.h"
#include "media/pages/creader_mediapage.h"
#include "media/pages/creader_screensettingpage.h"
#include "media/pages/creader_soundsettingpage.h"
#include "pdf/document/cpdf_dictionary.h"

namespace pages_test {
namespace {

TEST(MediaPageTables, EventsMapToTheirTriggers) {
  // Mouse Up, Page Visible, Page Invisible, Page Enter, Page Exit, Mouse
  // Down, Mouse Enter, Mouse Exit, On Receive Focus, On Lose Focus.
  const int32_t expected[] = {3, 8, 9, 6, 7, 2, 0, 1, 4, 5};
  for (int32_t i = 0; i < 10; ++i)
    EXPECT_EQ(CReader_ScreenSettingPage::TriggerOfPosition(i), expected[i]) << i;
  EXPECT_EQ(CReader_ScreenSettingPage::TriggerOfPosition(-1), 3);
  EXPECT_EQ(CReader_ScreenSettingPage::TriggerOfPosition(10), 3);
}

TEST(MediaPageTables, WidthsAndWindowTypesRoundTrip) {
  // Thin, Medium, Thick, No border.
  const int32_t widths[] = {1, 2, 3, 0};
  for (int32_t entry = 0; entry < 4; ++entry) {
    EXPECT_EQ(CReader_MediaAppearancePage::WidthOfEntry(entry), widths[entry]);
    EXPECT_EQ(CReader_MediaAppearancePage::EntryOfWidth(widths[entry]), entry);
  }
  EXPECT_EQ(CReader_MediaAppearancePage::EntryOfWidth(7), -1);
  EXPECT_EQ(CReader_MediaAppearancePage::WidthOfEntry(4), -1);
  // In Document 3, Hidden 2, Floating 0, Full Screen 1; an unknown type
  // plays in the document.
  const int32_t types[] = {3, 2, 0, 1};
  for (int32_t entry = 0; entry < 4; ++entry) {
    EXPECT_EQ(CMA_PlaybackLocationPage::WindowTypeOfEntry(entry), types[entry]);
    EXPECT_EQ(CMA_PlaybackLocationPage::EntryOfWindowType(types[entry]), entry);
  }
  EXPECT_EQ(CMA_PlaybackLocationPage::EntryOfWindowType(9), 0);
}

TEST(MediaPageTables, SoundIconNames) {
  struct Case {
    const char* name;
    int32_t icon;
  } cases[] = {{"Ear", 0},     {"Mic", 1}, {"Microphone", 1}, {"Sound", 2},
               {"Speaker", 2}, {"ear", 2}, {nullptr, 2}};
  for (const Case& c : cases) {
    CPDF_Dictionary* dict = CPDF_Dictionary::Create();
    ASSERT_TRUE(dict);
    if (c.name) dict->PutName("Name", c.name);
    EXPECT_EQ(CReader_SoundSettingPage::IconOfName(dict), c.icon) << (c.name ? c.name : "none");
    dict->Release();
  }
  EXPECT_EQ(CReader_SoundSettingPage::IconOfName(nullptr), -1);
}

TEST(MediaPageTables, MenuItemsStandWhereTheyAreDrawn) {
  const RECT file = CMA_AddRenditionMenu::ItemRect(0, 100);
  const RECT url = CMA_AddRenditionMenu::ItemRect(1, 100);
  const RECT copy = CMA_AddRenditionMenu::ItemRect(2, 100);
  EXPECT_EQ(std::vector<LONG>({file.left, file.top, file.right, file.bottom}),
            std::vector<LONG>({10, 6, 120, 21}));
  EXPECT_EQ(std::vector<LONG>({url.left, url.top, url.right, url.bottom}),
            std::vector<LONG>({10, 27, 120, 42}));
  EXPECT_EQ(std::vector<LONG>({copy.left, copy.top, copy.right, copy.bottom}),
            std::vector<LONG>({10, 57, 120, 72}));
  const RECT none = CMA_AddRenditionMenu::ItemRect(-1, 100);
  EXPECT_EQ(none.right - none.left, 0);
}

TEST(MediaPageTables, PlayerNamesAndLines) {
  // Without the pack's texts no identifier has a name, and an empty name
  // has no identifier.
  EXPECT_TRUE(CMA_PlaybackSettingsPage::PlayerName(nullptr, "vnd.adobe.swname:ADBE_MCI").IsEmpty());
  EXPECT_TRUE(CMA_PlaybackSettingsPage::SoftwareOfName(nullptr, CKL_WideString()).IsEmpty());

  struct Case {
    const char16_t* text;
    size_t max;
    std::vector<std::u16string> lines;
  } cases[] = {
      {u"a\nb\nc", 64, {u"a", u"b", u"c"}},
      {u"a\n\nc\n", 64, {u"a", u"", u"c"}},
      {u"a\nb\nc", 2, {u"a", u"b"}},
      {u"", 64, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::u16string> got;
    for (const CKL_WideString& line : Media_SplitLines(CKL_WideString(c.text), c.max))
      got.emplace_back(static_cast<const char16_t*>(line));
    EXPECT_EQ(got, c.lines);
  }
}

}  // namespace
}  // namespace pages_test
