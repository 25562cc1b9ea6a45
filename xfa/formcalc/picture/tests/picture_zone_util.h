// Sets the time-zone holder for one test and restores it after.
#ifndef XFA_FORMCALC_PICTURE_TESTS_PICTURE_ZONE_UTIL_H_
#define XFA_FORMCALC_PICTURE_TESTS_PICTURE_ZONE_UTIL_H_

#include "xfa/formcalc/picture/xfa_locale.h"

class ScopedZone {
 public:
  explicit ScopedZone(int hours) : saved_(XFA_GetTimeZoneProvider()->GetTimeZone()) {
    XFA_GetTimeZoneProvider()->SetTimeZone(static_cast<int16_t>(hours));
  }
  ~ScopedZone() { XFA_GetTimeZoneProvider()->SetTimeZone(saved_); }
  ScopedZone(const ScopedZone&) = delete;
  ScopedZone& operator=(const ScopedZone&) = delete;

 private:
  int16_t saved_;
};

#endif  // XFA_FORMCALC_PICTURE_TESTS_PICTURE_ZONE_UTIL_H_
