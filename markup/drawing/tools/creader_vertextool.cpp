#include "markup/drawing/tools/creader_vertextool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/annots/reader_devicebox.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/base/creader_annotdefaults.h"
#include "markup/base/creader_dashpattern.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/drawing/annots/creader_polygonannot.h"
#include "markup/drawing/annots/creader_polylineannot.h"
#include "markup/drawing/annots/reader_drawingannotgeometry.h"
#include "markup/drawing/annots/reader_shapeappearance.h"
#include "markup/drawing/feedback/reader_drawingfeedback.h"
#include "markup/drawing/reader_drawingselection.h"
#include "markup/drawing/reader_drawingstrings.h"
#include "markup/drawing/shapes/reader_drawinggeometry.h"
#include "markup/drawing/shapes/reader_shapepaths.h"
#include "markup/drawing/tools/reader_drawingtoolsupport.h"
#include "markup/drawing/tools/reader_inksupport.h"
#include "markup/drawing/undo/reader_drawingundosteps.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_image.h"
#include "platform/win/win_input.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_window.h"

namespace vertex_tool_detail {

constexpr uint32_t kMenuDrawing = 24012;
constexpr uint32_t kCommandComplete = 24013;
constexpr uint32_t kCommandCancel = 24014;
constexpr uint32_t kStringCreate = 24046;
constexpr uint32_t kEscape = 27;
// The framework cursors: the arrow and the cross-hair.
constexpr int32_t kCursorArrow = 1;
constexpr int32_t kCursorCross = 2;
constexpr int32_t kMinimumSize = 6;
constexpr double kVertexPi = 3.14159265358979323846;
// Pixels of a point at 100 %, for the width of the previewed line.
constexpr double kPreviewWidthScale = 1.33333;

KL_RECT PageRect(CReader_PageView* page_view) {
  KL_RECT rect{0, 0, 0, 0};
  if (page_view) page_view->GetPageRect(&rect);
  return rect;
}

bool SamePoint(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

CReader_Document* DocumentOf(CReader_PageView* page_view) {
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  return page ? page->GetDocument() : nullptr;
}

void SetFrameworkCursor(IReader_App* app, int32_t index) {
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app);
  HCURSOR cursor = manager ? manager->GetCursor(index) : nullptr;
  if (!cursor && index == kCursorArrow) cursor = LoadCursorW(nullptr, IDC_ARROW);
  if (cursor) SetCursor(cursor);
}

KL_UINT32 OpaqueArgb(uint32_t color) {
  return 0xFF000000u | ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

// Path text of "m", "l", "c" and "h" lines as a device path in the same
// coordinates.
bool ParsePathText(const std::string& text, CKL_PathData& path) {
  std::vector<KL_PATHPOINT> points;
  std::vector<float> numbers;
  const char* p = text.c_str();
  const char* end = p + text.size();
  while (p < end) {
    while (p < end && (*p == ' ' || *p == '\n')) ++p;
    if (p >= end) break;
    const char c = *p;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      if (c == 'm' && numbers.size() >= 2) {
        points.push_back({numbers[0], numbers[1], KL_PT_MOVETO});
      } else if (c == 'l' && numbers.size() >= 2 && !points.empty()) {
        points.push_back({numbers[0], numbers[1], KL_PT_LINETO});
      } else if (c == 'c' && numbers.size() >= 6 && !points.empty()) {
        for (size_t i = 0; i < 6; i += 2)
          points.push_back({numbers[i], numbers[i + 1], KL_PT_BEZIERTO});
      } else if (c == 'h' && !points.empty()) {
        points.back().flag |= KL_PT_CLOSEFIGURE;
      }
      numbers.clear();
      ++p;
      continue;
    }
    char* after = nullptr;
    const float value = std::strtof(p, &after);
    if (after == p) return false;
    numbers.push_back(value);
    p = after;
  }
  if (points.size() < 2 || !path.SetPointCount(static_cast<KL_INT32>(points.size()))) return false;
  for (size_t i = 0; i < points.size(); ++i)
    path.SetPoint(static_cast<KL_INT32>(i), points[i].x, points[i].y, points[i].flag);
  return true;
}

void StrokeSegment(CKL_RenderDevice& device, const CKL_GraphStateData& state, uint32_t argb,
                   const POINT& a, const POINT& b) {
  CKL_PathData path;
  if (!path.SetPointCount(2)) return;
  path.SetPoint(0, static_cast<KL_FLOAT>(a.x), static_cast<KL_FLOAT>(a.y), KL_PT_MOVETO);
  path.SetPoint(1, static_cast<KL_FLOAT>(b.x), static_cast<KL_FLOAT>(b.y), KL_PT_LINETO);
  device.DrawPath(&path, nullptr, &state, 0, argb, KL_FILL_NONE);
}

}  // namespace vertex_tool_detail

namespace vtd = vertex_tool_detail;
namespace dts = drawing_tool_support;

POINT Reader_SnapVertex45(const POINT& base, const POINT& last, const POINT& q) {
  const double dx = static_cast<double>(q.x) - last.x;
  const double dy = static_cast<double>(q.y) - last.y;
  const double r = std::sqrt(dx * dx + dy * dy);
  if (!(r > 1)) return q;
  const double cosine = std::clamp(dx / r, -1.0, 1.0);
  double a = std::acos(cosine);
  if (dy < 0) a = -a;
  const double k = std::floor(a * 4 / vtd::kVertexPi + 0.5);
  const double turn = k * vtd::kVertexPi / 4;
  return POINT{base.x + static_cast<LONG>(std::trunc(r * std::cos(turn))),
               base.y + static_cast<LONG>(std::trunc(r * std::sin(turn)))};
}

POINT Reader_ClipVertexToPage(const POINT& last, const POINT& q, const RECT& rect) {
  POINT out{0, 0};
  Reader_ClipSegmentToRect(last, q, rect, &out);
  // A crossing on a zero coordinate is taken for no crossing at all.
  if (out.x == 0 || out.y == 0) return q;
  return out;
}

// ---- the family ----

CReader_VertexTool::CReader_VertexTool(CReader_App* app, const Reader_VertexToolTraits& traits)
    : app_(app), traits_(traits) {}

CReader_VertexTool::~CReader_VertexTool() {
  if (open_menu_) DestroyMenu(open_menu_);
}

CReader_SelectionHandler* CReader_VertexTool::GetSelectionHandler() {
  return dts::AnnotationSelectionHandler(app_);
}

CReader_InputHandler* CReader_VertexTool::GetInputHandler() {
  return dts::AnnotationInputHandler(app_);
}

int32_t CReader_VertexTool::IsEnabled() { return ink_support::ToolUsableOnActiveDocument(app_); }

CKL_PointF CReader_VertexTool::ToPage(const POINT& point) const {
  CKL_PointF out{0, 0};
  if (page_view_) page_view_->DeviceToPage(point.x, point.y, &out.x, &out.y);
  return out;
}

POINT CReader_VertexTool::ToWindow(const CKL_PointF& point) const {
  return Reader_PageToDevicePoint(page_view_, point.x, point.y);
}

bool CReader_VertexTool::InsideOwnPage(const POINT& point) const {
  return page_view_ && dts::InsideArea(vtd::PageRect(page_view_), point);
}

POINT CReader_VertexTool::Snap(const POINT& q) const {
  return Reader_SnapVertex45(ToWindow(last_vertex_), last_, q);
}

POINT CReader_VertexTool::Clip(const POINT& q) const {
  const KL_RECT page = vtd::PageRect(page_view_);
  return Reader_ClipVertexToPage(last_, q, RECT{page.left, page.top, page.right, page.bottom});
}

void CReader_VertexTool::InsertBeforeRubberBand(const CKL_PointF& point) {
  const KL_INT32 n = points_.GetSize();
  if (n == 0)
    points_.Add(point);
  else
    points_.InsertAt(n - 1, point);
}

bool CReader_VertexTool::WindowBox(int32_t count, KL_RECT* box) const {
  if (!page_view_ || count <= 0) return false;
  for (int32_t i = 0; i < count && i < points_.GetSize(); ++i) {
    const POINT p = ToWindow(points_[i]);
    if (i == 0) {
      *box = KL_RECT{p.x, p.y, p.x, p.y};
    } else {
      box->left = std::min<int32_t>(box->left, p.x);
      box->top = std::min<int32_t>(box->top, p.y);
      box->right = std::max<int32_t>(box->right, p.x);
      box->bottom = std::max<int32_t>(box->bottom, p.y);
    }
  }
  return true;
}

void CReader_VertexTool::InvalidatePoints() { Reader_InvalidatePointsRect(page_view_, points_); }

void CReader_VertexTool::Reset() {
  points_.RemoveAll();
  drawing_ = false;
  marquee_ = false;
  page_view_ = nullptr;
  shape_document_ = nullptr;
}

void CReader_VertexTool::ForgetDocument(IReader_Document* document) {
  if (page_view_ && document && shape_document_ == document) Reset();
}

void CReader_VertexTool::RepaintRubberBand() {
  KL_RECT box{0, 0, 0, 0};
  if (!WindowBox(points_.GetSize(), &box)) return;
  int32_t margin = 500;
  if (traits_.polyline) margin = points_.GetSize() == 2 ? 24 + 72 : 24;
  ink_support::InvalidateWindowRect(page_view_, KL_RECT{box.left - margin, box.top - margin,
                                                        box.right + margin, box.bottom + margin});
}

void CReader_VertexTool::RepaintOpenDocuments() {
  dts::ResetOpenDocuments(app_, traits_.cloud ? "Polygon" : nullptr, true);
}

void CReader_VertexTool::Activate(intptr_t /*arg*/) { RepaintOpenDocuments(); }

void CReader_VertexTool::Deactivate() {
  RepaintOpenDocuments();
  Reset();
}

void CReader_VertexTool::DropDrawing(intptr_t /*arg*/) {
  if (!drawing_) return;
  if (traits_.cloud) RepaintRubberBand();
  Reset();
}

void CReader_VertexTool::OnAppActivate(int32_t active) {
  if (active) return;
  RepaintRubberBand();
  Reset();
}

int32_t CReader_VertexTool::OnKeyDown(uint32_t key, uint32_t /*flags*/) {
  if (key != vtd::kEscape || !drawing_) return drawing_ ? 1 : 0;
  // The open context menu takes its own Escape.
  if (open_menu_) return 1;
  ReleaseCapture();
  if (traits_.polyline)
    InvalidatePoints();
  else
    RepaintRubberBand();
  Reset();
  return 0;
}

int32_t CReader_VertexTool::OnLButtonDown(CReader_PageView* page_view, uint32_t flags,
                                          const POINT* point) {
  if (!page_view || !point) return 1;
  POINT q = *point;
  const bool inside = dts::InsideArea(vtd::PageRect(page_view), q);
  if (page_view_ && page_view_ != page_view && inside) {
    RepaintRubberBand();
    points_.RemoveAll();
    drawing_ = false;
    marquee_ = false;
    page_view_ = page_view;
    shape_document_ = vtd::DocumentOf(page_view);
  }
  if (!drawing_) {
    if (!inside) return 1;
    if (CReader_Document* document = vtd::DocumentOf(page_view)) {
      document->SetFocusAnnot(nullptr);
      document->ClearAnnotSelection();
    }
    last_ = current_ = q;
    page_view_ = page_view;
    shape_document_ = vtd::DocumentOf(page_view);
    last_vertex_ = ToPage(q);
    drawing_ = true;
    points_.RemoveAll();
    marquee_rect_ = traits_.cloud ? KL_RECT{q.x, q.y, q.x, q.y} : KL_RECT{0, 0, 0, 0};
    dts::SetClipChildren(page_view, true);
    marquee_ = (flags & MK_CONTROL) != 0;
  } else {
    if (page_view->GetDocView() != page_view_->GetDocView()) {
      if (CReader_Document* document = vtd::DocumentOf(page_view_)) document->RepaintViews(nullptr);
      Reset();
      return 1;
    }
    if (flags & MK_SHIFT) q = Snap(q);
    if (vtd::SamePoint(q, last_)) return 1;
    if (!InsideOwnPage(q)) q = Clip(q);
    if (vtd::SamePoint(q, last_)) return 1;
    last_ = current_ = q;
    last_vertex_ = ToPage(q);
    points_[points_.GetSize() - 1] = ToPage(q);
    RepaintRubberBand();
  }
  point_count_ = points_.GetSize();
  if (points_.GetSize() > 0) {
    InsertBeforeRubberBand(ToPage(q));
  } else {
    points_.Add(ToPage(q));
    points_.Add(ToPage(q));
  }
  return 1;
}

int32_t CReader_VertexTool::OnMouseMove(CReader_PageView* page_view, uint32_t flags,
                                        const POINT* point) {
  vtd::SetFrameworkCursor(app_, vtd::kCursorCross);
  if (!drawing_ || !point || !page_view_) return 1;
  if (!page_view || page_view->GetDocView() != page_view_->GetDocView()) return 0;
  const KL_RECT old_marquee = marquee_rect_;
  if (marquee_) marquee_rect_ = KL_RECT{last_.x, last_.y, current_.x, current_.y};
  current_ = *point;
  if (!marquee_ && !traits_.polyline) RepaintRubberBand();
  if (flags & MK_SHIFT) current_ = Snap(current_);
  if (!marquee_ && traits_.polyline) RepaintRubberBand();
  if (!InsideOwnPage(*point)) current_ = Clip(current_);
  if (points_.GetSize() > 0) points_[points_.GetSize() - 1] = ToPage(current_);
  if (marquee_) {
    marquee_rect_ = dts::Spanned(last_, current_);
    dts::ShowMarquee(app_, page_view_, marquee_rect_);
    KL_RECT both = old_marquee;
    both.Normalize();
    ink_support::InvalidateWindowRect(page_view_,
                                      dts::Grown(dts::BoxUnion(both, marquee_rect_), 5));
  }
  return 1;
}

void CReader_VertexTool::EndMarquee() {
  const KL_RECT rect = marquee_rect_;
  ink_support::InvalidateWindowRect(page_view_, dts::Grown(rect, 5));
  dts::ClearMarquee(app_);
  if (page_view_) Reader_SelectAnnotsInRect(page_view_, traits_.subtype, rect);
  if (traits_.cloud) RepaintRubberBand();
  Reset();
}

int32_t CReader_VertexTool::OnLButtonUp(CReader_PageView* /*page_view*/, uint32_t /*flags*/,
                                        const POINT* /*point*/) {
  if (marquee_) EndMarquee();
  return 1;
}

int32_t CReader_VertexTool::OnLButtonDblClk(CReader_PageView* /*page_view*/, uint32_t /*flags*/,
                                            const POINT* point) {
  if (!page_view_) return 0;
  point_count_ = points_.GetSize();
  if (point && !InsideOwnPage(*point) && !vtd::SamePoint(current_, last_))
    InsertBeforeRubberBand(ToPage(current_));
  Complete();
  return 1;
}

void CReader_VertexTool::Complete() {
  dts::SetClipChildren(page_view_, false);
  const int32_t n = points_.GetSize();
  if (n < 4) return;
  points_.RemoveAt(n - 1);
  KL_RECT box{0, 0, 0, 0};
  // The last fixed vertex is left out of the size test.
  if (WindowBox(n - 2, &box) &&
      (box.right - box.left > vtd::kMinimumSize || box.bottom - box.top > vtd::kMinimumSize))
    CreateAnnotation(box);
  Reset();
}

void CReader_VertexTool::CreateAnnotation(const KL_RECT& box) {
  CReader_Page* page = page_view_ ? page_view_->GetPage() : nullptr;
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  if (!document) return;
  CKL_FloatRect rect(0, 0, 0, 0);
  page_view_->DeviceRectToPage(box.left, box.top, box.right, box.bottom, &rect);
  rect.Normalize();
  CReader_Annot* made = page->CreateAnnot(traits_.subtype, rect);
  auto* annot = dynamic_cast<CReader_MarkupAnnot*>(made);
  if (!annot) {
    // Without a handler that makes the shape's object nothing can be
    // written into it; a bare annotation is not left in the file.
    if (made) page->RemoveAnnot(made);
    return;
  }
  CReader_SettingsStore* store = app_ ? app_->GetSettingsStore() : nullptr;
  const CKL_WideString section(traits_.section);
  annot->SetFlags(4);
  if (traits_.cloud) annot->SetIntent("PolygonCloud");
  dts::ApplyStrokeDefaults(annot, store, section);
  int32_t border = CReader_AnnotDefaults::GetBorderType(store, section, traits_.default_border);
  if (traits_.polyline && border == kDefaultsBorderCloudy) border = 1;
  if (border == kDefaultsBorderCloudy) {
    annot->SetBorderEffectIntensity(
        std::clamp(CReader_AnnotDefaults::GetCloudyPattern(store, section, 2), 0, 2));
    annot->SetBorderEffect(1);
  } else {
    dts::ApplyBorderStyle(annot, store, section, border);
  }
  if (traits_.polyline)
    annot->SetLineEndings(CReader_AnnotDefaults::GetLineStarting(store, section, 0),
                          CReader_AnnotDefaults::GetLineEnding(store, section, 0));
  if (auto* polygon = dynamic_cast<CReader_PolygonAnnot*>(annot))
    polygon->SetVertices(points_);
  else if (auto* polyline = dynamic_cast<CReader_PolyLineAnnot*>(annot))
    polyline->SetVertices(points_);
  else
    Reader_WriteVertices(annot->GetAnnotDict(), points_);
  const CKL_DateTime now;
  dts::ApplyAuthorAndSubject(app_, annot, store, section,
                             Reader_LoadPackString(app_, traits_.subject), now);
  annot->ResetAppearance();
  ink_support::RepaintAnnot(annot);
  dts::SelectCreated(document, annot);
  ink_support::InvalidateWindowRect(page_view_, ink_support::WindowRect(page_view_, annot, 24));
  CPDF_Dictionary* popup_dict = dts::PlaceNewPopup(page, annot);
  drawing_undo::PanelAdd(page, annot);
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_)) panel->SelectAnnot(annot);
  dts::RecordCreation(app_, document, page, annot,
                      Reader_FormatPackString(app_, vtd::kStringCreate, traits_.subject),
                      popup_dict, now);
  if (CReader_CommentServices* comments = Reader_GetMarkupAnnotModule(app_))
    comments->ExemptFromHideAll(annot);
}

int32_t CReader_VertexTool::OnRButtonUp(CReader_PageView* /*page_view*/, uint32_t flags,
                                        const POINT* point) {
  if (!drawing_ || !page_view_ || !point) return 0;
  POINT q = *point;
  if (flags & MK_SHIFT) q = Snap(q);
  bool inserted = false;
  CKL_PointF added{0, 0};
  if (InsideOwnPage(q)) {
    if (!vtd::SamePoint(q, last_)) {
      added = ToPage(q);
      inserted = true;
    }
  } else if (!vtd::SamePoint(current_, last_)) {
    added = ToPage(current_);
    inserted = true;
  }
  if (inserted) InsertBeforeRubberBand(added);
  point_count_ = points_.GetSize();
  const int32_t shown = ShowMenu(q);
  if (shown == 0) return 0;
  if (shown < 0 && inserted) {
    // Dismissed: the vertex this click added goes again.
    for (KL_INT32 i = 0; i < points_.GetSize(); ++i) {
      if (points_[i].x == added.x && points_[i].y == added.y) {
        points_.RemoveAt(i);
        break;
      }
    }
  }
  return 1;
}

// 1 when a command was chosen, -1 when the menu was dismissed, 0 when it
// could not be shown.
int32_t CReader_VertexTool::ShowMenu(const POINT& at) {
  CReader_ResourcePack* pack = Reader_CreateDrawingPack();
  HMENU menu = pack ? pack->LoadMenu(vtd::kMenuDrawing) : nullptr;
  if (menu && app_) app_->TranslateMenu(pack, menu, vtd::kMenuDrawing);
  if (pack) pack->Release();
  HMENU popup = menu ? GetSubMenu(menu, 0) : nullptr;
  if (!popup) {
    if (menu) DestroyMenu(menu);
    return 0;
  }
  vtd::SetFrameworkCursor(app_, vtd::kCursorArrow);
  EnableMenuItem(popup, vtd::kCommandComplete,
                 MF_BYCOMMAND | (point_count_ < 4 ? MF_GRAYED : MF_ENABLED));
  EnableMenuItem(popup, vtd::kCommandCancel, MF_BYCOMMAND | MF_ENABLED);
  HWND window = page_view_->GetWindowHandle();
  POINT screen = at;
  if (window) ClientToScreen(window, &screen);
  open_menu_ = menu;
  const uint32_t command = app_ ? app_->TrackPopupMenu(popup, screen.x, screen.y, 1, window, 0) : 0;
  open_menu_ = nullptr;
  DestroyMenu(menu);
  if (command == vtd::kCommandComplete) {
    Complete();
  } else if (command == vtd::kCommandCancel) {
    CReader_PageView* page_view = page_view_;
    InvalidatePoints();
    Reset();
    dts::SetClipChildren(page_view, false);
  } else {
    return -1;
  }
  return 1;
}

int32_t CReader_VertexTool::OnDraw(CReader_DocView* view, HDC dc, CKL_RenderDevice* /*device*/,
                                   intptr_t /*reserved*/) {
  const KL_INT32 n = points_.GetSize();
  if (!drawing_ || marquee_ || !dc || !page_view_ || n < 2 || page_view_->GetDocView() != view)
    return 0;
  CReader_SettingsStore* store = app_ ? app_->GetSettingsStore() : nullptr;
  const CKL_WideString section(traits_.section);
  const int32_t thickness = CReader_AnnotDefaults::GetThickness(store, section, 2);
  const uint32_t color = CReader_AnnotDefaults::GetColor(store, section, 255);
  const int32_t style =
      CReader_AnnotDefaults::GetBorderType(store, section, traits_.default_border);
  const double zoom = page_view_->GetZoom();
  const float width = static_cast<float>(thickness * vtd::kPreviewWidthScale * zoom);
  if (!traits_.polyline && style == kDefaultsBorderCloudy) {
    const int32_t intensity =
        std::clamp(CReader_AnnotDefaults::GetCloudyPattern(store, section, 2), 0, 2);
    Reader_DrawCloudPreview(dc, points_, page_view_, color, width, intensity);
    return 1;
  }
  if (style != 1 && style != 2) return 0;
  CKL_GraphStateData state;
  state.line_width_ = width;
  if (style == 2) {
    CReader_DashPattern pattern;
    CReader_AnnotDefaults::GetDashPattern(pattern, store, section, CReader_DashPattern());
    const uint32_t pairs = std::min<uint32_t>(pattern.GetCount(), 2);
    if (pairs > 0 && state.SetDashCount(static_cast<KL_INT32>(pairs * 2))) {
      for (uint32_t i = 0; i < pairs; ++i) {
        state.dash_array_[2 * i] = static_cast<KL_FLOAT>(pattern.GetPair(i).dash * zoom + 2);
        state.dash_array_[2 * i + 1] = static_cast<KL_FLOAT>(pattern.GetPair(i).gap * zoom + 1);
      }
    }
  }
  std::vector<POINT> window(static_cast<size_t>(n));
  for (KL_INT32 i = 0; i < n; ++i) window[static_cast<size_t>(i)] = ToWindow(points_[i]);
  CKL_WindowsDevice device(dc, false);
  const uint32_t argb = vtd::OpaqueArgb(color);
  for (size_t i = 0; i + 1 < window.size(); ++i)
    vtd::StrokeSegment(device, state, argb, window[i], window[i + 1]);
  if (!traits_.polyline) vtd::StrokeSegment(device, state, argb, window.back(), window.front());
  const int32_t start = CReader_AnnotDefaults::GetLineStarting(store, section, 0);
  const double first_length = std::hypot(points_[1].x - points_[0].x, points_[1].y - points_[0].y);
  if (traits_.polyline && start >= 1 && start <= 9 && first_length > 2) {
    // The ending the saved annotation gets, in window pixels, pointing out
    // of the first segment.
    const float size = static_cast<float>((2.0 * thickness + 10) * zoom);
    const CKL_PointF at{static_cast<float>(window[0].x), static_cast<float>(window[0].y)};
    const CKL_PointF out{static_cast<float>(window[0].x - window[1].x),
                         static_cast<float>(window[0].y - window[1].y)};
    std::string text;
    CKL_PathData path;
    if (Reader_AppendLineEnding(text, start, at, out, size, false, 0, nullptr) &&
        vtd::ParsePathText(text, path))
      device.DrawPath(&path, nullptr, &state, 0, argb, KL_FILL_NONE);
  }
  return 1;
}

// ---- the members ----

namespace vertex_tool_detail {

constexpr Reader_VertexToolTraits kPolyLineTraits{
    "PolyLine", "PolyLine", kDefaultsPolyline, 24044, 1, true, false};
constexpr Reader_VertexToolTraits kPolygonTraits{"Polygon", "Polygon", kDefaultsPolygon, 24043, 1,
                                                 false,     false};
constexpr Reader_VertexToolTraits kCloudTraits{
    "Cloudy", "Polygon", kDefaultsCloudy, 24040, kDefaultsBorderCloudy, false, true};

}  // namespace vertex_tool_detail

CReader_PolyLineTool::CReader_PolyLineTool(CReader_App* app)
    : CReader_VertexTool(app, vtd::kPolyLineTraits) {}

CReader_PolygonTool::CReader_PolygonTool(CReader_App* app)
    : CReader_VertexTool(app, vtd::kPolygonTraits) {}

CReader_CloudTool::CReader_CloudTool(CReader_App* app)
    : CReader_VertexTool(app, vtd::kCloudTraits) {}
