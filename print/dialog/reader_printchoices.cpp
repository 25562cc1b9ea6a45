#include "print/dialog/reader_printchoices.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/ckl_widestring.h"
#include "print/dialog/reader_printpagelist.h"
#include "print/job/creader_printoptions.h"
#include "print/job/reader_printstrings.h"

namespace reader_printchoices {

constexpr int32_t kAllModes[] = {print_zoom::kNone,     print_zoom::kFit,    print_zoom::kReduce,
                                 print_zoom::kMultiple, print_zoom::kCustom, print_zoom::kTile};

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// A length printed with "%.3f" and read back, as the box shows it.
double ThreeDecimals(double value) {
  char text[64];
  std::snprintf(text, sizeof(text), "%.3f", value);
  return std::strtod(text, nullptr);
}

}  // namespace reader_printchoices

uint32_t Print_ScalingStringId(int32_t mode) {
  switch (mode) {
    case print_zoom::kNone:
      return print_ids::kScalingNone;
    case print_zoom::kFit:
      return print_ids::kScalingFit;
    case print_zoom::kReduce:
      return print_ids::kScalingReduce;
    case print_zoom::kMultiple:
      return print_ids::kScalingMultiple;
    case print_zoom::kCustom:
      return print_ids::kScalingCustom;
    case print_zoom::kTile:
      return print_ids::kScalingTile;
    case print_zoom::kBooklet:
      return print_ids::kScalingBooklet;
    default:
      return 0;
  }
}

std::vector<int32_t> Print_ScalingListModes(int32_t range_kind) {
  const bool one_page =
      range_kind == print_range::kCurrentView || range_kind == print_range::kCurrentPage;
  std::vector<int32_t> modes;
  for (int32_t mode : reader_printchoices::kAllModes) {
    if (mode == print_zoom::kMultiple && one_page) continue;
    modes.push_back(mode);
  }
  return modes;
}

int32_t Print_ScalingModeOfText(std::u16string_view text, bool translated) {
  for (int32_t mode = print_zoom::kNone; mode <= print_zoom::kBooklet; ++mode) {
    const CKL_WideString name = Print_LoadString(Print_ScalingStringId(mode), translated);
    const std::u16string_view view(static_cast<const char16_t*>(name),
                                   static_cast<size_t>(name.GetLength()));
    if (reader_printchoices::EqualNoCase(text, view)) return mode;
  }
  return print_zoom::kNone;
}

int32_t Print_ScalingListSelection(int32_t range_kind, int32_t remembered_mode,
                                   int32_t* keep_remembered) {
  int32_t wanted = remembered_mode;
  if ((range_kind == print_range::kCurrentView || range_kind == print_range::kCurrentPage) &&
      (wanted == print_zoom::kMultiple || wanted == print_zoom::kBooklet)) {
    wanted = print_zoom::kFit;
    if (keep_remembered) *keep_remembered = 0;
  }
  const std::vector<int32_t> modes = Print_ScalingListModes(range_kind);
  for (size_t i = 0; i < modes.size(); ++i) {
    if (modes[i] == wanted) return static_cast<int32_t>(i);
  }
  return 0;
}

CReader_PrintScalingResult Print_ApplyScalingMode(CReader_PrintOptions& options, int32_t mode,
                                                  double custom_scale_percent,
                                                  int32_t* keep_remembered) {
  CReader_PrintScalingResult result;
  const int32_t previous_zoom = options.zoomMode;
  options.arrange = 0;
  options.printBorder = 0;
  if (mode == print_zoom::kMultiple || mode == print_zoom::kTile) {
    result.paperPending = 1;
  } else if (mode == print_zoom::kCustom && options.paperSizeByPage && previous_zoom >= 0 &&
             previous_zoom <= 2) {
    result.paperPending = 1;
  }
  switch (mode) {
    case print_zoom::kMultiple:
      options.SetZoomMode(mode);
      options.arrange = 1;
      options.previewFirstEntry = 0;
      options.previewSheet = 0;
      Print_ChoosePagesPerSheet(options, options.pagesPerSheetMode);
      break;
    case print_zoom::kCustom:
    case print_zoom::kTile:
      options.SetZoomMode(mode);
      if (custom_scale_percent / 100 != 0) options.layoutScale = custom_scale_percent / 100;
      break;
    case print_zoom::kNone:
    case print_zoom::kFit:
    case print_zoom::kReduce:
    default:
      options.SetZoomMode(mode >= print_zoom::kNone && mode <= print_zoom::kReduce ? mode : 0);
      break;
  }
  if (keep_remembered) {
    if (*keep_remembered) {
      options.rememberedZoomMode = options.zoomMode;
    } else {
      *keep_remembered = 1;
    }
  }
  return result;
}

void Print_PagesPerSheetGrid(const CReader_PrintOptions& options, int32_t arrange, int32_t mode,
                             int32_t* columns, int32_t* rows) {
  const bool portrait = options.orientation == 1;
  *columns = 1;
  *rows = 1;
  if (!arrange) return;
  switch (mode) {
    case 0:
      *columns = portrait ? 1 : 2;
      *rows = portrait ? 2 : 1;
      break;
    case 1:
      *columns = 2;
      *rows = 2;
      break;
    case 2:
      *columns = portrait ? 2 : 3;
      *rows = portrait ? 3 : 2;
      break;
    case 3:
      *columns = 3;
      *rows = 3;
      break;
    case 4:
      *columns = 4;
      *rows = 4;
      break;
    default:
      *columns = options.horzFacingCount;
      *rows = options.vertFacingCount;
      break;
  }
}

void Print_ChoosePagesPerSheet(CReader_PrintOptions& options, int32_t position) {
  options.pagesPerSheetMode = position >= 1 && position <= 5 ? position : 0;
  int32_t columns = 1, rows = 1;
  Print_PagesPerSheetGrid(options, 1, options.pagesPerSheetMode, &columns, &rows);
  options.horzFacingCount = columns;
  options.vertFacingCount = rows;
  options.previewSheet = 0;
}

int32_t Print_PageOrderOfPosition(int32_t position) {
  return position >= 1 && position <= 3 ? position : 0;
}

float Print_CellGapOfMargins(double inches) {
  if (inches == 0 || inches > 10) return 9.9f;
  return static_cast<float>(inches);
}

double Print_OverlapLowerBound(int32_t unit) {
  return reader_printchoices::ThreeDecimals(Reader_PrintConvertUnit(0.005, 1, unit));
}

double Print_OverlapUpperBound(int32_t unit) {
  return reader_printchoices::ThreeDecimals(Reader_PrintConvertUnit(2.0, 1, unit));
}

uint32_t Print_OverlapMessageId(int32_t unit) {
  switch (unit) {
    case 0:
      return print_ids::kOverlapPoints;
    case 1:
      return print_ids::kOverlapInches;
    default:
      return print_ids::kOverlapMetric;
  }
}

double Print_ReadDecimal(std::u16string_view text) {
  std::string narrow;
  for (char16_t c : Print_TrimSpaces(text)) {
    if (c > 0x7F) break;
    narrow += static_cast<char>(c);
  }
  return std::strtod(narrow.c_str(), nullptr);
}

CReader_PrintRangeCheck Print_CheckRangeOnOK(int32_t range_kind, int32_t page_count,
                                             std::u16string_view page_list,
                                             std::u16string_view from, std::u16string_view to,
                                             double sheet_zoom, std::u16string_view copies) {
  CReader_PrintRangeCheck check;
  if (range_kind == print_range::kPageList) {
    bool valid = Print_CheckRangeSyntax(page_list, range_kind, page_count);
    if (valid) {
      for (const std::u16string& piece : Print_SplitPageList(page_list, page_count)) {
        valid = valid && Print_IsValidPiece(piece, page_count);
      }
    }
    if (!valid) {
      check.message = print_ids::kInvalidRange;
      return check;
    }
  }
  if (!(sheet_zoom > 0)) {
    check.message = print_ids::kDisplayError;
    return check;
  }
  if (range_kind == print_range::kFromTo &&
      (!Print_CheckRangeSyntax(from, range_kind, page_count) ||
       !Print_CheckRangeSyntax(to, range_kind, page_count))) {
    check.message = print_ids::kInvalidRange;
    return check;
  }
  const std::u16string_view trimmed = Print_TrimSpaces(copies);
  if (trimmed.empty()) {
    check.message = print_ids::kCopiesEmpty;
    check.resetCopies = true;
    return check;
  }
  const int32_t count = Print_ReadPageNumber(trimmed);
  if (count >= 10) check.askCopies = count;
  return check;
}

uint32_t Print_CheckScalingOnOK(int32_t zoom_mode, int32_t unit, std::u16string_view overlap,
                                std::u16string_view page_zoom, double* overlap_bound) {
  if (zoom_mode == print_zoom::kTile) {
    const double v = Print_ReadDecimal(overlap);
    const double w = Print_OverlapUpperBound(unit);
    if (overlap_bound) *overlap_bound = w;
    if (!(v >= 0) || v > w) return Print_OverlapMessageId(unit);
  }
  if (zoom_mode == print_zoom::kCustom || zoom_mode == print_zoom::kTile) {
    const double m = Print_ReadDecimal(page_zoom);
    if (!(m > 0 && m <= kPrintPageZoomMax)) return print_ids::kPageZoomRange;
  }
  return 0;
}
