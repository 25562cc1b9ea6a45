#include "pdf/codecs/ckl_jbig2bitstream.h"

bool CKL_JBig2BitStream::Read1Byte(KL_UINT8* value) {
  if (GetBytesLeft() < 1) return false;
  *value = data_[byte_index_];
  byte_index_ += 1;
  return true;
}

bool CKL_JBig2BitStream::Read2Bytes(KL_UINT16* value) {
  if (GetBytesLeft() < 2) return false;
  const KL_BYTE* p = data_ + byte_index_;
  *value = static_cast<KL_UINT16>((p[0] << 8) | p[1]);
  byte_index_ += 2;
  return true;
}

bool CKL_JBig2BitStream::Read4Bytes(KL_UINT32* value) {
  if (GetBytesLeft() < 4) return false;
  const KL_BYTE* p = data_ + byte_index_;
  *value = (static_cast<KL_UINT32>(p[0]) << 24) | (static_cast<KL_UINT32>(p[1]) << 16) |
           (static_cast<KL_UINT32>(p[2]) << 8) | p[3];
  byte_index_ += 4;
  return true;
}

bool CKL_JBig2BitStream::Read4Bytes(KL_INT32* value) {
  KL_UINT32 raw;
  if (!Read4Bytes(&raw)) return false;
  *value = static_cast<KL_INT32>(raw);
  return true;
}

bool CKL_JBig2BitStream::Read1Bit(KL_UINT32* bit) {
  if (byte_index_ >= length_) return false;
  *bit = (data_[byte_index_] >> (7 - bit_index_)) & 1;
  if (++bit_index_ == 8) {
    bit_index_ = 0;
    ++byte_index_;
  }
  return true;
}

bool CKL_JBig2BitStream::ReadNBits(KL_UINT32 n, KL_UINT32* value) {
  if (n > 32 || BitsLeft() < n) return false;
  *value = ReadUpToNBits(n);
  return true;
}

KL_UINT32 CKL_JBig2BitStream::ReadUpToNBits(KL_UINT32 n) {
  KL_UINT32 value = 0;
  KL_UINT32 bit;
  for (KL_UINT32 i = 0; i < n && Read1Bit(&bit); ++i) value = (value << 1) | bit;
  return value;
}

void CKL_JBig2BitStream::AlignByte() {
  if (bit_index_ == 0) return;
  bit_index_ = 0;
  if (byte_index_ < length_) ++byte_index_;
}

void CKL_JBig2BitStream::SetPosition(KL_UINT64 position) {
  byte_index_ = position < length_ ? static_cast<KL_UINT32>(position) : length_;
  bit_index_ = 0;
}

void CKL_JBig2BitStream::SetBitPosition(KL_UINT64 bit_position) {
  if (bit_position >= static_cast<KL_UINT64>(length_) * 8) {
    byte_index_ = length_;
    bit_index_ = 0;
    return;
  }
  byte_index_ = static_cast<KL_UINT32>(bit_position >> 3);
  bit_index_ = static_cast<KL_UINT32>(bit_position & 7);
}
