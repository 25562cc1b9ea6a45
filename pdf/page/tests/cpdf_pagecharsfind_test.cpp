#include "pdf/page/cpdf_pagecharsfind.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "pdf/page/tests/text_search_test_util.h"

namespace {

using text_search_test::SearchPage;
using text_search_test::Show;
using text_search_test::U;
using text_search_test::W;

class PageCharsFindTest : public font_test::FontSuite {};

// Every match of a forward search as (page text of the match, first record,
// record count).
struct Match {
  std::u16string text;
  KL_INT32 start;
  KL_INT32 count;
  bool operator==(const Match&) const = default;
};

std::vector<Match> FindAll(CPDF_PageChars* chars, const std::u16string& what, KL_INT32 flags,
                           bool backwards = false) {
  auto find = CPDF_PageCharsFind::Create(chars);
  std::vector<Match> matches;
  if (!find->FindFirst(W(what), flags, backwards ? -1 : 0)) return matches;
  while (backwards ? find->FindPrevious() : find->FindNext()) {
    const KL_INT32 start = find->GetMatchStart();
    const KL_INT32 count = find->GetMatchCount();
    matches.push_back({U(chars->GetText(start, count)), start, count});
    if (matches.size() > 100) break;
  }
  return matches;
}

std::vector<std::u16string> Texts(const std::vector<Match>& matches) {
  std::vector<std::u16string> texts;
  for (const Match& m : matches) texts.push_back(m.text);
  return texts;
}

using Texts_ = std::vector<std::u16string>;

TEST_F(PageCharsFindTest, SplittingTheSearchString) {
  const std::vector<std::pair<std::u16string, Texts_>> cases = {
      {u"one", {u"one"}},
      {u"one  two", {u"one", u"two"}},
      {u" one", {u"", u"one"}},
      {u"one ", {u"one", u""}},
      {u"  ", {u"  "}},  // only spaces: one word as it stands
      {u"\u4E2D\u6587", {u"\u4E2D", u"\u6587"}},
      {u"ab\u4E2Dcd", {u"ab", u"\u4E2D", u"cd"}},
      {u"don\u2019t", {u"don\u2019t"}},      // inside a word U+2019 does not split
      {u"\u2019t", {u"\u2019", u"t"}},       // at the start it does
      {u"\u0430\u0431", {u"\u0430\u0431"}},  // Cyrillic forms words
  };
  for (const auto& [text, words] : cases) {
    std::vector<std::u16string> got;
    for (const CKL_WideString& w : CPDF_PageCharsFind::SplitFindText(W(text))) got.push_back(U(w));
    EXPECT_EQ(got, words);
  }
}

TEST_F(PageCharsFindTest, WholeWordTest) {
  const std::vector<std::pair<std::u16string, bool>> cases = {
      {u"(art)", true},      {u"cart ", false}, {u"_art", false}, {u"art_", false},
      {u"\uFB01art", false}, {u"[art", false},  {u"`art", false}, {u"art.", true},
      {u"7123", false},      {u"1237", false},  {u"-123-", true}, {u"a123b", false},
  };
  for (const auto& [text, whole] : cases) {
    const CKL_WideString w = W(text);
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    const std::u16string word = text.find(u"art") != std::u16string::npos ? u"art" : u"123";
    const auto at = static_cast<KL_INT32>(text.find(word));
    EXPECT_EQ(CPDF_PageCharsFind::IsWholeWord(w, at, at + static_cast<KL_INT32>(word.size()) - 1),
              whole);
  }
  // One character above U+00FF is a word whatever surrounds it.
  EXPECT_TRUE(CPDF_PageCharsFind::IsWholeWord(W(u"a\u4E2Db"), 1, 1));
  EXPECT_FALSE(CPDF_PageCharsFind::IsWholeWord(W(u"abc"), 2, 1));
}

TEST_F(PageCharsFindTest, PhrasesAcrossLinesAndSpaces) {
  // "\xA0" is a no-break space in F2: with the space after it the page
  // text has two white-space characters in a row.
  SearchPage page(Show("F1", "72", "700", "hello big") + Show("F1", "72", "686", "world end") +
                  Show("F2", "72", "600", "foo\xA0 bar"));
  ASSERT_EQ(U(page.chars()->GetText(0, -1)), u"hello big\r\nworld end\r\nfoo\u00A0 bar");
  const std::vector<Match> across = FindAll(page.chars(), u"big world", 0);
  ASSERT_EQ(across.size(), 1u);
  EXPECT_EQ(across[0], (Match{u"big\r\nworld", 6, 10}));
  EXPECT_EQ(Texts(FindAll(page.chars(), u"foo bar", 0)), Texts_({u"foo\u00A0 bar"}));
  EXPECT_EQ(Texts(FindAll(page.chars(), u"big  world  end", 0)), Texts_({u"big\r\nworld end"}));
  // The words must follow each other with nothing but white space between.
  EXPECT_TRUE(FindAll(page.chars(), u"hello world", 0).empty());
  // Match rectangles: one per line part, together covering the words.
  auto find = CPDF_PageCharsFind::Create(page.chars());
  ASSERT_TRUE(find->FindFirst(W(u"big world"), 0, 0));
  ASSERT_TRUE(find->FindNext());
  CKL_RectArray rects;
  find->GetMatchRects(rects);
  ASSERT_GE(rects.GetSize(), 2);
  EXPECT_GT(rects[0].top, rects[rects.GetSize() - 1].top);
}

TEST_F(PageCharsFindTest, CaseAndWholeWords) {
  SearchPage page(
      Show("F2", "72", "700", "art cartoon _art |art art| Art 1234 51234 123 ~} ~ } art"));
  CPDF_PageChars* chars = page.chars();
  EXPECT_EQ(FindAll(chars, u"art", 0).size(), 7u);
  EXPECT_EQ(FindAll(chars, u"art", 1).size(), 6u);
  EXPECT_EQ(Texts(FindAll(chars, u"ART", 1)), Texts_({}));
  // Whole words: not inside a word, not next to "_" or the ligature.
  const std::vector<Match> whole = FindAll(chars, u"art", 2);
  ASSERT_EQ(whole.size(), 3u);
  EXPECT_EQ(whole[0].start, 0);
  EXPECT_EQ(whole[1].text, u"Art");
  EXPECT_EQ(Texts(FindAll(chars, u"123", 2)), Texts_({u"123"}));
  EXPECT_EQ(FindAll(chars, u"123", 0).size(), 3u);
  // Two CJK characters are two words that may touch; one is a whole word.
  EXPECT_EQ(Texts(FindAll(chars, u"\u4E2D\u6587", 0)), Texts_({u"\u4E2D\u6587", u"\u4E2D \u6587"}));
  EXPECT_EQ(FindAll(chars, u"\u4E2D", 2).size(), 2u);

  // Switching between case-insensitive and case-sensitive fetches the page
  // text again.
  auto find = CPDF_PageCharsFind::Create(chars);
  ASSERT_TRUE(find->FindFirst(W(u"ART"), 0, 0));
  EXPECT_TRUE(find->FindNext());
  ASSERT_TRUE(find->FindFirst(W(u"Art"), 1, 0));
  ASSERT_TRUE(find->FindNext());
  EXPECT_EQ(U(chars->GetText(find->GetMatchStart(), find->GetMatchCount())), u"Art");
  EXPECT_FALSE(find->FindNext());
}

TEST_F(PageCharsFindTest, LeadingAndTrailingSpaces) {
  SearchPage page(Show("F1", "72", "700", "xart art artx"));
  // A leading space: only after white space, the space included.
  EXPECT_EQ(Texts(FindAll(page.chars(), u" art", 0)), Texts_({u" art", u" art"}));
  EXPECT_EQ(FindAll(page.chars(), u" art", 0)[0].start, 4);
  // A trailing space takes one white-space character after the word.
  EXPECT_EQ(Texts(FindAll(page.chars(), u"art ", 0)), Texts_({u"art ", u"art "}));
  const std::vector<Match> trailing = FindAll(page.chars(), u"art ", 0);
  EXPECT_EQ(trailing[0].start, 1);
  EXPECT_EQ(trailing[1].start, 5);
  // Only spaces: looked for as they are.
  EXPECT_EQ(FindAll(page.chars(), u" ", 0).size(), 2u);
}

TEST_F(PageCharsFindTest, ForwardBackwardAndTheEnds) {
  SearchPage page(Show("F1", "72", "700", "one two one three one"));
  const std::vector<Match> forward = FindAll(page.chars(), u"one", 0);
  ASSERT_EQ(forward.size(), 3u);
  EXPECT_EQ(forward[2].start, 18);
  std::vector<Match> backward = FindAll(page.chars(), u"one", 0, true);
  ASSERT_EQ(backward.size(), 3u);
  EXPECT_EQ(backward[0].start, 18);
  EXPECT_EQ(backward[2].start, 0);

  auto find = CPDF_PageCharsFind::Create(page.chars());
  ASSERT_TRUE(find->FindFirst(W(u"one"), 0, 0));
  ASSERT_TRUE(find->FindNext());
  EXPECT_FALSE(find->FindPrevious());  // nothing before the first
  ASSERT_TRUE(find->FindFirst(W(u"one"), 0, 0));
  while (find->FindNext()) {
  }
  EXPECT_FALSE(find->IsFound());
  EXPECT_FALSE(find->FindNext());  // nothing after the last
  CKL_RectArray rects;
  find->GetMatchRects(rects);
  EXPECT_EQ(rects.GetSize(), 0);
}

TEST_F(PageCharsFindTest, NothingToSearch) {
  EXPECT_EQ(CPDF_PageCharsFind::Create(nullptr), nullptr);
  SearchPage empty("");
  auto find = CPDF_PageCharsFind::Create(empty.chars());
  EXPECT_TRUE(find->FindFirst(W(u"x"), 0, 0));
  EXPECT_FALSE(find->FindNext());
  EXPECT_FALSE(find->FindPrevious());
  SearchPage page(Show("F1", "72", "700", "text"));
  auto text = CPDF_PageCharsFind::Create(page.chars());
  EXPECT_FALSE(text->FindFirst(W(u""), 0, 0));
  EXPECT_FALSE(text->FindNext());
}

}  // namespace
