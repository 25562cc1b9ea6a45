#include "app/core/layout/creader_compactdocview.h"

#include <algorithm>
#include <cmath>

#include "app/core/layout/creader_compactdocsource.h"
#include "app/core/layout/creader_compactrendertask.h"
#include "app/core/layout/creader_compactsizeprovider.h"
#include "app/core/layout/creader_compactviewlistener.h"
#include "app/core/layout/creader_pagelayout.h"
#include "app/core/layout/creader_thumbnaillayout.h"
#include "app/core/layout/kl_pixelunits.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/interactive/cpdf_dest.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/render/cpdf_rendersettings.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_pageview.h"

namespace creader_compactdocview {

// Sizes are finite and never negative.
float SoundSize(double value) {
  if (!(value > 0) || std::isinf(value)) return 0;
  return value > 3.0e38 ? 3.0e38f : static_cast<float>(value);
}

}  // namespace creader_compactdocview

CReader_CompactPage::CReader_CompactPage(CReader_CompactDocView* engine, int32_t index)
    : index_(index), engine_(engine) {}

CReader_CompactPage::~CReader_CompactPage() = default;

void CReader_CompactPage::MeasureIfPending() const {
  if (pending_) engine_->MeasurePendingPage(const_cast<CReader_CompactPage*>(this));
}

void CReader_CompactPage::SetPointSize(const CReader_PageSize& size) {
  pending_ = false;
  pointWidth_ = creader_compactdocview::SoundSize(size.width);
  pointHeight_ = creader_compactdocview::SoundSize(size.height);
}

void CReader_CompactPage::UpdatePixelSize(int32_t rotation, int32_t dpi_x, int32_t dpi_y) {
  MeasureIfPending();
  const bool turned = rotation == 1 || rotation == 3;
  displayWidth_ = KL_PixelsFromPoints(turned ? pointHeight_ : pointWidth_, dpi_x);
  displayHeight_ = KL_PixelsFromPoints(turned ? pointWidth_ : pointHeight_, dpi_y);
}

KL_RECT CReader_CompactPage::GetRect(bool refresh) {
  if ((refresh || rectUnread_) && engine_->Layout()) {
    rect_ = engine_->Layout()->GetPageRect(index_);
    rectUnread_ = false;
  }
  return rect_;
}

KL_RECT CReader_CompactPage::GetCellRect() {
  return engine_->Layout() ? engine_->Layout()->GetCellRect(index_) : KL_RECT{};
}

CReader_CompactDocView* Reader_CreateCompactDocView(CReader_CompactDocSource* source,
                                                    int32_t layout_mode, bool uniform_sizes,
                                                    int32_t uniform_threshold) {
  return new (std::nothrow)
      CReader_CompactDocView(source, layout_mode, uniform_sizes, uniform_threshold);
}

CReader_CompactDocView::CReader_CompactDocView(CReader_CompactDocSource* source,
                                               int32_t layout_mode, bool uniform_sizes,
                                               int32_t uniform_threshold)
    : uniformSizes_(uniform_sizes), uniformThreshold_(uniform_threshold), source_(source) {
  renderOptions_ = std::make_unique<CPDF_RenderSettings>();
  renderOptions_->color_mode_ = CPDF_RenderSettings::kNormal;
  renderOptions_->back_color_ = 0xFFFFFF;
  renderOptions_->fore_color_ = 0;
  renderOptions_->flags_ = CPDF_RenderSettings::kClearType;
  pageCount_ = QueryPageCount();
  if (layout_mode == 0)
    layout_ = std::make_unique<CReader_PageLayout>(this);
  else if (layout_mode == 1)
    layout_ = std::make_unique<CReader_ThumbnailLayout>(this);
  putsOffMeasuring_ = layout_mode == 1;
  MeasureInitial();
}

// The pages' tasks may draw into the back buffer's rows: they go first.
CReader_CompactDocView::~CReader_CompactDocView() { DropAllTasks(); }

void CReader_CompactDocView::Release() { delete this; }

int32_t CReader_CompactDocView::QueryPageCount() {
  if (!source_) return 0;
  int32_t count = 0;
  if (source_->IsDynamicXFA()) {
    if (CXFA_DocView* view = source_->GetXFADocView()) count = view->CountPages();
  } else if (CPDF_Document* document = source_->GetPDFDocument()) {
    count = document->PageCount();
  }
  return std::max(count, 0);
}

void CReader_CompactDocView::EnsurePages() {
  if (static_cast<int32_t>(pages_.size()) == pageCount_) return;
  pages_.resize(pageCount_);
  // Records past the count go, also those of a put-off measurement not
  // made yet; records made there later were never measured.
  putOff_.count = std::min(putOff_.count, pageCount_);
}

CReader_CompactPage* CReader_CompactDocView::GetPage(int32_t index) {
  if (index < 0 || index >= pageCount_) return nullptr;
  EnsurePages();
  if (!pages_[index]) {
    pages_[index] = std::make_unique<CReader_CompactPage>(this, index);
    // A record made after a put-off measurement is one it did not reach.
    pages_[index]->pending_ = putOff_.active && index < putOff_.count;
  }
  return pages_[index].get();
}

bool CReader_CompactDocView::PutOffMeasuring() {
  if (!putsOffMeasuring_ || !source_ || stopMeasuring_.load() || source_->IsDynamicXFA() ||
      source_->GetSizeProvider())
    return false;
  CPDF_Document* document = source_->GetPDFDocument();
  const uint64_t edits = PDF_EditCount();
  // Pages measured since the last put-off measurement still have their
  // sizes while nothing was edited: only their pixels follow the basis.
  const bool sizes_hold = putOff_.active && putOff_.measuredAlike && putOff_.edits == edits &&
                          putOff_.document == document && putOff_.count == pageCount_;
  putOff_ = {true, true, edits, document, pageCount_, params_.rotation, dpiX_, dpiY_};
  const int32_t records = std::min<int32_t>(pageCount_, static_cast<int32_t>(pages_.size()));
  for (int32_t i = 0; i < records; ++i) {
    CReader_CompactPage* page = pages_[i].get();
    if (!page) continue;
    if (sizes_hold && !page->pending_) page->UpdatePixelSize(params_.rotation, dpiX_, dpiY_);
    page->pending_ = !sizes_hold || page->pending_;
    page->ClearContentBox();
  }
  return true;
}

void CReader_CompactDocView::MeasurePendingPage(CReader_CompactPage* page) {
  page->pending_ = false;
  page->SetPointSize(MeasurePdfPageSize(putOff_.document, page->index_));
  page->UpdatePixelSize(putOff_.rotation, putOff_.dpiX, putOff_.dpiY);
}

CReader_PageSize CReader_CompactDocView::MeasureSize(int32_t index) const {
  CReader_PageSize size;
  if (!source_) return size;
  if (source_->IsDynamicXFA()) {
    if (CXFA_PageView* page = source_->GetXFAPage(index))
      page->GetPageSize(size.width, size.height);
    return size;
  }
  if (CReader_CompactSizeProvider* provider = source_->GetSizeProvider()) {
    if (provider->GetPageSize(index, size.width, size.height)) return size;
    size = {};
  }
  return MeasurePdfPageSize(source_->GetPDFDocument(), index);
}

CReader_PageSize CReader_CompactDocView::MeasurePdfPageSize(CPDF_Document* document,
                                                            int32_t index) {
  CReader_PageSize size;
  CPDF_Dictionary* dict = document ? document->PageDictAt(index) : nullptr;
  if (!dict) return size;
  CPDF_Page page;
  page.Bind(document, dict, false);
  // The page's own UserUnit counts, not an inherited one.
  CPDF_Object* unit_value = dict->GetValue("UserUnit");
  const double unit = unit_value ? dict->GetNumber("UserUnit") : 1.0;
  size.width = creader_compactdocview::SoundSize(
      creader_compactdocview::SoundSize(page.GetPageWidth()) * unit);
  size.height = creader_compactdocview::SoundSize(
      creader_compactdocview::SoundSize(page.GetPageHeight()) * unit);
  return size;
}

void CReader_CompactDocView::MeasureInitial() {
  if (PutOffMeasuring()) return;
  CReader_PageSize first;
  for (int32_t i = 0; i < pageCount_; ++i) {
    CReader_CompactPage* page = GetPage(i);
    const bool shortcut = uniformSizes_ && pageCount_ >= uniformThreshold_ && i != 0;
    const CReader_PageSize size = shortcut ? first : MeasureSize(i);
    if (i == 0) first = size;
    page->SetPointSize(size);
    page->UpdatePixelSize(params_.rotation, dpiX_, dpiY_);
    page->ClearContentBox();
  }
}

bool CReader_CompactDocView::MeasurePageSizes(CPDF_Document* document, int32_t count,
                                              std::vector<CReader_PageSize>& sizes) const {
  sizes.clear();
  for (int32_t i = 0; i < count; ++i) {
    if (stopMeasuring_.load()) return false;
    sizes.push_back(MeasurePdfPageSize(document, i));
  }
  return true;
}

void CReader_CompactDocView::ApplyPageSizes(const std::vector<CReader_PageSize>& sizes) {
  const int32_t count = std::min<int32_t>(pageCount_, static_cast<int32_t>(sizes.size()));
  if (count > 0) putOff_.measuredAlike = false;
  for (int32_t i = 0; i < count; ++i) {
    CReader_CompactPage* page = GetPage(i);
    page->SetPointSize(sizes[i]);
    page->UpdatePixelSize(params_.rotation, dpiX_, dpiY_);
    page->ClearContentBox();
  }
  if (layout_) layout_->OnPageCountChanged();
}

void CReader_CompactDocView::MeasurePages() {
  if (PutOffMeasuring()) {
    if (layout_) layout_->OnPageCountChanged();
    return;
  }
  putOff_.measuredAlike = false;
  for (int32_t i = 0; i < pageCount_; ++i) {
    if (stopMeasuring_.load()) break;
    CReader_CompactPage* page = GetPage(i);
    page->SetPointSize(MeasureSize(i));
    page->UpdatePixelSize(params_.rotation, dpiX_, dpiY_);
    page->ClearContentBox();
  }
  if (layout_) layout_->OnPageCountChanged();
}

void CReader_CompactDocView::StopMeasuring(bool stop) { stopMeasuring_.store(stop); }

void CReader_CompactDocView::UpdateAllPixelSizes() {
  if (putOff_.active) {
    // Pages not measured yet take the new basis when they are.
    putOff_.rotation = params_.rotation;
    putOff_.dpiX = dpiX_;
    putOff_.dpiY = dpiY_;
  }
  EnsurePages();
  for (int32_t i = 0; i < pageCount_; ++i) {
    CReader_CompactPage* page = pages_[i].get();
    if (page ? page->pending_ : putOff_.active && i < putOff_.count) continue;
    GetPage(i)->UpdatePixelSize(params_.rotation, dpiX_, dpiY_);
  }
  if (layout_) layout_->OnPageCountChanged();
}

void CReader_CompactDocView::SetViewSize(int32_t width, int32_t height) {
  if (width == 0 || height == 0) return;
  if (width == viewRect_.right && height == viewRect_.bottom) return;
  viewRect_ = KL_RECT{};
  viewRect_.right = width;
  viewRect_.bottom = height;
  if (layout_) layout_->OnViewSizeChanged(width, height);
}

void CReader_CompactDocView::SetResolution(int32_t dpi_x, int32_t dpi_y) {
  dpiX_ = dpi_x;
  dpiY_ = dpi_y;
  Invalidate();
}

void CReader_CompactDocView::SetViewParams(const CReader_CompactViewParams& params) {
  params_ = params;
  params_.facing =
      (params_.displayMode == kDisplayFacing || params_.displayMode == kDisplayContinuousFacing)
          ? 1
          : 0;
  UpdateAllPixelSizes();
}

int32_t CReader_CompactDocView::CountPages() { return pageCount_; }
int32_t CReader_CompactDocView::GetContentWidth() {
  return layout_ ? layout_->GetContentWidth() : 0;
}
int32_t CReader_CompactDocView::GetContentHeight() {
  return layout_ ? layout_->GetContentHeight() : 0;
}
int32_t CReader_CompactDocView::GetScrollX() { return layout_ ? layout_->GetScrollX() : 0; }
int32_t CReader_CompactDocView::GetScrollY() { return layout_ ? layout_->GetScrollY() : 0; }
void CReader_CompactDocView::ScrollToX(int32_t x) {
  if (layout_) layout_->ScrollToX(x);
}
void CReader_CompactDocView::ScrollToY(int32_t y, bool page_steps, bool keep_page) {
  if (layout_) layout_->ScrollToY(y, page_steps, keep_page);
}
void CReader_CompactDocView::ScrollBy(int32_t dx, int32_t dy, bool keep_page) {
  if (layout_) layout_->ScrollBy(dx, dy, keep_page);
}
void CReader_CompactDocView::GoToPosition(int32_t page, float x, float y) {
  if (layout_) layout_->GoToPosition(page, x, y);
}

void CReader_CompactDocView::GoToDest(const CPDF_Dest& dest) {
  if (!layout_) return;
  if (source_ && source_->IsDynamicXFA()) {
    int32_t index = dest.GetPageIndex(source_->GetPDFDocument());
    if (index < 0 || index >= pageCount_) index = 0;
    layout_->GoToPage(index, true);
    return;
  }
  layout_->GoToDest(dest);
}

void CReader_CompactDocView::GoToPage(int32_t index, bool fit_visible) {
  if (layout_) layout_->GoToPage(index, fit_visible);
}
void CReader_CompactDocView::SetZoom(int32_t mode, double factor, double fit_height,
                                     double fit_width, bool compute_fit_visible) {
  if (layout_) layout_->SetZoom(mode, factor, fit_height, fit_width, compute_fit_visible);
}
int32_t CReader_CompactDocView::GetZoomMode() { return params_.zoomMode; }
double CReader_CompactDocView::GetZoom() { return params_.zoom; }

void CReader_CompactDocView::SetRotation(int32_t rotation) {
  if (layout_) layout_->SetRotation(rotation);
  MeasurePages();
}

int32_t CReader_CompactDocView::GetRotation() { return params_.rotation; }
void CReader_CompactDocView::SetPageDisplayMode(int32_t mode, int32_t columns) {
  if (layout_) layout_->SetPageDisplayMode(mode, columns);
}
int32_t CReader_CompactDocView::GetPageDisplayMode() { return params_.displayMode; }
int32_t CReader_CompactDocView::GetColumnCount() { return params_.columns; }
void CReader_CompactDocView::SetCheckerBackground(bool on) { params_.checkerBackground = on; }
bool CReader_CompactDocView::GetCheckerBackground() { return params_.checkerBackground != 0; }
void CReader_CompactDocView::SetDrawAnnotations(bool on) { params_.drawAnnotations = on; }
int32_t CReader_CompactDocView::GetCurrentPage() { return current_; }
void CReader_CompactDocView::RefitVisible(int32_t page) {
  if (layout_) layout_->RefitVisible(page);
}
int32_t CReader_CompactDocView::GetPageAtOffset(int32_t y) {
  return layout_ ? layout_->GetPageAtOffset(y) : 0;
}
CPDF_RenderSettings* CReader_CompactDocView::GetRenderOptions() { return renderOptions_.get(); }
void CReader_CompactDocView::SetUseBackgroundColor(bool on) { params_.useBackgroundColor = on; }
void CReader_CompactDocView::ClearViewHistory() {
  if (layout_) layout_->ClearViewHistory();
}
void CReader_CompactDocView::PushViewHistory() {
  if (layout_) layout_->PushViewHistory();
}
void CReader_CompactDocView::GoBack() {
  if (layout_) layout_->GoBack();
}
void CReader_CompactDocView::GoForward() {
  if (layout_) layout_->GoForward();
}
bool CReader_CompactDocView::CanGoBack() { return layout_ && layout_->CanGoBack(); }
bool CReader_CompactDocView::CanGoForward() { return layout_ && layout_->CanGoForward(); }
CReader_CompactViewState* CReader_CompactDocView::SaveViewState() {
  return layout_ ? layout_->SaveViewState() : nullptr;
}
void CReader_CompactDocView::FreeViewState(CReader_CompactViewState* state) {
  if (layout_) layout_->FreeViewState(state);
}
bool CReader_CompactDocView::CompareViewStates(const CReader_CompactViewState* a,
                                               const CReader_CompactViewState* b) {
  return layout_ && layout_->CompareViewStates(a, b);
}
void CReader_CompactDocView::RestoreViewState(const CReader_CompactViewState* state) {
  if (layout_) layout_->RestoreViewState(state);
}
void CReader_CompactDocView::SetPageGaps(int32_t h, int32_t v) {
  params_.hGap = h;
  params_.vGap = v;
}
void CReader_CompactDocView::SetMargins(int32_t x, int32_t y) {
  params_.marginX = x;
  params_.marginY = y;
}
void CReader_CompactDocView::SetFitColumnGap(int32_t gap) { params_.fitColumnGap = gap; }
void CReader_CompactDocView::SetCoverPage(bool on) {
  params_.coverPage = on;
  if (layout_) layout_->OnCoverPageChanged();
}
bool CReader_CompactDocView::GetCoverPage() { return params_.coverPage != 0; }
void CReader_CompactDocView::SetReverseView(bool on) {
  if (layout_) layout_->SetReverseView(on);
}
bool CReader_CompactDocView::GetReverseView() { return params_.reverse != 0; }
void CReader_CompactDocView::SetListener(CReader_CompactViewListener* listener) {
  listener_ = listener;
}

void CReader_CompactDocView::ReloadPages(bool discard) {
  if (discard) pages_.clear();
  pageCount_ = QueryPageCount();
  if (layout_) layout_->OnPageCountChanged();
  if (discard) MeasurePages();
  Invalidate();
}

CReader_CompactPage* CReader_CompactDocView::ResetPageContentBox(int32_t index) {
  CReader_CompactPage* page = GetPage(index);
  if (page) page->ClearContentBox();
  return page;
}
