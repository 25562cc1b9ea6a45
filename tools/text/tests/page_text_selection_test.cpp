// The page text selection: its ranges, the added and removed change lists,
// rectangles, text and the first caret.
#include "tools/text/model/creader_pagetextselection.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tools/text/tests/page_text_test_util.h"

namespace page_text_selection_test {

using page_text_test::Show;
using page_text_test::TextPage;
using page_text_test::TextPdf;
using page_text_test::U;

using Ranges = std::vector<std::pair<int32_t, int32_t>>;

Ranges List(const CReader_CharRangeArray& ranges) {
  Ranges out;
  for (int32_t i = 0; i < ranges.GetSize(); ++i) out.push_back({ranges[i].first, ranges[i].last});
  return out;
}

class PageTextSelectionTest : public font_test::FontSuite {
 protected:
  // Three lines of 16, 17 and 15 characters.
  std::string ThreeLines() {
    return TextPdf(Show(72, 700, "the first line x") + Show(72, 684, "the second line y") +
                   Show(72, 668, "the third one z"));
  }
};

TEST_F(PageTextSelectionTest, SetRangeReportsTheDifferenceOfTheOldAndNewRange) {
  TextPage page(ThreeLines());
  ASSERT_TRUE(page.ok());
  const struct {
    std::pair<int32_t, int32_t> before, after;
    Ranges removed, added;
  } cases[] = {
      {{2, 7}, {5, 9}, {{2, 4}}, {{8, 9}}},
      {{5, 9}, {2, 7}, {{8, 9}}, {{2, 4}}},
      {{2, 4}, {8, 9}, {{2, 4}}, {{8, 9}}},
      {{2, 9}, {4, 6}, {{2, 3}, {7, 9}}, {}},
      {{4, 6}, {2, 9}, {}, {{2, 3}, {7, 9}}},
      {{3, 5}, {3, 5}, {}, {}},
      // first > last, or past the end: the selection is cleared.
      {{2, 7}, {7, 2}, {{2, 7}}, {}},
      {{2, 7}, {-1, 3}, {{2, 7}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.before.first) + "," + std::to_string(c.before.second) + " to " +
                 std::to_string(c.after.first) + "," + std::to_string(c.after.second));
    CReader_PageTextSelection selection(&page.text());
    selection.SetRange(c.before.first, c.before.second);
    EXPECT_EQ(List(selection.GetAddedRanges()), (Ranges{c.before}));
    EXPECT_TRUE(List(selection.GetRemovedRanges()).empty());
    selection.SetRange(c.after.first, c.after.second);
    EXPECT_EQ(List(selection.GetRemovedRanges()), c.removed);
    EXPECT_EQ(List(selection.GetAddedRanges()), c.added);
  }
  // The last index may be CountChars itself; the queries clamp it.
  CReader_PageTextSelection selection(&page.text());
  const int32_t count = page.text().CountChars();
  selection.SetRange(count - 2, count);
  EXPECT_EQ(List(selection.GetSelectedRanges()), (Ranges{{count - 2, count}}));
  EXPECT_EQ(U(selection.GetText()), u" z");
  selection.SetRange(count - 2, count + 1);
  EXPECT_FALSE(selection.HasSelection());
}

TEST_F(PageTextSelectionTest, RectangleSelectionThenSetRangeRemovesEveryOldLine) {
  TextPage page(ThreeLines());
  ASSERT_TRUE(page.ok());
  CReader_PageText& text = page.text();
  CReader_PageTextSelection selection(&text);
  // Over the second to sixth letters of all three lines.
  const CKL_FloatRect first_box = page_text_test::CharBox(text, 1);
  const CKL_FloatRect last_box = page_text_test::CharBox(text, 5);
  const CKL_FloatRect rect(first_box.left + 1, last_box.right - 1, 660, 710);
  selection.SelectRect(rect);
  const Ranges lines = List(selection.GetSelectedRanges());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines, List(selection.GetAddedRanges()));
  EXPECT_EQ(lines[0], std::make_pair(1, 5));
  CKL_RectArray rects;
  EXPECT_EQ(selection.GetRects(rects), 3);
  std::u16string joined;
  for (const auto& [first, last] : lines)
    joined += (joined.empty() ? u"" : u"\r\n") + U(text.GetText(first, last - first + 1));
  EXPECT_EQ(U(selection.GetText()), joined);
  EXPECT_EQ(joined.substr(0, 7), u"he fi\r\n");
  // A Shift+arrow after the rectangle: one range from the first line's
  // start; the second and third lines are no longer selected.
  selection.ClearChanges();
  selection.SetRange(1, 3);
  EXPECT_EQ(List(selection.GetSelectedRanges()), (Ranges{{1, 3}}));
  EXPECT_EQ(List(selection.GetRemovedRanges()), (Ranges{{4, 5}, lines[1], lines[2]}));
  EXPECT_TRUE(List(selection.GetAddedRanges()).empty());
  EXPECT_EQ(selection.GetRemovedRects(rects), 3);
  // A narrower rectangle over the first line only: the first line's
  // difference, the other lines removed whole.
  selection.SelectRect(rect);
  selection.ClearChanges();
  CKL_FloatRect narrow = rect;
  narrow.bottom = 699;
  narrow.right = page_text_test::CharBox(text, 3).right - 1;
  selection.SelectRect(narrow);
  EXPECT_EQ(List(selection.GetSelectedRanges()), (Ranges{{1, 3}}));
  EXPECT_EQ(List(selection.GetRemovedRanges()), (Ranges{{4, 5}, lines[1], lines[2]}));
  // A rectangle over nothing removes everything.
  selection.SelectRect(CKL_FloatRect(0, 10, 0, 10));
  EXPECT_FALSE(selection.HasSelection());
  EXPECT_EQ(List(selection.GetRemovedRanges()), (Ranges{{1, 3}}));
}

TEST_F(PageTextSelectionTest, SelectAllTextCaretAndClearing) {
  TextPage page(ThreeLines());
  ASSERT_TRUE(page.ok());
  CReader_PageText& text = page.text();
  CReader_PageTextSelection selection(&text);
  CReader_TextCaretPos caret;
  caret.char_index = 7;
  EXPECT_FALSE(selection.GetFirstCaret(caret));
  EXPECT_EQ(caret.char_index, -1);
  selection.SetRange(2, 5);
  selection.SelectAll();
  EXPECT_EQ(List(selection.GetRemovedRanges()), (Ranges{{2, 5}}));
  EXPECT_EQ(List(selection.GetSelectedRanges()), (Ranges{{0, text.CountChars() - 1}}));
  EXPECT_EQ(selection.GetText(), text.GetAllText());
  ASSERT_TRUE(selection.GetFirstCaret(caret));
  EXPECT_EQ(caret.char_index, 0);
  EXPECT_EQ(caret.leading, 1);
  CReader_QuadArray quads;
  EXPECT_EQ(selection.GetQuads(quads), 3);
  selection.ClearSelection();
  EXPECT_FALSE(selection.HasSelection());
  EXPECT_EQ(List(selection.GetRemovedRanges()), (Ranges{{0, text.CountChars() - 1}}));
  EXPECT_TRUE(List(selection.GetAddedRanges()).empty());
  selection.SetRange(1, 2);
  selection.Reset();
  EXPECT_FALSE(selection.HasSelection());
  EXPECT_TRUE(List(selection.GetAddedRanges()).empty());
  EXPECT_EQ(selection.SetPageText(nullptr), &text);
}

TEST_F(PageTextSelectionTest, SelectAllOfAnEmptyPageIsTheEmptyRange) {
  TextPage page(TextPdf(""));
  ASSERT_TRUE(page.ok());
  CReader_PageTextSelection selection(&page.text());
  selection.SelectAll();
  EXPECT_TRUE(selection.HasSelection());
  EXPECT_EQ(List(selection.GetSelectedRanges()), (Ranges{{0, -1}}));
  CKL_RectArray rects;
  EXPECT_EQ(selection.GetRects(rects), 0);
  EXPECT_EQ(selection.GetAddedRects(rects), 0);
  EXPECT_TRUE(U(selection.GetText()).empty());
  CReader_TextCaretPos caret;
  EXPECT_FALSE(selection.GetFirstCaret(caret));
}

}  // namespace page_text_selection_test
