#include "js/api/database/cjs_row.h"

#include "js/api/cjs_arrayvalue.h"
#include "js/api/database/cjs_dbcommon.h"
#include "js/api/database/cjs_statementobj.h"
#include "platform/odbc/odbc_library.h"

namespace cjs_row {

constexpr CJS_PropertySpec kProperties[] = {
    JSAPI_PROPERTY(CJS_RowImpl, columnArray),
    JSAPI_PROPERTY(CJS_RowImpl, columnproperties),
};

}  // namespace cjs_row

std::span<const CJS_PropertySpec> CJS_Row::GetPropertyTable() { return cjs_row::kProperties; }

int CJS_Row::DefineClass(JSRuntimeKey* key, int object_type) {
  return JSApi_DefineClass(key, CJS_RowImpl::kClassName, object_type,
                           JSApi_ConstructObject<CJS_Row, CJS_RowImpl>, JSApi_DestructObject,
                           GetConstantTable(), GetPropertyTable(), GetMethodTable());
}

CJS_RowImpl::CJS_RowImpl(CJS_ObjectHolder* holder) : CJS_EmbedObj(holder) {}

CJS_RowImpl::~CJS_RowImpl() = default;

void CJS_RowImpl::Fill(FwRecordset* recordset, int32_t row, std::vector<CKL_WideString> names,
                       std::vector<CJS_DBValue> values) {
  recordset_ = CKL_RefPtr<FwRecordset>(recordset);
  row_ = row;
  names_ = std::move(names);
  values_ = std::move(values);
  filled_ = true;
}

const CJS_DBValue* CJS_RowImpl::FindValue(const char16_t* name) const {
  for (size_t i = 0; i < names_.size() && i < values_.size(); ++i) {
    if (names_[i] == name) return &values_[i];
  }
  return nullptr;
}

bool CJS_RowImpl::Live() const {
  return recordset_ && recordset_->GetDatabase() && recordset_->GetDatabase()->IsOpen();
}

bool CJS_RowImpl::columnArray(CJS_ContextKey* key, CJS_PropertyValue& value,
                              CKL_WideString& error) {
  if (value.IsSetting()) return false;
  try {
    if (!recordset_ || !Live() || !recordset_->IsOpen() || recordset_->IsBOF()) return false;
    CJS_TypedValue result = value;
    if (!JSApi_DBColumnArray(key, recordset_.Get(), true, result)) return false;
    return true;
  } catch (...) {
    error = JSApi_DBCaughtText(kClassName, u"columnArray");
    return false;
  }
}

int32_t CJS_Row::GetColumnProperty(void* host, Dobject* object, JSValue* result, JSValue*,
                                   const char16_t* name) {
  CJS_PropertyValue value(CJS_TypedValue::Wrap(result, 0));
  value.BeginGet();
  auto* key = static_cast<CJS_ContextKey*>(host);
  CJS_RowImpl* row = JSApi_ImplOf<CJS_RowImpl>(object);
  if (!row) return 1;
  // A row of a closed connection answers no column.
  if (!row->IsFilled() || !row->Live()) return 0;
  CJS_ScriptRuntime* runtime = JSApi_DBRuntimeOf(key);
  Dobject* holder = runtime ? JSEngine_NewObject(runtime, key, -1) : nullptr;
  if (!holder) return 0;
  const CJS_DBValue* record = row->FindValue(name);
  if (!record) {
    // The property stays on the class for rows of other results.
    value.SetNull();
    return 1;
  }
  switch (record->GetKind()) {
    case kJSDBValueInteger:
      JSEngine_StorePropertyInt(holder, u"value", record->GetInteger());
      break;
    case kJSDBValueDouble:
      JSEngine_StorePropertyDouble(holder, u"value", record->GetDouble());
      break;
    case kJSDBValueText:
      JSEngine_StorePropertyString(holder, u"value", record->GetText());
      break;
    default:
      if (record->IsDateTime())
        JSEngine_StorePropertyString(holder, u"value", record->DateTimeText());
      break;
  }
  value.PutHostObject(holder);
  return 1;
}

int32_t CJS_Row::SetColumnProperty(void*, Dobject* object, JSValue* value_slot, JSValue* exception,
                                   const char16_t* name) {
  CJS_PropertyValue value(JSApi_TypedValueFromEngine(value_slot));
  value.BeginSet();
  try {
    CJS_RowImpl* row = JSApi_ImplOf<CJS_RowImpl>(object);
    if (!row) return 1;
    if (!row->IsFilled()) return 0;
    if (row->WriteColumn(CKL_WideString(name), value)) return 1;
    return JSApi_RaiseMemberError(exception, CJS_RowImpl::kClassName, name, CKL_WideString());
  } catch (...) {
    return JSApi_RaiseMemberError(exception, CJS_RowImpl::kClassName, name, kJSApiUnknownError);
  }
}

bool CJS_StatementObjImpl::getRow(CJS_ContextKey* key, const CJS_ArgumentList&,
                                  CJS_TypedValue& result, CKL_WideString& error) {
  try {
    if (!Live()) throw FwDBException(kFwSqlErrorRecordsetClosed, CKL_WideString());
    if (currentRow_ == 0 || currentRow_ == -1 || recordset_->IsBOF()) {
      result.SetNull();
      return true;
    }
    FwRecordset* recordset = recordset_.Get();
    const int16_t count = recordset->GetODBCFieldCount();
    std::vector<CKL_WideString> names;
    std::vector<FwODBCFieldInfo> fields(static_cast<size_t>(count));
    for (int16_t i = 0; i < count; ++i) {
      recordset->GetODBCFieldInfo(i, fields[static_cast<size_t>(i)]);
      names.push_back(fields[static_cast<size_t>(i)].m_strName);
    }
    recordset->Move(1, SQL_FETCH_FIRST);
    for (int32_t i = 1; i < currentRow_; ++i) recordset->Move(1, SQL_FETCH_NEXT);
    std::vector<CJS_DBValue> values;
    for (int16_t i = 0; i < count; ++i) {
      const SQLSMALLINT sql_type = fields[static_cast<size_t>(i)].m_nSQLType;
      const int32_t kind = JSApi_SqlTypeToValueKind(sql_type);
      if (JSApi_IsDateTimeSqlType(sql_type)) {
        values.push_back(JSApi_DBTimestampValue(recordset, i, kind));
      } else {
        CKL_WideString text;
        recordset->GetFieldValue(i, text);
        values.push_back(CJS_DBValue::FromText(kind, text));
      }
    }
    Dobject* object = nullptr;
    auto* row = JSApi_DBNewObject<CJS_RowImpl>(key, &object);
    if (!row) return false;
    CJS_ScriptRuntime* runtime = JSApi_DBRuntimeOf(key);
    const int row_class = JSEngine_GetClassIndex(runtime, CJS_RowImpl::kClassName);
    for (const CKL_WideString& name : names) {
      // A column named like one of the class's own members leaves it be.
      bool own = false;
      for (const CJS_PropertySpec& spec : CJS_Row::GetPropertyTable()) own |= name == spec.name;
      if (!own)
        JSEngine_DefineProperty(runtime, row_class, name, CJS_Row::GetColumnProperty,
                                CJS_Row::SetColumnProperty);
    }
    row->Fill(recordset, currentRow_, std::move(names), std::move(values));
    result.SetHolder(row->GetHolder());
    return true;
  } catch (...) {
    error = JSApi_DBCaughtText(kClassName, u"getRow");
    return false;
  }
}
