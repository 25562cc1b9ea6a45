// The open and save dialogs driven as a user drives them: clicks on the
// list, typing in the name box, buttons, and the message boxes of the OK
// checks.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <gtest/gtest-spi.h>

#include "platform/commdlg/tests/file_dialog_fixture.h"
#include "platform/controls/controls_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_file.h"
#include "platform/system/win_module.h"
#include "platform/testing/commdlg_session.h"
#include "platform/testing/controls_session.h"

namespace commdlg_test {
namespace file_dialog_test {
namespace {

using plat::test::FromTemplate;

plat::test::WindowMatch FileDialog() {
  plat::test::WindowMatch m;
  m.class_name = u"#32770";
  m.predicate = plat::test::IsFileDialog;
  return m;
}

// The boxes shown since `before` were counted.
std::vector<plat::MessageBoxRecord> BoxesSince(UiSession& ui, size_t before) {
  auto boxes = plat::test::MessageBoxes(ui);
  boxes.erase(boxes.begin(), boxes.begin() + static_cast<long>(std::min(before, boxes.size())));
  return boxes;
}

std::u16string CurrentDirectory() {
  char16_t cwd[4096] = {};
  GetCurrentDirectoryW(4096, cwd);
  return cwd;
}

TEST_F(FileDialogTest, OpensOneFileChosenInTheList) {
  std::vector<std::u16string> rows;
  ui.OnModal(FileDialog(), [&](UiSession& s, HWND d) {
    rows = Rows(d);
    ClickRow(s, d, u"a.pdf");
    EXPECT_EQ(NameBoxText(d), u"a.pdf");
    Press(s, d, IDOK);
  });
  ASSERT_TRUE(GetOpenFileNameW(&ofn));
  // Folders first, then the files of the first filter, names without case.
  EXPECT_EQ(rows, (std::vector<std::u16string>{u"sub", u"a.pdf", u"b.pdf", u"UPPER.PDF"}));
  EXPECT_EQ(ResultText(ofn), dir + u"/a.pdf");
  EXPECT_EQ(ofn.nFileOffset, dir.size() + 1);
  EXPECT_EQ(ofn.nFileExtension, dir.size() + 3);
  EXPECT_EQ(ofn.nFilterIndex, 1u);
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  // Without OFN_NOCHANGEDIR the current directory stays at the folder shown.
  EXPECT_EQ(CurrentDirectory(), dir);
}

TEST_F(FileDialogTest, MultipleSelectionGivesTheFolderThenEachName) {
  ofn.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST;
  ofn.nFilterIndex = 3;
  ui.OnModal(FileDialog(), [&](UiSession& s, HWND d) {
    ClickRow(s, d, u"a.pdf");
    ClickRow(s, d, u"c.txt", true);
    ClickRow(s, d, u"sub", true);  // a folder joins the selection, not the names
    ClickRow(s, d, u"UPPER.PDF", true);
    EXPECT_EQ(NameBoxText(d), u"\"a.pdf\" \"c.txt\" \"UPPER.PDF\"");
    Press(s, d, IDOK);
  });
  ASSERT_TRUE(GetOpenFileNameW(&ofn));
  EXPECT_EQ(ResultText(ofn), dir + u"|a.pdf|c.txt|UPPER.PDF");
  EXPECT_EQ(ofn.nFileOffset, dir.size() + 1);
  EXPECT_EQ(ofn.nFilterIndex, 3u);
  // Typed names with a path keep it below the folder, or whole.
  buffer.assign(buffer.size(), u'\0');
  ui.OnModal(FileDialog(), [&](UiSession& s, HWND d) {
    TypeName(s, d, u"\"b.pdf\" \"" + dir + u"/sub/inner.pdf\" \"/elsewhere.pdf\"");
    Press(s, d, IDOK);
  });
  ofn.Flags = OFN_ALLOWMULTISELECT;
  ASSERT_TRUE(GetOpenFileNameW(&ofn));
  EXPECT_EQ(ResultText(ofn), dir + u"|b.pdf|sub/inner.pdf|/elsewhere.pdf");
}

TEST_F(FileDialogTest, ABufferOneCharacterShortFailsWithTheSizeNeeded) {
  const std::u16string path = dir + u"/b.pdf";
  ofn.nMaxFile = static_cast<DWORD>(path.size());  // the terminator does not fit
  ui.OnModal(FileDialog(), [&](UiSession& s, HWND d) {
    TypeName(s, d, u"b.pdf");
    Press(s, d, IDOK);
  });
  EXPECT_FALSE(GetOpenFileNameW(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
  EXPECT_EQ(buffer[0], path.size() + 1);
  EXPECT_EQ(buffer[1], 0);
}

TEST_F(FileDialogTest, AMissingFileIsRefusedAndTheDialogStays) {
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  const size_t before = plat::test::MessageBoxes(ui).size();
  plat::test::AnswerMessageBox(ui, {}, IDOK);
  bool stayed = false;
  ui.OnModal(FileDialog(), [&](UiSession& s, HWND d) {
    TypeName(s, d, u"missing.pdf");
    Press(s, d, IDOK);
    stayed = IsWindowVisible(d) && NameBoxText(d) == u"missing.pdf";
    Press(s, d, IDCANCEL);
  });
  EXPECT_FALSE(GetOpenFileNameW(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), 0u);  // a cancel is no failure
  EXPECT_TRUE(stayed);
  const auto boxes = BoxesSince(ui, before);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"missing.pdf\nFile not found.\nCheck the file name and try again.");
}

TEST_F(FileDialogTest, SavingOverAFileAsksFirst) {
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
  const size_t before = plat::test::MessageBoxes(ui).size();
  plat::test::AnswerMessageBox(ui, {}, IDNO);
  ui.OnModal(FileDialog(), [&](UiSession& s, HWND d) {
    TypeName(s, d, u"b.pdf");
    Press(s, d, IDOK);
    EXPECT_TRUE(IsWindowVisible(d)) << "No keeps the dialog";
    plat::test::AnswerMessageBox(s, {}, IDYES);
    Press(s, d, IDOK);
  });
  ASSERT_TRUE(GetSaveFileNameW(&ofn));
  EXPECT_EQ(ResultText(ofn), dir + u"/b.pdf");
  const auto boxes = BoxesSince(ui, before);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, u"b.pdf already exists.\nDo you want to replace it?");
  EXPECT_EQ(boxes[1].answer, IDYES);
}

TEST_F(FileDialogTest, SavingAddsTheDefaultExtensionToANameWithout) {
  struct Case {
    const char16_t* typed;
    const char16_t* def_ext;
    std::u16string expected;
  };
  const Case cases[] = {
      {u"report", u"pdf", u"/report.pdf"},         {u"report", u".pdf", u"/report.pdf"},
      {u"report.txt", u"pdf", u"/report.txt"},     {u"report", nullptr, u"/report"},
      {u"sub/inner2", u"pdf", u"/sub/inner2.pdf"},
  };
  for (const Case& c : cases) {
    buffer.assign(buffer.size(), u'\0');
    ofn.lpstrDefExt = c.def_ext;
    ui.OnModal(FileDialog(), [&](UiSession& s, HWND d) {
      TypeName(s, d, c.typed);
      Press(s, d, IDOK);
    });
    ASSERT_TRUE(GetSaveFileNameW(&ofn)) << plat::Utf16ToUtf8(c.typed);
    EXPECT_EQ(ResultText(ofn), dir + c.expected) << plat::Utf16ToUtf8(c.typed);
  }
}

TEST_F(FileDialogTest, TypedWildcardsAndFoldersChangeWhatIsShown) {
  // Each case types into the name box and presses OK; the dialog stays.
  struct Case {
    const char16_t* typed;
    std::vector<std::u16string> rows;
    std::u16string cwd;
  };
  const Case cases[] = {
      {u"*.txt", {u"sub", u"c.txt"}, u""},
      {u"*.PDF;*.txt", {u"sub", u"a.pdf", u"b.pdf", u"c.txt", u"UPPER.PDF"}, u""},
      {u"sub", {u"inner.pdf"}, u"/sub"},
      {u"\"sub\"", {u"inner.pdf"}, u"/sub"},
      {u"sub/..", {u"sub", u"a.pdf", u"b.pdf", u"UPPER.PDF"}, u""},
  };
  for (const Case& c : cases) {
    std::vector<std::u16string> rows;
    std::u16string cwd;
    ui.OnModal(FileDialog(), [&](UiSession& s, HWND d) {
      TypeName(s, d, c.typed);
      Press(s, d, IDOK);
      rows = Rows(d);
      cwd = CurrentDirectory();
      Press(s, d, IDCANCEL);
    });
    EXPECT_FALSE(GetOpenFileNameW(&ofn));
    EXPECT_EQ(rows, c.rows) << plat::Utf16ToUtf8(c.typed);
    EXPECT_EQ(cwd, dir + c.cwd) << plat::Utf16ToUtf8(c.typed);
  }
  // An absolute folder path navigates too.
  std::vector<std::u16string> rows;
  ui.OnModal(FileDialog(), [&](UiSession& s, HWND d) {
    TypeName(s, d, dir + u"/sub");
    Press(s, d, IDOK);
    rows = Rows(d);
    Press(s, d, IDCANCEL);
  });
  GetOpenFileNameW(&ofn);
  EXPECT_EQ(rows, std::vector<std::u16string>{u"inner.pdf"});
}

TEST_F(FileDialogTest, FiltersDotFilesAndTheUpButton) {
  struct Case {
    DWORD flags;
    DWORD filter_index;
    std::vector<std::u16string> rows;
  };
  const Case cases[] = {
      {0, 1, {u"sub", u"a.pdf", u"b.pdf", u"UPPER.PDF"}},
      {OFN_FORCESHOWHIDDEN, 1, {u"sub", u".hidden.pdf", u"a.pdf", u"b.pdf", u"UPPER.PDF"}},
      {0, 2, {u"sub", u"c.txt"}},
      {0, 3, {u"sub", u"a.pdf", u"b.pdf", u"c.txt", u"UPPER.PDF"}},
  };
  for (const Case& c : cases) {
    ofn.Flags = c.flags;
    ofn.nFilterIndex = c.filter_index;
    std::vector<std::u16string> rows;
    ui.OnModal(FileDialog(), [&](UiSession& s, HWND d) {
      rows = Rows(d);
      Press(s, d, IDCANCEL);
    });
    GetOpenFileNameW(&ofn);
    EXPECT_EQ(rows, c.rows) << c.flags << " " << c.filter_index;
  }
  // A double click opens a folder, Up goes back.
  std::vector<std::u16string> inside, back;
  ofn.nFilterIndex = 1;
  ofn.Flags = 0;
  ui.OnModal(FileDialog(), [&](UiSession& s, HWND d) {
    HWND list = GetDlgItem(GetDlgItem(d, lst2), 1);
    RECT r{};
    r.left = LVIR_LABEL;
    SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    s.DoubleClick(list, POINT{r.left + 8, (r.top + r.bottom) / 2});
    inside = Rows(d);
    Press(s, d, 1601);  // Up
    back = Rows(d);
    Press(s, d, IDCANCEL);
  });
  GetOpenFileNameW(&ofn);
  EXPECT_EQ(inside, std::vector<std::u16string>{u"inner.pdf"});
  EXPECT_EQ(back.size(), 4u);
}

TEST_F(FileDialogTest, NoChangeDirRestoresTheCurrentDirectory) {
  for (DWORD flags : {DWORD{OFN_NOCHANGEDIR}, DWORD{0}}) {
    SetCurrentDirectoryW(start_cwd.c_str());
    buffer.assign(buffer.size(), u'\0');
    ofn.Flags = flags;
    ui.OnModal(FileDialog(), [&](UiSession& s, HWND d) {
      TypeName(s, d, u"sub");
      Press(s, d, IDOK);
      ClickRow(s, d, u"inner.pdf");
      Press(s, d, IDOK);
    });
    ASSERT_TRUE(GetOpenFileNameW(&ofn));
    EXPECT_EQ(ResultText(ofn), dir + u"/sub/inner.pdf");
    EXPECT_EQ(CurrentDirectory(), flags ? start_cwd : dir + u"/sub") << flags;
  }
}

TEST_F(FileDialogTest, RecordsThatCannotBeUsedFailWithTheirCode) {
  struct Case {
    DWORD size;
    DWORD flags;
    bool file;
    DWORD error;
  };
  const Case cases[] = {
      {sizeof(OPENFILENAMEW) + 4, 0, true, CDERR_STRUCTSIZE},
      {0, 0, true, CDERR_STRUCTSIZE},
      {sizeof(OPENFILENAMEW), OFN_ENABLEHOOK, true, CDERR_NOHOOK},
      {sizeof(OPENFILENAMEW), OFN_ENABLETEMPLATE, true, CDERR_NOHINSTANCE},
      {sizeof(OPENFILENAMEW), OFN_ENABLETEMPLATEHANDLE, true, CDERR_NOHINSTANCE},
      {sizeof(OPENFILENAMEW), 0, false, CDERR_INITIALIZATION},
  };
  for (const Case& c : cases) {
    OPENFILENAMEW o = ofn;
    o.lStructSize = c.size;
    o.Flags = c.flags;
    if (!c.file) o.lpstrFile = nullptr;
    EXPECT_FALSE(GetOpenFileNameW(&o));
    EXPECT_EQ(CommDlgExtendedError(), c.error) << c.size << " " << c.flags;
  }
  OPENFILENAMEW o = ofn;
  o.Flags = OFN_ENABLETEMPLATE;
  o.hInstance = GetModuleHandleW(nullptr);
  o.lpTemplateName = MAKEINTRESOURCEW(4242);
  EXPECT_FALSE(GetSaveFileNameW(&o));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_FINDRESFAILURE);
  EXPECT_FALSE(GetOpenFileNameW(nullptr));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
}

TEST_F(FileDialogTest, TheSessionAnswerDrivesTheDialog) {
  struct Case {
    DWORD flags;
    std::vector<std::u16string> paths;
    bool ok;
    std::u16string result;  // below dir
  };
  const Case cases[] = {
      {0, {u"/sub/inner.pdf"}, true, u"/sub/inner.pdf"},
      {OFN_ALLOWMULTISELECT, {u"/a.pdf", u"/b.pdf"}, true, u"|a.pdf|b.pdf"},
      {0, {}, false, u""},
      // In a folder and of a name whose bytes are not UTF-8 (Latin-1 "\xe9").
      {OFN_FILEMUSTEXIST, {u"/caf\xDCE9/d\xDCE9.pdf"}, true, u"/caf\xDCE9/d\xDCE9.pdf"},
  };
  home.MakeFolder("Files/caf\xe9");
  WriteFile("Files/caf\xe9/d\xe9.pdf");
  for (const Case& c : cases) {
    std::vector<std::u16string> paths;
    for (const std::u16string& p : c.paths) paths.push_back(dir + p);
    plat::test::AnswerFileDialog(ui, paths);
    ofn.Flags = c.flags;
    buffer.assign(buffer.size(), u'\0');
    EXPECT_EQ(GetOpenFileNameW(&ofn), c.ok ? TRUE : FALSE);
    if (c.ok) {
      EXPECT_EQ(ResultText(ofn), dir + c.result);
    }
  }
  // A new name for saving is typed.
  plat::test::AnswerFileDialog(ui, {dir + u"/new.pdf"});
  ofn.Flags = OFN_OVERWRITEPROMPT;
  ASSERT_TRUE(GetSaveFileNameW(&ofn));
  EXPECT_EQ(ResultText(ofn), dir + u"/new.pdf");
  // A question is answered Yes; a refusal fails the test with its message
  // and the dialog is cancelled.
  plat::test::AnswerFileDialog(ui, {dir + u"/b.pdf"});
  ASSERT_TRUE(GetSaveFileNameW(&ofn));
  EXPECT_EQ(ResultText(ofn), dir + u"/b.pdf");
  plat::test::AnswerFileDialog(ui, {dir + u"/missing.pdf"});
  ofn.Flags = OFN_FILEMUSTEXIST;
  BOOL chosen = TRUE;
  EXPECT_NONFATAL_FAILURE(chosen = GetOpenFileNameW(&ofn), "File not found.");
  EXPECT_FALSE(chosen);
  // A path whose folder is missing is not typed as a name.
  plat::test::AnswerFileDialog(ui, {dir + u"/nowhere/a.pdf"});
  ofn.Flags = 0;
  EXPECT_NONFATAL_FAILURE(chosen = GetOpenFileNameW(&ofn), "cannot open the folder of");
  EXPECT_FALSE(chosen);
}

TEST_F(FileDialogTest, FirstScreensMatchTheirReferences) {
  struct Case {
    bool save;
    const char* png;
  };
  for (const Case& c : {Case{false, "open_dialog.png"}, Case{true, "save_dialog.png"}}) {
    plat::Image shot;
    ui.OnModal(FileDialog(), [&](UiSession& s, HWND d) {
      shot = s.Capture(d, UiSession::kWindow);
      Press(s, d, IDCANCEL);
    });
    ofn.Flags = c.save ? OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY : 0;
    c.save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
    ui.ExpectImageNear(shot, std::string(PAGORY_TEST_DATA) + "/" + c.png, 0);
  }
}

TEST_F(FileDialogTest, SizingTheDialogGrowsTheList) {
  ofn.Flags = OFN_ENABLESIZING;
  RECT list_before{}, list_after{}, ok_before{}, ok_after{};
  SIZE min{};
  ui.OnModal(FileDialog(), [&](UiSession& s, HWND d) {
    GetWindowRect(GetDlgItem(d, lst2), &list_before);
    GetWindowRect(GetDlgItem(d, IDOK), &ok_before);
    RECT w{};
    GetWindowRect(d, &w);
    SetWindowPos(d, nullptr, 0, 0, w.right - w.left + 100, w.bottom - w.top + 60,
                 SWP_NOMOVE | SWP_NOZORDER);
    GetWindowRect(GetDlgItem(d, lst2), &list_after);
    GetWindowRect(GetDlgItem(d, IDOK), &ok_after);
    // It never gets smaller than it opened.
    MINMAXINFO info{};
    SendMessageW(d, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    min = {info.ptMinTrackSize.x - (w.right - w.left), info.ptMinTrackSize.y - (w.bottom - w.top)};
    Press(s, d, IDCANCEL);
  });
  GetOpenFileNameW(&ofn);
  EXPECT_EQ(list_after.right - list_after.left, list_before.right - list_before.left + 100);
  EXPECT_EQ(list_after.bottom - list_after.top, list_before.bottom - list_before.top + 60);
  EXPECT_EQ(ok_after.left - ok_before.left, 100);
  EXPECT_EQ(ok_after.top - ok_before.top, 60);
  EXPECT_EQ(min.cx, 0);
  EXPECT_EQ(min.cy, 0);
}

TEST_F(FileDialogTest, LookInListsTheChainThenThePlaces) {
  std::vector<std::u16string> entries, home_rows, computer_rows;
  ui.OnModal(FileDialog(), [&](UiSession& s, HWND d) {
    HWND combo = GetDlgItem(d, cmb2);
    const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char16_t text[256] = {};
      SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      entries.push_back(text);
    }
    // The entry after the folder shown is the home folder.
    SetFocus(combo);
    s.RunUntilIdle();
    s.Key(VK_DOWN);
    home_rows = Rows(d);
    // Up from the root shows the computer's volumes.
    for (int i = 0; i < 20 && !Rows(d).empty() && Rows(d)[0] != u"/"; ++i) Press(s, d, 1601);
    computer_rows = Rows(d);
    Press(s, d, IDCANCEL);
  });
  GetOpenFileNameW(&ofn);
  // "Computer", "/", the folders down to "Files", then home, desktop,
  // documents and the volumes.
  ASSERT_GE(entries.size(), 6u);
  EXPECT_EQ(entries[0], u"Computer");
  EXPECT_EQ(entries[1], u"/");
  const auto files = std::find(entries.begin(), entries.end(), u"Files");
  ASSERT_NE(files, entries.end());
  EXPECT_EQ(*(files + 1), u"Home");
  EXPECT_NE(std::find(home_rows.begin(), home_rows.end(), u"Files"), home_rows.end());
  ASSERT_FALSE(computer_rows.empty());
  EXPECT_EQ(computer_rows[0], u"/");
}

TEST_F(FileDialogTest, ChecksThatAskOrRefuseBeforeOk) {
  const bool root = geteuid() == 0;  // permissions do not stop root
  WriteFile("Files/locked.pdf");
  chmod(home.Path("Files/locked.pdf").c_str(), 0444);
  home.MakeFolder("Files/closed");
  chmod(home.Path("Files/closed").c_str(), 0500);
  home.MakeFolder("Files/sealed");
  chmod(home.Path("Files/sealed").c_str(), 0);
  struct Case {
    bool save;
    DWORD flags;
    const char16_t* typed;
    int answer;  // to the message box
    const char16_t* message;
    bool needs_permissions;
  };
  const Case cases[] = {
      {false, OFN_CREATEPROMPT, u"new.pdf", IDNO,
       u"new.pdf\nThis file does not exist.\nDo you want to create it?", false},
      {false, OFN_PATHMUSTEXIST, u"nowhere/x.pdf", IDOK,
       u"x.pdf\nPath does not exist.\nCheck the path and try again.", false},
      {true, OFN_NOREADONLYRETURN, u"locked.pdf", IDOK,
       u"locked.pdf\nThis file is set to read-only.\nTry again with a different file name.", true},
      {true, 0, u"closed/new.pdf", IDOK, nullptr, true},
      {false, 0, u"sealed", IDOK, nullptr, true},
  };
  for (const Case& c : cases) {
    if (c.needs_permissions && root) continue;
    const size_t before = plat::test::MessageBoxes(ui).size();
    plat::test::AnswerMessageBox(ui, {}, c.answer);
    bool stayed = false;
    ofn.Flags = c.flags;
    ui.OnModal(FileDialog(), [&](UiSession& s, HWND d) {
      TypeName(s, d, c.typed);
      Press(s, d, IDOK);
      stayed = IsWindowVisible(d);
      Press(s, d, IDCANCEL);
    });
    EXPECT_FALSE(c.save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn));
    EXPECT_TRUE(stayed) << plat::Utf16ToUtf8(c.typed);
    const auto boxes = BoxesSince(ui, before);
    ASSERT_EQ(boxes.size(), 1u) << plat::Utf16ToUtf8(c.typed);
    if (c.message) {
      EXPECT_EQ(boxes[0].text, c.message);
    }
  }
  chmod(home.Path("Files/closed").c_str(), 0700);
  chmod(home.Path("Files/sealed").c_str(), 0700);
}

TEST_F(FileDialogTest, ReadOnlyBoxTitleAndTypedFilterGoBackToTheCaller) {
  char16_t title[8] = {};
  char16_t custom[40] = u"Mine";
  std::u16string pattern = u"*.md";
  std::copy(pattern.begin(), pattern.end(), custom + 5);
  ofn.lpstrCustomFilter = custom;
  ofn.nMaxCustFilter = 40;
  ofn.nFilterIndex = 0;
  ofn.lpstrFileTitle = title;
  ofn.nMaxFileTitle = 8;
  std::vector<std::u16string> first_rows;
  ui.OnModal(FileDialog(), [&](UiSession& s, HWND d) {
    first_rows = Rows(d);
    TypeName(s, d, u"*.txt");
    Press(s, d, IDOK);
    ClickRow(s, d, u"c.txt");
    HWND check = GetDlgItem(d, chx1);
    RECT r{};
    GetClientRect(check, &r);
    s.Click(check, POINT{5, r.bottom / 2});
    Press(s, d, IDOK);
  });
  ASSERT_TRUE(GetOpenFileNameW(&ofn));
  EXPECT_EQ(first_rows, std::vector<std::u16string>{u"sub"});  // the custom filter's *.md
  EXPECT_TRUE(ofn.Flags & OFN_READONLY);
  EXPECT_EQ(ofn.nFilterIndex, 0u);
  EXPECT_EQ(std::u16string(title), u"c.txt");
  EXPECT_EQ(std::u16string(custom), u"Mine");
  EXPECT_EQ(std::u16string(custom + 5), u"*.txt");
}

TEST_F(FileDialogTest, EnterOpensAFolderInTheListAndTakesATypedName) {
  std::vector<std::u16string> inside;
  ui.OnModal(FileDialog(), [&](UiSession& s, HWND d) {
    ClickRow(s, d, u"sub");
    s.Key(VK_RETURN);
    inside = Rows(d);
    TypeName(s, d, u"inner.pdf");
    s.Key(VK_RETURN);
  });
  ASSERT_TRUE(GetOpenFileNameW(&ofn));
  EXPECT_EQ(inside, std::vector<std::u16string>{u"inner.pdf"});
  EXPECT_EQ(ResultText(ofn), dir + u"/sub/inner.pdf");
}

// A name is the system's bytes. One that is not UTF-8 (Latin-1 "\xe9") is
// listed with U+FFFD where the byte cannot be shown, and choosing it gives
// back a name of its very bytes, not of the replacement character's; the
// same for a folder of such a name opened on the way.
TEST_F(FileDialogTest, NamesThatAreNotUtf8AreShownReplacedAndOpenTheirFiles) {
  WriteFile("Files/d\xe9.pdf");
  WriteFile("Files/\xc3\xa9t\xc3\xa9.pdf");  // valid UTF-8 stays as it is
  home.MakeFolder("Files/caf\xe9");
  WriteFile("Files/caf\xe9/x.pdf");
  ofn.Flags = OFN_FILEMUSTEXIST;
  const size_t before = plat::test::MessageBoxes(ui).size();
  std::vector<std::u16string> rows, inside;
  std::u16string shown, last_place;
  ui.OnModal(FileDialog(), [&](UiSession& s, HWND d) {
    rows = Rows(d);
    ClickRow(s, d, u"d\uFFFD.pdf");
    shown = NameBoxText(d);
    Press(s, d, IDOK);
  });
  ASSERT_TRUE(GetOpenFileNameW(&ofn));
  EXPECT_EQ(rows,
            (std::vector<std::u16string>{u"caf\uFFFD", u"sub", u"a.pdf", u"b.pdf", u"d\uFFFD.pdf",
                                         u"UPPER.PDF", u"\u00e9t\u00e9.pdf"}));
  EXPECT_EQ(shown, u"d\uFFFD.pdf");
  EXPECT_EQ(plat::PosixPath(ResultText(ofn).c_str()), home.Path("Files/d\xe9.pdf"));
  EXPECT_EQ(std::u16string(ofn.lpstrFile + ofn.nFileOffset), u"d\xDCE9.pdf");

  buffer.assign(buffer.size(), u'\0');
  ui.OnModal(FileDialog(), [&](UiSession& s, HWND d) {
    ClickRow(s, d, u"caf\uFFFD");
    s.Key(VK_RETURN);
    inside = Rows(d);
    HWND combo = GetDlgItem(d, cmb2);
    const int at = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
    char16_t text[256] = {};
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
    last_place = text;
    ClickRow(s, d, u"x.pdf");
    Press(s, d, IDOK);
  });
  ASSERT_TRUE(GetOpenFileNameW(&ofn));
  EXPECT_EQ(inside, std::vector<std::u16string>{u"x.pdf"});
  EXPECT_EQ(last_place, u"caf\uFFFD");
  EXPECT_EQ(plat::PosixPath(ResultText(ofn).c_str()), home.Path("Files/caf\xe9/x.pdf"));

  buffer.assign(buffer.size(), u'\0');
  ui.OnModal(FileDialog(), [&](UiSession& s, HWND d) {
    ClickRow(s, d, u"\u00e9t\u00e9.pdf");
    Press(s, d, IDOK);
  });
  ASSERT_TRUE(GetOpenFileNameW(&ofn));
  EXPECT_EQ(ResultText(ofn), dir + u"/\u00e9t\u00e9.pdf");
  EXPECT_TRUE(BoxesSince(ui, before).empty()) << "every chosen file was found";

  // Saving over such a file finds it there and asks, naming it as shown.
  buffer.assign(buffer.size(), u'\0');
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
  plat::test::AnswerMessageBox(ui, {}, IDYES);
  ui.OnModal(FileDialog(), [&](UiSession& s, HWND d) {
    ClickRow(s, d, u"d\uFFFD.pdf");
    Press(s, d, IDOK);
  });
  ASSERT_TRUE(GetSaveFileNameW(&ofn));
  EXPECT_EQ(plat::PosixPath(ResultText(ofn).c_str()), home.Path("Files/d\xe9.pdf"));
  const auto boxes = BoxesSince(ui, before);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"d\uFFFD.pdf already exists.\nDo you want to replace it?");
}

}  // namespace
}  // namespace file_dialog_test
}  // namespace commdlg_test
