// The plain look's toolbar controls, push buttons and status bar: flat
// faces from the system colours, COLOR_BTNSHADOW lines and a light
// COLOR_HIGHLIGHT tint for hot and pressed parts.
#include <algorithm>

#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_button.h"
#include "platform/kit/kit_dock_bar.h"
#include "platform/kit/kit_managers.h"
#include "platform/kit/kit_ribbon_button.h"
#include "platform/kit/kit_ribbon_combo_box.h"
#include "platform/kit/kit_ribbon_slider.h"
#include "platform/kit/kit_status_bar.h"
#include "platform/kit/kit_status_bar_pane.h"
#include "platform/kit/kit_toolbar_combo_box_button.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"

namespace kit_visual_manager_bars {

void Fill(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// A one-pixel frame whose top and left edges are one colour and bottom
// and right edges another.
void Frame3d(HDC dc, const RECT& r, COLORREF top_left, COLORREF bottom_right) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  Fill(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, top_left);
  Fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, top_left);
  Fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottom_right);
  Fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottom_right);
}

// COLOR_HIGHLIGHT mixed with white: weight 3 is pressed, 4 checked, 6 hot.
COLORREF Tint(int weight) {
  const COLORREF h = GetSysColor(COLOR_HIGHLIGHT);
  auto mix = [weight](int c) { return (c + 255 * (weight - 1)) / weight; };
  return RGB(mix(GetRValue(h)), mix(GetGValue(h)), mix(GetBValue(h)));
}

// A small filled triangle pointing down, centred in r.
void DownArrow(HDC dc, const RECT& r, COLORREF color) {
  const LONG cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  for (LONG row = 0; row < 3; ++row)
    Fill(dc, RECT{cx - 3 + row, cy - 1 + row, cx + 2 - row, cy + row}, color);
}

// The state fill shared by the status bar's buttons and panes.
void StateFill(HDC dc, const RECT& r, const KitRibbonElement* e) {
  if (e->IsDisabled()) return;
  if (e->IsPressed())
    Fill(dc, r, Tint(3));
  else if (e->IsChecked())
    Fill(dc, r, Tint(4));
  else if (e->IsHighlighted())
    Fill(dc, r, Tint(6));
}

}  // namespace kit_visual_manager_bars

namespace vmb = kit_visual_manager_bars;

void KitVisualManager::OnDrawEditBorder(HDC dc, const RECT& rect, BOOL disabled, BOOL highlighted,
                                        KitToolbarEditBoxButton*) {
  if (KitToolbarComboBoxButton::IsFlatMode()) {
    const COLORREF c = disabled      ? GetSysColor(COLOR_GRAYTEXT)
                       : highlighted ? GetSysColor(COLOR_HIGHLIGHT)
                                     : GetSysColor(COLOR_BTNSHADOW);
    vmb::Frame3d(dc, rect, c, c);
    return;
  }
  vmb::Frame3d(dc, rect, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
}

void KitVisualManager::OnDrawComboBorder(HDC dc, const RECT& rect, BOOL disabled, BOOL,
                                         BOOL highlighted, KitToolbarComboBoxButton*) {
  OnDrawEditBorder(dc, rect, disabled, highlighted, nullptr);
}

void KitVisualManager::OnDrawComboDropButton(HDC dc, const RECT& rect, BOOL disabled, BOOL dropped,
                                             BOOL highlighted, KitToolbarComboBoxButton*) {
  vmb::Fill(dc, rect,
            dropped       ? vmb::Tint(3)
            : highlighted ? vmb::Tint(6)
                          : GetSysColor(COLOR_BTNFACE));
  vmb::DownArrow(dc, rect, disabled ? GetSysColor(COLOR_GRAYTEXT) : GetDropDownArrowColor());
}

void KitVisualManager::OnDrawStatusBarSizeBox(HDC dc, KitStatusBar*, const RECT& rect) {
  // Six 2 x 2 dots in a staircase against the bottom-right corner.
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col <= row; ++col) {
      const LONG x = rect.right - 4 - 4 * col, y = rect.bottom - 12 + 4 * row;
      vmb::Fill(dc, RECT{x, y, x + 2, y + 2}, shadow);
    }
  }
}

COLORREF KitVisualManager::OnFillStatusBarPane(HDC dc, KitStatusBarPane* pane, const RECT& rect) {
  if (pane) vmb::StateFill(dc, rect, pane);
  return COLORREF(-1);
}

void KitVisualManager::OnDrawStatusBarPaneBorder(HDC, KitStatusBar*, const RECT&, UINT, UINT) {}

COLORREF KitVisualManager::GetStatusBarTextColor(KitStatusBar*) {
  return GetSysColor(COLOR_BTNTEXT);
}

COLORREF KitVisualManager::OnFillRibbonButton(HDC dc, KitRibbonButton* button) {
  if (button) vmb::StateFill(dc, button->GetRect(), button);
  return COLORREF(-1);
}

void KitVisualManager::OnDrawRibbonButtonBorder(HDC dc, KitRibbonButton* button) {
  if (!button || button->IsDisabled()) return;
  if (button->IsPressed() || button->IsChecked() || button->IsHighlighted()) {
    const COLORREF c = GetSysColor(COLOR_HIGHLIGHT);
    vmb::Frame3d(dc, button->GetRect(), c, c);
  }
}

void KitVisualManager::OnDrawRibbonEditBorder(HDC dc, KitRibbonEdit* edit) {
  if (!edit) return;
  if (auto* combo = FwDynamicDowncast<KitRibbonComboBox>(edit)) {
    OnDrawComboBorder(dc, combo->GetRect(), combo->IsDisabled(), combo->IsDroppedDown(),
                      combo->IsHighlighted(), nullptr);
    return;
  }
  OnDrawEditBorder(dc, edit->GetRect(), edit->IsDisabled(), edit->IsHighlighted(), nullptr);
}

void KitVisualManager::OnFillDockBarBackground(HDC dc, KitDockBar*, const RECT& client) {
  vmb::Fill(dc, client, GetSysColor(COLOR_BTNFACE));
}

void KitVisualManager::OnDrawRibbonSliderChannel(HDC dc, KitRibbonSlider*, const RECT& rect) {
  vmb::Frame3d(dc, rect, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
}

void KitVisualManager::OnDrawRibbonSliderThumb(HDC dc, KitRibbonSlider*, const RECT& rect,
                                               BOOL highlighted, BOOL pressed, BOOL disabled) {
  vmb::Fill(dc, rect,
            disabled      ? GetSysColor(COLOR_BTNFACE)
            : pressed     ? vmb::Tint(3)
            : highlighted ? vmb::Tint(6)
                          : GetSysColor(COLOR_BTNFACE));
  const COLORREF edge = GetSysColor(disabled                   ? COLOR_GRAYTEXT
                                    : (pressed || highlighted) ? COLOR_HIGHLIGHT
                                                               : COLOR_BTNSHADOW);
  vmb::Frame3d(dc, rect, edge, edge);
}

void KitVisualManager::OnDrawRibbonSliderZoomButton(HDC dc, KitRibbonSlider*, const RECT& rect,
                                                    BOOL zoom_in, BOOL highlighted, BOOL pressed,
                                                    BOOL disabled) {
  if (!disabled && (pressed || highlighted)) {
    vmb::Fill(dc, rect, pressed ? vmb::Tint(3) : vmb::Tint(6));
    const COLORREF c = GetSysColor(COLOR_HIGHLIGHT);
    vmb::Frame3d(dc, rect, c, c);
  }
  // A 7-px minus, and for zoom-in its vertical bar.
  const COLORREF ink = GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
  const LONG cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
  vmb::Fill(dc, RECT{cx - 3, cy, cx + 4, cy + 1}, ink);
  if (zoom_in) vmb::Fill(dc, RECT{cx, cy - 3, cx + 1, cy + 4}, ink);
}

BOOL KitVisualManager::OnDrawPushButtonBackground(HDC dc, const RECT& rect, KitButton* button,
                                                  UINT state, COLORREF& text_color) {
  const bool checked = button && button->IsChecked();
  FillRect(dc, &rect, GetSysColorBrush(checked ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE));
  text_color = GetSysColor((state & ODS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
  return TRUE;
}

void KitVisualManager::OnDrawPushButtonBorder(HDC dc, const RECT& rect, KitButton* button,
                                              UINT state) {
  const bool down = (state & ODS_SELECTED) || (button && button->IsChecked());
  FrameRect(dc, &rect, GetSysColorBrush(down ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW));
}

BOOL KitVisualManager::GetToolTipParams(KitTooltipParams&, UINT) { return FALSE; }

COLORREF KitVisualManager::OnFillToolTip(HDC dc, HWND, const RECT& rect) {
  FillRect(dc, &rect, GetSysColorBrush(COLOR_INFOBK));
  return GetSysColor(COLOR_INFOTEXT);
}
