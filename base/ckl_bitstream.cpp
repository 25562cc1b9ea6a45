#include "base/ckl_bitstream.h"

void CKL_BitStream::Init(const KL_BYTE* data, KL_UINT32 size) {
  data_ = data;
  bit_pos_ = 0;
  // A whole number of bytes keeps ByteAlign within the block.
  KL_UINT64 bits = KL_UINT64{size} * 8;
  bit_size_ = bits > 0xfffffff8u ? 0xfffffff8u : static_cast<KL_UINT32>(bits);
}

void CKL_BitStream::ByteAlign() { bit_pos_ = (bit_pos_ + 7) & ~KL_UINT32{7}; }

KL_UINT32 CKL_BitStream::GetBits(KL_UINT32 n) {
  if (n == 0 || n > 32 || n > bit_size_ || bit_pos_ > bit_size_ - n) return 0;
  const KL_BYTE* p = data_ + (bit_pos_ >> 3);
  const KL_UINT32 skip = bit_pos_ & 7;
  const KL_UINT32 byte_count = (skip + n + 7) >> 3;  // at most 5
  KL_UINT64 acc = 0;
  for (KL_UINT32 i = 0; i < byte_count; ++i) acc = acc << 8 | p[i];
  acc >>= byte_count * 8 - skip - n;
  bit_pos_ += n;
  return static_cast<KL_UINT32>(acc & ((KL_UINT64{1} << n) - 1));
}
