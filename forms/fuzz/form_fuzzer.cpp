// libFuzzer target over interactive forms: the input is a PDF file, parsed
// once. The reader's form filler opens it and fills its widgets as a user
// would (Reader_FormFuzzOneIn), then the core's form runs over the
// document the filler left (every field read, reset, edited and given
// appearances: PDF_FormFuzzDocument), as the reader's own form and filler
// share one document: a damaged file's cross-reference table is recovered
// once, not once per part (about a tenth of the target's time). The seed
// corpus is pdf/interactive/tests/data/form_seeds; the core and the forms
// suites replay it on every build, each part alone and both in the target's
// order (Reader_FormFuzzOne), and one application over all of them.
//
// The filler's application (its modules and their settings, the router,
// the action handler) is built once and lent to a number of inputs in
// turn, each document opened in it and closed as a reader closes one:
// building and releasing the modules cost a few per cent of an input.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/fuzz/fuzz_flags.h"
#include "base/fuzz/kept_state.h"
#include "forms/fuzz/form_filler_fuzz.h"

namespace {

constexpr int kInputsPerApp = 16;

struct KeptApp {
  Reader_FormFillerFuzzAppPtr app;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  kl_fuzz::AddDefaultFlags(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // libFuzzer first calls the target with an empty input, whose coverage it
  // does not count. No file is empty, so it does nothing here: were the
  // application built for it, the one-time start-up its modules run
  // (settings, resources) would fall into that call and go uncounted,
  // about 700 edges of a grown corpus.
  if (size == 0) return 0;
  static kl_fuzz::KeptState<KeptApp> kept(kInputsPerApp, []() -> std::unique_ptr<KeptApp> {
    Reader_FormFillerFuzzAppPtr app = Reader_FormFillerFuzzMakeApp();
    if (!app) return nullptr;
    return std::make_unique<KeptApp>(KeptApp{std::move(app)});
  });
  return kept.Run(data, size, [](KeptApp& state, const uint8_t* d, size_t n) {
    return Reader_FormFuzzOneIn(state.app.get(), d, n);
  });
}
