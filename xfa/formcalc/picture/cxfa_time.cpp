#include "xfa/formcalc/picture/cxfa_time.h"

#include <algorithm>
#include <cstdio>

#include "xfa/formcalc/picture/cxfa_datetimeformatter.h"
#include "xfa/formcalc/picture/xfa_datetime_imp.h"

namespace xfa_time_detail {

std::u16string TimeNumber(const char* format, int value) {
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), format, value);
  std::u16string out;
  for (const char* p = buffer; *p; ++p) out.push_back(static_cast<char16_t>(*p));
  return out;
}

int LocalZone() {
  CXFA_TimeZoneProvider* provider = XFA_GetTimeZoneProvider();
  return provider ? provider->GetTimeZone() : 0;
}

// The zone as "Z" and "z" print it: nothing for zone 0 or when asked.
std::u16string ZoneText(bool no_zone_offset) {
  const int zone = LocalZone();
  if (no_zone_offset || zone == 0) return {};
  return (zone > 0 ? u"+" : u"") + TimeNumber("%02d", zone) + u":00";
}

// The locale's name of the meridiem (0 before noon, 1 after); "AM" or "PM"
// when there is no locale or it leaves the name empty. Reading takes the
// names writing gives.
std::u16string Meridiem(const IXFA_Locale* locale, int index) {
  std::u16string name =
      locale ? locale->GetCalendarSymbol(u"meridiem", index, false) : std::u16string();
  if (!name.empty()) return name;
  return index ? u"PM" : u"AM";
}

struct Zone {
  const char16_t* name;
  int hours;  // east of UTC
};
constexpr Zone kNamedZones[] = {{u"EDT", -4}, {u"EST", -5}, {u"CDT", -5}, {u"CST", -6},
                                {u"MDT", -6}, {u"MST", -7}, {u"PDT", -7}, {u"PST", -8}};

// A sign, hours and, after an optional ":", minutes, applied to time. strict
// requires the digits. One hour digit is taken, as the formatter writes
// western zones ("-5:00").
bool ReadOffset(std::u16string_view text, size_t& k, CXFA_Time& time, bool strict) {
  if (k >= text.size()) return !strict;
  const bool negative = text[k++] == u'-';
  int hours = 0, minutes = 0;
  if (strict) {
    if (!xfa_datetime::MatchDigits(text, k, 1, 2, hours)) return false;
    if (k < text.size() && text[k] == u':') ++k;
    if (!xfa_datetime::MatchDigits(text, k, 2, 2, minutes)) return false;
  } else {
    if (k >= text.size()) return true;
    hours = xfa_datetime::ReadOneOrTwo(text, k);
    if (k < text.size() && text[k] == u':') ++k;
    minutes = xfa_datetime::ReadFixed(text, k, 2);
  }
  XFA_ApplyZoneOffset(time, negative, hours, minutes);
  return true;
}

// "Z": a named zone or three letters and an offset.
bool ReadNamedZone(std::u16string_view text, size_t& k, CXFA_Time& time, bool strict) {
  if (k + 3 > text.size()) return !strict;
  for (const Zone& zone : kNamedZones) {
    if (XFA_TextContinuesWith(text, k, zone.name)) {
      k += 3;
      XFA_ApplyZoneOffset(time, zone.hours < 0, zone.hours < 0 ? -zone.hours : zone.hours, 0);
      return true;
    }
  }
  if (k + 3 < text.size() && (text[k + 3] == u'+' || text[k + 3] == u'-')) {
    size_t at = k + 3;
    if (!ReadOffset(text, at, time, strict)) return false;
    k = at;
    return true;
  }
  // A bare "GMT" is what the formatter writes for zone 0.
  if (XFA_TextContinuesWith(text, k, u"GMT")) {
    k += 3;
    return true;
  }
  return !strict;
}

bool ReadZ(std::u16string_view text, size_t& k, CXFA_Time& time, bool strict) {
  if (k < text.size() && text[k] == u'Z') {
    ++k;
    return true;
  }
  // "z" writes nothing for the local zone 0: no offset there is that zone.
  if (strict && LocalZone() == 0 && (k >= text.size() || (text[k] != u'+' && text[k] != u'-')))
    return true;
  return ReadOffset(text, k, time, strict);
}

}  // namespace xfa_time_detail

using namespace xfa_time_detail;
using namespace xfa_datetime;

int64_t CXFA_Time::ToMilliseconds() const {
  return millisecond + second * int64_t{1000} + minute * int64_t{60000} + hour * int64_t{3600000} +
         1;
}

void CXFA_Time::FromMilliseconds(int64_t n) {
  const int64_t m = n - 1;
  millisecond = static_cast<uint16_t>(m % 1000);
  hour = static_cast<uint16_t>(m / 3600000);
  minute = static_cast<uint16_t>((m / 1000 % 3600) / 60);
  second = static_cast<uint16_t>(m / 1000 % 60);
}

void XFA_ApplyZoneOffset(CXFA_Time& time, bool zone_is_negative, int zone_hours, int zone_minutes) {
  int64_t total = time.hour * 60 + time.minute + 60 * LocalZone();
  const int64_t zone = zone_hours * int64_t{60} + zone_minutes;
  total += zone_is_negative ? zone : -zone;
  if (total > 1440) total = (total - 1) % 1440 + 1;
  if (total < 0) total = 1439 - (1439 - total) % 1440;
  time.hour = static_cast<uint16_t>(total / 60);
  time.minute = static_cast<uint16_t>(total % 60);
}

void CXFA_Time::FromISOString(const std::u16string& text) {
  if (text.empty()) return;
  Reset();
  size_t k = 0;
  hour = static_cast<uint16_t>(ReadFixed(text, k, 2));
  if (k < text.size() && text[k] == u':') ++k;
  minute = static_cast<uint16_t>(ReadFixed(text, k, 2));
  if (k < text.size() && text[k] == u':') ++k;
  second = static_cast<uint16_t>(ReadFixed(text, k, 2));
  if (k < text.size() && text[k] == u'.') {
    ++k;
    millisecond = static_cast<uint16_t>(ReadFixed(text, k, 3));
  }
  if (k >= text.size()) return;
  if (text[k] == u'Z') {
    XFA_ApplyZoneOffset(*this, false, 0, 0);
    return;
  }
  ReadOffset(text, k, *this, false);
}

bool XFA_IsValidISOTime(const std::u16string& text) {
  const size_t length = text.size();
  if (length < 2) return false;
  const bool colons = text.find(u':') != std::u16string::npos;
  size_t k = 0;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  if (!MatchDigits(text, k, 1, 2, hour)) return false;
  // Minutes and seconds, each after a colon when the text has any.
  for (int* part : {&minute, &second}) {
    if (k >= length) break;
    if (colons) {
      if (text[k] != u':') break;
      ++k;
    } else if (!XFA_IsDigit(text[k])) {
      break;
    }
    if (!MatchDigits(text, k, 1, 2, *part)) return false;
  }
  if (text.find(u'.', 1) != std::u16string::npos) {
    if (k >= length || text[k] != u'.') return false;
    ++k;
    MatchDigits(text, k, 0, 3, millisecond);
  }
  if (k < length) {
    if (text[k] == u'Z') {
      ++k;
    } else if (text[k] == u'+' || text[k] == u'-') {
      ++k;
      int zone_hours = 0, zone_minutes = 0;
      if (!MatchDigits(text, k, 1, 2, zone_hours) || zone_hours >= 13) return false;
      if (k < length) {
        if (colons) {
          if (text[k] != u':') return false;
          ++k;
        }
        if (!MatchDigits(text, k, 2, 2, zone_minutes) || zone_minutes >= 60) return false;
      }
    }
  }
  return k == length && hour < 24 && minute < 60 && second < 60 && millisecond < 1000;
}

std::u16string CXFA_DateTimeFormatter::FormatTime(const CXFA_Time& time,
                                                  const std::u16string& picture,
                                                  const IXFA_Locale* locale, bool no_zone_offset) {
  if (picture.empty()) return {};
  const std::u16string body = XFA_ResolveTimePicture(XFA_GetFirstPlainAlternative(picture), locale);
  const std::u16string symbols = SymbolSet(kXFA_TimeSymbols, locale);
  const int hour = time.hour;
  const int twelve = hour >= 13 ? hour - 12 : hour == 0 ? 12 : hour;
  const int zero_twelve = hour >= 13 ? hour - 12 : hour;
  const int twenty_four = hour == 0 ? 24 : hour;
  const bool pm = body.find(u'A') != std::u16string::npos && hour > 11;
  std::u16string out;
  for (size_t i = 0; i < body.size();) {
    const char16_t c = body[i];
    if (c == u'\'') {
      size_t end;
      out += QuotedRun(body, i, end);
      i = end;
      continue;
    }
    if (!IsSymbol(symbols, c)) {
      out.push_back(c);
      ++i;
      continue;
    }
    const size_t n = RunLength(body, i);
    i += n;
    const char* format = n == 1 ? "%d" : "%02d";
    switch (c) {
      case u'h':
        if (n <= 2) out += TimeNumber(format, twelve);
        break;
      case u'k':
        if (n <= 2) out += TimeNumber(format, zero_twelve);
        break;
      case u'H':
        if (n <= 2) out += TimeNumber(format, hour);
        break;
      case u'K':
        if (n <= 2) out += TimeNumber(format, twenty_four);
        break;
      case u'M':
        if (n <= 2) out += TimeNumber(format, time.minute);
        break;
      case u'S':
        if (n <= 2) out += TimeNumber(format, time.second);
        break;
      case u'F':
        if (n == 3) out += TimeNumber("%03d", time.millisecond);
        break;
      case u'A':
        if (n == 1) out += Meridiem(locale, pm ? 1 : 0);
        break;
      case u'Z':
        if (n == 1) out += u"GMT" + ZoneText(no_zone_offset);
        break;
      case u'z':
        if (n == 1) out += ZoneText(no_zone_offset);
        break;
      default:
        break;
    }
  }
  return out;
}

int CXFA_Time::ParseWithPicture(const std::u16string& text, const std::u16string& picture,
                                const IXFA_Locale* locale) {
  Reset();
  if (picture.empty() || text.empty() || !locale) return 0;
  const std::u16string body = XFA_ResolveTimePicture(picture, locale);
  const std::u16string symbols = SymbolSet(kXFA_TimeSymbols, locale);
  int meridiem = -1;  // 0 AM, 1 PM
  size_t k = 0;
  for (size_t j = 0; j < body.size() && k < text.size();) {
    const char16_t c = body[j];
    if (c == u'\'') {
      size_t end;
      k += QuotedRun(body, j, end).size();
      j = end;
      continue;
    }
    if (!IsSymbol(symbols, c)) {
      ++k;
      ++j;
      continue;
    }
    const size_t n = RunLength(body, j);
    j += n;
    uint16_t* field = nullptr;
    switch (c) {
      case u'h':
      case u'k':
      case u'H':
      case u'K':
        field = &hour;
        break;
      case u'M':
        field = &minute;
        break;
      case u'S':
        field = &second;
        break;
      case u'F':
        if (n == 3) millisecond = static_cast<uint16_t>(ReadFixed(text, k, 3));
        break;
      case u'A':
        if (n == 1) {
          if (PassOver(text, k, Meridiem(locale, 0)))
            meridiem = 0;
          else if (PassOver(text, k, Meridiem(locale, 1)))
            meridiem = 1;
        }
        break;
      case u'Z':
        if (n == 1) ReadNamedZone(text, k, *this, false);
        break;
      case u'z':
        if (n == 1) ReadZ(text, k, *this, false);
        break;
      default:
        break;
    }
    if (field && n <= 2) {
      *field = static_cast<uint16_t>(n == 1 ? ReadOneOrTwo(text, k) : ReadFixed(text, k, 2));
      if (c == u'K' && hour == 24) hour = 0;
    }
  }
  if (meridiem == 1 && hour != 12) hour = static_cast<uint16_t>(hour + 12);
  if (meridiem == 0 && hour == 12) hour = 0;
  return static_cast<int>(std::min(k, text.size()));
}

namespace xfa_time_detail {

// The matcher proper: text is the entry from b on, and body the resolved
// picture, both already stripped when the caller strips separators.
bool MatchTimeBody(std::u16string_view text, const std::u16string& body, const IXFA_Locale* locale,
                   int b, int* position, CXFA_Time* out) {
  const std::u16string symbols = SymbolSet(kXFA_TimeSymbols, locale);
  CXFA_Time time;
  bool meridiem = false;
  size_t j = 0, k = 0;
  while (j < body.size() && k < text.size()) {
    const char16_t c = body[j];
    if (c == u'\'') {
      size_t end;
      if (!PassOver(text, k, QuotedRun(body, j, end))) return false;
      j = end;
      continue;
    }
    if (!IsSymbol(symbols, c)) {
      if (text[k] != c) return false;
      ++k;
      ++j;
      continue;
    }
    const size_t n = RunLength(body, j);
    j += n;
    int value = 0;
    bool ok = false;
    uint16_t* field = nullptr;
    switch (c) {
      case u'h':
      case u'k':
      case u'H':
      case u'K':
        field = &time.hour;
        break;
      case u'M':
        field = &time.minute;
        break;
      case u'S':
        field = &time.second;
        break;
      case u'F':
        if (n == 3 && MatchDigits(text, k, 3, 3, value)) {
          time.millisecond = static_cast<uint16_t>(value);
          ok = true;
        }
        break;
      case u'A':
        if (n == 1) {
          ok = PassOver(text, k, Meridiem(locale, 0)) || PassOver(text, k, Meridiem(locale, 1));
          meridiem = meridiem || ok;
        }
        break;
      case u'Z':
        if (n == 1) ok = ReadNamedZone(text, k, time, true);
        break;
      case u'z':
        if (n == 1) ok = ReadZ(text, k, time, true);
        break;
      default:
        break;
    }
    if (field && n <= 2 && MatchDigits(text, k, n, 2, value)) {
      // "K" writes midnight as 24; read back it is hour 0, as leniently.
      if (c == u'K' && value == 24) value = 0;
      *field = static_cast<uint16_t>(value);
      ok = true;
    }
    if (!ok) return false;
  }
  // A "z" at the end of the body that an entry written at zone 0 left out.
  if (k >= text.size() && j < body.size() && body[j] == u'z' && RunLength(body, j) == 1 &&
      LocalZone() == 0)
    ++j;
  if (position) {
    *position = b + static_cast<int>(k);
  } else if (j < body.size() || k < text.size()) {
    return false;
  }
  if (time.hour >= (meridiem ? 13 : 24) || time.minute >= 60 || time.second >= 60 ||
      time.millisecond >= 1000)
    return false;
  if (out) *out = time;
  return true;
}

}  // namespace xfa_time_detail

bool XFA_ParseTimeWithPicture(const std::u16string& entry, const std::u16string& picture,
                              const IXFA_Locale* locale, bool strip_separators, int* position,
                              CXFA_Time* out) {
  const int b = position ? std::max(*position, 0) : 0;
  const size_t from = std::min(static_cast<size_t>(b), entry.size());
  if (picture.empty()) return from >= entry.size();
  if (!locale) return false;
  std::u16string body = XFA_ResolveTimePicture(picture, locale);
  // A view, not a copy: each alternative of a picture walks the entry anew.
  std::u16string_view text = std::u16string_view(entry).substr(from);
  std::u16string stripped;
  if (strip_separators) {
    body = XFA_ScanPictureSymbols(body, kXFA_TextSeparators);
    stripped = XFA_ScanPictureSymbols(std::u16string(text), kXFA_TextSeparators);
    text = stripped;
  }
  return MatchTimeBody(text, body, locale, b, position, out);
}

bool XFA_ParseStrippedTime(const std::u16string& stripped_text, const std::u16string& picture,
                           const IXFA_Locale* locale) {
  if (!locale) return false;
  const std::u16string body =
      XFA_ScanPictureSymbols(XFA_ResolveTimePicture(picture, locale), kXFA_TextSeparators);
  return MatchTimeBody(stripped_text, body, locale, 0, nullptr, nullptr);
}

bool XFA_ParseTime(const std::u16string& text, const std::u16string& picture,
                   const IXFA_Locale* locale, bool strip_separators, int* position) {
  return XFA_ParseTimeWithPicture(text, picture, locale, strip_separators, position);
}
