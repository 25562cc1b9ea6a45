// The router's mouse operations: selection by click, Ctrl and Shift, the
// document's mouse capture and the undo lock while a button is held, and
// the move and resize drags with their outline.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "annot/annots/creader_annotcapture.h"
#include "annot/annots/creader_annothandler.h"
#include "annot/annots/creader_annothandlermgr.h"
#include "annot/annots/reader_annotedit.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "platform/win/win.h"

namespace annotmouse {

// Cursors of the handler manager's table.
constexpr int32_t kCursorCopy = 9;
constexpr int32_t kCursorMove = 10;
constexpr int32_t kCursorNoDrop = 11;
// Undo caption of a move of several annotations.
constexpr uint32_t kTextMove = 20058;
// The "Locked" bit of "F".
// Pixels around a moved rectangle that are repainted with it.
constexpr LONG kMoveRepaintMargin = 3;

bool KeyDown(int vk) { return GetKeyState(vk) < 0; }

bool SamePoint(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

KL_RECT Shifted(const KL_RECT& rect, const POINT& by) {
  return KL_RECT{rect.left + by.x, rect.top + by.y, rect.right + by.x, rect.bottom + by.y};
}

// Slides the span [low, high] along its axis until it starts at
// page_low or ends at page_high, whichever side it crossed; a span
// inside stays. The span is no longer than the page's.
void SlideInside(KL_INT32& low, KL_INT32& high, KL_INT32 page_low, KL_INT32 page_high) {
  if (low < page_low) {
    high += page_low - low;
    low = page_low;
  } else if (high > page_high) {
    low -= high - page_high;
    high = page_high;
  }
}

KL_RECT Union(const KL_RECT& a, const KL_RECT& b) {
  return KL_RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom)};
}

// Sets or clears a style bit of the page view's window.
void SetClipChildren(CReader_PageView* page_view, bool on) {
  HWND hwnd = page_view ? page_view->GetWindowHandle() : nullptr;
  if (!hwnd) return;
  LONG style = GetWindowLong(hwnd, GWL_STYLE);
  style = on ? (style | WS_CLIPCHILDREN) : (style & ~static_cast<LONG>(WS_CLIPCHILDREN));
  SetWindowLong(hwnd, GWL_STYLE, style);
}

void SetUndoEnabled(IReader_App* app, bool enabled) {
  if (CReader_UndoManager* undo = Reader_GetUndoManager(app)) undo->SetEnabled(enabled ? 1 : 0);
}

}  // namespace annotmouse

CKL_WideString CReader_AnnotCapture::LoadText(uint32_t id) {
  return app_ && pack_ ? app_->LoadStringFrom(pack_, id) : CKL_WideString();
}

void CReader_AnnotCapture::SetDragCursor(int32_t index) {
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_);
  if (HCURSOR cursor = manager ? manager->GetCursor(index) : nullptr) ::SetCursor(cursor);
}

int32_t CReader_AnnotCapture::OnLButtonDown(CReader_PageView* page_view, CReader_Annot* annot,
                                            uint32_t flags, const POINT& point) {
  if (key_held_) return 1;
  if (!page_view) return 0;
  CReader_AnnotHandler* handler = GetEventHandler(annot);
  if (!handler || !handler->OnLButtonDown(page_view, annot, flags, point)) return 0;
  IReader_Document* document = annotedit::DocumentOf(annot);
  if (!document) return 0;
  DeselectOnOtherPages(document, annot->GetOwnerPage());
  if (handler->IsSelectable(annot->GetToolName())) {
    FocusAnnot(annot);
    was_selected_ = annot->IsSelected() ? 1 : 0;
    if (!annotmouse::KeyDown(VK_CONTROL)) {
      if (annotmouse::KeyDown(VK_SHIFT)) {
        if (!annot->IsSelected()) SelectAnnot(document, annot);
        ExtendSelection(page_view);
      } else if (!annot->IsSelected()) {
        DeselectOthers(document, annot);
        SelectAnnot(document, annot);
      }
    }
    down_point_ = point;
    drag_offset_ = POINT{0, 0};
    last_drag_point_ = POINT{0, 0};
    down_page_view_ = page_view;
  }
  left_down_ = 1;
  annotedit::TakeCapture(app_, document, annot);
  return 1;
}

int32_t CReader_AnnotCapture::OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot,
                                          uint32_t flags, const POINT& point) {
  if (key_held_) return 1;
  CReader_AnnotHandler* handler = GetEventHandler(annot);
  if (!handler) return 0;
  IReader_Document* document = annotedit::DocumentOf(annot);
  if (left_down_ && down_page_view_ && document && !annotmouse::SamePoint(point, down_point_) &&
      handler->IsSelectable(annot->GetToolName())) {
    for (CReader_Annot* selected : Selection(document)) {
      CReader_AnnotHandler* owner = GetHandler(selected);
      if ((owner && !owner->CanEdit(document, selected->GetToolName())) ||
          annotedit::IsLocked(selected)) {
        SetDragCursor(annotmouse::kCursorNoDrop);
        return 1;
      }
    }
    if (dragging_) {
      if (drag_mode_ == 1) {
        MoveStep(annot, point, 0);
      } else {
        ClearDragOutline();
        handler->OnResizing(down_page_view_, annot, drag_mode_, down_point_, last_drag_point_,
                            point, 0);
        last_drag_point_ = point;
      }
      return 1;
    }
    drag_mode_ = handler->HitTestHandle(down_page_view_, annot, down_point_);
    if (drag_mode_ != 0 && drag_mode_ != 1) {
      ClearDragOutline();
      handler->OnResizing(down_page_view_, annot, drag_mode_, down_point_, last_drag_point_, point,
                          1);
      last_drag_point_ = point;
      SelectAnnot(document, annot);
      annotmouse::SetClipChildren(down_page_view_, false);
      dragging_ = 1;
      return 1;
    }
    if (drag_mode_ == 1) {
      bool movable = true;
      for (CReader_Annot* selected : Selection(document)) {
        CReader_AnnotHandler* owner = GetHandler(selected);
        if (!owner || !owner->CanMove(selected->GetToolName())) movable = false;
      }
      if (movable) {
        MoveStep(annot, point, 1);
        SelectAnnot(document, annot);
        annotmouse::SetClipChildren(down_page_view_, true);
        dragging_ = 1;
        return 1;
      }
    }
    SetDragCursor(annotmouse::kCursorNoDrop);
    return 1;
  }
  return page_view ? handler->OnMouseMove(page_view, annot, flags, point) : 0;
}

int32_t CReader_AnnotCapture::OnLButtonUp(CReader_PageView* page_view, CReader_Annot* annot,
                                          uint32_t flags, const POINT& point) {
  if (key_held_) return 1;
  CReader_AnnotHandler* handler = GetEventHandler(annot);
  IReader_Document* document = annotedit::DocumentOf(annot);
  if (!handler) {
    // The annotation lost its handler while the button was held: the press
    // still ends, or the capture and the undo lock would stay forever.
    if (left_down_) EndPressWithoutHandler(document);
    return 0;
  }
  if (document) document->ReleaseCapture();
  annotmouse::SetUndoEnabled(app_, true);
  if (handler->IsSelectable(annot->GetToolName()) && left_down_ && document) {
    if (dragging_) {
      annotmouse::SetClipChildren(down_page_view_, false);
      if (!down_page_view_) {
        // Its page view closed during the drag: nothing is left to drop on.
        ClearDragOutline();
      } else if (drag_mode_ == 1) {
        EndMove(annot, point, annotmouse::KeyDown(VK_CONTROL) ? 1 : 0);
      } else {
        ClearDragOutline();
        if (annotmouse::SamePoint(point, down_point_))
          handler->OnResizeCancel(down_page_view_, annot, drag_mode_, down_point_, point);
        else
          handler->OnResized(down_page_view_, annot, drag_mode_, down_point_, point);
      }
      dragging_ = 0;
    } else if (annotmouse::SamePoint(point, down_point_)) {
      if (annotmouse::KeyDown(VK_CONTROL)) {
        if (was_selected_)
          DeselectAnnot(document, annot);
        else
          SelectAnnot(document, annot);
      } else if (annotmouse::KeyDown(VK_SHIFT)) {
        if (!was_selected_) SelectAnnot(document, annot);
        if (page_view) ExtendSelection(page_view);
      } else if (!was_selected_) {
        DeselectOthers(document, annot);
        SelectAnnot(document, annot);
      }
    }
  }
  left_down_ = 0;
  return handler->OnLButtonUp(page_view, annot, flags, point);
}

int32_t CReader_AnnotCapture::OnRButtonDown(CReader_PageView* page_view, CReader_Annot* annot,
                                            uint32_t flags, const POINT& point) {
  if (key_held_ || dragging_) return 1;
  CReader_AnnotHandler* handler = GetEventHandler(annot);
  if (!handler) return 0;
  if (!handler->OnRButtonDown(page_view, annot, flags, point)) return 1;
  IReader_Document* document = annotedit::DocumentOf(annot);
  if (!document) return 1;
  FocusAnnot(annot);
  DeselectOnOtherPages(document, annot->GetOwnerPage());
  if (!handler->IsSelectable(annot->GetToolName())) {
    DeselectOnPage(document, annot->GetOwnerPage());
  } else if (annotmouse::KeyDown(VK_CONTROL)) {
    if (!annot->IsSelected()) SelectAnnot(document, annot);
  } else if (annotmouse::KeyDown(VK_SHIFT)) {
    if (!annot->IsSelected()) SelectAnnot(document, annot);
    if (page_view) ExtendSelection(page_view);
  } else if (!annot->IsSelected()) {
    DeselectOthers(document, annot);
    SelectAnnot(document, annot);
  }
  right_down_ = 1;
  annotedit::TakeCapture(app_, document, annot);
  return 1;
}

int32_t CReader_AnnotCapture::OnRButtonUp(CReader_PageView* page_view, CReader_Annot* annot,
                                          uint32_t flags, const POINT& point) {
  if (key_held_ || dragging_) return 1;
  CReader_AnnotHandler* handler = GetEventHandler(annot);
  if (!handler) {
    if (right_down_) EndPressWithoutHandler(annotedit::DocumentOf(annot));
    return 0;
  }
  if (IReader_Document* document = annotedit::DocumentOf(annot)) document->ReleaseCapture();
  annotmouse::SetUndoEnabled(app_, true);
  if (!handler->IsSelectable(annot->GetToolName()) || !page_view ||
      !ShowContextMenu(page_view, point))
    handler->OnRButtonUp(page_view, annot, flags, point);
  right_down_ = 0;
  return 1;
}

int32_t CReader_AnnotCapture::OnLButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot,
                                              uint32_t flags, const POINT& point) {
  if (key_held_) return 1;
  CReader_AnnotHandler* handler = GetEventHandler(annot);
  return handler ? handler->OnLButtonDblClk(page_view, annot, flags, point) : 0;
}

int32_t CReader_AnnotCapture::OnMouseWheel(CReader_PageView* page_view, CReader_Annot* annot,
                                           uint32_t flags, int32_t delta, const POINT& point) {
  if (left_down_ || right_down_) return 1;
  CReader_AnnotHandler* handler = GetEventHandler(annot);
  return handler ? handler->OnMouseWheel(page_view, annot, flags, delta, point) : 0;
}

int32_t CReader_AnnotCapture::OnRButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot,
                                              uint32_t flags, const POINT& point) {
  if (key_held_ || dragging_) return 1;
  CReader_AnnotHandler* handler = GetEventHandler(annot);
  return handler ? handler->OnRButtonDblClk(page_view, annot, flags, point) : 0;
}

void CReader_AnnotCapture::EndPressWithoutHandler(IReader_Document* document) {
  if (document) document->ReleaseCapture();
  annotmouse::SetUndoEnabled(app_, true);
  if (dragging_) annotmouse::SetClipChildren(down_page_view_, false);
  ClearDragOutline();
  left_down_ = right_down_ = dragging_ = 0;
}

void CReader_AnnotCapture::FinishPendingOperations() {
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  CReader_DocView* view = document ? document->GetCurrentView() : nullptr;
  if (!view) return;
  CKL_ByteString name;
  if (document->GetCaptureName(name) == CKL_ByteString("BaseAnnotCapture")) {
    CReader_PageView* page_view = down_page_view_ ? down_page_view_ : view->GetCurrentPageView();
    // Where the pointer was last seen; without a window, where the button
    // went down.
    POINT point = down_point_;
    if (HWND hwnd = page_view ? page_view->GetWindowHandle() : nullptr) {
      const DWORD position = GetMessagePos();
      point = POINT{static_cast<SHORT>(LOWORD(position)), static_cast<SHORT>(HIWORD(position))};
      ::ScreenToClient(hwnd, &point);
    }
    auto* annot = static_cast<CReader_Annot*>(document->GetCaptureData());
    if (left_down_)
      OnLButtonUp(page_view, annot, 0, point);
    else if (right_down_)
      OnRButtonUp(page_view, annot, 0, point);
  }
  // An arrow key still held ends as if it were released.
  if (key_held_) KeyUp(document, document->GetSelectionData(), key_code_, 0);
}

// Move drags.

bool CReader_AnnotCapture::ComputeMove(CReader_Annot* annot, POINT point, bool at_end,
                                       CReader_PageView** target, POINT* offset) {
  IReader_Document* document = annotedit::DocumentOf(annot);
  if (!document || !down_page_view_) return false;
  if (annotmouse::KeyDown(VK_SHIFT)) {
    if (std::abs(point.y - down_point_.y) < std::abs(point.x - down_point_.x))
      point.y = down_point_.y;
    else
      point.x = down_point_.x;
  }
  CReader_DocView* view = down_page_view_->GetDocView();
  CReader_PageView* to = view ? view->GetPageViewAtPoint(point.x, point.y) : nullptr;
  if (!to) to = down_page_view_;

  bool any = false;
  KL_RECT box{0, 0, 0, 0};
  for (CReader_Annot* selected : Selection(document)) {
    const KL_RECT rect = annotedit::ToKL(GetViewBBox(down_page_view_, selected));
    box = any ? annotmouse::Union(box, rect) : rect;
    any = true;
  }
  if (!any) return false;
  const POINT shift{point.x - down_point_.x, point.y - down_point_.y};
  KL_RECT moved = annotmouse::Shifted(box, shift);
  const LONG width = moved.right - moved.left;
  const LONG height = moved.bottom - moved.top;

  KL_RECT page;
  if (to != down_page_view_) {
    to->GetPageRect(&page);
    const LONG page_width = page.right - page.left;
    const LONG page_height = page.bottom - page.top;
    const bool fits = at_end ? (page_width > width && page_height > height)
                             : (page_width >= width && page_height >= height);
    if (!fits) to = down_page_view_;
  }
  to->GetPageRect(&page);
  if (page.right - page.left < width || page.bottom - page.top < height) return false;
  annotmouse::SlideInside(moved.left, moved.right, page.left, page.right);
  annotmouse::SlideInside(moved.top, moved.bottom, page.top, page.bottom);
  *target = to;
  *offset = POINT{(moved.left + moved.right) / 2 - (box.left + box.right) / 2,
                  (moved.top + moved.bottom) / 2 - (box.top + box.bottom) / 2};
  return true;
}

void CReader_AnnotCapture::MoveStep(CReader_Annot* annot, POINT point, int32_t first) {
  CReader_PageView* target = nullptr;
  POINT offset{0, 0};
  if (!ComputeMove(annot, point, false, &target, &offset)) {
    SetDragCursor(annotmouse::kCursorNoDrop);
    return;
  }
  ClearDragOutline();
  HWND hwnd = down_page_view_->GetWindowHandle();
  const std::vector<CReader_Annot*> selection = Selection(annotedit::DocumentOf(annot));
  for (auto it = selection.rbegin(); it != selection.rend(); ++it) {
    CReader_AnnotHandler* handler = GetHandler(*it);
    if (!handler) continue;
    const KL_RECT box = annotedit::ToKL(GetViewBBox(down_page_view_, *it));
    const KL_RECT previous = annotmouse::Shifted(box, drag_offset_);
    const KL_RECT next = annotmouse::Shifted(box, offset);
    if (handler->OnMoving(down_page_view_, *it, previous, next, first) || first) continue;
    SetDragRect(down_page_view_, next);
    if (hwnd) {
      const KL_RECT both = annotmouse::Union(previous, next);
      RECT dirty{both.left - annotmouse::kMoveRepaintMargin,
                 both.top - annotmouse::kMoveRepaintMargin,
                 both.right + annotmouse::kMoveRepaintMargin,
                 both.bottom + annotmouse::kMoveRepaintMargin};
      ::InvalidateRect(hwnd, &dirty, TRUE);
    }
  }
  drag_offset_ = offset;
  SetDragCursor(annotmouse::KeyDown(VK_CONTROL) ? annotmouse::kCursorCopy
                                                : annotmouse::kCursorMove);
}

void CReader_AnnotCapture::EndMove(CReader_Annot* annot, POINT point, int32_t copy) {
  ClearDragOutline();
  CReader_PageView* target = nullptr;
  POINT offset{0, 0};
  IReader_Document* document = annotedit::DocumentOf(annot);
  if (!document || !ComputeMove(annot, point, true, &target, &offset)) return;
  CReader_PageView* origin = down_page_view_;

  if (copy) {
    bool copyable = true;
    KL_RECT moved{0, 0, 0, 0};
    bool any = false;
    for (CReader_Annot* selected : Selection(document)) {
      CReader_AnnotHandler* handler = GetHandler(selected);
      const CKL_ByteString kind = selected->GetToolName();
      if (!handler || !handler->CanEdit(document, kind) || !handler->CanCopy(kind))
        copyable = false;
      const KL_RECT box =
          annotmouse::Shifted(annotedit::ToKL(GetViewBBox(origin, selected)), offset);
      moved = any ? annotmouse::Union(moved, box) : box;
      any = true;
    }
    if (copyable && any) {
      CopySelection(document, document->GetSelectionData());
      if (CanPasteOnPage(document, target->GetPage())) {
        // The corner of the moved union over the page's top left corner,
        // whatever the rotation: the top left of its page-space rectangle.
        CKL_FloatRect page_rect(0, 0, 0, 0);
        target->DeviceRectToPage(moved.left, moved.top, moved.right, moved.bottom, &page_rect);
        PasteAt(target, page_rect.left, page_rect.top);
      }
    }
    for (CReader_Annot* selected : Selection(document)) {
      CReader_AnnotHandler* handler = GetHandler(selected);
      if (!handler) continue;
      CReader_PageView* page_view = selected->GetOwnerPage() == target->GetPage() ? target : origin;
      const KL_RECT box = annotedit::ToKL(GetViewBBox(page_view, selected));
      handler->OnMoveCancel(page_view, selected, box, annotmouse::Shifted(box, offset));
    }
    return;
  }

  const std::vector<CReader_Annot*> selection = Selection(document);
  if (annotmouse::SamePoint(point, down_point_)) {
    for (CReader_Annot* selected : selection) {
      if (CReader_AnnotHandler* handler = GetHandler(selected)) {
        const KL_RECT box = annotedit::ToKL(GetViewBBox(origin, selected));
        handler->OnMoveCancel(origin, selected, box, annotmouse::Shifted(box, offset));
      }
    }
    return;
  }
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  const bool group = undo && selection.size() > 1;
  if (group) undo->BeginGroup(document, LoadText(annotmouse::kTextMove), 0);
  for (auto it = selection.rbegin(); it != selection.rend(); ++it) {
    CReader_AnnotHandler* handler = GetHandler(*it);
    if (!handler) continue;
    const KL_RECT box = annotedit::ToKL(GetViewBBox(origin, *it));
    const KL_RECT moved = annotmouse::Shifted(box, offset);
    if (target == origin)
      handler->OnMoved(origin, *it, box, moved);
    else
      handler->OnMovedToPage(origin, target, *it, box, moved);
  }
  if (group) undo->EndGroup(document);
}
