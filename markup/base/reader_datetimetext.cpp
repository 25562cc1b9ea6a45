#include "markup/base/reader_datetimetext.h"

#include <cstdlib>
#include <ctime>

#include "app/objects/application/ireader_app.h"
#include "base/ckl_datetime.h"
#include "markup/base/creader_markupannot.h"

namespace datetimetext_detail {

// Interface languages whose dates put the year first with a 12-hour clock,
// and those that put the day first.
bool IsYearFirstLanguage(int32_t id) {
  return id == 49007 || id == 49019 || id == 49033 || id == 49037;
}
bool IsDayFirstLanguage(int32_t id) { return id == 49014 || id == 49016; }

// The instant of the date-time (its zone applied) in local calendar fields;
// false when it cannot be represented.
bool ToLocal(const CKL_DateTime& date, SYSTEMTIME& out) {
  const CKL_DateTime gmt = date.ToGMT();
  std::tm fields{};
  fields.tm_year = gmt.year - 1900;
  fields.tm_mon = gmt.month - 1;
  fields.tm_mday = gmt.day;
  fields.tm_hour = gmt.hour;
  fields.tm_min = gmt.minute;
  fields.tm_sec = gmt.second;
  const time_t instant = timegm(&fields);
  std::tm local{};
  if (instant == static_cast<time_t>(-1) || !localtime_r(&instant, &local)) return false;
  out = SYSTEMTIME{};
  out.wYear = static_cast<KL_WORD>(local.tm_year + 1900);
  out.wMonth = static_cast<KL_WORD>(local.tm_mon + 1);
  out.wDay = static_cast<KL_WORD>(local.tm_mday);
  out.wDayOfWeek = static_cast<KL_WORD>(local.tm_wday);
  out.wHour = static_cast<KL_WORD>(local.tm_hour);
  out.wMinute = static_cast<KL_WORD>(local.tm_min);
  out.wSecond = static_cast<KL_WORD>(local.tm_sec);
  return true;
}

}  // namespace datetimetext_detail

CKL_WideString Reader_FormatSystemTime(IReader_App* app, const SYSTEMTIME& time) {
  using namespace datetimetext_detail;
  int32_t active = 0;
  int32_t id = 0;
  if (app) app->GetUILanguage(&active, &id);
  CKL_WideString text;
  const int hour = time.wHour;
  if (!active) {
    text.Format(u"%d/%d/%d %02d:%02d:%02d", time.wMonth, time.wDay, time.wYear, hour, time.wMinute,
                time.wSecond);
  } else if (IsYearFirstLanguage(id)) {
    text.Format(u"%d/%d/%d %02d:%02d:%02d %s", time.wYear, time.wMonth, time.wDay,
                (hour + 11) % 12 + 1, time.wMinute, time.wSecond, hour < 12 ? u"am" : u"pm");
  } else if (IsDayFirstLanguage(id)) {
    text.Format(u"%d/%d/%d %02d:%02d:%02d", time.wDay, time.wMonth, time.wYear, hour, time.wMinute,
                time.wSecond);
  } else {
    text.Format(u"%d/%d/%d %02d:%02d:%02d", time.wMonth, time.wDay, time.wYear % 100, hour,
                time.wMinute, time.wSecond);
  }
  return text;
}

bool Reader_DateTimeToLocal(const CKL_DateTime& date, SYSTEMTIME& out) {
  return datetimetext_detail::ToLocal(date, out);
}

CKL_WideString Reader_FormatDateTime(IReader_App* app, const CKL_DateTime& date, bool with_offset) {
  SYSTEMTIME local{};
  if (!datetimetext_detail::ToLocal(date, local)) date.ToSystemTime(local);
  CKL_WideString text = Reader_FormatSystemTime(app, local);
  if (with_offset) {
    CKL_WideString zone;
    zone.Format(u" %s%02d:%02d", date.tz_hour < 0 ? u"-" : u"+", std::abs(date.tz_hour),
                date.tz_minute);
    text += zone;
  }
  return text;
}

SYSTEMTIME Reader_CommentShownDate(CReader_MarkupAnnot* annot) {
  CKL_DateTime date;
  if (annot && !annot->GetModifiedDate(date)) annot->GetCreationDate(date);
  SYSTEMTIME local{};
  if (!datetimetext_detail::ToLocal(date, local)) date.ToSystemTime(local);
  return local;
}
