#include "markup/drawing/measure/creader_measuretools.h"

#include <cmath>
#include <cstdlib>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/undo/creader_undomanager.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/base/creader_annotdefaults.h"
#include "markup/base/creader_markupannot.h"
#include "markup/drawing/annots/creader_lineannot.h"
#include "markup/drawing/annots/creader_polygonannot.h"
#include "markup/drawing/annots/creader_polylineannot.h"
#include "markup/drawing/annots/reader_drawingdefaults.h"
#include "markup/drawing/measure/creader_measuredlg.h"
#include "markup/drawing/measure/reader_measuredict.h"
#include "markup/drawing/measure/reader_measuremath.h"
#include "markup/drawing/measure/reader_measurepack.h"
#include "markup/drawing/tools/reader_drawingtoolsupport.h"
#include "markup/drawing/tools/reader_inksupport.h"
#include "markup/drawing/undo/creader_drawingundoitems.h"
#include "markup/drawing/undo/reader_drawingundosteps.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_window.h"

// The creation of a measurement is undone like that of any drawn shape.
using CReader_MeasureCreateUndoItem = CReader_AnnotCreateUndoItem;

namespace measure_tools_detail {

constexpr int kEraseMargin = 700;
constexpr int kMarkMargin = 8;

struct ToolTexts {
  const char* name;
  const char16_t* section;
  uint32_t head;
  uint32_t subject;
  const char* subtype;
  const char* intent;
};

constexpr ToolTexts kTools[] = {
    {"Distance", kReaderDistanceSection, kReaderMeasureStrDistanceHead,
     kReaderMeasureStrDistanceSubject, "Line", "LineDimension"},
    {"Perimeter", kReaderPerimeterSection, kReaderMeasureStrPerimeterHead,
     kReaderMeasureStrPerimeterSubject, "PolyLine", "PolyLineDimension"},
    {"Area", kReaderAreaSection, kReaderMeasureStrAreaHead, kReaderMeasureStrAreaSubject, "Polygon",
     "PolygonDimension"},
};

CReader_Document* DocumentOf(CReader_PageView* page_view) {
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  return page ? page->GetDocument() : nullptr;
}

bool Inside(const KL_RECT& rect, const POINT& point) {
  return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top &&
         point.y <= rect.bottom;
}

float Distance(const CKL_PointF& p, const CKL_PointF& q) {
  return static_cast<float>(std::hypot(q.x - p.x, q.y - p.y));
}

}  // namespace measure_tools_detail

namespace mtd = measure_tools_detail;

CReader_MeasureTool::CReader_MeasureTool(CReader_App* app, Kind kind) : app_(app), kind_(kind) {}

CReader_MeasureTool::~CReader_MeasureTool() {
  CloseWindow();
  if (no_entry_) DestroyCursor(no_entry_);
}

// The cursor waits for its first use: most starts never draw an area.
void CReader_MeasureTool::Attach(IReader_App*) { attached_ = true; }

HCURSOR CReader_MeasureTool::GetNoEntryCursor() const {
  if (kind_ != kArea || !attached_ || no_entry_loaded_) return no_entry_;
  no_entry_loaded_ = true;
  if (CReader_ResourcePack* pack = Reader_CreateMeasurePack()) {
    no_entry_ = pack->LoadCursor(static_cast<UINT>(kReaderMeasureNoEntryCursor));
    pack->Release();
  }
  return no_entry_;
}

void CReader_MeasureTool::CloseWindow() {
  // Taken out first: closing may switch to "Hand", which deactivates this
  // tool again.
  CReader_MeasureDlg* window = window_;
  window_ = nullptr;
  if (!window) return;
  window->SaveAndClose();
  window->Release();
}

CKL_ByteString CReader_MeasureTool::GetName() { return mtd::kTools[kind_].name; }

CReader_SelectionHandler* CReader_MeasureTool::GetSelectionHandler() {
  return drawing_tool_support::AnnotationSelectionHandler(app_);
}

CReader_InputHandler* CReader_MeasureTool::GetInputHandler() {
  return drawing_tool_support::AnnotationInputHandler(app_);
}

int32_t CReader_MeasureTool::IsAvailable() {
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  if (!document) return 1;
  return document->GetXFAKind() != 1 && document->CheckPermission(0x20) ? 1 : 0;
}

void CReader_MeasureTool::Activate(intptr_t) {
  drawing_ = false;
  page_view_ = nullptr;
  if (!window_) {
    window_ = new CReader_MeasureDlg(app_, kind_);
    if (!window_->CreateFromPack()) {
      window_->Release();
      window_ = nullptr;
    }
  }
}

void CReader_MeasureTool::Deactivate() {
  CloseWindow();
  RepaintFigure();
  drawing_ = false;
  page_view_ = nullptr;
}

int32_t CReader_MeasureTool::OnKeyDown(uint32_t key, uint32_t) {
  // A right press waits for its release and menu; Esc then does nothing.
  if (key == kEscape && drawing_ && !right_down_) {
    ReleaseCapture();
    RepaintFigure();
    drawing_ = false;
    ResetPoints();
    page_view_ = nullptr;
  }
  return drawing_ ? 1 : 0;
}

CKL_PointF CReader_MeasureTool::PagePoint(CReader_PageView* page_view, const POINT& point) const {
  CKL_PointF out;
  if (page_view) page_view->DeviceToPage(point.x, point.y, &out.x, &out.y);
  return out;
}

POINT CReader_MeasureTool::WindowPoint(const CKL_PointF& point) const {
  POINT out{0, 0};
  if (page_view_) {
    int32_t x = 0, y = 0;
    page_view_->PageToDevice(point.x, point.y, &x, &y);
    out = POINT{x, y};
  }
  return out;
}

void CReader_MeasureTool::SetRubberBandPoint(const POINT& point) {
  if (!page_view_ || points_.GetSize() == 0) return;
  points_[points_.GetSize() - 1] = PagePoint(page_view_, point);
}

void CReader_MeasureTool::ResetPoints() {
  if (!page_view_) return;
  points_.RemoveAll();
  KL_RECT rect{};
  page_view_->GetPageRect(&rect);
  (void)points_.Add(
      PagePoint(page_view_, POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}));
}

void CReader_MeasureTool::SnapTo45Degrees(const POINT& in, POINT* out) {
  if (!out) return;
  const POINT base = page_view_ ? WindowPoint(last_page_) : last_;
  *out = Reader_MeasureSnapTo45(base, in);
}

int32_t CReader_MeasureTool::ClampToPageArea(CReader_PageView* page_view, POINT* point) {
  if (!page_view || !point) return 1;
  KL_RECT rect{};
  page_view->GetPageRect(&rect);
  const POINT before = *point;
  point->x = std::max<LONG>(rect.left, std::min<LONG>(point->x, rect.right));
  point->y = std::max<LONG>(rect.top, std::min<LONG>(point->y, rect.bottom));
  return before.x != point->x || before.y != point->y ? 1 : 0;
}

void CReader_MeasureTool::RepaintFigure() {
  if (!page_view_ || points_.GetSize() == 0) return;
  KL_RECT box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (int32_t i = 0; i < points_.GetSize(); ++i) {
    const POINT p = WindowPoint(points_[i]);
    box.left = std::min<int32_t>(box.left, p.x);
    box.top = std::min<int32_t>(box.top, p.y);
    box.right = std::max<int32_t>(box.right, p.x);
    box.bottom = std::max<int32_t>(box.bottom, p.y);
  }
  box = KL_RECT{box.left - mtd::kMarkMargin, box.top - mtd::kMarkMargin,
                box.right + mtd::kMarkMargin, box.bottom + mtd::kMarkMargin};
  ink_support::InvalidateWindowRect(page_view_, box);
}

void CReader_MeasureTool::RepaintPageArea(CReader_PageView* page_view, int grow) {
  if (!page_view) return;
  KL_RECT rect{};
  page_view->GetPageRect(&rect);
  ink_support::InvalidateWindowRect(
      page_view, KL_RECT{rect.left - grow, rect.top - grow, rect.right + grow, rect.bottom + grow});
}

bool CReader_MeasureTool::Crosses(CReader_PageView* page_view, const POINT& point, bool closing) {
  if (!page_view) return false;
  std::vector<POINT> window(static_cast<size_t>(points_.GetSize()));
  for (int32_t i = 0; i < points_.GetSize(); ++i) {
    int32_t x = 0, y = 0;
    page_view->PageToDevice(points_[i].x, points_[i].y, &x, &y);
    window[static_cast<size_t>(i)] = POINT{x, y};
  }
  return Reader_MeasureWindowSegmentCrosses(window.data(), static_cast<int>(window.size()), point,
                                            closing);
}

bool CReader_MeasureTool::IsDegenerate(const CKL_PointF& page_point) const {
  return kind_ == kArea && Reader_IsDegenerateThirdVertexOf(points_, page_point);
}

void CReader_MeasureTool::StartFigure(CReader_PageView* page_view, const POINT& point) {
  if (CReader_Document* document = mtd::DocumentOf(page_view)) {
    document->KillFocusAnnot(0);
    document->ClearAnnotSelection();
  }
  RepaintFigure();
  previous_ = POINT{point.x + 1, point.y};
  last_ = point;
  current_ = point;
  page_view_ = page_view;
  figure_document_ = mtd::DocumentOf(page_view);
  last_page_ = PagePoint(page_view, point);
  drawing_ = true;
  shown_ = false;
  length_ = 0;
  if (window_) window_->ClearValues();
  ResetPoints();
  drawing_tool_support::SetClipChildren(page_view, true);
}

int32_t CReader_MeasureTool::PressDistance(CReader_PageView* page_view, const POINT& point) {
  KL_RECT area{};
  page_view->GetPageRect(&area);
  if (!mtd::Inside(area, point)) return 0;
  if (page_view_ && page_view_ != page_view) {
    RepaintFigure();
    drawing_ = false;
    page_view_ = page_view;
  }
  if (drawing_) {
    if (!right_down_) {
      FinishMeasurement();
      RepaintPageArea(page_view, mtd::kEraseMargin);
    }
    return 1;
  }
  StartFigure(page_view, point);
  SetRubberBandPoint(point);
  (void)points_.Add(PagePoint(page_view, point));
  return 1;
}

int32_t CReader_MeasureTool::PressChain(CReader_PageView* page_view, uint32_t flags, POINT point) {
  KL_RECT area{};
  page_view->GetPageRect(&area);
  if (page_view_ && page_view_ != page_view && mtd::Inside(area, point)) {
    RepaintFigure();
    drawing_ = false;
    page_view_ = page_view;
  }
  CKL_PointF press_page{};
  if (drawing_) {
    if (mtd::DocumentOf(page_view) != mtd::DocumentOf(page_view_)) {
      if (CReader_Document* document = mtd::DocumentOf(page_view_)) document->RepaintViews(nullptr);
      points_.RemoveAll();
      drawing_ = false;
      page_view_ = nullptr;
      return 1;
    }
    if (!mtd::Inside(area, point)) return 0;
    if (kind_ == kArea) {
      if (menu_state_ == 2) {
        if (HWND window = page_view->GetWindowHandle()) InvalidateRect(window, nullptr, FALSE);
        menu_state_ = 0;
      }
      crossing_ = false;
      // A press that closes the figure on its first vertex touches the
      // first edge there; the closing segment is tested when it finishes.
      const bool closing = points_.GetSize() >= 3 &&
                           Reader_MeasureNearFirstVertex(points_[0], PagePoint(page_view, point));
      if (!closing && Crosses(page_view, point, false)) {
        crossing_ = true;
        return 0;
      }
    }
    if (flags & kShiftFlag) SnapTo45Degrees(point, &point);
    press_page = PagePoint(page_view, point);
    if (kind_ == kArea) {
      const bool same = point.x == last_.x && point.y == last_.y;
      const bool near_first =
          points_.GetSize() >= 3 && Reader_MeasureNearFirstVertex(points_[0], press_page);
      if (same || near_first) {
        FinishMeasurement();
        RepaintPageArea(page_view, mtd::kEraseMargin);
        return 1;
      }
      if (!IsDegenerate(press_page)) {
        previous_ = last_;
        last_ = point;
        last_page_ = press_page;
      }
    } else if (point.x != last_.x || point.y != last_.y) {
      const CKL_PointF before = last_page_;
      previous_ = last_;
      last_ = point;
      last_page_ = press_page;
      length_ += mtd::Distance(before, last_page_);
      if (window_) {
        CKL_WideString unit;
        float a = 1, b = 1, factor = 1;
        window_->GetScale(&a, &b, &factor, &unit, nullptr);
        window_->SetValue(CReader_MeasureDlg::kIdResult,
                          Reader_MeasureLengthText(
                              app_, Reader_MeasureConvertLength(length_, {a, b, factor}), unit));
      }
    }
    current_ = point;
  } else {
    if (!mtd::Inside(area, point)) return 0;
    StartFigure(page_view, point);
    press_page = last_page_;
  }
  if (!right_down_ && !(kind_ == kArea && IsDegenerate(press_page))) {
    SetRubberBandPoint(last_);
    (void)points_.Add(kind_ == kArea ? press_page : PagePoint(page_view, current_));
  }
  return 1;
}

int32_t CReader_MeasureTool::OnLButtonDown(CReader_PageView* page_view, uint32_t flags,
                                           const POINT* point) {
  if (!page_view || !point) return 0;
  return kind_ == kDistance ? PressDistance(page_view, *point)
                            : PressChain(page_view, flags, *point);
}

int32_t CReader_MeasureTool::OnLButtonDblClk(CReader_PageView*, uint32_t, const POINT* point) {
  if (kind_ == kDistance) return 0;
  if (!page_view_ || (kind_ == kArea && crossing_)) return kind_ == kArea ? 1 : 1;
  POINT p = point ? *point : current_;
  ClampToPageArea(page_view_, &p);
  FinishMeasurement();
  return 1;
}

void CReader_MeasureTool::ShowSegment(const POINT& from, const POINT& to) {
  if (!window_) return;
  long double angle = 0;
  if (kind_ == kDistance)
    angle = Reader_MeasureAngle(from.x + 1, from.y, from.x, from.y, to.x, to.y);
  else
    angle = Reader_MeasureAngle(previous_.x, previous_.y, last_.x, last_.y, to.x, to.y);
  window_->SetValue(CReader_MeasureDlg::kIdAngle, Reader_MeasureAngleText(app_, angle));
  float a = 1, b = 1, factor = 1;
  CKL_WideString unit;
  window_->GetScale(&a, &b, &factor, &unit, nullptr);
  const CReader_MeasureScale scale{a, b, factor};
  const CKL_PointF p = PagePoint(page_view_, from), q = PagePoint(page_view_, to);
  const double dx = q.x - p.x, dy = q.y - p.y;
  const double d = Reader_MeasureConvertLength(std::hypot(dx, dy), scale);
  if (d >= kReader_MeasureEpsilon) {
    window_->SetValue(
        CReader_MeasureDlg::kIdExtentX,
        Reader_MeasureLengthText(app_, Reader_MeasureConvertLength(std::fabs(dx), scale), unit));
    window_->SetValue(
        CReader_MeasureDlg::kIdExtentY,
        Reader_MeasureLengthText(app_, Reader_MeasureConvertLength(std::fabs(dy), scale), unit));
  } else {
    window_->SetValue(CReader_MeasureDlg::kIdExtentX, CKL_WideString());
    window_->SetValue(CReader_MeasureDlg::kIdExtentY, CKL_WideString());
  }
  window_->SetValue(CReader_MeasureDlg::kIdDistance, Reader_MeasureLengthText(app_, d, unit));
}

int32_t CReader_MeasureTool::OnMouseMove(CReader_PageView* page_view, uint32_t flags,
                                         const POINT* point) {
  if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_))
    if (HCURSOR cursor = manager->GetCursor(2)) SetCursor(cursor);
  if (!drawing_ || !point) return 1;
  if (mtd::DocumentOf(page_view) != mtd::DocumentOf(page_view_)) return 0;
  POINT p = *point;
  if (ClampToPageArea(page_view_, &p) && kind_ == kDistance) return 0;
  if (flags & kShiftFlag) {
    SnapTo45Degrees(p, &p);
    ClampToPageArea(page_view_, &p);
  }
  current_ = p;
  if (kind_ == kArea) {
    crossing_ = false;
    if (Crosses(page_view_, p, false)) {
      if (HCURSOR cursor = GetNoEntryCursor()) SetCursor(cursor);
      crossing_ = true;
      return 1;
    }
  }
  RepaintFigure();
  SetRubberBandPoint(p);
  ShowSegment(last_, p);
  RepaintFigure();
  return 1;
}

int32_t CReader_MeasureTool::OnRButtonDown(CReader_PageView*, uint32_t, const POINT*) {
  if (drawing_) right_down_ = true;
  return 1;
}

int32_t CReader_MeasureTool::OnRButtonUp(CReader_PageView*, uint32_t, const POINT* point) {
  right_down_ = false;
  if (!page_view_ || !drawing_ || !point) return 0;
  POINT at = *point;
  if (kind_ == kPerimeter && points_.GetSize() <= 3) menu_state_ = 1;
  if (kind_ == kArea) {
    if (crossing_) {
      menu_state_ = 1;
    } else {
      ClampToPageArea(page_view_, &at);
      if (points_.GetSize() < 4 || Crosses(page_view_, WindowPoint(points_[0]), true))
        menu_state_ = 1;
    }
    return ShowMeasureMenu(page_view_, at);
  }
  return ShowMeasureMenu(page_view_, at);
}

int32_t CReader_MeasureTool::ShowMeasureMenu(CReader_PageView* page_view, const POINT& point) {
  CReader_ResourcePack* pack = Reader_CreateMeasurePack();
  HMENU menu = pack ? pack->LoadMenu(kReaderMeasureMenuId) : nullptr;
  HMENU popup = menu ? GetSubMenu(menu, 0) : nullptr;
  if (!popup) {
    if (menu) DestroyMenu(menu);
    if (pack) pack->Release();
    return 0;
  }
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  if (menu_state_ == 1) {
    EnableMenuItem(popup, kReaderMeasureCompleteCmd, MF_BYCOMMAND | MF_GRAYED);
    menu_state_ = 2;
  } else {
    EnableMenuItem(popup, kReaderMeasureCompleteCmd, MF_BYCOMMAND | MF_ENABLED);
  }
  EnableMenuItem(popup, kReaderMeasureCancelCmd, MF_BYCOMMAND | MF_ENABLED);
  if (app_) app_->TranslateMenu(pack, menu, kReaderMeasureMenuId);
  pack->Release();
  HWND window = page_view ? page_view->GetWindowHandle() : nullptr;
  POINT screen = point;
  if (window) ClientToScreen(window, &screen);
  const uint32_t command = app_ ? app_->TrackPopupMenu(popup, screen.x, screen.y, 1, window, 0) : 0;
  DestroyMenu(menu);
  if (command == kReaderMeasureCompleteCmd) {
    FinishMeasurement();
  } else if (command == kReaderMeasureCancelCmd) {
    drawing_tool_support::SetClipChildren(page_view_, false);
    RepaintFigure();
    drawing_ = false;
    ResetPoints();
    page_view_ = nullptr;
  } else {
    right_down_ = false;
  }
  return 1;
}

int32_t CReader_MeasureTool::OnDraw(CReader_DocView* view, HDC dc, CKL_RenderDevice*, intptr_t) {
  if (!dc || !page_view_ || page_view_->GetDocView() != view || points_.GetSize() < 2) return 1;
  if (!drawing_ && !shown_) return 1;
  CReader_SettingsStore* store = app_ ? app_->GetSettingsStore() : nullptr;
  const COLORREF color =
      CReader_AnnotDefaults::GetColor(store, CKL_WideString(mtd::kTools[kind_].section), 0x0000FF);
  HPEN pen = CreatePen(PS_SOLID, 2, color);
  HGDIOBJ old_pen = SelectObject(dc, pen);
  const POINT start = WindowPoint(points_[0]);
  MoveToEx(dc, start.x, start.y, nullptr);
  for (int32_t i = 1; i < points_.GetSize(); ++i) {
    const POINT p = WindowPoint(points_[i]);
    LineTo(dc, p.x, p.y);
  }
  if (shown_ && window_ && !window_->IsMarkupOn()) {
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    for (int32_t i = 0; i < points_.GetSize(); ++i) {
      const POINT p = WindowPoint(points_[i]);
      Rectangle(dc, p.x - 3, p.y - 3, p.x + 4, p.y + 4);
    }
    SelectObject(dc, old_brush);
  }
  SelectObject(dc, old_pen);
  DeleteObject(pen);
  return 1;
}

void CReader_MeasureTool::OnDocumentDeactivated(IReader_Document*) {
  if (!drawing_) return;
  drawing_ = false;
  page_view_ = nullptr;
  points_.RemoveAll();
}

void CReader_MeasureTool::OnAppActivation(int32_t active) {
  if (active || !page_view_) return;
  RepaintPageArea(page_view_, 0);
  drawing_ = false;
  page_view_ = nullptr;
  points_.RemoveAll();
}

void CReader_MeasureTool::OnDocumentClosing(IReader_Document* document) {
  // The document's views may already be gone: compare with the document
  // the figure was started on instead of asking the page view.
  if (page_view_ && static_cast<IReader_Document*>(figure_document_) == document) {
    drawing_ = false;
    page_view_ = nullptr;
  }
}

void CReader_MeasureTool::BuildMeasureDict(CPDF_Dictionary* annot) {
  if (!window_) return;
  (void)Reader_WriteMeasureDict(annot, window_->GetRatioTexts(), window_->GetScale());
}

void CReader_MeasureTool::FinishMeasurement() {
  if (!page_view_) return;
  drawing_tool_support::SetClipChildren(page_view_, false);
  if (kind_ != kDistance) {
    if (points_.GetSize() < 4) return;
    if (kind_ == kArea && Crosses(page_view_, WindowPoint(points_[0]), true)) {
      if (HCURSOR cursor = GetNoEntryCursor()) SetCursor(cursor);
      return;
    }
    RepaintFigure();
    points_.RemoveAt(points_.GetSize() - 1);
  }
  float a = 1, b = 1, factor = 1;
  CKL_WideString unit, label;
  if (window_) window_->GetScale(&a, &b, &factor, &unit, &label);
  const CReader_MeasureScale scale{a, b, factor};
  const int32_t n = points_.GetSize();
  if (n < 2) return;
  CKL_PointF from = points_[n - 2], to = points_[n - 1];
  if (kind_ == kArea) from = points_[0];
  const double dx = to.x - from.x, dy = to.y - from.y;
  const double segment = Reader_MeasureConvertLength(std::hypot(dx, dy), scale);
  const CKL_WideString segment_text = Reader_MeasureLengthText(app_, segment, unit);
  if (window_) {
    window_->SetValue(CReader_MeasureDlg::kIdDistance, segment_text);
    const bool shown = segment >= kReader_MeasureEpsilon;
    window_->SetValue(CReader_MeasureDlg::kIdExtentX,
                      shown ? Reader_MeasureLengthText(
                                  app_, Reader_MeasureConvertLength(std::fabs(dx), scale), unit)
                            : CKL_WideString());
    window_->SetValue(CReader_MeasureDlg::kIdExtentY,
                      shown ? Reader_MeasureLengthText(
                                  app_, Reader_MeasureConvertLength(std::fabs(dy), scale), unit)
                            : CKL_WideString());
  }
  CKL_WideString result = segment_text;
  if (kind_ == kPerimeter) {
    result = Reader_MeasureLengthText(app_, Reader_MeasureConvertLength(length_, scale), unit);
    if (window_) window_->SetValue(CReader_MeasureDlg::kIdResult, result);
  } else if (kind_ == kArea) {
    const double area =
        Reader_MeasureConvertArea(static_cast<double>(Reader_PolygonArea(points_)), scale);
    result = Reader_MeasureAreaText(app_, area,
                                    Reader_LoadMeasureString(app_, kReaderMeasureStrSquare), unit);
    const CKL_PointF& before = points_[n - 2];
    const long double angle = Reader_MeasurePageAngle(before, to, points_[0]);
    if (window_) {
      window_->SetValue(CReader_MeasureDlg::kIdResult, result);
      window_->SetValue(CReader_MeasureDlg::kIdAngle, Reader_MeasureAngleText(app_, angle));
    }
  }
  CKL_WideString contents =
      label.IsEmpty() ? Reader_LoadMeasureString(app_, mtd::kTools[kind_].head) : label;
  contents += u":\n";
  contents += result;
  if (kind_ == kDistance) RepaintFigure();
  if (!window_ || !window_->IsMarkupOn()) {
    shown_ = true;
    if (kind_ == kArea) (void)points_.Add(points_[0]);
  } else {
    if (kind_ != kDistance || mtd::Distance(points_[0], points_[n - 1]) >= 2)
      CreateAnnotation(contents);
    if (kind_ == kPerimeter) RepaintFigure();
    ResetPoints();
    page_view_ = nullptr;
  }
  drawing_ = false;
}

void CReader_MeasureTool::CreateAnnotation(const CKL_WideString& contents) {
  CReader_Page* page = page_view_ ? page_view_->GetPage() : nullptr;
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  if (!document) return;
  const mtd::ToolTexts& texts = mtd::kTools[kind_];
  const CKL_WideString section(texts.section);
  CReader_SettingsStore* store = app_ ? app_->GetSettingsStore() : nullptr;
  const int32_t n = points_.GetSize();
  const CKL_PointF& first = points_[0];
  const CKL_PointF& last = points_[n - 1];
  const CKL_PointF& other = kind_ == kPerimeter ? points_[n - 2] : first;
  CKL_FloatRect rect(last.x, other.x, last.y, other.y);
  CReader_Annot* made = page->CreateAnnot(texts.subtype, rect);
  auto* annot = dynamic_cast<CReader_MarkupAnnot*>(made);
  if (!annot) {
    // Without a handler that makes shape objects nothing can be written
    // into it; a bare annotation is not left behind in the file.
    if (made) page->RemoveAnnot(made);
    return;
  }
  annot->SetFlags(4);
  annot->SetIntent(texts.intent);
  drawing_tool_support::ApplyStrokeDefaults(annot, store, section);
  int32_t border = CReader_AnnotDefaults::GetBorderType(store, section, 1);
  if (border == 6 && kind_ != kArea) border = 1;
  if (border == 6) {
    annot->SetBorderEffect(1);
    annot->SetBorderEffectIntensity(
        std::max(0, std::min(2, CReader_AnnotDefaults::GetCloudyPattern(store, section, 0))));
  } else {
    drawing_tool_support::ApplyBorderStyle(annot, store, section, border);
  }
  if (kind_ == kDistance) {
    annot->SetCaptionShown(Reader_GetShowTextInLine(store, section) != 0);
    const int32_t ending = mtd::Distance(first, last) >= 30 ? 5 : 8;
    annot->SetLineEndings(CReader_AnnotDefaults::GetLineStarting(store, section, ending),
                          CReader_AnnotDefaults::GetLineEnding(store, section, ending));
    if (auto* line = dynamic_cast<CReader_LineAnnot*>(annot)) {
      line->SetStartPoint(first.x, first.y);
      line->SetEndPoint(last.x, last.y);
    }
  } else if (kind_ == kPerimeter) {
    annot->SetLineEndings(CReader_AnnotDefaults::GetLineStarting(store, section, 5),
                          CReader_AnnotDefaults::GetLineEnding(store, section, 5));
    if (auto* chain = dynamic_cast<CReader_PolyLineAnnot*>(annot)) chain->SetVertices(points_);
  } else if (auto* polygon = dynamic_cast<CReader_PolygonAnnot*>(annot)) {
    polygon->SetVertices(points_);
  }
  annot->SetContents(contents);
  annot->SetSubject(Reader_LoadMeasureString(app_, texts.subject));
  CKL_WideString author;
  if (CReader_CommentServices* comments = Reader_GetMarkupAnnotModule(app_))
    comments->GetDefaultAuthor(author);
  annot->SetTitle(CReader_AnnotDefaults::GetAuthor(store, section, author));
  const CKL_DateTime now;
  annot->SetCreationDate(now);
  BuildMeasureDict(annot->GetAnnotDict());
  annot->ResetAppearance();
  if (kind_ == kDistance)
    if (auto* line = dynamic_cast<CReader_LineAnnot*>(annot)) line->AddCaptionFontResource();
  CPDF_Dictionary* popup_dict = drawing_tool_support::PlaceNewPopup(page, annot);
  drawing_undo::PanelAdd(page, annot);
  ink_support::RepaintAnnot(annot);
  document->SetChangeMark();
  document->ClearAnnotSelection();
  if (CReader_UndoManager* undo = ink_support::UndoOf(app_)) {
    auto* item = new CReader_MeasureCreateUndoItem(page, annot->GetAnnotDict());
    item->caption = Reader_FormatMeasureCaption(app_, kReaderMeasureStrCreate, texts.head);
    item->popup_dict = popup_dict;
    item->created = now;
    undo->AddItem(document, item, 0);
  }
  drawing_undo::CommentsRefresh(page);
}

bool Reader_IsMeasurePageViewShown(CReader_PageView* page_view, CReader_App* app) {
  IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
  return page_view && document &&
         static_cast<IReader_Document*>(mtd::DocumentOf(page_view)) == document;
}
