// Invariants of a laid-out variable text, shared by the property tests and
// the long-text tests.
#ifndef PDF_INTERACTIVE_TESTS_VARTEXT_TEST_CHECKS_H_
#define PDF_INTERACTIVE_TESTS_VARTEXT_TEST_CHECKS_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "pdf/interactive/cpdf_variabletext.h"
#include "pdf/interactive/cpdf_variabletextiterator.h"
#include "pdf/interactive/ipdf_variabletextprovider.h"
#include "pdf/interactive/pdf_textbreak.h"
#include "pdf/interactive/tests/vartext_test_util.h"

namespace vartext_test {

struct Settings {
  CKL_FloatRect rect;
  int alignment = 0;
  float line_spacing = 0;
  float char_spacing = 0;
  int scale = 100;
  float font_size = 10;
  bool multi_line = true;
  int comb = 0;
  int max_chars = 0;
};

inline void Apply(CPDF_VariableText& vt, IPDF_VariableTextProvider& provider, const Settings& s) {
  vt.SetProvider(&provider);
  vt.SetLayoutRect(s.rect);
  vt.SetAlignment(s.alignment);
  vt.SetLineSpacing(s.line_spacing);
  vt.SetCharSpacing(s.char_spacing);
  vt.SetHorizontalScale(s.scale);
  vt.SetFontSize(s.font_size);
  vt.SetMultiLine(s.multi_line);
  vt.SetWordWrap(s.multi_line);
  vt.SetCombCells(s.comb);
  vt.SetMaxChars(s.max_chars);
  vt.Initialize();
}

inline float AlignmentOffset(int alignment, float available, float width) {
  if (alignment == PDFVT_ALIGN_CENTER) return (available - width) / 2;
  if (alignment == PDFVT_ALIGN_RIGHT) return available - width;
  return 0;
}

inline void CheckLayout(CPDF_VariableText& vt, const Settings& s) {
  const std::vector<VarTextLine> lines = ReadLines(vt);
  const float available = std::max(0.0f, s.rect.right - s.rect.left);
  const bool wraps = s.multi_line && available > 0;
  for (size_t l = 0; l < lines.size(); ++l) {
    const VarTextLine& line = lines[l];
    SCOPED_TRACE(testing::Message() << "line " << l);
    if (s.comb > 0) continue;
    if (wraps) {
      EXPECT_TRUE(line.record.width <= available + 1e-3f || line.chars.size() == 1);
    }
    EXPECT_NEAR(line.record.position.x - s.rect.left,
                AlignmentOffset(s.alignment, available, line.record.width), 1e-3f);
    if (!line.chars.empty()) {
      EXPECT_NEAR(line.chars[0].position.x, line.record.position.x, 1e-3f);
      EXPECT_EQ(line.chars[0].position.y, line.record.position.y);
    }
    if (l > 0) {
      const CPDF_TextLineRecord& prev = lines[l - 1].record;
      EXPECT_NEAR(prev.position.y - line.record.position.y,
                  s.line_spacing + line.record.ascent - prev.descent, 1e-3f);
    }
    // A line inside a section ends where the rule allows a break, before an
    // opening bracket, or because the next character would overflow.
    const bool same_section =
        l + 1 < lines.size() && line.record.place.section == lines[l + 1].record.place.section;
    if (wraps && same_section) {
      ASSERT_FALSE(line.chars.empty());
      ASSERT_FALSE(lines[l + 1].chars.empty());
      const char16_t before = line.text.back();
      const CPDF_TextChar& next = lines[l + 1].chars[0];
      const bool allowed = PDF_IsTextBreakAllowed(before, next.character) ||
                           (PDF_GetTextCharClasses(next.character) & PDFVT_CLASS_OPEN_BRACKET) ||
                           line.record.width + next.width > available || line.chars.size() == 1;
      EXPECT_TRUE(allowed) << std::hex << int(before) << " " << int(next.character);
    }
  }
}

inline void CheckPlaces(CPDF_VariableText& vt, const Settings& s) {
  const int count = vt.GetCharCount();
  for (int i = 0; i <= count; ++i) ASSERT_EQ(vt.PlaceToIndex(vt.IndexToPlace(i)), i);

  // The walk visits every index once, plus the start of every wrapped line
  // (the same caret index as the end of the line before).
  int wrapped = 0;
  const std::vector<VarTextLine> lines = ReadLines(vt);
  for (const VarTextLine& line : lines) wrapped += line.record.place.line > 0 ? 1 : 0;
  std::vector<CPDF_TextPlace> walk = {vt.GetBeginPlace()};
  while (walk.back() != vt.GetEndPlace()) {
    const CPDF_TextPlace next = vt.GetNextPlace(walk.back());
    ASSERT_GT(next, walk.back());
    const int step = vt.PlaceToIndex(next) - vt.PlaceToIndex(walk.back());
    ASSERT_TRUE(step == 1 || (step == 0 && next.char_index == -1 && next.line > 0));
    walk.push_back(next);
    ASSERT_LE(walk.size(), static_cast<size_t>(count + wrapped + 1));
  }
  EXPECT_EQ(walk.size(), static_cast<size_t>(count + wrapped + 1));
  for (size_t i = walk.size() - 1; i > 0; --i) ASSERT_EQ(vt.GetPrevPlace(walk[i]), walk[i - 1]);

  if (s.comb > 0) return;
  for (const VarTextLine& line : lines) {
    for (const CPDF_TextChar& ch : line.chars) {
      const CKL_PointF point{ch.position.x + ch.width / 2 + 0.01f, ch.position.y};
      ASSERT_EQ(vt.PlaceFromPoint(point), ch.place);
    }
  }
}

}  // namespace vartext_test

#endif  // PDF_INTERACTIVE_TESTS_VARTEXT_TEST_CHECKS_H_
