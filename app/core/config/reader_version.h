// The program's version text, from the version block of its resources.
#ifndef APP_CORE_CONFIG_READER_VERSION_H_
#define APP_CORE_CONFIG_READER_VERSION_H_

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

// The program's file version as "major.minor.build.revision", the revision
// written with at least four digits ("5.4.3.0021"). Empty when the program
// carries no version block.
CKL_WideString Reader_GetVersionString();
// The same for a loaded module (null: the program).
CKL_WideString Reader_GetModuleVersionString(HMODULE module);

#endif  // APP_CORE_CONFIG_READER_VERSION_H_
