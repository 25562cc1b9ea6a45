// The framework's database classes over the ODBC driver manager: a
// connection (FwDatabase), a scrollable result set on it (FwRecordset) and
// the exception both throw (FwDBException). The ODBC call interface itself
// is the driver manager's (sql.h and sqlext.h, 16-bit SQLWCHAR): callers use
// it on the handles these classes hand out.
//
// Both classes are reference-counted (AddRef/Release, held by CKL_RefPtr)
// and born with one reference. A result set keeps its database alive; the
// database knows its open result sets, so closing the database first
// closes them: a handle is never used after its connection went away.
#ifndef PLATFORM_ODBC_FW_DATABASE_H_
#define PLATFORM_ODBC_FW_DATABASE_H_

// The driver manager's headers bring Windows-like types of their own (and
// a BOOL macro); ours stand in for them, so that SQLWCHAR is char16_t.
#include "platform/system/win_types.h"
#ifndef ALREADY_HAVE_WINDOWS_TYPE
#define ALREADY_HAVE_WINDOWS_TYPE 1
#define SQL_API
#define FAR
#define CALLBACK
// The driver manager's own basic types that the Win32 ones do not cover,
// with its widths (none of them reaches a call's signature as 32-bit
// ULONG/SLONG would).
typedef signed char SCHAR;
typedef SCHAR SQLSCHAR;
typedef int SDWORD;
typedef unsigned int UDWORD;
typedef signed short int SWORD;
typedef unsigned short int UWORD;
typedef signed long SLONG;
typedef signed short SSHORT;
typedef double SDOUBLE;
typedef double LDOUBLE;
typedef float SFLOAT;
typedef void* PTR;
typedef signed short RETCODE;
typedef void* SQLHWND;
#endif
#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <vector>

#include "base/ckl_refptr.h"
#include "base/ckl_widestring.h"

// The framework's database error numbers.
enum FwSqlError : int32_t {
  kFwSqlErrorNone = 0,
  kFwSqlErrorApiConformance = 1000,
  kFwSqlErrorConnectFail = 1001,
  kFwSqlErrorDynasetNotSupported = 1002,
  // The statement gives no result columns: it is run with ExecuteSQL.
  kFwSqlErrorNoResultColumns = 1003,
  kFwSqlErrorRecordsetClosed = 1004,
  kFwSqlErrorFieldNotFound = 1005,
};

class FwDBException {
 public:
  FwDBException(SQLRETURN ret_code, const CKL_WideString& error)
      : m_nRetCode(ret_code), m_strError(error) {}

  // A framework error number (FwSqlError) or the ODBC return code that
  // failed.
  SQLRETURN m_nRetCode;
  // The driver's diagnostic text ("[state] message"), or empty.
  CKL_WideString m_strError;
};

class FwRecordset;

class FwDatabase {
 public:
  // OpenEx options.
  static constexpr uint32_t openReadOnly = 1;
  static constexpr uint32_t useCursorLib = 2;
  static constexpr uint32_t noOdbcDialog = 8;
  static constexpr uint32_t forceOdbcDialog = 16;

  // Seconds a connection attempt may take before it is given up.
  static constexpr SQLULEN kLoginTimeout = 15;

  // Returns an owned database (one reference); release with Release().
  static FwDatabase* Create();

  void AddRef() { ++refs_; }
  void Release();

  // Connects with a full connection string through the driver manager,
  // which never prompts (noOdbcDialog is always in force). TRUE on success;
  // a refused connection throws FwDBException.
  bool OpenEx(const CKL_WideString& connect, uint32_t options = 0);
  // Connects to a named data source with a user id and a password. Each is
  // passed as a value of its own, so no text of theirs can add attributes
  // (a driver, a file) to the connection. Throws FwDBException on failure.
  bool OpenDataSource(const CKL_WideString& dsn, const CKL_WideString& user,
                      const CKL_WideString& password);
  // Runs a statement that gives no result; throws FwDBException when the
  // driver refuses it or the database is not open.
  void ExecuteSQL(const CKL_WideString& sql);
  // Closes the open result sets on the connection, then disconnects. A
  // closed database may be closed again.
  void Close();
  bool IsOpen() const { return m_hdbc != SQL_NULL_HDBC; }

  // The connection handle; SQL_NULL_HDBC when not open. Borrowed: valid
  // until Close.
  SQLHDBC m_hdbc = SQL_NULL_HDBC;

 private:
  friend class FwRecordset;
  FwDatabase() = default;
  ~FwDatabase();
  // A connection handle with the login time-out set, or null.
  SQLHDBC NewConnection();
  void Connected(SQLHDBC dbc, SQLRETURN rc);

  void Register(FwRecordset* recordset);
  void Unregister(FwRecordset* recordset);

  int refs_ = 1;
  std::vector<FwRecordset*> recordsets_;
};

// What GetODBCFieldInfo tells of one result column.
struct FwODBCFieldInfo {
  CKL_WideString m_strName;
  SQLSMALLINT m_nSQLType = 0;
  SQLULEN m_nPrecision = 0;
  SQLSMALLINT m_nScale = 0;
  SQLSMALLINT m_nNullability = 0;
};

class FwRecordset {
 public:
  enum OpenType : uint32_t { dynaset = 0, snapshot = 1, forwardOnly = 3 };

  // Returns an owned result set (one reference) on the database, which it
  // keeps alive; release with Release().
  static FwRecordset* Create(FwDatabase* database);

  void AddRef() { ++refs_; }
  void Release();

  // Runs the statement and positions on its first row. A dynaset or a
  // snapshot asks the driver for a scrollable cursor (a driver that offers
  // only a static one gives that). TRUE on success. Throws FwDBException
  // when the database is closed or the driver refuses the statement, and
  // with kFwSqlErrorNoResultColumns for a statement without result
  // columns, which is then not run.
  bool Open(uint32_t open_type, const CKL_WideString& sql, uint32_t options = 0);
  void Close();
  bool IsOpen() const { return m_hstmt != SQL_NULL_HSTMT; }

  // Moves by fetch type (SQL_FETCH_FIRST, SQL_FETCH_NEXT ...); rows is the
  // offset of SQL_FETCH_RELATIVE and SQL_FETCH_ABSOLUTE. Moving past the end
  // sets EOF; a driver error throws FwDBException.
  void Move(SQLLEN rows, SQLUSMALLINT fetch_type);
  // True for an empty result, or before the first row.
  bool IsBOF() const { return bof_; }
  // True for an empty result, or after the last row.
  bool IsEOF() const { return eof_; }

  // The text of a column of the current row (empty for a null); false
  // outside the row or the columns.
  bool GetFieldValue(int16_t index, CKL_WideString& value);
  bool GetFieldValue(const CKL_WideString& name, CKL_WideString& value);
  int16_t GetODBCFieldCount() const { return static_cast<int16_t>(fields_.size()); }
  // False for an index outside the columns.
  bool GetODBCFieldInfo(int16_t index, FwODBCFieldInfo& info) const;
  // The statement text Open ran.
  const CKL_WideString& GetSQL() const { return sql_; }
  // Borrowed: the database given at creation.
  FwDatabase* GetDatabase() const { return database_.Get(); }

  // The statement handle while open; callers may read the current row with
  // SQLGetData. Borrowed: valid until Close.
  SQLHSTMT m_hstmt = SQL_NULL_HSTMT;

 private:
  explicit FwRecordset(FwDatabase* database) : database_(database) {}
  ~FwRecordset();
  void Fetched(SQLRETURN rc);

  int refs_ = 1;
  CKL_RefPtr<FwDatabase> database_;
  CKL_WideString sql_;
  std::vector<FwODBCFieldInfo> fields_;
  // Texts of the current row already read: drivers hand a column's data
  // out once per row.
  std::vector<CKL_WideString> rowTexts_;
  std::vector<bool> rowRead_;
  bool bof_ = true;
  bool eof_ = true;
};

// The ODBC environment of the process (ODBC 3 behaviour); made on first
// use. SQL_NULL_HENV when the driver manager cannot make one.
SQLHENV FwGetODBCEnvironment();

// The driver's diagnostics of a handle as one text.
CKL_WideString FwGetODBCDiagnostics(SQLSMALLINT handle_type, SQLHANDLE handle);

#endif  // PLATFORM_ODBC_FW_DATABASE_H_
