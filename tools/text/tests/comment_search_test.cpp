// The comment text search: the matching of one text (words, snippets,
// whole words) and the annotations of a page that are searched, against
// the object numbers qpdf reports.
#include "tools/text/model/creader_commentsearch.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/page/tests/page_test_util.h"
#include "tools/text/model/reader_textfind.h"
#include "tools/text/tests/text_peer_util.h"

namespace comment_search_test {

using Hits = std::vector<std::pair<uint32_t, std::string>>;

std::string Utf8(const CKL_WideString& text) {
  const CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
}

Hits List(const CKL_WideStringArray& snippets, const CKL_DWordArray& objnums) {
  Hits out;
  EXPECT_EQ(snippets.GetSize(), objnums.GetSize());
  for (int32_t i = 0; i < snippets.GetSize() && i < objnums.GetSize(); ++i)
    out.push_back({objnums[i], Utf8(snippets[i])});
  return out;
}

TEST(CommentSearchTest, MatchTextFindsOneHitPerWordWithItsSnippet) {
  const struct {
    const char16_t* pattern;
    uint32_t flags;
    const char16_t* text;
    std::vector<std::string> snippets;
  } cases[] = {
      {u"brown", 0, u"The quick brown fox jumps over the lazy dog", {"quick brown fox"}},
      {u"row", kReaderFindWholeWords, u"brown row", {"row"}},
      {u"row", 0, u"brown row", {"brown row"}},  // the snippet took "row"
      {u"fox", 0, u"fox", {"fox"}},
      {u"fox", 0, u"fox fox", {"fox fox"}},
      {u"fox", 0, u"foxhound-terrier-mix foxes", {"foxhound-terrier-mix", "foxes"}},
      {u"fox", kReaderFindWholeWords, u"foxhound-terrier-mix foxes", {}},
      {u"Fox", kReaderFindMatchCase, u"fox Fox", {"fox Fox"}},
      {u"Fox", 0, u"FOX", {"fox"}},
      // "\r\n" is one space; a lone CR or LF is not.
      {u"b", kReaderFindWholeWords, u"a\r\nb", {"a b"}},
      {u"b", kReaderFindWholeWords, u"a\nb", {}},
      // At most four more words, until 15 characters.
      {u"one", 0, u"x one a b c d e f", {"x one a b c d"}},
      {u"one", 0, u"one two three four five six", {"one two three four"}},
      {u"pattern", 0, u"pattern here and pattern there", {"pattern here and", "and pattern there"}},
      // An occurrence before every word start is passed over.
      {u" fox", 0, u"  fox", {}},
      {u"  fox", 0, u"ab   fox", {"ab fox"}},
      {u"", 0, u"fox", {}},
      {u"fox", 0, u"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.pattern) + " in " + Utf8(c.text));
    CKL_WideStringArray snippets;
    CKL_DWordArray objnums;
    CReader_CommentSearch::MatchText(c.pattern, c.flags, c.text, 7, snippets, objnums);
    Hits expected;
    for (const std::string& snippet : c.snippets) expected.push_back({7, snippet});
    EXPECT_EQ(List(snippets, objnums), expected);
  }
}

class CommentSearchPageTest : public page_test::PageDataSuite {};

// Object numbers of the annotation dictionaries of the file by their
// Contents, as qpdf reads them.
std::map<std::string, uint32_t> QpdfAnnotsByContents(const std::string& file) {
  const std::string script =
      "import json,sys\n"
      "for k,v in json.load(sys.stdin)['qpdf'][1].items():\n"
      "  val=v.get('value',{})\n"
      "  if isinstance(val,dict) and '/Subtype' in val and '/Contents' in val:\n"
      "    print(k.split()[0][4:], val['/Contents'][2:].replace(chr(13),' ').replace(chr(10),' "
      "'))\n";
  const std::string out = text_peer::RunCommand("qpdf --json --json-key=qpdf " + file +
                                                " | " PAGORY_PYTHON " -c \"" + script + "\"");
  std::map<std::string, uint32_t> numbers;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    const size_t space = line.find(' ');
    if (space == std::string::npos) continue;
    numbers[line.substr(space + 1)] = static_cast<uint32_t>(std::stoul(line.substr(0, space)));
  }
  return numbers;
}

TEST_F(CommentSearchPageTest, SearchesTheMarkupAnnotationsOfAPage) {
  if (!text_peer::Have("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  const std::string file = text_peer::DataFile("comments.pdf");
  std::map<std::string, uint32_t> n = QpdfAnnotsByContents(file);
  ASSERT_EQ(n.size(), 11u);  // every Contents differs
  CPDF_Parser parser;
  ASSERT_EQ(parser.OpenFile(file.c_str(), false), CPDF_Parser::kSuccess);
  CPDF_Document* document = parser.GetDocument();
  std::unique_ptr<CReader_CommentSearch, void (*)(CReader_CommentSearch*)> search(
      Reader_CreateCommentSearch(), [](CReader_CommentSearch* s) { s->Release(); });
  ASSERT_TRUE(search);
  auto run = [&](int page, const char16_t* pattern, uint32_t flags) {
    CReader_TextSearchSpec spec;
    spec.pattern = pattern;
    spec.flags = flags;
    CKL_WideStringArray snippets;
    CKL_DWordArray objnums;
    // Entries already in the lists stay.
    (void)snippets.Add(u"kept");
    (void)objnums.Add(0);
    search->SearchPage(document->PageDictAt(page), &spec, snippets, objnums);
    Hits hits = List(snippets, objnums);
    EXPECT_EQ(hits.front(), Hits::value_type(0, "kept"));
    hits.erase(hits.begin());
    return hits;
  };
  const uint32_t author = n["no hit  fox"];  // CR and LF each a space
  EXPECT_EQ(run(0, u"fox", 0),
            (Hits{{n["The quick brown fox jumps over the lazy dog"], "brown fox jumps"},
                  {n["fox"], "fox"},
                  {n["fox fox"], "fox fox"},
                  {n["foxhound-terrier-mix foxes"], "foxhound-terrier-mix"},
                  {n["foxhound-terrier-mix foxes"], "foxes"},
                  {author, "fox author"},
                  {author, "a fox subject"},
                  {author, "hit fox"}}));
  EXPECT_EQ(run(0, u"brown", 0),
            (Hits{{n["The quick brown fox jumps over the lazy dog"], "quick brown fox"},
                  {n["brown row"], "brown row"}}));
  EXPECT_EQ(run(0, u"row", kReaderFindWholeWords), (Hits{{n["brown row"], "row"}}));
  EXPECT_EQ(run(0, u"pattern", 0),
            (Hits{{n["pattern here and pattern there"], "pattern here and"},
                  {n["pattern here and pattern there"], "and pattern there"}}));
  EXPECT_EQ(run(0, u"Fox", kReaderFindMatchCase), (Hits{{author, "Fox Author"}}));
  // Only a link and a widget: nothing is searched.
  EXPECT_TRUE(run(1, u"fox", 0).empty());
  // Without a Type the annotation is not searched.
  EXPECT_EQ(run(2, u"fox", 0), (Hits{{n["fox with a type"], "fox with a type"}}));
  // No Annots, a null page or spec.
  CKL_WideStringArray snippets;
  CKL_DWordArray objnums;
  search->SearchPage(nullptr, nullptr, snippets, objnums);
  EXPECT_EQ(snippets.GetSize(), 0);
}

TEST_F(CommentSearchPageTest, AnArrayThatHoldsItselfIsSearchedOnce) {
  CPDF_Parser parser;
  const std::string file = text_peer::DataFile("pagetext_seeds/annots_self.pdf");
  ASSERT_EQ(parser.OpenFile(file.c_str(), false), CPDF_Parser::kSuccess);
  CReader_CommentSearch search;
  CReader_TextSearchSpec spec;
  spec.pattern = u"fox";
  CKL_WideStringArray snippets;
  CKL_DWordArray objnums;
  search.SearchPage(parser.GetDocument()->PageDictAt(0), &spec, snippets, objnums);
  ASSERT_EQ(snippets.GetSize(), 1);
  EXPECT_EQ(Utf8(snippets[0]), "fox");
  EXPECT_GT(objnums[0], 0u);
}

}  // namespace comment_search_test
