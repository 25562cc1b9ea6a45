// The rendering half of the engine: one view-sized back buffer kept up to
// date with the visible pages, rendered in steps that give each unfinished
// page about 100 ms, and rebuilt from the last finished frame when the view
// only scrolled.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/core/layout/creader_compactdocsource.h"
#include "app/core/layout/creader_compactdocview.h"
#include "app/core/layout/creader_compactpagerenderer.h"
#include "app/core/layout/creader_compactrendertask.h"
#include "app/core/layout/creader_compactviewlistener.h"
#include "app/core/layout/creader_contentscan.h"
#include "base/ckl_matrix.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/render/cpdf_renderlayerlist.h"
#include "pdf/page/render/cpdf_rendersettings.h"
#include "pdf/page/render/cpdf_steprenderer.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_pageview.h"
#include "xfa/model/cxfa_widgethandler.h"
#include "xfa/model/cxfa_widgetiterator.h"
#include "xfa/widgets/graphics/ckl_graphics.h"

namespace creader_framerenderer {

constexpr int32_t kReady = CPDF_StepRenderer::kReady;
constexpr int32_t kToBeContinued = CPDF_StepRenderer::kToBeContinued;
constexpr int32_t kDone = CPDF_StepRenderer::kDone;
constexpr int32_t kFailed = CPDF_StepRenderer::kFailed;

// The widgets an XFA page shows: layout order, visible and viewable, every
// kind.
constexpr int32_t kLayoutOrder = 2;
constexpr uint32_t kShownWidgets = 0xF11;

// Both annotation passes: non-widgets, then widgets.
constexpr int32_t kBothAnnotPasses = CPDF_AnnotList::kNonWidgets | CPDF_AnnotList::kWidgets;

constexpr int32_t kTileSize = 10;
constexpr uint32_t kTileLight = 0xFFFCFCFC;
constexpr uint32_t kTileDark = 0xFFCCCCCC;

// a + d held to the integer range: a page of a huge box at a large zoom
// lies at the integer limits.
int32_t AddClamped(int32_t a, int32_t d) {
  int64_t sum = static_cast<int64_t>(a) + d;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// Whether the rectangle's width and height are whole 32-bit numbers; a page
// of a huge box at a large zoom is not drawn rather than overflow.
bool SizeFits(const KL_RECT& r) {
  int64_t width = static_cast<int64_t>(r.right) - r.left;
  int64_t height = static_cast<int64_t>(r.bottom) - r.top;
  return width >= 0 && height >= 0 && width <= INT32_MAX && height <= INT32_MAX;
}

// Where a frame of the bitmap's size stands with its corner at x, y, cut at
// the integer limits: after a scroll across a huge page the previous frame
// lies there, past any view.
KL_RECT FrameRect(int32_t x, int32_t y, const CKL_Bitmap& frame) {
  return KL_RECT{x, y, AddClamped(x, frame.GetWidth()), AddClamped(y, frame.GetHeight())};
}

bool Meets(const KL_RECT& a, const KL_RECT& b) {
  KL_RECT overlap = a;
  overlap.Intersect(b);
  return !overlap.IsEmpty();
}

// The page content carries a transparency group: its pixels need an alpha
// channel while they are composed.
bool PageNeedsAlpha(const CPDF_Page* page) {
  return page && (page->transparency_ & CPDF_PageObjectList::kTransparencyGroup) != 0;
}

// A box scanned at a smaller scale, as the scan would give it at full size:
// each ink edge widened to the full-size pixels its scaled pixel covers,
// within the page, with the scan's margins of 2 pixels.
CReader_ContentBox ScaleContentBox(const CReader_ContentBox& scanned, double sx, double sy,
                                   int32_t width, int32_t height) {
  const double left = std::floor((scanned.left + 2) * sx);
  const double top = std::floor((scanned.top + 2) * sy);
  const double last = std::min<double>(width - 1, std::ceil((scanned.right - 1) * sx) - 1);
  const double bottom = std::min<double>(height, std::ceil((scanned.bottom - 2) * sy));
  CReader_ContentBox box;
  box.left = left - 2;
  box.top = top - 2;
  box.right = std::trunc(last + 2.5);
  box.bottom = bottom + 2;
  return box;
}

void DrawXfaWidgets(CXFA_PageView* page, CXFA_WidgetHandler* handler, CKL_Graphics* graphics,
                    const CKL_Matrix& matrix, int32_t rotation) {
  if (!page || !handler) return;
  CXFA_WidgetIterator* widgets = page->CreateWidgetIterator(kLayoutOrder, kShownWidgets);
  if (!widgets) return;
  while (CXFA_Widget* widget = widgets->MoveToNext())
    handler->RenderWidget(widget, graphics, &matrix, 1, rotation * 90);
  widgets->Release();
}

}  // namespace creader_framerenderer

namespace fr = creader_framerenderer;

CKL_Bitmap* CReader_CompactDocView::GetViewBitmap(bool progressive) {
  if (!frameOutOfDate_) return backBuffer_.get();
  const bool begun = BeginFrame();
  if (!progressive) {
    while (ContinueRendering()) {
    }
  }
  // An empty view begins no frame: the next one with a size must.
  if (begun) frameOutOfDate_ = false;
  return backBuffer_.get();
}

bool CReader_CompactDocView::BeginFrame() {
  if (viewRect_.IsEmpty()) return false;
  // Tasks may draw into the back buffer's rows: they end before it goes.
  DropAllTasks();
  // A finished frame is its own previous frame: it is kept, not copied.
  std::unique_ptr<CKL_Bitmap> finished = std::move(backBuffer_);
  if (previousFrameIsBackBuffer_) previousFrame_ = std::move(finished);
  previousFrameIsBackBuffer_ = false;
  finished.reset();
  if (!backDevice_) backDevice_ = std::make_unique<CKL_BitmapDevice>();
  frameBegun_ = true;
  std::unique_ptr<CKL_Bitmap> buffer;
  // A buffer made ahead may already hold the background the listener
  // would fill it with now.
  bool background_filled = false;
  if (spareBuffer_ && spareBuffer_->Fits(viewRect_.right, viewRect_.bottom, KL_DIB_Rgb)) {
    uint32_t argb = 0;
    background_filled = listener_ && listener_->FillsBackground() &&
                        listener_->GetBackgroundArgb(argb) && spareBuffer_->FilledWith(argb);
    buffer = spareBuffer_->Take();
  }
  spareBuffer_.reset();
  if (!buffer) {
    background_filled = false;
    buffer = std::make_unique<CKL_Bitmap>();
    if (!buffer->Create(viewRect_.right, viewRect_.bottom, KL_DIB_Rgb)) return false;
  }
  if (!listener_ || !listener_->FillsBackground()) buffer->Clear(0xFFFFFFFF);
  backBuffer_ = std::move(buffer);
  backDevice_->Attach(backBuffer_.get(), 0, false, nullptr, false);
  if (listener_ && !background_filled) listener_->OnFillBackground(backBuffer_.get());

  if (!scrolled_ || fullInvalidation_) previousFrame_.reset();
  scrolled_ = false;
  fullInvalidation_ = false;
  frameDone_ = false;
  frameFailed_ = false;

  UpdateVisiblePages();
  if (listener_) listener_->OnLayoutReady();

  for (int32_t i = nearFirst_; i <= nearLast_ && i < pageCount_; ++i) {
    CReader_CompactPage* page = GetPage(i);
    KL_RECT framed = page->GetRect(false);
    framed.left = fr::AddClamped(framed.left, -1);
    framed.top = fr::AddClamped(framed.top, -1);
    framed.right = fr::AddClamped(framed.right, 3);
    framed.bottom = fr::AddClamped(framed.bottom, 3);
    if (fr::Meets(framed, viewRect_) && listener_)
      listener_->OnDrawPageFrame(backBuffer_.get(), page);
  }

  if (previousFrame_) {
    KL_RECT copied = fr::FrameRect(previousFrameX_, previousFrameY_, *previousFrame_);
    copied.Intersect(viewRect_);
    if (!copied.IsEmpty()) {
      backBuffer_->TransferBitmap(copied.left, copied.top, copied.right - copied.left,
                                  copied.bottom - copied.top, previousFrame_.get(),
                                  copied.left - previousFrameX_, copied.top - previousFrameY_);
    }
  }
  ContinueRendering();
  return true;
}

void CReader_CompactDocView::PrepareFirstFrame() {
  if (frameBegun_ || viewRect_.IsEmpty()) return;
  if (spareBuffer_ && spareBuffer_->Fits(viewRect_.right, viewRect_.bottom, KL_DIB_Rgb)) return;
  spareBuffer_.reset();
  uint32_t argb = 0;
  const bool fill = listener_ && listener_->FillsBackground() && listener_->GetBackgroundArgb(argb);
  spareBuffer_ = CReader_SpareBuffer::Make(viewRect_.right, viewRect_.bottom, KL_DIB_Rgb,
                                           fill ? &argb : nullptr);
}

void CReader_CompactDocView::UpdateVisiblePages() {
  pendingCount_ = 0;
  // Only the pages near the view are placed: asking the layout for every
  // page made each frame cost the document's length.
  nearFirst_ = 0;
  nearLast_ = pageCount_ - 1;
  if (layout_)
    layout_->GetPagesNear(viewRect_.top, viewRect_.bottom, pageCount_, nearFirst_, nearLast_);
  nearFirst_ = std::max(nearFirst_, 0);
  nearLast_ = std::min(nearLast_, pageCount_ - 1);
  for (int32_t i = 0; i < pageCount_; ++i) {
    CReader_CompactPage* page = GetPage(i);
    if (i >= nearFirst_ && i <= nearLast_) {
      page->SetVisible(fr::Meets(page->GetRect(true), viewRect_));
    } else {
      page->SetVisible(false);
      page->rectUnread_ = true;
    }
    // A page out of sight has no render in progress by the time its
    // listener hears of it: the listener may give back the page's content,
    // which a suspended render still points into.
    if (!page->IsVisible()) DropTasks(page);
    if (listener_) listener_->OnPageVisibilityChanged(page, page->IsVisible());
  }
  bool first_visible = true;
  bool found_current = false;
  for (int32_t i = 0; i < pageCount_; ++i) {
    CReader_CompactPage* page = GetPage(i);
    if (!page->IsVisible()) {
      DropTasks(page);
      page->renderState_ = 0;
      if (page->pdfPage_ && source_ && !source_->KeepsPage(i)) page->pdfPage_->DropCachedImages();
      continue;
    }
    if (first_visible && layout_) layout_->SetFirstVisiblePage(i);
    first_visible = false;
    if (!found_current && layout_ && layout_->IsCurrentCandidate(i)) {
      found_current = true;
      layout_->SetCurrentPage(i);
      current_ = i;
      if (listener_) listener_->OnCurrentPageChanged(page);
    }
    ++pendingCount_;
    BuildTasks(page);
  }
}

void CReader_CompactDocView::DropTasks(CReader_CompactPage* page) { page->tasks_.clear(); }

void CReader_CompactDocView::DropAllTasks() {
  for (auto& page : pages_)
    if (page) DropTasks(page.get());
}

void CReader_CompactDocView::BuildTasks(CReader_CompactPage* page) {
  page->renderState_ = 0;
  DropTasks(page);
  KL_RECT visible = page->GetRect(false);
  visible.Intersect(viewRect_);
  if (!previousFrame_) {
    if (!visible.IsEmpty())
      page->tasks_.push_back(std::make_unique<CReader_CompactRenderTask>(visible));
    return;
  }
  const KL_RECT copied = fr::FrameRect(previousFrameX_, previousFrameY_, *previousFrame_);
  KL_RECT pieces[4];
  const int32_t count = visible.IsEmpty() ? 0 : KL_RECT::Subtract(visible, copied, pieces);
  if (count == 0) {
    page->renderState_ = fr::kDone;
    --pendingCount_;
    return;
  }
  for (int32_t i = 0; i < count; ++i)
    page->tasks_.push_back(std::make_unique<CReader_CompactRenderTask>(pieces[i]));
}

bool CReader_CompactDocView::ContinueRendering() {
  if (!backBuffer_ || frameDone_) return false;
  if (listener_) listener_->OnBeginDraw(backBuffer_.get());
  for (int32_t i = nearFirst_; i <= nearLast_ && i < pageCount_; ++i) {
    CReader_CompactPage* page = GetPage(i);
    if (!page->IsVisible()) continue;
    if (source_) source_->PreparePage(i);
    RunPageStep(page);
  }
  if (listener_) listener_->OnEndDraw(backBuffer_.get());
  if (pendingCount_ != 0) return true;

  frameDone_ = true;
  // The back buffer stays untouched until the next frame begins, which then
  // takes it over as the previous frame.
  previousFrame_.reset();
  previousFrameIsBackBuffer_ = !frameFailed_;
  previousFrameX_ = previousFrameY_ = 0;
  if (listener_) listener_->OnRenderComplete();
  return false;
}

void CReader_CompactDocView::RunPageStep(CReader_CompactPage* page) {
  if (page->renderState_ == fr::kDone) return;
  int32_t result = RunPageTasks(page);
  // A failed task ends its page with what was drawn, so the frame can
  // finish; the frame is then not reused and the page is tried again.
  if (result == fr::kFailed) {
    frameFailed_ = true;
    result = fr::kDone;
  }
  page->renderState_ = result;
  if (result == fr::kDone) --pendingCount_;
}

CPDF_Page* CReader_CompactDocView::PdfPageOf(CReader_CompactPage* page) {
  // Asked again while the source has none: it may load pages later.
  if (!page->pdfPage_ && source_ && !source_->IsDynamicXFA())
    page->pdfPage_ = source_->GetPDFPage(page->GetIndex());
  return page->pdfPage_;
}

uint32_t CReader_CompactDocView::PageBackground() const {
  const uint32_t rgb = params_.useBackgroundColor ? renderOptions_->back_color_ : 0xFFFFFF;
  return 0xFF000000 | (rgb & 0xFFFFFF);
}

int32_t CReader_CompactDocView::RunPageTasks(CReader_CompactPage* page) {
  page->pause_.Start(kStepLimit);
  const int32_t index = page->GetIndex();
  CXFA_PageView* xfa_page =
      source_ && source_->IsDynamicXFA() ? source_->GetXFAPage(index) : nullptr;
  CReader_CompactPageRenderer* renderer = source_ ? source_->GetPageRenderer() : nullptr;
  if (renderer && !PdfPageOf(page) && !xfa_page) {
    const KL_RECT rect = page->GetRect(false);
    if (renderer->RenderPage(index, backBuffer_.get(), rect.left, rect.top, rect.right - rect.left,
                             rect.bottom - rect.top)) {
      return fr::kDone;
    }
  }
  if (source_ && source_->IsDynamicXFA()) return RunXfaTasks(page);
  return RunPdfTasks(page);
}

int32_t CReader_CompactDocView::RunXfaTasks(CReader_CompactPage* page) {
  CXFA_PageView* xfa_page = source_->GetXFAPage(page->GetIndex());
  CXFA_DocView* doc_view = source_->GetXFADocView();
  CXFA_WidgetHandler* handler = doc_view ? doc_view->GetWidgetHandler() : nullptr;
  const KL_RECT rect = page->GetRect(false);
  for (auto& task : page->tasks_) {
    const KL_RECT& at = task->Rect();
    task->sectionDevice_ =
        std::make_unique<CKL_DIBSectionDevice>(task->Width(), task->Height(), KL_DIB_Rgb);
    CKL_Bitmap* section = task->sectionDevice_->GetBitmap();
    if (!section) continue;
    if (params_.checkerBackground)
      DrawCheckerboard(section, at.left, at.top, rect.left, rect.top);
    else
      section->Clear(PageBackground());
    if (xfa_page && params_.drawAnnotations) {
      CKL_Graphics graphics;
      graphics.Create(task->sectionDevice_.get(), true);
      const int32_t x = rect.left - at.left;
      const int32_t y = rect.top - at.top;
      const KL_RECT placed{x, y, x + (rect.right - rect.left), y + (rect.bottom - rect.top)};
      CKL_Matrix matrix;
      xfa_page->GetDisplayMatrix(matrix, placed, params_.rotation);
      fr::DrawXfaWidgets(xfa_page, handler, &graphics, matrix, params_.rotation);
    }
    backBuffer_->TransferBitmap(at.left, at.top, task->Width(), task->Height(), section, 0, 0);
  }
  return fr::kDone;
}

int32_t CReader_CompactDocView::RunPdfTasks(CReader_CompactPage* page) {
  auto& tasks = page->tasks_;
  for (size_t k = 0; k < tasks.size();) {
    CReader_CompactRenderTask* task = tasks[k].get();
    const int32_t state = task->State();
    // A started task waits for the one before it.
    if (state != fr::kReady && k > 0 && tasks[k - 1]->State() != fr::kDone) {
      ++k;
      continue;
    }
    if (state == fr::kReady) {
      if (!StartPdfTask(page, task)) return fr::kDone;
      CopyToBackBuffer(task);
      continue;
    }
    if (state == fr::kToBeContinued) {
      try {
        task->renderer_->Step(&page->pause_);
      } catch (...) {
        // The task keeps its place and is tried again in the next step.
      }
      CopyToBackBuffer(task);
    }
    ++k;
  }
  int32_t result = fr::kDone;
  for (const auto& task : tasks) {
    const int32_t state = task->State();
    if (state == fr::kDone) continue;
    result = state == fr::kFailed ? fr::kFailed : fr::kToBeContinued;
  }
  return result;
}

bool CReader_CompactDocView::StartPdfTask(CReader_CompactPage* page,
                                          CReader_CompactRenderTask* task) {
  CPDF_Page* pdf_page = PdfPageOf(page);
  const KL_RECT rect = page->GetRect(false);
  const KL_RECT& at = task->Rect();
  auto bitmap = std::make_unique<CKL_Bitmap>();
  const int32_t format = fr::PageNeedsAlpha(pdf_page) ? KL_DIB_Argb : KL_DIB_Rgb;
  // A task in the back buffer's own format draws straight into its rows
  // there: the copy after each step would move the same pixels again.
  KL_BYTE* rows = nullptr;
  int32_t pitch = 0;
  if (format == backBuffer_->GetFormat() && at.left >= 0 && at.top >= 0 &&
      at.right <= backBuffer_->GetWidth() && at.bottom <= backBuffer_->GetHeight()) {
    pitch = backBuffer_->GetPitch();
    rows = backBuffer_->GetBuffer() + static_cast<size_t>(at.top) * pitch +
           static_cast<size_t>(at.left) * (backBuffer_->GetBPP() / 8);
  }
  task->inBackBuffer_ = rows != nullptr;
  if (!bitmap->Create(task->Width(), task->Height(), format, rows, pitch)) {
    // Without memory for the bitmap the task cannot run; the renderer
    // reports it as failed.
    task->renderer_->Begin(nullptr, nullptr, nullptr, nullptr);
    return true;
  }
  task->bitmap_ = std::move(bitmap);
  task->device_ = std::make_unique<CKL_BitmapDevice>();
  task->device_->Attach(task->bitmap_.get(), 0, false, nullptr, false);
  if (params_.checkerBackground)
    DrawCheckerboard(task->bitmap_.get(), at.left, at.top, rect.left, rect.top);
  else
    task->bitmap_->Clear(PageBackground());
  if (!pdf_page || !fr::SizeFits(rect)) return false;

  task->context_ = std::make_unique<CPDF_RenderLayerList>();
  task->context_->BindPage(pdf_page, 0);
  CKL_Matrix matrix;
  pdf_page->PageToDeviceMatrix(matrix, rect.left - at.left, rect.top - at.top,
                               rect.right - rect.left, rect.bottom - rect.top, params_.rotation);
  task->context_->AddLayer(pdf_page, &matrix);
  if (params_.drawAnnotations) {
    task->annots_ = std::make_unique<CPDF_AnnotList>(pdf_page);
    task->annots_->DisplayAnnotsPass(pdf_page, task->device_.get(), task->context_.get(), false,
                                     &matrix, fr::kBothAnnotPasses, renderOptions_.get(), nullptr);
  }
  BeginTaskRenderer(task->renderer_.get(), task->context_.get(), task->device_.get(),
                    &page->pause_);
  return true;
}

void CReader_CompactDocView::BeginTaskRenderer(CPDF_StepRenderer* renderer,
                                               CPDF_RenderLayerList* context,
                                               CKL_RenderDevice* device, IKL_PauseCheck* pause) {
  renderer->Begin(context, device, renderOptions_.get(), pause);
}

void CReader_CompactDocView::CopyToBackBuffer(const CReader_CompactRenderTask* task) {
  if (!task->Bitmap() || task->inBackBuffer_) return;
  const KL_RECT& at = task->Rect();
  backBuffer_->TransferBitmap(at.left, at.top, task->Width(), task->Height(), task->Bitmap(), 0, 0);
}

void CReader_CompactDocView::DrawCheckerboard(CKL_Bitmap* bitmap, int32_t task_left,
                                              int32_t task_top, int32_t page_left,
                                              int32_t page_top) {
  if (!checkerTile_) {
    auto tile = std::make_unique<CKL_Bitmap>();
    if (!tile->Create(fr::kTileSize, fr::kTileSize, KL_DIB_Rgb)) return;
    tile->Clear(0xFFFFFFFF);
    constexpr int32_t half = fr::kTileSize / 2;
    tile->CompositeRect(0, 0, half, half, fr::kTileLight, 0);
    tile->CompositeRect(half, 0, half, half, fr::kTileDark, 0);
    tile->CompositeRect(0, half, half, half, fr::kTileDark, 0);
    tile->CompositeRect(half, half, half, half, fr::kTileLight, 0);
    checkerTile_ = std::move(tile);
  }
  // Opaque first: the tiles carry no alpha into a 32-bit task bitmap.
  bitmap->Clear(0xFFFFFFFF);
  const int32_t start_x = -((task_left - page_left) % fr::kTileSize);
  const int32_t start_y = -((task_top - page_top) % fr::kTileSize);
  const int32_t width = bitmap->GetWidth() + fr::kTileSize;
  const int32_t height = bitmap->GetHeight() + fr::kTileSize;
  for (int32_t y = start_y; y < height; y += fr::kTileSize) {
    for (int32_t x = start_x; x < width; x += fr::kTileSize)
      bitmap->TransferBitmap(x, y, fr::kTileSize, fr::kTileSize, checkerTile_.get(), 0, 0);
  }
}

void CReader_CompactDocView::Invalidate() {
  frameOutOfDate_ = true;
  scrolled_ = false;
  previousFrame_.reset();
  previousFrameIsBackBuffer_ = false;
  previousFrameX_ = previousFrameY_ = 0;
}

void CReader_CompactDocView::InvalidateFully() {
  Invalidate();
  fullInvalidation_ = true;
}

void CReader_CompactDocView::NotifyScrolled(int32_t dx, int32_t dy) {
  if (dx == 0 && dy == 0) return;
  frameOutOfDate_ = true;
  scrolled_ = true;
  const int64_t x = int64_t{previousFrameX_} - dx;
  const int64_t y = int64_t{previousFrameY_} - dy;
  // A layout may move its scroll position without a scroll (a relayout), so
  // the offsets need not cancel out: one past the integer range puts the
  // last frame beyond any view, and it is dropped rather than wrapped back
  // into it.
  if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) {
    fullInvalidation_ = true;
    previousFrameX_ = previousFrameY_ = 0;
    return;
  }
  previousFrameX_ = static_cast<int32_t>(x);
  previousFrameY_ = static_cast<int32_t>(y);
}

bool CReader_CompactDocView::GetPageContentBox(int32_t index, CReader_ContentBox& box) {
  CReader_CompactPage* page = GetPage(index);
  if (!page) return false;
  if (!page->ContentMeasured()) MeasureContentBox(page);
  if (!page->ContentFound()) return false;
  box = page->ContentBox();
  return true;
}

void CReader_CompactDocView::MeasureContentBox(CReader_CompactPage* page) {
  CReader_ContentBox box;
  const int32_t width = page->DisplayWidth();
  const int32_t height = page->DisplayHeight();
  const int32_t index = page->GetIndex();
  CXFA_PageView* xfa_page =
      source_ && source_->IsDynamicXFA() ? source_->GetXFAPage(index) : nullptr;
  CPDF_Page* pdf_page = xfa_page ? nullptr : PdfPageOf(page);
  if (width <= 0 || height <= 0 || (!xfa_page && !pdf_page)) {
    page->SetContentBox(box, false);
    return;
  }
  // A page past kMaxMeasurePixels (a huge page box or zoom) is measured at a
  // smaller scale and its box scaled back: the full size would be a bitmap of
  // up to a gigabyte, cleared, drawn and scanned for one box.
  const fr::MeasureSize measure = fr::MeasuringSize(width, height);
  const int32_t mw = measure.width;
  const int32_t mh = measure.height;
  const bool scaled = mw != width || mh != height;
  CKL_DIBSectionDevice device(mw, mh, KL_DIB_Rgb32);
  CKL_Bitmap* bitmap = device.GetBitmap();
  if (!bitmap) {
    page->SetContentBox(box, false);
    return;
  }
  bitmap->Clear(0xFFFFFFFF);
  CKL_Matrix matrix;
  CKL_Matrix full_matrix;
  if (xfa_page) {
    CXFA_DocView* doc_view = source_->GetXFADocView();
    CKL_Graphics graphics;
    graphics.Create(&device, true);
    xfa_page->GetDisplayMatrix(matrix, KL_RECT{0, 0, mw, mh}, params_.rotation);
    xfa_page->GetDisplayMatrix(full_matrix, KL_RECT{0, 0, width, height}, params_.rotation);
    fr::DrawXfaWidgets(xfa_page, doc_view ? doc_view->GetWidgetHandler() : nullptr, &graphics,
                       matrix, params_.rotation);
  } else {
    source_->PreparePage(index);
    // Drawn at once: a parse the source left running is finished here.
    if (!pdf_page->IsParsed()) {
      pdf_page->BeginParse(nullptr);
      pdf_page->ResumeParse(nullptr);
    }
    pdf_page->PageToDeviceMatrix(matrix, 0, 0, mw, mh, params_.rotation);
    pdf_page->PageToDeviceMatrix(full_matrix, 0, 0, width, height, params_.rotation);
    CPDF_RenderLayerList context;
    context.BindPage(pdf_page, 0);
    context.AddLayer(pdf_page, &matrix);
    CPDF_AnnotList annots(pdf_page);
    annots.DisplayAnnotsPass(pdf_page, &device, &context, false, &matrix, fr::kBothAnnotPasses,
                             renderOptions_.get(), nullptr);
    context.Draw(&device, renderOptions_.get(), nullptr);
  }
  const bool found = fr::ScanContentBox(*bitmap, box);
  if (found) {
    if (scaled)
      box = fr::ScaleContentBox(box, static_cast<double>(width) / mw,
                                static_cast<double>(height) / mh, width, height);
    CKL_Matrix inverse;
    inverse.SetReverse(full_matrix);
    float x = static_cast<float>(box.left);
    float y = static_cast<float>(box.top);
    inverse.TransformPoint(x, y);
    box.pageX = x;
    box.pageY = y;
  }
  page->SetContentBox(box, found);
}
