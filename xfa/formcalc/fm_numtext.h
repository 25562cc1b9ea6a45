// Numbers to text and back, independent of the process locale, and the one
// saturating double-to-integer conversion every truncation of the engine
// goes through.
#ifndef XFA_FORMCALC_FM_NUMTEXT_H_
#define XFA_FORMCALC_FM_NUMTEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

// Toward zero; NaN gives 0 and values beyond the 32-bit range its bounds.
int32_t FM_ToInt32(double value);

// "%.12f" with trailing zeros (and a bare ".") dropped, at most 99
// characters, or the first 100 when the integer part alone is that long.
// Non-finite numbers read "inf", "-inf", "nan", "-nan".
std::u16string FM_FormatNumber(double value);

// "%f" cut or padded to decimals places (above 12 or negative: 12); no
// point at all for 0 places. Never rounds beyond what "%f" did.
std::u16string FM_FormatDecimal(double value, int decimals);

// "%f" (six decimals), as messages and several built-ins print numbers.
std::u16string FM_FormatFixed6(double value);

// The leading decimal number of the text: blanks, sign, digits, "." fraction,
// exponent. No number gives 0; overflow an infinity of the right sign.
double FM_ParseNumber(std::u16string_view text);

#endif  // XFA_FORMCALC_FM_NUMTEXT_H_
