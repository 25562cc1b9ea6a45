// Local books copied into the shelf's import folder: the items the picker
// collects, and the worker that copies a batch behind the progress dialog,
// reporting each copy and the end to its owner window (the content view).
//
// The state is process-wide, one import at a time. The UI thread sets the
// owner and the total, starts a batch and may cancel it; the worker walks
// the import list under one lock and tests the cancel flag before each
// item, so a cancel never leaves it reading a removed item.
#ifndef PLUGINS_TANVIKSTORE_UI_STORE_IMPORT_H_
#define PLUGINS_TANVIKSTORE_UI_STORE_IMPORT_H_

#include <string>
#include <vector>

#include "platform/system/win_types.h"

struct LocalImportItem {
  std::u16string base_name;    // the file name without its extension
  std::u16string source_path;  // the file that is copied
  std::u16string extension;    // from the last dot, dot included, as on disk
  std::u16string file_name;    // the copy's name: base name and extension
};

// The items the picker collected (UI thread).
std::vector<LocalImportItem>& Store_PickedItems();
// Appends a ".txt", ".pdf" or ".epub" file (letter case ignored); other
// files are ignored.
void Store_AddPickedFile(const std::u16string& path);
// Every such file below the folder, at any depth, in the file system's
// order; dot entries are skipped, and a folder reached through a symbolic
// link is not entered (linked files are taken).
void Store_AddPickedFolder(const std::u16string& folder);

// The window that receives 5037, 5038, 5040 and 5041 (UI thread).
void Store_SetImportOwner(HWND owner);
// The counter to 0 and the total to count.
void Store_SetImportTotal(int count);
// Copies the items into the import folder on a worker thread (registered,
// so that unloading waits for it). progress is the progress dialog: its
// counter 1014 and bar 1008 show the import. With replacing, an existing
// copy is deleted before its item is copied; otherwise a copy never
// replaces a file. False when the worker cannot start.
bool Store_StartLocalImport(HWND progress, const std::vector<LocalImportItem>& items,
                            bool replacing);
// The cancel of the progress dialog: the copy running is abandoned (its
// partial target removed) and no later item is touched.
void Store_CancelImport();
// Whether a batch is running.
bool Store_IsImporting();

#endif  // PLUGINS_TANVIKSTORE_UI_STORE_IMPORT_H_
