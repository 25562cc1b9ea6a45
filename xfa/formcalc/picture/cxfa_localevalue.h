// CXFA_LocaleValue: the typed value of a form field in locale terms: a value
// type, the canonical text and a binary form parsed from it on demand. The
// field-data layer formats values for display and editing through it and
// builds values from a user's entries.
#ifndef XFA_FORMCALC_PICTURE_CXFA_LOCALEVALUE_H_
#define XFA_FORMCALC_PICTURE_CXFA_LOCALEVALUE_H_

#include <string>
#include <variant>

#include "xfa/formcalc/picture/cxfa_datetime.h"
#include "xfa/formcalc/picture/cxfa_fixeddecimal.h"

class IXFA_Locale;

// Value types. 1-4 are numeric, 5 text, 6-8 calendar types; 9-13 are
// content types that are never localized.
enum XFA_LocaleValueType {
  XFA_VT_NULL = 0,
  XFA_VT_BOOLEAN = 1,
  XFA_VT_INTEGER = 2,
  XFA_VT_DECIMAL = 3,
  XFA_VT_FLOAT = 4,
  XFA_VT_TEXT = 5,
  XFA_VT_DATE = 6,
  XFA_VT_TIME = 7,
  XFA_VT_DATETIME = 8,
  XFA_VT_EXDATA = 9,
  XFA_VT_IMAGE = 10,
  XFA_VT_LINE = 11,
  XFA_VT_ARC = 12,
  XFA_VT_RECTANGLE = 13,
};

// Canonical texts: numbers "%.8G"; dates "YYYY-MM-DD"; times "HH:MM:SS"
// (".FFF" added for milliseconds); date-times the two joined by "T", as
// ISO 8601 and the form's data expect.
class CXFA_LocaleValue {
 public:
  CXFA_LocaleValue() = default;
  explicit CXFA_LocaleValue(int type) : type_(type) {}
  CXFA_LocaleValue(int type, const std::u16string& text) : type_(type), text_(text) {}
  // Reads a user's entry by picture. The value is valid whatever the readers
  // consumed: validation is the strict matchers' business.
  CXFA_LocaleValue(int type, const std::u16string& input, const std::u16string& picture,
                   const IXFA_Locale* locale);
  CXFA_LocaleValue(const CXFA_LocaleValue& other) = default;
  CXFA_LocaleValue& operator=(const CXFA_LocaleValue& other) = default;

  void Assign(const CXFA_LocaleValue& other) { *this = other; }

  int GetType() const { return type_; }
  bool IsValid() const { return valid_; }
  void SetValid(bool valid) { valid_ = valid; }
  const std::u16string& GetText() const { return text_; }
  // Replaces the text only: a binary form already parsed is kept.
  void SetText(const std::u16string& text) { text_ = text; }
  bool IsNull() const { return type_ == XFA_VT_NULL; }
  bool IsTextEmpty() const { return text_.empty(); }
  bool IsNumeric() const { return type_ >= XFA_VT_BOOLEAN && type_ <= XFA_VT_FLOAT; }
  bool IsLocalizable() const { return !IsContentType(); }
  bool IsContentType() const { return type_ >= XFA_VT_EXDATA && type_ <= XFA_VT_RECTANGLE; }
  bool operator==(const CXFA_LocaleValue& other) const {
    return type_ == other.type_ && text_ == other.text_;
  }
  // "boolean" to "rectangle"; empty for 0 and outside 1-13.
  std::string GetTypeName() const;

  // The binary forms, parsed from the text once. Other types give zero, the
  // default date (1900, 0, 0), midnight or the default date-time.
  CXFA_FixedDecimal GetDecimal() const;
  CXFA_Date GetDate() const;
  CXFA_Time GetTime() const;
  CXFA_DateTime GetDateTime() const;

  void SetDecimal(const CXFA_FixedDecimal& value);
  void SetTextValue(const std::u16string& text);
  void SetDate(const CXFA_Date& date);
  void SetTime(const CXFA_Time& time);
  void SetDateTime(const CXFA_DateTime& date_time);

  // Display text by picture. The text unchanged for an empty picture or
  // text, a type outside 1-8, and a date or time text that is no valid ISO
  // text.
  std::u16string FormatValue(const std::u16string& picture, const IXFA_Locale* locale,
                             bool plain_when_unfit, bool strip_separators) const;

 private:
  using Payload =
      std::variant<std::monostate, CXFA_FixedDecimal, CXFA_Date, CXFA_Time, CXFA_DateTime>;
  const Payload& Parsed() const;

  int type_ = XFA_VT_NULL;
  std::u16string text_;
  bool valid_ = true;
  mutable Payload payload_;
};

std::u16string XFA_CanonicalDateText(const CXFA_Date& date);
std::u16string XFA_CanonicalTimeText(const CXFA_Time& time);
std::u16string XFA_CanonicalDateTimeText(const CXFA_DateTime& date_time);

// Formats a value text of a fixed type by picture.
std::u16string XFA_FormatValueAsFloat(const std::u16string& value, const std::u16string& picture,
                                      const IXFA_Locale* locale);
std::u16string XFA_FormatValueAsText(const std::u16string& value, const std::u16string& picture,
                                     const IXFA_Locale* locale);
std::u16string XFA_FormatValueAsDate(const std::u16string& value, const std::u16string& picture,
                                     const IXFA_Locale* locale);
std::u16string XFA_FormatValueAsTime(const std::u16string& value, const std::u16string& picture,
                                     const IXFA_Locale* locale);
// The canonical text of an entry read by picture as a fixed type.
std::u16string XFA_ParseValueAsFloat(const std::u16string& entry, const std::u16string& picture,
                                     const IXFA_Locale* locale);
std::u16string XFA_ParseValueAsText(const std::u16string& entry, const std::u16string& picture,
                                    const IXFA_Locale* locale);
std::u16string XFA_ParseValueAsDate(const std::u16string& entry, const std::u16string& picture,
                                    const IXFA_Locale* locale);
std::u16string XFA_ParseValueAsTime(const std::u16string& entry, const std::u16string& picture,
                                    const IXFA_Locale* locale);

#endif  // XFA_FORMCALC_PICTURE_CXFA_LOCALEVALUE_H_
