#include "media/screen/creader_mediatools.h"

#include <algorithm>
#include <cstdlib>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "media/core/media_strings.h"
#include "media/screen/cma_addimagedlg.h"
#include "media/screen/cma_addmultimediadlg.h"
#include "media/screen/creader_mediaedithandler.h"
#include "media/screen/creader_mediaundoitem.h"
#include "media/screen/creader_screenannot.h"
#include "media/screen/screen_create.h"
#include "platform/framework/fw_wnd.h"
#include "platform/win/win_input.h"

namespace media_tools {

// Permission to modify the contents.
constexpr uint32_t kPermissionModify = 8;
// A dynamic XFA form, whose pages take no screens.
constexpr int32_t kDynamicXFAMode = 1;
// The handler manager's cross.
constexpr int32_t kCrossCursor = 2;
constexpr int32_t kRepaintMargin = 5;
constexpr uint32_t kShiftFlag = 0x4;

KL_RECT Grown(const KL_RECT& r, int32_t by) {
  return KL_RECT{r.left - by, r.top - by, r.right + by, r.bottom + by};
}

bool Inside(const KL_RECT& r, const POINT& p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

POINT ClampInto(CReader_PageView* page_view, const POINT& point) {
  KL_RECT page{0, 0, 0, 0};
  page_view->GetPageRect(&page);
  return POINT{std::clamp(point.x, page.left, std::max(page.left, page.right)),
               std::clamp(point.y, page.top, std::max(page.top, page.bottom))};
}

void Invalidate(CReader_PageView* page_view, const KL_RECT& rect) {
  if (IReader_PageWindow* window = page_view ? page_view->GetPageWindow() : nullptr)
    window->InvalidateRect(rect, 1);
}

void ResetDocuments(CReader_App* app) {
  if (!app) return;
  for (int32_t i = 0; i < app->GetDocumentCount(); ++i) {
    IReader_Document* document = app->GetDocument(i);
    if (!document) continue;
    document->SetFocusAnnot(nullptr);
    document->ClearAnnotSelection();
  }
  if (IReader_Document* active = app->GetActiveDocument()) active->RepaintViews(nullptr);
}

}  // namespace media_tools

KL_RECT Media_ToolRect(const POINT& start, const POINT& end, bool square) {
  POINT corner = end;
  if (square) {
    const int32_t dx = end.x - start.x, dy = end.y - start.y;
    const int32_t m = std::min(std::abs(dx), std::abs(dy));
    if (dx != 0) corner.x = start.x + (dx > 0 ? m : -m);
    if (dy != 0) corner.y = start.y + (dy > 0 ? m : -m);
  }
  KL_RECT rect{start.x, start.y, corner.x, corner.y};
  rect.Normalize();
  return rect;
}

void CReader_MediaTool::Activate(intptr_t /*arg*/) { media_tools::ResetDocuments(app_); }

void CReader_MediaTool::Deactivate() { media_tools::ResetDocuments(app_); }

int32_t CReader_MediaTool::KeepOnDocumentSwitch() {
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  if (!document || document->GetXFAKind() == media_tools::kDynamicXFAMode) return 0;
  return document->CheckPermission(media_tools::kPermissionModify) ? 1 : 0;
}

CReader_SelectionHandler* CReader_MediaTool::GetSelectionHandler() {
  return app_ ? app_->FindSelectionHandler("Annotation") : nullptr;
}

CReader_InputHandler* CReader_MediaTool::GetInputHandler() {
  return app_ ? app_->FindInputHandler("Annotation") : nullptr;
}

void CReader_MediaTool::Reset() { state_ = CReader_MediaToolState{}; }

int32_t CReader_MediaTool::OnLButtonDown(CReader_PageView* page_view, uint32_t /*flags*/,
                                         const POINT* point) {
  if (!page_view || !point) return 0;
  KL_RECT page{0, 0, 0, 0};
  page_view->GetPageRect(&page);
  if (!media_tools::Inside(page, *point)) return 0;
  CReader_Page* owner = page_view->GetPage();
  if (CReader_Document* document = owner ? owner->GetDocument() : nullptr) {
    document->KillFocusAnnot(1);
    document->ClearAnnotSelection();
  }
  state_.dragging = 1;
  state_.pressed = 1;
  state_.start = state_.end = *point;
  state_.page_view = page_view;
  state_.rect = KL_RECT{0, 0, 0, 0};
  return 1;
}

void CReader_MediaTool::Finish(CReader_PageView* page_view) {
  if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_))
    manager->ClearDragOutline();
  media_tools::Invalidate(page_view, media_tools::Grown(state_.rect, media_tools::kRepaintMargin));
  Reset();
}

int32_t CReader_MediaTool::OnMouseMove(CReader_PageView* page_view, uint32_t flags,
                                       const POINT* point) {
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_);
  HCURSOR cross = manager ? manager->GetCursor(media_tools::kCrossCursor) : nullptr;
  if (cross && ::GetCursor() != cross) ::SetCursor(cross);
  if (!state_.pressed) return 1;
  // The release may have happened outside the tool's view.
  if (::GetKeyState(VK_LBUTTON) >= 0) {
    Finish(page_view);
    return 1;
  }
  if (!point || !state_.page_view) return 1;
  state_.end = media_tools::ClampInto(state_.page_view, *point);
  const KL_RECT rect =
      Media_ToolRect(state_.start, state_.end, (flags & media_tools::kShiftFlag) != 0);
  if (rect.left == state_.rect.left && rect.top == state_.rect.top &&
      rect.right == state_.rect.right && rect.bottom == state_.rect.bottom)
    return 1;
  const KL_RECT old = state_.rect;
  state_.rect = rect;
  if (manager) {
    manager->ClearDragOutline();
    manager->SetDragRect(state_.page_view, rect);
  }
  media_tools::Invalidate(state_.page_view, media_tools::Grown(old, media_tools::kRepaintMargin));
  media_tools::Invalidate(state_.page_view, media_tools::Grown(rect, media_tools::kRepaintMargin));
  return 1;
}

void CReader_MediaTool::AddUndo(CReader_ScreenAnnot* screen) {
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  CReader_Page* page = screen->GetOwnerPage();
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  if (!undo || !document) return;
  auto* item = new CReader_MediaCreateDeleteUndoItem(screen, Media_LoadString(app_, CaptionId()));
  item->MarkCreated();
  undo->AddItem(document, item, 0);
}

int32_t CReader_MediaTool::OnLButtonUp(CReader_PageView* page_view, uint32_t flags,
                                       const POINT* point) {
  if (!state_.pressed) return 1;
  if (point && page_view == state_.page_view)
    state_.end = media_tools::ClampInto(state_.page_view, *point);
  // The square of a Shift drag is kept when the button is released with it.
  const KL_RECT rect =
      Media_ToolRect(state_.start, state_.end, (flags & media_tools::kShiftFlag) != 0);
  CReader_PageView* drawn_in = state_.page_view;
  if (!rect.IsEmpty() && drawn_in) {
    HWND frame = app_ ? app_->GetFrameWindowHandle() : nullptr;
    if (AskValues(frame ? FwWnd::FromHandle(frame) : nullptr)) {
      CReader_Page* page = drawn_in->GetPage();
      CReader_ScreenAnnot* screen =
          page ? Create(page, Media_DeviceRectToPage(drawn_in, rect)) : nullptr;
      if (screen) {
        if (RepaintFirst()) page->InvalidateAnnot(nullptr, screen);
        AddUndo(screen);
        if (!RepaintFirst()) page->InvalidateAnnot(nullptr, screen);
      }
    }
  }
  state_.rect = rect.IsEmpty() ? state_.rect : rect;
  Finish(page_view);
  return 1;
}

bool CReader_MovieTool::AskValues(FwWnd* parent) {
  CMA_AddMultimediaDlg dialog(app_, parent);
  if (dialog.DoModal() != IDOK) return false;
  poster_ = dialog.GetPosterMode() == CMA_AddMultimediaDlg::kPosterFromFile ? dialog.GetPosterPath()
                                                                            : CKL_WideString();
  location_ = dialog.GetLocation();
  content_type_ = dialog.GetContentType();
  embed_ = dialog.GetEmbed() ? 1 : 0;
  show_player_ = dialog.GetShowPlayer() ? 1 : 0;
  return true;
}

CReader_ScreenAnnot* CReader_MovieTool::Create(CReader_Page* page, const CKL_FloatRect& rect) {
  return Reader_CreateMediaScreenAnnot(app_, page, rect, poster_, location_, content_type_, embed_,
                                       show_player_);
}

uint32_t CReader_MovieTool::CaptionId() const { return kMediaStringCreateMultimedia; }

bool CReader_ImageTool::AskValues(FwWnd* parent) {
  CMA_AddImageDlg dialog(app_, parent);
  if (dialog.DoModal() != IDOK) return false;
  path_ = dialog.path;
  opacity_ = dialog.opacity;
  rotation_ = dialog.rotation;
  proportional_ = dialog.proportional;
  fit_bounds_ = dialog.fit_bounds;
  scale_method_ = dialog.scale_method;
  horizontal_ = dialog.horizontal;
  vertical_ = dialog.vertical;
  return true;
}

CReader_ScreenAnnot* CReader_ImageTool::Create(CReader_Page* page, const CKL_FloatRect& rect) {
  return Reader_CreateImageScreenAnnot(app_, page, rect, path_, opacity_, rotation_, proportional_,
                                       fit_bounds_, scale_method_, horizontal_, vertical_);
}

uint32_t CReader_ImageTool::CaptionId() const { return kMediaStringCreateImage; }
