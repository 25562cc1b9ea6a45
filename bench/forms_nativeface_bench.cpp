// Fields of non-Latin text opened as the widgets do it: one font resolver
// per field over the reader's system handle, each asked for a font for ten
// CJK characters (and, for comparison, ten ASCII ones). The native-face
// answers are forgotten before each run, so the first field pays the font
// enumeration; the counter "us_per_field" stays level from 30 to 3,000
// fields while each field's resolver finds them answered. Then one field
// typed into at length.
#include <benchmark/benchmark.h>

#include <chrono>
#include <iterator>

#include "annot/modules/creader_systemhandle.h"
#include "bench/bench_util.h"
#include "bench/forms_bench_core.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "platform/testing/ui_session.h"
#include "widgets/cpwl_fontprovider.h"
#include "widgets/cpwl_fontresolver.h"

namespace forms_nativeface_bench {
namespace {

constexpr KL_WORD kCjk[] = {0x4E2D, 0x6587, 0x65E5, 0x672C, 0x8A9E,
                            0x97D3, 0x56FD, 0x5B57, 0x6F22, 0x5B57};
constexpr KL_WORD kAscii[] = {'F', 'i', 'e', 'l', 'd', ' ', 't', 'e', 'x', 't'};

void BM_FieldFontsForText(benchmark::State& state) {
  const int fields = static_cast<int>(state.range(0));
  const KL_WORD* text = state.range(1) ? kCjk : kAscii;
  plat::test::UiSession ui;
  const forms_bench::CoreModules core;
  CReader_SystemHandle handle(nullptr);
  double total = 0;
  for (auto _ : state) {
    CReader_SystemHandle::ForgetNativeFaces();
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < fields; ++f) {
      CPWL_FontResolver resolver(&handle);
      resolver.Setup(nullptr);
      for (int c = 0; c < 10; ++c) {
        const KL_INT32 charset = resolver.CharsetForChar(text[c], PWL_CHARSET_DEFAULT);
        benchmark::DoNotOptimize(resolver.FontIndexForChar(text[c], charset, 0));
      }
    }
    total += bench_util::SecondsSince(start);
  }
  const double runs = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["open_ms"] = total / runs * 1e3;
  state.counters["us_per_field"] = total / runs * 1e6 / fields;
}

BENCHMARK(BM_FieldFontsForText)
    ->ArgsProduct({{30, 300, 3000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Typing into one Helvetica field text its font cannot show: CJK, Greek,
// Cyrillic and symbols, each character asked for its font as the edit
// engine does. After the first characters list the fonts, the counter
// "ns_per_char" is the lookup alone.
constexpr KL_WORD kMixed[] = {0x4E2D, 0x6587, 0x03B1, 0x0416, 0x2211, 0x65E5,
                              0x672C, 0x03C9, 0x044F, 0x20AC, 0x3042, 0x8A9E};

void BM_TypingOtherScripts(benchmark::State& state) {
  const int chars = static_cast<int>(state.range(0));
  plat::test::UiSession ui;
  const forms_bench::CoreModules core;
  CReader_SystemHandle handle(nullptr);
  double total = 0;
  for (auto _ : state) {
    CPWL_FontResolver resolver(&handle);
    resolver.Setup(nullptr);
    const auto start = std::chrono::steady_clock::now();
    for (int c = 0; c < chars; ++c) {
      const KL_WORD character = kMixed[c % std::size(kMixed)];
      const KL_INT32 charset = resolver.CharsetForChar(character, PWL_CHARSET_DEFAULT);
      benchmark::DoNotOptimize(resolver.FontIndexForChar(character, charset, 0));
    }
    total += bench_util::SecondsSince(start);
  }
  const double runs = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["ns_per_char"] = total / runs * 1e9 / chars;
}

BENCHMARK(BM_TypingOtherScripts)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace forms_nativeface_bench
