#include "pdf/codecs/ckl_lzwdecoder.h"

namespace lzwdecoder_detail {

constexpr KL_UINT32 kClear = 256;
constexpr KL_UINT32 kEndOfData = 257;
constexpr KL_UINT32 kFirstEntry = 258;
constexpr KL_UINT32 kNoCode = 0xFFFFFFFF;

// Reads `width` (at most 12) bits at bit `pos`, most significant first. The
// caller has checked that they lie inside the data.
inline KL_UINT32 ReadCode(const KL_BYTE* src, KL_UINT64 size, KL_UINT64 pos, KL_UINT32 width) {
  const KL_UINT64 byte = pos >> 3;
  KL_UINT32 bits = static_cast<KL_UINT32>(src[byte]) << 16;
  if (byte + 1 < size) bits |= static_cast<KL_UINT32>(src[byte + 1]) << 8;
  if (byte + 2 < size) bits |= src[byte + 2];
  return (bits >> (24 - (pos & 7) - width)) & ((1u << width) - 1);
}

}  // namespace lzwdecoder_detail

void CKL_LZWDecoder::AddEntry(KL_UINT32 prefix, KL_BYTE suffix) {
  if (entries_ + early_change_ == kTableSize) return;
  table_[entries_].prefix = static_cast<KL_UINT16>(prefix);
  table_[entries_].suffix = suffix;
  ++entries_;
  switch (entries_ + early_change_) {
    case 254:
      code_width_ = 10;
      break;
    case 766:
      code_width_ = 11;
      break;
    case 1790:
      code_width_ = 12;
      break;
    default:
      break;
  }
}

void CKL_LZWDecoder::ExpandOntoStack(KL_UINT32 code) {
  using namespace lzwdecoder_detail;
  while (code >= kFirstEntry) {
    // Entries only ever extend earlier codes, so the chain ends; damaged data
    // can still name a code that has no entry, which ends the string.
    if (code - kFirstEntry >= entries_ || stack_depth_ == kStackSize) return;
    const Entry& entry = table_[code - kFirstEntry];
    stack_[stack_depth_++] = entry.suffix;
    code = entry.prefix;
  }
  if (stack_depth_ < kStackSize) stack_[stack_depth_++] = static_cast<KL_BYTE>(code);
}

KL_INT32 CKL_LZWDecoder::Decode(KL_BYTE* dest, KL_UINT32* dest_size, const KL_BYTE* src,
                                KL_UINT32* src_size, bool early_change) {
  using namespace lzwdecoder_detail;
  const KL_UINT32 capacity = *dest_size;
  const KL_UINT64 size = *src_size;
  const KL_UINT64 total_bits = size * 8;
  KL_UINT64 bit_pos = 0;
  KL_UINT32 produced = 0;
  early_change_ = early_change ? 1 : 0;
  code_width_ = 9;
  entries_ = 0;
  KL_UINT32 previous = kNoCode;
  KL_BYTE first_byte = 0;

  auto finish = [&](KL_INT32 result) {
    *dest_size = produced;
    *src_size = static_cast<KL_UINT32>((bit_pos + 7) / 8);
    return result;
  };

  while (total_bits - bit_pos >= code_width_) {
    const KL_UINT32 code = ReadCode(src, size, bit_pos, code_width_);
    bit_pos += code_width_;
    if (code < kClear) {
      if (produced == capacity) return finish(kFull);
      if (dest) dest[produced] = static_cast<KL_BYTE>(code);
      ++produced;
      if (previous != kNoCode) AddEntry(previous, static_cast<KL_BYTE>(code));
      previous = code;
      first_byte = static_cast<KL_BYTE>(code);
      continue;
    }
    if (code == kClear) {
      code_width_ = 9;
      entries_ = 0;
      previous = kNoCode;
      continue;
    }
    if (code == kEndOfData) break;
    if (previous == kNoCode) return finish(kBadCode);

    stack_depth_ = 0;
    if (code >= kFirstEntry + entries_) {
      // A code not yet in the table stands for the previous string followed
      // by that string's own first byte (the encoder's KwKwK case).
      stack_[stack_depth_++] = first_byte;
      ExpandOntoStack(previous);
    } else {
      ExpandOntoStack(code);
    }
    if (static_cast<KL_UINT64>(produced) + stack_depth_ > capacity) return finish(kFull);
    if (dest) {
      for (KL_UINT32 i = 0; i < stack_depth_; ++i)
        dest[produced + i] = stack_[stack_depth_ - 1 - i];
    }
    produced += stack_depth_;
    first_byte = stack_[stack_depth_ - 1];

    if (previous >= kFirstEntry + entries_) break;
    AddEntry(previous, first_byte);
    previous = code;
  }
  return finish(kOk);
}
