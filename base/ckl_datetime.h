// CKL_DateTime: a calendar date and time of day with the offset of its time
// zone, read from and written as PDF date strings (ISO 32000-1, 7.9.4:
// "D:YYYYMMDDHHmmSS+HH'mm'").
#ifndef BASE_CKL_DATETIME_H_
#define BASE_CKL_DATETIME_H_

#include <ctime>

#include "base/ckl_bytestring.h"
#include "base/ckl_stringview.h"
#include "base/kl_systemtime.h"
#include "base/kl_types.h"

// A plain value; fields are not range-checked (a lenient parse may leave a
// month of 0 or 99), and every operation accepts what they hold without
// failing.
class CKL_DateTime {
 public:
  // The current local time (SetCurrentTime).
  CKL_DateTime();
  // The current local time, then ParsePDFDate(text).
  explicit CKL_DateTime(const CKL_ByteString& text);
  // FromSystemTime(time).
  explicit CKL_DateTime(const SYSTEMTIME& time);
  CKL_DateTime(const CKL_DateTime&) = default;
  CKL_DateTime& operator=(const CKL_DateTime&) = default;

  // Takes year, month, day, hour, minute and second from the record (read as
  // local time); the zone is the local offset from UTC in force at that time.
  void FromSystemTime(const SYSTEMTIME& time);
  // The current local time with the local offset from UTC now in force
  // (daylight saving time included).
  void SetCurrentTime();

  // All eight fields compared as they stand (no zone normalisation).
  bool operator==(const CKL_DateTime& other) const;
  bool operator!=(const CKL_DateTime& other) const { return !(*this == other); }
  // The instants compared: both sides moved to UTC first (ToGMT).
  bool operator<(const CKL_DateTime& other) const;
  bool operator>(const CKL_DateTime& other) const { return other < *this; }
  bool operator<=(const CKL_DateTime& other) const { return !(other < *this); }
  bool operator>=(const CKL_DateTime& other) const { return !(*this < other); }

  // The same instant in UTC: a copy moved by minus the zone offset, zone 0.
  CKL_DateTime ToGMT() const;
  // Moves the value by seconds (either sign), carrying into the date.
  CKL_DateTime& AddSeconds(KL_INT32 seconds);
  // Moves the date by days (either sign) across months and years.
  CKL_DateTime& AddDays(KL_INT16 days);

  // Reads a PDF date leniently: skips to the first digit, then takes the year
  // (up to four digits), month, day, hour, minute and second (two digits
  // each; other bytes between the digits are skipped, so "2023-05-06
  // 07:08:09" reads like "20230506070809") and the zone "+HH'mm" or
  // "-HH'mm" ("Z" reads as UTC). It stops at the first field it cannot
  // complete: every field not reached keeps its value. Empty text or text
  // without a digit changes nothing.
  void ParsePDFDate(const CKL_ByteStringView& text);

  // "D:YYYYMMDDHHmmSS+HH'mm'" ("-" for a negative zone).
  CKL_ByteString ToPDFDateString() const;
  // "YYYY-MM-DD HH:mm:SS +HH:mm".
  CKL_ByteString ToDisplayString() const;
  // The fields read as local time (the zone fields are not used), through
  // mktime, which decides whether daylight saving time applies. -1 when the
  // time cannot be represented.
  time_t ToTimeT() const;
  // ToTimeT, converted back to local calendar fields (out-of-range fields
  // come back normalised; milliseconds 0). out is unchanged when either
  // conversion fails.
  void ToSystemTime(SYSTEMTIME& out) const;

  KL_INT16 year = 0;
  KL_UINT8 month = 0;      // 1-12
  KL_UINT8 day = 0;        // 1-31
  KL_UINT8 hour = 0;       // 0-23
  KL_UINT8 minute = 0;     // 0-59
  KL_UINT8 second = 0;     // 0-59
  KL_INT8 tz_hour = 0;     // offset from UTC in hours; its sign is the offset's
  KL_UINT8 tz_minute = 0;  // minutes of the offset, always positive

 private:
  // Sets the zone fields from an offset east of UTC in seconds.
  void SetZone(long offset_east);
  // Reads the zone from text[pos], pos < length.
  void ParseZone(const CKL_ByteStringView& text, int pos);
};

#endif  // BASE_CKL_DATETIME_H_
