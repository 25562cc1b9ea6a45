// CKL_Base64Encoder: Base64 (RFC 4648) with a replaceable alphabet mapping
// and a chosen padding character.
#ifndef BASE_CKL_BASE64ENCODER_H_
#define BASE_CKL_BASE64ENCODER_H_

#include "base/ckl_stringview.h"
#include "base/fwd.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"

class CKL_Base64Encoder : public CKL_Object {
 public:
  // Maps a 6-bit value (0-63) to its character.
  using MapFunction = char16_t (*)(KL_UINT8 value);

  // The standard alphabet "A"-"Z", "a"-"z", "0"-"9", "+", "/"; every caller
  // in the system pads with "=".
  explicit CKL_Base64Encoder(char16_t padding);

  // Replaces the alphabet mapping.
  void SetMapFunction(MapFunction map) { map_ = map; }

  // Encodes length bytes: each group of 3 bytes gives 4 characters, a final
  // 2 bytes 3 characters and one padding character, a final byte 2
  // characters and two padding characters. With out null, returns the number
  // of characters needed, 4 * ceil(length / 3); otherwise writes them to out
  // and returns their number. 0 for a length below 1, and when the result
  // would exceed 0x7fffffff characters.
  int Encode(const KL_BYTE* data, int length, char16_t* out) const;
  // Replaces out by the encoding of the bytes; returns its length (0 and an
  // empty out for empty input or on failure).
  int Encode(const CKL_ByteStringView& bytes, CKL_WideString& out) const;
  // The same, the characters then written as UTF-8 (plain ASCII with the
  // standard alphabet); returns out's length in bytes.
  int Encode(const CKL_ByteStringView& bytes, CKL_ByteString& out) const;

 private:
  MapFunction map_;
  char16_t padding_;
};

#endif  // BASE_CKL_BASE64ENCODER_H_
