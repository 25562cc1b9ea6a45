// What the codec fuzz targets do with a scanline decoder they made.
#ifndef PDF_CODECS_FUZZ_SCANLINE_FUZZ_H_
#define PDF_CODECS_FUZZ_SCANLINE_FUZZ_H_

#include "base/kl_types.h"
#include "pdf/codecs/ckl_scanlinereader.h"

// Reads every row, touching each byte so the sanitizers check the row's
// size, up to the first row the decoder cannot give or, when max_bytes is
// positive, until that many bytes were read; then the first row again (a
// restart).
inline void KL_FuzzReadAllRows(CKL_ScanlineReader* reader, KL_INT64 max_bytes = 0) {
  for (KL_INT32 row = 0; row < reader->Height(); ++row) {
    if (max_bytes > 0 && KL_INT64{row} * reader->Pitch() >= max_bytes) break;
    const KL_BYTE* line = reader->Line(row);
    if (!line) break;
    volatile KL_BYTE sum = 0;
    for (KL_INT32 i = 0; i < reader->Pitch(); ++i) sum = sum + line[i];
  }
  reader->Line(0);
}

#endif  // PDF_CODECS_FUZZ_SCANLINE_FUZZ_H_
