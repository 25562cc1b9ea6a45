// Variable text layout, each reported as a ratio in one run:
// - vs_greedy: LayoutAll of a 20,000-character multi-line text with word
//   wrap, against a plain greedy line fill over the same advances (no break
//   rule, no metrics, one pass);
// - range_vs_all: typing 2,000 characters one at a time into a paragraph of
//   a 40-paragraph text with LayoutRange over the edited place after each,
//   against the same typing with LayoutAll after each. Below 1 means the
//   range layout wins, which it must.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "pdf/interactive/cpdf_variabletext.h"
#include "pdf/interactive/tests/vartext_test_provider.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Words of 2 to 9 letters, some digits and punctuation, an occasional CJK
// run, and a line end after about every `paragraph` characters.
std::u16string MakeText(size_t length, size_t paragraph) {
  std::u16string text;
  uint32_t state = 61;
  auto next = [&](uint32_t n) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % n;
  };
  size_t since_break = 0;
  while (text.size() < length) {
    if (paragraph && since_break >= paragraph) {
      text.push_back(u'\n');
      since_break = 0;
      continue;
    }
    const uint32_t kind = next(20);
    const size_t word = 2 + next(8);
    for (size_t i = 0; i < word && text.size() < length; ++i, ++since_break) {
      if (kind == 0)
        text.push_back(static_cast<char16_t>(0x65E5 + next(64)));
      else if (kind == 1)
        text.push_back(static_cast<char16_t>(u'0' + next(10)));
      else
        text.push_back(static_cast<char16_t>(u'a' + next(26)));
    }
    if (text.size() < length) {
      text.push_back(next(8) == 0 ? u',' : u' ');
      ++since_break;
    }
  }
  text.resize(length);
  return text;
}

void Setup(CPDF_VariableText& vt, VarTextTestProvider& provider) {
  vt.SetProvider(&provider);
  vt.SetLayoutRect(CKL_FloatRect(0, 300, 0, 100000));
  vt.SetFontSize(10);
  vt.SetMultiLine(true);
  vt.SetWordWrap(true);
  vt.Initialize();
}

CKL_WideStringView View(const std::u16string& text) {
  return CKL_WideStringView(text.data(), static_cast<int>(text.size()));
}

void BM_LayoutAll(benchmark::State& state) {
  VarTextTestProvider provider;
  CPDF_VariableText vt;
  Setup(vt, provider);
  const std::u16string text = MakeText(20000, 1000);
  vt.SetText(View(text), 0, nullptr, nullptr);
  // The greedy fill's advances: the provider's, at the same size.
  std::vector<float> advances;
  for (char16_t c : text) {
    const KL_INT32 font = provider.GetCharFontIndex(c, 0, 0);
    advances.push_back(provider.GetCharWidth(font, c, 0) * 10 * 0.001f);
  }
  std::vector<float> x(text.size());
  double layout_seconds = 0, greedy_seconds = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(vt.LayoutAll());
    layout_seconds += Seconds(start);
    start = Clock::now();
    float line_x = 0;
    int lines = 1;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == u'\n' || line_x + advances[i] > 300) {
        line_x = 0;
        ++lines;
      }
      x[i] = line_x;
      line_x += advances[i];
    }
    greedy_seconds += Seconds(start);
    benchmark::DoNotOptimize(x.data());
    benchmark::DoNotOptimize(lines);
  }
  state.counters["layout_us"] = layout_seconds * 1e6 / state.iterations();
  state.counters["greedy_us"] = greedy_seconds * 1e6 / state.iterations();
  state.counters["vs_greedy"] = layout_seconds / greedy_seconds;
}
BENCHMARK(BM_LayoutAll)->Unit(benchmark::kMillisecond);

// Types text at the middle paragraph; each step lays out with LayoutRange
// or LayoutAll. Returns the seconds spent.
double Type(const std::u16string& typed, bool ranged) {
  VarTextTestProvider provider;
  CPDF_VariableText vt;
  Setup(vt, provider);
  vt.SetText(View(MakeText(40 * 250, 249)), 0, nullptr, nullptr);
  vt.LayoutAll();
  CPDF_TextPlace place = vt.SectionEnd(CPDF_TextPlace(20, 0, -1));
  const Clock::time_point start = Clock::now();
  for (char16_t c : typed) {
    const CPDF_TextPlace before = place;
    place =
        c == u'\n' ? vt.InsertBreak(place, nullptr, nullptr) : vt.InsertChar(place, c, 0, nullptr);
    if (ranged)
      vt.LayoutRange(CPDF_TextRange(before, place));
    else
      vt.LayoutAll();
    vt.NormalizePlace(place);
  }
  return Seconds(start);
}

void BM_TypingLayoutRange(benchmark::State& state) {
  const std::u16string typed = MakeText(2000, 100);
  double range_seconds = 0, all_seconds = 0;
  for (auto _ : state) {
    range_seconds += Type(typed, true);
    all_seconds += Type(typed, false);
  }
  state.counters["range_ms"] = range_seconds * 1e3 / state.iterations();
  state.counters["all_ms"] = all_seconds * 1e3 / state.iterations();
  state.counters["range_vs_all"] = range_seconds / all_seconds;
  if (range_seconds >= all_seconds) state.SkipWithError("LayoutRange did not beat LayoutAll");
}
BENCHMARK(BM_TypingLayoutRange)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
