// libFuzzer target over the flate module. The first five bytes choose the
// path (flate or LZW, EarlyChange) and the predictor parameters; the rest is
// the encoded data, decoded whole and, for flate, row by row.
// The seed corpus is pdf/codecs/tests/data/flate_seeds; the test suite
// replays it on every build through KL_FlateFuzzOne.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>

#include "base/kl_memory.h"
#include "pdf/codecs/ckl_flatemodule.h"
#include "pdf/codecs/ckl_scanlinereader.h"

namespace flate_fuzzer_detail {

constexpr KL_INT32 kPredictors[] = {0, 1, 2, 10, 11, 12, 13, 14, 15};
constexpr KL_INT32 kBitsPerComponent[] = {1, 2, 4, 8, 16};
constexpr KL_INT32 kMaxRows = 64;

}  // namespace flate_fuzzer_detail

int KL_FlateFuzzOne(const uint8_t* data, size_t size) {
  using namespace flate_fuzzer_detail;
  if (size < 5 || size > 0x7fffffff) return 0;
  const bool lzw = data[0] & 1;
  const KL_INT32 early_change = (data[0] >> 1) & 1;
  const KL_INT32 predictor = kPredictors[data[1] % std::size(kPredictors)];
  const KL_INT32 colors = 1 + data[2] % 4;
  const KL_INT32 bpc = kBitsPerComponent[data[3] % std::size(kBitsPerComponent)];
  const KL_INT32 columns = 1 + data[4];
  const KL_BYTE* src = data + 5;
  const KL_UINT32 src_size = static_cast<KL_UINT32>(size - 5);

  CKL_FlateModule module;
  KL_BYTE* out = nullptr;
  KL_UINT32 out_size = 0;
  module.FlateOrLZWDecode(lzw, src, src_size, early_change, predictor, colors, bpc, columns, 0,
                          &out, &out_size);
  KL_Free(out);
  if (lzw) return 0;

  // Image rows of another width than the predictor rows exercise the
  // carrying of row tails.
  const KL_INT32 width = 1 + data[0] / 4;
  std::unique_ptr<CKL_ScanlineReader> reader = module.CreateDecoder(
      src, src_size, width, kMaxRows, colors, bpc, predictor, colors, bpc, columns);
  if (!reader) return 0;
  for (KL_INT32 row = 0; row < kMaxRows; ++row) reader->Line(row);
  reader->Line(0);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_FlateFuzzOne(data, size);
}
#endif
