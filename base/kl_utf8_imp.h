// Private to the base library: the steps of the lenient UTF-8 state machines,
// shared by CKL_UTF8Decoder / CKL_UTF8Encoder (which append to text buffers)
// and the whole-string conversions (which write straight into a string).
#ifndef BASE_KL_UTF8_IMP_H_
#define BASE_KL_UTF8_IMP_H_

#include "base/kl_types.h"

namespace kl_utf8 {

// Hands a code point to put() as UTF-16 units: up to 0xFFFF as one unit (a
// surrogate value included), up to 0x10FFFF as a surrogate pair; larger
// values are dropped.
template <typename PutUnit>
inline void PutCodePoint(KL_UINT32 c, PutUnit&& put) {
  if (c <= 0xFFFF) {
    put(static_cast<char16_t>(c));
  } else if (c <= 0x10FFFF) {
    c -= 0x10000;
    put(static_cast<char16_t>(0xD800 | (c >> 10)));
    put(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
  }
}

// One decoder step over byte b. No check rejects overlong forms or surrogate
// code points; a sequence cut short by a lead or ASCII byte is dropped without
// a replacement character; 0xFE and 0xFF are ignored.
template <typename PutUnit>
inline void DecodeStep(KL_INT32& expected, KL_UINT32& code_point, KL_BYTE b, PutUnit&& put) {
  if (b < 0x80) {
    expected = 0;
    put(static_cast<char16_t>(b));
  } else if (b < 0xC0) {
    if (expected > 0) {
      --expected;
      code_point |= KL_UINT32(b & 0x3F) << (6 * expected);
      if (expected == 0) PutCodePoint(code_point, put);
    }
  } else if (b < 0xE0) {
    expected = 1;
    code_point = KL_UINT32(b & 0x1F) << 6;
  } else if (b < 0xF0) {
    expected = 2;
    code_point = KL_UINT32(b & 0x0F) << 12;
  } else if (b < 0xF8) {
    expected = 3;
    code_point = KL_UINT32(b & 0x07) << 18;
  } else if (b < 0xFC) {
    expected = 4;
    code_point = KL_UINT32(b & 0x03) << 24;
  } else if (b < 0xFE) {
    expected = 5;
    code_point = KL_UINT32(b & 0x01) << 30;
  }
}

// One encoder step over the UTF-16 unit u. A high surrogate waits in
// pending_high for its low surrogate; when anything else follows, the high
// surrogate is dropped and the unit that followed is encoded as usual. A lone
// low surrogate is written as three bytes.
template <typename PutByte>
inline void EncodeStep(KL_UINT32& pending_high, KL_UINT32 u, PutByte&& put) {
  if (pending_high) {
    KL_UINT32 high = pending_high;
    pending_high = 0;
    if (u >= 0xDC00 && u <= 0xDFFF) {
      KL_UINT32 c = 0x10000 + ((high - 0xD800) << 10) + (u - 0xDC00);
      put(static_cast<char>(0xF0 | (c >> 18)));
      put(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      put(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      put(static_cast<char>(0x80 | (c & 0x3F)));
      return;
    }
  }
  if (u >= 0xD800 && u <= 0xDBFF) {
    pending_high = u;
  } else if (u < 0x80) {
    put(static_cast<char>(u));
  } else if (u < 0x800) {
    put(static_cast<char>(0xC0 | (u >> 6)));
    put(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    put(static_cast<char>(0xE0 | (u >> 12)));
    put(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    put(static_cast<char>(0x80 | (u & 0x3F)));
  }
}

}  // namespace kl_utf8

#endif  // BASE_KL_UTF8_IMP_H_
