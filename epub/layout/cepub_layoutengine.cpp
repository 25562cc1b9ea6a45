#include "epub/layout/cepub_layoutengine.h"

#include <algorithm>
#include <new>

#include "epub/cepub_engine.h"
#include "epub/cepub_pageindex.h"
#include "epub/layout/cepub_pagegrid.h"
#include "epub/layout/cepub_thumbnailgrid.h"
#include "epub/layout/iepub_layoutlistener.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/page/render/cpdf_rendersettings.h"

namespace {

bool Meets(const KL_RECT& a, const KL_RECT& b) {
  KL_RECT overlap = a;
  overlap.Intersect(b);
  return !overlap.IsEmpty();
}

int32_t Grown(int32_t value, int32_t by) {
  const int64_t sum = static_cast<int64_t>(value) + by;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace

CEPUB_LayoutEngine* CEPUB_LayoutEngine::Create(IEPUB_PageSource* source, int32_t mode, bool uniform,
                                               int32_t threshold) {
  std::unique_ptr<CEPUB_LayoutEngine> engine(new (std::nothrow) CEPUB_LayoutEngine(source));
  if (!engine || !engine->settings_) return nullptr;
  engine->uniform_ = uniform ? 1 : 0;
  engine->threshold_ = threshold;
  YDP_HDOC document = source ? source->GetDocument() : nullptr;
  if (mode == kEpubGridMode) {
    engine->mode_.reset(new (std::nothrow) CEPUB_PageGrid(engine.get(), document));
    if (!engine->mode_) return nullptr;
  } else if (mode == kEpubThumbnailMode) {
    engine->mode_.reset(new (std::nothrow) CEPUB_ThumbnailGrid(engine.get(), document));
    if (!engine->mode_) return nullptr;
  }
  for (int32_t i = 0; i < engine->pageCount_; ++i) {
    CEPUB_LayoutPage* page = engine->GetPage(i);
    if (!page) return nullptr;
    engine->MeasurePage(page, true);
  }
  return engine.release();
}

CEPUB_LayoutEngine::CEPUB_LayoutEngine(IEPUB_PageSource* source) : source_(source) {
  settings_.reset(new (std::nothrow) CPDF_RenderSettings);
  if (settings_) {
    settings_->color_mode_ = CPDF_RenderSettings::kNormal;
    settings_->back_color_ = 0xFFFFFF;
    settings_->fore_color_ = 0;
    settings_->flags_ = CPDF_RenderSettings::kClearType;
  }
  pageCount_ = source_ ? std::max(source_->GetPageCount(), 0) : 0;
}

CEPUB_LayoutEngine::~CEPUB_LayoutEngine() {
  // Tiles and devices go before the bitmaps they draw into.
  pages_.clear();
  frameDevice_.reset();
  frame_.reset();
  checkerDevice_.reset();
}

void CEPUB_LayoutEngine::Release() { delete this; }

CEPUB_LayoutPage* CEPUB_LayoutEngine::GetPage(int32_t index) {
  if (index < 0 || index >= pageCount_) return nullptr;
  if (pages_.size() != static_cast<size_t>(pageCount_)) pages_.resize(pageCount_);
  std::unique_ptr<CEPUB_LayoutPage>& slot = pages_[index];
  if (!slot) slot.reset(new (std::nothrow) CEPUB_LayoutPage(this, index));
  return slot.get();
}

CEPUB_LayoutPage* CEPUB_LayoutEngine::GetPageFresh(int32_t index) {
  CEPUB_LayoutPage* page = GetPage(index);
  if (page) page->contentComputed_ = 0;
  return page;
}

YDP_HPAGE CEPUB_LayoutEngine::PageHandle(CEPUB_LayoutPage* page) {
  if (!page) return nullptr;
  if (!page->handleAsked_ && source_) {
    page->handle_ = source_->GetPage(page->index_);
    page->handleAsked_ = true;
  }
  return page->handle_;
}

void CEPUB_LayoutEngine::MeasurePage(CEPUB_LayoutPage* page, bool atCreation) {
  float width = 0, height = 0;
  CEPUB_LayoutPage* first = pages_.empty() ? nullptr : pages_[0].get();
  if (atCreation && uniform_ && pageCount_ >= threshold_ && page->index_ > 0 && first) {
    width = first->widthPoints_;
    height = first->heightPoints_;
  } else if (const CEPUB_Engine* engine = EPUB_GetEngine()) {
    if (YDP_HPAGE handle = PageHandle(page)) {
      if (engine->YDP_Page_GetSize(handle, &width, &height) != 0) width = height = 0;
    }
  }
  page->widthPoints_ = width > 0 ? width : 0;
  page->heightPoints_ = height > 0 ? height : 0;
  page->ComputeDisplaySize(params_.rotation, dpiX_, dpiY_);
  page->contentComputed_ = 0;
}

void CEPUB_LayoutEngine::RemeasurePages() {
  for (int32_t i = 0; i < pageCount_ && !abort_; ++i) {
    if (CEPUB_LayoutPage* page = GetPage(i)) MeasurePage(page, false);
  }
}

void CEPUB_LayoutEngine::SetViewSize(int32_t width, int32_t height) {
  if (width == 0 || height == 0) return;
  if (width == viewRect_.right && height == viewRect_.bottom) return;
  viewRect_ = KL_RECT{0, 0, width, height};
  if (mode_) mode_->OnViewSizeChanged(width, height);
}

void CEPUB_LayoutEngine::SetResolution(int32_t x, int32_t y) {
  dpiX_ = x;
  dpiY_ = y;
  Invalidate();
}

void CEPUB_LayoutEngine::SetParams(const EPUB_LayoutParams& params) {
  params_ = params;
  params_.facing =
      params_.pageMode == kEpubFacing || params_.pageMode == kEpubContinuousFacing ? 1 : 0;
  for (auto& page : pages_) {
    if (page) page->ComputeDisplaySize(params_.rotation, dpiX_, dpiY_);
  }
  // New sizes, order or cover make the grid's row and column tables stale.
  if (mode_) mode_->OnCoverChanged();
}

void CEPUB_LayoutEngine::SetRotation(int32_t rotation) {
  if (mode_) mode_->SetRotation(rotation);
  RemeasurePages();
}

void CEPUB_LayoutEngine::SetMargins(int32_t x, int32_t y) {
  params_.marginX = x;
  params_.marginY = y;
}

void CEPUB_LayoutEngine::SetExtraMargins(int32_t x, int32_t y) {
  params_.extraMarginX = x;
  params_.extraMarginY = y;
}

void CEPUB_LayoutEngine::SetCover(bool on) {
  params_.cover = on ? 1 : 0;
  if (mode_) mode_->OnCoverChanged();
}

void CEPUB_LayoutEngine::Invalidate() {
  dirty_ = 1;
  savedFrame_.reset();
}

void CEPUB_LayoutEngine::Reload(bool dropPages) {
  if (dropPages) pages_.clear();
  pageCount_ = source_ ? std::max(source_->GetPageCount(), 0) : 0;
  if (pages_.size() > static_cast<size_t>(pageCount_)) pages_.resize(pageCount_);
  if (mode_) mode_->Reload();
  if (dropPages) {
    for (int32_t i = 0; i < pageCount_; ++i) {
      if (CEPUB_LayoutPage* page = GetPage(i)) MeasurePage(page, false);
    }
  }
  Invalidate();
}

void CEPUB_LayoutEngine::NotifyScrolled(int32_t dx, int32_t dy) {
  if (dx == 0 && dy == 0) return;
  scrolled_ = 1;
  dirty_ = 1;
  const int64_t x = int64_t{savedX_} - dx;
  const int64_t y = int64_t{savedY_} - dy;
  // A mode may move its scroll position without a scroll (the thumbnails
  // relayout at a new zoom), so the offsets need not cancel out: one past
  // the integer range puts the saved frame beyond any view, and it is
  // dropped rather than wrapped back into it.
  if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) {
    fullInvalidate_ = 1;
    savedX_ = savedY_ = 0;
    return;
  }
  savedX_ = static_cast<int32_t>(x);
  savedY_ = static_cast<int32_t>(y);
}

KL_RECT CEPUB_LayoutEngine::SavedRect() const {
  if (!savedFrame_) return {};
  // Clamped at the integer limits: after a scroll back across a huge book
  // the saved frame starts near them, past any view.
  return KL_RECT{savedX_, savedY_, Grown(savedX_, savedFrame_->GetWidth()),
                 Grown(savedY_, savedFrame_->GetHeight())};
}

void CEPUB_LayoutEngine::NotifyLayoutChanged() {
  dirty_ = 1;
  fullInvalidate_ = 1;
}

CKL_Bitmap* CEPUB_LayoutEngine::GetFrame(bool progressive) {
  if (!dirty_) return frame_.get();
  // An empty view starts no frame; the first one with a size must.
  if (!StartFrame()) return frame_.get();
  if (!progressive) {
    while (ContinueRender()) {
    }
  }
  dirty_ = 0;
  return frame_.get();
}

bool CEPUB_LayoutEngine::StartFrame() {
  if (viewRect_.IsEmpty()) return false;
  // Tiles hold devices over their own bitmaps only; the frame goes first.
  frame_.reset();
  auto frame = std::unique_ptr<CKL_Bitmap>(new CKL_Bitmap);
  if (!frame || !frame->Create(viewRect_.right, viewRect_.bottom, KL_DIB_Rgb)) {
    frameDevice_.reset();  // it drew into the frame just destroyed
    return false;
  }
  frame->Clear(0xFFFFFFFF);
  frame_ = std::move(frame);
  if (!frameDevice_) frameDevice_.reset(new (std::nothrow) CKL_BitmapDevice);
  if (frameDevice_) frameDevice_->Attach(frame_.get(), 0, false, nullptr, false);
  if (listener_) listener_->FrameStarted(frame_.get());

  if (!scrolled_ || !savedFrame_ || fullInvalidate_) savedFrame_.reset();
  scrolled_ = 0;
  fullInvalidate_ = 0;

  pending_ = 0;
  frameFinished_ = false;
  UpdatePages();
  if (listener_) listener_->RenderingStarted();
  for (int32_t i = 0; i < pageCount_; ++i) {
    CEPUB_LayoutPage* page = GetPage(i);
    if (!page) continue;
    KL_RECT framed = page->GetRect(false);
    framed.left = Grown(framed.left, -1);
    framed.top = Grown(framed.top, -1);
    framed.right = Grown(framed.right, 3);
    framed.bottom = Grown(framed.bottom, 3);
    if (listener_ && Meets(framed, viewRect_)) listener_->DrawPageDecoration(frame_.get(), page);
  }
  SavedFrameCopy(frame_.get());
  ContinueRender();
  return true;
}

void CEPUB_LayoutEngine::UpdatePages() {
  for (int32_t i = 0; i < pageCount_; ++i) {
    CEPUB_LayoutPage* page = GetPage(i);
    if (!page) continue;
    page->visible_ = Meets(page->GetRect(true), viewRect_) ? 1 : 0;
    if (listener_) listener_->PageVisibilityChanged(page, page->visible_ != 0);
  }
  currentPageFound_ = 0;
  bool firstVisible = true;
  for (int32_t i = 0; i < pageCount_; ++i) {
    CEPUB_LayoutPage* page = GetPage(i);
    if (!page) continue;
    if (!page->visible_) {
      DropTiles(page);
      continue;
    }
    if (firstVisible && mode_) mode_->SetFirstVisiblePage(i);
    firstVisible = false;
    if (!currentPageFound_ && mode_ && mode_->IsCurrentPageCandidate(i)) {
      mode_->SetCurrentPage(i);
      currentPage_ = i;
      if (listener_) listener_->CurrentPageFound(page);
      currentPageFound_ = 1;
    }
    ++pending_;
    StartPage(page);
  }
}

bool CEPUB_LayoutEngine::ContinueRender() {
  // A finished frame is saved and reported once; later steps (the owner's
  // timer, the whole-frame loop) have nothing to do.
  if (!frame_ || frameFinished_) return false;
  if (listener_) listener_->BeforeDraw(frame_.get());
  for (int32_t i = 0; i < pageCount_; ++i) {
    CEPUB_LayoutPage* page = GetPage(i);
    if (page && page->visible_ && page->renderState_ != 2) RenderPage(page, frame_.get());
  }
  if (listener_) listener_->AfterDraw(frame_.get());
  if (pending_ != 0) return true;
  SaveFinishedFrame();
  frameFinished_ = true;
  if (listener_) listener_->RenderingFinished();
  return false;
}

void CEPUB_LayoutEngine::SaveFinishedFrame() {
  savedFrame_.reset();
  savedX_ = savedY_ = 0;
  std::unique_ptr<CKL_Bitmap> copy = frame_->Clone();
  savedFrame_ = std::move(copy);
}

// The mode's operations.

int32_t CEPUB_LayoutEngine::GetContentWidth() { return mode_ ? mode_->GetContentWidth() : 0; }
int32_t CEPUB_LayoutEngine::GetContentHeight() { return mode_ ? mode_->GetContentHeight() : 0; }
int32_t CEPUB_LayoutEngine::GetScrollX() { return mode_ ? mode_->GetScrollX() : 0; }
int32_t CEPUB_LayoutEngine::GetScrollY() { return mode_ ? mode_->GetScrollY() : 0; }

void CEPUB_LayoutEngine::SetScrollX(int32_t x) {
  if (mode_) mode_->SetScrollX(x);
}

void CEPUB_LayoutEngine::SetScrollY(int32_t y, bool snap, bool keepRow) {
  if (mode_) mode_->SetScrollY(y, snap, keepRow);
}

void CEPUB_LayoutEngine::ScrollBy(int32_t dx, int32_t dy, bool keepRow) {
  if (mode_) mode_->ScrollBy(dx, dy, keepRow);
}

void CEPUB_LayoutEngine::GoToPagePoint(int32_t page, float x, float y) {
  if (mode_) mode_->GoToPagePoint(page, x, y);
}

void CEPUB_LayoutEngine::ZoomToPagePoint(float zoom, int32_t page, float x, float y) {
  if (mode_) mode_->ZoomToPagePoint(zoom, page, x, y);
}

void CEPUB_LayoutEngine::GoToPage(int32_t page, bool refit) {
  if (mode_) mode_->GoToPage(page, refit);
}

void CEPUB_LayoutEngine::SetZoom(int32_t kind, double zoom, double boxHeight, double boxWidth,
                                 bool reanchor) {
  if (mode_) mode_->SetZoom(kind, zoom, boxHeight, boxWidth, reanchor);
}

void CEPUB_LayoutEngine::SetPageMode(int32_t mode, int32_t columns) {
  if (mode_) mode_->SetPageMode(mode, columns);
}

void CEPUB_LayoutEngine::UpdateFitVisible(int32_t page) {
  if (mode_) mode_->UpdateFitVisible(page);
}

int32_t CEPUB_LayoutEngine::GetPageAtPosition(int32_t y) {
  return mode_ ? mode_->GetPageAtPosition(y) : 0;
}

void CEPUB_LayoutEngine::ClearHistory() {
  if (mode_) mode_->ClearHistory();
}

void CEPUB_LayoutEngine::PushHistory() {
  if (mode_) mode_->PushHistory();
}

void CEPUB_LayoutEngine::HistoryBack() {
  if (mode_) mode_->HistoryBack();
}

void CEPUB_LayoutEngine::HistoryForward() {
  if (mode_) mode_->HistoryForward();
}

bool CEPUB_LayoutEngine::CanGoBack() { return mode_ && mode_->CanGoBack(); }
bool CEPUB_LayoutEngine::CanGoForward() { return mode_ && mode_->CanGoForward(); }

EPUB_ViewSnapshot* CEPUB_LayoutEngine::TakeSnapshot() {
  return mode_ ? mode_->TakeSnapshot() : nullptr;
}

void CEPUB_LayoutEngine::DeleteSnapshot(EPUB_ViewSnapshot* snapshot) {
  if (mode_) mode_->DeleteSnapshot(snapshot);
}

bool CEPUB_LayoutEngine::SnapshotsEqual(const EPUB_ViewSnapshot* a, const EPUB_ViewSnapshot* b) {
  return mode_ && mode_->SnapshotsEqual(a, b);
}

void CEPUB_LayoutEngine::RestoreSnapshot(const EPUB_ViewSnapshot* snapshot) {
  if (mode_) mode_->RestoreSnapshot(snapshot);
}

void CEPUB_LayoutEngine::SetReverseOrder(bool on) {
  if (mode_) mode_->SetReverseOrder(on);
}
