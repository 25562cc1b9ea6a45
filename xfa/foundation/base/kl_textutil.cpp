#include "xfa/foundation/base/kl_textutil.h"

#include <cstring>

#include "base/kl_number.h"

namespace kl_textutil_detail {

bool IsSeparator(char16_t c) { return c == '/' || c == '\\'; }

int HexValue(char16_t c) {
  const unsigned byte = c & 0xFF;
  if (byte >= '0' && byte <= '9') return static_cast<int>(byte - '0');
  if (byte >= 'A' && byte <= 'F') return static_cast<int>(byte - 'A' + 10);
  if (byte >= 'a' && byte <= 'f') return static_cast<int>(byte - 'a' + 10);
  return 0;
}

bool IsDigit(char16_t c) { return c >= '0' && c <= '9'; }

}  // namespace kl_textutil_detail

KL_UINT32 KL_ByteStringHash(const char* text, KL_INT32 length, bool ignore_case) {
  if (!text) return 0;
  if (length < 0) length = static_cast<KL_INT32>(std::strlen(text));
  KL_UINT32 hash = 0;
  for (KL_INT32 i = 0; i < length; ++i) {
    KL_UINT32 byte = static_cast<unsigned char>(text[i]);
    if (ignore_case && byte >= 'A' && byte <= 'Z') byte += 32;
    hash = hash * 31 + byte;
  }
  return hash;
}

KL_UINT32 KL_WideStringHash(const char16_t* text, KL_INT32 length, bool ignore_case) {
  return KL_HashCodeW(text, length, ignore_case);
}

KL_UINT8 KL_HexPairToByte(char16_t first, char16_t second) {
  using namespace kl_textutil_detail;
  return static_cast<KL_UINT8>(16 * HexValue(first) + HexValue(second));
}

KL_INT32 KL_SplitWideString(const char16_t* text, KL_INT32 length, char16_t separator,
                            CKL_WideStringArray& fields) {
  if (!text) length = 0;
  if (length < 0) length = CKL_WideStringView(text).GetLength();
  KL_INT32 start = 0;
  for (KL_INT32 i = 0; i <= length; ++i) {
    if (i == length || text[i] == separator) {
      (void)fields.Add(CKL_WideString(text + start, i - start));
      start = i + 1;
    }
  }
  return fields.GetSize();
}

char16_t* KL_CopyWideChars(char16_t* destination, const char16_t* source, size_t count) {
  return KL_MemCopyW(destination, source, count);
}

int KL_CompareWideNoCase(const char16_t* a, const char16_t* b, size_t count) {
  return KL_wcsnicmp(a, b, count);
}

KL_FLOAT KL_WideStringToFloat(const char16_t* text, KL_INT32 length, KL_INT32* used) {
  using kl_textutil_detail::IsDigit;
  if (!text) length = 0;
  if (length < 0) length = CKL_WideStringView(text).GetLength();
  KL_INT32 pos = 0;
  bool negative = false;
  if (pos < length && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  KL_FLOAT value = 0;
  for (; pos < length && IsDigit(text[pos]); ++pos) value = value * 10 + (text[pos] - '0');
  if (pos < length && text[pos] == '.') {
    ++pos;
    KL_FLOAT weight = 0.1f;
    for (; pos < length && IsDigit(text[pos]); ++pos) {
      value += (text[pos] - '0') * weight;
      weight *= 0.1f;
    }
  }
  if (used) *used = pos;
  return negative ? -value : value;
}

void KL_FillDwords(void* buffer, KL_UINT32 value, size_t size) {
  auto* out = static_cast<unsigned char*>(buffer);
  for (size_t i = 0; i + 4 <= size; i += 4) std::memcpy(out + i, &value, 4);
}

void KL_CopyDwords(void* destination, const void* source, size_t size) {
  auto* out = static_cast<unsigned char*>(destination);
  const auto* in = static_cast<const unsigned char*>(source);
  for (size_t i = 0; i + 4 <= size; i += 4) std::memmove(out + i, in + i, 4);
}

bool KL_IsRelativePath(CKL_WideStringView path) {
  for (int i = 0; i < path.GetLength() && i < 5; ++i) {
    if (path[i] == ':') return false;
  }
  return true;
}

bool KL_ResolveRelativePath(CKL_WideStringView base, CKL_WideStringView relative,
                            CKL_WideString& result) {
  using kl_textutil_detail::IsSeparator;
  if (!KL_IsRelativePath(relative)) {
    result = relative;
    return !result.IsEmpty();
  }
  if (!relative.IsEmpty() && relative[0] == '#') {
    result = CKL_WideString(base, relative);
    return !result.IsEmpty();
  }
  if (!relative.IsEmpty() && IsSeparator(relative[0])) {
    result = relative;
    return true;
  }
  int pos = 0;
  int levels = 0;
  const int length = relative.GetLength();
  while (pos < length && relative[pos] == '.') {
    if (pos + 1 < length && IsSeparator(relative[pos + 1])) {
      pos += 2;
    } else if (pos + 2 < length && relative[pos + 1] == '.' && IsSeparator(relative[pos + 2])) {
      pos += 3;
      ++levels;
    } else {
      return false;
    }
  }
  const CKL_WideStringView rest(relative.GetPtr() + pos, length - pos);
  if (rest.IsEmpty()) {
    result = base;
    return !result.IsEmpty();
  }
  int cut = base.GetLength() - 1;
  while (cut >= 0 && !IsSeparator(base[cut])) --cut;
  if (cut < 0) {
    result = rest;
    return true;
  }
  for (; levels > 0; --levels) {
    --cut;
    while (cut >= 0 && !IsSeparator(base[cut])) --cut;
    if (cut < 0) return false;
  }
  result = CKL_WideString(CKL_WideStringView(base.GetPtr(), cut + 1), rest);
  return true;
}
