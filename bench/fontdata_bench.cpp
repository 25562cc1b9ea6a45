// Font data lookups next to the plainest structure holding the same data,
// each reported as a ratio in one run:
// - PDF_CMapCodeToCID over every 16-bit code of GBK-EUC-H and of GBKp-EUC-H
//   (whose own range is tiny, so nearly every code goes on to its parent),
//   against a flat 65,536-entry CID table built from the same records;
// - PDF_UnicodeFromGlyphName over every name of the glyph list, against a
//   std::unordered_map of the same names.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pdf/graphics/kl_glyphlist_imp.h"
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

}  // namespace
