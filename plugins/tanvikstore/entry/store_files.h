// The plug-in's own folders under the data folder, and the one way a file
// is deleted in them. Paths on the shelf come from records that other
// programs and the bookstore service can write, so a deletion takes the
// folder it must stay in: the path has to name a file below that folder by
// plain components, and no symbolic link on the way is followed.
#ifndef PLUGINS_TANVIKSTORE_ENTRY_STORE_FILES_H_
#define PLUGINS_TANVIKSTORE_ENTRY_STORE_FILES_H_

#include <functional>
#include <string>

// Store_GetDataFolder() + "LocalImport/": the copies of imported books and
// their covers. Empty when there is no data folder.
std::u16string Store_GetImportFolder();
// Store_GetDataFolder() + "purchased/": downloaded purchases, one set of
// files per product id. Empty when there is no data folder.
std::u16string Store_GetPurchasedFolder();

// Whether path names an entry below folder by plain components (no ".",
// "..", empty component or NUL) after both are put in POSIX form; the
// folder itself does not count.
bool Store_IsBelowFolder(const std::u16string& folder, const std::u16string& path);

// Deletes the file when path lies below folder (Store_IsBelowFolder) and
// every folder between them is a real folder, not a symbolic link; a link
// as the last component is removed itself, never its target. Folders are
// never deleted. True when the file was deleted; false when it is missing,
// outside the folder or cannot be deleted.
bool Store_DeleteFileInFolder(const std::u16string& folder, const std::u16string& path);

// For tests: called with the POSIX path before each deletion that would go
// ahead; true makes the deletion fail as a locked file does. Null restores
// plain deletion. UI thread only.
using Store_DeleteHook = std::function<bool(const std::string& path)>;
void Store_SetDeleteHook(Store_DeleteHook hook);

#endif  // PLUGINS_TANVIKSTORE_ENTRY_STORE_FILES_H_
