#include "app/core/shell/reader_registration.h"

// The registry work of these routines belongs to the file-association
// layer; the switches that name them still end the run.
void Reader_RegisterAsDefault() {}
int Reader_Unregister() { return 1; }
void Reader_RestoreAssociations() {}
int Reader_DisplayInBrowser() { return 0; }
int Reader_UndisplayInBrowser() { return 1; }
int Reader_ShowDownloadDialog() { return 1; }
int Reader_HideDownloadDialog() { return 1; }
int Reader_RegisterBrowserServer() { return 0; }
int Reader_RegisterServerLibrary(const CKL_WideString&) { return 0; }
int Reader_IsDefaultReader(int32_t* first, int32_t* second) {
  if (first) *first = 1;
  if (second) *second = 0;
  return 0;
}
void Reader_NotifyAssociationsChanged() {}
CKL_WideString Reader_GetBrowserPluginId() { return {}; }
