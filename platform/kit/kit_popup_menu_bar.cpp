#include "platform/kit/kit_popup_menu_bar.h"

#include <algorithm>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/kit/kit_popup_menu.h"
#include "platform/kit/kit_toolbar_menu_button.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_paint.h"

const FwRuntimeClass KitPopupMenuBar::kClass =
    FwRuntimeClassOf<KitPopupMenuBar, KitToolbar>("KitPopupMenuBar");

BOOL KitPopupMenuBar::ImportFromMenu(HMENU menu, const KitToolbarMenuButton* prototype) {
  if (!menu || !IsMenu(menu)) return FALSE;
  // The menu as it stands now (after WM_INITMENUPOPUP) decides texts and
  // states; the prototype's sub-buttons decide the classes and data.
  KitToolbarMenuButton fresh;
  fresh.CreateFromMenu(menu);
  RemoveAllButtons();
  for (int i = 0; i < fresh.GetSubItemCount(); ++i) {
    const KitToolbarMenuButton& now = *fresh.GetSubItem(i);
    const KitToolbarMenuButton* like = prototype ? prototype->GetSubItem(i) : nullptr;
    if (like && like->IsSeparator() == now.IsSeparator() &&
        (like->m_nID == now.m_nID || now.IsSeparator())) {
      const int at = InsertButton(*like);
      if (KitToolbarMenuButton* entry = GetMenuItem(at)) {
        entry->m_strText = now.m_strText;
        const UINT state_bits = KitButtonStyle::kDisabled | KitButtonStyle::kChecked;
        entry->m_nStyle = (entry->m_nStyle & ~state_bits) | (now.m_nStyle & state_bits);
        if (now.GetSubItemCount() && !entry->GetSubItemCount()) entry->CopySubItemsFrom(now);
        if (!entry->m_hMenu) entry->m_hMenu = now.m_hMenu;
      }
    } else {
      InsertButton(now);
    }
  }
  return TRUE;
}

BOOL KitPopupMenuBar::ImportFromButton(const KitToolbarMenuButton& button) {
  RemoveAllButtons();
  for (int i = 0; i < button.GetSubItemCount(); ++i) InsertButton(*button.GetSubItem(i));
  return TRUE;
}

KitToolbarMenuButton* KitPopupMenuBar::GetMenuItem(int index) const {
  return FwDynamicDowncast<KitToolbarMenuButton>(GetButton(index));
}

SIZE KitPopupMenuBar::CalcMenuSize() {
  for (int i = 0; i < GetCount(); ++i)
    if (KitToolbarMenuButton* entry = GetMenuItem(i)) entry->m_pWndParent = this;
  HDC dc = GetDC(nullptr);
  const SIZE cell{0, std::max<LONG>(GetMenuButtonSize().cy, 20)};
  LONG width = 0, height = 0, column_height = 0, columns_width = 0;
  for (int i = 0; i < GetCount(); ++i) {
    KitToolbarButton& button = *GetButton(i);
    if (!button.m_bVisible) continue;
    // A menu break starts a new column.
    if ((button.m_nStyle & KitButtonStyle::kMenuBreak) && column_height > 0) {
      columns_width += width;
      width = 0;
      column_height = 0;
    }
    const SIZE size = button.OnCalculateSize(dc, cell, FALSE);
    width = std::max(width, size.cx);
    column_height += size.cy;
    height = std::max(height, column_height);
  }
  ReleaseDC(nullptr, dc);
  columns_width += width;
  return SIZE{std::max<LONG>(columns_width, 40), std::max<LONG>(height, 8)};
}

void KitPopupMenuBar::AdjustLayout() {
  HDC dc = GetDC(nullptr);
  const SIZE cell{0, std::max<LONG>(GetMenuButtonSize().cy, 20)};
  // Each column is as wide as its widest entry.
  std::vector<std::pair<int, int>> columns;  // first, end
  int first = 0;
  for (int i = 0; i < GetCount(); ++i) {
    if (i > first && (GetButton(i)->m_nStyle & KitButtonStyle::kMenuBreak)) {
      columns.emplace_back(first, i);
      first = i;
    }
  }
  columns.emplace_back(first, GetCount());
  LONG x = 0;
  for (const auto& [begin, end] : columns) {
    LONG width = 0;
    std::vector<SIZE> sizes;
    for (int i = begin; i < end; ++i) {
      KitToolbarButton& button = *GetButton(i);
      if (auto* entry = FwDynamicDowncast<KitToolbarMenuButton>(&button))
        entry->m_pWndParent = this;
      const SIZE size = button.m_bVisible ? button.OnCalculateSize(dc, cell, FALSE) : SIZE{0, 0};
      sizes.push_back(size);
      width = std::max(width, size.cx);
    }
    LONG y = -offset_;
    for (int i = begin; i < end; ++i) {
      const SIZE size = sizes[static_cast<size_t>(i - begin)];
      GetButton(i)->m_rect = RECT{x, y, x + width, y + size.cy};
      y += size.cy;
    }
    x += width;
  }
  ReleaseDC(nullptr, dc);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void KitPopupMenuBar::SetHighlighted(int index) {
  if (index == highlighted_) return;
  if (KitToolbarButton* old = GetButton(highlighted_)) ::InvalidateRect(m_hWnd, &old->m_rect, TRUE);
  highlighted_ = index;
  if (KitToolbarButton* now = GetButton(index)) ::InvalidateRect(m_hWnd, &now->m_rect, TRUE);
}

void KitPopupMenuBar::SetOffset(int offset) {
  offset_ = std::max(0, offset);
  AdjustLayout();
}

void KitPopupMenuBar::EnsureVisible(int index) {
  const KitToolbarButton* button = GetButton(index);
  if (!button || !m_hWnd) return;
  RECT client{};
  GetClientRect(&client);
  if (button->m_rect.top < 0) {
    SetOffset(offset_ + button->m_rect.top);
  } else if (button->m_rect.bottom > client.bottom) {
    SetOffset(offset_ + button->m_rect.bottom - client.bottom);
  }
}

void KitPopupMenuBar::OnPaint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  RECT client{};
  GetClientRect(&client);
  KitVisualManager* look = KitVisualManager::GetInstance();
  look->OnFillBarBackground(dc, this, client);
  // The strip under the entries' images: at the right edge right to left.
  const LONG column = std::min<LONG>(KitMenuImageColumn(), client.right);
  look->OnFillPopupMenuStrip(dc, m_pParentMenu,
                             m_bRightToLeft
                                 ? RECT{client.right - column, 0, client.right, client.bottom}
                                 : RECT{0, 0, column, client.bottom});
  // The shared menu images only when an entry shows one.
  KitToolbarImages* images = nullptr;
  for (int i = 0; i < GetCount() && !images; ++i)
    if (GetButton(i)->m_iImage >= 0) images = &KitToolbarImages::Menu();
  for (int i = 0; i < GetCount(); ++i) {
    KitToolbarButton& button = *GetButton(i);
    if (!button.m_bVisible) continue;
    RECT visible{};
    if (!IntersectRect(&visible, &button.m_rect, &ps.rcPaint)) continue;
    button.OnDraw(dc, button.m_rect, images, FALSE, i == highlighted_ && !button.IsSeparator());
  }
  EndPaint(m_hWnd, &ps);
}
