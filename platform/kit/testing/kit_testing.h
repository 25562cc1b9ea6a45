// Test support of the kit: a look that records what the kit paints
// through it, and helpers that find a kit button or status-bar element by
// command id and click it through the test session.
#ifndef PLATFORM_KIT_TESTING_KIT_TESTING_H_
#define PLATFORM_KIT_TESTING_KIT_TESTING_H_

#include <string>
#include <vector>

#include "platform/kit/kit_visual_manager.h"
#include "platform/testing/ui_session.h"

class FwWnd;
class KitRibbonElement;
class KitStatusBar;
class KitToolbar;
class KitToolbarButton;

namespace plat::test {

// Records the look's calls as text lines instead of painting:
// "bar", "gripper", "separator@<left>", "<id>:<state>[c][d]" for a toolbar
// button's interior, "edit", "combo", "combo-drop", "size-box",
// "pane:<id>", "ribbon:<id>", "channel", "thumb[:h][:p]", "zoom-in" and
// "zoom-out", "push", "push-border", "static", "tooltip". Install it with
// KitVisualManager::SetInstance (which takes ownership); calls stays
// readable through the pointer while it is installed. It can also be made
// current by its class (SetDefaultManager(&KitRecordingLook::kClass)) and
// found again with FwDynamicDowncast<KitRecordingLook>(GetInstance()).
// The frame, dialog and window operations record "nc-paint",
// "window-region", "dialog-background", "dialog-frame", "dialog-caption",
// "window-background", "pressed-button", "progress", "popup-strip" and
// "menu-image" and then paint as the plain look does.
class KitRecordingLook : public KitVisualManager {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  BOOL OnNcPaint(FwWnd* window, HDC dc, const RECT& window_rect, BOOL active) override;
  void OnSetWindowRegion(FwWnd* window, SIZE size) override;
  HBRUSH GetDialogBackgroundBrush() override;
  void OnDrawDialogFrame(HDC dc, FwWnd* dialog, const RECT& window_rect, int border) override;
  COLORREF OnDrawDialogCaption(HDC dc, FwWnd* dialog, const RECT& caption, BOOL active) override;
  void OnFillWindowBackground(FwWnd* window, HDC dc) override;
  BOOL OnDrawPressedButtonBackground(HDC dc, const RECT& rect, KitToolbarButton* button,
                                     COLORREF& text_color) override;
  void OnDrawProgressBar(HDC dc, const RECT& rect, int pos, int lower, int upper) override;
  void OnFillPopupMenuStrip(HDC dc, KitPopupMenu* menu, const RECT& rect) override;
  void OnFillMenuImageRect(HDC dc, KitToolbarButton* button, const RECT& rect,
                           ButtonState state) override;

  void OnFillBarBackground(HDC dc, KitControlBar* bar, const RECT& client) override;
  void OnDrawBarGripper(HDC dc, const RECT& gripper, BOOL horizontal, KitControlBar* bar) override;
  void OnDrawSeparator(HDC dc, KitControlBar* bar, const RECT& rect, BOOL horizontal) override;
  void OnFillButtonInterior(HDC dc, KitToolbarButton* button, const RECT& rect,
                            ButtonState state) override;
  void OnDrawButtonBorder(HDC dc, KitToolbarButton* button, const RECT& rect,
                          ButtonState state) override;
  void OnFillStatic(HDC dc, KitStatic* label, const RECT& client) override;
  void OnDrawEditBorder(HDC dc, const RECT& rect, BOOL disabled, BOOL highlighted,
                        KitToolbarEditBoxButton* button) override;
  void OnDrawComboBorder(HDC dc, const RECT& rect, BOOL disabled, BOOL dropped, BOOL highlighted,
                         KitToolbarComboBoxButton* button) override;
  void OnDrawComboDropButton(HDC dc, const RECT& rect, BOOL disabled, BOOL dropped,
                             BOOL highlighted, KitToolbarComboBoxButton* button) override;
  void OnDrawStatusBarSizeBox(HDC dc, KitStatusBar* bar, const RECT& rect) override;
  COLORREF OnFillStatusBarPane(HDC dc, KitStatusBarPane* pane, const RECT& rect) override;
  COLORREF OnFillRibbonButton(HDC dc, KitRibbonButton* button) override;
  void OnDrawRibbonSliderChannel(HDC dc, KitRibbonSlider* slider, const RECT& rect) override;
  void OnDrawRibbonSliderThumb(HDC dc, KitRibbonSlider* slider, const RECT& rect, BOOL highlighted,
                               BOOL pressed, BOOL disabled) override;
  void OnDrawRibbonSliderZoomButton(HDC dc, KitRibbonSlider* slider, const RECT& rect, BOOL zoom_in,
                                    BOOL highlighted, BOOL pressed, BOOL disabled) override;
  BOOL OnDrawPushButtonBackground(HDC dc, const RECT& rect, KitButton* button, UINT state,
                                  COLORREF& text_color) override;
  void OnDrawPushButtonBorder(HDC dc, const RECT& rect, KitButton* button, UINT state) override;
  COLORREF OnFillToolTip(HDC dc, HWND tooltip, const RECT& rect) override;

  std::vector<std::string> calls;
};

// The shown kit toolbar among window's children (direct or deeper) that
// holds a button with command id; the button's index goes to index. Borrowed,
// or null.
KitToolbar* FindKitToolbarOf(FwWnd* window, UINT id, int* index = nullptr);
// The button itself; borrowed, or null.
KitToolbarButton* FindKitButton(FwWnd* window, UINT id);
// Clicks the middle of the button through the session; false when no
// shown button has that id.
bool ClickKitButton(UiSession& ui, FwWnd* window, UINT id);
// Clicks the middle of the status bar's element (a group's part too);
// false when it has no such shown element.
bool ClickKitElement(UiSession& ui, KitStatusBar* bar, UINT id);

}  // namespace plat::test

#endif  // PLATFORM_KIT_TESTING_KIT_TESTING_H_
