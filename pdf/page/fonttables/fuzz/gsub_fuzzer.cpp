// libFuzzer target over GSUB reading and vertical-form lookups.
//
// The input is a "GSUB" table. When it loads, the vertical form of every
// glyph below 4096 and of the highest glyph ids is looked up.
// The seed corpus is pdf/page/fonttables/tests/data/gsub_seeds (written by
// make_fontdata_seeds.py); the test suite replays it on every build through
// PDF_GsubFuzzOne.
#include <cstddef>
#include <cstdint>

#include "pdf/page/fonttables/cpdf_verticalsubstitution.h"

int PDF_GsubFuzzOne(const uint8_t* data, size_t size) {
  if (size > 0x100000) return 0;
  CPDF_VerticalSubstitution gsub;
  if (!gsub.Load(data, static_cast<KL_UINT32>(size))) return 0;
  for (KL_UINT32 glyph = 0; glyph < 4096; ++glyph) {
    KL_UINT32 vertical = 0;
    if (gsub.FindVertical(glyph, &vertical) && vertical > 0xFFFF) __builtin_trap();
  }
  for (KL_UINT32 glyph : {0xFFFEu, 0xFFFFu, 0x10000u}) {
    KL_UINT32 vertical = 0;
    if (gsub.FindVertical(glyph, &vertical) && vertical > 0xFFFF) __builtin_trap();
  }
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PDF_GsubFuzzOne(data, size);
}
#endif
