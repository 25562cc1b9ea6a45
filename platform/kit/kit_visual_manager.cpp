#include "platform/kit/kit_visual_manager.h"

#include <memory>
#include <vector>

#include "platform/framework/fw_frame_wnd.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_global_data.h"
#include "platform/kit/kit_toolbar_button.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"

const FwRuntimeClass KitVisualManager::kClass =
    FwRuntimeClassOf<KitVisualManager, FwObject>("KitVisualManager");

namespace kit_visual_manager {
std::unique_ptr<KitVisualManager> g_current;
}

KitVisualManager* KitVisualManager::GetInstance() {
  if (!kit_visual_manager::g_current)
    kit_visual_manager::g_current = std::make_unique<KitVisualManager>();
  return kit_visual_manager::g_current.get();
}

void KitVisualManager::SetInstance(KitVisualManager* manager) {
  kit_visual_manager::g_current.reset(manager);
}

namespace kit_visual_manager {
// Top-level windows of this process.
BOOL CollectTopLevel(HWND hwnd, LPARAM param) {
  DWORD process = 0;
  GetWindowThreadProcessId(hwnd, &process);
  if (process == GetCurrentProcessId())
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
  return TRUE;
}
}  // namespace kit_visual_manager

BOOL KitVisualManager::SetDefaultManager(const FwRuntimeClass* cls) {
  std::unique_ptr<KitVisualManager> made;
  if (cls && cls->IsDerivedFrom(&KitVisualManager::kClass)) {
    FwObject* object = cls->CreateObject();
    made.reset(static_cast<KitVisualManager*>(object));
  }
  const BOOL used = made != nullptr;
  kit_visual_manager::g_current.reset();
  kit_visual_manager::g_current = made ? std::move(made) : std::make_unique<KitVisualManager>();

  KitGlobalData::Get().UpdateSysColors();
  std::vector<HWND> windows;
  EnumWindows(&kit_visual_manager::CollectTopLevel, reinterpret_cast<LPARAM>(&windows));
  // Layout first (bar sizes may change with the look's metrics), then one
  // repaint of everything, frames included.
  for (HWND hwnd : windows) {
    if (auto* frame = FwDynamicDowncast<FwFrameWnd>(FwWnd::FromHandlePermanent(hwnd)))
      frame->RecalcLayout();
  }
  for (HWND hwnd : windows) {
    if (IsWindow(hwnd))
      RedrawWindow(hwnd, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  }
  return used;
}

void KitVisualManager::OnFillBarBackground(HDC dc, KitControlBar*, const RECT& client) {
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
}

void KitVisualManager::OnDrawBarGripper(HDC dc, const RECT& gripper, BOOL horizontal,
                                        KitControlBar*) {
  // Two dotted lines along the bar's short side.
  HBRUSH shadow = GetSysColorBrush(COLOR_BTNSHADOW);
  const LONG mid_x = (gripper.left + gripper.right) / 2, mid_y = (gripper.top + gripper.bottom) / 2;
  for (LONG at = (horizontal ? gripper.top : gripper.left) + 3;
       at + 1 < (horizontal ? gripper.bottom : gripper.right) - 2; at += 3) {
    const RECT dot = horizontal ? RECT{mid_x - 1, at, mid_x + 1, at + 2}
                                : RECT{at, mid_y - 1, at + 2, mid_y + 1};
    FillRect(dc, &dot, shadow);
  }
}

void KitVisualManager::OnDrawSeparator(HDC dc, KitControlBar*, const RECT& rect, BOOL horizontal) {
  const RECT line = horizontal ? RECT{(rect.left + rect.right) / 2, rect.top + 2,
                                      (rect.left + rect.right) / 2 + 1, rect.bottom - 2}
                               : RECT{rect.left + 2, (rect.top + rect.bottom) / 2, rect.right - 2,
                                      (rect.top + rect.bottom) / 2 + 1};
  FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
}

void KitVisualManager::OnFillButtonInterior(HDC dc, KitToolbarButton* button, const RECT& rect,
                                            ButtonState state) {
  const bool checked = button && button->IsChecked();
  const bool pressed_in =
      button ? (button->m_nStyle & KitButtonStyle::kPressed) != 0 : state == ButtonsIsPressed;
  if (state == ButtonsIsRegular && !checked) return;
  OnHighlightArea(dc, rect,
                  pressed_in                  ? HighlightPressed
                  : checked                   ? HighlightChecked
                  : state == ButtonsIsPressed ? HighlightPressed
                                              : HighlightHot,
                  button);
}

void KitVisualManager::OnHighlightArea(HDC dc, const RECT& rect, HighlightKind kind,
                                       KitToolbarButton*) {
  // Pressed and checked buttons sit in a light highlight tint, menu
  // entries in a lighter one and hot buttons in the lightest.
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  const int weight = kind == HighlightPressed    ? 3
                     : kind == HighlightChecked  ? 4
                     : kind == HighlightMenuItem ? 5
                                                 : 6;
  auto mix = [weight](int c) { return (c + 255 * (weight - 1)) / weight; };
  HBRUSH tint = CreateSolidBrush(
      RGB(mix(GetRValue(highlight)), mix(GetGValue(highlight)), mix(GetBValue(highlight))));
  FillRect(dc, &rect, tint);
  DeleteObject(tint);
}

void KitVisualManager::OnDrawButtonBorder(HDC dc, KitToolbarButton* button, const RECT& rect,
                                          ButtonState state) {
  const bool checked = button && button->IsChecked();
  if (state == ButtonsIsRegular && !checked) return;
  FrameRect(dc, &rect, GetSysColorBrush(COLOR_HIGHLIGHT));
}

void KitVisualManager::OnDrawButtonSeparator(HDC, KitToolbarButton*, const RECT&, ButtonState,
                                             BOOL) {}

BOOL KitVisualManager::IsToolbarHotTracking(KitToolbar*) { return TRUE; }

COLORREF KitVisualManager::GetToolbarButtonTextColor(KitToolbarButton* button, ButtonState) {
  return button && button->IsDisabled() ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_BTNTEXT);
}

void KitVisualManager::OnFillStatic(HDC dc, KitStatic*, const RECT& client) {
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
}

COLORREF KitVisualManager::GetStaticTextColor(KitStatic*) { return GetSysColor(COLOR_BTNTEXT); }
