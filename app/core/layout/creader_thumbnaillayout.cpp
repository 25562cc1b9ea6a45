#include "app/core/layout/creader_thumbnaillayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/core/layout/creader_compactdocview.h"

namespace creader_thumbnaillayout {

int32_t Saturate(double value) {
  if (!(value == value)) return 0;
  return static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

// Clamps s into [0, extent - view] the way the scroll operations do.
int32_t ClampScroll(int64_t s, int64_t extent, int64_t view) {
  s = std::min<int64_t>(s, extent - view);
  return static_cast<int32_t>(std::clamp<int64_t>(s, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace creader_thumbnaillayout

using creader_thumbnaillayout::Saturate;

CReader_ThumbnailLayout::CReader_ThumbnailLayout(CReader_CompactDocView* engine) : engine_(engine) {
  pageCount_ = engine_->CountPages();
}

void CReader_ThumbnailLayout::Relayout() {
  pageCount_ = engine_->CountPages();
  cells_.assign(pageCount_, KL_RECT{});
  selected_ = std::max(selected_, 0);
  const CReader_CompactViewParams& params = engine_->Params();
  const double z = params.zoom;
  // A letter-size sheet at the zoom.
  const int32_t a = Saturate(z * engine_->DpiX() * 8.5 + 0.5);
  const int32_t b = Saturate(z * engine_->DpiY() * 11 + 0.5);
  const bool turned = params.rotation == 1 || params.rotation == 3;
  const int64_t cell_w = turned ? int64_t{b} + 31 : int64_t{a} + 20;
  const int64_t cell_h = turned ? int64_t{a} + 20 : int64_t{b} + 31;
  const int64_t right_limit = int64_t{engine_->ViewWidth()} - 10;
  int64_t x = 10, y = 20, width = 0, height = 0;
  bool row_has_cell = false;
  for (int32_t i = 0; i < pageCount_; ++i) {
    if (row_has_cell && x + cell_w > right_limit) {
      x = 10;
      y += cell_h;
    }
    KL_RECT& cell = cells_[i];
    cell.left = Saturate(static_cast<double>(x));
    cell.top = Saturate(static_cast<double>(y));
    cell.right = Saturate(static_cast<double>(x + cell_w));
    cell.bottom = Saturate(static_cast<double>(y + cell_h));
    width = std::max<int64_t>(width, x + cell_w);
    height = y + cell_h;
    x += cell_w;
    row_has_cell = true;
  }
  contentWidth_ = Saturate(static_cast<double>(width));
  contentHeight_ = Saturate(static_cast<double>(height));
  const int32_t selected = std::min(selected_, pageCount_ - 1);
  int64_t top = selected > 0 ? cells_[selected].top : 0;
  top = std::min<int64_t>(top, int64_t{contentHeight_} - engine_->ViewHeight() + 1);
  scrollY_ = static_cast<int32_t>(std::max<int64_t>(top, 0));
}

KL_RECT CReader_ThumbnailLayout::CellAt(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(cells_.size())) return {};
  return cells_[index];
}

KL_RECT CReader_ThumbnailLayout::GetCellRect(int32_t index) {
  KL_RECT cell = CellAt(index);
  if (index < 0 || index >= static_cast<int32_t>(cells_.size())) return cell;
  // A narrow content scrolls to a negative x, and cells of a huge zoom sit at
  // the int range's edge: the difference is taken wide and saturated.
  cell.left = Saturate(static_cast<double>(cell.left) - scrollX_);
  cell.right = Saturate(static_cast<double>(cell.right) - scrollX_);
  cell.top = Saturate(static_cast<double>(cell.top) - scrollY_);
  cell.bottom = Saturate(static_cast<double>(cell.bottom) - scrollY_);
  return cell;
}

KL_RECT CReader_ThumbnailLayout::GetPageRect(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(cells_.size())) return {};
  const KL_RECT cell = cells_[index];
  const double inner_w = static_cast<double>(cell.right) - cell.left - 20;
  const double inner_h = static_cast<double>(cell.bottom) - cell.top - 31;
  const CReader_CompactViewParams& params = engine_->Params();
  double page_w = 20, page_h = 20;
  if (CReader_CompactPage* page = engine_->GetPage(index)) {
    CReader_PageSize size = page->PointSize();
    const bool turned = params.rotation == 1 || params.rotation == 3;
    page_w = turned ? size.height : size.width;
    page_h = turned ? size.width : size.height;
  }
  const double w = std::round(page_w * params.zoom * engine_->DpiX() / 72);
  const double h = std::round(page_h * params.zoom * engine_->DpiY() / 72);
  // The largest scale that fits the inner box on both axes.
  double t = std::numeric_limits<double>::infinity();
  if (w > 0) t = std::min(t, inner_w / w);
  if (h > 0) t = std::min(t, inner_h / h);
  if (std::isinf(t) || !(t > 0)) t = 0;
  const double fit_w = std::clamp(std::round(w * t), 1.0, std::max(inner_w, 1.0));
  const double fit_h = std::clamp(std::round(h * t), 1.0, std::max(inner_h, 1.0));
  const double left = cell.left + 10.0, top = cell.top + 5.0;
  const double right = left + fit_w, bottom = top + fit_h;
  const double shift_x = std::trunc((cell.right - 10.0 - right - 1) / 2);
  const double shift_y = std::trunc((cell.bottom - 26.0 - bottom - 1) / 2);
  KL_RECT rect;
  rect.left = Saturate(left + shift_x - scrollX_);
  rect.top = Saturate(top + shift_y - scrollY_);
  rect.right = Saturate(right + shift_x - scrollX_);
  rect.bottom = Saturate(bottom + shift_y - scrollY_);
  return rect;
}

void CReader_ThumbnailLayout::SetZoom(int32_t mode, double factor, double, double, bool) {
  if (mode != kZoomCustom || !(factor > 0) || std::isinf(factor)) return;
  engine_->Params().zoom = factor;
  Relayout();
}

void CReader_ThumbnailLayout::GoToPage(int32_t index, bool) {
  selected_ = index;
  Relayout();
  engine_->InvalidateFully();
}

void CReader_ThumbnailLayout::SetRotation(int32_t rotation) {
  engine_->Params().rotation = ((rotation % 4) + 4) % 4;
}

void CReader_ThumbnailLayout::ScrollToX(int32_t x) {
  const int32_t old = scrollX_;
  // Raised to 0 first, then lowered: a narrow content sits at the right edge.
  int64_t position = std::max(x, 0);
  position = std::min<int64_t>(position, int64_t{contentWidth_} - engine_->ViewWidth());
  scrollX_ = static_cast<int32_t>(std::max<int64_t>(position, INT32_MIN));
  engine_->NotifyScrolled(scrollX_ - old, 0);
}

void CReader_ThumbnailLayout::ScrollToY(int32_t y, bool, bool) {
  const int32_t old = scrollY_;
  int64_t position = std::max(y, 0);
  position = std::min<int64_t>(position, int64_t{contentHeight_} - engine_->ViewHeight());
  scrollY_ = static_cast<int32_t>(std::max<int64_t>(position, INT32_MIN));
  engine_->NotifyScrolled(0, scrollY_ - old);
}

void CReader_ThumbnailLayout::ScrollBy(int32_t dx, int32_t dy, bool) {
  const int32_t old_x = scrollX_, old_y = scrollY_;
  scrollX_ = creader_thumbnaillayout::ClampScroll(int64_t{scrollX_} + dx, contentWidth_,
                                                  engine_->ViewWidth());
  scrollY_ = creader_thumbnaillayout::ClampScroll(int64_t{scrollY_} + dy, contentHeight_,
                                                  engine_->ViewHeight());
  engine_->NotifyScrolled(scrollX_ - old_x, scrollY_ - old_y);
}

void CReader_ThumbnailLayout::OnViewSizeChanged(int32_t, int32_t) {
  Relayout();
  engine_->InvalidateFully();
}

void CReader_ThumbnailLayout::OnPageCountChanged() { Relayout(); }
