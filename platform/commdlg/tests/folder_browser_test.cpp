// The folder browser over a private home: the callback's messages, the
// lazily filled tree, typed folders, new folders, and the id list result.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "commdlg_ids.h"
#include "platform/commdlg/commdlg_api.h"
#include "platform/controls/controls_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_file.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/folder_dialog_session.h"
#include "platform/testing/shell_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace folder_browser_test {

namespace {

using plat::Utf16ToUtf8;
using plat::Utf8ToUtf16;
using plat::test::UiSession;

std::u16string PathOf(PCIDLIST_ABSOLUTE pidl) {
  WCHAR path[MAX_PATH] = {};
  return pidl && SHGetPathFromIDListW(pidl, path) ? std::u16string(path) : u"";
}

// What the callback received, and what it does on a message.
struct CallbackLog {
  std::vector<std::string> events;
  std::function<int(HWND, UINT, LPARAM)> action;
};

int BrowseCallback(HWND dialog, UINT message, LPARAM lParam, LPARAM data) {
  auto* log = reinterpret_cast<CallbackLog*>(data);
  switch (message) {
    case BFFM_INITIALIZED:
      log->events.push_back("initialized");
      break;
    case BFFM_SELCHANGED: {
      const std::u16string path = PathOf(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam));
      log->events.push_back("selchanged " + (path.empty() ? "(computer)" : Utf16ToUtf8(path)));
      break;
    }
    case BFFM_VALIDATEFAILEDW:
      log->events.push_back("validatefailed " +
                            Utf16ToUtf8(reinterpret_cast<const char16_t*>(lParam)));
      break;
  }
  return log->action ? log->action(dialog, message, lParam) : 0;
}

POINT Centre(HWND control) {
  RECT r{};
  GetClientRect(control, &r);
  return {(r.right - r.left) / 2, (r.bottom - r.top) / 2};
}

HTREEITEM Next(HWND tree, HTREEITEM item, UINT relation) {
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

std::string Label(HWND tree, HTREEITEM item) {
  WCHAR text[MAX_PATH] = {};
  TVITEMW tv{};
  tv.mask = TVIF_TEXT | TVIF_HANDLE;
  tv.hItem = item;
  tv.pszText = text;
  tv.cchTextMax = MAX_PATH;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
  return Utf16ToUtf8(text);
}

// The labels of an item's children (the top level for null), as the tree
// holds them now.
std::vector<std::string> Children(HWND tree, HTREEITEM parent) {
  std::vector<std::string> out;
  for (HTREEITEM c = parent ? Next(tree, parent, TVGN_CHILD) : Next(tree, nullptr, TVGN_ROOT); c;
       c = Next(tree, c, TVGN_NEXT)) {
    out.push_back(Label(tree, c));
  }
  return out;
}

std::u16string ItemText(HWND dialog, int id) {
  WCHAR text[MAX_PATH] = {};
  GetDlgItemTextW(dialog, id, text, MAX_PATH);
  return text;
}

class FolderBrowserTest : public ::testing::Test {
 protected:
  // The system image lists live as long as the process; made before any
  // session counts image lists.
  static void SetUpTestSuite() {
    SHFILEINFOW info{};
    SHGetFileInfoW(u"/", 0, &info, sizeof info,
                   SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES);
  }
  void SetUp() override {
    for (const char* folder : {"Desktop", "Documents/Reports/2026", "Documents/.hidden",
                               "Projects/alpha", "Projects/beta"}) {
      home_.MakeFolder(folder);
    }
    std::ofstream(home_.Path("Documents/notes.txt")) << "notes";
    owner_ = ui_.CreateTopLevel(u"Owner", nullptr, {50, 50, 650, 450});
    info_.hwndOwner = owner_;
    info_.pszDisplayName = display_;
    info_.lpfn = BrowseCallback;
    info_.lParam = reinterpret_cast<LPARAM>(&log_);
  }
  void TearDown() override { DestroyWindow(owner_); }

  std::u16string Home(const std::string& relative = "") {
    return Utf8ToUtf16(relative.empty() ? home_.Home() : home_.Path(relative));
  }
  std::string HomeUtf8(const std::string& relative) { return home_.Path(relative); }
  // Runs the browser with one action on its window; the path chosen, or
  // "(null)".
  std::string Run(UiSession::ModalAction action) {
    ui_.OnModal(plat::test::FolderDialogMatch(), std::move(action));
    PIDLIST_ABSOLUTE pidl = SHBrowseForFolderW(&info_);
    if (!pidl) return "(null)";
    const std::string path = Utf16ToUtf8(PathOf(pidl));
    CoTaskMemFree(pidl);
    return path;
  }
  void Click(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    ui_.Click(control, Centre(control));
  }

  plat::test::PrivateHome home_;
  UiSession ui_;
  HWND owner_ = nullptr;
  BROWSEINFOW info_{};
  WCHAR display_[MAX_PATH] = {};
  CallbackLog log_;
};

TEST_F(FolderBrowserTest, SearchFolderPromptReturnsTheSelectedFolder) {
  // The search panel's call: flags 0x271 and its title; the callback starts
  // the tree at the last folder searched.
  info_.ulFlags = 0x271;
  info_.lpszTitle = u"Select the folder you want to search.";
  const std::u16string start = Home("Documents/Reports");
  log_.action = [&](HWND dialog, UINT message, LPARAM) {
    if (message == BFFM_INITIALIZED)
      SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(start.c_str()));
    return 0;
  };
  const std::string chosen = Run([&](UiSession&, HWND dialog) {
    EXPECT_EQ(ItemText(dialog, IDC_BFF_TITLE), info_.lpszTitle);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_BFF_NEW_FOLDER)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, IDC_BFF_EDIT)));
    EXPECT_EQ(ItemText(dialog, IDC_BFF_EDIT), u"Reports");
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner_);
    Click(dialog, IDOK);
  });
  EXPECT_EQ(chosen, HomeUtf8("Documents/Reports"));
  EXPECT_EQ(std::u16string(display_), u"Reports");
  EXPECT_EQ(log_.events, (std::vector<std::string>{"initialized",
                                                   "selchanged " + HomeUtf8("Documents/Reports")}));
}

TEST_F(FolderBrowserTest, TreeOpensLazilyAndIsWalkedWithTheKeyboard) {
  info_.ulFlags = BIF_RETURNONLYFSDIRS;
  // The policy folder prompt: folders only, a title from the strings, the owner.
  info_.lpszTitle = u"Please select a default directory to save the policy file";
  const std::string chosen = Run([&](UiSession& ui, HWND dialog) {
    HWND tree = GetDlgItem(dialog, IDC_BFF_TREE);
    EXPECT_EQ(Children(tree, nullptr),
              (std::vector<std::string>{"Home", "Desktop", "Documents", "Computer"}));
    HTREEITEM home = Next(tree, nullptr, TVGN_ROOT);
    EXPECT_EQ(Next(tree, home, TVGN_CHILD), nullptr);  // not read before it opens
    EXPECT_EQ(Next(tree, nullptr, TVGN_CARET), home);
    SetFocus(tree);
    ui.Key(VK_RIGHT);
    // Folders only, sorted, without hidden ones (tmp is the private home's).
    EXPECT_EQ(Children(tree, home),
              (std::vector<std::string>{"Desktop", "Documents", "Projects", "tmp"}));
    // The Computer holds the volumes and is no file-system folder: no OK.
    HTREEITEM computer = Next(tree, Next(tree, Next(tree, home, TVGN_NEXT), TVGN_NEXT), TVGN_NEXT);
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(computer));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(computer));
    EXPECT_FALSE(Children(tree, computer).empty());
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(home));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
    ui.Key(VK_DOWN);
    ui.Key(VK_DOWN);
    ui.Key(VK_DOWN);
    ui.Key(VK_RETURN);
  });
  EXPECT_EQ(chosen, HomeUtf8("Projects"));
  EXPECT_EQ(std::u16string(display_), u"Projects");
  ASSERT_GE(log_.events.size(), 2u);
  EXPECT_EQ(log_.events[0], "initialized");
  EXPECT_EQ(log_.events[1], "selchanged " + home_.Home());
  EXPECT_EQ(log_.events.back(), "selchanged " + HomeUtf8("Projects"));
  EXPECT_NE(std::find(log_.events.begin(), log_.events.end(), "selchanged (computer)"),
            log_.events.end());
}

TEST_F(FolderBrowserTest, FilesAreListedAndReturnedOnlyWhenAskedFor) {
  for (bool files : {false, true}) {
    info_.ulFlags = files ? BIF_BROWSEINCLUDEFILES : 0;
    std::vector<std::string> listed;
    const std::u16string documents = Home("Documents");
    const std::u16string notes = Home("Documents/notes.txt");
    const std::string chosen = Run([&](UiSession& ui, HWND dialog) {
      SendMessageW(dialog, BFFM_SETEXPANDED, TRUE, reinterpret_cast<LPARAM>(documents.c_str()));
      HWND tree = GetDlgItem(dialog, IDC_BFF_TREE);
      SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(documents.c_str()));
      listed = Children(tree, Next(tree, nullptr, TVGN_CARET));
      SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(notes.c_str()));
      ui.RunUntilIdle();
      Click(dialog, IDOK);
    });
    if (files) {
      EXPECT_EQ(listed, (std::vector<std::string>{"Reports", "notes.txt"}));
      EXPECT_EQ(chosen, HomeUtf8("Documents/notes.txt"));
    } else {
      EXPECT_EQ(listed, (std::vector<std::string>{"Reports"}));
      EXPECT_EQ(chosen, HomeUtf8("Documents"));
    }
  }
}

// Each item shows the shell's small picture of its path, closed and open
// (selected): plain folders open, special folders and files keep theirs.
TEST_F(FolderBrowserTest, ItemsShowTheShellsPicturesClosedAndOpen) {
  info_.ulFlags = BIF_BROWSEINCLUDEFILES;
  std::ofstream(home_.Path("Projects/plan.pdf")) << "%PDF-1.4";
  struct Shown {
    std::string path;
    int image = -1, selected = -1;
  };
  std::vector<Shown> shown;
  Run([&](UiSession& ui, HWND dialog) {
    HWND tree = GetDlgItem(dialog, IDC_BFF_TREE);
    auto record = [&](HTREEITEM item, const std::string& path) {
      TVITEMW tv{};
      tv.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
      tv.hItem = item;
      SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
      shown.push_back({path, tv.iImage, tv.iSelectedImage});
    };
    auto under = [&](const std::string& relative) {
      const std::u16string folder = Home(relative);
      SendMessageW(dialog, BFFM_SETEXPANDED, TRUE, reinterpret_cast<LPARAM>(folder.c_str()));
      SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(folder.c_str()));
      HTREEITEM at = Next(tree, nullptr, TVGN_CARET);
      record(at, relative.empty() ? home_.Home() : HomeUtf8(relative));
      for (HTREEITEM c = Next(tree, at, TVGN_CHILD); c; c = Next(tree, c, TVGN_NEXT)) {
        const std::string name = Label(tree, c);
        record(c, relative.empty() ? HomeUtf8(name) : HomeUtf8(relative + "/" + name));
      }
    };
    under("");
    under("Documents");
    under("Projects");
    ui.RunUntilIdle();
    Click(dialog, IDCANCEL);
  });
  // Home, its four folders, Documents' two entries, Projects' three.
  ASSERT_EQ(shown.size(), 12u);
  std::vector<int> seen;
  for (const Shown& s : shown) {
    SCOPED_TRACE(s.path);
    const std::u16string path = Utf8ToUtf16(s.path);
    SHFILEINFOW closed{}, open{};
    const UINT flags = SHGFI_SYSICONINDEX | SHGFI_SMALLICON;
    ASSERT_TRUE(SHGetFileInfoW(path.c_str(), 0, &closed, sizeof closed, flags));
    ASSERT_TRUE(SHGetFileInfoW(path.c_str(), 0, &open, sizeof open, flags | SHGFI_OPENICON));
    EXPECT_EQ(s.image, closed.iIcon);
    EXPECT_EQ(s.selected, open.iIcon);
    seen.push_back(s.image);
    seen.push_back(s.selected);
  }
  // The cases are all there: home, desktop, documents, file, PDF, plain
  // folder closed and open.
  std::sort(seen.begin(), seen.end());
  EXPECT_GE(std::unique(seen.begin(), seen.end()) - seen.begin(), 7);
}

TEST_F(FolderBrowserTest, TypedFoldersAreValidatedThroughTheCallback) {
  info_.ulFlags = BIF_EDITBOX | BIF_VALIDATE | BIF_RETURNONLYFSDIRS;
  const std::u16string documents = Home("Documents");
  int keep_open = 1;
  log_.action = [&](HWND dialog, UINT message, LPARAM) {
    if (message == BFFM_INITIALIZED)
      SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(documents.c_str()));
    return message == BFFM_VALIDATEFAILEDW ? keep_open : 0;
  };
  // Kept open after the missing name, then a name relative to the selection.
  std::string chosen = Run([&](UiSession& ui, HWND dialog) {
    SetDlgItemTextW(dialog, IDC_BFF_EDIT, u"missing");
    Click(dialog, IDOK);
    EXPECT_TRUE(IsWindowVisible(dialog));
    SetDlgItemTextW(dialog, IDC_BFF_EDIT, u"Reports/2026");
    ui.RunUntilIdle();
    Click(dialog, IDOK);
  });
  EXPECT_EQ(chosen, HomeUtf8("Documents/Reports/2026"));
  EXPECT_EQ(log_.events.back(), "validatefailed missing");

  // The callback lets it close: nothing is chosen.
  keep_open = 0;
  const std::u16string missing = Home("nowhere/at all");
  chosen = Run([&](UiSession&, HWND dialog) {
    SetDlgItemTextW(dialog, IDC_BFF_EDIT, missing.c_str());
    Click(dialog, IDOK);
  });
  EXPECT_EQ(chosen, "(null)");
  EXPECT_EQ(log_.events.back(), "validatefailed " + Utf16ToUtf8(missing));
}

TEST_F(FolderBrowserTest, MakeNewFolderCreatesAndNamesIt) {
  info_.ulFlags = BIF_NEWDIALOGSTYLE;
  const std::u16string projects = Home("Projects");
  const std::string chosen = Run([&](UiSession& ui, HWND dialog) {
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(projects.c_str()));
    ASSERT_TRUE(IsWindowVisible(GetDlgItem(dialog, IDC_BFF_NEW_FOLDER)));
    Click(dialog, IDC_BFF_NEW_FOLDER);
    struct stat st {};
    EXPECT_EQ(stat(HomeUtf8("Projects/New Folder").c_str(), &st), 0);
    HWND tree = GetDlgItem(dialog, IDC_BFF_TREE);
    // The label opens for editing with the name selected: typing replaces
    // it and Enter renames the folder.
    ASSERT_TRUE(SendMessageW(tree, TVM_GETEDITCONTROL, 0, 0));
    ui.Type(u"gamma");
    ui.Key(VK_RETURN);
    EXPECT_FALSE(SendMessageW(tree, TVM_GETEDITCONTROL, 0, 0));
    EXPECT_TRUE(IsWindowVisible(dialog));  // Enter ended the edit, not the dialog
    EXPECT_EQ(Children(tree, Next(tree, Next(tree, nullptr, TVGN_CARET), TVGN_PARENT)),
              (std::vector<std::string>{"alpha", "beta", "gamma"}));
    Click(dialog, IDOK);
  });
  EXPECT_EQ(chosen, HomeUtf8("Projects/gamma"));
  struct stat st {};
  EXPECT_NE(stat(HomeUtf8("Projects/New Folder").c_str(), &st), 0);
}

// A folder named in bytes that are not UTF-8 (Latin-1 "\xe9") is shown
// with U+FFFD, and is found, given a new folder and chosen under its very
// bytes, not the replacement character's.
TEST_F(FolderBrowserTest, AFolderNamedInBytesThatAreNotUtf8IsChosenByItsBytes) {
  info_.ulFlags = BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
  home_.MakeFolder("Projects/caf\xe9");
  const std::u16string folder = plat::FileNameToUtf16(HomeUtf8("Projects/caf\xe9"));
  std::vector<std::string> projects;
  std::u16string edit;
  ui_.OnModal(plat::test::FolderDialogMatch(), [&](UiSession& ui, HWND dialog) {
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(folder.c_str()));
    HWND tree = GetDlgItem(dialog, IDC_BFF_TREE);
    projects = Children(tree, Next(tree, Next(tree, nullptr, TVGN_CARET), TVGN_PARENT));
    edit = ItemText(dialog, IDC_BFF_EDIT);
    Click(dialog, IDC_BFF_NEW_FOLDER);
    ui.Key(VK_RETURN);  // keeps the name it was given
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(folder.c_str()));
    Click(dialog, IDOK);
  });
  PIDLIST_ABSOLUTE pidl = SHBrowseForFolderW(&info_);
  ASSERT_NE(pidl, nullptr);
  EXPECT_EQ(plat::PosixPath(PathOf(pidl).c_str()), HomeUtf8("Projects/caf\xe9"));
  CoTaskMemFree(pidl);
  EXPECT_EQ(projects, (std::vector<std::string>{"alpha", "beta", "caf\uFFFD"}));
  EXPECT_EQ(edit, u"caf\uFFFD");
  EXPECT_EQ(std::u16string(display_), u"caf\uFFFD");
  struct stat st {};
  EXPECT_EQ(stat(HomeUtf8("Projects/caf\xe9/New Folder").c_str(), &st), 0);
}

TEST_F(FolderBrowserTest, NamesThatCannotBeUsedAreRefusedWithAMessage) {
  info_.ulFlags = BIF_NEWDIALOGSTYLE;
  const std::u16string projects = Home("Projects");
  chmod(HomeUtf8("Projects/beta").c_str(), 0555);
  const bool writable_anyway = access(HomeUtf8("Projects/beta").c_str(), W_OK) == 0;  // root
  plat::test::AnswerMessageBox(ui_,
                               {.text = u"Cannot rename alpha: a file or folder of that name "
                                        u"already exists, or the name is not valid."},
                               IDOK);
  if (!writable_anyway) {
    plat::test::AnswerMessageBox(
        ui_, {.text = u"Cannot make a new folder in " + Home("Projects/beta") + u"."}, IDOK);
  }
  const std::string chosen = Run([&](UiSession& ui, HWND dialog) {
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(projects.c_str()));
    Click(dialog, IDC_BFF_NEW_FOLDER);
    HWND tree = GetDlgItem(dialog, IDC_BFF_TREE);
    ui.Type(u"alpha");  // taken: the folder keeps its first name
    ui.Key(VK_RETURN);
    EXPECT_EQ(Label(tree, Next(tree, nullptr, TVGN_CARET)), "New Folder");
    if (!writable_anyway) {
      const std::u16string beta = Home("Projects/beta");
      SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(beta.c_str()));
      Click(dialog, IDC_BFF_NEW_FOLDER);
    }
    Click(dialog, IDCANCEL);
  });
  chmod(HomeUtf8("Projects/beta").c_str(), 0755);
  EXPECT_EQ(chosen, "(null)");
  const auto boxes = plat::test::MessageBoxes(ui_);
  ASSERT_EQ(boxes.size(), writable_anyway ? 1u : 2u);
  EXPECT_EQ(boxes[0].caption, u"Browse For Folder");
  struct stat st {};
  EXPECT_EQ(stat(HomeUtf8("Projects/New Folder").c_str(), &st), 0);
  EXPECT_EQ(stat(HomeUtf8("Projects/alpha").c_str(), &st), 0);
}

TEST_F(FolderBrowserTest, NewStyleResizesWithTheTreeTakingTheRoom) {
  auto rect_in = [](HWND dialog, int id) {
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  for (UINT flags : {0u, static_cast<UINT>(BIF_NEWDIALOGSTYLE)}) {
    info_.ulFlags = flags;
    Run([&](UiSession& ui, HWND dialog) {
      RECT window{};
      GetWindowRect(dialog, &window);
      const RECT tree = rect_in(dialog, IDC_BFF_TREE), ok = rect_in(dialog, IDOK);
      const bool sizable = GetWindowLongPtrW(dialog, GWL_STYLE) & WS_THICKFRAME;
      EXPECT_EQ(sizable, flags != 0);
      if (sizable) {
        SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left + 100,
                     window.bottom - window.top + 60, SWP_NOMOVE | SWP_NOZORDER);
        ui.RunUntilIdle();
        const RECT grown = rect_in(dialog, IDC_BFF_TREE), moved = rect_in(dialog, IDOK);
        EXPECT_EQ(grown.right - grown.left, tree.right - tree.left + 100);
        EXPECT_EQ(grown.bottom - grown.top, tree.bottom - tree.top + 60);
        EXPECT_EQ(moved.left, ok.left + 100);
        EXPECT_EQ(moved.top, ok.top + 60);
        // Dragging its border does not make it smaller than it starts.
        MINMAXINFO limits{};
        SendMessageW(dialog, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        EXPECT_EQ(limits.ptMinTrackSize.x, window.right - window.left);
        EXPECT_EQ(limits.ptMinTrackSize.y, window.bottom - window.top);
      }
      Click(dialog, IDCANCEL);
    });
  }
}

TEST_F(FolderBrowserTest, MessagesFromTheCallbackChangeTheDialog) {
  info_.ulFlags = BIF_STATUSTEXT;
  PIDLIST_ABSOLUTE root = nullptr;
  ASSERT_EQ(SHParseDisplayName(Home("Projects").c_str(), nullptr, &root, 0, nullptr), S_OK);
  info_.pidlRoot = root;
  const std::u16string beta = Home("Projects/beta");
  PIDLIST_ABSOLUTE beta_pidl = nullptr;
  ASSERT_EQ(SHParseDisplayName(beta.c_str(), nullptr, &beta_pidl, 0, nullptr), S_OK);
  const std::string chosen = Run([&](UiSession&, HWND dialog) {
    HWND tree = GetDlgItem(dialog, IDC_BFF_TREE);
    // The root stands alone, opened.
    EXPECT_EQ(Children(tree, nullptr), (std::vector<std::string>{"Projects"}));
    EXPECT_EQ(Children(tree, Next(tree, nullptr, TVGN_ROOT)),
              (std::vector<std::string>{"alpha", "beta"}));
    SendMessageW(dialog, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(u"Looking"));
    EXPECT_EQ(ItemText(dialog, IDC_BFF_STATUS), u"Looking");
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, IDC_BFF_STATUS)));
    SendMessageW(dialog, BFFM_SETOKTEXT, 0, reinterpret_cast<LPARAM>(u"&Use"));
    EXPECT_EQ(ItemText(dialog, IDOK), u"&Use");
    SendMessageW(dialog, BFFM_ENABLEOK, 0, FALSE);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
    SendMessageW(dialog, BFFM_ENABLEOK, 0, TRUE);
    // A path outside the root is not in the tree: the selection stays.
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(u"/"));
    EXPECT_EQ(Label(tree, Next(tree, nullptr, TVGN_CARET)), "Projects");
    SendMessageW(dialog, BFFM_SETSELECTIONW, FALSE, reinterpret_cast<LPARAM>(beta_pidl));
    Click(dialog, IDOK);
  });
  EXPECT_EQ(chosen, Utf16ToUtf8(beta));
  CoTaskMemFree(beta_pidl);
  CoTaskMemFree(root);
}

TEST_F(FolderBrowserTest, CancelAndUnusableRootsGiveNull) {
  info_.lpfn = nullptr;
  EXPECT_EQ(Run(plat::test::PressButton(IDCANCEL)), "(null)");
  EXPECT_EQ(Run([](UiSession& ui, HWND) { ui.Key(VK_ESCAPE); }), "(null)");

  // A list of a kind the shell never makes, and a root that is a file.
  const BYTE foreign[] = {5, 0, 9, 'x', 0, 0, 0};
  info_.pidlRoot = reinterpret_cast<PCIDLIST_ABSOLUTE>(foreign);
  EXPECT_EQ(SHBrowseForFolderW(&info_), nullptr);
  PIDLIST_ABSOLUTE file = nullptr;
  ASSERT_EQ(SHParseDisplayName(Home("Documents/notes.txt").c_str(), nullptr, &file, 0, nullptr),
            S_OK);
  info_.pidlRoot = file;
  EXPECT_EQ(SHBrowseForFolderW(&info_), nullptr);
  CoTaskMemFree(file);
  EXPECT_EQ(SHBrowseForFolderW(nullptr), nullptr);
}

TEST_F(FolderBrowserTest, SessionAnswerSelectsOrCancels) {
  info_.ulFlags = BIF_RETURNONLYFSDIRS;
  plat::test::AnswerFolderDialog(ui_, Home("Projects/alpha"));
  PIDLIST_ABSOLUTE pidl = SHBrowseForFolderW(&info_);
  EXPECT_EQ(Utf16ToUtf8(PathOf(pidl)), HomeUtf8("Projects/alpha"));
  CoTaskMemFree(pidl);
  plat::test::AnswerFolderDialog(ui_, u"");
  EXPECT_EQ(SHBrowseForFolderW(&info_), nullptr);
}

TEST_F(FolderBrowserTest, FirstScreens) {
  struct Case {
    UINT flags;
    const char16_t* title;
    const char* reference;
  } cases[] = {
      {0x271, u"Select the folder you want to search.", "folder_browser_search.png"},
      {BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT, u"Choose a folder:", "folder_browser_plain.png"},
  };
  info_.lpfn = nullptr;
  for (const Case& c : cases) {
    info_.ulFlags = c.flags;
    info_.lpszTitle = c.title;
    Run([&](UiSession& ui, HWND dialog) {
      ui.ExpectImageNear(ui.Capture(dialog), std::string(PAGORY_TEST_DATA) + "/" + c.reference, 0);
      Click(dialog, IDCANCEL);
    });
  }
}

}  // namespace

}  // namespace folder_browser_test
