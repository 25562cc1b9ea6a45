#include "markup/drawing/tools/creader_linetool.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "annot/annots/creader_annothandlermgr.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "base/ckl_datetime.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/base/creader_annotdefaults.h"
#include "markup/drawing/annots/creader_lineannot.h"
#include "markup/drawing/annots/reader_drawingdefaults.h"
#include "markup/drawing/feedback/reader_drawingfeedback.h"
#include "markup/drawing/reader_drawingselection.h"
#include "markup/drawing/reader_drawingstrings.h"
#include "markup/drawing/shapes/reader_drawinggeometry.h"
#include "markup/drawing/tools/reader_drawingtoolsupport.h"
#include "markup/drawing/tools/reader_inksupport.h"
#include "markup/drawing/undo/reader_drawingundosteps.h"
#include "platform/win/win_input.h"
#include "platform/win/win_window.h"

namespace line_tool_detail {

constexpr uint32_t kStringLine = 24038;
constexpr uint32_t kStringArrow = 24039;
constexpr uint32_t kStringCreate = 24046;
// The handler manager's cursor while a line tool is over a page.
constexpr int32_t kToolCursor = 2;
constexpr int32_t kMarqueeMargin = 5;
constexpr int32_t kCreatedMargin = 24;
// Lines shorter than this, in page units, are taken for a click.
constexpr float kMinimumLength = 2.0f;
constexpr int32_t kCloudyBorder = 6;
constexpr int32_t kSolidBorder = 1;
constexpr int32_t kArrowEnding = 4;

float PageDistance(CReader_PageView* page_view, const POINT& a, const POINT& b) {
  float ax = 0, ay = 0, bx = 0, by = 0;
  page_view->DeviceToPage(a.x, a.y, &ax, &ay);
  page_view->DeviceToPage(b.x, b.y, &bx, &by);
  return std::hypot(bx - ax, by - ay);
}

}  // namespace line_tool_detail

namespace ltd = line_tool_detail;
namespace dts = drawing_tool_support;

POINT Reader_SnapTo45Degrees(const POINT& from, const POINT& to) {
  const double dx = static_cast<double>(to.x) - from.x;
  const double dy = static_cast<double>(to.y) - from.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (!(length > 1.0)) return to;
  double theta = std::acos(std::clamp(dx / length, -1.0, 1.0));
  if (dy < 0) theta = -theta;
  const double k = std::floor(theta * 4.0 / std::numbers::pi + 0.5);
  const double angle = k * std::numbers::pi / 4.0;
  return POINT{from.x + static_cast<int32_t>(std::trunc(length * std::cos(angle))),
               from.y + static_cast<int32_t>(std::trunc(length * std::sin(angle)))};
}

CKL_WideString CReader_LineTool::GetSection() const {
  return CKL_WideString(arrow_ ? kReaderArrowSection : kReaderLineSection);
}

void CReader_LineTool::ResetOpenDocuments() { dts::ResetOpenDocuments(app_, "Line", false); }

void CReader_LineTool::Activate(intptr_t /*arg*/) { ResetOpenDocuments(); }

void CReader_LineTool::Deactivate() { ResetOpenDocuments(); }

int32_t CReader_LineTool::KeepOnDocumentSwitch() {
  return ink_support::ToolUsableOnActiveDocument(app_);
}

CReader_SelectionHandler* CReader_LineTool::GetSelectionHandler() {
  return dts::AnnotationSelectionHandler(app_);
}

CReader_InputHandler* CReader_LineTool::GetInputHandler() {
  return dts::AnnotationInputHandler(app_);
}

int32_t CReader_LineTool::OnLButtonDown(CReader_PageView* page_view, uint32_t flags,
                                        const POINT* point) {
  if (!point || !dts::InsidePageArea(page_view, *point)) return 0;
  CReader_Page* page = page_view->GetPage();
  if (CReader_Document* document = page ? page->GetDocument() : nullptr) {
    document->SetFocusAnnot(nullptr);
    document->ClearAnnotSelection();
  }
  dragging_ = true;
  start_ = end_ = *point;
  page_view_ = page_view;
  drag_document_ = page ? page->GetDocument() : nullptr;
  marquee_rect_ = KL_RECT{0, 0, 0, 0};
  marquee_ = false;
  dts::SetClipChildren(page_view, true);
  if (flags & MK_CONTROL) marquee_ = true;
  return 1;
}

int32_t CReader_LineTool::OnMouseMove(CReader_PageView* /*page_view*/, uint32_t flags,
                                      const POINT* point) {
  if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_))
    if (HCURSOR cursor = manager->GetCursor(ltd::kToolCursor)) SetCursor(cursor);
  if (!dragging_ || !page_view_ || !point) return 1;
  if (point->x == end_.x && point->y == end_.y) return 0;
  KL_RECT old_marquee = marquee_rect_;
  if (marquee_) {
    old_marquee = marquee_rect_;
    marquee_rect_ = dts::Spanned(start_, end_);
  }
  end_ = *point;
  if ((flags & MK_SHIFT) != 0) end_ = Reader_SnapTo45Degrees(start_, end_);
  KL_RECT page{0, 0, 0, 0};
  page_view_->GetPageRect(&page);
  if (end_.x < page.left || end_.x > page.right || end_.y < page.top || end_.y > page.bottom) {
    POINT clipped = end_;
    if (Reader_ClipSegmentToRect(start_, end_, RECT{page.left, page.top, page.right, page.bottom},
                                 &clipped))
      end_ = clipped;
  }
  if (marquee_) {
    marquee_rect_ = dts::Spanned(start_, end_);
    dts::ShowMarquee(app_, page_view_, marquee_rect_);
    KL_RECT both = old_marquee;
    both.Union(marquee_rect_);
    ink_support::InvalidateWindowRect(page_view_, dts::Grown(both, ltd::kMarqueeMargin));
  } else {
    ink_support::InvalidateWindowRect(page_view_, page);
  }
  return 1;
}

int32_t CReader_LineTool::OnLButtonUp(CReader_PageView* /*page_view*/, uint32_t /*flags*/,
                                      const POINT* /*point*/) {
  if (dragging_) CreateAnnot();
  return 1;
}

int32_t CReader_LineTool::OnRButtonUp(CReader_PageView* /*page_view*/, uint32_t /*flags*/,
                                      const POINT* /*point*/) {
  if (!dragging_ || !page_view_) return 0;
  CreateAnnot();
  return 1;
}

int32_t CReader_LineTool::OnDraw(CReader_DocView* view, HDC dc, CKL_RenderDevice* /*device*/,
                                 intptr_t /*reserved*/) {
  if (!dragging_ || marquee_ || !page_view_ || !dc || page_view_->GetDocView() != view) return 1;
  CReader_SettingsStore* store = app_ ? app_->GetSettingsStore() : nullptr;
  const CKL_WideString section = GetSection();
  const int32_t thickness = CReader_AnnotDefaults::GetThickness(store, section, 2);
  const int32_t border = CReader_AnnotDefaults::GetBorderType(store, section, 1);
  // The arrow's own default ending belongs to the annotation it makes: the
  // band shows only what the section stores.
  const int32_t starting = CReader_AnnotDefaults::GetLineStarting(store, section, 0);
  const int32_t ending = CReader_AnnotDefaults::GetLineEnding(store, section, 0);
  const uint32_t color = CReader_AnnotDefaults::GetColor(store, section, 255);
  if (ltd::PageDistance(page_view_, start_, end_) < ltd::kMinimumLength) return 1;
  Reader_DrawLinePreview(store, dc, border, starting, ending, static_cast<float>(thickness), color,
                         static_cast<float>(start_.x), static_cast<float>(start_.y),
                         static_cast<float>(end_.x), static_cast<float>(end_.y), page_view_,
                         section);
  return 1;
}

void CReader_LineTool::Reset() {
  start_ = end_ = POINT{0, 0};
  dragging_ = false;
  marquee_ = false;
  marquee_rect_ = KL_RECT{0, 0, 0, 0};
  page_view_ = nullptr;
  drag_document_ = nullptr;
}

void CReader_LineTool::ForgetDocument(IReader_Document* document) {
  // The document's views may be gone by now (it closes from its view's
  // destructor), so the view of the gesture is not touched.
  if (!page_view_ || !document || drag_document_ != document) return;
  if (marquee_) dts::ClearMarquee(app_);
  Reset();
}

int32_t CReader_LineTool::CreateAnnot() {
  CReader_PageView* page_view = page_view_;
  dts::SetClipChildren(page_view, false);
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  if (!document) {
    Reset();
    return 0;
  }
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  page_view->DeviceToPage(start_.x, start_.y, &x0, &y0);
  page_view->DeviceToPage(end_.x, end_.y, &x1, &y1);
  if (std::hypot(x1 - x0, y1 - y0) < ltd::kMinimumLength) {
    if (marquee_) {
      // The feedback drawn during a short marquee is taken away all the
      // same.
      dts::ClearMarquee(app_);
      ink_support::InvalidateWindowRect(page_view, dts::Grown(marquee_rect_, ltd::kMarqueeMargin));
    }
    Reset();
    return 0;
  }
  if (marquee_) {
    dts::ClearMarquee(app_);
    ink_support::InvalidateWindowRect(page_view, dts::Grown(marquee_rect_, ltd::kMarqueeMargin));
    Reader_SelectAnnotsInRect(page_view, "Line", marquee_rect_);
    Reset();
    return 0;
  }

  CReader_Annot* made = page->CreateAnnot("Line", CKL_FloatRect(x0, x1, y0, y1));
  auto* line = dynamic_cast<CReader_LineAnnot*>(made);
  if (!line) {
    // Without the line handler nothing can be written into it; no bare
    // annotation is left in the file.
    if (made) page->RemoveAnnot(made);
    Reset();
    return 0;
  }
  CReader_SettingsStore* store = app_ ? app_->GetSettingsStore() : nullptr;
  const CKL_WideString section = GetSection();
  line->SetFlags(4);
  if (arrow_) line->SetIntent("LineArrow");
  dts::ApplyStrokeDefaults(line, store, section);
  int32_t border = CReader_AnnotDefaults::GetBorderType(store, section, ltd::kSolidBorder);
  if (border == ltd::kCloudyBorder) border = ltd::kSolidBorder;
  dts::ApplyBorderStyle(line, store, section, border);
  line->SetCaptionShown(Reader_GetShowTextInLine(store, section) != 0);
  line->SetLineEndings(
      CReader_AnnotDefaults::GetLineStarting(store, section, 0),
      CReader_AnnotDefaults::GetLineEnding(store, section, arrow_ ? ltd::kArrowEnding : 0));
  line->SetStartPoint(x0, y0);
  line->SetEndPoint(x1, y1);
  const uint32_t subject_id = arrow_ ? ltd::kStringArrow : ltd::kStringLine;
  const CKL_DateTime now;
  dts::ApplyAuthorAndSubject(app_, line, store, section, Reader_LoadPackString(app_, subject_id),
                             now);
  line->ResetAppearance();
  line->AddCaptionFontResource();

  page->InvalidateAnnot(page_view, line);
  ink_support::InvalidateWindowRect(page_view,
                                    ink_support::WindowRect(page_view, line, ltd::kCreatedMargin));
  CPDF_Dictionary* popup_dict = dts::PlaceNewPopup(page, line);
  drawing_undo::PanelAdd(page, line);
  dts::SelectCreated(document, line);

  dts::RecordCreation(app_, document, page, line,
                      Reader_FormatPackString(app_, ltd::kStringCreate, subject_id), popup_dict,
                      now);
  if (CReader_CommentServices* comments = Reader_GetMarkupAnnotModule(app_))
    comments->ExemptFromHideAll(line);
  drawing_undo::CommentsRefresh(page);
  Reset();
  return 0;
}
