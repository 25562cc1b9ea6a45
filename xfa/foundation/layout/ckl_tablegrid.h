// The table grid: rows of cell entries with row and column spans over a list
// of columns with packed widths, and the interfaces through which the table
// solver talks to the caller's cells and rows. The grid owns its rows and
// columns, never the cells.
#ifndef XFA_FOUNDATION_LAYOUT_CKL_TABLEGRID_H_
#define XFA_FOUNDATION_LAYOUT_CKL_TABLEGRID_H_

#include "base/ckl_basicarray.h"
#include "base/ckl_rect.h"
#include "base/kl_types.h"

class CKL_BlockArray;

// Packed measure: bits 0-1 the kind, bits 2-31 the value × 1024 (signed).
constexpr KL_INT32 KL_TABLEMEASURE_AUTO = 0;
constexpr KL_INT32 KL_TABLEMEASURE_FIXED = 1;
constexpr KL_INT32 KL_TABLEMEASURE_PERCENT = 2;

inline KL_INT32 KL_TableMeasureKind(KL_INT32 packed) { return packed & 3; }
inline KL_FLOAT KL_TableMeasureValue(KL_INT32 packed) {
  return static_cast<KL_FLOAT>(packed >> 2) / 1024.0f;
}
// Truncates value × 1024 toward zero; values beyond the 30 value bits (and
// NaN) are clamped rather than wrapped.
KL_INT32 KL_PackTableMeasure(KL_FLOAT value, KL_INT32 kind);

// No row covers more columns than this after normalisation: a form's column
// span must not be able to make the grid allocate without bound.
constexpr KL_INT32 KL_TABLE_MAX_COLUMNS = 4096;

// Implemented by the caller, one per cell.
class IKL_TableCell {
 public:
  virtual ~IKL_TableCell() = default;
  // False lets a fixed height win over the content height.
  virtual bool IsHeightFlexible() = 0;
  // True when the cell has both a fixed width and a fixed height (packed).
  virtual bool GetFixedSize(KL_INT32* width, KL_INT32* height) = 0;
  // Raises the two widths, which the caller sets to 0 first.
  virtual bool Measure(KL_FLOAT* minimum, KL_FLOAT* preferred) = 0;
  virtual KL_INT32 GetRowSpan() = 0;
  // −1 means to the end of the row.
  virtual KL_INT32 GetColSpan() = 0;
  // Lays the content out at the point and width; returns its height.
  virtual KL_FLOAT LayoutAt(const CKL_PointF& point, KL_FLOAT width) = 0;
  // Receives the final rectangle.
  virtual void Place(const CKL_RectF& rect) = 0;
};

struct KL_TableCellEntry {
  KL_INT32 column_start;
  KL_INT32 row_span;  // 0 for a continuation
  KL_INT32 col_span;  // 0 for a continuation; −1 = to the end of the row
  KL_FLOAT x;
  KL_FLOAT y;
  KL_FLOAT width;
  KL_FLOAT height;
  IKL_TableCell* cell;  // not owned; null for a placeholder or continuation
};

class CKL_TableColumn {
 public:
  void SetWidth(KL_INT32 packed) { width_ = packed; }
  void GetWidth(KL_INT32* packed) const { *packed = width_; }
  KL_INT32 Width() const { return width_; }

 private:
  KL_INT32 width_ = 0;
};

class CKL_TableRow {
 public:
  CKL_TableRow() : entries_(sizeof(KL_TableCellEntry)) {}

  // Appends an entry for the cell; returns the new entry count, or −1 when
  // memory runs out.
  KL_INT32 AddCell(IKL_TableCell* cell);
  IKL_TableCell* GetCell(KL_INT32 index) const;
  KL_INT32 CountCells() const { return entries_.GetSize(); }
  KL_INT32 GetRowSpan(KL_INT32 index) const;
  KL_INT32 GetColSpan(KL_INT32 index) const;
  void SetCellRect(KL_INT32 index, const CKL_RectF& rect);
  CKL_RectF GetCellRect(KL_INT32 index) const;

  // Null outside the entries. Borrowed until the row next changes size.
  KL_TableCellEntry* Entry(KL_INT32 index) const;
  // Opens count zero entries at index; null when memory runs out.
  KL_TableCellEntry* InsertEntries(KL_INT32 index, KL_INT32 count);
  void Clear();

 private:
  KL_INT32 next_column_ = 0;
  CKL_BasicArray entries_;
};

class CKL_TableGrid {
 public:
  CKL_TableGrid(const CKL_TableGrid&) = delete;
  CKL_TableGrid& operator=(const CKL_TableGrid&) = delete;

  void Release() { delete this; }
  // Null when memory runs out.
  CKL_TableColumn* AddColumn();
  CKL_TableColumn* GetColumn(KL_INT32 index) const;
  KL_INT32 CountColumns() const;
  CKL_TableRow* AddRow();
  CKL_TableRow* GetRow(KL_INT32 index) const;
  KL_INT32 CountRows() const;
  // Makes every row hold one entry per column. With the flag set a row span
  // that meets a column-spanning entry leaves that row unchanged (it does
  // without the flag too). When memory runs out the grid is left empty.
  void Normalize(bool flag);
  // Null when either index is out of range or the entry is a placeholder.
  IKL_TableCell* GetCell(KL_INT32 row, KL_INT32 column) const;

 private:
  friend CKL_TableGrid* KL_CreateTableGrid();
  CKL_TableGrid();
  ~CKL_TableGrid();

  bool ExpandColumnSpans(CKL_TableRow* row);
  bool ReserveRowSpans();
  bool PadRows(KL_INT32 width);
  void TakeOverToRowEnd(CKL_TableRow* row);
  void Clear();

  CKL_BlockArray* rows_ = nullptr;
  CKL_BlockArray* columns_ = nullptr;
};

CKL_TableGrid* KL_CreateTableGrid();

#endif  // XFA_FOUNDATION_LAYOUT_CKL_TABLEGRID_H_
