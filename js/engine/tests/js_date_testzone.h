// A fixed zone record and clock for the date tests, installed for the life
// of the object; the system's source comes back afterwards.
#ifndef JS_ENGINE_TESTS_JS_DATE_TESTZONE_H_
#define JS_ENGINE_TESTS_JS_DATE_TESTZONE_H_

#include "js/engine/js_time.h"

namespace js_date_testzone {

inline SYSTEMTIME Rule(int month, int day_of_week, int week, int hour = 2) {
  SYSTEMTIME rule{};
  rule.wMonth = static_cast<KL_WORD>(month);
  rule.wDayOfWeek = static_cast<KL_WORD>(day_of_week);
  rule.wDay = static_cast<KL_WORD>(week);
  rule.wHour = static_cast<KL_WORD>(hour);
  return rule;
}

class FixedZone final : public JSTimeSource {
 public:
  // bias in minutes (UTC = local + bias); daylight rules with month 0 for a
  // zone without daylight time.
  FixedZone(int bias, int daylight_bias, SYSTEMTIME daylight_start, SYSTEMTIME standard_start,
            int result = 1, double now = 1234567890123.0)
      : result_(result), now_(now) {
    record_.bias = bias;
    record_.standard_bias = 0;
    record_.daylight_bias = daylight_bias;
    record_.daylight_date = daylight_start;
    record_.standard_date = standard_start;
    JSTime_SetSource(this);
  }
  ~FixedZone() { JSTime_SetSource(nullptr); }
  FixedZone(const FixedZone&) = delete;
  FixedZone& operator=(const FixedZone&) = delete;

  int32_t GetTimeZoneInformation(KL_TimeZoneRecord* record) override {
    *record = record_;
    return result_;
  }
  double GetSystemTime() override { return now_; }

 private:
  KL_TimeZoneRecord record_{};
  int result_;
  double now_;
};

// Zones of the tests: one hour east without daylight time; central Europe
// (last Sunday of March to last Sunday of October); New York (second Sunday
// of March to first Sunday of November); Sydney (first Sunday of October to
// first Sunday of April).
inline FixedZone* EastOneHour() { return new FixedZone(-60, 0, SYSTEMTIME{}, SYSTEMTIME{}, 0); }
inline FixedZone* Berlin() { return new FixedZone(-60, -60, Rule(3, 0, 5), Rule(10, 0, 5, 3)); }
inline FixedZone* NewYork() { return new FixedZone(300, -60, Rule(3, 0, 2), Rule(11, 0, 1)); }
inline FixedZone* Sydney() { return new FixedZone(-600, -60, Rule(10, 0, 1), Rule(4, 0, 1, 3)); }

}  // namespace js_date_testzone

#endif  // JS_ENGINE_TESTS_JS_DATE_TESTZONE_H_
