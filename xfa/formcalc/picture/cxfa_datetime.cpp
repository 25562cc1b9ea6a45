#include "xfa/formcalc/picture/cxfa_datetime.h"

#include "xfa/formcalc/picture/cxfa_datetimeformatter.h"
#include "xfa/formcalc/picture/xfa_locale.h"
#include "xfa/formcalc/picture/xfa_picture.h"

namespace xfa_datetime_detail {

// A "date{" or "time{" section starting at i: its kind ('d' or 't', 0 for
// none), its body and the index after it.
char Section(const std::u16string& picture, size_t i, std::u16string& body, size_t& end) {
  const bool date = picture.compare(i, 5, u"date{") == 0;
  if (!date && picture.compare(i, 5, u"time{") != 0) return 0;
  size_t close = picture.find(u'}', i + 5);
  if (close == std::u16string::npos) close = picture.size();
  body = picture.substr(i + 5, close - i - 5);
  end = close < picture.size() ? close + 1 : close;
  return date ? 'd' : 't';
}

}  // namespace xfa_datetime_detail

using namespace xfa_datetime_detail;

void CXFA_DateTime::FromISOString(const std::u16string& text) {
  const size_t t = text.find(u'T');
  if (t == std::u16string::npos) {
    date.FromISOString(text);
    time = CXFA_Time();
    return;
  }
  date.FromISOString(text.substr(0, t));
  time.FromISOString(text.substr(t + 1));
}

bool XFA_SplitDateTime(const std::u16string& text, std::u16string& date, std::u16string& time) {
  date.clear();
  time.clear();
  if (text.empty()) return false;
  size_t at = text.find(u'T');
  if (at == std::u16string::npos) at = text.find(u' ');
  if (at == std::u16string::npos) return false;
  date = text.substr(0, at);
  time = text.substr(at + 1);
  return true;
}

std::u16string CXFA_DateTime::Format(const std::u16string& picture,
                                     const IXFA_Locale* locale) const {
  if (picture.empty()) return {};
  const size_t t = picture.find(u'T');
  if (t != std::u16string::npos) {
    return CXFA_DateTimeFormatter::FormatDate(date, picture.substr(0, t), locale) + u" " +
           CXFA_DateTimeFormatter::FormatTime(time, picture.substr(t + 1), locale, false);
  }
  std::u16string out;
  for (size_t i = 0; i < picture.size();) {
    std::u16string body;
    size_t end;
    if (picture[i] == u'\'') {
      size_t close = picture.find(u'\'', i + 1);
      if (close == std::u16string::npos) close = picture.size();
      out.append(picture, i + 1, close - i - 1);
      i = close + 1;
    } else if (char kind = Section(picture, i, body, end)) {
      out += kind == 'd' ? CXFA_DateTimeFormatter::FormatDate(date, body, locale)
                         : CXFA_DateTimeFormatter::FormatTime(time, body, locale, false);
      i = end;
    } else {
      out.push_back(picture[i++]);
    }
  }
  return out;
}

void CXFA_DateTime::ParseWithPicture(const std::u16string& text, const std::u16string& picture,
                                     const IXFA_Locale* locale) {
  *this = CXFA_DateTime();
  if (picture.empty() || text.empty() || !locale) return;
  std::u16string date_part, time_part;
  if (!XFA_SplitDateTime(text, date_part, time_part)) return;
  const size_t t = picture.find(u'T');
  if (t != std::u16string::npos) {
    date.ParseWithPicture(date_part, picture.substr(0, t), locale);
    time.ParseWithPicture(time_part, picture.substr(t + 1), locale);
    return;
  }
  size_t n = 0;
  for (size_t i = 0; i < picture.size() && n < text.size();) {
    std::u16string body;
    size_t end;
    if (picture[i] == u'\'') {
      size_t close = picture.find(u'\'', i + 1);
      if (close == std::u16string::npos) close = picture.size();
      n += close - i - 1;
      i = close + 1;
    } else if (char kind = Section(picture, i, body, end)) {
      n += kind == 'd' ? date.ParseWithPicture(date_part, body, locale)
                       : time.ParseWithPicture(time_part, body, locale);
      i = end;
    } else {
      ++n;
      ++i;
    }
  }
}

CXFA_DateTimeEntry::CXFA_DateTimeEntry(const std::u16string& text, const IXFA_Locale* locale,
                                       bool keep_separators)
    : text_(text), locale_(locale), keep_separators_(keep_separators) {
  split_ = XFA_SplitDateTime(text_, date_, time_);
  if (split_ && keep_separators_)
    stripped_time_ = XFA_ScanPictureSymbols(time_, kXFA_TextSeparators);
}

bool CXFA_DateTimeEntry::MatchesTime(const std::u16string& body) const {
  if (!keep_separators_ || body.empty())
    return XFA_ParseTime(time_, body, locale_, keep_separators_);
  return XFA_ParseStrippedTime(stripped_time_, body, locale_);
}

bool CXFA_DateTimeEntry::Matches(const std::u16string& picture) const {
  if (picture.empty()) return text_.empty();
  if (!split_) return false;
  const size_t t = picture.find(u'T');
  if (t != std::u16string::npos) {
    return XFA_ParseDate(date_, picture.substr(0, t), locale_, keep_separators_) &&
           MatchesTime(picture.substr(t + 1));
  }
  int e = 0;
  const int length = static_cast<int>(text_.size());
  for (size_t i = 0; i < picture.size() && e < length;) {
    std::u16string body;
    size_t end;
    if (picture[i] == u'\'') {
      size_t close = picture.find(u'\'', i + 1);
      if (close == std::u16string::npos) close = picture.size();
      for (size_t q = i + 1; q < close; ++q) {
        if (e >= length || text_[e] != picture[q]) return false;
        ++e;
      }
      i = close + 1;
    } else if (char kind = Section(picture, i, body, end)) {
      if (kind == 'd' ? !XFA_ParseDate(date_, body, locale_, keep_separators_, &e)
                      : !MatchesTime(body))
        return false;
      i = end;
    } else {
      if (text_[e] != picture[i]) return false;
      ++e;
      ++i;
    }
  }
  return true;
}

bool XFA_ParseDateTimeWithPicture(const std::u16string& text, const std::u16string& picture,
                                  const IXFA_Locale* locale, bool keep_separators) {
  return CXFA_DateTimeEntry(text, locale, keep_separators).Matches(picture);
}

void CXFA_DateTime::ApplyZoneOffset(bool subtract, int zone_hours, int zone_minutes) {
  CXFA_TimeZoneProvider* provider = XFA_GetTimeZoneProvider();
  int64_t total = time.hour * 60 + time.minute + 60 * (provider ? provider->GetTimeZone() : 0);
  const int64_t zone = zone_hours * int64_t{60} + zone_minutes;
  total += subtract ? -zone : zone;
  if (total < 0) date.AddDays(-1);
  if (total >= 1440) date.AddDays(1);
  total = ((total % 1440) + 1440) % 1440;
  time.hour = static_cast<uint16_t>(total / 60);
  time.minute = static_cast<uint16_t>(total % 60);
}
