#include "js/api/database/cjs_connection.h"

#include <vector>

#include "js/api/cjs_arrayvalue.h"
#include "js/api/database/cjs_dbcommon.h"
#include "js/api/database/cjs_dbvalue.h"
#include "js/api/database/cjs_statementobj.h"
#include "platform/odbc/odbc_library.h"

namespace cjs_connection {

constexpr CJS_MethodSpec kMethods[] = {
    JSAPI_METHOD(CJS_ConnectionImpl, close, 0),
    JSAPI_METHOD(CJS_ConnectionImpl, getColumnList, 0),
    JSAPI_METHOD(CJS_ConnectionImpl, getTableList, 0),
    JSAPI_METHOD(CJS_ConnectionImpl, newStatement, 0),
};

constexpr CJS_PropertySpec kTableProperties[] = {
    JSAPI_PROPERTY(CJS_TableInfoImpl, description),
    JSAPI_PROPERTY(CJS_TableInfoImpl, name),
};

constexpr CJS_PropertySpec kColumnProperties[] = {
    JSAPI_PROPERTY(CJS_ColumnInfoImpl, description),
    JSAPI_PROPERTY(CJS_ColumnInfoImpl, name),
    JSAPI_PROPERTY(CJS_ColumnInfoImpl, type),
    JSAPI_PROPERTY(CJS_ColumnInfoImpl, typeName),
};

// The catalogue's columns land in buffers of 2,050 bytes of which the
// driver is told 1,025: a name keeps 511 characters.
constexpr size_t kCatalogueBuffer = 2050;
constexpr SQLLEN kCatalogueLength = 1025;

// A text attribute of a result column into a buffer of `bytes` bytes.
SQLRETURN TextAttribute(SQLHSTMT stmt, SQLUSMALLINT column, SQLUSMALLINT field, size_t bytes,
                        CKL_WideString& text) {
  std::vector<char16_t> buffer(bytes / 2 + 1, 0);
  SQLSMALLINT length = 0;
  const SQLRETURN rc = Odbc().ColAttributeW(stmt, column, field, buffer.data(),
                                            static_cast<SQLSMALLINT>(bytes), &length, nullptr);
  text = CKL_WideString(buffer.data());
  return rc;
}

}  // namespace cjs_connection

std::span<const CJS_MethodSpec> CJS_Connection::GetMethodTable() {
  return cjs_connection::kMethods;
}

std::span<const CJS_PropertySpec> CJS_TableInfo::GetPropertyTable() {
  return cjs_connection::kTableProperties;
}

std::span<const CJS_PropertySpec> CJS_ColumnInfo::GetPropertyTable() {
  return cjs_connection::kColumnProperties;
}

CJS_ConnectionImpl::CJS_ConnectionImpl(CJS_ObjectHolder* holder) : CJS_EmbedObj(holder) {}

CJS_ConnectionImpl::~CJS_ConnectionImpl() { Close(); }

void CJS_ConnectionImpl::SetDatabase(FwDatabase* database) {
  database_ = CKL_RefPtr<FwDatabase>(database);
  recordset_ = database ? CKL_RefPtr<FwRecordset>::Adopt(FwRecordset::Create(database))
                        : CKL_RefPtr<FwRecordset>();
}

void CJS_ConnectionImpl::Close() {
  if (recordset_) {
    recordset_->Close();
    recordset_.Reset();
  }
  if (database_) {
    // Closes the statements' result sets too: they fail from now on.
    database_->Close();
    database_.Reset();
  }
}

bool CJS_ConnectionImpl::close(CJS_ContextKey*, const CJS_ArgumentList&, CJS_TypedValue&,
                               CKL_WideString&) {
  Close();
  return true;
}

bool CJS_ConnectionImpl::getTableList(CJS_ContextKey* key, const CJS_ArgumentList&,
                                      CJS_TypedValue& result, CKL_WideString& error) {
  if (!recordset_ || !database_ || !database_->IsOpen()) return false;
  try {
    CJS_DBStatementHandle stmt(database_->m_hdbc);
    if (!stmt.Get()) {
      result.SetNull();
      return true;
    }
    std::vector<std::vector<char16_t>> buffers(
        5, std::vector<char16_t>(cjs_connection::kCatalogueBuffer / 2, 0));
    SQLLEN indicators[5] = {};
    for (SQLUSMALLINT i = 0; i < 5; ++i)
      Odbc().BindCol(stmt.Get(), i + 1, SQL_C_WCHAR, buffers[i].data(),
                     cjs_connection::kCatalogueLength, &indicators[i]);
    CJS_ArrayValue array;
    const SQLRETURN rc = Odbc().TablesW(stmt.Get(), nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
    if (SQL_SUCCEEDED(rc)) {
      uint32_t index = 0;
      for (;;) {
        for (auto& buffer : buffers) std::fill(buffer.begin(), buffer.end(), 0);
        if (!SQL_SUCCEEDED(Odbc().Fetch(stmt.Get()))) break;
        Dobject* object = nullptr;
        auto* info = JSApi_DBNewObject<CJS_TableInfoImpl>(key, &object);
        if (!info) break;
        auto text = [&](int column) {
          return indicators[column] == SQL_NULL_DATA ? CKL_WideString()
                                                     : CKL_WideString(buffers[column].data());
        };
        info->SetName(text(2));
        info->SetDescription(text(3));
        array.SetElement(index++, CJS_TypedValue::FromHolder(info->GetHolder()));
      }
    }
    result.SetArray(array);
    return true;
  } catch (...) {
    error = JSApi_DBCaughtText(kClassName, u"getTableList");
    return false;
  }
}

bool CJS_ConnectionImpl::getColumnList(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                       CJS_TypedValue& result, CKL_WideString& error) {
  if (arguments.GetSize() != 1 || !recordset_ || !database_ || !database_->IsOpen()) return false;
  try {
    if (recordset_->IsOpen()) recordset_->Close();
    CJS_DBStatementHandle stmt(database_->m_hdbc);
    if (!stmt.Get()) return false;
    // The table name goes in as it stands: the query only describes the
    // columns and no row is fetched.
    CKL_WideString sql(u"SELECT * FROM ");
    sql += arguments.GetAt(0).ToWideString();
    Odbc().ExecDirectW(stmt.Get(), JSApi_DBUnits(sql), SQL_NTS);
    SQLSMALLINT columns = 0;
    CJS_ArrayValue array;
    if (!SQL_SUCCEEDED(Odbc().NumResultCols(stmt.Get(), &columns))) {
      result.SetArray(array);
      return true;
    }
    for (SQLSMALLINT column = 1; column <= columns; ++column) {
      SQLLEN sql_type = 0;
      CKL_WideString type_name, name, label;
      const SQLUSMALLINT number = static_cast<SQLUSMALLINT>(column);
      if (Odbc().ColAttributeW(stmt.Get(), number, SQL_DESC_TYPE, nullptr, 0, nullptr, &sql_type) ==
              SQL_ERROR ||
          cjs_connection::TextAttribute(stmt.Get(), number, SQL_DESC_TYPE_NAME, 128, type_name) ==
              SQL_ERROR ||
          cjs_connection::TextAttribute(stmt.Get(), number, SQL_DESC_NAME, 256, name) ==
              SQL_ERROR ||
          cjs_connection::TextAttribute(stmt.Get(), number, SQL_DESC_LABEL, 1024, label) ==
              SQL_ERROR)
        return true;
      Dobject* object = nullptr;
      auto* info = JSApi_DBNewObject<CJS_ColumnInfoImpl>(key, &object);
      if (!info) return false;
      info->SetSqlType(static_cast<int32_t>(sql_type));
      info->SetName(name);
      info->SetTypeName(type_name);
      info->SetDescription(label);
      array.SetElement(static_cast<uint32_t>(column - 1),
                       CJS_TypedValue::FromHolder(info->GetHolder()));
    }
    result.SetArray(array);
    return true;
  } catch (...) {
    error = JSApi_DBCaughtText(kClassName, u"getColumnList");
    return false;
  }
}

bool CJS_ConnectionImpl::newStatement(CJS_ContextKey* key, const CJS_ArgumentList&,
                                      CJS_TypedValue& result, CKL_WideString& error) {
  if (!recordset_ || !database_ || !database_->IsOpen()) return false;
  try {
    Dobject* object = nullptr;
    auto* statement = JSApi_DBNewObject<CJS_StatementObjImpl>(key, &object);
    if (!statement) return false;
    statement->SetRecordset(FwRecordset::Create(database_.Get()));
    result.SetHolder(statement->GetHolder());
    return true;
  } catch (...) {
    error = JSApi_DBCaughtText(kClassName, u"newStatement");
    return false;
  }
}

bool CJS_TableInfoImpl::description(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return JSApi_DBReadOnly(value, description_);
}

bool CJS_TableInfoImpl::name(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return JSApi_DBReadOnly(value, name_);
}

bool CJS_ColumnInfoImpl::description(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return JSApi_DBReadOnly(value, description_);
}

bool CJS_ColumnInfoImpl::name(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return JSApi_DBReadOnly(value, name_);
}

bool CJS_ColumnInfoImpl::type(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return JSApi_DBReadOnly(value, JSApi_SqlTypeCode(sqlType_));
}

bool CJS_ColumnInfoImpl::typeName(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return JSApi_DBReadOnly(value, typeName_);
}
