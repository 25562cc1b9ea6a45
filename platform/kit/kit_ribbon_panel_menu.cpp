#include "platform/kit/kit_ribbon_panel_menu.h"

#include <algorithm>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/kit/kit_status_bar.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

const FwRuntimeClass KitRibbonPanelMenu::kClass =
    FwRuntimeClassOf<KitRibbonPanelMenu, KitPopupMenu>("KitRibbonPanelMenu");

KitRibbonPanelMenu::KitRibbonPanelMenu() = default;

KitRibbonPanelMenu::KitRibbonPanelMenu(KitStatusBar* bar) : source_(bar) {
  if (!bar) return;
  for (int i = 0; i < bar->GetCount(); ++i)
    if (KitRibbonElement* element = bar->GetElement(i); element && element->IsVisible())
      AddElement(*element);
  for (int i = 0; i < bar->GetExCount(); ++i)
    if (KitRibbonElement* element = bar->GetExElement(i); element && element->IsVisible())
      AddElement(*element);
}

KitRibbonPanelMenu::~KitRibbonPanelMenu() = default;

void KitRibbonPanelMenu::AddElement(const KitRibbonElement& element) {
  std::unique_ptr<KitRibbonElement> copy = element.CreateCopy();
  if (!copy) return;
  copy->SetParentWnd(this);
  elements_.push_back(std::move(copy));
}

KitRibbonElement* KitRibbonPanelMenu::GetElement(int index) const {
  return index >= 0 && index < GetElementCount() ? elements_[static_cast<size_t>(index)].get()
                                                 : nullptr;
}

KitRibbonElement* KitRibbonPanelMenu::FindElement(UINT id) const {
  for (const auto& element : elements_)
    if (KitRibbonElement* found = element->FindByID(id)) return found;
  return nullptr;
}

BOOL KitRibbonPanelMenu::Create(FwWnd* owner, int x, int y, HMENU menu, BOOL locked,
                                BOOL own_message) {
  if (menu) return FALSE;
  for (auto& element : elements_) element->SetParentWnd(this);
  if (!KitPopupMenu::Create(owner, x, y, nullptr, locked, own_message)) return FALSE;
  if (source_ && source_->m_hWnd && m_hWnd) source_->AddAuxiliaryWindow(m_hWnd);
  return TRUE;
}

void KitRibbonPanelMenu::RecalcLayout() {
  if (!m_hWnd) return;
  HDC dc = GetDC(m_hWnd);
  std::vector<SIZE> sizes;
  LONG width = 0, height = 0;
  for (auto& element : elements_) {
    element->OnCalcTextSize(dc);
    const SIZE size = element->IsVisible() ? element->GetRegularSize(dc) : SIZE{0, 0};
    sizes.push_back(size);
    width += size.cx;
    height = std::max(height, size.cy);
  }
  const LONG inset = kKitMenuBorder + kKitRibbonPanelMargin;
  LONG x = inset;
  for (size_t i = 0; i < elements_.size(); ++i) {
    KitRibbonElement& element = *elements_[i];
    const SIZE size = sizes[i];
    const LONG h = element.IsFullHeight() ? height : size.cy;
    const LONG top = inset + (height - h) / 2;
    element.SetRect(RECT{x, top, x + size.cx, top + h});
    element.OnAfterChangeRect(dc);
    x += size.cx;
  }
  ReleaseDC(m_hWnd, dc);
  shadow_ = 0;
  const LONG w = width + 2 * inset, h = height + 2 * inset;
  MONITORINFO info{};
  info.cbSize = sizeof info;
  RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (GetMonitorInfoW(MonitorFromPoint(at_, MONITOR_DEFAULTTONEAREST), &info)) work = info.rcWork;
  const LONG left = std::clamp(at_.x, work.left, std::max(work.left, work.right - w));
  const LONG top = std::clamp(at_.y, work.top, std::max(work.top, work.bottom - h));
  menu_rect_ = RECT{left, top, left + w, top + h};
  SetWindowPos(nullptr, left, top, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  if (m_wndMenuBar.m_hWnd) m_wndMenuBar.ShowWindow(SW_HIDE);
  InvalidateRect(nullptr, TRUE);
}

void KitRibbonPanelMenu::CloseMenu(BOOL) {
  if (m_hWnd) DestroyWindow();
}

void KitRibbonPanelMenu::SetAlpha(BYTE alpha) {
  alpha_ = alpha;
  if (!m_hWnd) return;
  const LONG ex_style = GetWindowLongW(m_hWnd, GWL_EXSTYLE);
  if (!(ex_style & WS_EX_LAYERED)) SetWindowLongW(m_hWnd, GWL_EXSTYLE, ex_style | WS_EX_LAYERED);
  SetLayeredWindowAttributes(m_hWnd, 0, alpha, LWA_ALPHA);
}

void KitRibbonPanelMenu::FadeIn(UINT interval, BYTE step) {
  if (!m_hWnd) return;
  step_ = std::max<BYTE>(step, 1);
  fade_ = 1;
  if (!IsWindowVisible()) {
    SetAlpha(alpha_);
    ShowWindow(SW_SHOWNA);
  }
  SetTimer(kKitRibbonPanelFadeTimer, interval, nullptr);
}

void KitRibbonPanelMenu::FadeOut(UINT interval, BYTE step, BYTE floor) {
  if (!m_hWnd) return;
  step_ = std::max<BYTE>(step, 1);
  floor_ = floor;
  fade_ = -1;
  SetTimer(kKitRibbonPanelFadeTimer, interval, nullptr);
}

void KitRibbonPanelMenu::OnTimer(UINT_PTR id) {
  if (id != kKitRibbonPanelFadeTimer) {
    KitPopupMenu::OnTimer(id);
    return;
  }
  if (fade_ > 0) {
    SetAlpha(static_cast<BYTE>(std::min(255, alpha_ + step_)));
    if (alpha_ == 255) {
      fade_ = 0;
      KillTimer(kKitRibbonPanelFadeTimer);
    }
  } else if (fade_ < 0) {
    SetAlpha(static_cast<BYTE>(std::max<int>(floor_, alpha_ - step_)));
    if (alpha_ == floor_) {
      fade_ = 0;
      KillTimer(kKitRibbonPanelFadeTimer);
      ShowWindow(SW_HIDE);
    }
  } else {
    KillTimer(kKitRibbonPanelFadeTimer);
  }
}

void KitRibbonPanelMenu::OnPaint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  RECT client{};
  GetClientRect(&client);
  KitVisualManager* look = KitVisualManager::GetInstance();
  look->OnFillBarBackground(dc, source_, client);
  look->OnDrawMenuBorder(dc, this, client);
  for (auto& element : elements_)
    if (element->IsVisible()) element->OnDraw(dc);
  EndPaint(m_hWnd, &ps);
}

KitRibbonElement* KitRibbonPanelMenu::HitTestElement(POINT point) const {
  for (const auto& element : elements_) {
    if (!element->IsVisible()) continue;
    const RECT r = element->GetRect();
    if (PtInRect(&r, point)) return element->HitTest(point);
  }
  return nullptr;
}

void KitRibbonPanelMenu::OnLButtonDown(UINT, POINT point) {
  KitRibbonElement* hit = HitTestElement(point);
  if (!hit || !hit->IsClickable() || hit->IsDisabled()) return;
  pressed_ = hit;
  ::SetCapture(m_hWnd);
  hit->SetPressed(TRUE);
  hit->OnLButtonDown(point);
}

void KitRibbonPanelMenu::OnMouseMove(UINT, POINT point) {
  KitRibbonElement* hit = HitTestElement(point);
  if (hit && (!hit->IsClickable() || hit->IsDisabled())) hit = nullptr;
  if (hit != hot_) {
    if (hot_) hot_->SetHighlighted(FALSE);
    hot_ = hit;
    if (hot_) hot_->SetHighlighted(TRUE);
  }
  if (pressed_) {
    pressed_->OnMouseMove(point);
    pressed_->SetPressed(hit == pressed_);
  }
}

void KitRibbonPanelMenu::OnLButtonUp(UINT, POINT point) {
  KitRibbonElement* pressed = pressed_;
  pressed_ = nullptr;
  if (::GetCapture() == m_hWnd) ReleaseCapture();
  if (!pressed) return;
  pressed->SetPressed(FALSE);
  pressed->OnLButtonUp(point);
  if (HitTestElement(point) == pressed) pressed->OnClick(point);
}

void KitRibbonPanelMenu::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
  if (OnMenuKey(vk)) return;
  if (vk == VK_ESCAPE) {
    CloseMenu();
    return;
  }
  KitPopupMenu::OnKeyDown(vk, repeat, flags);
}

BOOL KitRibbonPanelMenu::OnMouseWheel(UINT, short delta, POINT) { return OnMenuWheel(delta); }

BOOL KitRibbonPanelMenu::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The application lost the activation: the panel closes unless told to
  // stay.
  if (message == WM_ACTIVATEAPP && !wParam && ClosesOnAppDeactivate()) {
    CloseMenu();
    if (result) *result = 0;
    return TRUE;
  }
  return KitPopupMenu::OnMessage(message, wParam, lParam, result);
}
