// The host function tables that need the application (category 20).
#ifndef APP_HFT_APP_HFT_APP_TABLES_H_
#define APP_HFT_APP_HFT_APP_TABLES_H_

// Installs the generated builder of the application category, replacing
// the host's own entry 20/4 with the whole category. Called after
// HFT_InstallCoreBuilders and before HFT_BuildTables.
void HFT_InstallAppBuilders();

#endif  // APP_HFT_APP_HFT_APP_TABLES_H_
