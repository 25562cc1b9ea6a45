#include "platform/kit/testing/kit_testing.h"

#include "platform/framework/fw_wnd.h"
#include "platform/kit/kit_ribbon_button.h"
#include "platform/kit/kit_ribbon_element.h"
#include "platform/kit/kit_status_bar.h"
#include "platform/kit/kit_status_bar_pane.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace plat::test {

const FwRuntimeClass KitRecordingLook::kClass =
    FwRuntimeClassOf<KitRecordingLook, KitVisualManager>("KitRecordingLook");

BOOL KitRecordingLook::OnNcPaint(FwWnd* window, HDC dc, const RECT& window_rect, BOOL active) {
  calls.push_back("nc-paint");
  return KitVisualManager::OnNcPaint(window, dc, window_rect, active);
}
void KitRecordingLook::OnSetWindowRegion(FwWnd* window, SIZE size) {
  calls.push_back("window-region");
  KitVisualManager::OnSetWindowRegion(window, size);
}
HBRUSH KitRecordingLook::GetDialogBackgroundBrush() {
  calls.push_back("dialog-background");
  return KitVisualManager::GetDialogBackgroundBrush();
}
void KitRecordingLook::OnDrawDialogFrame(HDC dc, FwWnd* dialog, const RECT& window_rect,
                                         int border) {
  calls.push_back("dialog-frame");
  KitVisualManager::OnDrawDialogFrame(dc, dialog, window_rect, border);
}
COLORREF KitRecordingLook::OnDrawDialogCaption(HDC dc, FwWnd* dialog, const RECT& caption,
                                               BOOL active) {
  calls.push_back("dialog-caption");
  return KitVisualManager::OnDrawDialogCaption(dc, dialog, caption, active);
}
void KitRecordingLook::OnFillWindowBackground(FwWnd* window, HDC dc) {
  calls.push_back("window-background");
  KitVisualManager::OnFillWindowBackground(window, dc);
}
BOOL KitRecordingLook::OnDrawPressedButtonBackground(HDC dc, const RECT& rect,
                                                     KitToolbarButton* button,
                                                     COLORREF& text_color) {
  calls.push_back("pressed-button");
  return KitVisualManager::OnDrawPressedButtonBackground(dc, rect, button, text_color);
}
void KitRecordingLook::OnDrawProgressBar(HDC dc, const RECT& rect, int pos, int lower, int upper) {
  calls.push_back("progress");
  KitVisualManager::OnDrawProgressBar(dc, rect, pos, lower, upper);
}
void KitRecordingLook::OnFillPopupMenuStrip(HDC dc, KitPopupMenu* menu, const RECT& rect) {
  calls.push_back("popup-strip");
  KitVisualManager::OnFillPopupMenuStrip(dc, menu, rect);
}
void KitRecordingLook::OnFillMenuImageRect(HDC dc, KitToolbarButton* button, const RECT& rect,
                                           ButtonState state) {
  calls.push_back("menu-image");
  KitVisualManager::OnFillMenuImageRect(dc, button, rect, state);
}

void KitRecordingLook::OnFillBarBackground(HDC, KitControlBar*, const RECT&) {
  calls.push_back("bar");
}
void KitRecordingLook::OnDrawBarGripper(HDC, const RECT&, BOOL, KitControlBar*) {
  calls.push_back("gripper");
}
void KitRecordingLook::OnDrawSeparator(HDC, KitControlBar*, const RECT& r, BOOL) {
  calls.push_back("separator@" + std::to_string(r.left));
}
void KitRecordingLook::OnFillButtonInterior(HDC, KitToolbarButton* b, const RECT&,
                                            ButtonState state) {
  if (!b) {
    calls.push_back("customize:" + std::to_string(state));
    return;
  }
  calls.push_back(std::to_string(b->m_nID) + ":" + std::to_string(state) +
                  (b->IsChecked() ? "c" : "") + (b->IsDisabled() ? "d" : ""));
}
void KitRecordingLook::OnDrawButtonBorder(HDC, KitToolbarButton*, const RECT&, ButtonState) {}
void KitRecordingLook::OnFillStatic(HDC, KitStatic*, const RECT&) { calls.push_back("static"); }
void KitRecordingLook::OnDrawEditBorder(HDC, const RECT&, BOOL, BOOL, KitToolbarEditBoxButton*) {
  calls.push_back("edit");
}
void KitRecordingLook::OnDrawComboBorder(HDC, const RECT&, BOOL, BOOL, BOOL,
                                         KitToolbarComboBoxButton*) {
  calls.push_back("combo");
}
void KitRecordingLook::OnDrawComboDropButton(HDC, const RECT&, BOOL, BOOL, BOOL,
                                             KitToolbarComboBoxButton*) {
  calls.push_back("combo-drop");
}
void KitRecordingLook::OnDrawStatusBarSizeBox(HDC, KitStatusBar*, const RECT&) {
  calls.push_back("size-box");
}
COLORREF KitRecordingLook::OnFillStatusBarPane(HDC, KitStatusBarPane* pane, const RECT&) {
  calls.push_back("pane:" + std::to_string(pane ? pane->GetID() : 0));
  return COLORREF(-1);
}
COLORREF KitRecordingLook::OnFillRibbonButton(HDC, KitRibbonButton* button) {
  calls.push_back("ribbon:" + std::to_string(button ? button->GetID() : 0));
  return COLORREF(-1);
}
void KitRecordingLook::OnDrawRibbonSliderChannel(HDC, KitRibbonSlider*, const RECT&) {
  calls.push_back("channel");
}
void KitRecordingLook::OnDrawRibbonSliderThumb(HDC, KitRibbonSlider*, const RECT&, BOOL highlighted,
                                               BOOL pressed, BOOL) {
  calls.push_back(std::string("thumb") + (highlighted ? ":h" : "") + (pressed ? ":p" : ""));
}
void KitRecordingLook::OnDrawRibbonSliderZoomButton(HDC, KitRibbonSlider*, const RECT&,
                                                    BOOL zoom_in, BOOL, BOOL, BOOL) {
  calls.push_back(zoom_in ? "zoom-in" : "zoom-out");
}
BOOL KitRecordingLook::OnDrawPushButtonBackground(HDC dc, const RECT& rect, KitButton* button,
                                                  UINT state, COLORREF& text_color) {
  calls.push_back("push");
  return KitVisualManager::OnDrawPushButtonBackground(dc, rect, button, state, text_color);
}
void KitRecordingLook::OnDrawPushButtonBorder(HDC, const RECT&, KitButton*, UINT) {
  calls.push_back("push-border");
}
COLORREF KitRecordingLook::OnFillToolTip(HDC dc, HWND tooltip, const RECT& rect) {
  calls.push_back("tooltip");
  return KitVisualManager::OnFillToolTip(dc, tooltip, rect);
}

KitToolbar* FindKitToolbarOf(FwWnd* window, UINT id, int* index) {
  if (!window || !window->m_hWnd) return nullptr;
  for (HWND child = GetWindow(window->m_hWnd, GW_CHILD); child;
       child = GetWindow(child, GW_HWNDNEXT)) {
    // Hidden bars (a closed drop-down toolbar) are not what a user clicks.
    if (!IsWindowVisible(child)) continue;
    FwWnd* object = FwWnd::FromHandlePermanent(child);
    if (auto* bar = object ? FwDynamicDowncast<KitToolbar>(object) : nullptr) {
      const int at = bar->CommandToIndex(id);
      if (at >= 0) {
        if (index) *index = at;
        return bar;
      }
    }
    if (object)
      if (KitToolbar* deeper = FindKitToolbarOf(object, id, index)) return deeper;
  }
  return nullptr;
}

KitToolbarButton* FindKitButton(FwWnd* window, UINT id) {
  int index = -1;
  KitToolbar* bar = FindKitToolbarOf(window, id, &index);
  return bar ? bar->GetButton(index) : nullptr;
}

bool ClickKitButton(UiSession& ui, FwWnd* window, UINT id) {
  int index = -1;
  KitToolbar* bar = FindKitToolbarOf(window, id, &index);
  KitToolbarButton* button = bar ? bar->GetButton(index) : nullptr;
  if (!button || IsRectEmpty(&button->m_rect) || !button->m_bVisible) return false;
  const RECT& r = button->m_rect;
  ui.Click(bar->m_hWnd, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  return true;
}

bool ClickKitElement(UiSession& ui, KitStatusBar* bar, UINT id) {
  KitRibbonElement* element = bar ? bar->FindElement(id) : nullptr;
  if (!element || !element->IsVisible() || IsRectEmpty(&element->GetRect())) return false;
  const RECT& r = element->GetRect();
  ui.Click(bar->m_hWnd, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  return true;
}

}  // namespace plat::test
