// Display texts of dates and times by picture.
#ifndef XFA_FORMCALC_PICTURE_CXFA_DATETIMEFORMATTER_H_
#define XFA_FORMCALC_PICTURE_CXFA_DATETIMEFORMATTER_H_

#include <string>

#include "xfa/formcalc/picture/cxfa_date.h"
#include "xfa/formcalc/picture/cxfa_time.h"

class IXFA_Locale;

class CXFA_DateTimeFormatter {
 public:
  // The first plain alternative of picture, with "date{}" and
  // "date.style{}" resolved. Names need a locale; without one they give
  // nothing. An empty picture gives the empty text.
  static std::u16string FormatDate(const CXFA_Date& date, const std::u16string& picture,
                                   const IXFA_Locale* locale);
  // Likewise for times. The zone symbols print the holder's zone unless
  // no_zone_offset is set (then "Z" is plain "GMT").
  static std::u16string FormatTime(const CXFA_Time& time, const std::u16string& picture,
                                   const IXFA_Locale* locale, bool no_zone_offset);
};

#endif  // XFA_FORMCALC_PICTURE_CXFA_DATETIMEFORMATTER_H_
