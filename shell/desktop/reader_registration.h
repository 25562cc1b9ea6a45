// The registration routines: the program as the default reader, file
// associations put back, display in the browser, the browser's download
// question and the browser server libraries. Each begins with the
// elevation step; the command-line switches run them before the run ends,
// and the interface calls them as well.
#ifndef SHELL_DESKTOP_READER_REGISTRATION_H_
#define SHELL_DESKTOP_READER_REGISTRATION_H_

#include <cstdint>

#include "base/ckl_widestring.h"

void Reader_RegisterAsDefault();
// 1 when run, 0 when the elevation step refused.
int Reader_Unregister();
void Reader_RestoreAssociations();
// 1 when the browser servers were registered.
int Reader_DisplayInBrowser();
// 1 when run.
int Reader_UndisplayInBrowser();
int Reader_ShowDownloadDialog();
int Reader_HideDownloadDialog();
// 1 when the browser control library registered itself.
int Reader_RegisterBrowserServer();
// Loads the library, keeps it loaded and runs its "DllRegisterServer";
// 1 when it registered itself (or has no such export). Tells the user when
// it cannot be loaded.
int Reader_RegisterServerLibrary(const CKL_WideString& library_path);
// 1 when ".pdf", ".epub" and ".txt" are all ours; on 0, *first becomes 1
// and *second 0 (either may be null).
int Reader_IsDefaultReader(int32_t* first, int32_t* second);
// Tells the shell that associations changed.
void Reader_NotifyAssociationsChanged();
// The browser plug-in's id under the plug-in registry: "@", the
// installation's domain, "/Kelst Reader Plugin,version=1.0,application/pdf".
CKL_WideString Reader_GetBrowserPluginId();

#endif  // SHELL_DESKTOP_READER_REGISTRATION_H_
