#include "xfa/formcalc/picture/xfa_picture.h"

#include <climits>
#include <string_view>

#include "xfa/formcalc/picture/xfa_locale.h"

const char16_t kXFA_NumberSymbols[] = u"9zZ8,.vV$%sSECRcrDBdb";
const char16_t kXFA_TextSymbols[] = u"AXO09";
const char16_t kXFA_DateSymbols[] = u"DJMEeGYwWg";
const char16_t kXFA_TimeSymbols[] = u"hkHKMSFAZz";
const char16_t kXFA_TextSeparators[] = u",-:/. ";
const char16_t kXFA_NumberSeparators[] = u"-:/ ";

namespace xfa_picture_detail {

bool StartsWith(const std::u16string& text, const char16_t* prefix) {
  return text.rfind(prefix, 0) == 0;
}

// The body of a "prefix{body}" alternative; empty without a "}".
std::u16string BracedBody(const std::u16string& text, size_t open) {
  size_t close = text.find(u'}', open + 1);
  if (close == std::u16string::npos) return {};
  return text.substr(open + 1, close - open - 1);
}

std::u16string ResolveStyled(const std::u16string& picture, const IXFA_Locale* locale,
                             const char16_t* category, bool time) {
  std::u16string prefix = category;
  const char16_t* fallback = time ? u"HH:MM:SS" : u"YYYY-MM-DD";
  if (!StartsWith(picture, prefix.c_str())) return picture;
  size_t n = prefix.size();
  if (picture.size() > n && picture[n] == u'.') {
    size_t brace = picture.find(u'{', n + 1);
    if (brace != std::u16string::npos) {
      std::u16string style = picture.substr(n + 1, brace - n - 1);
      if (style == u"default" || style == u"medium") style = u"med";
      std::u16string pattern;
      if (locale)
        pattern =
            time ? locale->GetTimePattern(style, false) : locale->GetDatePattern(style, false);
      if (!pattern.empty()) return pattern;
    }
  } else if (picture.size() > n && picture[n] == u'{') {
    std::u16string body = BracedBody(picture, n);
    if (!body.empty()) return body;
  }
  return fallback;
}

}  // namespace xfa_picture_detail

using namespace xfa_picture_detail;

std::vector<std::u16string> XFA_SplitPictureAlternatives(const std::u16string& picture) {
  std::vector<std::u16string> parts;
  size_t start = 0;
  for (;;) {
    size_t bar = picture.find(u'|', start);
    if (bar == std::u16string::npos) {
      parts.push_back(picture.substr(start));
      return parts;
    }
    parts.push_back(picture.substr(start, bar - start));
    start = bar + 1;
  }
}

std::u16string XFA_GetNullOrZeroPicture(const std::u16string& picture, bool is_null) {
  const char16_t* prefix = is_null ? u"null{" : u"zero{";
  for (const std::u16string& part : XFA_SplitPictureAlternatives(picture)) {
    if (StartsWith(part, prefix)) return BracedBody(part, 4);
  }
  return {};
}

std::u16string XFA_GetFirstPlainAlternative(const std::u16string& picture) {
  for (const std::u16string& part : XFA_SplitPictureAlternatives(picture)) {
    if (!StartsWith(part, u"null{") && !StartsWith(part, u"zero{")) return part;
  }
  return {};
}

std::u16string XFA_ResolveNumPicture(const std::u16string& picture, const IXFA_Locale*) {
  if (!StartsWith(picture, u"num") || picture.size() < 4) return picture;
  if (picture[3] == u'.') {
    size_t brace = picture.find(u'{', 4);
    if (brace == std::u16string::npos) return picture;
    std::u16string style = picture.substr(4, brace - 4);
    if (style == u"integer" || style == u"decimal") return u"z,zzz,zzz,zzz,zzz,zzz.zzzzzzzz";
    if (style == u"currency") return u"$z,zzz,zzz,zzz,zzz,zzz.zzzzzzzz";
    if (style == u"percent") return u"z,zzz,zzz,zzz,zzz,zzz.zzzzzzzz%";
    return picture;
  }
  if (picture[3] == u'{') {
    std::u16string body = BracedBody(picture, 3);
    if (!body.empty()) return body;
  }
  return picture;
}

std::u16string XFA_ResolveDatePicture(const std::u16string& picture, const IXFA_Locale* locale) {
  return ResolveStyled(picture, locale, u"date", false);
}

std::u16string XFA_ResolveTimePicture(const std::u16string& picture, const IXFA_Locale* locale) {
  return ResolveStyled(picture, locale, u"time", true);
}

std::u16string XFA_StripTextCategory(const std::u16string& picture) {
  size_t at = picture.find(u"text{");
  if (at == std::u16string::npos) return picture;
  std::u16string body = picture;
  body.erase(at, 5);
  size_t close = body.find(u'}', at);
  if (close != std::u16string::npos) body.erase(close, 1);
  return body;
}

std::u16string XFA_ReadQuotedLiteral(const char16_t* chars, int length, int& position) {
  if (position < 0 || position >= length || chars[position] != u'\'') return {};
  std::u16string literal;
  int i = position + 1;
  while (i < length) {
    if (chars[i] == u'\'') {
      if (i + 1 < length && chars[i + 1] == u'\'') {
        literal.push_back(u'\'');
        i += 2;
        continue;
      }
      break;
    }
    literal.push_back(chars[i++]);
  }
  position = i;
  return literal;
}

std::u16string XFA_ReadQuotedLiteralBackward(const char16_t* chars, int& position) {
  if (position < 0 || chars[position] != u'\'') return {};
  std::u16string reversed;
  int i = position - 1;
  while (i >= 0) {
    if (chars[i] == u'\'') {
      if (i - 1 >= 0 && chars[i - 1] == u'\'') {
        reversed.push_back(u'\'');
        i -= 2;
        continue;
      }
      break;
    }
    reversed.push_back(chars[i--]);
  }
  position = i < 0 ? 0 : i;
  return std::u16string(reversed.rbegin(), reversed.rend());
}

std::u16string XFA_ScanPictureSymbols(const std::u16string& text, const char16_t* set) {
  std::u16string unquoted;
  bool quoted = false;
  for (char16_t c : text) {
    if (c == u'\'') {
      quoted = !quoted;
      continue;
    }
    if (!quoted) unquoted.push_back(c);
  }
  std::u16string separators = set;
  std::u16string out;
  for (char16_t c : unquoted) {
    if (separators.find(c) == std::u16string::npos) out.push_back(c);
  }
  return out;
}

int XFA_TextToInteger(const std::u16string& text) {
  size_t i = 0;
  while (i < text.size() && (XFA_IsSpace(text[i]) || text[i] == u'\v' || text[i] == u'\f')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  long long value = 0;
  for (; i < text.size() && XFA_IsDigit(text[i]); ++i) {
    value = value * 10 + (text[i] - u'0');
    if (value > INT_MAX) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

std::u16string XFA_GetNumberSymbol(const IXFA_Locale* locale, const char16_t* name) {
  std::u16string symbol = locale ? locale->GetNumberSymbol(name) : std::u16string();
  if (!symbol.empty()) return symbol;
  const std::u16string_view which = name;
  return which == u"decimal" ? u"." : which == u"minus" ? u"-" : which == u"percent" ? u"%" : u"";
}

bool XFA_TextContinuesWith(std::u16string_view text, size_t position, std::u16string_view word) {
  return !word.empty() && position <= text.size() && text.compare(position, word.size(), word) == 0;
}
