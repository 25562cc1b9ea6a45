// The "ADBC" script class, the scripts' entry to ODBC data sources (the
// list of sources the registry names, new connections), and
// "DataSourceInfo", one listed source.
#ifndef JS_API_DATABASE_CJS_ADBC_H_
#define JS_API_DATABASE_CJS_ADBC_H_

#include <vector>

#include "js/api/cjs_classsteps.h"
#include "js/api/cjs_objectholder.h"
#include "platform/system/win_fwd.h"

class CJS_ADBCImpl;

class CJS_ADBC : public CJS_ScriptClass<CJS_ADBC, CJS_ADBCImpl> {
 public:
  using CJS_ScriptClass::CJS_ScriptClass;
  static std::span<const CJS_PropertySpec> GetPropertyTable();
  static std::span<const CJS_MethodSpec> GetMethodTable();
};

class CJS_ADBCImpl : public CJS_EmbedObj {
 public:
  static constexpr char16_t kClassName[] = u"ADBC";
  using CJS_EmbedObj::CJS_EmbedObj;

  // There is no table of type names: reading gives undefined, setting is
  // refused.
  bool JavaScripttypes(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
    return value.IsGetting();
  }
  bool SQLtypes(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
    return value.IsGetting();
  }

  bool getDataSourceList(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                         CJS_TypedValue& result, CKL_WideString& error);
  bool newConnection(CJS_ContextKey* key, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                     CKL_WideString& error);

  // The names (trimmed, blank ones left out) and value data of the values
  // of the hive's "Software\ODBC\ODBC.INI", appended to the lists.
  static void ReadDataSourceNames(HKEY hive, std::vector<CKL_WideString>& names,
                                  std::vector<CKL_WideString>& value_data);
  // The "Description" of each name's own subkey in the hive (empty when
  // missing), appended to the list.
  static void ReadDataSourceDescriptions(HKEY hive, const std::vector<CKL_WideString>& names,
                                         std::vector<CKL_WideString>& descriptions);
};

class CJS_DataSourceInfoImpl;

class CJS_DataSourceInfo : public CJS_ScriptClass<CJS_DataSourceInfo, CJS_DataSourceInfoImpl> {
 public:
  using CJS_ScriptClass::CJS_ScriptClass;
  static std::span<const CJS_PropertySpec> GetPropertyTable();
};

class CJS_DataSourceInfoImpl : public CJS_EmbedObj {
 public:
  static constexpr char16_t kClassName[] = u"DataSourceInfo";
  using CJS_EmbedObj::CJS_EmbedObj;

  void SetName(const CKL_WideString& name) { name_ = name; }
  void SetValueData(const CKL_WideString& data) { valueData_ = data; }
  void SetDescription(const CKL_WideString& description) { description_ = description; }

  bool description(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&);
  bool name(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&);

 private:
  CKL_WideString name_;
  // Kept as the registry gave it; scripts never see it.
  CKL_WideString valueData_;
  CKL_WideString description_;
};

#endif  // JS_API_DATABASE_CJS_ADBC_H_
