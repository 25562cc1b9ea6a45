#include "base/ckl_urlencoder.h"

#include "base/ckl_binarybuf.h"

namespace urlencoder_detail {

constexpr char kHexDigits[] = "0123456789abcdef";

bool IsAlphanumeric(KL_UINT32 c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Writes "%xx" for a byte value into out[0..2].
void EscapeByte(KL_BYTE b, char* out) {
  out[0] = '%';
  out[1] = kHexDigits[b >> 4];
  out[2] = kHexDigits[b & 0xF];
}

}  // namespace urlencoder_detail

bool CKL_URLEncoder::NeedsEncoding(KL_BYTE byte) {
  return !urlencoder_detail::IsAlphanumeric(byte);
}

bool CKL_URLEncoder::NeedsEncodingW(char16_t ch) {
  return ch <= 0xFF && !urlencoder_detail::IsAlphanumeric(ch);
}

CKL_ByteString CKL_URLEncoder::EncodeChar(KL_BYTE byte) {
  char escaped[3];
  urlencoder_detail::EscapeByte(byte, escaped);
  return CKL_ByteString(escaped, 3);
}

CKL_WideString CKL_URLEncoder::EncodeCharW(char16_t ch) {
  CKL_WideString escaped;
  escaped.Format(u"%%%02x", static_cast<int>(ch));
  return escaped;
}

CKL_ByteString CKL_URLEncoder::Encode(const CKL_ByteString& text) {
  CKL_ByteTextBuf out;
  for (int i = 0; i < text.GetLength(); ++i) {
    const KL_BYTE b = text[i];
    char escaped[3] = {static_cast<char>(b)};
    const int size = NeedsEncoding(b) ? (urlencoder_detail::EscapeByte(b, escaped), 3) : 1;
    if (!out.AppendBlock(escaped, size)) return CKL_ByteString();
  }
  return out.GetByteString();
}

CKL_WideString CKL_URLEncoder::Encode(const CKL_WideString& text) {
  CKL_WideTextBuf out;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text[i];
    if (!NeedsEncodingW(c)) {
      if (!out.AppendBlock(&c, sizeof(c))) return CKL_WideString();
      continue;
    }
    char escaped[3];
    urlencoder_detail::EscapeByte(static_cast<KL_BYTE>(c), escaped);
    const char16_t wide[3] = {u'%', static_cast<char16_t>(escaped[1]),
                              static_cast<char16_t>(escaped[2])};
    if (!out.AppendBlock(wide, sizeof(wide))) return CKL_WideString();
  }
  return out.GetWideString();
}

CKL_ByteString CKL_URLEncoder::EncodeAll(const void* data, size_t size) {
  if (!data || size > size_t{0x7fffffff} / 3) return CKL_ByteString();
  const int length = static_cast<int>(size * 3);
  CKL_ByteString out;
  char* dst = out.GetBuffer(length);
  if (!dst) return CKL_ByteString();
  const auto* bytes = static_cast<const KL_BYTE*>(data);
  for (size_t i = 0; i < size; ++i) urlencoder_detail::EscapeByte(bytes[i], dst + 3 * i);
  out.ReleaseBuffer(length);
  return out;
}
