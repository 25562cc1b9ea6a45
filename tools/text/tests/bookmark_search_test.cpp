// The bookmark title search: the outline walk (against qpdf's outline
// listing), the title matching rules, the hits, and that searching leaves
// the document unchanged.
#include "tools/text/model/creader_bookmarksearch.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/page/tests/page_test_util.h"
#include "tools/text/tests/text_peer_util.h"

namespace bookmark_search_test {

using text_peer::DataFile;

class BookmarkSearchTest : public page_test::PageDataSuite {};

std::string Utf8(const CKL_WideString& text) {
  const CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
}

std::vector<std::string> Titles(const CReader_BookmarkSearch& search) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < search.GetTitles().GetSize(); ++i)
    out.push_back(Utf8(search.GetTitles()[i]));
  return out;
}

// qpdf's outline listing in pre-order, characters below 32 as spaces.
std::vector<std::string> QpdfTitles(const std::string& file) {
  const std::string script =
      "import json,sys\n"
      "sys.setrecursionlimit(100000)\n"
      "def walk(items):\n"
      "  for it in items:\n"
      "    print(''.join(' ' if ord(c) < 32 else c for c in it['title']))\n"
      "    walk(it['kids'])\n"
      "walk(json.load(sys.stdin)['outlines'])\n";
  const std::string out = text_peer::RunCommand("qpdf --json --json-key=outlines " + file +
                                                " | " PAGORY_PYTHON " -c \"" + script + "\"");
  std::vector<std::string> titles;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) titles.push_back(line);
  return titles;
}

struct OpenFile {
  explicit OpenFile(const std::string& name) {
    ok = parser.OpenFile(DataFile(name).c_str(), false) == CPDF_Parser::kSuccess;
  }
  CPDF_Document* document() { return parser.GetDocument(); }
  CPDF_Parser parser;
  bool ok = false;
};

TEST_F(BookmarkSearchTest, CollectsEveryItemOnceInPreOrderAsQpdfListsThem) {
  if (!text_peer::Have("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  for (const char* name : {"outline_levels.pdf", "outline_loop.pdf", "outline_direct.pdf"}) {
    SCOPED_TRACE(name);
    OpenFile file(name);
    ASSERT_TRUE(file.ok);
    std::unique_ptr<CReader_BookmarkSearch> search(Reader_CreateBookmarkSearch(file.document()));
    ASSERT_TRUE(search);
    std::vector<CPDF_Dictionary*> items;
    search->Collect(items);
    EXPECT_EQ(Titles(*search), QpdfTitles(DataFile(name)));
    ASSERT_EQ(items.size(), static_cast<size_t>(search->GetTitles().GetSize()));
    for (size_t i = 0; i < items.size(); ++i)
      EXPECT_EQ(Utf8(CPDF_Bookmark(items[i]).GetTitle()), Titles(*search)[i]);
  }
}

TEST_F(BookmarkSearchTest, ADeepOutlineIsWalkedWithoutRecursion) {
  OpenFile file("pagetext_stress/outline_deep.pdf");
  ASSERT_TRUE(file.ok);
  CReader_BookmarkSearch search(file.document());
  std::vector<CPDF_Dictionary*> items;
  search.Collect(items);
  ASSERT_EQ(items.size(), 3000u);
  const std::vector<std::string> titles = Titles(search);
  for (size_t i = 0; i < titles.size(); ++i) ASSERT_EQ(titles[i], "level " + std::to_string(i));
  // qpdf lists the upper levels only; they agree.
  if (text_peer::Have("qpdf")) {
    const std::vector<std::string> peer = QpdfTitles(DataFile("pagetext_stress/outline_deep.pdf"));
    ASSERT_FALSE(peer.empty());
    EXPECT_EQ(std::vector<std::string>(titles.begin(), titles.begin() + peer.size()), peer);
  }
  search.Search(u"level 2999", 2);
  ASSERT_EQ(search.CountHits(), 1);
  // Cycles through First and Next are collected once.
  OpenFile cycle("pagetext_seeds/outline_cycle.pdf");
  ASSERT_TRUE(cycle.ok);
  CReader_BookmarkSearch cyclic(cycle.document());
  items.clear();
  cyclic.Collect(items);
  EXPECT_EQ(Titles(cyclic), (std::vector<std::string>{"One", "Two"}));
}

TEST_F(BookmarkSearchTest, TitleMatchingRules) {
  const struct {
    const char16_t* title;
    const char16_t* text;
    uint32_t flags;
    bool match;
  } cases[] = {
      {u"Annual   Report 2009", u"annual report", 0, true},
      {u"ANNUAL REPORT", u"annual report", 0, true},
      {u"Annual   Report 2009", u"annual report", 1, false},
      {u"ANNUAL REPORT", u"annual report", 1, false},
      {u"Annual   Report 2009", u"Annual  Report", 1, true},
      {u"report", u"port", 2, true},
      {u"reports", u"port", 2, false},
      {u"reports, report", u"report", 2, false},  // only the first occurrence
      {u"the report is", u"report", 2, true},
      {u"tab\tseparated", u"tab separated", 0, false},  // only U+0020 is a space
      {u"anything", u"", 0, false},
      {u"anything", u"   ", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.title) + " / " + Utf8(c.text) + " flags " + std::to_string(c.flags));
    EXPECT_EQ(CReader_BookmarkSearch::MatchTitle(c.title, c.text, c.flags), c.match);
  }
}

TEST_F(BookmarkSearchTest, HitsAreReplacedBySearchAndReadByIndex) {
  OpenFile file("outline_levels.pdf");
  ASSERT_TRUE(file.ok);
  CReader_BookmarkSearch search(file.document());
  EXPECT_EQ(search.CountHits(), 0);
  std::vector<CPDF_Dictionary*> items;
  search.Collect(items);
  search.Search(u"annual report", 8 | 16);
  ASSERT_EQ(search.CountHits(), 2);
  CKL_WideString title;
  int32_t index = -1;
  ASSERT_EQ(search.GetHit(1, title, index), 1);
  EXPECT_EQ(Utf8(title), "ANNUAL REPORT");
  EXPECT_EQ(Utf8(search.GetTitles()[index]), "ANNUAL REPORT");
  title = u"untouched";
  index = 77;
  EXPECT_EQ(search.GetHit(2, title, index), 0);
  EXPECT_EQ(search.GetHit(-1, title, index), 0);
  EXPECT_EQ(Utf8(title), "untouched");
  EXPECT_EQ(index, 77);
  // Whole words test only the end of the first occurrence.
  search.Search(u"port", 2);
  std::vector<std::string> hits;
  for (int32_t i = 0; search.GetHit(i, title, index); ++i) hits.push_back(Utf8(title));
  EXPECT_EQ(hits, (std::vector<std::string>{"Annual   Report 2009", "report", "ANNUAL REPORT"}));
  // A second Collect keeps the hits and collects the titles once more.
  items.clear();
  search.Collect(items);
  EXPECT_EQ(search.CountHits(), 3);
  EXPECT_EQ(search.GetTitles().GetSize(), 9);
  // A document without an outline.
  OpenFile none("comments.pdf");
  ASSERT_TRUE(none.ok);
  CReader_BookmarkSearch empty(none.document());
  items.clear();
  empty.Collect(items);
  EXPECT_TRUE(items.empty());
  empty.Search(u"fox", 0);
  EXPECT_EQ(empty.CountHits(), 0);
}

TEST_F(BookmarkSearchTest, SearchingADirectItemLeavesTheDocumentUnchanged) {
  OpenFile file("outline_direct.pdf");
  ASSERT_TRUE(file.ok);
  CPDF_IndirectObjectTable* table = file.document()->GetObjectTable();
  const KL_UINT32 last = table->GetLastObjNum();
  ASSERT_FALSE(table->AnyModified());
  CReader_BookmarkSearch search(file.document());
  std::vector<CPDF_Dictionary*> items;
  search.Collect(items);
  search.Search(u"annual report", 0);
  EXPECT_EQ(search.CountHits(), 2);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0]->GetObjNum(), 0u);
  EXPECT_FALSE(table->AnyModified());
  EXPECT_EQ(table->GetLastObjNum(), last);
}

}  // namespace bookmark_search_test
