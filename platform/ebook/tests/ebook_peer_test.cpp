// Books made by other tools (pandoc, ebooklib) and by our own generator,
// checked against epubcheck and against mutool's text of the same book, and
// the lxprobe harness over them.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ebook/tests/ebook_test_util.h"

namespace {

using namespace ebook_test;

constexpr const char* kMarkdown =
    "---\ntitle: Peer Book\nauthor: Someone Else\nlang: en\n---\n\n"
    "# Chapter One\n\nThe river ran past old stone houses where lamps burned late into quiet "
    "evening.\n\n## Part A\n\nChildren counted boats drifting toward the harbour while a baker "
    "sang.\n\n- apples\n- pears\n\n# Chapter Two\n\nEvery winter morning brought letters from "
    "friends who had travelled far beyond green valleys.\n\n# Chapter Three\n\n";

std::string MarkdownBook() {
  std::string md = kMarkdown;
  const auto words = Prose(21, 3000);
  for (int k = 0; k < 30; ++k) md += Join(words, k * 100, 100) + ".\n\n";
  return md;
}

std::string Pandoc() {
  const std::string md = TempPath("peer.md"), out = TempPath("peer_pandoc.epub");
  WriteFile(md, MarkdownBook());
  if (ebook_test::Run("pandoc -o " + out + " " + md + " 2>/dev/null")) return {};
  return out;
}

std::string Ebooklib() {
  const std::string script = TempPath("peer_ebooklib.py"), out = TempPath("peer_ebooklib.epub");
  const auto words = Prose(33, 1200);
  std::string chapters;
  for (int c = 0; c < 3; ++c) {
    std::string body = "<h1>Section " + std::to_string(c + 1) + "</h1>";
    for (int k = 0; k < 4; ++k) body += "<p>" + Join(words, c * 400 + k * 100, 100) + "</p>";
    chapters += "c = epub.EpubHtml(title='Section " + std::to_string(c + 1) + "', file_name='s" +
                std::to_string(c) + ".xhtml', lang='en')\nc.content = '''" + body +
                "'''\nbook.add_item(c)\nitems.append(c)\n";
  }
  WriteFile(script,
            "import sys\nfrom ebooklib import epub\nbook = epub.EpubBook()\n"
            "book.set_identifier('id-peer')\nbook.set_title('Made With Ebooklib')\n"
            "book.set_language('en')\nbook.add_author('Writer')\nitems = []\n" +
                chapters +
                "book.toc = tuple(items)\nbook.add_item(epub.EpubNcx())\n"
                "book.add_item(epub.EpubNav())\nbook.spine = items\n"
                "epub.write_epub(sys.argv[1], book)\n");
  if (ebook_test::Run("python3 " + script + " " + out + " 2>/dev/null")) return {};
  return out;
}

std::vector<std::string> Titles(YDP_HDOC doc, YDP_HBOOKMARK parent) {
  std::vector<std::string> out;
  int32_t n = 0;
  YDP_Bookmark_CountChildren(doc, parent, &n);
  for (int32_t i = 0; i < n; ++i) {
    YDP_HBOOKMARK bm = nullptr;
    YDP_Bookmark_GetChild(doc, parent, i, &bm);
    YS_WStr t;
    YS_WStr_Init(&t);
    YDP_Bookmark_GetTitle(doc, bm, &t);
    const uint32_t len = t.length;
    YS_WStr_SetSize(&t, len);
    YDP_Bookmark_GetTitle(doc, bm, &t);
    out.emplace_back(t.data, t.data + len);
    YS_WStr_Release(&t);
    YDP_HACTION act = nullptr;
    int32_t type = -1;
    YDP_Bookmark_GetAction(doc, bm, &act);
    YDP_Action_GetType(doc, act, &type);
    EXPECT_EQ(type, 2) << out.back();
    for (const std::string& s : Titles(doc, bm)) out.push_back("  " + s);
  }
  return out;
}

// Words as both sides print them: list bullets and white space aside.
std::vector<std::string> Normal(const std::string& text) {
  std::vector<std::string> out;
  for (const std::string& w : Words(text))
    if (w != "\u2022" && w != "-") out.push_back(w);
  return out;
}

std::string MutoolText(const std::string& path) {
  const std::string out = TempPath("mutool.txt");
  if (ebook_test::Run("mutool draw -q -F txt -o " + out + " " + path + " 2>/dev/null")) return {};
  return ReadFile(out);
}

TEST(Peers, PandocAndEbooklibBooksShowTheirContentsAndText) {
  Pool pool;
  int checked = 0;
  if (HaveTool("pandoc")) {
    const std::string path = Pandoc();
    ASSERT_FALSE(path.empty());
    Book book;
    ASSERT_EQ(book.OpenEpub(ReadFile(path)), 0);
    EXPECT_EQ(
        Titles(book.doc, nullptr),
        (std::vector<std::string>{"Chapter One", "  Part A", "Chapter Two", "Chapter Three"}));
    char16_t buffer[260] = {};
    YS_WStr text{260, buffer};
    ASSERT_EQ(YEPUB_DocInfo_GetString(book.doc, "Title", &text), 0);
    EXPECT_EQ(std::u16string(buffer), u"Peer Book");
    const std::vector<std::string> ours = Normal(book.AllText());
    EXPECT_EQ(std::count(ours.begin(), ours.end(), "Chapter"), 3);
    if (HaveTool("mutool")) EXPECT_EQ(ours, Normal(MutoolText(path)));
    ++checked;
  }
  if (HaveTool("python3") && ebook_test::Run("python3 -c 'import ebooklib' 2>/dev/null") == 0) {
    const std::string path = Ebooklib();
    ASSERT_FALSE(path.empty());
    Book book;
    ASSERT_EQ(book.OpenEpub(ReadFile(path)), 0);
    EXPECT_EQ(Titles(book.doc, nullptr),
              (std::vector<std::string>{"Section 1", "Section 2", "Section 3"}));
    if (HaveTool("mutool")) EXPECT_EQ(Normal(book.AllText()), Normal(MutoolText(path)));
    ++checked;
  }
  if (!checked) GTEST_SKIP() << "neither pandoc nor python3-ebooklib is installed";
}

TEST(Peers, OurOwnBooksMatchMutoolsText) {
  if (!HaveTool("mutool")) GTEST_SKIP() << "mutool missing";
  Pool pool;
  BookSpec spec;
  for (int i = 0; i < 3; ++i) {
    Chapter c{"k" + std::to_string(i), "Chapter " + std::to_string(i + 1), {}, {}, false};
    const auto words = Prose(50 + i, 1500);
    for (int k = 0; k < 15; ++k) c.paragraphs.push_back(Join(words, k * 100, 100));
    spec.chapters.push_back(c);
  }
  const std::string path = TempPath("ours.epub");
  WriteFile(path, MakeEpub(spec));
  Book book;
  ASSERT_EQ(book.OpenEpub(ReadFile(path)), 0);
  EXPECT_EQ(Normal(book.AllText()), Normal(MutoolText(path)));
}

// epubcheck runs in Java: the books are checked in one JVM, each as
// epubcheck's command line checks it (EpubcheckBooks.java), so its
// schemas load once instead of once a book (about 5 s of CPU against 16
// for a JVM a book). The JVM runs with its quick compiler only and one
// collector thread: for a run this short the optimising compiler's
// threads cost three times the CPU time for the same report.
TEST(Peers, EveryGeneratedBookPassesEpubcheck) {
  const std::string epubcheck =
      "java -XX:TieredStopAtLevel=1 -XX:+UseSerialGC -jar /usr/bin/epubcheck ";
  if (ebook_test::Run(epubcheck + "--version 2>/dev/null | grep -q EPUBCheck"))
    GTEST_SKIP() << "epubcheck missing";
  BookSpec spec;
  Chapter c{"c1", "Chapter 1", {"Some words.", "More words."}, {}, true};
  c.sub.push_back({"c1s", "Inside", {"Nested words."}, {}, false});
  spec.chapters = {c, {"c2", "Chapter 2", {"Last words."}, {}, false}};
  std::vector<std::string> books;
  for (int version : {2, 3}) {
    spec.version = version;
    books.push_back(TempPath("check" + std::to_string(version) + ".epub"));
    WriteFile(books.back(), MakeEpub(spec));
  }
  if (HaveTool("pandoc")) books.push_back(Pandoc());
  if (ebook_test::Run("python3 -c 'import ebooklib' 2>/dev/null") == 0) books.push_back(Ebooklib());
  // Each book's report goes to BOOK.log; the status fails when any book does.
  std::string command = "java -XX:TieredStopAtLevel=1 -XX:+UseSerialGC -cp /usr/bin/epubcheck " +
                        std::string(PAGORY_TEST_DATA) + "/EpubcheckBooks.java";
  for (const std::string& b : books) command += " " + b;
  const int status = ebook_test::Run(command + " > /dev/null 2>&1");
  std::string logs;
  for (const std::string& b : books) logs += b + ":\n" + ReadFile(b + ".log");
  EXPECT_EQ(status, 0) << logs;
}

TEST(Peers, LxprobeShowsABook) {
  const std::string probe = std::string(PAGORY_BIN_DIR) + "/lxprobe";
  BookSpec spec;
  Chapter c{"c1", "Probe Chapter", {}, {}, false};
  const auto words = Prose(9, 800);
  for (int k = 0; k < 8; ++k) c.paragraphs.push_back(Join(words, k * 100, 100));
  c.sub.push_back({"c1s", "Probe Part", {"the end"}, {}, false});
  spec.chapters.push_back(c);
  spec.title = "Probe Book";
  const std::string book = TempPath("probe.epub");
  WriteFile(book, MakeEpub(spec));
  const std::string font = std::string(" --font ") + kLatinFont;
  const std::string out = TempPath("probe.out");
  ASSERT_EQ(ebook_test::Run(probe + " info " + book + font + " > " + out), 0);
  const std::string info = ReadFile(out);
  EXPECT_NE(info.find("kind epub\ntitle Probe Book\nsection 0 pages "), std::string::npos) << info;
  ASSERT_EQ(ebook_test::Run(probe + " toc " + book + font + " > " + out), 0);
  const std::string toc = ReadFile(out);
  EXPECT_EQ(toc.find("Probe Chapter | type 2 section 0 page 0"), 0u) << toc;
  EXPECT_NE(toc.find("\n  Probe Part | type 2 section 0 page "), std::string::npos) << toc;
  ASSERT_EQ(ebook_test::Run(probe + " text " + book + font + " > " + out), 0);
  std::vector<std::string> text;
  for (const std::string& w : Words(ReadFile(out)))
    if (w != "---" && w.rfind("page", 0) != 0 && !std::all_of(w.begin(), w.end(), ::isdigit))
      text.push_back(w);
  EXPECT_EQ(text, BookWords(spec));
  const std::string png = TempPath("probe.png");
  ASSERT_EQ(
      ebook_test::Run(probe + " render " + book + " 0 " + png + " --dpi 144 --rotation 1" + font),
      0);
  EXPECT_EQ(ReadFile(png).substr(1, 3), "PNG");
  if (HaveTool("identify")) {
    ASSERT_EQ(ebook_test::Run("identify -format '%w %h' " + png + " > " + out), 0);
    EXPECT_EQ(ReadFile(out), "999 797") << "rotated: the page's height across";
  }
  const std::string txt = TempPath("probe.txt");
  WriteFile(txt, "plain text\n");
  ASSERT_EQ(ebook_test::Run(probe + " codepage " + txt + " 936 > " + out), 0);
  EXPECT_EQ(ReadFile(out), "936\n");
  EXPECT_NE(ebook_test::Run(probe + " info " + TempPath("missing.epub") + font + " 2>/dev/null"),
            0);
}

}  // namespace
