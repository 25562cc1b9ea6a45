// Books in the whole program, through uiprobe and the real e-book engine:
// every open path shows a book in a plug-in tab, the same path (any case)
// activates it again, the view's keys and wheel move and zoom it, a closed
// tab leaves no current book, and a broken book opens no tab.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/uiprobe_run.h"

namespace {

namespace fs = std::filesystem;
using uiprobe_run::Result;

class EpubProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("epub_probe_");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string MakeEpub(const std::string& name, int chapters) {
    const std::string path = (dir_ / name).string();
    const std::string cmd = "python3 '" + std::string(EPUB_TEST_DIR) + "/make_book.py' '" + path +
                            "' " + std::to_string(chapters);
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return path;
  }
  std::string MakeText(const std::string& name, int lines) {
    const std::string path = (dir_ / name).string();
    std::ofstream out(path);
    for (int i = 0; i < lines; ++i)
      out << "Line " << i << " of a longer book that needs a good many pages to hold its text.\n";
    return path;
  }
  Result Probe(const std::string& args) { return uiprobe_run::Run(dir_, args); }

  // The value after "word " in the last "book" line.
  static int Field(const std::string& out, const std::string& word, size_t line_from = 0) {
    const size_t line = out.rfind("book \"");
    if (line == std::string::npos || line < line_from) return -1000;
    const size_t at = out.find(" " + word + " ", line);
    return at == std::string::npos ? -1000 : std::atoi(out.c_str() + at + word.size() + 2);
  }

  fs::path dir_;
};

TEST_F(EpubProbe, ABookOpensInATabThatTheSamePathInAnyCaseActivates) {
  const std::string book = MakeEpub("a.epub", 3);
  std::string upper = book;
  upper.replace(upper.size() - 6, 6, "A.EPUB");
  const Result r =
      Probe("start '" + book + "' -- plugtab tabs open '" + upper + "' plugtab tabs book quit");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("tab 0: a.epub plugin active\nopen: 1\ntab 0: a.epub plugin active\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("tab 1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("book \"" + book + "\" kind 1 "), std::string::npos) << r.out;
  EXPECT_EQ(Field(r.out, "zoomkind"), 4);
  EXPECT_EQ(Field(r.out, "mode"), 1);
}

TEST_F(EpubProbe, KeysAndTheWheelTurnScrollAndZoomTheBook) {
  const std::string book = MakeText("long.txt", 800);
  const Result r =
      Probe("start '" + book +
            "' -- book key end book key pgdn book key home book key right book "
            "wheel 600 500 -240 book wheel 600 500 120 ctrl book key ctrl+1 book quit");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  std::istringstream lines(r.out);
  std::string line;
  std::vector<std::string> books;
  while (std::getline(lines, line))
    if (line.rfind("book ", 0) == 0) books.push_back(line + "\n");
  ASSERT_EQ(books.size(), 8u) << r.out;
  const int pages = Field(books[0], "pages");
  ASSERT_GT(pages, 10);
  EXPECT_EQ(Field(books[0], "current"), 0);
  EXPECT_EQ(Field(books[1], "current"), pages - 1) << "End";
  EXPECT_EQ(Field(books[2], "current"), pages - 1) << "Page Down on the last page stays";
  EXPECT_EQ(Field(books[3], "current"), 0) << "Home";
  EXPECT_EQ(Field(books[4], "current"), 1) << "Right turns one page";
  // The wheel scrolls by its delta; with Ctrl it zooms to the next step.
  EXPECT_EQ(Field(books[5], "scroll"), 0) << "no horizontal scroll";
  EXPECT_GT(std::atoi(books[5].c_str() + books[5].rfind(' ')),
            std::atoi(books[4].c_str() + books[4].rfind(' ')));
  EXPECT_NE(books[6].find(" zoom 3 zoomkind 1 "), std::string::npos) << books[6];
  EXPECT_NE(books[7].find(" zoom 1 zoomkind 2 "), std::string::npos) << books[7];
}

TEST_F(EpubProbe, ClosingTheTabsLeavesNoCurrentBook) {
  const std::string book = MakeEpub("b.epub", 2);
  const std::string text = MakeText("t.txt", 40);
  const Result r = Probe("start -- open '" + book + "' open '" + text +
                         "' plugtab tabs plugtab close 1 plugtab tabs book plugtab close 0 book");
  EXPECT_EQ(r.code, 4) << r.out << r.err;
  EXPECT_NE(r.out.find("tab 0: b.epub plugin\ntab 1: t.txt plugin active\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("tab 0: b.epub plugin active\nbook \"" + book + "\" kind 1"),
            std::string::npos)
      << r.out;
}

TEST_F(EpubProbe, ATruncatedBookOpensNoTab) {
  const std::string book = MakeEpub("whole.epub", 2);
  const std::string cut = (dir_ / "cut.epub").string();
  {
    std::ifstream in(book, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, 300);
  }
  // The application's own open then reports that it cannot read the file.
  const Result r = Probe("start -- answer 'Kelst Reader' 1 open '" + cut + "' plugtab tabs book");
  EXPECT_EQ(r.code, 4) << r.out << r.err;
  EXPECT_NE(r.out.find("open: 0"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("tab 0"), std::string::npos) << r.out;
}

// The book lines of a run, in order.
std::vector<std::string> BookLines(const std::string& out) {
  std::istringstream lines(out);
  std::string line;
  std::vector<std::string> books;
  while (std::getline(lines, line))
    if (line.rfind("book ", 0) == 0) books.push_back(line + "\n");
  return books;
}

// A page of the fitted text is taller than the window: on the last page
// Page Down and Right go on down towards the book's end, never back up to
// the page's top, and the wheel reaches no further than they do.
TEST_F(EpubProbe, PageDownOnTheLastPageGoesOnDownToTheEnd) {
  const std::string book = MakeText("end.txt", 400);
  const Result r = Probe("start '" + book +
                         "' -- key end book key down book key pgdn book key pgdn book key pgdn "
                         "book key right book wheel 600 500 -2400 book quit");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const std::vector<std::string> books = BookLines(r.out);
  ASSERT_EQ(books.size(), 7u) << r.out;
  const int pages = Field(books[0], "pages");
  const auto scroll = [&](size_t i) { return std::atoi(books[i].c_str() + books[i].rfind(' ')); };
  for (size_t i = 1; i < books.size(); ++i) {
    EXPECT_EQ(Field(books[i], "current"), pages - 1) << books[i];
    EXPECT_GE(scroll(i), scroll(i - 1)) << "step " << i << " moved back up\n" << r.out;
  }
  EXPECT_GT(scroll(2), scroll(1)) << "Page Down after a line down\n" << r.out;
  // Three screens down reach the end: the wheel finds nothing further.
  EXPECT_EQ(scroll(6), scroll(4)) << r.out;
}

TEST_F(EpubProbe, TheDialogsAndTheStatusBarActOnTheBook) {
  const std::string book = MakeEpub("ten.epub", 10);
  // Zoom To: a typed 7000 names the range and then zooms to 64.0; Go to
  // Page: 99 is not found (the box answered), 7 goes to page index 6; the
  // slider at 130 zooms to 2.02.
  const Result r = Probe(
      "start '" + book +
      "' -- answer 'Kelst Reader' 1 command 2225 dialog 'Zoom To' text 1004 7000 close 1 book "
      "answer \"The page number '99' you inputted is not found in this document.\" 1 "
      "command 2217 dialog 'Go to Page' text 1001 99 click 1 advance 100 dump 1001 text 1001 7 "
      "close 1 book book slider 130 book quit");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const std::vector<std::string> books = BookLines(r.out);
  ASSERT_EQ(books.size(), 3u) << r.out;
  EXPECT_NE(books[0].find(" zoom 64 zoomkind 1 "), std::string::npos) << books[0];
  EXPECT_NE(r.out.find("ctrl 1001 Edit \"99\" visible=1 enabled=1 checked=0 focused=1"),
            std::string::npos)
      << "the page stays for another try\n"
      << r.out;
  EXPECT_EQ(Field(books[1], "current"), 6) << books[1];
  EXPECT_NE(books[2].find(" zoom 2.02 zoomkind 1 "), std::string::npos) << books[2];
}

TEST_F(EpubProbe, EachPageKeyMovesOnceAndFullScreenComesBackAsItWas) {
  const std::string book = MakeEpub("keys.epub", 4);
  const Result r = Probe("start '" + book +
                         "' -- book slider 130 key right book key right book command 2219 book "
                         "command 2219 book plugtab update quit");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const std::vector<std::string> books = BookLines(r.out);
  ASSERT_EQ(books.size(), 4u) << r.out;
  EXPECT_EQ(Field(books[0], "current"), 1);
  EXPECT_EQ(Field(books[1], "current"), 2);
  EXPECT_EQ(Field(books[2], "fullscreen"), 1);
  EXPECT_EQ(Field(books[2], "mode"), 0);
  EXPECT_NE(books[3].find(" zoom 2.02 zoomkind 1 mode 1 "), std::string::npos) << books[3];
  EXPECT_EQ(Field(books[3], "fullscreen"), 0);
  // The page commands' states come from the book: neither end is reached.
  EXPECT_NE(r.out.find("update 2213 on"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("update 2215 on"), std::string::npos) << r.out;
}

// The centre "X Y" of the first window in a `tree` listing whose line
// holds what; empty when none.
std::string Centre(const std::string& tree, const std::string& what, int dx = 0, int dy = 0) {
  std::istringstream lines(tree);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(what) == std::string::npos) continue;
    const size_t paren = line.find('(', line.find(" style "));
    int l = 0, t = 0, r = 0, b = 0;
    if (paren == std::string::npos ||
        std::sscanf(line.c_str() + paren, "(%d,%d)-(%d,%d)", &l, &t, &r, &b) != 4)
      continue;
    if (dx || dy) return std::to_string(l + dx) + " " + std::to_string(t + dy);
    return std::to_string((l + r) / 2) + " " + std::to_string((t + b) / 2);
  }
  return {};
}

// A text file attached to a PDF opens from the Attachments panel as a book
// in a tab of its own, read from the attachment's copy.
TEST_F(EpubProbe, ATextAttachmentOpensAsABook) {
  if (uiprobe_run::Shell("command -v qpdf").empty()) GTEST_SKIP() << "qpdf is not installed";
  {
    std::ofstream(dir_ / "blank.pdf", std::ios::binary)
        << "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
           "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
           "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]>>endobj\n"
           "trailer<</Root 1 0 R>>\n%%EOF\n";
    std::ofstream out(dir_ / "notes.txt");
    for (int i = 0; i < 200; ++i) out << "Note " << i << " kept beside the document.\n";
  }
  int status = 0;
  uiprobe_run::Shell(
      "cd '" + dir_.string() + "' && qpdf blank.pdf --add-attachment notes.txt -- with.pdf 2>&1",
      &status);
  ASSERT_TRUE(fs::exists(dir_ / "with.pdf"));
  std::ofstream(dir_ / "permit.reg")
      << "[Software\\Tanvik\\Pagory\\Annotation\\FileAttachment\\Permit]\n"
         "\"txt\"=dword:00000001\n"
         "[Software\\Tanvik\\Pagory\\Preferences\\Trust Manager]\n\"bSafeMode\"=sz:\"0\"\n";
  const Result listed =
      Probe("--settings permit.reg open with.pdf panel ShowHideFileAttachment tree quit");
  ASSERT_EQ(listed.code, 0) << listed.out << listed.err;
  const std::string open = Centre(listed.out, "\"Open\" class \"Button\" id 23601");
  // The first row, below the list's header.
  const std::string row = Centre(listed.out, "class \"SysListView32\" id 21304", 30, 25);
  ASSERT_FALSE(open.empty() || row.empty()) << listed.out;

  // With a book tab open, quitting asks whether to close the program or the
  // book (dialog 1211).
  const Result r = Probe("--settings permit.reg open with.pdf panel ShowHideFileAttachment click " +
                         row + " click " + open + " plugtab tabs book answer 1211 1 quit");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("tab 0: with.pdf pdf\ntab 1: notes.txt plugin active\n"), std::string::npos)
      << r.out;
  const size_t copy = r.out.find("/$yrd_/");
  ASSERT_NE(copy, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("/notes.txt\" kind 2 pages ", copy), std::string::npos) << r.out;
  EXPECT_GT(Field(r.out, "pages"), 1) << r.out;
}

// With the history switch on, a book closed on a page opens there again,
// also when another book of the same file name lies in another folder.
TEST_F(EpubProbe, ABookReopensWhereItsTabWasClosed) {
  const std::string book = MakeEpub("history.epub", 6);
  fs::create_directory(dir_ / "other");
  const std::string twin = (dir_ / "other" / "history.epub").string();
  fs::copy_file(book, twin);
  std::ofstream(dir_ / "history.reg")
      << "[Software\\Tanvik\\Pagory\\Preferences\\History\\Options]\n"
         "\"bUseHistoryOpening\"=sz:\"1\"\n";
  const Result r = Probe("--settings history.reg start -- open '" + book +
                         "' key right key right key right book plugtab close 0 open '" + twin +
                         "' book plugtab close 0 open '" + book + "' book quit");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const std::vector<std::string> books = BookLines(r.out);
  ASSERT_EQ(books.size(), 3u) << r.out;
  EXPECT_EQ(Field(books[0], "current"), 3) << books[0];
  EXPECT_EQ(Field(books[1], "current"), 0) << "the twin has no history of its own\n" << books[1];
  EXPECT_EQ(Field(books[2], "current"), 3) << books[2];
}

// The navigation-panel items act on the active book's pane: an EPUB book's
// tab has one, a TXT book's none, and a second EPUB book gets its own.
TEST_F(EpubProbe, EpubTabsHaveAPaneAndTheirPanelItemsTextTabsNeither) {
  const std::string first = MakeEpub("first.epub", 2);
  const std::string second = MakeEpub("second.epub", 2);
  const std::string text = MakeText("plain.txt", 30);
  const Result epub = Probe("start '" + first + "' -- panes book panels quit");
  ASSERT_EQ(epub.code, 0) << epub.out << epub.err;
  EXPECT_NE(epub.out.find("panel item EPUBPage enabled=1 marked=0\n"
                          "panel item EPUBBookmark enabled=1 marked=0\n"
                          "panel item EPUBShowOrHidePanel enabled=1 marked=0\n"
                          "panel item EPUBResetPanel enabled=1 marked=0\n"),
            std::string::npos)
      << "the pane's tabs show, both panels collapsed\n"
      << epub.out;

  // (A run that stops at a failing command with a book open would report
  // the book's memory as leaked under the sanitizers: the items stand for
  // the missing pane.)
  const Result plain = Probe("start '" + text + "' -- book panels quit");
  EXPECT_EQ(plain.code, 0) << plain.out << plain.err;
  EXPECT_NE(plain.out.find("panel item EPUBPage enabled=0 marked=0\n"
                           "panel item EPUBBookmark enabled=0 marked=0\n"
                           "panel item EPUBShowOrHidePanel enabled=0 marked=0\n"
                           "panel item EPUBResetPanel enabled=0 marked=0\n"),
            std::string::npos)
      << "a TXT book has no pane\n"
      << plain.out;

  // Each EPUB tab has a pane of its own; the items follow the active tab.
  const Result two =
      Probe("start -- open '" + first + "' open '" + second + "' open '" + text +
            "' plugtab activate 1 panes book book panels plugtab activate 2 book book panels "
            "answer 1211 1 quit");
  ASSERT_EQ(two.code, 0) << two.out << two.err;
  EXPECT_NE(two.out.find("left-width="), std::string::npos) << two.out;
  EXPECT_NE(two.out.find("second.epub\" kind 1"), std::string::npos) << two.out;
  EXPECT_NE(two.out.find("panel item EPUBPage enabled=1"), std::string::npos) << two.out;
  EXPECT_NE(two.out.find("plain.txt\" kind 2"), std::string::npos) << two.out;
  EXPECT_NE(two.out.rfind("panel item EPUBPage enabled=0"), std::string::npos) << two.out;
}

// The view's context menu: the pack's items with the current page mode and
// zoom kind marked; a chosen item acts on the book.
TEST_F(EpubProbe, TheContextMenuMarksTheModeAndTheFitAndActsOnTheBook) {
  const std::string book = MakeEpub("menu.epub", 3);
  const Result shown = Probe("start '" + book + "' -- menuitems click 600 500 right quit");
  ASSERT_EQ(shown.code, 0) << shown.out << shown.err;
  EXPECT_NE(shown.out.find("\"Continuous\" checked\n"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("\"Fit Width\tCtrl+3\" checked\n"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("\"Single Page\"\n"), std::string::npos) << shown.out;
  const size_t fit = shown.out.find("\"Fit Page\tCtrl+2\"");
  ASSERT_NE(fit, std::string::npos) << shown.out;
  const size_t item = shown.out.rfind("item ", fit);
  const std::string id = shown.out.substr(item + 5, fit - item - 6);

  const Result chosen =
      Probe("start '" + book + "' -- menu " + id + " click 600 500 right book quit");
  ASSERT_EQ(chosen.code, 0) << chosen.out << chosen.err;
  EXPECT_EQ(Field(chosen.out, "zoomkind"), 3) << chosen.out;
}

}  // namespace

// The show-or-hide item is retitled by the module while every bar of the
// book's pane is hidden; a TXT book has no pane, so the item is greyed.
TEST_F(EpubProbe, TheShowOrHideItemReadsShowWhileThePaneIsHidden) {
  const std::string book = MakeEpub("hidden.epub", 2);
  const Result listed = Probe("start '" + book + "' -- menus quit");
  ASSERT_EQ(listed.code, 0) << listed.out << listed.err;
  const size_t at = listed.out.find("EPUBShowOrHidePanel [");
  ASSERT_NE(at, std::string::npos) << listed.out;
  const std::string id = std::to_string(std::atoi(listed.out.c_str() + at + 21));

  // The pane shows its tabs; the item hides them all, and then reads Show.
  const Result epub = Probe("start '" + book + "' -- plugtab update " + id + " command " + id +
                            " plugtab update " + id + " quit");
  ASSERT_EQ(epub.code, 0) << epub.out << epub.err;
  EXPECT_NE(epub.out.find("update " + id + " on \"\"\nupdate " + id +
                          " on \"&Show Navigation Panel\t(F4)\""),
            std::string::npos)
      << epub.out;

  const Result plain =
      Probe("start '" + MakeText("bare.txt", 20) + "' -- plugtab update " + id + " quit");
  ASSERT_EQ(plain.code, 0) << plain.out << plain.err;
  EXPECT_NE(plain.out.find("update " + id + " off \"\""), std::string::npos) << plain.out;
}
