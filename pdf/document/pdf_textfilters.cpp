#include "pdf/document/pdf_textfilters.h"

#include <cstring>

#include "base/kl_memory.h"
#include "base/kl_runlength.h"

namespace textfilters_detail {

// Bytes an ASCII85 run may hold: white space, the digits "!" to "u" (a space
// sorts just below "!") and "z".
inline bool IsASCII85Byte(KL_BYTE c) {
  return c == '\t' || c == '\n' || c == '\r' || (c >= ' ' && c <= 'u') || c == 'z';
}

inline int HexValue(KL_BYTE c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An owned block of at least one byte (so that empty output still has a
// block), or null.
KL_BYTE* AllocOutput(KL_UINT64 size) {
  if (size > KL_MAX_ALLOC_SIZE) return nullptr;
  return static_cast<KL_BYTE*>(KL_Alloc(size ? static_cast<size_t>(size) : 1));
}

}  // namespace textfilters_detail

KL_INT32 PDF_DecodeASCII85(const KL_BYTE* src, KL_UINT32 src_size, KL_BYTE** dest,
                           KL_UINT32* dest_size) {
  using namespace textfilters_detail;
  *dest = nullptr;
  *dest_size = 0;
  if (src_size > KL_MAX_ALLOC_SIZE) return -1;
  // The first pass bounds the output: at most one byte per input byte, plus
  // three more for each "z".
  KL_UINT32 end = 0;
  KL_UINT64 zeros = 0;
  for (; end < src_size && IsASCII85Byte(src[end]); ++end) {
    if (src[end] == 'z') ++zeros;
  }
  if (end == 0) return 0;
  KL_BYTE* out = AllocOutput(end + zeros * 3);
  if (!out) return -1;

  KL_UINT32 size = 0;
  KL_UINT32 value = 0;  // a group of five digits above 2^32 - 1 wraps
  int digits = 0;
  for (KL_UINT32 i = 0; i < end; ++i) {
    const KL_BYTE c = src[i];
    if (c == 'z') {
      std::memset(out + size, 0, 4);
      size += 4;
      value = 0;
      digits = 0;
    } else if (c >= '!' && c <= 'u') {
      value = value * 85 + (c - '!');
      if (++digits == 5) {
        for (int shift = 24; shift >= 0; shift -= 8)
          out[size++] = static_cast<KL_BYTE>(value >> shift);
        value = 0;
        digits = 0;
      }
    }
  }
  if (digits) {
    for (int k = digits; k < 5; ++k) value = value * 85 + 84;
    for (int k = 0; k < digits - 1; ++k) out[size++] = static_cast<KL_BYTE>(value >> (24 - 8 * k));
  }
  *dest = out;
  *dest_size = size;
  if (end == src_size) return static_cast<KL_INT32>(src_size);
  KL_UINT32 consumed = end + 1;
  if (consumed < src_size && src[consumed] == '>') ++consumed;
  return static_cast<KL_INT32>(consumed);
}

KL_INT32 PDF_DecodeASCIIHex(const KL_BYTE* src, KL_UINT32 src_size, KL_BYTE** dest,
                            KL_UINT32* dest_size) {
  using namespace textfilters_detail;
  *dest = nullptr;
  *dest_size = 0;
  if (src_size > KL_MAX_ALLOC_SIZE) return -1;
  const KL_BYTE* mark =
      src_size ? static_cast<const KL_BYTE*>(std::memchr(src, '>', src_size)) : nullptr;
  const KL_UINT32 end = mark ? static_cast<KL_UINT32>(mark - src) : src_size;
  KL_BYTE* out = AllocOutput(end / 2 + 1);
  if (!out) return -1;

  KL_UINT32 size = 0;
  int high = -1;  // a pending first digit of a pair
  for (KL_UINT32 i = 0; i < end; ++i) {
    const int nibble = HexValue(src[i]);
    if (nibble < 0) continue;
    if (high < 0) {
      high = nibble;
    } else {
      out[size++] = static_cast<KL_BYTE>(high << 4 | nibble);
      high = -1;
    }
  }
  if (high >= 0) out[size++] = static_cast<KL_BYTE>(high << 4);
  *dest = out;
  *dest_size = size;
  return static_cast<KL_INT32>(mark ? end + 1 : src_size);
}

KL_INT32 PDF_DecodeRunLength(const KL_BYTE* src, KL_UINT32 src_size, KL_BYTE** dest,
                             KL_UINT32* dest_size) {
  using namespace textfilters_detail;
  *dest = nullptr;
  *dest_size = 0;
  if (src_size > KL_MAX_ALLOC_SIZE) return -1;
  // Sized from the run headers alone; a run may announce more bytes than the
  // input still holds.
  const KL_RunLengthMeasure measure = KL_RunLengthScan(src, src_size);
  KL_BYTE* out = AllocOutput(measure.decoded_size);
  if (!out) return -1;
  KL_RunLengthDecodeInto(src, src_size, out);
  *dest = out;
  *dest_size = static_cast<KL_UINT32>(measure.decoded_size);
  return static_cast<KL_INT32>(measure.consumed);
}
