#include "platform/odbc/fw_database.h"

#include <algorithm>

#include "platform/odbc/odbc_library.h"

namespace fw_database {

SQLWCHAR* Units(const CKL_WideString& text) {
  return const_cast<SQLWCHAR*>(
      reinterpret_cast<const SQLWCHAR*>(static_cast<const char16_t*>(text)));
}

SQLINTEGER Length(const CKL_WideString& text) { return static_cast<SQLINTEGER>(text.GetLength()); }

[[noreturn]] void Throw(SQLRETURN code, SQLSMALLINT handle_type, SQLHANDLE handle) {
  throw FwDBException(code, handle ? FwGetODBCDiagnostics(handle_type, handle) : CKL_WideString());
}

}  // namespace fw_database

using fw_database::Length;
using fw_database::Units;

SQLHENV FwGetODBCEnvironment() {
  static const SQLHENV environment = []() -> SQLHENV {
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(Odbc().AllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
      return SQL_NULL_HENV;
    Odbc().SetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    return env;
  }();
  return environment;
}

CKL_WideString FwGetODBCDiagnostics(SQLSMALLINT handle_type, SQLHANDLE handle) {
  CKL_WideString text;
  for (SQLSMALLINT record = 1; record <= 8; ++record) {
    SQLWCHAR state[6] = {};
    SQLWCHAR message[512] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(
            Odbc().GetDiagRecW(handle_type, handle, record, state, &native, message, 512, &length)))
      break;
    if (!text.IsEmpty()) text += u"\n";
    text += u"[";
    text += reinterpret_cast<const char16_t*>(state);
    text += u"] ";
    text += reinterpret_cast<const char16_t*>(message);
  }
  return text;
}

// ---- FwDatabase --------------------------------------------------------------

FwDatabase* FwDatabase::Create() { return new FwDatabase(); }

void FwDatabase::Release() {
  if (--refs_ == 0) delete this;
}

FwDatabase::~FwDatabase() { Close(); }

SQLHDBC FwDatabase::NewConnection() {
  if (IsOpen()) Close();
  SQLHENV env = FwGetODBCEnvironment();
  if (env == SQL_NULL_HENV) throw FwDBException(kFwSqlErrorConnectFail, CKL_WideString());
  SQLHDBC dbc = SQL_NULL_HDBC;
  const SQLRETURN rc = Odbc().AllocHandle(SQL_HANDLE_DBC, env, &dbc);
  if (!SQL_SUCCEEDED(rc) || dbc == SQL_NULL_HDBC) fw_database::Throw(rc, SQL_HANDLE_ENV, env);
  // Scripts run on the interface thread: an unreachable server must not
  // hold it for long.
  Odbc().SetConnectAttrW(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(kLoginTimeout),
                         SQL_IS_UINTEGER);
  return dbc;
}

void FwDatabase::Connected(SQLHDBC dbc, SQLRETURN rc) {
  if (SQL_SUCCEEDED(rc)) {
    m_hdbc = dbc;
    return;
  }
  FwDBException error(rc, FwGetODBCDiagnostics(SQL_HANDLE_DBC, dbc));
  Odbc().FreeHandle(SQL_HANDLE_DBC, dbc);
  throw error;
}

bool FwDatabase::OpenEx(const CKL_WideString& connect, uint32_t) {
  SQLHDBC dbc = NewConnection();
  SQLWCHAR out[1024];
  SQLSMALLINT out_length = 0;
  Connected(dbc, Odbc().DriverConnectW(
                     dbc, nullptr, Units(connect),
                     static_cast<SQLSMALLINT>(std::min(Length(connect), SQLINTEGER{32767})), out,
                     1024, &out_length, SQL_DRIVER_NOPROMPT));
  return true;
}

bool FwDatabase::OpenDataSource(const CKL_WideString& dsn, const CKL_WideString& user,
                                const CKL_WideString& password) {
  SQLHDBC dbc = NewConnection();
  auto length = [](const CKL_WideString& text) {
    return static_cast<SQLSMALLINT>(std::min(Length(text), SQLINTEGER{32767}));
  };
  Connected(dbc, Odbc().ConnectW(dbc, Units(dsn), length(dsn), Units(user), length(user),
                                 Units(password), length(password)));
  return true;
}

void FwDatabase::ExecuteSQL(const CKL_WideString& sql) {
  if (!IsOpen()) throw FwDBException(kFwSqlErrorConnectFail, CKL_WideString());
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  SQLRETURN rc = Odbc().AllocHandle(SQL_HANDLE_STMT, m_hdbc, &stmt);
  if (!SQL_SUCCEEDED(rc)) fw_database::Throw(rc, SQL_HANDLE_DBC, m_hdbc);
  rc = Odbc().ExecDirectW(stmt, Units(sql), Length(sql));
  // A searched update or delete that touches no row answers SQL_NO_DATA.
  if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
    FwDBException error(rc, FwGetODBCDiagnostics(SQL_HANDLE_STMT, stmt));
    Odbc().FreeHandle(SQL_HANDLE_STMT, stmt);
    throw error;
  }
  Odbc().FreeHandle(SQL_HANDLE_STMT, stmt);
}

void FwDatabase::Close() {
  // Closing a result set unregisters it.
  while (!recordsets_.empty()) recordsets_.back()->Close();
  if (m_hdbc == SQL_NULL_HDBC) return;
  Odbc().Disconnect(m_hdbc);
  Odbc().FreeHandle(SQL_HANDLE_DBC, m_hdbc);
  m_hdbc = SQL_NULL_HDBC;
}

void FwDatabase::Register(FwRecordset* recordset) { recordsets_.push_back(recordset); }

void FwDatabase::Unregister(FwRecordset* recordset) {
  recordsets_.erase(std::remove(recordsets_.begin(), recordsets_.end(), recordset),
                    recordsets_.end());
}

// ---- FwRecordset -------------------------------------------------------------

FwRecordset* FwRecordset::Create(FwDatabase* database) { return new FwRecordset(database); }

void FwRecordset::Release() {
  if (--refs_ == 0) delete this;
}

FwRecordset::~FwRecordset() { Close(); }

bool FwRecordset::Open(uint32_t open_type, const CKL_WideString& sql, uint32_t) {
  Close();
  FwDatabase* database = database_.Get();
  if (!database || !database->IsOpen())
    throw FwDBException(kFwSqlErrorRecordsetClosed, CKL_WideString());
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  SQLRETURN rc = Odbc().AllocHandle(SQL_HANDLE_STMT, database->m_hdbc, &stmt);
  if (!SQL_SUCCEEDED(rc) || stmt == SQL_NULL_HSTMT)
    fw_database::Throw(rc, SQL_HANDLE_DBC, database->m_hdbc);
  auto fail = [&](SQLRETURN code) {
    FwDBException error(code, FwGetODBCDiagnostics(SQL_HANDLE_STMT, stmt));
    Odbc().FreeHandle(SQL_HANDLE_STMT, stmt);
    throw error;
  };
  if (open_type != forwardOnly) {
    // A driver without keyset cursors gives the nearest it has (answering
    // SQL_SUCCESS_WITH_INFO); every one of them can scroll.
    const SQLULEN cursor = open_type == dynaset ? SQL_CURSOR_KEYSET_DRIVEN : SQL_CURSOR_STATIC;
    Odbc().SetStmtAttrW(stmt, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(cursor),
                        SQL_IS_UINTEGER);
    SQLULEN granted = SQL_CURSOR_FORWARD_ONLY;
    Odbc().GetStmtAttrW(stmt, SQL_ATTR_CURSOR_TYPE, &granted, SQL_IS_UINTEGER, nullptr);
    if (granted == SQL_CURSOR_FORWARD_ONLY) fail(kFwSqlErrorDynasetNotSupported);
  }
  // Described before it runs, so that a statement without result columns
  // is left to ExecuteSQL and runs once.
  rc = Odbc().PrepareW(stmt, Units(sql), Length(sql));
  if (!SQL_SUCCEEDED(rc)) fail(rc);
  SQLSMALLINT columns = 0;
  rc = Odbc().NumResultCols(stmt, &columns);
  if (!SQL_SUCCEEDED(rc)) fail(rc);
  if (columns <= 0) fail(kFwSqlErrorNoResultColumns);
  rc = Odbc().Execute(stmt);
  if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) fail(rc);
  // Some drivers describe the columns only once the statement has run.
  Odbc().NumResultCols(stmt, &columns);
  std::vector<FwODBCFieldInfo> fields(static_cast<size_t>(std::max<SQLSMALLINT>(columns, 0)));
  for (SQLSMALLINT i = 0; i < columns; ++i) {
    SQLWCHAR name[256] = {};
    SQLSMALLINT name_length = 0;
    FwODBCFieldInfo& info = fields[static_cast<size_t>(i)];
    rc = Odbc().DescribeColW(stmt, static_cast<SQLUSMALLINT>(i + 1), name, 256, &name_length,
                             &info.m_nSQLType, &info.m_nPrecision, &info.m_nScale,
                             &info.m_nNullability);
    if (!SQL_SUCCEEDED(rc)) fail(rc);
    info.m_strName = CKL_WideString(reinterpret_cast<const char16_t*>(name));
  }
  m_hstmt = stmt;
  sql_ = sql;
  fields_ = std::move(fields);
  database->Register(this);
  Move(0, SQL_FETCH_FIRST);
  return true;
}

void FwRecordset::Close() {
  if (m_hstmt == SQL_NULL_HSTMT) return;
  Odbc().FreeHandle(SQL_HANDLE_STMT, m_hstmt);
  m_hstmt = SQL_NULL_HSTMT;
  if (database_) database_->Unregister(this);
  fields_.clear();
  rowTexts_.clear();
  rowRead_.clear();
  bof_ = eof_ = true;
}

void FwRecordset::Fetched(SQLRETURN rc) {
  rowTexts_.assign(fields_.size(), CKL_WideString());
  rowRead_.assign(fields_.size(), false);
  if (SQL_SUCCEEDED(rc)) return;
  if (rc != SQL_NO_DATA) fw_database::Throw(rc, SQL_HANDLE_STMT, m_hstmt);
}

void FwRecordset::Move(SQLLEN rows, SQLUSMALLINT fetch_type) {
  if (!IsOpen()) throw FwDBException(kFwSqlErrorRecordsetClosed, CKL_WideString());
  const SQLRETURN rc = Odbc().FetchScroll(m_hstmt, fetch_type, rows);
  Fetched(rc);
  const bool row = SQL_SUCCEEDED(rc);
  switch (fetch_type) {
    case SQL_FETCH_FIRST:
      // An empty result is before its first and after its last row at once.
      bof_ = eof_ = !row;
      break;
    case SQL_FETCH_LAST:
      bof_ = eof_ = !row;
      break;
    case SQL_FETCH_PRIOR:
      bof_ = !row;
      eof_ = false;
      break;
    default:
      if (!row && rows < 0) {
        bof_ = true;
        eof_ = false;
      } else {
        bof_ = false;
        eof_ = !row;
      }
      break;
  }
}

bool FwRecordset::GetFieldValue(int16_t index, CKL_WideString& value) {
  value.Empty();
  if (!IsOpen() || bof_ || eof_ || index < 0 || index >= GetODBCFieldCount()) return false;
  const auto column = static_cast<size_t>(index);
  if (rowRead_[column]) {
    value = rowTexts_[column];
    return true;
  }
  CKL_WideString text;
  std::vector<SQLWCHAR> chunk(1024);
  for (;;) {
    SQLLEN indicator = 0;
    const SQLRETURN rc =
        Odbc().GetData(m_hstmt, static_cast<SQLUSMALLINT>(index + 1), SQL_C_WCHAR, chunk.data(),
                       static_cast<SQLLEN>(chunk.size() * sizeof(SQLWCHAR)), &indicator);
    if (rc == SQL_NO_DATA) break;
    if (!SQL_SUCCEEDED(rc)) fw_database::Throw(rc, SQL_HANDLE_STMT, m_hstmt);
    if (indicator == SQL_NULL_DATA) break;
    // Every call but the last fills the buffer and its terminator.
    const bool more = rc == SQL_SUCCESS_WITH_INFO &&
                      (indicator == SQL_NO_TOTAL ||
                       indicator >= static_cast<SQLLEN>(chunk.size() * sizeof(SQLWCHAR)));
    const size_t units =
        more ? chunk.size() - 1
             : std::min(static_cast<size_t>(indicator) / sizeof(SQLWCHAR), chunk.size() - 1);
    text +=
        CKL_WideString(reinterpret_cast<const char16_t*>(chunk.data()), static_cast<int>(units));
    if (!more) break;
  }
  rowTexts_[column] = text;
  rowRead_[column] = true;
  value = text;
  return true;
}

bool FwRecordset::GetFieldValue(const CKL_WideString& name, CKL_WideString& value) {
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].m_strName == name) return GetFieldValue(static_cast<int16_t>(i), value);
  }
  value.Empty();
  throw FwDBException(kFwSqlErrorFieldNotFound, CKL_WideString());
}

bool FwRecordset::GetODBCFieldInfo(int16_t index, FwODBCFieldInfo& info) const {
  if (index < 0 || index >= GetODBCFieldCount()) return false;
  info = fields_[static_cast<size_t>(index)];
  return true;
}
