// The registry's view of the ODBC data sources ("Software\ODBC\ODBC.INI" of
// HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE), served from the driver
// manager's user and system odbc.ini files.
#ifndef PLATFORM_ODBC_ODBC_REGISTRY_VIEW_H_
#define PLATFORM_ODBC_ODBC_REGISTRY_VIEW_H_

#include "platform/settings/settings_store.h"

// Fills the key of the user's (machine false) or the system's data sources:
// the settings layer's provider (plat::OdbcIniProvider).
void FwFillODBCRegistryView(bool machine, plat::RegKeyNode& key);

// Installs the view into the settings layer; every store shows it from then
// on. Idempotent; call it at start-up, before the registry is read for data
// sources. Inline, so that installing is no call into the database library:
// a program that links it delayed opens it only when the view is read.
inline void FwInstallODBCRegistryView() { plat::SetOdbcIniProvider(&FwFillODBCRegistryView); }

#endif  // PLATFORM_ODBC_ODBC_REGISTRY_VIEW_H_
