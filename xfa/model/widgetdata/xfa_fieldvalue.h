// The number and ISO checks that field values go through on their way
// between typed text, the value cache and the form's data.
#ifndef XFA_MODEL_WIDGETDATA_XFA_FIELDVALUE_H_
#define XFA_MODEL_WIDGETDATA_XFA_FIELDVALUE_H_

#include <memory>
#include <string>

class CXFA_FixedDecimal;
class IXFA_Locale;

// The number text in canonical form: trimmed of blanks, a leading "-"
// kept, the first decimal separator (the locale's "decimal" symbol or ".";
// "." alone without a locale) made "."; a second separator or any other
// character gives "0". A text of blanks only comes back unchanged.
std::u16string XFA_NormalizeNumberText(const std::u16string& text, const IXFA_Locale* locale);

// Limits the digits of a canonical number text. Both limits -1 leave it
// unchanged. With only a lead-digit limit, a text with more digits before
// its first "." than lead_digits becomes empty; with a fraction limit the
// fraction is cut after frac_digits digits.
std::u16string XFA_LimitNumberDigits(const std::u16string& text, int lead_digits, int frac_digits);

// Whether the text is a valid ISO text of the value type (XFA_VT_*): empty
// text and non-calendar types are always valid; a date or time may be the
// matching part of a date-time; a date-time needs both parts.
bool XFA_IsValidISOValue(const std::u16string& text, int type);

// Returns an owned decimal read from a number text written with the
// locale's decimal symbol (or "." without a locale); null when memory runs
// out.
std::unique_ptr<CXFA_FixedDecimal> XFA_CreateFixedDecimal(const std::u16string& text,
                                                          const IXFA_Locale* locale);

#endif  // XFA_MODEL_WIDGETDATA_XFA_FIELDVALUE_H_
