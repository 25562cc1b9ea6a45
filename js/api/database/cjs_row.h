// The "Row" script class: a snapshot of a statement's current row with one
// property per result column, whose reading gives the column's value and
// whose setting writes a new value back into that row of the data source;
// and the readers of the date, time and timestamp texts the writes take.
#ifndef JS_API_DATABASE_CJS_ROW_H_
#define JS_API_DATABASE_CJS_ROW_H_

#include <cstdint>
#include <vector>

#include "base/ckl_refptr.h"
#include "js/api/cjs_classsteps.h"
#include "js/api/cjs_objectholder.h"
#include "js/api/database/cjs_dbvalue.h"
#include "js/engine/js_engine.h"

class FwRecordset;

class CJS_Row : public CJS_ObjectHolder {
 public:
  using CJS_ObjectHolder::CJS_ObjectHolder;

  static int DefineClass(JSRuntimeKey* key, int object_type);
  static std::span<const CJS_ConstantSpec> GetConstantTable() { return {}; }
  static std::span<const CJS_PropertySpec> GetPropertyTable();
  static std::span<const CJS_MethodSpec> GetMethodTable() { return {}; }
  static CJS_ClassDefinition Definition() {
    return {DefineClass, GetConstantTable, GetPropertyTable, GetMethodTable, nullptr};
  }

  // The engine callbacks of the column properties added to the class.
  static int32_t GetColumnProperty(void* host, Dobject* object, JSValue* result, JSValue* exception,
                                   const char16_t* name);
  static int32_t SetColumnProperty(void* host, Dobject* object, JSValue* value, JSValue* exception,
                                   const char16_t* name);
};

// A date, a time or a timestamp read from a script's text.
struct CJS_DBDateTime {
  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
};

class CJS_RowImpl : public CJS_EmbedObj {
 public:
  static constexpr char16_t kClassName[] = u"Row";
  explicit CJS_RowImpl(CJS_ObjectHolder* holder);
  ~CJS_RowImpl() override;

  // Takes a reference to the statement's result set.
  void Fill(FwRecordset* recordset, int32_t row, std::vector<CKL_WideString> names,
            std::vector<CJS_DBValue> values);
  bool IsFilled() const { return filled_; }
  // The value of the named column; null when the row has none.
  const CJS_DBValue* FindValue(const char16_t* name) const;
  // True while the result set's connection is open.
  bool Live() const;

  bool columnArray(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString& error);
  // Reading gives undefined, setting is refused.
  bool columnproperties(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
    return value.IsGetting();
  }

  // Writes the value into the named column of this row and commits. False
  // when the write cannot start, the driver refuses it (rolled back:
  // nothing is written) or the value does not fit its column. An unreadable
  // date or time text writes nothing and answers true.
  bool WriteColumn(const CKL_WideString& name, const CJS_TypedValue& value);

  // The readers give false for a text they cannot read.
  static bool ParseDate(const CKL_WideString& text, CJS_DBDateTime& date);
  static bool ParseTime(const CKL_WideString& text, CJS_DBDateTime& time);
  static bool ParseTimestamp(const CKL_WideString& text, CJS_DBDateTime& stamp);

 private:
  bool WriteColumnOnce(const CKL_WideString& name, const CJS_TypedValue& value);

  CKL_RefPtr<FwRecordset> recordset_;
  int32_t row_ = 0;
  // The 1-based column being written, 0 outside a write.
  int32_t writingColumn_ = 0;
  bool filled_ = false;
  std::vector<CKL_WideString> names_;
  std::vector<CJS_DBValue> values_;
};

#endif  // JS_API_DATABASE_CJS_ROW_H_
