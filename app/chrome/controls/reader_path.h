// Taking a file path apart: drive, folder, title and extension. Both "\"
// and "/" separate folders; a drive is a letter and a colon at the start,
// so a Linux path never has one. Every component is cut to 255 characters
// (the drive to 2). The functions keep no state and may run on any thread.
#ifndef APP_CHROME_CONTROLS_READER_PATH_H_
#define APP_CHROME_CONTROLS_READER_PATH_H_

#include <cstdint>

#include "base/ckl_widestring.h"

// Room for the drive (with its terminator) and for each other component.
inline constexpr int kReaderPathDriveSize = 3;
inline constexpr int kReaderPathComponentSize = 256;

// Writes the zero-terminated components into the buffers that are not
// null: drive kReaderPathDriveSize characters, the others
// kReaderPathComponentSize each.
void Reader_SplitPath(const CKL_WideString& path, char16_t* drive, char16_t* folder,
                      char16_t* title, char16_t* extension);

// A null path gives an empty result from each of these.
// "D:" or empty.
CKL_WideString Reader_GetPathDrive(const char16_t* path);
// The drive and the folder with its last separator ("D:\docs\",
// "/home/u/"), or empty.
CKL_WideString Reader_GetPathFolder(const char16_t* path);
// The file name without folder and extension.
CKL_WideString Reader_GetPathTitle(const char16_t* path);
// The extension with its dot, or empty.
CKL_WideString Reader_GetPathExtension(const char16_t* path);
// The title followed by the extension.
CKL_WideString Reader_GetPathFileName(const char16_t* path);

// The absolute form of the path, resolved against the current folder (as
// the document templates store names); a path that cannot be resolved is
// given back unchanged.
CKL_WideString Reader_GetFullPath(const CKL_WideString& path);

// 0 when the path's extension already is the wanted one (case ignored);
// otherwise 1, and with append set the wanted extension is appended (a
// path with another extension keeps it: "a.txt" becomes "a.txt.pdf").
int32_t Reader_EnsureExtension(CKL_WideString& path, const CKL_WideString& extension,
                               int32_t append);

#endif  // APP_CHROME_CONTROLS_READER_PATH_H_
