// Writing a value back into one column of a row: the row's statement runs
// again on a handle of its own with a rowset reaching the row, the column
// is bound, the rowset fetched, the row's element replaced and the row
// updated in place, then committed. Every driver answer on the way is
// checked: a refused update is rolled back and reported.
#include <algorithm>
#include <cstring>
#include <vector>

#include "js/api/database/cjs_dbcommon.h"
#include "js/api/database/cjs_row.h"
#include "platform/odbc/odbc_library.h"

namespace cjs_row_write {

// No write may claim more than this for its rowset's buffers.
constexpr size_t kMaxRowsetBytes = size_t{64} << 20;

// How a column that is not written is bound. Some drivers update a row only
// when every column is bound, and write every bound column back (whatever
// SQL_COLUMN_IGNORE says): such columns are bound in full so that they
// carry their own values back, and a value that does not fit its buffer
// stops the write.
struct KeptColumn {
  SQLUSMALLINT number = 0;
  SQLSMALLINT target = 0;
  SQLLEN element = 0;
  std::vector<uint8_t> buffer;
  std::vector<SQLLEN> indicators;
};

KeptColumn KeptBinding(SQLHSTMT stmt, SQLUSMALLINT number) {
  SQLWCHAR name[256] = {};
  SQLSMALLINT name_length = 0, sql_type = 0, scale = 0, nullable = 0;
  SQLULEN size = 0;
  Odbc().DescribeColW(stmt, number, name, 256, &name_length, &sql_type, &size, &scale, &nullable);
  KeptColumn kept;
  kept.number = number;
  const SQLULEN capped = std::min<SQLULEN>(size, 65536);
  switch (sql_type) {
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
    case SQL_BIGINT:
    case SQL_BIT:
      kept.target = SQL_C_SBIGINT;
      kept.element = 8;
      break;
    case SQL_FLOAT:
    case SQL_REAL:
    case SQL_DOUBLE:
      kept.target = SQL_C_DOUBLE;
      kept.element = 8;
      break;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
      kept.target = SQL_C_BINARY;
      kept.element = static_cast<SQLLEN>(std::max<SQLULEN>(capped, 1024));
      break;
    default:
      kept.target = SQL_C_WCHAR;
      kept.element = static_cast<SQLLEN>(std::max<SQLULEN>((capped + 1) * 2, 512));
      break;
  }
  return kept;
}

// Whether the fetched value of a kept column came whole.
bool Whole(const KeptColumn& kept, size_t at) {
  const SQLLEN indicator = kept.indicators[at];
  if (indicator == SQL_NULL_DATA) return true;
  if (indicator == SQL_NO_TOTAL || indicator < 0) return false;
  if (kept.target == SQL_C_WCHAR) return indicator < kept.element - 1;
  if (kept.target == SQL_C_BINARY) return indicator <= kept.element;
  return true;
}

enum class Writer {
  kNone,
  kText,
  kBinary,
  kDecimal,
  kInteger,
  kSmallInt,
  kDouble,
  kBit,
  kDate,
  kTime,
  kTimestamp,
};

struct WriterRow {
  Writer writer;
  SQLSMALLINT target;
  SQLLEN element;
};

WriterRow WriterFor(SQLSMALLINT sql_type) {
  switch (sql_type) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
      return {Writer::kText, SQL_C_WCHAR, 2048};
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
      return {Writer::kBinary, SQL_C_BINARY, 1024};
    case SQL_NUMERIC:
    case SQL_DECIMAL:
      return {Writer::kDecimal, SQL_C_CHAR, 1024};
    case SQL_INTEGER:
    case SQL_TINYINT:
    case SQL_BIGINT:
      return {Writer::kInteger, SQL_C_LONG, 4};
    case SQL_SMALLINT:
      return {Writer::kSmallInt, SQL_C_SHORT, 2};
    case SQL_FLOAT:
    case SQL_REAL:
    case SQL_DOUBLE:
      return {Writer::kDouble, SQL_C_DOUBLE, 8};
    case SQL_BIT:
      return {Writer::kBit, SQL_C_BIT, 1};
    case SQL_DATE:
    case SQL_TYPE_DATE:
      return {Writer::kDate, SQL_C_DATE, 6};
    case SQL_TIME:
    case SQL_TYPE_TIME:
      return {Writer::kTime, SQL_C_TIME, 6};
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP:
      return {Writer::kTimestamp, SQL_C_TIMESTAMP, 16};
    default:
      return {Writer::kNone, 0, 0};
  }
}

// The new value of the element, as bytes, and its indicator. False when
// the value does not fit the element; `skip` when a date or time text
// cannot be read (nothing is written then).
bool NewElement(const WriterRow& row, const CJS_TypedValue& value, std::vector<uint8_t>& bytes,
                SQLLEN& indicator, bool& skip) {
  skip = false;
  auto put = [&](const void* data, size_t size) {
    bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    indicator = static_cast<SQLLEN>(size);
  };
  switch (row.writer) {
    case Writer::kText: {
      const CKL_WideString text = value.ToWideString();
      // The element holds 1,023 characters and the terminator.
      if (text.GetLength() > 1023) return false;
      put(static_cast<const char16_t*>(text), (static_cast<size_t>(text.GetLength()) + 1) * 2);
      indicator = text.GetLength() * 2;
      return true;
    }
    case Writer::kBinary:
    case Writer::kDecimal: {
      const CKL_ByteString text = value.ToByteString();
      if (text.GetLength() > 1024) return false;
      put(static_cast<const char*>(text), static_cast<size_t>(text.GetLength()));
      return true;
    }
    case Writer::kInteger: {
      const SQLINTEGER number = value.ToInteger();
      put(&number, sizeof number);
      return true;
    }
    case Writer::kSmallInt: {
      const auto number = static_cast<SQLSMALLINT>(value.ToInteger() & 0xFFFF);
      put(&number, sizeof number);
      return true;
    }
    case Writer::kDouble: {
      const double number = value.ToDouble();
      put(&number, sizeof number);
      return true;
    }
    case Writer::kBit: {
      const unsigned char bit = value.ToBool() ? 1 : 0;
      put(&bit, 1);
      return true;
    }
    case Writer::kDate: {
      CJS_DBDateTime date;
      if (!CJS_RowImpl::ParseDate(value.ToWideString(), date)) {
        skip = true;
        return true;
      }
      SQL_DATE_STRUCT record{static_cast<SQLSMALLINT>(date.year),
                             static_cast<SQLUSMALLINT>(date.month),
                             static_cast<SQLUSMALLINT>(date.day)};
      put(&record, sizeof record);
      return true;
    }
    case Writer::kTime: {
      CJS_DBDateTime time;
      if (!CJS_RowImpl::ParseTime(value.ToWideString(), time)) {
        skip = true;
        return true;
      }
      SQL_TIME_STRUCT record{static_cast<SQLUSMALLINT>(time.hour),
                             static_cast<SQLUSMALLINT>(time.minute),
                             static_cast<SQLUSMALLINT>(time.second)};
      put(&record, sizeof record);
      return true;
    }
    case Writer::kTimestamp: {
      CJS_DBDateTime stamp;
      if (!CJS_RowImpl::ParseTimestamp(value.ToWideString(), stamp)) {
        skip = true;
        return true;
      }
      SQL_TIMESTAMP_STRUCT record{};
      record.year = static_cast<SQLSMALLINT>(stamp.year);
      record.month = static_cast<SQLUSMALLINT>(stamp.month);
      record.day = static_cast<SQLUSMALLINT>(stamp.day);
      record.hour = static_cast<SQLUSMALLINT>(stamp.hour);
      record.minute = static_cast<SQLUSMALLINT>(stamp.minute);
      record.second = static_cast<SQLUSMALLINT>(stamp.second);
      record.fraction = 0;
      put(&record, sizeof record);
      return true;
    }
    case Writer::kNone:
      skip = true;
      return true;
  }
  return false;
}

// Runs one writer on the handle whose rowset holds rows 1 .. row + 1:
// false when the buffers would be too large, a kept column's value does
// not fit, or the driver refuses the binding, the fetch or the update.
bool RunWriter(SQLHSTMT stmt, SQLSMALLINT columns, SQLUSMALLINT column, int32_t row,
               const WriterRow& writer, const std::vector<uint8_t>& element, SQLLEN indicator) {
  const auto rows = static_cast<size_t>(row) + 1;
  std::vector<KeptColumn> kept;
  size_t per_row = static_cast<size_t>(writer.element) + sizeof(SQLLEN);
  for (SQLSMALLINT other = 1; other <= columns; ++other) {
    if (other == column) continue;
    kept.push_back(KeptBinding(stmt, static_cast<SQLUSMALLINT>(other)));
    per_row += static_cast<size_t>(kept.back().element) + sizeof(SQLLEN);
  }
  if (rows > kMaxRowsetBytes / per_row) return false;
  std::vector<uint8_t> buffer(rows * static_cast<size_t>(writer.element), 0);
  std::vector<SQLLEN> indicators(rows, 0);
  if (!SQL_SUCCEEDED(Odbc().BindCol(stmt, column, writer.target, buffer.data(), writer.element,
                                    indicators.data())))
    return false;
  for (KeptColumn& other : kept) {
    other.buffer.assign(rows * static_cast<size_t>(other.element), 0);
    other.indicators.assign(rows, 0);
    if (!SQL_SUCCEEDED(Odbc().BindCol(stmt, other.number, other.target, other.buffer.data(),
                                      other.element, other.indicators.data())))
      return false;
  }
  SQLULEN fetched = 0;
  Odbc().SetStmtAttrW(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
  const SQLRETURN rc = Odbc().FetchScroll(stmt, SQL_FETCH_NEXT, 0);
  Odbc().SetStmtAttrW(stmt, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
  if (!SQL_SUCCEEDED(rc) || fetched < static_cast<SQLULEN>(row)) return false;
  const size_t at = static_cast<size_t>(row) - 1;
  for (const KeptColumn& other : kept) {
    if (!Whole(other, at)) return false;
  }
  std::memcpy(buffer.data() + at * static_cast<size_t>(writer.element), element.data(),
              std::min(element.size(), static_cast<size_t>(writer.element)));
  indicators[at] = indicator;
  const SQLRETURN updated =
      Odbc().SetPos(stmt, static_cast<SQLSETPOSIROW>(row), SQL_UPDATE, SQL_LOCK_NO_CHANGE);
  Odbc().FreeStmt(stmt, SQL_UNBIND);
  return SQL_SUCCEEDED(updated);
}

// Manual commit for the length of a write, so that a refused update can be
// rolled back; the connection's own mode comes back afterwards.
class ManualCommit {
 public:
  explicit ManualCommit(SQLHDBC dbc) : dbc_(dbc) {
    Odbc().GetConnectAttrW(dbc_, SQL_ATTR_AUTOCOMMIT, &previous_, SQL_IS_UINTEGER, nullptr);
    Odbc().SetConnectAttrW(dbc_, SQL_ATTR_AUTOCOMMIT,
                           reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER);
  }
  ~ManualCommit() {
    Odbc().SetConnectAttrW(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(previous_),
                           SQL_IS_UINTEGER);
  }
  ManualCommit(const ManualCommit&) = delete;
  ManualCommit& operator=(const ManualCommit&) = delete;

 private:
  SQLHDBC dbc_;
  SQLULEN previous_ = SQL_AUTOCOMMIT_ON;
};

// The column number of a write, 0 again however the write ends.
class WritingColumn {
 public:
  WritingColumn(int32_t& field, int32_t number) : field_(field) { field_ = number; }
  ~WritingColumn() { field_ = 0; }
  WritingColumn(const WritingColumn&) = delete;
  WritingColumn& operator=(const WritingColumn&) = delete;

 private:
  int32_t& field_;
};

}  // namespace cjs_row_write

bool CJS_RowImpl::WriteColumn(const CKL_WideString& name, const CJS_TypedValue& value) {
  try {
    return WriteColumnOnce(name, value);
  } catch (...) {
    writingColumn_ = 0;
    return false;
  }
}

bool CJS_RowImpl::WriteColumnOnce(const CKL_WideString& name, const CJS_TypedValue& value) {
  using namespace cjs_row_write;
  if (!recordset_ || !Live() || !recordset_->IsOpen() || recordset_->IsBOF() || row_ < 1)
    return false;
  FwDatabase* database = recordset_->GetDatabase();
  Odbc().SetConnectAttrW(database->m_hdbc, SQL_ATTR_ACCESS_MODE,
                         reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_WRITE), SQL_IS_INTEGER);
  ManualCommit manual(database->m_hdbc);
  CJS_DBStatementHandle stmt(database->m_hdbc);
  if (!stmt.Get()) return false;
  Odbc().SetStmtAttrW(stmt.Get(), SQL_ATTR_CONCURRENCY,
                      reinterpret_cast<SQLPOINTER>(SQL_CONCUR_ROWVER), SQL_IS_UINTEGER);
  Odbc().SetStmtAttrW(stmt.Get(), SQL_ATTR_CURSOR_TYPE,
                      reinterpret_cast<SQLPOINTER>(SQL_CURSOR_KEYSET_DRIVEN), SQL_IS_UINTEGER);
  Odbc().SetStmtAttrW(stmt.Get(), SQL_ATTR_ROW_ARRAY_SIZE,
                      reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(row_) + 1),
                      SQL_IS_UINTEGER);
  const CKL_WideString& sql = recordset_->GetSQL();
  if (Odbc().ExecDirectW(stmt.Get(), JSApi_DBUnits(sql),
                         static_cast<SQLINTEGER>(sql.GetLength())) != SQL_SUCCESS)
    return false;
  int16_t index = -1;
  for (int16_t i = 0; i < recordset_->GetODBCFieldCount(); ++i) {
    FwODBCFieldInfo info;
    recordset_->GetODBCFieldInfo(i, info);
    if (info.m_strName == name) {
      index = i;
      break;
    }
  }
  if (index < 0) return false;
  WritingColumn writing(writingColumn_, index + 1);
  const auto column = static_cast<SQLUSMALLINT>(index + 1);
  SQLWCHAR column_name[256] = {};
  SQLSMALLINT name_length = 0, sql_type = 0, scale = 0, nullable = 0;
  SQLULEN size = 0;
  Odbc().DescribeColW(stmt.Get(), column, column_name, 256, &name_length, &sql_type, &size, &scale,
                      &nullable);
  SQLSMALLINT columns = 0;
  Odbc().NumResultCols(stmt.Get(), &columns);
  const WriterRow writer = WriterFor(sql_type);
  std::vector<uint8_t> element;
  SQLLEN indicator = 0;
  bool skip = false;
  bool written = NewElement(writer, value, element, indicator, skip);
  if (written && !skip)
    written = RunWriter(stmt.Get(), columns, column, row_, writer, element, indicator);
  if (!written) {
    Odbc().EndTran(SQL_HANDLE_DBC, database->m_hdbc, SQL_ROLLBACK);
    return false;
  }
  return SQL_SUCCEEDED(Odbc().EndTran(SQL_HANDLE_DBC, database->m_hdbc, SQL_COMMIT));
}
