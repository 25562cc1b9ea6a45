#include "app/core/config/creader_settingsstore.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "app/core/config/tests/settings_fixture.h"
#include "app/core/testing/app_test_text.h"
#include "platform/settings/reg_api.h"

namespace {

using config_test::SettingsTest;

constexpr char kBase[] = "[Software\\Tanvik\\Pagory";

// Makes each section, in this order, by writing a value "v" of 1 into it.
void MakeSections(CReader_SettingsStore& store, std::initializer_list<const char16_t*> sections) {
  for (const char16_t* section : sections) EXPECT_TRUE(store.WriteInt(section, u"v", 1));
}

TEST_F(SettingsTest, ReadsIgnoreTheStoredTypeAndFallBackToDefaults) {
  LoadUserHive(std::string(kBase) +
               "\\S]\n"
               "\"one\"=sz:\"A\"\n"
               "\"long\"=sz:\"AB\"\n"
               "\"dword\"=dword:00000007\n"
               "\"two\"=hex:01,02\n"
               "\"bytes\"=hex:41,00,42,00\n"
               "\"unterminated\"=hex(1):41,00,42,00\n"
               "\"odd\"=hex(1):41,00,42\n"
               "\"empty\"=sz:\"\"\n");
  CReader_SettingsStore store;
  struct IntCase {
    const char16_t* name;
    uint32_t expected;
  } ints[] = {
      {u"one", u'A'},    // a one-character text is four bytes
      {u"long", 99},     // longer than four bytes: the default
      {u"dword", 7},     //
      {u"two", 0x0201},  // shorter values fill the low bytes
      {u"missing", 99},  //
  };
  for (const IntCase& c : ints) {
    EXPECT_EQ(store.ReadInt(u"S", c.name, 99), c.expected) << app_test::Utf8(c.name);
  }
  EXPECT_EQ(store.ReadInt(u"NoSection", u"one", 5), 5u);

  struct TextCase {
    const char16_t* name;
    const char* expected;
  } texts[] = {
      {u"long", "AB"},  {u"bytes", "AB"}, {u"unterminated", "AB"}, {u"odd", "AB"},
      {u"dword", "\a"}, {u"empty", ""},   {u"missing", "dflt"},
  };
  for (const TextCase& c : texts) {
    EXPECT_EQ(app_test::Utf8(store.ReadString(u"S", c.name, u"dflt")), c.expected)
        << app_test::Utf8(c.name);
  }
}

TEST_F(SettingsTest, WritersStoreTheirTypesAndNullTextDeletes) {
  CReader_SettingsStore store;
  EXPECT_TRUE(store.WriteInt(u"W", u"i", 0x01020304));
  const uint8_t bytes[] = {9, 8, 7};
  EXPECT_TRUE(store.WriteBinary(u"W", u"b", bytes, 3));
  EXPECT_TRUE(store.WriteString(u"W", u"s", u"text"));
  EXPECT_EQ(UserHive(), std::string(config_test::kHivePrefix) + kBase +
                            "\\W]\n"
                            "\"i\"=dword:01020304\n"
                            "\"b\"=hex:09,08,07\n"
                            "\"s\"=sz:\"text\"\n");
  uint8_t* read = nullptr;
  uint32_t size = 0;
  ASSERT_TRUE(store.ReadBinary(u"W", u"b", &read, &size));
  const std::unique_ptr<uint8_t[]> owned(read);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(read[2], 7);
  EXPECT_FALSE(store.ReadBinary(u"W", u"missing", &read, &size));
  EXPECT_EQ(read, nullptr);
  EXPECT_EQ(size, 0u);

  EXPECT_TRUE(store.WriteString(u"W", u"s", nullptr));
  EXPECT_EQ(app_test::Utf8(store.ReadString(u"W", u"s", u"gone")), "gone");
  EXPECT_FALSE(store.WriteString(u"W", u"s", nullptr));  // nothing left to delete
  EXPECT_FALSE(store.WriteKeyDWord(nullptr, u"x", 1));
  EXPECT_FALSE(store.WriteKeyString(nullptr, u"x", u"y"));
}

TEST_F(SettingsTest, CountersAndReadersDoNotCreateSections) {
  CReader_SettingsStore store;
  EXPECT_EQ(store.CountValues(u"Missing"), 0);
  EXPECT_EQ(store.CountSubsections(u"Missing"), 0);
  EXPECT_EQ(store.ReadInt(u"Missing", u"v", 3), 3u);
  EXPECT_EQ(store.DeleteValue(u"Missing", u"v"), 0);
  EXPECT_EQ(UserHive().find("Missing"), std::string::npos);
  EXPECT_TRUE(store.WriteInt(u"Missing\\Deeper", u"v", 1));
  EXPECT_EQ(store.CountValues(u"Missing\\Deeper"), 1);
  EXPECT_EQ(store.CountSubsections(u"Missing"), 1);
  EXPECT_EQ(store.DeleteValue(u"Missing\\Deeper", u"absent"), ERROR_FILE_NOT_FOUND);
}

TEST_F(SettingsTest, NamesPastTheCountGiveTheLastName) {
  CReader_SettingsStore store;
  store.WriteInt(u"E", u"first", 1);
  store.WriteInt(u"E", u"second", 2);
  MakeSections(store, {u"E\\b", u"E\\a"});
  const struct {
    int index;
    const char* value;
    const char* subsection;
  } cases[] = {{0, "first", "a"}, {1, "second", "b"}, {2, "second", "b"}, {50, "second", "b"}};
  for (const auto& c : cases) {
    EXPECT_EQ(app_test::Utf8(store.ValueNameAt(u"E", c.index)), c.value) << c.index;
    EXPECT_EQ(app_test::Utf8(store.SubsectionNameAt(u"E", c.index)), c.subsection) << c.index;
  }
  EXPECT_EQ(app_test::Utf8(store.ValueNameAt(u"E\\a\\none", 0)), "");
  MakeSections(store, {u"Empty\\x"});
  EXPECT_EQ(app_test::Utf8(store.ValueNameAt(u"Empty", 3)), "");
}

TEST_F(SettingsTest, DeleteSectionRemovesNestedTrees) {
  CReader_SettingsStore store;
  MakeSections(
      store, {u"Top", u"Top\\Mid", u"Top\\Mid\\Leaf", u"Top\\Mid\\Leaf2", u"Top\\Other", u"Keep"});
  EXPECT_TRUE(store.DeleteSection(u"Top"));
  EXPECT_EQ(UserHive(),
            std::string(config_test::kHivePrefix) + kBase + "\\Keep]\n\"v\"=dword:00000001\n");
  EXPECT_FALSE(store.DeleteSection(u"Top"));
}

// Regression: a sub-key stored with a leading NUL reads back with an empty
// name, which opens its parent again; the delete recursed until the stack
// ran out. Such a section now stays, and the rest of the hive with it.
TEST_F(SettingsTest, DeleteSectionStopsAtASubKeyWhoseNameReadsEmpty) {
  LoadUserHive(std::string(config_test::kHivePrefix) + kBase + "\\Keep]\n\"v\"=dword:00000001\n" +
               kBase + "\\Top\\" + '\0' + "0]\n");
  CReader_SettingsStore store;
  EXPECT_FALSE(store.DeleteSection(u"Top"));
  EXPECT_EQ(store.ReadInt(u"Keep", u"v", 0), 1);
  EXPECT_EQ(store.CountSubsections(u"Top"), 1);
}

TEST_F(SettingsTest, OpenSectionCreatesAndKeyOperationsUseIt) {
  CReader_SettingsStore store;
  HKEY key = store.OpenSection(u"K\\L");
  ASSERT_NE(key, nullptr);
  EXPECT_TRUE(store.WriteKeyDWord(key, u"d", 5));
  EXPECT_TRUE(store.WriteKeyString(key, u"s", u"x"));
  EXPECT_EQ(store.ReadKeyDWord(key, u"d", 0), 5u);
  EXPECT_EQ(app_test::Utf8(store.ReadKeyString(key, u"s", u"")), "x");
  EXPECT_EQ(app_test::Utf8(store.ValueNameAtKey(key, 1)), "s");
  store.CloseKey(key);
  EXPECT_EQ(store.CountValues(u"K\\L"), 2);
}

TEST(SettingsStoreNames, LocationNeedsTheApplicationsNames) {
  auto hives = plat::SettingsStore::CreateInMemory();
  plat::SettingsStore::SetCurrent(hives.get());
  {
    CReader_SettingsStore store;
    EXPECT_EQ(app_test::Utf8(store.GetLocation()), "");
    EXPECT_FALSE(store.WriteInt(u"S", u"v", 1));
    EXPECT_EQ(store.ReadInt(u"S", u"v", 4), 4u);
    FwApp app(u"Pagory");
    EXPECT_EQ(app_test::Utf8(store.GetLocation()), "");  // the registry key is not set yet
    app.SetRegistryKey(u"Tanvik");
    EXPECT_EQ(app_test::Utf8(store.GetLocation()), "HKEY_CURRENT_USER\\Software\\Tanvik\\Pagory");
    EXPECT_TRUE(store.WriteInt(u"S", u"v", 1));
  }
  plat::SettingsStore::SetCurrent(nullptr);
}

}  // namespace
