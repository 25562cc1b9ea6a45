#include "platform/settings/reg_api.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/settings/internal/hive_read.h"
#include "platform/settings/settings_store.h"

namespace reg_api_test {

namespace {

// Installs an in-memory store for one test.
class MemoryStore {
 public:
  MemoryStore() : store_(plat::SettingsStore::CreateInMemory()) {
    plat::SettingsStore::SetCurrent(store_.get());
  }
  ~MemoryStore() { plat::SettingsStore::SetCurrent(nullptr); }
  plat::SettingsStore& store() { return *store_; }

 private:
  std::unique_ptr<plat::SettingsStore> store_;
};

std::string TempFolder() {
  char templ[] = "/tmp/plat-settings-XXXXXX";
  return mkdtemp(templ);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

LONG SetString(HKEY key, const char16_t* name, const std::u16string& text) {
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>((text.size() + 1) * 2));
}

LONG SetDword(HKEY key, const char16_t* name, DWORD value) {
  return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
}

TEST(Registry, KeysOpenCreateAndCloseAsWin32) {
  MemoryStore scope;
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Tanvik\\Pagory", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  HKEY again = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\tanvik\\PAGORY\\", 0, nullptr, 0,
                            KEY_READ, nullptr, &again, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  HKEY missing = reinterpret_cast<HKEY>(1);
  EXPECT_EQ(RegOpenKeyExW(key, u"Preferences", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(missing, nullptr);
  // Asking does not create: the section is still missing.
  EXPECT_EQ(RegOpenKeyExW(key, u"Preferences", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegOpenKeyExW(key, u"\\Preferences", 0, KEY_READ, &missing), ERROR_BAD_PATHNAME);
  EXPECT_EQ(RegCreateKeyExW(key, std::u16string(256, u'k').c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &missing, nullptr),
            ERROR_INVALID_PARAMETER);
  // A key opened for reading refuses writes.
  EXPECT_EQ(SetDword(again, u"x", 1), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCloseKey(again), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(again), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
}

TEST(Registry, ValuesFollowWin32BufferRules) {
  MemoryStore scope;
  HKEY key;
  ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, u"Software\\Test", &key), ERROR_SUCCESS);
  ASSERT_EQ(SetString(key, u"Text", u"abc"), ERROR_SUCCESS);
  ASSERT_EQ(SetDword(key, u"Number", 0x01020304), ERROR_SUCCESS);
  ASSERT_EQ(SetString(key, u"One", u"A"), ERROR_SUCCESS);
  const BYTE raw[] = {'x', 0, 'y'};  // odd size, no terminator
  ASSERT_EQ(RegSetValueExW(key, u"Raw", 0, REG_SZ, raw, 3), ERROR_SUCCESS);
  ASSERT_EQ(SetString(key, nullptr, u"default"), ERROR_SUCCESS);

  struct Case {
    const char16_t* name;
    DWORD buffer;  // bytes offered; ~0 for a size-only call
    LONG result;
    DWORD size_after;
  };
  const Case cases[] = {
      {u"Text", ~0u, ERROR_SUCCESS, 8},
      {u"Text", 8, ERROR_SUCCESS, 8},
      {u"Text", 7, ERROR_MORE_DATA, 8},
      {u"Text", 0, ERROR_MORE_DATA, 8},
      {u"TEXT", 8, ERROR_SUCCESS, 8},
      {u"Number", 4, ERROR_SUCCESS, 4},
      {u"Raw", 3, ERROR_SUCCESS, 3},
      {u"", 16, ERROR_SUCCESS, 16},
      {u"Missing", 8, ERROR_FILE_NOT_FOUND, 8},
  };
  for (const Case& c : cases) {
    BYTE buffer[64];
    DWORD size = c.buffer == ~0u ? 0 : c.buffer;
    DWORD type = 0;
    const LONG r =
        RegQueryValueExW(key, c.name, nullptr, &type, c.buffer == ~0u ? nullptr : buffer, &size);
    EXPECT_EQ(r, c.result) << std::string(c.name,
                                          c.name + std::char_traits<char16_t>::length(c.name));
    EXPECT_EQ(size, c.size_after);
  }
  // The program reads a number from the first four bytes of any short value:
  // a one-character text is four bytes.
  DWORD number = 0, size = sizeof(number);
  EXPECT_EQ(
      RegQueryValueExW(key, u"One", nullptr, nullptr, reinterpret_cast<LPBYTE>(&number), &size),
      ERROR_SUCCESS);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(number, 0x41u);
  // RegGetValueW adds the missing terminator and filters types.
  WCHAR text[8];
  DWORD bytes = sizeof(text);
  EXPECT_EQ(RegGetValueW(key, nullptr, u"Raw", RRF_RT_REG_SZ, nullptr, text, &bytes),
            ERROR_SUCCESS);
  EXPECT_EQ(bytes, 6u);
  EXPECT_EQ(std::u16string(text), u"xy");
  bytes = sizeof(text);
  EXPECT_EQ(RegGetValueW(key, nullptr, u"Number", RRF_RT_REG_SZ, nullptr, text, &bytes),
            ERROR_UNSUPPORTED_TYPE);
  DWORD got = 0;
  bytes = 4;
  EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, u"Software\\Test", u"Number", RRF_RT_DWORD, nullptr,
                         &got, &bytes),
            ERROR_SUCCESS);
  EXPECT_EQ(got, 0x01020304u);
  // The old forms: the default value through a subkey.
  ASSERT_EQ(RegSetValueW(key, u"Sub", REG_SZ, u"value", 0), ERROR_SUCCESS);
  WCHAR old[16];
  LONG old_size = sizeof(old);
  EXPECT_EQ(RegQueryValueW(key, u"Sub", old, &old_size), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(old), u"value");
  EXPECT_EQ(old_size, 12);
  EXPECT_EQ(RegDeleteValueW(key, u"text"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueW(key, u"text"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

TEST(Registry, EnumerationInfoAndDeletion) {
  MemoryStore scope;
  HKEY key;
  ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, u"Software\\Enum", &key), ERROR_SUCCESS);
  for (const char16_t* name : {u"zeta", u"Alpha", u"beta"}) {
    HKEY child;
    ASSERT_EQ(RegCreateKeyW(key, name, &child), ERROR_SUCCESS);
    RegCloseKey(child);
  }
  HKEY deep;
  ASSERT_EQ(RegCreateKeyW(key, u"beta\\inner\\most", &deep), ERROR_SUCCESS);
  for (const char16_t* name : {u"second", u"first", u"A much longer value name"}) {
    SetDword(key, name, 1);
  }
  SetString(key, u"first", u"replaced keeps its place");
  const char16_t* expected_keys[] = {u"Alpha", u"beta", u"zeta"};
  for (DWORD i = 0; i < 3; ++i) {
    WCHAR name[256];
    DWORD length = 256;
    ASSERT_EQ(RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name), expected_keys[i]);
    EXPECT_EQ(length, std::char_traits<char16_t>::length(expected_keys[i]));
  }
  WCHAR name[256];
  DWORD length = 5;  // "Alpha" needs six with its terminator
  EXPECT_EQ(RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr),
            ERROR_MORE_DATA);
  length = 256;
  EXPECT_EQ(RegEnumKeyExW(key, 3, name, &length, nullptr, nullptr, nullptr, nullptr),
            ERROR_NO_MORE_ITEMS);
  const char16_t* expected_values[] = {u"second", u"first", u"A much longer value name"};
  for (DWORD i = 0; i < 3; ++i) {
    length = 256;
    DWORD type = 0;
    ASSERT_EQ(RegEnumValueW(key, i, name, &length, nullptr, &type, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name), expected_values[i]);
  }
  DWORD subkeys, max_key, values, max_name, max_data;
  ASSERT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, &max_key, nullptr, &values,
                             &max_name, &max_data, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subkeys, 3u);
  EXPECT_EQ(max_key, 5u);
  EXPECT_EQ(values, 3u);
  EXPECT_EQ(max_name, 24u);
  EXPECT_EQ(max_data, 50u);
  // A key with subkeys is not deleted by RegDeleteKeyW; its handles fail once
  // it is gone.
  EXPECT_EQ(RegDeleteKeyW(key, u"beta"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteTreeW(key, u"beta"), ERROR_SUCCESS);
  EXPECT_EQ(SetDword(deep, u"x", 1), ERROR_KEY_DELETED);
  EXPECT_EQ(RegDeleteKeyW(key, u"beta"), ERROR_FILE_NOT_FOUND);
  // Deleting by index 0 until nothing is left.
  int deleted = 0;
  for (;;) {
    length = 256;
    if (RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    ASSERT_EQ(RegDeleteKeyW(key, name), ERROR_SUCCESS);
    ++deleted;
  }
  EXPECT_EQ(deleted, 2);
  RegCloseKey(deep);
  RegCloseKey(key);
}

TEST(Registry, MachineOverlayAndClassesRoot) {
  const std::string folder = TempFolder();
  const std::string machine = folder + "/etc-machine.reg";
  {
    std::ofstream out(machine);
    out << "[Software\\Classes\\.pdf]\n@=sz:\"Machine.Pdf\"\n\"Content "
           "Type\"=sz:\"application/pdf\"\n"
           "[Software\\Policies\\Kelst\\Reader]\n\"Locked\"=dword:00000001\n";
  }
  auto store = plat::SettingsStore::CreateInFolder(folder + "/config", machine);
  plat::SettingsStore::SetCurrent(store.get());
  HKEY policy;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Policies\\Kelst\\Reader", 0,
                          KEY_ALL_ACCESS, &policy),
            ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueW(policy, u"Locked"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(SetDword(policy, u"Locked", 0), ERROR_SUCCESS);  // into the overlay, which wins
  DWORD value = 9, size = 4;
  EXPECT_EQ(RegQueryValueExW(policy, u"Locked", nullptr, nullptr, reinterpret_cast<LPBYTE>(&value),
                             &size),
            ERROR_SUCCESS);
  EXPECT_EQ(value, 0u);
  RegCloseKey(policy);
  // HKCR: the user's classes over the machine's.
  HKEY pdf;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u".PDF", 0, KEY_ALL_ACCESS, &pdf), ERROR_SUCCESS);
  WCHAR text[64];
  DWORD bytes = sizeof(text);
  EXPECT_EQ(
      RegQueryValueExW(pdf, nullptr, nullptr, nullptr, reinterpret_cast<LPBYTE>(text), &bytes),
      ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(text), u"Machine.Pdf");
  ASSERT_EQ(SetString(pdf, nullptr, u"Pagory.Document"), ERROR_SUCCESS);
  bytes = sizeof(text);
  RegQueryValueExW(pdf, nullptr, nullptr, nullptr, reinterpret_cast<LPBYTE>(text), &bytes);
  EXPECT_EQ(std::u16string(text), u"Pagory.Document");
  DWORD values = 0;
  RegQueryInfoKeyW(pdf, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                   nullptr, nullptr, nullptr);
  EXPECT_EQ(values, 2u);
  RegCloseKey(pdf);
  HKEY user_classes;
  ASSERT_EQ(
      RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Classes\\.pdf", 0, KEY_READ, &user_classes),
      ERROR_SUCCESS);
  RegCloseKey(user_classes);
  // The user's copy of the key takes the machine's spelling, not the caller's.
  HKEY classes;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Classes", 0, KEY_READ, &classes),
            ERROR_SUCCESS);
  WCHAR name[32];
  DWORD name_size = 32;
  ASSERT_EQ(RegEnumKeyExW(classes, 0, name, &name_size, nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name), u".pdf");
  RegCloseKey(classes);
  // Volatile keys are never written.
  HKEY volatile_key;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Session", 0, nullptr,
                            REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &volatile_key, nullptr),
            ERROR_SUCCESS);
  SetDword(volatile_key, u"pid", 1);
  RegCloseKey(volatile_key);
  ASSERT_TRUE(store->Flush());
  const std::string user = ReadFile(folder + "/config/user.reg");
  EXPECT_NE(user.find("[Software\\Classes\\.pdf]\n@=sz:\"Pagory.Document\""), std::string::npos)
      << user;
  EXPECT_EQ(user.find("Session"), std::string::npos);
  EXPECT_NE(ReadFile(folder + "/config/machine.reg").find("\"Locked\"=dword:00000000"),
            std::string::npos);
  plat::SettingsStore::SetCurrent(nullptr);
  std::system(("rm -rf " + folder).c_str());
}

TEST(SettingsFiles, RandomValuesRoundTripByteForByte) {
  std::mt19937 random(66);
  const char16_t alphabet[] = u"ab\"\\]=\n\t\x01 \xD800\xDC00\xD801z^";
  auto random_text = [&](size_t max) {
    std::u16string s;
    const size_t n = 1 + random() % max;
    for (size_t i = 0; i < n; ++i) s.push_back(alphabet[random() % (sizeof(alphabet) / 2 - 1)]);
    return s;
  };
  auto store = plat::SettingsStore::CreateInMemory();
  plat::SettingsHive& hive = store->Hive(plat::SettingsRoot::kCurrentUser);
  {
    std::lock_guard<std::recursive_mutex> lock(hive.mutex());
    for (int i = 0; i < 10000; ++i) {
      plat::RegValue v;
      v.name = random() % 10 ? random_text(12) : u"";
      v.type = std::vector<DWORD>{REG_SZ,       REG_EXPAND_SZ, REG_BINARY, REG_DWORD,
                                  REG_MULTI_SZ, REG_QWORD,     REG_NONE,   0x1234}[random() % 8];
      const size_t size = random() % 2 ? random() % 24 : (random() % 2 ? 4 : 8);
      for (size_t k = 0; k < size; ++k)
        v.data.push_back(static_cast<uint8_t>(random() % 3 ? random() : 0));
      if (v.type == REG_SZ && random() % 2) {
        const std::u16string s = random_text(10);
        v.data.assign(reinterpret_cast<const uint8_t*>(s.c_str()),
                      reinterpret_cast<const uint8_t*>(s.c_str() + s.size() + 1));
      }
      std::vector<std::u16string> path = {random_text(3)};
      if (random() % 2) path.push_back(random_text(3));
      hive.Apply({plat::SettingsHive::ChangeKind::kSetValue, path, v, false});
    }
  }
  const std::string text = store->Dump(plat::SettingsRoot::kCurrentUser);
  auto reloaded = plat::SettingsStore::CreateInMemory();
  {
    int bad = 0;
    plat::SettingsHive probe("", false);
    probe.Parse(text, &bad);
    if (bad) {
      size_t pos = 0;
      for (int i = 1; i < bad; ++i) pos = text.find('\n', pos) + 1;
      ADD_FAILURE() << "line " << bad << ": " << text.substr(pos, text.find('\n', pos) - pos);
    }
  }
  ASSERT_TRUE(reloaded->Load(plat::SettingsRoot::kCurrentUser, text));
  EXPECT_EQ(reloaded->Dump(plat::SettingsRoot::kCurrentUser), text);
  // Every value came back with its bytes.
  std::function<void(const plat::RegKeyNode&, const plat::RegKeyNode&)> same =
      [&](const plat::RegKeyNode& a, const plat::RegKeyNode& b) {
        ASSERT_EQ(a.values.size(), b.values.size());
        for (size_t i = 0; i < a.values.size(); ++i) {
          EXPECT_EQ(a.values[i].name, b.values[i].name);
          EXPECT_EQ(a.values[i].type, b.values[i].type);
          EXPECT_EQ(a.values[i].data, b.values[i].data);
        }
        ASSERT_EQ(a.subkeys.size(), b.subkeys.size());
        for (const auto& [folded, child] : a.subkeys) same(*child, *b.subkeys.at(folded));
      };
  same(hive.root(), reloaded->Hive(plat::SettingsRoot::kCurrentUser).root());
}

// A configuration folder whose parents do not exist yet (XDG_CONFIG_HOME
// named but never made) is made with them, private, and the settings are
// saved there.
TEST(SettingsFiles, AFolderWhoseParentsAreMissingIsMadeAndSavedTo) {
  const std::string base = TempFolder();
  const std::string folder = base + "/config/deeper/kelstreader";
  {
    auto store = plat::SettingsStore::CreateInFolder(folder, "");
    plat::SettingsHive& hive = store->Hive(plat::SettingsRoot::kCurrentUser);
    {
      std::lock_guard<std::recursive_mutex> lock(hive.mutex());
      hive.Apply({plat::SettingsHive::ChangeKind::kSetValue,
                  {u"Software", u"Kept"},
                  {u"value", REG_DWORD, {7, 0, 0, 0}},
                  false});
    }
    ASSERT_TRUE(store->Flush());
  }
  struct stat info {};
  ASSERT_EQ(stat((base + "/config").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  auto reader = plat::SettingsStore::CreateInFolder(folder, "");
  plat::SettingsHive& hive = reader->Hive(plat::SettingsRoot::kCurrentUser);
  std::lock_guard<std::recursive_mutex> lock(hive.mutex());
  EXPECT_NE(hive.Find({u"Software", u"Kept"}), nullptr);
  std::system(("rm -rf " + base).c_str());
}

TEST(SettingsFiles, TwoStoresOnOneFolderKeepEachOthersWrites) {
  const std::string folder = TempFolder();
  auto first = plat::SettingsStore::CreateInFolder(folder, "");
  auto second = plat::SettingsStore::CreateInFolder(folder, "");
  auto set = [](plat::SettingsStore& s, const char16_t* name, DWORD value) {
    plat::SettingsHive& hive = s.Hive(plat::SettingsRoot::kCurrentUser);
    std::lock_guard<std::recursive_mutex> lock(hive.mutex());
    hive.Apply({plat::SettingsHive::ChangeKind::kSetValue,
                {u"Software", u"Shared"},
                {name, REG_DWORD, {static_cast<uint8_t>(value), 0, 0, 0}},
                false});
  };
  for (DWORD i = 0; i < 50; ++i) {
    set(*first,
        (u"first" + std::u16string(1, u'A' + i % 26) + std::u16string(1, u'a' + i / 26)).c_str(),
        i);
    set(*second,
        (u"second" + std::u16string(1, u'A' + i % 26) + std::u16string(1, u'a' + i / 26)).c_str(),
        i);
    set(*first, u"common", 1);
    set(*second, u"common", 2);
    if (i % 10 == 9) {
      ASSERT_TRUE(first->Flush());
      ASSERT_TRUE(second->Flush());
    }
  }
  auto reader = plat::SettingsStore::CreateInFolder(folder, "");
  plat::SettingsHive& hive = reader->Hive(plat::SettingsRoot::kCurrentUser);
  std::lock_guard<std::recursive_mutex> lock(hive.mutex());
  const plat::RegKeyNode* key = hive.Find({u"Software", u"Shared"});
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->values.size(), 101u);
  std::system(("rm -rf " + folder).c_str());
}

TEST(SettingsFiles, DamagedFilesKeepTheirGoodEntriesAndAreSetAside) {
  const std::string folder = TempFolder();
  const std::string damaged =
      "[Software\\Good]\n\"a\"=dword:00000001\n\"b\"=dword:zz\n\"c\"=sz:\"unterminated\n"
      "\"d\"=nosuchtype:1\n[Software\\Also good]\n\"e\"=hex:01,02\n\x01\x02\xFF binary\n";
  {
    std::ofstream out(folder + "/user.reg", std::ios::binary);
    out << damaged;
  }
  auto store = plat::SettingsStore::CreateInFolder(folder, "");
  plat::SettingsHive& hive = store->Hive(plat::SettingsRoot::kCurrentUser);
  {
    std::lock_guard<std::recursive_mutex> lock(hive.mutex());
    ASSERT_NE(hive.Find({u"Software", u"Good"}), nullptr);
    EXPECT_EQ(hive.Find({u"Software", u"Good"})->values.size(), 1u);
    EXPECT_EQ(hive.Find({u"Software", u"Also good"})->values.size(), 1u);
  }
  std::string aside;
  for (const char* entry : {"ls ", ""}) (void)entry;
  FILE* ls = popen(("ls " + folder).c_str(), "r");
  char line[256];
  while (fgets(line, sizeof(line), ls)) {
    if (std::string(line).find("user.reg.damaged-") == 0) aside = line;
  }
  pclose(ls);
  ASSERT_FALSE(aside.empty());
  aside.pop_back();
  EXPECT_EQ(ReadFile(folder + "/" + aside), damaged);
  ASSERT_TRUE(store->Flush());
  EXPECT_EQ(ReadFile(folder + "/user.reg"),
            "[Software]\n[Software\\Also "
            "good]\n\"e\"=hex:01,02\n[Software\\Good]\n\"a\"=dword:00000001\n");
  std::system(("rm -rf " + folder).c_str());
}

// A key path as deep as a file holds is made and read back from the file;
// one level deeper is refused when it is made, not dropped as damage at the
// next start. The classes view counts the "Software\\Classes" it lies under.
TEST(SettingsFiles, KeysDeeperThanAFileHoldsAreRefused) {
  const std::string folder = TempFolder();
  auto deep = [](size_t levels) {
    std::u16string path = u"Software";
    for (size_t i = 1; i < levels; ++i) path += u"\\k";
    return path;
  };
  const size_t limit = plat::kMaxKeyDepth;
  struct Case {
    HKEY root;
    std::u16string path;
    LONG result;
  };
  const Case cases[] = {
      {HKEY_CURRENT_USER, deep(limit), ERROR_SUCCESS},
      {HKEY_CURRENT_USER, deep(limit + 1), ERROR_INVALID_PARAMETER},
      {HKEY_CURRENT_USER, deep(10000), ERROR_INVALID_PARAMETER},
      {HKEY_CLASSES_ROOT, u"Deep\\" + deep(limit - 3), ERROR_SUCCESS},
      {HKEY_CLASSES_ROOT, u"Deep\\" + deep(limit - 2), ERROR_INVALID_PARAMETER},
  };
  {
    auto store = plat::SettingsStore::CreateInFolder(folder, "");
    plat::SettingsStore::SetCurrent(store.get());
    for (const Case& c : cases) {
      SCOPED_TRACE(&c - cases);
      HKEY key = nullptr;
      EXPECT_EQ(RegCreateKeyW(c.root, c.path.c_str(), &key), c.result);
      if (key) {
        EXPECT_EQ(SetDword(key, u"v", 1), ERROR_SUCCESS);
        RegCloseKey(key);
      }
    }
    plat::SettingsStore::SetCurrent(nullptr);
  }
  auto reader = plat::SettingsStore::CreateInFolder(folder, "");
  plat::SettingsStore::SetCurrent(reader.get());
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    DWORD v = 0, size = sizeof v;
    EXPECT_EQ(RegGetValueW(c.root, c.path.c_str(), u"v", RRF_RT_REG_DWORD, nullptr, &v, &size) ==
                  ERROR_SUCCESS,
              c.result == ERROR_SUCCESS);
  }
  plat::SettingsStore::SetCurrent(nullptr);
  EXPECT_EQ(std::system(("ls " + folder + " | grep -q damaged").c_str()) == 0, false);
  std::system(("rm -rf " + folder).c_str());
}

// Settings too large for their file to be read back whole are not saved:
// the file keeps what it held, the failure reaches RegFlushKey, and once
// the settings fit again they are saved. A single value that large is
// refused when it is set.
TEST(SettingsFiles, SettingsLargerThanAFileHoldsAreNotSaved) {
  const std::string folder = TempFolder();
  auto store = plat::SettingsStore::CreateInFolder(folder, "");
  plat::SettingsStore::SetCurrent(store.get());
  HKEY key;
  ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, u"Software\\Big", &key), ERROR_SUCCESS);
  ASSERT_EQ(SetDword(key, u"small", 1), ERROR_SUCCESS);
  ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  const std::string saved = ReadFile(folder + "/user.reg");

  std::vector<BYTE> data(plat::kMaxHiveBytes / 4 + 1, 7);
  EXPECT_EQ(
      RegSetValueExW(key, u"huge", 0, REG_BINARY, data.data(), static_cast<DWORD>(data.size())),
      ERROR_INVALID_PARAMETER);
  // Two values that fit alone but not together.
  data.resize(plat::kMaxHiveBytes / 6 + 1);
  ASSERT_EQ(
      RegSetValueExW(key, u"first", 0, REG_BINARY, data.data(), static_cast<DWORD>(data.size())),
      ERROR_SUCCESS);
  ASSERT_EQ(
      RegSetValueExW(key, u"second", 0, REG_BINARY, data.data(), static_cast<DWORD>(data.size())),
      ERROR_SUCCESS);
  EXPECT_EQ(RegFlushKey(key), ERROR_CANTWRITE);
  EXPECT_TRUE(ReadFile(folder + "/user.reg") == saved);
  ASSERT_EQ(RegDeleteValueW(key, u"second"), ERROR_SUCCESS);
  EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  RegCloseKey(key);
  plat::SettingsStore::SetCurrent(nullptr);
  store.reset();

  auto reader = plat::SettingsStore::CreateInFolder(folder, "");
  plat::SettingsStore::SetCurrent(reader.get());
  DWORD size = 0;
  EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, u"Software\\Big", u"first", RRF_RT_REG_BINARY, nullptr,
                         nullptr, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(size, data.size());
  DWORD small = 0;
  size = sizeof small;
  EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, u"Software\\Big", u"small", RRF_RT_REG_DWORD, nullptr,
                         &small, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(small, 1u);
  plat::SettingsStore::SetCurrent(nullptr);
  std::system(("rm -rf " + folder).c_str());
}

// A file longer than is read keeps what lies before the limit; the value
// whose line the limit cuts is not kept as the shorter value its first part
// spells.
TEST(SettingsFiles, TheValueALongFilesLimitCutsIsNotKept) {
  const std::string folder = TempFolder();
  std::string text = "[Software\\Before]\n\"a\"=dword:00000001\n[Software\\Cut]\n";
  const std::string start = "\"v\"=hex:";
  // The limit falls just after a "07," of the value's line.
  while ((plat::kMaxHiveBytes - text.size() - start.size()) % 3 != 0) text += ";\n";
  text += start;
  while (text.size() < plat::kMaxHiveBytes + 30) text += "07,";
  text += "07\n[Software\\Zafter]\n\"z\"=dword:00000001\n";
  {
    std::ofstream out(folder + "/user.reg", std::ios::binary);
    out << text;
  }
  auto store = plat::SettingsStore::CreateInFolder(folder, "");
  plat::SettingsHive& hive = store->Hive(plat::SettingsRoot::kCurrentUser);
  std::lock_guard<std::recursive_mutex> lock(hive.mutex());
  ASSERT_NE(hive.Find({u"Software", u"Before"}), nullptr);
  EXPECT_EQ(hive.Find({u"Software", u"Before"})->values.size(), 1u);
  ASSERT_NE(hive.Find({u"Software", u"Cut"}), nullptr);
  EXPECT_TRUE(hive.Find({u"Software", u"Cut"})->values.empty());
  EXPECT_EQ(std::system(("ls " + folder + " | grep -q damaged").c_str()), 0);
  std::system(("rm -rf " + folder).c_str());
}

// Text that is not UTF-8 (a file edited in another encoding, or damaged)
// is read as far as it goes, but the file is set aside as it was, since a
// save would write U+FFFD in place of its bytes. UTF-8 text, a U+FFFD of
// its own included, is no damage.
TEST(SettingsFiles, TextThatIsNotUtf8SetsTheFileAside) {
  struct Case {
    const char* file;
    bool damaged;
  };
  const Case cases[] = {
      {"[Software\\T]\n\"a\"=sz:\"caf\xC3\xA9 \xEF\xBF\xBD \xF0\x9F\x98\x80\"\n", false},
      {"[Software\\T]\n\"a\"=sz:\"caf\xE9\"\n", true},        // Latin-1
      {"[Software\\T]\n\"a\"=sz:\"\xC0\xAF\"\n", true},       // overlong '/'
      {"[Software\\T]\n\"a\"=sz:\"\xED\xA0\x80\"\n", true},   // a surrogate
      {"[Software\\T]\n\"a\"=sz:\"\xE2\x82\"\n", true},       // cut short
      {"[Software\\T]\n\"caf\xE9\"=dword:00000001\n", true},  // in a name
      {"[Software\\T\xFF]\n\"a\"=dword:00000001\n", true},    // in a key
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    const std::string folder = TempFolder();
    {
      std::ofstream out(folder + "/user.reg", std::ios::binary);
      out << c.file;
    }
    {
      auto store = plat::SettingsStore::CreateInFolder(folder, "");
      plat::SettingsHive& hive = store->Hive(plat::SettingsRoot::kCurrentUser);
      std::lock_guard<std::recursive_mutex> lock(hive.mutex());
      const plat::RegKeyNode* software = hive.Find({u"Software"});
      ASSERT_NE(software, nullptr);
      ASSERT_EQ(software->subkeys.size(), 1u);
      EXPECT_EQ(software->subkeys.begin()->second->values.size(), 1u);
    }
    EXPECT_EQ(std::system(("ls " + folder + " | grep -q damaged").c_str()) == 0, c.damaged);
    if (c.damaged) {
      FILE* ls = popen(("ls " + folder + " | grep damaged").c_str(), "r");
      char name[256] = {};
      ASSERT_TRUE(fgets(name, sizeof(name), ls));
      pclose(ls);
      name[std::strcspn(name, "\n")] = 0;
      EXPECT_EQ(ReadFile(folder + "/" + name), c.file);
    }
    std::system(("rm -rf " + folder).c_str());
  }
}

// A key header of ten million names is refused without holding them all:
// read in a child process whose address space has room for a few copies
// of the text, not for the names (over a gigabyte). The sanitizers'
// shadow memory does not fit such a limit, so they skip it.
TEST(SettingsFiles, AHeaderOfMillionsOfNamesIsReadInLittleMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's shadow memory does not fit the child's limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the address sanitizer's shadow memory does not fit the child's limit";
#endif
#endif
  std::string text = "[";
  for (int i = 0; i < 10'000'000; ++i) text += "a\\";
  text += "a]\n[Software\\Ok]\n\"v\"=dword:00000001\n";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    size_t pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%zu", &pages) != 1) pages = 0;
      std::fclose(statm);
    }
    const rlim_t room = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (rlim_t{400} << 20);
    const rlimit limit{room, room};
    if (pages == 0 || setrlimit(RLIMIT_AS, &limit) != 0) _exit(10);
    try {
      plat::SettingsHive hive("", false);
      int bad = 0;
      hive.Parse(text, &bad);
      std::lock_guard<std::recursive_mutex> lock(hive.mutex());
      _exit(bad == 1 && hive.Find({u"Software", u"Ok"}) ? 0 : 1);
    } catch (...) {
      _exit(2);  // out of memory
    }
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A folder or a pipe where the settings file belongs: the start goes on
// with no settings read (a pipe no longer blocks it), one warning says so,
// key opens do not look at it again, and a save fails, leaving it as it
// was. Run in a child process that an alarm ends if it hangs.
TEST(SettingsFiles, AFolderOrPipeInTheFilesPlaceIsNeitherReadNorReplaced) {
  for (const bool pipe : {false, true}) {
    SCOPED_TRACE(pipe ? "pipe" : "folder");
    const std::string folder = TempFolder();
    const std::string hive_path = folder + "/user.reg";
    ASSERT_EQ(pipe ? mkfifo(hive_path.c_str(), 0600) : mkdir(hive_path.c_str(), 0700), 0);
    const std::string log = folder + "/stderr";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      alarm(20);
      if (!freopen(log.c_str(), "w", stderr)) _exit(11);
      int failures = 0;
      {
        auto store = plat::SettingsStore::CreateInFolder(folder, "");
        plat::SettingsHive& hive = store->Hive(plat::SettingsRoot::kCurrentUser);
        std::lock_guard<std::recursive_mutex> lock(hive.mutex());
        for (int i = 0; i < 3; ++i) hive.RefreshFromDisk();
        hive.Apply({plat::SettingsHive::ChangeKind::kSetValue,
                    {u"Software", u"Lost"},
                    {u"v", REG_DWORD, {1, 0, 0, 0}},
                    false});
        if (store->Flush()) failures |= 1;
      }
      std::fflush(stderr);
      _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string warnings = ReadFile(log);
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
    struct stat info {};
    ASSERT_EQ(lstat(hive_path.c_str(), &info), 0);
    EXPECT_TRUE(pipe ? S_ISFIFO(info.st_mode) : S_ISDIR(info.st_mode));
    std::system(("rm -rf " + folder).c_str());
  }
}

// The good entries of a damaged file are saved as soon as it is set aside:
// a start killed right after it, before any change of its own, leaves them
// in the settings file, not only in the copy set aside.
TEST(SettingsFiles, ADamagedFilesGoodEntriesAreSavedAtOnce) {
  const std::string folder = TempFolder();
  {
    std::ofstream out(folder + "/user.reg", std::ios::binary);
    out << "[Software\\Good]\n\"a\"=dword:00000001\n\"b\"=dword:zz\n";
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!freopen("/dev/null", "w", stderr)) _exit(11);
    auto store = plat::SettingsStore::CreateInFolder(folder, "");
    kill(getpid(), SIGKILL);
    _exit(12);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(ReadFile(folder + "/user.reg"), "[Software]\n[Software\\Good]\n\"a\"=dword:00000001\n");
  std::system(("rm -rf " + folder).c_str());
}

// A read that fails part way through the file (a failing disk) is not taken
// for the file's end: the store reads nothing of it, saves nothing over it
// and keeps its own changes for a save once the file reads again.
int g_reads_before_failure = -1;

ssize_t ReadFailingPartWay(int fd, void* buffer, size_t size) {
  if (g_reads_before_failure >= 0 && g_reads_before_failure-- == 0) {
    errno = EIO;
    return -1;
  }
  return read(fd, buffer, size);
}

TEST(SettingsFiles, AReadErrorPartWayIsAFailedLoadNotAShortFile) {
  const std::string folder = TempFolder();
  const std::string path = folder + "/user.reg";
  std::string original = "[Software]\n";
  for (int i = 0; i < 8000; ++i)
    original += "[Software\\Key" + std::to_string(i) + "]\n\"v\"=dword:00000001\n";
  ASSERT_GT(original.size(), 3u * 65536);
  {
    std::ofstream out(path, std::ios::binary);
    out << original;
  }
  const plat::SettingsHive::Change added = {plat::SettingsHive::ChangeKind::kSetValue,
                                            {u"Software", u"Added"},
                                            {u"w", REG_DWORD, {2, 0, 0, 0}},
                                            false};
  plat::SetHiveReadForTesting(ReadFailingPartWay);
  for (const int good_reads : {0, 1, 2}) {
    SCOPED_TRACE(good_reads);
    g_reads_before_failure = good_reads;
    auto store = plat::SettingsStore::CreateInFolder(folder, "");
    plat::SettingsHive& hive = store->Hive(plat::SettingsRoot::kCurrentUser);
    std::lock_guard<std::recursive_mutex> lock(hive.mutex());
    EXPECT_EQ(hive.Find({u"Software", u"Key0"}), nullptr);
    hive.Apply(added);
    g_reads_before_failure = good_reads;
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(ReadFile(path), original);
    // Once the file reads whole, the change is saved on top of all of it.
    g_reads_before_failure = -1;
    EXPECT_TRUE(store->Flush());
    const std::string saved = ReadFile(path);
    EXPECT_NE(saved.find("[Software\\Key7999]\n"), std::string::npos);
    EXPECT_NE(saved.find("[Software\\Added]\n\"w\"=dword:00000002\n"), std::string::npos);
    std::ofstream out(path, std::ios::binary);
    out << original;
  }
  // A store that had read the file keeps that view when a later re-read
  // fails.
  {
    auto store = plat::SettingsStore::CreateInFolder(folder, "");
    plat::SettingsHive& hive = store->Hive(plat::SettingsRoot::kCurrentUser);
    std::lock_guard<std::recursive_mutex> lock(hive.mutex());
    {
      std::ofstream out(path, std::ios::binary | std::ios::app);
      out << "[Software\\Later]\n";
    }
    g_reads_before_failure = 1;
    hive.RefreshFromDisk();
    EXPECT_NE(hive.Find({u"Software", u"Key7999"}), nullptr);
    g_reads_before_failure = -1;
  }
  plat::SetHiveReadForTesting(nullptr);
  std::system(("rm -rf " + folder).c_str());
}

// A settings file that is a symbolic link (a dotfile set-up) stays one: the
// save replaces the link's target, and a link to a name not there yet makes
// that file. A loop of links is not saved over.
TEST(SettingsFiles, AFileThatIsALinkStaysOneAndItsTargetIsSaved) {
  struct Case {
    const char* name;
    const char* link;    // as user.reg
    const char* target;  // below the test folder; empty: nowhere
    const char* before;  // the target's content first, if any
  };
  const Case cases[] = {
      {"to a file", "../real/user.reg", "real/user.reg", "[Software\\Old]\n\"o\"=dword:00000001\n"},
      {"to a damaged file", "../real/user.reg", "real/user.reg",
       "[Software\\Old]\n\"o\"=dword:zz\n"},
      {"dangling", "../real/new.reg", "real/new.reg", nullptr},
      {"loop", "user.reg", "", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string base = TempFolder();
    ASSERT_EQ(mkdir((base + "/config").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((base + "/real").c_str(), 0700), 0);
    if (c.before) std::ofstream(base + "/" + c.target) << c.before;
    const std::string link = base + "/config/user.reg";
    ASSERT_EQ(symlink(c.link, link.c_str()), 0);
    {
      auto store = plat::SettingsStore::CreateInFolder(base + "/config", "");
      plat::SettingsHive& hive = store->Hive(plat::SettingsRoot::kCurrentUser);
      {
        std::lock_guard<std::recursive_mutex> lock(hive.mutex());
        hive.Apply({plat::SettingsHive::ChangeKind::kSetValue,
                    {u"Software", u"New"},
                    {u"n", REG_DWORD, {2, 0, 0, 0}},
                    false});
      }
      EXPECT_EQ(store->Flush(), *c.target != 0);
      struct stat info {};
      ASSERT_EQ(lstat(link.c_str(), &info), 0);
      EXPECT_TRUE(S_ISLNK(info.st_mode));
      if (*c.target) {
        const std::string saved = ReadFile(base + "/" + c.target);
        EXPECT_NE(saved.find("[Software\\New]\n\"n\"=dword:00000002\n"), std::string::npos);
        EXPECT_EQ(saved.find("[Software\\Old]\n") != std::string::npos, c.before != nullptr)
            << saved;
      }
      // The save must not be retried at exit, where its failure only warns.
      hive.Apply({plat::SettingsHive::ChangeKind::kDeleteKey, {u"Software"}, {}, false});
    }
    // A damaged target is kept aside beside itself.
    const std::string listing = "ls -A " + base + "/config " + base + "/real";
    EXPECT_NE(std::system((listing + " | grep -q tmp-").c_str()), 0);
    EXPECT_EQ(std::system(("ls " + base + "/real | grep -q '^user.reg.damaged-'").c_str()) == 0,
              std::string(c.name) == "to a damaged file");
    std::system(("rm -rf " + base).c_str());
  }
}

// A damaged file in a folder this user cannot write stays where it is: the
// warning does not claim a copy that was never made, and the file is not
// read, warned about and merged into the change log again at every key
// open. Runs in a child process, as an unprivileged user when the tests
// run as root, since permissions do not stop root.
TEST(SettingsFiles, ADamagedFileThatCannotBeSetAsideIsReadOnce) {
  const std::string folder = TempFolder();
  {
    std::ofstream out(folder + "/user.reg", std::ios::binary);
    out << "[Software\\Good]\n\"a\"=dword:00000001\n\"b\"=dword:zz\n";
  }
  const std::string log = folder + ".stderr";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0) {
      constexpr uid_t kNobody = 65534;
      if (chown(folder.c_str(), kNobody, kNobody) != 0 ||
          chown((folder + "/user.reg").c_str(), kNobody, kNobody) != 0 || setgid(kNobody) != 0 ||
          setuid(kNobody) != 0)
        _exit(10);
    }
    if (!freopen(log.c_str(), "w", stderr)) _exit(11);
    chmod(folder.c_str(), 0500);
    int failures = 0;
    {
      auto store = plat::SettingsStore::CreateInFolder(folder, "");
      plat::SettingsHive& hive = store->Hive(plat::SettingsRoot::kCurrentUser);
      std::lock_guard<std::recursive_mutex> lock(hive.mutex());
      if (!hive.Find({u"Software", u"Good"}) ||
          hive.Find({u"Software", u"Good"})->values.size() != 1)
        failures |= 1;
      const uint64_t count = plat::SettingsChangeCount();
      for (int i = 0; i < 3; ++i) hive.RefreshFromDisk();
      if (plat::SettingsChangeCount() != count) failures |= 2;
      if (hive.dirty()) failures |= 4;
      hive.Apply({plat::SettingsHive::ChangeKind::kSetValue,
                  {u"Software", u"Good"},
                  {u"c", REG_DWORD, {2, 0, 0, 0}},
                  false});
      if (store->Flush()) failures |= 8;  // the folder cannot take the save
    }
    chmod(folder.c_str(), 0700);
    std::fflush(stderr);
    _exit(failures);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string warnings = ReadFile(log);
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
  EXPECT_NE(warnings.find("could not be kept aside"), std::string::npos) << warnings;
  EXPECT_EQ(warnings.find("; kept as"), std::string::npos) << warnings;
  EXPECT_EQ(ReadFile(folder + "/user.reg"),
            "[Software\\Good]\n\"a\"=dword:00000001\n\"b\"=dword:zz\n");
  std::system(("rm -rf " + folder + " " + log).c_str());
}

}  // namespace

namespace {

// Key and value names match as the registry folds them: ASCII letters and
// the Latin-1 letters with a capital in Latin-1, nothing else; a mounted
// tree is reached through any case of its path.
TEST(Registry, NamesMatchThroughTheRegistrysFold) {
  MemoryStore scope;
  struct Case {
    const char16_t* stored;
    const char16_t* asked;
    bool found;
  };
  const Case cases[] = {
      {u"Tanvik", u"TANVIK", true},  {u"tanvik", u"Tanvik", true},
      {u"K1-x_y", u"k1-X_Y", true},  {u"Caf\u00e9", u"CAF\u00c9", true},
      {u"\u00fe", u"\u00de", true},  {u"\u00f7x", u"\u00d7x", false},
      {u"\u00ff", u"\u0178", false}, {u"\u00df", u"SS", false},
      {u"\u0101", u"\u0100", false}, {u"Ab", u"Abc", false},
      {u"Abc", u"Ab", false},        {u"", u"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    // A key of its own for each case.
    const std::u16string base =
        u"Software\\Fold\\" + std::u16string(1, static_cast<char16_t>(u'a' + (&c - cases)));
    HKEY key;
    ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, base.c_str(), &key), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(key, c.stored, 7), ERROR_SUCCESS);
    HKEY sub;
    if (*c.stored) {
      ASSERT_EQ(RegCreateKeyW(key, c.stored, &sub), ERROR_SUCCESS);
      RegCloseKey(sub);
    }
    DWORD value = 0, size = sizeof value;
    EXPECT_EQ(RegQueryValueExW(key, c.asked, nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                               &size) == ERROR_SUCCESS,
              c.found);
    EXPECT_EQ(value, c.found ? 7u : 0u);
    if (*c.stored) {
      const std::u16string path = base + u"\\" + c.asked;
      const LONG opened = RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &sub);
      EXPECT_EQ(opened == ERROR_SUCCESS, c.found);
      if (opened == ERROR_SUCCESS) RegCloseKey(sub);
    }
    RegCloseKey(key);
  }

  int fills = 0;
  scope.store().AddMount(plat::SettingsRoot::kMachineBase, {u"Software", u"Caf\u00e9", u"Data"},
                         [&fills](plat::RegKeyNode&) { ++fills; });
  HKEY key;
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\CAF\u00c9", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(fills, 0);
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"software\\caf\u00e9\\DATA", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(fills, 1);
  EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Caf\u00c8\\Data", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(fills, 1);
}

TEST(Registry, MountedViewsShowProvidedDataReadOnly) {
  MemoryStore scope;
  int fills = 0;
  scope.store().AddMount(
      plat::SettingsRoot::kMachineBase, {u"Software", u"ODBC", u"ODBC.INI"},
      [&fills](plat::RegKeyNode& key) {
        ++fills;
        auto sources = std::make_unique<plat::RegKeyNode>();
        sources->name = u"ODBC Data Sources";
        const std::u16string driver = u"SQLite3";
        std::vector<uint8_t> bytes(
            reinterpret_cast<const uint8_t*>(driver.c_str()),
            reinterpret_cast<const uint8_t*>(driver.c_str() + driver.size() + 1));
        sources->values.push_back({u"Books", REG_SZ, bytes});
        key.subkeys[plat::FoldRegistryName(sources->name)] = std::move(sources);
      });
  HKEY key;
  // The keys above the mounted one exist without reading the provider.
  for (const char16_t* parent : {u"Software", u"Software\\ODBC"}) {
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, parent, 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
  }
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\ODBC", 0, KEY_READ, &key), ERROR_SUCCESS);
  WCHAR subkey[64];
  DWORD subkey_length = 64;
  ASSERT_EQ(RegEnumKeyExW(key, 0, subkey, &subkey_length, nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(subkey), u"ODBC.INI");
  RegCloseKey(key);
  EXPECT_EQ(fills, 0);
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\ODBC\\ODBC.INI\\ODBC Data Sources", 0,
                          KEY_READ, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(fills, 1);
  WCHAR name[64];
  DWORD length = 64;
  BYTE data[64];
  DWORD size = sizeof(data);
  ASSERT_EQ(RegEnumValueW(key, 0, name, &length, nullptr, nullptr, data, &size), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"Books");
  EXPECT_EQ(size, 16u);
  RegCloseKey(key);
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\ODBC\\ODBC.INI", 0, KEY_ALL_ACCESS, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(SetDword(key, u"x", 1), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteTreeW(key, u"ODBC Data Sources"), ERROR_ACCESS_DENIED);
  HKEY created;
  EXPECT_EQ(RegCreateKeyW(key, u"New", &created), ERROR_ACCESS_DENIED);
  RegCloseKey(key);
}

}  // namespace

namespace {

TEST(Registry, MoreWin32EdgeCases) {
  MemoryStore scope;
  HKEY key;
  ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, u"Software\\Edges", &key), ERROR_SUCCESS);
  const BYTE blob[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  ASSERT_EQ(RegSetValueExW(key, u"Blob", 0, REG_BINARY, blob, 10), ERROR_SUCCESS);
  // Enumeration: a data buffer one short gives ERROR_MORE_DATA and the size.
  WCHAR name[8];
  DWORD length = 8, size = 9;
  BYTE data[16];
  EXPECT_EQ(RegEnumValueW(key, 0, name, &length, nullptr, nullptr, data, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 10u);
  // A name buffer of exactly the name's length has no room for the terminator.
  length = 4;
  size = 16;
  EXPECT_EQ(RegEnumValueW(key, 0, name, &length, nullptr, nullptr, data, &size), ERROR_MORE_DATA);
  length = 5;
  EXPECT_EQ(RegEnumValueW(key, 0, name, &length, nullptr, nullptr, data, &size), ERROR_SUCCESS);
  EXPECT_EQ(length, 4u);
  EXPECT_EQ(RegEnumValueW(key, 1, name, &length, nullptr, nullptr, nullptr, nullptr),
            ERROR_NO_MORE_ITEMS);
  // RegGetValueW zeroes the buffer when asked and the type does not match.
  DWORD number = 0xFFFFFFFF, bytes = 4;
  EXPECT_EQ(RegGetValueW(key, nullptr, u"Blob", RRF_RT_REG_DWORD | RRF_ZEROONFAILURE, nullptr,
                         &number, &bytes),
            ERROR_UNSUPPORTED_TYPE);
  EXPECT_EQ(number, 0u);
  // Other roots are empty and read-only.
  HKEY users;
  EXPECT_EQ(RegCreateKeyW(HKEY_USERS, u"x", &users), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegOpenKeyExW(HKEY_USERS, u"x", 0, KEY_READ, &users), ERROR_FILE_NOT_FOUND);
  // A deleted key's handle.
  HKEY child;
  ASSERT_EQ(RegCreateKeyW(key, u"Child", &child), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteKeyExW(key, u"Child", 0, 0), ERROR_SUCCESS);
  length = 8;
  EXPECT_EQ(RegEnumKeyExW(child, 0, name, &length, nullptr, nullptr, nullptr, nullptr),
            ERROR_KEY_DELETED);
  DWORD values = 0;
  EXPECT_EQ(RegQueryInfoKeyW(child, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                             nullptr, nullptr, nullptr, nullptr),
            ERROR_KEY_DELETED);
  EXPECT_EQ(RegCloseKey(child), ERROR_SUCCESS);
  // RegDeleteTreeW without a subkey empties the key itself.
  ASSERT_EQ(RegCreateKeyW(key, u"A\\B", &child), ERROR_SUCCESS);
  RegCloseKey(child);
  ASSERT_EQ(RegDeleteTreeW(key, nullptr), ERROR_SUCCESS);
  DWORD subkeys = 9;
  RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                   nullptr, nullptr, nullptr);
  EXPECT_EQ(subkeys, 0u);
  EXPECT_EQ(values, 0u);
  RegCloseKey(key);
}

TEST(SettingsFiles, AnotherProcessesSaveIsSeenAtTheNextOpen) {
  const std::string folder = TempFolder();
  auto writer = plat::SettingsStore::CreateInFolder(folder, "");
  auto reader = plat::SettingsStore::CreateInFolder(folder, "");
  plat::SettingsStore::SetCurrent(reader.get());
  HKEY key;
  ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, u"Software\\Mine", &key), ERROR_SUCCESS);
  SetDword(key, u"own", 1);  // not saved yet
  {
    plat::SettingsHive& hive = writer->Hive(plat::SettingsRoot::kCurrentUser);
    std::lock_guard<std::recursive_mutex> lock(hive.mutex());
    hive.Apply({plat::SettingsHive::ChangeKind::kSetValue,
                {u"Software", u"Theirs"},
                {u"v", REG_DWORD, {7, 0, 0, 0}},
                false});
  }
  ASSERT_TRUE(writer->Flush());
  HKEY theirs;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Theirs", 0, KEY_READ, &theirs),
            ERROR_SUCCESS);
  DWORD value = 0, size = 4;
  EXPECT_EQ(
      RegQueryValueExW(key, u"own", nullptr, nullptr, reinterpret_cast<LPBYTE>(&value), &size),
      ERROR_SUCCESS);  // this process's unsaved change is still there
  EXPECT_EQ(value, 1u);
  RegCloseKey(theirs);
  RegCloseKey(key);  // the last handle of a changed key: saved
  EXPECT_NE(ReadFile(folder + "/user.reg").find("\"own\"=dword:00000001"), std::string::npos);
  EXPECT_NE(ReadFile(folder + "/user.reg").find("[Software\\Theirs]"), std::string::npos);
  plat::SettingsStore::SetCurrent(nullptr);
  std::system(("rm -rf " + folder).c_str());
}

// A reader that keeps an answer while RegistryChangeCount() stands must
// see every change: each step below either changes what the registry reads
// (the count must move) or changes nothing (it may stay, and should).
TEST(RegistryChangeCount, MovesWithEveryChangeAndStaysOverReads) {
  MemoryStore memory;
  HKEY key;
  ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, u"Software\\Counted", &key), ERROR_SUCCESS);
  ASSERT_EQ(SetDword(key, u"kept", 1), ERROR_SUCCESS);
  auto other = plat::SettingsStore::CreateInMemory();
  const struct {
    const char* step;
    std::function<void()> run;
    bool moves;
  } steps[] = {
      {"reads",
       [&] {
         HKEY read;
         ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Counted", 0, KEY_READ, &read),
                   ERROR_SUCCESS);
         DWORD value = 0, size = 4;
         RegQueryValueExW(read, u"kept", nullptr, nullptr, reinterpret_cast<LPBYTE>(&value), &size);
         RegCloseKey(read);
       },
       false},
      {"value set", [&] { SetDword(key, u"kept", 2); }, true},
      {"value of the machine overlay set",
       [&] {
         HKEY machine;
         ASSERT_EQ(RegCreateKeyW(HKEY_LOCAL_MACHINE, u"Software\\Counted", &machine),
                   ERROR_SUCCESS);
         SetDword(machine, u"m", 1);
         RegCloseKey(machine);
       },
       true},
      {"key created",
       [&] {
         HKEY sub;
         ASSERT_EQ(RegCreateKeyW(key, u"Sub", &sub), ERROR_SUCCESS);
         RegCloseKey(sub);
       },
       true},
      {"existing key opened for writing",
       [&] {
         HKEY sub;
         ASSERT_EQ(RegCreateKeyW(key, u"Sub", &sub), ERROR_SUCCESS);
         RegCloseKey(sub);
       },
       false},
      {"missing value deleted", [&] { RegDeleteValueW(key, u"none"); }, false},
      {"value deleted", [&] { RegDeleteValueW(key, u"kept"); }, true},
      {"key deleted", [&] { RegDeleteKeyW(key, u"Sub"); }, true},
      {"tree deleted", [&] { RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"Software\\Counted"); }, true},
      {"hive loaded",
       [&] { memory.store().Load(plat::SettingsRoot::kMachineBase, "[Software\\Counted]\n"); },
       true},
      {"other store made current", [&] { plat::SettingsStore::SetCurrent(other.get()); }, true},
      {"reads of the other store",
       [&] {
         HKEY read;
         RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &read);
       },
       false},
      {"first store back", [&] { plat::SettingsStore::SetCurrent(&memory.store()); }, true},
  };
  for (const auto& step : steps) {
    const uint64_t before = plat::RegistryChangeCount();
    step.run();
    const uint64_t after = plat::RegistryChangeCount();
    EXPECT_EQ(after != before, step.moves) << step.step;
  }
  RegCloseKey(key);
}

// Another process's save is taken in by RegistryChangeCount itself, as by a
// key open, so a reader that only asks for the count sees it at once; the
// read-only machine file counts too. The second store on the same folder is
// the other process (the file protocol is the same); the helper is a real one.
TEST(SettingsFiles, RegistryChangeCountTakesInSavesOfOtherProcesses) {
  const std::string base = TempFolder();
  const std::string folder = base + "/kelstreader";
  const std::string machine_file = base + "/etc-machine.reg";
  { std::ofstream(machine_file) << "[Software\\Policies]\n\"v\"=dword:00000001\n"; }
  auto reader = plat::SettingsStore::CreateInFolder(folder, machine_file);
  auto writer = plat::SettingsStore::CreateInFolder(folder, "");
  plat::SettingsStore::SetCurrent(reader.get());
  auto user_value = [&](const std::vector<std::u16string>& path) -> int {
    plat::SettingsHive& hive = reader->Hive(plat::SettingsRoot::kCurrentUser);
    std::lock_guard<std::recursive_mutex> lock(hive.mutex());
    const plat::RegKeyNode* node = hive.Find(path);
    if (!node || node->values.empty() || node->values[0].data.empty()) return -1;
    return node->values[0].data[0];
  };
  uint64_t count = plat::RegistryChangeCount();
  EXPECT_EQ(plat::RegistryChangeCount(), count) << "no file changed";

  {
    plat::SettingsHive& hive = writer->Hive(plat::SettingsRoot::kCurrentUser);
    std::lock_guard<std::recursive_mutex> lock(hive.mutex());
    hive.Apply({plat::SettingsHive::ChangeKind::kSetValue,
                {u"Software", u"Theirs"},
                {u"v", REG_DWORD, {7, 0, 0, 0}},
                false});
  }
  ASSERT_TRUE(writer->Flush());
  EXPECT_NE(plat::RegistryChangeCount(), count) << "the other store's save";
  EXPECT_EQ(user_value({u"Software", u"Theirs"}), 7);
  count = plat::RegistryChangeCount();

  const std::string helper = std::string(PAGORY_BIN_DIR) + "/plat_settings_helper";
  ASSERT_EQ(std::system(("XDG_CONFIG_HOME=" + base + " " + helper + " value Theirs 9").c_str()), 0);
  EXPECT_NE(plat::RegistryChangeCount(), count) << "another process's save";
  EXPECT_EQ(user_value({u"Software", u"Theirs"}), 9);
  count = plat::RegistryChangeCount();

  { std::ofstream(machine_file) << "[Software\\Policies]\n\"v\"=dword:00000002\n\n"; }
  EXPECT_NE(plat::RegistryChangeCount(), count) << "the machine file rewritten";
  plat::SettingsStore::SetCurrent(nullptr);
  std::system(("rm -rf " + base).c_str());
}

// Every way another process can bring, change or take away a file is seen
// at the next count, also where the file or its folders are missing at the
// start and when a folder above the file is replaced.
TEST(SettingsFiles, FileChangesOfEveryKindAreSeenAtTheNextCount) {
  const std::string base = TempFolder();
  const std::string etc = base + "/etc";
  const std::string machine_file = etc + "/pagory/machine.reg";
  auto reader = plat::SettingsStore::CreateInFolder(base + "/user", machine_file);
  plat::SettingsStore::SetCurrent(reader.get());
  auto machine_value = [&]() -> int {
    plat::SettingsHive& hive = reader->Hive(plat::SettingsRoot::kMachineBase);
    std::lock_guard<std::recursive_mutex> lock(hive.mutex());
    const plat::RegKeyNode* node = hive.Find({u"Software", u"Policies"});
    if (!node || node->values.empty() || node->values[0].data.empty()) return -1;
    return node->values[0].data[0];
  };
  auto write = [&](const std::string& path, int value) {
    std::ofstream(path) << "[Software\\Policies]\n\"v\"=dword:0000000" << value << "\n";
  };
  // Same size, same file: only the bytes and the time move.
  auto write_in_place = [&](int value) {
    std::fstream file(machine_file, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(0, std::ios::end);
    file.seekp(static_cast<std::streamoff>(file.tellp()) - 2);
    file << value;
    file.close();
    const timespec later[2] = {{0, UTIME_OMIT}, {time(nullptr) + 10, 0}};
    utimensat(AT_FDCWD, machine_file.c_str(), later, 0);
  };
  const struct {
    const char* step;
    std::function<void()> run;
    int value;
  } steps[] = {
      {"the folder above made", [&] { mkdir(etc.c_str(), 0700); }, -1},
      {"the file made with its folder",
       [&] {
         mkdir((etc + "/pagory").c_str(), 0700);
         write(machine_file, 1);
       },
       1},
      {"the file written in place", [&] { write_in_place(2); }, 2},
      {"the file replaced by a rename",
       [&] {
         write(machine_file + ".new", 3);
         rename((machine_file + ".new").c_str(), machine_file.c_str());
       },
       3},
      {"a folder above the file replaced",
       [&] {
         rename(etc.c_str(), (etc + ".old").c_str());
         mkdir(etc.c_str(), 0700);
         mkdir((etc + "/pagory").c_str(), 0700);
         write(machine_file, 4);
       },
       4},
      {"the file written in place again", [&] { write_in_place(5); }, 5},
      {"the file removed", [&] { unlink(machine_file.c_str()); }, -1},
  };
  EXPECT_EQ(machine_value(), -1);
  for (const auto& step : steps) {
    const uint64_t before = plat::RegistryChangeCount();
    EXPECT_EQ(plat::RegistryChangeCount(), before) << step.step << ": nothing changed yet";
    step.run();
    plat::RegistryChangeCount();
    EXPECT_EQ(machine_value(), step.value) << step.step;
  }
  plat::SettingsStore::SetCurrent(nullptr);
  std::system(("rm -rf " + base).c_str());
}

}  // namespace

}  // namespace reg_api_test
