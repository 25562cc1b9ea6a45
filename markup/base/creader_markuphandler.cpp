#include "markup/base/creader_markuphandler.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "annot/annots/reader_devicebox.h"
#include "annot/modules/creader_systemhandle.h"
#include "annot/undo/creader_undoitem.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "app/objects/tools/creader_tool.h"
#include "base/ckl_datetime.h"
#include "base/ckl_xmlelement.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/creader_popupwndcontroller.h"
#include "markup/base/comments/ireader_commentshost.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/creader_markupserializer.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/page/cpdf_page.h"
#include "platform/framework/fw_gdi.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"

namespace markup_handler {

// How far the view box reaches beyond "Rect", in pixels, so that the
// selection frame and hit tests cover the border.
constexpr int32_t kViewBoxMargin = 5;
// The size change below which a move keeps its appearance stream.
constexpr float kSizeTolerance = 0.0001f;

CReader_MarkupAnnot* AsMarkup(CReader_Annot* annot) {
  return dynamic_cast<CReader_MarkupAnnot*>(annot);
}

// The head of a group member, else the annotation itself.
CReader_MarkupAnnot* HeadOrSelf(CReader_MarkupAnnot* markup) {
  if (!markup) return nullptr;
  if (markup->IsGroupMember())
    if (CReader_MarkupAnnot* head = markup->GetGroupHead()) return head;
  return markup;
}

CReader_Document* DocumentOf(CReader_Annot* annot) {
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  return page ? page->GetDocument() : nullptr;
}

void Repaint(CReader_Annot* annot) {
  if (CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr)
    page->InvalidateAnnot(nullptr, annot);
}

CKL_FloatRect Grown(CKL_FloatRect rect, float by) {
  rect.Normalize();
  rect.left -= by;
  rect.bottom -= by;
  rect.right += by;
  rect.top += by;
  return rect;
}

void InvalidateGrown(CReader_PageView* page_view, KL_RECT rect, int32_t by) {
  IReader_PageWindow* window = page_view ? page_view->GetPageWindow() : nullptr;
  if (!window) return;
  rect.left -= by;
  rect.top -= by;
  rect.right += by;
  rect.bottom += by;
  window->InvalidateRect(rect, 0);
}

bool SizeChanged(const CKL_FloatRect& a, const CKL_FloatRect& b) {
  return std::fabs((a.right - a.left) - (b.right - b.left)) >= kSizeTolerance ||
         std::fabs((a.top - a.bottom) - (b.top - b.bottom)) >= kSizeTolerance;
}

// The inherited "Rotate" of the page in degrees, 0 without a core page.
int32_t PageRotation(CReader_Page* page) {
  CPDF_Page* core = page ? page->GetCorePage() : nullptr;
  return core ? core->GetRotation() * 90 : 0;
}

}  // namespace markup_handler

using markup_handler::AsMarkup;
using markup_handler::HeadOrSelf;

CKL_Matrix Reader_MarkupPageMatrix(int32_t source_rotate, int32_t target_rotate,
                                   const CKL_FloatRect& o, const CKL_FloatRect& n) {
  const int32_t turn = ((target_rotate - source_rotate) % 360 + 360) % 360;
  const float w = o.right - o.left;
  const float h = o.top - o.bottom;
  // Each case is the composition of: move O's lower-left corner to the
  // origin, turn, bring the turned box back into the first quadrant, move
  // to N's lower-left corner; x' = a x + c y + e, y' = b x + d y + f.
  switch (turn) {
    case 0:
      return CKL_Matrix(1, 0, 0, 1, n.left - o.left, n.bottom - o.bottom);
    case 90:
      return CKL_Matrix(0, 1, -1, 0, o.bottom + h + n.left, n.bottom - o.left);
    case 180:
      return CKL_Matrix(-1, 0, 0, -1, o.left + w + n.left, o.bottom + h + n.bottom);
    case 270:
      return CKL_Matrix(0, -1, 1, 0, n.left - o.bottom, o.left + w + n.bottom);
    default:
      return CKL_Matrix();
  }
}

CReader_MarkupHandler::CReader_MarkupHandler(CReader_App* app) : app_(app) {}

CReader_MarkupHandler::~CReader_MarkupHandler() = default;

CPWL_SystemHandle* CReader_MarkupHandler::GetSystemHandle() const {
  return app_ ? Reader_GetSystemHandle(app_) : nullptr;
}

void CReader_MarkupHandler::OnTimer() {
  // Periodic: the comments module finds its tooltip already shown on later
  // ticks and leaves it.
  if (CReader_CommentServices* services = Reader_GetMarkupAnnotModule(app_))
    services->ShowHoverTooltip();
}

void CReader_MarkupHandler::EndHover() {
  EndTimer();
  if (CReader_CommentServices* services = Reader_GetMarkupAnnotModule(app_))
    services->HideHoverTooltip();
  if (IReader_CommentsHost* host = Reader_GetCommentsHost(app_)) host->SetHoverAnnot(nullptr);
}

KL_RECT CReader_MarkupHandler::GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) {
  KL_RECT box{};
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  if (!page_view || !core) return box;
  return Reader_PageRectToDeviceBox(page_view, core->GetRect(), markup_handler::kViewBoxMargin);
}

void CReader_MarkupHandler::DrawAppearance(CReader_Annot* annot, CKL_RenderDevice* device,
                                           const CKL_Matrix& matrix) {
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  CPDF_Page* core_page = page ? page->GetCorePage() : nullptr;
  if (!core || !core_page || !device) return;
  core->DrawAppearance(core_page, device, matrix, 0, nullptr);
}

void CReader_MarkupHandler::OnDraw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot,
                                   CKL_RenderDevice* device, const CKL_Matrix& matrix,
                                   const KL_RECT& /*clip*/, uint32_t /*flags*/) {
  DrawAppearance(annot, device, matrix);
  if (!annot || !annot->IsSelected() || !dc || !page_view) return;
  CPDF_Annotation* core = annot->GetCoreAnnot();
  if (!core) return;
  KL_RECT frame{};
  page_view->PageRectToDevice(core->GetRect(), &frame);
  frame.Normalize();
  CReader_Document* document = markup_handler::DocumentOf(annot);
  const bool focus = document && document->GetFocusAnnot() == annot;
  DrawSelectionFrame(dc, frame, focus ? 255u : 0u, 0, 1);
}

void CReader_MarkupHandler::DrawSelectionFrame(HDC dc, const KL_RECT& rect, uint32_t color,
                                               int32_t fill, int32_t width) {
  if (!dc) return;
  const RECT area{rect.left, rect.top, rect.right, rect.bottom};
  if (fill) {
    HBRUSH brush = CreateSolidBrush(color);
    if (!brush) return;
    FillRect(dc, &area, brush);
    DeleteObject(brush);
    return;
  }
  // A one-pixel frame is the outline's four edge strips, which FrameRect
  // fills in one call: a Select All of thousands of annotations does not
  // stroke a path each.
  if (width <= 1 && area.right - area.left >= 2 && area.bottom - area.top >= 2 &&
      GetROP2(dc) == R2_COPYPEN && GetMapMode(dc) == MM_TEXT &&
      GetGraphicsMode(dc) == GM_COMPATIBLE) {
    HBRUSH brush = CreateSolidBrush(color);
    if (!brush) return;
    FrameRect(dc, &area, brush);
    DeleteObject(brush);
    return;
  }
  HPEN pen = CreatePen(PS_SOLID, width, color);
  if (!pen) return;
  HGDIOBJ old_pen = SelectObject(dc, pen);
  HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, area.left, area.top, area.right, area.bottom);
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  DeleteObject(pen);
}

void CReader_MarkupHandler::DrawTrackingRect(CReader_PageView* page_view, const KL_RECT* previous,
                                             const KL_RECT& rect) {
  HWND window = page_view ? page_view->GetWindowHandle() : nullptr;
  if (!window) return;
  HDC handle = GetDC(window);
  if (!handle) return;
  FwDC dc;
  dc.Attach(handle);
  const RECT next{rect.left, rect.top, rect.right, rect.bottom};
  RECT last{};
  if (previous) last = RECT{previous->left, previous->top, previous->right, previous->bottom};
  dc.DrawDragRect(&next, SIZE{1, 1}, previous ? &last : nullptr, SIZE{1, 1});
  dc.Detach();
  ReleaseDC(window, handle);
}

void CReader_MarkupHandler::OnCreated(CReader_Annot* annot) { InitLoadedAnnot(annot); }

void CReader_MarkupHandler::InitLoadedAnnot(CReader_Annot* annot) {
  CReader_MarkupAnnot* markup = AsMarkup(annot);
  if (!markup) return;
  if (!markup->HasAppearance()) markup->ResetAppearance();
  markup->LoadPopup();
}

void CReader_MarkupHandler::OnMouseEnter(CReader_PageView* page_view, CReader_Annot* annot) {
  CReader_MarkupAnnot* markup = AsMarkup(annot);
  if (!markup) return;
  CReader_MarkupAnnot* target = HeadOrSelf(markup);
  if (CReader_MarkupPopup* popup = target->GetPopup(false); popup && popup->GetWndValue(nullptr))
    popup->ShowWndConnector(true, page_view);
  if (IReader_CommentsHost* host = Reader_GetCommentsHost(app_)) host->SetHoverAnnot(markup);
}

void CReader_MarkupHandler::OnMouseExit(CReader_PageView* /*page_view*/, CReader_Annot* annot) {
  if (CReader_MarkupAnnot* markup = AsMarkup(annot)) {
    CReader_MarkupAnnot* target = HeadOrSelf(markup);
    if (CReader_MarkupPopup* popup = target->GetPopup(false); popup && popup->GetWndValue(nullptr))
      popup->ShowWndConnector(false, nullptr);
  }
  EndHover();
}

int32_t CReader_MarkupHandler::OnMouseMove(CReader_PageView* /*page_view*/,
                                           CReader_Annot* /*annot*/, uint32_t /*flags*/,
                                           const POINT& point) {
  if (point.x == last_hover_x_ && point.y == last_hover_y_) return 1;
  EndTimer();
  if (CReader_CommentServices* services = Reader_GetMarkupAnnotModule(app_))
    services->HideHoverTooltip();
  const bool button_down = GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0;
  if (!button_down) BeginTimer(kMarkupHoverDelayMs);
  last_hover_x_ = point.x;
  last_hover_y_ = point.y;
  return 1;
}

int32_t CReader_MarkupHandler::OnLButtonDown(CReader_PageView* /*page_view*/, CReader_Annot* annot,
                                             uint32_t /*flags*/, const POINT& /*point*/) {
  CReader_MarkupAnnot* markup = AsMarkup(annot);
  CReader_MarkupAnnot* head = HeadOrSelf(markup);
  if (head && head != markup)
    if (CReader_Page* page = head->GetOwnerPage()) page->SetFocusAnnot(head);
  return 1;
}

int32_t CReader_MarkupHandler::OnRButtonDown(CReader_PageView* page_view, CReader_Annot* annot,
                                             uint32_t flags, const POINT& point) {
  OnLButtonDown(page_view, annot, flags, point);
  EndHover();
  return 1;
}

int32_t CReader_MarkupHandler::OnLButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot,
                                               uint32_t /*flags*/, const POINT& /*point*/) {
  CReader_MarkupAnnot* markup = AsMarkup(annot);
  if (!markup) return 1;
  CReader_MarkupAnnot* target = HeadOrSelf(markup);
  if (target != markup)
    if (CReader_Page* page = target->GetOwnerPage()) page->SetFocusAnnot(target);
  CReader_MarkupPopup* popup = target->GetPopup(false);
  if (!popup) {
    popup = target->GetPopup(true);
    if (!popup) return 1;
    popup->UpdateWnd(nullptr);
  }
  if (popup->GetWndValue(nullptr)) {
    popup->SetOpen(false);
    popup->ShowWnd(false, nullptr);
    popup->ShowWndConnector(false, nullptr);
    return 1;
  }
  popup->SetWndAnchor(target->GetAnchorPoint(), nullptr);
  popup->SetOpen(true);
  popup->ShowWnd(true, nullptr);
  popup->ShowWndConnector(false, nullptr);
  popup->ShowWndConnector(true, page_view);
  if (CReader_PopupWndController* window = popup->GetWnd(page_view))
    popup->FocusWndItem(window->GetOwnItem(), page_view);
  return 1;
}

void CReader_MarkupHandler::OnSelected(CReader_Annot* annot) { markup_handler::Repaint(annot); }

void CReader_MarkupHandler::OnDeselected(CReader_Annot* annot) { markup_handler::Repaint(annot); }

int32_t CReader_MarkupHandler::OnSetFocus(CReader_Annot* annot) {
  if (CReader_MarkupAnnot* markup = AsMarkup(annot))
    if (CReader_MarkupPopup* popup = markup->GetPopup(false); popup && popup->GetWndValue(nullptr))
      popup->RaiseWnd(nullptr);
  markup_handler::Repaint(annot);
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_)) panel->SelectAnnot(annot);
  return 1;
}

int32_t CReader_MarkupHandler::OnKillFocus(CReader_Annot* annot) {
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_))
    panel->SelectAnnot(static_cast<CReader_Annot*>(nullptr));
  markup_handler::Repaint(annot);
  return 1;
}

void CReader_MarkupHandler::OnPageVisible(CReader_PageView* page_view, CReader_Annot* annot) {
  CReader_MarkupAnnot* markup = AsMarkup(annot);
  if (!markup || markup->GetSubtype() == "Popup" || markup->IsReply()) return;
  CReader_MarkupPopup* popup = markup->GetPopup(false);
  if (!popup) return;
  IReader_CommentsHost* host = Reader_GetCommentsHost(app_);
  if (host && page_view && host->IsViewHidingPopups(page_view->GetDocView())) {
    popup->ShowWnd(false, nullptr);
    return;
  }
  CReader_Tool* tool = app_ ? app_->GetCurrentTool() : nullptr;
  const CKL_ByteString tool_name = tool ? tool->GetName() : CKL_ByteString();
  if (tool_name == "Magnifier Tool" || tool_name == "Loupe Tool") {
    popup->ShowWnd(false, nullptr);
    return;
  }
  // Without the comments module nothing decides the visibility: the
  // windows stay as they are.
  CReader_CommentServices* services = Reader_GetMarkupAnnotModule(app_);
  if (!services) return;
  const bool show = services->IsCommentShown(markup);
  if (show && popup->GetOpen()) {
    popup->FillWnd(page_view);
    popup->ShowWnd(true, nullptr);
  } else if (!show) {
    popup->ShowWnd(false, nullptr);
  }
}

void CReader_MarkupHandler::OnPageHidden(CReader_PageView* page_view, CReader_Annot* annot) {
  CReader_MarkupAnnot* markup = AsMarkup(annot);
  if (!markup || markup->IsReply()) return;
  CReader_MarkupPopup* popup = markup->GetPopup(false);
  if (!popup || !popup->GetWndRecord(page_view)) return;
  CReader_PopupWndController* window = popup->GetWnd(page_view);
  if (!window) return;
  window->FocusItem(nullptr);
  if (window->IsVisible()) popup->ShowWnd(false, page_view);
}

int32_t CReader_MarkupHandler::OnMoving(CReader_PageView* page_view, CReader_Annot* annot,
                                        const KL_RECT& /*previous*/, const KL_RECT& /*next*/,
                                        int32_t first) {
  if (first) {
    if (CReader_MarkupAnnot* markup = AsMarkup(annot))
      if (CReader_MarkupPopup* popup = markup->GetPopup(false))
        popup->ShowWndConnector(false, page_view);
    EndHover();
  }
  return 0;
}

void CReader_MarkupHandler::OnResizing(CReader_PageView* page_view, CReader_Annot* annot,
                                       int32_t /*mode*/, const POINT& /*down*/,
                                       const POINT& /*previous*/, const POINT& /*point*/,
                                       int32_t first) {
  OnMoving(page_view, annot, KL_RECT{}, KL_RECT{}, first);
}

void CReader_MarkupHandler::OnMoved(CReader_PageView* page_view, CReader_Annot* annot,
                                    const KL_RECT& old_rect, const KL_RECT& new_rect) {
  CReader_MarkupAnnot* markup = AsMarkup(annot);
  if (!page_view || !markup) return;
  // The framework drags the view box, which reaches 5 pixels beyond
  // "Rect": the drag's offset, in page space, moves "Rect" itself, so a
  // move never changes the size through pixel rounding.
  float old_x = 0, old_y = 0, new_x = 0, new_y = 0;
  page_view->DeviceToPage(old_rect.left, old_rect.top, &old_x, &old_y);
  page_view->DeviceToPage(new_rect.left, new_rect.top, &new_x, &new_y);
  CKL_FloatRect next = markup->GetRect();
  next.Normalize();
  next.left += new_x - old_x;
  next.right += new_x - old_x;
  next.bottom += new_y - old_y;
  next.top += new_y - old_y;
  MoveResizeTo(page_view, markup, next);
}

void CReader_MarkupHandler::MoveResize(CReader_PageView* page_view, CReader_Annot* annot,
                                       const KL_RECT& rect) {
  CReader_MarkupAnnot* markup = AsMarkup(annot);
  if (!markup || !page_view) return;
  CKL_FloatRect next(0, 0, 0, 0);
  page_view->DeviceRectToPage(rect.left, rect.top, rect.right, rect.bottom, &next);
  next.Normalize();
  MoveResizeTo(page_view, markup, next);
}

void CReader_MarkupHandler::MoveResizeTo(CReader_PageView* page_view, CReader_MarkupAnnot* markup,
                                         const CKL_FloatRect& next) {
  const KL_RECT old_box = GetViewBBox(page_view, markup);
  CKL_FloatRect old = markup->GetRect();
  old.Normalize();
  markup->SetRect(next);
  markup->SetModifiedDate(CKL_DateTime());
  markup->TransformCallout(Reader_MarkupPageMatrix(0, 0, old, next), old, next);
  if (markup_handler::SizeChanged(old, next)) markup->ResetAppearance();
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_)) panel->UpdateAnnot(markup, 1);
  CReader_Document* document = markup_handler::DocumentOf(markup);
  if (document) document->SetChangeMark();
  if (CReader_MarkupPopup* popup = markup->GetPopup(true)) {
    popup->SetWndAnchor(markup->GetAnchorPoint(), nullptr);
    const bool focus = document && document->GetFocusAnnot() == markup;
    const bool member = markup->IsGroupMember() && HeadOrSelf(markup) != markup;
    if (!member && (markup->IsGroupHead() || focus)) {
      if (popup->GetWndValue(nullptr)) popup->ShowWndConnector(true, page_view);
    } else {
      popup->ShowWndConnector(false, nullptr);
    }
  }
  markup_handler::InvalidateGrown(page_view, old_box, 1);
  markup_handler::InvalidateGrown(page_view, GetViewBBox(page_view, markup), 1);
  // The other views of the document show the annotation too.
  if (document) document->RepaintViews(page_view->GetDocView());
  if (CReader_CommentServices* services = Reader_GetMarkupAnnotModule(app_))
    services->RefreshPropertyBox();
}

void CReader_MarkupHandler::MoveAnnotToPage(CReader_PageView* source, CReader_PageView* target,
                                            CReader_Annot* annot, const KL_RECT& old_rect,
                                            const KL_RECT& new_rect) {
  CReader_MarkupAnnot* markup = AsMarkup(annot);
  CReader_Page* from = source ? source->GetPage() : nullptr;
  CReader_Page* to = target ? target->GetPage() : nullptr;
  if (!markup || !from || !to || from == to) return;
  CReader_MarkupPopup* part = markup->GetPopupPart();
  CPDF_Dictionary* popup_dict = part ? part->GetPopupDict() : nullptr;
  const bool popup_moves = part && Reader_PopupMovesWith(markup->GetAnnotDict(), popup_dict, from);
  // A page that does not take the annotation leaves it and its popup as
  // they were.
  if (!from->MoveAnnotToPage(to, markup)) return;
  if (part) {
    // A popup that stays keeps its page; only the part goes.
    if (!popup_moves) part->ForgetPopupDict();
    markup->DestroyPopup();
  }
  markup->MoveToPage(from, to);

  const int32_t a = markup_handler::PageRotation(from);
  const int32_t b = markup_handler::PageRotation(to);
  int32_t r = 0;
  if (!markup->GetRotate(r)) r = 0;
  int32_t turned = (r + b - a) % 360;
  if (turned < 0) turned += 360;
  markup->SetRotate(turned);

  CKL_FloatRect old = markup->GetRect();
  old.Normalize();
  // The dragged rectangle is the view box, 5 pixels beyond "Rect".
  CKL_FloatRect next(0, 0, 0, 0);
  target->DeviceRectToPage(new_rect.left + markup_handler::kViewBoxMargin,
                           new_rect.top + markup_handler::kViewBoxMargin,
                           new_rect.right - markup_handler::kViewBoxMargin,
                           new_rect.bottom - markup_handler::kViewBoxMargin, &next);
  next.Normalize();
  markup->SetRect(next);
  markup->TransformCallout(Reader_MarkupPageMatrix(a, b, old, next), old, next);
  markup->SetModifiedDate(CKL_DateTime());
  markup->ResetAppearance();

  if (popup_dict && !popup_moves) {
    // The comment keeps naming the popup it does not take along, as the
    // file had it.
    if (CReader_MarkupPopup* popup = markup->CreatePopupPart(popup_dict)) {
      popup->UpdateWnd(nullptr);
      popup->SetWndAnchor(markup->GetAnchorPoint(), nullptr);
    }
  } else if (popup_dict) {
    // The popup annotation left the source page with DestroyPopup; it
    // comes back on the target page with its dictionary, so "Open" and the
    // texts survive the move.
    if (!to->FindAnnotByDict(popup_dict) && !from->FindAnnotByDict(popup_dict))
      Reader_AddMovedPopup(to, popup_dict);
    else if (from->FindAnnotByDict(popup_dict))
      if (CReader_Annot* popup_annot = from->FindAnnotByDict(popup_dict))
        from->MoveAnnotToPage(to, popup_annot);
    // Added back rather than moved, the popup still names the page it left.
    CPDF_Dictionary* to_dict = to->GetPageDict();
    CPDF_Document* core = to->GetDocument() ? to->GetDocument()->GetPDFDocument() : nullptr;
    if (core && to_dict && to_dict->GetObjNum())
      popup_dict->PutReference("P", core->GetObjectTable(), to_dict->GetObjNum());
    if (CReader_MarkupPopup* popup = markup->CreatePopupPart(popup_dict)) {
      popup->RefreshWndDate(nullptr);
      popup->UpdateWnd(nullptr);
      popup->SetWndAnchor(markup->GetAnchorPoint(), nullptr);
      popup->PlaceDefault();
      popup->SetWndRect(popup->GetRect(), nullptr);
      if (popup->GetOpen()) popup->ShowWnd(true, nullptr);
      // The reply items were placed for the popup on the source page.
      if (IReader_CommentsHost* host = Reader_GetCommentsHost(app_))
        host->ReplaceReplyItems(markup);
    }
  }

  KL_RECT grown = old_rect;
  grown.left -= markup_handler::kViewBoxMargin;
  grown.top -= markup_handler::kViewBoxMargin;
  grown.right += markup_handler::kViewBoxMargin;
  grown.bottom += markup_handler::kViewBoxMargin;
  CKL_FloatRect old_area(0, 0, 0, 0);
  source->DeviceRectToPage(grown.left, grown.top, grown.right, grown.bottom, &old_area);
  old_area.Normalize();
  from->InvalidateRects(nullptr, {old_area});
  markup_handler::Repaint(markup);
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_)) panel->UpdateAnnot(markup, 1);
  if (CReader_CommentServices* services = Reader_GetMarkupAnnotModule(app_))
    services->RefreshPropertyBox();
  if (CReader_Document* document = to->GetDocument()) document->SetChangeMark();
}

void CReader_MarkupHandler::SetAnnotRect(CReader_PageView* /*page_view*/, CReader_Annot* annot,
                                         const CKL_FloatRect& rect, int32_t /*code*/) {
  CReader_MarkupAnnot* markup = AsMarkup(annot);
  if (!markup) return;
  CKL_FloatRect old = markup->GetRect();
  old.Normalize();
  CKL_DateTime old_date;
  markup->GetModifiedDate(old_date);
  markup->SetRect(rect);
  if (markup_handler::SizeChanged(old, rect)) markup->ResetAppearance();
  const CKL_DateTime new_date;
  markup->SetModifiedDate(new_date);
  if (CReader_MarkupPopup* popup = markup->GetPopup(true); popup && popup->GetWndValue(nullptr)) {
    popup->ShowWndConnector(false, nullptr);
    popup->RefreshWndDate(nullptr);
    popup->SetWndAnchor(markup->GetAnchorPoint(), nullptr);
  }
  CReader_Document* document = markup_handler::DocumentOf(markup);
  if (document) document->SetChangeMark();
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_)) panel->UpdateAnnot(markup, 1);
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  IReader_CommentsHost* host = Reader_GetCommentsHost(app_);
  if (undo && host && document) {
    // The change is already made: the item is recorded, not performed.
    if (CReader_UndoItem* item = host->MakeRectChangeUndo(markup, old, rect, old_date, new_date))
      undo->AddItem(document, item, 0);
  }
  if (CReader_Page* page = markup->GetOwnerPage()) {
    markup_handler::Repaint(markup);
    page->InvalidateRects(nullptr, {markup_handler::Grown(old, 5.0f)});
  }
}

void CReader_MarkupHandler::DeleteAnnot(CReader_Annot* annot) {
  CReader_MarkupAnnot* markup = AsMarkup(annot);
  CReader_Page* page = markup ? markup->GetOwnerPage() : nullptr;
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  if (!document) return;
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  IReader_CommentsHost* host = Reader_GetCommentsHost(app_);
  std::vector<CReader_MarkupAnnot*> doomed;
  if (markup->IsGroupHead()) {
    std::vector<CReader_MarkupAnnot*> members;
    for (int32_t i = 1; i <= markup->CountGroupMembers(); ++i)
      if (CReader_MarkupAnnot* member = markup->GetGroupMember(i)) members.push_back(member);
    doomed = members;
    if (undo && host)
      if (CReader_UndoItem* item = host->MakeGroupDeleteUndo(markup, members, kCommentUndoDelete)) {
        // Performed first: a history that is replaying releases what it is
        // handed.
        item->Redo();
        undo->AddItem(document, item, 0);
      }
  }
  doomed.push_back(markup);
  // Rectangles are taken before the items remove the annotations. An item
  // that takes its annotation off the page repaints the same box itself, so
  // only the boxes of what is still on the page afterwards are sent here:
  // each box sent costs the window a merge into its update region.
  std::vector<std::pair<const CPDF_Dictionary*, CKL_FloatRect>> boxes;
  for (CReader_MarkupAnnot* each : doomed)
    boxes.emplace_back(each->GetAnnotDict(), markup_handler::Grown(each->GetRect(), 5.0f));
  for (CReader_MarkupAnnot* each : doomed) {
    if (!undo || !host) continue;
    if (CReader_UndoItem* item = host->MakeCreateDeleteUndo(each, kCommentUndoDelete)) {
      item->Redo();
      undo->AddItem(document, item, 0);
    }
  }
  std::vector<CKL_FloatRect> area;
  for (const auto& [dict, box] : boxes)
    if (!dict || page->FindAnnotByDict(dict)) area.push_back(box);
  if (!area.empty()) page->InvalidateRects(nullptr, area);
  document->SetChangeMark();
}

int32_t CReader_MarkupHandler::CanEdit(IReader_Document* document, const CKL_ByteString& /*kind*/) {
  return document && (document->CheckPermission(kMarkupModifyPermission) & kMarkupModifyPermission)
             ? 1
             : 0;
}

CReader_Annot* CReader_MarkupHandler::GetEventTarget(CReader_Annot* annot) {
  CReader_MarkupAnnot* markup = AsMarkup(annot);
  if (!markup) return annot;
  CPDF_Dictionary* dict = markup->GetAnnotDict();
  if (!dict || dict->GetString("RT") != "Group") return annot;
  CPDF_Dictionary* target = dict->GetDict("IRT");
  CReader_Page* page = markup->GetOwnerPage();
  CReader_Annot* head = target && page ? page->FindAnnotByDict(target) : nullptr;
  return head ? head : annot;
}

CKL_XMLElement* CReader_MarkupHandler::CopyToXML(CReader_Annot* annot) {
  CReader_MarkupAnnot* markup = AsMarkup(annot);
  CReader_Document* document = markup_handler::DocumentOf(markup);
  if (!markup || !document) return nullptr;
  CPDF_Document* pdf = document->GetPDFDocument();
  CReader_MarkupSerializer serializer(pdf, markup->GetSubtype());
  auto element = std::make_unique<CKL_XMLElement>();
  if (!CReader_AnnotSerializer::ExportAnnot(markup, &serializer, element.get())) return nullptr;
  // Copying makes the popup part when missing, so the paste can place one.
  CReader_MarkupPopup* popup = markup->GetPopup(true);
  if (!popup) return element.release();
  if (CReader_Annot* popup_annot = popup->GetPopupAnnot()) {
    CReader_PopupSerializer popup_serializer(pdf);
    auto child = std::make_unique<CKL_XMLElement>();
    if (CReader_AnnotSerializer::ExportAnnot(popup_annot, &popup_serializer, child.get()))
      element->AddChildElement(child.release());
  }
  if (CKL_XMLElement* replies = CopyRepliesToXML(markup)) element->AddChildElement(replies);
  return element.release();
}

CKL_XMLElement* CReader_MarkupHandler::CopyRepliesToXML(CReader_MarkupAnnot* annot) {
  return CopyRepliesToXML(annot, 1);
}

CKL_XMLElement* CReader_MarkupHandler::CopyRepliesToXML(CReader_MarkupAnnot* annot, int32_t depth) {
  // Each level nests two elements, the container and the reply: replies
  // deeper than this would make the clipboard's XML deeper than its reader
  // takes, and nothing of the copy would paste.
  constexpr int32_t kMaxCopiedReplyDepth = 100;
  if (!annot || annot->CountReplies() <= 0 || depth > kMaxCopiedReplyDepth) return nullptr;
  CReader_Document* document = markup_handler::DocumentOf(annot);
  CReader_ReplySerializer serializer(document ? document->GetPDFDocument() : nullptr);
  auto container = std::make_unique<CKL_XMLElement>("", "Reply");
  // The relation lists never hold a cycle, so the nesting ends.
  for (int32_t i = 1; i <= annot->CountReplies(); ++i) {
    CReader_MarkupAnnot* reply = annot->GetReply(i);
    if (!reply) continue;
    auto child = std::make_unique<CKL_XMLElement>();
    if (!CReader_AnnotSerializer::ExportAnnot(reply, &serializer, child.get())) continue;
    if (CKL_XMLElement* nested = CopyRepliesToXML(reply, depth + 1)) child->AddChildElement(nested);
    container->AddChildElement(child.release());
  }
  return container.release();
}

CReader_Annot* CReader_MarkupHandler::PasteFromXML(CKL_XMLElement* element, CReader_Page* page,
                                                   const CKL_FloatRect& rect) {
  if (!element || !page) return nullptr;
  CReader_Document* document = page->GetDocument();
  const CKL_ByteString subtype = CReader_AnnotSerializer::GetSubtype(element);
  const CKL_ByteString intent = CReader_AnnotSerializer::GetTypeName(element);
  if (subtype.IsEmpty()) return nullptr;
  CReader_Annot* annot = page->CreateAnnot(subtype, rect);
  CReader_MarkupAnnot* markup = AsMarkup(annot);
  if (!markup) return annot;
  if (CPDF_Dictionary* dict = markup->GetAnnotDict()) {
    dict->PutName("Type", "Annot");
    if (!intent.IsEmpty()) dict->PutName("IT", intent);
  }
  CPDF_Document* pdf = document ? document->GetPDFDocument() : nullptr;
  CReader_AnnotSerializer plain(pdf);
  if (!CReader_AnnotSerializer::ImportAnnot(element, &plain, markup)) return markup;
  AdjustPasted(markup, rect);
  IReader_CommentsHost* host = Reader_GetCommentsHost(app_);
  if (host) host->RegisterNewAnnot(markup);

  if (CKL_XMLElement* popup_element = element->GetElement("", "Popup", 0)) {
    CReader_MarkupPopup* popup = markup->GetPopup(true);
    CReader_Annot* popup_annot = popup ? popup->GetPopupAnnot() : nullptr;
    CReader_PopupSerializer popup_serializer(pdf);
    if (popup_annot &&
        CReader_AnnotSerializer::ImportAnnot(popup_element, &popup_serializer, popup_annot)) {
      CKL_FloatRect old = markup->GetRect();
      old.Normalize();
      markup->SetRect(rect);
      markup->TransformCallout(Reader_MarkupPageMatrix(0, 0, old, rect), old, rect);
      popup->UpdateWnd(nullptr);
      popup->SetWndAnchor(markup->GetAnchorPoint(), nullptr);
      popup->PlaceDefault();
      popup->SetWndRect(popup->GetRect(), nullptr);
      popup->RefreshWndDate(nullptr);
      popup->RepaintVisibleWnd(nullptr);
      if (popup->GetOpen()) popup->ShowWnd(true, nullptr);
    }
  }
  CKL_DateTime created;
  markup->GetModifiedDate(created);  // the current time when "M" is absent
  markup->SetCreationDate(created);
  if (document) document->SetFocusAnnot(markup);
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_)) {
    panel->AddAnnot(markup, 1, 1);
    panel->SelectAnnot(markup);
  }
  if (CKL_XMLElement* replies = element->GetElement("", "Reply", 0))
    PasteRepliesFromXML(replies, markup);
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  if (undo && host && document)
    if (CReader_UndoItem* item = host->MakeCreateDeleteUndo(markup, kCommentUndoCreate))
      undo->AddItem(document, item, 0);
  markup->SetRect(rect);
  markup_handler::Repaint(markup);
  markup->ResetAppearance();
  markup_handler::Repaint(markup);
  if (document) document->SetChangeMark();
  return markup;
}

void CReader_MarkupHandler::PasteRepliesFromXML(CKL_XMLElement* element,
                                                CReader_MarkupAnnot* annot) {
  if (!element || !annot) return;
  CReader_Document* document = markup_handler::DocumentOf(annot);
  CReader_ReplySerializer serializer(document ? document->GetPDFDocument() : nullptr);
  // The parsed tree is at most the XML parser's depth cap deep, which
  // bounds the recursion.
  for (KL_INT32 i = 0; i < element->CountChildren(); ++i) {
    CKL_XMLElement* child = element->GetElement(i);
    if (!child) continue;
    CReader_MarkupAnnot* reply = annot->CreateReply();
    if (!reply) continue;
    if (!CReader_AnnotSerializer::ImportAnnot(child, &serializer, reply)) continue;
    if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_)) panel->AddAnnot(reply, 1, 0);
    if (CKL_XMLElement* nested = child->GetElement("", "Reply", 0))
      PasteRepliesFromXML(nested, reply);
  }
  CReader_MarkupPopup* popup = annot->GetPopup(false);
  if (!popup) return;
  annot->RebuildRelations();
  if (CReader_Page* page = annot->GetOwnerPage())
    for (int32_t i = 0; i < page->CountPageViews(); ++i)
      popup->RebuildReplyItems(page->GetPageView(i));
}
