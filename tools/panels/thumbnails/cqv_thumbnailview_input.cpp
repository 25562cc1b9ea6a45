// The thumbnail window's mouse and keys: selection by click, Ctrl+click,
// Shift+click and right click, the rubber band, the visible-area box moved
// and resized, page drag and drop, and the arrow, Enter and Delete keys.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "annot/modules/creader_propertybox.h"
#include "app/core/layout/creader_compactdocview.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_pageorganizerservice.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/ireader_viewhost.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"
#include "tools/panels/thumbnails/cqv_thumbnailview.h"

namespace qv_thumbnailinput {

constexpr int32_t kDragDistance = 10;
constexpr int32_t kBoxHandle = 12;

int32_t Distance(POINT a, POINT b) {
  const double dx = a.x - b.x;
  const double dy = a.y - b.y;
  return static_cast<int32_t>(std::sqrt(dx * dx + dy * dy));
}

bool Inside(const KL_RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
         point.y < rect.bottom;
}

bool KeyDown(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

// Where a press on the visible-area box starts: 1 resizing (the corner
// square), 2 moving (the band along the edges), 0 neither.
int BoxAction(const KL_RECT& box, POINT point) {
  if (box.IsEmpty()) return 0;
  const KL_RECT corner{box.right - kBoxHandle, box.bottom - kBoxHandle, box.right, box.bottom};
  if (Inside(corner, point)) return 1;
  const KL_RECT outer{box.left, box.top - kBoxHandle, box.right, box.bottom + kBoxHandle};
  const KL_RECT inner{box.left + kBoxHandle, box.top + kBoxHandle, box.right - kBoxHandle,
                      box.bottom - kBoxHandle};
  if (Inside(outer, point) && !(Inside(inner, point) && !inner.IsEmpty())) return 2;
  return 0;
}

}  // namespace qv_thumbnailinput

namespace qvi = qv_thumbnailinput;

bool CQV_ThumbnailView::IsSelected(int32_t page) const {
  for (int32_t i = 0; i < selection_.GetSize(); ++i)
    if (static_cast<int32_t>(selection_[i]) == page) return true;
  return false;
}

void CQV_ThumbnailView::AppendSelection(int32_t page) {
  if (page >= 0 && !IsSelected(page)) selection_.Add(static_cast<KL_DWORD>(page));
}

void CQV_ThumbnailView::RemoveSelection(int32_t page) {
  for (int32_t i = selection_.GetSize() - 1; i >= 0; --i)
    if (static_cast<int32_t>(selection_[i]) == page) selection_.RemoveAt(i);
}

void CQV_ThumbnailView::RefreshPageProperties() {
  if (CReader_PropertyBox* box = Reader_GetPropertyBox(GetApp())) box->Update(2);
}

void CQV_ThumbnailView::SetFocusPage(int32_t page) {
  if (page == focusPage_) return;
  focusPage_ = page;
  RefreshPageProperties();
}

void CQV_ThumbnailView::GoToFocusIfMoved() {
  if (focusPage_ == -1 || focusPage_ == currentPage_) return;
  CReader_DocView* view = ActiveDocView();
  if (view && view->GetViewHost()) view->GetViewHost()->GoToPage(focusPage_, nullptr);
  currentPage_ = focusPage_;
}

void CQV_ThumbnailView::MakeThumbnailSelectionActive() {
  if (CReader_Document* model = GetAppDocument()) model->SetSelection("Thumbnail", nullptr);
}

void CQV_ThumbnailView::EndButton() {
  banding_ = resizingBox_ = movingBox_ = false;
  dragArmed_ = dragging_ = false;
  leftPressed_ = rightPressed_ = false;
  dropIndex_ = -1;
  dropMarker_ = {};
  ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  // Going to a page may have moved the focus to the document view: the
  // keys stay with the thumbnails the user clicked.
  if (::GetFocus() != m_hWnd) ::SetFocus(m_hWnd);
}

void CQV_ThumbnailView::OnLButtonDown(UINT, POINT point) {
  ::SetFocus(m_hWnd);
  ::SetCapture(m_hWnd);
  leftPressed_ = true;
  pressPoint_ = lastPoint_ = point;
  pressedPage_ = PageAt(point, false);
  if (pressedPage_ == -1) pressedPage_ = PageAt(point, true);
  if (pressedPage_ != -1 && PageAt(point, false) == currentPage_) {
    const int action = qvi::BoxAction(viewBox_, point);
    if (action == 1) resizingBox_ = true;
    if (action == 2) movingBox_ = true;
    if (action) return;
  }
  if (PageAt(point, true) == -1) {
    banding_ = true;
    drawnBand_ = {};
    ClearSelection();
  }
}

void CQV_ThumbnailView::DrawBand(const KL_RECT& rect) {
  if (rect.IsEmpty()) return;
  HDC dc = ::GetDC(m_hWnd);
  RECT focus{rect.left, rect.top, rect.right, rect.bottom};
  ::DrawFocusRect(dc, &focus);
  ::ReleaseDC(m_hWnd, dc);
}

bool CQV_ThumbnailView::DragAllowed() const {
  CReader_App* app = GetApp();
  CReader_Document* model = GetAppDocument();
  if (!app || !model || model->GetXFAKind() == 1 || !app->GetPageOrganizer()) return false;
  if (app->GetTextViewMode() != 0 || model->GetPageCount() < 2) return false;
  return PageCommandAllowed(8);
}

void CQV_ThumbnailView::UpdateDrop(POINT point) {
  int32_t index = -1;
  KL_RECT marker{};
  const int32_t page = PageAt(point, true);
  if (CReader_ThumbnailItem* item = GetItem(page)) {
    const KL_RECT cell = item->GetCellRect();
    const KL_RECT rect = item->GetPageRect(false);
    const int32_t h = rect.bottom - rect.top;
    const bool left_half = point.x < (cell.left + cell.right) / 2;
    index = left_half ? page : page + 1;
    const int32_t x = left_half ? cell.left : cell.right;
    marker = {x - 2, rect.top + h / 6, x + 2, rect.bottom - h / 6};
  }
  CReader_App* app = GetApp();
  const std::vector<int32_t> sorted = SortedSelection();
  bool valid = index >= 0 && !(app && app->IsEmbedded());
  if (valid && sorted.size() == 1) valid = index != sorted[0] && index != sorted[0] + 1;
  if (valid && sorted.size() > 1 &&
      sorted.back() - sorted.front() + 1 == static_cast<int32_t>(sorted.size()))
    valid = index < sorted.front() || index > sorted.back() + 1;
  if (!valid) {
    index = -1;
    marker = {};
  }
  dropIndex_ = index;
  if (marker.left != dropMarker_.left || marker.top != dropMarker_.top ||
      marker.right != dropMarker_.right || marker.bottom != dropMarker_.bottom) {
    RECT old{dropMarker_.left, dropMarker_.top, dropMarker_.right, dropMarker_.bottom};
    ::InvalidateRect(m_hWnd, &old, FALSE);
    dropMarker_ = marker;
    RECT fresh{marker.left, marker.top, marker.right, marker.bottom};
    ::InvalidateRect(m_hWnd, &fresh, FALSE);
  }
}

void CQV_ThumbnailView::OnMouseMove(UINT flags, POINT point) {
  const bool left = (flags & MK_LBUTTON) != 0;
  const bool right = (flags & MK_RBUTTON) != 0;
  if ((left && !leftPressed_) || (right && !rightPressed_)) return;
  if (!left && !right) {
    // Cursors over the box.
    const int action = PageAt(point, false) == currentPage_ ? qvi::BoxAction(viewBox_, point) : 0;
    ::SetCursor(::LoadCursorW(nullptr, action == 1   ? IDC_SIZENWSE
                                       : action == 2 ? IDC_SIZEALL
                                                     : IDC_ARROW));
    lastPoint_ = point;
    return;
  }
  if (left && banding_) {
    DrawBand(drawnBand_);
    KL_RECT band{pressPoint_.x, pressPoint_.y, point.x, point.y};
    band.Normalize();
    drawnBand_ = band;
    DrawBand(drawnBand_);
    lastPoint_ = point;
    return;
  }
  CReader_ThumbnailItem* current = GetItem(currentPage_);
  if (left && movingBox_ && current) {
    const KL_RECT page = current->GetPageRect(false);
    const int32_t dx = point.x - lastPoint_.x;
    const int32_t dy = point.y - lastPoint_.y;
    KL_RECT moved = viewBox_;
    if (moved.left + dx > page.left && moved.right + dx < page.right) {
      moved.left += dx;
      moved.right += dx;
    }
    if (moved.top + dy > page.top && moved.bottom + dy < page.bottom) {
      moved.top += dy;
      moved.bottom += dy;
    }
    viewBox_ = moved;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    ::UpdateWindow(m_hWnd);
    float x = 0, y = 0;
    if (current->ClientToPagePoint((moved.left + moved.right) / 2, (moved.top + moved.bottom) / 2,
                                   &x, &y))
      if (CReader_DocView* view = ActiveDocView()) view->CenterPagePoint(currentPage_, x, y);
    ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEALL));
    lastPoint_ = point;
    return;
  }
  if (left && resizingBox_ && current) {
    const KL_RECT page = current->GetPageRect(false);
    KL_RECT resized = viewBox_;
    resized.right += point.x - lastPoint_.x;
    resized.bottom += point.y - lastPoint_.y;
    if (resized.right - resized.left <= 0)
      resized.right = resized.left + 6;
    else if (resized.bottom - resized.top <= 0)
      resized.bottom = resized.top + 6;
    resized.right = std::min(resized.right, page.right);
    resized.bottom = std::min(resized.bottom, page.bottom);
    viewBox_ = resized;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    ::UpdateWindow(m_hWnd);
    ::SetCursor(::LoadCursorW(nullptr, IDC_SIZENWSE));
    lastPoint_ = point;
    return;
  }
  if (left && !dragging_ && pressedPage_ != -1 &&
      qvi::Distance(lastPoint_, pressPoint_) > qvi::kDragDistance && DragAllowed()) {
    if (!IsSelected(pressedPage_)) {
      selection_.RemoveAll();
      selection_.Add(static_cast<KL_DWORD>(pressedPage_));
    }
    SetFocusPage(pressedPage_);
    const std::vector<int32_t> sorted = SortedSelection();
    selection_.RemoveAll();
    for (int32_t page_index : sorted) selection_.Add(static_cast<KL_DWORD>(page_index));
    dragArmed_ = dragging_ = true;
  }
  if (dragging_) UpdateDrop(point);
  lastPoint_ = point;
}

void CQV_ThumbnailView::EndBand(POINT point) {
  DrawBand(drawnBand_);
  KL_RECT band{pressPoint_.x, pressPoint_.y, point.x, point.y};
  band.Normalize();
  drawnBand_ = {};
  int32_t focus = -1;
  std::vector<int32_t> hit;
  for (int32_t index : ItemsInView()) {
    CReader_ThumbnailItem* item = GetItem(index);
    KL_RECT page = item->GetPageRect(false);
    KL_RECT overlap = page;
    overlap.Intersect(band);
    if (overlap.IsEmpty()) continue;
    AppendSelection(index);
    hit.push_back(index);
    if (qvi::Inside(page, point)) focus = index;
  }
  if (focus == -1) {
    int32_t best = -1;
    for (int32_t index : hit) {
      const KL_RECT page = GetItem(index)->GetPageRect(false);
      const POINT centre{(page.left + page.right) / 2, (page.top + page.bottom) / 2};
      const int32_t distance = qvi::Distance(centre, point);
      if (best == -1 || distance < best) {
        best = distance;
        focus = index;
      }
    }
  }
  SetFocusPage(focus);
  GoToFocusIfMoved();
}

void CQV_ThumbnailView::OnLButtonUp(UINT flags, POINT point) {
  if (!leftPressed_) return;
  MakeThumbnailSelectionActive();
  if (banding_) {
    EndBand(point);
  } else if (resizingBox_) {
    CReader_ThumbnailItem* current = GetItem(currentPage_);
    float l = 0, t = 0, r = 0, b = 0;
    if (current && current->ClientToPageRect(viewBox_, &l, &t, &r, &b))
      if (CReader_DocView* view = ActiveDocView()) view->ZoomToRect(currentPage_, l, r, b, t);
  } else if (movingBox_) {
    // The view followed every move.
  } else if (dragging_) {
    CReader_App* app = GetApp();
    CReader_PageOrganizerService* organizer = app ? app->GetPageOrganizer() : nullptr;
    if (dropIndex_ >= 0 && organizer &&
        organizer->MovePages(GetAppDocument(), SortedSelection(), dropIndex_, 0))
      selection_.RemoveAll();
  } else {
    const int32_t page = PageAt(point, true);
    const bool ctrl = (flags & MK_CONTROL) != 0;
    const bool shift = (flags & MK_SHIFT) != 0;
    const bool on_pressed = page != -1 && page == pressedPage_;
    if (ctrl) {
      if (!on_pressed) {
        selection_.RemoveAll();
      } else if (IsSelected(page)) {
        RemoveSelection(page);
      } else {
        AppendSelection(page);
        SetFocusPage(page);
      }
    } else if (shift) {
      selection_.RemoveAll();
      if (!on_pressed) {
        SetFocusPage(-1);
      } else if (focusPage_ != -1 && focusPage_ != page) {
        for (int32_t i = std::min(focusPage_, page); i <= std::max(focusPage_, page); ++i)
          AppendSelection(i);
      } else {
        AppendSelection(page);
        SetFocusPage(page);
      }
    } else {
      selection_.RemoveAll();
      if (!on_pressed) {
        SetFocusPage(-1);
      } else {
        AppendSelection(page);
        SetFocusPage(page);
      }
    }
    GoToFocusIfMoved();
  }
  EndButton();
}

void CQV_ThumbnailView::OnRButtonDown(UINT, POINT point) {
  ::SetFocus(m_hWnd);
  rightPressed_ = true;
  pressPoint_ = lastPoint_ = point;
  pressedPage_ = PageAt(point, true);
}

void CQV_ThumbnailView::OnRButtonUp(UINT flags, POINT point) {
  if (!rightPressed_) return;
  MakeThumbnailSelectionActive();
  const int32_t page = PageAt(point, true);
  const bool ctrl = (flags & MK_CONTROL) != 0;
  if (ctrl) {
    if (page == -1)
      selection_.RemoveAll();
    else if (!IsSelected(page) && page == pressedPage_)
      AppendSelection(page);
  } else if (page != -1 && !IsSelected(page) && page == pressedPage_) {
    selection_.RemoveAll();
    AppendSelection(page);
  }
  SetFocusPage(page);
  EndButton();
  ShowContextMenu(point);
}

BOOL CQV_ThumbnailView::OnSetCursor(FwWnd*, UINT hit_test, UINT) {
  if (hit_test != HTCLIENT) ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  return TRUE;
}

// --- Keys -------------------------------------------------------------------------------

BOOL CQV_ThumbnailView::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->hwnd == m_hWnd && !qvi::KeyDown(VK_CONTROL) &&
      !qvi::KeyDown(VK_SHIFT) && !qvi::KeyDown(VK_MENU)) {
    switch (msg->wParam) {
      case VK_RETURN:
      case VK_LEFT:
      case VK_RIGHT:
      case VK_UP:
      case VK_DOWN:
      case VK_DELETE:
        ::SendMessageW(m_hWnd, WM_KEYDOWN, msg->wParam, msg->lParam);
        return TRUE;
      default:
        break;
    }
  }
  return CQV_ScrollWnd::PreTranslateMessage(msg);
}

int32_t CQV_ThumbnailView::ArrowTarget(UINT vk, int32_t start) const {
  const int32_t count = CountItems();
  if (count == 0) return start;
  switch (vk) {
    case VK_LEFT:
      return std::max(start - 1, 0);
    case VK_RIGHT:
      return std::min(start + 1, count - 1);
    case VK_UP:
    case VK_DOWN: {
      CReader_ThumbnailItem* from = GetItem(start);
      if (!from) return start;
      const KL_RECT origin = from->GetCellRect();
      const int32_t step = vk == VK_UP ? -1 : 1;
      for (int32_t i = start + step; i >= 0 && i < count; i += step) {
        const KL_RECT cell = GetItem(i)->GetCellRect();
        if (cell.top != origin.top && cell.left == origin.left) return i;
      }
      return vk == VK_UP ? 0 : count - 1;
    }
    default:
      return start;
  }
}

void CQV_ThumbnailView::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
  const bool has_selection = selection_.GetSize() > 0;
  const int32_t start = has_selection && focusPage_ != -1 ? focusPage_ : currentPage_;
  switch (vk) {
    case VK_RETURN: {
      CReader_DocView* view = ActiveDocView();
      if (view && view->GetViewHost()) view->GetViewHost()->GoToPage(start, nullptr);
      return;
    }
    case VK_DELETE: {
      CReader_Document* model = GetAppDocument();
      if (model && model->GetXFAKind() != 1 && PageCommandAllowed(3) && DeletePages(0))
        selection_.RemoveAll();
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      return;
    }
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
      const int32_t target = ArrowTarget(vk, start);
      if (has_selection) {
        if (target != focusPage_) {
          selection_.RemoveAll();
          AppendSelection(target);
          SetFocusPage(target);
        }
        BringIntoView(focusPage_);
      } else {
        currentPage_ = target;
        BringIntoView(target);
      }
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      return;
    }
    default:
      CQV_ScrollWnd::OnKeyDown(vk, repeat, flags);
  }
}
