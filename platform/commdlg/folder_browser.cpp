// The folder browser: a modal dialog with a tree of the user's folders and
// volumes, filled one level at a time as branches open, answering with an
// item id list.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commdlg_ids.h"
#include "platform/commdlg/commdlg_api.h"
#include "platform/commdlg/commdlg_init.h"
#include "platform/commdlg/file_dialog_names.h"
#include "platform/controls/controls_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/resources/resource_api.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_file.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"

namespace plat::commdlg {
namespace browse_detail {

struct Node {
  enum Kind { kFolder, kFile, kComputer } kind;
  std::u16string path;  // empty for the Computer
  bool filled = false;
  HTREEITEM item = nullptr;
};

struct BrowseState {
  BROWSEINFOW* info;
  UINT flags;
  std::vector<Node> nodes;         // a tree item's lParam is its index here
  std::vector<Node> pending_tops;  // the first level, until the tree exists
  std::vector<size_t> tops;
  HWND dialog = nullptr;
  HWND tree = nullptr;
  HTREEITEM renaming = nullptr;  // the folder just made, whose label may be edited
  bool initializing = true;
  bool selchanged_sent = false;
  PIDLIST_ABSOLUTE result = nullptr;
  // The new style's resizing: each control's place at the start, the
  // client and window sizes it was made for.
  std::vector<std::pair<int, RECT>> placed;
  SIZE start_client{};
  SIZE start_window{};
};

bool IsFolder(const std::u16string& path) {
  struct stat st {};
  return stat(FileNameFromUtf16(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::u16string& path) {
  struct stat st {};
  return stat(FileNameFromUtf16(path).c_str(), &st) == 0;
}

std::u16string Join(const std::u16string& folder, const std::u16string& name) {
  return folder == u"/" ? u"/" + name : folder + u"/" + name;
}

// A path as the tree keeps it: POSIX separators, no trailing separator.
std::u16string Normalize(const std::u16string& path) {
  std::u16string p = FileNameToUtf16(PosixPath(path.c_str()));
  while (p.size() > 1 && p.back() == u'/') p.pop_back();
  return p;
}

PIDLIST_ABSOLUTE ComputerPidl() {
  PIDLIST_ABSOLUTE pidl = nullptr;
  return SUCCEEDED(SHGetFolderLocation(nullptr, CSIDL_DRIVES, nullptr, 0, &pidl)) ? pidl : nullptr;
}

// An owned id list of a node (CoTaskMemFree), or null.
PIDLIST_ABSOLUTE PidlOf(const Node& node) {
  if (node.kind == Node::kComputer) return ComputerPidl();
  PIDLIST_ABSOLUTE pidl = nullptr;
  if (FAILED(SHParseDisplayName(node.path.c_str(), nullptr, &pidl, 0, nullptr))) return nullptr;
  return pidl;
}

struct PidlDeleter {
  void operator()(ITEMIDLIST* p) const { CoTaskMemFree(p); }
};
using PidlPtr = std::unique_ptr<ITEMIDLIST, PidlDeleter>;

// The shell's display name and small icons of a node.
struct Look {
  std::u16string name;
  int image = 0;
  int open_image = 0;
};

Look LookOf(const Node& node) {
  Look look;
  SHFILEINFOW info{};
  PidlPtr computer;
  LPCWSTR what = node.path.c_str();
  UINT flags = SHGFI_DISPLAYNAME | SHGFI_SYSICONINDEX | SHGFI_SMALLICON;
  if (node.kind == Node::kComputer) {
    computer.reset(ComputerPidl());
    what = reinterpret_cast<LPCWSTR>(computer.get());
    flags |= SHGFI_PIDL;
  }
  if (!what || !SHGetFileInfoW(what, 0, &info, sizeof info, flags)) {
    const size_t slash = node.path.rfind(u'/');
    look.name = slash == std::u16string::npos ? node.path : node.path.substr(slash + 1);
    return look;
  }
  look.name = info.szDisplayName;
  look.image = look.open_image = info.iIcon;
  if (node.kind == Node::kFolder) {
    // Only a plain folder's picture opens (special folders and volumes keep
    // theirs), so the open picture follows from the closed one without
    // asking the shell about every folder of the list a second time.
    static const std::pair<int, int> plain = [] {
      SHFILEINFOW generic{};
      const UINT by_type = SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES;
      std::pair<int, int> icons{-1, -1};
      if (SHGetFileInfoW(u"folder", FILE_ATTRIBUTE_DIRECTORY, &generic, sizeof generic, by_type))
        icons.first = generic.iIcon;
      if (SHGetFileInfoW(u"folder", FILE_ATTRIBUTE_DIRECTORY, &generic, sizeof generic,
                         by_type | SHGFI_OPENICON))
        icons.second = generic.iIcon;
      return icons;
    }();
    if (plain.first >= 0 && plain.second >= 0) {
      if (info.iIcon == plain.first) look.open_image = plain.second;
    } else if (SHGetFileInfoW(what, 0, &info, sizeof info, flags | SHGFI_OPENICON)) {
      look.open_image = info.iIcon;
    }
  }
  return look;
}

Node& NodeOf(BrowseState& s, HTREEITEM item) {
  TVITEMW tv{};
  tv.mask = TVIF_PARAM | TVIF_HANDLE;
  tv.hItem = item;
  SendMessageW(s.tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
  return s.nodes[static_cast<size_t>(tv.lParam)];
}

HTREEITEM Insert(BrowseState& s, HTREEITEM parent, Node node, HTREEITEM after = TVI_LAST) {
  const Look look = LookOf(node);
  const size_t index = s.nodes.size();
  s.nodes.push_back(std::move(node));
  TVINSERTSTRUCTW ins{};
  ins.hParent = parent;
  ins.hInsertAfter = after;
  ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
  ins.item.pszText = const_cast<LPWSTR>(look.name.c_str());
  ins.item.iImage = look.image;
  ins.item.iSelectedImage = look.open_image;
  ins.item.lParam = static_cast<LPARAM>(index);
  // Folders claim children until they are opened and found empty.
  ins.item.cChildren = s.nodes[index].kind == Node::kFile ? 0 : 1;
  auto* item = reinterpret_cast<HTREEITEM>(
      SendMessageW(s.tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
  s.nodes[index].item = item;
  return item;
}

void SetHasChildren(HWND tree, HTREEITEM item, bool any) {
  TVITEMW tv{};
  tv.mask = TVIF_CHILDREN | TVIF_HANDLE;
  tv.hItem = item;
  tv.cChildren = any ? 1 : 0;
  SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
}

// The volumes, "/" first, as GetLogicalDriveStringsW lists them.
std::vector<std::u16string> Volumes() {
  const DWORD needed = GetLogicalDriveStringsW(0, nullptr);
  std::u16string buffer(static_cast<size_t>(needed) + 2, u'\0');
  const DWORD got = GetLogicalDriveStringsW(static_cast<DWORD>(buffer.size()), buffer.data());
  std::vector<std::u16string> out;
  if (got == 0 || got >= buffer.size()) return out;
  for (size_t at = 0; at < got && buffer[at];) {
    std::u16string volume(buffer.c_str() + at);
    at += volume.size() + 1;
    out.push_back(Normalize(volume));
  }
  return out;
}

// Fills an item's children the first time it opens.
void Fill(BrowseState& s, HTREEITEM item) {
  size_t index = static_cast<size_t>(&NodeOf(s, item) - s.nodes.data());
  if (s.nodes[index].filled) return;
  s.nodes[index].filled = true;
  std::vector<Node> children;
  if (s.nodes[index].kind == Node::kComputer) {
    for (const std::u16string& volume : Volumes()) children.push_back({Node::kFolder, volume});
  } else if (s.nodes[index].kind == Node::kFolder) {
    std::vector<FolderEntry> entries;
    const std::u16string folder = s.nodes[index].path;
    if (ListFolder(folder, u"", 0, &entries)) {
      for (const FolderEntry& e : entries) {
        if (!e.is_folder && !(s.flags & BIF_BROWSEINCLUDEFILES)) continue;
        children.push_back({e.is_folder ? Node::kFolder : Node::kFile, Join(folder, e.name)});
      }
    }
  }
  for (Node& child : children) Insert(s, item, std::move(child));
  SetHasChildren(s.tree, item, !children.empty());
}

HTREEITEM ChildOf(HWND tree, HTREEITEM item, UINT relation) {
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

bool IsUnder(const std::u16string& path, const std::u16string& folder) {
  if (folder == u"/") return !path.empty() && path[0] == u'/';
  return path == folder ||
         (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
          path[folder.size()] == u'/');
}

// The item of a path, opening the branches on the way (the deepest item on
// the way when the rest is not in the tree); null when no branch holds it.
HTREEITEM ItemOfPath(BrowseState& s, const std::u16string& raw) {
  const std::u16string path = Normalize(raw);
  if (path.empty() || path[0] != u'/') return nullptr;
  // The closest start: a top item, or a volume of the Computer.
  HTREEITEM best = nullptr;
  size_t best_length = 0;
  auto consider = [&](HTREEITEM item) {
    const Node& node = NodeOf(s, item);
    if (node.kind == Node::kFolder && IsUnder(path, node.path) &&
        (!best || node.path.size() > best_length)) {
      best = item;
      best_length = node.path.size();
    }
  };
  for (size_t top : s.tops) {
    consider(s.nodes[top].item);
    if (s.nodes[top].kind == Node::kComputer) {
      Fill(s, s.nodes[top].item);
      for (HTREEITEM c = ChildOf(s.tree, s.nodes[top].item, TVGN_CHILD); c;
           c = ChildOf(s.tree, c, TVGN_NEXT)) {
        consider(c);
      }
    }
  }
  HTREEITEM at = best;
  while (at && NodeOf(s, at).path != path) {
    Fill(s, at);
    HTREEITEM next = nullptr;
    for (HTREEITEM c = ChildOf(s.tree, at, TVGN_CHILD); c && !next;
         c = ChildOf(s.tree, c, TVGN_NEXT)) {
      if (IsUnder(path, NodeOf(s, c).path)) next = c;
    }
    if (!next) break;
    SendMessageW(s.tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(at));
    at = next;
  }
  return at;
}

// The path or id list a BFFM_SETSELECTIONW or BFFM_SETEXPANDED names.
HTREEITEM ItemOfArgument(BrowseState& s, WPARAM is_path, LPARAM what) {
  if (!what) return nullptr;
  if (is_path) return ItemOfPath(s, reinterpret_cast<LPCWSTR>(what));
  const auto pidl = reinterpret_cast<PCIDLIST_ABSOLUTE>(what);
  PidlPtr computer(ComputerPidl());
  if (computer && ILIsEqual(pidl, computer.get())) {
    for (size_t top : s.tops)
      if (s.nodes[top].kind == Node::kComputer) return s.nodes[top].item;
    return nullptr;
  }
  WCHAR path[MAX_PATH] = {};
  return SHGetPathFromIDListW(pidl, path) ? ItemOfPath(s, path) : nullptr;
}

int Callback(BrowseState& s, UINT message, LPARAM lParam) {
  if (!s.info->lpfn) return 0;
  return s.info->lpfn(s.dialog, message, lParam, s.info->lParam);
}

void OnSelection(BrowseState& s, HTREEITEM item) {
  if (!item) return;
  const Node& node = NodeOf(s, item);
  const bool file_system = node.kind != Node::kComputer;
  const bool only_fs = s.flags & (BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS);
  EnableWindow(GetDlgItem(s.dialog, IDOK), file_system || !only_fs);
  EnableWindow(GetDlgItem(s.dialog, IDC_BFF_NEW_FOLDER), node.kind == Node::kFolder);
  if (s.flags & BIF_EDITBOX) SetDlgItemTextW(s.dialog, IDC_BFF_EDIT, LookOf(node).name.c_str());
  if (s.initializing) return;
  s.selchanged_sent = true;
  PidlPtr pidl(PidlOf(node));
  Callback(s, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(pidl.get()));
}

// Shows the controls the flags ask for and gives the tree the room left.
void Layout(BrowseState& s) {
  HWND d = s.dialog;
  const bool status = s.flags & BIF_STATUSTEXT;
  const bool edit = s.flags & BIF_EDITBOX;
  ShowWindow(GetDlgItem(d, IDC_BFF_STATUS), status ? SW_SHOW : SW_HIDE);
  ShowWindow(GetDlgItem(d, IDC_BFF_EDIT), edit ? SW_SHOW : SW_HIDE);
  ShowWindow(GetDlgItem(d, IDC_BFF_FOLDER_LABEL), edit ? SW_SHOW : SW_HIDE);
  ShowWindow(GetDlgItem(d, IDC_BFF_NEW_FOLDER),
             (s.flags & BIF_NONEWFOLDERBUTTON) ? SW_HIDE : SW_SHOW);
  auto rect_of = [d](int id) {
    RECT r{};
    GetWindowRect(GetDlgItem(d, id), &r);
    MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  const RECT tree = rect_of(IDC_BFF_TREE);
  const int gap = rect_of(IDC_BFF_STATUS).top - rect_of(IDC_BFF_TITLE).bottom;
  const int top = (status ? rect_of(IDC_BFF_STATUS) : rect_of(IDC_BFF_TITLE)).bottom + gap;
  const int bottom = (edit ? rect_of(IDC_BFF_EDIT) : rect_of(IDOK)).top - 2 * gap;
  SetWindowPos(GetDlgItem(d, IDC_BFF_TREE), nullptr, tree.left, top, tree.right - tree.left,
               std::max(0, bottom - top), SWP_NOZORDER | SWP_NOACTIVATE);
}

// How a control follows the new style's resizing: which of its edges move
// with the right and bottom edges of the dialog.
struct Anchor {
  int id;
  bool left, top, right, bottom;
};
constexpr Anchor kAnchors[] = {
    {IDC_BFF_TITLE, false, false, true, false},
    {IDC_BFF_STATUS, false, false, true, false},
    {IDC_BFF_TREE, false, false, true, true},
    {IDC_BFF_FOLDER_LABEL, false, true, false, true},
    {IDC_BFF_EDIT, false, true, true, true},
    {IDC_BFF_NEW_FOLDER, false, true, false, true},
    {IDOK, true, true, true, true},
    {IDCANCEL, true, true, true, true},
};

// The new style makes the dialog resizable: the tree takes what it gains.
void MakeResizable(BrowseState& s) {
  HWND d = s.dialog;
  SetWindowLongPtrW(d, GWL_STYLE, GetWindowLongPtrW(d, GWL_STYLE) | WS_THICKFRAME);
  RECT client{};
  GetClientRect(d, &client);
  // The frame grows by the sizing border: the client area keeps its size.
  AdjustWindowRectEx(&client, static_cast<DWORD>(GetWindowLongPtrW(d, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(d, GWL_EXSTYLE)));
  s.start_window = {client.right - client.left, client.bottom - client.top};
  SetWindowPos(d, nullptr, 0, 0, s.start_window.cx, s.start_window.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  GetClientRect(d, &client);
  s.start_client = {client.right, client.bottom};
  for (const Anchor& a : kAnchors) {
    RECT r{};
    GetWindowRect(GetDlgItem(d, a.id), &r);
    MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&r), 2);
    s.placed.emplace_back(a.id, r);
  }
}

void OnSize(BrowseState& s, int width, int height) {
  if (s.placed.empty()) return;
  const int dx = width - s.start_client.cx, dy = height - s.start_client.cy;
  for (size_t i = 0; i < s.placed.size(); ++i) {
    const Anchor& a = kAnchors[i];
    RECT r = s.placed[i].second;
    if (a.left) r.left += dx;
    if (a.right) r.right += dx;
    if (a.top) r.top += dy;
    if (a.bottom) r.bottom += dy;
    SetWindowPos(GetDlgItem(s.dialog, a.id), nullptr, r.left, r.top, r.right - r.left,
                 r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  InvalidateRect(s.dialog, nullptr, TRUE);
}

// The tree's first level: the root the caller named, or home, desktop,
// documents and the Computer. False for a root that is no folder.
bool TopNodes(PCIDLIST_ABSOLUTE root, std::vector<Node>* tops) {
  if (root) {
    PidlPtr computer(ComputerPidl());
    WCHAR path[MAX_PATH] = {};
    if (computer && ILIsEqual(root, computer.get())) {
      tops->push_back({Node::kComputer, u""});
    } else if (SHGetPathFromIDListW(root, path) && IsFolder(path)) {
      tops->push_back({Node::kFolder, Normalize(path)});
    } else {
      return false;
    }
    return true;
  }
  for (int csidl : {CSIDL_PROFILE, CSIDL_DESKTOPDIRECTORY, CSIDL_PERSONAL}) {
    WCHAR path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, 0, path)) || !IsFolder(path)) continue;
    const std::u16string p = Normalize(path);
    // Without a desktop or documents folder those stand for home: once.
    if (std::none_of(tops->begin(), tops->end(), [&](const Node& n) { return n.path == p; }))
      tops->push_back({Node::kFolder, p});
  }
  tops->push_back({Node::kComputer, u""});
  return true;
}

BOOL OnInit(BrowseState& s) {
  s.tree = GetDlgItem(s.dialog, IDC_BFF_TREE);
  SHFILEINFOW info{};
  const auto images = reinterpret_cast<HIMAGELIST>(SHGetFileInfoW(
      u"/", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES));
  SendMessageW(s.tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
  SetDlgItemTextW(s.dialog, IDC_BFF_TITLE, s.info->lpszTitle ? s.info->lpszTitle : u"");
  Layout(s);
  if (s.flags & BIF_NEWDIALOGSTYLE) MakeResizable(s);
  for (Node& node : s.pending_tops) {
    s.tops.push_back(s.nodes.size());
    Insert(s, TVI_ROOT, std::move(node));
  }
  // A root the caller named stands alone, opened.
  if (s.info->pidlRoot)
    SendMessageW(s.tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(s.nodes[0].item));
  SendMessageW(s.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(s.nodes[0].item));
  OnSelection(s, s.nodes[0].item);
  s.initializing = false;
  Callback(s, BFFM_INITIALIZED, 0);
  // The first selection is reported after the start, unless the callback
  // already moved it.
  if (!s.selchanged_sent && IsWindow(s.dialog)) {
    OnSelection(s, ChildOf(s.tree, nullptr, TVGN_CARET));
  }
  return TRUE;
}

// Ends the dialog with an item: its id list, display name and icon.
void Choose(BrowseState& s, const Node& node) {
  s.result = PidlOf(node);
  const Look look = LookOf(node);
  if (s.info->pszDisplayName) {
    const size_t n = std::min<size_t>(look.name.size(), MAX_PATH - 1);
    std::copy_n(look.name.data(), n, s.info->pszDisplayName);
    s.info->pszDisplayName[n] = 0;
  }
  s.info->iImage = look.image;
  EndDialog(s.dialog, IDOK);
}

void OnOk(BrowseState& s) {
  if (!IsWindowEnabled(GetDlgItem(s.dialog, IDOK))) return;
  HTREEITEM item = ChildOf(s.tree, nullptr, TVGN_CARET);
  if (!item) return;
  const Node selected = NodeOf(s, item);
  if (s.flags & BIF_EDITBOX) {
    WCHAR text[MAX_PATH] = {};
    GetDlgItemTextW(s.dialog, IDC_BFF_EDIT, text, MAX_PATH);
    const std::u16string typed = text;
    if (!typed.empty() && typed != LookOf(selected).name) {
      std::u16string path;
      if (typed[0] == u'/' || typed[0] == u'\\')
        path = Normalize(typed);
      else if (selected.kind == Node::kFolder)
        path = Normalize(Join(selected.path, typed));
      const bool usable =
          !path.empty() && (IsFolder(path) || ((s.flags & BIF_BROWSEINCLUDEFILES) && Exists(path)));
      if (usable) {
        Choose(s, Node{IsFolder(path) ? Node::kFolder : Node::kFile, path});
        return;
      }
      if (s.flags & BIF_VALIDATE) {
        // A nonzero answer keeps the dialog open; no callback counts as 0.
        if (Callback(s, BFFM_VALIDATEFAILEDW, reinterpret_cast<LPARAM>(text)) == 0 &&
            IsWindow(s.dialog)) {
          EndDialog(s.dialog, IDCANCEL);
        }
        return;
      }
    }
  }
  Choose(s, selected);
}

std::u16string LoadText(UINT id) {
  WCHAR text[256] = {};
  LoadStringW(GetModuleHandleW(u"user32.dll"), id, text, 256);
  return text;
}

void MakeNewFolder(BrowseState& s) {
  HTREEITEM parent = ChildOf(s.tree, nullptr, TVGN_CARET);
  if (!parent || NodeOf(s, parent).kind != Node::kFolder) return;
  const std::u16string folder = NodeOf(s, parent).path;
  // Read before the new folder exists, so the listing does not hold it too.
  Fill(s, parent);
  const std::u16string base = LoadText(IDS_BFF_NEW_FOLDER);
  std::u16string path;
  for (int n = 1; n < 1000 && path.empty(); ++n) {
    const std::u16string name =
        n == 1 ? base : base + u" (" + Utf8ToUtf16(std::to_string(n)) + u")";
    const std::u16string candidate = Join(folder, name);
    if (mkdir(FileNameFromUtf16(candidate).c_str(), 0777) == 0)
      path = candidate;
    else if (errno != EEXIST)
      break;
  }
  if (path.empty()) {
    std::u16string message = LoadText(IDS_BFF_NEW_FOLDER_FAILED);
    const size_t at = message.find(u"%s");
    if (at != std::u16string::npos) message.replace(at, 2, DisplayFileName(folder));
    MessageBoxW(s.dialog, message.c_str(), u"Browse For Folder", MB_OK | MB_ICONERROR);
    return;
  }
  SendMessageW(s.tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(parent));
  // Placed among its siblings where a fresh listing puts it.
  const std::u16string name = path.substr(path.rfind(u'/') + 1);
  std::vector<FolderEntry> entries;
  std::u16string before;
  ListFolder(folder, u"", 0, &entries);
  for (size_t i = 0; i < entries.size() && entries[i].name != name; ++i) before = entries[i].name;
  HTREEITEM after = TVI_FIRST;
  for (HTREEITEM c = ChildOf(s.tree, parent, TVGN_CHILD); c; c = ChildOf(s.tree, c, TVGN_NEXT)) {
    if (!before.empty() && NodeOf(s, c).path == Join(folder, before)) after = c;
  }
  SetHasChildren(s.tree, parent, true);
  HTREEITEM item = Insert(s, parent, Node{Node::kFolder, path, true}, after);
  SetHasChildren(s.tree, item, false);
  SendMessageW(s.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
  s.renaming = item;
  SetFocus(s.tree);
  SendMessageW(s.tree, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(item));
}

// Renames the folder just made to the edited label; false keeps the old
// name (a message says why).
bool Rename(BrowseState& s, HTREEITEM item, const std::u16string& name) {
  Node& node = NodeOf(s, item);
  const std::u16string folder = node.path.substr(0, std::max<size_t>(node.path.rfind(u'/'), 1));
  const std::u16string target = Join(folder, name);
  const bool valid = !name.empty() && name != u"." && name != u".." &&
                     name.find_first_of(u"/\\") == std::u16string::npos;
  if (target == node.path) return true;
  if (valid && !Exists(target) &&
      std::rename(FileNameFromUtf16(node.path).c_str(), FileNameFromUtf16(target).c_str()) == 0) {
    node.path = target;
    if (s.flags & BIF_EDITBOX) SetDlgItemTextW(s.dialog, IDC_BFF_EDIT, name.c_str());
    return true;
  }
  std::u16string message = LoadText(IDS_BFF_RENAME_FAILED);
  const size_t at = message.find(u"%s");
  if (at != std::u16string::npos) message.replace(at, 2, name);
  MessageBoxW(s.dialog, message.c_str(), u"Browse For Folder", MB_OK | MB_ICONERROR);
  return false;
}

LRESULT OnNotify(BrowseState& s, NMHDR* hdr) {
  if (hdr->idFrom != static_cast<UINT_PTR>(IDC_BFF_TREE)) return 0;
  switch (hdr->code) {
    case TVN_ITEMEXPANDINGW: {
      auto* nm = reinterpret_cast<NMTREEVIEWW*>(hdr);
      if (nm->action & TVE_EXPAND) Fill(s, nm->itemNew.hItem);
      return 0;
    }
    case TVN_SELCHANGEDW:
      OnSelection(s, reinterpret_cast<NMTREEVIEWW*>(hdr)->itemNew.hItem);
      return 0;
    case TVN_BEGINLABELEDITW:
      // Only the folder just made is named here; other items keep theirs.
      return reinterpret_cast<NMTVDISPINFOW*>(hdr)->item.hItem != s.renaming;
    case TVN_ENDLABELEDITW: {
      auto* info = reinterpret_cast<NMTVDISPINFOW*>(hdr);
      const HTREEITEM item = info->item.hItem;
      s.renaming = nullptr;
      if (!info->item.pszText) return FALSE;
      return Rename(s, item, info->item.pszText) ? TRUE : FALSE;
    }
  }
  return 0;
}

constexpr char16_t kStateProp[] = u"plat.commdlg.browse";

INT_PTR BrowseDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* s = reinterpret_cast<BrowseState*>(lParam);
    s->dialog = dialog;
    SetPropW(dialog, kStateProp, s);
    return OnInit(*s);
  }
  auto* s = static_cast<BrowseState*>(GetPropW(dialog, kStateProp));
  if (!s) return FALSE;
  switch (message) {
    case WM_DESTROY:
      RemovePropW(dialog, kStateProp);
      return FALSE;
    case WM_SIZE:
      OnSize(*s, LOWORD(lParam), HIWORD(lParam));
      return FALSE;
    case WM_GETMINMAXINFO:
      // Never smaller than it starts.
      if (s->start_window.cx) {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize = {s->start_window.cx, s->start_window.cy};
      }
      return TRUE;
    case WM_NOTIFY:
      SetWindowLongPtrW(dialog, DWLP_MSGRESULT, OnNotify(*s, reinterpret_cast<NMHDR*>(lParam)));
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          OnOk(*s);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        case IDC_BFF_NEW_FOLDER:
          if (HIWORD(wParam) == BN_CLICKED) MakeNewFolder(*s);
          return TRUE;
      }
      return FALSE;
    case BFFM_SETSELECTIONW:
      if (HTREEITEM item = ItemOfArgument(*s, wParam, lParam)) {
        SendMessageW(s->tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
        SendMessageW(s->tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
      }
      return TRUE;
    case BFFM_SETEXPANDED:
      if (HTREEITEM item = ItemOfArgument(*s, wParam, lParam)) {
        SendMessageW(s->tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
        SendMessageW(s->tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
      }
      return TRUE;
    case BFFM_SETSTATUSTEXTW:
      SetDlgItemTextW(dialog, IDC_BFF_STATUS, lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"");
      return TRUE;
    case BFFM_ENABLEOK:
      EnableWindow(GetDlgItem(dialog, IDOK), lParam != 0);
      return TRUE;
    case BFFM_SETOKTEXT:
      SetDlgItemTextW(dialog, IDOK, lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"OK");
      return TRUE;
  }
  return FALSE;
}

PIDLIST_ABSOLUTE Browse(BROWSEINFOW* info) {
  InitCommonDialogs();
  if (!info) return nullptr;
  BrowseState s;
  s.info = info;
  s.flags = info->ulFlags;
  if (!TopNodes(info->pidlRoot, &s.pending_tops)) return nullptr;
  const INT_PTR answer =
      DialogBoxParamW(GetModuleHandleW(u"user32.dll"), MAKEINTRESOURCEW(IDD_BROWSE_FOLDER),
                      info->hwndOwner, BrowseDialogProc, reinterpret_cast<LPARAM>(&s));
  if (answer != IDOK) {
    CoTaskMemFree(s.result);
    return nullptr;
  }
  return s.result;
}

}  // namespace browse_detail
}  // namespace plat::commdlg

extern "C" {

PIDLIST_ABSOLUTE SHBrowseForFolderW(BROWSEINFOW* info) {
  return plat::commdlg::browse_detail::Browse(info);
}

}  // extern "C"
