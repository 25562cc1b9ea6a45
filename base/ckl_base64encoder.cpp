#include "base/ckl_base64encoder.h"

#include <climits>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"

namespace base64encoder_detail {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

char16_t StandardMap(KL_UINT8 value) { return static_cast<char16_t>(kAlphabet[value & 63]); }

}  // namespace base64encoder_detail

CKL_Base64Encoder::CKL_Base64Encoder(char16_t padding)
    : map_(base64encoder_detail::StandardMap), padding_(padding) {}

int CKL_Base64Encoder::Encode(const KL_BYTE* data, int length, char16_t* out) const {
  if (length < 1) return 0;
  const KL_INT64 needed = 4 * ((KL_INT64{length} + 2) / 3);
  if (needed > INT_MAX) return 0;
  if (!out) return static_cast<int>(needed);

  char16_t* p = out;
  int i = 0;
  for (; i + 3 <= length; i += 3) {
    const KL_UINT32 group =
        (KL_UINT32{data[i]} << 16) | (KL_UINT32{data[i + 1]} << 8) | data[i + 2];
    *p++ = map_(static_cast<KL_UINT8>(group >> 18));
    *p++ = map_(static_cast<KL_UINT8>((group >> 12) & 63));
    *p++ = map_(static_cast<KL_UINT8>((group >> 6) & 63));
    *p++ = map_(static_cast<KL_UINT8>(group & 63));
  }
  if (const int rest = length - i) {
    KL_UINT32 group = KL_UINT32{data[i]} << 16;
    if (rest == 2) group |= KL_UINT32{data[i + 1]} << 8;
    *p++ = map_(static_cast<KL_UINT8>(group >> 18));
    *p++ = map_(static_cast<KL_UINT8>((group >> 12) & 63));
    *p++ = rest == 2 ? map_(static_cast<KL_UINT8>((group >> 6) & 63)) : padding_;
    *p++ = padding_;
  }
  return static_cast<int>(p - out);
}

int CKL_Base64Encoder::Encode(const CKL_ByteStringView& bytes, CKL_WideString& out) const {
  out.Empty();
  const int needed = Encode(bytes.GetRawPtr(), bytes.GetLength(), nullptr);
  if (needed == 0) return 0;
  char16_t* buffer = out.GetBuffer(needed);
  if (!buffer) return 0;
  Encode(bytes.GetRawPtr(), bytes.GetLength(), buffer);
  return out.ReleaseBuffer(needed);
}

int CKL_Base64Encoder::Encode(const CKL_ByteStringView& bytes, CKL_ByteString& out) const {
  CKL_WideString wide;
  Encode(bytes, wide);
  out = wide.UTF8Encode();
  return out.GetLength();
}
