#include "tools/panels/thumbnails/cqv_thumbnailview.h"

#include <algorithm>
#include <cmath>

#include "app/core/layout/creader_compactdocview.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "base/ckl_matrix.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/interactive/cpdf_occontext.h"
#include "pdf/interactive/cpdf_pagelabel.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/render/cpdf_rendersettings.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_scrollbar.h"
#include "platform/win/win_system.h"
#include "tools/panels/thumbnails/creader_thumbnailpanel.h"

const FwRuntimeClass CQV_ThumbnailView::kClass =
    FwRuntimeClassOf<CQV_ThumbnailView, CQV_ScrollWnd>("CQV_ThumbnailView");

namespace qv_thumbnailview {

constexpr double kZoomSteps[] = {0.0312, 0.0625, 0.125, 0.18, 0.25, 0.3333, 0.396, 0.5, 0.6667};
constexpr double kZoomTolerance = 0.0001;
constexpr int kLabelHeight = 14;
constexpr uint8_t kSelectedAlpha = 79;
constexpr uint8_t kFocusAlpha = 143;

uint32_t Argb(COLORREF color, uint8_t alpha) {
  return (static_cast<uint32_t>(alpha) << 24) | (static_cast<uint32_t>(GetRValue(color)) << 16) |
         (static_cast<uint32_t>(GetGValue(color)) << 8) | GetBValue(color);
}

int32_t RoundSide(float value) { return static_cast<int32_t>(value + 0.5f); }

void DestroyEngine(CReader_CompactDocView* engine) {
  if (engine) engine->Release();
}

// Tints a rectangle of a DC with a colour at an alpha (over a 32-bit
// memory DC's pixels).
void TintRect(HDC dc, const KL_RECT& rect, COLORREF color, uint8_t alpha) {
  if (rect.IsEmpty()) return;
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  HDC tint_dc = ::CreateCompatibleDC(dc);
  HBITMAP tint = ::CreateCompatibleBitmap(dc, width, height);
  HGDIOBJ old = ::SelectObject(tint_dc, tint);
  RECT all{0, 0, width, height};
  HBRUSH brush = ::CreateSolidBrush(color);
  ::FillRect(tint_dc, &all, brush);
  ::DeleteObject(brush);
  BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, 0};
  ::AlphaBlend(dc, rect.left, rect.top, width, height, tint_dc, 0, 0, width, height, blend);
  ::SelectObject(tint_dc, old);
  ::DeleteObject(tint);
  ::DeleteDC(tint_dc);
}

}  // namespace qv_thumbnailview

namespace qvt = qv_thumbnailview;

double Thumb_NextZoomUp(double zoom) {
  for (double step : qvt::kZoomSteps)
    if (step > zoom + qvt::kZoomTolerance) return step;
  return 1.0;
}

double Thumb_NextZoomDown(double zoom) {
  double found = 1.0;
  for (double step : qvt::kZoomSteps)
    if (step < zoom - qvt::kZoomTolerance) found = step;
  return found;
}

bool Thumb_IsLargestZoom(double zoom) {
  return std::fabs(zoom - qvt::kZoomSteps[std::size(qvt::kZoomSteps) - 1]) < qvt::kZoomTolerance;
}

bool Thumb_IsSmallestZoom(double zoom) {
  return std::fabs(zoom - qvt::kZoomSteps[0]) < qvt::kZoomTolerance;
}

// --- Items ---------------------------------------------------------------------

KL_RECT CReader_ThumbnailItem::GetCellRect() const {
  CReader_CompactDocView* engine = window_->engine_;
  CReader_CompactPage* page = engine ? engine->GetPage(index_) : nullptr;
  return page ? page->GetCellRect() : KL_RECT{};
}

KL_RECT CReader_ThumbnailItem::GetPageRect(bool recompute) const {
  CReader_CompactDocView* engine = window_->engine_;
  CReader_CompactPage* page = engine ? engine->GetPage(index_) : nullptr;
  return page ? page->GetRect(recompute) : KL_RECT{};
}

bool CReader_ThumbnailItem::GetPageMatrix(CKL_Matrix& matrix) const {
  if (drawsThroughPageObject_) return false;
  CPDF_Page* page = window_->docSource_ ? window_->docSource_->GetPDFPage(index_) : nullptr;
  if (!page) return false;
  const KL_RECT rect = GetPageRect(false);
  const int32_t rotation = window_->engine_ ? window_->engine_->GetRotation() : 0;
  page->PageToDeviceMatrix(matrix, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, rotation);
  return true;
}

bool CReader_ThumbnailItem::PageToClientRect(float left, float top, float right, float bottom,
                                             KL_RECT* out) const {
  CKL_Matrix matrix;
  if (!out || !GetPageMatrix(matrix)) return false;
  float l = left, r = right, t = top, b = bottom;
  matrix.TransformRect(l, r, t, b);
  out->left = qvt::RoundSide(std::min(l, r));
  out->right = qvt::RoundSide(std::max(l, r));
  out->top = qvt::RoundSide(std::min(t, b));
  out->bottom = qvt::RoundSide(std::max(t, b));
  return true;
}

bool CReader_ThumbnailItem::ClientToPagePoint(int32_t x, int32_t y, float* page_x,
                                              float* page_y) const {
  CKL_Matrix matrix;
  if (!GetPageMatrix(matrix)) return false;
  CKL_Matrix reverse;
  reverse.SetReverse(matrix);
  float fx = static_cast<float>(x), fy = static_cast<float>(y);
  reverse.TransformPoint(fx, fy);
  *page_x = fx;
  *page_y = fy;
  return true;
}

bool CReader_ThumbnailItem::ClientToPageRect(const KL_RECT& rect, float* left, float* top,
                                             float* right, float* bottom) const {
  CKL_Matrix matrix;
  if (!GetPageMatrix(matrix)) return false;
  CKL_Matrix reverse;
  reverse.SetReverse(matrix);
  float l = static_cast<float>(rect.left), r = static_cast<float>(rect.right);
  float t = static_cast<float>(rect.top), b = static_cast<float>(rect.bottom);
  reverse.TransformRect(l, r, t, b);
  *left = std::min(l, r);
  *right = std::max(l, r);
  // Page space: y up, so top is the larger value.
  *top = std::max(t, b);
  *bottom = std::min(t, b);
  return true;
}

bool CReader_ThumbnailItem::HitTest(POINT point, bool use_cell) const {
  const KL_RECT rect = use_cell ? GetCellRect() : GetPageRect(false);
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
         point.y < rect.bottom;
}

// --- Document source -----------------------------------------------------------------

CReader_ThumbnailDocSource::CReader_ThumbnailDocSource(CReader_App* app, CPDF_Document* document)
    : app_(app), document_(document) {}

CReader_ThumbnailDocSource::~CReader_ThumbnailDocSource() = default;

CPDF_Page* CReader_ThumbnailDocSource::GetPDFPage(int32_t index) {
  if (!document_ || index < 0 || index >= document_->PageCount() || IsDynamicXFA()) return nullptr;
  if (static_cast<size_t>(index) >= pages_.size()) {
    pages_.resize(static_cast<size_t>(index) + 1);
    parsed_.resize(static_cast<size_t>(index) + 1, false);
  }
  if (!pages_[index]) {
    CPDF_Dictionary* dict = document_->PageDictAt(index);
    if (!dict) return nullptr;
    auto page = std::make_unique<CPDF_Page>();
    page->Bind(document_, dict, true);
    pages_[index] = std::move(page);
  }
  return pages_[index].get();
}

void CReader_ThumbnailDocSource::PreparePage(int32_t index) {
  CPDF_Page* page = GetPDFPage(index);
  if (!page || parsed_[index]) return;
  page->ParseAll(nullptr);
  parsed_[index] = true;
}

bool CReader_ThumbnailDocSource::KeepsPage(int32_t index) {
  CReader_Document* model =
      app_ ? dynamic_cast<CReader_Document*>(app_->FindDocumentByCoreDocument(document_)) : nullptr;
  CReader_Page* page = model ? model->GetPage(index) : nullptr;
  return page && page->IsShown();
}

bool CReader_ThumbnailDocSource::IsDynamicXFA() {
  IReader_Document* model = app_ ? app_->FindDocumentByCoreDocument(document_) : nullptr;
  return model && model->GetXFAKind() == 1;
}

void CReader_ThumbnailDocSource::DropPages() {
  pages_.clear();
  parsed_.clear();
}

void CReader_ThumbnailDocSource::ReleasePage(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= parsed_.size() || !parsed_[index]) return;
  // The decoded images of its objects go first, as for the document's own
  // pages.
  pages_[index]->DropCachedImages();
  pages_[index]->ReleaseParsedObjects();
  parsed_[index] = false;
}

// --- Render listener -------------------------------------------------------------------

void CReader_ThumbnailRenderListener::OnFillBackground(CKL_Bitmap* bitmap) {
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  bitmap->Clear(qvt::Argb(face, 0xFF));
}

void CReader_ThumbnailRenderListener::OnDrawPageFrame(CKL_Bitmap* bitmap,
                                                      CReader_CompactPage* page) {
  CKL_BitmapDevice device;
  if (!device.Attach(bitmap, 0, false, nullptr, false)) return;
  RECT client{};
  ::GetClientRect(window_->m_hWnd, &client);
  device.SetClipRect(KL_RECT{client.left, client.top, client.right, client.bottom});
  KL_RECT rect = page->GetRect(false);
  rect.left -= 1;
  rect.top -= 1;
  rect.right += 1;
  rect.bottom += 1;
  const uint32_t face = qvt::Argb(::GetSysColor(COLOR_BTNFACE), 0xFF);
  const uint32_t shade = 0x4F000000;  // black at alpha 79
  const KL_RECT strips[] = {
      {rect.left, rect.top, rect.right, rect.top + 1},
      {rect.left, rect.bottom - 1, rect.right, rect.bottom},
      {rect.left, rect.top, rect.left + 1, rect.bottom},
      {rect.right - 1, rect.top, rect.right, rect.bottom},
      {rect.right + 1, rect.top + 2, rect.right + 3, rect.bottom + 1},
      {rect.left + 2, rect.bottom + 1, rect.right + 3, rect.bottom + 3},
  };
  for (const KL_RECT& strip : strips) {
    device.FillRect(strip, face);
    device.FillRect(strip, shade);
  }
}

void CReader_ThumbnailRenderListener::OnPageVisibilityChanged(CReader_CompactPage* page,
                                                              bool visible) {
  if (CReader_ThumbnailItem* item = window_->GetItem(page->GetIndex())) item->inView = visible;
  // Only the pages in sight stay parsed: paging through a long document
  // kept every page it had shown.
  if (!visible && window_->docSource_) window_->docSource_->ReleasePage(page->GetIndex());
}

void CReader_ThumbnailRenderListener::OnLayoutReady() {
  if (CReader_Document* model = window_->GetAppDocument()) model->SetStateValue(4, 1);
  if (!window_->m_hWnd) return;
  ::SetTimer(window_->m_hWnd, kThumbRenderTimer, 0, nullptr);
  window_->renderTimer_ = true;
  ::SetTimer(window_->m_hWnd, kThumbDelayedTimer, kThumbDelayedPeriod, nullptr);
}

void CReader_ThumbnailRenderListener::OnRenderComplete() {
  if (CReader_Document* model = window_->GetAppDocument()) model->SetStateValue(4, 0);
  if (window_->m_hWnd) ::KillTimer(window_->m_hWnd, kThumbRenderTimer);
  window_->renderTimer_ = false;
}

void CReader_ThumbnailRenderListener::OnViewAdjusted(int32_t) {
  window_->UpdateScrollBars();
  if (window_->m_hWnd) ::InvalidateRect(window_->m_hWnd, nullptr, FALSE);
}

// --- The window ------------------------------------------------------------------------

CQV_ThumbnailView::CQV_ThumbnailView(CPDF_Document* document,
                                     CReader_ThumbnailPanelView* panel_view)
    : engineOwner_(nullptr, &qvt::DestroyEngine), document_(document), panelView_(panel_view) {
  UINT lines = 3;
  if (::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0))
    wheelLines_ = static_cast<int32_t>(lines);
  PublishSelection();
  // The site goes to the document's current view (the view being made
  // when the frame builds its pane).
  if (CReader_Document* model = GetAppDocument()) {
    siteView_ = model->GetCurrentView();
    if (siteView_)
      siteView_->SetStoredValue(
          reinterpret_cast<intptr_t>(static_cast<CReader_ThumbnailSite*>(this)));
  }
}

CQV_ThumbnailView::~CQV_ThumbnailView() {
  // Nothing may keep this window's addresses once it goes: the document
  // reads the stored selection, the view's stored value names the site.
  if (CReader_Document* model = GetAppDocument()) {
    if (model->GetStoredThumbnailSelection() == &selection_) model->SetThumbnailSelection(nullptr);
    if (siteView_ && model->HasView(siteView_) &&
        siteView_->GetStoredValue() ==
            reinterpret_cast<intptr_t>(static_cast<CReader_ThumbnailSite*>(this)))
      siteView_->SetStoredValue(0);
  }
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
  items_.clear();
  engineOwner_.reset();
  engine_ = nullptr;
  ocContext_.reset();
  renderListener_.reset();
  docSource_.reset();
  pageLabels_.reset();
  if (labelFont_) ::DeleteObject(labelFont_);
  keptBitmap_.reset();
}

BOOL CQV_ThumbnailView::CreateIn(HWND parent) {
  RECT empty{0, 0, 0, 0};
  if (!CreateEx(0, nullptr, u"Pages", kThumbWindowStyle, empty, parent, kThumbWindowId))
    return FALSE;
  ::ShowWindow(m_hWnd, SW_SHOW);
  ::UpdateWindow(m_hWnd);
  return TRUE;
}

CReader_App* CQV_ThumbnailView::GetApp() const {
  return panelView_ ? panelView_->GetApp() : Reader_GetApp();
}

CReader_Document* CQV_ThumbnailView::GetAppDocument() const {
  CReader_App* app = GetApp();
  return app ? dynamic_cast<CReader_Document*>(app->FindDocumentByCoreDocument(document_))
             : nullptr;
}

void CQV_ThumbnailView::PublishSelection() {
  if (CReader_Document* model = GetAppDocument()) model->SetThumbnailSelection(&selection_);
}

int CQV_ThumbnailView::OnCreate(CREATESTRUCTW* cs) {
  if (CQV_ScrollWnd::OnCreate(cs) == -1) return -1;
  LOGFONTW font{};
  font.lfHeight = qvt::kLabelHeight;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = ANSI_CHARSET;
  const char16_t face[] = u"Tahoma";
  std::copy(std::begin(face), std::end(face), font.lfFaceName);
  labelFont_ = ::CreateFontIndirectW(&font);
  if (labelFont_) ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(labelFont_), 0);
  return 0;
}

void CQV_ThumbnailView::OnDestroy() {
  ::KillTimer(m_hWnd, kThumbRenderTimer);
  ::KillTimer(m_hWnd, kThumbDelayedTimer);
  ::KillTimer(m_hWnd, kThumbRelayoutTimer);
  renderTimer_ = false;
  if (renderListener_)
    if (CReader_Document* model = GetAppDocument()) model->SetStateValue(4, 0);
  CQV_ScrollWnd::OnDestroy();
}

CReader_DocView* CQV_ThumbnailView::ActiveDocView() const {
  CReader_App* app = GetApp();
  IReader_Document* active = app ? app->GetActiveDocument() : nullptr;
  if (active && active->GetPDFDocument() == document_) return active->GetCurrentView();
  CReader_Document* model = GetAppDocument();
  return model ? model->GetCurrentView() : nullptr;
}

void CQV_ThumbnailView::EnsureEngine() {
  if (!engine_) {
    CReader_App* app = GetApp();
    docSource_ = std::make_unique<CReader_ThumbnailDocSource>(app, document_);
    engine_ = Reader_CreateCompactDocView(docSource_.get(), 1, false, 0);
    if (!engine_) return;
    engineOwner_.reset(engine_);
    renderListener_ = std::make_unique<CReader_ThumbnailRenderListener>(this);
    engine_->SetListener(renderListener_.get());
    ocContext_ = std::make_unique<CPDF_OCContext>(document_, 0);
    CReader_DocView* view = ActiveDocView();
    if (auto* active = view ? static_cast<CPDF_OCContext*>(view->GetOCContext()) : nullptr)
      ocContext_->CopyStates(*active);
    engine_->GetRenderOptions()->oc_context_ = ocContext_.get();
    if (view) {
      rotation_ = view->GetRotation();
      engine_->SetRotation(rotation_);
    }
  }
  if (!m_hWnd) return;
  HDC dc = ::GetDC(m_hWnd);
  engine_->SetResolution(::GetDeviceCaps(dc, LOGPIXELSX), ::GetDeviceCaps(dc, LOGPIXELSY));
  ::ReleaseDC(m_hWnd, dc);
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  engine_->SetViewSize(client.right, client.bottom);
}

void CQV_ThumbnailView::RebuildItems() {
  pageLabels_ = std::make_unique<CPDF_PageLabel>(document_);
  PublishSelection();
  items_.clear();
  CReader_Document* model = GetAppDocument();
  const bool xfa_pages = model && model->GetXFAKind() == 1;
  const int32_t count = PageCount();
  items_.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int32_t i = 0; i < count; ++i)
    items_.push_back(std::make_unique<CReader_ThumbnailItem>(this, i, xfa_pages));
  // Selected pages that no longer exist go.
  for (int32_t i = selection_.GetSize() - 1; i >= 0; --i)
    if (static_cast<int32_t>(selection_[i]) >= count) selection_.RemoveAt(i);
  if (focusPage_ >= count) focusPage_ = -1;
  if (currentPage_ >= count) currentPage_ = count > 0 ? count - 1 : 0;
}

void CQV_ThumbnailView::FullRefresh() {
  EnsureEngine();
  RebuildItems();
  ApplyZoom(kThumbInitialZoom);
}

void CQV_ThumbnailView::Reload() {
  refreshPending_ = true;
  EnsureEngine();
  if (engine_) {
    if (docSource_) docSource_->DropPages();
    engine_->ReloadPages(true);
  }
  RebuildItems();
  UpdateScrollBars();
  if (m_hWnd) {
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    ::UpdateWindow(m_hWnd);
  }
}

void CQV_ThumbnailView::SetRotation(int32_t rotation) {
  if (rotation == rotation_) return;
  rotation_ = rotation;
  if (engine_) engine_->SetRotation(rotation);
  UpdateScrollBars();
  BringIntoView(currentPage_);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

int32_t CQV_ThumbnailView::PageCount() {
  if (engine_ && docSource_) return engine_->CountPages();
  return document_ ? document_->PageCount() : 0;
}

double CQV_ThumbnailView::GetZoom() const { return engine_ ? engine_->GetZoom() : 0.0; }

CReader_ThumbnailItem* CQV_ThumbnailView::GetItem(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(items_.size())) return nullptr;
  return items_[static_cast<size_t>(index)].get();
}

const CKL_WideString& CQV_ThumbnailView::GetItemLabel(int32_t index) {
  static const CKL_WideString kNone;
  CReader_ThumbnailItem* item = GetItem(index);
  if (!item) return kNone;
  if (!item->labelFetched) {
    if (!pageLabels_) pageLabels_ = std::make_unique<CPDF_PageLabel>(document_);
    item->label = pageLabels_->GetLabel(index);
    item->labelFetched = true;
  }
  return item->label;
}

void CQV_ThumbnailView::SelectAll() {
  selection_.RemoveAll();
  for (int32_t i = 0; i < CountItems(); ++i) selection_.Add(static_cast<KL_DWORD>(i));
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CQV_ThumbnailView::ClearSelection() {
  selection_.RemoveAll();
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

std::vector<int32_t> CQV_ThumbnailView::SortedSelection() const {
  std::vector<int32_t> sorted;
  for (int32_t i = 0; i < selection_.GetSize(); ++i)
    sorted.push_back(static_cast<int32_t>(selection_[i]));
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

// --- Zoom and scrolling ---------------------------------------------------------------

void CQV_ThumbnailView::ApplyZoom(double zoom) {
  if (!engine_) return;
  engine_->SetZoom(1, zoom, -1, -1, true);
  UpdateScrollBars();
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CQV_ThumbnailView::Enlarge() { ApplyZoom(Thumb_NextZoomUp(GetZoom())); }

void CQV_ThumbnailView::Reduce() { ApplyZoom(Thumb_NextZoomDown(GetZoom())); }

void CQV_ThumbnailView::UpdateScrollBars() {
  if (!engine_ || !m_hWnd) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int32_t sizes[2] = {engine_->GetContentWidth(), engine_->GetContentHeight()};
  const int32_t clients[2] = {client.right, client.bottom};
  const int32_t positions[2] = {engine_->GetScrollX(), engine_->GetScrollY()};
  const int bars[2] = {SB_HORZ, SB_VERT};
  for (int axis = 0; axis < 2; ++axis) {
    if (sizes[axis] < clients[axis]) {
      EnableScrollBar(bars[axis], ESB_DISABLE_BOTH);
      continue;
    }
    EnableScrollBar(bars[axis], ESB_ENABLE_BOTH);
    SCROLLINFO info{};
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = sizes[axis];
    info.nPage = static_cast<UINT>(clients[axis] + 1);
    info.nPos = positions[axis];
    SetScrollInfo(bars[axis], &info, TRUE);
  }
  lineX_ = static_cast<int32_t>(GetZoom() * (client.right / 20));
  lineY_ = static_cast<int32_t>(GetZoom() * (client.bottom / 20));
  engine_->Invalidate();
}

void CQV_ThumbnailView::OnSize(UINT type, int cx, int cy) {
  CQV_ScrollWnd::OnSize(type, cx, cy);
  if (!engine_) return;
  engine_->SetViewSize(cx, cy);
  UpdateScrollBars();
}

void CQV_ThumbnailView::ScrollTo(int bar, int32_t position) {
  if (!engine_) return;
  const int32_t before = bar == SB_VERT ? engine_->GetScrollY() : engine_->GetScrollX();
  if (bar == SB_VERT)
    engine_->ScrollToY(position, false, false);
  else
    engine_->ScrollToX(position);
  const int32_t after = bar == SB_VERT ? engine_->GetScrollY() : engine_->GetScrollX();
  if (after == before) return;
  SetScrollPos(bar, after, TRUE);
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  ::UpdateWindow(m_hWnd);
  if (dragging_) UpdateDrop(lastPoint_);
}

namespace qv_thumbnailview {

int32_t ScrollTarget(UINT code, UINT pos, int32_t current, int32_t line, int32_t page,
                     int32_t content, int32_t client, bool* moves) {
  *moves = true;
  switch (code) {
    case SB_LINEUP:
      return current - line;
    case SB_LINEDOWN:
      return current + line;
    case SB_PAGEUP:
      return current - page;
    case SB_PAGEDOWN:
      return current + page;
    case SB_TOP:
      return 0;
    case SB_BOTTOM:
      return content - client;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      return static_cast<int32_t>(pos);
    default:
      *moves = false;
      return current;
  }
}

}  // namespace qv_thumbnailview

void CQV_ThumbnailView::OnVScroll(UINT code, UINT pos, FwWnd*) {
  if (!engine_) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  bool moves = false;
  const int32_t target = qvt::ScrollTarget(code, pos, engine_->GetScrollY(), lineY_, client.bottom,
                                           engine_->GetContentHeight(), client.bottom, &moves);
  if (moves) ScrollTo(SB_VERT, target);
}

void CQV_ThumbnailView::OnHScroll(UINT code, UINT pos, FwWnd*) {
  if (!engine_) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  bool moves = false;
  const int32_t target = qvt::ScrollTarget(code, pos, engine_->GetScrollX(), lineX_, client.right,
                                           engine_->GetContentWidth(), client.right, &moves);
  if (moves) ScrollTo(SB_HORZ, target);
}

BOOL CQV_ThumbnailView::OnMouseWheel(UINT, short delta, POINT) {
  if (!engine_ || delta == 0) return TRUE;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  int32_t step = 0;
  if (wheelLines_ == -1)
    step = delta > 0 ? -client.bottom : client.bottom;
  else
    step = -(delta / 6) * wheelLines_;
  ScrollTo(SB_VERT, engine_->GetScrollY() + step);
  return TRUE;
}

// --- Items in view and hit testing ---------------------------------------------------

std::vector<int32_t> CQV_ThumbnailView::ItemsInView() const {
  std::vector<int32_t> in_view;
  for (int32_t i = 0; i < CountItems(); ++i)
    if (items_[static_cast<size_t>(i)]->inView) in_view.push_back(i);
  return in_view;
}

int32_t CQV_ThumbnailView::PageAt(POINT point, bool use_cell) const {
  for (int32_t index : ItemsInView())
    if (items_[static_cast<size_t>(index)]->HitTest(point, use_cell)) return index;
  return -1;
}

void CQV_ThumbnailView::BringIntoView(int32_t index) {
  CReader_ThumbnailItem* item = GetItem(index);
  if (!item || !engine_ || !m_hWnd) return;
  const KL_RECT cell = item->GetCellRect();
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  if (item->inView && cell.top >= 0 && cell.bottom <= client.bottom) return;
  const int32_t scroll = engine_->GetScrollY();
  if (cell.top < client.bottom && cell.top < 0)
    ScrollTo(SB_VERT, scroll + cell.top);
  else if (cell.bottom > client.bottom)
    ScrollTo(SB_VERT, scroll + cell.bottom - client.bottom);
  else if (cell.top < 0)
    ScrollTo(SB_VERT, scroll + cell.top);
}

int32_t CQV_ThumbnailView::CountPages() { return engine_ ? engine_->CountPages() : 0; }

int32_t CQV_ThumbnailView::CountItemsInView() { return static_cast<int32_t>(ItemsInView().size()); }

KL_RECT CQV_ThumbnailView::GetItemCellRect(int32_t index) {
  CReader_ThumbnailItem* item = GetItem(index);
  return item ? item->GetCellRect() : KL_RECT{};
}

bool CQV_ThumbnailView::GetItemsInView(int32_t* first, int32_t* last) {
  const std::vector<int32_t> in_view = ItemsInView();
  if (in_view.empty()) return false;
  *first = in_view.front();
  *last = in_view.back();
  return true;
}

CPDF_Page* CQV_ThumbnailView::GetCorePage(int32_t index) {
  CReader_DocView* view = ActiveDocView();
  CReader_PageView* page_view = view ? view->GetPageView(index) : nullptr;
  return page_view ? page_view->GetCorePage() : nullptr;
}

// --- The visible-area box ---------------------------------------------------------

KL_RECT CQV_ThumbnailView::ComputeViewBox() const {
  CReader_DocView* view = ActiveDocView();
  CReader_PageView* page_view = view ? view->GetCurrentPageView() : nullptr;
  CReader_ThumbnailItem* item = GetItem(currentPage_);
  if (!page_view || !item || !item->inView) return {};
  if (page_view->GetPageIndex() != currentPage_) return {};
  CKL_FloatRect visible;
  page_view->GetVisiblePageRect(&visible);
  KL_RECT box{};
  if (!item->PageToClientRect(visible.left, visible.top, visible.right, visible.bottom, &box))
    return {};
  return box;
}

void CQV_ThumbnailView::DrawViewBox(HDC dc, const KL_RECT& box) const {
  if (box.IsEmpty()) return;
  HPEN pen = ::CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
  HGDIOBJ old_pen = ::SelectObject(dc, pen);
  HGDIOBJ old_brush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
  ::Rectangle(dc, box.left, box.top, box.right, box.bottom);
  ::SelectObject(dc, old_brush);
  ::SelectObject(dc, old_pen);
  ::DeleteObject(pen);
}

void CQV_ThumbnailView::EraseViewBox() {
  if (drawnViewBox_.IsEmpty() || !m_hWnd) return;
  RECT old{drawnViewBox_.left - 2, drawnViewBox_.top - 2, drawnViewBox_.right + 2,
           drawnViewBox_.bottom + 2};
  erasingBox_ = true;
  const KL_RECT kept = viewBox_;
  viewBox_ = {};
  ::InvalidateRect(m_hWnd, &old, FALSE);
  ::UpdateWindow(m_hWnd);
  viewBox_ = kept;
  erasingBox_ = false;
}

int32_t CQV_ThumbnailView::SyncToPage(int32_t index) {
  if (!m_hWnd) return 0;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int32_t count = CountItems();
  if (::IsRectEmpty(&client) || count < 1) return 0;
  if (index < 0 || index >= count) index = 0;
  CReader_App* app = GetApp();
  IReader_Document* active = app ? app->GetActiveDocument() : nullptr;
  if (!active || active->GetPDFDocument() != document_) return 0;
  const int32_t mode = app->GetTextViewMode();
  if (mode != 0 && mode != 1) return 0;
  if (mode == 0) {
    CReader_DocView* view = active->GetCurrentView();
    CReader_PageView* page_view = view ? view->GetCurrentPageView() : nullptr;
    if (page_view) index = std::clamp(page_view->GetPageIndex(), 0, count - 1);
  }
  if (movingBox_ || resizingBox_) return 1;
  EraseViewBox();
  currentPage_ = index;
  BringIntoView(currentPage_);
  viewBox_ = mode == 0 ? ComputeViewBox() : KL_RECT{};
  HDC dc = ::GetDC(m_hWnd);
  DrawViewBox(dc, viewBox_);
  ::ReleaseDC(m_hWnd, dc);
  drawnViewBox_ = viewBox_;
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  return 1;
}

// --- Painting ----------------------------------------------------------------------

bool CQV_ThumbnailView::RenderingAllowed() const {
  CReader_App* app = GetApp();
  return !app || app->IsCountZero();
}

void CQV_ThumbnailView::DrawSelectionStates(HDC dc) {
  const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
  for (int32_t index : ItemsInView()) {
    CReader_ThumbnailItem* item = items_[static_cast<size_t>(index)].get();
    const bool selected = IsSelected(index);
    const int32_t state = selected ? (index == focusPage_ ? 2 : 1) : 0;
    item->drawnState = state;
    if (state == 0) continue;
    const KL_RECT cell = item->GetCellRect();
    const KL_RECT page = item->GetPageRect(state == 2 && refreshPending_);
    const uint8_t alpha = state == 2 ? qvt::kFocusAlpha : qvt::kSelectedAlpha;
    qvt::TintRect(dc, {cell.left, cell.top, cell.right, page.top}, highlight, alpha);
    qvt::TintRect(dc, {cell.left, page.bottom, cell.right, cell.bottom}, highlight, alpha);
    qvt::TintRect(dc, {cell.left, page.top, page.left, page.bottom}, highlight, alpha);
    qvt::TintRect(dc, {page.right, page.top, cell.right, page.bottom}, highlight, alpha);
    if (state == 2) {
      RECT focus{cell.left, cell.top, cell.right, cell.bottom};
      ::DrawFocusRect(dc, &focus);
    }
  }
}

void CQV_ThumbnailView::DrawLabels(HDC dc) {
  HGDIOBJ old_font = labelFont_ ? ::SelectObject(dc, labelFont_) : nullptr;
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
  for (int32_t index : ItemsInView()) {
    CReader_ThumbnailItem* item = items_[static_cast<size_t>(index)].get();
    const CKL_WideString& label = GetItemLabel(index);
    if (label.IsEmpty()) continue;
    const KL_RECT cell = item->GetCellRect();
    const KL_RECT page = item->GetPageRect(true);
    RECT band{page.left, page.bottom, page.right, cell.bottom};
    ::DrawTextW(dc, static_cast<const char16_t*>(label), label.GetLength(), &band,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  if (old_font) ::SelectObject(dc, old_font);
}

void CQV_ThumbnailView::OnPaint() {
  PAINTSTRUCT ps;
  HDC paint_dc = ::BeginPaint(m_hWnd, &ps);
  CReader_App* app = GetApp();
  CReader_Document* model = GetAppDocument();
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  RECT clip{};
  if (!app || !model || !app->IsDocumentOpen(model) || !engine_ ||
      ::GetClipBox(paint_dc, &clip) == ERROR || ::IsRectEmpty(&clip) || ::IsRectEmpty(&client)) {
    ::EndPaint(m_hWnd, &ps);
    return;
  }
  HDC memory_dc = ::CreateCompatibleDC(paint_dc);
  HBITMAP bitmap = ::CreateCompatibleBitmap(paint_dc, client.right, client.bottom);
  HGDIOBJ old_bitmap = ::SelectObject(memory_dc, bitmap);
  ::IntersectClipRect(memory_dc, clip.left, clip.top, clip.right, clip.bottom);
  app->BeginThumbnailPaint(this, memory_dc);
  if (RenderingAllowed()) {
    if (CKL_Bitmap* rendered = engine_->GetViewBitmap(true)) {
      auto copy = std::make_unique<CKL_Bitmap>();
      if (copy->Copy(rendered)) keptBitmap_ = std::move(copy);
    }
  }
  if (keptBitmap_) {
    CKL_WindowsDevice device(memory_dc, false);
    device.SetDIBits(keptBitmap_.get(), 0, 0);
  } else {
    ::FillRect(memory_dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
  }
  DrawSelectionStates(memory_dc);
  // While the user moves or resizes the box it is the user's, not the
  // view's.
  if (!erasingBox_ && !movingBox_ && !resizingBox_ && app->GetTextViewMode() == 0)
    viewBox_ = ComputeViewBox();
  if (!erasingBox_) DrawViewBox(memory_dc, viewBox_);
  drawnViewBox_ = viewBox_;
  if (!dropMarker_.IsEmpty()) {
    RECT marker{dropMarker_.left, dropMarker_.top, dropMarker_.right, dropMarker_.bottom};
    ::FillRect(memory_dc, &marker, ::GetSysColorBrush(COLOR_HIGHLIGHT));
  }
  drawnDropMarker_ = dropMarker_;
  DrawLabels(memory_dc);
  app->EndThumbnailPaint(this, memory_dc);
  ::BitBlt(paint_dc, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, memory_dc,
           clip.left, clip.top, SRCCOPY);
  ::SelectObject(memory_dc, old_bitmap);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory_dc);
  refreshPending_ = false;
  ::EndPaint(m_hWnd, &ps);
}

// --- Timers ---------------------------------------------------------------------------

void CQV_ThumbnailView::RenderStep() {
  CReader_Document* model = GetAppDocument();
  if (!engine_ || !RenderingAllowed() || (model && !model->AreStatesClearBelow(4))) return;
  engine_->ContinueRendering();
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  ::UpdateWindow(m_hWnd);
}

void CQV_ThumbnailView::OnTimer(UINT_PTR id) {
  switch (id) {
    case kThumbRenderTimer:
      RenderStep();
      return;
    case kThumbDelayedTimer:
      ::KillTimer(m_hWnd, kThumbDelayedTimer);
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      return;
    case kThumbRelayoutTimer:
      ::KillTimer(m_hWnd, kThumbRelayoutTimer);
      if (engine_) engine_->Invalidate();
      UpdateScrollBars();
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      ::UpdateWindow(m_hWnd);
      return;
    default:
      CQV_ScrollWnd::OnTimer(id);
  }
}

BOOL CQV_ThumbnailView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == kThumbRelayoutMessage) {
    ::SetTimer(m_hWnd, kThumbRelayoutTimer, kThumbRelayoutDelay, nullptr);
    *result = 0;
    return TRUE;
  }
  if (message == WM_NCMOUSEMOVE) ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  return CQV_ScrollWnd::OnMessage(message, wParam, lParam, result);
}
