#include "markup/drawing/tools/creader_boxshapetool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "annot/annots/creader_annothandlermgr.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/base/creader_annotdefaults.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/drawing/feedback/reader_boxshapepreview.h"
#include "markup/drawing/feedback/reader_drawingfeedback.h"
#include "markup/drawing/reader_drawingselection.h"
#include "markup/drawing/reader_drawingstrings.h"
#include "markup/drawing/shapes/reader_drawinggeometry.h"
#include "markup/drawing/tools/reader_drawingtoolsupport.h"
#include "markup/drawing/tools/reader_inksupport.h"
#include "markup/drawing/undo/reader_drawingundosteps.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "platform/win/win_input.h"
#include "platform/win/win_window.h"

namespace boxshape_tool_detail {

constexpr uint32_t kStringCreate = 24046;
// The handler manager's cross, which the drawing tools show over pages.
constexpr int32_t kDrawingCursor = 4;
// A drag narrower or lower than this, in page units, makes nothing.
constexpr float kMinimumExtent = 2.0f;

RECT ToRect(const KL_RECT& rect) { return RECT{rect.left, rect.top, rect.right, rect.bottom}; }

KL_RECT Normalised(KL_RECT rect) {
  rect.Normalize();
  return rect;
}

// A drag extent towards its sign, shortened to m.
int32_t Towards(int32_t delta, int32_t m) { return delta > 0 ? m : -m; }

}  // namespace boxshape_tool_detail

namespace btd = boxshape_tool_detail;
namespace dts = drawing_tool_support;

CReader_BoxShapeTool::CReader_BoxShapeTool(CReader_App* app, const Reader_BoxShapeToolKind& kind)
    : app_(app), kind_(kind) {}

CReader_BoxShapeTool::~CReader_BoxShapeTool() = default;

void CReader_BoxShapeTool::ResetOpenDocuments() {
  dts::ResetOpenDocuments(app_, kind_.subtype, true);
}

void CReader_BoxShapeTool::Activate(intptr_t /*arg*/) { ResetOpenDocuments(); }

void CReader_BoxShapeTool::Deactivate() { ResetOpenDocuments(); }

int32_t CReader_BoxShapeTool::KeepOnDocumentSwitch() {
  return ink_support::ToolUsableOnActiveDocument(app_);
}

CReader_SelectionHandler* CReader_BoxShapeTool::GetSelectionHandler() {
  return dts::AnnotationSelectionHandler(app_);
}

CReader_InputHandler* CReader_BoxShapeTool::GetInputHandler() {
  return dts::AnnotationInputHandler(app_);
}

int32_t CReader_BoxShapeTool::OnLButtonDown(CReader_PageView* page_view, uint32_t flags,
                                            const POINT* point) {
  if (!page_view || !point) return 0;
  KL_RECT area;
  page_view->GetPageRect(&area);
  if (!dts::InsideArea(area, *point)) return 0;
  CReader_Page* page = page_view->GetPage();
  if (CReader_Document* document = page ? page->GetDocument() : nullptr) {
    document->KillFocusAnnot(1);
    document->ClearAnnotSelection();
  }
  dragging_ = true;
  start_ = end_ = *point;
  drag_rect_ = KL_RECT{0, 0, 0, 0};
  page_view_ = page_view;
  drag_document_ = page ? page->GetDocument() : nullptr;
  marquee_ = false;
  dts::SetClipChildren(page_view, true);
  if (flags & MK_CONTROL) marquee_ = true;
  return 1;
}

int32_t CReader_BoxShapeTool::OnMouseMove(CReader_PageView* /*page_view*/, uint32_t flags,
                                          const POINT* point) {
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_);
  if (HCURSOR cursor = manager ? manager->GetCursor(btd::kDrawingCursor) : nullptr)
    SetCursor(cursor);
  if (!dragging_ || !page_view_ || !point) return 1;
  if (point->x == end_.x && point->y == end_.y) return 0;
  const KL_RECT old = drag_rect_;
  end_ = *point;
  KL_RECT rect{start_.x, start_.y, end_.x, end_.y};
  KL_RECT area;
  page_view_->GetPageRect(&area);
  if (!marquee_) Reader_InvalidateDeviceRect(page_view_, btd::ToRect(area));
  if (flags & MK_SHIFT) {
    const int32_t dx = rect.right - rect.left, dy = rect.bottom - rect.top;
    const int32_t m = std::min(std::abs(dx), std::abs(dy));
    if (dx != 0) rect.right = rect.left + btd::Towards(dx, m);
    if (dy != 0) rect.bottom = rect.top + btd::Towards(dy, m);
  }
  POINT corner{rect.right, rect.bottom};
  if (corner.x < area.left || corner.x > area.right || corner.y < area.top ||
      corner.y > area.bottom) {
    POINT clipped = corner;
    if (Reader_ClipSegmentToRect(start_, corner, btd::ToRect(area), &clipped)) corner = clipped;
  }
  end_ = corner;
  drag_rect_ = btd::Normalised(KL_RECT{start_.x, start_.y, corner.x, corner.y});
  if (marquee_) {
    dts::ShowMarquee(app_, page_view_, drag_rect_);
    Reader_InvalidateDeviceRect(page_view_, btd::ToRect(dts::BoxUnion(old, drag_rect_)));
  }
  return 1;
}

int32_t CReader_BoxShapeTool::OnLButtonUp(CReader_PageView* /*page_view*/, uint32_t /*flags*/,
                                          const POINT* /*point*/) {
  if (dragging_) CreateAnnot();
  return 1;
}

int32_t CReader_BoxShapeTool::OnRButtonUp(CReader_PageView* /*page_view*/, uint32_t /*flags*/,
                                          const POINT* /*point*/) {
  if (!dragging_ || !page_view_) return 0;
  CreateAnnot();
  return 1;
}

int32_t CReader_BoxShapeTool::OnDraw(CReader_DocView* view, HDC dc, CKL_RenderDevice* /*device*/,
                                     intptr_t /*reserved*/) {
  CReader_SettingsStore* store = app_ ? app_->GetSettingsStore() : nullptr;
  const Reader_BoxShapePreviewStyle style =
      Reader_ReadBoxShapePreviewStyle(store, CKL_WideString(kind_.section));
  if (!dragging_ || marquee_ || !page_view_ || !dc) return 1;
  if (drag_rect_.right - drag_rect_.left < 2 || drag_rect_.bottom - drag_rect_.top < 2) return 1;
  if (page_view_->GetDocView() != view) return 1;
  CKL_WindowsDevice device(dc, false);
  Reader_DrawBoxShapePreview(device, page_view_, kind_.ellipse, drag_rect_, start_, end_, style);
  return 1;
}

void CReader_BoxShapeTool::CreateAnnot() {
  CReader_PageView* page_view = page_view_;
  dts::SetClipChildren(page_view, false);
  if (page_view) {
    CKL_FloatRect page_rect(0, 0, 0, 0);
    page_view->DeviceRectToPage(drag_rect_.left, drag_rect_.top, drag_rect_.right,
                                drag_rect_.bottom, &page_rect);
    page_rect.Normalize();
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    page_view->DeviceToPage(drag_rect_.left, drag_rect_.top, &x0, &y0);
    page_view->DeviceToPage(drag_rect_.right, drag_rect_.bottom, &x1, &y1);
    const bool big_enough =
        std::fabs(x1 - x0) >= btd::kMinimumExtent && std::fabs(y1 - y0) >= btd::kMinimumExtent;
    if (big_enough && marquee_) {
      dts::ClearMarquee(app_);
      Reader_InvalidateDeviceRect(page_view, btd::ToRect(drag_rect_));
      Reader_SelectAnnotsInRect(page_view, kind_.subtype, drag_rect_);
    } else if (big_enough) {
      MakeShape(page_view, page_rect);
    }
  }
  marquee_ = false;
  dragging_ = false;
  page_view_ = nullptr;
  drag_document_ = nullptr;
}

void CReader_BoxShapeTool::ForgetDocument(IReader_Document* document) {
  if (!dragging_ || !document || drag_document_ != document) return;
  if (marquee_) dts::ClearMarquee(app_);
  marquee_ = false;
  dragging_ = false;
  page_view_ = nullptr;
  drag_document_ = nullptr;
}

CReader_MarkupAnnot* CReader_BoxShapeTool::MakeShape(CReader_PageView* page_view,
                                                     const CKL_FloatRect& page_rect) {
  CReader_Page* page = page_view->GetPage();
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  if (!document) return nullptr;
  auto* annot = dynamic_cast<CReader_MarkupAnnot*>(page->CreateAnnot(kind_.subtype, page_rect));
  if (!annot) return nullptr;
  CReader_SettingsStore* store = app_ ? app_->GetSettingsStore() : nullptr;
  const CKL_WideString section(kind_.section);

  annot->SetFlags(4);
  dts::ApplyStrokeDefaults(annot, store, section);
  const int32_t border_type = CReader_AnnotDefaults::GetBorderType(store, section, 1);
  dts::ApplyBorderStyle(annot, store, section, border_type);
  if (border_type == kDefaultsBorderCloudy) {
    annot->SetBorderEffectIntensity(
        std::clamp(CReader_AnnotDefaults::GetCloudyPattern(store, section, 0), 0, 2));
    annot->SetBorderEffect(kBorderEffectCloudy);
  }
  const CKL_WideString subject = Reader_LoadPackString(app_, kind_.subject_id);
  const CKL_DateTime now;
  dts::ApplyAuthorAndSubject(app_, annot, store, section, subject, now);
  annot->ResetAppearance();

  page->InvalidateAnnot(nullptr, annot);
  dts::SelectCreated(document, annot);
  ink_support::InvalidateWindowRect(page_view, ink_support::WindowRect(page_view, annot, 24));

  CPDF_Dictionary* popup_dict = dts::PlaceNewPopup(page, annot);
  drawing_undo::PanelAdd(page, annot);
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_)) panel->UpdateAnnot(annot, 1);

  dts::RecordCreation(app_, document, page, annot,
                      Reader_FormatPackStringText(app_, btd::kStringCreate, subject), popup_dict,
                      now);
  if (CReader_CommentServices* comments = Reader_GetMarkupAnnotModule(app_))
    comments->ExemptFromHideAll(annot);
  return annot;
}
