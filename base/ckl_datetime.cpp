#include "base/ckl_datetime.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <tuple>

#include "base/kl_date.h"

namespace datetime_detail {

bool IsDigit(KL_BYTE b) { return b >= '0' && b <= '9'; }

// Reads up to `count` bytes as in a year or zone field: digits are consumed,
// the first non-digit ends the field unconsumed but counts as looked at.
// Returns the number of bytes looked at.
int ReadPlainDigits(const CKL_ByteStringView& text, int& pos, int count, int& value) {
  value = 0;
  int looked = 0;
  while (looked < count && pos < text.GetLength()) {
    const KL_BYTE b = text[pos];
    ++looked;
    if (!IsDigit(b)) break;
    value = value * 10 + (b - '0');
    ++pos;
  }
  return looked;
}

// The C library's tzset re-reads the zone file (or at least checks it) on
// every call, and dates are made by the thousand (one or two per comment
// shown). The zone is read once and again only when TZ names another zone,
// so a zone set for the process still takes effect at the next date.
void RefreshTimeZone() {
  static std::mutex lock;
  static bool read = false;
  static bool had_tz = false;
  static std::string last_tz;
  std::lock_guard<std::mutex> guard(lock);
  const char* tz = std::getenv("TZ");
  if (read && had_tz == (tz != nullptr) && (!tz || last_tz == tz)) return;
  tzset();
  read = true;
  had_tz = tz != nullptr;
  last_tz = tz ? tz : "";
}

// The local calendar fields mktime and localtime_r would give for the
// date's fields, found without mktime (which re-reads the zone on every
// call): the fields normalised as a calendar, then an instant whose local
// time shows exactly them. False where no such instant is found (a wall time
// skipped by a change to daylight time, a time at the edge of time_t): the
// caller asks mktime then. Where the wall time exists the normalised fields
// are the answer whichever instant mktime would have picked.
bool LocalFieldsWithoutZoneRead(const CKL_DateTime& date, tm& out) {
  RefreshTimeZone();
  tm fields{};
  fields.tm_year = date.year - 1900;
  fields.tm_mon = date.month - 1;
  fields.tm_mday = date.day;
  fields.tm_hour = date.hour;
  fields.tm_min = date.minute;
  fields.tm_sec = date.second;
  const time_t as_utc = timegm(&fields);
  if (as_utc == static_cast<time_t>(-1)) return false;
  time_t guess = as_utc;
  for (int attempt = 0; attempt < 2; ++attempt) {
    tm local{};
    if (!localtime_r(&guess, &local)) return false;
    guess = as_utc - local.tm_gmtoff;
    if (guess == static_cast<time_t>(-1) || !localtime_r(&guess, &local)) return false;
    if (local.tm_year == fields.tm_year && local.tm_mon == fields.tm_mon &&
        local.tm_mday == fields.tm_mday && local.tm_hour == fields.tm_hour &&
        local.tm_min == fields.tm_min && local.tm_sec == fields.tm_sec) {
      out = local;
      return true;
    }
  }
  return false;
}

}  // namespace datetime_detail

CKL_DateTime::CKL_DateTime() { SetCurrentTime(); }

CKL_DateTime::CKL_DateTime(const CKL_ByteString& text) {
  SetCurrentTime();
  ParsePDFDate(text);
}

CKL_DateTime::CKL_DateTime(const SYSTEMTIME& time) { FromSystemTime(time); }

void CKL_DateTime::SetZone(long offset_east) {
  tz_hour = static_cast<KL_INT8>(offset_east / 3600);
  tz_minute = static_cast<KL_UINT8>((std::labs(offset_east) % 3600) / 60);
}

void CKL_DateTime::SetCurrentTime() {
  datetime_detail::RefreshTimeZone();
  const time_t now = time(nullptr);
  tm local{};
  if (!localtime_r(&now, &local)) return;
  year = static_cast<KL_INT16>(local.tm_year + 1900);
  month = static_cast<KL_UINT8>(local.tm_mon + 1);
  day = static_cast<KL_UINT8>(local.tm_mday);
  hour = static_cast<KL_UINT8>(local.tm_hour);
  minute = static_cast<KL_UINT8>(local.tm_min);
  second = static_cast<KL_UINT8>(local.tm_sec);
  // The offset in force now: a local time in summer paired with the standard
  // offset would name an instant an hour away from the real one.
  SetZone(local.tm_gmtoff);
}

void CKL_DateTime::FromSystemTime(const SYSTEMTIME& time) {
  year = static_cast<KL_INT16>(time.wYear);
  month = static_cast<KL_UINT8>(time.wMonth);
  day = static_cast<KL_UINT8>(time.wDay);
  hour = static_cast<KL_UINT8>(time.wHour);
  minute = static_cast<KL_UINT8>(time.wMinute);
  second = static_cast<KL_UINT8>(time.wSecond);
  datetime_detail::RefreshTimeZone();
  tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  if (mktime(&local) != static_cast<time_t>(-1)) {
    SetZone(local.tm_gmtoff);
  } else {
    SetZone(-timezone);
  }
}

bool CKL_DateTime::operator==(const CKL_DateTime& other) const {
  return year == other.year && month == other.month && day == other.day && hour == other.hour &&
         minute == other.minute && second == other.second && tz_hour == other.tz_hour &&
         tz_minute == other.tz_minute;
}

bool CKL_DateTime::operator<(const CKL_DateTime& other) const {
  const CKL_DateTime a = ToGMT();
  const CKL_DateTime b = other.ToGMT();
  return std::tie(a.year, a.month, a.day, a.hour, a.minute, a.second) <
         std::tie(b.year, b.month, b.day, b.hour, b.minute, b.second);
}

CKL_DateTime CKL_DateTime::ToGMT() const {
  CKL_DateTime utc(*this);
  utc.AddSeconds(-KL_DateZoneSeconds(tz_hour, tz_minute));
  utc.tz_hour = 0;
  utc.tz_minute = 0;
  return utc;
}

CKL_DateTime& CKL_DateTime::AddSeconds(KL_INT32 seconds) {
  if (seconds == 0) return *this;
  // 64-bit: seconds near the 32-bit limits plus the time of day would wrap.
  KL_INT64 t = KL_INT64(seconds) + second + 60 * minute + 3600 * hour;
  KL_INT64 days = t / 86400;
  if (t % 86400 < 0) --days;
  t -= 86400 * days;
  hour = static_cast<KL_UINT8>(t / 3600);
  minute = static_cast<KL_UINT8>(t % 3600 / 60);
  second = static_cast<KL_UINT8>(t % 60);
  // |days| < 24900 for any 32-bit seconds and 8-bit time fields.
  if (days != 0) AddDays(static_cast<KL_INT16>(days));
  return *this;
}

CKL_DateTime& CKL_DateTime::AddDays(KL_INT16 days) {
  if (days == 0) return *this;
  auto next_month = [this] {
    if (month == 12) {
      month = 1;
      year = static_cast<KL_INT16>(year + 1);
    } else {
      ++month;
    }
  };
  auto previous_month = [this] {
    if (month == 1) {
      month = 12;
      year = static_cast<KL_INT16>(year - 1);
    } else {
      --month;
    }
  };
  // After moving by whole years, 29 February of a common year rolls over.
  auto fix_day_after_year_step = [&] {
    const KL_UINT8 length = KL_DateDaysInMonth(year, month);
    if (day > length) {
      day = static_cast<KL_UINT8>(day - length);
      next_month();
    }
  };
  if (days > 0) {
    KL_INT32 n = days;
    // The year whose February is crossed next, taken afresh each step: a
    // 29 February that rolled over to 1 March has already crossed it.
    auto next_february = [this] {
      return static_cast<KL_INT16>(month * 100 + day > 300 ? year + 1 : year);
    };
    while (n >= KL_DateDaysInYear(next_february())) {
      n -= KL_DateDaysInYear(next_february());
      year = static_cast<KL_INT16>(year + 1);
      fix_day_after_year_step();
    }
    const KL_INT32 rest_of_month = KL_DateDaysInMonth(year, month) - day + 1;
    if (n >= rest_of_month) {
      n -= rest_of_month;
      next_month();
      day = 1;
      while (n >= KL_DateDaysInMonth(year, month)) {
        n -= KL_DateDaysInMonth(year, month);
        next_month();
      }
    }
    day = static_cast<KL_UINT8>(day + n);
  } else {
    KL_INT32 m = -KL_INT32(days);
    // The year whose February is crossed next going back, likewise.
    auto previous_february = [this] {
      return static_cast<KL_INT16>(month * 100 + day < 300 ? year - 1 : year);
    };
    while (m >= KL_DateDaysInYear(previous_february())) {
      m -= KL_DateDaysInYear(previous_february());
      year = static_cast<KL_INT16>(year - 1);
      fix_day_after_year_step();
    }
    while (m >= day) {
      previous_month();
      m -= day;
      day = KL_DateDaysInMonth(year, month);
    }
    day = static_cast<KL_UINT8>(day - m);
  }
  return *this;
}

void CKL_DateTime::ParsePDFDate(const CKL_ByteStringView& text) {
  using datetime_detail::IsDigit;
  const int length = text.GetLength();
  int pos = 0;
  while (pos < length && !IsDigit(text[pos])) ++pos;
  if (pos == length) return;

  int value = 0;
  const int looked = datetime_detail::ReadPlainDigits(text, pos, 4, value);
  year = static_cast<KL_INT16>(value);
  if (looked < 4 || pos >= length) return;

  KL_UINT8* const fields[] = {&month, &day, &hour, &minute, &second};
  for (KL_UINT8* field : fields) {
    int digits = 0;
    value = 0;
    while (digits < 2 && pos < length) {
      const KL_BYTE b = text[pos++];
      if (!IsDigit(b)) continue;
      value = value * 10 + (b - '0');
      ++digits;
    }
    if (digits > 0) *field = static_cast<KL_UINT8>(value);
    if (digits < 2 || pos >= length) return;
  }
  ParseZone(text, pos);
}

void CKL_DateTime::ParseZone(const CKL_ByteStringView& text, int pos) {
  int sign;
  switch (text[pos++]) {
    case '+':
      sign = 1;
      break;
    case '-':
      sign = -1;
      break;
    case 'Z':
      // ISO 32000-1, 7.9.4: Z is Universal Time.
      tz_hour = 0;
      tz_minute = 0;
      return;
    default:
      return;
  }
  int value = 0;
  int looked = datetime_detail::ReadPlainDigits(text, pos, 2, value);
  tz_hour = static_cast<KL_INT8>(sign * value);
  if (looked < 2 || pos >= text.GetLength()) return;
  if (text[pos++] != '\'') return;
  datetime_detail::ReadPlainDigits(text, pos, 2, value);
  tz_minute = static_cast<KL_UINT8>(value);
}

CKL_ByteString CKL_DateTime::ToPDFDateString() const {
  CKL_ByteString text;
  text.Format("D:%04d%02d%02d%02d%02d%02d%c%02d'%02d'", year, month, day, hour, minute, second,
              tz_hour < 0 ? '-' : '+', std::abs(tz_hour), tz_minute);
  return text;
}

CKL_ByteString CKL_DateTime::ToDisplayString() const {
  CKL_ByteString text;
  text.Format("%04d-%02d-%02d %02d:%02d:%02d %c%02d:%02d", year, month, day, hour, minute, second,
              tz_hour < 0 ? '-' : '+', std::abs(tz_hour), tz_minute);
  return text;
}

time_t CKL_DateTime::ToTimeT() const {
  tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  return mktime(&local);
}

void CKL_DateTime::ToSystemTime(SYSTEMTIME& out) const {
  tm local{};
  if (!datetime_detail::LocalFieldsWithoutZoneRead(*this, local)) {
    const time_t t = ToTimeT();
    if (t == static_cast<time_t>(-1)) return;
    if (!localtime_r(&t, &local)) return;
  }
  out.wYear = static_cast<KL_WORD>(local.tm_year + 1900);
  out.wMonth = static_cast<KL_WORD>(local.tm_mon + 1);
  out.wDayOfWeek = static_cast<KL_WORD>(local.tm_wday);
  out.wDay = static_cast<KL_WORD>(local.tm_mday);
  out.wHour = static_cast<KL_WORD>(local.tm_hour);
  out.wMinute = static_cast<KL_WORD>(local.tm_min);
  out.wSecond = static_cast<KL_WORD>(local.tm_sec);
  out.wMilliseconds = 0;
}
