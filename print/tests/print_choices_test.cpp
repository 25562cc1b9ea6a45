// The print dialog's scaling and sheet layout choices and its OK checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/print/print_api.h"
#include "platform/system/win_kernel.h"
#include "print/dialog/reader_printchoices.h"
#include "print/dialog/reader_printdevnames.h"
#include "print/dialog/reader_printersettings.h"
#include "print/dialog/reader_printpagelist.h"
#include "print/job/creader_printoptions.h"

namespace print_choices_test {

TEST(PrintChoices, ScalingListPerRangeKind) {
  const std::vector<int32_t> six = {0, 1, 2, 3, 4, 5};
  const std::vector<int32_t> five = {0, 1, 2, 4, 5};
  EXPECT_EQ(Print_ScalingListModes(print_range::kAll), six);
  EXPECT_EQ(Print_ScalingListModes(print_range::kFromTo), six);
  EXPECT_EQ(Print_ScalingListModes(print_range::kPageList), six);
  EXPECT_EQ(Print_ScalingListModes(print_range::kCurrentView), five);
  EXPECT_EQ(Print_ScalingListModes(print_range::kCurrentPage), five);
}

TEST(PrintChoices, ModeOfItemTextIgnoresCase) {
  EXPECT_EQ(Print_ScalingModeOfText(u"Tile Large Pages", false), 5);
  EXPECT_EQ(Print_ScalingModeOfText(u"multiple pages per sheet", false), 3);
  EXPECT_EQ(Print_ScalingModeOfText(u"Reduce to Printer Margins", false), 2);
  EXPECT_EQ(Print_ScalingModeOfText(u"Booklet", false), 6);
  EXPECT_EQ(Print_ScalingModeOfText(u"Something else", false), 0);
  EXPECT_EQ(Print_ScalingModeOfText(u"", false), 0);
}

// A remembered "Multiple Pages Per Sheet" shows as a fit while the range
// is one page and comes back with all pages.
TEST(PrintChoices, RememberedMultiplePagesSurvivesOnePageRange) {
  CReader_PrintOptions options;
  int32_t keep = 1;
  Print_ApplyScalingMode(options, print_zoom::kMultiple, 100, &keep);
  EXPECT_EQ(options.rememberedZoomMode, 3);

  const int32_t one_page = Print_ScalingListSelection(print_range::kCurrentPage, 3, &keep);
  EXPECT_EQ(Print_ScalingListModes(print_range::kCurrentPage)[one_page], print_zoom::kFit);
  EXPECT_EQ(keep, 0);
  Print_ApplyScalingMode(options, print_zoom::kFit, 100, &keep);
  EXPECT_EQ(options.zoomMode, 1);
  EXPECT_EQ(options.rememberedZoomMode, 3);
  EXPECT_EQ(keep, 1);

  const int32_t all =
      Print_ScalingListSelection(print_range::kAll, options.rememberedZoomMode, &keep);
  EXPECT_EQ(all, 3);
  Print_ApplyScalingMode(options, print_zoom::kMultiple, 100, &keep);
  EXPECT_EQ(options.arrange, 1);
  EXPECT_EQ(options.rememberedZoomMode, 3);
}

TEST(PrintChoices, ApplyingModes) {
  CReader_PrintOptions options;
  int32_t keep = 1;
  options.printBorder = 1;
  options.arrange = 1;
  auto result = Print_ApplyScalingMode(options, print_zoom::kCustom, 250, &keep);
  EXPECT_EQ(options.zoomMode, 4);
  EXPECT_EQ(options.scalingKind, 4);
  EXPECT_EQ(options.arrange, 0);
  EXPECT_EQ(options.printBorder, 0);
  EXPECT_DOUBLE_EQ(options.layoutScale, 2.5);
  // Custom scale after a fit with paper by page keeps the paper pending.
  EXPECT_EQ(result.paperPending, 1);

  options.paperSizeByPage = 0;
  result = Print_ApplyScalingMode(options, print_zoom::kNone, 100, &keep);
  EXPECT_EQ(result.paperPending, 0);
  result = Print_ApplyScalingMode(options, print_zoom::kCustom, 100, &keep);
  EXPECT_EQ(result.paperPending, 0);
  result = Print_ApplyScalingMode(options, print_zoom::kTile, 100, &keep);
  EXPECT_EQ(result.paperPending, 1);
  EXPECT_EQ(options.scalingKind, 5);

  options.pagesPerSheetMode = 2;
  options.previewSheet = 3;
  result = Print_ApplyScalingMode(options, print_zoom::kMultiple, 100, &keep);
  EXPECT_EQ(result.paperPending, 1);
  EXPECT_EQ(options.scalingKind, 1);
  EXPECT_EQ(options.previewSheet, 0);
  EXPECT_EQ(options.horzFacingCount, 2);
  EXPECT_EQ(options.vertFacingCount, 3);
}

TEST(PrintChoices, PagesPerSheetGrids) {
  struct Case {
    int32_t position, orientation, columns, rows;
  };
  const Case cases[] = {{0, 1, 1, 2}, {0, 2, 2, 1}, {1, 1, 2, 2}, {2, 1, 2, 3}, {2, 2, 3, 2},
                        {3, 1, 3, 3}, {4, 2, 4, 4}, {5, 1, 3, 1}, {9, 1, 1, 2}, {-1, 2, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position * 10 + c.orientation);
    CReader_PrintOptions options;
    options.orientation = c.orientation;
    options.horzFacingCount = 3;
    options.vertFacingCount = 1;
    Print_ChoosePagesPerSheet(options, c.position);
    EXPECT_EQ(options.horzFacingCount, c.columns);
    EXPECT_EQ(options.vertFacingCount, c.rows);
  }
  CReader_PrintOptions options;
  int32_t columns = 0, rows = 0;
  Print_PagesPerSheetGrid(options, 0, 4, &columns, &rows);
  EXPECT_EQ(columns * rows, 1);
  EXPECT_EQ(Print_PageOrderOfPosition(2), 2);
  EXPECT_EQ(Print_PageOrderOfPosition(-1), 0);
  EXPECT_EQ(Print_PageOrderOfPosition(4), 0);
}

TEST(PrintChoices, MarginsGap) {
  EXPECT_FLOAT_EQ(Print_CellGapOfMargins(0), 9.9f);
  EXPECT_FLOAT_EQ(Print_CellGapOfMargins(12), 9.9f);
  EXPECT_FLOAT_EQ(Print_CellGapOfMargins(10), 10.0f);
  EXPECT_FLOAT_EQ(Print_CellGapOfMargins(0.5), 0.5f);
}

TEST(PrintChoices, RangeAndCopiesChecks) {
  struct Case {
    int32_t kind;
    const char16_t* list;
    const char16_t* from;
    const char16_t* to;
    double zoom;
    const char16_t* copies;
    uint32_t message;
    int32_t ask;
  };
  const Case cases[] = {
      {4, u"1-3,", u"", u"", 1, u"1", 0, 0},    {4, u"1,,2", u"", u"", 1, u"1", 18057, 0},
      {4, u"-1", u"", u"", 1, u"1", 18057, 0},  {4, u"99", u"", u"", 1, u"1", 18057, 0},
      {0, u"1,,2", u"", u"", 1, u"1", 0, 0},    {0, u"", u"", u"", 0, u"1", 18060, 0},
      {3, u"", u"2", u"99", 1, u"1", 18057, 0}, {3, u"", u"2", u"5", 1, u"1", 0, 0},
      {0, u"", u"", u"", 1, u"9", 0, 0},        {0, u"", u"", u"", 1, u" 10 ", 0, 10},
      {0, u"", u"", u"", 1, u"  ", 18059, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message * 10 + c.kind);
    const CReader_PrintRangeCheck check =
        Print_CheckRangeOnOK(c.kind, 5, c.list, c.from, c.to, c.zoom, c.copies);
    EXPECT_EQ(check.message, c.message);
    EXPECT_EQ(check.askCopies, c.ask);
    EXPECT_EQ(check.resetCopies, c.message == 18059);
  }
}

TEST(PrintChoices, OverlapAndPageZoomChecks) {
  double bound = 0;
  EXPECT_EQ(Print_CheckScalingOnOK(5, 1, u"2.5", u"100", &bound), 18073u);
  EXPECT_DOUBLE_EQ(bound, 2.0);
  EXPECT_EQ(Print_CheckScalingOnOK(5, 2, u"5.09", u"100", &bound), 18075u);
  EXPECT_DOUBLE_EQ(bound, 5.08);
  EXPECT_EQ(Print_CheckScalingOnOK(5, 2, u"5.08", u"100", &bound), 0u);
  EXPECT_EQ(Print_CheckScalingOnOK(5, 0, u"145", u"100", &bound), 18076u);
  EXPECT_DOUBLE_EQ(bound, 144.0);
  EXPECT_EQ(Print_CheckScalingOnOK(5, 1, u"-0.1", u"100", &bound), 18073u);
  EXPECT_EQ(Print_CheckScalingOnOK(4, 1, u"9", u"0", &bound), 18074u);
  EXPECT_EQ(Print_CheckScalingOnOK(4, 1, u"9", u"900", &bound), 18074u);
  EXPECT_EQ(Print_CheckScalingOnOK(4, 1, u"9", u"800", &bound), 0u);
  EXPECT_EQ(Print_CheckScalingOnOK(1, 1, u"9", u"0", &bound), 0u);
  EXPECT_DOUBLE_EQ(Print_OverlapLowerBound(1), 0.005);
  EXPECT_DOUBLE_EQ(Print_OverlapLowerBound(0), 0.36);
}

TEST(PrintChoices, DevNamesBlock) {
  HGLOBAL block = Print_BuildDevNames(u"CUPS", u"Office", u"ipp://office/");
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalSize(block), (4 + 5 + 7 + 14) * sizeof(char16_t));
  const auto* names = static_cast<const DEVNAMES*>(GlobalLock(block));
  const auto* text = reinterpret_cast<const char16_t*>(names);
  EXPECT_EQ(names->wDriverOffset, 4);
  EXPECT_EQ(names->wDeviceOffset, 9);
  EXPECT_EQ(names->wOutputOffset, 16);
  EXPECT_EQ(names->wDefault, 0);
  EXPECT_EQ(std::u16string(text + 4), u"CUPS");
  EXPECT_EQ(std::u16string(text + 9), u"Office");
  EXPECT_EQ(std::u16string(text + 16), u"ipp://office/");
  GlobalUnlock(block);
  GlobalFree(block);
  // Names the 16-bit offsets cannot reach are refused.
  const std::u16string long_name(70000, u'a');
  EXPECT_EQ(Print_BuildDevNames(long_name.c_str(), u"x", u"y"), nullptr);
}

TEST(PrintChoices, PrinterSettingsBothWays) {
  EXPECT_EQ(Print_CopiesFromSettings(nullptr), 1);
  EXPECT_FALSE(Print_CollateFromSettings(nullptr).enabled);
  EXPECT_EQ(Print_MonochromeFromSettings(nullptr), 0);
  DEVMODEW settings = {};
  settings.dmCopies = 3;
  settings.dmCollate = 1;
  settings.dmColor = 1;
  // Fields the printer does not list count as absent.
  EXPECT_EQ(Print_CopiesFromSettings(&settings), 1);
  CReader_PrintCollateState collate = Print_CollateFromSettings(&settings);
  EXPECT_FALSE(collate.enabled || collate.checked || collate.supported);
  EXPECT_EQ(Print_MonochromeFromSettings(&settings), 0);
  settings.dmFields = DM_COPIES | DM_COLLATE | DM_COLOR;
  EXPECT_EQ(Print_CopiesFromSettings(&settings), 3);
  collate = Print_CollateFromSettings(&settings);
  EXPECT_TRUE(collate.enabled && collate.checked && collate.supported);
  EXPECT_EQ(Print_MonochromeFromSettings(&settings), 1);
  settings.dmCollate = 0;
  settings.dmColor = 2;
  collate = Print_CollateFromSettings(&settings);
  EXPECT_TRUE(collate.enabled && collate.supported);
  EXPECT_FALSE(collate.checked);
  EXPECT_EQ(Print_MonochromeFromSettings(&settings), 0);

  settings.dmOrientation = 1;
  Print_SettingsBeforeProperties(&settings, 4, true, 1, 1, 2);
  EXPECT_EQ(settings.dmCopies, 4);
  EXPECT_EQ(settings.dmCollate, 1);
  EXPECT_EQ(settings.dmPaperSize, 1);
  EXPECT_EQ(settings.dmOrientation, 1);  // only tile mode sends the orientation
  Print_SettingsBeforeProperties(&settings, 4, true, 1, 5, 2);
  EXPECT_EQ(settings.dmOrientation, 2);
  EXPECT_EQ(Print_OrientationFromSettings(&settings), 2);
  Print_SettingsAtOK(&settings, 100000, false, true);
  EXPECT_EQ(settings.dmCopies, 32767);
  EXPECT_EQ(settings.dmCollate, 0);
  EXPECT_EQ(settings.dmColor, 1);
  Print_SettingsAtOK(&settings, 2, true, false);
  EXPECT_EQ(settings.dmColor, 2);
}

}  // namespace print_choices_test
