// What every picture kind shares: alternatives, category prefixes, quoted
// literals, the separator sets and the character classes. None of these
// fails: a malformed category gives the fallback each states.
#ifndef XFA_FORMCALC_PICTURE_XFA_PICTURE_H_
#define XFA_FORMCALC_PICTURE_XFA_PICTURE_H_

#include <string>
#include <string_view>
#include <vector>

class IXFA_Locale;

// The symbol letters of each kind and the separators the matchers drop when
// told not to take them literally.
extern const char16_t kXFA_NumberSymbols[];
extern const char16_t kXFA_TextSymbols[];
extern const char16_t kXFA_DateSymbols[];
extern const char16_t kXFA_TimeSymbols[];
extern const char16_t kXFA_TextSeparators[];    // ",-:/. "
extern const char16_t kXFA_NumberSeparators[];  // "-:/ "

// The texts between "|" characters; quotes do not protect a "|".
std::vector<std::u16string> XFA_SplitPictureAlternatives(const std::u16string& picture);
// The body of the first "null{...}" (is_null) or "zero{...}" alternative.
std::u16string XFA_GetNullOrZeroPicture(const std::u16string& picture, bool is_null);
// The first alternative that is neither a null nor a zero alternative.
std::u16string XFA_GetFirstPlainAlternative(const std::u16string& picture);
// "num{body}" and the four built-in "num.style{}" patterns; the locale is
// not consulted.
std::u16string XFA_ResolveNumPicture(const std::u16string& picture,
                                     const IXFA_Locale* locale = nullptr);
// "date{body}", "date.style{}" from the locale ("default" and "medium" mean
// "med"), else "YYYY-MM-DD"; the time form falls back to "HH:MM:SS".
std::u16string XFA_ResolveDatePicture(const std::u16string& picture, const IXFA_Locale* locale);
std::u16string XFA_ResolveTimePicture(const std::u16string& picture, const IXFA_Locale* locale);
// Removes "text{" and the first "}" after it.
std::u16string XFA_StripTextCategory(const std::u16string& picture);

// Number pictures: position on an opening quote; a doubled quote is one
// quote character. Leaves position on the closing quote (or at length).
std::u16string XFA_ReadQuotedLiteral(const char16_t* chars, int length, int& position);
// The mirror, from a closing quote back to its opening quote.
std::u16string XFA_ReadQuotedLiteralBackward(const char16_t* chars, int& position);

// Removes single-quoted runs (quotes included), then every character of set.
std::u16string XFA_ScanPictureSymbols(const std::u16string& text, const char16_t* set);

inline bool XFA_IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
inline bool XFA_IsLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
inline bool XFA_IsSpace(char16_t c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u' '; }
// The leading decimal integer: white space skipped, an optional sign; 0 when
// there are no digits. Saturates at the int range.
int XFA_TextToInteger(const std::u16string& text);

// The locale's "decimal", "minus" or "percent" symbol; ".", "-" or "%" when
// there is no locale or it leaves the symbol empty, so that numbers are
// still written and read with a point, a sign and a percent sign.
std::u16string XFA_GetNumberSymbol(const IXFA_Locale* locale, const char16_t* name);

// Whether text continues at position with word.
bool XFA_TextContinuesWith(std::u16string_view text, size_t position, std::u16string_view word);

#endif  // XFA_FORMCALC_PICTURE_XFA_PICTURE_H_
