#include "app/core/layout/creader_pagelayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/core/layout/creader_compactdocsource.h"
#include "app/core/layout/creader_compactdocview.h"
#include "app/core/layout/creader_compactviewlistener.h"
#include "base/ckl_matrix.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/interactive/cpdf_dest.h"
#include "pdf/page/cpdf_page.h"

namespace creader_pagelayout {

// Layout values past 2^31 pixels give empty rectangles instead of wrapping.
constexpr double kLimit = 2147483648.0;

// Truncation toward zero, kept within int64 (NaN reads 0).
int64_t Trunc(double value) {
  if (!(value == value)) return 0;
  if (value > 4e18) return int64_t{4000000000000000000};
  if (value < -4e18) return -int64_t{4000000000000000000};
  return static_cast<int64_t>(value);
}

int32_t ToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Clamps s into [lo, extent - view]; 0 when the view holds the extent.
int64_t ClampRange(int64_t s, int64_t lo, int64_t extent, int64_t view) {
  if (view >= extent) return 0;
  if (s < lo) return lo;
  if (s > extent - view) return extent - view;
  return s;
}

bool IsFacing(int32_t mode) { return mode == kDisplayFacing || mode == kDisplayContinuousFacing; }

}  // namespace creader_pagelayout

using creader_pagelayout::ToInt32;
using creader_pagelayout::Trunc;

CReader_PageLayout::CReader_PageLayout(CReader_CompactDocView* engine) : engine_(engine) {
  pageCount_ = engine_->CountPages();
}

CReader_PageLayout::~CReader_PageLayout() = default;

CReader_CompactViewParams& CReader_PageLayout::P() const { return engine_->Params(); }

bool CReader_PageLayout::Continuous() const {
  return P().displayMode == kDisplayContinuous || P().displayMode == kDisplayContinuousFacing;
}

int32_t CReader_PageLayout::W() const { return engine_->ViewWidth(); }
int32_t CReader_PageLayout::H() const { return engine_->ViewHeight(); }

int32_t CReader_PageLayout::PageWidth(int32_t index) const {
  CReader_CompactPage* page = engine_->GetPage(index);
  return page ? page->DisplayWidth() : 0;
}

int32_t CReader_PageLayout::PageHeight(int32_t index) const {
  CReader_CompactPage* page = engine_->GetPage(index);
  return page ? page->DisplayHeight() : 0;
}

int32_t CReader_PageLayout::RowOf(int32_t index) const {
  return index >= 0 && index < static_cast<int32_t>(pageRows_.size()) ? pageRows_[index] : 0;
}

int32_t CReader_PageLayout::ColumnOf(int32_t index) const {
  return index >= 0 && index < static_cast<int32_t>(pageColumns_.size()) ? pageColumns_[index] : 0;
}

int32_t CReader_PageLayout::CurrentRow() const { return RowOf(current_); }

void CReader_PageLayout::EnsureGrid() {
  // Operations may come before the first relayout or after a page-count
  // change; they work on a grid of the current pages.
  if (rows_ == 0 || rebuild_ || static_cast<int32_t>(pageRows_.size()) != pageCount_) {
    UpdateGrid();
    UpdateContentSize();
  }
}

void CReader_PageLayout::UpdateGrid() {
  const int32_t n = pageCount_;
  const bool facing = P().facing != 0;
  const bool cover = facing && P().coverPage;
  // A document without pages keeps one column, so nothing divides by zero.
  const int32_t columns = std::max(1, facing ? std::min(n, P().columns) : 1);
  int32_t rows = n / columns;
  if (n % columns != 0 || n == 0 || cover) ++rows;
  if (columns == columns_ && rows == rows_ && !rebuild_ &&
      static_cast<int32_t>(pageRows_.size()) == n)
    return;
  columns_ = columns;
  rows_ = rows;
  rebuild_ = false;
  unionEmpty_ = true;
  pageRows_.assign(n, 0);
  pageColumns_.assign(n, 0);
  columnWidths_.assign(columns, 0);
  rowHeights_.assign(rows, 0);
  for (int32_t i = 0; i < n; ++i) {
    int32_t k = P().reverse ? n - 1 - i : i;
    if (cover) k = P().reverse ? n - i : i + 1;
    const int32_t row = std::min(k / columns, rows - 1);
    const int32_t column = k % columns;
    pageRows_[i] = row;
    pageColumns_[i] = column;
    columnWidths_[column] = std::max(columnWidths_[column], PageWidth(i));
    rowHeights_[row] = std::max(rowHeights_[row], PageHeight(i));
  }
  rowTops_.assign(rows + 1, 0);
  for (int32_t r = 0; r < rows; ++r) rowTops_[r + 1] = rowTops_[r] + rowHeights_[r];
}

double CReader_PageLayout::WidenUnion(int32_t index, const CReader_ContentBox& box) {
  const double shift = ColumnSpan(ColumnOf(index)) + HGaps(ColumnOf(index) + 1);
  if (unionEmpty_) {
    unionLeft_ = box.left + shift;
    unionRight_ = box.right + shift;
    unionEmpty_ = false;
  } else {
    unionLeft_ = std::min(unionLeft_, box.left + shift);
    unionRight_ = std::max(unionRight_, box.right + shift);
  }
  return W() / (unionRight_ - unionLeft_ + 1);
}

double CReader_PageLayout::ColumnSpan(int32_t k) const {
  if (k <= 0 || pageCount_ == 0) return 0;
  k = std::min(k, columns_);
  const int32_t mode = P().displayMode;
  double span = 0;
  if (mode == kDisplaySinglePage) return PageWidth(current_);
  const int32_t row = CurrentRow();
  if (mode == kDisplayFacing && (!P().coverPage || (row != 0 && row != rows_ - 1))) {
    // The widths of the current row's first k pages in index order.
    std::vector<int32_t> pages;
    for (int32_t slot = row * columns_; slot < (row + 1) * columns_; ++slot) {
      int32_t index = P().reverse ? pageCount_ - 1 - slot : slot;
      if (P().coverPage) index = P().reverse ? pageCount_ - slot : slot - 1;
      if (index >= 0 && index < pageCount_) pages.push_back(index);
    }
    std::sort(pages.begin(), pages.end());
    for (int32_t j = 0; j < k && j < static_cast<int32_t>(pages.size()); ++j)
      span += PageWidth(pages[j]);
    return span;
  }
  for (int32_t c = 0; c < k; ++c) span += columnWidths_[c];
  return span;
}

int32_t CReader_PageLayout::HGaps(int32_t k) const { return k < 2 ? 0 : (k - 1) * P().hGap; }

int32_t CReader_PageLayout::VGaps(int32_t k) const { return (k - 1) * P().vGap; }

int32_t CReader_PageLayout::Slack() const {
  const double z = P().zoom;
  const int64_t e = 2 * (int64_t{P().marginY} + P().vGap);
  double d;
  if (Continuous())
    d = static_cast<double>(rowTops_.empty() ? 0 : rowTops_[rows_]) * z + VGaps(rows_);
  else
    d = (rowHeights_.empty() ? 0 : rowHeights_[CurrentRow()]) * z;
  const int64_t td = Trunc(d);
  return ToInt32(e + td < H() ? H() - td : e);
}

int32_t CReader_PageLayout::LeftPadding() const {
  const int64_t d = Trunc(HGaps(columns_) + ColumnSpan(columns_) * P().zoom);
  const int64_t e = int64_t{P().marginX} + P().hGap;
  return ToInt32(d + 2 * e < W() ? (W() - d) / 2 : e);
}

double CReader_PageLayout::VerticalSpace(int32_t r) const {
  if (!Continuous()) return static_cast<double>(r) * Slack();
  double space = VGaps(r) + 2.0 * P().vGap + P().marginY;
  if (r == rows_) space += P().marginY;
  return space;
}

int64_t CReader_PageLayout::RowStart(int32_t r) const {
  r = std::clamp(r, 0, rows_);
  return Trunc(VerticalSpace(r) +
               static_cast<double>(rowTops_.empty() ? 0 : rowTops_[r]) * P().zoom);
}

double CReader_PageLayout::TallestRow() const {
  if (rowHeights_.empty()) return 0;
  if (!Continuous()) return rowHeights_[CurrentRow()];
  return *std::max_element(rowHeights_.begin(), rowHeights_.end());
}

void CReader_PageLayout::UpdateContentSize() {
  contentHeight_ = ToInt32(RowStart(rows_));
  contentWidth_ = ToInt32(
      Trunc(HGaps(columns_) + 2.0 * (P().marginX + P().hGap) + ColumnSpan(columns_) * P().zoom));
}

bool CReader_PageLayout::PageOrigin(int32_t index, int64_t& left, int64_t& top) const {
  if (index < 0 || index >= pageCount_ || rowHeights_.empty()) return false;
  const double z = P().zoom;
  const int32_t r = RowOf(index), c = ColumnOf(index);
  const int64_t page_h = Trunc(PageHeight(index) * z);
  const int64_t row_h = Trunc(rowHeights_[r] * z);
  const int64_t row_offset = page_h < row_h ? (row_h - page_h) / 2 : 0;
  const int64_t f = Trunc(PageWidth(index) * z);
  const int64_t g = Continuous() ? Trunc(columnWidths_[c] * z) : f;
  int64_t column_offset = columns_ > 1 ? (c % 2 == 1 ? 0 : g - f) : (g - f) / 2;
  column_offset = std::max<int64_t>(column_offset, 0);
  if (Continuous()) {
    const double sum = static_cast<double>(rowTops_[r]) * z + static_cast<double>(r) * P().vGap +
                       row_offset + TopPadding();
    top = sum > creader_pagelayout::kLimit ? 0 : Trunc(sum);
  } else {
    top = RowStart(r) + row_offset + TopPadding();
  }
  left = Trunc(ColumnSpan(c) * z + HGaps(c + 1) + column_offset + LeftPadding());
  return true;
}

KL_RECT CReader_PageLayout::GetPageRect(int32_t index) {
  EnsureGrid();
  int64_t left = 0, top = 0;
  if (!PageOrigin(index, left, top)) return {};
  const double z = P().zoom;
  const double l = static_cast<double>(left - scrollX_);
  const double t = static_cast<double>(top - scrollY_);
  const double r = l + PageWidth(index) * z;
  const double b = t + PageHeight(index) * z;
  for (double value : {l, t, r, b})
    if (std::fabs(value) > creader_pagelayout::kLimit) return {};
  KL_RECT rect;
  rect.left = ToInt32(Trunc(l));
  rect.top = ToInt32(Trunc(t));
  rect.right = ToInt32(Trunc(r));
  rect.bottom = ToInt32(Trunc(b));
  return rect;
}

KL_RECT CReader_PageLayout::GetCellRect(int32_t index) {
  EnsureGrid();
  if (index < 0 || index >= pageCount_ || rowHeights_.empty()) return {};
  const double z = P().zoom;
  const int32_t r = RowOf(index), c = ColumnOf(index);
  const int32_t left_padding = LeftPadding(), top_padding = TopPadding();
  const int32_t gh = P().hGap, gv = P().vGap;
  const double column_start = ColumnSpan(c) * z + HGaps(c + 1) + left_padding;
  double x = column_start - (c == 0 ? left_padding : gh / 2);
  double width = columnWidths_[c] * z;
  if (columns_ == 1)
    width += 2.0 * left_padding;
  else if (c == 0 || c == columns_ - 1)
    width += left_padding + gh / 2;
  else
    width += gh;
  double y, height;
  if (Continuous()) {
    y = static_cast<double>(rowTops_[r]) * z + static_cast<double>(r) * gv + top_padding -
        (r == 0 ? top_padding : gv / 2);
    height = rowHeights_[r] * z + gv;
    if (r == 0) height += top_padding - gv / 2;
    if (r == rows_ - 1) height += top_padding - gv / 2;
  } else {
    y = static_cast<double>(RowStart(r));
    height = rowHeights_[r] * z + 2.0 * top_padding;
  }
  x -= scrollX_;
  y -= scrollY_;
  for (double value : {x, y, x + width, y + height})
    if (std::fabs(value) > creader_pagelayout::kLimit) return {};
  KL_RECT rect;
  rect.left = ToInt32(Trunc(x));
  rect.top = ToInt32(Trunc(y));
  rect.right = ToInt32(Trunc(x + width));
  rect.bottom = ToInt32(Trunc(y + height));
  return rect;
}

double CReader_PageLayout::RowBandTop(int32_t r) const {
  if (Continuous())
    return static_cast<double>(rowTops_[r]) * P().zoom + static_cast<double>(r) * P().vGap +
           TopPadding();
  return static_cast<double>(RowStart(r) + TopPadding());
}

void CReader_PageLayout::GetPagesNear(int32_t top, int32_t bottom, int32_t page_count,
                                      int32_t& first, int32_t& last) {
  EnsureGrid();
  first = 0;
  last = page_count - 1;
  if (page_count <= 0 || page_count != pageCount_ || rows_ <= 0 || rowHeights_.empty() ||
      static_cast<int32_t>(rowTops_.size()) != rows_ + 1 ||
      static_cast<int32_t>(pageRows_.size()) != pageCount_)
    return;
  // Row bands follow each other only with gaps and slack that are not
  // negative.
  if (P().vGap < 0 || (!Continuous() && Slack() < 0)) return;
  // A page near the integer limits reads as an empty rectangle at the
  // origin, which meets the view: such a layout answers every page.
  const double scroll = scrollY_;
  const double end = RowBandTop(rows_) - scroll;
  double widths = 0;
  for (int32_t width : columnWidths_) widths += width;
  const double wide =
      2.0 * widths * P().zoom + std::fabs(static_cast<double>(HGaps(columns_ + 1))) +
      std::fabs(static_cast<double>(LeftPadding())) + std::fabs(static_cast<double>(scrollX_));
  constexpr double kFar = creader_pagelayout::kLimit / 4;
  if (!(std::fabs(end) < kFar) || !(std::fabs(RowBandTop(0) - scroll) < kFar) || !(wide < kFar))
    return;
  // A page of row r lies within [band top of r, band top of r + 1] but for
  // the rounding of its position and size; the slack covers that and the
  // frame drawn around a page.
  constexpr double kSlack = 8;
  // The first row whose band reaches below `top`, the last whose band
  // begins above `bottom`.
  int32_t lo = 0, hi = rows_;
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (RowBandTop(mid + 1) - scroll + kSlack <= top)
      lo = mid + 1;
    else
      hi = mid;
  }
  const int32_t first_row = lo;
  lo = first_row;
  hi = rows_;
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (RowBandTop(mid) - scroll - kSlack < bottom)
      lo = mid + 1;
    else
      hi = mid;
  }
  const int32_t last_row = lo - 1;
  if (last_row < first_row) {
    first = 0;
    last = -1;
    return;
  }
  // Rows follow the page order, forwards or backwards.
  const bool backwards = pageRows_.front() > pageRows_.back();
  auto before_row = [&](int32_t row) {
    // The first index whose row is at or past `row` in reading order.
    return static_cast<int32_t>(
        backwards ? std::partition_point(pageRows_.begin(), pageRows_.end(),
                                         [row](int32_t r) { return r > row; }) -
                        pageRows_.begin()
                  : std::partition_point(pageRows_.begin(), pageRows_.end(), [row](int32_t r) {
                      return r < row;
                    }) - pageRows_.begin());
  };
  if (backwards) {
    first = before_row(last_row);
    last = before_row(first_row - 1) - 1;
  } else {
    first = before_row(first_row);
    last = before_row(last_row + 1) - 1;
  }
}

bool CReader_PageLayout::IsCurrentCandidate(int32_t index) {
  EnsureGrid();
  int64_t left = 0, top = 0;
  if (!PageOrigin(index, left, top)) return false;
  const double z = P().zoom;
  const int32_t r = RowOf(index), c = ColumnOf(index);
  // The page's row band and column in layout pixels.
  const int64_t row_top = Continuous() ? Trunc(static_cast<double>(rowTops_[r]) * z +
                                               static_cast<double>(r) * P().vGap + TopPadding())
                                       : RowStart(r) + TopPadding();
  const int64_t row_h = Trunc(rowHeights_[r] * z);
  const int64_t column_left = Trunc(ColumnSpan(c) * z + HGaps(c + 1) + LeftPadding());
  const int64_t column_w = Trunc(columnWidths_[c] * z);
  const int64_t cx = int64_t{scrollX_} + W() / 2, cy = int64_t{scrollY_} + H() / 2;
  const bool in_row = row_top < cy && cy <= row_top + row_h;
  const bool in_column = column_left < cx && cx <= column_left + column_w;
  if (in_row && in_column) return true;
  if (row_top >= scrollY_ && row_top + row_h <= int64_t{scrollY_} + H() && in_column) return true;
  if (!creader_pagelayout::IsFacing(P().displayMode)) return false;
  if (!(row_top < cy && cy < row_top + row_h)) return false;
  const int64_t right = column_left + column_w;
  if (right < cx && right > scrollX_) return true;
  if (index == 0 && P().coverPage) return true;
  return index == pageCount_ - 1 && right < int64_t{scrollX_} + W();
}

double CReader_PageLayout::FitFactor(double a, double b) const {
  const double across = std::max(W() - 2.0 * P().hGap - P().fitColumnGap * (columns_ - 1.0), 0.0);
  const double down = std::max(H() - 2.0 * P().vGap, 0.0);
  // An extent of 0 (a page that measures 0 x 0) keeps the current factor.
  double factor = std::numeric_limits<double>::infinity();
  if (a > 0) factor = std::min(factor, across / a);
  if (b > 0) factor = std::min(factor, down / b);
  return std::isinf(factor) ? P().zoom : factor;
}

double CReader_PageLayout::FitVisibleFactor() {
  const int32_t mode = P().displayMode;
  if (creader_pagelayout::IsFacing(mode)) return P().zoom;
  CReader_ContentBox box;
  if (mode == kDisplaySinglePage)
    return engine_->GetPageContentBox(current_, box) ? W() / (box.Width() + 1) : 1.0;
  double factor = P().zoom;
  for (int32_t i = 0; i < pageCount_; ++i) {
    CReader_CompactPage* page = engine_->GetPage(i);
    if (!page || !page->IsVisible() || !engine_->GetPageContentBox(i, box)) continue;
    factor = WidenUnion(i, box);
  }
  return factor;
}

void CReader_PageLayout::SetZoom(int32_t mode, double factor, double fit_height, double fit_width,
                                 bool compute_fit_visible) {
  EnsureGrid();
  if (!(factor == factor)) factor = P().zoom;
  if (mode == kZoomCustom) factor = std::clamp(factor, P().minZoom, P().maxZoom);
  P().zoomMode = mode;
  double zoom = P().zoom;
  switch (mode) {
    case kZoomCustom:
      zoom = std::clamp(factor, P().minZoom, P().maxZoom);
      break;
    case kZoomActualSize:
      zoom = 1.0;
      break;
    case kZoomFitPage:
      zoom = FitFactor(ColumnSpan(columns_), TallestRow());
      break;
    case kZoomFitWidth:
      zoom = FitFactor(ColumnSpan(columns_), 0);
      break;
    case kZoomFitHeight:
      zoom = FitFactor(0, TallestRow());
      break;
    case kZoomFitRect:
      if (fit_width >= 0 || fit_height >= 0) zoom = FitFactor(fit_width, fit_height);
      break;
    case kZoomFitVisible:
      zoom = compute_fit_visible ? FitVisibleFactor() : factor;
      break;
    default:
      break;
  }
  ApplyFactor(zoom);
}

void CReader_PageLayout::ApplyFactor(double factor) {
  if (!(factor > 0) || std::isinf(factor)) factor = P().zoom;
  const double old = P().zoom;
  P().zoom = factor;
  UpdateContentSize();
  if (old != factor && old > 0 && !rowTops_.empty()) {
    const int32_t r = RowOf(firstVisible_), c = ColumnOf(firstVisible_);
    if (scrollY_ > P().vGap) {
      const double above = static_cast<double>(r) * P().vGap + P().vGap;
      const double m = std::max(scrollY_ - old * static_cast<double>(rowTops_[r]) - above, 0.0);
      scrollY_ = ToInt32(Trunc(above + factor * (static_cast<double>(rowTops_[r]) + m / old)));
    }
    if (scrollX_ > P().hGap) {
      const double above = static_cast<double>(c) * P().hGap + P().hGap;
      const double span = ColumnSpan(c);
      const double m = std::max(scrollX_ - old * span - above, 0.0);
      scrollX_ = ToInt32(Trunc(above + factor * (span + m / old)));
    }
  }
  ClampScroll();
  engine_->InvalidateFully();
}

void CReader_PageLayout::ClampScroll() {
  scrollX_ = ToInt32(creader_pagelayout::ClampRange(scrollX_, 0, contentWidth_, W()));
  if (Continuous()) {
    scrollY_ = ToInt32(creader_pagelayout::ClampRange(scrollY_, 0, contentHeight_, H()));
  } else {
    const int32_t r = CurrentRow();
    scrollY_ = ToInt32(creader_pagelayout::ClampRange(scrollY_, RowStart(r), RowStart(r + 1), H()));
  }
  SaveScroll();
}

void CReader_PageLayout::SaveScroll() {
  position_.savedScrollX = static_cast<float>(scrollX_);
  position_.savedScrollY = static_cast<float>(scrollY_);
}

void CReader_PageLayout::SetPageDisplayMode(int32_t mode, int32_t columns) {
  if (mode == kDisplayFacing && columns == 1) mode = kDisplaySinglePage;
  if (mode == kDisplayContinuousFacing && columns == 1) mode = kDisplayContinuous;
  P().columns = columns;
  if (mode < kDisplaySinglePage || mode > kDisplayContinuousFacing) return;
  if (pageCount_ > 1) {
    P().displayMode = mode;
    P().facing = creader_pagelayout::IsFacing(mode) ? 1 : 0;
    if (P().facing && P().zoomMode == kZoomFitVisible) P().zoomMode = kZoomActualSize;
  } else {
    P().displayMode = kDisplaySinglePage;
    P().facing = 0;
  }
  rebuild_ = true;
}

void CReader_PageLayout::Relayout() {
  pageCount_ = engine_->CountPages();
  current_ = pageCount_ > 0 ? std::clamp(position_.page, 0, pageCount_ - 1) : 0;
  UpdateGrid();
  P().zoom = std::clamp(P().zoom == P().zoom ? P().zoom : 1.0, 0.08, 64.0);
  UpdateContentSize();
  int64_t left = 0, top = 0;
  PageOrigin(current_, left, top);
  const double z = P().zoom;
  if (position_.explicitPosition) {
    scrollX_ = ToInt32(Trunc(static_cast<double>(left) + position_.x * z));
    scrollY_ = ToInt32(Trunc(static_cast<double>(top) + std::max(position_.y, 0.0f) * z));
  } else if (position_.positioned) {
    scrollX_ = ToInt32(Trunc(position_.savedScrollX));
    scrollY_ = ToInt32(Trunc(position_.savedScrollY));
  } else {
    scrollX_ = (left - P().hGap > P().hGap || columns_ > 1) ? ToInt32(left - P().hGap) : 0;
    scrollY_ = rows_ > 1 ? ToInt32(top - P().vGap) : 0;
  }
  position_.positioned = 1;
  position_.explicitPosition = 0;
  firstVisible_ = current_;
  engine_->SetCurrentPageIndex(current_);
  SetZoom(P().zoomMode, P().zoom, position_.height, position_.width, true);
  ready_ = true;
}

void CReader_PageLayout::GoToPage(int32_t index, bool fit_visible) {
  position_.page = index;
  position_.x = position_.y = 0;
  position_.width = position_.height = -1;
  position_.zoom = 1.0f;
  position_.explicitPosition = position_.positioned = 0;
  Relayout();
  if (fit_visible) FitVisibleAdjust(current_, true);
}

bool CReader_PageLayout::MapToPage(int32_t page, float& x, float& y) const {
  CReader_CompactDocSource* source = engine_->Source();
  if (source && source->IsDynamicXFA()) return true;
  CPDF_Page* pdf_page = source ? source->GetPDFPage(page) : nullptr;
  if (!pdf_page) return false;
  CKL_Matrix matrix;
  pdf_page->PageToDeviceMatrix(matrix, 0, 0, PageWidth(page), PageHeight(page), P().rotation);
  matrix.TransformPoint(x, y);
  return true;
}

void CReader_PageLayout::GoToPositionImpl(int32_t page, float x, float y, bool adjust) {
  if (!MapToPage(page, x, y)) return;
  position_.page = page;
  position_.x = x;
  position_.y = y;
  position_.explicitPosition = position_.positioned = 1;
  Relayout();
  if (adjust) FitVisibleAdjust(current_, true);
}

void CReader_PageLayout::GoToPosition(int32_t page, float x, float y) {
  GoToPositionImpl(page, x, y, true);
}

void CReader_PageLayout::GoToDest(const CPDF_Dest& dest) {
  CReader_CompactDocSource* source = engine_->Source();
  const CPDF_Array* array = dest.GetObject() ? dest.GetObject()->AsArray() : nullptr;
  int32_t page = source ? dest.GetPageIndex(source->GetPDFDocument()) : 0;
  if (page < 0) page = 0;
  CPDF_Page* pdf_page = source ? source->GetPDFPage(page) : nullptr;
  const bool xfa = source && source->IsDynamicXFA();
  if (!pdf_page && !xfa) return;
  // A missing or null parameter reads as absent.
  auto present = [&](int32_t i) {
    const CPDF_Object* value = array ? array->GetValue(i + 2) : nullptr;
    return value && !value->IsNull();
  };
  auto param = [&](int32_t i) { return present(i) ? dest.GetParam(i) : 0.0f; };
  float x_max = 0, y_max = 0;
  if (pdf_page) {
    const CKL_FloatRect& box = pdf_page->GetPageBox();
    x_max = box.left + pdf_page->GetPageWidth();
    y_max = box.bottom + pdf_page->GetPageHeight();
  }
  auto limit = [](float value, float bound) { return bound < std::fabs(value) ? bound : value; };
  CReader_PagePosition record;
  record.page = page;
  record.zoom = 1.0f;
  record.zoomMode = P().zoomMode;
  float zoom = static_cast<float>(P().zoom);
  double fit_factor = 0;
  switch (dest.GetZoomMode()) {
    case 1: {  // XYZ
      float left = limit(param(0), x_max);
      float top = present(1) ? limit(param(1), y_max) : static_cast<float>(PageHeight(page));
      if (!present(1)) top = limit(top, y_max);
      if (!MapToPage(page, left, top)) return;
      record.x = std::trunc(left);
      record.y = std::trunc(top);
      const float factor = param(2);
      if (factor == 1.0f) {
        record.zoomMode = kZoomActualSize;
      } else if (factor != 0.0f) {
        record.zoomMode = kZoomCustom;
        zoom = factor;
      }
      break;
    }
    case 2:  // Fit
      record.y = 0;
      record.zoomMode = kZoomFitPage;
      break;
    case 3:    // FitH
    case 7: {  // FitBH
      float x = 0, top = present(0) ? limit(param(0), y_max) : y_max;
      if (!MapToPage(page, x, top)) return;
      record.y = top;
      record.zoomMode = dest.GetZoomMode() == 3 ? kZoomFitWidth : kZoomFitVisible;
      break;
    }
    case 4: {  // FitV
      float left = limit(param(0), x_max), y = 0;
      if (!MapToPage(page, left, y)) return;
      record.x = left;
      record.zoomMode = kZoomFitHeight;
      break;
    }
    case 5: {  // FitR
      float left = std::trunc(param(0)), bottom = std::trunc(param(1));
      float right = std::trunc(param(2)), top = std::trunc(param(3));
      if (top < bottom) std::swap(top, bottom);
      if (!MapToPage(page, left, top) || !MapToPage(page, right, bottom)) return;
      record.x = std::min(left, right);
      record.y = std::min(top, bottom);
      record.width = std::fabs(right - left);
      record.height = std::fabs(bottom - top);
      record.zoomMode = kZoomFitRect;
      // The rectangle's corner is placed at the factor it is shown at:
      // scaling a position taken at the old factor would also scale the
      // margin that centres a page narrower than the view, and put the
      // rectangle off to the side.
      fit_factor = FitFactor(record.width, record.height);
      break;
    }
    default:  // FitB, FitBV and unknown kinds leave the view alone.
      return;
  }
  record.explicitPosition = record.positioned = 1;
  position_ = record;
  P().zoomMode = record.zoomMode;
  P().zoom = fit_factor > 0 ? fit_factor : zoom;
  Relayout();
}

void CReader_PageLayout::SetRotation(int32_t rotation) {
  P().rotation = ((rotation % 4) + 4) % 4;
  rebuild_ = true;
}

void CReader_PageLayout::SetReverseView(bool on) {
  P().reverse = on ? 1 : 0;
  rebuild_ = true;
}

void CReader_PageLayout::OnViewSizeChanged(int32_t, int32_t) {
  if (ready_) SetZoom(P().zoomMode, P().zoom, -1, -1, true);
}

void CReader_PageLayout::OnPageCountChanged() {
  pageCount_ = engine_->CountPages();
  pageRows_.assign(pageCount_, 0);
  pageColumns_.assign(pageCount_, 0);
  rebuild_ = true;
}

void CReader_PageLayout::HorizontalScroll(int64_t x) {
  const int32_t old = scrollX_;
  scrollX_ = ToInt32(creader_pagelayout::ClampRange(x, 0, contentWidth_, W()));
  SaveScroll();
  engine_->NotifyScrolled(scrollX_ - old, 0);
}

int32_t CReader_PageLayout::FirstPageOfRow(int32_t row) const {
  for (int32_t i = 0; i < static_cast<int32_t>(pageRows_.size()); ++i)
    if (pageRows_[i] == row) return i;
  return current_;
}

int32_t CReader_PageLayout::RowAt(int64_t y) const {
  for (int32_t r = 0; r < rows_; ++r)
    if (RowStart(r) <= y && y < RowStart(r + 1)) return r;
  return -1;
}

void CReader_PageLayout::VerticalScroll(int64_t y, bool page_steps, bool keep_page) {
  const int32_t old = scrollY_;
  if (Continuous()) {
    scrollY_ = ToInt32(creader_pagelayout::ClampRange(y, 0, contentHeight_, H()));
    SaveScroll();
    engine_->NotifyScrolled(0, scrollY_ - old);
    return;
  }
  const int32_t row = CurrentRow();
  const int64_t band_start = RowStart(row), band_end = RowStart(row + 1);
  const int64_t slack = Slack();
  int32_t new_row = row;
  int64_t target = y;
  if (keep_page) {
    target = creader_pagelayout::ClampRange(y, band_start, band_end, H());
  } else if (int32_t other = RowAt(y); other >= 0 && other != row) {
    new_row = other;
    target = y > old ? RowStart(other) : RowStart(other + 1) - H();
  } else if (y + H() > band_end && contentHeight_ > H()) {
    target = band_end - H();
    if (page_steps && static_cast<int64_t>(old) + H() >= band_end - slack && row + 1 < rows_) {
      new_row = row + 1;
      target = RowStart(new_row);
    }
  } else if (y < band_start) {
    target = band_start;
    if (page_steps && old <= band_start + slack && row > 0) {
      new_row = row - 1;
      target = band_start - H();
    }
  }
  new_row = std::min(new_row, rows_ - 1);
  if (new_row != row) {
    current_ = FirstPageOfRow(new_row);
    firstVisible_ = current_;
    engine_->SetCurrentPageIndex(current_);
    scrollY_ = ToInt32(target);
    // A fit-rectangle zoom keeps its factor.
    SetZoom(P().zoomMode, P().zoom, -1, -1, true);
    if (CReader_CompactViewListener* listener = engine_->Listener())
      listener->OnPageFlipped(current_);
    return;
  }
  scrollY_ = ToInt32(creader_pagelayout::ClampRange(target, 0, contentHeight_, H()));
  SaveScroll();
  engine_->NotifyScrolled(0, scrollY_ - old);
}

void CReader_PageLayout::ScrollToX(int32_t x) {
  EnsureGrid();
  if (x < 0) return;
  HorizontalScroll(x);
}

void CReader_PageLayout::ScrollToY(int32_t y, bool page_steps, bool keep_page) {
  EnsureGrid();
  if (y < 0) return;
  VerticalScroll(y, page_steps, keep_page);
}

void CReader_PageLayout::ScrollBy(int32_t dx, int32_t dy, bool keep_page) {
  EnsureGrid();
  HorizontalScroll(int64_t{scrollX_} + dx);
  VerticalScroll(int64_t{scrollY_} + dy, true, keep_page);
}

void CReader_PageLayout::FitVisibleAdjust(int32_t page, bool recompute) {
  EnsureGrid();
  if (P().zoomMode != kZoomFitVisible) return;
  CReader_CompactViewListener* listener = engine_->Listener();
  CReader_ContentBox box;
  if (P().displayMode == kDisplayContinuous) {
    if (recompute && engine_->GetPageContentBox(page, box)) {
      const double factor = WidenUnion(page, box);
      if (factor < P().zoom) {
        SetZoom(kZoomFitVisible, factor, -1, -1, false);
        if (listener) listener->OnViewAdjusted(page);
      }
    }
    if (!unionEmpty_) {
      const int64_t x = Trunc(LeftPadding() + unionLeft_ * P().zoom);
      if (x != scrollX_) {
        HorizontalScroll(x);
        if (listener) listener->OnViewAdjusted(page);
      }
    }
    return;
  }
  if (P().displayMode == kDisplaySinglePage && engine_->GetPageContentBox(page, box)) {
    GoToPositionImpl(page, box.pageX, box.pageY, false);
    ClampScroll();
    engine_->InvalidateFully();
    if (listener) listener->OnViewAdjusted(page);
  }
}

void CReader_PageLayout::RefitVisible(int32_t page) { FitVisibleAdjust(page, true); }

int32_t CReader_PageLayout::GetPageAtOffset(int32_t y) {
  EnsureGrid();
  if (Continuous()) return 0;
  const int32_t row = RowAt(y);
  return row >= 0 && row != CurrentRow() ? FirstPageOfRow(row) : current_;
}

CReader_CompactViewState* CReader_PageLayout::SaveViewState() {
  auto* state = new CReader_CompactViewState;
  state->params = P();
  state->position = position_;
  return state;
}

void CReader_PageLayout::FreeViewState(CReader_CompactViewState* state) { delete state; }

bool CReader_PageLayout::CompareViewStates(const CReader_CompactViewState* a,
                                           const CReader_CompactViewState* b) {
  if (!a || !b) return a == b;
  const CReader_CompactViewParams &p = a->params, &q = b->params;
  return p.rotation == q.rotation && p.zoomMode == q.zoomMode && p.displayMode == q.displayMode &&
         p.columns == q.columns && p.hGap == q.hGap && p.vGap == q.vGap && p.facing == q.facing &&
         p.reverse == q.reverse && p.zoom == q.zoom &&
         a->position.savedScrollX == b->position.savedScrollX &&
         a->position.savedScrollY == b->position.savedScrollY;
}

void CReader_PageLayout::ClearViewHistory() {
  history_.clear();
  historyIndex_ = 0;
}

void CReader_PageLayout::PushViewHistory() {
  auto snapshot = std::make_unique<CReader_CompactViewState>();
  snapshot->params = P();
  snapshot->position = position_;
  if (!history_.empty() && CompareViewStates(snapshot.get(), history_[historyIndex_].get())) return;
  if (!history_.empty()) history_.resize(historyIndex_ + 1);
  history_.push_back(std::move(snapshot));
  historyIndex_ = static_cast<int32_t>(history_.size()) - 1;
}

void CReader_PageLayout::Restore(const CReader_CompactViewState& state) {
  const int32_t rotation = P().rotation;
  P() = state.params;
  position_ = state.position;
  if (state.params.rotation != rotation) {
    P().rotation = rotation;
    engine_->SetRotation(state.params.rotation);
  }
  rebuild_ = true;
  Relayout();
}

void CReader_PageLayout::GoBack() {
  if (historyIndex_ <= 0) return;
  --historyIndex_;
  const CReader_CompactViewState state = *history_[historyIndex_];
  Restore(state);
}

void CReader_PageLayout::GoForward() {
  if (historyIndex_ >= static_cast<int32_t>(history_.size()) - 1) return;
  ++historyIndex_;
  const CReader_CompactViewState state = *history_[historyIndex_];
  Restore(state);
}

void CReader_PageLayout::RestoreViewState(const CReader_CompactViewState* state) {
  if (!state) {
    Relayout();
    return;
  }
  const CReader_CompactViewState copy = *state;
  Restore(copy);
}
