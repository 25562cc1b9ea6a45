// CMap code reading and CID lookup over 1 MB of generated GBK text (ASCII
// and two-byte codes mixed), through NextCode and CIDFromCode of three
// forms of GBK-EUC-H, each reported as a ratio to a flat 65,536-entry CID
// table read with the same lead-byte rule, in one run:
// - the built-in record (binary search over ranges);
// - the CMap read from the CJK data package (a 65,536-entry table);
// - an embedded copy parsed from poppler-data's file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/page/cpdf_cmap.h"
#include "pdf/page/cpdf_cmapcache.h"
#include "pdf/page/cpdf_fontglobals.h"
#include "pdf/page/fonttables/pdf_builtincmap.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string GBKText() {
  std::mt19937 random(7);
  std::string text;
  while (text.size() < (1u << 20)) {
    if (random() % 4 == 0) {
      text += static_cast<char>(0x20 + random() % 0x5F);
    } else {
      text += static_cast<char>(0x81 + random() % 0x7E);
      text += static_cast<char>(0x40 + random() % 0xBF);
    }
  }
  return text;
}

struct Forms {
  Forms() {
    // Package entries are inflated through the registry's flate module.
    CPDF_ModuleRegistry::CreateInstance();
    CPDF_ModuleRegistry::Instance()->SetCodecModules(CKL_CodecModules::New());
    globals.RegisterBuiltinData(PDF_CHARSET_GB1);
    builtin.LoadPredefined(globals.GetCMapCache(), "GBK-EUC-H", false);
    // The package lies next to the program; without it the table form is
    // left out.
    CPDF_FontGlobals plain;
    package_ok =
        package.LoadPredefined(plain.GetCMapCache(), "GBK-EUC-H", false) && package.HasCIDTable();
    std::ifstream file("/usr/share/poppler/cMap/Adobe-GB1/GBK-EUC-H", std::ios::binary);
    const std::string source((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
    embedded.LoadEmbedded(reinterpret_cast<const KL_BYTE*>(source.data()),
                          static_cast<KL_UINT32>(source.size()));
    flat.resize(65536);
    for (KL_UINT32 code = 0; code < 65536; ++code) flat[code] = builtin.CIDFromCode(code);
  }
  CPDF_FontGlobals globals;
  CPDF_CMap builtin, package, embedded;
  bool package_ok = false;
  std::vector<KL_UINT16> flat;
};

Forms& GetForms() {
  static Forms forms;
  return forms;
}

KL_UINT32 ReadThrough(const CPDF_CMap& cmap, const std::string& text) {
  const CKL_ByteStringView bytes(text.data(), static_cast<int>(text.size()));
  KL_UINT32 sum = 0;
  KL_INT32 position = 0;
  while (position < bytes.GetLength()) sum += cmap.CIDFromCode(cmap.NextCode(bytes, position));
  return sum;
}

KL_UINT32 ReadFlat(const std::vector<KL_UINT16>& flat, const std::string& text) {
  KL_UINT32 sum = 0;
  for (size_t i = 0; i < text.size();) {
    KL_UINT32 code = static_cast<KL_BYTE>(text[i++]);
    if (code >= 0x81 && code <= 0xFE && i < text.size()) {
      code = (code << 8) | static_cast<KL_BYTE>(text[i++]);
    }
    sum += flat[code];
  }
  return sum;
}

void BM_GBKThroughCMap(benchmark::State& state, int form) {
  Forms& forms = GetForms();
  const CPDF_CMap& cmap = form == 0 ? forms.builtin : form == 1 ? forms.package : forms.embedded;
  if (form == 1 && !forms.package_ok) {
    state.SkipWithError("the CJK data package is not next to the program");
    return;
  }
  const std::string text = GBKText();
  double cmap_seconds = 0, flat_seconds = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(ReadThrough(cmap, text));
    cmap_seconds += std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    benchmark::DoNotOptimize(ReadFlat(forms.flat, text));
    flat_seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  state.counters["cmap_ms"] = cmap_seconds * 1e3 / state.iterations();
  state.counters["flat_ms"] = flat_seconds * 1e3 / state.iterations();
  state.counters["ratio"] = cmap_seconds / flat_seconds;
  state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}
BENCHMARK_CAPTURE(BM_GBKThroughCMap, builtin_record, 0);
BENCHMARK_CAPTURE(BM_GBKThroughCMap, package_table, 1);
BENCHMARK_CAPTURE(BM_GBKThroughCMap, embedded_copy, 2);

}  // namespace
