// CXFA_Date: the calendar date of date fields and the FormCalc date
// functions, the Gregorian arithmetic behind it, its ISO text, and the date
// picture readers.
#ifndef XFA_FORMCALC_PICTURE_CXFA_DATE_H_
#define XFA_FORMCALC_PICTURE_CXFA_DATE_H_

#include <cstdint>
#include <memory>
#include <string>

class IXFA_Locale;

// A plain value. month and day 0 stand for an absent part.
class CXFA_Date {
 public:
  CXFA_Date() = default;
  CXFA_Date(int year, int month, int day)
      : year(static_cast<uint16_t>(year)),
        month(static_cast<uint16_t>(month)),
        day(static_cast<uint16_t>(day)) {}
  explicit CXFA_Date(const std::u16string& iso) { FromISOString(iso); }

  static std::unique_ptr<CXFA_Date> Create() { return std::make_unique<CXFA_Date>(); }
  static std::unique_ptr<CXFA_Date> Create(int year, int month, int day) {
    return std::make_unique<CXFA_Date>(year, month, day);
  }
  static std::unique_ptr<CXFA_Date> Create(const std::u16string& iso) {
    return std::make_unique<CXFA_Date>(iso);
  }

  // "YYYY[-]MM[-]DD" with every part optional from the end; characters are
  // taken as digits unchecked. An empty text keeps the date; otherwise it
  // starts from 1900, 0, 0.
  void FromISOString(const std::u16string& text);
  // 1900-01-01 is day 1.
  int ToDayNumber() const;
  // The date of day number n (n >= 1). Never fails: years past 65535 wrap.
  void FromDayNumber(int64_t n);
  void AddDays(int n) { FromDayNumber(static_cast<int64_t>(ToDayNumber()) + n); }
  // Day 1-31 and month 1-12; the month's length is not checked.
  bool IsValid() const { return day >= 1 && day <= 31 && month >= 1 && month <= 12; }

  // Reads text by picture leniently: characters are taken as digits
  // unchecked and literals are passed over uncompared. Returns the
  // characters consumed; 0 (and the default date) for an empty picture or
  // text or no locale.
  int ParseWithPicture(const std::u16string& text, const std::u16string& picture,
                       const IXFA_Locale* locale);

  bool operator==(const CXFA_Date&) const = default;

  uint16_t year = 1900;
  uint16_t month = 0;
  uint16_t day = 0;
};
static_assert(sizeof(CXFA_Date) == 6);

bool XFA_IsLeapYear(int year);
// 0 for a month outside 1-12.
int XFA_DaysInMonth(int year, int month);
// Days from the calendar's origin; 1900-01-01 counts 693596.
int64_t XFA_DayCount(int year, int month, int day);
// 0 Sunday to 6 Saturday.
int XFA_DayOfWeek(int year, int month, int day);
int XFA_WeekOfMonth(const CXFA_Date& date);
int XFA_WeekOfYear(const CXFA_Date& date);

// Whether text is a date's canonical text: "YYYY-MM-DD" or "YYYYMMDD",
// "YYYYMM" (day 0) or "YYYY" (month 0), years 1900 to 9999.
bool XFA_IsValidISODate(const std::u16string& text);

// Whether text (from *position, or 0) matches the date picture; the date read
// must exist. keep_separators 0 drops ",-:/. " from picture and text first.
// With a position, success stores the end and trailing text is allowed.
// date, when given, receives what was read.
bool XFA_ParseDateWithPicture(const std::u16string& text, const std::u16string& picture,
                              const IXFA_Locale* locale, bool keep_separators, int* position,
                              CXFA_Date* date = nullptr);
bool XFA_ParseDate(const std::u16string& text, const std::u16string& picture,
                   const IXFA_Locale* locale, bool keep_separators, int* position = nullptr);

#endif  // XFA_FORMCALC_PICTURE_CXFA_DATE_H_
