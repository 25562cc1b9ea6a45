// The date and time built-ins and the zoned time readers on a virtual clock:
// fixed instants in zones with and without summer time and with a
// half-hour offset.
#include <gtest/gtest.h>

#include <string>

#include "platform/system/clock.h"
#include "xfa/formcalc/fm_engine.h"
#include "xfa/formcalc/fm_scriptrunner.h"
#include "xfa/formcalc/picture/cxfa_datetimeformatter.h"
#include "xfa/formcalc/picture/cxfa_time.h"
#include "xfa/formcalc/picture/xfa_locale.h"

namespace {

std::string RunScript(const char* script) {
  FM_ScriptOutcome outcome = FM_RunStandalone(FM_Utf8ToUtf16(script), 0);
  return outcome.status == FM_ScriptOutcome::kDone ? FM_Utf16ToUtf8(outcome.result)
                                                   : "error: " + FM_Utf16ToUtf8(outcome.error);
}

TEST(FormcalcDateClock, ZonesAndInstants) {
  constexpr int64_t kWinter = 1736935200000;       // 2025-01-15 10:00 UTC
  constexpr int64_t kSummer = 1752573600000;       // 2025-07-15 10:00 UTC
  constexpr int64_t kAfterChange = 1743300000000;  // 2025-03-30 02:00 UTC, CEST from 01:00
  struct Case {
    const char* zone;
    int64_t utc_ms;
    const char* clock;      // date() and time()
    const char* local_ten;  // isotime2num of 10:00 local
    const char* num2time;   // num2time(3600001, "HH:MM:SS Z")
    const char* zulu;       // 10:00:00Z read as local time
    const char* est;        // time2num("10:00 EST", "HH:MM Z")
  };
  const Case cases[] = {
      {"UTC0", kWinter, "45671 36000000", "36000001", "01:00:00 GMT", "10:00", "54000001"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", kWinter, "45671 36000000", "32400001", "02:00:00 GMT+01:00",
       "11:00", "57600001"},
      // Summer time moves the local difference; the zone symbols and the
      // zoned readers keep the standard hours.
      {"CET-1CEST,M3.5.0,M10.5.0/3", kSummer, "45852 36000000", "28800001", "03:00:00 GMT+01:00",
       "11:00", "57600001"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", kAfterChange, "45745 7200000", "28800001",
       "03:00:00 GMT+01:00", "11:00", "57600001"},
      // West of UTC the local time of 01:00 UTC is the evening before.
      {"EST5EDT,M3.2.0,M11.1.0", kWinter, "45671 36000000", "54000001", "20:00:00 GMT-5:00",
       "05:00", "36000001"},
      {"IST-5:30", kWinter, "45671 36000000", "16200001", "06:30:00 GMT+05:00", "15:00",
       "72000001"},
  };
  plat::VirtualClock clock;
  plat::SetClock(&clock);
  CXFA_BuiltinLocaleProvider locales;
  FM_SetLocaleProvider(&locales);
  FM_SetScriptLocale(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.utc_ms));
    ASSERT_TRUE(clock.SetLocalZone(c.zone));
    clock.SetUtcNow(c.utc_ms);
    XFA_CreateTimeZoneProvider();
    EXPECT_EQ(RunScript("concat(date(), \" \", time())"), c.clock);
    EXPECT_EQ(RunScript("isotime2num(\"10:00:00\")"), c.local_ten);
    EXPECT_EQ(RunScript("num2time(3600001, \"HH:MM:SS Z\")"), c.num2time);
    EXPECT_EQ(RunScript("num2gmtime(3600001, \"HH:MM:SS Z\")"), "01:00:00 GMT");
    EXPECT_EQ(RunScript("isotime2num(\"10:00:00Z\")"), "36000001");  // a zone: no clock
    EXPECT_EQ(RunScript("time2num(\"10:00 EST\", \"HH:MM Z\")"), c.est);
    const CXFA_Time zulu(u"10:00:00Z");
    EXPECT_EQ(FM_Utf16ToUtf8(CXFA_DateTimeFormatter::FormatTime(zulu, u"HH:MM", nullptr, false)),
              c.zulu);
  }
  FM_SetLocaleProvider(nullptr);
  plat::SetClock(nullptr);
  XFA_CreateTimeZoneProvider();
}

TEST(FormcalcDateClock, Num2TimeCarriesHalfHours) {
  plat::VirtualClock clock;
  plat::SetClock(&clock);
  ASSERT_TRUE(clock.SetLocalZone("IST-5:30"));
  XFA_CreateTimeZoneProvider();
  CXFA_BuiltinLocaleProvider locales;
  FM_SetLocaleProvider(&locales);
  // 18:45:59 UTC is 00:15:59 the next day in India: the minutes carry into
  // the hours and the hours wrap into the day.
  EXPECT_EQ(RunScript("num2time(67559001, \"HH:MM:SS\")"), "00:15:59");
  EXPECT_EQ(RunScript("num2time(0, \"HH:MM:SS\")"), "05:30:00");
  EXPECT_EQ(RunScript("num2time(1, \"h:MM A\")"), "5:30 AM");
  FM_SetLocaleProvider(nullptr);
  plat::SetClock(nullptr);
  XFA_CreateTimeZoneProvider();
}

}  // namespace
