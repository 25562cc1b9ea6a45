#include "epub/layout/cepub_pagegrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "epub/cepub_engine.h"
#include "epub/cepub_pageindex.h"
#include "epub/layout/cepub_layoutengine.h"
#include "epub/layout/iepub_layoutlistener.h"

namespace {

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

// p limited to [b, c - v]; 0 when the view holds the extent.
int64_t Clamp(int64_t p, int64_t v, int64_t b, int64_t c) {
  if (p < b) return b;
  if (v >= c) return 0;
  return p <= c - v ? p : c - v;
}

bool IsFacing(int32_t mode) { return mode == kEpubFacing || mode == kEpubContinuousFacing; }

}  // namespace

CEPUB_PageGrid::CEPUB_PageGrid(CEPUB_LayoutEngine* engine, YDP_HDOC document)
    : document_(document), engine_(engine) {
  pageCount_ = engine_->GetPageCount();
  pageRows_.assign(pageCount_, 0);
  pageColumns_.assign(pageCount_, 0);
}

CEPUB_PageGrid::~CEPUB_PageGrid() = default;

EPUB_LayoutParams& CEPUB_PageGrid::P() const { return engine_->Params(); }

bool CEPUB_PageGrid::Continuous() const {
  return P().pageMode == kEpubContinuous || P().pageMode == kEpubContinuousFacing;
}

int32_t CEPUB_PageGrid::Vw() const { return engine_->ViewWidth(); }
int32_t CEPUB_PageGrid::Vh() const { return engine_->ViewHeight(); }

void CEPUB_PageGrid::SetSx(int64_t sx) { offsetX_ = -ToInt32(std::max<int64_t>(sx, 0)); }
void CEPUB_PageGrid::SetSy(int64_t sy) { offsetY_ = -ToInt32(std::max<int64_t>(sy, 0)); }

int32_t CEPUB_PageGrid::PageWidth(int32_t page) const {
  CEPUB_LayoutPage* p = engine_->GetPage(page);
  return p ? p->DisplayWidth() : 0;
}

int32_t CEPUB_PageGrid::PageHeight(int32_t page) const {
  CEPUB_LayoutPage* p = engine_->GetPage(page);
  return p ? p->DisplayHeight() : 0;
}

int32_t CEPUB_PageGrid::RowOf(int32_t page) const {
  return page >= 0 && page < static_cast<int32_t>(pageRows_.size()) ? pageRows_[page] : 0;
}

int32_t CEPUB_PageGrid::ColumnOf(int32_t page) const {
  return page >= 0 && page < static_cast<int32_t>(pageColumns_.size()) ? pageColumns_[page] : 0;
}

int32_t CEPUB_PageGrid::CurrentRow() const { return RowOf(current_); }

void CEPUB_PageGrid::EnsureTables() {
  // Calls may come before the first layout or after a reload; they work on
  // the tables of the current pages.
  if (builtRows_ == 0 || tablesDirty_ || static_cast<int32_t>(pageRows_.size()) != pageCount_) {
    BuildTables();
    UpdateContentSize();
  }
}

void CEPUB_PageGrid::BuildTables() {
  const int32_t n = pageCount_;
  const bool facing = P().facing != 0;
  const bool cover = facing && P().cover;
  // A book without pages keeps one column, so nothing divides by zero.
  const int32_t nc = std::max(1, facing ? std::min(n, P().columns) : 1);
  int32_t nr = n / nc;
  if (cover || n % nc != 0 || n == 0) ++nr;
  pageRows_.assign(n, 0);
  pageColumns_.assign(n, 0);
  for (int32_t i = 0; i < n; ++i) {
    int32_t k = P().reverseOrder ? n - 1 - i : i;
    if (cover) k = P().reverseOrder ? n - i : i + 1;
    pageRows_[i] = std::min(k / nc, nr - 1);
    pageColumns_[i] = k % nc;
  }
  if (nc == builtColumns_ && nr == builtRows_ && !tablesDirty_) return;
  builtColumns_ = nc;
  builtRows_ = nr;
  tablesDirty_ = 0;
  columnWidths_.assign(nc, 0);
  rowHeights_.assign(nr, 0);
  for (int32_t i = 0; i < n; ++i) {
    columnWidths_[pageColumns_[i]] = std::max(columnWidths_[pageColumns_[i]], PageWidth(i));
    rowHeights_[pageRows_[i]] = std::max(rowHeights_[pageRows_[i]], PageHeight(i));
  }
  rowTops_.assign(nr + 1, 0);
  for (int32_t r = 0; r < nr; ++r) rowTops_[r + 1] = rowTops_[r] + rowHeights_[r];
}

double CEPUB_PageGrid::RowWidth(int32_t k) const {
  if (k <= 0 || pageCount_ == 0) return 0;
  k = std::min(k, builtColumns_);
  const int32_t mode = P().pageMode;
  if (mode == kEpubSinglePage) return PageWidth(current_);
  const int32_t row = CurrentRow();
  double width = 0;
  if (mode == kEpubFacing && (!P().cover || (row != 0 && row != builtRows_ - 1))) {
    int32_t taken = 0;
    for (int32_t i = 0; i < pageCount_ && taken < k; ++i) {
      if (pageRows_[i] != row) continue;
      width += PageWidth(i);
      ++taken;
    }
    return width;
  }
  for (int32_t c = 0; c < k; ++c) width += columnWidths_[c];
  return width;
}

int32_t CEPUB_PageGrid::GapsX(int32_t k) const { return k < 2 ? 0 : (k - 1) * P().marginX; }

int32_t CEPUB_PageGrid::GapsY(int32_t k) const { return (k - 1) * P().marginY; }

int32_t CEPUB_PageGrid::SpaceS() const {
  const double z = P().zoom;
  const int64_t e = 2 * (int64_t{P().extraMarginY} + P().marginY);
  double shown;
  if (Continuous())
    shown =
        static_cast<double>(rowTops_.empty() ? 0 : rowTops_[builtRows_]) * z + GapsY(builtRows_);
  else
    shown = (rowHeights_.empty() ? 0 : rowHeights_[CurrentRow()]) * z;
  const int64_t h = Trunc(shown);
  return ToInt32(e + h < Vh() ? Vh() - h : e);
}

int32_t CEPUB_PageGrid::LeftOffset() const {
  const int64_t w = Trunc(GapsX(builtColumns_) + RowWidth(builtColumns_) * P().zoom);
  const int64_t e = int64_t{P().extraMarginX} + P().marginX;
  return ToInt32(w + 2 * e < Vw() ? (Vw() - w) / 2 : e);
}

double CEPUB_PageGrid::OuterHeight(int32_t r) const {
  if (!Continuous()) return static_cast<double>(r) * SpaceS();
  return GapsY(r) + (r == builtRows_ ? 2.0 : 1.0) * P().extraMarginY + 2.0 * P().marginY;
}

int64_t CEPUB_PageGrid::RowTop(int32_t r) const {
  r = std::clamp(r, 0, builtRows_);
  return Trunc(OuterHeight(r) + static_cast<double>(rowTops_.empty() ? 0 : rowTops_[r]) * P().zoom);
}

double CEPUB_PageGrid::FitHeight() const {
  if (rowHeights_.empty()) return 0;
  if (!Continuous()) return rowHeights_[CurrentRow()];
  return *std::max_element(rowHeights_.begin(), rowHeights_.end());
}

void CEPUB_PageGrid::UpdateContentSize() {
  contentHeight_ = ToInt32(RowTop(builtRows_));
  contentWidth_ =
      ToInt32(Trunc(GapsX(builtColumns_) + 2.0 * (int64_t{P().extraMarginX} + P().marginX) +
                    RowWidth(builtColumns_) * P().zoom));
}

int32_t CEPUB_PageGrid::GetContentWidth() {
  EnsureTables();
  return contentWidth_;
}

int32_t CEPUB_PageGrid::GetContentHeight() {
  EnsureTables();
  return contentHeight_;
}

bool CEPUB_PageGrid::PageOrigin(int32_t page, int64_t& x, int64_t& y) const {
  if (page < 0 || page >= pageCount_ || rowHeights_.empty()) return false;
  const double z = P().zoom;
  const int32_t r = RowOf(page), c = ColumnOf(page);
  const int64_t ph = Trunc(PageHeight(page) * z);
  const int64_t rh = Trunc(rowHeights_[r] * z);
  const int64_t alignY = ph < rh ? (rh - ph) / 2 : 0;
  const int64_t pw = Trunc(PageWidth(page) * z);
  const int64_t cw = Continuous() ? Trunc(columnWidths_[c] * z) : pw;
  int64_t alignX = 0;
  if (builtColumns_ > 1)
    alignX = c % 2 == 1 || pw >= cw ? 0 : cw - pw;
  else if (pw < cw)
    alignX = (cw - pw) / 2;
  if (Continuous()) {
    const double sum = static_cast<double>(rowTops_[r]) * z + static_cast<double>(r) * P().marginY +
                       alignY + TopOffset();
    y = sum > kLimit ? 0 : Trunc(sum);
  } else {
    y = RowTop(r) + alignY + TopOffset();
  }
  x = Trunc(RowWidth(c) * z + GapsX(c + 1) + alignX + LeftOffset());
  return true;
}

KL_RECT CEPUB_PageGrid::GetPageRect(int32_t page) {
  EnsureTables();
  int64_t x = 0, y = 0;
  if (!PageOrigin(page, x, y)) return {};
  const double z = P().zoom;
  const double l = static_cast<double>(x - Sx());
  const double t = static_cast<double>(y - Sy());
  const double r = l + PageWidth(page) * z;
  const double b = t + PageHeight(page) * z;
  for (double value : {l, t, r, b})
    if (std::fabs(value) > kLimit) return {};
  return KL_RECT{ToInt32(Trunc(l)), ToInt32(Trunc(t)), ToInt32(Trunc(r)), ToInt32(Trunc(b))};
}

KL_RECT CEPUB_PageGrid::GetCellRect(int32_t page) {
  EnsureTables();
  if (page < 0 || page >= pageCount_ || rowHeights_.empty()) return {};
  const double z = P().zoom;
  const int32_t r = RowOf(page), c = ColumnOf(page);
  const int32_t L = LeftOffset(), T = TopOffset();
  const int32_t mx = P().marginX, my = P().marginY;
  const double m = RowWidth(c) * z + GapsX(c + 1) + L;
  double x = m - (c == 0 ? L : mx / 2);
  double width = columnWidths_[c] * z;
  if (builtColumns_ == 1)
    width += 2.0 * L;
  else if (c == 0 || c == builtColumns_ - 1)
    width += L + mx / 2;
  else
    width += mx;
  double y, height;
  if (Continuous()) {
    y = static_cast<double>(rowTops_[r]) * z + static_cast<double>(r) * my + T -
        (r == 0 ? T : my / 2);
    height = rowHeights_[r] * z + my;
    if (r == 0) height += T - my / 2;
    if (r == builtRows_ - 1) height += T - my / 2;
  } else {
    y = static_cast<double>(RowTop(r));
    height = rowHeights_[r] * z + 2.0 * T;
  }
  x -= Sx();
  y -= Sy();
  for (double value : {x, y, x + width, y + height})
    if (std::fabs(value) > kLimit) return {};
  return KL_RECT{ToInt32(Trunc(x)), ToInt32(Trunc(y)), ToInt32(Trunc(x + width)),
                 ToInt32(Trunc(y + height))};
}

bool CEPUB_PageGrid::IsCurrentPageCandidate(int32_t page) {
  EnsureTables();
  int64_t x = 0, y = 0;
  if (!PageOrigin(page, x, y)) return false;
  const double z = P().zoom;
  const int32_t r = RowOf(page), c = ColumnOf(page);
  // The page's row band and column in content pixels.
  const int64_t bandTop = Continuous() ? Trunc(static_cast<double>(rowTops_[r]) * z +
                                               static_cast<double>(r) * P().marginY + TopOffset())
                                       : RowTop(r) + TopOffset();
  const int64_t rh = Trunc(rowHeights_[r] * z);
  const int64_t cellLeft = Trunc(RowWidth(c) * z + GapsX(c + 1) + LeftOffset());
  const int64_t cw = Trunc(columnWidths_[c] * z);
  const int64_t cx = Sx() + Vw() / 2, cy = Sy() + Vh() / 2;
  const bool inColumn = cellLeft < cx && cx <= cellLeft + cw;
  if (bandTop < cy && cy <= bandTop + rh && inColumn) return true;
  if (bandTop >= Sy() && bandTop + rh <= Sy() + Vh() && inColumn) return true;
  if (!IsFacing(P().pageMode)) return false;
  if (!(bandTop < cy && cy < bandTop + rh)) return false;
  const int64_t right = cellLeft + cw;
  if (right < cx && right > Sx()) return true;
  if (page == 0 && P().cover) return true;
  return page == pageCount_ - 1 && right < Sx() + Vw();
}

double CEPUB_PageGrid::Fit(double w, double h) const {
  const double across =
      std::max(Vw() - 2.0 * P().marginX - P().columnGap * (builtColumns_ - 1.0), 0.0);
  const double down = std::max(Vh() - 2.0 * P().marginY, 0.0);
  // An extent of 0 (a page that failed to load measures 0 x 0) keeps the
  // current factor instead of dividing by zero.
  double factor = std::numeric_limits<double>::infinity();
  if (w > 0) factor = std::min(factor, across / w);
  if (h > 0) factor = std::min(factor, down / h);
  return std::isinf(factor) ? P().zoom : factor;
}

void CEPUB_PageGrid::AddToUnion(int32_t page) {
  CEPUB_LayoutPage* p = engine_->GetPage(page);
  if (!p) return;
  const EPUB_ContentBox content = engine_->FindContentBox(page);
  KL_RECT box = content.found ? content.box : KL_RECT{0, 0, p->DisplayWidth(), p->DisplayHeight()};
  // The page's horizontal alignment in its cell at zoom 1.0.
  const int32_t pw = p->DisplayWidth();
  const int32_t cw = columnWidths_.empty() ? pw : columnWidths_[ColumnOf(page)];
  int32_t shift = 0;
  if (builtColumns_ > 1)
    shift = ColumnOf(page) % 2 == 1 || pw >= cw ? 0 : cw - pw;
  else if (pw < cw)
    shift = (cw - pw) / 2;
  box.left += shift;
  box.right += shift;
  if (union_.IsEmpty()) {
    union_ = box;
  } else {
    union_.left = std::min(union_.left, box.left);
    union_.top = std::min(union_.top, box.top);
    union_.right = std::max(union_.right, box.right);
    union_.bottom = std::max(union_.bottom, box.bottom);
  }
}

double CEPUB_PageGrid::ContinuousFitVisibleFactor() {
  for (int32_t i = 0; i < pageCount_; ++i) {
    if (CEPUB_LayoutPage* page = engine_->GetPage(i)) page->GetRect(true);
  }
  for (int32_t i = 0; i < pageCount_; ++i) AddToUnion(i);
  if (union_.IsEmpty()) return P().zoom;
  return Vw() / (static_cast<double>(union_.right) - union_.left + 1);
}

void CEPUB_PageGrid::SetZoom(int32_t kind, double zoom, double boxHeight, double boxWidth,
                             bool reanchor) {
  EnsureTables();
  if (!(zoom == zoom)) zoom = P().zoom;
  if (kind == kEpubZoomCustom) zoom = std::clamp(zoom, P().minZoom, P().maxZoom);
  P().zoomKind = kind;
  double factor = zoom;
  const int32_t nc = builtColumns_;
  switch (kind) {
    case kEpubZoomActualSize:
      factor = 1.0;
      break;
    case kEpubZoomFitPage:
      factor = Fit(RowWidth(nc), FitHeight());
      break;
    case kEpubZoomFitWidth:
      factor = Fit(RowWidth(nc), 0);
      break;
    case kEpubZoomFitHeight:
      factor = Fit(0, FitHeight());
      break;
    case kEpubZoomFitBox:
      if (boxWidth >= 0 || boxHeight >= 0) factor = Fit(boxWidth, boxHeight);
      break;
    case kEpubZoomFitVisible:
      if (reanchor && P().pageMode == kEpubContinuous) {
        factor = ContinuousFitVisibleFactor();
      } else if (reanchor && P().pageMode == kEpubSinglePage) {
        const EPUB_ContentBox box = engine_->FindContentBox(current_);
        factor = box.found ? Vw() / (box.box.right - box.box.left + 1.0) : 1.0;
      }
      break;
    default:
      break;
  }
  ApplyZoom(factor);
}

void CEPUB_PageGrid::ApplyZoom(double zoom) {
  if (!(zoom > 0) || std::isinf(zoom)) zoom = P().zoom;
  const double old = P().zoom;
  P().zoom = zoom;
  UpdateContentSize();
  if (old != zoom && old > 0 && !rowTops_.empty()) {
    const int32_t r = RowOf(firstVisible_), c = ColumnOf(firstVisible_);
    const int32_t mx = P().marginX, my = P().marginY;
    if (Sy() > my) {
      const double base = static_cast<double>(r) * my + my;
      const double rt = static_cast<double>(rowTops_[r]);
      const double o = std::max(Sy() - old * rt - base, 0.0);
      SetSy(Trunc(base + zoom * (rt + o / old)));
    }
    if (Sx() > mx) {
      const double base = (c > 0 ? static_cast<double>(c) * mx : 0.0) + mx;
      const double cw = RowWidth(c);
      const double o = std::max(Sx() - old * cw - base, 0.0);
      SetSx(Trunc(base + zoom * (cw + o / old)));
    }
  }
  ClampOffsets();
  engine_->NotifyLayoutChanged();
}

void CEPUB_PageGrid::ClampOffsets() {
  SetSx(Clamp(Sx(), Vw(), 0, contentWidth_));
  if (Continuous()) {
    SetSy(Clamp(Sy(), Vh(), 0, contentHeight_));
  } else {
    // The band is S plus the row's height, measured up to the next row's
    // top so that it ends where the scroll rule's band ends.
    const int32_t r = CurrentRow();
    const int64_t rt = RowTop(r);
    SetSy(rt + Clamp(Sy() - rt, Vh(), 0, RowTop(r + 1) - rt));
  }
  Remember();
}

void CEPUB_PageGrid::Remember() {
  anchor_.rememberedX = static_cast<float>(Sx());
  anchor_.rememberedY = static_cast<float>(Sy());
}

void CEPUB_PageGrid::SetPageMode(int32_t mode, int32_t columns) {
  P().columns = columns;
  if (mode < kEpubSinglePage || mode > kEpubContinuousFacing) return;
  if (mode == kEpubFacing && columns == 1) mode = kEpubSinglePage;
  if (mode == kEpubContinuousFacing && columns == 1) mode = kEpubContinuous;
  if (pageCount_ <= 1) mode = kEpubSinglePage;
  P().pageMode = mode;
  P().facing = IsFacing(mode) ? 1 : 0;
  if (P().facing && P().zoomKind == kEpubZoomFitVisible) P().zoomKind = kEpubZoomActualSize;
  tablesDirty_ = 1;
  engine_->NotifyLayoutChanged();
}

void CEPUB_PageGrid::PlaceView(int32_t page) {
  int64_t x = 0, y = 0;
  PageOrigin(page, x, y);
  const double z = P().zoom;
  if (!anchor_.offsetsValid) {
    const int64_t x0 = x - P().marginX, y0 = y - P().marginY;
    SetSx(builtColumns_ > 1 || x0 > P().marginX ? x0 : 0);
    SetSy(builtRows_ > 1 ? y0 : 0);
  } else if (anchor_.anchorPoint) {
    SetSx(Trunc(static_cast<double>(x) + anchor_.anchorX * z));
    SetSy(Trunc(static_cast<double>(y) + std::max(anchor_.anchorY, 0.0f) * z));
  } else {
    SetSx(Trunc(anchor_.rememberedX));
    SetSy(Trunc(anchor_.rememberedY));
  }
  anchor_.offsetsValid = 1;
  anchor_.anchorPoint = 0;
}

void CEPUB_PageGrid::Layout() {
  pageCount_ = engine_->GetPageCount();
  current_ = pageCount_ > 0 ? std::clamp(anchor_.anchorPage, 0, pageCount_ - 1) : 0;
  BuildTables();
  P().zoom = std::clamp(P().zoom == P().zoom ? P().zoom : 1.0, 0.08, 64.0);
  UpdateContentSize();
  PlaceView(current_);
  firstVisible_ = current_;
  engine_->SetCurrentPageIndex(current_);
  SetZoom(P().zoomKind, P().zoom, anchor_.boxHeight, anchor_.boxWidth, true);
  laidOut_ = 1;
}

void CEPUB_PageGrid::GoToPage(int32_t page, bool refit) {
  anchor_.anchorPage = page;
  anchor_.anchorZoom = 1.0f;
  anchor_.boxWidth = anchor_.boxHeight = -1;
  anchor_.anchorX = anchor_.anchorY = 0;
  anchor_.anchorPoint = anchor_.offsetsValid = 0;
  Layout();
  if (refit) AdjustFitVisible(current_, false);
}

bool CEPUB_PageGrid::MapPagePoint(int32_t page, float& x, float& y) const {
  const CEPUB_Engine* engine = EPUB_GetEngine();
  CEPUB_LayoutPage* p = engine_->GetPage(page);
  YDP_HPAGE handle = engine && p ? engine_->PageHandle(p) : nullptr;
  if (!handle) return false;
  const YS_Rect rect{0, 0, p->DisplayWidth(), p->DisplayHeight()};
  YS_Matrix m{1, 0, 0, 1, 0, 0};
  if (engine->YDP_Page_GetMatrix(handle, &rect, P().rotation & 3, &m) != 0) return false;
  const float px = x, py = y;
  x = m.a * px + m.c * py + m.e;
  y = m.b * px + m.d * py + m.f;
  return true;
}

void CEPUB_PageGrid::GoToPagePoint(int32_t page, float x, float y) {
  anchor_.anchorPage = page;
  anchor_.boxWidth = anchor_.boxHeight = -1;
  const bool mapped = MapPagePoint(page, x, y);
  anchor_.anchorX = mapped ? x : 0;
  anchor_.anchorY = mapped ? y : 0;
  // Without the point the view goes to the page's top, not to an older
  // position.
  anchor_.anchorPoint = anchor_.offsetsValid = mapped ? 1 : 0;
  Layout();
  AdjustFitVisible(current_, false);
}

void CEPUB_PageGrid::ZoomToPagePoint(float zoom, int32_t page, float x, float y) {
  anchor_.anchorPage = page;
  anchor_.boxWidth = anchor_.boxHeight = -1;
  const bool mapped = MapPagePoint(page, x, y);
  anchor_.anchorX = mapped ? x : 0;
  anchor_.anchorY = mapped ? y : 0;
  anchor_.anchorPoint = anchor_.offsetsValid = mapped ? 1 : 0;
  if (zoom != 0) {
    P().zoomKind = zoom == 1.0f ? kEpubZoomActualSize : kEpubZoomCustom;
    P().zoom = zoom;
  }
  anchor_.anchorZoomKind = P().zoomKind;
  anchor_.anchorZoom = static_cast<float>(P().zoom);
  Layout();
}

// The pages move in their rows and columns; the frame drawn before shows
// them where they were.
void CEPUB_PageGrid::OnCoverChanged() {
  tablesDirty_ = 1;
  engine_->NotifyLayoutChanged();
}

void CEPUB_PageGrid::SetRotation(int32_t rotation) {
  P().rotation = ((rotation % 4) + 4) % 4;
  tablesDirty_ = 1;
}

void CEPUB_PageGrid::SetReverseOrder(bool on) {
  P().reverseOrder = on ? 1 : 0;
  tablesDirty_ = 1;
}

void CEPUB_PageGrid::OnViewSizeChanged(int32_t, int32_t) {
  if (laidOut_) SetZoom(P().zoomKind, P().zoom, -1, -1, true);
}

void CEPUB_PageGrid::Reload() {
  const int32_t count = engine_->GetPageCount();
  if (count != pageCount_) {
    pageCount_ = count;
    pageRows_.assign(pageCount_, 0);
    pageColumns_.assign(pageCount_, 0);
  }
  tablesDirty_ = 1;
}

void CEPUB_PageGrid::HorizontalScroll(int64_t x) {
  const int64_t old = Sx();
  SetSx(Clamp(x, Vw(), 0, contentWidth_));
  Remember();
  engine_->NotifyScrolled(ToInt32(Sx() - old), 0);
}

int32_t CEPUB_PageGrid::FirstPageOfRow(int32_t row) const {
  for (int32_t i = 0; i < static_cast<int32_t>(pageRows_.size()); ++i)
    if (pageRows_[i] == row) return i;
  return current_;
}

int32_t CEPUB_PageGrid::RowAt(int64_t y) const {
  for (int32_t r = 0; r < builtRows_; ++r)
    if (RowTop(r) <= y && y < RowTop(r + 1)) return r;
  return -1;
}

void CEPUB_PageGrid::VerticalScroll(int64_t y, bool snap, bool keepRow) {
  const int64_t old = Sy();
  if (y == old) return;
  y = std::max<int64_t>(y, 0);
  if (Continuous()) {
    SetSy(Clamp(y, Vh(), 0, contentHeight_));
    Remember();
    engine_->NotifyScrolled(0, ToInt32(Sy() - old));
    return;
  }
  const int32_t row = CurrentRow();
  const int64_t rt = RowTop(row), rb = RowTop(row + 1);
  const int64_t S = SpaceS();
  int32_t target = row;
  int64_t sy = y;
  if (keepRow) {
    sy = Clamp(y, Vh(), rt, rb);
  } else if (int32_t other = RowAt(y); other >= 0 && other != row) {
    target = other;
    sy = y > old ? RowTop(other) : RowTop(other + 1) - Vh();
  } else if (y + Vh() > rb && contentHeight_ > Vh()) {
    sy = rb - Vh();
    if (snap && rb - S <= old + Vh() && row + 1 < builtRows_) {
      target = row + 1;
      sy = rb;
    }
  } else if (y < rt) {
    sy = rt;
    if (snap && rt + S >= old && row > 0) {
      target = row - 1;
      sy = rt - Vh();
    }
  }
  target = std::min(target, builtRows_ - 1);
  if (target != row) {
    current_ = FirstPageOfRow(target);
    firstVisible_ = current_;
    engine_->SetCurrentPageIndex(current_);
    SetSy(sy);
    SetZoom(P().zoomKind, P().zoom, 0, 0, true);
    if (IEPUB_LayoutListener* listener = engine_->Listener())
      listener->CurrentPageChanged(current_);
    return;
  }
  SetSy(Clamp(sy, Vh(), 0, contentHeight_));
  Remember();
  engine_->NotifyScrolled(0, ToInt32(Sy() - old));
}

void CEPUB_PageGrid::SetScrollX(int32_t x) {
  EnsureTables();
  if (x < 0) return;
  HorizontalScroll(x);
}

void CEPUB_PageGrid::SetScrollY(int32_t y, bool snap, bool keepRow) {
  EnsureTables();
  if (y < 0) return;
  VerticalScroll(y, snap, keepRow);
}

void CEPUB_PageGrid::ScrollBy(int32_t dx, int32_t dy, bool keepRow) {
  EnsureTables();
  HorizontalScroll(Sx() + dx);
  VerticalScroll(Sy() + dy, true, keepRow);
}

void CEPUB_PageGrid::AdjustFitVisible(int32_t page, bool newFactor) {
  EnsureTables();
  if (P().zoomKind != kEpubZoomFitVisible) return;
  IEPUB_LayoutListener* listener = engine_->Listener();
  if (P().pageMode == kEpubContinuous) {
    if (newFactor && engine_->GetPage(page)) {
      AddToUnion(page);
      const double factor = Vw() / (static_cast<double>(union_.right) - union_.left + 1);
      if (factor < P().zoom) {
        SetZoom(kEpubZoomFitVisible, factor, -1, -1, false);
        if (listener) listener->FitVisibleChanged(page);
      }
    }
    if (!union_.IsEmpty()) {
      const int64_t old = Sx();
      SetScrollX(ToInt32(Trunc(LeftOffset() + union_.left * P().zoom)));
      if (Sx() != old && listener) listener->FitVisibleChanged(page);
    }
    return;
  }
  if (P().pageMode != kEpubSinglePage) return;
  const EPUB_ContentBox box = engine_->FindContentBox(page);
  if (!box.found) return;
  anchor_.anchorPage = page;
  anchor_.anchorX = box.originX;
  anchor_.anchorY = box.originY;
  anchor_.anchorPoint = anchor_.offsetsValid = 1;
  PlaceView(page);
  ClampOffsets();
  engine_->NotifyLayoutChanged();
  if (listener) listener->FitVisibleChanged(page);
}

int32_t CEPUB_PageGrid::GetPageAtPosition(int32_t y) {
  EnsureTables();
  if (Continuous()) return 0;
  const int32_t row = RowAt(y);
  if (row < 0) return y >= RowTop(builtRows_) ? FirstPageOfRow(builtRows_ - 1) : current_;
  return row != CurrentRow() ? FirstPageOfRow(row) : current_;
}

EPUB_ViewSnapshot* CEPUB_PageGrid::TakeSnapshot() {
  auto* snapshot = new (std::nothrow) EPUB_ViewSnapshot;
  if (!snapshot) return nullptr;
  snapshot->params = P();
  snapshot->anchor = anchor_;
  return snapshot;
}

void CEPUB_PageGrid::DeleteSnapshot(EPUB_ViewSnapshot* snapshot) { delete snapshot; }

bool CEPUB_PageGrid::SnapshotsEqual(const EPUB_ViewSnapshot* a, const EPUB_ViewSnapshot* b) {
  if (!a || !b) return false;
  const EPUB_LayoutParams &p = a->params, &q = b->params;
  return p.rotation == q.rotation && p.zoomKind == q.zoomKind && p.pageMode == q.pageMode &&
         p.columns == q.columns && p.marginX == q.marginX && p.marginY == q.marginY &&
         p.facing == q.facing && p.reverseOrder == q.reverseOrder && p.zoom == q.zoom &&
         a->anchor.rememberedX == b->anchor.rememberedX &&
         a->anchor.rememberedY == b->anchor.rememberedY;
}

void CEPUB_PageGrid::ClearHistory() {
  history_.clear();
  historyIndex_ = 0;
}

void CEPUB_PageGrid::PushHistory() {
  std::unique_ptr<EPUB_ViewSnapshot> snapshot(TakeSnapshot());
  if (!snapshot) return;
  if (!history_.empty() && SnapshotsEqual(snapshot.get(), history_[historyIndex_].get())) return;
  if (!history_.empty()) history_.resize(historyIndex_ + 1);
  history_.push_back(std::move(snapshot));
  historyIndex_ = static_cast<int32_t>(history_.size()) - 1;
}

void CEPUB_PageGrid::Restore(const EPUB_ViewSnapshot& snapshot) {
  const int32_t rotation = P().rotation;
  P() = snapshot.params;
  anchor_ = snapshot.anchor;
  if (snapshot.params.rotation != rotation) {
    P().rotation = rotation;
    engine_->SetRotation(snapshot.params.rotation);
  }
  tablesDirty_ = 1;
  Layout();
}

void CEPUB_PageGrid::HistoryBack() {
  if (historyIndex_ <= 0) return;
  --historyIndex_;
  const EPUB_ViewSnapshot snapshot = *history_[historyIndex_];
  Restore(snapshot);
}

void CEPUB_PageGrid::HistoryForward() {
  if (historyIndex_ >= static_cast<int32_t>(history_.size()) - 1) return;
  ++historyIndex_;
  const EPUB_ViewSnapshot snapshot = *history_[historyIndex_];
  Restore(snapshot);
}

void CEPUB_PageGrid::RestoreSnapshot(const EPUB_ViewSnapshot* snapshot) {
  if (!snapshot) return;
  const EPUB_ViewSnapshot copy = *snapshot;
  Restore(copy);
}
