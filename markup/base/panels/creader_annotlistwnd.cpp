#include "markup/base/panels/creader_annotlistwnd.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_progress.h"
#include "app/objects/ui/creader_uimanager.h"
#include "markup/base/panels/creader_annotlistbitmaps.h"
#include "markup/base/panels/creader_annotlistitemdrawer.h"
#include "markup/base/panels/creader_annotlistmodel.h"
#include "markup/base/panels/creader_annotlistview.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/win_time.h"
#include "platform/win/win.h"

namespace annotlist_wnd {

constexpr int kScrollStep = 10;

bool HasVisibleItem(const CReader_AnnotListNode* group) {
  for (int32_t i = 0; i < group->GetChildCount(); ++i) {
    if (group->GetChild(i)->visible) return true;
  }
  return false;
}

std::deque<CReader_AnnotListNode*> ShownGroups(const CReader_AnnotListView* view) {
  std::deque<CReader_AnnotListNode*> groups;
  for (int32_t g = 0; g < view->GetGroupCount(); ++g) {
    if (HasVisibleItem(view->GetGroupAt(g))) groups.push_back(view->GetGroupAt(g));
  }
  return groups;
}

void MoveRect(RECT& rect, int dy) {
  rect.top += dy;
  rect.bottom += dy;
}

// The application's progress bar for a long layout, released with the
// scope.
class LayoutProgress {
 public:
  explicit LayoutProgress(CReader_App* app) : app_(app) {}
  ~LayoutProgress() {
    if (progress_) ui_->DeleteProgress(progress_);
  }
  LayoutProgress(const LayoutProgress&) = delete;
  LayoutProgress& operator=(const LayoutProgress&) = delete;
  void Open() {
    if (opened_) return;
    opened_ = true;
    ui_ = app_ ? app_->GetUIManager() : nullptr;
    progress_ = ui_ ? ui_->CreateProgress(app_->GetFrameWindowHandle(), 0) : nullptr;
    if (!progress_) return;
    progress_->SetRange(0, 100);
    progress_->SetText(CKL_WideString());
  }
  CReader_Progress* get() const { return progress_; }

 private:
  CReader_App* app_;
  CReader_UIManager* ui_ = nullptr;
  CReader_Progress* progress_ = nullptr;
  bool opened_ = false;
};

}  // namespace annotlist_wnd

bool Reader_AnnotListKeepKeys(FwWnd* window, MSG* msg) {
  if (!window || !msg || msg->message != WM_KEYDOWN || msg->hwnd != window->m_hWnd) return false;
  switch (msg->wParam) {
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case 'P':
      ::SendMessageW(window->m_hWnd, WM_KEYDOWN, msg->wParam, msg->lParam);
      return true;
    default:
      return false;
  }
}

BOOL CReader_AnnotListToolStrip::OnEraseBkgnd(HDC dc) {
  RECT client{};
  GetClientRect(&client);
  HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  return TRUE;
}

CReader_AnnotListWnd::~CReader_AnnotListWnd() {
  if (m_hWnd) DestroyWindow();
  ReleaseBack();
}

void CReader_AnnotListWnd::ReleaseBack() {
  if (!back_) return;
  if (back_bitmaps_) {
    back_bitmaps_->Give(back_);
  } else {
    DeleteObject(back_);
  }
  back_ = nullptr;
}

int32_t CReader_AnnotListWnd::GetClientHeight() const {
  if (!m_hWnd) return 0;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  return client.bottom - client.top;
}

void CReader_AnnotListWnd::Layout() {
  using namespace annotlist_wnd;
  if (!m_hWnd || in_layout_ || view_->IsClosing()) return;
  in_layout_ = true;
  view_->BeginWalk();
  // The nodes still to lay out, with their depths.
  std::deque<std::pair<CReader_AnnotListNode*, int32_t>> work;
  for (CReader_AnnotListNode* group : ShownGroups(view_)) work.emplace_back(group, 0);
  const int32_t group_count = static_cast<int32_t>(work.size());
  RECT client{};
  GetClientRect(&client);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  HDC window_dc = ::GetDC(m_hWnd);
  HDC dc = CreateCompatibleDC(window_dc);
  // A list out of sight is laid out all the same but shows nothing: a
  // one-pixel bitmap takes its drawing, and its first paint draws it.
  const bool shown = ::IsWindowVisible(m_hWnd) != FALSE;
  const SIZE size{shown ? std::max(width, 1) : 1, shown ? std::max(height, 1) : 1};
  if (!back_ || back_size_.cx != size.cx || back_size_.cy != size.cy) {
    ReleaseBack();
    // A shown list's bitmap comes from the panel's kept ones; the pixel of
    // one out of sight is not worth keeping.
    back_bitmaps_ = shown ? view_->GetBitmaps() : nullptr;
    back_ = back_bitmaps_ ? back_bitmaps_->Take(window_dc, size)
                          : CreateCompatibleBitmap(window_dc, size.cx, size.cy);
    back_size_ = size;
  }
  HGDIOBJ old_bitmap = SelectObject(dc, back_);
  RECT fill{0, 0, width, height};
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(dc, &fill, white);
  DeleteObject(white);

  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  ::GetScrollInfo(m_hWnd, SB_VERT, &info);
  if (static_cast<int>(info.nPage) < info.nMax - info.nMin) {
    const int total = view_->GetTotalHeight();
    if (total >= height && total < height + view_->GetScrollPos())
      view_->SetScrollPos(total - height);
  } else {
    view_->SetScrollPos(0);
  }
  const int layout_width = std::max(width, kAnnotListMinWidth);
  int y = client.top - view_->GetScrollPos();
  const int y_limit = kAnnotListMaxHeight - view_->GetScrollPos();

  CReader_AnnotListItemDrawer* drawer = view_->GetItemDrawer();
  LayoutProgress progress(app_);
  const DWORD start = GetTickCount();
  int32_t groups_done = 0;
  while (!work.empty() && drawer) {
    const DWORD now = GetTickCount();
    if (now < start || now - start > kAnnotListProgressDelay) progress.Open();
    if (CReader_Progress* bar = progress.get()) {
      bar->PumpMessages();
      if (bar->IsCancelled() || view_->IsClosing() || !::IsWindow(m_hWnd)) break;
      bar->SetPos(group_count ? groups_done * 100 / group_count : 0);
    }
    const auto [node, depth] = work.front();
    work.pop_front();
    if (node->is_group) ++groups_done;
    if (node->expanded && node->visible) {
      for (int32_t i = node->GetChildCount() - 1; i >= 0; --i) {
        if (node->GetChild(i)->visible) work.emplace_front(node->GetChild(i), depth + 1);
      }
    }
    const int extent = node->bottom - node->top;
    // A node expanded, collapsed or given a review state out of sight
    // (Expand All, a state reply) is measured again: its old extent would
    // misplace every node below it and the scroll range.
    const CReader_AnnotListRecord* record = node->GetRecord();
    const int32_t state_shown = record && record->review_state != kAnnotReviewNone ? 1 : 0;
    bool measured =
        node->layout_expanded == node->expanded && node->layout_state_shown == state_shown;
    // A new width (the scroll bar came or went, the panel was resized)
    // measures again only the nodes whose shape it changes.
    if (measured && node->layout_width != layout_width) {
      measured = drawer->Refit(node, layout_width);
      if (measured) node->layout_width = layout_width;
    }
    if (!measured || (y + extent >= 0 && y <= height)) {
      node->top = y;
      node->layout_width = layout_width;
      node->layout_expanded = node->expanded;
      node->layout_state_shown = state_shown;
      // Only a node that reaches into the window is drawn; the others are
      // measured. One above the window is measured first, to see whether
      // its new height reaches down into it.
      RECT rect{0, y, layout_width, y};
      bool paint = y >= 0 && y <= height;
      int32_t bottom = drawer->Draw(node, rect, dc, paint, depth);
      if (!paint && y < 0 && bottom >= 0) {
        rect = RECT{0, y, layout_width, y};
        bottom = drawer->Draw(node, rect, dc, true, depth);
      }
      node->bottom = std::min(bottom, y_limit);
      y = node->bottom;
    } else {
      const int dy = y - node->top;
      MoveRect(node->rect, dy);
      MoveRect(node->box, dy);
      node->top = y;
      node->bottom = std::min(node->bottom + dy, y_limit);
      y = node->bottom;
    }
  }
  if (::IsWindow(m_hWnd) && !view_->IsClosing()) {
    if (shown) BitBlt(window_dc, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    SCROLLINFO bar{};
    bar.cbSize = sizeof(bar);
    bar.fMask = SIF_ALL;
    bar.nMin = 0;
    bar.nMax = y + view_->GetScrollPos() + 2;
    bar.nPage = static_cast<UINT>(std::max(height, 0));
    bar.nPos = view_->GetScrollPos();
    // An unchanged bar is not set again: setting it repaints it.
    SCROLLINFO now{};
    now.cbSize = sizeof(now);
    now.fMask = SIF_ALL;
    if (!::GetScrollInfo(m_hWnd, SB_VERT, &now) || now.nMin != bar.nMin || now.nMax != bar.nMax ||
        now.nPage != bar.nPage || now.nPos != bar.nPos)
      ::SetScrollInfo(m_hWnd, SB_VERT, &bar, TRUE);
    ::ShowScrollBar(m_hWnd, SB_VERT,
                    view_->GetGroupCount() > 0 && !view_->AllItemsHidden() ? TRUE : FALSE);
    view_->SetTotalHeight(bar.nMax);
  }
  SelectObject(dc, old_bitmap);
  DeleteDC(dc);
  ::ReleaseDC(m_hWnd, window_dc);
  in_layout_ = false;
  view_->EndWalk();
}

void CReader_AnnotListWnd::OnPaint() {
  PAINTSTRUCT paint{};
  BeginPaint(m_hWnd, &paint);
  EndPaint(m_hWnd, &paint);
  // The first paint means the panel is on screen: the list is built then
  // (building lays it out).
  CReader_AnnotListLoader* loader = view_->GetLoader();
  if (loader && !loader->IsBuilt() && !in_layout_) {
    view_->Refresh();
    return;
  }
  Layout();
}

BOOL CReader_AnnotListWnd::OnEraseBkgnd(HDC) { return TRUE; }

void CReader_AnnotListWnd::OnLButtonDown(UINT flags, POINT point) {
  ::SetFocus(m_hWnd);
  std::deque<CReader_AnnotListNode*> level = annotlist_wnd::ShownGroups(view_);
  CReader_AnnotListItemDrawer* drawer = view_->GetItemDrawer();
  while (!level.empty() && drawer) {
    CReader_AnnotListNode* node = level.front();
    level.pop_front();
    if (PtInRect(&node->rect, point)) {
      HDC dc = ::GetDC(m_hWnd);
      const int32_t repaint = drawer->OnClick(node, point.x, point.y, dc);
      ::ReleaseDC(m_hWnd, dc);
      if (repaint && ::IsWindow(m_hWnd)) ::InvalidateRect(m_hWnd, nullptr, FALSE);
      break;
    }
    if (!node->expanded) continue;
    for (int32_t i = 0; i < node->GetChildCount(); ++i) {
      if (node->GetChild(i)->visible) level.push_back(node->GetChild(i));
    }
  }
  FwWnd::OnLButtonDown(flags, point);
}

void CReader_AnnotListWnd::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
  if (CReader_AnnotListItemDrawer* drawer = view_->GetItemDrawer())
    drawer->OnKey(vk, repeat, flags);
}

void CReader_AnnotListWnd::OnVScroll(UINT code, UINT pos, FwWnd* scroll_bar) {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  ::GetScrollInfo(m_hWnd, SB_VERT, &info);
  const int p = view_->GetScrollPos();
  const int page = static_cast<int>(info.nPage);
  const int m = info.nMax - page;
  int next = p;
  bool moves = true;
  switch (code) {
    case SB_LINEUP:
      next = p < annotlist_wnd::kScrollStep ? 0 : p - annotlist_wnd::kScrollStep;
      break;
    case SB_LINEDOWN:
      next = std::min(p + annotlist_wnd::kScrollStep, m);
      break;
    case SB_PAGEUP:
      next = p < page ? 0 : p - page;
      break;
    case SB_PAGEDOWN:
      next = std::min(p + page, m);
      break;
    case SB_TOP:
      next = 0;
      break;
    case SB_BOTTOM:
      next = m;
      break;
    case SB_THUMBTRACK:
      next = info.nTrackPos;
      break;
    default:
      moves = false;
      break;
  }
  if (moves) {
    SCROLLINFO set{};
    set.cbSize = sizeof(set);
    set.fMask = SIF_POS;
    set.nPos = next;
    ::SetScrollInfo(m_hWnd, SB_VERT, &set, TRUE);
    view_->SetScrollPos(next);
  }
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  FwWnd::OnVScroll(code, pos, scroll_bar);
}

BOOL CReader_AnnotListWnd::OnMouseWheel(UINT, short delta, POINT) {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  ::GetScrollInfo(m_hWnd, SB_VERT, &info);
  const int height = GetClientHeight();
  const int step = delta / 10;
  const int end = info.nMax - height;
  int pos = view_->GetScrollPos();
  if (info.nMax <= height + 2 || (pos > end && step < 0)) return TRUE;
  pos = pos > step ? std::min(pos - step, end) : 0;
  SCROLLINFO set{};
  set.cbSize = sizeof(set);
  set.fMask = SIF_POS;
  set.nPos = pos;
  ::SetScrollInfo(m_hWnd, SB_VERT, &set, TRUE);
  view_->SetScrollPos(pos);
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  return TRUE;
}

BOOL CReader_AnnotListWnd::PreTranslateMessage(MSG* msg) {
  if (Reader_AnnotListKeepKeys(this, msg)) return TRUE;
  return FwWnd::PreTranslateMessage(msg);
}

CReader_AnnotListContainer::CReader_AnnotListContainer(CReader_AnnotListView* view,
                                                       CReader_App* app)
    : view_(view), app_(app) {}

CReader_AnnotListContainer::~CReader_AnnotListContainer() {
  if (m_hWnd) DestroyWindow();
}

int CReader_AnnotListContainer::OnCreate(CREATESTRUCTW* cs) {
  if (FwWnd::OnCreate(cs) == -1) return -1;
  RECT empty{};
  if (!strip_) {
    strip_ = std::make_unique<CReader_AnnotListToolStrip>(view_, app_);
    if (!strip_->CreateEx(0, nullptr, u"ListPanel Toolbar Wnd Ex", WS_CHILD | WS_VISIBLE, empty,
                          m_hWnd, kAnnotListToolStripId)) {
      return -1;
    }
  }
  if (!list_) {
    list_ = std::make_unique<CReader_AnnotListWnd>(view_, app_);
    if (!list_->CreateEx(0, nullptr, u"ListPanel Annot Wnd Ex", WS_CHILD | WS_VISIBLE | WS_VSCROLL,
                         empty, m_hWnd, kAnnotListWndId)) {
      return -1;
    }
  }
  return 0;
}

void CReader_AnnotListContainer::Place() {
  if (!m_hWnd) return;
  RECT client{};
  GetClientRect(&client);
  const RECT strip_rect = view_->GetToolStripRect();
  const int strip = strip_rect.bottom - strip_rect.top;
  const int width = client.right - client.left;
  if (strip_ && strip_->m_hWnd)
    ::MoveWindow(strip_->m_hWnd, client.left, client.top, width, strip, TRUE);
  if (list_ && list_->m_hWnd) {
    ::MoveWindow(list_->m_hWnd, client.left, client.top + strip, width,
                 std::max<int>(0, client.bottom - client.top - strip), TRUE);
  }
}

void CReader_AnnotListContainer::OnSize(UINT type, int cx, int cy) {
  FwWnd::OnSize(type, cx, cy);
  Place();
  if (list_ && list_->m_hWnd && list_->GetLastWidth() != cx) {
    list_->SetLastWidth(cx);
    view_->Relayout();
    view_->EnsureSelectionVisible();
  }
}

void CReader_AnnotListContainer::OnShowWindow(BOOL show, UINT status) {
  FwWnd::OnShowWindow(show, status);
  if (!show) return;
  Place();
  if (strip_ && strip_->m_hWnd) strip_->ShowWindow(SW_SHOW);
  if (list_ && list_->m_hWnd) list_->ShowWindow(SW_SHOW);
}

void CReader_AnnotListContainer::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
  if (list_ && list_->m_hWnd) list_->OnKeyDown(vk, repeat, flags);
}

BOOL CReader_AnnotListContainer::PreTranslateMessage(MSG* msg) {
  if (Reader_AnnotListKeepKeys(this, msg)) return TRUE;
  return FwWnd::PreTranslateMessage(msg);
}
