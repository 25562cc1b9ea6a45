// The solver against invariants on generated grids: every cell measured at
// most once, laid out once and placed exactly once; rows side by side inside
// the table; widths that add up.
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "xfa/foundation/layout/ckl_tablegrid.h"
#include "xfa/foundation/layout/ckl_tablelayout.h"
#include "xfa/foundation/layout/tests/fake_table_cell.h"

namespace {

TEST(TableInvariantsTest, GeneratedGrids) {
  std::mt19937 rng(110);
  auto uniform = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 2000; ++round) {
    SCOPED_TRACE(round);
    const int columns = uniform(1, 20);
    const int rows = uniform(1, 8);
    const bool all_auto = uniform(0, 2) == 0;
    CKL_TableGrid* grid = KL_CreateTableGrid();
    ASSERT_TRUE(grid);
    std::vector<KL_FLOAT> given(columns, 0);
    for (int c = 0; c < columns; ++c) {
      KL_INT32 packed = 0;
      if (!all_auto && uniform(0, 2) == 0) {
        given[c] = static_cast<KL_FLOAT>(uniform(0, 3) * 25);
        packed = KL_PackTableMeasure(given[c], KL_TABLEMEASURE_FIXED);
      }
      grid->AddColumn()->SetWidth(packed);
    }
    std::vector<std::unique_ptr<FakeTableCell>> cells;
    for (int r = 0; r < rows; ++r) {
      CKL_TableRow* row = grid->AddRow();
      int covered = 0;
      while (covered < columns) {
        int span = uniform(-1, 4);
        if (span == 0) span = 1;
        if (span > 0) span = std::min(span, columns - covered);
        const KL_FLOAT minimum = static_cast<KL_FLOAT>(uniform(0, 60));
        const KL_FLOAT preferred = minimum + static_cast<KL_FLOAT>(uniform(0, 120));
        cells.push_back(std::make_unique<FakeTableCell>(
            minimum, preferred, static_cast<KL_FLOAT>(uniform(0, 40)), span));
        row->AddCell(cells.back().get());
        if (span < 0) break;
        covered += span;
        if (uniform(0, 6) == 0) break;  // a short row
      }
    }
    grid->Normalize(true);
    ASSERT_EQ(grid->CountColumns(), columns);
    const KL_INT32 max_width =
        uniform(0, 1) ? KL_PackTableMeasure(static_cast<KL_FLOAT>(uniform(50, 900)), 1) : 0;
    const KL_INT32 min_width =
        uniform(0, 1) ? KL_PackTableMeasure(static_cast<KL_FLOAT>(uniform(0, 600)), 1) : 0;
    CKL_TableLayout* layout = KL_CreateTableLayout(nullptr);
    CKL_TableSize size;
    RecordingSink sink;
    layout->Layout(&size, grid, min_width, 0, max_width, 0, false, false, &sink);
    layout->Release();
    EXPECT_EQ(sink.events.size(), static_cast<size_t>(2 * rows));

    KL_FLOAT previous_top = -1;
    for (int r = 0; r < rows; ++r) {
      CKL_TableRow* row = grid->GetRow(r);
      KL_FLOAT row_top = -1;
      KL_FLOAT x = 0;
      for (KL_INT32 i = 0; i < row->CountCells(); ++i) {
        auto* cell = static_cast<FakeTableCell*>(row->GetCell(i));
        if (!cell) continue;
        if (row->GetColSpan(i) == 0) {
          // Taken over by a "to the end of the row" entry: never asked.
          EXPECT_EQ(cell->measured + cell->laid_out.size() + cell->placed.size(), 0u);
          continue;
        }
        EXPECT_LE(cell->measured, 1);
        if (row->GetColSpan(i) == 1 && given[i] > 0) {
          EXPECT_EQ(cell->measured, 0);
        }
        EXPECT_LE(cell->laid_out.size(), 1u);
        ASSERT_EQ(cell->placed.size(), 1u);
        const CKL_RectF& rect = cell->placed[0];
        if (row_top < 0) row_top = rect.top;
        EXPECT_FLOAT_EQ(rect.top, row_top);
        EXPECT_GE(rect.left, x - 0.01f);  // side by side, no overlap
        x = rect.left + rect.width;
        EXPECT_LE(x, size.width + 0.01f);
        EXPECT_GE(rect.height, 0);
      }
      if (row_top >= 0) {
        EXPECT_GE(row_top, previous_top);
        previous_top = row_top;
      }
    }
    KL_FLOAT sum = 0;
    for (KL_INT32 c = 0; c < columns; ++c) {
      sum += KL_TableMeasureValue(grid->GetColumn(c)->Width());
    }
    // Without bounds the table is the preferred total, which the columns
    // add up to; with bounds they never exceed the chosen width.
    const KL_FLOAT tolerance = 0.01f + static_cast<KL_FLOAT>(columns) / 1024.0f;
    if (min_width == 0 && max_width == 0) {
      EXPECT_NEAR(sum, size.width, tolerance);
    } else {
      EXPECT_LE(sum, size.width + tolerance);
    }
    grid->Release();
  }
}

}  // namespace
