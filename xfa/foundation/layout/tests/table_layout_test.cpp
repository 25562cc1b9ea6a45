// The table grid's normalisation and the solver's column widths and row
// layout, on small grids worked out by hand.
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "xfa/foundation/layout/ckl_tablegrid.h"
#include "xfa/foundation/layout/ckl_tablelayout.h"
#include "xfa/foundation/layout/tests/fake_table_cell.h"

namespace {

struct GridRelease {
  void operator()(CKL_TableGrid* grid) const { grid->Release(); }
};
struct LayoutRelease {
  void operator()(CKL_TableLayout* layout) const { layout->Release(); }
};
using GridPtr = std::unique_ptr<CKL_TableGrid, GridRelease>;

KL_INT32 Fixed(KL_FLOAT value) { return KL_PackTableMeasure(value, KL_TABLEMEASURE_FIXED); }

// Builds a grid with the given column widths (packed) and rows of cells.
GridPtr MakeGrid(const std::vector<KL_INT32>& columns,
                 const std::vector<std::vector<FakeTableCell*>>& rows) {
  GridPtr grid(KL_CreateTableGrid());
  for (KL_INT32 width : columns) grid->AddColumn()->SetWidth(width);
  for (const auto& cells : rows) {
    CKL_TableRow* row = grid->AddRow();
    for (FakeTableCell* cell : cells) row->AddCell(cell);
  }
  grid->Normalize(true);
  return grid;
}

CKL_TableSize RunLayout(CKL_TableGrid* grid, KL_INT32 min_width = 0, KL_INT32 max_width = 0,
                        IKL_TableLayoutSink* sink = nullptr) {
  std::unique_ptr<CKL_TableLayout, LayoutRelease> layout(KL_CreateTableLayout(nullptr));
  CKL_TableSize size{-1, -1};
  layout->Layout(&size, grid, min_width, 0, max_width, 0, false, false, sink);
  return size;
}

std::vector<KL_FLOAT> ColumnWidths(const CKL_TableGrid& grid) {
  std::vector<KL_FLOAT> widths;
  for (KL_INT32 c = 0; c < grid.CountColumns(); ++c) {
    widths.push_back(KL_TableMeasureValue(grid.GetColumn(c)->Width()));
  }
  return widths;
}

TEST(TableGridTest, PackedMeasuresTruncateAndClamp) {
  struct Case {
    KL_FLOAT value;
    KL_INT32 kind;
    KL_FLOAT expected;
  };
  const Case cases[] = {
      {12.5f, 1, 12.5f},       {-3.25f, 1, -3.25f},
      {0.0009f, 1, 0.0f},      {1.0f / 1024, 2, 1.0f / 1024},
      {-1.0f / 2048, 1, 0.0f}, {1e12f, 1, 524288.0f - 1.0f / 1024},
      {-1e12f, 1, -524288.0f}, {0, 0, 0},
  };
  for (const Case& c : cases) {
    const KL_INT32 packed = KL_PackTableMeasure(c.value, c.kind);
    EXPECT_EQ(KL_TableMeasureKind(packed), c.kind) << c.value;
    EXPECT_FLOAT_EQ(KL_TableMeasureValue(packed), c.expected) << c.value;
  }
  EXPECT_EQ(KL_PackTableMeasure(0, KL_TABLEMEASURE_AUTO), 0);
}

TEST(TableGridTest, OperationsOutOfRangeAnswerNullOrZero) {
  GridPtr grid(KL_CreateTableGrid());
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->GetColumn(0), nullptr);
  EXPECT_EQ(grid->GetRow(-1), nullptr);
  EXPECT_EQ(grid->GetCell(0, 0), nullptr);
  FakeTableCell cell(1, 2, 3, 2);
  CKL_TableRow* row = grid->AddRow();
  EXPECT_EQ(row->AddCell(&cell), 1);
  EXPECT_EQ(row->GetCell(1), nullptr);
  EXPECT_EQ(row->GetRowSpan(5), 0);
  EXPECT_EQ(row->GetColSpan(-1), 0);
  EXPECT_EQ(row->GetColSpan(0), 2);
  row->SetCellRect(0, CKL_RectF{1, 2, 3, 4});
  const CKL_RectF rect = row->GetCellRect(0);
  EXPECT_EQ(rect.left + rect.top + rect.width + rect.height, 10);
  EXPECT_EQ(KL_CreateTableLayout(&cell), nullptr);
}

TEST(TableGridTest, NormalizeExpandsSpansPadsRowsAndAddsColumns) {
  // Row 0: a cell over two columns then one; row 1: one cell; row 2: a cell
  // then one to the end of the row, then one more real cell after a gap.
  FakeTableCell a(0, 0, 0, 2), b(0, 0, 0), c(0, 0, 0), d(0, 0, 0), e(0, 0, 0, -1);
  GridPtr grid = MakeGrid({}, {{&a, &b}, {&c}, {&d, &e}});
  ASSERT_EQ(grid->CountColumns(), 3);
  for (KL_INT32 r = 0; r < 3; ++r) ASSERT_EQ(grid->GetRow(r)->CountCells(), 3) << r;
  CKL_TableRow* r0 = grid->GetRow(0);
  EXPECT_EQ(grid->GetCell(0, 0), &a);
  EXPECT_EQ(grid->GetCell(0, 1), nullptr);  // continuation
  EXPECT_EQ(r0->GetColSpan(1), 0);
  EXPECT_EQ(r0->GetRowSpan(1), 0);
  EXPECT_EQ(grid->GetCell(0, 2), &b);
  // Padding: placeholders of spans 1 and 1.
  EXPECT_EQ(grid->GetCell(1, 1), nullptr);
  EXPECT_EQ(grid->GetRow(1)->GetColSpan(2), 1);
  EXPECT_EQ(grid->GetRow(1)->Entry(2)->column_start, 2);
  // The −1 entry takes over the padding to the end of the row.
  EXPECT_EQ(grid->GetRow(2)->GetColSpan(1), 2);
  EXPECT_EQ(grid->GetRow(2)->GetColSpan(2), 0);
}

TEST(TableGridTest, RowSpansReservePlaceholdersUnlessTheyMeetASpanningEntry) {
  // a covers rows 0-1 in column 0; row 1's cell moves to column 1. b covers
  // rows 0-2 in column 1, where row 2 holds a two-column cell: row 2 stays.
  FakeTableCell a(0, 0, 0), b(0, 0, 0), c(0, 0, 0), d(0, 0, 0, 2);
  a.row_span = 2;
  b.row_span = 3;
  GridPtr grid = MakeGrid({}, {{&a, &b}, {&c}, {&d}});
  CKL_TableRow* r1 = grid->GetRow(1);
  ASSERT_EQ(r1->CountCells(), 3);
  EXPECT_EQ(r1->GetCell(0), nullptr);
  EXPECT_EQ(r1->GetCell(1), nullptr);  // reserved for b
  EXPECT_EQ(r1->GetCell(2), &c);
  EXPECT_EQ(r1->Entry(2)->column_start, 2);
  CKL_TableRow* r2 = grid->GetRow(2);
  EXPECT_EQ(r2->GetCell(0), &d);
  EXPECT_EQ(r2->GetColSpan(0), 2);
  EXPECT_EQ(r2->GetColSpan(1), 0);
}

// A hostile column span must neither allocate without bound nor overflow.
TEST(TableGridTest, HugeColumnSpanIsClipped) {
  FakeTableCell a(0, 0, 0), wide(0, 0, 0, INT32_MAX), b(0, 0, 0, INT32_MAX);
  GridPtr grid = MakeGrid({0, 0, 0}, {{&a, &wide, &b}, {&a}});
  EXPECT_LE(grid->CountColumns(), KL_TABLE_MAX_COLUMNS + 1);
  EXPECT_EQ(grid->GetRow(0)->GetColSpan(1), KL_TABLE_MAX_COLUMNS - 1);
  EXPECT_EQ(grid->GetRow(0)->GetColSpan(KL_TABLE_MAX_COLUMNS), 1);  // b, clipped to 1
  EXPECT_EQ(grid->GetRow(1)->CountCells(), grid->CountColumns());
  const CKL_TableSize size = RunLayout(grid.get());
  EXPECT_GE(size.width, 0);
  EXPECT_EQ(wide.placed.size(), 1u);

  // Laid out without normalising, the span is clipped to the grid's columns.
  FakeTableCell raw(10, 30, 5, INT32_MAX);
  GridPtr unnormalised(KL_CreateTableGrid());
  unnormalised->AddColumn()->SetWidth(Fixed(20));
  unnormalised->AddColumn()->SetWidth(Fixed(40));
  unnormalised->AddRow()->AddCell(&raw);
  EXPECT_FLOAT_EQ(RunLayout(unnormalised.get()).width, 60);
  ASSERT_EQ(raw.placed.size(), 1u);
  EXPECT_FLOAT_EQ(raw.placed[0].width, 60);
}

TEST(TableLayoutTest, ThreeColumnsTwoGiven) {
  FakeTableCell a(10, 40, 12), b(5, 20, 30), c(20, 80, 18), d(10, 60, 5);
  GridPtr grid = MakeGrid({Fixed(100), Fixed(50)}, {{&a, &b, &c}, {&d}});
  RecordingSink sink;
  const CKL_TableSize size = RunLayout(grid.get(), 0, 0, &sink);
  EXPECT_FLOAT_EQ(size.width, 230);
  EXPECT_FLOAT_EQ(size.height, 30 + 5);
  EXPECT_EQ(ColumnWidths(*grid), (std::vector<KL_FLOAT>{100, 50, 80}));
  EXPECT_EQ(a.measured + b.measured, 0);  // fixed columns of positive width
  EXPECT_EQ(c.measured, 1);
  ASSERT_EQ(c.placed.size(), 1u);
  EXPECT_FLOAT_EQ(c.placed[0].left, 150);
  EXPECT_FLOAT_EQ(c.placed[0].width, 80);
  EXPECT_FLOAT_EQ(c.placed[0].height, 30);  // the row's height
  ASSERT_EQ(d.placed.size(), 1u);
  EXPECT_FLOAT_EQ(d.placed[0].top, 30);
  EXPECT_FLOAT_EQ(d.placed[0].height, 5);
  ASSERT_EQ(sink.events.size(), 4u);
  EXPECT_TRUE(sink.events[0].begin && sink.events[0].row == grid->GetRow(0));
  EXPECT_TRUE(!sink.events[3].begin && sink.events[3].row == grid->GetRow(1));
}

TEST(TableLayoutTest, ToTheEndOfTheRowAfterOneCell) {
  FakeTableCell r0[4] = {{0, 10, 5}, {0, 20, 5}, {0, 30, 5}, {0, 40, 5}};
  FakeTableCell first(0, 10, 5), rest(0, 50, 7, -1);
  GridPtr grid = MakeGrid({}, {{&r0[0], &r0[1], &r0[2], &r0[3]}, {&first, &rest}});
  ASSERT_EQ(grid->CountColumns(), 4);
  EXPECT_EQ(grid->GetRow(1)->GetColSpan(1), 3);
  EXPECT_EQ(grid->GetRow(1)->GetColSpan(2), 0);
  EXPECT_EQ(grid->GetRow(1)->GetRowSpan(3), 0);
  RunLayout(grid.get());
  // The spanning cell's sums (90 preferred, 0 minimum) differ, so it is
  // asked; its 50 points fit into the three columns already.
  EXPECT_EQ(rest.measured, 1);
  ASSERT_EQ(rest.laid_out.size(), 1u);
  EXPECT_FLOAT_EQ(rest.laid_out[0].left, 10);
  EXPECT_FLOAT_EQ(rest.laid_out[0].width, 90);
}

TEST(TableLayoutTest, SpanningCellWidensItsColumnsEvenly) {
  FakeTableCell a(10, 20, 5), b(10, 20, 5), wide(60, 100, 5, 2);
  GridPtr grid = MakeGrid({}, {{&a, &b}, {&wide}});
  const CKL_TableSize size = RunLayout(grid.get());
  EXPECT_FLOAT_EQ(size.width, 100);
  EXPECT_EQ(ColumnWidths(*grid), (std::vector<KL_FLOAT>{50, 50}));
}

// The spanning cell leaves column 1 with minimum 100 above preferred 55; its
// weight counts as 0 rather than negative, which would have made it −50
// points wide and column 0 250.
TEST(TableLayoutTest, NoColumnShrinksBelowItsShareForANegativeWeight) {
  FakeTableCell a(0, 100, 1), b(0, 10, 1), c(0, 30, 1), wide(200, 200, 1, 2);
  GridPtr grid = MakeGrid({}, {{&a, &b, &c}, {&wide}});
  EXPECT_FLOAT_EQ(RunLayout(grid.get(), Fixed(300)).width, 300);
  const std::vector<KL_FLOAT> widths = ColumnWidths(*grid);
  const std::vector<KL_FLOAT> expected = {145 + 70 * 45.0f / 75, 55, 30 + 70 * 30.0f / 75};
  for (size_t i = 0; i < widths.size(); ++i) EXPECT_NEAR(widths[i], expected[i], 0.002) << i;
}

TEST(TableLayoutTest, FixedColumnsOfZeroMeasureButAreNotAuto) {
  FakeTableCell a(5, 200, 1), b(20, 70, 1), c(10, 30, 1);
  {
    GridPtr grid = MakeGrid({Fixed(50), Fixed(0), 0}, {{&a, &b, &c}});
    EXPECT_FLOAT_EQ(RunLayout(grid.get()).width, 150);
    EXPECT_EQ(ColumnWidths(*grid), (std::vector<KL_FLOAT>{50, 70, 30}));
    EXPECT_EQ(a.measured, 0);
    EXPECT_EQ(b.measured, 1);
  }
  {
    // Only the auto column shares the extra 100 points.
    GridPtr grid = MakeGrid({Fixed(50), Fixed(0), 0}, {{&a, &b, &c}});
    EXPECT_FLOAT_EQ(RunLayout(grid.get(), Fixed(250)).width, 250);
    EXPECT_EQ(ColumnWidths(*grid), (std::vector<KL_FLOAT>{50, 70, 130}));
  }
}

TEST(TableLayoutTest, TableWidthFromTotalsAndBounds) {
  struct Case {
    const char* name;
    KL_INT32 min_width;
    KL_INT32 max_width;
    bool auto_columns;
    KL_FLOAT table_width;
    std::vector<KL_FLOAT> widths;
  };
  // Cells (minimum, preferred): (100, 200), (100, 150), (50, 50); P 400, M 250.
  const Case cases[] = {
      {"no bounds", 0, 0, true, 400, {200, 150, 50}},
      {"fits the maximum", 0, Fixed(500), true, 400, {200, 150, 50}},
      {"maximum between totals, no auto column",
       0,
       Fixed(300),
       false,
       300,
       {100 + 50 * 100.0f / 150, 100 + 50 * 50.0f / 150, 50}},
      {"maximum below the minimum total", 0, Fixed(200), true, 250, {100, 100, 50}},
      {"minimum above the preferred total", Fixed(550), 0, true, 550, {200 + 100, 150 + 50, 50}},
      {"fixed width as both bounds", Fixed(460), Fixed(460), true, 460, {200 + 40, 150 + 20, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTableCell a(100, 200, 1), b(100, 150, 1), d(50, 50, 1);
    const KL_INT32 kind = c.auto_columns ? 0 : Fixed(0);
    GridPtr grid = MakeGrid({kind, kind, kind}, {{&a, &b, &d}});
    EXPECT_FLOAT_EQ(RunLayout(grid.get(), c.min_width, c.max_width).width, c.table_width);
    const std::vector<KL_FLOAT> widths = ColumnWidths(*grid);
    for (size_t i = 0; i < widths.size(); ++i) EXPECT_NEAR(widths[i], c.widths[i], 0.002) << i;
  }
  // Weights all 0: the table takes the bound, the columns stay.
  FakeTableCell a(40, 40, 1), b(60, 60, 1);
  GridPtr grid = MakeGrid({}, {{&a, &b}});
  EXPECT_FLOAT_EQ(RunLayout(grid.get(), Fixed(300)).width, 300);
  EXPECT_EQ(ColumnWidths(*grid), (std::vector<KL_FLOAT>{40, 60}));
}

TEST(TableLayoutTest, SingleZeroWidthColumnTakesTheTableWidth) {
  FakeTableCell a(0, 0, 14);
  GridPtr grid = MakeGrid({}, {{&a}});
  const CKL_TableSize size = RunLayout(grid.get(), Fixed(120));
  EXPECT_FLOAT_EQ(size.width, 120);
  ASSERT_EQ(a.laid_out.size(), 1u);
  EXPECT_FLOAT_EQ(a.laid_out[0].width, 120);
  EXPECT_FLOAT_EQ(size.height, 14);
}

TEST(TableLayoutTest, RowsShorterThanOnePointAddNothing) {
  FakeTableCell a(0, 10, 0.5f), b(0, 10, 0.25f), c(0, 10, 8), d(0, 10, 8);
  FakeTableCell e(0, 10, 0.5f), f(0, 10, 0.5f), narrow(0, 0, 50);
  GridPtr grid = MakeGrid({}, {{&a, &b}, {&c, &d}, {&e, &f, &narrow}});
  const CKL_TableSize size = RunLayout(grid.get());
  EXPECT_FLOAT_EQ(c.placed.at(0).top, 0);
  // A cell narrower than a point is not laid out and counts 1 point high.
  EXPECT_TRUE(narrow.laid_out.empty());
  EXPECT_FLOAT_EQ(size.height, 8 + 1);
  EXPECT_FLOAT_EQ(a.placed.at(0).height, 1);  // the floor
}

TEST(TableLayoutTest, RowSpansAndTheLastRowUnderASpan) {
  FakeTableCell tall(10, 10, 100), a(10, 10, 10), fixed(10, 10, 5);
  tall.row_span = 3;  // reaches past the last row
  fixed.flexible = false;
  fixed.has_fixed = true;
  fixed.fixed_width = Fixed(10);
  fixed.fixed_height = Fixed(20);
  GridPtr grid = MakeGrid({}, {{&tall, &a}, {&fixed}});
  ASSERT_EQ(grid->GetRow(1)->GetCell(1), &fixed);
  const CKL_TableSize size = RunLayout(grid.get());
  EXPECT_FLOAT_EQ(size.height, 10 + 20);  // the table height is y; the span only floors
  ASSERT_EQ(tall.placed.size(), 1u);
  EXPECT_FLOAT_EQ(tall.placed[0].top, 0);
  EXPECT_FLOAT_EQ(tall.placed[0].height, 100);
  ASSERT_EQ(fixed.placed.size(), 1u);
  EXPECT_FLOAT_EQ(fixed.placed[0].top, 10);
  EXPECT_FLOAT_EQ(fixed.placed[0].height, 90);  // the last row grows to the span's bottom
  EXPECT_EQ(a.placed.size(), 1u);
}

TEST(TableLayoutTest, EmptyGridAsksNoCell) {
  FakeTableCell a(10, 10, 10);
  GridPtr no_columns(KL_CreateTableGrid());
  no_columns->AddRow()->AddCell(&a);
  EXPECT_FLOAT_EQ(RunLayout(no_columns.get()).width, 0);
  GridPtr no_rows = MakeGrid({Fixed(10)}, {});
  const CKL_TableSize size = RunLayout(no_rows.get(), Fixed(50));
  EXPECT_EQ(size.width + size.height, 0);
  EXPECT_EQ(a.measured, 0);
  EXPECT_TRUE(a.laid_out.empty());
}

}  // namespace
