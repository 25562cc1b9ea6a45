// CXFA_Time: the time of day of time fields and the FormCalc time functions,
// its millisecond count, its ISO text with zones, and the time picture
// readers.
#ifndef XFA_FORMCALC_PICTURE_CXFA_TIME_H_
#define XFA_FORMCALC_PICTURE_CXFA_TIME_H_

#include <cstdint>
#include <memory>
#include <string>

class IXFA_Locale;

class CXFA_Time {
 public:
  CXFA_Time() = default;
  CXFA_Time(int hour, int minute, int second, int millisecond)
      : hour(static_cast<uint16_t>(hour)),
        minute(static_cast<uint16_t>(minute)),
        second(static_cast<uint16_t>(second)),
        millisecond(static_cast<uint16_t>(millisecond)) {}
  explicit CXFA_Time(const std::u16string& iso) { FromISOString(iso); }

  static std::unique_ptr<CXFA_Time> Create() { return std::make_unique<CXFA_Time>(); }
  static std::unique_ptr<CXFA_Time> Create(int hour, int minute, int second, int millisecond) {
    return std::make_unique<CXFA_Time>(hour, minute, second, millisecond);
  }
  static std::unique_ptr<CXFA_Time> Create(const std::u16string& iso) {
    return std::make_unique<CXFA_Time>(iso);
  }

  void Reset() { *this = CXFA_Time(); }
  // Midnight is 1.
  int64_t ToMilliseconds() const;
  void FromMilliseconds(int64_t n);
  // "hh[:]mm[:]ss[.fff]" then "Z" or a "+hh[:mm]"/"-hh[:mm]" zone, which is
  // converted to local time. Characters are taken as digits unchecked. An
  // empty text keeps the time; otherwise it starts from 00:00:00.000.
  void FromISOString(const std::u16string& text);

  // Reads text by picture leniently; returns the characters consumed. 0 (and
  // midnight) for an empty picture or text or no locale.
  int ParseWithPicture(const std::u16string& text, const std::u16string& picture,
                       const IXFA_Locale* locale);

  bool operator==(const CXFA_Time&) const = default;

  uint16_t hour = 0;
  uint16_t minute = 0;
  uint16_t second = 0;
  uint16_t millisecond = 0;
};
static_assert(sizeof(CXFA_Time) == 8);

// Converts an hour and minute stated in a zone to local time (the holder's
// zone). A day's end stays 24:00; other totals wrap into the day.
void XFA_ApplyZoneOffset(CXFA_Time& time, bool zone_is_negative, int zone_hours, int zone_minutes);

// Whether text is an ISO time: "hh[:mm[:ss]]" or "hhmmss", ".fff", then "Z"
// or a "+"/"-" zone below 13 hours.
bool XFA_IsValidISOTime(const std::u16string& text);

// Whether text (from *position, or 0) matches the time picture, within the
// day. Unlike the other matchers, strip_separators set drops ",-:/. " from
// picture and text. With a position, success stores the end and trailing
// text is allowed. time, when given, receives what was read.
bool XFA_ParseTimeWithPicture(const std::u16string& text, const std::u16string& picture,
                              const IXFA_Locale* locale, bool strip_separators, int* position,
                              CXFA_Time* time = nullptr);
bool XFA_ParseTime(const std::u16string& text, const std::u16string& picture,
                   const IXFA_Locale* locale, bool strip_separators, int* position = nullptr);
// XFA_ParseTime with strip_separators set, for a non-empty picture and an
// entry whose separators the caller already dropped (with
// XFA_ScanPictureSymbols and kXFA_TextSeparators), so that one entry met by
// many pictures is stripped once.
bool XFA_ParseStrippedTime(const std::u16string& stripped_text, const std::u16string& picture,
                           const IXFA_Locale* locale);

#endif  // XFA_FORMCALC_PICTURE_CXFA_TIME_H_
