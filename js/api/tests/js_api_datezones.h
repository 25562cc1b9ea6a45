// The zones of the date tests, each with the clock fixed at 15 July 2023,
// 12:34:56 UTC through the engine's time source, so that "the current date
// and time" is known in every zone.
#ifndef JS_API_TESTS_JS_API_DATEZONES_H_
#define JS_API_TESTS_JS_API_DATEZONES_H_

#include <memory>

#include "js/engine/tests/js_date_testzone.h"

namespace js_api_test {

// 2023-07-15T12:34:56Z.
constexpr double kDateTestNow = 1689424496000.0;

struct DateZone {
  const char* name;
  int bias;          // minutes, UTC = local + bias
  int daylightBias;  // minutes, 0 without daylight time
  SYSTEMTIME daylightStart, standardStart;
  int localDay, localHour;  // of the clock in the zone (minute 34, second 56)
};

inline const DateZone kDateZones[] = {
    {"UTC", 0, 0, SYSTEMTIME{}, SYSTEMTIME{}, 15, 12},
    {"Berlin", -60, -60, js_date_testzone::Rule(3, 0, 5), js_date_testzone::Rule(10, 0, 5, 3), 15,
     14},
    {"NewYork", 300, -60, js_date_testzone::Rule(3, 0, 2), js_date_testzone::Rule(11, 0, 1), 15, 8},
    {"Sydney", -600, -60, js_date_testzone::Rule(10, 0, 1), js_date_testzone::Rule(4, 0, 1, 3), 15,
     22},
};

// Installs the zone and clock for its lifetime.
class ZoneClock {
 public:
  explicit ZoneClock(const DateZone& zone)
      : source_(zone.bias, zone.daylightBias, zone.daylightStart, zone.standardStart,
                zone.daylightBias ? 1 : 0, kDateTestNow) {}

 private:
  js_date_testzone::FixedZone source_;
};

}  // namespace js_api_test

#endif  // JS_API_TESTS_JS_API_DATEZONES_H_
