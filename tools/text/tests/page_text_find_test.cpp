// Find in page text: the tolerant match forward and backward, whole words,
// case, ligatures and spaces, the steps of a find state and the context of
// a match, on generated pages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_textobject.h"
#include "tools/text/model/reader_textfind.h"
#include "tools/text/tests/page_text_test_util.h"

namespace page_text_find_test {

using page_text_test::Show;
using page_text_test::TextPage;
using page_text_test::TextPdf;
using page_text_test::U;

class PageTextFindTest : public font_test::FontSuite {};

struct Match {
  int32_t text_index;
  std::u16string text;
  int32_t rects;
};

struct StateCloser {
  CReader_PageText* text;
  void operator()(CReader_TextFindState* state) const { text->FindClose(state); }
};
using StatePtr = std::unique_ptr<CReader_TextFindState, StateCloser>;

StatePtr Start(CReader_PageText& text, const std::u16string& pattern, uint32_t flags) {
  CReader_TextSearchSpec spec;
  spec.pattern = CKL_WideString(pattern.c_str());
  spec.flags = flags;
  spec.x = -100;
  spec.y = -100;
  return StatePtr(text.FindStart(&spec), StateCloser{&text});
}

// Every match of the pattern, stepped from the start (or the end).
std::vector<Match> FindAll(CReader_PageText& text, const std::u16string& pattern,
                           uint32_t flags = 0, bool back = false) {
  std::vector<Match> out;
  StatePtr state = Start(text, pattern, flags);
  EXPECT_TRUE(state);
  if (!state) return out;
  if (back) {
    EXPECT_EQ(text.SetFindStartAtEnd(state.get()), text.GetTextLength() - 1);
  } else {
    text.SetFindStartAtBegin(state.get());
  }
  CReader_CharRange match{-1, -1};
  while (out.size() < 64 &&
         (back ? text.FindPrev(state.get(), match) : text.FindNext(state.get(), match))) {
    EXPECT_EQ(match.first, state->match_first);
    EXPECT_EQ(match.last, state->match_last);
    EXPECT_EQ(state->found, 1);
    out.push_back({state->match_text, U(text.GetText(match.first, match.last - match.first + 1)),
                   state->rects.GetSize()});
  }
  EXPECT_EQ(state->found, 0);
  EXPECT_EQ(state->match_text, -1);
  EXPECT_EQ(state->rects.GetSize(), 0);
  return out;
}

std::vector<std::u16string> Texts(const std::vector<Match>& matches) {
  std::vector<std::u16string> out;
  for (const Match& m : matches) out.push_back(m.text);
  return out;
}

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

TEST_F(PageTextFindTest, TolerantMatchesOnAGeneratedPage) {
  const std::string content = Show(72, 700, "This is an exam-") + Show(72, 684, "ple of two") +
                              Show(72, 668, "words across lines (word), word, words and sword.") +
                              Show(72, 652, "Portable PDF and pdf files with a b and c   d here.") +
                              Show(72, 636, "aaa then more") +
                              Show("F2", 12, 72, 620, "(A |ne day and a fine night)");
  TextPage page(TextPdf(content));
  ASSERT_TRUE(page.ok());
  CReader_PageText& text = page.text();
  const struct {
    const char16_t* pattern;
    uint32_t flags;
    std::vector<std::u16string> forward;
  } cases[] = {
      // A hyphen at a line end is passed over; the line break stands for a
      // space.
      {u"example", 0, {u"exam-ple"}},
      {u"two words", 0, {u"two\r\nwords"}},
      // Whole words meet punctuation, but not longer words.
      {u"word", kReaderFindWholeWords, {u"word", u"word"}},
      {u"word", 0, {u"word", u"word", u"word", u"word", u"word"}},  // also in words, sword
      // Ligatures in the pattern are expanded; the text's are already.
      {u"\xFB01ne", 0, {u"fine", u"fine"}},
      {u"fine", 0, {u"fine", u"fine"}},
      {u"PDF", 0, {u"PDF", u"pdf"}},
      {u"PDF", kReaderFindMatchCase, {u"PDF"}},
      {u"pdf", kReaderFindMatchCase | kReaderFindWholeWords, {u"pdf"}},
      // Spaces in the pattern collapse; extra spaces in the text are passed.
      {u"a  b", 0, {u"a b"}},
      {u"c d", 0, {u"c d"}},
      // Overlapping matches: each search starts one unit after the last.
      {u"aa", 0, {u"aa", u"aa"}},
      {u"  example  ", 0, {u"exam-ple"}},
      {u"zebra", 0, {}},
      {u"   ", 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.pattern) + " flags " + std::to_string(c.flags));
    EXPECT_EQ(Texts(FindAll(text, c.pattern, c.flags)), c.forward);
  }
  // Backward from the end: the same matches in reverse order, except that
  // the next search ends before the previous start (no overlap).
  EXPECT_EQ(Texts(FindAll(text, u"example", 0, true)), std::vector<std::u16string>{u"exam-ple"});
  EXPECT_EQ(Texts(FindAll(text, u"two words", 0, true)),
            std::vector<std::u16string>{u"two\r\nwords"});
  EXPECT_EQ(Texts(FindAll(text, u"word", kReaderFindWholeWords, true)),
            (std::vector<std::u16string>{u"word", u"word"}));
  EXPECT_EQ(Texts(FindAll(text, u"PDF", 0, true)), (std::vector<std::u16string>{u"pdf", u"PDF"}));
  EXPECT_EQ(Texts(FindAll(text, u"aa", 0, true)), std::vector<std::u16string>{u"aa"});
  // A match across the hyphenated line end covers a piece of each line.
  const std::vector<Match> example = FindAll(text, u"example");
  ASSERT_EQ(example.size(), 1u);
  EXPECT_EQ(example[0].rects, 2);
  EXPECT_EQ(example[0].text_index, 11);
}

// The matcher itself, on texts a page's runs do not give (they merge
// spaces): runs of spaces, line breaks and hyphens in both directions.
TEST(TolerantMatchTest, PassesOverSpacesLineBreaksAndHyphensBothWays) {
  const struct {
    const char16_t* pattern;
    const char16_t* text;
    int32_t first, last;  // -1 when not found
  } cases[] = {
      {u"c d", u"x c   d y", 2, 6},
      {u"c d", u"x c\r\nd y", 2, 5},
      {u"cd", u"x c-d y", 2, 4},
      {u"cd", u"x c--d y", -1, -1},  // only one hyphen is passed over
      {u"xcd", u"-----------xc-d", 11, 14},
      {u" cd ", u"(cd)", 0, 3},
      {u" cd ", u"acd ", -1, -1},
      {u" cd ", u"x\r\ncd\r\n", 2, 5},
      {u"ab", u"a", -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.pattern) + " in " + Narrow(c.text));
    const CKL_WideString pattern(c.pattern), text(c.text);
    int32_t first = -1, last = -1;
    const bool found = Reader_TolerantMatchForward(pattern, text, 0, first, last);
    EXPECT_EQ(found, c.first >= 0);
    if (found) {
      EXPECT_EQ(first, c.first);
      EXPECT_EQ(last, c.last);
    }
    int32_t back_first = -1, back_last = -1;
    const bool back_found =
        Reader_TolerantMatchBackward(pattern, text, text.GetLength() - 1, back_first, back_last);
    EXPECT_EQ(back_found, c.first >= 0);
    if (back_found) {
      EXPECT_EQ(back_first, c.first);
      EXPECT_EQ(back_last, c.last);
    }
  }
}

TEST_F(PageTextFindTest, WholeWordsFindTheFirstAndLastWordsOfThePageBothWays) {
  TextPage page(TextPdf(Show(72, 700, "night falls at night")));
  ASSERT_TRUE(page.ok());
  for (bool back : {false, true}) {
    SCOPED_TRACE(back ? "backward" : "forward");
    const std::vector<Match> found = FindAll(page.text(), u"night", kReaderFindWholeWords, back);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[back ? 1 : 0].text_index, 0);
    EXPECT_EQ(found[back ? 0 : 1].text_index, 15);
  }
}

TEST_F(PageTextFindTest, AFailedSearchLeavesTheStartAndClearsTheMatch) {
  TextPage page(TextPdf(Show(72, 700, "one word here") + Show(72, 684, "and word there")));
  ASSERT_TRUE(page.ok());
  CReader_PageText& text = page.text();
  StatePtr state = Start(text, u"word", 0);
  ASSERT_TRUE(state);
  CReader_CharRange match{-1, -1};
  ASSERT_TRUE(text.FindNext(state.get(), match));
  ASSERT_TRUE(text.FindNext(state.get(), match));
  const int32_t second = state->match_text;
  EXPECT_FALSE(text.FindNext(state.get(), match));
  EXPECT_EQ(state->start, second + 1);
  EXPECT_EQ(state->match_text, -1);
  EXPECT_EQ(state->match_first, -1);
  EXPECT_EQ(state->match_last, -1);
  EXPECT_EQ(state->rects.GetSize(), 0);
  EXPECT_TRUE(U(text.GetFindContext(state.get())).empty());
  // Again from the same start, and then backward from there.
  EXPECT_FALSE(text.FindNext(state.get(), match));
  EXPECT_EQ(state->start, second + 1);
  // Backward, a match ends before the start: the first "word".
  ASSERT_TRUE(text.FindPrev(state.get(), match));
  EXPECT_EQ(state->match_text, 4);
  // Null arguments.
  EXPECT_EQ(text.FindStart(nullptr), nullptr);
  EXPECT_FALSE(text.FindNext(nullptr, match));
  EXPECT_FALSE(text.FindPrev(nullptr, match));
  text.FindClose(nullptr);
}

TEST_F(PageTextFindTest, TheStartAtAPointIsTheTextIndexOfTheCharacterThere) {
  TextPage page(TextPdf(Show(72, 700, "first line") + Show(72, 684, "word and word")));
  ASSERT_TRUE(page.ok());
  CReader_PageText& text = page.text();
  // The second line's last "word": char index 19 behind one line break.
  const int32_t char_index = 19;
  ASSERT_EQ(U(text.GetText(char_index, 4)), u"word");
  float x = 0, y = 0;
  page_text_test::Centre(page_text_test::CharBox(text, char_index), x, y);
  CReader_TextSearchSpec spec;
  spec.pattern = u"word";
  spec.x = x;
  spec.y = y;
  StatePtr state(text.FindStart(&spec), StateCloser{&text});
  ASSERT_TRUE(state);
  EXPECT_EQ(state->start, char_index + 2);
  CReader_CharRange match{-1, -1};
  ASSERT_TRUE(text.FindNext(state.get(), match));
  EXPECT_EQ(match.first, char_index);
  EXPECT_EQ(match.last, char_index + 3);
  EXPECT_EQ(text.SetFindStartAtPoint(state.get(), -5, -5), 0);
  EXPECT_EQ(text.SetFindAnchorAtPoint(state.get(), x, y), char_index);
  EXPECT_EQ(state->anchor, char_index);
  EXPECT_EQ(state->start, 0);
}

TEST_F(PageTextFindTest, TheContextRunsFromTheMatchedWordAboutADozenWordsOnOneLine) {
  TextPage page(TextPdf(Show(72, 700,
                             "zero one two three four five six seven eight nine ten eleven twelve "
                             "thirteen fourteen fifteen sixteen") +
                        Show(72, 684, "next line")));
  ASSERT_TRUE(page.ok());
  CReader_PageText& text = page.text();
  StatePtr state = Start(text, u"our", 0);
  ASSERT_TRUE(state);
  CReader_CharRange match{-1, -1};
  ASSERT_TRUE(text.FindNext(state.get(), match));
  EXPECT_EQ(U(text.GetFindContext(state.get())),
            u"four five six seven eight nine ten eleven twelve thirteen fourteen fifteen");
  // Near the end of the page the context stops at the text's end, and the
  // line break is a space.
  ASSERT_TRUE(text.FindNext(state.get(), match));  // "fourteen"
  state.reset();
  state = Start(text, u"sixteen", 0);
  ASSERT_TRUE(text.FindNext(state.get(), match));
  EXPECT_EQ(U(text.GetFindContext(state.get())), u"sixteen next line");
}

TEST_F(PageTextFindTest, TheContextOfAMatchInAVeryLongWordStaysNearTheMatch) {
  // Every match of a page that is one long word would otherwise copy the
  // whole page as its context: the results of a full search grow with the
  // square of the word.
  const std::string word = std::string(3000, 'a') + "b" + std::string(3000, 'a');
  TextPage page(TextPdf(Show("F1", 0.05, 10, 400, "(" + word + ")") + Show(72, 300, "tail")));
  ASSERT_TRUE(page.ok());
  CReader_PageText& text = page.text();
  ASSERT_EQ(text.GetTextLength(), 6001 + 2 + 4);
  StatePtr state = Start(text, u"b", 0);
  ASSERT_TRUE(state);
  CReader_CharRange match{-1, -1};
  ASSERT_TRUE(text.FindNext(state.get(), match));
  ASSERT_EQ(state->match_text, 3000);
  const std::u16string context = U(text.GetFindContext(state.get()));
  EXPECT_NE(context.find(u"aab"), std::u16string::npos);
  EXPECT_LE(context.size(), 1000u);
  EXPECT_GE(context.size(), 200u);
}

// A find state keeps what it compares between its steps; a change of the
// page text, of its pattern or of its options in between is searched anew.
TEST_F(PageTextFindTest, AStateKeptAcrossChangesSearchesWhatIsThereNow) {
  TextPage page(TextPdf(Show(72, 700, "Alpha beta") + Show(72, 684, "gamma alpha")));
  ASSERT_TRUE(page.ok());
  CReader_PageText& text = page.text();
  std::vector<CPDF_TextObject*> objects;
  KL_POSITION position = page.page()->GetFirstObjectPosition();
  while (position) {
    CPDF_PageObject* object = page.page()->GetNextObject(position);
    if (object->GetType() == CPDF_PageObject::kText)
      objects.push_back(static_cast<CPDF_TextObject*>(object));
  }
  ASSERT_EQ(objects.size(), 2u);
  StatePtr state = Start(text, u"alpha", 0);
  ASSERT_TRUE(state);
  text.SetFindStartAtBegin(state.get());
  CReader_CharRange match{-1, -1};
  ASSERT_TRUE(text.FindNext(state.get(), match));
  EXPECT_EQ(state->match_text, 0);
  EXPECT_EQ(U(text.GetFindContext(state.get())), u"Alpha beta gamma alpha");
  // The first line goes: the next step searches the one line left, from
  // the unit after the last match.
  ASSERT_TRUE(text.RemoveTextObject(objects[0]));
  ASSERT_TRUE(text.FindNext(state.get(), match));
  EXPECT_EQ(state->match_text, 6);
  EXPECT_EQ(U(text.GetFindContext(state.get())), u"alpha");
  // Case and pattern set on the state between steps count.
  ASSERT_TRUE(text.Reload());
  text.SetFindStartAtBegin(state.get());
  state->match_text = -1;
  state->match_case = 1;
  ASSERT_TRUE(text.FindNext(state.get(), match));
  EXPECT_EQ(state->match_text, 18) << "the capital A no longer matches";
  state->pattern = CKL_WideString(u"beta");
  state->match_text = -1;
  text.SetFindStartAtBegin(state.get());
  ASSERT_TRUE(text.FindNext(state.get(), match));
  EXPECT_EQ(state->match_text, 6);
  state->whole_words = 1;
  state->pattern = CKL_WideString(u"alph");
  state->match_text = -1;
  text.SetFindStartAtBegin(state.get());
  EXPECT_FALSE(text.FindNext(state.get(), match));
}

TEST_F(PageTextFindTest, AnEmptyPageFindsNothing) {
  TextPage page(TextPdf(""));
  ASSERT_TRUE(page.ok());
  EXPECT_TRUE(FindAll(page.text(), u"a").empty());
  EXPECT_TRUE(FindAll(page.text(), u"a", 0, true).empty());
}

}  // namespace page_text_find_test
