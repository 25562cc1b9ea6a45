#include "xfa/model/widgetdata/xfa_fieldvalue.h"

#include <new>

#include "xfa/formcalc/picture/cxfa_date.h"
#include "xfa/formcalc/picture/cxfa_datetime.h"
#include "xfa/formcalc/picture/cxfa_fixeddecimal.h"
#include "xfa/formcalc/picture/cxfa_localevalue.h"
#include "xfa/formcalc/picture/cxfa_time.h"
#include "xfa/formcalc/picture/xfa_locale.h"
#include "xfa/formcalc/picture/xfa_picture.h"

namespace xfa_fieldvalue {

bool IsDigitChar(char16_t c) { return c >= u'0' && c <= u'9'; }

char16_t DecimalSymbolOf(const IXFA_Locale* locale) {
  return XFA_GetNumberSymbol(locale, u"decimal")[0];
}

}  // namespace xfa_fieldvalue

std::u16string XFA_NormalizeNumberText(const std::u16string& text, const IXFA_Locale* locale) {
  const char16_t decimal = xfa_fieldvalue::DecimalSymbolOf(locale);
  size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string::npos) return text;
  size_t last = text.find_last_not_of(u' ');
  std::u16string trimmed = text.substr(first, last - first + 1);

  std::u16string result;
  size_t i = 0;
  if (trimmed[0] == u'-') {
    result.push_back(u'-');
    i = 1;
  }
  bool seen_separator = false;
  for (; i < trimmed.size(); ++i) {
    char16_t c = trimmed[i];
    if (xfa_fieldvalue::IsDigitChar(c)) {
      result.push_back(c);
    } else if (c == u'.' || c == decimal) {
      if (seen_separator) return u"0";
      seen_separator = true;
      result.push_back(u'.');
    } else {
      return u"0";
    }
  }
  return result;
}

std::u16string XFA_LimitNumberDigits(const std::u16string& text, int lead_digits, int frac_digits) {
  if (lead_digits == -1 && frac_digits == -1) return text;
  std::u16string result;
  size_t i = 0;
  if (!text.empty() && text[0] == u'-') {
    result.push_back(u'-');
    i = 1;
  }
  const bool lead_only = lead_digits >= 0 && frac_digits < 0;
  bool after_point = false;
  int lead_count = 0;
  int frac_count = 0;
  for (; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u'.' && !after_point) {
      after_point = true;
    } else if (xfa_fieldvalue::IsDigitChar(c)) {
      if (!after_point) {
        if (lead_only && ++lead_count > lead_digits) return std::u16string();
      } else if (frac_digits >= 0 && ++frac_count > frac_digits) {
        break;
      }
    }
    result.push_back(c);
  }
  return result;
}

bool XFA_IsValidISOValue(const std::u16string& text, int type) {
  if (text.empty()) return true;
  std::u16string date;
  std::u16string time;
  switch (type) {
    case XFA_VT_DATE:
      if (XFA_IsValidISODate(text)) return true;
      return XFA_SplitDateTime(text, date, time) && XFA_IsValidISODate(date);
    case XFA_VT_TIME:
      if (XFA_IsValidISOTime(text)) return true;
      return XFA_SplitDateTime(text, date, time) && XFA_IsValidISOTime(time);
    case XFA_VT_DATETIME:
      return XFA_SplitDateTime(text, date, time) && XFA_IsValidISODate(date) &&
             XFA_IsValidISOTime(time);
    default:
      return true;
  }
}

std::unique_ptr<CXFA_FixedDecimal> XFA_CreateFixedDecimal(const std::u16string& text,
                                                          const IXFA_Locale* locale) {
  std::unique_ptr<CXFA_FixedDecimal> decimal(new (std::nothrow) CXFA_FixedDecimal());
  if (!decimal) return nullptr;
  decimal->FromDecimalText(XFA_NormalizeNumberText(text, locale));
  return decimal;
}
