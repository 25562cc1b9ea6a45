// The print dialog's choices that do not need its windows: the scaling
// list for a range kind, what a scaling choice does to the options record,
// the sheet layout values and the checks made when the user presses OK.
// The dialog shows the controls; these decide the values.
#ifndef PRINT_DIALOG_READER_PRINTCHOICES_H_
#define PRINT_DIALOG_READER_PRINTCHOICES_H_

#include <cstdint>
#include <string_view>
#include <vector>

struct CReader_PrintOptions;

namespace print_ids {
inline constexpr uint32_t kScalingFit = 18003;
inline constexpr uint32_t kScalingNone = 18005;
inline constexpr uint32_t kScalingMultiple = 18006;
inline constexpr uint32_t kOrderFirst = 18010;  // four page orders follow
inline constexpr uint32_t kPagesCustom = 18014;
inline constexpr uint32_t kProgressText = 18049;
inline constexpr uint32_t kSelectedGraphic = 18056;
inline constexpr uint32_t kInvalidRange = 18057;
inline constexpr uint32_t kCopiesQuestion = 18058;
inline constexpr uint32_t kCopiesEmpty = 18059;
inline constexpr uint32_t kDisplayError = 18060;
inline constexpr uint32_t kScalingReduce = 18062;
inline constexpr uint32_t kScalingBooklet = 18063;
inline constexpr uint32_t kScalingCustom = 18070;
inline constexpr uint32_t kScalingTile = 18072;
inline constexpr uint32_t kOverlapInches = 18073;
inline constexpr uint32_t kPageZoomRange = 18074;
inline constexpr uint32_t kOverlapMetric = 18075;
inline constexpr uint32_t kOverlapPoints = 18076;
inline constexpr uint32_t kDriverUnavailable = 18079;
}  // namespace print_ids

// The zoom modes of the scaling list.
namespace print_zoom {
inline constexpr int32_t kNone = 0;
inline constexpr int32_t kFit = 1;
inline constexpr int32_t kReduce = 2;
inline constexpr int32_t kMultiple = 3;
inline constexpr int32_t kCustom = 4;
inline constexpr int32_t kTile = 5;
inline constexpr int32_t kBooklet = 6;
}  // namespace print_zoom

// The string naming a zoom mode (0 for none).
uint32_t Print_ScalingStringId(int32_t mode);

// The modes the scaling list holds for a range kind, in list order:
// "Multiple Pages Per Sheet" only for all pages, from-to and page lists;
// booklet never.
std::vector<int32_t> Print_ScalingListModes(int32_t range_kind);

// The mode a list item's text names (case-insensitive against the
// package's texts, translated when translated is set); 0 for none.
int32_t Print_ScalingModeOfText(std::u16string_view text, bool translated);

// What FillScalingList selects: the list position of the remembered mode
// (or 0 when the list lacks it). For the one-page ranges a remembered
// multiple-pages or booklet choice shows as a fit, and keep_remembered is
// cleared so the next choice does not overwrite the remembered one.
int32_t Print_ScalingListSelection(int32_t range_kind, int32_t remembered_mode,
                                   int32_t* keep_remembered);

// The options side of a scaling choice. previous_zoom is the zoomMode
// before it; paper_pending is set when the paper follows the layout.
struct CReader_PrintScalingResult {
  int32_t paperPending = 0;
};
CReader_PrintScalingResult Print_ApplyScalingMode(CReader_PrintOptions& options, int32_t mode,
                                                  double custom_scale_percent,
                                                  int32_t* keep_remembered);

// Columns and rows of a pages-per-sheet position (0 "2" ... 4 "16",
// 5 custom keeps the counts); 1 x 1 when arrange is 0.
void Print_PagesPerSheetGrid(const CReader_PrintOptions& options, int32_t arrange, int32_t mode,
                             int32_t* columns, int32_t* rows);

// The pages-per-sheet list's selection: the mode and the counts.
void Print_ChoosePagesPerSheet(CReader_PrintOptions& options, int32_t position);

// A page order position: 1-3 kept, anything else 0.
int32_t Print_PageOrderOfPosition(int32_t position);

// The margins box's inches: 0 or above 10 give 9.9.
float Print_CellGapOfMargins(double inches);

// The page zoom box accepts 0.1-800 % in steps of 0.1.
inline constexpr double kPrintPageZoomMin = 0.1;
inline constexpr double kPrintPageZoomMax = 800.0;

// The overlap box's bounds in the user's unit: 0.005 and 2 inches,
// converted, printed with "%.3f" and read back.
double Print_OverlapLowerBound(int32_t unit);
double Print_OverlapUpperBound(int32_t unit);

// The checks of OK. Each answers 0 when the dialog goes on, else the id of
// the message to show (the dialog stays).
struct CReader_PrintRangeCheck {
  uint32_t message = 0;
  // Copies of 10 or more: the count to ask about (the question 18058).
  int32_t askCopies = 0;
  // The copies box was empty: it is reset to 1.
  bool resetCopies = false;
};
CReader_PrintRangeCheck Print_CheckRangeOnOK(int32_t range_kind, int32_t page_count,
                                             std::u16string_view page_list,
                                             std::u16string_view from, std::u16string_view to,
                                             double sheet_zoom, std::u16string_view copies);
// Tile overlap (mode 5) and page zoom (modes 4 and 5); texts already in
// "." form. *overlap_bound receives the upper bound for the message.
uint32_t Print_CheckScalingOnOK(int32_t zoom_mode, int32_t unit, std::u16string_view overlap,
                                std::u16string_view page_zoom, double* overlap_bound);
// The overlap message of a unit: points, inches, or centimetres and picas.
uint32_t Print_OverlapMessageId(int32_t unit);

// A decimal number of a box's text ("." as separator); 0 without one.
double Print_ReadDecimal(std::u16string_view text);

#endif  // PRINT_DIALOG_READER_PRINTCHOICES_H_
