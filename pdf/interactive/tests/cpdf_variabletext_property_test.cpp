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
#include "pdf/interactive/tests/vartext_test_checks.h"
#include "pdf/interactive/tests/vartext_test_provider.h"
#include "pdf/interactive/tests/vartext_test_util.h"

namespace {

using namespace vartext_test;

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
