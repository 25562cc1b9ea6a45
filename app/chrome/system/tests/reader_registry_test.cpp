// The registry utilities over the session's in-memory hives: the buffer
// limits of the reads, writes that make their keys, the tree delete and
// the administrator check without the system's account functions.
#include "app/chrome/system/reader_registry.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/settings/reg_api.h"
#include "platform/settings/settings_store.h"
#include "platform/system/win_constants.h"
#include "platform/testing/ui_session.h"

namespace {

using plat::test::UiSession;

std::u16string Text(const CKL_WideString& s) {
  return std::u16string(static_cast<const char16_t*>(s), static_cast<size_t>(s.GetLength()));
}

std::u16string Repeat(size_t count) { return std::u16string(count, u'x'); }

void SetText(const char16_t* key, const char16_t* name, const std::u16string& text) {
  HKEY handle = nullptr;
  ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, key, &handle), ERROR_SUCCESS);
  RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
  RegCloseKey(handle);
}

void SetBinary(const char16_t* key, const char16_t* name, DWORD type, size_t size) {
  HKEY handle = nullptr;
  ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, key, &handle), ERROR_SUCCESS);
  const std::string bytes(size, '\x07');
  RegSetValueExW(handle, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                 static_cast<DWORD>(size));
  RegCloseKey(handle);
}

bool KeyExists(HKEY root, const char16_t* key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(root, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
  RegCloseKey(handle);
  return true;
}

TEST(ReaderRegistry, ReadsStopAtTheirBufferSizes) {
  UiSession ui;
  const struct {
    size_t characters;
    bool whole;  // else empty
  } strings[] = {{0, true}, {1, true}, {129, true}, {130, false}, {200, false}};
  for (const auto& c : strings) {
    SCOPED_TRACE(c.characters);
    SetText(u"Software\\Limits", u"Text", Repeat(c.characters));
    EXPECT_EQ(Text(Reader_ReadRegistryString(HKEY_CURRENT_USER, u"Software\\Limits", u"Text")),
              c.whole ? Repeat(c.characters) : u"");
  }
  EXPECT_EQ(Text(Reader_ReadRegistryString(HKEY_CURRENT_USER, u"Software\\Limits", u"Missing")),
            u"");
  EXPECT_EQ(Text(Reader_ReadRegistryString(HKEY_CURRENT_USER, u"Software\\Nowhere", u"Text")), u"");

  const struct {
    DWORD type;
    size_t size;
    int32_t exists;
  } values[] = {{REG_BINARY, 0, 1},
                {REG_BINARY, 128, 1},
                {REG_BINARY, 129, 0},
                {REG_BINARY, 200, 0},
                {REG_DWORD, 4, 1}};
  for (const auto& c : values) {
    SCOPED_TRACE(c.size);
    SetBinary(u"Software\\Limits", u"Data", c.type, c.size);
    EXPECT_EQ(Reader_RegistryValueExists(HKEY_CURRENT_USER, u"Software\\Limits", u"Data"),
              c.exists);
  }
  EXPECT_EQ(Reader_RegistryValueExists(HKEY_CURRENT_USER, u"Software\\Limits", u"Missing"), 0);
}

TEST(ReaderRegistry, DwordsReadTheirFirstFourBytesAndZeroForAnythingElse) {
  UiSession ui;
  ASSERT_EQ(Reader_WriteRegistryDword(HKEY_CURRENT_USER, u"Software\\Numbers", u"Seven", 7), 1);
  ASSERT_EQ(Reader_WriteRegistryDword(HKEY_CURRENT_USER, u"Software\\Numbers", u"Zero", 0), 1);
  SetBinary(u"Software\\Numbers", u"Wide", REG_QWORD, 8);
  SetText(u"Software\\Numbers", u"Short", u"a");  // 4 bytes of text, type ignored
  const struct {
    const char16_t* name;
    uint32_t value;
  } cases[] = {{u"Seven", 7}, {u"Zero", 0}, {u"Missing", 0}, {u"Wide", 0}, {u"Short", 0x61}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    EXPECT_EQ(Reader_ReadRegistryDword(HKEY_CURRENT_USER, u"Software\\Numbers", c.name), c.value);
  }
  EXPECT_EQ(Reader_ReadRegistryDword(HKEY_CURRENT_USER, u"Software\\Nowhere", u"Seven"), 0u);
}

TEST(ReaderRegistry, WritesMakeTheKeysAboveThem) {
  UiSession ui;
  EXPECT_EQ(Reader_WriteRegistryString(HKEY_CURRENT_USER, u"Software\\A\\B\\C", u"Name", u"v"), 1);
  EXPECT_EQ(Text(Reader_ReadRegistryString(HKEY_CURRENT_USER, u"Software\\A\\B\\C", u"Name")),
            u"v");
  // Classes written through the merged view land in the user's classes.
  EXPECT_EQ(Reader_WriteRegistryString(HKEY_CLASSES_ROOT, u".sample", nullptr, u"Sample.Type"), 1);
  EXPECT_EQ(Text(Reader_ReadRegistryString(HKEY_CURRENT_USER, u"Software\\Classes\\.sample", u"")),
            u"Sample.Type");
  EXPECT_EQ(Reader_CreateRegistryKey(HKEY_LOCAL_MACHINE, u"Software\\Made\\Here"), 1);
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"Software\\Made\\Here"));
  // A root that cannot hold keys refuses at once.
  EXPECT_EQ(Reader_WriteRegistryDword(HKEY_PERFORMANCE_DATA, u"X", u"Y", 1), 0);

  EXPECT_EQ(Reader_DeleteRegistryValue(HKEY_CURRENT_USER, u"Software\\A\\B\\C", u"Name"), 1);
  EXPECT_EQ(Reader_DeleteRegistryValue(HKEY_CURRENT_USER, u"Software\\A\\B\\C", u"Name"), 0);
  EXPECT_EQ(Reader_DeleteRegistryValue(HKEY_CURRENT_USER, u"Software\\Nowhere", u"Name"), 0);
}

TEST(ReaderRegistry, TreesAreDeletedDepthFirstAndAMissingKeyFails) {
  UiSession ui;
  ASSERT_TRUE(ui.Settings().Load(plat::SettingsRoot::kCurrentUser,
                                 "[Software\\Tree]\n\"a\"=sz:\"1\"\n\"b\"=dword:00000002\n"
                                 "[Software\\Tree\\One]\n\"c\"=sz:\"3\"\n"
                                 "[Software\\Tree\\One\\Deep\\Deeper]\n\"d\"=sz:\"4\"\n"
                                 "[Software\\Tree\\Two]\n"
                                 "[Software\\Kept]\n\"e\"=sz:\"5\"\n"));
  EXPECT_EQ(Reader_DeleteRegistryTree(HKEY_CURRENT_USER, u"Software\\Tree"), 1);
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"Software\\Tree"));
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, u"Software\\Kept"));
  EXPECT_EQ(Reader_DeleteRegistryTree(HKEY_CURRENT_USER, u"Software\\Tree"), 0);

  ASSERT_EQ(Reader_WriteRegistryString(HKEY_CURRENT_USER, u"Software\\Again\\Sub", u"x", u"1"), 1);
  Reader_DeleteRegistryKey(HKEY_CURRENT_USER, u"Software\\Again");
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"Software\\Again"));
}

// Regression: a sub-key whose stored name starts with a NUL reads back as an
// empty name, which names the root the path is taken from: the delete went
// on from there through every other key of the hive.
TEST(ReaderRegistry, ASubKeyNamedEmptyEndsTheTreeDeleteAndTouchesNothingElse) {
  UiSession ui;
  ASSERT_TRUE(ui.Settings().Load(plat::SettingsRoot::kCurrentUser,
                                 std::string("[Software\\Kept]\n\"e\"=sz:\"5\"\n"
                                             "[Software\\Odd]\n[Software\\Odd\\") +
                                     '\0' + "x]\n"));
  EXPECT_EQ(Reader_DeleteRegistryTree(HKEY_CURRENT_USER, u"Software\\Odd"), 0);
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, u"Software\\Odd"));
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, u"Software\\Kept"));
  EXPECT_EQ(Text(Reader_ReadRegistryString(HKEY_CURRENT_USER, u"Software\\Kept", u"e")), u"5");
}

TEST(ReaderRegistry, EveryUserIsAnAdministratorWithoutTheAccountFunctions) {
  EXPECT_EQ(Reader_IsUserAdministrator(), 1);
}

}  // namespace
