#include "base/kl_date.h"

namespace kl_date_detail {

// Days of January to December in a common year.
constexpr KL_UINT8 kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

}  // namespace kl_date_detail

KL_INT32 KL_DateZoneSeconds(KL_INT8 zone_hours, KL_UINT8 zone_minutes) {
  const KL_INT32 hours = zone_hours * 3600;
  const KL_INT32 minutes = 60 * zone_minutes;
  return zone_hours < 0 ? hours - minutes : hours + minutes;
}

bool KL_DateIsLeapYear(KL_INT16 year) {
  return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

KL_INT32 KL_DateDaysInYear(KL_INT16 year) { return KL_DateIsLeapYear(year) ? 366 : 365; }

KL_UINT8 KL_DateDaysInMonth(KL_INT16 year, KL_UINT8 month) {
  if (month < 1 || month > 12) return 0;
  if (month == 2 && KL_DateIsLeapYear(year)) return 29;
  return kl_date_detail::kDaysInMonth[month - 1];
}
