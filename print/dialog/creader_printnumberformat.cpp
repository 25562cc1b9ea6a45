#include "print/dialog/creader_printnumberformat.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace creader_printnumberformat {

std::u16string Widen(const char* text) {
  std::u16string wide;
  for (; *text; ++text) wide += static_cast<char16_t>(static_cast<unsigned char>(*text));
  return wide;
}

// Rounded half up at the given power of ten, by the integer part as the
// dialog has always done it (so 0.66666 gives 0.6667).
double RoundAt(double value, double scale) {
  const double scaled = value * scale;
  if (!std::isfinite(scaled) || std::fabs(scaled) > 9e15) return value;
  double whole = std::trunc(scaled);
  if (std::fabs(scaled - whole) * 10 >= 5 - 1e-9) whole += scaled < 0 ? -1 : 1;
  return whole / scale;
}

// The first entry of the last sheet.
int32_t LastSheetFirst(int32_t n, int32_t k) { return n % k != 0 ? n - n % k : k * (n / k - 1); }

}  // namespace creader_printnumberformat

std::u16string CReader_PrintNumberFormat::FormatPlain(double value) const {
  char text[512];
  std::snprintf(text, sizeof(text), "%lf", value);
  std::string s = text;
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return creader_printnumberformat::Widen(s.c_str());
}

std::u16string CReader_PrintNumberFormat::FormatPercent(double factor) const {
  return FormatPlain(creader_printnumberformat::RoundAt(factor, 10000) * 100) + u"%";
}

std::u16string CReader_PrintNumberFormat::FormatOneDecimal(double value) const {
  std::u16string text = FormatPlain(creader_printnumberformat::RoundAt(value, 10));
  if (text.find(u'.') == std::u16string::npos) text += u".0";
  return text;
}

std::u16string CReader_PrintNumberFormat::FormatSheetOf(int32_t sheet, int32_t count) const {
  const std::string text = std::to_string(int64_t{sheet} + 1) + " of " + std::to_string(count);
  return creader_printnumberformat::Widen(text.c_str());
}

int32_t Print_SheetCount(int32_t entries, int32_t per_sheet) {
  if (entries <= 0) return 0;
  if (per_sheet < 1) per_sheet = 1;
  return entries / per_sheet + (entries % per_sheet != 0 ? 1 : 0);
}

CReader_PrintNavigation Print_NavigationState(int32_t entries, int32_t per_sheet,
                                              int32_t first_entry) {
  CReader_PrintNavigation state;
  if (entries <= 1) return state;
  if (per_sheet < 1) per_sheet = 1;
  const int32_t sheets_before_last =
      entries % per_sheet == 0 ? entries / per_sheet - 1 : entries / per_sheet;
  state.sheetTextEnabled = true;
  state.firstEnabled = state.previousEnabled = first_entry > 0;
  state.nextEnabled = state.lastEnabled = first_entry < per_sheet * sheets_before_last;
  return state;
}

void Print_Navigate(CReader_PrintNavButton button, int32_t entries, int32_t per_sheet,
                    int32_t sheet_count, int32_t* first_entry, int32_t* sheet) {
  if (per_sheet < 1) per_sheet = 1;
  switch (button) {
    case CReader_PrintNavButton::kFirst:
      *first_entry = 0;
      *sheet = 0;
      break;
    case CReader_PrintNavButton::kLast:
      *sheet = sheet_count - 1;
      *first_entry =
          entries > 0 ? creader_printnumberformat::LastSheetFirst(entries, per_sheet) : 0;
      break;
    case CReader_PrintNavButton::kNext:
      if (Print_NavigationState(entries, per_sheet, *first_entry).nextEnabled) {
        *first_entry += per_sheet;
      }
      *sheet += 1;
      break;
    case CReader_PrintNavButton::kPrevious:
      if (*first_entry > 0) *first_entry -= per_sheet;
      *sheet -= 1;
      break;
  }
}

std::u16string Print_SizeText(double width, double height, const std::u16string& unit_name) {
  const CReader_PrintNumberFormat format;
  return format.FormatOneDecimal(width) + u" x " + format.FormatOneDecimal(height) + u" " +
         unit_name;
}
