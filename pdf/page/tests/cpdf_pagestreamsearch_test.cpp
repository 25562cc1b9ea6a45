#include "pdf/page/cpdf_pagestreamsearch.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/ikl_pausecheck.h"
#include "pdf/page/cpdf_pagetextstream.h"
#include "pdf/page/tests/text_search_test_util.h"

namespace {

using text_search_test::SearchPage;
using text_search_test::Show;
using text_search_test::U;
using text_search_test::W;

class PageStreamSearchTest : public font_test::FontSuite {};

std::u16string StreamOf(SearchPage& page, bool line_breaks) {
  CKL_WideTextBuf buffer;
  PDF_BuildPageTextStream(buffer, page.page(), line_breaks, nullptr);
  return U(buffer.GetWideString());
}

// Match positions of a whole search from the given start.
std::vector<KL_INT32> Matches(CPDF_PageObjectList* page, const std::u16string& what, KL_INT32 flags,
                              KL_INT32 start = 0, IKL_PauseCheck* pause = nullptr) {
  CPDF_PageStreamSearch search;
  KL_INT32 status = search.StartSearch(page, W(what), start, flags, pause);
  while (status == IPDF_PageStreamSearch::kToBeContinued) status = search.Continue();
  std::vector<KL_INT32> positions;
  while (status == IPDF_PageStreamSearch::kFound && positions.size() < 100) {
    positions.push_back(search.GetMatchPosition());
    status = start < 0 ? search.SearchPrevious() : search.SearchNext();
  }
  return positions;
}

class CountingPause : public IKL_PauseCheck {
 public:
  KL_BOOL ShouldPause() override {
    ++calls;
    return true;
  }
  int calls = 0;
};

TEST_F(PageStreamSearchTest, StreamText) {
  // Lines, a gap between objects, a faked bold (the same string twice at
  // one place) and two objects with empty boxes (the second one dropped).
  SearchPage page(Show("F1", "72", "700", "Hello") + Show("F1", "110", "700", "world") +
                  Show("F1", "72", "686", "Bold") + Show("F1", "72", "686", "Bold") +
                  Show("F1", "72", "672", "hyphen-") + Show("F1", "72", "658", "ated") +
                  "BT /F1 0 Tf 72 600 Td (x) Tj ET BT /F1 0 Tf 300 600 Td (y) Tj ET\n");
  EXPECT_EQ(StreamOf(page, true), u"Hello world\r\nBold\r\nhyphenated\r\nx");
  EXPECT_EQ(StreamOf(page, false), u"Hello world Bold hyphen- ated x");
  // The map names the object and item of every character; generated ones
  // name none.
  CKL_WideTextBuf buffer;
  PDF_TextStreamMap map;
  PDF_BuildPageTextStream(buffer, page.page(), false, &map);
  ASSERT_EQ(static_cast<int>(map.size()), buffer.GetLength());
  EXPECT_NE(map[0].object, nullptr);
  EXPECT_EQ(map[4].item, 4);
  EXPECT_EQ(map[5].object, nullptr);

  CKL_WideTextBuf whole;
  PDF_GetPageTextStream(whole, page.document(), page.page_dict());
  EXPECT_EQ(U(whole.GetWideString()), u"Hello world\r\nBold\r\nhyphenated\r\nx");
  CKL_WideString first;
  PDF_GetFirstTextLine(first, page.document(), page.page_dict());
  EXPECT_EQ(U(first), u"Hello world");
}

TEST_F(PageStreamSearchTest, MatchingRules) {
  const std::u16string stream = u"The  \u00C9cole cat_dog \u4E2D \u6587 x";
  const std::vector<std::tuple<std::u16string, KL_INT32, KL_INT32, KL_INT32>> cases = {
      // search (already folded), position, flags, end or -1
      {u"THE", 0, 0, 3},         {u"THE", 0, 1, -1},             // match case: "The" is not "THE"
      {u"The", 0, 1, 3},         {u"THE \u00C9COLE", 0, 0, 10},  // one space matches the run of two
      {u"\u00C9COLE", 5, 0, 10}, {u"CAT", 11, 2, -1},            // whole words: "_" joins
      {u"CAT_DOG", 11, 2, 18},   {u"\u4E2D\u6587", 19, 0, 22},  // CJK characters spaced on the page
      {u"X", 23, 2, 24},         {u" CAT", 10, 0, 14},
      {u" CAT", 11, 0, -1},
  };
  for (const auto& [search, p, flags, end] : cases) {
    SCOPED_TRACE(p);
    EXPECT_EQ(CPDF_PageStreamSearch::MatchAt(W(search), stream, p, flags), end);
  }
}

TEST_F(PageStreamSearchTest, ForwardBackwardAndFolding) {
  SearchPage page(Show("F1", "72", "700", "one two  one") + Show("F1", "72", "686", "One onex") +
                  Show("F2", "72", "672", "~ } ~}"));
  ASSERT_EQ(StreamOf(page, false), u"one two  one One onex \u4E2D \u6587 \u4E2D\u6587");
  EXPECT_EQ(Matches(page.page(), u"one", 0), std::vector<KL_INT32>({0, 9, 13, 17}));
  EXPECT_EQ(Matches(page.page(), u"one", 1), std::vector<KL_INT32>({0, 9, 17}));
  EXPECT_EQ(Matches(page.page(), u"one", 2), std::vector<KL_INT32>({0, 9, 13}));
  // A negative start finds the last match first.
  EXPECT_EQ(Matches(page.page(), u"one", 0, -1), std::vector<KL_INT32>({17, 13, 9, 0}));
  // Spaces: two in the search string match one, one matches two.
  EXPECT_EQ(Matches(page.page(), u"one  one", 0), std::vector<KL_INT32>({9}));
  EXPECT_EQ(Matches(page.page(), u"two one", 0), std::vector<KL_INT32>({4}));
  // Spaces in front of a CJK character are skipped, so both matches start
  // at the space before them.
  EXPECT_EQ(Matches(page.page(), u"\u4E2D\u6587", 0), std::vector<KL_INT32>({21, 25}));
  EXPECT_TRUE(Matches(page.page(), u"missing", 0).empty());
  EXPECT_TRUE(Matches(page.page(), u"", 0).empty());

  // Rectangles: one per match on one line, around the glyphs.
  CPDF_PageStreamSearch search;
  ASSERT_EQ(search.StartSearch(page.page(), W(u"two one"), 0, 0, nullptr),
            IPDF_PageStreamSearch::kFound);
  ASSERT_EQ(search.CountMatchRects(), 1);
  const CKL_FloatRect rect = search.GetMatchRect(0);
  EXPECT_GT(rect.left, 72 + 20);
  EXPECT_LT(rect.bottom, 700);
  EXPECT_GT(rect.top, 700 + 6);
  EXPECT_EQ(search.GetMatchRect(1).left, 0);
}

TEST_F(PageStreamSearchTest, StepByOneCharacter) {
  SearchPage page(Show("F1", "72", "700", "aaaa"));
  EXPECT_EQ(Matches(page.page(), u"aa", 0), std::vector<KL_INT32>({0, 2}));
  EXPECT_EQ(Matches(page.page(), u"aa", 4), std::vector<KL_INT32>({0, 1, 2}));
  EXPECT_EQ(Matches(page.page(), u"aa", 4, -1), std::vector<KL_INT32>({2, 1, 0}));
  EXPECT_EQ(Matches(page.page(), u"aa", 0, -1), std::vector<KL_INT32>({2, 0}));
}

TEST_F(PageStreamSearchTest, AccentedLettersMatchExactly) {
  SearchPage page(Show("F1", "72", "700",
                       "\xC9"
                       "cole \xE9"
                       "cole"));
  EXPECT_EQ(Matches(page.page(), u"\u00C9cole", 0), std::vector<KL_INT32>({0}));
  EXPECT_EQ(Matches(page.page(), u"\u00E9COLE", 0), std::vector<KL_INT32>({6}));
}

TEST_F(PageStreamSearchTest, RepeatedRectanglesAreSkipped) {
  // The same word drawn twice a fraction of a point apart with another
  // object between (so no duplicate test drops it): the second match has
  // the first one's rectangles.
  SearchPage page(Show("F1", "72", "700", "word") + Show("F1", "300", "700", "x") +
                  Show("F1", "72.3", "700", "word"));
  EXPECT_EQ(Matches(page.page(), u"word", 0).size(), 1u);
}

TEST_F(PageStreamSearchTest, ParsingUnderAPauseCheck) {
  std::string content;
  for (int i = 0; i < 300; ++i) {
    content += Show("F1", "72", std::to_string(760 - 2 * i), i % 50 == 7 ? "needle" : "hay");
  }
  SearchPage reference(content);
  const std::vector<KL_INT32> expected = Matches(reference.page(), u"needle", 0);
  ASSERT_EQ(expected.size(), 6u);

  SearchPage page(content, false);
  CountingPause pause;
  CPDF_PageStreamSearch search;
  EXPECT_EQ(search.StartSearch(page.page(), W(u"needle"), 0, 0, &pause),
            IPDF_PageStreamSearch::kToBeContinued);
  EXPECT_EQ(search.GetStatus(), IPDF_PageStreamSearch::kToBeContinued);
  EXPECT_EQ(search.GetStatus(), IPDF_PageStreamSearch::kToBeContinued);
  int steps = 1;
  while (search.Continue() == IPDF_PageStreamSearch::kToBeContinued) ++steps;
  EXPECT_GT(steps, 2);
  EXPECT_GE(pause.calls, steps - 1);
  std::vector<KL_INT32> found;
  for (KL_INT32 s = search.GetStatus(); s == IPDF_PageStreamSearch::kFound;
       s = search.SearchNext()) {
    found.push_back(search.GetMatchPosition());
  }
  EXPECT_EQ(found, expected);
}

}  // namespace
