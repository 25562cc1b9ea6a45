// The callout tool of CReader_FreeTextTool's family: the press places the
// arrow point, the preview follows the mouse, the release (or a double
// click) places the text box.
#include "markup/types/freetext/creader_freetexttools.h"

#include <algorithm>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/annots/creader_dragoutline.h"
#include "annot/annots/reader_devicebox.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "markup/types/freetext/creader_freetextannot.h"
#include "markup/types/freetext/creader_freetextmodule.h"
#include "markup/types/freetext/reader_freetextcreate.h"
#include "markup/types/freetext/reader_freetextgeometry.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "platform/win/win_input.h"

namespace callout_tool {

constexpr uint32_t kEscapeKey = 27;
// The handler manager's cursor shown before the arrow point is placed.
constexpr int32_t kArrowCursorKind = 2;
// The clearance of the knee from the text box while the callout is made.
constexpr float kPreviewMargin = 10.0f;
// How far a preview's repaint reaches beyond its points: the outline's
// border is drawn two pixels wide.
constexpr int32_t kPreviewGrowth = 3;

// The text box a callout gets at its text box point b, by rotation.
CKL_FloatRect InitialBox(const CKL_PointF& b, int32_t rotate) {
  switch (rotate) {
    case 0:
      return CKL_FloatRect(b.x, b.x + 100, b.y - 10, b.y + 10);
    case 90:
      return CKL_FloatRect(b.x - 10, b.x + 10, b.y, b.y + 100);
    case 180:
      return CKL_FloatRect(b.x - 100, b.x, b.y - 10, b.y + 10);
    case 270:
      return CKL_FloatRect(b.x - 10, b.x + 10, b.y - 100, b.y);
    default:
      return CKL_FloatRect(0, 0, 0, 0);
  }
}

// The text box point of a double click at (x, y): the box ends up left of
// the point, as seen on screen.
CKL_PointF DoubleClickBoxPoint(float x, float y, int32_t rotate) {
  switch (rotate) {
    case 0:
      return CKL_PointF{x - 140, y + 10};
    case 90:
      return CKL_PointF{x - 10, y - 140};
    case 180:
      return CKL_PointF{x + 140, y - 10};
    case 270:
      return CKL_PointF{x + 10, y + 140};
    default:
      return CKL_PointF{x, y};
  }
}

POINT ToDevice(CReader_PageView* page_view, const CKL_PointF& point) {
  POINT out{0, 0};
  int32_t x = 0, y = 0;
  page_view->PageToDevice(point.x, point.y, &x, &y);
  out.x = x;
  out.y = y;
  return out;
}

CKL_PointF ToPage(CReader_PageView* page_view, const POINT& point) {
  CKL_PointF out;
  page_view->DeviceToPage(point.x, point.y, &out.x, &out.y);
  return out;
}

void Include(KL_RECT& rect, const POINT& point) {
  rect.left = std::min(rect.left, point.x);
  rect.top = std::min(rect.top, point.y);
  rect.right = std::max(rect.right, point.x);
  rect.bottom = std::max(rect.bottom, point.y);
}

bool SameView(CReader_PageView* a, CReader_PageView* b) {
  return a && b && a->GetDocView() == b->GetDocView();
}

}  // namespace callout_tool

using namespace callout_tool;

void CReader_CalloutTool::Activate(intptr_t /*arg*/) {
  LoadCursor();
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_);
  arrow_cursor_ = manager ? manager->GetCursor(kArrowCursorKind) : nullptr;
}

void CReader_CalloutTool::Deactivate() {
  if (pressed_) Cancel(false);
}

void CReader_CalloutTool::OnDocumentDeactivated(IReader_Document* /*document*/) {
  pressed_ = false;
  page_view_ = nullptr;
}

void CReader_CalloutTool::OnDocumentWillClose(IReader_Document* document) {
  if (!pressed_ || !document || press_document_ != document) return;
  if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_))
    manager->ClearDragOutline();
  pressed_ = false;
  page_view_ = nullptr;
  press_document_ = nullptr;
  has_last_ = false;
  double_click_ = false;
}

void CReader_CalloutTool::Cancel(bool release_capture) {
  if (release_capture) ReleaseCapture();
  if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_))
    manager->ClearDragOutline();
  if (IReader_PageWindow* window = page_view_ ? page_view_->GetPageWindow() : nullptr)
    window->InvalidateRect(window->GetClientRect(), 0);
  pressed_ = false;
  page_view_ = nullptr;
  has_last_ = false;
  double_click_ = false;
}

POINT CReader_CalloutTool::PressPoint() { return ToDevice(page_view_, press_page_); }

int32_t CReader_CalloutTool::OnKeyDown(uint32_t key, uint32_t /*flags*/) {
  if (key != kEscapeKey || !pressed_) return 0;
  Cancel(true);
  return 1;
}

int32_t CReader_CalloutTool::OnRButtonUp(CReader_PageView* /*page_view*/, uint32_t /*flags*/,
                                         const POINT* /*point*/) {
  if (!pressed_) return 0;
  Cancel(false);
  return 1;
}

int32_t CReader_CalloutTool::OnLButtonDown(CReader_PageView* page_view, uint32_t /*flags*/,
                                           const POINT* point) {
  if (!point || !InsidePage(page_view, *point)) return 0;
  if (pressed_ || HasFreeTextAt(page_view, *point)) return 1;
  EndSelection(page_view);
  pressed_ = true;
  page_view_ = page_view;
  CReader_Page* page = page_view->GetPage();
  press_document_ = page ? page->GetDocument() : nullptr;
  press_page_ = ToPage(page_view, *point);
  press_device_ = *point;
  has_last_ = false;
  double_click_ = false;
  return 1;
}

int32_t CReader_CalloutTool::OnLButtonDblClk(CReader_PageView* page_view, uint32_t /*flags*/,
                                             const POINT* point) {
  if (!point || !pressed_ || !InsidePage(page_view, *point)) return 0;
  double_click_ = true;
  return 1;
}

CReader_CalloutGeometry CReader_CalloutTool::ComputeGeometry(CReader_PageView* page_view,
                                                             const POINT& a, const POINT& b) {
  CReader_CalloutGeometry out{};
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  if (!page) return out;
  CKL_FloatRect page_box = Reader_GetPageBBox(page);
  page_box =
      CKL_FloatRect(page_box.left + 1, page_box.right - 1, page_box.bottom + 1, page_box.top - 1);
  const CKL_PointF arrow = Reader_ClampPointToRect(ToPage(page_view, a), page_box);
  const CKL_PointF text_point = ToPage(page_view_ ? page_view_ : page_view, b);
  const CKL_FloatRect box = Reader_FitRectInBox(
      InitialBox(text_point, Reader_GetFreeTextViewRotate(page_view)), page_box, 0);
  CKL_PointF knee, end;
  Reader_AttachCalloutLine(arrow, box, kPreviewMargin, knee, end);
  page_view->PageRectToDevice(box, &out.box);
  out.box.Normalize();
  out.knee = ToDevice(page_view, knee);
  out.end = ToDevice(page_view, end);
  return out;
}

KL_RECT CReader_CalloutTool::PreviewArea(const POINT& a, const POINT& p) {
  const CReader_CalloutGeometry g = ComputeGeometry(page_view_, a, p);
  KL_RECT area = g.box;
  Include(area, a);
  Include(area, g.knee);
  Include(area, g.end);
  return Reader_GrowDeviceBox(area, kPreviewGrowth);
}

int32_t CReader_CalloutTool::OnMouseMove(CReader_PageView* page_view, uint32_t /*flags*/,
                                         const POINT* point) {
  ShowCursor(pressed_ ? cursor_ : arrow_cursor_);
  if (!point || !pressed_ || !page_view_ || !SameView(page_view, page_view_)) return 0;
  const POINT arrow = PressPoint();
  const CReader_CalloutGeometry g = ComputeGeometry(page_view_, arrow, *point);
  if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_)) {
    manager->ClearDragOutline();
    manager->SetDragRect(page_view_, g.box);
    manager->AddDragPoint(page_view_, arrow, KL_PT_MOVETO, kDragOutlineBorderPath);
    manager->AddDragPoint(page_view_, g.knee, KL_PT_LINETO, kDragOutlineBorderPath);
    manager->AddDragPoint(page_view_, g.end, KL_PT_LINETO, kDragOutlineBorderPath);
  }
  KL_RECT area = PreviewArea(arrow, *point);
  if (has_last_) area.Union(PreviewArea(arrow, ToDevice(page_view_, last_page_)));
  if (IReader_PageWindow* window = page_view_->GetPageWindow()) window->InvalidateRect(area, 0);
  last_page_ = ToPage(page_view_, *point);
  has_last_ = true;
  return 1;
}

int32_t CReader_CalloutTool::OnLButtonUp(CReader_PageView* page_view, uint32_t /*flags*/,
                                         const POINT* point) {
  if (!point || !InsidePage(page_view, *point) || !page_view_ || !SameView(page_view, page_view_) ||
      !pressed_)
    return 0;
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_);
  CReader_FreeTextAnnot* annot = nullptr;
  if (double_click_) {
    if (manager) manager->ClearDragOutline();
    const CKL_PointF at = ToPage(page_view, *point);
    const CKL_PointF box_point =
        DoubleClickBoxPoint(at.x, at.y, Reader_GetFreeTextViewRotate(page_view));
    annot = CreateCallout(page_view, *point, ToDevice(page_view, box_point));
  } else if (point->x == press_device_.x && point->y == press_device_.y) {
    // A click without movement: the next release places the text box.
    return 0;
  } else {
    if (manager) manager->ClearDragOutline();
    annot = CreateCallout(page_view, PressPoint(), *point);
  }
  if (annot) RunCommonSteps(page_view, annot, kFreeTextStepEdit, kFreeTextStepUndo);
  pressed_ = false;
  page_view_ = nullptr;
  has_last_ = false;
  double_click_ = false;
  return 1;
}

CReader_FreeTextAnnot* CReader_CalloutTool::CreateCallout(CReader_PageView* page_view,
                                                          const POINT& a, const POINT& b) {
  if (!module_ || !page_view) return nullptr;
  const CReader_CalloutGeometry g = ComputeGeometry(page_view, a, b);
  CReader_FreeTextAnnot* annot =
      Reader_CreateFreeTextAnnot(page_view, a, kFreeTextCallout, *module_->GetFormat(), g.box);
  if (annot) RunCommonSteps(page_view, annot, kFreeTextStepSelect, kFreeTextStepNotice);
  return annot;
}
