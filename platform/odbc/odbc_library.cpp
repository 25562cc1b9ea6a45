#include "platform/odbc/odbc_library.h"

#include <dlfcn.h>

#include "base/kl_librarysymbol.h"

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

OdbcLibrary Load() {
  // Kept open for the process: handles made through them may live as long.
  void* manager = dlopen(PAGORY_ODBC_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  void* installer = dlopen(PAGORY_ODBCINST_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (!manager || !installer) return kMissing;
  OdbcLibrary o{};
  const bool complete =
      KL_ResolveSymbol(manager, "SQLAllocHandle", &o.AllocHandle) &&
      KL_ResolveSymbol(manager, "SQLFreeHandle", &o.FreeHandle) &&
      KL_ResolveSymbol(manager, "SQLSetEnvAttr", &o.SetEnvAttr) &&
      KL_ResolveSymbol(manager, "SQLSetConnectAttrW", &o.SetConnectAttrW) &&
      KL_ResolveSymbol(manager, "SQLConnectW", &o.ConnectW) &&
      KL_ResolveSymbol(manager, "SQLDriverConnectW", &o.DriverConnectW) &&
      KL_ResolveSymbol(manager, "SQLDisconnect", &o.Disconnect) &&
      KL_ResolveSymbol(manager, "SQLDataSourcesW", &o.DataSourcesW) &&
      KL_ResolveSymbol(manager, "SQLGetDiagRecW", &o.GetDiagRecW) &&
      KL_ResolveSymbol(manager, "SQLPrepareW", &o.PrepareW) &&
      KL_ResolveSymbol(manager, "SQLExecute", &o.Execute) &&
      KL_ResolveSymbol(manager, "SQLExecDirectW", &o.ExecDirectW) &&
      KL_ResolveSymbol(manager, "SQLNumResultCols", &o.NumResultCols) &&
      KL_ResolveSymbol(manager, "SQLDescribeColW", &o.DescribeColW) &&
      KL_ResolveSymbol(manager, "SQLFetchScroll", &o.FetchScroll) &&
      KL_ResolveSymbol(manager, "SQLGetData", &o.GetData) &&
      KL_ResolveSymbol(manager, "SQLGetStmtAttrW", &o.GetStmtAttrW) &&
      KL_ResolveSymbol(manager, "SQLSetStmtAttrW", &o.SetStmtAttrW) &&
      KL_ResolveSymbol(manager, "SQLGetConnectAttrW", &o.GetConnectAttrW) &&
      KL_ResolveSymbol(manager, "SQLTablesW", &o.TablesW) &&
      KL_ResolveSymbol(manager, "SQLColAttributeW", &o.ColAttributeW) &&
      KL_ResolveSymbol(manager, "SQLBindCol", &o.BindCol) &&
      KL_ResolveSymbol(manager, "SQLFetch", &o.Fetch) &&
      KL_ResolveSymbol(manager, "SQLSetPos", &o.SetPos) &&
      KL_ResolveSymbol(manager, "SQLFreeStmt", &o.FreeStmt) &&
      KL_ResolveSymbol(manager, "SQLEndTran", &o.EndTran) &&
      KL_ResolveSymbol(installer, "SQLSetConfigMode", &o.SetConfigMode) &&
      KL_ResolveSymbol(installer, "SQLGetPrivateProfileStringW", &o.GetPrivateProfileStringW);
  return complete ? o : kMissing;
}

}  // namespace odbc_library_detail

const OdbcLibrary& Odbc() {
  static const OdbcLibrary library = odbc_library_detail::Load();
  return library;
}
