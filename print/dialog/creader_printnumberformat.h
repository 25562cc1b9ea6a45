// The number texts of the print dialog's preview: zoom percentages, sizes
// with one decimal and the "n of m" sheet text. Always "." as separator;
// the dialog converts to the language's separator where it shows them.
#ifndef PRINT_DIALOG_CREADER_PRINTNUMBERFORMAT_H_
#define PRINT_DIALOG_CREADER_PRINTNUMBERFORMAT_H_

#include <cstdint>
#include <string>

class CReader_PrintNumberFormat {
 public:
  // "%lf" without trailing zeros and without a trailing ".".
  std::u16string FormatPlain(double value) const;
  // The factor rounded to four decimals, as a percentage: 0.66666 gives
  // "66.67%".
  std::u16string FormatPercent(double factor) const;
  // Rounded to one decimal, always with one: 11 gives "11.0".
  std::u16string FormatOneDecimal(double value) const;
  // "2 of 3" for sheet index 1 of 3.
  std::u16string FormatSheetOf(int32_t sheet, int32_t count) const;
};

// The sheet navigation of the preview: n entries, k pages per sheet and
// the first entry shown.
struct CReader_PrintNavigation {
  bool sheetTextEnabled = false;
  bool firstEnabled = false;
  bool previousEnabled = false;
  bool nextEnabled = false;
  bool lastEnabled = false;
};
CReader_PrintNavigation Print_NavigationState(int32_t entries, int32_t per_sheet,
                                              int32_t first_entry);
// Sheets for n entries at k per sheet, rounded up; 0 without entries.
int32_t Print_SheetCount(int32_t entries, int32_t per_sheet);
// The first entry and sheet after a navigation button.
enum class CReader_PrintNavButton { kFirst, kLast, kNext, kPrevious };
void Print_Navigate(CReader_PrintNavButton button, int32_t entries, int32_t per_sheet,
                    int32_t sheet_count, int32_t* first_entry, int32_t* sheet);

// "8.5 x 11.0 <unit name>" of a size in the unit.
std::u16string Print_SizeText(double width, double height, const std::u16string& unit_name);

#endif  // PRINT_DIALOG_CREADER_PRINTNUMBERFORMAT_H_
