// What the database classes share: the calling context's runtime, new
// objects of their classes made in it, read-only properties, the
// caught-exception text and a statement handle freed on every path.
#ifndef JS_API_DATABASE_CJS_DBCOMMON_H_
#define JS_API_DATABASE_CJS_DBCOMMON_H_

#include "base/ckl_widestring.h"
#include "js/api/cjs_classdef.h"
#include "js/api/cjs_framework.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "platform/odbc/fw_database.h"
#include "platform/odbc/odbc_library.h"

// The runtime of the calling context, or null without one.
inline CJS_ScriptRuntime* JSApi_DBRuntimeOf(CJS_ContextKey* key) {
  CJS_ScriptContext* context = JSApi_ObjectFromKey(key);
  return context ? context->GetRuntime() : nullptr;
}

// A new object of Impl's class in the calling context and its
// implementation; null (and *object null) when either cannot be had.
template <class Impl>
Impl* JSApi_DBNewObject(CJS_ContextKey* key, Dobject** object) {
  *object = nullptr;
  CJS_ScriptRuntime* runtime = JSApi_DBRuntimeOf(key);
  if (!runtime) return nullptr;
  const int index = JSEngine_GetClassIndex(runtime, Impl::kClassName);
  if (index < 0) return nullptr;
  Dobject* made = JSEngine_NewObject(runtime, key, index);
  Impl* impl = JSApi_ImplOf<Impl>(made);
  if (impl) *object = made;
  return impl;
}

// A read-only property of a database object: setting it is refused,
// getting it answers the text or the number.
inline bool JSApi_DBReadOnly(CJS_PropertyValue& value, const CKL_WideString& text) {
  if (value.IsSetting()) return false;
  value.PutWideStringObject(text);
  return true;
}
inline bool JSApi_DBReadOnly(CJS_PropertyValue& value, int32_t number) {
  if (value.IsSetting()) return false;
  value.PutInt(number);
  return true;
}

// "<class>.<member> Unknown error is catched!"
inline CKL_WideString JSApi_DBCaughtText(const char16_t* class_name, const char16_t* member) {
  CKL_WideString text(class_name);
  text += u".";
  text += member;
  text += u" Unknown error is catched!";
  return text;
}

// A statement handle on a connection, freed when the holder goes.
class CJS_DBStatementHandle {
 public:
  // Allocates on the connection; Get() is null when the driver refused.
  explicit CJS_DBStatementHandle(SQLHDBC connection) {
    if (connection == SQL_NULL_HDBC ||
        Odbc().AllocHandle(SQL_HANDLE_STMT, connection, &handle_) != SQL_SUCCESS)
      handle_ = SQL_NULL_HSTMT;
  }
  ~CJS_DBStatementHandle() {
    if (handle_ != SQL_NULL_HSTMT) Odbc().FreeHandle(SQL_HANDLE_STMT, handle_);
  }
  CJS_DBStatementHandle(const CJS_DBStatementHandle&) = delete;
  CJS_DBStatementHandle& operator=(const CJS_DBStatementHandle&) = delete;

  SQLHSTMT Get() const { return handle_; }

 private:
  SQLHSTMT handle_ = SQL_NULL_HSTMT;
};

inline SQLWCHAR* JSApi_DBUnits(const CKL_WideString& text) {
  return const_cast<SQLWCHAR*>(static_cast<const char16_t*>(text));
}

#endif  // JS_API_DATABASE_CJS_DBCOMMON_H_
