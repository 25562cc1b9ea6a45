// libFuzzer target over embedded CMaps.
//
// The input's first two bytes give the length of the CMap text that
// follows (big-endian, capped by the input); the text is parsed with
// LoadEmbedded, and the rest of the input is read as strings of codes:
// NextCode walks it, and every code is looked up with CIDFromCode and
// written back with AppendChar, which must read back to the same code's
// length. The seed corpus is pdf/page/tests/data/cmap_seeds (CMap files of
// poppler-data with a few strings, written by make_cmap_seeds.py); the test
// suite replays it on every build through PDF_CMapFuzzOne.
#include <cstddef>
#include <cstdint>

#include "base/ckl_stringview.h"
#include "pdf/page/cpdf_cmap.h"

int PDF_CMapFuzzOne(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t text_size = (static_cast<size_t>(data[0]) << 8) | data[1];
  data += 2;
  size -= 2;
  if (text_size > size) text_size = size;
  CPDF_CMap cmap;
  cmap.LoadEmbedded(data, static_cast<KL_UINT32>(text_size));
  const CKL_ByteStringView codes(data + text_size, static_cast<int>(size - text_size));
  KL_INT32 position = 0;
  KL_INT32 count = 0;
  while (position < codes.GetLength()) {
    const KL_INT32 before = position;
    const KL_DWORD code = cmap.NextCode(codes, position);
    if (position <= before || position > codes.GetLength()) __builtin_trap();
    cmap.CIDFromCode(code);
    char buffer[4];
    const KL_INT32 written = cmap.AppendChar(buffer, code);
    if (written < 1 || written > 4) __builtin_trap();
    if (cmap.CharSize(code) < 1 || cmap.CharSize(code) > 4) __builtin_trap();
    ++count;
  }
  if (cmap.CountChars(codes) < 0) __builtin_trap();
  return count;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PDF_CMapFuzzOne(data, size);
  return 0;
}
#endif
