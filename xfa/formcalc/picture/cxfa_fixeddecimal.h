// CXFA_FixedDecimal: the value of numeric fields, a binary fixed-point number
// with a decimal exponent; its texts, the number-picture formatter and
// reader, and the small number readers and matchers of number entries.
#ifndef XFA_FORMCALC_PICTURE_CXFA_FIXEDDECIMAL_H_
#define XFA_FORMCALC_PICTURE_CXFA_FIXEDDECIMAL_H_

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class IXFA_Locale;

class CXFA_FixedDecimal {
 public:
  CXFA_FixedDecimal() = default;
  explicit CXFA_FixedDecimal(int64_t integer) : integer_(integer) {}
  explicit CXFA_FixedDecimal(double value) { FromDouble(value); }

  static std::unique_ptr<CXFA_FixedDecimal> Create(int64_t integer) {
    return std::make_unique<CXFA_FixedDecimal>(integer);
  }
  static std::unique_ptr<CXFA_FixedDecimal> Create(double value) {
    return std::make_unique<CXFA_FixedDecimal>(value);
  }

  void Clear() { *this = CXFA_FixedDecimal(); }
  // The integer part saturates at the 64-bit range; NaN gives 0.
  void FromDouble(double value);
  void FromDecimalText(const std::u16string& text);
  // Reads text by picture (ParseWithPicture).
  void FromText(const std::u16string& text, const std::u16string& picture,
                const IXFA_Locale* locale);

  double ToDouble() const;
  float ToFloat() const;
  // The canonical text: "%.8G" in the C locale.
  std::u16string ToText() const;
  // A fixed form with decimals digits; trim removes trailing zeros and then
  // a trailing point.
  std::u16string ToString(int decimals, bool trim) const;

  // Display text of the value by picture. value_text tells whether the
  // value is empty (the null body) and, by a leading "-", the sign of a
  // value between -1 and 0. A value that does not fit falls back to
  // its plain text, grouped unless plain_when_unfit; fell_back, when given,
  // tells whether it did.
  std::u16string FormatWithPicture(const std::u16string& value_text, const std::u16string& picture,
                                   const IXFA_Locale* locale, bool plain_when_unfit,
                                   bool* fell_back = nullptr) const;
  // Reads text by picture, leniently; returns the characters consumed. 0
  // (value 0) for an empty picture or text or no locale.
  int ParseWithPicture(const std::u16string& text, const std::u16string& picture,
                       const IXFA_Locale* locale);

  int64_t integer() const { return integer_; }
  uint32_t fraction() const { return fraction_; }
  int32_t exponent() const { return exponent_; }
  bool IsZero() const { return integer_ == 0 && fraction_ == 0; }

 private:
  int64_t integer_ = 0;
  uint32_t fraction_ = 0;
  int32_t exponent_ = 0;
};
static_assert(sizeof(CXFA_FixedDecimal) == 16);

// Exponents read from text saturate here, far beyond any finite double.
constexpr int32_t kXFA_MaxDecimalExponent = 9999;

// The first symbol outside quoted literals; -1 when there is none.
int XFA_FindNumberSymbol(const std::u16string& body, char16_t symbol);
// The first ".", else "v", else "V" outside quoted literals; else the length.
int XFA_FindNumberPoint(const std::u16string& body);
// The "9", "z" and "Z" symbols directly after point_index; trim tells
// whether the last is a "z" or "Z".
int XFA_CountFractionSymbols(const std::u16string& body, int point_index, bool& trim);
// Sign, integer digits, fraction (when asked) and exponent (when asked).
// With an exponent asked, integer digits beyond the 18th raise the exponent
// instead of being dropped.
void XFA_ParseDecimalText(const std::u16string& text, int64_t& integer, uint32_t* fraction,
                          int32_t* exponent);

// The locale's symbols the number matcher reads: the standard ones where
// there is no locale or it leaves one empty (the currency symbol "$" only
// without a locale).
struct CXFA_NumberSymbols {
  explicit CXFA_NumberSymbols(const IXFA_Locale* locale);
  // Whether an entry of length characters is longer than body can take
  // whole: each character of a body without "8" or "E" (which take any run
  // of digits) takes at most the widest symbol's length of it.
  bool LongerThanBodyTakes(const std::u16string& body, size_t length) const;

  std::u16string decimal;
  std::u16string minus;
  std::u16string currency;
  std::u16string percent;
};

// An entry read once for the number matcher: its point, and for each
// position the digits left before the point and the end of the digit run
// there. Matching it against a picture then costs the picture's length, not
// the entry's, which matters when one entry meets many alternatives.
class CXFA_NumberEntry {
 public:
  CXFA_NumberEntry(std::u16string text, const CXFA_NumberSymbols& symbols);
  CXFA_NumberEntry(std::u16string text, const IXFA_Locale* locale)
      : CXFA_NumberEntry(std::move(text), CXFA_NumberSymbols(locale)) {}

  // Whether the whole entry matches the number picture, separators taken
  // literally: XFA_ParseNumber(text, picture, locale, true).
  bool Matches(const std::u16string& picture) const;
  // The characters a resolved picture body uses from the entry's start;
  // -1 when the body refuses the entry.
  int Walk(const std::u16string& body) const;
  // Whether a walk of body that used `used` characters took the whole entry.
  bool TookWhole(const std::u16string& body, int used) const;

 private:
  std::u16string text_;
  CXFA_NumberSymbols symbols_;
  int point_ = 0;
  bool has_percent_ = false;
  std::vector<int> digits_left_;
  std::vector<int> digit_run_end_;
};

// Whether text (from *position, or 0) matches the number picture. With a
// position, success stores the end and trailing text is allowed.
bool XFA_ParseNumberWithPicture(const std::u16string& text, const std::u16string& picture,
                                const IXFA_Locale* locale, bool keep_separators, int* position);
bool XFA_ParseNumber(const std::u16string& text, const std::u16string& picture,
                     const IXFA_Locale* locale, bool keep_separators, int* position = nullptr);
// "s", integer_digits "z" (-1: "z*"), ".", fraction_digits "z" (-1: "z*").
void XFA_BuildNumericPicture(std::u16string& out, int integer_digits, int fraction_digits,
                             bool is_signed);
bool XFA_MatchNumericPicture(const std::u16string& text, const std::u16string& picture,
                             const IXFA_Locale* locale);
double XFA_ParseDoubleText(const std::u16string& text);
// A number with a unit: "cm", "mm", "in" to points, "%" to a fraction.
float XFA_ParseMeasurementText(const std::u16string& text);

#endif  // XFA_FORMCALC_PICTURE_CXFA_FIXEDDECIMAL_H_
