// The "Connection" script class, one open ODBC connection (its tables, the
// columns of a table, new statements), and the snapshots it hands out:
// "TableInfo" and "ColumnInfo".
//
// The connection shares its database by reference with the statements and
// rows made from it. close (or the script object's end) closes the
// database: their members fail from then on, and none reaches a released
// handle.
#ifndef JS_API_DATABASE_CJS_CONNECTION_H_
#define JS_API_DATABASE_CJS_CONNECTION_H_

#include "base/ckl_refptr.h"
#include "js/api/cjs_classsteps.h"
#include "js/api/cjs_objectholder.h"

class FwDatabase;
class FwRecordset;

class CJS_ConnectionImpl;

class CJS_Connection : public CJS_ScriptClass<CJS_Connection, CJS_ConnectionImpl> {
 public:
  using CJS_ScriptClass::CJS_ScriptClass;
  static std::span<const CJS_MethodSpec> GetMethodTable();
};

class CJS_ConnectionImpl : public CJS_EmbedObj {
 public:
  static constexpr char16_t kClassName[] = u"Connection";
  explicit CJS_ConnectionImpl(CJS_ObjectHolder* holder);
  // Closes the database (what close does).
  ~CJS_ConnectionImpl() override;

  // Takes a reference to the database and makes the connection's own
  // result set on it.
  void SetDatabase(FwDatabase* database);
  void SetDataSourceName(const CKL_WideString& name) { dataSourceName_ = name; }

  bool close(CJS_ContextKey* key, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
             CKL_WideString& error);
  bool getColumnList(CJS_ContextKey* key, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                     CKL_WideString& error);
  bool getTableList(CJS_ContextKey* key, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                    CKL_WideString& error);
  bool newStatement(CJS_ContextKey* key, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                    CKL_WideString& error);

 private:
  void Close();

  CKL_WideString dataSourceName_;
  CKL_RefPtr<FwDatabase> database_;
  // Never opened here: its presence says the connection is usable.
  CKL_RefPtr<FwRecordset> recordset_;
};

class CJS_TableInfoImpl;

class CJS_TableInfo : public CJS_ScriptClass<CJS_TableInfo, CJS_TableInfoImpl> {
 public:
  using CJS_ScriptClass::CJS_ScriptClass;
  static std::span<const CJS_PropertySpec> GetPropertyTable();
};

class CJS_TableInfoImpl : public CJS_EmbedObj {
 public:
  static constexpr char16_t kClassName[] = u"TableInfo";
  using CJS_EmbedObj::CJS_EmbedObj;

  void SetName(const CKL_WideString& name) { name_ = name; }
  void SetDescription(const CKL_WideString& description) { description_ = description; }

  bool description(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&);
  bool name(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&);

 private:
  CKL_WideString name_;
  CKL_WideString description_;
};

class CJS_ColumnInfoImpl;

class CJS_ColumnInfo : public CJS_ScriptClass<CJS_ColumnInfo, CJS_ColumnInfoImpl> {
 public:
  using CJS_ScriptClass::CJS_ScriptClass;
  static std::span<const CJS_PropertySpec> GetPropertyTable();
};

class CJS_ColumnInfoImpl : public CJS_EmbedObj {
 public:
  static constexpr char16_t kClassName[] = u"ColumnInfo";
  using CJS_EmbedObj::CJS_EmbedObj;

  void SetName(const CKL_WideString& name) { name_ = name; }
  void SetDescription(const CKL_WideString& description) { description_ = description; }
  void SetTypeName(const CKL_WideString& type_name) { typeName_ = type_name; }
  void SetSqlType(int32_t sql_type) { sqlType_ = sql_type; }

  bool description(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&);
  bool name(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&);
  bool type(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&);
  bool typeName(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&);

 private:
  CKL_WideString name_;
  CKL_WideString description_;
  CKL_WideString typeName_;
  int32_t sqlType_ = -1;
};

#endif  // JS_API_DATABASE_CJS_CONNECTION_H_
