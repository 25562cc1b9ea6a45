// libFuzzer target over the CCITT fax module's scanline decoder.
//
// Input layout: byte 0 is K (as a signed byte, so -128..127: negative is
// Group 4, 0 one-dimensional, positive mixed), byte 1 the flags (bit 0
// EndOfLine, bit 1 EncodedByteAlign, bit 2 BlackIs1), bytes 2-3 Columns
// (big-endian, kept to 1..4096), byte 4 Rows (0 = up to the end of the
// data); the rest is the encoded data. Every row is read, then the first
// again (a restart).
// The seed corpus is pdf/codecs/tests/data/fax_seeds; the test suite
// replays it on every build through KL_FaxFuzzOne.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "pdf/codecs/ckl_faxmodule.h"
#include "pdf/codecs/ckl_scanlinereader.h"
#include "pdf/codecs/fuzz/scanline_fuzz.h"

namespace fax_fuzzer_detail {

constexpr size_t kHeaderSize = 5;
constexpr KL_INT32 kMaxColumns = 4096;
// Rows 0 means "to the end of the data"; the decoder is then made for this
// many rows at most.
constexpr KL_INT32 kOpenRows = 512;

}  // namespace fax_fuzzer_detail

int KL_FaxFuzzOne(const uint8_t* data, size_t size) {
  using namespace fax_fuzzer_detail;
  if (size < kHeaderSize || size > (1 << 20)) return 0;
  const KL_INT32 K = static_cast<int8_t>(data[0]);
  const KL_BOOL end_of_line = data[1] & 1;
  const KL_BOOL byte_align = (data[1] >> 1) & 1;
  const KL_BOOL black_is_1 = (data[1] >> 2) & 1;
  const KL_INT32 columns = 1 + ((data[2] << 8 | data[3]) % kMaxColumns);
  const KL_INT32 rows = data[4];
  const KL_INT32 height = rows ? rows : kOpenRows;
  CKL_FaxModule module;
  std::unique_ptr<CKL_ScanlineReader> reader =
      module.CreateDecoder(data + kHeaderSize, static_cast<KL_UINT32>(size - kHeaderSize), columns,
                           height, K, end_of_line, byte_align, black_is_1, columns, rows);
  if (!reader) return 0;
  KL_FuzzReadAllRows(reader.get());
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_FaxFuzzOne(data, size);
}
#endif
