#include "shell/view/cpdf_tvpageslot.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "annot/annots/reader_devicebox.h"
#include "app/core/layout/creader_compactdocsource.h"
#include "app/core/layout/creader_compactdocview.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_actionhandler.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_annotiterator.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_annotcapture.h"
#include "base/ckl_matrix.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/ipdf_occontext.h"
#include "pdf/page/render/cpdf_rendersettings.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/win/win_paint.h"
#include "shell/desktop/reader_utilities.h"
#include "shell/view/cpdf_tvcovermask.h"
#include "shell/view/cpdf_tvpreview.h"
#include "shell/view/cpdf_tvpreviewowner.h"
#include "xfa/model/cxfa_pageview.h"

namespace tvslot {

// Additional-action trigger indexes of the action runner.
constexpr int32_t kTriggerPageVisible = 8;
constexpr int32_t kTriggerPageInvisible = 9;
constexpr int32_t kTriggerPageOpen = 10;
constexpr int32_t kTriggerPageClose = 11;

int32_t TriggerIndex(const char* trigger) {
  switch (trigger[0]) {
    case 'O':
      return kTriggerPageOpen;
    case 'C':
      return kTriggerPageClose;
    default:
      return trigger[1] == 'V' ? kTriggerPageVisible : kTriggerPageInvisible;
  }
}

// A device coordinate made whole by adding 0.5 and truncating; pages far
// out of reach or broken matrices end at the integer limits, never beyond.
int32_t ToDevice(float value) {
  double v = static_cast<double>(value) + 0.5;
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// Whether the page rectangle's size is a whole 32-bit number (a page of a
// huge box at a large zoom has no usable matrix).
bool SizeFits(const KL_RECT& r) {
  int64_t width = static_cast<int64_t>(r.right) - r.left;
  int64_t height = static_cast<int64_t>(r.bottom) - r.top;
  return width >= 0 && height >= 0 && width <= INT32_MAX && height <= INT32_MAX;
}

// A device rectangle in page space through the page matrix's inverse.
CKL_FloatRect DeviceToPage(const CKL_Matrix& inverse, const KL_RECT& rect) {
  float left = static_cast<float>(rect.left);
  float right = static_cast<float>(rect.right);
  float top = static_cast<float>(rect.top);
  float bottom = static_cast<float>(rect.bottom);
  inverse.TransformRect(left, right, top, bottom);
  return CKL_FloatRect(std::min(left, right), std::max(left, right), std::min(top, bottom),
                       std::max(top, bottom));
}

// Draws an annotation without a handler: only printable, not hidden ones;
// the appearance when there is one, else the border, except for pop-ups
// and widgets. This is the screen, so an annotation kept off it (NoView,
// or in a layer the window shows off) is not drawn: the router leaves such
// an annotation undrawn and this path is what runs next.
void DrawCoreAnnot(CPDF_Annotation* annot, CPDF_Page* page, CKL_RenderDevice* device,
                   const CKL_Matrix& matrix, const CPDF_RenderSettings* options) {
  int32_t flags = annot->GetFlags();
  if ((flags & CPDF_Annotation::kHidden) || !(flags & CPDF_Annotation::kPrint)) return;
  if (flags & CPDF_Annotation::kNoView) return;
  const CPDF_Dictionary* dict = annot->GetAnnotDict();
  if (options && options->oc_context_ && dict &&
      !options->oc_context_->CheckOCGVisible(dict->GetDict("OC")))
    return;
  if (annot->DrawAppearance(page, device, matrix, 0, options)) return;
  CKL_ByteString subtype = annot->GetSubtype();
  if (subtype == "Popup" || subtype == "Widget") return;
  annot->DrawBorder(device, &matrix, options);
}

bool RegionEmpty(HRGN region) {
  RECT box{};
  return ::GetRgnBox(region, &box) == NULLREGION;
}

// What the drawing loop does with one annotation of the page.
struct AnnotToDraw {
  CReader_Annot* annot = nullptr;
  bool in_clip = false;
  // Every pixel it could change is painted over, opaque, by annotations
  // drawn after it: drawing it would change nothing.
  bool hidden = false;
  // The router answered for its opaque box, deciding how to draw it.
  bool answered = false;
};

// The page's annotations in list order with their boxes (view_box) tested
// against the clip (in_clip), and those hidden under later ones within
// area, the pixels the device can paint. Empty when there are fewer than
// two annotations.
template <typename ViewBox, typename InClip>
std::vector<AnnotToDraw> PlanAnnots(CReader_Page* page, IReader_AnnotCapture* router,
                                    CReader_PageView* page_view, const CKL_Matrix& matrix,
                                    ViewBox view_box, InClip in_clip, const RECT& area) {
  std::vector<AnnotToDraw> plan;
  const int32_t count = page->CountAnnots();
  if (count < 2) return plan;
  std::vector<CPDF_TVDrawing> drawings(static_cast<size_t>(count));
  plan.resize(static_cast<size_t>(count));
  for (size_t i = 0; i < plan.size(); ++i) {
    CReader_Annot* annot = page->GetAnnot(static_cast<int32_t>(i));
    plan[i].annot = annot;
    if (!annot) continue;
    CPDF_TVDrawing& drawing = drawings[i];
    drawing.reach = view_box(annot);
    plan[i].in_clip = in_clip(drawing.reach);
    drawing.drawn = plan[i].in_clip;
  }
  // The question costs more than the boxes' own test of whether its answer
  // could leave anything out.
  const std::vector<uint8_t> worth = CPDF_TVCoverMask::FindWorthAsking(drawings, area);
  for (size_t i = 0; i < plan.size(); ++i) {
    if (!worth[i]) continue;
    drawings[i].known =
        router->GetOpaqueBox(page_view, plan[i].annot, matrix, drawings[i].opaque) != 0;
    plan[i].answered = drawings[i].known;
  }
  const std::vector<uint8_t> hidden = CPDF_TVCoverMask::FindHidden(drawings, area);
  for (size_t i = 0; i < plan.size(); ++i) plan[i].hidden = hidden[i] != 0;
  return plan;
}

}  // namespace tvslot

CPDF_TVPageSlot::CPDF_TVPageSlot(CPDF_TVPreview* window, CReader_Page* page)
    : page_index_(page ? page->GetIndex() : 0), window_(window), page_(page) {
  page_view_ = new CReader_PageView(page, window, this);
  if (page_) page_->AddPageView(page_view_);
  if (CReader_DocView* doc_view = window_->GetDocView()) doc_view->AddPageView(page_view_);
}

CPDF_TVPageSlot::~CPDF_TVPageSlot() {
  visible_ = nullptr;
  UpdateVisibility();
  if (page_) page_->RemovePageView(page_view_);
  if (CReader_DocView* doc_view = window_->GetDocView()) doc_view->RemovePageView(page_view_);
  delete page_view_;
}

bool CPDF_TVPageSlot::IsDynamicXFA() { return page_ && page_->IsDynamicXFA(); }

KL_RECT CPDF_TVPageSlot::GetFrameRect() {
  CReader_CompactDocView* engine = window_->GetEngine();
  CReader_CompactPage* page = engine ? engine->GetPage(page_index_) : nullptr;
  return page ? page->GetCellRect() : KL_RECT{};
}

KL_RECT CPDF_TVPageSlot::GetPageRect(int32_t mode) {
  CReader_CompactDocView* engine = window_->GetEngine();
  CReader_CompactPage* page = engine ? engine->GetPage(page_index_) : nullptr;
  return page ? page->GetRect(mode != 0) : KL_RECT{};
}

CKL_FloatRect CPDF_TVPageSlot::GetVisiblePageRect() {
  KL_RECT rect = GetPageRect(1);
  KL_RECT client = window_->GetClientRect();
  KL_RECT shown{std::max(rect.left, client.left), std::max(rect.top, client.top),
                std::min(rect.right, client.right), std::min(rect.bottom, client.bottom)};
  CKL_FloatRect out;
  if (shown.left >= shown.right || shown.top >= shown.bottom) return out;
  DeviceToPageRect(shown, &out);
  return out;
}

int32_t CPDF_TVPageSlot::GetCurrentDestination(int32_t* type, std::vector<float>* numbers) {
  CReader_CompactDocView* engine = window_->GetEngine();
  if (!engine || !type || !numbers) return numbers ? static_cast<int32_t>(numbers->size()) : 0;
  switch (engine->GetZoomMode()) {
    case kZoomFitPage:
      *type = 2;
      break;
    case kZoomFitWidth:
      *type = 3;
      break;
    case kZoomFitHeight:
      *type = 4;
      break;
    case kZoomFitRect:
      *type = 5;
      break;
    case kZoomFitVisible:
      *type = 7;
      break;
    default:
      *type = 1;
      break;
  }
  KL_RECT rect = GetPageRect(0);
  KL_RECT client = window_->GetClientRect();
  KL_RECT shown{std::max(rect.left, client.left), std::max(rect.top, client.top),
                std::min(rect.right, client.right), std::min(rect.bottom, client.bottom)};
  CKL_FloatRect page_rect;
  DeviceToPageRect(shown, &page_rect);
  switch (*type) {
    case 1:
      numbers->insert(numbers->end(),
                      {page_rect.left, page_rect.top, static_cast<float>(engine->GetZoom())});
      break;
    case 3:
    case 7:
      numbers->push_back(page_rect.top);
      break;
    case 4:
      numbers->push_back(page_rect.left);
      break;
    case 5:
      numbers->insert(numbers->end(),
                      {page_rect.left, page_rect.bottom, page_rect.right, page_rect.top});
      break;
    default:
      break;
  }
  return static_cast<int32_t>(numbers->size());
}

void* CPDF_TVPageSlot::SetVisible(void* visible) {
  visible_ = visible;
  if (page_view_) page_view_->SetShown(visible != nullptr);
  return visible ? visible : (visible_before_ ? visible_before_ : nullptr);
}

void CPDF_TVPageSlot::UpdateVisibility() {
  if (visible_ == visible_before_) return;
  bool shown = visible_ != nullptr;
  CReader_CompactDocView* engine = window_->GetEngine();
  if (shown && engine) engine->Source()->PreparePage(page_index_);
  visible_before_ = visible_;
  if (shown && page_ && !page_->IsParsed()) page_->ParseContent();
  if (!IsDynamicXFA()) RunPageAction(shown ? "PV" : "PI", false, false);
  if (CReader_App* app = Reader_GetApp()) {
    if (shown) {
      app->FirePageBecameVisible(page_view_);
    } else {
      app->FirePageBecameInvisible(page_view_);
    }
  }
}

void CPDF_TVPageSlot::RunPageAction(const char* trigger, bool viewing_tool_only,
                                    bool skip_js_with_host_text) {
  CPDF_Dictionary* page_dict = page_ ? page_->GetPageDict() : nullptr;
  CPDF_Dictionary* aa = page_dict ? page_dict->GetDict("AA") : nullptr;
  CPDF_Dictionary* action_dict = aa ? aa->GetDict(trigger) : nullptr;
  if (!action_dict) return;
  CReader_App* app = Reader_GetApp();
  IReader_ActionHandler* handler = app ? app->GetActionHandler() : nullptr;
  if (!handler) return;
  if (viewing_tool_only && !Reader_IsViewingTool()) return;
  CPDF_Action action(action_dict);
  if (skip_js_with_host_text && action.GetType() == CPDF_Action::kJavaScript) {
    CPDF_TVPreviewOwner* owner = window_->GetOwner();
    if (owner && owner->HoldsContainerText()) return;
  }
  handler->DoDocumentAction(action, tvslot::TriggerIndex(trigger), page_->GetDocument(),
                            window_->GetDocView());
}

void CPDF_TVPageSlot::OnPageClose() {
  if (CReader_App* app = Reader_GetApp()) app->FirePageViewClosing(page_view_);
  if (!IsDynamicXFA()) RunPageAction("C", true, true);
}

void CPDF_TVPageSlot::OnPageOpen() {
  if (!IsDynamicXFA()) RunPageAction("O", true, false);
  CReader_App* app = Reader_GetApp();
  if (app && page_ && app->IsDocumentOpen(page_->GetDocument())) {
    app->FirePageViewOpened(page_view_);
  }
}

bool CPDF_TVPageSlot::HitTest(int32_t x, int32_t y, bool use_frame) {
  if (!visible_) return false;
  KL_RECT r = use_frame ? GetFrameRect() : GetPageRect(0);
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

bool CPDF_TVPageSlot::GetMatrixRect(KL_RECT* rect) {
  CPDF_Page* core = page_ ? page_->GetCorePage() : nullptr;
  if (!window_->GetEngine() || !core) return false;
  const KL_RECT r = GetPageRect(1);
  if (!tvslot::SizeFits(r)) return false;
  *rect = r;
  return true;
}

bool CPDF_TVPageSlot::GetPageMatrix(CKL_Matrix& matrix) {
  KL_RECT r;
  if (!GetMatrixRect(&r)) return false;
  page_->GetCorePage()->PageToDeviceMatrix(matrix, r.left, r.top, r.right - r.left,
                                           r.bottom - r.top, window_->GetEngine()->GetRotation());
  return true;
}

void CPDF_TVPageSlot::DeviceToPagePoint(int32_t x, int32_t y, float* out_x, float* out_y) {
  CKL_Matrix matrix;
  if (!GetPageMatrix(matrix)) return;
  CKL_Matrix inverse;
  inverse.SetReverse(matrix);
  float fx = static_cast<float>(x);
  float fy = static_cast<float>(y);
  inverse.TransformPoint(fx, fy);
  *out_x = fx;
  *out_y = fy;
}

void CPDF_TVPageSlot::DeviceToPageRect(const KL_RECT& rect, CKL_FloatRect* out) {
  CKL_Matrix matrix;
  if (!GetPageMatrix(matrix)) return;
  CKL_Matrix inverse;
  inverse.SetReverse(matrix);
  *out = tvslot::DeviceToPage(inverse, rect);
}

void CPDF_TVPageSlot::PageToDevicePoint(float x, float y, int32_t* out_x, int32_t* out_y) {
  CKL_Matrix matrix;
  if (!GetPageMatrix(matrix)) return;
  matrix.TransformPoint(x, y);
  *out_x = tvslot::ToDevice(x);
  *out_y = tvslot::ToDevice(y);
}

void CPDF_TVPageSlot::PageToDeviceRect(const CKL_FloatRect& rect, KL_RECT* out) {
  CKL_Matrix matrix;
  if (!GetPageMatrix(matrix)) return;
  float left = rect.left;
  float right = rect.right;
  float top = rect.top;
  float bottom = rect.bottom;
  matrix.TransformRect(left, right, top, bottom);
  out->left = tvslot::ToDevice(std::min(left, right));
  out->right = tvslot::ToDevice(std::max(left, right));
  out->top = tvslot::ToDevice(std::min(top, bottom));
  out->bottom = tvslot::ToDevice(std::max(top, bottom));
}

void CPDF_TVPageSlot::ClientToScreen(int32_t x, int32_t y, int32_t* out_x, int32_t* out_y) {
  POINT point{x, y};
  ::ClientToScreen(window_->GetSafeHwnd(), &point);
  *out_x = point.x;
  *out_y = point.y;
}

void CPDF_TVPageSlot::ScreenToClient(int32_t x, int32_t y, int32_t* out_x, int32_t* out_y) {
  POINT point{x, y};
  ::ScreenToClient(window_->GetSafeHwnd(), &point);
  *out_x = point.x;
  *out_y = point.y;
}

bool CPDF_TVPageSlot::GetCharBoxAt(int32_t x, int32_t y, CKL_FloatRect* out) {
  CReader_PageTextModel* text = page_ ? page_->GetTextModel() : nullptr;
  if (!text) return false;
  float px = 0;
  float py = 0;
  DeviceToPagePoint(x, y, &px, &py);
  return text->GetTextRectAtPoint(px, py, out) != 0;
}

void CPDF_TVPageSlot::DrawSelection(HDC dc) {
  std::vector<CKL_FloatRect> rects;
  if (page_) page_->GetHighlightRects(&rects);
  UpdateHighlight(dc, rects, 1, 0);
}

void CPDF_TVPageSlot::RegionRelease::operator()(HRGN region) const { ::DeleteObject(region); }

HRGN CPDF_TVPageSlot::DeviceRegion(const std::vector<CKL_FloatRect>& rects) {
  // One region made from all the rectangles at once: a selection of
  // thousands of runs is not combined into the region one by one.
  std::vector<RECT> device;
  device.reserve(rects.size());
  for (const CKL_FloatRect& rect : rects) {
    KL_RECT box{};
    PageToDeviceRect(rect, &box);
    box = Reader_ClampDeviceBox(box);
    if (box.left < box.right && box.top < box.bottom)
      device.push_back(RECT{box.left, box.top, box.right, box.bottom});
  }
  HRGN region = nullptr;
  if (!device.empty()) {
    std::vector<uint8_t> data(sizeof(RGNDATAHEADER) + device.size() * sizeof(RECT));
    const RGNDATAHEADER header{sizeof(RGNDATAHEADER), RDH_RECTANGLES,
                               static_cast<DWORD>(device.size()),
                               static_cast<DWORD>(device.size() * sizeof(RECT)), RECT{}};
    std::memcpy(data.data(), &header, sizeof header);
    std::memcpy(data.data() + sizeof header, device.data(), device.size() * sizeof(RECT));
    region = ::ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()),
                               reinterpret_cast<const RGNDATA*>(data.data()));
  }
  return region ? region : ::CreateRectRgn(0, 0, 0, 0);
}

void CPDF_TVPageSlot::UpdateHighlight(HDC dc, const std::vector<CKL_FloatRect>& rects, int32_t draw,
                                      int32_t replace) {
  if (!dc && rects.empty()) return;
  HRGN added = DeviceRegion(rects);
  UpdateHighlightRegion(dc, added, draw, replace);
  ::DeleteObject(added);
}

void CPDF_TVPageSlot::AddHighlight(HDC dc, const std::vector<CKL_FloatRect>& rects) {
  if (rects.empty()) return;
  HRGN added = DeviceRegion(rects);
  HRGN shown = ::CreateRectRgn(0, 0, 0, 0);
  ::CombineRgn(shown, added, nullptr, RGN_COPY);
  UpdateHighlightRegion(dc, added, 1, 0);
  ::InvalidateRgn(window_->GetSafeHwnd(), shown, FALSE);
  ::DeleteObject(shown);
  ::DeleteObject(added);
}

void CPDF_TVPageSlot::UpdateHighlightRegion(HDC dc, HRGN added, int32_t draw, int32_t replace) {
  if (!highlight_) highlight_.reset(::CreateRectRgn(0, 0, 0, 0));
  HRGN previous = highlight_.get();
  if (!previous) return;
  if (draw) {
    if (!tvslot::RegionEmpty(previous) && !replace) {
      ::CombineRgn(added, added, previous, RGN_DIFF);
      ::CombineRgn(previous, previous, added, RGN_OR);
    } else {
      ::CombineRgn(previous, added, nullptr, RGN_COPY);
    }
    RECT box{};
    RECT clip{};
    // Only the part not blended before is painted, so no pixel is blended
    // twice however often the selection grows; and only what the device
    // context shows, so a huge selection needs no huge bitmap.
    if (dc && ::GetRgnBox(added, &box) != NULLREGION && ::GetClipBox(dc, &clip) != ERROR &&
        ::IntersectRect(&box, &box, &clip)) {
      const int width = box.right - box.left;
      const int height = box.bottom - box.top;
      HDC memory = ::CreateCompatibleDC(dc);
      HBITMAP bitmap = ::CreateCompatibleBitmap(dc, width, height);
      HGDIOBJ old = ::SelectObject(memory, bitmap);
      RECT fill{0, 0, width, height};
      HBRUSH brush = ::CreateSolidBrush(kHighlightColor);
      ::FillRect(memory, &fill, brush);
      ::DeleteObject(brush);
      ::SaveDC(dc);
      ::ExtSelectClipRgn(dc, added, RGN_AND);
      BLENDFUNCTION blend{AC_SRC_OVER, 0, kHighlightAlpha, 0};
      ::AlphaBlend(dc, box.left, box.top, width, height, memory, 0, 0, width, height, blend);
      ::RestoreDC(dc, -1);
      ::SelectObject(memory, old);
      ::DeleteObject(bitmap);
      ::DeleteDC(memory);
    }
  } else {
    ::InvalidateRgn(window_->GetSafeHwnd(), added, TRUE);
    ::CombineRgn(previous, previous, added, RGN_DIFF);
  }
}

void CPDF_TVPageSlot::DrawXFAWidgets(HDC dc) {
  CReader_CompactDocView* engine = window_->GetEngine();
  CXFA_PageView* xfa_page = page_->GetXFAPage();
  CReader_App* app = Reader_GetApp();
  auto* router = app ? static_cast<IReader_AnnotCapture*>(app->GetAnnotEventRouter()) : nullptr;
  const KL_RECT page_rect = GetPageRect(1);
  if (!engine || !xfa_page || !router || !tvslot::SizeFits(page_rect)) return;
  RECT clip{};
  ::GetClipBox(dc, &clip);
  KL_RECT area{std::max<int32_t>(clip.left, page_rect.left),
               std::max<int32_t>(clip.top, page_rect.top),
               std::min<int32_t>(clip.right, page_rect.right),
               std::min<int32_t>(clip.bottom, page_rect.bottom)};
  if (area.IsEmpty()) return;
  const int32_t width = area.right - area.left;
  const int32_t height = area.bottom - area.top;
  // The widgets are drawn antialiased, as the form's own page drawing
  // does, over a copy of what the window shows there.
  CKL_DIBSectionDevice section(width, height, KL_DIB_Rgb32);
  CKL_BitmapDevice device;
  if (!section.GetDC() || !section.GetBitmap() ||
      !device.Attach(section.GetBitmap(), 0, false, nullptr, false))
    return;
  ::BitBlt(section.GetDC(), 0, 0, width, height, dc, area.left, area.top, SRCCOPY);
  CKL_Matrix matrix;
  xfa_page->GetDisplayMatrix(matrix, page_rect, engine->GetRotation());
  matrix.Translate(static_cast<float>(-area.left), static_cast<float>(-area.top));
  const RECT page_box{page_rect.left - area.left, page_rect.top - area.top,
                      page_rect.right - area.left, page_rect.bottom - area.top};
  for (int32_t index = 0; index < page_->CountAnnots(); ++index) {
    if (CReader_Annot* annot = page_->GetAnnot(index))
      router->Draw(page_view_, section.GetDC(), annot, &device, matrix, page_box, 0);
  }
  ::BitBlt(dc, area.left, area.top, width, height, section.GetDC(), 0, 0, SRCCOPY);
}

void CPDF_TVPageSlot::DrawAnnotations(HDC dc) {
  if (!page_view_ || !page_) return;
  if (IsDynamicXFA()) {
    DrawXFAWidgets(dc);
    return;
  }
  KL_RECT page_rect = GetPageRect(0);
  CKL_Matrix matrix;
  if (!GetPageMatrix(matrix)) return;
  CPDF_Page* core = page_->GetCorePage();
  if (!core || IsDynamicXFA()) return;
  RECT clip{};
  ::GetClipBox(dc, &clip);
  // Each annotation's box is compared with the clip box in page space; the
  // page matrix is the same for all of them.
  CKL_Matrix inverse;
  inverse.SetReverse(matrix);
  const CKL_FloatRect clip_page =
      tvslot::DeviceToPage(inverse, KL_RECT{clip.left, clip.top, clip.right, clip.bottom});
  ::SaveDC(dc);
  ::IntersectClipRect(dc, page_rect.left, page_rect.top, page_rect.right, page_rect.bottom);
  CKL_WindowsDevice device(dc, false);
  CReader_CompactDocView* engine = window_->GetEngine();
  const CPDF_RenderSettings* options = engine ? engine->GetRenderOptions() : nullptr;
  CReader_App* app = Reader_GetApp();
  auto* router = app ? static_cast<IReader_AnnotCapture*>(app->GetAnnotEventRouter()) : nullptr;
  if (router && page_->CountAnnots() == 0) page_->LoadAnnots();
  const RECT page_box{page_rect.left, page_rect.top, page_rect.right, page_rect.bottom};
  if (!router) {
    // Without an annotation framework there are no annotation objects: the
    // page's own annotations are drawn directly, in their order.
    if (CPDF_AnnotList* list = page_->GetAnnotList()) {
      for (int32_t i = 0; i < list->Count(); ++i) {
        if (CPDF_Annotation* annot = list->GetAt(i)) {
          tvslot::DrawCoreAnnot(annot, core, &device, matrix, options);
        }
      }
    }
    ::RestoreDC(dc, -1);
    return;
  }
  // While a handler computes an annotation's view box, the page view answers
  // this matrix instead of recomputing the same one for every annotation. It
  // has no matrix for a page without size, so there it is not held.
  const bool hold_matrix = core->GetPageWidth() > 0 && core->GetPageHeight() > 0;
  auto view_box = [&](CReader_Annot* annot) {
    std::optional<CReader_PageView::MatrixHold> hold;
    if (hold_matrix) hold.emplace(page_view_, this, matrix);
    return router->GetViewBBox(page_view_, annot);
  };
  // Annotations outside the clip box are skipped before their handler is
  // asked.
  auto in_clip = [&](const RECT& box) {
    const CKL_FloatRect box_page =
        tvslot::DeviceToPage(inverse, KL_RECT{box.left, box.top, box.right, box.bottom});
    return !(box_page.right < clip_page.left || box_page.left > clip_page.right ||
             box_page.top < clip_page.bottom || box_page.bottom > clip_page.top);
  };
  const std::vector<tvslot::AnnotToDraw> plan = tvslot::PlanAnnots(
      page_, router, page_view_, matrix, view_box, in_clip,
      RECT{std::max<LONG>(clip.left, page_rect.left), std::max<LONG>(clip.top, page_rect.top),
           std::min<LONG>(clip.right, page_rect.right),
           std::min<LONG>(clip.bottom, page_rect.bottom)});
  // Drawn in the page's list order, the last on top, as printing draws
  // them; the iterator's order is the focus order.
  for (int32_t index = 0; index < page_->CountAnnots(); ++index) {
    CReader_Annot* annot = page_->GetAnnot(index);
    if (!annot) continue;
    const bool planned =
        static_cast<size_t>(index) < plan.size() && plan[static_cast<size_t>(index)].annot == annot;
    if (planned && plan[static_cast<size_t>(index)].hidden) continue;
    // The handler draws, and may change the view, without the hold.
    if (!(planned ? plan[static_cast<size_t>(index)].in_clip : in_clip(view_box(annot)))) continue;
    // What the plan asked stands for the whole paint, as what it left out
    // does.
    const bool drawn =
        planned && plan[static_cast<size_t>(index)].answered
            ? router->DrawAnswered(page_view_, dc, annot, &device, matrix, page_box, 0) != 0
            : router->Draw(page_view_, dc, annot, &device, matrix, page_box, 0) != 0;
    if (!drawn) {
      if (CPDF_Annotation* core_annot = annot->GetCoreAnnot()) {
        tvslot::DrawCoreAnnot(core_annot, core, &device, matrix, options);
      }
    }
  }
  ::RestoreDC(dc, -1);
}
