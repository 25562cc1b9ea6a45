// libFuzzer target over the picture clauses: the first byte picks one of
// the seven built-in locales, none, or a locale such as a form's locale set
// may hold, with its names and symbols empty; the rest is a picture and a text
// separated by a zero byte, each read as Latin-1 units with 0x01 standing
// for a non-ASCII letter. The test suite replays seeds and their mutations
// through KL_PictureFuzzOne.
// Seeds: xfa/formcalc/picture/tests/data/picture_seeds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "xfa/formcalc/picture/cxfa_datetime.h"
#include "xfa/formcalc/picture/cxfa_datetimeformatter.h"
#include "xfa/formcalc/picture/cxfa_fixeddecimal.h"
#include "xfa/formcalc/picture/cxfa_localevalue.h"
#include "xfa/formcalc/picture/xfa_locale.h"
#include "xfa/formcalc/picture/xfa_picture.h"
#include "xfa/formcalc/picture/xfa_textpicture.h"

namespace picture_fuzzer_detail {

std::u16string Units(const uint8_t* data, size_t size) {
  std::u16string out;
  for (size_t i = 0; i < size; ++i) out.push_back(data[i] == 1 ? u'\u00e9' : data[i]);
  return out;
}

// Dates, times, date-times and the typed values: the text both as an
// entry and as a canonical value.
void RunDatesAndTimes(const std::u16string& picture, const std::u16string& text,
                      const IXFA_Locale* locale) {
  XFA_IsValidISODate(text);
  XFA_IsValidISOTime(text);
  CXFA_Date date(text);
  CXFA_Time time(text);
  CXFA_DateTime date_time(text);
  CXFA_DateTimeFormatter::FormatDate(date, picture, locale);
  CXFA_DateTimeFormatter::FormatTime(time, picture, locale, false);
  CXFA_DateTimeFormatter::FormatTime(time, picture, locale, true);
  date_time.Format(picture, locale);
  date_time.ApplyZoneOffset(text.size() % 2, static_cast<int>(text.size()), 30);
  date.ParseWithPicture(text, picture, locale);
  CXFA_DateTimeFormatter::FormatDate(date, picture, locale);
  time.ParseWithPicture(text, picture, locale);
  date_time.ParseWithPicture(text, picture, locale);
  for (bool flag : {false, true}) {
    XFA_ParseDate(text, picture, locale, flag);
    XFA_ParseTime(text, picture, locale, flag);
    int position = static_cast<int>(text.size() / 2);
    XFA_ParseDate(text, picture, locale, flag, &position);
    position = static_cast<int>(text.size() / 3);
    XFA_ParseTime(text, picture, locale, flag, &position);
    XFA_ParseDateTimeWithPicture(text, picture, locale, flag);
  }
  for (int type = -1; type <= 14; ++type) {
    const CXFA_LocaleValue canonical(type, text);
    canonical.FormatValue(picture, locale, false, false);
    canonical.FormatValue(picture, locale, true, true);
    canonical.GetDecimal();
    canonical.GetDateTime();
    const CXFA_LocaleValue entry(type, text, picture, locale);
    entry.FormatValue(picture, locale, false, false);
  }
}

void Run(const std::u16string& picture, const std::u16string& text, const IXFA_Locale* locale) {
  XFA_SplitPictureAlternatives(picture);
  XFA_GetNullOrZeroPicture(picture, true);
  XFA_GetNullOrZeroPicture(picture, false);
  XFA_ResolveNumPicture(XFA_GetFirstPlainAlternative(picture), locale);
  XFA_ResolveDatePicture(picture, locale);
  XFA_ResolveTimePicture(picture, locale);
  XFA_StripTextCategory(picture);
  XFA_ScanPictureSymbols(picture, kXFA_NumberSeparators);
  XFA_TextToInteger(text);
  for (int i = 0; i < static_cast<int>(picture.size()); ++i) {
    int at = i;
    XFA_ReadQuotedLiteral(picture.data(), static_cast<int>(picture.size()), at);
    at = i;
    XFA_ReadQuotedLiteralBackward(picture.data(), at);
  }

  CXFA_FixedDecimal value;
  value.FromDecimalText(text);
  value.FormatWithPicture(text, picture, locale, false);
  value.FormatWithPicture(text, picture, locale, true);
  value.ToText();
  CXFA_FixedDecimal read;
  read.ParseWithPicture(text, picture, locale);
  read.FormatWithPicture(u"1", picture, locale, false);
  for (bool keep : {false, true}) {
    XFA_ParseNumber(text, picture, locale, keep);
    int position = static_cast<int>(text.size() / 2);
    XFA_ParseNumber(text, picture, locale, keep, &position);
    XFA_ParseText(text, picture, locale, keep);
    position = static_cast<int>(text.size() / 3);
    XFA_ParseText(text, picture, locale, keep, &position);
  }
  XFA_MatchNumericPicture(text, picture, locale);
  XFA_ParseDoubleText(text);
  XFA_ParseMeasurementText(text);
  XFA_FormatText(text, picture, locale, false);
  XFA_FormatText(text, picture, locale, true);
  std::u16string stored;
  XFA_ParseTextWithPictureToValue(text, picture, locale, stored);
  RunDatesAndTimes(picture, text, locale);
}

}  // namespace picture_fuzzer_detail

int KL_PictureFuzzOne(const uint8_t* data, size_t size) {
  static std::unique_ptr<IXFA_Locale> locales[kXFA_BuiltinLocaleCount];
  static const std::unique_ptr<IXFA_Locale> empty = XFA_CreateXMLLocale(
      "<locale name=\"xx_XX\"><calendarSymbols><monthNames><month/></monthNames>"
      "<meridiemNames><meridiem/><meridiem/></meridiemNames></calendarSymbols>"
      "<datePatterns><datePattern name=\"med\"/></datePatterns><dateTimeSymbols/>"
      "<numberSymbols><numberSymbol name=\"decimal\"/><numberSymbol name=\"grouping\"/>"
      "<numberSymbol name=\"percent\"/><numberSymbol name=\"minus\"/></numberSymbols>"
      "<currencySymbols><currencySymbol name=\"symbol\"/></currencySymbols></locale>");
  if (size < 1) return 0;
  // 0 to 6 a built-in, 7 none, 8 the locale with empty names and symbols.
  int index = data[0] % (kXFA_BuiltinLocaleCount + 2);
  const IXFA_Locale* locale = nullptr;
  if (index < kXFA_BuiltinLocaleCount) {
    if (!locales[index]) locales[index] = XFA_CreateBuiltinLocale(index);
    locale = locales[index].get();
  } else if (index == kXFA_BuiltinLocaleCount + 1) {
    locale = empty.get();
  }
  size_t split = 1;
  while (split < size && data[split] != 0) ++split;
  std::u16string picture = picture_fuzzer_detail::Units(data + 1, split - 1);
  std::u16string text =
      split < size ? picture_fuzzer_detail::Units(data + split + 1, size - split - 1) : u"";
  picture_fuzzer_detail::Run(picture, text, locale);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_PictureFuzzOne(data, size);
}
#endif
