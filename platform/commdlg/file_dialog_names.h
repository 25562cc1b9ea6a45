#pragma once

// The file dialog's name handling, apart from its window: filter lists,
// pattern matching, the name box's text and the result written back to the
// caller's OPENFILENAMEW.

#include <string>
#include <vector>

#include "platform/commdlg/commdlg_api.h"

namespace plat::commdlg {

struct FileFilter {
  std::u16string description;
  std::u16string patterns;  // "*.pdf;*.fdf"
};

// lpstrFilter's NUL-separated pairs, ending at the double NUL; a description
// without its pattern half is dropped. A null list gives no filter.
std::vector<FileFilter> ParseFilterList(const WCHAR* list);

// Whether `name` matches one of the ";"-separated wildcard patterns, without
// case; "*" and "?" are the wildcards, blanks around patterns are ignored.
bool MatchesFilter(const std::u16string& name, const std::u16string& patterns);

// The name box's text as names: quoted names ("a.pdf" "b.pdf") each, else the
// whole text without its outer blanks. An empty text gives no name.
std::vector<std::u16string> ParseNameBox(const std::u16string& text);

// `name` joined to `folder` unless it is absolute, with `default_ext`
// appended when the last part has no extension.
std::u16string ResolveName(const std::u16string& folder, const std::u16string& name,
                           const WCHAR* default_ext);

// Writes the chosen names into ofn.lpstrFile: one full path, or with several
// names the folder then each name, NUL-separated and double-NUL ended; sets
// nFileOffset, nFileExtension and lpstrFileTitle. When the buffer is too
// small it stores the needed size in characters in its first two characters
// (low word first), sets FNERR_BUFFERTOOSMALL and returns false.
bool WriteFileResult(OPENFILENAMEW& ofn, const std::u16string& folder,
                     const std::vector<std::u16string>& names);

}  // namespace plat::commdlg

namespace plat::commdlg {

struct FolderEntry {
  std::u16string name;
  bool is_folder = false;
  unsigned long long size = 0;
  long long modified = 0;  // seconds since 1970, UTC; 0 when unknown
};

// The file list's rows for `folder`: subfolders first, then the files that
// match `patterns` (every file when empty), each group ordered by name
// without case; dot files only with OFN_FORCESHOWHIDDEN in `flags`; links
// shown as what they point to. Folders and names are wide file names
// (their bytes that are not UTF-8 carried). False when the folder cannot be
// read.
bool ListFolder(const std::u16string& folder, const std::u16string& patterns, DWORD flags,
                std::vector<FolderEntry>* out);

}  // namespace plat::commdlg

namespace plat::commdlg {

// 0 when the caller's record is usable, else the extended error to report:
// lStructSize must be ours, the older record's, or what callers built for
// 32-bit writes as sizeof (88 and 76 bytes).
DWORD CheckOpenFileNameSize(const OPENFILENAMEW* ofn);

// Where the dialog opens and what its name box starts with: the folder of
// lpstrFile when it names one, else lpstrInitialDir, else `current_dir`,
// else `documents`; the name box gets lpstrFile's last part.
struct StartPoint {
  std::u16string folder;
  std::u16string name;
};
StartPoint ChooseStartPoint(const OPENFILENAMEW& ofn, const std::u16string& current_dir,
                            const std::u16string& documents);

}  // namespace plat::commdlg

namespace plat::commdlg {

// What OK does with the name box's text before any file check: a wildcard
// text becomes the list's filter, a single name that is an existing folder
// is navigated to, anything else is the chosen names.
enum class TypedNameAction { kNothing, kFilter, kOpenFolder, kChoose };
struct TypedName {
  TypedNameAction action = TypedNameAction::kNothing;
  std::u16string folder;  // kOpenFolder: the folder's full path
  std::vector<std::u16string> names;
};
TypedName ClassifyTypedName(const std::u16string& folder, const std::u16string& text);

}  // namespace plat::commdlg

namespace plat::commdlg {

// The name box's text for the list's selection: the name alone for one item,
// each name quoted and blank-separated for several; ParseNameBox reads it back.
std::u16string FormatNameBox(const std::vector<std::u16string>& names);

}  // namespace plat::commdlg
