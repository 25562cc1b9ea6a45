#include "markup/drawing/handlers/creader_lineannothandler.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/annots/creader_dragoutline.h"
#include "annot/annots/reader_devicebox.h"
#include "annot/modules/creader_systemhandle.h"
#include "annot/undo/creader_undomanager.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/tools/creader_tool.h"
#include "base/ckl_datetime.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/drawing/annots/creader_lineannot.h"
#include "markup/drawing/annots/reader_measurelabels.h"
#include "markup/drawing/feedback/reader_drawingfeedback.h"
#include "markup/drawing/handlers/reader_drawinghandlersupport.h"
#include "markup/drawing/reader_drawingstrings.h"
#include "markup/drawing/shapes/reader_drawinggeometry.h"
#include "markup/drawing/tools/creader_linetool.h"
#include "markup/drawing/tools/reader_drawingtoolsupport.h"
#include "markup/drawing/tools/reader_inksupport.h"
#include "markup/drawing/undo/creader_drawingundoitems.h"
#include "markup/drawing/undo/reader_drawingundosteps.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/win_input.h"
#include "platform/win/win_menu.h"
#include "widgets/cpwl_edit.h"
// The caption editor's parts are complete types where the handler goes.
#include "annot/modules/creader_pwleditimehandler.h"
#include "annot/modules/creader_spellcheckholder.h"
#include "forms/creader_formfontresolver.h"

namespace line_handler_detail {

constexpr uint32_t kStringLine = 24038;
constexpr uint32_t kStringMove = 24047;
constexpr uint32_t kStringFlip = 24049;
constexpr uint32_t kStringProperties = 24054;
constexpr int32_t kCursorArrow = 1;
constexpr int32_t kCursorGrip = 4;
constexpr int32_t kGripBefore = 8;
constexpr int32_t kGripAfter = 9;
constexpr int32_t kMargin = 5;
constexpr int32_t kEditMargin = 48;
// The ends of a line never come closer than 24 pixels through a grip.
constexpr int64_t kMinimumSquaredPixels = 24 * 24;
constexpr uint32_t kLockedFlag = 0x80;

CReader_LineAnnot* AsLine(CReader_Annot* annot) { return dynamic_cast<CReader_LineAnnot*>(annot); }

CReader_Document* DocumentOf(CReader_Annot* annot) {
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  return page ? page->GetDocument() : nullptr;
}

POINT ToWindow(CReader_PageView* page_view, const CKL_PointF& point) {
  return Reader_PageToDevicePoint(page_view, point.x, point.y);
}

KL_RECT Joined(KL_RECT a, const KL_RECT& b) {
  a.Union(b);
  return a;
}

CKL_FloatRect PageGrown(CKL_FloatRect rect, float by) {
  rect.Normalize();
  return CKL_FloatRect(rect.left - by, rect.right + by, rect.bottom - by, rect.top + by);
}

CKL_FloatRect PageUnion(CKL_FloatRect a, CKL_FloatRect b) {
  a.Normalize();
  b.Normalize();
  return CKL_FloatRect(std::min(a.left, b.left), std::max(a.right, b.right),
                       std::min(a.bottom, b.bottom), std::max(a.top, b.top));
}

CKL_WideString SubjectOf(CReader_MarkupAnnot* annot, IReader_App* app) {
  return drawing_handler_support::SubjectOr(annot, app, kStringLine);
}

// The geometry item of a line before a change: its rectangle, points,
// text and modification date.
CReader_AnnotGeometryUndoItem* GeometryItem(CReader_LineAnnot* line, IReader_App* app,
                                            uint32_t caption) {
  auto* item = new CReader_AnnotGeometryUndoItem(line->GetOwnerPage(), line->GetAnnotDict());
  item->caption = caption == kStringMove
                      ? Reader_FormatPackStringText(app, kStringMove, SubjectOf(line, app))
                      : Reader_LoadPackString(app, caption);
  item->rect = line->GetRect();
  CKL_PointF a, b;
  line->GetStartPoint(a);
  line->GetEndPoint(b);
  item->start_x = a.x;
  item->start_y = a.y;
  item->end_x = b.x;
  item->end_y = b.y;
  line->GetContentsText(item->contents);
  line->GetModifiedDate(item->undo_time);
  return item;
}

// Both ends moved by (dx, dy) page units.
void ShiftEnds(CReader_LineAnnot* line, float dx, float dy) {
  CKL_PointF a, b;
  line->GetStartPoint(a);
  line->GetEndPoint(b);
  line->SetStartPoint(a.x + dx, a.y + dy);
  line->SetEndPoint(b.x + dx, b.y + dy);
}

// The window rectangle repainted in every view of the page.
void RepaintPageRect(CReader_Page* page, CReader_PageView* except, const CKL_FloatRect& rect) {
  if (page) page->InvalidateRects(except, std::vector<CKL_FloatRect>{rect});
}

// The running move of one line in each page view that drags it.
struct MoveRecord {
  KL_RECT start{0, 0, 0, 0};
  KL_RECT feedback{0, 0, 0, 0};
  KL_RECT current{0, 0, 0, 0};
};
using MoveRecords = std::map<CReader_PageView*, MoveRecord>;

void FreeMoveRecords(void* data) { delete static_cast<MoveRecords*>(data); }

// The move ended: its records go.
void DropMoveRecords(CReader_Annot* annot, void* key) {
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  if (!core) return;
  if (void* records = core->GetPrivateData(key)) {
    core->RemovePrivateData(key);
    FreeMoveRecords(records);
  }
}

}  // namespace line_handler_detail

namespace lhd = line_handler_detail;
namespace dhs = drawing_handler_support;
namespace dts = drawing_tool_support;

int32_t Reader_LineGripAt(const POINT& start, const POINT& end, const POINT& point) {
  auto in = [&point](const POINT& at) {
    return point.x >= at.x - lhd::kGripBefore && point.x < at.x + lhd::kGripAfter &&
           point.y >= at.y - lhd::kGripBefore && point.y < at.y + lhd::kGripAfter;
  };
  if (in(start)) return kLineGripStart;
  if (in(end)) return kLineGripEnd;
  return kLineGripNone;
}

bool Reader_HitLineSegment(const CKL_PointF& p, const CKL_PointF& q, float tolerance,
                           const CKL_PointF& point) {
  const CKL_FloatRect box(std::min(p.x, q.x) - tolerance, std::max(p.x, q.x) + tolerance,
                          std::min(p.y, q.y) - tolerance, std::max(p.y, q.y) + tolerance);
  if (!Reader_PointInRect(point.x, point.y, box)) return false;
  float distance = 0;
  if (std::fabs(p.x - q.x) <= 0.0001f && std::hypot(q.x - p.x, q.y - p.y) > 0.0001f)
    distance = std::fabs(point.x - p.x);
  else
    distance = Reader_DistanceToLine(point.x, point.y, p.x, p.y, q.x, q.y);
  return distance <= tolerance;
}

CReader_LineAnnotHandler::CReader_LineAnnotHandler(CReader_App* app) : CReader_MarkupHandler(app) {}

CReader_LineAnnotHandler::~CReader_LineAnnotHandler() {
  if (editing_) EndCaptionEdit(1);
  ForgetCallbackToken();
  if (menu_) DestroyMenu(menu_);
}

CReader_LineAnnot* CReader_LineAnnotHandler::AsEdited(CReader_Annot* annot) const {
  return editing_ && edited_ && annot == edited_ ? edited_ : nullptr;
}

CKL_PointF CReader_LineAnnotHandler::ToPage(CReader_PageView* page_view, const POINT& point) {
  CKL_PointF out{0, 0};
  if (page_view) page_view->DeviceToPage(point.x, point.y, &out.x, &out.y);
  return out;
}

// ---- what the handler accepts ----

int32_t CReader_LineAnnotHandler::CanHandle(CReader_Annot* /*annot*/) {
  CReader_Tool* tool = GetApp() ? GetApp()->GetCurrentTool() : nullptr;
  if (!tool) return 0;
  const CKL_ByteString name = tool->GetName();
  return name == "Annot" || name == "Line" || name == "Arrow" || name == "Hand";
}

int32_t CReader_LineAnnotHandler::IsSelectable(const CKL_ByteString& /*kind*/) {
  return editing_ ? 0 : CanHandle(nullptr);
}

CReader_Annot* CReader_LineAnnotHandler::NewAnnot(CPDF_Dictionary* annot_dict, CReader_Page* page) {
  CPDF_Annotation* core = Reader_FindCoreAnnot(page, annot_dict);
  if (!core) return nullptr;
  CReader_Tool* tool = GetApp() ? GetApp()->GetCurrentTool() : nullptr;
  const CKL_ByteString name = tool ? tool->GetName() : CKL_ByteString();
  if (name == "Arrow") return new CReader_ArrowAnnot(core, page);
  if (name == "Distance") return new CReader_DistanceAnnot(core, page);
  return new CReader_LineAnnot(core, page);
}

void CReader_LineAnnotHandler::ReleaseAnnot(CReader_Annot* annot) {
  if (editing_ && annot == edited_) {
    // The annotation goes with the edit open (its page or document
    // closes): the editor is taken down without writing into it.
    edited_ = nullptr;
    EndCaptionEdit(1);
  }
  lhd::DropMoveRecords(annot, this);
  delete annot;
}

KL_RECT CReader_LineAnnotHandler::GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) {
  KL_RECT box{0, 0, 0, 0};
  auto* base = dynamic_cast<CReader_BaseAnnot*>(annot);
  if (!page_view || !base) return box;
  CKL_FloatRect rect = base->GetRect();
  rect.Normalize();
  box = Reader_PageRectToDeviceBox(page_view, rect);
  if (AsEdited(annot) && editor_) {
    CKL_FloatRect content = editor_->GetContentRect();
    content.Normalize();
    const KL_RECT editor = Reader_PageRectToDeviceBox(page_view, content);
    box = dts::Grown(lhd::Joined(box, editor), lhd::kEditMargin);
  }
  return dts::Grown(box, lhd::kMargin);
}

int32_t CReader_LineAnnotHandler::HitTest(CReader_PageView* page_view, CReader_Annot* annot,
                                          const POINT& point) {
  if (AsEdited(annot)) return 1;
  CReader_LineAnnot* line = lhd::AsLine(annot);
  if (!line || !page_view) return 0;
  const CKL_PointF at = ToPage(page_view, point);
  CKL_FloatRect rect = line->GetRect();
  rect.Normalize();
  if (!Reader_PointInRect(at.x, at.y, rect)) return 0;
  CKL_PointF a, b, la, lb, ea, eb;
  line->GetStartPoint(a);
  line->GetEndPoint(b);
  line->GetLeaderStart(la);
  line->GetLeaderEnd(lb);
  line->GetLeaderLineStart(ea);
  line->GetLeaderLineEnd(eb);
  int32_t width = 1;
  if (!line->GetBorderWidth(width)) width = 1;
  float tolerance = 0;
  Reader_PixelsToPageUnits(static_cast<float>(width + 10), &tolerance, 1.0f / 72.0f);
  tolerance *= 0.5f;
  return Reader_HitLineSegment(a, b, tolerance, at) ||
                 Reader_HitLineSegment(la, lb, tolerance, at) ||
                 Reader_HitLineSegment(ea, eb, tolerance, at)
             ? 1
             : 0;
}

void CReader_LineAnnotHandler::OnDraw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot,
                                      CKL_RenderDevice* device, const CKL_Matrix& matrix,
                                      const KL_RECT& /*clip*/, uint32_t /*flags*/) {
  DrawAppearance(annot, device, matrix);
  if (AsEdited(annot) && editor_ && device) editor_->DrawAppearance(device, &matrix);
  CReader_LineAnnot* line = lhd::AsLine(annot);
  if (!line || !line->IsSelected() || !dc || !page_view) return;
  uint32_t color = 0;
  line->GetColor(color);
  const COLORREF decoration = Reader_XorColor(color);
  CKL_PointF a, b, la, lb;
  line->GetStartPoint(a);
  line->GetEndPoint(b);
  line->GetLeaderStart(la);
  line->GetLeaderEnd(lb);
  const POINT wa = lhd::ToWindow(page_view, a), wb = lhd::ToWindow(page_view, b);
  const POINT wla = lhd::ToWindow(page_view, la), wlb = lhd::ToWindow(page_view, lb);
  CReader_Document* document = lhd::DocumentOf(line);
  const bool focus = document && document->GetFocusAnnot() == line;
  HPEN pen = CreatePen(PS_SOLID, 1, decoration);
  HBRUSH brush = CreateSolidBrush(focus ? decoration : 0xFFFFFF);
  HGDIOBJ old_pen = SelectObject(dc, pen);
  HGDIOBJ old_brush = SelectObject(dc, brush);
  MoveToEx(dc, wla.x, wla.y, nullptr);
  LineTo(dc, wlb.x, wlb.y);
  for (const POINT& grip : {wa, wb}) Rectangle(dc, grip.x - 3, grip.y - 3, grip.x + 4, grip.y + 4);
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  DeleteObject(brush);
  DeleteObject(pen);
}

// ---- the mouse ----

void CReader_LineAnnotHandler::UpdateGripHover(CReader_PageView* page_view, const POINT& point) {
  grip_ =
      Reader_LineGripAt(lhd::ToWindow(page_view, start_), lhd::ToWindow(page_view, end_), point);
  if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(GetApp()))
    if (HCURSOR cursor = manager->GetCursor(grip_ ? lhd::kCursorGrip : lhd::kCursorArrow))
      SetCursor(cursor);
}

int32_t CReader_LineAnnotHandler::OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot,
                                              uint32_t flags, const POINT& point) {
  if (AsEdited(annot) && editor_) {
    editor_->OnMouseMove(ToPage(page_view, point));
    return 1;
  }
  CReader_LineAnnot* line = lhd::AsLine(annot);
  if (!line) return 1;
  line->GetStartPoint(start_);
  line->GetEndPoint(end_);
  if (line->IsSelected()) {
    UpdateGripHover(page_view, point);
  } else {
    grip_ = kLineGripNone;
    if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(GetApp()))
      if (HCURSOR cursor = manager->GetCursor(lhd::kCursorArrow)) SetCursor(cursor);
  }
  if (point.x == last_hover_.x && point.y == last_hover_.y) return 1;
  // The base restarts the hover timer unless a button is down.
  CReader_MarkupHandler::OnMouseMove(page_view, annot, flags, point);
  last_hover_ = point;
  return 1;
}

KL_RECT CReader_LineAnnotHandler::EditArea(CReader_PageView* page_view) {
  KL_RECT area{0, 0, 0, 0};
  if (!edited_ || !page_view) return area;
  CKL_FloatRect rect = edited_->GetRect();
  rect.Normalize();
  page_view->PageRectToDevice(rect, &area);
  area.Normalize();
  area = dts::Grown(area, lhd::kMargin);
  if (editor_) {
    KL_RECT editor{0, 0, 0, 0};
    CKL_FloatRect window = editor_->GetWindowRect();
    window.Normalize();
    CKL_FloatRect content = editor_->GetContentRect();
    content.Normalize();
    page_view->PageRectToDevice(lhd::PageUnion(window, content), &editor);
    editor.Normalize();
    area.Union(editor);
  }
  return area;
}

bool CReader_LineAnnotHandler::InEditArea(CReader_PageView* page_view, const POINT& point) {
  const KL_RECT area = EditArea(page_view);
  return point.x >= area.left && point.x <= area.right && point.y >= area.top &&
         point.y <= area.bottom;
}

int32_t CReader_LineAnnotHandler::OnLButtonDown(CReader_PageView* page_view, CReader_Annot* annot,
                                                uint32_t /*flags*/, const POINT& point) {
  CReader_LineAnnot* line = lhd::AsLine(annot);
  if (!line) return 1;
  line->GetStartPoint(start_);
  line->GetEndPoint(end_);
  if (editing_ && edited_) {
    if (AsEdited(annot) && InEditArea(page_view, point)) {
      if (editor_) editor_->OnLButtonDown(ToPage(page_view, point));
    } else {
      const KL_RECT area = EditArea(page_view);
      EndCaptionEdit(0);
      ink_support::InvalidateWindowRect(page_view, area);
    }
  }
  if (line->IsSelected()) UpdateGripHover(page_view, point);
  return 1;
}

int32_t CReader_LineAnnotHandler::OnLButtonUp(CReader_PageView* page_view, CReader_Annot* annot,
                                              uint32_t /*flags*/, const POINT& point) {
  if (CReader_LineAnnot* line = AsEdited(annot)) {
    if (CReader_Document* document = lhd::DocumentOf(line))
      document->SetCapture(CKL_ByteString("Line"), line);
    if (editor_) editor_->OnLButtonUp(ToPage(page_view, point));
  }
  return 1;
}

int32_t CReader_LineAnnotHandler::OnRButtonDown(CReader_PageView* page_view, CReader_Annot* annot,
                                                uint32_t /*flags*/, const POINT& point) {
  if (AsEdited(annot) && editor_) editor_->OnRButtonDown(ToPage(page_view, point));
  return 1;
}

int32_t CReader_LineAnnotHandler::OnRButtonUp(CReader_PageView* page_view, CReader_Annot* annot,
                                              uint32_t /*flags*/, const POINT& point) {
  if (!AsEdited(annot)) return 1;
  if (InEditArea(page_view, point)) {
    if (editor_) static_cast<CPWL_Wnd*>(editor_.get())->OnRButtonUp(ToPage(page_view, point));
  } else {
    const KL_RECT area = EditArea(page_view);
    EndCaptionEdit(0);
    ink_support::InvalidateWindowRect(page_view, area);
  }
  return 1;
}

int32_t CReader_LineAnnotHandler::OnLButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot,
                                                  uint32_t flags, const POINT& point) {
  if (AsEdited(annot)) {
    if (editor_) editor_->OnLButtonDblClk(ToPage(page_view, point));
    return 1;
  }
  CReader_LineAnnot* line = lhd::AsLine(annot);
  if (line && !editing_) {
    bool shown = false;
    if (line->GetCaptionShown(shown) && shown && !line->IsLocked() &&
        BeginCaptionEdit(page_view, line))
      return 1;
  }
  return CReader_MarkupHandler::OnLButtonDblClk(page_view, annot, flags, point);
}

// ---- selection and focus ----

void CReader_LineAnnotHandler::OnSelected(CReader_Annot* annot) {
  if (CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr)
    page->InvalidateAnnot(nullptr, annot);
}

void CReader_LineAnnotHandler::OnDeselected(CReader_Annot* annot) {
  if (CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr)
    page->InvalidateAnnot(nullptr, annot);
}

int32_t CReader_LineAnnotHandler::OnSetFocus(CReader_Annot* annot) {
  if (editing_ && GetApp())
    if (IReader_Document* document = GetApp()->GetActiveDocument())
      document->SetSelection(CKL_ByteString("Line"), nullptr);
  return CReader_MarkupHandler::OnSetFocus(annot);
}

int32_t CReader_LineAnnotHandler::OnKillFocus(CReader_Annot* annot) {
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(GetApp()))
    panel->SelectAnnot(static_cast<CReader_Annot*>(nullptr));
  if (AsEdited(annot) && !ending_) {
    CReader_PageView* page_view = EditPageView();
    const KL_RECT area = EditArea(page_view);
    EndCaptionEdit(0);
    ink_support::InvalidateWindowRect(page_view, area);
  }
  if (CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr)
    page->InvalidateAnnot(nullptr, annot);
  return 1;
}

// ---- grips ----

int32_t CReader_LineAnnotHandler::HitTestHandle(CReader_PageView* /*page_view*/,
                                                CReader_Annot* /*annot*/, const POINT& /*point*/) {
  if (grip_ == kLineGripStart) return kLineDragStart;
  if (grip_ == kLineGripEnd) return kLineDragEnd;
  return kLineDragMove;
}

void CReader_LineAnnotHandler::OnResizing(CReader_PageView* page_view, CReader_Annot* annot,
                                          int32_t mode, const POINT& /*down*/,
                                          const POINT& /*previous*/, const POINT& point,
                                          int32_t first) {
  CReader_LineAnnot* line = lhd::AsLine(annot);
  if (!line || !page_view || (mode != kLineDragStart && mode != kLineDragEnd)) return;
  if (first) {
    // The base's first step (the popup's connector hidden, the hover
    // ended), without this handler's move records.
    CReader_MarkupHandler::OnMoving(page_view, annot, KL_RECT{}, KL_RECT{}, 1);
    line->GetStartPoint(start_);
    line->GetEndPoint(end_);
  }
  KL_RECT page{0, 0, 0, 0};
  page_view->GetPageRect(&page);
  page.Normalize();
  POINT p{std::clamp(point.x, page.left, page.right), std::clamp(point.y, page.top, page.bottom)};
  shift_ = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const bool dragging_start = mode == kLineDragStart;
  const POINT fixed = lhd::ToWindow(page_view, dragging_start ? end_ : start_);
  const int32_t shift_margin = shift_ ? lhd::kMargin : 0;
  const KL_RECT old_box = dts::Grown(
      dts::Spanned(lhd::ToWindow(page_view, start_), lhd::ToWindow(page_view, end_)), shift_margin);
  if (shift_) p = Reader_SnapTo45Degrees(fixed, p);
  const int64_t dx = static_cast<int64_t>(p.x) - fixed.x, dy = static_cast<int64_t>(p.y) - fixed.y;
  if (dx * dx + dy * dy >= lhd::kMinimumSquaredPixels) {
    const bool inside =
        p.x >= page.left && p.x <= page.right && p.y >= page.top && p.y <= page.bottom;
    POINT target = p;
    bool usable = inside;
    if (!inside)
      usable = Reader_ClipSegmentToRect(
                   fixed, p, RECT{page.left, page.top, page.right, page.bottom}, &target) != 0;
    if (usable) {
      CKL_PointF& dragged = dragging_start ? start_ : end_;
      page_view->DeviceToPage(target.x, target.y, &dragged.x, &dragged.y);
    }
  }
  const POINT wa = lhd::ToWindow(page_view, start_), wb = lhd::ToWindow(page_view, end_);
  if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(GetApp())) {
    manager->AddDragPoint(page_view, wa, KL_PT_MOVETO, kDragOutlineBorderPath);
    manager->AddDragPoint(page_view, wb, KL_PT_LINETO, kDragOutlineBorderPath);
  }
  const KL_RECT new_box = dts::Grown(dts::Spanned(wa, wb), shift_margin);
  ink_support::InvalidateWindowRect(page_view,
                                    dts::Grown(lhd::Joined(old_box, new_box), lhd::kMargin));
}

void CReader_LineAnnotHandler::RefreshPopup(CReader_PageView* page_view, CReader_LineAnnot* line) {
  CReader_MarkupPopup* popup = line->GetPopup(false);
  if (!popup) return;
  popup->RefreshWndDate(nullptr);
  popup->SetWndAnchor(line->GetAnchorPoint(), nullptr);
  if (popup->GetWndValue(nullptr)) popup->ShowWndConnector(true, page_view);
  CKL_WideString text;
  line->GetContentsText(text);
  popup->SetWndContents(text, nullptr);
}

void CReader_LineAnnotHandler::OnResized(CReader_PageView* page_view, CReader_Annot* annot,
                                         int32_t mode, const POINT& /*down*/,
                                         const POINT& /*point*/) {
  CReader_LineAnnot* line = lhd::AsLine(annot);
  CReader_Page* page = line ? line->GetOwnerPage() : nullptr;
  if (!line || !page || !page_view || (mode != kLineDragStart && mode != kLineDragEnd)) return;
  IReader_App* app = GetApp();
  uint32_t color = 0;
  line->GetColor(color);
  Reader_DrawXorLine(page_view, start_, end_, color);
  const CKL_FloatRect old_rect = line->GetRect();
  auto* item = lhd::GeometryItem(line, app, lhd::kStringMove);
  item->grip = mode;
  line->SetStartPoint(start_.x, start_.y);
  line->SetEndPoint(end_.x, end_.y);
  if (dynamic_cast<CReader_DistanceAnnot*>(line) || line->GetIntent() == "LineDimension")
    Reader_UpdateMeasureLabel(app, line);
  line->ResetAppearance();
  line->AddCaptionFontResource();
  const CKL_DateTime now;
  line->SetModifiedDate(now);
  item->redo_time = now;
  CReader_Document* document = page->GetDocument();
  dhs::AddUndo(app, document, item);
  RefreshPopup(page_view, line);
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app)) panel->UpdateAnnot(line, 1);
  const CKL_FloatRect both = lhd::PageGrown(lhd::PageUnion(old_rect, line->GetRect()), 0);
  KL_RECT window{0, 0, 0, 0};
  page_view->PageRectToDevice(both, &window);
  window.Normalize();
  ink_support::InvalidateWindowRect(page_view, dts::Grown(window, lhd::kMargin));
  lhd::RepaintPageRect(page, page_view, lhd::PageGrown(both, lhd::kMargin));
  dhs::FinishChange(app, document);
}

// ---- moving the whole line ----

int32_t CReader_LineAnnotHandler::OnMoving(CReader_PageView* page_view, CReader_Annot* annot,
                                           const KL_RECT& previous, const KL_RECT& next,
                                           int32_t first) {
  CReader_LineAnnot* line = lhd::AsLine(annot);
  CPDF_Annotation* core = line ? line->GetCoreAnnot() : nullptr;
  if (!core || !page_view) return 1;
  CKL_PointF a, b;
  line->GetStartPoint(a);
  line->GetEndPoint(b);
  const POINT wa = lhd::ToWindow(page_view, a), wb = lhd::ToWindow(page_view, b);
  auto* records = static_cast<lhd::MoveRecords*>(core->GetPrivateData(this));
  if (first || !records || !records->count(page_view)) {
    if (first) CReader_MarkupHandler::OnMoving(page_view, annot, previous, next, first);
    if (!records) {
      records = new lhd::MoveRecords;
      if (!core->SetPrivateData(this, records, &lhd::FreeMoveRecords)) {
        delete records;
        return 1;
      }
    }
    lhd::MoveRecord& record = (*records)[page_view];
    record.start = previous;
    record.current = next;
    const KL_RECT box = dts::Spanned(wa, wb);
    ink_support::InvalidateWindowRect(
        page_view,
        dts::Grown(lhd::Joined(record.feedback, dts::Grown(box, lhd::kMargin)), lhd::kMargin));
    record.feedback = box;
    return 1;
  }
  lhd::MoveRecord& record = (*records)[page_view];
  record.current = next;
  const POINT c = dhs::Centre(next), s = dhs::Centre(record.start);
  const int32_t dx = c.x - s.x, dy = c.y - s.y;
  const POINT ma{wa.x + dx, wa.y + dy}, mb{wb.x + dx, wb.y + dy};
  if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(GetApp())) {
    manager->AddDragPoint(page_view, ma, KL_PT_MOVETO, kDragOutlineBorderPath);
    manager->AddDragPoint(page_view, mb, KL_PT_LINETO, kDragOutlineBorderPath);
  }
  const KL_RECT box = dts::Grown(dts::Spanned(ma, mb), lhd::kMargin);
  ink_support::InvalidateWindowRect(page_view,
                                    dts::Grown(lhd::Joined(record.feedback, box), lhd::kMargin));
  record.feedback = box;
  return 1;
}

void CReader_LineAnnotHandler::ShiftWithUndo(CReader_PageView* page_view, CReader_LineAnnot* line,
                                             float dx, float dy) {
  IReader_App* app = GetApp();
  CReader_Page* page = line->GetOwnerPage();
  if (!page) return;
  const CKL_FloatRect old_rect = line->GetRect();
  auto* item = lhd::GeometryItem(line, app, lhd::kStringMove);
  lhd::ShiftEnds(line, dx, dy);
  line->ResetAppearance();
  line->AddCaptionFontResource();
  const CKL_DateTime now;
  line->SetModifiedDate(now);
  item->redo_time = now;
  CReader_Document* document = page->GetDocument();
  dhs::AddUndo(app, document, item);
  RefreshPopup(page_view, line);
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app)) panel->UpdateAnnot(line, 1);
  page->InvalidateAnnot(page_view, line);
  lhd::RepaintPageRect(page, nullptr, lhd::PageGrown(old_rect, lhd::kMargin));
  ink_support::RepaintAnnot(line);
  dhs::FinishChange(app, document);
}

void CReader_LineAnnotHandler::OnMoved(CReader_PageView* page_view, CReader_Annot* annot,
                                       const KL_RECT& old_rect, const KL_RECT& new_rect) {
  CReader_LineAnnot* line = lhd::AsLine(annot);
  lhd::DropMoveRecords(line, this);
  if (!line || !page_view) return;
  const POINT a = dhs::Centre(new_rect), b = dhs::Centre(old_rect);
  float dx = 0, dy = 0;
  dhs::PageOffset(page_view, a.x - b.x, a.y - b.y, &dx, &dy);
  ShiftWithUndo(page_view, line, dx, dy);
}

void CReader_LineAnnotHandler::SetAnnotRect(CReader_PageView* page_view, CReader_Annot* annot,
                                            const CKL_FloatRect& rect, int32_t /*code*/) {
  CReader_LineAnnot* line = lhd::AsLine(annot);
  if (!line) return;
  CKL_FloatRect current = line->GetRect();
  current.Normalize();
  CKL_FloatRect next = rect;
  next.Normalize();
  ShiftWithUndo(page_view, line, next.left - current.left, next.top - current.top);
}

void CReader_LineAnnotHandler::OnMovedToPage(CReader_PageView* page_view, CReader_PageView* target,
                                             CReader_Annot* annot, const KL_RECT& old_rect,
                                             const KL_RECT& new_rect) {
  CReader_LineAnnot* line = lhd::AsLine(annot);
  lhd::DropMoveRecords(line, this);
  CReader_Page* from = page_view ? page_view->GetPage() : nullptr;
  CReader_Page* to = target ? target->GetPage() : nullptr;
  if (!line || !from || !to || from == to) return;
  IReader_App* app = GetApp();
  CKL_PointF a, b;
  line->GetStartPoint(a);
  line->GetEndPoint(b);
  CKL_DateTime old_date;
  line->GetModifiedDate(old_date);
  const CKL_FloatRect old_rect_page = line->GetRect();
  const dhs::PopupBefore popup_before = dhs::NotePopup(line);
  // Each end goes where the dragged rectangle puts it on the target page.
  const POINT offset{dhs::Centre(new_rect).x - dhs::Centre(old_rect).x,
                     dhs::Centre(new_rect).y - dhs::Centre(old_rect).y};
  const POINT wa = lhd::ToWindow(page_view, a), wb = lhd::ToWindow(page_view, b);
  CKL_PointF na, nb;
  target->DeviceToPage(wa.x + offset.x, wa.y + offset.y, &na.x, &na.y);
  target->DeviceToPage(wb.x + offset.x, wb.y + offset.y, &nb.x, &nb.y);
  line->SetStartPoint(na.x, na.y);
  line->SetEndPoint(nb.x, nb.y);
  line->ResetAppearance();
  const CKL_DateTime now;
  line->SetModifiedDate(now);
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app)) panel->UpdateAnnot(line, 1);
  MoveAnnotToPage(page_view, target, line, old_rect, new_rect);
  // The base maps "Rect" onto the new page; the points decide the line.
  line->SetStartPoint(na.x, na.y);
  line->SetEndPoint(nb.x, nb.y);
  line->ResetAppearance();
  line->AddCaptionFontResource();
  if (!to->ContainsAnnot(line)) return;
  CReader_Document* document = to->GetDocument();
  auto* item = new CReader_AnnotPageMoveUndoItem(from, to, line->GetAnnotDict());
  item->caption = Reader_FormatPackStringText(app, lhd::kStringMove, lhd::SubjectOf(line, app));
  item->rect = old_rect_page;
  item->start_x = a.x;
  item->start_y = a.y;
  item->end_x = b.x;
  item->end_y = b.y;
  item->undo_time = old_date;
  item->redo_time = now;
  dhs::SetPopupMove(item, line, popup_before);
  dhs::AddUndo(app, document, item);
  ink_support::RepaintAnnot(line);
  dhs::FinishChange(app, document);
}

void CReader_LineAnnotHandler::PlaceAnnot(CReader_Annot* annot, const CKL_FloatRect& rect) {
  CReader_LineAnnot* line = lhd::AsLine(annot);
  float dx = 0, dy = 0;
  if (!line || !dhs::CentreOffsetTo(line, rect, &dx, &dy)) return;
  lhd::ShiftEnds(line, dx, dy);
  line->ResetAppearance();
  line->AddCaptionFontResource();
}

void CReader_LineAnnotHandler::AdjustPasted(CReader_Annot* annot, const CKL_FloatRect& rect) {
  CReader_LineAnnot* line = lhd::AsLine(annot);
  CPDF_Dictionary* dict = line ? line->GetAnnotDict() : nullptr;
  float dx = 0, dy = 0;
  // A pasted element without ends gets none made up here.
  if (!dict || !dict->HasKey("L") || !dhs::PageCentreOffset(line->GetRect(), rect, &dx, &dy))
    return;
  lhd::ShiftEnds(line, dx, dy);
}

// ---- the context menu and flipping ----

int32_t CReader_LineAnnotHandler::SupportsMenuGroup(const CKL_ByteString& /*kind*/, int32_t group) {
  return group == kAnnotMenuSize ? 0 : 1;
}

HMENU CReader_LineAnnotHandler::GetContextMenu(const CKL_ByteString& kind) {
  if (menu_) DestroyMenu(menu_);
  menu_ = nullptr;
  CReader_ResourcePack* pack = Reader_CreateDrawingPack();
  if (!pack) return nullptr;
  menu_ = pack->LoadMenu(kLineMenuId);
  if (menu_ && GetApp()) GetApp()->TranslateMenu(pack, menu_, kLineMenuId);
  pack->Release();
  HMENU sub = menu_ ? GetSubMenu(menu_, 0) : nullptr;
  if (!sub) return nullptr;
  IReader_Document* document = GetApp() ? GetApp()->GetActiveDocument() : nullptr;
  CReader_Annot* focus = document ? document->GetFocusAnnot() : nullptr;
  const bool enabled = document && CanEdit(document, kind) && focus &&
                       (focus->GetFlags() & static_cast<int32_t>(lhd::kLockedFlag)) == 0;
  EnableMenuItem(sub, kLineFlipCommand, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  return sub;
}

void CReader_LineAnnotHandler::OnMenuCommand(CReader_PageView* /*page_view*/,
                                             const CKL_ByteString& /*kind*/, UINT command) {
  if (command == kLineFlipCommand) Flip();
}

void CReader_LineAnnotHandler::Flip() {
  IReader_App* app = GetApp();
  auto* document = dynamic_cast<CReader_Document*>(app ? app->GetActiveDocument() : nullptr);
  if (!document || document->GetSelectedAnnotCount() == 0) return;
  CReader_UndoManager* undo = ink_support::UndoOf(app);
  if (undo) undo->BeginGroup(document, Reader_LoadPackString(app, lhd::kStringFlip), 1);
  std::vector<CReader_LineAnnot*> lines;
  for (int32_t i = 0; i < document->GetSelectedAnnotCount(); ++i)
    if (CReader_LineAnnot* line = lhd::AsLine(document->GetSelectedAnnot(i))) lines.push_back(line);
  for (CReader_LineAnnot* line : lines) {
    CReader_Page* page = line->GetOwnerPage();
    if (!page) continue;
    const CKL_FloatRect old_rect = line->GetRect();
    auto* item = lhd::GeometryItem(line, app, lhd::kStringFlip);
    const CKL_DateTime now;
    line->SetModifiedDate(now);
    item->redo_time = now;
    dhs::AddUndo(app, document, item);
    CKL_PointF a, b;
    line->GetStartPoint(a);
    line->GetEndPoint(b);
    line->SetStartPoint(b.x, b.y);
    line->SetEndPoint(a.x, a.y);
    line->ResetAppearance();
    line->AddCaptionFontResource();
    if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app)) panel->UpdateAnnot(line, 1);
    if (CReader_CommentServices* comments = Reader_GetMarkupAnnotModule(app))
      comments->RefreshPropertyBox();
    lhd::RepaintPageRect(page, nullptr,
                         lhd::PageGrown(lhd::PageUnion(old_rect, line->GetRect()), lhd::kMargin));
    document->SetChangeMark();
  }
  if (undo) undo->EndGroup(document);
}

int32_t CReader_LineAnnotHandler::CanEdit(IReader_Document* document,
                                          const CKL_ByteString& /*kind*/) {
  return document &&
         (document->CheckPermission(kMarkupModifyPermission) & kMarkupModifyPermission) != 0;
}

CKL_WideString CReader_LineAnnotHandler::GetKindTitle(const CKL_ByteString& /*kind*/) {
  CKL_WideString title = Reader_LoadPackString(GetApp(), lhd::kStringLine);
  title += u" ";
  title += Reader_LoadPackString(GetApp(), lhd::kStringProperties);
  return title;
}
