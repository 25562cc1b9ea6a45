// libFuzzer target over interactive forms: the input is a PDF file. The
// core's form runs first (every field read, reset, edited and given
// appearances: PDF_FormFuzzOne), then the reader's form filler opens the
// same file and fills its widgets as a user would (Reader_FormFillerFuzzOne).
// The seed corpus is pdf/interactive/tests/data/form_seeds; the core and the
// forms suites replay it on every build.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/fuzz/fuzz_flags.h"
#include "forms/fuzz/form_filler_fuzz.h"
#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_fontmgr.h"

int PDF_FormFuzzOne(const uint8_t* data, size_t size);

namespace {

// The filler types CJK text into every text field, and the font manager
// drops a system face once no font of an open document uses it, so each
// input read the whole CJK collection (about 20 MB) from disk again. Fonts
// kept here hold the faces of the CJK code pages in the manager's cache
// for the whole run, from the first input that started the font manager.
void KeepCjkFaces() {
  // Never destroyed: the font manager may be gone by then.
  static auto* kept = new std::vector<std::unique_ptr<CKL_Font>>;
  if (!kept->empty() || !KL_GetFontMgr()) return;
  for (int code_page : {936, 932, 949, 950}) {
    auto font = std::make_unique<CKL_Font>();
    font->LoadSubst("", false, 0, 400, 0, code_page, false);
    kept->push_back(std::move(font));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  kl_fuzz::AddDefaultFlags(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PDF_FormFuzzOne(data, size);
  KeepCjkFaces();
  return Reader_FormFillerFuzzOne(data, size);
}
