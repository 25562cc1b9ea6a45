// The preview's numbers, sheet navigation and tile grid.
#include <gtest/gtest.h>

#include <cstdint>

#include "print/dialog/creader_printnumberformat.h"
#include "print/dialog/reader_printtiles.h"

namespace print_preview_model_test {

TEST(PrintNumberFormat, Texts) {
  const CReader_PrintNumberFormat format;
  EXPECT_EQ(format.FormatPercent(0.66666), u"66.67%");
  EXPECT_EQ(format.FormatPercent(1.0), u"100%");
  EXPECT_EQ(format.FormatPercent(2.5), u"250%");
  EXPECT_EQ(format.FormatPercent(0.123449), u"12.34%");
  EXPECT_EQ(format.FormatOneDecimal(11), u"11.0");
  EXPECT_EQ(format.FormatOneDecimal(8.5), u"8.5");
  EXPECT_EQ(format.FormatOneDecimal(27.94), u"27.9");
  EXPECT_EQ(format.FormatOneDecimal(0.96), u"1.0");
  EXPECT_EQ(format.FormatPlain(100.0), u"100");
  EXPECT_EQ(format.FormatPlain(0), u"0");
  EXPECT_EQ(format.FormatSheetOf(0, 3), u"1 of 3");
  EXPECT_EQ(Print_SizeText(8.5, 11, u"in"), u"8.5 x 11.0 in");
}

TEST(PrintNavigation, TenEntriesFourPerSheet) {
  const int32_t n = 10, k = 4;
  const int32_t sheets = Print_SheetCount(n, k);
  EXPECT_EQ(sheets, 3);
  int32_t first = 0, sheet = 0;
  CReader_PrintNavigation state = Print_NavigationState(n, k, first);
  EXPECT_TRUE(state.sheetTextEnabled);
  EXPECT_FALSE(state.firstEnabled);
  EXPECT_FALSE(state.previousEnabled);
  EXPECT_TRUE(state.nextEnabled);
  Print_Navigate(CReader_PrintNavButton::kLast, n, k, sheets, &first, &sheet);
  EXPECT_EQ(first, 8);
  EXPECT_EQ(sheet, 2);
  state = Print_NavigationState(n, k, first);
  EXPECT_FALSE(state.nextEnabled);
  EXPECT_FALSE(state.lastEnabled);
  EXPECT_TRUE(state.previousEnabled);
  Print_Navigate(CReader_PrintNavButton::kNext, n, k, sheets, &first, &sheet);
  EXPECT_EQ(first, 8);  // already on the last sheet
  Print_Navigate(CReader_PrintNavButton::kPrevious, n, k, sheets, &first, &sheet);
  Print_Navigate(CReader_PrintNavButton::kPrevious, n, k, sheets, &first, &sheet);
  EXPECT_EQ(first, 0);
  Print_Navigate(CReader_PrintNavButton::kNext, n, k, sheets, &first, &sheet);
  EXPECT_EQ(first, 4);
  Print_Navigate(CReader_PrintNavButton::kFirst, n, k, sheets, &first, &sheet);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(sheet, 0);
  // Eight entries fill two sheets exactly: last starts at 4.
  Print_Navigate(CReader_PrintNavButton::kLast, 8, 4, 2, &first, &sheet);
  EXPECT_EQ(first, 4);
}

TEST(PrintNavigation, OneEntryDisablesEverything) {
  const CReader_PrintNavigation state = Print_NavigationState(1, 1, 0);
  EXPECT_FALSE(state.sheetTextEnabled || state.firstEnabled || state.previousEnabled ||
               state.nextEnabled || state.lastEnabled);
  EXPECT_EQ(Print_SheetCount(1, 1), 1);
  EXPECT_EQ(Print_SheetCount(0, 4), 0);
  EXPECT_EQ(Print_SheetCount(5, 0), 5);
}

// A 10 x 14 inch page on Letter paper at 100 pixels per inch.
CReader_PrintTileInput LargePage() {
  CReader_PrintTileInput in;
  in.pageWidth = 1000;
  in.pageHeight = 1400;
  in.paperWidth = 850;
  in.paperHeight = 1100;
  return in;
}

TEST(PrintTileGrid, LargePageOnLetter) {
  CReader_PrintTileInput in = LargePage();
  CReader_PrintTileGrid grid = Print_ComputeTileGrid(in);
  EXPECT_EQ(grid.columns, 2);
  EXPECT_EQ(grid.rows, 2);
  EXPECT_FALSE(grid.turned);
  in.autoRotate = true;
  grid = Print_ComputeTileGrid(in);
  EXPECT_EQ(grid.columns, 1);
  EXPECT_EQ(grid.rows, 2);
  EXPECT_TRUE(grid.turned);
  // Overlap and label room shrink each tile.
  in = LargePage();
  in.overlapX = in.overlapY = 50;
  in.marginX = in.marginY = 40;
  in.offsetX = in.offsetY = 25;
  grid = Print_ComputeTileGrid(in);
  EXPECT_EQ(grid.columns, 2);  // ceil(950 / 710)
  EXPECT_EQ(grid.rows, 2);     // ceil(1350 / 960)
  in.layoutScale = 2;
  grid = Print_ComputeTileGrid(in);
  EXPECT_EQ(grid.columns, 3);  // ceil(1950 / 710)
  EXPECT_EQ(grid.rows, 3);     // ceil(2750 / 960)
}

TEST(PrintTileGrid, LargePagesOnlyPrintsFittingPagesUnscaled) {
  CReader_PrintTileInput in;
  in.pageWidth = 400;
  in.pageHeight = 500;
  in.paperWidth = 850;
  in.paperHeight = 1100;
  in.layoutScale = 4;
  in.largePagesOnly = true;
  const CReader_PrintTileGrid grid = Print_ComputeTileGrid(in);
  EXPECT_EQ(grid.columns * grid.rows, 1);
  EXPECT_FALSE(grid.tileScaled);
}

TEST(PrintTileGrid, NoPrintableStretchGivesOneTile) {
  // Printable width 100 - 2 x 10 = 80; label room 40 and overlap 40 leave
  // nothing, smaller papers less than nothing.
  for (int32_t paper : {100, 90, 20, 0, -5}) {
    SCOPED_TRACE(paper);
    CReader_PrintTileInput in;
    in.pageWidth = in.pageHeight = 1000;
    in.paperWidth = in.paperHeight = paper;
    in.offsetX = in.offsetY = 10;
    in.marginX = in.marginY = 40;
    in.overlapX = in.overlapY = 40;
    in.autoRotate = true;
    const CReader_PrintTileGrid grid = Print_ComputeTileGrid(in);
    EXPECT_EQ(grid.columns, 1);
    EXPECT_EQ(grid.rows, 1);
  }
  CReader_PrintTileInput empty;
  empty.paperWidth = empty.paperHeight = 850;
  EXPECT_EQ(Print_ComputeTileGrid(empty).columns, 1);
  CReader_PrintTileInput huge = LargePage();
  huge.layoutScale = 1e300;
  const CReader_PrintTileGrid grid = Print_ComputeTileGrid(huge);
  EXPECT_GE(grid.columns, 1);
}

}  // namespace print_preview_model_test
