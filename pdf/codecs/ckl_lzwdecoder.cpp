#include "pdf/codecs/ckl_lzwdecoder.h"

namespace lzwdecoder_detail {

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

KL_INT32 CKL_LZWDecoder::Decode(KL_BYTE* dest, KL_UINT32* dest_size, const KL_BYTE* src,
                                KL_UINT32* src_size, bool early_change) {
  using lzwdecoder_detail::ReadCode;
  constexpr KL_UINT32 kClear = CKL_LZWTable::kClear;
  constexpr KL_UINT32 kEndOfData = CKL_LZWTable::kEndOfData;
  constexpr KL_UINT32 kNoCode = CKL_LZWTable::kNoCode;
  const KL_UINT32 capacity = *dest_size;
  const KL_UINT64 size = *src_size;
  const KL_UINT64 total_bits = size * 8;
  KL_UINT64 bit_pos = 0;
  KL_UINT32 produced = 0;
  table_.SetEarlyChange(early_change);
  table_.Clear();
  KL_UINT32 previous = kNoCode;
  KL_BYTE first_byte = 0;

  auto finish = [&](KL_INT32 result) {
    *dest_size = produced;
    *src_size = static_cast<KL_UINT32>((bit_pos + 7) / 8);
    return result;
  };

  while (total_bits - bit_pos >= table_.code_width()) {
    const KL_UINT32 code = ReadCode(src, size, bit_pos, table_.code_width());
    bit_pos += table_.code_width();
    if (code < kClear) {
      if (produced == capacity) return finish(kFull);
      if (dest) dest[produced] = static_cast<KL_BYTE>(code);
      ++produced;
      if (previous != kNoCode) table_.AddEntry(previous, static_cast<KL_BYTE>(code));
      previous = code;
      first_byte = static_cast<KL_BYTE>(code);
      continue;
    }
    if (code == kClear) {
      table_.Clear();
      previous = kNoCode;
      continue;
    }
    if (code == kEndOfData) break;
    if (previous == kNoCode) return finish(kBadCode);

    table_.Expand(code, previous, first_byte);
    const KL_UINT32 length = table_.string_size();
    if (static_cast<KL_UINT64>(produced) + length > capacity) return finish(kFull);
    if (dest) table_.CopyString(dest + produced);
    produced += length;
    first_byte = table_.string_first_byte();

    if (!table_.Defines(previous)) break;
    table_.AddEntry(previous, first_byte);
    previous = code;
  }
  return finish(kOk);
}
