// CKL_URLEncoder: percent-escaping for query strings. Every character below
// 256 that is not an ASCII letter or digit is written as "%" and two
// lower-case hexadecimal digits; wide characters above 0xFF are never
// escaped. (For escaping whole addresses, see KL_EncodeURI in kl_uri.h.)
#ifndef BASE_CKL_URLENCODER_H_
#define BASE_CKL_URLENCODER_H_

#include <cstddef>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"

class CKL_URLEncoder {
 public:
  // Membership in the escape ranges 0x00-0x2F, 0x3A-0x40, 0x5B-0x60 and
  // 0x7B-0xFF.
  static bool NeedsEncoding(KL_BYTE byte);
  static bool NeedsEncodingW(char16_t ch);
  // "%" and the lower-case hexadecimal digits of the value (at least two).
  static CKL_ByteString EncodeChar(KL_BYTE byte);
  static CKL_WideString EncodeCharW(char16_t ch);
  // The text with every character of the escape ranges escaped. Empty when
  // memory runs out.
  static CKL_ByteString Encode(const CKL_ByteString& text);
  static CKL_WideString Encode(const CKL_WideString& text);
  // Every byte of the block escaped. Empty for a null block and when the
  // result would exceed 0x7fffffff bytes or memory runs out.
  static CKL_ByteString EncodeAll(const void* data, size_t size);
};

#endif  // BASE_CKL_URLENCODER_H_
