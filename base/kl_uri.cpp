#include "base/kl_uri.h"

#include "base/ckl_binarybuf.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "base/kl_encoding.h"

namespace kl_uri_detail {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The ASCII characters (0-127) that may not appear in a URI as they are.
struct EscapeSet {
  bool escape[128] = {};
};

constexpr EscapeSet MakeEscapeSet() {
  EscapeSet set;
  for (int c = 0; c <= 0x20; ++c) set.escape[c] = true;
  set.escape[0x7F] = true;
  for (char c : {'"', '#', '%', '<', '>', '[', '\\', ']', '^', '`', '{', '|', '}', '~'}) {
    set.escape[static_cast<int>(c)] = true;
  }
  return set;
}

constexpr EscapeSet kEscapeSet = MakeEscapeSet();

bool NeedsEscape(KL_UINT32 c) { return c > 127 || kEscapeSet.escape[c]; }

// Appends "%XX"; false when room cannot be made.
bool AppendEscaped(CKL_ByteTextBuf& out, KL_BYTE b) {
  const char escaped[3] = {'%', kHexDigits[b >> 4], kHexDigits[b & 0xF]};
  return out.AppendBlock(escaped, 3) != 0;
}

CKL_ByteString Unescape(const CKL_ByteStringView& bytes) {
  const int length = bytes.GetLength();
  CKL_ByteString out;
  char* dst = out.GetBuffer(length);
  if (!dst) return CKL_ByteString();
  int n = 0;
  for (int i = 0; i < length; ++i) {
    KL_BYTE b = bytes[i];
    if (b == '%' && i < length - 2 && KL_IsHexDigit(bytes[i + 1]) && KL_IsHexDigit(bytes[i + 2])) {
      b = static_cast<KL_BYTE>(KL_HexCharToValue(bytes[i + 1]) * 16 +
                               KL_HexCharToValue(bytes[i + 2]));
      i += 2;
    }
    dst[n++] = static_cast<char>(b);
  }
  out.ReleaseBuffer(n);
  return out;
}

}  // namespace kl_uri_detail

CKL_ByteString KL_EncodeURI(const CKL_WideStringView& text) {
  using namespace kl_uri_detail;
  CKL_ByteTextBuf out;
  const int length = text.GetLength();
  int i = 0;
  while (i < length) {
    const char16_t c = text[i];
    if (c <= 127) {
      const char byte = static_cast<char>(c);
      if (NeedsEscape(c) ? !AppendEscaped(out, c) : !out.AppendBlock(&byte, 1)) {
        return CKL_ByteString();
      }
      ++i;
      continue;
    }
    // A run of non-ASCII characters converts in one call so that surrogate
    // pairs and the code page's multi-byte forms stay whole.
    int end = i + 1;
    while (end < length && text[end] > 127) ++end;
    const CKL_WideStringView run(text.GetPtr() + i, end - i);
    const int size = KL_WideToMultiByte(KL_CODEPAGE_SYSTEM, run, nullptr, 0);
    CKL_ByteString bytes;
    char* buffer = size > 0 ? bytes.GetBuffer(size) : nullptr;
    if (!buffer) return CKL_ByteString();
    KL_WideToMultiByte(KL_CODEPAGE_SYSTEM, run, buffer, size);
    bytes.ReleaseBuffer(size);
    for (int k = 0; k < size; ++k) {
      if (!AppendEscaped(out, bytes[k])) return CKL_ByteString();
    }
    i = end;
  }
  return out.GetByteString();
}

CKL_ByteString KL_EncodeURIUTF8(const CKL_WideStringView& text) {
  using namespace kl_uri_detail;
  const CKL_ByteString utf8 = KL_UTF8Encode(text.GetPtr(), text.GetLength());
  CKL_ByteTextBuf out;
  for (int i = 0; i < utf8.GetLength(); ++i) {
    const KL_BYTE b = utf8[i];
    if (NeedsEscape(b) ? !AppendEscaped(out, b) : !out.AppendBlock(&b, 1)) {
      return CKL_ByteString();
    }
  }
  return out.GetByteString();
}

CKL_WideString KL_DecodeURI(const CKL_ByteStringView& bytes) {
  const CKL_ByteString raw = kl_uri_detail::Unescape(bytes);
  return CKL_WideString::FromLocal(raw, raw.GetLength());
}

CKL_WideString KL_DecodeURIUTF8(const CKL_ByteStringView& bytes) {
  const CKL_ByteString raw = kl_uri_detail::Unescape(bytes);
  return CKL_WideString::FromUTF8(raw, raw.GetLength());
}
