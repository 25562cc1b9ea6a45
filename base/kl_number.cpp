#include "base/kl_number.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace number_detail {

template <typename CharT>
constexpr bool IsDigit(CharT c) {
  return c >= '0' && c <= '9';
}

template <typename CharT>
constexpr CharT FoldAscii(CharT c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<CharT>(c + ('a' - 'A')) : c;
}

// Digits after an optional "-", accumulated in the magnitude's unsigned type
// so that saturation is decided before anything can overflow.
template <typename IntT, typename CharT>
IntT ParseInteger(const CharT* text) {
  using UIntT = std::make_unsigned_t<IntT>;
  if (!text) return 0;
  bool negative = *text == '-';
  if (negative) ++text;
  const UIntT limit = static_cast<UIntT>(std::numeric_limits<IntT>::max()) + (negative ? 1u : 0u);
  UIntT value = 0;
  for (; IsDigit(*text); ++text) {
    UIntT digit = static_cast<UIntT>(*text - '0');
    if (value > (limit - digit) / 10) {
      value = limit;
      break;
    }
    value = value * 10 + digit;
  }
  // Two's complement negation in the unsigned type keeps the most negative
  // value representable.
  return static_cast<IntT>(negative ? UIntT(0) - value : value);
}

template <typename CharT>
CharT* Int64ToText(KL_INT64 value, CharT* buffer) {
  CharT* out = buffer;
  KL_UINT64 magnitude = static_cast<KL_UINT64>(value);
  if (value < 0) {
    *out++ = '-';
    magnitude = KL_UINT64(0) - magnitude;
  }
  KL_UINT64 power = 1;
  while (magnitude / power >= 10) power *= 10;
  for (; power; power /= 10) {
    *out++ = static_cast<CharT>('0' + magnitude / power % 10);
  }
  *out = 0;
  return buffer;
}

// Weights of the fraction digits. Single precision on purpose: these are the
// values every PDF number has always been read with.
constexpr float kFractionWeights[11] = {0.1f,  0.01f, 0.001f, 1e-4f,  1e-5f, 1e-6f,
                                        1e-7f, 1e-8f, 1e-9f,  1e-10f, 1e-11f};

// 2^32 / 10^k rounded to the nearest integer, k = 1..9.
constexpr KL_UINT32 kFixedFractionWeights[9] = {429496730, 42949673, 4294967, 429497, 42950,
                                                4295,      429,      43,      4};

template <typename CharT>
KL_FLOAT ParseFloatText(const CharT* text, int length, int* used) {
  int pos = 0;
  bool negative = false;
  if (pos < length && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  double value = 0;
  for (; pos < length && IsDigit(text[pos]); ++pos) value = value * 10 + (text[pos] - '0');
  if (pos < length && text[pos] == '.') {
    ++pos;
    double weight = 0.1;
    for (; pos < length && IsDigit(text[pos]); ++pos) {
      value += (text[pos] - '0') * weight;
      weight *= 0.1;
    }
  }
  if (used) *used = pos;
  return static_cast<KL_FLOAT>(negative ? -value : value);
}

template <typename CharT>
int MeasureText(const CharT* text) {
  int n = 0;
  while (text[n]) ++n;
  return n;
}

}  // namespace number_detail

KL_INT32 KL_atoi(const char* text) { return number_detail::ParseInteger<KL_INT32>(text); }

KL_INT32 KL_wtoi(const char16_t* text) { return number_detail::ParseInteger<KL_INT32>(text); }

KL_INT64 KL_atoi64(const char* text) { return number_detail::ParseInteger<KL_INT64>(text); }

KL_INT64 KL_wtoi64(const char16_t* text) { return number_detail::ParseInteger<KL_INT64>(text); }

char* KL_i64toa(KL_INT64 value, char* buffer) { return number_detail::Int64ToText(value, buffer); }

char16_t* KL_i64tow(KL_INT64 value, char16_t* buffer) {
  return number_detail::Int64ToText(value, buffer);
}

void KL_atonum(const CKL_ByteStringView& text, KL_BOOL& is_integer, void* value,
               KL_INT32* low_bits) {
  if (text.AsStdView().find('.') != std::string_view::npos) {
    is_integer = false;
    KL_FLOAT f = KL_atof(text);
    std::memcpy(value, &f, sizeof(f));
    return;
  }
  is_integer = true;
  const int length = text.GetLength();
  int pos = 0;
  bool negative = false;
  if (length > 0 && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    pos = 1;
  }
  const KL_UINT32 limit = negative ? 0x80000000u : 0x7fffffffu;
  KL_UINT32 magnitude = 0;
  KL_UINT32 wrapped = 0;
  bool saturated = false;
  for (; pos < length && number_detail::IsDigit(text[pos]); ++pos) {
    KL_UINT32 digit = text[pos] - '0';
    wrapped = wrapped * 10u + digit;
    if (saturated) continue;
    if (magnitude > (limit - digit) / 10) {
      magnitude = limit;
      saturated = true;
      if (!low_bits) break;
      continue;
    }
    magnitude = magnitude * 10 + digit;
  }
  KL_INT32 result = static_cast<KL_INT32>(negative ? 0u - magnitude : magnitude);
  std::memcpy(value, &result, sizeof(result));
  if (low_bits) *low_bits = static_cast<KL_INT32>(negative ? 0u - wrapped : wrapped);
}

KL_FLOAT KL_atof(const CKL_ByteStringView& text) {
  const int length = text.GetLength();
  int pos = 0;
  bool negative = false;
  if (length > 0 && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    pos = 1;
  }
  double value = 0;
  for (; pos < length && number_detail::IsDigit(text[pos]); ++pos) {
    value = value * 10 + (text[pos] - '0');
  }
  if (pos < length && text[pos] == '.') {
    ++pos;
    for (int k = 0; pos < length && number_detail::IsDigit(text[pos]); ++pos, ++k) {
      if (k < 11) value += (text[pos] - '0') * double{number_detail::kFractionWeights[k]};
    }
  }
  return static_cast<KL_FLOAT>(negative ? -value : value);
}

int KL_ParseDecimal(const CKL_ByteStringView& text, KL_INT32& integer_part, KL_UINT32& fraction) {
  integer_part = 0;
  fraction = 0;
  const int length = text.GetLength();
  int pos = 0;
  bool negative = false;
  if (length > 0 && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    pos = 1;
  }
  KL_INT32 value = 0;
  for (; pos < length && number_detail::IsDigit(text[pos]); ++pos) {
    KL_INT32 digit = text[pos] - '0';
    if (value > (0x7fffffff - digit) / 10) {
      value = 0xFFFFFF;
      // The rest of the integer digits still belong to this number.
      while (pos < length && number_detail::IsDigit(text[pos])) ++pos;
      break;
    }
    value = value * 10 + digit;
  }
  KL_UINT32 frac = 0;
  if (pos < length && text[pos] == '.') {
    ++pos;
    for (int k = 0; pos < length && number_detail::IsDigit(text[pos]); ++pos, ++k) {
      if (k < 9) frac += (text[pos] - '0') * number_detail::kFixedFractionWeights[k];
    }
  }
  if (negative) {
    value = -value;
    if (frac) {
      value -= 1;
      frac = 0u - frac;
    }
  }
  integer_part = value;
  fraction = frac;
  return pos;
}

KL_FLOAT KL_WideStrToFloat(const char16_t* text, int length, int* used) {
  if (!text) length = 0;
  if (length < 0) length = number_detail::MeasureText(text);
  return number_detail::ParseFloatText(text, length, used);
}

// Every code page the system code page can be is ASCII-compatible, and no
// multi-byte sequence of them contains a digit, a sign or a "." byte, so the
// accepted prefix reads the same from the bytes as from their wide form.
KL_FLOAT KL_StrToFloat(const char* text, int length, int* used) {
  if (!text) length = 0;
  if (length < 0) length = number_detail::MeasureText(text);
  return number_detail::ParseFloatText(text, length, used);
}

int KL_strnicmp(const char* a, const char* b, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    signed char ca = static_cast<signed char>(number_detail::FoldAscii(a[i]));
    signed char cb = static_cast<signed char>(number_detail::FoldAscii(b[i]));
    if (ca != cb) return ca - cb;
  }
  return 0;
}

int KL_wcsnicmp(const char16_t* a, const char16_t* b, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    int ca = number_detail::FoldAscii(a[i]);
    int cb = number_detail::FoldAscii(b[i]);
    if (ca != cb) return ca - cb;
  }
  return 0;
}

KL_UINT32 KL_HashCodeA(const char* text, int length, KL_BOOL ignore_case) {
  if (!text) return 0;
  if (length < 0) length = number_detail::MeasureText(text);
  KL_UINT32 hash = 0;
  for (int i = 0; i < length; ++i) {
    char c = ignore_case ? number_detail::FoldAscii(text[i]) : text[i];
    hash = hash * 31 + static_cast<KL_UINT32>(static_cast<KL_INT32>(static_cast<signed char>(c)));
  }
  return hash;
}

KL_UINT32 KL_HashCodeW(const char16_t* text, int length, KL_BOOL ignore_case) {
  if (!text) return 0;
  if (length < 0) length = number_detail::MeasureText(text);
  KL_UINT32 hash = 0;
  for (int i = 0; i < length; ++i) {
    char16_t c = ignore_case ? number_detail::FoldAscii(text[i]) : text[i];
    hash = hash * 1313 + c;
  }
  return hash;
}

void* KL_MemCopy(void* dst, const void* src, size_t n) {
  if (n) std::memcpy(dst, src, n);
  return dst;
}

char16_t* KL_MemCopyW(char16_t* dst, const char16_t* src, size_t count) {
  if (count) std::memcpy(dst, src, count * sizeof(char16_t));
  return dst;
}

int KL_MemCompare(const void* a, const void* b, size_t n) {
  const auto* pa = static_cast<const KL_BYTE*>(a);
  const auto* pb = static_cast<const KL_BYTE*>(b);
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    KL_UINT32 wa = pa[i] | pa[i + 1] << 8 | pa[i + 2] << 16 | KL_UINT32(pa[i + 3]) << 24;
    KL_UINT32 wb = pb[i] | pb[i + 1] << 8 | pb[i + 2] << 16 | KL_UINT32(pb[i + 3]) << 24;
    // Any difference of unequal words is nonzero modulo 2^32.
    if (wa != wb) return static_cast<int>(wa - wb);
  }
  for (; i < n; ++i) {
    if (pa[i] != pb[i]) return static_cast<signed char>(pa[i]) - static_cast<signed char>(pb[i]);
  }
  return 0;
}

void KL_MemFill32(void* dst, KL_UINT32 value, size_t n) {
  auto* out = static_cast<KL_BYTE*>(dst);
  const KL_BYTE bytes[4] = {KL_BYTE(value), KL_BYTE(value >> 8), KL_BYTE(value >> 16),
                            KL_BYTE(value >> 24)};
  for (size_t i = 0; i < n; ++i) out[i] = bytes[i & 3];
}

KL_FLOAT KL_tan(KL_FLOAT angle) { return std::tan(angle); }

KL_FLOAT KL_LogBase(KL_FLOAT base, KL_FLOAT x) { return std::log(x) / std::log(base); }
