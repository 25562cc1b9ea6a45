// The byte and bit reader over JBIG2 data that every part of the decoder
// reads through. Multi-byte integers are big-endian; bits are taken most
// significant first. The byte index never passes the length.
#ifndef PDF_CODECS_CKL_JBIG2BITSTREAM_H_
#define PDF_CODECS_CKL_JBIG2BITSTREAM_H_

#include "base/kl_types.h"
#include "pdf/codecs/kl_jbig2.h"

class CKL_JBig2BitStream {
 public:
  // Borrowed: data must stay valid for the stream's life.
  CKL_JBig2BitStream(IKL_JBig2Allocator* allocator, const KL_BYTE* data, KL_UINT32 length)
      : allocator_(allocator), data_(data), length_(data ? length : 0) {}

  IKL_JBig2Allocator* GetAllocator() const { return allocator_; }

  // Whole-byte reads at the byte index. False, with nothing consumed, when
  // the bytes are not all present.
  [[nodiscard]] bool Read1Byte(KL_UINT8* value);
  [[nodiscard]] bool Read2Bytes(KL_UINT16* value);
  [[nodiscard]] bool Read4Bytes(KL_UINT32* value);
  [[nodiscard]] bool Read4Bytes(KL_INT32* value);

  // One bit. False at the end of the data.
  [[nodiscard]] bool Read1Bit(KL_UINT32* bit);
  // n (0..32) bits, most significant first. False, with nothing consumed,
  // when fewer than n bits are left.
  [[nodiscard]] bool ReadNBits(KL_UINT32 n, KL_UINT32* value);
  // Up to n (0..32) bits: reads the bits that are left when fewer than n
  // are, and gives the value of those. Never fails.
  KL_UINT32 ReadUpToNBits(KL_UINT32 n);

  // Moves to the next byte boundary when inside a byte.
  void AlignByte();

  // For the arithmetic decoder: the byte at the index, or 0xFF at the end;
  // the byte after it, or 0xFF when there is none; and a one-byte advance
  // that happens only while the index is below the length.
  KL_UINT8 GetCurByteArith() const { return byte_index_ < length_ ? data_[byte_index_] : 0xFF; }
  KL_UINT8 GetNextByteArith() const {
    return byte_index_ + 1 < length_ ? data_[byte_index_ + 1] : 0xFF;
  }
  void IncByteIndexArith() {
    if (byte_index_ < length_) ++byte_index_;
  }

  KL_UINT32 GetLength() const { return length_; }
  const KL_BYTE* GetData() const { return data_; }
  KL_UINT32 GetBytesLeft() const { return length_ - byte_index_; }
  KL_UINT32 GetPosition() const { return byte_index_; }
  KL_UINT32 GetBitIndex() const { return bit_index_; }
  // True while at least one bit is left.
  bool HasBitsLeft() const { return byte_index_ < length_; }

  // Sets the byte index (and clears the bit index); a position past the
  // end, including one whose computation wrapped, becomes the end.
  void SetPosition(KL_UINT64 position);
  // Moves the byte index on by count bytes, stopping at the end.
  void SkipBytes(KL_UINT64 count) { SetPosition(static_cast<KL_UINT64>(byte_index_) + count); }

  // The position in bits from the start (byte index x 8 + bit index).
  KL_UINT64 GetBitPosition() const { return static_cast<KL_UINT64>(byte_index_) * 8 + bit_index_; }
  // Sets the position in bits; one past the end becomes the end.
  void SetBitPosition(KL_UINT64 bit_position);

 private:
  KL_UINT64 BitsLeft() const {
    return static_cast<KL_UINT64>(length_ - byte_index_) * 8 - bit_index_;
  }

  IKL_JBig2Allocator* allocator_;
  const KL_BYTE* data_;
  KL_UINT32 length_;
  KL_UINT32 byte_index_ = 0;
  KL_UINT32 bit_index_ = 0;
};

#endif  // PDF_CODECS_CKL_JBIG2BITSTREAM_H_
