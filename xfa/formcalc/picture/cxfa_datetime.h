// CXFA_DateTime: a date and a time of day, its ISO text and the date-time
// pictures, which either split at "T" into a date and a time body or hold
// "date{...}" and "time{...}" sections among literals.
#ifndef XFA_FORMCALC_PICTURE_CXFA_DATETIME_H_
#define XFA_FORMCALC_PICTURE_CXFA_DATETIME_H_

#include <memory>
#include <string>

#include "xfa/formcalc/picture/cxfa_date.h"
#include "xfa/formcalc/picture/cxfa_time.h"

class IXFA_Locale;

class CXFA_DateTime {
 public:
  CXFA_DateTime() = default;
  CXFA_DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond)
      : date(year, month, day), time(hour, minute, second, millisecond) {}
  explicit CXFA_DateTime(const std::u16string& iso) { FromISOString(iso); }
  CXFA_DateTime(const std::u16string& text, const std::u16string& picture,
                const IXFA_Locale* locale) {
    ParseWithPicture(text, picture, locale);
  }

  static std::unique_ptr<CXFA_DateTime> Create() { return std::make_unique<CXFA_DateTime>(); }
  static std::unique_ptr<CXFA_DateTime> Create(int year, int month, int day, int hour, int minute,
                                               int second, int millisecond) {
    return std::make_unique<CXFA_DateTime>(year, month, day, hour, minute, second, millisecond);
  }
  static std::unique_ptr<CXFA_DateTime> Create(const std::u16string& iso) {
    return std::make_unique<CXFA_DateTime>(iso);
  }
  static std::unique_ptr<CXFA_DateTime> Create(const std::u16string& text,
                                               const std::u16string& picture,
                                               const IXFA_Locale* locale) {
    return std::make_unique<CXFA_DateTime>(text, picture, locale);
  }

  // The date before the first "T" and the time (zone converted) after it;
  // without "T" the whole text is the date and the time is midnight.
  void FromISOString(const std::u16string& text);
  // A picture with "T" gives the date, one space and the time; otherwise
  // its "date{}" and "time{}" sections are formatted among its literals.
  std::u16string Format(const std::u16string& picture, const IXFA_Locale* locale) const;
  // Reads an entry split by XFA_SplitDateTime leniently; an entry that does
  // not split leaves the default value.
  void ParseWithPicture(const std::u16string& text, const std::u16string& picture,
                        const IXFA_Locale* locale);
  // Moves the time by the holder's zone and then by the given offset
  // (subtracted or added), carrying into the date.
  void ApplyZoneOffset(bool subtract, int zone_hours, int zone_minutes);

  bool operator==(const CXFA_DateTime&) const = default;

  CXFA_Date date;
  CXFA_Time time;
};

// Splits at the first "T", else the first space; false (both empty) for a
// text with neither.
bool XFA_SplitDateTime(const std::u16string& text, std::u16string& date, std::u16string& time);

// An entry split (and, for the time part, stripped) once for the date-time
// matcher, so that matching it against a picture costs the picture's length,
// not the entry's, which matters when one entry meets many alternatives.
class CXFA_DateTimeEntry {
 public:
  // keep_separators as for XFA_ParseDateTimeWithPicture; locale borrowed:
  // valid for the entry's life.
  CXFA_DateTimeEntry(const std::u16string& text, const IXFA_Locale* locale, bool keep_separators);

  // XFA_ParseDateTimeWithPicture(text, picture, locale, keep_separators).
  bool Matches(const std::u16string& picture) const;

 private:
  bool MatchesTime(const std::u16string& body) const;

  std::u16string text_;
  const IXFA_Locale* locale_;
  bool keep_separators_;
  bool split_ = false;
  std::u16string date_;
  std::u16string time_;
  // The time part as the time matcher strips it, which it does when
  // separators are kept: a quirk of that matcher's flag kept here.
  std::u16string stripped_time_;
};

// Whether the entry matches the date-time picture as a whole.
bool XFA_ParseDateTimeWithPicture(const std::u16string& text, const std::u16string& picture,
                                  const IXFA_Locale* locale, bool keep_separators);

#endif  // XFA_FORMCALC_PICTURE_CXFA_DATETIME_H_
