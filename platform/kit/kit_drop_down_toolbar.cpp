#include "platform/kit/kit_drop_down_toolbar.h"

#include <algorithm>

#include "platform/framework/fw_frame_wnd.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/kit/kit_workspace.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

const FwRuntimeClass KitDropDownToolbar::kClass =
    FwRuntimeClassOf<KitDropDownToolbar, KitToolbar>("KitDropDownToolbar");
const FwRuntimeClass KitDropDownToolbarButton::kClass =
    FwRuntimeClassOf<KitDropDownToolbarButton, KitToolbarButton>("KitDropDownToolbarButton");

// The bordered popup that holds an open drop-down toolbar.
class KitDropDownFrame : public FwWnd {
 public:
  explicit KitDropDownFrame(KitDropDownToolbar& bar) : bar_(bar) {}
  void OnActivate(UINT state, FwWnd* other, BOOL minimized) override {
    FwWnd::OnActivate(state, other, minimized);
    // Closing inside the activation change would pull the window from
    // under it; the posted close runs right after.
    if (state == WA_INACTIVE) PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
  }
  void OnClose() override { bar_.ClosePopup(); }
  void OnDestroy() override {
    if (bar_.popup_ == this) bar_.DetachPopup();
    FwWnd::OnDestroy();
  }
  void PostNcDestroy() override { delete this; }

 private:
  KitDropDownToolbar& bar_;
};

KitDropDownToolbar::KitDropDownToolbar() {
  SetLockedSizes(GetDefaultButtonSize(), GetDefaultImageSize());
}

KitDropDownToolbar::~KitDropDownToolbar() { ClosePopup(); }

FwWnd* KitDropDownToolbar::GetPopup() const { return popup_; }

BOOL KitDropDownToolbar::OpenPopup(KitToolbar* from, POINT screen) {
  if (!m_hWnd || GetCount() == 0) return FALSE;
  if (popup_) ClosePopup();
  FwFrameWnd* frame = from ? from->GetDockingFrame() : nullptr;
  target_frame_ = frame ? frame->m_hWnd : nullptr;
  home_parent_ = ::GetParent(m_hWnd);
  const SIZE size = CalcFixedLayout(FALSE, TRUE);
  RECT rect{screen.x, screen.y, screen.x + size.cx + 2, screen.y + size.cy + 2};
  KitClampRectToWorkArea(rect, rect.bottom - rect.top);
  auto popup = std::make_unique<KitDropDownFrame>(*this);
  HWND owner = target_frame_ ? GetAncestor(target_frame_, GA_ROOT) : nullptr;
  if (!popup->CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, FwDefaultWindowClass(), u"",
                       WS_POPUP | WS_BORDER, rect, owner, 0))
    return FALSE;
  popup_ = popup.release();
  // The bar lies along the popup's top as a horizontal bar.
  m_dwStyle = (m_dwStyle & ~CBRS_ALIGN_ANY) | CBRS_ALIGN_TOP;
  ::SetParent(m_hWnd, popup_->m_hWnd);
  SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_SHOWWINDOW);
  // A closed drop-down gets no idle updates; its buttons catch up now.
  if (frame) OnUpdateCmdUI(frame, TRUE);
  AdjustLayout();
  popup_->ShowWindow(SW_SHOW);
  ::SetActiveWindow(popup_->m_hWnd);
  ::SetFocus(m_hWnd);
  return TRUE;
}

void KitDropDownToolbar::DetachPopup() {
  popup_ = nullptr;
  if (m_hWnd) {
    ShowWindow(SW_HIDE);
    if (home_parent_ && IsWindow(home_parent_)) ::SetParent(m_hWnd, home_parent_);
  }
  // The drop-down buttons that show this toolbar repaint unpressed.
  if (target_frame_ && IsWindow(target_frame_))
    RedrawWindow(target_frame_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void KitDropDownToolbar::ClosePopup() {
  if (!popup_) return;
  KitDropDownFrame* popup = popup_;
  DetachPopup();
  if (popup->m_hWnd) popup->DestroyWindow();
}

void KitDropDownToolbar::SendButtonCommand(KitToolbarButton& button) {
  if (button.IsDisabled() || button.IsSeparator() || button.m_nID == 0) return;
  const HWND target = target_frame_;
  if (popup_) PostMessageW(popup_->m_hWnd, WM_CLOSE, 0, 0);
  if (!target || !IsWindow(target)) return;
  SendMessageW(target, WM_COMMAND, MAKEWPARAM(button.m_nID, BN_CLICKED),
               reinterpret_cast<LPARAM>(m_hWnd));
}

void KitDropDownToolbar::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
  if (vk == VK_ESCAPE && popup_) {
    PostMessageW(popup_->m_hWnd, WM_CLOSE, 0, 0);
    return;
  }
  KitToolbar::OnKeyDown(vk, repeat, flags);
}

KitDropDownToolbarButton::KitDropDownToolbarButton(const char16_t* text,
                                                   KitDropDownToolbar* toolbar)
    : m_pToolBar(toolbar) {
  m_strText = text ? text : u"";
}

void KitDropDownToolbarButton::CopyFrom(const KitToolbarButton& other) {
  KitToolbarButton::CopyFrom(other);
  if (const auto* drop =
          FwDynamicDowncast<KitDropDownToolbarButton>(const_cast<KitToolbarButton*>(&other)))
    m_pToolBar = drop->m_pToolBar;
}

void KitDropDownToolbarButton::OnDraw(HDC dc, const RECT& rect, KitToolbarImages* images,
                                      BOOL horizontal, BOOL highlighted) {
  const UINT style = m_nStyle;
  if (IsDropped() && KitVisualManager::GetInstance()->IsDroppedButtonPressed(this))
    m_nStyle |= KitButtonStyle::kPressed;
  KitToolbarButton::OnDraw(dc, rect, images, horizontal, highlighted);
  m_nStyle = style;
  // A 3-px corner triangle marks the drop-down.
  HBRUSH ink = GetSysColorBrush(IsDisabled() ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
  for (LONG row = 0; row < 3; ++row) {
    const RECT line{rect.right - 3 - row, rect.bottom - 3 + row - 1, rect.right - 1,
                    rect.bottom - 3 + row};
    FillRect(dc, &line, ink);
  }
}

BOOL KitDropDownToolbarButton::OnClick(FwWnd* window, BOOL) {
  if (!m_pToolBar) return FALSE;
  if (m_pToolBar->IsDroppedDown()) {
    m_pToolBar->ClosePopup();
    return TRUE;
  }
  auto* bar = window ? FwDynamicDowncast<KitToolbar>(window) : nullptr;
  if (!bar || !bar->m_hWnd) return TRUE;
  POINT corner{m_rect.left, m_rect.bottom};
  ::ClientToScreen(bar->m_hWnd, &corner);
  m_pToolBar->OpenPopup(bar, corner);
  return TRUE;
}
