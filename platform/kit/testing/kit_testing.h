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
// "zoom-out", "push", "push-border", "static", "tooltip" (and paints
// nothing for those but "push" and "tooltip"). Install it with
// KitVisualManager::SetInstance (which takes ownership); calls stays
// readable through the pointer while it is installed. It can also be made
// current by its class (SetDefaultManager(&KitRecordingLook::kClass)) and
// found again with FwDynamicDowncast<KitRecordingLook>(GetInstance()).
// The frame, dialog and window operations record "nc-paint",
// "window-region", "dialog-background", "dialog-frame", "dialog-caption",
// "window-background", "pressed-button", "progress", "popup-strip" and
// "menu-image" and then paint as the plain look does. Every operation of
// the table also adds its name to operations, and every other operation
// paints as the plain look does.
class KitRecordingLook : public KitVisualManager {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  void OnFillBarBackground(HDC dc, KitControlBar* bar, const RECT& client) override;
  void OnFillDockBarBackground(HDC dc, KitDockBar* dock_bar, const RECT& client) override;
  void OnDrawMenuBorder(HDC dc, KitPopupMenu* menu, const RECT& rect) override;
  void OnDrawBarGripper(HDC dc, const RECT& gripper, BOOL horizontal, KitControlBar* bar) override;
  void OnDrawSeparator(HDC dc, KitControlBar* bar, const RECT& rect, BOOL horizontal) override;
  COLORREF OnDrawPaneCaption(HDC dc, KitDockingPane* pane, BOOL active, const RECT& caption,
                             const RECT& buttons) override;
  void OnDrawCaptionButton(HDC dc, KitCaptionButton* button, BOOL active, BOOL disabled) override;
  void OnDrawPaneCaptionButton(HDC dc, KitCaptionButton* button, KitDockingPane* pane, BOOL active,
                               BOOL disabled) override;
  void OnDrawScrollButtons(HDC dc, const RECT& rect, BOOL horizontal, BOOL first, BOOL second,
                           UINT state) override;
  void OnDrawMiniFrameButtonPressed(HDC dc, const RECT& rect, int inset_y, int inset_x) override;
  void OnDrawMiniFrameButtonHighlighted(HDC dc, const RECT& rect, int inset_y,
                                        int inset_x) override;
  void OnDrawMenuSystemButton(HDC dc, BOOL highlighted, const RECT& rect, UINT command,
                              BOOL pressed, BOOL disabled) override;
  void OnDrawStatusBarPaneBorder(HDC dc, KitStatusBar* bar, const RECT& rect, UINT id,
                                 UINT style) override;
  void OnDrawComboDropButton(HDC dc, const RECT& rect, BOOL disabled, BOOL dropped,
                             BOOL highlighted, KitToolbarComboBoxButton* button) override;
  void OnDrawEditBorder(HDC dc, const RECT& rect, BOOL disabled, BOOL highlighted,
                        KitToolbarEditBoxButton* button) override;
  void OnDrawComboBorder(HDC dc, const RECT& rect, BOOL disabled, BOOL dropped, BOOL highlighted,
                         KitToolbarComboBoxButton* button) override;
  void OnFillPopupMenuStrip(HDC dc, KitPopupMenu* menu, const RECT& rect) override;
  void OnDrawMenuScrollButton(HDC dc, const RECT& rect, BOOL up, BOOL highlighted, BOOL pressed,
                              BOOL disabled) override;
  void OnFillButtonInterior(HDC dc, KitToolbarButton* button, const RECT& rect,
                            ButtonState state) override;
  void OnDrawButtonBorder(HDC dc, KitToolbarButton* button, const RECT& rect,
                          ButtonState state) override;
  void OnDrawButtonSeparator(HDC dc, KitToolbarButton* button, const RECT& rect, ButtonState state,
                             BOOL horizontal) override;
  void OnHighlightMenuItem(HDC dc, KitToolbarMenuButton* button, const RECT& rect,
                           COLORREF& text_color) override;
  COLORREF GetMenuItemTextColor(KitToolbarMenuButton* button, BOOL highlighted,
                                BOOL disabled) override;
  void OnFillMenuImageRect(HDC dc, KitToolbarButton* button, const RECT& rect,
                           ButtonState state) override;
  void OnDrawMenuCheck(HDC dc, KitToolbarMenuButton* button, const RECT& rect, BOOL highlighted,
                       BOOL radio) override;
  COLORREF GetToolbarButtonTextColor(KitToolbarButton* button, ButtonState state) override;
  BOOL IsToolbarHotTracking(KitToolbar* bar) override;
  void OnDrawMenuSplitLine(HDC dc, KitToolbarMenuButton* button, POINT from, POINT to,
                           BOOL vertical) override;
  void OnDrawMenuArrow(HDC dc, KitToolbarMenuButton* button, const RECT& rect, BOOL side) override;
  BOOL IsCaptionBarDrawnWhole(KitCaptionBar* bar) override;
  COLORREF GetCaptionBarTextColor(KitCaptionBar* bar) override;
  void OnDrawCaptionBarInfoArea(HDC dc, KitCaptionBar* bar, const RECT& rect) override;
  void OnFillCaptionBarBackground(HDC dc, KitCaptionBar* bar, const RECT& rect) override;
  void OnDrawCaptionBarBorder(HDC dc, KitCaptionBar* bar, const RECT& rect, BOOL flat) override;
  COLORREF OnFillCaptionBarButton(HDC dc, KitCaptionBar* bar, const RECT& rect, BOOL pressed,
                                  BOOL highlighted, BOOL disabled, BOOL drop_down,
                                  BOOL system) override;
  void OnDrawCaptionBarButtonBorder(HDC dc, KitCaptionBar* bar, const RECT& rect, BOOL pressed,
                                    BOOL highlighted, BOOL disabled) override;
  void OnEraseTabsArea(HDC dc, const RECT& area, const KitTabWnd* tabs) override;
  void OnDrawTab(HDC dc, const RECT& rect, int tab, BOOL active, const KitTabWnd* tabs) override;
  void OnFillTab(HDC dc, const RECT& rect, int tab, BOOL active, const KitTabWnd* tabs) override;
  void OnDrawTabLabel(HDC dc, const RECT& rect, const std::u16string& label, BOOL active,
                      const KitTabWnd* tabs) override;
  void OnDrawTabCloseButton(HDC dc, const RECT& rect, const KitTabWnd* tabs, BOOL highlighted,
                            BOOL pressed) override;
  void OnDrawTabButtonBorder(HDC dc, const RECT& rect, KitButton* button, UINT state,
                             const KitTabWnd* tabs) override;
  TabFrameColors GetTabFrameColors(const KitTabWnd* tabs) override;
  void OnEraseTabsFrame(HDC dc, const RECT& area, const KitTabWnd* tabs) override;
  int GetTabExtraWidth(const KitTabWnd* tabs) override;
  int GetTabSpacing(const KitTabWnd* tabs) override;
  void OnDrawTabsMenuButton(HDC dc, const RECT& rect, BOOL highlighted, BOOL pressed,
                            const KitTabWnd* tabs) override;
  void OnFillTabToolArea(HDC dc, const RECT& rect, const KitTabWnd* tabs) override;
  COLORREF OnFillMiniFrameCaption(HDC dc, const RECT& caption, KitMiniFrame* frame,
                                  BOOL active) override;
  void OnDrawMiniFrameBorder(HDC dc, KitMiniFrame* frame, const RECT& window, int border) override;
  void OnDrawFloatingToolbarBorder(HDC dc, KitToolbar* bar, const RECT& window,
                                   int border) override;
  void OnDrawSlider(HDC dc, KitSlider* slider, const RECT& rect, BOOL auto_hide) override;
  void OnDrawSplitterBorder(HDC dc, KitSplitterWnd* splitter, const RECT& rect) override;
  void OnDrawSplitterBox(HDC dc, KitSplitterWnd* splitter, const RECT& rect) override;
  void OnFillSplitterBackground(HDC dc, KitSplitterWnd* splitter, const RECT& rect) override;
  void OnDrawSplitterExtra(HDC dc, KitSplitterWnd* splitter, const RECT& rect) override;
  BOOL IsFrameNonClientDrawn(FwWnd* frame) override;
  BOOL OnNcPaint(FwWnd* window, HDC dc, const RECT& window_rect, BOOL active) override;
  int GetFrameEdgeWidth(BOOL maximized) const override;
  void OnSetWindowRegion(FwWnd* window, SIZE size) override;
  SIZE GetCaptionButtonSize() const override;
  HBRUSH GetDialogBackgroundBrush() override;
  COLORREF OnFillRibbonButton(HDC dc, KitRibbonButton* button) override;
  void OnDrawRibbonButtonBorder(HDC dc, KitRibbonButton* button) override;
  void OnDrawRibbonEditBorder(HDC dc, KitRibbonEdit* edit) override;
  COLORREF GetRibbonButtonsGroupColor(KitRibbonButtonsGroup* group) override;
  COLORREF OnDrawRibbonElementFrame(HDC dc, KitRibbonElement* element, const RECT& rect) override;
  void OnDrawRibbonSliderZoomButton(HDC dc, KitRibbonSlider* slider, const RECT& rect, BOOL zoom_in,
                                    BOOL highlighted, BOOL pressed, BOOL disabled) override;
  void OnDrawRibbonSliderThumb(HDC dc, KitRibbonSlider* slider, const RECT& rect, BOOL highlighted,
                               BOOL pressed, BOOL disabled) override;
  void OnDrawRibbonSliderChannel(HDC dc, KitRibbonSlider* slider, const RECT& rect) override;
  BOOL OnEraseMDIClientArea(HDC dc, const RECT& client) override;
  BOOL GetToolTipParams(KitTooltipParams& params, UINT kind) override;
  COLORREF OnFillToolTip(HDC dc, HWND tooltip, const RECT& rect) override;
  BOOL IsOwnerDrawScrollBar() override;
  void OnScrollBarFillBackground(HDC dc, KitScrollBar* bar, const RECT& rect, BOOL horizontal,
                                 BOOL pressed, BOOL disabled) override;
  void OnScrollBarDrawButton(HDC dc, KitScrollBar* bar, const RECT& rect, BOOL horizontal,
                             BOOL highlighted, BOOL pressed, BOOL first, BOOL disabled) override;
  void OnScrollBarDrawThumb(HDC dc, KitScrollBar* bar, const RECT& rect, BOOL horizontal,
                            BOOL highlighted, BOOL pressed, BOOL disabled) override;
  BOOL OnDrawPressedButtonBackground(HDC dc, const RECT& rect, KitToolbarButton* button,
                                     COLORREF& text_color) override;
  void OnFillWindowBackground(FwWnd* window, HDC dc) override;
  COLORREF GetWindowBackColor() override;
  COLORREF GetToolbarFaceColor() override;
  COLORREF GetDialogBackColor() override;
  void OnDrawTabControlItem(DRAWITEMSTRUCT* item) override;
  void OnDrawTabControlPageFrame(DRAWITEMSTRUCT* page) override;
  void GetTabControlColors(BOOL selected, COLORREF& face, COLORREF& text) override;
  void OnPaintTabControl(HWND tab_control) override;
  BOOL OnFillTabControlBackground(HDC dc, HWND tab_control, const RECT& client) override;
  void OnDrawDocMessageBar(HDC dc, FwWnd* bar, const RECT& client,
                           const std::u16string& text) override;
  void OnDrawStartButtonBackground(HDC dc, const RECT& rect, BOOL pressed,
                                   BOOL highlighted) override;
  void OnFillStartButton(HDC dc, const RECT& rect) override;
  COLORREF GetDropDownArrowColor() override;
  BOOL IsDroppedButtonPressed(KitDropDownToolbarButton* button) override;
  void OnDrawCaptionButtonIcon(HDC dc, KitCaptionButton* button, int glyph, BOOL active,
                               BOOL disabled, const RECT& rect) override;
  void OnHighlightArea(HDC dc, const RECT& rect, HighlightKind kind,
                       KitToolbarButton* button) override;
  void OnFillStatic(HDC dc, KitStatic* label, const RECT& client) override;
  COLORREF GetStaticTextColor(KitStatic* label) override;
  void OnDrawStatusBarSizeBox(HDC dc, KitStatusBar* bar, const RECT& rect) override;
  COLORREF OnFillStatusBarPane(HDC dc, KitStatusBarPane* pane, const RECT& rect) override;
  COLORREF GetStatusBarTextColor(KitStatusBar* bar) override;
  BOOL OnDrawPushButtonBackground(HDC dc, const RECT& rect, KitButton* button, UINT state,
                                  COLORREF& text_color) override;
  void OnDrawPushButtonBorder(HDC dc, const RECT& rect, KitButton* button, UINT state) override;
  void OnDrawMenuShadow(HDC dc, const RECT& menu_rect, int depth) override;
  int GetMenuShadowDepth() const override;
  int GetMenuOffset() const override;
  int GetCaptionHeight() const override;
  void OnFillAutoHideButtonBackground(HDC dc, const RECT& rect, KitAutoHideButton* button) override;
  void OnDrawAutoHideButtonBorder(HDC dc, const RECT& rect, KitAutoHideButton* button) override;
  COLORREF GetAutoHideButtonTextColor(KitAutoHideButton* button) override;
  void OnDrawSmartDockingMarker(HDC dc, int marker, const RECT& rect, BOOL highlighted) override;
  void OnFillFullScreenToolbar(HDC dc, KitToolbar* bar, const RECT& client) override;
  void OnDrawDialogFrame(HDC dc, FwWnd* dialog, const RECT& window_rect, int border) override;
  COLORREF OnDrawDialogCaption(HDC dc, FwWnd* dialog, const RECT& caption, BOOL active) override;
  void OnDrawProgressBar(HDC dc, const RECT& rect, int pos, int lower, int upper) override;

  // The recorded lines above.
  std::vector<std::string> calls;
  // The name of every operation of the table, in the order called.
  mutable std::vector<std::string> operations;
  // Off: the operations that record a line in calls paint nothing; on:
  // every operation paints as the plain look does (and so reaches the
  // operations the plain look's own drawing calls).
  bool paint_all = false;

 private:
  void Record(const char* operation) const { operations.push_back(operation); }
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
