#include "media/screen/creader_mediaedithandler.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "base/ckl_matrix.h"
#include "media/core/media_drawing.h"
#include "media/core/media_geometry.h"
#include "media/core/media_strings.h"
#include "media/screen/creader_mediaundoitem.h"
#include "media/screen/creader_screenannot.h"
#include "platform/gdi/gdi_image.h"
#include "platform/win/win_input.h"

namespace media_edit {

constexpr int32_t kBoxMargin = 4;
constexpr int32_t kRepaintMargin = 5;
constexpr int32_t kOldAreaMargin = 3;
constexpr int32_t kArrowCursor = 1;
constexpr COLORREF kFocusColor = RGB(255, 0, 0);
constexpr COLORREF kFrameColor = RGB(192, 192, 192);
constexpr COLORREF kHandleColor = RGB(128, 128, 128);

KL_RECT Grown(KL_RECT rect, int32_t by) {
  return KL_RECT{rect.left - by, rect.top - by, rect.right + by, rect.bottom + by};
}

bool Contains(const KL_RECT& r, const POINT& p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

void Invalidate(CReader_PageView* page_view, const KL_RECT& rect) {
  if (IReader_PageWindow* window = page_view ? page_view->GetPageWindow() : nullptr)
    window->InvalidateRect(rect, 1);
}

KL_RECT Clamped(CReader_PageView* page_view, KL_RECT rect) {
  KL_RECT page{0, 0, 0, 0};
  page_view->GetPageRect(&page);
  rect.left = std::clamp(rect.left, page.left, std::max(page.left, page.right));
  rect.right = std::clamp(rect.right, page.left, std::max(page.left, page.right));
  rect.top = std::clamp(rect.top, page.top, std::max(page.top, page.bottom));
  rect.bottom = std::clamp(rect.bottom, page.top, std::max(page.top, page.bottom));
  return rect;
}

bool IsCorner(int32_t handle) { return handle == 0 || handle == 2 || handle == 4 || handle == 6; }

// The handle's edges: which of left, top, right, bottom it moves.
struct Edges {
  bool left, top, right, bottom;
};
constexpr Edges kHandleEdges[8] = {
    {true, true, false, false},  {false, true, false, false}, {false, true, true, false},
    {false, false, true, false}, {false, false, true, true},  {false, false, false, true},
    {true, false, false, true},  {true, false, false, false},
};

void SetCursorIfNew(HCURSOR cursor) {
  if (cursor && ::GetCursor() != cursor) ::SetCursor(cursor);
}

}  // namespace media_edit

KL_RECT Media_AnnotDeviceRect(CReader_PageView* page_view, CReader_Annot* annot) {
  KL_RECT box{0, 0, 0, 0};
  auto* base = dynamic_cast<CReader_BaseAnnot*>(annot);
  if (!page_view || !base) return box;
  CKL_FloatRect rect = base->GetRect();
  rect.Normalize();
  page_view->PageRectToDevice(rect, &box);
  box.Normalize();
  return box;
}

CKL_FloatRect Media_DeviceRectToPage(CReader_PageView* page_view, const KL_RECT& rect) {
  CKL_FloatRect out(0, 0, 0, 0);
  if (page_view) page_view->DeviceRectToPage(rect.left, rect.top, rect.right, rect.bottom, &out);
  out.Normalize();
  return out;
}

KL_RECT Media_FollowBox(const KL_RECT& own, const KL_RECT& old_box, const KL_RECT& new_box) {
  return KL_RECT{new_box.left + (own.left - old_box.left), new_box.top + (own.top - old_box.top),
                 new_box.right - (old_box.right - own.right),
                 new_box.bottom - (old_box.bottom - own.bottom)};
}

CKL_FloatRect Media_MovePageRect(CReader_PageView* source, CReader_PageView* target,
                                 const CKL_FloatRect& rect, const KL_RECT& old_box,
                                 const KL_RECT& new_box) {
  CKL_FloatRect page_rect = rect;
  page_rect.Normalize();
  CKL_Matrix to_device, to_target;
  if (!source || !target || !source->GetPageMatrix(to_device) ||
      !target->GetPageMatrix(to_target) || !to_target.IsInvertible()) {
    KL_RECT own{0, 0, 0, 0};
    if (source) source->PageRectToDevice(page_rect, &own);
    own.Normalize();
    return Media_DeviceRectToPage(target, Media_FollowBox(own, old_box, new_box));
  }
  CKL_Matrix to_page;
  to_page.SetReverse(to_target);
  CKL_FloatRect device = page_rect;
  device.Transform(to_device);
  const float dx = static_cast<float>(new_box.left - old_box.left);
  const float dy = static_cast<float>(new_box.top - old_box.top);
  device.left += dx;
  device.right += dx;
  device.bottom += dy;
  device.top += dy;
  device.Transform(to_page);
  device.Normalize();
  return device;
}

uint32_t Media_MoveCaption(int32_t media_kind, const CKL_FloatRect& before,
                           const CKL_FloatRect& after) {
  const bool moved = Media_FloatsNear(before.right - before.left, after.right - after.left) &&
                     Media_FloatsNear(before.top - before.bottom, after.top - after.bottom);
  const bool image = media_kind == kScreenMediaImage;
  if (moved) return image ? kMediaStringMoveImage : kMediaStringMoveMultimedia;
  return image ? kMediaStringResizeImage : kMediaStringResizeMultimedia;
}

KL_RECT CReader_MediaEditHandler::GetViewBBox(CReader_PageView* page_view,
                                              CReader_Annot* annot) const {
  if (!page_view || !annot) return KL_RECT{0, 0, 0, 0};
  return media_edit::Grown(Media_AnnotDeviceRect(page_view, annot), media_edit::kBoxMargin);
}

void CReader_MediaEditHandler::OnDraw(CReader_PageView* page_view, HDC dc,
                                      CReader_Annot* annot) const {
  if (!page_view || !dc || !annot) return;
  CReader_Page* page = annot->GetOwnerPage();
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  const bool focus = document && document->GetFocusAnnot() == annot;
  const KL_RECT rect = Media_AnnotDeviceRect(page_view, annot);
  Media_DrawRect(dc, rect, focus ? media_edit::kFocusColor : media_edit::kFrameColor, false, 1);
  if (!annot->IsSelected()) return;
  std::vector<KL_RECT> grips;
  Media_MakeGrips(rect, grips);
  for (const KL_RECT& grip : grips)
    Media_DrawRect(dc, grip, focus ? media_edit::kFocusColor : media_edit::kHandleColor, true, 1);
}

int32_t CReader_MediaEditHandler::HitTestHandle(CReader_PageView* page_view, CReader_Annot* annot,
                                                const POINT& point) const {
  if (!page_view || !annot) return kMediaHitBody;
  std::vector<KL_RECT> grips;
  Media_MakeGrips(Media_AnnotDeviceRect(page_view, annot), grips);
  for (size_t i = 0; i < grips.size(); ++i)
    if (media_edit::Contains(grips[i], point))
      return kMediaHitFirstHandle + static_cast<int32_t>(i);
  return kMediaHitBody;
}

int32_t CReader_MediaEditHandler::OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot,
                                              uint32_t /*flags*/, const POINT& point) {
  const int32_t hit = HitTestHandle(page_view, annot, point);
  if (hit >= kMediaHitFirstHandle) {
    static const LPCWSTR kCursors[4] = {IDC_SIZENWSE, IDC_SIZENS, IDC_SIZENESW, IDC_SIZEWE};
    media_edit::SetCursorIfNew(::LoadCursorW(nullptr, kCursors[(hit - kMediaHitFirstHandle) % 4]));
    return 1;
  }
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_);
  media_edit::SetCursorIfNew(manager ? manager->GetCursor(media_edit::kArrowCursor) : nullptr);
  return 1;
}

KL_RECT CReader_MediaEditHandler::ResizeRect(const KL_RECT& rect, int32_t hit, const POINT& delta,
                                             bool keep_ratio) {
  const int32_t handle = hit - kMediaHitFirstHandle;
  if (handle < 0 || handle > 7) return rect;
  const media_edit::Edges& edges = media_edit::kHandleEdges[handle];
  KL_RECT out = rect;
  if (edges.left) out.left += delta.x;
  if (edges.right) out.right += delta.x;
  if (edges.top) out.top += delta.y;
  if (edges.bottom) out.bottom += delta.y;
  const int64_t width = rect.right - rect.left;
  const int64_t height = rect.bottom - rect.top;
  // A zero side has no proportions to keep: the plain corner drag.
  if (keep_ratio && media_edit::IsCorner(handle) && width != 0 && height != 0) {
    // The corner opposite the handle stays; the moving corner is fitted.
    const int32_t fixed_x = edges.left ? rect.right : rect.left;
    const int32_t fixed_y = edges.top ? rect.bottom : rect.top;
    const int32_t moving_x = edges.left ? out.left : out.right;
    const int32_t moving_y = edges.top ? out.top : out.bottom;
    int64_t dx = moving_x - fixed_x;
    int64_t dy = moving_y - fixed_y;
    const int64_t abs_dx = std::llabs(dx), abs_dy = std::llabs(dy);
    const int64_t abs_w = std::llabs(width), abs_h = std::llabs(height);
    if (abs_dx * abs_h > abs_dy * abs_w) {
      const int64_t fitted = abs_dy * abs_w / abs_h;
      dx = dx < 0 ? -fitted : fitted;
    } else {
      const int64_t fitted = abs_dx * abs_h / abs_w;
      dy = dy < 0 ? -fitted : fitted;
    }
    const int32_t x = static_cast<int32_t>(fixed_x + dx);
    const int32_t y = static_cast<int32_t>(fixed_y + dy);
    out = KL_RECT{fixed_x, fixed_y, x, y};
  }
  out.Normalize();
  return out;
}

void CReader_MediaEditHandler::TrackResize(CReader_PageView* page_view, CReader_Annot* annot,
                                           int32_t hit, const POINT& start, const POINT& previous,
                                           const POINT& current) {
  if (!page_view || !annot) return;
  const KL_RECT own = Media_AnnotDeviceRect(page_view, annot);
  if (hit < kMediaHitFirstHandle || hit > kMediaHitFirstHandle + 7) {
    feedback_ = own;
    media_edit::Invalidate(page_view, media_edit::Grown(own, media_edit::kRepaintMargin));
    return;
  }
  const bool keep_ratio = ::GetKeyState(VK_SHIFT) < 0;
  const KL_RECT before = media_edit::Clamped(
      page_view,
      ResizeRect(own, hit, POINT{previous.x - start.x, previous.y - start.y}, keep_ratio));
  const KL_RECT after = media_edit::Clamped(
      page_view, ResizeRect(own, hit, POINT{current.x - start.x, current.y - start.y}, keep_ratio));
  if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_))
    manager->SetDragRect(page_view, after);
  KL_RECT area = before;
  area.Union(after);
  media_edit::Invalidate(page_view, media_edit::Grown(area, media_edit::kRepaintMargin));
  feedback_ = after;
}

void CReader_MediaEditHandler::EndMove(CReader_PageView* page_view, CReader_Annot* annot,
                                       const KL_RECT& old_box, const KL_RECT& new_box) {
  if (!page_view || !annot) return;
  auto* base = dynamic_cast<CReader_BaseAnnot*>(annot);
  if (!base) return;
  ApplyRect(
      annot, Media_MovePageRect(page_view, page_view, base->GetRect(), old_box, new_box),
      Media_DeviceRectToPage(page_view, media_edit::Grown(old_box, media_edit::kOldAreaMargin)));
}

void CReader_MediaEditHandler::EndResize(CReader_PageView* page_view, CReader_Annot* annot) {
  if (!page_view || !annot) return;
  const KL_RECT own = Media_AnnotDeviceRect(page_view, annot);
  ApplyRect(annot, Media_DeviceRectToPage(page_view, feedback_),
            Media_DeviceRectToPage(page_view, media_edit::Grown(own, media_edit::kOldAreaMargin)));
}

void CReader_MediaEditHandler::SetAnnotRect(CReader_PageView* /*page_view*/, CReader_Annot* annot,
                                            const CKL_FloatRect& rect) {
  auto* base = dynamic_cast<CReader_BaseAnnot*>(annot);
  if (!base) return;
  CKL_FloatRect old_rect = base->GetRect();
  old_rect.Normalize();
  ApplyRect(annot, rect, old_rect);
}

void CReader_MediaEditHandler::ApplyRect(CReader_Annot* annot, const CKL_FloatRect& rect,
                                         const CKL_FloatRect& old_area) {
  CReader_ScreenAnnot* screen = Media_AsScreenAnnot(annot);
  CReader_Page* page = screen ? screen->GetOwnerPage() : nullptr;
  if (!page) return;
  CKL_FloatRect before = screen->GetRect();
  before.Normalize();
  CKL_FloatRect after = rect;
  after.Normalize();
  screen->SetRect(after);
  screen->ResetAppearance();
  screen->ClearCachedAppearance();
  page->InvalidateAnnot(nullptr, screen);
  page->InvalidateRects(nullptr, {old_area});
  CReader_Document* document = page->GetDocument();
  if (CReader_UndoManager* undo = Reader_GetUndoManager(app_); undo && document) {
    auto* item = new CReader_MediaMoveUndoItem(
        screen, Media_LoadString(app_, Media_MoveCaption(screen->GetMediaKind(), before, after)));
    item->SetRects(before, after, nullptr, nullptr);
    undo->AddItem(document, item, 0);
  }
  // SetRect alone leaves the document unchanged to its close check.
  if (document) document->SetChangeMark();
}
