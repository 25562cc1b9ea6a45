#include "epub/layout/cepub_thumbnailgrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "epub/layout/cepub_layoutengine.h"
#include "epub/layout/cepub_layoutpage.h"

namespace {

constexpr int32_t kMarginX = 10;       // left and right of the picture
constexpr int32_t kMarginTop = 5;      // above the picture
constexpr int32_t kCaptionStrip = 26;  // below it, for the label
constexpr int32_t kFirstCellX = 10;
constexpr int32_t kFirstCellY = 20;
// The size of a page without a page object, or of one that measures
// nothing on an axis (the fit would divide by zero).
constexpr float kNoPagePoints = 20.0f;

int32_t Clamped(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

KL_RECT Shifted(const KL_RECT& r, int32_t sx, int32_t sy) {
  return KL_RECT{Clamped(int64_t{r.left} - sx), Clamped(int64_t{r.top} - sy),
                 Clamped(int64_t{r.right} - sx), Clamped(int64_t{r.bottom} - sy)};
}

}  // namespace

CEPUB_ThumbnailGrid::CEPUB_ThumbnailGrid(CEPUB_LayoutEngine* engine, YDP_HDOC document)
    : params_(engine->Params()),
      pageCount_(engine->GetPageCount()),
      document_(document),
      engine_(engine) {}

int32_t CEPUB_ThumbnailGrid::Nearest(double value) const {
  const double v = value + 0.5;
  if (!(v > std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (!(v < std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v);
}

KL_RECT CEPUB_ThumbnailGrid::GetCellRect(int32_t page) {
  if (page < 0 || page >= static_cast<int32_t>(cells_.size())) return KL_RECT{};
  return Shifted(cells_[page], scrollX_, scrollY_);
}

KL_RECT CEPUB_ThumbnailGrid::GetPageRect(int32_t page) {
  if (page < 0 || page >= static_cast<int32_t>(cells_.size())) return KL_RECT{};
  return Shifted(PictureInCell(page, cells_[page]), scrollX_, scrollY_);
}

KL_RECT CEPUB_ThumbnailGrid::PictureInCell(int32_t page, const KL_RECT& cell) const {
  float w = kNoPagePoints;
  float h = kNoPagePoints;
  if (CEPUB_LayoutPage* p = engine_->GetPage(page)) {
    w = p->WidthPoints();
    h = p->HeightPoints();
    if (!(w > 0) || !(h > 0)) w = h = kNoPagePoints;
  }
  if (params_.rotation % 2 != 0) std::swap(w, h);
  const double z = params_.zoom;
  const double rx = engine_->ResolutionX();
  const double ry = engine_->ResolutionY();
  const int32_t innerLeft = cell.left + kMarginX;
  const int32_t innerTop = cell.top + kMarginTop;
  const int32_t innerW = (cell.right - cell.left) - 2 * kMarginX;
  const int32_t innerH = (cell.bottom - cell.top) - kMarginTop - kCaptionStrip;
  const int32_t fitW = Nearest(rx * z * w / 72.0);
  const int32_t fitH = Nearest(h * z * ry / 72.0);
  double t = 0;
  if (fitW > 0 && fitH > 0) t = std::min(double(innerW) / fitW, double(innerH) / fitH);
  const int32_t picW = std::clamp(Nearest(rx * z * w * t / 72.0), 1, std::max(innerW, 1));
  const int32_t picH = std::clamp(Nearest(ry * z * h * t / 72.0), 1, std::max(innerH, 1));
  // Centred in the inner area, the odd pixel going left and up.
  const int32_t dx = (innerW - picW - 1) / 2;
  const int32_t dy = (innerH - picH - 1) / 2;
  return KL_RECT{innerLeft + dx, innerTop + dy, innerLeft + dx + picW, innerTop + dy + picH};
}

void CEPUB_ThumbnailGrid::Layout() {
  cells_.assign(std::max(pageCount_, 0), KL_RECT{});
  if (firstVisible_ < 0) firstVisible_ = 0;
  const double z = params_.zoom;
  const int32_t a = Nearest(8.5 * z * engine_->ResolutionX());
  const int32_t b = Nearest(11.0 * z * engine_->ResolutionY());
  const bool turned = params_.rotation % 2 != 0;
  const int32_t cellW = Clamped(int64_t{turned ? b : a} + (turned ? 31 : 20));
  const int32_t cellH = Clamped(int64_t{turned ? a : b} + (turned ? 20 : 31));
  const int64_t rowEnd = int64_t{engine_->ViewWidth()} - kMarginX;
  int64_t x = kFirstCellX;
  int64_t y = kFirstCellY;
  bool rowHoldsCell = false;
  int64_t right = 0;
  int64_t bottom = 0;
  for (KL_RECT& cell : cells_) {
    if (x + cellW > rowEnd && rowHoldsCell) {
      x = kFirstCellX;
      y += cellH;
    }
    cell = KL_RECT{Clamped(x), Clamped(y), Clamped(x + cellW), Clamped(y + cellH)};
    rowHoldsCell = true;
    x += cellW;
    right = std::max(right, x);
    bottom = y + cellH;
  }
  contentWidth_ = Clamped(right);
  contentHeight_ = Clamped(bottom);
  int64_t top = 0;
  if (firstVisible_ > 0 && firstVisible_ < static_cast<int32_t>(cells_.size()))
    top = cells_[firstVisible_].top;
  const int64_t viewH = engine_->ViewHeight();
  if (contentHeight_ < viewH + top - 1) top = contentHeight_ - viewH + 1;
  scrollY_ = Clamped(std::max<int64_t>(top, 0));
}

void CEPUB_ThumbnailGrid::SetZoom(int32_t kind, double zoom, double, double, bool) {
  if (kind != kEpubZoomCustom) return;
  params_.zoom = zoom;
  Layout();
}

void CEPUB_ThumbnailGrid::GoToPage(int32_t, bool) {
  Layout();
  engine_->NotifyLayoutChanged();
}

void CEPUB_ThumbnailGrid::OnViewSizeChanged(int32_t, int32_t) {
  Layout();
  engine_->NotifyLayoutChanged();
}

void CEPUB_ThumbnailGrid::SetRotation(int32_t rotation) { params_.rotation = rotation; }

void CEPUB_ThumbnailGrid::SetScrollX(int32_t x) {
  const int32_t old = scrollX_;
  int64_t v = std::max<int64_t>(x, 0);
  v = std::min<int64_t>(v, int64_t{contentWidth_} - engine_->ViewWidth());
  scrollX_ = Clamped(v);
  engine_->NotifyScrolled(Clamped(int64_t{scrollX_} - old), 0);
}

void CEPUB_ThumbnailGrid::SetScrollY(int32_t y, bool, bool) {
  const int32_t old = scrollY_;
  int64_t v = std::max<int64_t>(y, 0);
  v = std::min<int64_t>(v, int64_t{contentHeight_} - engine_->ViewHeight());
  scrollY_ = Clamped(v);
  engine_->NotifyScrolled(0, Clamped(int64_t{scrollY_} - old));
}

void CEPUB_ThumbnailGrid::ScrollBy(int32_t dx, int32_t dy, bool) {
  const int32_t oldX = scrollX_;
  const int32_t oldY = scrollY_;
  int64_t x = int64_t{scrollX_} + dx;
  int64_t y = int64_t{scrollY_} + dy;
  x = std::max<int64_t>(std::min<int64_t>(x, int64_t{contentWidth_} - engine_->ViewWidth()), 0);
  y = std::max<int64_t>(std::min<int64_t>(y, int64_t{contentHeight_} - engine_->ViewHeight()), 0);
  scrollX_ = Clamped(x);
  scrollY_ = Clamped(y);
  engine_->NotifyScrolled(Clamped(int64_t{scrollX_} - oldX), Clamped(int64_t{scrollY_} - oldY));
}

void CEPUB_ThumbnailGrid::Reload() {
  pageCount_ = engine_->GetPageCount();
  Layout();
}
