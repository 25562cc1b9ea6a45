// Making a folder and every missing folder above it for the bookstore's
// settings files.
#ifndef BOOKSTORE_READER_FOLDERCHAIN_H_
#define BOOKSTORE_READER_FOLDERCHAIN_H_

#include "base/ckl_widestring.h"

// True when the folder exists or was made with its parents (new folders get
// mode 0700; "/" and "\" both separate). A folder that cannot be made logs
// "创建目录%s失败" with the path and, with show_errors, shows "创建目录路径失败.";
// false.
bool Reader_CreateFolderChain(const CKL_WideString& path, bool show_errors);

#endif  // BOOKSTORE_READER_FOLDERCHAIN_H_
