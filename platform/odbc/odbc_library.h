// The unixODBC driver manager and its installer library, opened with the
// first database call rather than at program start: most runs never reach a
// data source. The entries keep the libraries' own signatures.
#ifndef PLATFORM_ODBC_ODBC_LIBRARY_H_
#define PLATFORM_ODBC_ODBC_LIBRARY_H_

#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>

struct OdbcLibrary {
  decltype(&::SQLAllocHandle) AllocHandle;
  decltype(&::SQLFreeHandle) FreeHandle;
  decltype(&::SQLSetEnvAttr) SetEnvAttr;
  decltype(&::SQLSetConnectAttrW) SetConnectAttrW;
  decltype(&::SQLConnectW) ConnectW;
  decltype(&::SQLDriverConnectW) DriverConnectW;
  decltype(&::SQLDisconnect) Disconnect;
  decltype(&::SQLDataSourcesW) DataSourcesW;
  decltype(&::SQLGetDiagRecW) GetDiagRecW;
  decltype(&::SQLPrepareW) PrepareW;
  decltype(&::SQLExecute) Execute;
  decltype(&::SQLExecDirectW) ExecDirectW;
  decltype(&::SQLNumResultCols) NumResultCols;
  decltype(&::SQLDescribeColW) DescribeColW;
  decltype(&::SQLFetchScroll) FetchScroll;
  decltype(&::SQLGetData) GetData;
  decltype(&::SQLGetStmtAttrW) GetStmtAttrW;
  decltype(&::SQLSetStmtAttrW) SetStmtAttrW;
  decltype(&::SQLGetConnectAttrW) GetConnectAttrW;
  decltype(&::SQLTablesW) TablesW;
  decltype(&::SQLColAttributeW) ColAttributeW;
  decltype(&::SQLBindCol) BindCol;
  decltype(&::SQLFetch) Fetch;
  decltype(&::SQLSetPos) SetPos;
  decltype(&::SQLFreeStmt) FreeStmt;
  decltype(&::SQLEndTran) EndTran;
  // From the installer library.
  decltype(&::SQLSetConfigMode) SetConfigMode;
  decltype(&::SQLGetPrivateProfileStringW) GetPrivateProfileStringW;
};

// Borrowed: the process's table, valid until the process ends; the first
// call loads the libraries. Never fails: when either cannot be loaded every
// entry fails as the driver manager reports a failure (SQL_ERROR, a null
// handle, FALSE, no text).
const OdbcLibrary& Odbc();

#endif  // PLATFORM_ODBC_ODBC_LIBRARY_H_
