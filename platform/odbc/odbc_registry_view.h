// The registry's view of the ODBC data sources ("Software\ODBC\ODBC.INI" of
// HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE), served from the driver
// manager's user and system odbc.ini files.
#ifndef PLATFORM_ODBC_ODBC_REGISTRY_VIEW_H_
#define PLATFORM_ODBC_ODBC_REGISTRY_VIEW_H_

// Installs the view into the settings layer; every store shows it from then
// on. Idempotent; call it at start-up, before the registry is read for data
// sources.
void FwInstallODBCRegistryView();

#endif  // PLATFORM_ODBC_ODBC_REGISTRY_VIEW_H_
