#include "xfa/foundation/css/ckl_cssvalue.h"

#include <cmath>

#include "base/ckl_rect.h"
#include "xfa/foundation/base/kl_textutil.h"

namespace css_value_detail {

constexpr CKL_CSSValue kZero(KL_CSSTYPE_NUMBER, 0.0f);

bool IsBlank(char16_t c) { return c <= 0x20; }

bool IsQuote(char16_t c) { return c == u'"' || c == u'\''; }

bool StartsWithNoCase(const char16_t* text, KL_INT32 length, const char16_t* prefix,
                      KL_INT32 prefix_length) {
  return length >= prefix_length && KL_CompareWideNoCase(text, prefix, prefix_length) == 0;
}

KL_INT32 ClampComponent(KL_FLOAT value) {
  // Out-of-range components are clamped after rounding so that one byte
  // always holds the nearest representable intensity.
  if (!(value > -1e9f && value < 1e9f)) return value > 0 ? 255 : 0;
  const KL_INT32 rounded = KL_Round(value);
  return rounded < 0 ? 0 : rounded > 255 ? 255 : rounded;
}

}  // namespace css_value_detail

const CKL_CSSValue* CKL_CSSValue::Zero() { return &css_value_detail::kZero; }

const char16_t* CKL_CSSValue::GetString(KL_INT32* length) const {
  using namespace css_value_detail;
  if (type_ != KL_CSSTYPE_STRING && type_ != KL_CSSTYPE_URI) {
    if (length) *length = 0;
    return nullptr;
  }
  if (length) {
    KL_INT32 n = 0;
    while (text_[n]) ++n;
    *length = n;
  }
  return text_;
}

bool KL_ParseCSSNumber(const char16_t* text, KL_INT32 length, KL_FLOAT* value,
                       KL_CSSPrimitiveType* type) {
  using namespace css_value_detail;
  if (!text || length <= 0) return false;
  KL_INT32 used = 0;
  const KL_FLOAT number = KL_WideStringToFloat(text, length, &used);
  if (used <= 0) return false;
  *value = number;
  *type = KL_CSSTYPE_NUMBER;
  const KL_INT32 rest = length - used;
  if (rest >= 1 && text[used] == u'%') {
    *type = KL_CSSTYPE_PERCENT;
  } else if (rest == 2) {
    if (const KL_CSSUnitEntry* unit = KL_GetCSSLengthUnitByName(text + used, 2)) *type = unit->type;
  }
  return true;
}

bool KL_ParseCSSColor(const char16_t* text, KL_INT32 length, KL_UINT32* color) {
  using namespace css_value_detail;
  if (!text || length <= 0) return false;
  if (text[0] == u'#') {
    KL_UINT32 r, g, b;
    if (length == 4) {
      r = KL_HexPairToByte(text[1], text[1]);
      g = KL_HexPairToByte(text[2], text[2]);
      b = KL_HexPairToByte(text[3], text[3]);
    } else if (length == 7) {
      r = KL_HexPairToByte(text[1], text[2]);
      g = KL_HexPairToByte(text[3], text[4]);
      b = KL_HexPairToByte(text[5], text[6]);
    } else {
      return false;
    }
    *color = 0xFF000000u | (r << 16) | (g << 8) | b;
    return true;
  }
  if (length < 10) {
    const KL_CSSColorEntry* entry = KL_GetCSSColorByName(text, length);
    if (!entry) return false;
    *color = entry->value;
    return true;
  }
  if (!StartsWithNoCase(text, length, u"rgb(", 4) || text[length - 1] != u')') return false;
  CKL_CSSValueTokenizer tokens(text + 4, length - 5, u',');
  KL_INT32 parts[3];
  for (KL_INT32& part : parts) {
    KL_INT32 kind, start, n;
    if (!tokens.NextToken(&kind, &start, &n) || kind != KL_CSSTYPE_NUMBER) return false;
    KL_FLOAT number;
    KL_CSSPrimitiveType type;
    if (!KL_ParseCSSNumber(text + 4 + start, n, &number, &type)) return false;
    if (type == KL_CSSTYPE_PERCENT)
      number *= 2.55f;
    else if (type != KL_CSSTYPE_NUMBER)
      return false;
    part = ClampComponent(number);
  }
  *color =
      0xFF000000u | (KL_UINT32(parts[0]) << 16) | (KL_UINT32(parts[1]) << 8) | KL_UINT32(parts[2]);
  return true;
}

bool KL_ParseCSSUrl(const char16_t* text, KL_INT32 length, KL_INT32* offset, KL_INT32* out_length) {
  using namespace css_value_detail;
  if (!text || length < 6 || text[length - 1] != u')' ||
      !StartsWithNoCase(text, length, u"url(", 4))
    return false;
  KL_INT32 inner_offset, inner_length;
  KL_UnquoteCSSString(text + 4, length - 5, &inner_offset, &inner_length);
  *offset = 4 + inner_offset;
  *out_length = inner_length;
  return true;
}

void KL_UnquoteCSSString(const char16_t* text, KL_INT32 length, KL_INT32* offset,
                         KL_INT32* out_length) {
  using namespace css_value_detail;
  if (text && length >= 2 && IsQuote(text[0]) && text[length - 1] == text[0]) {
    *offset = 1;
    *out_length = length - 2;
    return;
  }
  *offset = 0;
  *out_length = length < 0 ? 0 : length;
}

bool CKL_CSSValueTokenizer::NextToken(KL_INT32* kind, KL_INT32* start, KL_INT32* length,
                                      bool* quoted) {
  using namespace css_value_detail;
  if (quoted) *quoted = false;
  while (pos_ < end_ && (IsBlank(text_[pos_]) || text_[pos_] == separator_)) ++pos_;
  if (pos_ >= end_) return false;
  const char16_t c = text_[pos_];
  KL_INT32 token_start = pos_;
  KL_INT32 token_end;
  if (c == u'#') {
    while (pos_ < end_ && !IsBlank(text_[pos_])) ++pos_;
    token_end = pos_;
    const KL_INT32 n = token_end - token_start;
    *kind = n == 4 || n == 7 ? KL_CSSTYPE_RGB : KL_CSSTYPE_UNKNOWN;
  } else if ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.') {
    while (pos_ < end_ && !IsBlank(text_[pos_]) && text_[pos_] != separator_) ++pos_;
    token_end = pos_;
    *kind = KL_CSSTYPE_NUMBER;
  } else if (IsQuote(c)) {
    token_start = ++pos_;
    while (pos_ < end_ && text_[pos_] != c) ++pos_;
    token_end = pos_;
    if (pos_ < end_) ++pos_;  // the closing quote
    *kind = KL_CSSTYPE_STRING;
    if (quoted) *quoted = true;
  } else if (end_ - pos_ >= 6 && text_[pos_ + 3] == u'(') {
    const bool is_url = KL_CompareWideNoCase(text_ + pos_, u"url(", 4) == 0;
    const bool is_rgb = KL_CompareWideNoCase(text_ + pos_, u"rgb(", 4) == 0;
    if (!is_url && !is_rgb) return false;
    KL_INT32 close = pos_ + 4;
    while (close < end_ && text_[close] != u')') ++close;
    if (is_url) {
      token_start = pos_ + 4;
      token_end = close;
      if (token_start < token_end && IsQuote(text_[token_start])) {
        const char16_t q = text_[token_start++];
        KL_INT32 q_end = token_start;
        while (q_end < close && text_[q_end] != q) ++q_end;
        token_end = q_end;
      }
      *kind = KL_CSSTYPE_URI;
    } else {
      token_end = close < end_ ? close + 1 : close;
      *kind = KL_CSSTYPE_RGB;
    }
    pos_ = close < end_ ? close + 1 : close;
  } else {
    while (pos_ < end_ && !IsBlank(text_[pos_]) && text_[pos_] != separator_) ++pos_;
    token_end = pos_;
    *kind = KL_CSSTYPE_STRING;
  }
  *start = token_start;
  *length = token_end - token_start;
  return *length > 0;
}
