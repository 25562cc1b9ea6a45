// Fuzz target: a table grid built from the input (rows of cells with spans,
// fixed sizes, widths and heights; column widths; bounds), normalised and
// laid out with cells that answer what the input says.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "xfa/foundation/layout/ckl_tablegrid.h"
#include "xfa/foundation/layout/ckl_tablelayout.h"

namespace {

class TableFuzzInput {
 public:
  TableFuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return pos_ >= size_; }
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  int32_t Int() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
    return static_cast<int32_t>(v);
  }
  float Float() { return static_cast<float>(Byte()) * 4.0f - 8.0f; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

class TableFuzzCell final : public IKL_TableCell {
 public:
  explicit TableFuzzCell(TableFuzzInput& in)
      : minimum_(in.Float()),
        preferred_(in.Float()),
        height_(in.Float()),
        row_span_(static_cast<int8_t>(in.Byte())),
        col_span_((in.Byte() & 1) ? in.Int() : static_cast<int8_t>(in.Byte()) % 6),
        flags_(in.Byte()),
        fixed_width_(in.Int()),
        fixed_height_(in.Int()) {}

  bool IsHeightFlexible() override { return flags_ & 1; }
  bool GetFixedSize(KL_INT32* width, KL_INT32* height) override {
    *width = fixed_width_;
    *height = fixed_height_;
    return flags_ & 2;
  }
  bool Measure(KL_FLOAT* minimum, KL_FLOAT* preferred) override {
    *minimum = std::max(*minimum, minimum_);
    *preferred = std::max(*preferred, preferred_);
    return true;
  }
  KL_INT32 GetRowSpan() override { return row_span_; }
  KL_INT32 GetColSpan() override { return col_span_; }
  KL_FLOAT LayoutAt(const CKL_PointF&, KL_FLOAT) override { return height_; }
  void Place(const CKL_RectF&) override { ++placed_; }

 private:
  KL_FLOAT minimum_;
  KL_FLOAT preferred_;
  KL_FLOAT height_;
  KL_INT32 row_span_;
  KL_INT32 col_span_;
  uint8_t flags_;
  KL_INT32 fixed_width_;
  KL_INT32 fixed_height_;
  int placed_ = 0;
};

}  // namespace

int KL_TableFuzzOne(const uint8_t* data, size_t size) {
  TableFuzzInput in(data, size);
  CKL_TableGrid* grid = KL_CreateTableGrid();
  if (!grid) return 0;
  std::vector<std::unique_ptr<TableFuzzCell>> cells;
  const int columns = in.Byte() % 32;
  for (int c = 0; c < columns; ++c) grid->AddColumn()->SetWidth(in.Int());
  const int rows = in.Byte() % 64;
  for (int r = 0; r < rows && !in.empty(); ++r) {
    CKL_TableRow* row = grid->AddRow();
    const int count = in.Byte() % 16;
    for (int i = 0; i < count && !in.empty(); ++i) {
      cells.push_back(std::make_unique<TableFuzzCell>(in));
      row->AddCell(cells.back().get());
    }
  }
  const KL_INT32 min_width = in.Int();
  const KL_INT32 max_width = in.Int();
  grid->Normalize(true);
  if (CKL_TableLayout* layout = KL_CreateTableLayout(nullptr)) {
    CKL_TableSize result;
    layout->Layout(&result, grid, min_width, 0, max_width, 0, false, false, nullptr);
    layout->Release();
  }
  grid->Release();
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_TableFuzzOne(data, size);
}
#endif
