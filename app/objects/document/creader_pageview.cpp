#include "app/objects/document/creader_pageview.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/objects/access/creader_accessible.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_annotiterator.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/ireader_annotcapture.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "app/objects/tools/creader_inputhandler.h"
#include "app/objects/tools/creader_tool.h"
#include "base/ckl_matrix.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/page/cpdf_page.h"
#include "platform/win/win_window.h"
#include "xfa/model/cxfa_pageview.h"

namespace pageview {

// Adds 0.5 and truncates toward zero, so a point exactly between two
// pixels goes to the right or lower one and negative values round toward
// zero; saturates at the page view's device limit on absurd zooms and
// coordinates, so what callers add to the result cannot overflow.
constexpr int32_t kDeviceLimit = kReaderDeviceLimit;
int32_t RoundHalfUp(float value) {
  const double v = static_cast<double>(value) + 0.5;
  if (v != v) return 0;
  if (v <= -kDeviceLimit) return -kDeviceLimit;
  if (v >= kDeviceLimit) return kDeviceLimit;
  return static_cast<int32_t>(v);
}

IReader_AnnotCapture* Router() {
  CReader_App* app = Reader_GetApp();
  return app ? static_cast<IReader_AnnotCapture*>(app->GetAnnotEventRouter()) : nullptr;
}

bool SubtypeMatches(CReader_Annot* annot, const char* subtype) {
  if (!subtype || !*subtype) return true;
  return annot->GetSubtype() == CKL_ByteString(subtype);
}

// The boxes kept while a BatchedInvalidation lives, in the order they came:
// a box in the window, or the page boxes of one InvalidatePageRects, which
// are placed in the window when the batch ends, under one page matrix for
// each page view (a Delete of a thousand notes worked the matrix out once
// for each).
struct Batch {
  struct Entry {
    CReader_PageView* page_view;
    KL_RECT box;
    std::vector<CKL_FloatRect> page_boxes;
    bool on_page;
  };
  int depth = 0;
  std::vector<Entry> boxes;
};

// The window box of a page box under the page matrix. In the window y grows
// downwards: the smaller y is the top.
KL_RECT DeviceBox(const CKL_Matrix& matrix, const CKL_FloatRect& rect) {
  CKL_FloatRect device = rect;
  device.Normalize();
  device.Transform(matrix);
  return KL_RECT{RoundHalfUp(device.left), RoundHalfUp(device.bottom), RoundHalfUp(device.right),
                 RoundHalfUp(device.top)};
}

// The window boxes of one call's page boxes, less each that one of the
// last few kept holds: it adds nothing to what is to be painted (a deleted
// note's box comes twice, once for it and once among the comments it takes
// along), and each box sent costs the window a merge into an update region
// that grows with every note. Without a matrix each box is empty.
void AddDeviceBoxes(const CKL_Matrix* matrix, const std::vector<CKL_FloatRect>& rects,
                    std::vector<KL_RECT>& out) {
  constexpr size_t kRecent = 8;
  KL_RECT recent[kRecent];
  size_t sent = 0;
  for (const CKL_FloatRect& rect : rects) {
    const KL_RECT device = matrix ? DeviceBox(*matrix, rect) : KL_RECT{};
    // Only a box in order is compared: a turned one stands for the box its
    // corners span.
    bool held = false;
    const bool ordered = device.left <= device.right && device.top <= device.bottom;
    for (size_t i = 0; ordered && i < std::min(sent, kRecent) && !held; ++i) {
      const KL_RECT& r = recent[i];
      held = r.left <= device.left && r.top <= device.top && r.right >= device.right &&
             r.bottom >= device.bottom;
    }
    if (held) continue;
    out.push_back(device);
    recent[sent++ % kRecent] = device;
  }
}

Batch& PendingBoxes() {
  static Batch batch;
  return batch;
}

}  // namespace pageview

CReader_PageView::CReader_PageView(CReader_Page* page, IReader_PageWindow* window,
                                   CReader_PageRegion* region)
    : page_(page), window_(window), region_(region) {
  accessible_ = Reader_CreatePageAccessible(this);
}

CReader_PageView::BatchedInvalidation::BatchedInvalidation() { ++pageview::PendingBoxes().depth; }

CReader_PageView::BatchedInvalidation::~BatchedInvalidation() {
  pageview::Batch& batch = pageview::PendingBoxes();
  if (--batch.depth > 0) return;
  // Taken first: a window's invalidation may start another batch.
  std::vector<pageview::Batch::Entry> entries;
  entries.swap(batch.boxes);
  std::vector<std::pair<CReader_PageView*, KL_RECT>> boxes;
  std::vector<std::pair<CReader_PageView*, std::optional<CKL_Matrix>>> matrices;
  std::vector<KL_RECT> placed;
  for (const pageview::Batch::Entry& entry : entries) {
    if (!entry.on_page) {
      boxes.emplace_back(entry.page_view, entry.box);
      continue;
    }
    // A page view without its region now has its boxes dropped below.
    if (!entry.page_view->LiveRegion()) continue;
    auto known = std::find_if(matrices.begin(), matrices.end(),
                              [&](const auto& each) { return each.first == entry.page_view; });
    if (known == matrices.end()) {
      CKL_Matrix matrix;
      matrices.emplace_back(entry.page_view, entry.page_view->Matrix(matrix)
                                                 ? std::optional<CKL_Matrix>(matrix)
                                                 : std::nullopt);
      known = matrices.end() - 1;
    }
    placed.clear();
    pageview::AddDeviceBoxes(known->second ? &*known->second : nullptr, entry.page_boxes, placed);
    for (const KL_RECT& box : placed) boxes.emplace_back(entry.page_view, box);
  }
  std::vector<IReader_PageWindow*> windows;
  for (const auto& [page_view, box] : boxes) {
    if (page_view->LiveRegion() &&
        std::find(windows.begin(), windows.end(), page_view->window_) == windows.end())
      windows.push_back(page_view->window_);
  }
  for (IReader_PageWindow* window : windows) {
    std::vector<KL_RECT> rects;
    for (const auto& [page_view, box] : boxes)
      if (page_view->window_ == window && page_view->LiveRegion()) rects.push_back(box);
    window->InvalidateRects(rects, 1);
  }
}

void CReader_PageView::SendBox(const KL_RECT& box) {
  pageview::Batch& batch = pageview::PendingBoxes();
  if (batch.depth > 0)
    batch.boxes.push_back({this, box, {}, false});
  else
    window_->InvalidateRect(box, 1);
}

CReader_PageView::~CReader_PageView() {
  pageview::Batch& batch = pageview::PendingBoxes();
  batch.boxes.erase(std::remove_if(batch.boxes.begin(), batch.boxes.end(),
                                   [this](const auto& each) { return each.page_view == this; }),
                    batch.boxes.end());
  // Clients may keep their references beyond this page view: cut the object
  // off first so that it answers "not connected" instead of reading us.
  if (accessible_) {
    accessible_->Disconnect();
    accessible_->Release();
    accessible_ = nullptr;
  }
  CReader_Document* document = page_ ? page_->GetDocument() : nullptr;
  if (document) {
    if (document->GetHotItem() == this) document->ReleaseHotItem();
    if (document->GetHoverPageView() == this) document->ClearHoverAnnot();
  }
  ClearGuides();
}

CReader_PageRegion* CReader_PageView::LiveRegion() {
  return window_ && page_ ? window_->GetRegion(page_->GetIndex()) : nullptr;
}

CReader_PageView::MatrixHold::MatrixHold(CReader_PageView* page_view, CReader_PageRegion* region,
                                         const CKL_Matrix& matrix)
    : page_view_(page_view),
      previous_matrix_(page_view->held_matrix_),
      previous_region_(page_view->held_region_) {
  page_view_->held_matrix_ = &matrix;
  page_view_->held_region_ = region;
}

CReader_PageView::MatrixHold::~MatrixHold() {
  page_view_->held_matrix_ = previous_matrix_;
  page_view_->held_region_ = previous_region_;
}

bool CReader_PageView::Matrix(CKL_Matrix& matrix) {
  CReader_PageRegion* region = LiveRegion();
  if (!region) return false;
  if (held_matrix_ && region == held_region_) {
    matrix = *held_matrix_;
    return true;
  }
  // A page of a dynamic XFA form is the form's page, whose space runs
  // downwards from its top; it has no PDF page to describe it.
  if (CXFA_PageView* xfa_page = page_ ? page_->GetXFAPage() : nullptr) {
    const KL_RECT rect = window_->GetRegionRect(region);
    if (rect.right <= rect.left || rect.bottom <= rect.top) return false;
    xfa_page->GetDisplayMatrix(matrix, rect, window_->GetRotation());
    return true;
  }
  CReader_RegionGeometry geometry;
  if (!window_->GetRegionGeometry(region, geometry) || !geometry.page) return false;
  if (geometry.page->GetPageWidth() <= 0 || geometry.page->GetPageHeight() <= 0) return false;
  geometry.page->PageToDeviceMatrix(matrix, geometry.left, geometry.top, geometry.width,
                                    geometry.height, geometry.rotation);
  return true;
}

int32_t CReader_PageView::GetPageMatrix(CKL_Matrix& matrix) { return Matrix(matrix) ? 1 : 0; }

void CReader_PageView::ClientToScreen(int32_t x, int32_t y, int32_t* out_x, int32_t* out_y) {
  HWND hwnd = GetWindowHandle();
  if (!hwnd) return;
  POINT point{x, y};
  ::ClientToScreen(hwnd, &point);
  *out_x = point.x;
  *out_y = point.y;
}

void CReader_PageView::ScreenToClient(int32_t x, int32_t y, int32_t* out_x, int32_t* out_y) {
  HWND hwnd = GetWindowHandle();
  if (!hwnd) return;
  POINT point{x, y};
  ::ScreenToClient(hwnd, &point);
  *out_x = point.x;
  *out_y = point.y;
}

int32_t CReader_PageView::DeviceRectToPage(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                           CKL_FloatRect* out) {
  CKL_Matrix matrix;
  if (!Matrix(matrix)) return 0;
  CKL_Matrix inverse;
  inverse.SetReverse(matrix);
  CKL_FloatRect rect(static_cast<float>(left), static_cast<float>(right),
                     static_cast<float>(bottom), static_cast<float>(top));
  rect.Normalize();
  rect.Transform(inverse);
  *out = rect;
  return 0;
}

void CReader_PageView::DeviceToPage(int32_t x, int32_t y, float* out_x, float* out_y) {
  CKL_Matrix matrix;
  if (!Matrix(matrix)) return;
  CKL_Matrix inverse;
  inverse.SetReverse(matrix);
  float px = static_cast<float>(x);
  float py = static_cast<float>(y);
  inverse.TransformPoint(px, py);
  *out_x = px;
  *out_y = py;
}

void CReader_PageView::PageRectToDevice(const CKL_FloatRect& rect, KL_RECT* out) {
  CKL_Matrix matrix;
  if (!Matrix(matrix)) return;
  *out = pageview::DeviceBox(matrix, rect);
}

void CReader_PageView::PageToDevice(float x, float y, int32_t* out_x, int32_t* out_y) {
  CKL_Matrix matrix;
  if (!Matrix(matrix)) return;
  matrix.TransformPoint(x, y);
  *out_x = pageview::RoundHalfUp(x);
  *out_y = pageview::RoundHalfUp(y);
}

void* CReader_PageView::GetRegionData() {
  CReader_PageRegion* region = LiveRegion();
  return region ? window_->GetRegionData(region) : nullptr;
}

void CReader_PageView::GetPageRect(KL_RECT* out) {
  CReader_PageRegion* region = LiveRegion();
  *out = region ? window_->GetRegionRect(region) : KL_RECT{};
}

int32_t CReader_PageView::GetPageHeight() {
  KL_RECT rect;
  GetPageRect(&rect);
  return rect.bottom - rect.top;
}

int32_t CReader_PageView::GetPageWidth() {
  KL_RECT rect;
  GetPageRect(&rect);
  return rect.right - rect.left;
}

void CReader_PageView::GetVisiblePageRect(CKL_FloatRect* out) {
  *out = CKL_FloatRect();
  CReader_PageRegion* region = LiveRegion();
  if (!region) return;
  KL_RECT visible = window_->GetRegionRect(region);
  visible.Intersect(window_->GetClientRect());
  if (visible.IsEmpty()) return;
  DeviceRectToPage(visible.left, visible.top, visible.right, visible.bottom, out);
}

double CReader_PageView::GetZoom() { return window_ ? window_->GetZoom() : 0.0; }

CReader_Annot* CReader_PageView::GetAnnotAtPoint(int32_t x, int32_t y, const char* subtype) {
  IReader_AnnotCapture* router = pageview::Router();
  if (!router || !page_ || !LiveRegion()) return nullptr;
  // Topmost first, in the page's drawing order: the iterator's focus order
  // puts widgets before other annotations, so a comment drawn under a form
  // field took the field's clicks.
  const std::vector<CReader_Annot*> annots = page_->GetAnnotObjects();
  const POINT point{x, y};
  // Each handler's view box asks for the page matrix, which the window works
  // out afresh outside a paint: on a page of thousands of comments, every
  // click and mouse move paid for it thousands of times. The boxes are asked
  // under one matrix, as the paint asks them; the hit tests run without it,
  // as the handler may change the view there.
  CKL_Matrix matrix;
  const bool hold_matrix = Matrix(matrix);
  for (auto it = annots.rbegin(); it != annots.rend(); ++it) {
    CReader_Annot* annot = *it;
    if (!annot) continue;
    std::optional<MatrixHold> hold;
    if (hold_matrix) hold.emplace(this, LiveRegion(), matrix);
    const RECT box = router->GetViewBBox(this, annot);
    hold.reset();
    if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) continue;
    if (!pageview::SubtypeMatches(annot, subtype)) continue;
    if (router->HitTest(this, annot, point)) return annot;
  }
  return nullptr;
}

int32_t CReader_PageView::GetTextRectAtPoint(int32_t x, int32_t y, CKL_FloatRect* out) {
  if (!page_ || !LiveRegion()) return 0;
  float px = 0;
  float py = 0;
  DeviceToPage(x, y, &px, &py);
  CReader_PageTextModel* model = page_->GetTextModel();
  return model && model->GetTextRectAtPoint(px, py, out) ? 1 : 0;
}

CKL_WideString CReader_PageView::GetWordTextAtPoint(int32_t x, int32_t y) {
  if (!page_ || !LiveRegion()) return {};
  CReader_PageTextModel* model = page_->GetTextModel();
  if (!model) return {};
  float px = 0;
  float py = 0;
  DeviceToPage(x, y, &px, &py);
  return model->GetWordTextAtPoint(px, py);
}

HWND CReader_PageView::GetWindowHandle() { return window_ ? window_->GetWindowHandle() : nullptr; }

void CReader_PageView::NavigateTo(int32_t kind, const float* params, int32_t count) {
  GoToDestination(kind, params, count);
}

int32_t CReader_PageView::GetDestination(CReader_ViewDest* out) {
  if (!window_ || !LiveRegion()) return 0;
  CKL_FloatRect visible;
  GetVisiblePageRect(&visible);
  CReader_ViewDest dest;
  auto add = [&dest](float value) { dest.params[dest.count++] = value; };
  switch (window_->GetZoomMode()) {
    case 3:
      dest.kind = 2;
      break;
    case 4:
      dest.kind = 3;
      add(visible.top);
      break;
    case 5:
      dest.kind = 4;
      add(visible.left);
      break;
    case 6:
      dest.kind = 5;
      add(visible.left);
      add(visible.bottom);
      add(visible.right);
      add(visible.top);
      break;
    case 7:
      dest.kind = 7;
      add(visible.top);
      break;
    default:
      dest.kind = 1;
      add(visible.left);
      add(visible.top);
      add(static_cast<float>(window_->GetZoom()));
      break;
  }
  *out = dest;
  return dest.count;
}

void CReader_PageView::SetViewState(int32_t mode, double zoom, int32_t x, int32_t y) {
  if (window_) window_->SetPendingViewState(mode, static_cast<float>(zoom), x, y);
}

void CReader_PageView::HighlightRects(HDC dc, const std::vector<CKL_FloatRect>& rects, int32_t add,
                                      intptr_t full) {
  CReader_PageRegion* region = LiveRegion();
  if (!region) return;
  if (dc && add && full) {
    window_->PaintHighlightRects(region, dc, rects);
    return;
  }
  if (window_->HighlightPageRects(region, rects, add != 0)) return;
  for (const CKL_FloatRect& rect : rects) {
    KL_RECT device{};
    PageRectToDevice(rect, &device);
    if (add) {
      window_->AddHighlightRect(region, device);
      window_->InvalidateRect(device, 0);
    } else {
      window_->InvalidateRect(device, 1);
      window_->RemoveHighlightRect(region, device);
    }
  }
}

void CReader_PageView::GetPageBounds(KL_RECT* out) {
  CReader_PageRegion* region = LiveRegion();
  *out = region ? window_->GetRegionCell(region) : KL_RECT{};
}

void* CReader_PageView::GetPenInputPanel() {
  return window_ ? window_->GetPenInputPanel() : nullptr;
}

void* CReader_PageView::GetAccessible() {
  GetCorePage();
  return static_cast<IAccessible*>(accessible_);
}

CReader_DocView* CReader_PageView::GetDocView() {
  return window_ ? window_->GetDocView() : nullptr;
}

int32_t CReader_PageView::GoToDestination(int32_t kind, const float* params, int32_t count) {
  if (!window_ || !page_) return 1;
  const int32_t index = page_->GetIndex();
  CPDF_ObjectPtr<CPDF_Array> dest(CPDF_Array::Create());
  if (!dest) return 1;
  CReader_Document* document = page_->GetDocument();
  CPDF_Document* core = document ? document->GetPDFDocument() : nullptr;
  CPDF_Dictionary* page_dict = core ? core->PageDictAt(index) : nullptr;
  if (page_dict && page_dict->GetObjNum())
    dest->AppendReference(core->GetObjectTable(), page_dict->GetObjNum());
  else
    dest->AppendInteger(0);
  static constexpr const char* kFitNames[] = {nullptr, "XYZ",  "Fit",   "FitH",
                                              "FitV",  "FitR", nullptr, "FitBH"};
  if (kind > 0 && kind < static_cast<int32_t>(std::size(kFitNames)) && kFitNames[kind])
    dest->AppendName(kFitNames[kind]);
  // A NaN stands for a null parameter ("keep the current value"), which no
  // number can say.
  for (int32_t i = 0; params && i < count; ++i) {
    if (std::isnan(params[i])) {
      if (CPDF_Null* null = CPDF_Null::Create()) dest->Append(null);
    } else {
      dest->AppendNumber(params[i]);
    }
  }
  window_->GoToDestination(index, dest.get());
  return 1;
}

int32_t CReader_PageView::GoToPage() {
  if (window_ && page_) window_->GoToDestination(page_->GetIndex(), nullptr);
  return 1;
}

int32_t CReader_PageView::GetPageIndex() { return page_ ? page_->GetIndex() : -1; }

CPDF_Page* CReader_PageView::GetCorePage() { return page_ ? page_->GetCorePage() : nullptr; }

void CReader_PageView::InvalidatePageRects(const std::vector<CKL_FloatRect>& rects) {
  if (!LiveRegion()) return;
  pageview::Batch& batch = pageview::PendingBoxes();
  if (batch.depth > 0) {
    batch.boxes.push_back({this, {}, rects, true});
    return;
  }
  CKL_Matrix matrix;
  const bool placed = Matrix(matrix);
  std::vector<KL_RECT> boxes;
  pageview::AddDeviceBoxes(placed ? &matrix : nullptr, rects, boxes);
  for (const KL_RECT& box : boxes) window_->InvalidateRect(box, 1);
}

void CReader_PageView::InvalidateAnnotRect(CReader_Annot* annot) {
  IReader_AnnotCapture* router = pageview::Router();
  if (!router || !annot || !LiveRegion()) return;
  const RECT box = router->GetViewBBox(this, annot);
  SendBox(KL_RECT{box.left, box.top, box.right, box.bottom});
}

void CReader_PageView::InvalidateAnnotsOfType(const char* subtype) {
  if (!page_ || !LiveRegion()) return;
  CReader_AnnotIterator iterator(page_, 0, 0, 0);
  int32_t position = -1;
  while (CReader_Annot* annot = iterator.GetNext(&position))
    if (pageview::SubtypeMatches(annot, subtype)) InvalidateAnnotRect(annot);
}

void* CReader_PageView::GetObjectAtPoint(int32_t x, int32_t y) {
  if (!window_ || window_->IsBusy()) return nullptr;
  CReader_Tool* tool = Reader_GetCurrentToolPointer();
  CReader_InputHandler* handler = tool ? tool->GetInputHandler() : nullptr;
  return handler ? handler->HitTest(this, x, y) : nullptr;
}
