#include "xfa/foundation/layout/ckl_tablelayout.h"

#include <algorithm>
#include <new>

CKL_TableLayout* KL_CreateTableLayout(void* reserved) {
  if (reserved) return nullptr;
  return new (std::nothrow) CKL_TableLayout();
}

void CKL_TableLayout::Layout(CKL_TableSize* size, CKL_TableGrid* grid, KL_INT32 min_width,
                             KL_INT32 /*min_height*/, KL_INT32 max_width, KL_INT32 /*max_height*/,
                             bool /*flag_a*/, bool /*flag_b*/, IKL_TableLayoutSink* sink) {
  CKL_TableSize result;
  grid_ = grid;
  sink_ = sink;
  row_count_ = grid ? grid->CountRows() : 0;
  column_count_ = grid ? grid->CountColumns() : 0;
  if (KL_TableMeasureKind(min_width) == KL_TABLEMEASURE_FIXED) {
    min_bound_ = KL_TableMeasureValue(min_width);
  }
  if (KL_TableMeasureKind(max_width) == KL_TABLEMEASURE_FIXED) {
    max_bound_ = KL_TableMeasureValue(max_width);
  }
  if (row_count_ >= 1 && column_count_ >= 1) {
    try {
      const auto n = static_cast<size_t>(column_count_);
      kinds_.assign(n, 0);
      given_.assign(n, 0);
      minimum_.assign(n, 0);
      preferred_.assign(n, 0);
      spans_.clear();
      result.width = SolveColumns();
      result.height = LayoutRows(result.width);
    } catch (const std::bad_alloc&) {
      result = {};
    }
  }
  if (size) *size = result;
}

void CKL_TableLayout::MeasureCell(IKL_TableCell* cell, KL_FLOAT* minimum,
                                  KL_FLOAT* preferred) const {
  *minimum = 0;
  *preferred = 0;
  cell->Measure(minimum, preferred);
  KL_INT32 width = 0;
  KL_INT32 height = 0;
  if (cell->GetFixedSize(&width, &height) && KL_TableMeasureKind(width) != 0) {
    const KL_FLOAT fixed = KL_TableMeasureValue(width);
    *minimum = std::max(*minimum, fixed);
    *preferred = std::max(*preferred, fixed);
  }
}

// Columns are measured from the last to the first so that every column to
// the right of a spanning cell is final when the span is resolved.
KL_FLOAT CKL_TableLayout::SolveColumns() {
  std::vector<KL_INT32> spanning_rows;
  for (KL_INT32 c = column_count_ - 1; c >= 0; --c) {
    const KL_INT32 packed = grid_->GetColumn(c)->Width();
    const KL_INT32 kind = KL_TableMeasureKind(packed);
    given_[c] = packed;
    kinds_[c] = kind;
    // Percentages are never produced here; they measure like auto columns.
    const KL_FLOAT value = kind == KL_TABLEMEASURE_PERCENT ? 0 : KL_TableMeasureValue(packed);
    KL_FLOAT minimum = value;
    KL_FLOAT preferred = value;
    spanning_rows.clear();
    for (KL_INT32 r = 0; r < row_count_; ++r) {
      const KL_TableCellEntry* entry = grid_->GetRow(r)->Entry(c);
      if (!entry || !entry->cell) continue;
      if (entry->col_span > 1) {
        spanning_rows.push_back(r);
        continue;
      }
      if (entry->col_span != 1) continue;
      if (kind == KL_TABLEMEASURE_FIXED && value > 0) continue;
      KL_FLOAT cell_minimum;
      KL_FLOAT cell_preferred;
      MeasureCell(entry->cell, &cell_minimum, &cell_preferred);
      preferred = std::max(preferred, cell_preferred);
      minimum = std::max(minimum, cell_minimum);
    }
    preferred_total_ += preferred;
    minimum_total_ += minimum;
    if (kind != KL_TABLEMEASURE_FIXED) {
      ++auto_count_;
      auto_preferred_total_ += preferred;
      auto_minimum_total_ += minimum;
    }
    minimum_[c] = minimum;
    preferred_[c] = preferred;
    for (KL_INT32 r : spanning_rows) {
      const KL_TableCellEntry* entry = grid_->GetRow(r)->Entry(c);
      ResolveSpan(c, entry->cell, entry->col_span);
    }
  }

  const KL_FLOAT total_p = preferred_total_;
  const KL_FLOAT total_m = minimum_total_;
  KL_FLOAT width;
  bool from_preferred = true;
  if (max_bound_ < 1) {
    width = total_p < min_bound_ ? min_bound_ : total_p;
  } else if (total_p < min_bound_) {
    width = min_bound_;
  } else if (total_p <= max_bound_) {
    width = total_p;
  } else if (total_m <= max_bound_) {
    width = max_bound_;
    from_preferred = false;
  } else {
    width = total_m;
    from_preferred = false;
  }
  Distribute(width, from_preferred);
  return width;
}

void CKL_TableLayout::ResolveSpan(KL_INT32 column, IKL_TableCell* cell, KL_INT32 span) {
  const auto end = static_cast<KL_INT32>(
      std::min<long long>(column_count_, static_cast<long long>(column) + span));
  const KL_INT32 count = end - column;
  KL_FLOAT preferred_sum = 0;
  KL_FLOAT minimum_sum = 0;
  for (KL_INT32 c = column; c < end; ++c) {
    preferred_sum += preferred_[c];
    minimum_sum += minimum_[c];
  }
  if (preferred_sum - minimum_sum < 1 && minimum_sum - preferred_sum < 1) return;
  KL_FLOAT cell_minimum;
  KL_FLOAT cell_preferred;
  MeasureCell(cell, &cell_minimum, &cell_preferred);
  const bool last_auto = kinds_[end - 1] != KL_TABLEMEASURE_FIXED;
  if (preferred_sum < cell_preferred) {
    const KL_FLOAT excess = cell_preferred - preferred_sum;
    for (KL_INT32 c = column; c < end; ++c) preferred_[c] += excess / count;
    preferred_total_ += excess;
    if (last_auto) auto_preferred_total_ += excess;
  }
  if (minimum_sum < cell_minimum) {
    const KL_FLOAT excess = cell_minimum - minimum_sum;
    for (KL_INT32 c = column; c < end; ++c) minimum_[c] += excess / count;
    minimum_total_ += excess;
    if (last_auto) auto_minimum_total_ += excess;
  }
}

void CKL_TableLayout::Distribute(KL_FLOAT width, bool from_preferred) {
  const KL_FLOAT extra = width - (from_preferred ? preferred_total_ : minimum_total_);
  std::vector<KL_FLOAT> widths(from_preferred ? preferred_ : minimum_);
  auto takes_part = [this](KL_INT32 c) {
    return auto_count_ == 0 || kinds_[c] != KL_TABLEMEASURE_FIXED;
  };
  // A spanning cell can push a column's minimum above its preferred width;
  // a negative weight would then swing the others far past the table width
  // and back, so such a column simply takes no share.
  auto weight = [this](KL_INT32 c) { return std::max(0.0f, preferred_[c] - minimum_[c]); };
  double total_weight = 0;
  for (KL_INT32 c = 0; c < column_count_; ++c) {
    if (takes_part(c)) total_weight += weight(c);
  }
  if (extra != 0 && total_weight > 0) {
    for (KL_INT32 c = 0; c < column_count_; ++c) {
      if (!takes_part(c)) continue;
      widths[c] += static_cast<KL_FLOAT>(extra * weight(c) / total_weight);
    }
  }
  for (KL_INT32 c = 0; c < column_count_; ++c) {
    minimum_[c] = widths[c];  // from here on: the final widths
    CKL_TableColumn* column = grid_->GetColumn(c);
    // A percentage keeps its given value; it is resolved against the table
    // width when the rows are laid out.
    column->SetWidth(kinds_[c] == KL_TABLEMEASURE_PERCENT
                         ? given_[c]
                         : KL_PackTableMeasure(widths[c], kinds_[c]));
  }
}

KL_FLOAT CKL_TableLayout::EntryWidth(KL_INT32 column, KL_INT32 span, KL_FLOAT table_width) const {
  const auto end = static_cast<KL_INT32>(
      std::min<long long>(column_count_, static_cast<long long>(column) + std::max(span, 0)));
  KL_FLOAT width = 0;
  for (KL_INT32 c = column; c < end; ++c) {
    width += kinds_[c] == KL_TABLEMEASURE_PERCENT
                 ? KL_TableMeasureValue(given_[c]) * table_width / 100.0f
                 : minimum_[c];
  }
  return width;
}

void CKL_TableLayout::PlaceEntry(CKL_TableRow* row, KL_INT32 index, KL_FLOAT bottom) {
  KL_TableCellEntry* entry = row->Entry(index);
  entry->height = bottom - entry->y;
  entry->cell->Place(CKL_RectF{entry->x, entry->y, entry->width, entry->height});
}

KL_FLOAT CKL_TableLayout::LayoutRows(KL_FLOAT table_width) {
  KL_FLOAT y = 0;
  std::vector<char> placed_columns(static_cast<size_t>(column_count_), 0);
  for (KL_INT32 r = 0; r < row_count_; ++r) {
    CKL_TableRow* row = grid_->GetRow(r);
    if (sink_) sink_->BeginRow(row);
    KL_FLOAT x = 0;
    KL_FLOAT row_height = 0;
    const KL_INT32 entries = std::min(row->CountCells(), column_count_);
    for (KL_INT32 i = 0; i < entries; ++i) {
      KL_TableCellEntry* entry = row->Entry(i);
      if (entry->col_span == 0) continue;
      KL_FLOAT u = EntryWidth(i, entry->col_span, table_width);
      if (entry->cell) {
        IKL_TableCell* cell = entry->cell;
        if (u < 1 && column_count_ == 1) u = table_width;
        KL_FLOAT h = u >= 1 ? cell->LayoutAt(CKL_PointF{x, y}, u) : 1.0f;
        row->SetCellRect(i, CKL_RectF{x, y, u, h});
        KL_INT32 fixed_width = 0;
        KL_INT32 fixed_height = 0;
        if (!cell->IsHeightFlexible() && cell->GetFixedSize(&fixed_width, &fixed_height)) {
          h = std::max(h, KL_TableMeasureValue(fixed_height));
        }
        if (entry->row_span <= 1) {
          row_height = std::max(row_height, h);
        } else {
          spans_.push_back(SpanRecord{r, i, entry->row_span, entry->col_span, u, y + h});
        }
      }
      x += u;
    }
    if (row_height < 1) {
      row_height = 0;
      for (const SpanRecord& span : spans_) {
        if (span.start_row == r) {
          row_height = (span.bottom - y) / static_cast<KL_FLOAT>(span.row_span);
          break;
        }
      }
    }
    y += row_height;
    auto ends_here = [r](const SpanRecord& span) {
      return static_cast<long long>(span.start_row) + span.row_span == r + 1LL;
    };
    auto reaches_past = [this](const SpanRecord& span) {
      return static_cast<long long>(span.start_row) + span.row_span > row_count_;
    };
    for (const SpanRecord& span : spans_) {
      if (ends_here(span)) y = std::max(y, span.bottom);
    }
    const bool last_row = r == row_count_ - 1;
    KL_FLOAT floor = 1.0f;
    if (last_row) {
      for (const SpanRecord& span : spans_) {
        if (reaches_past(span)) floor = std::max(floor, span.bottom);
      }
    }
    const KL_FLOAT bottom = std::max(y, floor);
    for (KL_INT32 i = 0; i < entries; ++i) {
      const KL_TableCellEntry* entry = row->Entry(i);
      if (entry->cell && entry->col_span != 0 && (entry->row_span <= 1 || last_row)) {
        PlaceEntry(row, i, bottom);
      }
    }
    // Cells spanning down to this row are placed through the placeholder in
    // their first column: the first record of that column that ends here.
    // Walking the records (not the placeholders) keeps wide grids linear.
    for (const SpanRecord& span : spans_) {
      if (span.start_row >= r || span.column >= entries) continue;
      if (!ends_here(span) && !(last_row && reaches_past(span))) continue;
      const KL_TableCellEntry* entry = row->Entry(span.column);
      if (entry->cell || entry->col_span == 0 || placed_columns[span.column]) continue;
      placed_columns[span.column] = 1;
      PlaceEntry(grid_->GetRow(span.start_row), span.column, bottom);
    }
    for (const SpanRecord& span : spans_) {
      if (span.column < entries) placed_columns[span.column] = 0;
    }
    if (sink_) sink_->EndRow(row);
  }
  return y;
}
