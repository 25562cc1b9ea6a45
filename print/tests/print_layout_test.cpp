// Sheet layout: the subset filter, reversed sheets, auto-rotation, the
// scaling kinds, centring, the grid orders and placement rectangles, on
// the device values of a 300 dpi A4 printer without a printer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "print/job/creader_printdocument.h"
#include "print/job/creader_printoptions.h"
#include "print/render/creader_printrunner.h"
#include "print/tests/print_test_util.h"

namespace print_layout_test {

using print_test::PageSpec;

class Layout {
 public:
  // Pages given as MediaBox entries ("0 0 595 842") plus extra entries.
  explicit Layout(const std::vector<std::string>& pages) : document(nullptr) {
    std::vector<PageSpec> specs;
    for (const std::string& page : pages) specs.push_back({"/MediaBox [" + page + "]", ""});
    const std::string path = dir.Path("layout.pdf");
    print_test::WritePdf(path, specs);
    ok = document.OpenFile(print_test::U16(path).c_str());
    options.pageCount = document.PageCount();
    options.dpiX = options.dpiY = 300;
    options.physicalWidth = 2480;
    options.physicalHeight = 3508;
    runner.Setup(&options, &document, nullptr, nullptr);
  }
  void AllPages() {
    for (int i = 0; i < options.pageCount; ++i) options.pageEntries.emplace_back(i);
  }
  void Prepare() {
    runner.PrepareEntries();
    runner.AssignSizesAndSheets();
    runner.AutoRotate();
    runner.ComputeScales();
  }
  std::vector<int> Pages() const {
    std::vector<int> pages;
    for (const auto& entry : options.pageEntries) pages.push_back(entry.pageIndex);
    return pages;
  }

  print_test::PrintCore core;
  print_test::TempDir dir;
  CReader_PrintDocument document;
  CReader_PrintOptions options;
  CReader_PrintRunner runner;
  bool ok = false;
};

const std::string kA4 = "0 0 595 842";
const std::string kA4Landscape = "0 0 842 595";

TEST(PrintLayout, SubsetsKeepOddOrEvenPagesAndBlanks) {
  const struct {
    int subset, range_kind;
    std::vector<int> kept;
  } cases[] = {
      {0, 0, {0, 1, 2, 3, 4}}, {1, 0, {0, 2, 4}},  // odd page numbers 1, 3, 5
      {2, 0, {1, 3}},          {1, 3, {0, 2, 4}},
      {2, 4, {1, 3}},          {1, 2, {0, 1, 2, 3, 4}},  // the current page ignores subsets
  };
  for (const auto& c : cases) {
    Layout l(std::vector<std::string>(5, kA4));
    ASSERT_TRUE(l.ok);
    l.AllPages();
    l.options.subset = c.subset;
    l.options.rangeKind = c.range_kind;
    l.runner.PrepareEntries();
    EXPECT_EQ(l.Pages(), c.kept) << "subset " << c.subset << " kind " << c.range_kind;
    for (const auto& entry : l.options.pageEntries) EXPECT_EQ(entry.selected, 1);
  }
  // Blank fillers are never removed.
  Layout l(std::vector<std::string>(2, kA4));
  l.AllPages();
  l.options.pageEntries.emplace_back(-1);
  l.options.subset = 2;
  l.runner.PrepareEntries();
  EXPECT_EQ(l.Pages(), (std::vector<int>{1, -1}));
}

TEST(PrintLayout, ReversingPadsAndSwapsWholeSheetsOnlyWhileDirty) {
  Layout l(std::vector<std::string>(5, kA4));
  l.AllPages();
  l.options.reversePages = 1;
  l.options.arrange = 1;  // 2 x 2: four cells
  l.runner.PrepareEntries();
  EXPECT_EQ(l.Pages(), (std::vector<int>{0, 1, 2, 3, 4}));  // a fresh runner is clean
  l.runner.SetLayoutDirty(1);
  l.runner.PrepareEntries();
  EXPECT_EQ(l.Pages(), (std::vector<int>{4, -1, -1, -1, 0, 1, 2, 3}));
  EXPECT_EQ(l.runner.GetLayoutDirty(), 0);
  // Preview flags mark the entries of the preview sheet.
  l.options.previewFirstEntry = 4;
  l.runner.PrepareEntries();
  int on_sheet = 0;
  for (size_t i = 0; i < l.options.pageEntries.size(); ++i)
    on_sheet += l.options.pageEntries[i].onPreviewSheet * (i >= 4 ? 1 : 100);
  EXPECT_EQ(on_sheet, 4);
}

TEST(PrintLayout, AutoRotationTurnsPagesAgainstThePaper) {
  const struct {
    const char* name;
    std::string page;
    int auto_rotate, extra, scaling;
    int rotation;
    double width, height;
  } cases[] = {
      {"landscape on portrait", kA4Landscape, 1, 0, 1, 3, 595, 842},
      {"portrait stays", kA4, 1, 0, 1, 0, 595, 842},
      {"off", kA4Landscape, 0, 0, 1, 0, 842, 595},
      {"extra rotation wins", kA4Landscape, 1, 1, 1, 1, 595, 842},
      {"tiles never turn", kA4Landscape, 1, 0, 5, 0, 842, 595},
  };
  for (const auto& c : cases) {
    Layout l({c.page});
    l.AllPages();
    l.options.autoRotate = c.auto_rotate;
    l.options.extraRotation = c.extra;
    l.options.scalingKind = c.scaling;
    l.Prepare();
    const CReader_PrintPageEntry& e = l.options.pageEntries[0];
    EXPECT_EQ(e.rotation, c.rotation) << c.name;
    EXPECT_DOUBLE_EQ(e.width, c.width) << c.name;
    EXPECT_DOUBLE_EQ(e.height, c.height) << c.name;
  }
}

TEST(PrintLayout, ScalingKindsFitShrinkOrKeepTheSize) {
  // 2480 x 3508 pixels: 595.2 x 841.92 points.
  const struct {
    const char* name;
    std::string page;
    int scaling;
    double layout_scale;
    double expected;
  } cases[] = {
      {"actual size", "0 0 297 420", 0, 1.0, 1.0},
      {"fit enlarges", "0 0 297 420", 1, 1.0, 3508.0 / 1750},
      {"shrink never enlarges", "0 0 297 420", 2, 1.0, 1.0},
      {"shrink reduces", "0 0 1190 1684", 2, 1.0, 3508.0 / 7016},
      {"custom", "0 0 297 420", 4, 1.5, 1.5},
      {"booklet fits", "0 0 297 420", 6, 1.0, 3508.0 / 1750},
      {"tiles take the custom scale", "0 0 297 420", 5, 2.0, 2.0},
  };
  for (const auto& c : cases) {
    Layout l({c.page});
    l.AllPages();
    l.options.scalingKind = c.scaling;
    l.options.layoutScale = c.layout_scale;
    l.Prepare();
    EXPECT_NEAR(l.options.pageEntries[0].scale, c.expected, 1e-9) << c.name;
  }
}

TEST(PrintLayout, PagesWithoutExtentGetNoScaleAndNoArea) {
  // Empty boxes, a box crossing zero width, and enormous ones.
  for (const std::string& page : {std::string("0 0 0 0"), std::string("0 0 595 0"),
                                  std::string("0 0 1e30 1e30"), std::string("5 5 5 900")}) {
    for (int scaling : {0, 1, 2, 4, 6}) {
      Layout l({page});
      ASSERT_TRUE(l.ok) << page;
      l.AllPages();
      l.options.scalingKind = scaling;
      l.Prepare();
      const CReader_PrintPageEntry& e = l.options.pageEntries[0];
      EXPECT_TRUE(std::isfinite(e.scale)) << page << " kind " << scaling;
      const RECT r = l.runner.PlacementRect(0, -1);
      if (e.scale == 0) {
        EXPECT_TRUE(r.right == r.left || r.bottom == r.top) << page;
      }
    }
  }
}

TEST(PrintLayout, GridOrdersPlaceEntriesInTheirCells) {
  const struct {
    int order;
    std::vector<std::pair<int, int>> cells;  // (column, row) of entries 0..5
  } cases[] = {
      {0, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
      {1, {{2, 0}, {1, 0}, {0, 0}, {2, 1}, {1, 1}, {0, 1}}},
      {2, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}},
      {3, {{2, 0}, {2, 1}, {1, 0}, {1, 1}, {0, 0}, {0, 1}}},
      {9, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  };
  for (const auto& c : cases) {
    Layout l(std::vector<std::string>(6, kA4));
    l.AllPages();
    l.options.arrange = 1;
    l.options.horzFacingCount = 3;
    l.options.vertFacingCount = 2;
    l.options.pageOrder = c.order;
    l.Prepare();
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(l.runner.GridColumn(i), c.cells[static_cast<size_t>(i)].first)
          << c.order << "/" << i;
      EXPECT_EQ(l.runner.GridRow(i), c.cells[static_cast<size_t>(i)].second) << c.order << "/" << i;
    }
    EXPECT_EQ(l.runner.SheetCount(), 1);
  }
}

TEST(PrintLayout, PlacementCentresTheBlockOrStartsAtTheCorner) {
  Layout l({"0 0 297 420"});
  l.AllPages();
  l.options.scalingKind = 0;
  l.Prepare();
  // 297 x 420 points at 300 dpi: 1237 x 1750 pixels, centred on the paper.
  RECT r = l.runner.PlacementRect(0, -1);
  EXPECT_EQ(r.left, (2480 - 1237) / 2);
  EXPECT_EQ(r.top, (3508 - 1750) / 2);
  EXPECT_EQ(r.right - r.left, 1237);
  EXPECT_EQ(r.bottom - r.top, 1750);
  l.options.autoCenter = 0;
  r = l.runner.PlacementRect(0, -1);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  // Four pages on a 2 x 2 sheet fitted into the cells, gaps between them.
  Layout grid(std::vector<std::string>(4, kA4));
  grid.AllPages();
  grid.options.arrange = 1;
  grid.Prepare();
  const int gap = static_cast<int>(300 * 0.2f);
  const RECT a = grid.runner.PlacementRect(0, -1), b = grid.runner.PlacementRect(1, -1);
  const RECT c = grid.runner.PlacementRect(2, -1);
  // Cells are whole points, so a fitted page may reach a few pixels into
  // the gap.
  EXPECT_GE(b.left - a.right, gap - 5);
  EXPECT_GE(c.top - a.bottom, gap - 5);
  EXPECT_GT(b.left, a.right);
  EXPECT_LE(b.right, 2480);
  EXPECT_LE(c.bottom, 3508);
  EXPECT_EQ(a.right - a.left, b.right - b.left);
}

TEST(PrintLayout, SmallOperationsOfTheDialog) {
  Layout l(std::vector<std::string>(3, kA4));
  l.AllPages();
  l.options.arrange = 1;
  l.runner.SetSheetCountFromPages(9);
  EXPECT_EQ(l.options.sheetCount, 3);  // 2 x 2 cells
  const struct {
    int arrange, mode, orientation, columns, rows;
  } grids[] = {{0, 1, 1, 1, 1}, {1, 0, 1, 1, 2},  {1, 0, 2, 2, 1}, {1, 1, 1, 2, 2},
               {1, 2, 1, 2, 3}, {1, 2, 2, 3, 2},  {1, 3, 1, 3, 3}, {1, 4, 1, 4, 4},
               {1, 5, 1, 2, 2}, {1, 9, 1, -7, -7}};
  for (const auto& g : grids) {
    int columns = -7, rows = -7;
    l.options.orientation = g.orientation;
    l.runner.GridForPagesPerSheet(g.arrange, g.mode, &columns, &rows);
    EXPECT_EQ(columns, g.columns) << g.mode;
    EXPECT_EQ(rows, g.rows) << g.mode;
  }
  for (int mode : {0, 1, 2, 3, 6}) {
    l.options.zoomMode = mode;
    EXPECT_EQ(l.runner.PaperSizeByPageApplies(), mode <= 2 ? 1 : 0);
  }
  l.Prepare();
  EXPECT_DOUBLE_EQ(l.runner.EntryWidth(0), 595);
  EXPECT_EQ(l.runner.EntryHeight(7), 0);
  EXPECT_EQ(l.runner.FirstEntryPage(), 0);
  EXPECT_GT(l.runner.EntryScale(0), 0);
  int gx = 0, gy = 0;
  l.runner.GapTotal(&gx, &gy);
  EXPECT_EQ(gx, 60);
  EXPECT_EQ(gy, 60);
  EXPECT_DOUBLE_EQ(Reader_PrintConvertUnit(1, 1, 0), 72);
  EXPECT_NEAR(Reader_PrintConvertUnit(2.54, 2, 1), 1.0, 1e-6);
  EXPECT_DOUBLE_EQ(Reader_PrintConvertUnit(12, 0, 3), 1);
  EXPECT_EQ(Reader_PrintConvertUnit(1, 5, 0), 0);
  EXPECT_EQ(Reader_PrintToPixels(NAN), 0);
  EXPECT_EQ(Reader_PrintToPixels(1e300), INT32_MAX);
}

}  // namespace print_layout_test
