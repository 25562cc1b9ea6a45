// Shell links: what a link file the user dropped or named points at.
#ifndef SHELL_FRAME_READER_SHORTCUT_H_
#define SHELL_FRAME_READER_SHORTCUT_H_

#include "base/ckl_widestring.h"

// The target of a shell link file (a symbolic link or a link ".desktop"
// file), or empty when the file is no link or cannot be read.
CKL_WideString Reader_ResolveShortcut(const CKL_WideString& path);

#endif  // SHELL_FRAME_READER_SHORTCUT_H_
