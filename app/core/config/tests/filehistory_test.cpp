#include "app/core/config/creader_filehistory.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/core/config/creader_settingsstore.h"
#include "app/core/config/tests/german_numbers.h"
#include "app/core/config/tests/settings_fixture.h"
#include "app/core/testing/app_test_text.h"

namespace filehistory_test {

namespace {

using config_test::SettingsTest;

constexpr const char16_t* kLastOpen = u"Preferences\\History\\LastOpen";

CReader_ViewState State(const char16_t* path, int32_t page, float scale = 1.5f) {
  CReader_ViewState state;
  state.x = 12.25f;
  state.y = -3.5f;
  state.path = path;
  state.page = page;
  state.scale = scale;
  state.zoomToMode = 2;
  state.facing = 1;
  state.mode = 3;
  return state;
}

// Every value a view state holds, to compare a state read back with the one
// remembered (the path as UTF-8).
auto Held(const CReader_ViewState& state) {
  return std::make_tuple(state.x, state.y, app_test::Utf8(state.path), state.page, state.scale,
                         state.zoomToMode, state.facing, state.mode);
}

std::string Stored(CReader_SettingsStore& store, int index, const char16_t* name) {
  CKL_WideString number;
  number.Format(u"%d", index);
  const CKL_WideString section = CKL_WideString(kLastOpen) + u"\\" + number;
  return app_test::Utf8(store.ReadString(section, name, u"<none>"));
}

std::vector<std::string> Files(const CReader_FileHistory& history) {
  std::vector<std::string> files;
  for (int i = 0; i < history.GetCount(); ++i)
    files.push_back(app_test::Utf8(history.GetAt(i).FileName));
  return files;
}

CReader_PanelState Panel(const char16_t* name, int32_t id) {
  CReader_PanelState panel;
  panel.name = name;
  panel.ID = id;
  panel.Count = 1;
  panel.IsVisible = 1;
  panel.MRUWidth = 200 + id;
  panel.RecentFrameAlignment = -1;
  return panel;
}

TEST_F(SettingsTest, HistorySavesTheMostRecentUpToTheMaximumAndKeepsAllInMemory) {
  CReader_SettingsStore store;
  CReader_FileHistory history(&store, 3);
  for (const char16_t* path : {u"/d/1.pdf", u"/d/2.pdf", u"/d/3.pdf", u"/d/4.pdf", u"/d/5.pdf"})
    history.Remember(State(path, 7), nullptr);

  EXPECT_EQ(store.CountSubsections(kLastOpen), 3);
  EXPECT_EQ(Stored(store, 1, u"FileName"), "/d/5.pdf");
  EXPECT_EQ(Stored(store, 3, u"FileName"), "/d/3.pdf");
  EXPECT_EQ(Stored(store, 1, u"PosX"), "12.250000");
  EXPECT_EQ(Stored(store, 1, u"PosY"), "-3.500000");
  EXPECT_EQ(Stored(store, 1, u"Page"), "7");
  EXPECT_EQ(Stored(store, 1, u"Scale"), "1.500000");
  EXPECT_EQ(Stored(store, 1, u"zoomToMode"), "2");
  EXPECT_EQ(Stored(store, 1, u"Facing"), "1");
  EXPECT_EQ(Stored(store, 1, u"Mode"), "3");

  // The oldest stays known for the run, and is gone for the next one.
  CReader_ViewState found;
  EXPECT_TRUE(history.Lookup(u"/d/1.pdf", &found));
  EXPECT_EQ(history.GetCount(), 5);
  CReader_FileHistory next(&store, 3);
  next.Load();
  EXPECT_EQ(Files(next), (std::vector<std::string>{"/d/5.pdf", "/d/4.pdf", "/d/3.pdf"}));
  EXPECT_FALSE(next.Lookup(u"/d/1.pdf", &found));
  ASSERT_TRUE(next.Lookup(u"/d/4.pdf", &found));
  EXPECT_EQ(Held(found), Held(State(u"/d/4.pdf", 7)));
}

TEST_F(SettingsTest, HistoryMovesARememberedFileToTheFrontAndTellsLetterCaseApart) {
  CReader_SettingsStore store;
  CReader_FileHistory history(&store, 200);
  history.Remember(State(u"/d/a.pdf", 1), nullptr);
  history.Remember(State(u"/d/b.pdf", 2), nullptr);
  history.Remember(State(u"/d/a.pdf", 9), nullptr);
  EXPECT_EQ(Files(history), (std::vector<std::string>{"/d/a.pdf", "/d/b.pdf"}));
  EXPECT_EQ(Stored(store, 1, u"Page"), "9");
  EXPECT_EQ(store.CountSubsections(kLastOpen), 2);

  history.Remember(State(u"/d/A.pdf", 4), nullptr);
  EXPECT_EQ(Files(history), (std::vector<std::string>{"/d/A.pdf", "/d/a.pdf", "/d/b.pdf"}));
  int index = -2;
  EXPECT_EQ(history.Find(u"/d/a.pdf", &index), &history.GetAt(1));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(history.Find(u"/D/A.PDF", &index), nullptr);
  EXPECT_EQ(index, -1);
  CReader_ViewState found;
  ASSERT_TRUE(history.Lookup(u"/d/a.pdf", &found));
  EXPECT_EQ(found.page, 9);
}

TEST_F(SettingsTest, HistoryKeepsTheFramesPanelsAsTheyAre) {
  CReader_SettingsStore store;
  CReader_FileHistory history(&store, 200);
  CReader_DockingState docking;
  docking.LeftWidth = 240;
  docking.BottomHeight = 120;
  docking.panels.push_back(Panel(u"Bookmarks", 1));
  docking.panels.push_back(Panel(u"Pages", 2));
  docking.panels[1].RectRecentFloat = CReader_PanelRect{10, 20, 310, 420};
  docking.panels[1].RectRecentDocked = CReader_PanelRect{0, 0, 240, 600};
  history.Remember(State(u"/d/a.pdf", 1), &docking);

  const CKL_WideString panels = u"Preferences\\History\\LastOpen\\1\\Panels";
  EXPECT_EQ(store.ReadInt(panels, u"LeftWidth", 0), 240u);
  EXPECT_EQ(store.ReadInt(panels, u"BottomHeight", 0), 120u);
  EXPECT_EQ(store.CountSubsections(panels), 2);
  const CKL_WideString pages = panels + u"\\Pages";
  EXPECT_EQ(store.ReadInt(pages, u"ID", 0), 2u);
  EXPECT_EQ(store.ReadInt(pages, u"MRUWidth", 0), 202u);
  EXPECT_EQ(store.ReadInt(pages, u"RecentFrameAlignment", 0), 0xFFFFFFFFu);
  uint8_t* data = nullptr;
  uint32_t size = 0;
  ASSERT_TRUE(store.ReadBinary(pages, u"RectRecentFloat", &data, &size));
  EXPECT_EQ(size, 16u);
  delete[] data;
  EXPECT_FALSE(store.ReadBinary(panels + u"\\Bookmarks", u"RectRecentFloat", &data, &size));

  CReader_FileHistory next(&store, 200);
  next.Load();
  ASSERT_EQ(next.GetCount(), 1);
  const CReader_FileHistoryEntry& entry = next.GetAt(0);
  ASSERT_EQ(entry.Panels.size(), 2u);
  EXPECT_EQ(entry.LeftWidth, 240);
  EXPECT_EQ(entry.BottomHeight, 120);
  EXPECT_EQ(app_test::Utf8(entry.Panels[1].name), "Pages");
  ASSERT_TRUE(entry.Panels[1].RectRecentFloat.has_value());
  EXPECT_EQ(entry.Panels[1].RectRecentFloat->right, 310);
  EXPECT_EQ(entry.Panels[1].RectRecentDocked->bottom, 600);
  EXPECT_FALSE(entry.Panels[0].RectRecentFloat.has_value());
  EXPECT_EQ(entry.Panels[0].RecentFrameAlignment, -1);

  // A later state with one panel leaves one; none from the frame keeps them.
  docking.panels.erase(docking.panels.begin());
  history.Remember(State(u"/d/a.pdf", 2), &docking);
  EXPECT_EQ(store.CountSubsections(panels), 1);
  EXPECT_EQ(app_test::Utf8(store.SubsectionNameAt(panels, 0)), "Pages");
  history.Remember(State(u"/d/a.pdf", 3), nullptr);
  EXPECT_EQ(store.CountSubsections(panels), 1);
}

TEST_F(SettingsTest, HistoryLoadSkipsEntriesWithoutAFileAndOddValues) {
  const std::string key = "[Software\\Tanvik\\Pagory\\Preferences\\History\\LastOpen";
  LoadUserHive(config_test::kHistoryHivePrefix + key + "]\n" + key +
               "\\1]\n\"FileName\"=sz:\"/d/one.pdf\"\n\"Page\"=sz:\"4\"\n" + key +
               "\\2]\n\"FileName\"=sz:\"\"\n" + key + "\\3]\n\"FileName\"=sz:\"/d/three.pdf\"\n" +
               key + "\\3\\Panels]\n" + key +
               "\\3\\Panels\\Odd]\n\"RectRecentFloat\"=hex:01,02,03\n\"ID\"=hex:07,00,00,00,00\n" +
               key + "\\4]\n\"FileName\"=sz:\"/d/four.pdf\"\n" + key +
               "\\9]\n\"FileName\"=sz:\"/d/nine.pdf\"\n");
  CReader_SettingsStore store;
  CReader_FileHistory history(&store, 4);
  history.Load();
  // Five sub-keys, at most four read by name: "1" to "4", "2" skipped.
  EXPECT_EQ(Files(history),
            (std::vector<std::string>{"/d/one.pdf", "/d/three.pdf", "/d/four.pdf"}));
  const CReader_FileHistoryEntry& three = history.GetAt(1);
  EXPECT_EQ(app_test::Utf8(three.PosX), "0");
  ASSERT_EQ(three.Panels.size(), 1u);
  EXPECT_FALSE(three.Panels[0].RectRecentFloat.has_value());
  EXPECT_EQ(three.Panels[0].ID, 0);
  CReader_ViewState found;
  ASSERT_TRUE(history.Lookup(u"/d/one.pdf", &found));
  EXPECT_EQ(found.page, 4);
  EXPECT_EQ(found.scale, 0.0f);

  CReader_FileHistory none(&store, 0);
  none.Load();
  EXPECT_EQ(none.GetCount(), 0);
  none.Save();
  EXPECT_EQ(store.CountSubsections(kLastOpen), 0);
}

TEST_F(SettingsTest, HistoryNumbersKeepThePointUnderAGermanLocale) {
  std::string scale;
  CReader_ViewState found;
  {
    config_test::GermanNumbers german;
    if (!german.IsActive()) GTEST_SKIP() << "no German locale could be made";
    CReader_SettingsStore store;
    CReader_FileHistory history(&store, 10);
    history.Remember(State(u"/d/a.pdf", 1), nullptr);
    scale = Stored(store, 1, u"Scale");
    CReader_FileHistory next(&store, 10);
    next.Load();
    next.Lookup(u"/d/a.pdf", &found);
  }
  EXPECT_EQ(scale, "1.500000");
  EXPECT_EQ(found.scale, 1.5f);
  EXPECT_EQ(found.x, 12.25f);
}

}  // namespace

}  // namespace filehistory_test
