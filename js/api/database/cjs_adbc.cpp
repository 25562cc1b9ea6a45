#include "js/api/database/cjs_adbc.h"

#include "js/api/cjs_arrayvalue.h"
#include "js/api/database/cjs_connection.h"
#include "js/api/database/cjs_dbcommon.h"
#include "platform/settings/reg_api.h"

namespace cjs_adbc {

constexpr char16_t kOdbcIni[] = u"Software\\ODBC\\ODBC.INI";
constexpr char16_t kBlanks[] = u"\t\n\v\f\r ";

constexpr CJS_PropertySpec kProperties[] = {
    JSAPI_PROPERTY(CJS_ADBCImpl, JavaScripttypes),
    JSAPI_PROPERTY(CJS_ADBCImpl, SQLtypes),
};

constexpr CJS_MethodSpec kMethods[] = {
    JSAPI_METHOD(CJS_ADBCImpl, getDataSourceList, 0),
    JSAPI_METHOD(CJS_ADBCImpl, newConnection, 0),
};

constexpr CJS_PropertySpec kInfoProperties[] = {
    JSAPI_PROPERTY(CJS_DataSourceInfoImpl, description),
    JSAPI_PROPERTY(CJS_DataSourceInfoImpl, name),
};

// Zero-terminated UTF-16 text of a buffer of units.
CKL_WideString TextOf(const std::vector<char16_t>& units) { return CKL_WideString(units.data()); }

}  // namespace cjs_adbc

std::span<const CJS_PropertySpec> CJS_ADBC::GetPropertyTable() { return cjs_adbc::kProperties; }
std::span<const CJS_MethodSpec> CJS_ADBC::GetMethodTable() { return cjs_adbc::kMethods; }

std::span<const CJS_PropertySpec> CJS_DataSourceInfo::GetPropertyTable() {
  return cjs_adbc::kInfoProperties;
}

void CJS_ADBCImpl::ReadDataSourceNames(HKEY hive, std::vector<CKL_WideString>& names,
                                       std::vector<CKL_WideString>& value_data) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(hive, cjs_adbc::kOdbcIni, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return;
  DWORD count = 0;
  DWORD longest_name = 0;
  DWORD longest_data = 0;
  if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                       &longest_name, &longest_data, nullptr, nullptr) != ERROR_SUCCESS) {
    RegCloseKey(key);
    return;
  }
  for (DWORD i = 0; i < count; ++i) {
    std::vector<char16_t> name(longest_name + 1, 0);
    // One unit more than the data's bytes, so that any data ends in a zero.
    std::vector<char16_t> data(longest_data + 1, 0);
    DWORD name_length = longest_name + 1;
    DWORD data_size = longest_data;
    if (RegEnumValueW(key, i, name.data(), &name_length, nullptr, nullptr,
                      reinterpret_cast<BYTE*>(data.data()), &data_size) != ERROR_SUCCESS)
      continue;
    CKL_WideString trimmed = cjs_adbc::TextOf(name);
    trimmed.TrimLeft(cjs_adbc::kBlanks);
    trimmed.TrimRight(cjs_adbc::kBlanks);
    if (trimmed.IsEmpty()) continue;
    names.push_back(trimmed);
    value_data.push_back(cjs_adbc::TextOf(data));
  }
  RegCloseKey(key);
}

void CJS_ADBCImpl::ReadDataSourceDescriptions(HKEY hive, const std::vector<CKL_WideString>& names,
                                              std::vector<CKL_WideString>& descriptions) {
  for (const CKL_WideString& name : names) {
    CKL_WideString path(cjs_adbc::kOdbcIni);
    path += u"\\";
    path += name;
    CKL_WideString description;
    HKEY key = nullptr;
    if (RegOpenKeyExW(hive, path, 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
      DWORD longest_data = 0;
      if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, &longest_data, nullptr, nullptr) == ERROR_SUCCESS) {
        std::vector<char16_t> data(longest_data / 2 + 1, 0);
        DWORD size = longest_data;
        if (RegQueryValueExW(key, u"Description", nullptr, nullptr,
                             reinterpret_cast<BYTE*>(data.data()), &size) == ERROR_SUCCESS)
          description = cjs_adbc::TextOf(data);
      }
      RegCloseKey(key);
    }
    descriptions.push_back(description);
  }
}

bool CJS_ADBCImpl::getDataSourceList(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                     CJS_TypedValue& result, CKL_WideString&) {
  CJS_ScriptContext* context = JSApi_ObjectFromKey(key);
  if (arguments.GetSize() != 0 || !context || !context->GetHost()) return false;
  std::vector<CKL_WideString> names, value_data, descriptions;
  for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    std::vector<CKL_WideString> hive_names;
    ReadDataSourceNames(hive, hive_names, value_data);
    ReadDataSourceDescriptions(hive, hive_names, descriptions);
    names.insert(names.end(), hive_names.begin(), hive_names.end());
  }
  CJS_ArrayValue array;
  for (size_t i = 0; i < names.size(); ++i) {
    Dobject* object = nullptr;
    auto* info = JSApi_DBNewObject<CJS_DataSourceInfoImpl>(key, &object);
    if (!info) return false;
    info->SetName(names[i]);
    info->SetValueData(value_data[i]);
    info->SetDescription(descriptions[i]);
    array.SetElement(static_cast<uint32_t>(i), CJS_TypedValue::FromHolder(info->GetHolder()));
  }
  result.SetArray(array);
  return true;
}

bool CJS_ADBCImpl::newConnection(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                 CJS_TypedValue& result, CKL_WideString& error) {
  if (JSApi_InSecureReadingMode(key)) return true;
  CJS_ScriptContext* context = JSApi_ObjectFromKey(key);
  if (!context || !context->GetHost()) return false;
  if (arguments.GetSize() == 0 || arguments.GetSize() > 3) return false;
  const CKL_WideString dsn = arguments.GetAt(0).ToWideString();
  const CKL_WideString user =
      arguments.GetSize() > 1 ? arguments.GetAt(1).ToWideString() : CKL_WideString();
  const CKL_WideString password =
      arguments.GetSize() > 2 ? arguments.GetAt(2).ToWideString() : CKL_WideString();
  try {
    auto database = CKL_RefPtr<FwDatabase>::Adopt(FwDatabase::Create());
    // The three texts reach the driver manager as three values: a name
    // such as "x;DRIVER=lib.so" names no source rather than a driver.
    database->OpenDataSource(dsn, user, password);
    Dobject* object = nullptr;
    auto* connection = JSApi_DBNewObject<CJS_ConnectionImpl>(key, &object);
    if (!connection) return false;
    connection->SetDatabase(database.Get());
    connection->SetDataSourceName(dsn);
    result.SetHolder(connection->GetHolder());
    return true;
  } catch (...) {
    error = JSApi_DBCaughtText(kClassName, u"newConnection");
    return false;
  }
}

bool CJS_DataSourceInfoImpl::description(CJS_ContextKey*, CJS_PropertyValue& value,
                                         CKL_WideString&) {
  return JSApi_DBReadOnly(value, description_);
}

bool CJS_DataSourceInfoImpl::name(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return JSApi_DBReadOnly(value, name_);
}
