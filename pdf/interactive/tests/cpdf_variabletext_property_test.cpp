// Invariants of layout, places and editing over generated texts, settings
// and edit scripts, checked against plain string models.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "pdf/interactive/cpdf_variabletext.h"
#include "pdf/interactive/cpdf_variabletextiterator.h"
#include "pdf/interactive/pdf_textbreak.h"
#include "pdf/interactive/tests/vartext_test_provider.h"
#include "pdf/interactive/tests/vartext_test_util.h"

namespace {

const std::u16string kPools[] = {
    u"abcdefghijklmnopqrstuvwxyzABCXYZ\u00e9",
    u"0123456789",
    u"    \u3000",
    u"([{\u300c)]}\u300d",
    u"!,.;:?'\"-/\u3001\u3002",
    u"$\u20ac\u00a3\u00a5\u2116",
    u"\u65e5\u672c\u8a9e\u6f22\u5b57\u3042\u30ab\uac00",
    u"\r\n\t",
};

std::u16string RandomText(std::mt19937& rng, int max_length) {
  std::uniform_int_distribution<int> length(0, max_length);
  std::uniform_int_distribution<int> pool(0, static_cast<int>(std::size(kPools)) - 1);
  std::u16string text;
  const int n = length(rng);
  for (int i = 0; i < n; ++i) {
    const std::u16string& chars = kPools[pool(rng)];
    text.push_back(chars[std::uniform_int_distribution<size_t>(0, chars.size() - 1)(rng)]);
  }
  return text;
}

bool IsLineEnd(char16_t c) { return c == u'\r' || c == u'\n'; }

// What SetText keeps of text, sections joined by "\n".
std::u16string ModelSetText(const std::u16string& text, bool multi_line, int max_chars, int comb) {
  std::u16string model;
  int consumed = 0;
  for (size_t i = 0; i < text.size(); ++i, ++consumed) {
    if ((max_chars > 0 && consumed >= max_chars) || (comb > 0 && consumed >= comb)) break;
    const char16_t c = text[i];
    if (IsLineEnd(c)) {
      if (!multi_line) continue;
      if (i + 1 < text.size() && IsLineEnd(text[i + 1]) && text[i + 1] != c) ++i;
      model.push_back(u'\n');
    } else {
      model.push_back(c == u'\t' ? u' ' : c);
    }
  }
  return model;
}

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

Settings RandomSettings(std::mt19937& rng) {
  auto uniform = [&](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
  };
  auto chance = [&](double p) { return std::bernoulli_distribution(p)(rng); };
  Settings s;
  const float left = uniform(-50, 50);
  const float bottom = uniform(-50, 50);
  const float width = chance(0.05) ? 0 : (chance(0.2) ? uniform(1, 10) : uniform(10, 200));
  s.rect = CKL_FloatRect(left, left + width, bottom, bottom + uniform(10, 300));
  s.alignment = std::uniform_int_distribution<int>(0, 3)(rng);
  s.line_spacing = chance(0.5) ? 0 : uniform(0, 5);
  s.char_spacing = chance(0.5) ? 0 : uniform(0, 2);
  s.scale = std::uniform_int_distribution<int>(50, 200)(rng);
  s.font_size = uniform(5, 20);
  s.multi_line = chance(0.7);
  if (!s.multi_line && chance(0.3)) s.comb = std::uniform_int_distribution<int>(1, 12)(rng);
  if (chance(0.2)) s.max_chars = std::uniform_int_distribution<int>(1, 50)(rng);
  return s;
}

void Apply(CPDF_VariableText& vt, VarTextTestProvider& provider, const Settings& s) {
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

float AlignmentOffset(int alignment, float available, float width) {
  if (alignment == PDFVT_ALIGN_CENTER) return (available - width) / 2;
  if (alignment == PDFVT_ALIGN_RIGHT) return available - width;
  return 0;
}

void CheckLayout(CPDF_VariableText& vt, const Settings& s) {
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

void CheckPlaces(CPDF_VariableText& vt, const Settings& s) {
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

TEST(VarTextPropertyTest, LayoutAndPlaceInvariants) {
  std::mt19937 rng(20261217);
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    VarTextTestProvider provider;
    CPDF_VariableText vt;
    const Settings s = RandomSettings(rng);
    Apply(vt, provider, s);
    const std::u16string text = RandomText(rng, 120);
    vt.SetText(View(text), 0, nullptr, nullptr);
    vt.LayoutAll();
    ASSERT_EQ(ReadText(vt), ModelSetText(text, s.multi_line, s.max_chars, s.comb));
    CheckLayout(vt, s);
    CheckPlaces(vt, s);
    if (HasFatalFailure()) return;
  }
}

// Every character and line position, for comparing two layouts.
std::vector<float> Snapshot(CPDF_VariableText& vt) {
  std::vector<float> values;
  for (const VarTextLine& line : ReadLines(vt)) {
    values.insert(values.end(), {line.record.position.x, line.record.position.y, line.record.width,
                                 line.record.ascent, line.record.descent});
    for (const CPDF_TextChar& ch : line.chars)
      values.insert(values.end(), {ch.position.x, ch.position.y, ch.width});
  }
  const CKL_FloatRect content = vt.GetContentRect();
  values.insert(values.end(), {content.left, content.right, content.bottom, content.top});
  return values;
}

// The engine's edits replayed on a string; "\n" stands for a section break.
struct Model {
  std::u16string text;
  bool multi_line = true;
  int max_chars = 0;

  bool Full() const { return max_chars > 0 && static_cast<int>(text.size()) >= max_chars; }
  bool InsertChar(size_t at, char16_t c) {
    if (Full()) return false;
    text.insert(at, 1, c);
    return true;
  }
  bool InsertBreak(size_t at) { return multi_line && InsertChar(at, u'\n'); }
  void InsertText(size_t at, const std::u16string& input) {
    for (size_t i = 0; i < input.size(); ++i) {
      const char16_t c = input[i];
      bool inserted;
      if (IsLineEnd(c)) {
        if (!multi_line) break;
        if (i + 1 < input.size() && IsLineEnd(input[i + 1]) && input[i + 1] != c) ++i;
        inserted = InsertBreak(at);
      } else {
        inserted = InsertChar(at, c == u'\t' ? u' ' : c);
      }
      if (!inserted) break;
      ++at;
    }
  }
};

TEST(VarTextPropertyTest, EditScriptsMatchAStringModel) {
  std::mt19937 rng(61);
  for (int script = 0; script < 150; ++script) {
    SCOPED_TRACE(testing::Message() << "script " << script);
    VarTextTestProvider provider;
    CPDF_VariableText vt;
    Settings s = RandomSettings(rng);
    s.comb = 0;
    Apply(vt, provider, s);
    Model model;
    model.multi_line = s.multi_line;
    model.max_chars = s.max_chars;
    const std::u16string initial = RandomText(rng, 40);
    vt.SetText(View(initial), 0, nullptr, nullptr);
    model.text = ModelSetText(initial, s.multi_line, s.max_chars, 0);
    vt.LayoutAll();
    for (int step = 0; step < 40; ++step) {
      SCOPED_TRACE(testing::Message() << "step " << step << " text " << model.text.size());
      const int count = vt.GetCharCount();
      ASSERT_EQ(count, static_cast<int>(model.text.size()));
      std::uniform_int_distribution<int> index(0, count);
      const int at = index(rng);
      const CPDF_TextPlace place = vt.IndexToPlace(at);
      CPDF_TextRange changed(place, place);
      switch (std::uniform_int_distribution<int>(0, 5)(rng)) {
        case 0: {
          const std::u16string one = RandomText(rng, 1);
          if (one.empty() || IsLineEnd(one[0]) || one[0] == u'\t') break;
          changed.Set(place, vt.InsertChar(place, one[0], 0, nullptr));
          model.InsertChar(at, one[0]);
          break;
        }
        case 1:
          changed.Set(place, vt.InsertBreak(place, nullptr, nullptr));
          model.InsertBreak(at);
          break;
        case 2: {
          const std::u16string input = RandomText(rng, 12);
          changed.Set(place, vt.InsertText(place, View(input), 0, nullptr, nullptr));
          model.InsertText(at, input);
          break;
        }
        case 3:
          vt.DeleteForward(place);
          if (at < count) model.text.erase(at, 1);
          break;
        case 4: {
          const CPDF_TextPlace prev = vt.DeleteBackward(place);
          changed.Set(prev, prev);
          if (at > 0) model.text.erase(at - 1, 1);
          break;
        }
        case 5: {
          const int other = index(rng);
          const CPDF_TextRange range(place, vt.IndexToPlace(other));
          const CPDF_TextPlace begin = vt.DeleteRange(range);
          changed.Set(begin, begin);
          model.text.erase(std::min(at, other), std::abs(other - at));
          break;
        }
      }
      if (std::bernoulli_distribution(0.5)(rng)) {
        vt.LayoutRange(changed);
        const std::vector<float> ranged = Snapshot(vt);
        vt.LayoutAll();
        // Later sections move by their stored heights, so the sums may
        // differ from a full layout in the last bits.
        const std::vector<float> all = Snapshot(vt);
        ASSERT_EQ(ranged.size(), all.size());
        for (size_t i = 0; i < all.size(); ++i) ASSERT_NEAR(ranged[i], all[i], 1e-3f) << i;
      } else {
        vt.LayoutAll();
      }
      ASSERT_EQ(ReadText(vt), model.text);
    }
    CheckLayout(vt, s);
    CheckPlaces(vt, s);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
