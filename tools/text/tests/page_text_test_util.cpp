#include "tools/text/tests/page_text_test_util.h"

#include <algorithm>
#include <utility>

namespace page_text_test {

namespace {

bool IsVirtual(const CReader_PageText& text, int32_t index) {
  CKL_RectArray rects;
  return text.GetCharRects(index, 1, rects) == 0;
}

std::vector<std::pair<int32_t, int32_t>> Walk(const CReader_PageText& text, bool forward) {
  std::vector<std::pair<int32_t, int32_t>> steps;
  CReader_TextCaretPos caret;
  if (!(forward ? text.GetFirstCaret(caret) : text.GetLastCaret(caret))) return steps;
  const size_t limit = 2 * static_cast<size_t>(text.CountChars()) + 4;
  while (steps.size() < limit) {
    steps.push_back({caret.char_index, caret.leading});
    CReader_TextCaretPos next;
    const bool moved = forward ? text.MoveCaretNext(caret, next) : text.MoveCaretPrev(caret, next);
    if (!moved) {
      EXPECT_EQ(next.char_index, caret.char_index) << "a failed move leaves the caret";
      break;
    }
    caret = next;
  }
  return steps;
}

}  // namespace

void ExpectConsistentModel(const CReader_PageText& text, const std::string& label) {
  const int32_t count = text.CountChars();
  std::vector<int32_t> line_first(text.CountLines(), -1), line_last(text.CountLines(), -1);
  std::vector<std::pair<int32_t, int32_t>> expected;
  for (int32_t c = 0; c < count; ++c) {
    const int32_t line = text.GetLineIndex(c);
    ASSERT_GE(line, 0) << label << " char " << c;
    ASSERT_LT(line, text.CountLines()) << label << " char " << c;
    if (IsVirtual(text, c)) {
      EXPECT_EQ(U(text.GetText(c, 1)), u" ") << label << " virtual space " << c;
      continue;
    }
    EXPECT_EQ(text.TextIndexToCharIndex(text.CharIndexToTextIndex(c, true)), c)
        << label << " char " << c;
    if (line_first[line] < 0) line_first[line] = c;
    line_last[line] = c;
  }
  for (int32_t line = 0; line < text.CountLines(); ++line) {
    if (line_first[line] < 0) continue;
    EXPECT_EQ(U(text.GetText(line_first[line], line_last[line] - line_first[line] + 1)),
              U(text.GetLineText(line)))
        << label << " line " << line;
  }
  // The forward walk: every character's leading edge in order, and the
  // trailing edge where a line ends, a virtual space follows or the page
  // ends.
  for (int32_t c = 0; c < count; ++c) {
    if (IsVirtual(text, c)) continue;
    expected.push_back({c, 1});
    const int32_t line = text.GetLineIndex(c);
    if (c == count - 1 || c == line_last[line] || IsVirtual(text, c + 1))
      expected.push_back({c, 0});
  }
  const auto forward = Walk(text, true);
  EXPECT_EQ(forward, expected) << label;
  // Backwards the walk keeps trailing edges; it passes the same gaps
  // between characters in reverse.
  auto gaps = [](const std::vector<std::pair<int32_t, int32_t>>& steps) {
    std::vector<int32_t> out;
    for (const auto& [index, leading] : steps) out.push_back(leading ? index : index + 1);
    return out;
  };
  std::vector<int32_t> backward = gaps(Walk(text, false));
  std::reverse(backward.begin(), backward.end());
  EXPECT_EQ(backward, gaps(forward)) << label;
}

}  // namespace page_text_test
