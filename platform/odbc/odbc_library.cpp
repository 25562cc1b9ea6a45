#include "platform/odbc/odbc_library.h"

#include <dlfcn.h>

namespace odbc_library_detail {

SQLRETURN FailAlloc(SQLSMALLINT, SQLHANDLE, SQLHANDLE* out) {
  if (out) *out = SQL_NULL_HANDLE;
  return SQL_ERROR;
}
SQLRETURN FailHandle(SQLSMALLINT, SQLHANDLE) { return SQL_ERROR; }
SQLRETURN FailEnvAttr(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER) { return SQL_ERROR; }
SQLRETURN FailConnectAttr(SQLHDBC, SQLINTEGER, SQLPOINTER, SQLINTEGER) { return SQL_ERROR; }
SQLRETURN FailConnect(SQLHDBC, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*,
                      SQLSMALLINT) {
  return SQL_ERROR;
}
SQLRETURN FailDriverConnect(SQLHDBC, SQLHWND, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT,
                            SQLSMALLINT*, SQLUSMALLINT) {
  return SQL_ERROR;
}
SQLRETURN FailDisconnect(SQLHDBC) { return SQL_ERROR; }
SQLRETURN FailDataSources(SQLHENV, SQLUSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLSMALLINT*, SQLWCHAR*,
                          SQLSMALLINT, SQLSMALLINT*) {
  return SQL_ERROR;
}
SQLRETURN FailDiagRec(SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLWCHAR*, SQLINTEGER*, SQLWCHAR*,
                      SQLSMALLINT, SQLSMALLINT*) {
  return SQL_NO_DATA;
}
SQLRETURN FailPrepare(SQLHSTMT, SQLWCHAR*, SQLINTEGER) { return SQL_ERROR; }
SQLRETURN FailExecute(SQLHSTMT) { return SQL_ERROR; }
SQLRETURN FailNumResultCols(SQLHSTMT, SQLSMALLINT* count) {
  if (count) *count = 0;
  return SQL_ERROR;
}
SQLRETURN FailDescribeCol(SQLHSTMT, SQLUSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLSMALLINT*,
                          SQLSMALLINT*, SQLULEN*, SQLSMALLINT*, SQLSMALLINT*) {
  return SQL_ERROR;
}
SQLRETURN FailFetchScroll(SQLHSTMT, SQLSMALLINT, SQLLEN) { return SQL_ERROR; }
SQLRETURN FailGetData(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*) {
  return SQL_ERROR;
}
SQLRETURN FailStmtAttr(SQLHSTMT, SQLINTEGER, SQLPOINTER, SQLINTEGER, SQLINTEGER*) {
  return SQL_ERROR;
}
SQLRETURN FailSetStmtAttr(SQLHSTMT, SQLINTEGER, SQLPOINTER, SQLINTEGER) { return SQL_ERROR; }
SQLRETURN FailGetConnectAttr(SQLHDBC, SQLINTEGER, SQLPOINTER, SQLINTEGER, SQLINTEGER*) {
  return SQL_ERROR;
}
SQLRETURN FailTables(SQLHSTMT, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*,
                     SQLSMALLINT, SQLWCHAR*, SQLSMALLINT) {
  return SQL_ERROR;
}
SQLRETURN FailColAttribute(SQLHSTMT, SQLUSMALLINT, SQLUSMALLINT, SQLPOINTER, SQLSMALLINT,
                           SQLSMALLINT*, SQLLEN*) {
  return SQL_ERROR;
}
SQLRETURN FailBindCol(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*) {
  return SQL_ERROR;
}
SQLRETURN FailSetPos(SQLHSTMT, SQLSETPOSIROW, SQLUSMALLINT, SQLUSMALLINT) { return SQL_ERROR; }
SQLRETURN FailFreeStmt(SQLHSTMT, SQLUSMALLINT) { return SQL_ERROR; }
SQLRETURN FailEndTran(SQLSMALLINT, SQLHANDLE, SQLSMALLINT) { return SQL_ERROR; }
BOOL FailConfigMode(UWORD) { return FALSE; }
int FailProfileString(LPCWSTR, LPCWSTR, LPCWSTR, LPWSTR out, int size, LPCWSTR) {
  if (out && size > 0) out[0] = 0;
  return 0;
}

constexpr OdbcLibrary kMissing{
    FailAlloc,         FailHandle,     FailEnvAttr,       FailConnectAttr,    FailConnect,
    FailDriverConnect, FailDisconnect, FailDataSources,   FailDiagRec,        FailPrepare,
    FailExecute,       FailPrepare,    FailNumResultCols, FailDescribeCol,    FailFetchScroll,
    FailGetData,       FailStmtAttr,   FailSetStmtAttr,   FailGetConnectAttr, FailTables,
    FailColAttribute,  FailBindCol,    FailExecute,       FailSetPos,         FailFreeStmt,
    FailEndTran,       FailConfigMode, FailProfileString};

template <typename T>
bool Resolve(void* library, const char* name, T* entry) {
  *entry = reinterpret_cast<T>(dlsym(library, name));
  return *entry != nullptr;
}

OdbcLibrary Load() {
  // Kept open for the process: handles made through them may live as long.
  void* manager = dlopen(PAGORY_ODBC_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  void* installer = dlopen(PAGORY_ODBCINST_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (!manager || !installer) return kMissing;
  OdbcLibrary o{};
  const bool complete =
      Resolve(manager, "SQLAllocHandle", &o.AllocHandle) &&
      Resolve(manager, "SQLFreeHandle", &o.FreeHandle) &&
      Resolve(manager, "SQLSetEnvAttr", &o.SetEnvAttr) &&
      Resolve(manager, "SQLSetConnectAttrW", &o.SetConnectAttrW) &&
      Resolve(manager, "SQLConnectW", &o.ConnectW) &&
      Resolve(manager, "SQLDriverConnectW", &o.DriverConnectW) &&
      Resolve(manager, "SQLDisconnect", &o.Disconnect) &&
      Resolve(manager, "SQLDataSourcesW", &o.DataSourcesW) &&
      Resolve(manager, "SQLGetDiagRecW", &o.GetDiagRecW) &&
      Resolve(manager, "SQLPrepareW", &o.PrepareW) && Resolve(manager, "SQLExecute", &o.Execute) &&
      Resolve(manager, "SQLExecDirectW", &o.ExecDirectW) &&
      Resolve(manager, "SQLNumResultCols", &o.NumResultCols) &&
      Resolve(manager, "SQLDescribeColW", &o.DescribeColW) &&
      Resolve(manager, "SQLFetchScroll", &o.FetchScroll) &&
      Resolve(manager, "SQLGetData", &o.GetData) &&
      Resolve(manager, "SQLGetStmtAttrW", &o.GetStmtAttrW) &&
      Resolve(manager, "SQLSetStmtAttrW", &o.SetStmtAttrW) &&
      Resolve(manager, "SQLGetConnectAttrW", &o.GetConnectAttrW) &&
      Resolve(manager, "SQLTablesW", &o.TablesW) &&
      Resolve(manager, "SQLColAttributeW", &o.ColAttributeW) &&
      Resolve(manager, "SQLBindCol", &o.BindCol) && Resolve(manager, "SQLFetch", &o.Fetch) &&
      Resolve(manager, "SQLSetPos", &o.SetPos) && Resolve(manager, "SQLFreeStmt", &o.FreeStmt) &&
      Resolve(manager, "SQLEndTran", &o.EndTran) &&
      Resolve(installer, "SQLSetConfigMode", &o.SetConfigMode) &&
      Resolve(installer, "SQLGetPrivateProfileStringW", &o.GetPrivateProfileStringW);
  return complete ? o : kMissing;
}

}  // namespace odbc_library_detail

const OdbcLibrary& Odbc() {
  static const OdbcLibrary library = odbc_library_detail::Load();
  return library;
}
