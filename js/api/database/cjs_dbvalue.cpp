#include "js/api/database/cjs_dbvalue.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/kl_encoding.h"

namespace cjs_dbvalue {

// ODBC SQL type codes, as the driver manager's headers number them.
constexpr struct {
  int32_t sqlType;
  int32_t kind;
  int32_t code;
} kSqlTypes[] = {
    {-5, kJSDBValueDouble, 0},          // SQL_BIGINT
    {-2, kJSDBValueBytes, 1},           // SQL_BINARY
    {-7, kJSDBValueInteger, 2},         // SQL_BIT
    {1, kJSDBValueText, 3},             // SQL_CHAR
    {3, kJSDBValueDouble, 5},           // SQL_DECIMAL
    {8, kJSDBValueDouble, 6},           // SQL_DOUBLE
    {6, kJSDBValueDouble, 7},           // SQL_FLOAT
    {4, kJSDBValueInteger, 8},          // SQL_INTEGER
    {-4, kJSDBValueBytes, 9},           // SQL_LONGVARBINARY
    {-1, kJSDBValueText, 10},           // SQL_LONGVARCHAR
    {2, kJSDBValueDouble, 11},          // SQL_NUMERIC
    {7, kJSDBValueDouble, 12},          // SQL_REAL
    {5, kJSDBValueInteger, 13},         // SQL_SMALLINT
    {9, kJSDBValueDate, 14},            // SQL_DATE and SQL_DATETIME
    {10, kJSDBValueTime, 14},           // SQL_TIME and SQL_INTERVAL
    {91, kJSDBValueTypeDate, 14},       // SQL_TYPE_DATE
    {92, kJSDBValueTypeTime, 14},       // SQL_TYPE_TIME
    {11, kJSDBValueTimestamp, 15},      // SQL_TIMESTAMP
    {93, kJSDBValueTypeTimestamp, 15},  // SQL_TYPE_TIMESTAMP
    {-6, kJSDBValueInteger, 16},        // SQL_TINYINT
    {-3, kJSDBValueBytes, 17},          // SQL_VARBINARY
    {12, kJSDBValueText, 18},           // SQL_VARCHAR
    {-8, kJSDBValueText, 19},           // SQL_WCHAR
    {-9, kJSDBValueText, 20},           // SQL_WVARCHAR
    {-10, kJSDBValueText, 21},          // SQL_WLONGVARCHAR: text, but no number of its own
};

std::string Ascii(const CKL_WideString& text) {
  std::string out;
  out.reserve(static_cast<size_t>(text.GetLength()));
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t ch = text[i];
    // Only ASCII takes part in a number; anything else ends it.
    out.push_back(ch < 0x80 && ch != 0 ? static_cast<char>(ch) : '\x01');
  }
  return out;
}

}  // namespace cjs_dbvalue

int32_t JSApi_SqlTypeToValueKind(int32_t sql_type) {
  for (const auto& row : cjs_dbvalue::kSqlTypes) {
    if (row.sqlType == sql_type) return row.kind;
  }
  return kJSDBValueNone;
}

int32_t JSApi_SqlTypeCode(int32_t sql_type) {
  for (const auto& row : cjs_dbvalue::kSqlTypes) {
    if (row.sqlType == sql_type) return row.code;
  }
  return 21;
}

bool JSApi_IsDateTimeSqlType(int32_t sql_type) {
  switch (sql_type) {
    case 9:
    case 10:
    case 11:
    case 91:
    case 92:
    case 93:
      return true;
    default:
      return false;
  }
}

CJS_DBValue CJS_DBValue::FromText(int32_t kind, const CKL_WideString& text) {
  CJS_DBValue value;
  switch (kind) {
    case kJSDBValueInteger: {
      const std::string ascii = cjs_dbvalue::Ascii(text);
      value.integer_ = static_cast<int32_t>(std::strtol(ascii.c_str(), nullptr, 10));
      break;
    }
    case kJSDBValueDouble: {
      const std::string ascii = cjs_dbvalue::Ascii(text);
      value.double_ = std::strtod(ascii.c_str(), nullptr);
      break;
    }
    case kJSDBValueBytes: {
      const int needed = KL_WideToMultiByte(KL_CODEPAGE_SYSTEM, text, nullptr, 0);
      CKL_ByteString bytes;
      if (needed > 0) {
        char* buffer = bytes.GetBuffer(needed);
        KL_WideToMultiByte(KL_CODEPAGE_SYSTEM, text, buffer, needed);
        bytes.ReleaseBuffer(needed);
      }
      value.bytes_ = bytes;
      value.length_ = bytes.GetLength();
      break;
    }
    case kJSDBValueText:
      value.text_ = text;
      value.length_ = text.GetLength();
      break;
    default:
      if (kind < 1 || kind > 14) return value;
      break;
  }
  value.kind_ = kind;
  return value;
}

CJS_DBValue CJS_DBValue::FromTimestamp(int32_t kind, int32_t year, int32_t month, int32_t day,
                                       int32_t hour, int32_t minute, int32_t second,
                                       uint32_t fraction) {
  CJS_DBValue value;
  value.kind_ = kind;
  value.fields_[0] = year;
  value.fields_[1] = month;
  value.fields_[2] = day;
  value.fields_[3] = hour;
  value.fields_[4] = minute;
  value.fields_[5] = second;
  value.fields_[6] = static_cast<int32_t>(fraction);
  return value;
}

CKL_WideString CJS_DBValue::DateTimeText() const {
  const int32_t* f = fields_;
  char text[96] = {};
  switch (kind_) {
    case kJSDBValueTime:
    case kJSDBValueTypeTime:
      if (f[6] != 0)
        std::snprintf(text, sizeof text, "%02d:%02d:%02d -%03d", f[3], f[4], f[5], f[6]);
      else
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", f[3], f[4], f[5]);
      break;
    case kJSDBValueDate:
    case kJSDBValueTypeDate:
      std::snprintf(text, sizeof text, "%d-%02d-%02d", f[0], f[1], f[2]);
      break;
    case kJSDBValueTimestamp:
    case kJSDBValueTypeTimestamp:
      if (f[6] != 0)
        std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d -%03d", f[0], f[1], f[2],
                      f[3], f[4], f[5], f[6]);
      else if (f[3] == 0 && f[4] == 0 && f[5] == 0)
        std::snprintf(text, sizeof text, "%d-%02d-%02d", f[0], f[1], f[2]);
      else
        std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d", f[0], f[1], f[2], f[3],
                      f[4], f[5]);
      break;
    default:
      return CKL_WideString();
  }
  return CKL_WideString::FromUTF8(text);
}
