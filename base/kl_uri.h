// Percent-escaping of URIs (RFC 3986 "%" + two hexadecimal digits) and the
// ASCII digit helpers it uses.
//
// The escape set is deliberately narrower than "everything outside RFC
// 3986's unreserved set": controls, space, DEL, the ASCII characters
// " # % < > [ \ ] ^ ` { | } ~ and every character above ASCII are escaped;
// reserved delimiters such as / ? : @ & = + ( ) ! * ' , ; $ stay as they are,
// so an already-structured address survives. For query values that must
// escape everything, see CKL_URLEncoder.
#ifndef BASE_KL_URI_H_
#define BASE_KL_URI_H_

#include "base/ckl_stringview.h"
#include "base/fwd.h"
#include "base/kl_types.h"

constexpr int KL_ToUpperASCII(int c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; }
constexpr bool KL_IsDecimalDigit(int c) { return c >= '0' && c <= '9'; }
constexpr bool KL_IsHexDigit(int c) {
  return KL_IsDecimalDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
// The value of a hexadecimal digit (either case); meaningful only for
// characters KL_IsHexDigit accepts.
constexpr int KL_HexCharToValue(int c) {
  c = KL_ToUpperASCII(c);
  return KL_IsDecimalDigit(c) ? c - '0' : c - 'A' + 10;
}

// Each character of the escape set, or above 127, converted to the system
// code page, its bytes written as "%XX" (upper-case digits); every other
// character as its own byte. A surrogate pair converts as one character.
// Returns the empty string when memory runs out.
CKL_ByteString KL_EncodeURI(const CKL_WideStringView& text);
// The text in UTF-8, then every byte from 0x80 and every byte of the escape
// set written as "%XX". Empty when memory runs out.
CKL_ByteString KL_EncodeURIUTF8(const CKL_WideStringView& text);
// Each "%" followed by two hexadecimal digits (either case) becomes the byte
// they give; anything else, a "%" without two digits included, is kept. The
// bytes are then read in the system code page (KL_DecodeURI) or as UTF-8
// (KL_DecodeURIUTF8). Never fails short of memory (empty result).
CKL_WideString KL_DecodeURI(const CKL_ByteStringView& bytes);
CKL_WideString KL_DecodeURIUTF8(const CKL_ByteStringView& bytes);

#endif  // BASE_KL_URI_H_
