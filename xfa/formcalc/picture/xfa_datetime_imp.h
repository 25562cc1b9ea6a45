// What the date and time picture routines share: the symbol set of a body,
// symbol runs, quoted literals and digit readers. Private to the folder.
#ifndef XFA_FORMCALC_PICTURE_XFA_DATETIME_IMP_H_
#define XFA_FORMCALC_PICTURE_XFA_DATETIME_IMP_H_

#include <string>
#include <string_view>

#include "xfa/formcalc/picture/xfa_locale.h"
#include "xfa/formcalc/picture/xfa_picture.h"

namespace xfa_datetime {

// The kind's letters followed by the locale's own pattern letters.
inline std::u16string SymbolSet(const char16_t* base, const IXFA_Locale* locale) {
  std::u16string set = base;
  if (locale) set += locale->GetDateTimeSymbols();
  return set;
}

inline bool IsSymbol(const std::u16string& set, char16_t c) {
  return set.find(c) != std::u16string::npos;
}

// The length of the run of body[at].
inline size_t RunLength(const std::u16string& body, size_t at) {
  size_t end = at + 1;
  while (end < body.size() && body[end] == body[at]) ++end;
  return end - at;
}

// The literal of the quote at body[at] (to the next quote or the end); end
// receives the index after the closing quote.
inline std::u16string QuotedRun(const std::u16string& body, size_t at, size_t& end) {
  size_t close = body.find(u'\'', at + 1);
  if (close == std::u16string::npos) {
    end = body.size();
    return body.substr(at + 1);
  }
  end = close + 1;
  return body.substr(at + 1, close - at - 1);
}

// Lenient readers: characters taken as digits unchecked.
// One character, plus a second when it is a digit.
inline int ReadOneOrTwo(std::u16string_view text, size_t& k) {
  int value = text[k++] - u'0';
  if (k < text.size() && XFA_IsDigit(text[k])) value = value * 10 + (text[k++] - u'0');
  return value;
}
// Up to count characters.
inline int ReadFixed(std::u16string_view text, size_t& k, size_t count) {
  int value = 0;
  for (size_t i = 0; i < count && k < text.size(); ++i) value = value * 10 + (text[k++] - u'0');
  return value;
}

// Strict readers: digits required. false when fewer than least digits.
inline bool MatchDigits(std::u16string_view text, size_t& k, size_t least, size_t most,
                        int& value) {
  size_t n = 0;
  value = 0;
  while (n < most && k + n < text.size() && XFA_IsDigit(text[k + n])) {
    value = value * 10 + (text[k + n] - u'0');
    ++n;
  }
  if (n < least) return false;
  k += n;
  return true;
}

// Passes over word when text continues with it.
inline bool PassOver(std::u16string_view text, size_t& k, std::u16string_view word) {
  if (!XFA_TextContinuesWith(text, k, word)) return false;
  k += word.size();
  return true;
}

}  // namespace xfa_datetime

#endif  // XFA_FORMCALC_PICTURE_XFA_DATETIME_IMP_H_
