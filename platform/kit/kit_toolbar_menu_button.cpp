#include "platform/kit/kit_toolbar_menu_button.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/framework/fw_frame_wnd.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/internal/kit_menu_text.h"
#include "platform/kit/kit_managers.h"
#include "platform/kit/kit_menu_bar.h"
#include "platform/kit/kit_popup_menu.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/kit/kit_workspace.h"
#include "platform/win/win_input.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

const FwRuntimeClass KitToolbarMenuButton::kClass =
    FwRuntimeClassOf<KitToolbarMenuButton, KitToolbarButton>("KitToolbarMenuButton");

LONG KitMenuImageColumn() { return std::max<LONG>(KitToolbar::GetMenuButtonSize().cx, 20); }

namespace kit_toolbar_menu_button {

// A new button of the same run-time class as prototype (a plain menu
// button when the class cannot make one).
std::unique_ptr<KitToolbarMenuButton> MakeLike(const KitToolbarMenuButton& prototype) {
  FwObject* made = prototype.GetRuntimeClass()->CreateObject();
  if (auto* button = FwDynamicDowncast<KitToolbarMenuButton>(made))
    return std::unique_ptr<KitToolbarMenuButton>(button);
  delete made;
  return std::make_unique<KitToolbarMenuButton>();
}

std::unique_ptr<KitToolbarMenuButton> Clone(const KitToolbarMenuButton& button) {
  std::unique_ptr<KitToolbarMenuButton> clone = MakeLike(button);
  clone->CopyFrom(button);
  return clone;
}

LONG ImageColumn() { return KitMenuImageColumn(); }

// What the entry shows after its text: the text after a tab, else the
// shortcut of its command when the kit shows shortcuts in menus.
std::u16string ShortcutText(const KitToolbarMenuButton& button) {
  std::u16string shortcut = kit_menu_text::Shortcut(button.m_strText);
  if (!shortcut.empty() || button.m_nID == 0 || button.m_nID == kKitMenuPopupId) return shortcut;
  KitWorkspace* workspace = KitWorkspace::GetInstance();
  KitKeyboardManager* keyboard = workspace ? workspace->GetKeyboardManager() : nullptr;
  return keyboard ? keyboard->ShortcutLabel(button.m_nID) : std::u16string();
}

}  // namespace kit_toolbar_menu_button

using kit_toolbar_menu_button::Clone;

KitToolbarMenuButton::KitToolbarMenuButton() = default;

KitToolbarMenuButton::KitToolbarMenuButton(UINT id, HMENU menu, int image, const char16_t* text,
                                           BOOL user_image)
    : KitToolbarButton(id, image, text), m_bUserImage(user_image) {
  if (menu) CreateFromMenu(menu);
}

KitToolbarMenuButton::~KitToolbarMenuButton() {
  // An open popup outlives its button only as a window; it must not reach
  // back.
  if (m_pPopupMenu && m_pPopupMenu->GetParentButton() == this)
    m_pPopupMenu->SetParentButton(nullptr);
}

void KitToolbarMenuButton::CreateFromMenu(HMENU menu) {
  sub_items_.clear();
  m_hMenu = menu;
  m_bFromMenu = menu != nullptr;
  const int count = menu ? GetMenuItemCount(menu) : 0;
  for (int i = 0; i < count; ++i) {
    char16_t text[512] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING | MIIM_DATA;
    info.dwTypeData = reinterpret_cast<LPWSTR>(text);
    info.cch = 511;
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) continue;
    std::unique_ptr<KitToolbarMenuButton> entry = kit_toolbar_menu_button::MakeLike(*this);
    if (info.fType & MFT_SEPARATOR) {
      entry->m_nStyle = KitButtonStyle::kSeparator;
    } else {
      entry->m_strText = text;
      entry->m_nID = info.hSubMenu ? kKitMenuPopupId : info.wID;
      if (info.fState & (MFS_GRAYED | MFS_DISABLED)) entry->m_nStyle |= KitButtonStyle::kDisabled;
      if (info.fState & MFS_CHECKED) entry->m_nStyle |= KitButtonStyle::kChecked;
      entry->m_nMenuType = info.fType & (MFT_OWNERDRAW | MFT_RADIOCHECK);
      entry->m_dwdItemData = info.dwItemData;
      if (info.hSubMenu) entry->CreateFromMenu(info.hSubMenu);
    }
    if (info.fType & (MFT_MENUBREAK | MFT_MENUBARBREAK))
      entry->m_nStyle |= KitButtonStyle::kMenuBreak;
    sub_items_.push_back(std::move(entry));
  }
}

HMENU KitToolbarMenuButton::CreateMenu() const {
  if (sub_items_.empty()) return nullptr;
  HMENU menu = CreatePopupMenu();
  if (!menu) return nullptr;
  UINT position = 0;
  for (const auto& sub : sub_items_) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_DATA;
    info.dwItemData = sub->m_dwdItemData;
    if (sub->m_nStyle & KitButtonStyle::kMenuBreak) info.fType |= MFT_MENUBREAK;
    std::u16string text = sub->m_strText;
    if (sub->IsSeparator()) {
      info.fType |= MFT_SEPARATOR;
    } else {
      info.fMask |= MIIM_ID | MIIM_STRING;
      info.fType |= sub->m_nMenuType;
      info.wID = sub->m_nID;
      info.dwTypeData = reinterpret_cast<LPWSTR>(text.data());
      if (sub->IsDisabled()) info.fState |= MFS_GRAYED;
      if (sub->IsChecked()) info.fState |= MFS_CHECKED;
      if (sub->m_nID == kKitMenuPopupId || sub->GetSubItemCount() > 0) {
        HMENU child = sub->CreateMenu();
        info.fMask |= MIIM_SUBMENU;
        info.hSubMenu = child ? child : CreatePopupMenu();
        info.wID = 0;
      }
    }
    if (!InsertMenuItemW(menu, position++, TRUE, &info)) {
      if (info.hSubMenu) DestroyMenu(info.hSubMenu);
      DestroyMenu(menu);
      return nullptr;
    }
  }
  return menu;
}

KitPopupMenu* KitToolbarMenuButton::CreatePopupMenuObject() { return new KitPopupMenu; }

BOOL KitToolbarMenuButton::OpenPopupMenu(FwWnd* window) {
  if (m_pPopupMenu) return FALSE;
  if (!window) window = m_pWndParent;
  HMENU menu = nullptr;
  BOOL owned = FALSE;
  if (m_bFromMenu && m_hMenu && IsMenu(m_hMenu)) {
    menu = m_hMenu;
  } else if (!sub_items_.empty()) {
    menu = CreateMenu();
    owned = menu != nullptr;
  } else if (m_hMenu && IsMenu(m_hMenu)) {
    menu = m_hMenu;
  }
  if (!menu) return FALSE;
  KitPopupMenu* popup = CreatePopupMenuObject();
  if (!popup) {
    if (owned) DestroyMenu(menu);
    return FALSE;
  }
  popup->SetOwnsMenu(owned);

  // Where the popup opens: beside the popup this entry sits in, to the
  // right of a vertical bar's button, else below the button.
  HWND bar = m_pWndParent ? m_pWndParent->m_hWnd : nullptr;
  RECT r = m_rect;
  if (bar) MapWindowPoints(bar, nullptr, reinterpret_cast<POINT*>(&r), 2);
  auto* popup_bar = FwDynamicDowncast<KitPopupMenuBar>(m_pWndParent);
  auto* toolbar = FwDynamicDowncast<KitToolbar>(m_pWndParent);
  auto* menu_bar = FwDynamicDowncast<KitMenuBar>(m_pWndParent);
  int x = r.left, y = r.bottom - 1;
  int direction = kKitMenuDirectionDown;
  RECT exclude = r;
  if (popup_bar && popup_bar->m_pParentMenu) {
    KitPopupMenu* outer = popup_bar->m_pParentMenu;
    const RECT frame = outer->GetMenuRect();
    const int offset = KitVisualManager::GetInstance()->GetMenuOffset();
    const bool rtl =
        outer->m_hWnd && (GetWindowLongW(outer->m_hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    direction = rtl ? kKitMenuDirectionLeft : kKitMenuDirectionRight;
    x = rtl ? frame.left + offset : frame.right - offset;
    y = r.top - kKitMenuBorder;
    exclude = frame;
    popup->SetMessageTarget(m_hwndMessageTarget ? m_hwndMessageTarget : outer->GetMessageTarget());
  } else {
    if (toolbar && !toolbar->IsHorizontal()) {
      direction = kKitMenuDirectionRight;
      x = r.right;
      y = r.top;
    } else if (m_bVertical) {
      x = r.right - 1;
      y = r.top;
    } else if (menu_bar && menu_bar->m_bRightToLeft) {
      x = r.right - 1;
      popup->SetRightAlign(TRUE);
    }
    popup->SetMessageTarget(GetMessageTarget());
  }
  popup->SetDirection(direction);
  popup->SetExclude(exclude);
  popup->SetParentButton(this);
  m_pPopupMenu = popup;
  m_bDropped = TRUE;
  if (bar) ::InvalidateRect(bar, &m_rect, TRUE);
  // The first popup of the thread runs the menu loop inside Create: by the
  // time it answers the menus may be closed and this button gone, so
  // nothing below touches it.
  if (!popup->Create(window, x, y, menu)) {
    m_pPopupMenu = nullptr;
    m_bDropped = FALSE;
    if (bar) ::InvalidateRect(bar, &m_rect, TRUE);
    delete popup;
    return FALSE;
  }
  return TRUE;
}

BOOL KitToolbarMenuButton::OnClick(FwWnd* window, BOOL delayed) {
  if (!m_pWndParent) m_pWndParent = window;
  HWND bar = m_pWndParent ? m_pWndParent->m_hWnd : nullptr;
  const RECT arrow{m_rect.right - kKitMenuArrowWidth, m_rect.top, m_rect.right, m_rect.bottom};
  POINT cursor{};
  GetCursorPos(&cursor);
  if (bar) ScreenToClient(bar, &cursor);
  const bool on_arrow = PtInRect(&arrow, cursor) != FALSE;
  m_bClickedOnMenu = FALSE;
  if (m_bDrawDownArrow && !delayed && m_nID != 0 && m_nID != kKitMenuPopupId && !on_arrow)
    return FALSE;
  if (m_bSeparateDropDown && on_arrow) return FALSE;
  if (!HasMenu() && !m_bDrawDownArrow && !m_bDropped) return FALSE;
  m_bClickedOnMenu = TRUE;
  if (m_pPopupMenu) {
    m_pPopupMenu->CloseMenu();
    return TRUE;
  }
  if (auto* menu_bar = FwDynamicDowncast<KitMenuBar>(m_pWndParent)) {
    for (int i = 0; i < menu_bar->GetCount(); ++i)
      if (menu_bar->GetButton(i) == this) menu_bar->SetHotButton(i);
  }
  return OpenPopupMenu(window);
}

BOOL KitToolbarMenuButton::InsertSubItem(const KitToolbarMenuButton& button, int index) {
  if (index < -1 || index > GetSubItemCount()) return FALSE;
  m_bFromMenu = FALSE;
  auto at = index == -1 ? sub_items_.end() : sub_items_.begin() + index;
  sub_items_.insert(at, Clone(button));
  return TRUE;
}

BOOL KitToolbarMenuButton::RemoveSubItemAt(int index) {
  if (index < 0 || index >= GetSubItemCount()) return FALSE;
  m_bFromMenu = FALSE;
  sub_items_.erase(sub_items_.begin() + index);
  return TRUE;
}

BOOL KitToolbarMenuButton::RemoveSubItem(KitToolbarMenuButton* button) {
  for (size_t i = 0; i < sub_items_.size(); ++i)
    if (sub_items_[i].get() == button) return RemoveSubItemAt(static_cast<int>(i));
  return FALSE;
}

void KitToolbarMenuButton::CopySubItemsFrom(const KitToolbarMenuButton& other) {
  if (&other == this) return;
  m_bFromMenu = other.m_bFromMenu;
  std::vector<std::unique_ptr<KitToolbarMenuButton>> copies;
  for (const auto& sub : other.sub_items_) copies.push_back(Clone(*sub));
  sub_items_ = std::move(copies);
}

KitToolbarMenuButton* KitToolbarMenuButton::GetSubItem(int index) const {
  return index >= 0 && index < GetSubItemCount() ? sub_items_[static_cast<size_t>(index)].get()
                                                 : nullptr;
}

void KitToolbarMenuButton::CopyFrom(const KitToolbarButton& other) {
  KitToolbarButton::CopyFrom(other);
  const auto* menu_button = FwDynamicDowncast<KitToolbarMenuButton>(
      const_cast<FwObject*>(static_cast<const FwObject*>(&other)));
  if (!menu_button || menu_button == this) return;
  m_hMenu = menu_button->m_hMenu;
  m_hwndMessageTarget = menu_button->m_hwndMessageTarget;
  m_bDrawDownArrow = menu_button->m_bDrawDownArrow;
  m_bSeparateDropDown = menu_button->m_bSeparateDropDown;
  m_bVertical = menu_button->m_bVertical;
  m_bUserImage = menu_button->m_bUserImage;
  m_nMenuType = menu_button->m_nMenuType;
  CopySubItemsFrom(*menu_button);
}

BOOL KitToolbarMenuButton::IsRightToLeft() const {
  const auto* bar = FwDynamicDowncast<KitPopupMenuBar>(m_pWndParent);
  return bar && bar->m_bRightToLeft;
}

bool KitToolbarMenuButton::InPopup() const {
  return FwDynamicDowncast<KitPopupMenuBar>(m_pWndParent) != nullptr;
}

HWND KitToolbarMenuButton::GetMessageTarget() const {
  if (m_hwndMessageTarget) return m_hwndMessageTarget;
  if (auto* popup_bar = FwDynamicDowncast<KitPopupMenuBar>(m_pWndParent))
    if (popup_bar->m_pParentMenu) return popup_bar->m_pParentMenu->GetMessageTarget();
  if (auto* control_bar = FwDynamicDowncast<FwControlBar>(m_pWndParent))
    if (FwFrameWnd* frame = control_bar->GetDockingFrame()) return frame->m_hWnd;
  return m_pWndParent && m_pWndParent->m_hWnd ? ::GetParent(m_pWndParent->m_hWnd) : nullptr;
}

namespace kit_toolbar_menu_button {

int MenuFontKey() {
  // A new number whenever the menu font differs from the one seen last.
  thread_local LOGFONTW last{};
  thread_local int key = 0;
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  if (std::memcmp(&metrics.lfMenuFont, &last, sizeof last) != 0) {
    last = metrics.lfMenuFont;
    ++key;
  }
  return key;
}

}  // namespace kit_toolbar_menu_button

SIZE KitToolbarMenuButton::OnCalculateSize(HDC dc, SIZE default_size, BOOL horizontal) {
  if (InPopup()) return MeasureEntry(dc, default_size);
  SIZE size = default_size;
  if (!m_strText.empty() && (m_iImage < 0 || FwDynamicDowncast<KitMenuBar>(m_pWndParent))) {
    std::u16string label = kit_menu_text::Label(m_strText);
    const int font_key = kit_toolbar_menu_button::MenuFontKey();
    // Only the button's own measuring is remembered: a caller's device
    // context may measure differently.
    const bool same =
        !dc && measured_width_ >= 0 && label == measured_label_ && font_key == measured_font_;
    if (!same) {
      const kit_menu_text::MeasureDc measure(dc);
      kit_menu_text::MenuFont font(measure.get());
      const SIZE text = kit_menu_text::TextSize(measure.get(), label);
      if (!dc) {
        measured_label_ = std::move(label);
        measured_font_ = font_key;
        measured_width_ = text.cx;
      }
      size.cx = text.cx + 2 * kKitMenuBarPadding;
    } else {
      size.cx = measured_width_ + 2 * kKitMenuBarPadding;
    }
  }
  if (m_bDrawDownArrow) size.cx += kKitMenuArrowWidth;
  (void)horizontal;
  return size;
}

SIZE KitToolbarMenuButton::MeasureEntry(HDC dc, SIZE default_size) {
  if (IsSeparator()) return SIZE{0, kKitMenuSeparatorHeight};
  if (m_nMenuType & MFT_OWNERDRAW) {
    MEASUREITEMSTRUCT measure{ODT_MENU,     0, m_nID, 0, static_cast<UINT>(default_size.cy),
                              m_dwdItemData};
    if (HWND target = GetMessageTarget())
      SendMessageW(target, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
    return SIZE{static_cast<LONG>(measure.itemWidth), static_cast<LONG>(measure.itemHeight)};
  }
  const kit_menu_text::MeasureDc measure_dc(dc);
  HDC measure = measure_dc.get();
  SIZE size{0, default_size.cy};
  {
    kit_menu_text::MenuFont font(measure);
    const SIZE label = kit_menu_text::TextSize(measure, kit_menu_text::Label(m_strText));
    const std::u16string shortcut = kit_toolbar_menu_button::ShortcutText(*this);
    const SIZE keys = kit_menu_text::TextSize(measure, shortcut);
    size.cx = kit_toolbar_menu_button::ImageColumn() + kKitMenuTextGap + label.cx +
              (keys.cx ? kKitMenuShortcutGap + keys.cx : 0) + kKitMenuArrowColumn;
    size.cy = std::max<LONG>(default_size.cy, label.cy + 4);
  }
  return size;
}

void KitToolbarMenuButton::OnDraw(HDC dc, const RECT& rect, KitToolbarImages* images,
                                  BOOL horizontal, BOOL highlighted) {
  if (InPopup()) {
    DrawEntry(dc, rect, images, highlighted);
    return;
  }
  if (IsSeparator()) return;
  KitVisualManager* look = KitVisualManager::GetInstance();
  const bool pressed = m_bDropped || IsDroppedDown() || (m_nStyle & KitButtonStyle::kPressed);
  const auto state = pressed                        ? KitVisualManager::ButtonsIsPressed
                     : highlighted && !IsDisabled() ? KitVisualManager::ButtonsIsHighlighted
                                                    : KitVisualManager::ButtonsIsRegular;
  look->OnFillButtonInterior(dc, this, rect, state);
  look->OnDrawButtonBorder(dc, this, rect, state);
  RECT face = rect;
  if (m_bDrawDownArrow) {
    face.right -= kKitMenuArrowWidth;
    m_rectArrow = RECT{face.right, rect.top, rect.right, rect.bottom};
    if (state != KitVisualManager::ButtonsIsRegular && ShowsSplitLine())
      look->OnDrawMenuSplitLine(dc, this, POINT{face.right, rect.top + 3},
                                POINT{face.right, rect.bottom - 3}, TRUE);
    look->OnDrawMenuArrow(dc, this, m_rectArrow, FALSE);
  }
  const bool text_face =
      !m_strText.empty() && (m_iImage < 0 || FwDynamicDowncast<KitMenuBar>(m_pWndParent));
  if (text_face) {
    kit_menu_text::MenuFont font(dc);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, look->GetToolbarButtonTextColor(this, state));
    const std::u16string label = kit_menu_text::Label(m_strText);
    DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &face,
              DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  } else if (images && m_iImage >= 0) {
    const SIZE size = images->GetImageSize();
    images->Draw(dc, m_iImage,
                 POINT{face.left + (face.right - face.left - size.cx) / 2,
                       face.top + (face.bottom - face.top - size.cy) / 2},
                 IsDisabled()  ? KitToolbarImages::State::kDisabled
                 : highlighted ? KitToolbarImages::State::kHighlighted
                               : KitToolbarImages::State::kNormal);
  }
  (void)horizontal;
}

void KitToolbarMenuButton::DrawEntry(HDC dc, const RECT& rect, KitToolbarImages* images,
                                     BOOL highlighted) {
  KitVisualManager* look = KitVisualManager::GetInstance();
  const LONG column = kit_toolbar_menu_button::ImageColumn();
  if (IsSeparator()) {
    look->OnDrawSeparator(dc, FwDynamicDowncast<KitControlBar>(m_pWndParent),
                          RECT{rect.left + column, rect.top, rect.right, rect.bottom}, FALSE);
    return;
  }
  if (m_nMenuType & MFT_OWNERDRAW) {
    UINT state = 0;
    if (highlighted) state |= ODS_SELECTED;
    if (IsDisabled()) state |= ODS_GRAYED | ODS_DISABLED;
    if (IsChecked()) state |= ODS_CHECKED;
    auto* popup_bar = FwDynamicDowncast<KitPopupMenuBar>(m_pWndParent);
    HMENU menu =
        popup_bar && popup_bar->m_pParentMenu ? popup_bar->m_pParentMenu->GetHMenu() : nullptr;
    DRAWITEMSTRUCT draw{
        ODT_MENU, 0,    m_nID,        ODA_DRAWENTIRE, state, reinterpret_cast<HWND>(menu),
        dc,       rect, m_dwdItemData};
    if (HWND target = GetMessageTarget())
      SendMessageW(target, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    return;
  }
  COLORREF text_color = look->GetMenuItemTextColor(this, highlighted, IsDisabled());
  if (highlighted) look->OnHighlightMenuItem(dc, this, rect, text_color);
  // Right to left, the columns swap sides: image at the right, the
  // sub-menu arrow at the left.
  const bool rtl = IsRightToLeft();
  const RECT image_rect = rtl ? RECT{rect.right - column, rect.top, rect.right, rect.bottom}
                              : RECT{rect.left, rect.top, rect.left + column, rect.bottom};
  if (images && m_iImage >= 0) {
    const SIZE size = images->GetImageSize();
    if (IsChecked()) {
      look->OnFillMenuImageRect(dc, this, image_rect,
                                highlighted ? KitVisualManager::ButtonsIsHighlighted
                                            : KitVisualManager::ButtonsIsRegular);
      FrameRect(dc, &image_rect, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    images->Draw(
        dc, m_iImage,
        POINT{image_rect.left + (column - size.cx) / 2,
              image_rect.top + (image_rect.bottom - image_rect.top - size.cy) / 2},
        IsDisabled() ? KitToolbarImages::State::kDisabled : KitToolbarImages::State::kNormal);
  } else if (IsChecked()) {
    look->OnDrawMenuCheck(dc, this, image_rect, highlighted, (m_nMenuType & MFT_RADIOCHECK) != 0);
  }
  kit_menu_text::MenuFont font(dc);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, text_color);
  RECT text_rect = rtl ? RECT{rect.left + kKitMenuArrowColumn, rect.top,
                              image_rect.left - kKitMenuTextGap, rect.bottom}
                       : RECT{image_rect.right + kKitMenuTextGap, rect.top,
                              rect.right - kKitMenuArrowColumn, rect.bottom};
  const std::u16string label = kit_menu_text::Label(m_strText);
  DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &text_rect,
            DT_SINGLELINE | DT_VCENTER | (rtl ? DT_RIGHT : DT_LEFT));
  const std::u16string shortcut = kit_toolbar_menu_button::ShortcutText(*this);
  if (!shortcut.empty())
    DrawTextW(dc, shortcut.c_str(), static_cast<int>(shortcut.size()), &text_rect,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (rtl ? DT_LEFT : DT_RIGHT));
  if (m_nID == kKitMenuPopupId || GetSubItemCount() > 0) {
    const RECT arrow =
        rtl ? RECT{rect.left, rect.top, rect.left + kKitMenuArrowColumn, rect.bottom}
            : RECT{rect.right - kKitMenuArrowColumn, rect.top, rect.right, rect.bottom};
    look->OnDrawMenuArrow(dc, this, arrow, TRUE);
  }
}
