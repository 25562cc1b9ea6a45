#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/core/config/tests/settings_fixture.h"
#include "app/core/testing/app_test_text.h"

namespace lastsession_test {

namespace {

using config_test::SettingsTest;

constexpr const char16_t* kLastSession = u"Preferences\\History\\LastSession";

CReader_SessionEntry Entry(const char16_t* path, int32_t ordinal) {
  CReader_SessionEntry entry;
  entry.left = 36.5f;
  entry.top = 700.25f;
  entry.path = path;
  entry.page = 2;
  entry.zoom = 1.5f;
  entry.zoomMode = 4;
  entry.facing = 7;
  entry.showMode = 3;
  entry.ordinal = ordinal;
  return entry;
}

CKL_WideString Sub(const char16_t* name) { return CKL_WideString(kLastSession) + u"\\" + name; }

float StoredFloat(CReader_SettingsStore& store, const char16_t* sub, const char16_t* name) {
  uint8_t* data = nullptr;
  uint32_t size = 0;
  float value = -1;
  if (store.ReadBinary(Sub(sub), name, &data, &size) && size == 4) std::memcpy(&value, data, 4);
  delete[] data;
  return value;
}

TEST_F(SettingsTest, LastSessionRoundTripsAndIsFreedBySaving) {
  CReader_SettingsStore store;
  CReader_Preferences prefs;
  prefs.bLastSession = 1;
  prefs.Active = u"/d/b.pdf";
  prefs.SessionEntries = {Entry(u"/d/a.pdf", 1), Entry(u"/d/b.pdf", 2), Entry(u"", 0)};
  prefs.SaveHistory(&store);
  EXPECT_TRUE(prefs.SessionEntries.empty());

  EXPECT_EQ(app_test::Utf8(store.ReadString(kLastSession, u"Active", u"")), "/d/b.pdf");
  EXPECT_EQ(store.CountSubsections(kLastSession), 3);
  EXPECT_EQ(app_test::Utf8(store.SubsectionNameAt(kLastSession, 0)), "0000");
  EXPECT_EQ(store.CountValues(Sub(u"0000")), 0);
  EXPECT_EQ(StoredFloat(store, u"0001", u"Left"), 36.5f);
  EXPECT_EQ(StoredFloat(store, u"0001", u"Top"), 700.25f);
  EXPECT_EQ(StoredFloat(store, u"0002", u"ZoomScale"), 1.5f);
  EXPECT_EQ(store.ReadInt(Sub(u"0002"), u"Facing", 9), 1u);
  EXPECT_EQ(store.ReadInt(Sub(u"0002"), u"ShowMode", 9), 3u);

  CReader_Preferences next;
  next.Load(&store, nullptr);
  ASSERT_EQ(next.SessionEntries.size(), 3u);
  EXPECT_EQ(app_test::Utf8(next.Active), "/d/b.pdf");
  // The entry without values comes first and reads as zeros.
  EXPECT_TRUE(next.SessionEntries[0].path.IsEmpty());
  EXPECT_EQ(next.SessionEntries[0].zoom, 0.0f);
  const CReader_SessionEntry& b = next.SessionEntries[2];
  EXPECT_EQ(app_test::Utf8(b.path), "/d/b.pdf");
  EXPECT_EQ(b.left, 36.5f);
  EXPECT_EQ(b.top, 700.25f);
  EXPECT_EQ(b.page, 2);
  EXPECT_EQ(b.zoom, 1.5f);
  EXPECT_EQ(b.zoomMode, 4);
  EXPECT_EQ(b.facing, 1);
  EXPECT_EQ(b.showMode, 3);

  // Once the restore has freed the list, a save clears the stored session.
  next.SessionEntries.clear();
  next.Save(&store);
  EXPECT_EQ(store.CountSubsections(kLastSession), 0);
  EXPECT_EQ(store.CountValues(kLastSession), 0);
}

TEST_F(SettingsTest, LastSessionIsNeitherReadNorKeptWhenSwitchedOff) {
  const std::string key = "[Software\\Tanvik\\Pagory\\Preferences\\History\\LastSession";
  LoadUserHive(config_test::kHistoryHivePrefix + key + "]\n\"Active\"=sz:\"/d/a.pdf\"\n" + key +
               "\\0001]\n\"FileName\"=sz:\"/d/a.pdf\"\n");
  CReader_SettingsStore store;
  CReader_Preferences prefs;
  prefs.Load(&store, nullptr);
  EXPECT_TRUE(prefs.SessionEntries.empty());
  EXPECT_TRUE(prefs.Active.IsEmpty());

  prefs.SessionEntries = {Entry(u"/d/a.pdf", 1)};
  prefs.SaveHistory(&store);
  EXPECT_TRUE(prefs.SessionEntries.empty());
  EXPECT_EQ(store.CountSubsections(kLastSession), 0);
}

TEST_F(SettingsTest, LastSessionValuesOfAnotherSizeReadAsZero) {
  const std::string key = "[Software\\Tanvik\\Pagory\\Preferences\\History\\LastSession";
  LoadUserHive(config_test::kHistoryHivePrefix +
               "[Software\\Tanvik\\Pagory\\Preferences\\History\\Options]\n"
               "\"bLastSession\"=sz:\"1\"\n" +
               key + "]\n" + key +
               "\\0001]\n\"FileName\"=sz:\"/d/a.pdf\"\n\"Left\"=hex:00,00,c0\n"
               "\"Top\"=hex:00,00,c0,3f,00\n\"ZoomScale\"=hex:00,00,c0,3f\n");
  CReader_SettingsStore store;
  CReader_Preferences prefs;
  prefs.Load(&store, nullptr);
  ASSERT_EQ(prefs.SessionEntries.size(), 1u);
  const CReader_SessionEntry& entry = prefs.SessionEntries[0];
  EXPECT_EQ(entry.left, 0.0f);
  EXPECT_EQ(entry.top, 0.0f);
  EXPECT_EQ(entry.zoom, 1.5f);
  EXPECT_EQ(app_test::Utf8(entry.path), "/d/a.pdf");
}

}  // namespace

}  // namespace lastsession_test
