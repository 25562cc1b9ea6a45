#include "app/core/config/creader_preferences.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "app/objects/tools/creader_builtintools.h"
#include "app/objects/tools/ireader_textselecttool.h"
#include "app/objects/tools/reader_toolcursors.h"
#include "platform/gdi/gdi_image.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"

namespace handtool {

constexpr int32_t kOpenHand = 132;
constexpr int32_t kClosedHand = 133;
constexpr int32_t kFullScreenHand = 874;
constexpr int32_t kGuideCursor = 1050;
// The page window's timers: next page, previous page, hover.
constexpr UINT_PTR kNextPageTimer = 11;
constexpr UINT_PTR kPreviousPageTimer = 12;
constexpr UINT_PTR kHoverTimer = 15;
constexpr UINT kHoverDelay = 200;

CReader_Document* DocumentOf(CReader_PageView* pv) {
  CReader_DocView* view = pv->GetDocView();
  return view ? view->GetDocument() : nullptr;
}

Reader_TextSelectToolLookup g_text_lookup = nullptr;

IReader_TextSelectTool* TextToolOf(CReader_PageView* pv) {
  return Reader_GetTextSelectTool(DocumentOf(pv));
}

IReader_SelectionPopup* Popup(IReader_App* app) {
  return app ? static_cast<IReader_SelectionPopup*>(app->GetTransientWindow()) : nullptr;
}

bool InsideSelection(CReader_PageView* pv, IReader_TextSelectTool* text, const POINT& point) {
  if (!text) return false;
  float x = 0, y = 0;
  pv->DeviceToPage(point.x, point.y, &x, &y);
  return text->IsInSelection(pv, x, y) != 0;
}

}  // namespace handtool

void Reader_SetTextSelectToolLookup(Reader_TextSelectToolLookup lookup) {
  handtool::g_text_lookup = lookup;
}

IReader_TextSelectTool* Reader_GetTextSelectTool(IReader_Document* document) {
  return document && handtool::g_text_lookup ? handtool::g_text_lookup(document) : nullptr;
}

void CReader_HandTool::ShowCursor(int32_t id) {
  cursor_ = id;
  Reader_ShowToolCursor(id);
}

int32_t CReader_HandTool::HandCursor(int32_t id) {
  return app_ && app_->IsMainFrameFullScreen() ? handtool::kFullScreenHand : id;
}

int32_t CReader_HandTool::PageTurnClicks() {
  return app_ && app_->IsMainFrameFullScreen() && Reader_GetPreferences().bFulScreenShowHandDown;
}

int32_t CReader_HandTool::PopupDirection(const POINT& down, const POINT& up) {
  if (down.x < up.x && down.y > up.y) return 1;
  if (down.x > up.x && down.y < up.y) return 2;
  if (down.x > up.x && down.y > up.y) return 3;
  return 0;
}

void CReader_HandTool::Deactivate() {
  // The document's text selection is reached through the text module's
  // lookup: the document's own slot holds it as a document service.
  IReader_Document* active = app_ ? app_->GetActiveDocument() : nullptr;
  if (IReader_TextSelectTool* text = Reader_GetTextSelectTool(active)) text->EndTracking();
}

int32_t CReader_HandTool::OnLButtonDown(CReader_PageView* pv, uint32_t, const POINT* point) {
  if (!pv) return 0;
  HWND hwnd = pv->GetWindowHandle();
  KillTimer(hwnd, handtool::kHoverTimer);
  down_point_ = *point;
  double_clicked_ = 0;
  IReader_TextSelectTool* text = handtool::TextToolOf(pv);
  IReader_PageWindow* window = pv->GetPageWindow();
  // A press on text selects even before the hover timer has switched the
  // tool to text: a quick drag over a line must not pan instead. A ruler
  // guide over the text still moves.
  if (!text_mode_ && text && Reader_GetPreferences().bHandToolSelect && !panning_ &&
      !(window && window->IsOverGuide(point->x, point->y)) &&
      !pv->GetObjectAtPoint(point->x, point->y) && text->FindTextAt(pv, point->x, point->y))
    text_mode_ = 1;
  if (text_mode_ && text) {
    selecting_ = 1;
    text->BeginSelection(pv, point->x, point->y, 1);
    if (IReader_SelectionPopup* popup = handtool::Popup(app_)) popup->Hide();
    return 1;
  }
  if (window && window->BeginGuideDrag(point->x, point->y)) return 1;
  panning_ = 1;
  ShowCursor(PageTurnClicks() ? handtool::kFullScreenHand : handtool::kClosedHand);
  last_point_ = *point;
  SetCapture(hwnd);
  return 1;
}

int32_t CReader_HandTool::OnLButtonUp(CReader_PageView* pv, uint32_t, const POINT* point) {
  if (!pv) return 0;
  IReader_TextSelectTool* text = handtool::TextToolOf(pv);
  // The release of a double click keeps the word the double click chose.
  if (double_clicked_) {
    double_clicked_ = 0;
    selecting_ = 0;
    const CKL_WideString selected = text ? text->GetSelectedText() : CKL_WideString();
    IReader_SelectionPopup* popup = handtool::Popup(app_);
    if (!selected.IsEmpty() && popup) popup->Show(selected, 0);
    return 1;
  }
  const bool click = point->x == down_point_.x && point->y == down_point_.y;
  if (click) {
    if (CReader_Document* document = handtool::DocumentOf(pv)) document->ClearSelection(1);
  }
  if (text_mode_ && text) {
    selecting_ = 0;
    text->EndSelection(pv, point->x, point->y);
    const CKL_WideString selected = text->GetSelectedText();
    IReader_SelectionPopup* popup = handtool::Popup(app_);
    if (!selected.IsEmpty() && popup) popup->Show(selected, PopupDirection(down_point_, *point));
    return 1;
  }
  ReleaseCapture();
  IReader_PageWindow* window = pv->GetPageWindow();
  if (panning_) {
    ShowCursor(HandCursor(handtool::kOpenHand));
    panning_ = 0;
  } else if (window && window->IsDraggingGuide()) {
    window->DropGuide(point->x, point->y);
  }
  if (click && PageTurnClicks())
    SetTimer(pv->GetWindowHandle(), handtool::kNextPageTimer, 0, nullptr);
  return 1;
}

int32_t CReader_HandTool::OnLButtonDblClk(CReader_PageView* pv, uint32_t, const POINT* point) {
  IReader_TextSelectTool* text = pv ? handtool::TextToolOf(pv) : nullptr;
  if (text_mode_ && text) {
    text->SelectAt(pv, point->x, point->y);
    double_clicked_ = 1;
  }
  return 0;
}

int32_t CReader_HandTool::OnMouseMove(CReader_PageView* pv, uint32_t, const POINT* point) {
  if (!pv) return 0;
  if (!Reader_GetPreferences().bHandToolSelect) text_mode_ = 0;
  IReader_TextSelectTool* text = handtool::TextToolOf(pv);
  if (text_mode_ && !panning_ && !selecting_ &&
      (!text || !text->FindTextAt(pv, point->x, point->y)))
    text_mode_ = 0;
  if (!text_mode_ || panning_) {
    HWND hwnd = pv->GetWindowHandle();
    KillTimer(hwnd, handtool::kHoverTimer);
    SetTimer(hwnd, handtool::kHoverTimer, handtool::kHoverDelay, nullptr);
    IReader_PageWindow* window = pv->GetPageWindow();
    if (panning_) {
      ShowCursor(HandCursor(handtool::kClosedHand));
      if (CReader_DocView* view = pv->GetDocView()) {
        // Moves the content under the last point to the new one.
        POINT moved;
        view->ScrollBy(moved, last_point_.x - point->x, last_point_.y - point->y);
      }
      last_point_ = *point;
    } else if (window && window->IsDraggingGuide()) {
      window->MoveGuideDrag(point->x, point->y);
    } else if (window && window->IsOverGuide(point->x, point->y)) {
      ShowCursor(handtool::kGuideCursor);
    } else {
      ShowCursor(HandCursor(handtool::kOpenHand));
    }
    return 1;
  }
  if (text) text->OnMouseMove(pv, point->x, point->y);
  return 1;
}

int32_t CReader_HandTool::OnRButtonDown(CReader_PageView* pv, uint32_t, const POINT* point) {
  if (!pv) return 0;
  HWND hwnd = pv->GetWindowHandle();
  KillTimer(hwnd, handtool::kHoverTimer);
  if (PageTurnClicks() && !handtool::InsideSelection(pv, handtool::TextToolOf(pv), *point))
    SetTimer(hwnd, handtool::kPreviousPageTimer, 0, nullptr);
  if (IReader_SelectionPopup* popup = handtool::Popup(app_)) popup->Hide();
  return 1;
}

int32_t CReader_HandTool::OnRButtonUp(CReader_PageView* pv, uint32_t, const POINT* point) {
  if (!pv) return 0;
  IReader_TextSelectTool* text = handtool::TextToolOf(pv);
  if (!handtool::InsideSelection(pv, text, *point)) return 0;
  text->ShowContextMenu(pv, point->x, point->y);
  return 1;
}

int32_t CReader_HandTool::OnMouseWheel(CReader_PageView*, uint32_t, int32_t, const POINT*) {
  if (!panning_ && !selecting_) ShowCursor(handtool::kOpenHand);
  return 0;
}

int32_t CReader_HandTool::OnHover(CReader_PageView* pv, const POINT* point) {
  if (!pv) return 0;
  IReader_PageWindow* window = pv->GetPageWindow();
  IReader_TextSelectTool* text = handtool::TextToolOf(pv);
  if (pv->GetObjectAtPoint(point->x, point->y)) return 1;
  if (window && window->IsRubberBandShown()) return 1;
  if (!text || !text->FindTextAt(pv, point->x, point->y)) return 1;
  if (window && window->IsTemporaryHand()) return 1;
  if (panning_ || selecting_) return 1;
  text_mode_ = 1;
  text->OnMouseMove(pv, point->x, point->y);
  return 1;
}
