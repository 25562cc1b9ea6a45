#include "xfa/formcalc/picture/cxfa_localevalue.h"

#include "xfa/formcalc/picture/cxfa_datetimeformatter.h"
#include "xfa/formcalc/picture/xfa_textpicture.h"

namespace xfa_localevalue_detail {

constexpr const char* kTypeNames[] = {"",      "boolean", "integer", "decimal",  "float",
                                      "text",  "date",    "time",    "dateTime", "exData",
                                      "image", "line",    "arc",     "rectangle"};

const char16_t* TimePicture(const CXFA_Time& time) {
  return time.millisecond ? u"HH:MM:SS.FFF" : u"HH:MM:SS";
}

}  // namespace xfa_localevalue_detail

using namespace xfa_localevalue_detail;

std::u16string XFA_CanonicalDateText(const CXFA_Date& date) {
  return CXFA_DateTimeFormatter::FormatDate(date, u"YYYY-MM-DD", nullptr);
}

std::u16string XFA_CanonicalTimeText(const CXFA_Time& time) {
  return CXFA_DateTimeFormatter::FormatTime(time, TimePicture(time), nullptr, false);
}

std::u16string XFA_CanonicalDateTimeText(const CXFA_DateTime& date_time) {
  return XFA_CanonicalDateText(date_time.date) + u"T" + XFA_CanonicalTimeText(date_time.time);
}

CXFA_LocaleValue::CXFA_LocaleValue(int type, const std::u16string& input,
                                   const std::u16string& picture, const IXFA_Locale* locale)
    : type_(type) {
  switch (type) {
    case XFA_VT_BOOLEAN:
    case XFA_VT_INTEGER:
    case XFA_VT_DECIMAL:
    case XFA_VT_FLOAT: {
      CXFA_FixedDecimal value;
      value.FromText(input, picture, locale);
      text_ = value.ToText();
      payload_ = value;
      break;
    }
    case XFA_VT_TEXT:
      XFA_ParseTextWithPictureToValue(input, picture, locale, text_);
      break;
    case XFA_VT_DATE: {
      CXFA_Date date;
      date.ParseWithPicture(input, picture, locale);
      text_ = CXFA_DateTimeFormatter::FormatDate(date, u"YYYY-MM-DD", locale);
      payload_ = date;
      break;
    }
    case XFA_VT_TIME: {
      CXFA_Time time;
      time.ParseWithPicture(input, picture, locale);
      text_ = CXFA_DateTimeFormatter::FormatTime(time, TimePicture(time), locale, false);
      payload_ = time;
      break;
    }
    case XFA_VT_DATETIME: {
      CXFA_DateTime date_time(input, picture, locale);
      text_ = XFA_CanonicalDateTimeText(date_time);
      payload_ = date_time;
      break;
    }
    default:
      text_ = input;
      break;
  }
}

std::string CXFA_LocaleValue::GetTypeName() const {
  if (type_ < 1 || type_ > 13) return {};
  return kTypeNames[type_];
}

const CXFA_LocaleValue::Payload& CXFA_LocaleValue::Parsed() const {
  if (!std::holds_alternative<std::monostate>(payload_)) return payload_;
  if (IsNumeric()) {
    CXFA_FixedDecimal value;
    value.FromDecimalText(text_);
    payload_ = value;
  } else if (type_ == XFA_VT_DATE) {
    payload_ = CXFA_Date(text_);
  } else if (type_ == XFA_VT_TIME) {
    payload_ = CXFA_Time(text_);
  } else if (type_ == XFA_VT_DATETIME) {
    // A text joined by a space (as older data holds) keeps its time too.
    std::u16string date, time;
    CXFA_DateTime value(text_);
    if (text_.find(u'T') == std::u16string::npos && XFA_SplitDateTime(text_, date, time)) {
      value.date.FromISOString(date);
      value.time.FromISOString(time);
    }
    payload_ = value;
  }
  return payload_;
}

CXFA_FixedDecimal CXFA_LocaleValue::GetDecimal() const {
  if (const auto* value = std::get_if<CXFA_FixedDecimal>(&Parsed())) return *value;
  return CXFA_FixedDecimal();
}

CXFA_Date CXFA_LocaleValue::GetDate() const {
  const Payload& parsed = Parsed();
  if (const auto* date = std::get_if<CXFA_Date>(&parsed)) return *date;
  if (const auto* date_time = std::get_if<CXFA_DateTime>(&parsed)) return date_time->date;
  return CXFA_Date();
}

CXFA_Time CXFA_LocaleValue::GetTime() const {
  const Payload& parsed = Parsed();
  if (const auto* time = std::get_if<CXFA_Time>(&parsed)) return *time;
  if (const auto* date_time = std::get_if<CXFA_DateTime>(&parsed)) return date_time->time;
  return CXFA_Time();
}

CXFA_DateTime CXFA_LocaleValue::GetDateTime() const {
  const Payload& parsed = Parsed();
  CXFA_DateTime out;
  if (const auto* date_time = std::get_if<CXFA_DateTime>(&parsed)) return *date_time;
  if (const auto* date = std::get_if<CXFA_Date>(&parsed)) out.date = *date;
  if (const auto* time = std::get_if<CXFA_Time>(&parsed)) out.time = *time;
  return out;
}

void CXFA_LocaleValue::SetDecimal(const CXFA_FixedDecimal& value) {
  type_ = XFA_VT_FLOAT;
  text_ = value.ToText();
  valid_ = true;
  payload_ = value;
}

void CXFA_LocaleValue::SetTextValue(const std::u16string& text) {
  type_ = XFA_VT_TEXT;
  text_ = text;
  valid_ = true;
  payload_ = std::monostate();
}

void CXFA_LocaleValue::SetDate(const CXFA_Date& date) {
  type_ = XFA_VT_DATE;
  text_ = XFA_CanonicalDateText(date);
  valid_ = true;
  payload_ = date;
}

void CXFA_LocaleValue::SetTime(const CXFA_Time& time) {
  type_ = XFA_VT_TIME;
  text_ = XFA_CanonicalTimeText(time);
  valid_ = true;
  payload_ = time;
}

void CXFA_LocaleValue::SetDateTime(const CXFA_DateTime& date_time) {
  type_ = XFA_VT_DATETIME;
  text_ = XFA_CanonicalDateTimeText(date_time);
  valid_ = true;
  payload_ = date_time;
}

std::u16string CXFA_LocaleValue::FormatValue(const std::u16string& picture,
                                             const IXFA_Locale* locale, bool plain_when_unfit,
                                             bool strip_separators) const {
  if (picture.empty() || text_.empty() || type_ < XFA_VT_BOOLEAN || type_ > XFA_VT_DATETIME)
    return text_;
  const bool unparsed = std::holds_alternative<std::monostate>(payload_);
  switch (type_) {
    case XFA_VT_TEXT:
      return XFA_FormatText(text_, picture, locale, strip_separators);
    case XFA_VT_DATE:
      if (unparsed && !XFA_IsValidISODate(text_)) return text_;
      return CXFA_DateTimeFormatter::FormatDate(GetDate(), picture, locale);
    case XFA_VT_TIME:
      if (unparsed && !XFA_IsValidISOTime(text_)) return text_;
      return CXFA_DateTimeFormatter::FormatTime(GetTime(), picture, locale, false);
    case XFA_VT_DATETIME: {
      std::u16string date, time;
      if (unparsed && !(XFA_SplitDateTime(text_, date, time) && XFA_IsValidISODate(date) &&
                        XFA_IsValidISOTime(time)))
        return text_;
      return GetDateTime().Format(picture, locale);
    }
    default: {
      const CXFA_FixedDecimal decimal = GetDecimal();
      std::u16string out = decimal.FormatWithPicture(text_, picture, locale, plain_when_unfit);
      // A picture without a sign symbol would show a negative value as
      // positive. A zero ("-0") is not negative.
      if (text_[0] == u'-' && !decimal.IsZero() && !out.empty() && out[0] != u'-')
        out.insert(out.begin(), u'-');
      return out;
    }
  }
}

namespace xfa_localevalue_detail {

std::u16string FormatAs(int type, const std::u16string& value, const std::u16string& picture,
                        const IXFA_Locale* locale) {
  return CXFA_LocaleValue(type, value).FormatValue(picture, locale, false, false);
}

std::u16string ParseAs(int type, const std::u16string& entry, const std::u16string& picture,
                       const IXFA_Locale* locale) {
  return CXFA_LocaleValue(type, entry, picture, locale).GetText();
}

}  // namespace xfa_localevalue_detail

std::u16string XFA_FormatValueAsFloat(const std::u16string& value, const std::u16string& picture,
                                      const IXFA_Locale* locale) {
  return FormatAs(XFA_VT_FLOAT, value, picture, locale);
}
std::u16string XFA_FormatValueAsText(const std::u16string& value, const std::u16string& picture,
                                     const IXFA_Locale* locale) {
  return FormatAs(XFA_VT_TEXT, value, picture, locale);
}
std::u16string XFA_FormatValueAsDate(const std::u16string& value, const std::u16string& picture,
                                     const IXFA_Locale* locale) {
  return FormatAs(XFA_VT_DATE, value, picture, locale);
}
std::u16string XFA_FormatValueAsTime(const std::u16string& value, const std::u16string& picture,
                                     const IXFA_Locale* locale) {
  return FormatAs(XFA_VT_TIME, value, picture, locale);
}
std::u16string XFA_ParseValueAsFloat(const std::u16string& entry, const std::u16string& picture,
                                     const IXFA_Locale* locale) {
  return ParseAs(XFA_VT_FLOAT, entry, picture, locale);
}
std::u16string XFA_ParseValueAsText(const std::u16string& entry, const std::u16string& picture,
                                    const IXFA_Locale* locale) {
  return ParseAs(XFA_VT_TEXT, entry, picture, locale);
}
std::u16string XFA_ParseValueAsDate(const std::u16string& entry, const std::u16string& picture,
                                    const IXFA_Locale* locale) {
  return ParseAs(XFA_VT_DATE, entry, picture, locale);
}
std::u16string XFA_ParseValueAsTime(const std::u16string& entry, const std::u16string& picture,
                                    const IXFA_Locale* locale) {
  return ParseAs(XFA_VT_TIME, entry, picture, locale);
}
