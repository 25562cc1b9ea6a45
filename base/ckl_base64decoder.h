// CKL_Base64Decoder: Base64 (RFC 4648) with a replaceable reverse mapping and
// a chosen padding character.
#ifndef BASE_CKL_BASE64DECODER_H_
#define BASE_CKL_BASE64DECODER_H_

#include "base/ckl_stringview.h"
#include "base/fwd.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"

class CKL_Base64Decoder : public CKL_Object {
 public:
  // Maps a character to its 6-bit value, or to 255 for a character outside
  // the alphabet.
  using MapFunction = KL_UINT8 (*)(char16_t ch);

  // The standard alphabet's reverse mapping: a 128-entry table indexed by the
  // low 7 bits of the character. Every caller in the system pads with "=".
  explicit CKL_Base64Decoder(char16_t padding);

  // Replaces the reverse mapping.
  void SetMapFunction(MapFunction map) { map_ = map; }

  // Decodes length characters. Trailing padding characters are dropped first
  // (padding is optional); the rest decode in groups of 4 characters to 3
  // bytes, a final 3 characters to 2 bytes and a final 2 or 1 character to 1
  // byte (a lone character gives its 6 bits in the top of the byte), so the
  // size is 3 * (n / 4) plus 0, 1, 1, 2 for n mod 4 = 0 to 3. Characters are
  // not validated and whitespace is not skipped: every character is combined
  // through the mapping, 255 included; callers strip line breaks first.
  // With out null, returns the number of bytes decoding gives; otherwise
  // writes them and returns their number. 0 for a length below 1 or nothing
  // but padding.
  int Decode(const char16_t* chars, int length, KL_BYTE* out) const;
  // Replaces out by the decoded bytes; returns their number (0 and an empty
  // out for empty input or when memory runs out).
  int Decode(const CKL_WideStringView& text, CKL_ByteString& out) const;
  // The bytes are read as UTF-8 text first.
  int Decode(const CKL_ByteStringView& text, CKL_ByteString& out) const;

 private:
  MapFunction map_;
  char16_t padding_;
};

#endif  // BASE_CKL_BASE64DECODER_H_
