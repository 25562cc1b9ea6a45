// libFuzzer target over the glyph viewer's program reader and layout: the
// input is the font program, laid out at several view widths (some below
// one cell). Seeds: dialogs/tests/data/glyphview (the suite replays them
// through Reader_GlyphViewFuzzOne).
#include <cstddef>
#include <cstdint>

#include "dialogs/creader_glyphset.h"

int Reader_GlyphViewFuzzOne(const uint8_t* data, size_t size) {
  CReader_GlyphSet glyphs;
  if (glyphs.Load(data, size) != CReader_GlyphSet::LoadResult::kOk) return 0;
  for (int32_t width : {0, 1, 63, 64, 130, 1000}) {
    glyphs.Layout(width);
    // What painting and selection read.
    for (int32_t cell = 0; cell < glyphs.CellCount() && cell < 64; ++cell)
      (void)glyphs.GlyphInCell(cell);
    (void)glyphs.Rows();
    (void)glyphs.LabelTable();
  }
  return 0;
}

// The test suite, which has its own entry point, replays the seeds through
// Reader_GlyphViewFuzzOne instead.
#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return Reader_GlyphViewFuzzOne(data, size);
}
#endif
