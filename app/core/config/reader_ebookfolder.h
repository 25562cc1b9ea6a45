// Where the per-user reading-bookmark files live: one folder per bookstore
// account below the user's data folder ($XDG_DATA_HOME/kelstreader/ebook/,
// $XDG_DATA_HOME defaulting to ~/.local/share). The program, the bookstore
// client and its plug-in all build the path through these helpers so that
// they read and write the same file.
#ifndef APP_CORE_CONFIG_READER_EBOOKFOLDER_H_
#define APP_CORE_CONFIG_READER_EBOOKFOLDER_H_

#include <cstdint>
#include <string>

#include "base/ckl_widestring.h"

// The account name as one path component: every "/", "\\", "%", NUL and
// control character becomes "%" and two hexadecimal digits per UTF-8 byte;
// a name made only of dots has each dot written "%2E"; an empty name is
// "LocalAccount". Other names are unchanged.
std::string Reader_EscapeAccountName(const std::string& account_utf8);

// "<data folder>/kelstreader/ebook/<escaped account>/", with the trailing
// slash; empty when neither XDG_DATA_HOME nor HOME gives a folder.
std::string Reader_GetEbookFolder(const std::string& account_utf8);

// "<data folder>/kelstreader/ebook/", the folder above the per-account ones,
// where the bookstore client keeps its settings files; empty as above.
std::string Reader_GetEbookRootFolder();

// Makes every missing folder of the path (mode 0700: the folders hold a
// user's reading places and store settings); 1 when the path is a folder
// afterwards, 0 when it cannot be made or a part of it is a file.
int32_t Reader_CreateFolderPath(const CKL_WideString& path);

#endif  // APP_CORE_CONFIG_READER_EBOOKFOLDER_H_
