// The registry's view of the data sources against the driver manager's
// files and its own odbcinst tool.
#include "platform/odbc/odbc_registry_view.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/odbc/tests/odbc_test_sources.h"
#include "platform/settings/reg_api.h"
#include "platform/settings/settings_store.h"

namespace odbc_registry_view_test {
namespace {

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

struct Listed {
  std::string name;
  std::string driver;
};

std::vector<Listed> ValuesOf(HKEY root) {
  std::vector<Listed> out;
  HKEY key;
  if (RegOpenKeyExW(root, u"Software\\ODBC\\ODBC.INI", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return out;
  for (DWORD i = 0;; ++i) {
    char16_t name[256] = {};
    char16_t data[512] = {};
    DWORD name_length = 256;
    DWORD size = sizeof data;
    if (RegEnumValueW(key, i, name, &name_length, nullptr, nullptr, reinterpret_cast<BYTE*>(data),
                      &size) != ERROR_SUCCESS)
      break;
    out.push_back({Narrow(name), Narrow(data)});
  }
  RegCloseKey(key);
  return out;
}

// The description value of a source's subkey; "<none>" without one.
std::string DescriptionOf(HKEY root, const std::string& name) {
  const std::u16string path =
      u"Software\\ODBC\\ODBC.INI\\" + std::u16string(name.begin(), name.end());
  HKEY key;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return "<no key>";
  char16_t data[512] = {};
  DWORD size = sizeof data;
  const LONG e =
      RegQueryValueExW(key, u"Description", nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(key);
  return e == ERROR_SUCCESS ? Narrow(data) : "<none>";
}

// The names odbcinst lists for one file ("-h" the user's, "-l" the system's).
std::set<std::string> OdbcinstNames(const char* which) {
  std::set<std::string> names;
  FILE* pipe = popen((std::string("odbcinst -q -s ") + which + " 2>/dev/null").c_str(), "r");
  if (!pipe) return names;
  char line[512];
  while (fgets(line, sizeof line, pipe)) {
    std::string text(line);
    if (text.size() > 2 && text[0] == '[') names.insert(text.substr(1, text.find(']') - 1));
  }
  pclose(pipe);
  return names;
}

class OdbcRegistryViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string missing;
    if (!plat::test::OdbcSources::Available(&missing)) GTEST_SKIP() << missing;
    sources_ = std::make_unique<plat::test::OdbcSources>();
    store_ = plat::SettingsStore::CreateInMemory();
    plat::SettingsStore::SetCurrent(store_.get());
    FwInstallODBCRegistryView();
  }
  void TearDown() override { plat::SettingsStore::SetCurrent(nullptr); }

  std::unique_ptr<plat::test::OdbcSources> sources_;
  std::unique_ptr<plat::SettingsStore> store_;
};

TEST_F(OdbcRegistryViewTest, EachHiveListsItsFileWithDriversAndDescriptions) {
  const std::string db = sources_->Folder() + "/x.db";
  sources_->AddSource(false, "Books", "User books", db);
  sources_->AddSource(false, "Shared", "User copy", db);
  sources_->AddSource(true, "Shared", "System copy", db);
  sources_->AddSource(true, "Plain", "", db);
  const std::vector<Listed> user = ValuesOf(HKEY_CURRENT_USER);
  const std::vector<Listed> system = ValuesOf(HKEY_LOCAL_MACHINE);
  ASSERT_EQ(user.size(), 2u);
  ASSERT_EQ(system.size(), 2u);
  EXPECT_EQ(user[0].name, "Books");
  EXPECT_EQ(user[0].driver, "SQLite3");
  EXPECT_EQ(user[1].name, "Shared");
  EXPECT_EQ(system[0].name, "Shared");
  EXPECT_EQ(system[1].name, "Plain");
  EXPECT_EQ(DescriptionOf(HKEY_CURRENT_USER, "Books"), "User books");
  EXPECT_EQ(DescriptionOf(HKEY_CURRENT_USER, "Shared"), "User copy");
  EXPECT_EQ(DescriptionOf(HKEY_LOCAL_MACHINE, "Shared"), "System copy");
  EXPECT_EQ(DescriptionOf(HKEY_LOCAL_MACHINE, "Plain"), "<none>");
  EXPECT_EQ(DescriptionOf(HKEY_CURRENT_USER, "Plain"), "<no key>");

  if (std::system("command -v odbcinst >/dev/null 2>&1") == 0) {
    std::set<std::string> listed_user, listed_system;
    for (const Listed& l : user) listed_user.insert(l.name);
    for (const Listed& l : system) listed_system.insert(l.name);
    EXPECT_EQ(listed_user, OdbcinstNames("-h"));
    EXPECT_EQ(listed_system, OdbcinstNames("-l"));
  }

  // A later change of the files shows at the next opening.
  sources_->AddSource(false, "Late", "Added later", db);
  EXPECT_EQ(ValuesOf(HKEY_CURRENT_USER).size(), 3u);
}

TEST_F(OdbcRegistryViewTest, TheViewRefusesWritesAndStaysOutOfTheFiles) {
  sources_->AddSource(false, "Books", "User books", sources_->Folder() + "/x.db");
  HKEY key;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\ODBC\\ODBC.INI", 0, KEY_ALL_ACCESS, &key),
            ERROR_SUCCESS);
  const DWORD one = 1;
  EXPECT_EQ(RegSetValueExW(key, u"Books", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValueW(key, u"Books"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteTreeW(key, u"Books"), ERROR_ACCESS_DENIED);
  HKEY created;
  EXPECT_EQ(RegCreateKeyW(key, u"New", &created), ERROR_ACCESS_DENIED);
  RegCloseKey(key);
  EXPECT_EQ(store_->Dump(plat::SettingsRoot::kCurrentUser).find("ODBC"), std::string::npos);
  EXPECT_EQ(ValuesOf(HKEY_CURRENT_USER).size(), 1u);
}

}  // namespace
}  // namespace odbc_registry_view_test
