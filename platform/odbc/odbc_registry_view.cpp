#include "platform/odbc/odbc_registry_view.h"

#include <string>

#include "platform/odbc/fw_database.h"
#include "platform/odbc/odbc_library.h"
#include "platform/settings/settings_store.h"
#include "platform/system/win_constants.h"

namespace odbc_registry_view {

std::vector<uint8_t> TextData(const std::u16string& text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.c_str());
  return std::vector<uint8_t>(bytes, bytes + (text.size() + 1) * sizeof(char16_t));
}

// The source's "Description" line in the user's or the system's file.
std::u16string Description(const std::u16string& name, bool machine) {
  Odbc().SetConfigMode(machine ? ODBC_SYSTEM_DSN : ODBC_USER_DSN);
  char16_t text[1024] = {};
  Odbc().GetPrivateProfileStringW(name.c_str(), u"Description", u"", text, 1024, u"odbc.ini");
  Odbc().SetConfigMode(ODBC_BOTH_DSN);
  return text;
}

}  // namespace odbc_registry_view

void FwFillODBCRegistryView(bool machine, plat::RegKeyNode& key) {
  using namespace odbc_registry_view;
  SQLHENV env = FwGetODBCEnvironment();
  if (env == SQL_NULL_HENV) return;
  SQLUSMALLINT direction = machine ? SQL_FETCH_FIRST_SYSTEM : SQL_FETCH_FIRST_USER;
  for (;;) {
    SQLWCHAR name[SQL_MAX_DSN_LENGTH * 8 + 1] = {};
    SQLWCHAR driver[1024] = {};
    SQLSMALLINT name_length = 0;
    SQLSMALLINT driver_length = 0;
    const SQLRETURN rc = Odbc().DataSourcesW(env, direction, name, SQL_MAX_DSN_LENGTH * 8 + 1,
                                             &name_length, driver, 1024, &driver_length);
    if (!SQL_SUCCEEDED(rc)) break;
    direction = SQL_FETCH_NEXT;
    const std::u16string source(name);
    if (source.empty()) continue;
    key.values.push_back({source, REG_SZ, TextData(driver)});
    // A key name cannot hold the path separator: such a source has no
    // subkey, and so no description.
    if (source.find(u'\\') != std::u16string::npos) continue;
    auto subkey = std::make_unique<plat::RegKeyNode>();
    subkey->name = source;
    const std::u16string description = Description(source, machine);
    if (!description.empty())
      subkey->values.push_back({u"Description", REG_SZ, TextData(description)});
    key.subkeys[plat::FoldRegistryName(source)] = std::move(subkey);
  }
}
