#include "platform/kit/kit_toolbar.h"

#include <algorithm>

#include "platform/controls/controls_api.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_frame_wnd.h"
#include "platform/framework/fw_ids.h"
#include "platform/framework/fw_module_state.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/kit/kit_host_callbacks.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/resources/resource_api.h"
#include "platform/resources/resource_templates.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"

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
KitToolbar::~KitToolbar() = default;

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
  const DWORD window_style = (style & ~CBRS_ALL) | WS_CHILD;
  return KitControlBar::CreateEx(0, kFwControlBarClass, nullptr, window_style, RECT{0, 0, 0, 0},
                                 parent->m_hWnd, id);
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
  LONG along = (m_dwStyle & CBRS_GRIPPER) ? kKitToolbarGripperWidth : 0;
  for (auto& button : buttons_) {
    const SIZE size = ButtonCellSize(*button, horizontal);
    button->m_rect = horizontal ? RECT{along, 0, along + size.cx, size.cy}
                                : RECT{0, along, size.cx, along + size.cy};
    along += horizontal ? size.cx : size.cy;
  }
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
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
    state.DoUpdate(target, disable_if_no_handler);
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
  for (int i = 0; i < GetCount(); ++i) {
    KitToolbarButton& button = *buttons_[i];
    if (!button.m_bVisible) continue;
    if (button.IsSeparator())
      look->OnDrawSeparator(dc, this, button.m_rect, horizontal);
    else
      button.OnDraw(dc, button.m_rect, images, horizontal, i == highlighted_);
  }
  EndPaint(m_hWnd, &ps);
}

void KitToolbar::OnLButtonDown(UINT flags, POINT point) {
  const int hit = HitTest(point);
  if (hit < 0 || buttons_[hit]->IsDisabled()) return;
  pressed_ = hit;
  buttons_[hit]->m_nStyle |= KitButtonStyle::kPressed;
  ::SetCapture(m_hWnd);
  ::InvalidateRect(m_hWnd, &buttons_[hit]->m_rect, TRUE);
}

INT_PTR KitToolbar::OnToolHitTest(POINT point, TTTOOLINFOW* ti) const {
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
