// The "Annotation" selection's keys: arrows move the selection (with Ctrl
// they resize it) by a distance that grows while the key repeats, shown
// as an outline and applied once at key up; Delete deletes it.
#include <algorithm>
#include <vector>

#include "annot/annots/creader_annotcapture.h"
#include "annot/annots/creader_annothandler.h"
#include "annot/annots/creader_annothandlermgr.h"
#include "annot/annots/creader_baseannot.h"
#include "annot/annots/reader_annotedit.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_input.h"
#include "platform/win/win_window.h"

namespace annotcapturekeys {

using annotedit::RectOf;

// Cursors of the handler manager's table.
constexpr int32_t kCursorCopy = 9;
constexpr int32_t kCursorMove = 10;
constexpr int32_t kCursorNoDrop = 11;
// Pixels around an outline that its invalidation covers.
constexpr KL_INT32 kOutlineMargin = 3;

bool IsArrow(uint32_t key) { return key >= VK_LEFT && key <= VK_DOWN; }
bool Held(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

using annotedit::SelectionOf;

// The selection may be changed by key: handlers for all, each letting its
// kind be edited, none locked.
bool MayChange(CReader_AnnotCapture* router, IReader_Document* document) {
  const std::vector<CReader_Annot*> selected = SelectionOf(document);
  if (selected.empty()) return false;
  for (CReader_Annot* annot : selected) {
    CReader_AnnotHandler* handler = router->GetHandler(annot);
    if (!handler || !handler->CanEdit(document, annot->GetToolName()) || annotedit::IsLocked(annot))
      return false;
  }
  return true;
}

// The page-space offset of a distance in an arrow's direction on screen.
void ArrowOffset(uint32_t key, int32_t rotation, float distance, float* dx, float* dy) {
  // Left on screen, by rotation 0, 90, 180, 270; Up turns it a quarter.
  static constexpr float kLeft[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
  static constexpr float kUp[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  const int32_t turn = rotation / 90;
  const bool horizontal = key == VK_LEFT || key == VK_RIGHT;
  const float sign = key == VK_LEFT || key == VK_UP ? 1.0f : -1.0f;
  const float* unit = horizontal ? kLeft[turn] : kUp[turn];
  *dx = unit[0] * sign * distance;
  *dy = unit[1] * sign * distance;
}

// The page edge a resize moves, the edge it keeps and the sign of the
// size from the kept one, by rotation 0, 90, 180 and 270, for the width
// and the height on screen.
struct MovedEdge {
  float CKL_FloatRect::*moved;
  float CKL_FloatRect::*kept;
  float sign;
};
constexpr MovedEdge kMovedEdges[4][2] = {
    {{&CKL_FloatRect::right, &CKL_FloatRect::left, 1.0f},
     {&CKL_FloatRect::bottom, &CKL_FloatRect::top, -1.0f}},
    {{&CKL_FloatRect::top, &CKL_FloatRect::bottom, 1.0f},
     {&CKL_FloatRect::left, &CKL_FloatRect::right, -1.0f}},
    {{&CKL_FloatRect::left, &CKL_FloatRect::right, -1.0f},
     {&CKL_FloatRect::top, &CKL_FloatRect::bottom, 1.0f}},
    {{&CKL_FloatRect::bottom, &CKL_FloatRect::top, -1.0f},
     {&CKL_FloatRect::right, &CKL_FloatRect::left, 1.0f}},
};

// The rectangle with its on-screen right edge (Left, Right) or bottom edge
// (Up, Down) moved by the distance: Left and Up shrink, never below the
// annotation's smallest size.
CKL_FloatRect KeyResized(CReader_Annot* annot, const CKL_FloatRect& r, uint32_t key,
                         int32_t rotation, float distance) {
  const bool grow = key == VK_RIGHT || key == VK_DOWN;
  const float d = grow ? distance : -distance;
  const bool width_on_screen = key == VK_LEFT || key == VK_RIGHT;
  CKL_FloatRect out = r;
  // Which page extent is the screen's width: x upright, y turned.
  const bool along_x = (rotation == 0 || rotation == 180) == width_on_screen;
  const float min = along_x ? annotedit::MinWidth(annot) : annotedit::MinHeight(annot);
  const float size = std::max((along_x ? annotedit::Width(r) : annotedit::Height(r)) + d, min);
  // The edge shown at the right (width) or at the bottom (height), placed
  // from the edge across from it; any other rotation is taken as 270.
  const int turn = rotation == 0 ? 0 : rotation == 90 ? 1 : rotation == 180 ? 2 : 3;
  const MovedEdge& edge = kMovedEdges[turn][width_on_screen ? 0 : 1];
  out.*edge.moved = out.*edge.kept + edge.sign * size;
  return out;
}

KL_RECT Grown(const KL_RECT& r, KL_INT32 margin) {
  return KL_RECT{r.left - margin, r.top - margin, r.right + margin, r.bottom + margin};
}

void ShowKeyCursor(CReader_AnnotCapture* router, int32_t index, bool keep_no_drop) {
  auto* manager = dynamic_cast<CReader_AnnotHandlerMgr*>(router->GetModule());
  if (!manager) return;
  if (keep_no_drop && GetCursor() && GetCursor() == manager->GetCursor(kCursorNoDrop)) return;
  if (HCURSOR cursor = manager->GetCursor(index)) SetCursor(cursor);
}

void SetClipChildren(CReader_PageView* page_view, bool on) {
  HWND window = page_view ? page_view->GetWindowHandle() : nullptr;
  if (!window) return;
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  SetWindowLongW(window, GWL_STYLE, on ? (style | WS_CLIPCHILDREN) : (style & ~WS_CLIPCHILDREN));
}

}  // namespace annotcapturekeys

using namespace annotcapturekeys;

int32_t CReader_AnnotCapture::KeyDown(IReader_Document* document, void* /*data*/, uint32_t key,
                                      uint32_t flags) {
  if (left_down_ || right_down_) {
    if (key == VK_CONTROL && left_down_ && dragging_ && drag_mode_ == 1)
      ShowKeyCursor(this, kCursorCopy, true);
    return 1;
  }
  if (!document) return 0;
  if (!IsArrow(key) && key != VK_DELETE) return key_held_;
  if (key_held_ && key != key_code_) ArrowKeyUp(document, flags);

  if (key == VK_DELETE) {
    if (!key_held_ && MayChange(this, document) && CanHandleSelection(document))
      DeleteAnnots(document, false);
    return 1;
  }

  CReader_Annot* focus = document->GetFocusAnnot();
  if (!focus || !MayChange(this, document)) return 0;
  CReader_PageView* page_view = annotedit::CurrentPageViewOf(focus);
  if (!page_view) return 0;
  SetClipChildren(page_view, true);
  if (!key_held_) {
    key_code_ = key;
    key_page_view_ = page_view;
    document->SetCapture(CKL_ByteString("BaseAnnotCapture"), focus);
    if (HWND window = page_view->GetWindowHandle()) SetCapture(window);
    if (CReader_UndoManager* undo = Reader_GetUndoManager(app_)) undo->SetEnabled(0);
  }
  const bool ctrl = Held(VK_CONTROL);
  key_shift_ = Held(VK_SHIFT) ? 1 : 0;
  const float grown = key_distance_ + (key_shift_ ? 10.0f : 1.0f);
  bool allowed = true;
  for (CReader_Annot* annot : SelectionOf(document)) {
    CReader_AnnotHandler* handler = GetHandler(annot);
    const CKL_ByteString kind = annot->GetToolName();
    if (!(ctrl ? handler->CanResize(kind) : handler->CanMove(kind))) allowed = false;
  }
  if (allowed && PreviewKeyChange(document, page_view, ctrl, grown)) key_distance_ = grown;
  key_held_ = 1;
  key_resizing_ = ctrl ? 1 : 0;
  return 1;
}

int32_t CReader_AnnotCapture::KeyUp(IReader_Document* document, void* /*data*/, uint32_t key,
                                    uint32_t flags) {
  if (left_down_ || right_down_) {
    if (key == VK_CONTROL && left_down_ && dragging_ && drag_mode_ == 1)
      ShowKeyCursor(this, kCursorMove, true);
    return 1;
  }
  if (key_held_ && (key == key_code_ || key == VK_CONTROL)) return ArrowKeyUp(document, flags);
  return key == VK_DELETE ? 1 : 0;
}

int32_t CReader_AnnotCapture::ArrowKeyUp(IReader_Document* document, uint32_t /*flags*/) {
  if (!document) return 0;
  document->ReleaseCapture();
  CReader_PageView* page_view = key_page_view_;
  if (page_view && page_view->GetWindowHandle() && GetCapture() == page_view->GetWindowHandle())
    ReleaseCapture();
  if (CReader_UndoManager* undo = Reader_GetUndoManager(app_)) undo->SetEnabled(1);
  key_held_ = 0;
  ClearDragOutline();
  const float distance = key_distance_;
  key_distance_ = 0.0f;
  key_page_view_ = nullptr;
  if (!page_view || !MayChange(this, document)) return 1;
  SetClipChildren(page_view, false);
  if (distance <= 0.0f) return 1;

  const std::vector<CReader_Annot*> selected = SelectionOf(document);
  const int32_t rotation = annotedit::Rotation(page_view);
  const bool several = selected.size() > 1;
  if (key_resizing_) {
    BeginOperation(document, kAnnotOperationKeyResize);
    {
      annotedit::UndoGroup group(app_, document, LoadText(annotedit::kTextChange), several);
      for (CReader_Annot* annot : selected) {
        CReader_AnnotHandler* handler = GetHandler(annot);
        const CKL_FloatRect r = KeyResized(annot, RectOf(annot), key_code_, rotation, distance);
        auto* base = dynamic_cast<CReader_BaseAnnot*>(annot);
        if (base && base->QueryFlag())
          handler->SetAnnotRectEx(page_view, annot, r, kAnnotRectSizeBoth);
        else
          handler->SetAnnotRect(page_view, annot, r, kAnnotRectSizeBoth);
      }
    }
    EndOperation();
    return 1;
  }
  float dx = 0, dy = 0;
  ArrowOffset(key_code_, rotation, distance, &dx, &dy);
  const int32_t code = key_shift_ ? kAnnotRectKeyMoveShift : kAnnotRectKeyMove;
  BeginOperation(document, kAnnotOperationKeyMove);
  {
    annotedit::UndoGroup group(app_, document, LoadText(annotedit::kTextMove), several);
    for (CReader_Annot* annot : selected) {
      CReader_AnnotHandler* handler = GetHandler(annot);
      const CKL_FloatRect box = annotedit::PageBox(annot->GetOwnerPage());
      handler->SetAnnotRect(page_view, annot,
                            annotedit::KeepInside(annotedit::Moved(RectOf(annot), dx, dy), box),
                            code);
    }
  }
  EndOperation();
  return 1;
}

bool CReader_AnnotCapture::PreviewKeyChange(IReader_Document* document, CReader_PageView* page_view,
                                            bool resize, float distance) {
  const std::vector<CReader_Annot*> selected = SelectionOf(document);
  const int32_t rotation = annotedit::Rotation(page_view);
  float dx = 0, dy = 0;
  ArrowOffset(key_code_, rotation, distance, &dx, &dy);
  std::vector<CKL_FloatRect> changed;
  CKL_FloatRect united;
  for (CReader_Annot* annot : selected) {
    const CKL_FloatRect r = RectOf(annot);
    changed.push_back(resize ? KeyResized(annot, r, key_code_, rotation, distance)
                             : annotedit::Moved(r, dx, dy));
    if (changed.size() == 1)
      united = changed.back();
    else
      united.Union(changed.back());
  }
  if (changed.empty()) return false;
  // Nothing may leave the page.
  KL_RECT united_device;
  page_view->PageRectToDevice(united, &united_device);
  united_device.Normalize();
  KL_RECT page_rect;
  page_view->GetPageRect(&page_rect);
  if (united_device.left < page_rect.left || united_device.top < page_rect.top ||
      united_device.right > page_rect.right || united_device.bottom > page_rect.bottom)
    return false;

  ClearDragOutline();
  IReader_PageWindow* window = page_view->GetPageWindow();
  for (size_t i = 0; i < selected.size(); ++i) {
    CReader_Annot* annot = selected[i];
    CReader_AnnotHandler* handler = GetHandler(annot);
    KL_RECT old_device;
    KL_RECT new_device;
    page_view->PageRectToDevice(RectOf(annot), &old_device);
    page_view->PageRectToDevice(changed[i], &new_device);
    old_device.Normalize();
    new_device.Normalize();
    const int32_t drawn = resize
                              ? handler->OnKeyResizing(page_view, annot, old_device, new_device, 0)
                              : handler->OnMoving(page_view, annot, old_device, new_device, 0);
    if (drawn) continue;
    SetDragRect(page_view, new_device);
    if (window) {
      window->InvalidateRect(Grown(old_device, kOutlineMargin), 0);
      window->InvalidateRect(Grown(new_device, kOutlineMargin), 0);
    }
  }
  return true;
}
