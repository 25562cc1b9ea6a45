#include "platform/commdlg/file_dialog_names.h"

#include "platform/system/utf8_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using plat::commdlg::FileFilter;
using plat::commdlg::FolderEntry;
using plat::commdlg::ListFolder;
using plat::commdlg::MatchesFilter;
using plat::commdlg::ParseFilterList;
using plat::commdlg::ParseNameBox;
using plat::commdlg::ResolveName;
using plat::commdlg::WriteFileResult;

TEST(FileDialogFilters, PairsEndAtTheDoubleNulAndAHalfPairIsDropped) {
  const char16_t list[] = u"PDF files\0*.pdf;*.fdf\0All files\0*.*\0Dangling\0";
  std::vector<FileFilter> filters = ParseFilterList(list);
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(filters[0].description, u"PDF files");
  EXPECT_EQ(filters[0].patterns, u"*.pdf;*.fdf");
  EXPECT_EQ(filters[1].patterns, u"*.*");
  EXPECT_TRUE(ParseFilterList(nullptr).empty());
  EXPECT_TRUE(ParseFilterList(u"").empty());
}

TEST(FileDialogFilters, PatternsMatchWithoutCase) {
  struct Case {
    const char16_t* name;
    const char16_t* patterns;
    bool match;
  };
  for (const Case& c : {Case{u"a.pdf", u"*.PDF", true}, Case{u"A.Pdf", u"*.pdf", true},
                        Case{u"a.fdf", u"*.pdf; *.fdf", true}, Case{u"a.pdfx", u"*.pdf", false},
                        Case{u"README", u"*.*", true}, Case{u"doc1.txt", u"doc?.txt", true},
                        Case{u"doc12.txt", u"doc?.txt", false}, Case{u"x", u"", false},
                        Case{u"aaaaaaaaaaaaaaaaaaaaaaaab", u"*a*a*a*a*a*a*c", false},
                        Case{u"\u00c9t\u00e9.pdf", u"\u00e9*", true}}) {
    EXPECT_EQ(MatchesFilter(c.name, c.patterns), c.match) << std::u16string(c.name).size();
  }
}

TEST(FileDialogNames, NameBoxGivesQuotedNamesOrTheWholeText) {
  using Names = std::vector<std::u16string>;
  EXPECT_EQ(ParseNameBox(u"  report final.pdf "), Names{u"report final.pdf"});
  EXPECT_EQ(ParseNameBox(u"\"a.pdf\" \"b c.pdf\""), (Names{u"a.pdf", u"b c.pdf"}));
  EXPECT_EQ(ParseNameBox(u"\"a.pdf\" \"unclosed"), (Names{u"a.pdf", u"unclosed"}));
  EXPECT_TRUE(ParseNameBox(u"   ").empty());
  EXPECT_TRUE(ParseNameBox(u"\"\"").empty());

  // The selection's text reads back as the same names.
  for (const Names& names : {Names{u"one file.pdf"}, Names{u"a.pdf", u"b c.pdf", u"sub"}}) {
    std::u16string text = plat::commdlg::FormatNameBox(names);
    EXPECT_EQ(ParseNameBox(text), names);
  }
  EXPECT_EQ(plat::commdlg::FormatNameBox({u"a.pdf", u"b.pdf"}), u"\"a.pdf\" \"b.pdf\"");
}

TEST(FileDialogNames, RelativeNamesJoinTheFolderAndGetTheDefaultExtension) {
  EXPECT_EQ(ResolveName(u"/home/u", u"out", u"pdf"), u"/home/u/out.pdf");
  EXPECT_EQ(ResolveName(u"/home/u/", u"out", u".pdf"), u"/home/u/out.pdf");
  EXPECT_EQ(ResolveName(u"/home/u", u"out.txt", u"pdf"), u"/home/u/out.txt");
  EXPECT_EQ(ResolveName(u"/home/u", u"/tmp/x", nullptr), u"/tmp/x");
  // A dot in the folder's name is not the file's extension.
  EXPECT_EQ(ResolveName(u"/home/u/v1.2", u"out", u"pdf"), u"/home/u/v1.2/out.pdf");
}

struct Result {
  OPENFILENAMEW ofn{};
  std::u16string file;
  std::u16string title;
  explicit Result(size_t size, size_t title_size = 0) : file(size, u'#'), title(title_size, u'#') {
    ofn.lStructSize = sizeof(OPENFILENAMEW);
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(size);
    if (title_size) {
      ofn.lpstrFileTitle = title.data();
      ofn.nMaxFileTitle = static_cast<DWORD>(title_size);
    }
  }
};

TEST(FileDialogResult, OneNameGivesTheFullPathAndItsOffsets) {
  Result r(64, 5);
  ASSERT_TRUE(WriteFileResult(r.ofn, u"/d", {u"doc.pdf"}));
  EXPECT_EQ(std::u16string(r.ofn.lpstrFile), u"/d/doc.pdf");
  EXPECT_EQ(r.ofn.nFileOffset, 3);
  EXPECT_EQ(r.ofn.nFileExtension, 7);
  EXPECT_EQ(std::u16string(r.ofn.lpstrFileTitle), u"doc.");  // cut to its buffer

  struct Case {
    const char16_t* name;
    WORD extension;
  };
  for (const Case& c : {Case{u"noext", 8}, Case{u"trail.", 0}, Case{u"a.b.c", 7}}) {
    Result e(64);
    ASSERT_TRUE(WriteFileResult(e.ofn, u"/d", {c.name}));
    EXPECT_EQ(e.ofn.nFileExtension, c.extension) << std::u16string(c.name).size();
  }
}

TEST(FileDialogResult, SeveralNamesGiveTheFolderThenEachName) {
  Result r(64);
  ASSERT_TRUE(WriteFileResult(r.ofn, u"/d", {u"a.pdf", u"b.pdf", u"sub"}));
  const std::u16string expected(u"/d\0a.pdf\0b.pdf\0sub\0\0", 20);
  EXPECT_EQ(r.file.substr(0, expected.size()), expected);
  EXPECT_EQ(r.ofn.nFileOffset, 3);
  EXPECT_EQ(r.ofn.nFileExtension, 0);
}

TEST(FileDialogResult, ABufferOneShortFailsWithTheNeededSize) {
  plat::SetCommDlgExtendedError(0);
  Result fits(11);  // "/d/doc.pdf" and its NUL
  EXPECT_TRUE(WriteFileResult(fits.ofn, u"/d", {u"doc.pdf"}));
  EXPECT_EQ(CommDlgExtendedError(), 0u);

  Result shorter(10);
  EXPECT_FALSE(WriteFileResult(shorter.ofn, u"/d", {u"doc.pdf"}));
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
  EXPECT_EQ(shorter.file[0], 11);
  EXPECT_EQ(shorter.file[1], 0);
  EXPECT_EQ(shorter.file[2], u'#');  // nothing else written

  Result multi(20);  // needs 21 with the final NUL
  EXPECT_FALSE(WriteFileResult(multi.ofn, u"/d", {u"a.pdf", u"b.pdf", u"sub1"}));
  EXPECT_EQ(multi.file[0], 21);
  plat::SetCommDlgExtendedError(0);
}

TEST(FileDialogFolder, FoldersFirstNamesWithoutCaseDotFilesOnRequest) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(testing::TempDir()) / "commdlg_list";
  fs::remove_all(dir);
  fs::create_directories(dir / "zeta");
  fs::create_directories(dir / "Alpha");
  for (const char* name : {"b.PDF", "a.pdf", "C.pdf", "notes.txt", ".hidden.pdf"})
    std::ofstream(dir / name) << "12345";
  fs::create_symlink(dir / "zeta", dir / "link-to-folder");
  fs::create_symlink(dir / "missing", dir / "dangling.pdf");

  auto names = [](const std::vector<FolderEntry>& rows) {
    std::vector<std::u16string> out;
    for (const FolderEntry& row : rows) out.push_back(row.name + (row.is_folder ? u"/" : u""));
    return out;
  };
  const std::u16string folder = plat::Utf8ToUtf16(dir.string());
  std::vector<FolderEntry> rows;
  ASSERT_TRUE(ListFolder(folder, u"*.pdf", 0, &rows));
  EXPECT_EQ(names(rows),
            (std::vector<std::u16string>{u"Alpha/", u"link-to-folder/", u"zeta/", u"a.pdf",
                                         u"b.PDF", u"C.pdf", u"dangling.pdf"}));
  EXPECT_EQ(rows[3].size, 5u);

  ASSERT_TRUE(ListFolder(folder, u"", OFN_FORCESHOWHIDDEN, &rows));
  EXPECT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[3].name, u".hidden.pdf");

  EXPECT_FALSE(ListFolder(folder + u"/no-such", u"", 0, &rows));
  EXPECT_TRUE(rows.empty());
  fs::remove_all(dir);
}

// Names compare folded unit by unit, a prefix first; names equal without
// case keep the order of their code units; folded non-ASCII letters after
// ASCII ones.
TEST(FileDialogFolder, NamesEqualWithoutCaseAndPrefixesKeepTheirOrder) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(testing::TempDir()) / "commdlg_list_case";
  fs::remove_all(dir);
  fs::create_directories(dir / "b-folder");
  fs::create_directories(dir / "B-folder");
  for (const char* name : {"ab", "AB", "Ab", "aB", "a", "a_b", "A_", "\xC3\xA9", "\xC3\x89", "Z"})
    std::ofstream(dir / name) << "x";
  std::vector<FolderEntry> rows;
  ASSERT_TRUE(ListFolder(plat::Utf8ToUtf16(dir.string()), u"", 0, &rows));
  std::vector<std::u16string> names;
  for (const FolderEntry& row : rows) names.push_back(row.name);
  EXPECT_EQ(names,
            (std::vector<std::u16string>{u"B-folder", u"b-folder", u"a", u"A_", u"a_b", u"AB",
                                         u"Ab", u"aB", u"ab", u"Z", u"\u00C9", u"\u00E9"}));
  fs::remove_all(dir);
}

TEST(FileDialogStart, RecordSizeAndStartFolderFollowTheCallersFields) {
  OPENFILENAMEW ofn{};
  for (DWORD size :
       {DWORD{sizeof(OPENFILENAMEW)}, OPENFILENAME_SIZE_VERSION_400W, DWORD{88}, DWORD{76}}) {
    ofn.lStructSize = size;
    EXPECT_EQ(plat::commdlg::CheckOpenFileNameSize(&ofn), 0u) << size;
  }
  for (DWORD size : {DWORD{0}, DWORD{87}, DWORD{153}}) {
    ofn.lStructSize = size;
    EXPECT_EQ(plat::commdlg::CheckOpenFileNameSize(&ofn), CDERR_STRUCTSIZE) << size;
  }
  EXPECT_EQ(plat::commdlg::CheckOpenFileNameSize(nullptr), CDERR_INITIALIZATION);

  struct Case {
    const char16_t* file;
    const char16_t* initial;
    const char16_t* cwd;
    const char16_t* folder;
    const char16_t* name;
  };
  for (const Case& c : {Case{u"/data/in/a.pdf", u"/init", u"/cwd", u"/data/in", u"a.pdf"},
                        Case{u"/a.pdf", nullptr, u"/cwd", u"/", u"a.pdf"},
                        Case{u"b.pdf", u"/init", u"/cwd", u"/init", u"b.pdf"},
                        Case{u"", u"", u"/cwd", u"/cwd", u""},
                        Case{u"", nullptr, u"", u"/home/u/Documents", u""}}) {
    std::u16string file(c.file);
    file.resize(64);
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = 64;
    ofn.lpstrInitialDir = c.initial;
    plat::commdlg::StartPoint start =
        plat::commdlg::ChooseStartPoint(ofn, c.cwd, u"/home/u/Documents");
    EXPECT_EQ(start.folder, c.folder);
    EXPECT_EQ(start.name, c.name);
  }
  // A file buffer without a terminator is read within nMaxFile.
  char16_t unterminated[6] = {u'/', u't', u'm', u'p', u'/', u'x'};
  ofn.lpstrFile = unterminated;
  ofn.nMaxFile = 6;
  ofn.lpstrInitialDir = nullptr;
  const plat::commdlg::StartPoint start = plat::commdlg::ChooseStartPoint(ofn, u"/", u"/");
  EXPECT_EQ(start.folder, u"/tmp");
  EXPECT_EQ(start.name, u"x");
}

TEST(FileDialogTyped, WildcardsFilterFoldersNavigateOtherNamesAreChosen) {
  namespace fs = std::filesystem;
  using plat::commdlg::ClassifyTypedName;
  using plat::commdlg::TypedNameAction;
  fs::path dir = fs::path(testing::TempDir()) / "commdlg_typed";
  fs::remove_all(dir);
  fs::create_directories(dir / "sub dir");
  const std::u16string folder = plat::Utf8ToUtf16(dir.string());
  struct Case {
    const char16_t* text;
    TypedNameAction action;
  };
  for (const Case& c :
       {Case{u"*.txt", TypedNameAction::kFilter}, Case{u"report?.pdf", TypedNameAction::kFilter},
        Case{u"sub dir", TypedNameAction::kOpenFolder},
        Case{u"\"sub dir\"", TypedNameAction::kOpenFolder},
        Case{u"new.pdf", TypedNameAction::kChoose},
        Case{u"\"a.pdf\" \"sub dir\"", TypedNameAction::kChoose},
        Case{u"  ", TypedNameAction::kNothing}}) {
    EXPECT_EQ(ClassifyTypedName(folder, c.text).action, c.action) << std::u16string(c.text).size();
  }
  EXPECT_EQ(ClassifyTypedName(folder, u"sub dir").folder, folder + u"/sub dir");
  EXPECT_EQ(ClassifyTypedName(u"/nowhere", folder).folder, folder);  // absolute path typed
  fs::remove_all(dir);
}

}  // namespace
