#include "js/api/database/cjs_statementobj.h"

#include "js/api/cjs_arrayvalue.h"
#include "js/api/database/cjs_dbcommon.h"
#include "platform/odbc/odbc_library.h"

namespace cjs_statementobj {

constexpr CJS_PropertySpec kProperties[] = {
    JSAPI_PROPERTY(CJS_StatementObjImpl, columnCount),
    JSAPI_PROPERTY(CJS_StatementObjImpl, rowCount),
};

constexpr CJS_MethodSpec kMethods[] = {
    JSAPI_METHOD(CJS_StatementObjImpl, execute, 0),
    JSAPI_METHOD(CJS_StatementObjImpl, getColumn, 0),
    JSAPI_METHOD(CJS_StatementObjImpl, getColumnArray, 0),
    JSAPI_METHOD(CJS_StatementObjImpl, getRow, 0),
    JSAPI_METHOD(CJS_StatementObjImpl, nextRow, 0),
};

constexpr CJS_PropertySpec kColumnProperties[] = {
    JSAPI_PROPERTY(CJS_ColumnImpl, columnNum), JSAPI_PROPERTY(CJS_ColumnImpl, name),
    JSAPI_PROPERTY(CJS_ColumnImpl, type),      JSAPI_PROPERTY(CJS_ColumnImpl, typeName),
    JSAPI_PROPERTY(CJS_ColumnImpl, value),
};

// The three attributes a Column keeps, from the second run of the
// statement.
struct Attributes {
  SQLLEN sqlType = 0;
  CKL_WideString typeName;
  CKL_WideString name;
  // The result of the last call (the name's).
  SQLRETURN nameResult = SQL_SUCCESS;
};

SQLRETURN TextAttribute(SQLHSTMT stmt, SQLUSMALLINT column, SQLUSMALLINT field, size_t bytes,
                        CKL_WideString& text) {
  std::vector<char16_t> buffer(bytes / 2 + 1, 0);
  SQLSMALLINT length = 0;
  const SQLRETURN rc = Odbc().ColAttributeW(stmt, column, field, buffer.data(),
                                            static_cast<SQLSMALLINT>(bytes), &length, nullptr);
  text = CKL_WideString(buffer.data());
  return rc;
}

// False when a call gives SQL_ERROR.
bool ReadAttributes(SQLHSTMT stmt, int16_t k, Attributes& out) {
  const auto column = static_cast<SQLUSMALLINT>(k + 1);
  if (Odbc().ColAttributeW(stmt, column, SQL_DESC_TYPE, nullptr, 0, nullptr, &out.sqlType) ==
      SQL_ERROR)
    return false;
  if (TextAttribute(stmt, column, SQL_DESC_TYPE_NAME, 128, out.typeName) == SQL_ERROR) return false;
  out.nameResult = TextAttribute(stmt, column, SQL_DESC_NAME, 256, out.name);
  return out.nameResult != SQL_ERROR;
}

// A new Column in the calling context; null when it cannot be made.
CJS_ColumnImpl* NewColumn(CJS_ContextKey* key, const Attributes& attributes,
                          std::vector<CJS_DBValue> values) {
  Dobject* object = nullptr;
  auto* column = JSApi_DBNewObject<CJS_ColumnImpl>(key, &object);
  if (!column) return nullptr;
  column->SetSqlType(static_cast<int32_t>(attributes.sqlType));
  column->SetName(attributes.name);
  column->SetTypeName(attributes.typeName);
  column->SetValues(std::move(values));
  return column;
}

// The second run of the statement, on a handle of its own.
SQLRETURN RunAgain(const CJS_DBStatementHandle& stmt, FwRecordset* recordset) {
  const CKL_WideString& sql = recordset->GetSQL();
  return Odbc().ExecDirectW(stmt.Get(), JSApi_DBUnits(sql),
                            static_cast<SQLINTEGER>(sql.GetLength()));
}

}  // namespace cjs_statementobj

CJS_DBValue JSApi_DBTimestampValue(FwRecordset* recordset, int16_t k, int32_t kind) {
  SQL_TIMESTAMP_STRUCT stamp{};
  SQLLEN indicator = 0;
  const SQLRETURN rc = Odbc().GetData(recordset->m_hstmt, static_cast<SQLUSMALLINT>(k + 1),
                                      SQL_C_TIMESTAMP, &stamp, sizeof stamp, &indicator);
  if (!SQL_SUCCEEDED(rc) || indicator == SQL_NULL_DATA) return CJS_DBValue();
  return CJS_DBValue::FromTimestamp(kind, stamp.year, stamp.month, stamp.day, stamp.hour,
                                    stamp.minute, stamp.second, stamp.fraction);
}

std::vector<CJS_DBValue> JSApi_DBColumnWalk(FwRecordset* recordset, int16_t k, bool by_name) {
  FwODBCFieldInfo info;
  recordset->GetODBCFieldInfo(k, info);
  const int32_t kind = JSApi_SqlTypeToValueKind(info.m_nSQLType);
  std::vector<CJS_DBValue> values;
  recordset->Move(1, SQL_FETCH_FIRST);
  while (!recordset->IsEOF()) {
    if (JSApi_IsDateTimeSqlType(info.m_nSQLType)) {
      // A null leaves the record unfilled: it gives no value at all.
      values.push_back(JSApi_DBTimestampValue(recordset, k, kind));
    } else {
      CKL_WideString text;
      if (by_name)
        recordset->GetFieldValue(info.m_strName, text);
      else
        recordset->GetFieldValue(k, text);
      values.push_back(CJS_DBValue::FromText(kind, text));
    }
    recordset->Move(1, SQL_FETCH_NEXT);
  }
  return values;
}

bool JSApi_DBColumnArray(CJS_ContextKey* key, FwRecordset* recordset, bool by_name,
                         CJS_TypedValue& result) {
  CJS_DBStatementHandle stmt(recordset->GetDatabase()->m_hdbc);
  if (!stmt.Get()) return false;
  SQLRETURN kept = cjs_statementobj::RunAgain(stmt, recordset);
  CJS_ArrayValue array;
  const int16_t count = recordset->GetODBCFieldCount();
  for (int16_t k = 0; k < count; ++k) {
    std::vector<CJS_DBValue> values = JSApi_DBColumnWalk(recordset, k, by_name);
    cjs_statementobj::Attributes attributes;
    if (SQL_SUCCEEDED(kept)) {
      if (!cjs_statementobj::ReadAttributes(stmt.Get(), k, attributes)) return true;
      kept = attributes.nameResult;
    }
    CJS_ColumnImpl* column = cjs_statementobj::NewColumn(key, attributes, std::move(values));
    if (!column) return false;
    array.SetElement(static_cast<uint32_t>(k), CJS_TypedValue::FromHolder(column->GetHolder()));
  }
  result.SetArray(array);
  return true;
}

std::span<const CJS_PropertySpec> CJS_StatementObj::GetPropertyTable() {
  return cjs_statementobj::kProperties;
}
std::span<const CJS_MethodSpec> CJS_StatementObj::GetMethodTable() {
  return cjs_statementobj::kMethods;
}

std::span<const CJS_PropertySpec> CJS_Column::GetPropertyTable() {
  return cjs_statementobj::kColumnProperties;
}

CJS_StatementObjImpl::CJS_StatementObjImpl(CJS_ObjectHolder* holder) : CJS_EmbedObj(holder) {}

CJS_StatementObjImpl::~CJS_StatementObjImpl() {
  if (recordset_) recordset_->Close();
}

void CJS_StatementObjImpl::SetRecordset(FwRecordset* recordset) {
  recordset_ = CKL_RefPtr<FwRecordset>::Adopt(recordset);
}

bool CJS_StatementObjImpl::Live() const {
  return recordset_ && recordset_->GetDatabase() && recordset_->GetDatabase()->IsOpen();
}

int32_t CJS_StatementObjImpl::CountRows() {
  int32_t rows = 0;
  recordset_->Move(1, SQL_FETCH_FIRST);
  while (!recordset_->IsEOF()) {
    recordset_->Move(1, SQL_FETCH_NEXT);
    ++rows;
  }
  return rows;
}

bool CJS_StatementObjImpl::columnCount(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (value.IsSetting() || hasResult_ == 0 || !Live()) return false;
  value.PutInt(recordset_->GetODBCFieldCount());
  return true;
}

bool CJS_StatementObjImpl::rowCount(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (value.IsSetting() || hasResult_ == 0 || !Live() || !recordset_->IsOpen() ||
      recordset_->IsBOF())
    return false;
  value.PutInt(CountRows());
  return true;
}

bool CJS_StatementObjImpl::execute(CJS_ContextKey*, const CJS_ArgumentList& arguments,
                                   CJS_TypedValue&, CKL_WideString& error) {
  if (arguments.GetSize() != 1 || !recordset_) return false;
  // The script's own SQL is what the class is for: it runs as given.
  const CKL_WideString sql = arguments.GetAt(0).ToWideString();
  if (recordset_->IsOpen()) recordset_->Close();
  try {
    if (!recordset_->Open(FwRecordset::dynaset, sql)) return false;
  } catch (const FwDBException& exception) {
    if (exception.m_nRetCode != kFwSqlErrorNoResultColumns) {
      error = JSApi_DBCaughtText(kClassName, u"execute");
      return false;
    }
    // A failure here reaches the class frame.
    recordset_->GetDatabase()->ExecuteSQL(sql);
    hasResult_ = 0;
    currentRow_ = -1;
    return true;
  }
  hasResult_ = 1;
  currentRow_ = 0;
  return true;
}

bool CJS_StatementObjImpl::nextRow(CJS_ContextKey*, const CJS_ArgumentList& arguments,
                                   CJS_TypedValue&, CKL_WideString& error) {
  if (hasResult_ == 0 || arguments.GetSize() != 0 || !recordset_ || recordset_->IsBOF())
    return false;
  try {
    if (!Live()) throw FwDBException(kFwSqlErrorRecordsetClosed, CKL_WideString());
    const int32_t rows = CountRows();
    currentRow_ = currentRow_ == rows ? 0 : currentRow_ + 1;
    return true;
  } catch (...) {
    error = JSApi_DBCaughtText(kClassName, u"nextRow");
    return false;
  }
}

bool CJS_StatementObjImpl::getColumn(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                     CJS_TypedValue& result, CKL_WideString&) {
  if (hasResult_ == 0 || arguments.GetSize() != 2 || !Live()) return false;
  try {
    const int32_t k = arguments.GetAt(0).ToInteger();
    if (k < 0 || k >= recordset_->GetODBCFieldCount()) return true;
    arguments.GetAt(1).ToInteger();
    std::vector<CJS_DBValue> values =
        JSApi_DBColumnWalk(recordset_.Get(), static_cast<int16_t>(k), false);
    CJS_DBStatementHandle stmt(recordset_->GetDatabase()->m_hdbc);
    if (!stmt.Get()) return false;
    if (!SQL_SUCCEEDED(cjs_statementobj::RunAgain(stmt, recordset_.Get()))) return true;
    cjs_statementobj::Attributes attributes;
    if (!cjs_statementobj::ReadAttributes(stmt.Get(), static_cast<int16_t>(k), attributes))
      return true;
    CJS_ColumnImpl* column = cjs_statementobj::NewColumn(key, attributes, std::move(values));
    if (!column) return false;
    result.SetHolder(column->GetHolder());
    return true;
  } catch (...) {
    result.SetNull();
    return true;
  }
}

bool CJS_StatementObjImpl::getColumnArray(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                          CJS_TypedValue& result, CKL_WideString& error) {
  if (hasResult_ == 0 || arguments.GetSize() != 0) return false;
  try {
    if (!Live()) throw FwDBException(kFwSqlErrorRecordsetClosed, CKL_WideString());
    return JSApi_DBColumnArray(key, recordset_.Get(), false, result);
  } catch (...) {
    result.SetNull();
    error = JSApi_DBCaughtText(kClassName, u"getColumnArray");
    return false;
  }
}

bool CJS_ColumnImpl::columnNum(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return JSApi_DBReadOnly(value, static_cast<int32_t>(values_.size()));
}

bool CJS_ColumnImpl::name(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return JSApi_DBReadOnly(value, name_);
}

bool CJS_ColumnImpl::type(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return JSApi_DBReadOnly(value, JSApi_SqlTypeCode(sqlType_));
}

bool CJS_ColumnImpl::typeName(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return JSApi_DBReadOnly(value, typeName_);
}

bool CJS_ColumnImpl::value(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString& error) {
  if (value.IsSetting()) return true;
  try {
    CJS_ScriptRuntime* runtime = JSApi_DBRuntimeOf(key);
    // A date or time reads as a plain object holding its text.
    auto date_object = [&](const CJS_DBValue& record) -> Dobject* {
      if (!record.IsDateTime() || !runtime) return nullptr;
      Dobject* object = JSEngine_NewObject(runtime, key, -1);
      if (object) JSEngine_StorePropertyString(object, u"value", record.DateTimeText());
      return object;
    };
    if (values_.size() == 1) {
      const CJS_DBValue& record = values_[0];
      switch (record.GetKind()) {
        case kJSDBValueInteger:
          value.PutInt(record.GetInteger());
          break;
        case kJSDBValueDouble:
          value.PutDouble(record.GetDouble());
          break;
        case kJSDBValueText:
          value.PutWideStringObject(record.GetText());
          break;
        default:
          if (Dobject* object = date_object(record)) value.PutHostObject(object);
          break;
      }
      return true;
    }
    if (values_.empty()) return true;
    CJS_ArrayValue array;
    // The Array exists even when no element has a value.
    array.GetArray();
    for (size_t i = 0; i < values_.size(); ++i) {
      const CJS_DBValue& record = values_[i];
      const auto index = static_cast<uint32_t>(i);
      switch (record.GetKind()) {
        case kJSDBValueInteger:
          array.SetElement(index, CJS_TypedValue::FromInt(record.GetInteger()));
          break;
        case kJSDBValueDouble:
          array.SetElement(index, CJS_TypedValue::FromDouble(record.GetDouble()));
          break;
        case kJSDBValueText:
          array.SetElement(index, CJS_TypedValue::FromWideString(record.GetText()));
          break;
        default:
          // Kinds without a value leave their element unset.
          if (Dobject* object = date_object(record))
            array.SetElement(index, CJS_TypedValue::FromHostObject(object));
          break;
      }
    }
    value.PutArray(array);
    return true;
  } catch (...) {
    error = JSApi_DBCaughtText(kClassName, u"value");
    return false;
  }
}
