// A most-significant-bit-first reader over a borrowed byte block.
#ifndef BASE_CKL_BITSTREAM_H_
#define BASE_CKL_BITSTREAM_H_

#include "base/kl_types.h"

class CKL_BitStream {
 public:
  // Reads size bytes at data, which stay borrowed: they must outlive every
  // read. Bit position 0, size in bits size * 8; a block of 2^29 bytes or
  // more is read only up to its first 2^32 - 8 bits.
  void Init(const KL_BYTE* data, KL_UINT32 size);

  // Rounds the bit position up to a multiple of 8.
  void ByteAlign();

  // The next n bits (1 <= n <= 32) as an unsigned value, bit 7 of each byte
  // first, advancing the position by n. Returns 0 and leaves the position
  // where it was when n is out of range or fewer than n bits remain.
  KL_UINT32 GetBits(KL_UINT32 n);

  KL_UINT32 GetPos() const { return bit_pos_; }
  KL_UINT32 GetBitSize() const { return bit_size_; }

 private:
  KL_UINT32 bit_pos_ = 0;
  KL_UINT32 bit_size_ = 0;
  const KL_BYTE* data_ = nullptr;
};

#endif  // BASE_CKL_BITSTREAM_H_
