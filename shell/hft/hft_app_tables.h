// The host function tables that need the application (category 20).
#ifndef SHELL_HFT_HFT_APP_TABLES_H_
#define SHELL_HFT_HFT_APP_TABLES_H_

// Installs the generated builder of the application category, replacing
// the host's own entry 20/4 with the whole category. Called after
// HFT_InstallCoreBuilders and before HFT_BuildTables.
void HFT_InstallAppBuilders();

#endif  // SHELL_HFT_HFT_APP_TABLES_H_
