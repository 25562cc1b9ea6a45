#include "base/ckl_base64decoder.h"

#include <array>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"

namespace base64decoder_detail {

constexpr std::array<KL_UINT8, 128> MakeReverseTable() {
  constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::array<KL_UINT8, 128> table{};
  for (KL_UINT8& entry : table) entry = 255;
  for (int value = 0; value < 64; ++value) table[static_cast<int>(kAlphabet[value])] = value;
  return table;
}

constexpr std::array<KL_UINT8, 128> kReverse = MakeReverseTable();

KL_UINT8 StandardMap(char16_t ch) { return kReverse[ch & 0x7f]; }

}  // namespace base64decoder_detail

CKL_Base64Decoder::CKL_Base64Decoder(char16_t padding)
    : map_(base64decoder_detail::StandardMap), padding_(padding) {}

int CKL_Base64Decoder::Decode(const char16_t* chars, int length, KL_BYTE* out) const {
  if (length <= 0) return 0;
  while (length > 0 && chars[length - 1] == padding_) --length;
  if (length == 0) return 0;
  static constexpr int kTailBytes[4] = {0, 1, 1, 2};
  const int size = 3 * (length / 4) + kTailBytes[length % 4];
  if (!out) return size;

  // Values are combined as they come, 255 for a character outside the
  // alphabet included; the casts keep the low 8 bits of each byte.
  KL_BYTE* p = out;
  int i = 0;
  for (; i + 4 <= length; i += 4) {
    const KL_UINT32 v0 = map_(chars[i]), v1 = map_(chars[i + 1]);
    const KL_UINT32 v2 = map_(chars[i + 2]), v3 = map_(chars[i + 3]);
    *p++ = static_cast<KL_BYTE>((v0 << 2) | (v1 >> 4));
    *p++ = static_cast<KL_BYTE>((v1 << 4) | (v2 >> 2));
    *p++ = static_cast<KL_BYTE>((v2 << 6) | v3);
  }
  switch (length - i) {
    case 3: {
      const KL_UINT32 v0 = map_(chars[i]), v1 = map_(chars[i + 1]), v2 = map_(chars[i + 2]);
      *p++ = static_cast<KL_BYTE>((v0 << 2) | (v1 >> 4));
      *p++ = static_cast<KL_BYTE>((v1 << 4) | (v2 >> 2));
      break;
    }
    case 2: {
      const KL_UINT32 v0 = map_(chars[i]), v1 = map_(chars[i + 1]);
      *p++ = static_cast<KL_BYTE>((v0 << 2) | (v1 >> 4));
      break;
    }
    case 1:
      *p++ = static_cast<KL_BYTE>(KL_UINT32{map_(chars[i])} << 2);
      break;
  }
  return static_cast<int>(p - out);
}

int CKL_Base64Decoder::Decode(const CKL_WideStringView& text, CKL_ByteString& out) const {
  out.Empty();
  const int size = Decode(text.GetPtr(), text.GetLength(), nullptr);
  if (size == 0) return 0;
  char* buffer = out.GetBuffer(size);
  if (!buffer) return 0;
  Decode(text.GetPtr(), text.GetLength(), reinterpret_cast<KL_BYTE*>(buffer));
  out.ReleaseBuffer(size);
  return size;
}

int CKL_Base64Decoder::Decode(const CKL_ByteStringView& text, CKL_ByteString& out) const {
  const CKL_WideString wide = CKL_WideString::FromUTF8(text.GetPtr(), text.GetLength());
  return Decode(CKL_WideStringView(wide), out);
}
