// Path helpers of the framework's files and documents.
#ifndef PLATFORM_FRAMEWORK_INTERNAL_FW_PATH_H_
#define PLATFORM_FRAMEWORK_INTERNAL_FW_PATH_H_

#include "base/ckl_widestring.h"

// The absolute form of a path: "\" read as "/", relative paths taken from
// the working folder, "." and ".." resolved by name (links are not
// followed), repeated separators folded.
CKL_WideString FwFullPath(const CKL_WideString& path);
// The last component of a path (after the last "/" or "\").
CKL_WideString FwFileNameOf(const CKL_WideString& path);

#endif  // PLATFORM_FRAMEWORK_INTERNAL_FW_PATH_H_
