#include "pdf/codecs/ckl_faxmodule.h"

#include <cstring>

#include "base/ckl_binarybuf.h"
#include "pdf/codecs/ckl_faxscanlinedecoder.h"
#include "pdf/codecs/kl_fax.h"

// Group 4 coding of one bitmap; lives for one Encode call.
class CKL_FaxEncoder {
 public:
  CKL_FaxEncoder(const KL_BYTE* src, KL_INT32 width, KL_INT32 height, KL_INT32 pitch)
      : src_(src), width_(width), height_(height), pitch_(pitch) {}

  // Codes every row into the output; false when memory runs out.
  bool Encode();
  // Hands the output over: an owned block of *size bytes (KL_Free).
  KL_BYTE* Detach(KL_UINT32* size);

 private:
  static constexpr int kGrowStep = 10240;

  const KL_BYTE* src_;
  KL_INT32 width_;
  KL_INT32 height_;
  KL_INT32 pitch_;
  CKL_BinaryBuf output_;
};

bool CKL_FaxEncoder::Encode() {
  const KL_INT32 row_bytes = static_cast<KL_INT32>((KL_INT64{width_} + 7) / 8);
  const KL_INT32 line_bytes = KL_FaxEncodeLineBytes(width_);
  if (!line_bytes) return false;
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> ref(static_cast<KL_BYTE*>(KL_Alloc(row_bytes)));
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> line(static_cast<KL_BYTE*>(KL_Alloc(line_bytes)));
  if (!ref || !line) return false;
  output_.EstimateSize(0, kGrowStep);
  std::memset(ref.get(), 0xFF, row_bytes);
  KL_BYTE carried_byte = 0;
  KL_INT32 carried_bits = 0;
  for (KL_INT32 r = 0; r < height_; ++r) {
    const KL_BYTE* row = src_ + static_cast<size_t>(r) * pitch_;
    // Rows are not byte-aligned in T.6 data: each row continues in the
    // partly written last byte of the row before.
    std::memset(line.get(), 0, line_bytes);
    line.get()[0] = carried_byte;
    KL_INT32 bitpos = carried_bits;
    KL_FaxEncode2DLine(line.get(), line_bytes * 8, bitpos, row, ref.get(), width_);
    if (bitpos / 8 && !output_.AppendBlock(line.get(), bitpos / 8)) return false;
    carried_byte = line.get()[bitpos / 8];
    carried_bits = bitpos % 8;
    std::memcpy(ref.get(), row, row_bytes);
  }
  if (carried_bits && !output_.AppendBlock(&carried_byte, 1)) return false;
  return true;
}

KL_BYTE* CKL_FaxEncoder::Detach(KL_UINT32* size) {
  KL_BYTE* data = output_.GetBuffer();
  *size = static_cast<KL_UINT32>(output_.GetSize());
  output_.DetachBuffer();
  return data;
}

CKL_FaxModule::~CKL_FaxModule() = default;

std::unique_ptr<CKL_ScanlineReader> CKL_FaxModule::CreateDecoder(
    const KL_BYTE* src, KL_UINT32 src_size, KL_INT32 width, KL_INT32 height, KL_INT32 K,
    KL_BOOL EndOfLine, KL_BOOL EncodedByteAlign, KL_BOOL BlackIs1, KL_INT32 Columns, KL_INT32 Rows,
    KL_BOOL EndOfBlock) {
  return CKL_FaxScanlineDecoder::Create(src, src_size, width, height, K, EndOfLine,
                                        EncodedByteAlign, BlackIs1, Columns, Rows, EndOfBlock);
}

KL_BOOL CKL_FaxModule::Encode(const KL_BYTE* src, KL_INT32 width, KL_INT32 height, KL_INT32 pitch,
                              KL_BYTE** dest, KL_UINT32* dest_size) {
  *dest = nullptr;
  *dest_size = 0;
  if (!src || width <= 0 || height <= 0 || pitch < (static_cast<KL_INT64>(width) + 7) / 8)
    return false;
  CKL_FaxEncoder encoder(src, width, height, pitch);
  if (!encoder.Encode()) return false;
  *dest = encoder.Detach(dest_size);
  return true;
}
