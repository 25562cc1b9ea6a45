// Font data lookups next to the plainest structure holding the same data,
// each reported as a ratio in one run:
// - PDF_CMapCodeToCID over every 16-bit code of GBK-EUC-H and of GBKp-EUC-H
//   (whose own range is tiny, so nearly every code goes on to its parent),
//   against a flat 65,536-entry CID table built from the same records;
// - PDF_UnicodeFromGlyphName over every name of the glyph list, against a
//   std::unordered_map of the same names;
// - CPDF_ToUnicodeMap::ReverseLookup of 1,000 typed characters in maps of
//   200 and 20,000 codes (a subset font's and a CJK font's), against a
//   std::unordered_map from value to code.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pdf/graphics/kl_glyphlist_imp.h"
#include "pdf/page/cpdf_tounicodemap.h"
#include "pdf/page/fonttables/pdf_builtincmap.h"
#include "pdf/page/fonttables/pdf_fontencoding.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_CMapCodeToCID(benchmark::State& state, const char* name) {
  const PDF_BuiltinCMap* cmap = PDF_FindBuiltinCMap(name, PDF_CHARSET_GB1);
  std::vector<KL_UINT16> flat(65536);
  for (KL_UINT32 code = 0; code < 65536; ++code) flat[code] = PDF_CMapCodeToCID(cmap, code);
  double cmap_seconds = 0, flat_seconds = 0;
  for (auto _ : state) {
    KL_UINT32 sum = 0;
    Clock::time_point start = Clock::now();
    for (KL_UINT32 code = 0; code < 65536; ++code) sum += PDF_CMapCodeToCID(cmap, code);
    cmap_seconds += Seconds(start);
    benchmark::DoNotOptimize(sum);
    start = Clock::now();
    for (KL_UINT32 code = 0; code < 65536; ++code) {
      benchmark::DoNotOptimize(flat.data());
      sum += flat[code];
    }
    flat_seconds += Seconds(start);
    benchmark::DoNotOptimize(sum);
  }
  const double lookups = 65536.0 * state.iterations();
  state.counters["cmap_ns"] = cmap_seconds * 1e9 / lookups;
  state.counters["flat_ns"] = flat_seconds * 1e9 / lookups;
  state.counters["ratio"] = cmap_seconds / flat_seconds;
}
BENCHMARK_CAPTURE(BM_CMapCodeToCID, GBK_EUC_H, "GBK-EUC-H");
BENCHMARK_CAPTURE(BM_CMapCodeToCID, GBKp_EUC_H, "GBKp-EUC-H");

void BM_UnicodeFromGlyphName(benchmark::State& state) {
  std::vector<std::string> names;
  std::unordered_map<std::string, KL_UINT32> map;
  for (KL_UINT32 i = 0; i < kKLGlyphListCount; ++i) {
    names.emplace_back(kKLGlyphListNames + kKLGlyphListNameOffsets[i]);
    map.emplace(names.back(), kKLGlyphListUnicodes[i]);
  }
  double list_seconds = 0, map_seconds = 0;
  for (auto _ : state) {
    KL_UINT32 sum = 0;
    Clock::time_point start = Clock::now();
    for (const std::string& name : names) {
      sum += PDF_UnicodeFromGlyphName(CKL_ByteStringView(std::string_view(name)));
    }
    list_seconds += Seconds(start);
    start = Clock::now();
    for (const std::string& name : names) sum += map.find(name)->second;
    map_seconds += Seconds(start);
    benchmark::DoNotOptimize(sum);
  }
  const double lookups = double(names.size()) * state.iterations();
  state.counters["list_ns"] = list_seconds * 1e9 / lookups;
  state.counters["map_ns"] = map_seconds * 1e9 / lookups;
  state.counters["ratio"] = list_seconds / map_seconds;
}
BENCHMARK(BM_UnicodeFromGlyphName);

// Codes 1..count mapped to ideographs from U+4E00 in bfchar sections of 100;
// the typed characters are spread over the mapped values.
void BM_ToUnicodeReverseLookup(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::string text;
  char line[32];
  for (int code = 1; code <= count; ++code) {
    if ((code - 1) % 100 == 0) text += "100 beginbfchar\n";
    std::snprintf(line, sizeof(line), "<%04X> <%04X>\n", code, 0x4E00 + code - 1);
    text += line;
    if (code % 100 == 0 || code == count) text += "endbfchar\n";
  }
  std::unordered_map<KL_DWORD, KL_DWORD> flat;
  for (int code = 1; code <= count; ++code) flat.emplace(0x4E00 + code - 1, code);
  std::vector<KL_DWORD> typed;
  for (int i = 0; i < 1000; ++i) typed.push_back(0x4E00 + (i * 7919) % count);
  double map_seconds = 0, flat_seconds = 0;
  for (auto _ : state) {
    // A fresh map each round: the first lookup after loading pays for
    // whatever the map prepares.
    CPDF_ToUnicodeMap map;
    map.LoadText(CKL_ByteStringView(text.data(), static_cast<int>(text.size())));
    Clock::time_point start = Clock::now();
    KL_DWORD sum = 0;
    for (KL_DWORD unicode : typed) sum += map.ReverseLookup(unicode);
    map_seconds += Seconds(start);
    benchmark::DoNotOptimize(sum);
    start = Clock::now();
    sum = 0;
    for (KL_DWORD unicode : typed) sum += flat.find(unicode)->second;
    flat_seconds += Seconds(start);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["map_us"] = map_seconds * 1e6 / state.iterations();
  state.counters["ratio"] = map_seconds / flat_seconds;
}
BENCHMARK(BM_ToUnicodeReverseLookup)->Arg(200)->Arg(20000);

}  // namespace
