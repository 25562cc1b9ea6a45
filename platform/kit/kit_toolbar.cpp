#include "platform/kit/kit_toolbar.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include "platform/controls/controls_api.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_frame_wnd.h"
#include "platform/framework/fw_ids.h"
#include "platform/framework/fw_module_state.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/kit/kit_drop_down_toolbar.h"
#include "platform/kit/kit_host_callbacks.h"
#include "platform/kit/kit_managers.h"
#include "platform/kit/kit_registry.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/kit/kit_workspace.h"
#include "platform/resources/resource_api.h"
#include "platform/resources/resource_templates.h"
#include "platform/win/win_input.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"

namespace kit_toolbar {

SIZE g_button{23, 23}, g_image{16, 16}, g_menu_button{23, 23}, g_menu_image{16, 16};

// The update state of one toolbar button during idle routing.
class ButtonCmdUI : public FwCmdUI {
 public:
  explicit ButtonCmdUI(KitToolbarButton& button) : button_(button) {}
  void Enable(BOOL on) override {
    m_bEnableChanged = TRUE;
    Set(KitButtonStyle::kDisabled, !on);
  }
  void SetCheck(int check) override {
    Set(KitButtonStyle::kChecked, check == 1);
    Set(KitButtonStyle::kIndeterminate, check == 2);
  }
  void SetRadio(BOOL on) override { SetCheck(on ? 1 : 0); }
  void SetText(const char16_t* text) override {
    const std::u16string next = text ? text : u"";
    if (next != button_.m_strText) {
      button_.m_strText = next;
      changed = true;
    }
  }
  bool changed = false;

 private:
  void Set(UINT bit, bool on) {
    const UINT style = on ? (button_.m_nStyle | bit) : (button_.m_nStyle & ~bit);
    if (style != button_.m_nStyle) {
      button_.m_nStyle = style;
      changed = true;
    }
  }
  KitToolbarButton& button_;
};

}  // namespace kit_toolbar

const FwRuntimeClass KitToolbar::kClass = FwRuntimeClassOf<KitToolbar, KitControlBar>("KitToolbar");

KitToolbar::KitToolbar() = default;
KitToolbar::~KitToolbar() {
  // Lent buttons go home before either bar goes.
  if (lender_) lender_->TakeBackButtons(*this);
  if (borrower_) TakeBackButtons(*borrower_);
}

void KitToolbar::LendButtonsTo(KitToolbar& borrower) {
  if (&borrower == this || borrower_ || lender_ || borrower.lender_) return;
  borrower.buttons_ = std::move(buttons_);
  buttons_.clear();
  pressed_ = highlighted_ = -1;
  borrower.pressed_ = borrower.highlighted_ = -1;
  borrower.lender_ = this;
  borrower_ = &borrower;
}

void KitToolbar::TakeBackButtons(KitToolbar& borrower) {
  if (borrower_ != &borrower || borrower.lender_ != this) return;
  buttons_ = std::move(borrower.buttons_);
  borrower.buttons_.clear();
  borrower.pressed_ = borrower.highlighted_ = -1;
  borrower.lender_ = nullptr;
  borrower_ = nullptr;
  for (auto& button : buttons_) button->m_pWndParent = this;
  if (m_hWnd) AdjustLayout();
}

void KitToolbar::SetSizes(SIZE button, SIZE image) {
  kit_toolbar::g_button = button;
  kit_toolbar::g_image = image;
}
void KitToolbar::SetMenuSizes(SIZE button, SIZE image) {
  kit_toolbar::g_menu_button = button;
  kit_toolbar::g_menu_image = image;
}
SIZE KitToolbar::GetDefaultButtonSize() { return kit_toolbar::g_button; }
SIZE KitToolbar::GetDefaultImageSize() { return kit_toolbar::g_image; }
SIZE KitToolbar::GetMenuButtonSize() { return kit_toolbar::g_menu_button; }

void KitToolbar::SetLockedSizes(SIZE button, SIZE image) {
  locked_ = true;
  if (!locked_images_ || locked_images_->GetImageSize().cx != image.cx ||
      locked_images_->GetImageSize().cy != image.cy)
    locked_images_ = std::make_unique<KitToolbarImages>(image);
  locked_button_ = button;
  locked_image_ = image;
}
SIZE KitToolbar::GetButtonSize() const { return locked_ ? locked_button_ : kit_toolbar::g_button; }
SIZE KitToolbar::GetImageSize() const { return locked_ ? locked_image_ : kit_toolbar::g_image; }

KitToolbarImages* KitToolbar::GetImages() {
  if (locked_) return locked_images_.get();
  const SIZE size = GetImageSize();
  if (size.cx != size.cy) return nullptr;
  switch (size.cx) {
    case 16:
      return &KitToolbarImages::Menu();
    case 24:
      return &KitToolbarImages::Toolbar24();
    case 32:
      return &KitToolbarImages::Toolbar32();
    default:
      return nullptr;
  }
}

BOOL KitToolbar::CreateEx(FwWnd* parent, DWORD control_style, DWORD style, const RECT& borders,
                          UINT id) {
  (void)borders;
  if (!parent || !FwRegisterControlBarClass()) return FALSE;
  control_style_ = control_style;
  m_dwStyle = style & CBRS_ALL;
  const DWORD window_style = (style & ~CBRS_ALL) | WS_CHILD | WS_CLIPCHILDREN;
  if (!KitControlBar::CreateEx(0, kFwControlBarClass, nullptr, window_style, RECT{0, 0, 0, 0},
                               parent->m_hWnd, id))
    return FALSE;
  // Buttons set before the window make their controls now.
  for (auto& button : buttons_) button->OnChangeParentWnd(this);
  return TRUE;
}

BOOL KitToolbar::LoadToolBar(UINT id, HMODULE module) {
  if (!module) module = FwGetResourceHandle();
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(static_cast<WORD>(id)), RT_TOOLBAR);
  if (!found) return FALSE;
  HGLOBAL loaded = LoadResource(module, found);
  const auto* bytes = static_cast<const uint8_t*>(LockResource(loaded));
  if (!bytes) return FALSE;
  plat::ToolbarTemplate parsed;
  if (!plat::ParseToolbar(plat::ResourceBytes(bytes, SizeofResource(module, found)), &parsed))
    return FALSE;
  std::vector<UINT> ids(parsed.ids.begin(), parsed.ids.end());
  return SetButtons(ids.data(), static_cast<int>(ids.size()));
}

BOOL KitToolbar::SetButtons(const UINT* ids, int count) {
  if (count < 0 || (count > 0 && !ids)) return FALSE;
  RemoveAllButtons();
  int image = image_offset_;
  for (int i = 0; i < count; ++i) {
    if (ids[i] == 0) {
      InsertSeparator();
    } else {
      InsertButton(KitToolbarButton(ids[i], image++));
    }
  }
  AdjustLayout();
  return TRUE;
}

int KitToolbar::InsertButton(const KitToolbarButton& button, int index) {
  if (index < -1 || index > GetCount()) return -1;
  FwObject* made = button.GetRuntimeClass()->CreateObject();
  auto* clone = FwDynamicDowncast<KitToolbarButton>(made);
  if (!clone) {
    delete made;
    return -1;
  }
  clone->CopyFrom(button);
  const int at = index == -1 ? GetCount() : index;
  buttons_.insert(buttons_.begin() + at, std::unique_ptr<KitToolbarButton>(clone));
  clone->OnChangeParentWnd(this);
  return at;
}

int KitToolbar::InsertSeparator(int index) {
  KitToolbarButton separator;
  separator.m_nStyle = KitButtonStyle::kSeparator;
  return InsertButton(separator, index);
}

BOOL KitToolbar::RemoveButton(int index) {
  if (index < 0 || index >= GetCount()) return FALSE;
  buttons_.erase(buttons_.begin() + index);
  pressed_ = highlighted_ = -1;
  return TRUE;
}

void KitToolbar::RemoveAllButtons() {
  buttons_.clear();
  pressed_ = highlighted_ = -1;
}

int KitToolbar::ReplaceButton(UINT id, const KitToolbarButton& button) {
  int replaced = 0;
  for (int i = 0; i < GetCount(); ++i) {
    if (buttons_[i]->m_nID != id || buttons_[i]->IsSeparator()) continue;
    FwObject* made = button.GetRuntimeClass()->CreateObject();
    auto* clone = FwDynamicDowncast<KitToolbarButton>(made);
    if (!clone) {
      delete made;
      continue;
    }
    clone->CopyFrom(button);
    buttons_[i].reset(clone);
    clone->OnChangeParentWnd(this);
    ++replaced;
  }
  if (replaced) AdjustLayout();
  return replaced;
}

int KitToolbar::CommandToIndex(UINT id) const {
  for (int i = 0; i < GetCount(); ++i)
    if (buttons_[i]->m_nID == id && !buttons_[i]->IsSeparator()) return i;
  return -1;
}

KitToolbarButton* KitToolbar::GetButton(int index) const {
  return index >= 0 && index < GetCount() ? buttons_[index].get() : nullptr;
}

int KitToolbar::HitTest(POINT point) const {
  for (int i = 0; i < GetCount(); ++i) {
    const KitToolbarButton& b = *buttons_[i];
    if (b.m_bVisible && !b.IsSeparator() && PtInRect(&b.m_rect, point)) return i;
  }
  return -1;
}

SIZE KitToolbar::ButtonCellSize(KitToolbarButton& button, BOOL horizontal) {
  const SIZE cell = GetButtonSize();
  if (!button.m_bVisible) return SIZE{0, 0};
  if (button.IsSeparator())
    return horizontal ? SIZE{kKitToolbarSeparatorWidth, cell.cy}
                      : SIZE{cell.cx, kKitToolbarSeparatorWidth};
  return button.OnCalculateSize(nullptr, cell, horizontal);
}

SIZE KitToolbar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
  const SIZE cell = GetButtonSize();
  LONG along = (m_dwStyle & CBRS_GRIPPER) ? kKitToolbarGripperWidth : 0;
  LONG across = horizontal ? cell.cy : cell.cx;
  for (auto& button : buttons_) {
    const SIZE size = ButtonCellSize(*button, horizontal);
    along += horizontal ? size.cx : size.cy;
    across = std::max(across, horizontal ? size.cy : size.cx);
  }
  if (stretch) along = 32767;
  return horizontal ? SIZE{along, across} : SIZE{across, along};
}

void KitToolbar::AdjustLayout() {
  const BOOL horizontal = IsHorizontal();
  const LONG start = (m_dwStyle & CBRS_GRIPPER) ? kKitToolbarGripperWidth : 0;
  // The length the bar has been given (unbounded before it has a size).
  LONG available = INT_MAX;
  LONG across = 0;
  if (m_hWnd) {
    RECT client{};
    GetClientRect(&client);
    if (client.right > 0 && client.bottom > 0) {
      available = horizontal ? client.right : client.bottom;
      across = horizontal ? client.bottom : client.right;
    }
  }
  LONG total = start;
  for (auto& button : buttons_) {
    const SIZE size = ButtonCellSize(*button, horizontal);
    total += horizontal ? size.cx : size.cy;
  }
  const bool overflowing = customize_ && total > available;
  const LONG limit = overflowing ? available - kKitToolbarCustomizeWidth : INT_MAX;
  overflow_.clear();
  LONG along = start;
  bool spilled = false;
  for (int i = 0; i < GetCount(); ++i) {
    KitToolbarButton& button = *buttons_[i];
    const SIZE size = ButtonCellSize(button, horizontal);
    const LONG length = horizontal ? size.cx : size.cy;
    if (length > 0 && (spilled || along + length > limit)) {
      // Once one button spills, every later one does, so order holds.
      spilled = true;
      button.m_rect = RECT{0, 0, 0, 0};
      overflow_.push_back(i);
      continue;
    }
    button.m_rect = horizontal ? RECT{along, 0, along + size.cx, size.cy}
                               : RECT{0, along, size.cx, along + size.cy};
    along += length;
  }
  // A separator has nothing to list at either end of the overflow.
  while (!overflow_.empty() && buttons_[overflow_.front()]->IsSeparator())
    overflow_.erase(overflow_.begin());
  while (!overflow_.empty() && buttons_[overflow_.back()]->IsSeparator()) overflow_.pop_back();
  customize_rect_ = RECT{0, 0, 0, 0};
  if (overflowing && !overflow_.empty()) {
    const LONG thick = across > 0 ? across : (horizontal ? GetButtonSize().cy : GetButtonSize().cx);
    customize_rect_ = horizontal ? RECT{available - kKitToolbarCustomizeWidth, 0, available, thick}
                                 : RECT{0, available - kKitToolbarCustomizeWidth, thick, available};
  }
  for (auto& button : buttons_) button->OnMove();
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void KitToolbar::EnableCustomizeButton(BOOL enable, const char16_t* text) {
  customize_ = enable != FALSE;
  customize_text_ = text ? text : u"";
  AdjustLayout();
}

std::u16string KitToolbar::GetButtonMenuText(const KitToolbarButton& button) const {
  if (!button.m_strText.empty()) return button.m_strText;
  char16_t buffer[256] = {};
  const int length =
      LoadStringW(FwGetResourceHandle(), button.m_nID, buffer, static_cast<int>(std::size(buffer)));
  std::u16string text(buffer, static_cast<size_t>(std::max(length, 0)));
  const size_t newline = text.find(u'\n');
  return newline == std::u16string::npos ? text : text.substr(newline + 1);
}

void KitToolbar::ShowOverflowMenu(POINT screen) {
  if (overflow_.empty() || !m_hWnd) return;
  HMENU menu = CreatePopupMenu();
  bool separator_due = false;
  for (int index : overflow_) {
    const KitToolbarButton& button = *buttons_[index];
    if (button.IsSeparator()) {
      separator_due = true;
      continue;
    }
    if (!button.m_bVisible || button.m_nID == 0) continue;
    if (separator_due && GetMenuItemCount(menu) > 0) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    separator_due = false;
    const std::u16string text = GetButtonMenuText(button);
    UINT flags = MF_STRING;
    if (button.IsDisabled()) flags |= MF_GRAYED;
    if (button.IsChecked()) flags |= MF_CHECKED;
    AppendMenuW(menu, flags, button.m_nID, text.c_str());
  }
  KitWorkspace* workspace = KitWorkspace::GetInstance();
  KitContextMenuManager fallback;
  KitContextMenuManager* menus = workspace && workspace->GetContextMenuManager()
                                     ? workspace->GetContextMenuManager()
                                     : &fallback;
  const HWND self = m_hWnd;
  const UINT chosen = menus->TrackPopupMenu(menu, screen.x, screen.y, self);
  DestroyMenu(menu);
  if (!chosen || !IsWindow(self)) return;
  for (int index : overflow_) {
    KitToolbarButton& button = *buttons_[index];
    if (button.m_nID != chosen || button.IsSeparator() || button.IsDisabled()) continue;
    if (!button.OnClick(this, FALSE)) SendButtonCommand(button);
    return;
  }
}

void KitToolbar::OnSize(UINT type, int cx, int cy) {
  KitControlBar::OnSize(type, cx, cy);
  AdjustLayout();
}

void KitToolbar::OnUpdateCmdUI(FwFrameWnd* target, BOOL disable_if_no_handler) {
  bool changed = false;
  for (int i = 0; i < GetCount(); ++i) {
    KitToolbarButton& button = *buttons_[i];
    if (button.IsSeparator() || button.m_nID == 0) continue;
    kit_toolbar::ButtonCmdUI state(button);
    state.m_nID = button.m_nID;
    state.m_nIndex = static_cast<UINT>(i);
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    state.m_pOther = this;
    // A drop-down opener acts by itself; it needs no command handler.
    const bool opener = button.IsKindOf(&KitDropDownToolbarButton::kClass);
    const BOOL updated = state.DoUpdate(target, opener ? FALSE : disable_if_no_handler);
    // An update handler that sets only the check leaves the button to its
    // command handler, as when there is none: a button greyed while nothing
    // handled its command (no view, a modal dialog up) comes back once
    // something does.
    FwHandlerInfo info;
    if (updated && !state.m_bEnableChanged && target &&
        target->OnCmdMsg(button.m_nID, CN_COMMAND, &state, &info))
      state.Enable(TRUE);
    changed = changed || state.changed;
  }
  if (changed && m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void KitToolbar::OnPaint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  RECT client{};
  GetClientRect(&client);
  KitVisualManager* look = KitVisualManager::GetInstance();
  const BOOL horizontal = IsHorizontal();
  look->OnFillBarBackground(dc, this, client);
  if (m_dwStyle & CBRS_GRIPPER) {
    const RECT gripper = horizontal ? RECT{0, 0, kKitToolbarGripperWidth, client.bottom}
                                    : RECT{0, 0, client.right, kKitToolbarGripperWidth};
    look->OnDrawBarGripper(dc, gripper, horizontal, this);
  }
  KitToolbarImages* images = GetImages();
  const int hot = look->IsToolbarHotTracking(this) ? highlighted_ : -1;
  for (int i = 0; i < GetCount(); ++i) {
    KitToolbarButton& button = *buttons_[i];
    if (!button.m_bVisible) continue;
    if (button.IsSeparator())
      look->OnDrawSeparator(dc, this, button.m_rect, horizontal);
    else
      button.OnDraw(dc, button.m_rect, images, horizontal, i == hot);
  }
  if (!IsRectEmpty(&customize_rect_)) {
    // Drawn as a button of the bar: the look's interior and border, then
    // a small arrow pointing along the bar.
    const auto state = pressed_ == kCustomizePressed       ? KitVisualManager::ButtonsIsPressed
                       : highlighted_ == kCustomizePressed ? KitVisualManager::ButtonsIsHighlighted
                                                           : KitVisualManager::ButtonsIsRegular;
    look->OnFillButtonInterior(dc, nullptr, customize_rect_, state);
    look->OnDrawButtonBorder(dc, nullptr, customize_rect_, state);
    HBRUSH ink = GetSysColorBrush(COLOR_BTNTEXT);
    const LONG cx = (customize_rect_.left + customize_rect_.right) / 2;
    const LONG cy = (customize_rect_.top + customize_rect_.bottom) / 2;
    for (LONG row = 0; row < 3; ++row) {
      const RECT line = horizontal ? RECT{cx - 3 + row, cy + row, cx + 2 - row, cy + row + 1}
                                   : RECT{cx + row, cy - 3 + row, cx + row + 1, cy + 2 - row};
      FillRect(dc, &line, ink);
    }
  }
  EndPaint(m_hWnd, &ps);
}

void KitToolbar::OnLButtonDown(UINT flags, POINT point) {
  if (PtInRect(&customize_rect_, point)) {
    pressed_ = kCustomizePressed;
    ::InvalidateRect(m_hWnd, &customize_rect_, TRUE);
    POINT screen{customize_rect_.left, customize_rect_.bottom};
    if (!IsHorizontal()) screen = POINT{customize_rect_.right, customize_rect_.top};
    ::ClientToScreen(m_hWnd, &screen);
    const HWND self = m_hWnd;
    ShowOverflowMenu(screen);
    if (!IsWindow(self)) return;
    pressed_ = -1;
    ::InvalidateRect(m_hWnd, &customize_rect_, TRUE);
    return;
  }
  const int hit = HitTest(point);
  if (hit < 0 || buttons_[hit]->IsDisabled()) return;
  pressed_ = hit;
  buttons_[hit]->m_nStyle |= KitButtonStyle::kPressed;
  ::SetCapture(m_hWnd);
  ::InvalidateRect(m_hWnd, &buttons_[hit]->m_rect, TRUE);
}

INT_PTR KitToolbar::OnToolHitTest(POINT point, TTTOOLINFOW* ti) const {
  if (PtInRect(&customize_rect_, point) && !customize_text_.empty()) {
    if (ti) {
      ti->hwnd = m_hWnd;
      ti->uId = kKitCustomizeToolId;
      ti->rect = customize_rect_;
      ti->lpszText = LPSTR_TEXTCALLBACKW;
    }
    return static_cast<INT_PTR>(kKitCustomizeToolId);
  }
  const int hit = HitTest(point);
  if (hit < 0 || buttons_[hit]->m_nID == 0) return -1;
  if (ti) {
    ti->hwnd = m_hWnd;
    ti->uId = buttons_[hit]->m_nID;
    ti->rect = buttons_[hit]->m_rect;
    ti->lpszText = LPSTR_TEXTCALLBACKW;
  }
  return static_cast<INT_PTR>(buttons_[hit]->m_nID);
}

BOOL KitToolbar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The frame words the buttons' tips from their command strings.
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->code == TTN_NEEDTEXTW && header->idFrom == kKitCustomizeToolId) {
    // The customise button's tip is its own text.
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
    info->lpszText = const_cast<char16_t*>(customize_text_.c_str());
    if (result) *result = 0;
    return TRUE;
  }
  if (header && header->code == TTN_NEEDTEXTW) {
    if (FwFrameWnd* frame = GetDockingFrame()) return frame->OnNotify(wParam, lParam, result);
  }
  return KitControlBar::OnNotify(wParam, lParam, result);
}

void KitToolbar::OnMouseMove(UINT flags, POINT point) {
  const int hit = HitTest(point);
  if (hit != highlighted_) {
    // Fly-by bars show the hovered button's prompt in the frame's message
    // bar (the idle text when the pointer is off every button).
    if (m_dwStyle & CBRS_FLYBY) {
      if (FwFrameWnd* frame = GetDockingFrame()) {
        const KitToolbarButton* now = GetButton(hit);
        frame->SetMessageText(now && now->m_nID ? now->m_nID : FW_IDS_IDLEMESSAGE);
      }
    }
    if (KitToolbarButton* old = GetButton(highlighted_))
      ::InvalidateRect(m_hWnd, &old->m_rect, TRUE);
    highlighted_ = hit;
    if (KitToolbarButton* now = GetButton(hit)) ::InvalidateRect(m_hWnd, &now->m_rect, TRUE);
  }
  if (KitToolbarButton* pressed = GetButton(pressed_)) {
    // Pressed only while the mouse stays over it.
    const bool inside = hit == pressed_;
    const UINT style = inside ? (pressed->m_nStyle | KitButtonStyle::kPressed)
                              : (pressed->m_nStyle & ~KitButtonStyle::kPressed);
    if (style != pressed->m_nStyle) {
      pressed->m_nStyle = style;
      ::InvalidateRect(m_hWnd, &pressed->m_rect, TRUE);
    }
  }
}

void KitToolbar::OnLButtonUp(UINT flags, POINT point) {
  if (pressed_ == kCustomizePressed) return;
  const int was = pressed_;
  pressed_ = -1;
  if (::GetCapture() == m_hWnd) ReleaseCapture();
  KitToolbarButton* button = GetButton(was);
  if (!button) return;
  button->m_nStyle &= ~KitButtonStyle::kPressed;
  ::InvalidateRect(m_hWnd, &button->m_rect, TRUE);
  if (HitTest(point) != was || button->IsDisabled()) return;
  if (button->OnClick(this, FALSE)) return;
  SendButtonCommand(*button);
}

void KitToolbar::SendButtonCommand(KitToolbarButton& button) {
  if (button.IsDisabled() || button.IsSeparator() || button.m_nID == 0) return;
  if (KitHostCallbacks* callbacks = KitHostCallbacks::Get())
    callbacks->OnButtonCommand(button.m_nID);
  FwFrameWnd* frame = GetDockingFrame();
  HWND target = frame ? frame->m_hWnd : ::GetParent(m_hWnd);
  if (target)
    SendMessageW(target, WM_COMMAND, MAKEWPARAM(button.m_nID, BN_CLICKED),
                 reinterpret_cast<LPARAM>(m_hWnd));
}

int KitToolbar::NextFocusable(int index, int step) const {
  const int count = GetCount();
  for (int n = 0, i = index; n < count; ++n) {
    i = (i + step + count) % count;
    const KitToolbarButton& b = *buttons_[i];
    if (b.m_bVisible && !b.IsSeparator() && !b.IsDisabled() && !IsRectEmpty(&b.m_rect)) return i;
  }
  return -1;
}

void KitToolbar::SetHighlighted(int index) {
  if (index == highlighted_) return;
  if (KitToolbarButton* old = GetButton(highlighted_)) ::InvalidateRect(m_hWnd, &old->m_rect, TRUE);
  highlighted_ = index;
  if (KitToolbarButton* now = GetButton(index)) ::InvalidateRect(m_hWnd, &now->m_rect, TRUE);
}

void KitToolbar::OnSetFocus(FwWnd* old) {
  KitControlBar::OnSetFocus(old);
  if (!GetButton(highlighted_)) SetHighlighted(NextFocusable(GetCount() - 1, 1));
}

void KitToolbar::OnKillFocus(FwWnd* next) {
  KitControlBar::OnKillFocus(next);
  SetHighlighted(-1);
}

void KitToolbar::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
  const bool horizontal = IsHorizontal();
  const UINT back = horizontal ? VK_LEFT : VK_UP, forward = horizontal ? VK_RIGHT : VK_DOWN;
  if (vk == back || vk == forward) {
    const int from = GetButton(highlighted_) ? highlighted_ : (vk == forward ? GetCount() - 1 : 0);
    SetHighlighted(NextFocusable(from, vk == forward ? 1 : -1));
  } else if (vk == VK_HOME) {
    SetHighlighted(NextFocusable(GetCount() - 1, 1));
  } else if (vk == VK_END) {
    SetHighlighted(NextFocusable(0, -1));
  } else if (vk == VK_RETURN || vk == VK_SPACE) {
    KitToolbarButton* button = GetButton(highlighted_);
    if (button && !button->IsDisabled() && !button->OnClick(this, FALSE))
      SendButtonCommand(*button);
  } else if (vk == VK_ESCAPE) {
    if (FwFrameWnd* frame = GetDockingFrame()) ::SetFocus(frame->m_hWnd);
  } else {
    KitControlBar::OnKeyDown(vk, repeat, flags);
  }
}

void KitToolbar::OnContextMenu(FwWnd*, POINT screen) {
  // Not in the middle of a press or while the bar holds the capture.
  if (pressed_ != -1 || ::GetCapture() == m_hWnd) return;
  FwFrameWnd* frame = GetDockingFrame();
  if (!frame || !frame->m_hWnd) return;
  SendMessageW(frame->m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd),
               MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
}

BOOL KitToolbar::OnCommand(WPARAM wParam, LPARAM lParam) {
  const auto from = reinterpret_cast<HWND>(lParam);
  if (from) {
    for (auto& button : buttons_) {
      if (button->GetHwnd() != from) continue;
      // Edit notifications of the kit's own fields are not the button's;
      // their changes arrive as the kit's codes.
      const UINT code = HIWORD(wParam);
      if (code >= EN_SETFOCUS && code != CBN_SELENDCANCEL && code != CBN_SELENDOK &&
          code != CBN_EDITCHANGE && code != 0 && code < 0x1000)
        return TRUE;
      KitToolbarButton& b = *button;
      if (b.NotifyCommand(static_cast<int>(code))) SendButtonCommand(b);
      return TRUE;
    }
  }
  return KitControlBar::OnCommand(wParam, lParam);
}

std::u16string KitToolbar::HiddenButtonsKey(const char16_t* toolbar_name) {
  return KitGetRegSectionPath(u"", nullptr) + u"Toolbars\\ToolBarButtons\\" +
         (toolbar_name ? toolbar_name : u"");
}

BOOL KitToolbar::SaveHiddenButtons(const char16_t* toolbar_name,
                                   const std::vector<std::u16string>& names) {
  KitWorkspace* workspace = KitWorkspace::GetInstance();
  if ((workspace && !workspace->IsUsingRegistry()) || !toolbar_name || !*toolbar_name) return FALSE;
  KitRegistry reg(false);
  bool opened = false;
  for (int i = 0; i < GetCount() && i < static_cast<int>(names.size()); ++i) {
    const KitToolbarButton& button = *buttons_[i];
    if (button.m_nID == 0 || button.m_bVisible || names[i].empty()) continue;
    if (!opened && !(opened = reg.Open(HiddenButtonsKey(toolbar_name).c_str()))) return FALSE;
    reg.Write(names[i].c_str(), DWORD{0});
  }
  return TRUE;
}

BOOL KitToolbar::LoadHiddenButtons(const char16_t* toolbar_name,
                                   const std::vector<std::u16string>& names) {
  KitWorkspace* workspace = KitWorkspace::GetInstance();
  if ((workspace && !workspace->IsUsingRegistry()) || !toolbar_name || !*toolbar_name) return FALSE;
  KitRegistry reg(true);
  if (!reg.Open(HiddenButtonsKey(toolbar_name).c_str())) return FALSE;
  bool changed = false;
  for (int i = 0; i < GetCount() && i < static_cast<int>(names.size()); ++i) {
    if (names[i].empty() || !reg.HasValue(names[i].c_str())) continue;
    KitToolbarButton& button = *buttons_[i];
    if (button.m_bVisible) {
      button.m_bVisible = FALSE;
      button.OnShow(FALSE);
      changed = true;
    }
  }
  if (changed) AdjustLayout();
  return TRUE;
}
