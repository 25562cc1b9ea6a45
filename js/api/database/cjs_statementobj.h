// The "StatementObj" script class, one SQL statement at a time on a
// connection and its results, and "Column", the values of one result
// column in every row. The column walk and the attribute query serve the
// statement's members and the Row class alike.
#ifndef JS_API_DATABASE_CJS_STATEMENTOBJ_H_
#define JS_API_DATABASE_CJS_STATEMENTOBJ_H_

#include <vector>

#include "base/ckl_refptr.h"
#include "js/api/cjs_classsteps.h"
#include "js/api/cjs_objectholder.h"
#include "js/api/database/cjs_dbvalue.h"

class FwRecordset;

class CJS_StatementObjImpl;

class CJS_StatementObj : public CJS_ScriptClass<CJS_StatementObj, CJS_StatementObjImpl> {
 public:
  using CJS_ScriptClass::CJS_ScriptClass;
  static std::span<const CJS_PropertySpec> GetPropertyTable();
  static std::span<const CJS_MethodSpec> GetMethodTable();
};

class CJS_StatementObjImpl : public CJS_EmbedObj {
 public:
  static constexpr char16_t kClassName[] = u"StatementObj";
  explicit CJS_StatementObjImpl(CJS_ObjectHolder* holder);
  ~CJS_StatementObjImpl() override;

  // Takes over the caller's reference to a new result set.
  void SetRecordset(FwRecordset* recordset);

  bool columnCount(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString& error);
  bool rowCount(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString& error);

  bool execute(CJS_ContextKey* key, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
               CKL_WideString& error);
  bool getColumn(CJS_ContextKey* key, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                 CKL_WideString& error);
  bool getColumnArray(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                      CJS_TypedValue& result, CKL_WideString& error);
  bool getRow(CJS_ContextKey* key, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
              CKL_WideString& error);
  bool nextRow(CJS_ContextKey* key, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
               CKL_WideString& error);

 private:
  // The result set exists and its connection is still open.
  bool Live() const;
  // Rows of the result, walking it from the first (the result set is left
  // after its last row).
  int32_t CountRows();

  CKL_RefPtr<FwRecordset> recordset_;
  int32_t hasResult_ = 0;
  // 0 no current row, 1 .. N the N-th row, -1 after a statement without
  // result columns.
  int32_t currentRow_ = 0;
};

class CJS_ColumnImpl;

class CJS_Column : public CJS_ScriptClass<CJS_Column, CJS_ColumnImpl> {
 public:
  using CJS_ScriptClass::CJS_ScriptClass;
  static std::span<const CJS_PropertySpec> GetPropertyTable();
};

class CJS_ColumnImpl : public CJS_EmbedObj {
 public:
  static constexpr char16_t kClassName[] = u"Column";
  using CJS_EmbedObj::CJS_EmbedObj;

  void SetSqlType(int32_t sql_type) { sqlType_ = sql_type; }
  void SetName(const CKL_WideString& name) { name_ = name; }
  void SetTypeName(const CKL_WideString& type_name) { typeName_ = type_name; }
  void SetValues(std::vector<CJS_DBValue> values) { values_ = std::move(values); }

  bool columnNum(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&);
  bool name(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&);
  bool type(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&);
  bool typeName(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&);
  bool value(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString& error);

 private:
  int32_t sqlType_ = -1;
  CKL_WideString typeName_;
  CKL_WideString name_;
  std::vector<CJS_DBValue> values_;
};

// The values of column k in every row, read from the first row on: date
// and time columns as the driver's timestamp record (kind 0 for a null),
// the others as text, by the column's index or, with by_name, by its name.
// Throws FwDBException when the driver fails.
std::vector<CJS_DBValue> JSApi_DBColumnWalk(FwRecordset* recordset, int16_t k, bool by_name);

// The date or time in column k (from 0) of the current record as a value
// of the kind; the empty value when the driver gives none or a null.
CJS_DBValue JSApi_DBTimestampValue(FwRecordset* recordset, int16_t k, int32_t kind);

// The Array of one Column per result column of the result set, as
// StatementObj.getColumnArray and Row.columnArray give it. False (nothing
// stored) when the second statement handle cannot be had; true with the
// result left undefined when an attribute cannot be read. Throws as the
// column walk does.
bool JSApi_DBColumnArray(CJS_ContextKey* key, FwRecordset* recordset, bool by_name,
                         CJS_TypedValue& result);

#endif  // JS_API_DATABASE_CJS_STATEMENTOBJ_H_
