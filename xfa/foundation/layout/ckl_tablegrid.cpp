#include "xfa/foundation/layout/ckl_tablegrid.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "xfa/foundation/base/ckl_blockarray.h"

namespace {

constexpr KL_INT32 kGridItemsPerBlock = 100;

KL_INT32 SpanWidth(const KL_TableCellEntry& entry) {
  return entry.col_span > 0 ? entry.col_span : 1;
}

bool IsContinuation(const KL_TableCellEntry& entry) {
  return !entry.cell && entry.col_span == 0 && entry.row_span == 0;
}

KL_TableCellEntry Placeholder(KL_INT32 column) {
  return KL_TableCellEntry{column, 1, 1, 0, 0, 0, 0, nullptr};
}

}  // namespace

KL_INT32 KL_PackTableMeasure(KL_FLOAT value, KL_INT32 kind) {
  constexpr double kLimit = static_cast<double>((1 << 29) - 1);
  double scaled = std::trunc(static_cast<double>(value) * 1024.0);
  if (std::isnan(scaled)) scaled = 0;
  scaled = std::clamp(scaled, -kLimit - 1, kLimit);
  const auto units = static_cast<KL_INT32>(scaled);
  return static_cast<KL_INT32>(static_cast<KL_UINT32>(units) << 2) | (kind & 3);
}

// ---- Row ----

KL_INT32 CKL_TableRow::AddCell(IKL_TableCell* cell) {
  const KL_INT32 count = entries_.GetSize();
  auto* entry = static_cast<KL_TableCellEntry*>(entries_.InsertSpaceAt(count, 1));
  if (!entry) return -1;
  const KL_INT32 span = cell ? cell->GetColSpan() : 1;
  *entry = KL_TableCellEntry{next_column_, cell ? cell->GetRowSpan() : 1, span, 0, 0, 0, 0, cell};
  // Saturating: a hostile span must not overflow the running column.
  const long long next = static_cast<long long>(next_column_) + span;
  next_column_ = static_cast<KL_INT32>(std::clamp<long long>(next, INT32_MIN, INT32_MAX));
  return count + 1;
}

KL_TableCellEntry* CKL_TableRow::Entry(KL_INT32 index) const {
  return static_cast<KL_TableCellEntry*>(entries_.GetDataPtr(index));
}

KL_TableCellEntry* CKL_TableRow::InsertEntries(KL_INT32 index, KL_INT32 count) {
  return static_cast<KL_TableCellEntry*>(entries_.InsertSpaceAt(index, count));
}

void CKL_TableRow::Clear() {
  (void)entries_.SetSize(0, -1);
  next_column_ = 0;
}

IKL_TableCell* CKL_TableRow::GetCell(KL_INT32 index) const {
  const KL_TableCellEntry* entry = Entry(index);
  return entry ? entry->cell : nullptr;
}

KL_INT32 CKL_TableRow::GetRowSpan(KL_INT32 index) const {
  const KL_TableCellEntry* entry = Entry(index);
  return entry ? entry->row_span : 0;
}

KL_INT32 CKL_TableRow::GetColSpan(KL_INT32 index) const {
  const KL_TableCellEntry* entry = Entry(index);
  return entry ? entry->col_span : 0;
}

void CKL_TableRow::SetCellRect(KL_INT32 index, const CKL_RectF& rect) {
  if (KL_TableCellEntry* entry = Entry(index)) {
    entry->x = rect.left;
    entry->y = rect.top;
    entry->width = rect.width;
    entry->height = rect.height;
  }
}

CKL_RectF CKL_TableRow::GetCellRect(KL_INT32 index) const {
  const KL_TableCellEntry* entry = Entry(index);
  if (!entry) return {};
  return {entry->x, entry->y, entry->width, entry->height};
}

// ---- Grid ----

CKL_TableGrid* KL_CreateTableGrid() {
  auto* grid = new (std::nothrow) CKL_TableGrid();
  if (grid && (!grid->rows_ || !grid->columns_)) {
    delete grid;
    return nullptr;
  }
  return grid;
}

CKL_TableGrid::CKL_TableGrid()
    : rows_(new CKL_BlockArray(kGridItemsPerBlock, sizeof(CKL_TableRow))),
      columns_(new CKL_BlockArray(kGridItemsPerBlock, sizeof(CKL_TableColumn))) {}

CKL_TableGrid::~CKL_TableGrid() {
  Clear();
  delete rows_;
  delete columns_;
}

void CKL_TableGrid::Clear() {
  if (rows_) {
    for (KL_INT32 i = 0; i < rows_->GetSize(); ++i) {
      static_cast<CKL_TableRow*>(rows_->GetAt(i))->~CKL_TableRow();
    }
    rows_->RemoveAll(false);
  }
  if (columns_) columns_->RemoveAll(false);
}

CKL_TableColumn* CKL_TableGrid::AddColumn() {
  void* item = columns_->EnsureItem(columns_->GetSize());
  return item ? new (item) CKL_TableColumn() : nullptr;
}

CKL_TableColumn* CKL_TableGrid::GetColumn(KL_INT32 index) const {
  if (index < 0 || index >= columns_->GetSize()) return nullptr;
  return static_cast<CKL_TableColumn*>(columns_->GetAt(index));
}

KL_INT32 CKL_TableGrid::CountColumns() const { return columns_->GetSize(); }

CKL_TableRow* CKL_TableGrid::AddRow() {
  void* item = rows_->EnsureItem(rows_->GetSize());
  return item ? new (item) CKL_TableRow() : nullptr;
}

CKL_TableRow* CKL_TableGrid::GetRow(KL_INT32 index) const {
  if (index < 0 || index >= rows_->GetSize()) return nullptr;
  return static_cast<CKL_TableRow*>(rows_->GetAt(index));
}

KL_INT32 CKL_TableGrid::CountRows() const { return rows_->GetSize(); }

IKL_TableCell* CKL_TableGrid::GetCell(KL_INT32 row, KL_INT32 column) const {
  const CKL_TableRow* r = GetRow(row);
  return r ? r->GetCell(column) : nullptr;
}

// Every entry of span s > 1 is followed by s − 1 continuations. Spans are
// clipped so that the row covers at most KL_TABLE_MAX_COLUMNS columns, and
// the column starts are renumbered by position (a −1 span would otherwise
// have moved later starts backwards).
bool CKL_TableGrid::ExpandColumnSpans(CKL_TableRow* row) {
  KL_INT32 covered = 0;
  for (KL_INT32 i = 0; i < row->CountCells(); ++i) {
    KL_TableCellEntry* entry = row->Entry(i);
    entry->column_start = i;
    if (entry->col_span > 1) {
      const KL_INT32 room = std::max(1, KL_TABLE_MAX_COLUMNS - covered);
      entry->col_span = std::min(entry->col_span, room);
    }
    const KL_INT32 span = SpanWidth(*entry);
    covered += span;
    if (span > 1) {
      KL_TableCellEntry* added = row->InsertEntries(i + 1, span - 1);
      if (!added) return false;
      for (KL_INT32 k = 0; k < span - 1; ++k) {
        added[k] = KL_TableCellEntry{i + 1 + k, 0, 0, 0, 0, 0, 0, nullptr};
      }
      i += span - 1;
    }
  }
  return true;
}

bool CKL_TableGrid::ReserveRowSpans() {
  const KL_INT32 row_count = CountRows();
  for (KL_INT32 r = 0; r < row_count; ++r) {
    CKL_TableRow* row = GetRow(r);
    for (KL_INT32 i = 0; i < row->CountCells(); ++i) {
      const KL_TableCellEntry spanning = *row->Entry(i);
      if (spanning.row_span <= 1) continue;
      const KL_INT32 last = static_cast<KL_INT32>(
          std::min<long long>(row_count - 1, static_cast<long long>(r) + spanning.row_span - 1));
      const KL_INT32 column = spanning.column_start;
      const KL_INT32 count = SpanWidth(spanning);
      for (KL_INT32 k = r + 1; k <= last; ++k) {
        CKL_TableRow* below = GetRow(k);
        const KL_INT32 n = below->CountCells();
        // The last entry starting at or before the column.
        KL_INT32 lo = 0;
        KL_INT32 hi = n;
        while (lo < hi) {
          const KL_INT32 mid = lo + (hi - lo) / 2;
          if (below->Entry(mid)->column_start <= column) {
            lo = mid + 1;
          } else {
            hi = mid;
          }
        }
        KL_INT32 at = lo;  // insertion index when the column is on a boundary
        if (lo > 0) {
          const KL_TableCellEntry& found = *below->Entry(lo - 1);
          if (found.column_start == column) {
            if (IsContinuation(found)) continue;  // inside a column-spanning entry
            at = lo - 1;
          } else if (column < found.column_start + SpanWidth(found)) {
            continue;  // inside a column-spanning entry: the row stays as it is
          }
        }
        // A row that would pass the column limit keeps its shape as well.
        if (n + count > KL_TABLE_MAX_COLUMNS) continue;
        KL_TableCellEntry* added = below->InsertEntries(at, count);
        if (!added) return false;
        for (KL_INT32 c = 0; c < count; ++c) added[c] = Placeholder(column + c);
        for (KL_INT32 j = at + count; j < below->CountCells(); ++j) {
          below->Entry(j)->column_start += count;
        }
      }
    }
  }
  return true;
}

bool CKL_TableGrid::PadRows(KL_INT32 width) {
  for (KL_INT32 r = 0; r < CountRows(); ++r) {
    CKL_TableRow* row = GetRow(r);
    const KL_INT32 n = row->CountCells();
    if (n >= width) continue;
    KL_INT32 column = 0;
    if (n > 0) {
      const KL_TableCellEntry& last = *row->Entry(n - 1);
      column = last.column_start + SpanWidth(last);
    }
    KL_TableCellEntry* added = row->InsertEntries(n, width - n);
    if (!added) return false;
    for (KL_INT32 k = 0; k < width - n; ++k) added[k] = Placeholder(column + k);
  }
  return true;
}

void CKL_TableGrid::TakeOverToRowEnd(CKL_TableRow* row) {
  const KL_INT32 n = row->CountCells();
  for (KL_INT32 i = 0; i < n; ++i) {
    KL_TableCellEntry* entry = row->Entry(i);
    if (entry->col_span >= 0) continue;
    KL_INT32 end = i + 1;
    while (end < n) {
      KL_TableCellEntry* next = row->Entry(end);
      if (next->cell && next->col_span >= 0) break;
      next->row_span = 0;
      next->col_span = 0;
      ++end;
    }
    entry->col_span = end - i;
    return;  // later negative entries of the row stay as they are
  }
}

void CKL_TableGrid::Normalize(bool /*flag*/) {
  bool ok = true;
  for (KL_INT32 r = 0; ok && r < CountRows(); ++r) ok = ExpandColumnSpans(GetRow(r));
  ok = ok && ReserveRowSpans();
  KL_INT32 width = 0;
  for (KL_INT32 r = 0; ok && r < CountRows(); ++r) width = std::max(width, GetRow(r)->CountCells());
  ok = ok && PadRows(width);
  for (KL_INT32 r = 0; ok && r < CountRows(); ++r) TakeOverToRowEnd(GetRow(r));
  while (ok && CountColumns() < width) ok = AddColumn() != nullptr;
  if (!ok) Clear();
}
