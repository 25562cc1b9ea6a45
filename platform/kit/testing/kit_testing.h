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
// readable through the pointer while it is installed.
class KitRecordingLook : public KitVisualManager {
 public:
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
