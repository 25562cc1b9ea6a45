// The value record in which the database classes keep fetched values, the
// value kinds of ODBC SQL types and the script type numbers of those types.
#ifndef JS_API_DATABASE_CJS_DBVALUE_H_
#define JS_API_DATABASE_CJS_DBVALUE_H_

#include <cstdint>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"

// Value kinds; 1, 3, 4 and 5 are reserved (no SQL type gives them).
enum JSApi_DBValueKind : int32_t {
  kJSDBValueNone = 0,
  kJSDBValueInteger = 2,
  kJSDBValueDouble = 6,
  kJSDBValueBytes = 7,
  kJSDBValueText = 8,
  kJSDBValueTime = 9,
  kJSDBValueDate = 10,
  kJSDBValueTimestamp = 11,
  kJSDBValueTypeDate = 12,
  kJSDBValueTypeTime = 13,
  kJSDBValueTypeTimestamp = 14,
};

// The kind of the values of an ODBC SQL type (0 for types not listed).
int32_t JSApi_SqlTypeToValueKind(int32_t sql_type);
// The number scripts see as a column's type (21 for types not listed; no
// type gives 4).
int32_t JSApi_SqlTypeCode(int32_t sql_type);
// SQL_DATE, SQL_TIME, SQL_TIMESTAMP and their SQL_TYPE_ forms.
bool JSApi_IsDateTimeSqlType(int32_t sql_type);

class CJS_DBValue {
 public:
  CJS_DBValue() = default;

  // A value read as text: kind 2 and 6 parse it as numbers, 7 keeps its
  // bytes in the system code page, 8 the text; any other kind outside
  // 1 .. 14 gives kind 0. Not for the date and time kinds.
  static CJS_DBValue FromText(int32_t kind, const CKL_WideString& text);
  // A date and time value from the driver's timestamp record fields.
  static CJS_DBValue FromTimestamp(int32_t kind, int32_t year, int32_t month, int32_t day,
                                   int32_t hour, int32_t minute, int32_t second, uint32_t fraction);

  // Frees the text and zeroes the record (kind 0).
  void Clear() { *this = CJS_DBValue(); }

  int32_t GetKind() const { return kind_; }
  // Bytes of byte text, characters of UTF-16 text, else 0.
  int32_t GetLength() const { return length_; }
  int32_t GetInteger() const { return integer_; }
  double GetDouble() const { return double_; }
  const CKL_WideString& GetText() const { return text_; }
  const CKL_ByteString& GetBytes() const { return bytes_; }
  bool IsDateTime() const { return kind_ >= kJSDBValueTime && kind_ <= kJSDBValueTypeTimestamp; }

  // The script text of a date and time kind ("13:05:09", "2020-03-02",
  // "2020-03-02 13:05:09", with " -FFF" for a fraction); empty for others.
  CKL_WideString DateTimeText() const;

 private:
  int32_t kind_ = kJSDBValueNone;
  int32_t length_ = 0;
  int32_t integer_ = 0;
  double double_ = 0;
  CKL_WideString text_;
  CKL_ByteString bytes_;
  int32_t fields_[7] = {};
};

#endif  // JS_API_DATABASE_CJS_DBVALUE_H_
