#include "platform/kit/kit_tabbed_toolbar.h"

#include <algorithm>
#include <cwctype>

#include "platform/framework/fw_frame_wnd.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

const FwRuntimeClass KitTabbedToolbar::kClass =
    FwRuntimeClassOf<KitTabbedToolbar, KitToolbar>("KitTabbedToolbar");

namespace kit_tabbed_toolbar {

constexpr int kKeyTipSize = 16;

std::u16string WindowText(HWND wnd) {
  char16_t text[256] = {};
  ::GetWindowTextW(wnd, text, 256);
  return text;
}

char16_t Upper(char16_t c) {
  return c < 0x80 ? static_cast<char16_t>(std::towupper(static_cast<wint_t>(c))) : c;
}

bool IsTipChar(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'); }

}  // namespace kit_tabbed_toolbar

namespace ktt = kit_tabbed_toolbar;

KitTabbedToolbar::KitTabbedToolbar() = default;
KitTabbedToolbar::~KitTabbedToolbar() = default;

BOOL KitTabbedToolbar::Create(FwWnd* parent, DWORD style, UINT id) {
  if (!CreateEx(parent, 0, (style & ~CBRS_GRIPPER) | WS_CHILD, RECT{0, 0, 0, 0}, id)) return FALSE;
  EnableDocking(CBRS_ALIGN_TOP);
  m_bExclusiveRow = TRUE;
  return tab_wnd_ != nullptr;
}

int KitTabbedToolbar::OnCreate(CREATESTRUCTW* cs) {
  if (KitToolbar::OnCreate(cs) == -1) return -1;
  tab_wnd_.reset(NewTabWnd());
  if (!tab_wnd_ || !tab_wnd_->Create(kKitTabStyleBasic, RECT{0, 0, 0, 0}, this,
                                     kKitTabbedToolbarTabWndId, KitTabWnd::LOCATION_TOP, FALSE)) {
    tab_wnd_.reset();
    return -1;
  }
  return 0;
}

void KitTabbedToolbar::OnDestroy() {
  ShowKeyTips(FALSE);
  KitToolbar::OnDestroy();
}

BOOL KitTabbedToolbar::AddTab(KitToolbar* bar, BOOL visible, BOOL activate, BOOL detachable) {
  if (!tab_wnd_ || !tab_wnd_->m_hWnd || !bar || !bar->m_hWnd) return FALSE;
  bar->SetBarStyle(bar->m_dwStyle & ~CBRS_GRIPPER);
  tab_wnd_->AddTab(bar, ktt::WindowText(bar->m_hWnd), UINT(-1), detachable);
  const int tab = tab_wnd_->GetTabsNum() - 1;
  if (activate) tab_wnd_->SetActiveTab(tab);
  tab_wnd_->ShowTab(tab, visible, TRUE, FALSE);
  AdjustLayout();
  return TRUE;
}

int KitTabbedToolbar::FindTab(HWND bar) const {
  return tab_wnd_ ? tab_wnd_->GetTabFromHwnd(bar) : -1;
}

BOOL KitTabbedToolbar::ShowTab(HWND bar, BOOL show) {
  const int tab = FindTab(bar);
  if (tab < 0) return FALSE;
  tab_wnd_->ShowTab(tab, show);
  AdjustLayout();
  return TRUE;
}

SIZE KitTabbedToolbar::CalcFixedLayout(BOOL stretch, BOOL) {
  LONG height = 0;
  if (tab_wnd_) {
    for (int i = 0; i < tab_wnd_->GetTabsNum(); ++i)
      if (auto* bar = dynamic_cast<KitToolbar*>(tab_wnd_->GetTabWnd(i)))
        height = std::max(height, bar->CalcFixedLayout(FALSE, TRUE).cy);
    height += tab_wnd_->GetTabsHeight();
  }
  RECT parent{};
  if (m_hWnd && ::GetParent(m_hWnd)) ::GetClientRect(::GetParent(m_hWnd), &parent);
  return SIZE{stretch ? 32767 : parent.right, height + 2};
}

void KitTabbedToolbar::AdjustLayout() {
  if (!m_hWnd || !tab_wnd_ || !tab_wnd_->m_hWnd) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  ::SetWindowPos(tab_wnd_->m_hWnd, nullptr, 0, 0, client.right, client.bottom,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  tab_wnd_->RecalcLayout();
  if (auto* active = dynamic_cast<KitToolbar*>(tab_wnd_->GetActiveWnd())) active->AdjustLayout();
}

void KitTabbedToolbar::OnPaint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  RECT client{};
  GetClientRect(&client);
  KitVisualManager::GetInstance()->OnFillBarBackground(dc, this, client);
  EndPaint(m_hWnd, &ps);
}

BOOL KitTabbedToolbar::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == KitTabWnd::ActiveTabChangedMessage()) {
    // The new tab's toolbar is laid out afresh.
    if (auto* active = tab_wnd_ ? dynamic_cast<KitToolbar*>(tab_wnd_->GetActiveWnd()) : nullptr)
      active->AdjustLayout();
    *result = 1;
    return TRUE;
  }
  if (message == WM_KEYDOWN && AreKeyTipsShown() && OnKeyTipKey(static_cast<UINT>(wParam))) {
    *result = 0;
    return TRUE;
  }
  if (message == WM_KILLFOCUS && AreKeyTipsShown()) ShowKeyTips(FALSE);
  return KitToolbar::OnMessage(message, wParam, lParam, result);
}

BOOL KitTabbedToolbar::PreTranslateMessage(MSG* msg) {
  if (msg && msg->message == WM_KEYDOWN && AreKeyTipsShown() &&
      OnKeyTipKey(static_cast<UINT>(msg->wParam)))
    return TRUE;
  return KitToolbar::PreTranslateMessage(msg);
}

int KitTabbedToolbar::AccHitTest(POINT screen) const {
  return tab_wnd_ ? tab_wnd_->AccHitTest(screen) : -1;
}

char16_t KitTabbedToolbar::PickLetter(const std::u16string& label, const std::u16string& taken) {
  for (char16_t c : label) {
    const char16_t u = ktt::Upper(c);
    if (ktt::IsTipChar(u) && taken.find(u) == std::u16string::npos) return u;
  }
  for (char16_t d = u'1'; d <= u'9'; ++d)
    if (taken.find(d) == std::u16string::npos) return d;
  return 0;
}

void KitTabbedToolbar::ShowKeyTips(BOOL show) {
  for (const KeyTip& tip : key_tips_)
    if (::IsWindow(tip.window)) ::DestroyWindow(tip.window);
  key_tips_.clear();
  if (!show || !tab_wnd_ || !tab_wnd_->m_hWnd) return;
  std::u16string taken;
  auto add = [&](const std::u16string& label, int tab, HWND button, POINT screen) {
    const char16_t letter = PickLetter(label, taken);
    if (!letter) return;
    taken += letter;
    const char16_t text[2] = {letter, 0};
    HWND window =
        CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, u"Static", text,
                        WS_POPUP | WS_BORDER | SS_CENTER, screen.x - ktt::kKeyTipSize / 2, screen.y,
                        ktt::kKeyTipSize, ktt::kKeyTipSize, m_hWnd, nullptr, nullptr, nullptr);
    if (window) ::ShowWindow(window, SW_SHOWNOACTIVATE);
    key_tips_.push_back({letter, tab, button, window});
  };
  for (int i = 0; i < tab_wnd_->GetTabsNum(); ++i) {
    RECT r{};
    if (!tab_wnd_->IsTabVisible(i) || !tab_wnd_->GetTabRect(i, r) || IsRectEmpty(&r)) continue;
    std::u16string label;
    tab_wnd_->GetTabLabel(i, label);
    POINT at{(r.left + r.right) / 2, r.bottom};
    ::ClientToScreen(tab_wnd_->m_hWnd, &at);
    add(label, i, nullptr, at);
  }
  for (HWND button : tab_wnd_->GetTabRowButtons()) {
    if (!::IsWindowVisible(button)) continue;
    RECT r{};
    ::GetWindowRect(button, &r);
    add(ktt::WindowText(button), -1, button, POINT{(r.left + r.right) / 2, r.bottom});
  }
  ::SetFocus(m_hWnd);
}

BOOL KitTabbedToolbar::OnKeyTipKey(UINT vk) {
  if (vk == VK_ESCAPE) {
    ShowKeyTips(FALSE);
    return TRUE;
  }
  const char16_t letter = ktt::Upper(static_cast<char16_t>(vk));
  if (!ktt::IsTipChar(letter)) return FALSE;
  for (const KeyTip& tip : key_tips_) {
    if (tip.letter != letter) continue;
    const KeyTip chosen = tip;
    ShowKeyTips(FALSE);
    if (chosen.tab >= 0) {
      tab_wnd_->SetUserSelectedTab(TRUE);
      tab_wnd_->SetActiveTab(chosen.tab);
      tab_wnd_->SetUserSelectedTab(FALSE);
    } else if (::IsWindow(chosen.button)) {
      ::SendMessageW(chosen.button, BM_CLICK, 0, 0);
    }
    return TRUE;
  }
  return TRUE;  // another letter while tips are shown does nothing
}
