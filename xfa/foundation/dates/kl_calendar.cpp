#include "xfa/foundation/dates/kl_calendar.h"

namespace kl_calendar_detail {

constexpr KL_INT32 kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr KL_INT32 kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

bool IsMonth(KL_INT32 month) { return month >= 1 && month <= 12; }

// Days of years 1..years (and, by symmetry of the leap rule, of -1..-years).
KL_INT64 DaysOfYears(KL_INT64 years) { return years * 365 + years / 4 - years / 100 + years / 400; }

KL_INT64 FloorMod(KL_INT64 a, KL_INT64 b) {
  const KL_INT64 r = a % b;
  return r < 0 ? r + b : r;
}

// Positive one-based day numbers only.
void PositiveDate(KL_INT64 number, KL_INT64* year, KL_INT32* day_of_year) {
  KL_INT64 d = number - 1;
  const KL_INT64 cycles400 = d / 146097;
  d %= 146097;
  KL_INT64 cycles100 = d / 36524;
  if (cycles100 == 4) cycles100 = 3;  // the last day of a 400-year cycle
  d -= cycles100 * 36524;
  const KL_INT64 cycles4 = d / 1461;
  d %= 1461;
  KL_INT64 years = d / 365;
  if (years == 4) years = 3;  // the last day of a leap year
  d -= years * 365;
  *year = cycles400 * 400 + cycles100 * 100 + cycles4 * 4 + years + 1;
  *day_of_year = static_cast<KL_INT32>(d + 1);
}

}  // namespace kl_calendar_detail

bool KL_IsLeapYear(KL_INT32 year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

KL_INT32 KL_GetDaysInYear(KL_INT32 year) { return KL_IsLeapYear(year) ? 366 : 365; }

KL_INT32 KL_GetDaysInMonth(KL_INT32 year, KL_INT32 month) {
  using namespace kl_calendar_detail;
  if (!IsMonth(month)) return 0;
  return kDaysInMonth[month - 1] + (month == 2 && KL_IsLeapYear(year) ? 1 : 0);
}

KL_INT32 KL_GetDaysBeforeMonth(KL_INT32 year, KL_INT32 month) {
  using namespace kl_calendar_detail;
  if (!IsMonth(month)) return 0;
  return kDaysBeforeMonth[month - 1] + (month > 2 && KL_IsLeapYear(year) ? 1 : 0);
}

KL_INT64 KL_DateToDayNumber(KL_INT32 year, KL_INT32 month, KL_INT32 day, bool one_based) {
  using namespace kl_calendar_detail;
  const KL_INT64 day_of_year = KL_GetDaysBeforeMonth(year, month) + static_cast<KL_INT64>(day);
  if (year >= 1) {
    return DaysOfYears(year - 1) + day_of_year - (one_based ? 0 : 1);
  }
  // Before year 1: counted back from 31 December of year -1 (day -1).
  const KL_INT64 back = -static_cast<KL_INT64>(year);
  return -(DaysOfYears(back - 1) + KL_GetDaysInYear(year) - day_of_year + 1);
}

void KL_DayNumberToDate(KL_INT64 day_number, KL_INT32* year, KL_INT32* month, KL_INT32* day) {
  using namespace kl_calendar_detail;
  if (day_number == 0) day_number = 1;
  KL_INT64 y = 0;
  KL_INT32 day_of_year = 0;
  if (day_number > 0) {
    PositiveDate(day_number, &y, &day_of_year);
  } else {
    PositiveDate(-day_number, &y, &day_of_year);
    day_of_year = KL_GetDaysInYear(static_cast<KL_INT32>(y)) - day_of_year + 1;
    y = -y;
  }
  const auto result_year = static_cast<KL_INT32>(y);
  KL_INT32 m = 12;
  while (m > 1 && KL_GetDaysBeforeMonth(result_year, m) >= day_of_year) --m;
  if (year) *year = result_year;
  if (month) *month = m;
  if (day) *day = day_of_year - KL_GetDaysBeforeMonth(result_year, m);
}

KL_INT32 KL_WeekdayOfDayIndex(KL_INT64 index) {
  return static_cast<KL_INT32>(kl_calendar_detail::FloorMod(index + 1, 7));
}

KL_INT32 KL_AddYearsSkippingZero(KL_INT32 year, KL_INT64 n) {
  KL_INT64 result = static_cast<KL_INT64>(year) + n;
  if (year > 0 && result <= 0) {
    --result;
  } else if (year < 0 && result >= 0) {
    ++result;
  } else if (year == 0 && result == 0) {
    result = n >= 0 ? 1 : -1;
  }
  return static_cast<KL_INT32>(result);
}

void KL_AddMonthsCarrying(KL_INT32* year, KL_INT32* month, KL_INT64 n) {
  const KL_INT64 m = static_cast<KL_INT64>(*month) + n;
  KL_INT64 years = 0;
  if (m < 1) {
    years = -((12 - m) / 12);
    *month = static_cast<KL_INT32>(12 - (12 - m) % 12);
  } else {
    years = (m - 1) / 12;
    *month = static_cast<KL_INT32>((m - 1) % 12 + 1);
  }
  if (years != 0) {
    *year = KL_AddYearsSkippingZero(*year, years);
  } else if (*year == 0) {
    *year = n >= 0 ? 1 : -1;
  }
}
