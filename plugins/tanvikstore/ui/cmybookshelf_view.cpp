#include "plugins/tanvikstore/ui/cmybookshelf_view.h"

#include <algorithm>

#include "platform/framework/fw_gdi.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win_scrollbar.h"
#include "plugins/tanvikstore/entry/store_texts.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/ui/store_buffer.h"
#include "plugins/tanvikstore/ui/store_messages.h"

int CMyBookShelf_View::OnCreate(CREATESTRUCTW* cs) {
  if (CStoreView::OnCreate(cs) == -1) return -1;
  const RECT none{0, 0, 0, 0};
  toolbar_.SetOwner(this);
  toolbar_.CreateChild(m_hWnd, kToolbarId, none);
  content_.SetPageView(this);
  content_.CreateChild(m_hWnd, kContentId, none);
  toolbar_.SyncDisplayForm();
  return 0;
}

void CMyBookShelf_View::OnSize(UINT type, int cx, int cy) {
  CStoreView::OnSize(type, cx, cy);
  LayoutChildren(false);
}

void CMyBookShelf_View::LayoutChildren(bool repaint) {
  RECT client{};
  GetClientRect(&client);
  const int width = client.right, height = client.bottom;
  if (toolbar_.m_hWnd) toolbar_.MoveWindow(0, 0, width, 40);
  const int top = ListMode() ? 82 : 40;
  if (content_.m_hWnd) content_.MoveWindow(0, top, width, std::max(height - top, 0));
  UpdateTotalHeight();
  if (total_height_ < height) {
    scroll_position_ = 0;
    content_.SetScrollOffset(0);
  }
  UpdateScrollBar();
  if (repaint) {
    Invalidate(FALSE);
    UpdateWindow();
  }
}

void CMyBookShelf_View::UpdateTotalHeight() {
  total_height_ = content_.ComputeContentHeight() + (ListMode() ? 82 : 40);
}

void CMyBookShelf_View::UpdateScrollBar() {
  RECT client{};
  GetClientRect(&client);
  if (total_height_ < client.bottom) {
    ShowScrollBar(m_hWnd, SB_VERT, FALSE);
  } else {
    ShowScrollBar(m_hWnd, SB_VERT, TRUE);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = total_height_;
    info.nPage = static_cast<UINT>(client.bottom + 1);
    info.nPos = scroll_position_;
    SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
  }
  Invalidate(FALSE);
}

bool CMyBookShelf_View::DeleteSelected() {
  const int deleted = content_.DeleteSelectedBooks();
  if (deleted) {
    UpdateTotalHeight();
    UpdateScrollBar();
  }
  return deleted != 0;
}

int CMyBookShelf_View::ScrollLimit() {
  RECT client{};
  GetClientRect(&client);
  return total_height_ - client.bottom + 40 + (ListMode() ? 42 : 0);
}

void CMyBookShelf_View::ScrollTo(int position) {
  scroll_position_ = position;
  SetScrollPos(m_hWnd, SB_VERT, position, TRUE);
  content_.SetScrollOffset(position);
  Invalidate(FALSE);
}

void CMyBookShelf_View::OnVScroll(UINT code, UINT pos, FwWnd* scroll_bar) {
  int position = scroll_position_;
  if (code == SB_LINEUP) position = std::max(position - 40, 0);
  if (code == SB_LINEDOWN) position = std::min(position + 40, ScrollLimit());
  if (code == SB_THUMBTRACK) position = static_cast<int>(pos);
  ScrollTo(position);
  CStoreView::OnVScroll(code, pos, scroll_bar);
}

BOOL CMyBookShelf_View::OnMouseWheel(UINT flags, short delta, POINT screen) {
  RECT client{};
  GetClientRect(&client);
  if (client.bottom < total_height_) {
    const int position = std::clamp(scroll_position_ - delta, 0, std::max(ScrollLimit(), 0));
    if (position != scroll_position_) {
      scroll_position_ = position;
      UpdateScrollBar();
      content_.SetScrollOffset(position);
      Invalidate(FALSE);
    }
  }
  return CStoreView::OnMouseWheel(flags, delta, screen);
}

BOOL CMyBookShelf_View::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != kStoreShelfMessage) return CStoreView::OnMessage(message, wParam, lParam, result);
  *result = 0;
  const auto to_content = [&] {
    if (content_.m_hWnd) SendMessageW(content_.m_hWnd, kStoreContentMessage, wParam, lParam);
  };
  switch (wParam) {
    case kCodeBookshelf:
      if (owner_) SendMessageW(owner_, kStorePagesMessage, wParam, lParam);
      break;
    case kCodeSearch:
    case kCodeEdit:
    case kCodeSelectAll:
    case kCodeDefaultOrder:
    case kCodeRecentlyRead:
    case kCodeTimeAdded:
    case kCodeReadingProgress:
    case kCodeShelfNav4031:
    case kCodeShelfNav4037:
    case kCodeDownloaded:
    case kCodeAccount:
    case kCodeProgress:
      to_content();
      break;
    case kCodeIconDisplay:
    case kCodeListDisplay:
      to_content();
      UpdateTotalHeight();
      scroll_position_ = 0;
      content_.SetScrollOffset(0);
      LayoutChildren(false);
      UpdateScrollBar();
      break;
    case kCodeShelfCategory:
    case kCodeShelfNav4020:
    case kCodeShelfAll:
      to_content();
      UpdateTotalHeight();
      UpdateScrollBar();
      break;
    case kCodeBooksChanged:
      UpdateTotalHeight();
      UpdateScrollBar();
      Invalidate(FALSE);
      break;
    case kCodeLeftEdit:
      if (toolbar_.m_hWnd)
        SendMessageW(toolbar_.m_hWnd, kStoreToolbarMessage, kCodeLeftEdit, lParam);
      break;
    default:
      break;
  }
  return TRUE;
}

BOOL CMyBookShelf_View::OnEraseBkgnd(HDC dc) {
  for (HWND child = GetWindow(m_hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(child)) continue;
    RECT rect{};
    ::GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    ExcludeClipRect(dc, rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
  }
  return TRUE;
}

void CMyBookShelf_View::OnDraw(FwDC* paint_dc) {
  HDC dc = paint_dc->GetSafeHdc();
  RECT client{};
  GetClientRect(&client);
  CStoreBuffer buffer(dc, client.right, client.bottom);
  HDC memory = buffer.Dc();
  Store_FillSolid(memory, client, RGB(255, 255, 255));
  if (ListMode()) {
    const RECT band{0, 40, client.right, 82};
    Store_FillSolid(memory, band, RGB(155, 194, 233));
    HGDIOBJ old_font = SelectObject(memory, Store_GetFont(20, false, false));
    SetBkMode(memory, TRANSPARENT);
    SetTextColor(memory, RGB(76, 82, 91));
    SIZE extent{};
    GetTextExtentPoint32W(memory, store_text::kHeadingCover, 3, &extent);
    const int y = 40 + (42 - extent.cy) / 2;
    const int a = client.right / 6;
    const int x1 = std::max(a - 15, 120);
    const int x2 = x1 + a + 15;
    const int x3 = x2 + a - 30;
    const int x4 = x3 + a - 15;
    const int x5 = x4 + a;
    const struct {
      int x;
      const char16_t* text;
    } headings[] = {{45, store_text::kHeadingCover},  {x1, store_text::kHeadingName},
                    {x2, store_text::kHeadingAuthor}, {x3, store_text::kHeadingPublisher},
                    {x4, store_text::kHeadingAdded},  {x5, store_text::kHeadingRead}};
    for (const auto& heading : headings) {
      const std::u16string text(heading.text);
      TextOutW(memory, heading.x, y, text.c_str(), static_cast<int>(text.size()));
    }
    SelectObject(memory, old_font);
  }
  Store_PaintTouchButtons(m_hWnd, dc, memory);
  buffer.CopyTo(dc);
}
