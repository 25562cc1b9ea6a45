// The open and save dialogs' state and what their three files share:
// file_dialog.cpp (the dialog's procedure, navigation, OK, the CDM_*
// answers and the entry points), file_dialog_view.cpp (the file list and
// the look-in combo) and file_dialog_layout.cpp (the caller's child dialog
// and sizing).
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/commdlg/commdlg_api.h"
#include "platform/commdlg/file_dialog_names.h"
#include "platform/controls/image_list.h"
#include "platform/win/win_owner_draw.h"

namespace plat::commdlg::file_dialog {

inline constexpr int kListId = 1;  // the list view inside lst2, as callers find it
inline constexpr WCHAR kListHostClass[] = u"FileListHost";

// One look-in entry: a folder of the chain or a place; empty path is the
// computer.
struct Place {
  std::u16string label;
  std::u16string path;
  int depth = 0;  // the chain's folders indent in the drop-down list
  int icon = 0;   // in the system image list
};

// Where each standard control goes when the dialog is sized.
enum Anchor : unsigned { kMoveX = 1, kMoveY = 2, kGrowX = 4, kGrowY = 8 };
struct Anchored {
  HWND hwnd;
  RECT rect;  // in the dialog's client area at the base size
  unsigned anchor;
};

struct FileDialog {
  OPENFILENAMEW* ofn = nullptr;
  bool save = false;
  DWORD flags = 0;
  HWND dialog = nullptr;
  HWND child = nullptr;
  HWND list = nullptr;
  std::vector<FileFilter> filters;  // with a custom filter it is first
  bool has_custom = false;
  std::u16string folder;  // empty: the computer, listing the volumes
  std::u16string typed;   // a wildcard typed in the name box
  // The name box's text as the dialog last put it there and the names it
  // stands for: a carried byte shows as U+FFFD, which names another file.
  std::u16string name_box_shown;
  std::u16string name_box_names;
  std::vector<FolderEntry> rows;
  std::vector<Place> places;
  HIMAGELIST small_icons = nullptr;
  std::u16string def_ext;
  bool has_def_ext = false;
  bool filling = false;
  bool selection_pending = false;
  bool initialised = false;
  DWORD error = 0;
  SIZE base{};
  SIZE min_track{};
  std::vector<Anchored> anchored;
  std::map<std::u16string, std::pair<int, std::u16string>> type_cache;  // icon, type name
};

// The dialog of a window, while it lives.
FileDialog* Of(HWND dialog);

// Texts of the pack and places of the shell.
std::u16string LoadText(UINT id);
std::u16string Format(UINT id, const std::u16string& arg);  // "%s" replaced
std::u16string SpecialFolder(int csidl);
std::u16string ParentOf(const std::u16string& folder);  // "" above "/"

// The view (file_dialog_view.cpp).
void RegisterListHost();
void SetUpList(FileDialog& d);
void FillList(FileDialog& d);
void FillPlaces(FileDialog& d);
void DrawPlace(const FileDialog& d, const DRAWITEMSTRUCT& item);
std::vector<FolderEntry> Volumes();

// The caller's child dialog and sizing (file_dialog_layout.cpp).
bool CreateChild(FileDialog& d);
void RecordLayout(FileDialog& d);
void Relayout(FileDialog& d, int width, int height);

}  // namespace plat::commdlg::file_dialog
