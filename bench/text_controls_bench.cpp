// The text controls next to the plain containers doing the same work:
// WM_SETTEXT of 1 MB into a multi-line edit against building a line-start
// array over a std::u16string; 10,000 EM_LINEINDEX and EM_LINEFROMCHAR
// lookups against binary searches of that array; 100,000 LB_ADDSTRING into
// a sorted list box against std::multiset insertion with the same
// comparison. Each pair reports the ratio counter (control / container).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "platform/controls/controls_api.h"
#include "platform/win/win.h"

namespace {

std::u16string Megabyte() {
  std::u16string text;
  const std::u16string line = u"The quick brown fox jumps over the lazy dog again and again\r\n";
  while (text.size() < (1u << 20) / sizeof(char16_t)) text += line;
  return text;
}

std::vector<int> LineStarts(const std::u16string& text) {
  std::vector<int> starts{0};
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == u'\r' && text[i + 1] == u'\n') starts.push_back(static_cast<int>(i + 2));
  }
  return starts;
}

HWND MakeParent() {
  plat::RegisterSystemControls();
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"BenchTextControls";
  RegisterClassExW(&wc);
  return CreateWindowExW(0, u"BenchTextControls", u"", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400,
                         nullptr, nullptr, nullptr, nullptr);
}

void BM_EditSetTextVersusLineArray(benchmark::State& state) {
  HWND parent = MakeParent();
  HWND edit = CreateWindowExW(0, u"Edit", u"",
                              WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL | WS_VSCROLL, 0,
                              0, 500, 300, parent, nullptr, nullptr, nullptr);
  const std::u16string text = Megabyte();
  bench_util::CountWallRatio(
      state, [&] { SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())); },
      [&] { benchmark::DoNotOptimize(LineStarts(text)); });
  DestroyWindow(parent);
}
BENCHMARK(BM_EditSetTextVersusLineArray)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EditLineLookupsVersusBinarySearch(benchmark::State& state) {
  HWND parent = MakeParent();
  HWND edit = CreateWindowExW(0, u"Edit", u"",
                              WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL | WS_VSCROLL, 0,
                              0, 500, 300, parent, nullptr, nullptr, nullptr);
  const std::u16string text = Megabyte();
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  const std::vector<int> starts = LineStarts(text);
  const int lines = static_cast<int>(starts.size());
  bench_util::CountWallRatio(
      state,
      [&] {
        LRESULT sum = 0;
        for (int i = 0; i < 5000; ++i) {
          sum += SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>((i * 7919) % lines), 0);
          sum += SendMessageW(edit, EM_LINEFROMCHAR,
                              static_cast<WPARAM>((i * 104729) % text.size()), 0);
        }
        benchmark::DoNotOptimize(sum);
      },
      [&] {
        long sum = 0;
        for (int i = 0; i < 5000; ++i) {
          sum += starts[static_cast<size_t>((i * 7919) % lines)];
          const int at = static_cast<int>((i * 104729) % text.size());
          sum += std::upper_bound(starts.begin(), starts.end(), at) - starts.begin() - 1;
        }
        benchmark::DoNotOptimize(sum);
      });
  DestroyWindow(parent);
}
BENCHMARK(BM_EditLineLookupsVersusBinarySearch)->Unit(benchmark::kMillisecond);

char16_t Fold(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }
struct NoCase {
  bool operator()(const std::u16string& a, const std::u16string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char16_t x, char16_t y) { return Fold(x) < Fold(y); });
  }
};

void BM_SortedListAddVersusMultiset(benchmark::State& state) {
  std::vector<std::u16string> words;
  uint32_t seed = 12345;
  for (int i = 0; i < 100'000; ++i) {
    std::u16string w;
    for (int k = 0; k < 8; ++k) {
      seed = seed * 1103515245u + 12345u;
      w += static_cast<char16_t>(u'a' + (seed >> 16) % 26);
    }
    words.push_back(w);
  }
  HWND parent = MakeParent();
  bench_util::CountWallRatio(
      state,
      [&] {
        HWND list = CreateWindowExW(0, u"ListBox", u"",
                                    WS_CHILD | WS_VISIBLE | LBS_SORT | LBS_NOINTEGRALHEIGHT, 0, 0,
                                    200, 300, parent, nullptr, nullptr, nullptr);
        for (const auto& w : words)
          SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(w.c_str()));
        DestroyWindow(list);
      },
      [&] {
        std::multiset<std::u16string, NoCase> set;
        for (const auto& w : words) set.insert(w);
        benchmark::DoNotOptimize(set.size());
      });
  DestroyWindow(parent);
}
BENCHMARK(BM_SortedListAddVersusMultiset)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
