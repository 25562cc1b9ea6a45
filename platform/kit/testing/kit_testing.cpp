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

void KitRecordingLook::OnFillBarBackground(HDC dc, KitControlBar* bar, const RECT& client) {
  Record("OnFillBarBackground");
  calls.push_back("bar");
  if (paint_all) KitVisualManager::OnFillBarBackground(dc, bar, client);
}

void KitRecordingLook::OnFillDockBarBackground(HDC dc, KitDockBar* dock_bar, const RECT& client) {
  Record("OnFillDockBarBackground");
  if (paint_all) KitVisualManager::OnFillDockBarBackground(dc, dock_bar, client);
}

void KitRecordingLook::OnDrawMenuBorder(HDC dc, KitPopupMenu* menu, const RECT& rect) {
  Record("OnDrawMenuBorder");
  KitVisualManager::OnDrawMenuBorder(dc, menu, rect);
}

void KitRecordingLook::OnDrawBarGripper(HDC dc, const RECT& gripper, BOOL horizontal,
                                        KitControlBar* bar) {
  Record("OnDrawBarGripper");
  calls.push_back("gripper");
  if (paint_all) KitVisualManager::OnDrawBarGripper(dc, gripper, horizontal, bar);
}

void KitRecordingLook::OnDrawSeparator(HDC dc, KitControlBar* bar, const RECT& rect,
                                       BOOL horizontal) {
  Record("OnDrawSeparator");
  calls.push_back("separator@" + std::to_string(rect.left));
  if (paint_all) KitVisualManager::OnDrawSeparator(dc, bar, rect, horizontal);
}

COLORREF KitRecordingLook::OnDrawPaneCaption(HDC dc, KitDockingPane* pane, BOOL active,
                                             const RECT& caption, const RECT& buttons) {
  Record("OnDrawPaneCaption");
  return KitVisualManager::OnDrawPaneCaption(dc, pane, active, caption, buttons);
}

void KitRecordingLook::OnDrawCaptionButton(HDC dc, KitCaptionButton* button, BOOL active,
                                           BOOL disabled) {
  Record("OnDrawCaptionButton");
  KitVisualManager::OnDrawCaptionButton(dc, button, active, disabled);
}

void KitRecordingLook::OnDrawPaneCaptionButton(HDC dc, KitCaptionButton* button,
                                               KitDockingPane* pane, BOOL active, BOOL disabled) {
  Record("OnDrawPaneCaptionButton");
  KitVisualManager::OnDrawPaneCaptionButton(dc, button, pane, active, disabled);
}

void KitRecordingLook::OnDrawScrollButtons(HDC dc, const RECT& rect, BOOL horizontal, BOOL first,
                                           BOOL second, UINT state) {
  Record("OnDrawScrollButtons");
  KitVisualManager::OnDrawScrollButtons(dc, rect, horizontal, first, second, state);
}

void KitRecordingLook::OnDrawMiniFrameButtonPressed(HDC dc, const RECT& rect, int inset_y,
                                                    int inset_x) {
  Record("OnDrawMiniFrameButtonPressed");
  KitVisualManager::OnDrawMiniFrameButtonPressed(dc, rect, inset_y, inset_x);
}

void KitRecordingLook::OnDrawMiniFrameButtonHighlighted(HDC dc, const RECT& rect, int inset_y,
                                                        int inset_x) {
  Record("OnDrawMiniFrameButtonHighlighted");
  KitVisualManager::OnDrawMiniFrameButtonHighlighted(dc, rect, inset_y, inset_x);
}

void KitRecordingLook::OnDrawMenuSystemButton(HDC dc, BOOL highlighted, const RECT& rect,
                                              UINT command, BOOL pressed, BOOL disabled) {
  Record("OnDrawMenuSystemButton");
  KitVisualManager::OnDrawMenuSystemButton(dc, highlighted, rect, command, pressed, disabled);
}

void KitRecordingLook::OnDrawStatusBarPaneBorder(HDC dc, KitStatusBar* bar, const RECT& rect,
                                                 UINT id, UINT style) {
  Record("OnDrawStatusBarPaneBorder");
  KitVisualManager::OnDrawStatusBarPaneBorder(dc, bar, rect, id, style);
}

void KitRecordingLook::OnDrawComboDropButton(HDC dc, const RECT& rect, BOOL disabled, BOOL dropped,
                                             BOOL highlighted, KitToolbarComboBoxButton* button) {
  Record("OnDrawComboDropButton");
  calls.push_back("combo-drop");
  if (paint_all)
    KitVisualManager::OnDrawComboDropButton(dc, rect, disabled, dropped, highlighted, button);
}

void KitRecordingLook::OnDrawEditBorder(HDC dc, const RECT& rect, BOOL disabled, BOOL highlighted,
                                        KitToolbarEditBoxButton* button) {
  Record("OnDrawEditBorder");
  calls.push_back("edit");
  if (paint_all) KitVisualManager::OnDrawEditBorder(dc, rect, disabled, highlighted, button);
}

void KitRecordingLook::OnDrawComboBorder(HDC dc, const RECT& rect, BOOL disabled, BOOL dropped,
                                         BOOL highlighted, KitToolbarComboBoxButton* button) {
  Record("OnDrawComboBorder");
  calls.push_back("combo");
  if (paint_all)
    KitVisualManager::OnDrawComboBorder(dc, rect, disabled, dropped, highlighted, button);
}

void KitRecordingLook::OnFillPopupMenuStrip(HDC dc, KitPopupMenu* menu, const RECT& rect) {
  Record("OnFillPopupMenuStrip");
  calls.push_back("popup-strip");
  KitVisualManager::OnFillPopupMenuStrip(dc, menu, rect);
}

void KitRecordingLook::OnDrawMenuScrollButton(HDC dc, const RECT& rect, BOOL up, BOOL highlighted,
                                              BOOL pressed, BOOL disabled) {
  Record("OnDrawMenuScrollButton");
  KitVisualManager::OnDrawMenuScrollButton(dc, rect, up, highlighted, pressed, disabled);
}

void KitRecordingLook::OnFillButtonInterior(HDC dc, KitToolbarButton* button, const RECT& rect,
                                            ButtonState state) {
  Record("OnFillButtonInterior");
  if (!button)
    calls.push_back("customize:" + std::to_string(state));
  else
    calls.push_back(std::to_string(button->m_nID) + ":" + std::to_string(state) +
                    (button->IsChecked() ? "c" : "") + (button->IsDisabled() ? "d" : ""));
  if (paint_all) KitVisualManager::OnFillButtonInterior(dc, button, rect, state);
}

void KitRecordingLook::OnDrawButtonBorder(HDC dc, KitToolbarButton* button, const RECT& rect,
                                          ButtonState state) {
  Record("OnDrawButtonBorder");
  if (paint_all) KitVisualManager::OnDrawButtonBorder(dc, button, rect, state);
}

void KitRecordingLook::OnDrawButtonSeparator(HDC dc, KitToolbarButton* button, const RECT& rect,
                                             ButtonState state, BOOL horizontal) {
  Record("OnDrawButtonSeparator");
  KitVisualManager::OnDrawButtonSeparator(dc, button, rect, state, horizontal);
}

void KitRecordingLook::OnHighlightMenuItem(HDC dc, KitToolbarMenuButton* button, const RECT& rect,
                                           COLORREF& text_color) {
  Record("OnHighlightMenuItem");
  KitVisualManager::OnHighlightMenuItem(dc, button, rect, text_color);
}

COLORREF KitRecordingLook::GetMenuItemTextColor(KitToolbarMenuButton* button, BOOL highlighted,
                                                BOOL disabled) {
  Record("GetMenuItemTextColor");
  return KitVisualManager::GetMenuItemTextColor(button, highlighted, disabled);
}

void KitRecordingLook::OnFillMenuImageRect(HDC dc, KitToolbarButton* button, const RECT& rect,
                                           ButtonState state) {
  Record("OnFillMenuImageRect");
  calls.push_back("menu-image");
  KitVisualManager::OnFillMenuImageRect(dc, button, rect, state);
}

void KitRecordingLook::OnDrawMenuCheck(HDC dc, KitToolbarMenuButton* button, const RECT& rect,
                                       BOOL highlighted, BOOL radio) {
  Record("OnDrawMenuCheck");
  KitVisualManager::OnDrawMenuCheck(dc, button, rect, highlighted, radio);
}

COLORREF KitRecordingLook::GetToolbarButtonTextColor(KitToolbarButton* button, ButtonState state) {
  Record("GetToolbarButtonTextColor");
  return KitVisualManager::GetToolbarButtonTextColor(button, state);
}

BOOL KitRecordingLook::IsToolbarHotTracking(KitToolbar* bar) {
  Record("IsToolbarHotTracking");
  return KitVisualManager::IsToolbarHotTracking(bar);
}

void KitRecordingLook::OnDrawMenuSplitLine(HDC dc, KitToolbarMenuButton* button, POINT from,
                                           POINT to, BOOL vertical) {
  Record("OnDrawMenuSplitLine");
  KitVisualManager::OnDrawMenuSplitLine(dc, button, from, to, vertical);
}

void KitRecordingLook::OnDrawMenuArrow(HDC dc, KitToolbarMenuButton* button, const RECT& rect,
                                       BOOL side) {
  Record("OnDrawMenuArrow");
  KitVisualManager::OnDrawMenuArrow(dc, button, rect, side);
}

BOOL KitRecordingLook::IsCaptionBarDrawnWhole(KitCaptionBar* bar) {
  Record("IsCaptionBarDrawnWhole");
  return KitVisualManager::IsCaptionBarDrawnWhole(bar);
}

COLORREF KitRecordingLook::GetCaptionBarTextColor(KitCaptionBar* bar) {
  Record("GetCaptionBarTextColor");
  return KitVisualManager::GetCaptionBarTextColor(bar);
}

void KitRecordingLook::OnDrawCaptionBarInfoArea(HDC dc, KitCaptionBar* bar, const RECT& rect) {
  Record("OnDrawCaptionBarInfoArea");
  KitVisualManager::OnDrawCaptionBarInfoArea(dc, bar, rect);
}

void KitRecordingLook::OnFillCaptionBarBackground(HDC dc, KitCaptionBar* bar, const RECT& rect) {
  Record("OnFillCaptionBarBackground");
  KitVisualManager::OnFillCaptionBarBackground(dc, bar, rect);
}

void KitRecordingLook::OnDrawCaptionBarBorder(HDC dc, KitCaptionBar* bar, const RECT& rect,
                                              BOOL flat) {
  Record("OnDrawCaptionBarBorder");
  KitVisualManager::OnDrawCaptionBarBorder(dc, bar, rect, flat);
}

COLORREF KitRecordingLook::OnFillCaptionBarButton(HDC dc, KitCaptionBar* bar, const RECT& rect,
                                                  BOOL pressed, BOOL highlighted, BOOL disabled,
                                                  BOOL drop_down, BOOL system) {
  Record("OnFillCaptionBarButton");
  return KitVisualManager::OnFillCaptionBarButton(dc, bar, rect, pressed, highlighted, disabled,
                                                  drop_down, system);
}

void KitRecordingLook::OnDrawCaptionBarButtonBorder(HDC dc, KitCaptionBar* bar, const RECT& rect,
                                                    BOOL pressed, BOOL highlighted, BOOL disabled) {
  Record("OnDrawCaptionBarButtonBorder");
  KitVisualManager::OnDrawCaptionBarButtonBorder(dc, bar, rect, pressed, highlighted, disabled);
}

void KitRecordingLook::OnEraseTabsArea(HDC dc, const RECT& area, const KitTabWnd* tabs) {
  Record("OnEraseTabsArea");
  KitVisualManager::OnEraseTabsArea(dc, area, tabs);
}

void KitRecordingLook::OnDrawTab(HDC dc, const RECT& rect, int tab, BOOL active,
                                 const KitTabWnd* tabs) {
  Record("OnDrawTab");
  KitVisualManager::OnDrawTab(dc, rect, tab, active, tabs);
}

void KitRecordingLook::OnFillTab(HDC dc, const RECT& rect, int tab, BOOL active,
                                 const KitTabWnd* tabs) {
  Record("OnFillTab");
  KitVisualManager::OnFillTab(dc, rect, tab, active, tabs);
}

void KitRecordingLook::OnDrawTabLabel(HDC dc, const RECT& rect, const std::u16string& label,
                                      BOOL active, const KitTabWnd* tabs) {
  Record("OnDrawTabLabel");
  KitVisualManager::OnDrawTabLabel(dc, rect, label, active, tabs);
}

void KitRecordingLook::OnDrawTabCloseButton(HDC dc, const RECT& rect, const KitTabWnd* tabs,
                                            BOOL highlighted, BOOL pressed) {
  Record("OnDrawTabCloseButton");
  KitVisualManager::OnDrawTabCloseButton(dc, rect, tabs, highlighted, pressed);
}

void KitRecordingLook::OnDrawTabButtonBorder(HDC dc, const RECT& rect, KitButton* button,
                                             UINT state, const KitTabWnd* tabs) {
  Record("OnDrawTabButtonBorder");
  KitVisualManager::OnDrawTabButtonBorder(dc, rect, button, state, tabs);
}

KitVisualManager::TabFrameColors KitRecordingLook::GetTabFrameColors(const KitTabWnd* tabs) {
  Record("GetTabFrameColors");
  return KitVisualManager::GetTabFrameColors(tabs);
}

void KitRecordingLook::OnEraseTabsFrame(HDC dc, const RECT& area, const KitTabWnd* tabs) {
  Record("OnEraseTabsFrame");
  KitVisualManager::OnEraseTabsFrame(dc, area, tabs);
}

int KitRecordingLook::GetTabExtraWidth(const KitTabWnd* tabs) {
  Record("GetTabExtraWidth");
  return KitVisualManager::GetTabExtraWidth(tabs);
}

int KitRecordingLook::GetTabSpacing(const KitTabWnd* tabs) {
  Record("GetTabSpacing");
  return KitVisualManager::GetTabSpacing(tabs);
}

void KitRecordingLook::OnDrawTabsMenuButton(HDC dc, const RECT& rect, BOOL highlighted,
                                            BOOL pressed, const KitTabWnd* tabs) {
  Record("OnDrawTabsMenuButton");
  KitVisualManager::OnDrawTabsMenuButton(dc, rect, highlighted, pressed, tabs);
}

void KitRecordingLook::OnFillTabToolArea(HDC dc, const RECT& rect, const KitTabWnd* tabs) {
  Record("OnFillTabToolArea");
  KitVisualManager::OnFillTabToolArea(dc, rect, tabs);
}

COLORREF KitRecordingLook::OnFillMiniFrameCaption(HDC dc, const RECT& caption, KitMiniFrame* frame,
                                                  BOOL active) {
  Record("OnFillMiniFrameCaption");
  return KitVisualManager::OnFillMiniFrameCaption(dc, caption, frame, active);
}

void KitRecordingLook::OnDrawMiniFrameBorder(HDC dc, KitMiniFrame* frame, const RECT& window,
                                             int border) {
  Record("OnDrawMiniFrameBorder");
  KitVisualManager::OnDrawMiniFrameBorder(dc, frame, window, border);
}

void KitRecordingLook::OnDrawFloatingToolbarBorder(HDC dc, KitToolbar* bar, const RECT& window,
                                                   int border) {
  Record("OnDrawFloatingToolbarBorder");
  KitVisualManager::OnDrawFloatingToolbarBorder(dc, bar, window, border);
}

void KitRecordingLook::OnDrawSlider(HDC dc, KitSlider* slider, const RECT& rect, BOOL auto_hide) {
  Record("OnDrawSlider");
  KitVisualManager::OnDrawSlider(dc, slider, rect, auto_hide);
}

void KitRecordingLook::OnDrawSplitterBorder(HDC dc, KitSplitterWnd* splitter, const RECT& rect) {
  Record("OnDrawSplitterBorder");
  KitVisualManager::OnDrawSplitterBorder(dc, splitter, rect);
}

void KitRecordingLook::OnDrawSplitterBox(HDC dc, KitSplitterWnd* splitter, const RECT& rect) {
  Record("OnDrawSplitterBox");
  KitVisualManager::OnDrawSplitterBox(dc, splitter, rect);
}

void KitRecordingLook::OnFillSplitterBackground(HDC dc, KitSplitterWnd* splitter,
                                                const RECT& rect) {
  Record("OnFillSplitterBackground");
  KitVisualManager::OnFillSplitterBackground(dc, splitter, rect);
}

void KitRecordingLook::OnDrawSplitterExtra(HDC dc, KitSplitterWnd* splitter, const RECT& rect) {
  Record("OnDrawSplitterExtra");
  KitVisualManager::OnDrawSplitterExtra(dc, splitter, rect);
}

BOOL KitRecordingLook::IsFrameNonClientDrawn(FwWnd* frame) {
  Record("IsFrameNonClientDrawn");
  return KitVisualManager::IsFrameNonClientDrawn(frame);
}

BOOL KitRecordingLook::OnNcPaint(FwWnd* window, HDC dc, const RECT& window_rect, BOOL active) {
  Record("OnNcPaint");
  calls.push_back("nc-paint");
  return KitVisualManager::OnNcPaint(window, dc, window_rect, active);
}

int KitRecordingLook::GetFrameEdgeWidth(BOOL maximized) const {
  Record("GetFrameEdgeWidth");
  return KitVisualManager::GetFrameEdgeWidth(maximized);
}

void KitRecordingLook::OnSetWindowRegion(FwWnd* window, SIZE size) {
  Record("OnSetWindowRegion");
  calls.push_back("window-region");
  KitVisualManager::OnSetWindowRegion(window, size);
}

SIZE KitRecordingLook::GetCaptionButtonSize() const {
  Record("GetCaptionButtonSize");
  return KitVisualManager::GetCaptionButtonSize();
}

HBRUSH KitRecordingLook::GetDialogBackgroundBrush() {
  Record("GetDialogBackgroundBrush");
  calls.push_back("dialog-background");
  return KitVisualManager::GetDialogBackgroundBrush();
}

COLORREF KitRecordingLook::OnFillRibbonButton(HDC dc, KitRibbonButton* button) {
  Record("OnFillRibbonButton");
  calls.push_back("ribbon:" + std::to_string(button ? button->GetID() : 0));
  return paint_all ? KitVisualManager::OnFillRibbonButton(dc, button) : COLORREF(-1);
}

void KitRecordingLook::OnDrawRibbonButtonBorder(HDC dc, KitRibbonButton* button) {
  Record("OnDrawRibbonButtonBorder");
  KitVisualManager::OnDrawRibbonButtonBorder(dc, button);
}

void KitRecordingLook::OnDrawRibbonEditBorder(HDC dc, KitRibbonEdit* edit) {
  Record("OnDrawRibbonEditBorder");
  KitVisualManager::OnDrawRibbonEditBorder(dc, edit);
}

COLORREF KitRecordingLook::GetRibbonButtonsGroupColor(KitRibbonButtonsGroup* group) {
  Record("GetRibbonButtonsGroupColor");
  return KitVisualManager::GetRibbonButtonsGroupColor(group);
}

COLORREF KitRecordingLook::OnDrawRibbonElementFrame(HDC dc, KitRibbonElement* element,
                                                    const RECT& rect) {
  Record("OnDrawRibbonElementFrame");
  return KitVisualManager::OnDrawRibbonElementFrame(dc, element, rect);
}

void KitRecordingLook::OnDrawRibbonSliderZoomButton(HDC dc, KitRibbonSlider* slider,
                                                    const RECT& rect, BOOL zoom_in,
                                                    BOOL highlighted, BOOL pressed, BOOL disabled) {
  Record("OnDrawRibbonSliderZoomButton");
  calls.push_back(zoom_in ? "zoom-in" : "zoom-out");
  if (paint_all)
    KitVisualManager::OnDrawRibbonSliderZoomButton(dc, slider, rect, zoom_in, highlighted, pressed,
                                                   disabled);
}

void KitRecordingLook::OnDrawRibbonSliderThumb(HDC dc, KitRibbonSlider* slider, const RECT& rect,
                                               BOOL highlighted, BOOL pressed, BOOL disabled) {
  Record("OnDrawRibbonSliderThumb");
  calls.push_back(std::string("thumb") + (highlighted ? ":h" : "") + (pressed ? ":p" : ""));
  if (paint_all)
    KitVisualManager::OnDrawRibbonSliderThumb(dc, slider, rect, highlighted, pressed, disabled);
}

void KitRecordingLook::OnDrawRibbonSliderChannel(HDC dc, KitRibbonSlider* slider,
                                                 const RECT& rect) {
  Record("OnDrawRibbonSliderChannel");
  calls.push_back("channel");
  if (paint_all) KitVisualManager::OnDrawRibbonSliderChannel(dc, slider, rect);
}

BOOL KitRecordingLook::OnEraseMDIClientArea(HDC dc, const RECT& client) {
  Record("OnEraseMDIClientArea");
  return KitVisualManager::OnEraseMDIClientArea(dc, client);
}

BOOL KitRecordingLook::GetToolTipParams(KitTooltipParams& params, UINT kind) {
  Record("GetToolTipParams");
  return KitVisualManager::GetToolTipParams(params, kind);
}

COLORREF KitRecordingLook::OnFillToolTip(HDC dc, HWND tooltip, const RECT& rect) {
  Record("OnFillToolTip");
  calls.push_back("tooltip");
  return KitVisualManager::OnFillToolTip(dc, tooltip, rect);
}

BOOL KitRecordingLook::IsOwnerDrawScrollBar() {
  Record("IsOwnerDrawScrollBar");
  return KitVisualManager::IsOwnerDrawScrollBar();
}

void KitRecordingLook::OnScrollBarFillBackground(HDC dc, KitScrollBar* bar, const RECT& rect,
                                                 BOOL horizontal, BOOL pressed, BOOL disabled) {
  Record("OnScrollBarFillBackground");
  KitVisualManager::OnScrollBarFillBackground(dc, bar, rect, horizontal, pressed, disabled);
}

void KitRecordingLook::OnScrollBarDrawButton(HDC dc, KitScrollBar* bar, const RECT& rect,
                                             BOOL horizontal, BOOL highlighted, BOOL pressed,
                                             BOOL first, BOOL disabled) {
  Record("OnScrollBarDrawButton");
  KitVisualManager::OnScrollBarDrawButton(dc, bar, rect, horizontal, highlighted, pressed, first,
                                          disabled);
}

void KitRecordingLook::OnScrollBarDrawThumb(HDC dc, KitScrollBar* bar, const RECT& rect,
                                            BOOL horizontal, BOOL highlighted, BOOL pressed,
                                            BOOL disabled) {
  Record("OnScrollBarDrawThumb");
  KitVisualManager::OnScrollBarDrawThumb(dc, bar, rect, horizontal, highlighted, pressed, disabled);
}

BOOL KitRecordingLook::OnDrawPressedButtonBackground(HDC dc, const RECT& rect,
                                                     KitToolbarButton* button,
                                                     COLORREF& text_color) {
  Record("OnDrawPressedButtonBackground");
  calls.push_back("pressed-button");
  return KitVisualManager::OnDrawPressedButtonBackground(dc, rect, button, text_color);
}

void KitRecordingLook::OnFillWindowBackground(FwWnd* window, HDC dc) {
  Record("OnFillWindowBackground");
  calls.push_back("window-background");
  KitVisualManager::OnFillWindowBackground(window, dc);
}

COLORREF KitRecordingLook::GetWindowBackColor() {
  Record("GetWindowBackColor");
  return KitVisualManager::GetWindowBackColor();
}

COLORREF KitRecordingLook::GetToolbarFaceColor() {
  Record("GetToolbarFaceColor");
  return KitVisualManager::GetToolbarFaceColor();
}

COLORREF KitRecordingLook::GetDialogBackColor() {
  Record("GetDialogBackColor");
  return KitVisualManager::GetDialogBackColor();
}

void KitRecordingLook::OnDrawTabControlItem(DRAWITEMSTRUCT* item) {
  Record("OnDrawTabControlItem");
  KitVisualManager::OnDrawTabControlItem(item);
}

void KitRecordingLook::OnDrawTabControlPageFrame(DRAWITEMSTRUCT* page) {
  Record("OnDrawTabControlPageFrame");
  KitVisualManager::OnDrawTabControlPageFrame(page);
}

void KitRecordingLook::GetTabControlColors(BOOL selected, COLORREF& face, COLORREF& text) {
  Record("GetTabControlColors");
  KitVisualManager::GetTabControlColors(selected, face, text);
}

void KitRecordingLook::OnPaintTabControl(HWND tab_control) {
  Record("OnPaintTabControl");
  KitVisualManager::OnPaintTabControl(tab_control);
}

BOOL KitRecordingLook::OnFillTabControlBackground(HDC dc, HWND tab_control, const RECT& client) {
  Record("OnFillTabControlBackground");
  return KitVisualManager::OnFillTabControlBackground(dc, tab_control, client);
}

void KitRecordingLook::OnDrawDocMessageBar(HDC dc, FwWnd* bar, const RECT& client,
                                           const std::u16string& text) {
  Record("OnDrawDocMessageBar");
  KitVisualManager::OnDrawDocMessageBar(dc, bar, client, text);
}

void KitRecordingLook::OnDrawStartButtonBackground(HDC dc, const RECT& rect, BOOL pressed,
                                                   BOOL highlighted) {
  Record("OnDrawStartButtonBackground");
  KitVisualManager::OnDrawStartButtonBackground(dc, rect, pressed, highlighted);
}

void KitRecordingLook::OnFillStartButton(HDC dc, const RECT& rect) {
  Record("OnFillStartButton");
  KitVisualManager::OnFillStartButton(dc, rect);
}

COLORREF KitRecordingLook::GetDropDownArrowColor() {
  Record("GetDropDownArrowColor");
  return KitVisualManager::GetDropDownArrowColor();
}

BOOL KitRecordingLook::IsDroppedButtonPressed(KitDropDownToolbarButton* button) {
  Record("IsDroppedButtonPressed");
  return KitVisualManager::IsDroppedButtonPressed(button);
}

void KitRecordingLook::OnDrawCaptionButtonIcon(HDC dc, KitCaptionButton* button, int glyph,
                                               BOOL active, BOOL disabled, const RECT& rect) {
  Record("OnDrawCaptionButtonIcon");
  KitVisualManager::OnDrawCaptionButtonIcon(dc, button, glyph, active, disabled, rect);
}

void KitRecordingLook::OnHighlightArea(HDC dc, const RECT& rect, HighlightKind kind,
                                       KitToolbarButton* button) {
  Record("OnHighlightArea");
  KitVisualManager::OnHighlightArea(dc, rect, kind, button);
}

void KitRecordingLook::OnFillStatic(HDC dc, KitStatic* label, const RECT& client) {
  Record("OnFillStatic");
  calls.push_back("static");
  if (paint_all) KitVisualManager::OnFillStatic(dc, label, client);
}

COLORREF KitRecordingLook::GetStaticTextColor(KitStatic* label) {
  Record("GetStaticTextColor");
  return KitVisualManager::GetStaticTextColor(label);
}

void KitRecordingLook::OnDrawStatusBarSizeBox(HDC dc, KitStatusBar* bar, const RECT& rect) {
  Record("OnDrawStatusBarSizeBox");
  calls.push_back("size-box");
  if (paint_all) KitVisualManager::OnDrawStatusBarSizeBox(dc, bar, rect);
}

COLORREF KitRecordingLook::OnFillStatusBarPane(HDC dc, KitStatusBarPane* pane, const RECT& rect) {
  Record("OnFillStatusBarPane");
  calls.push_back("pane:" + std::to_string(pane ? pane->GetID() : 0));
  return paint_all ? KitVisualManager::OnFillStatusBarPane(dc, pane, rect) : COLORREF(-1);
}

COLORREF KitRecordingLook::GetStatusBarTextColor(KitStatusBar* bar) {
  Record("GetStatusBarTextColor");
  return KitVisualManager::GetStatusBarTextColor(bar);
}

BOOL KitRecordingLook::OnDrawPushButtonBackground(HDC dc, const RECT& rect, KitButton* button,
                                                  UINT state, COLORREF& text_color) {
  Record("OnDrawPushButtonBackground");
  calls.push_back("push");
  return KitVisualManager::OnDrawPushButtonBackground(dc, rect, button, state, text_color);
}

void KitRecordingLook::OnDrawPushButtonBorder(HDC dc, const RECT& rect, KitButton* button,
                                              UINT state) {
  Record("OnDrawPushButtonBorder");
  calls.push_back("push-border");
  if (paint_all) KitVisualManager::OnDrawPushButtonBorder(dc, rect, button, state);
}

void KitRecordingLook::OnDrawMenuShadow(HDC dc, const RECT& menu_rect, int depth) {
  Record("OnDrawMenuShadow");
  KitVisualManager::OnDrawMenuShadow(dc, menu_rect, depth);
}

int KitRecordingLook::GetMenuShadowDepth() const {
  Record("GetMenuShadowDepth");
  return KitVisualManager::GetMenuShadowDepth();
}

int KitRecordingLook::GetMenuOffset() const {
  Record("GetMenuOffset");
  return KitVisualManager::GetMenuOffset();
}

int KitRecordingLook::GetCaptionHeight() const {
  Record("GetCaptionHeight");
  return KitVisualManager::GetCaptionHeight();
}

void KitRecordingLook::OnFillAutoHideButtonBackground(HDC dc, const RECT& rect,
                                                      KitAutoHideButton* button) {
  Record("OnFillAutoHideButtonBackground");
  KitVisualManager::OnFillAutoHideButtonBackground(dc, rect, button);
}

void KitRecordingLook::OnDrawAutoHideButtonBorder(HDC dc, const RECT& rect,
                                                  KitAutoHideButton* button) {
  Record("OnDrawAutoHideButtonBorder");
  KitVisualManager::OnDrawAutoHideButtonBorder(dc, rect, button);
}

COLORREF KitRecordingLook::GetAutoHideButtonTextColor(KitAutoHideButton* button) {
  Record("GetAutoHideButtonTextColor");
  return KitVisualManager::GetAutoHideButtonTextColor(button);
}

void KitRecordingLook::OnDrawSmartDockingMarker(HDC dc, int marker, const RECT& rect,
                                                BOOL highlighted) {
  Record("OnDrawSmartDockingMarker");
  KitVisualManager::OnDrawSmartDockingMarker(dc, marker, rect, highlighted);
}

void KitRecordingLook::OnFillFullScreenToolbar(HDC dc, KitToolbar* bar, const RECT& client) {
  Record("OnFillFullScreenToolbar");
  KitVisualManager::OnFillFullScreenToolbar(dc, bar, client);
}

void KitRecordingLook::OnDrawDialogFrame(HDC dc, FwWnd* dialog, const RECT& window_rect,
                                         int border) {
  Record("OnDrawDialogFrame");
  calls.push_back("dialog-frame");
  KitVisualManager::OnDrawDialogFrame(dc, dialog, window_rect, border);
}

COLORREF KitRecordingLook::OnDrawDialogCaption(HDC dc, FwWnd* dialog, const RECT& caption,
                                               BOOL active) {
  Record("OnDrawDialogCaption");
  calls.push_back("dialog-caption");
  return KitVisualManager::OnDrawDialogCaption(dc, dialog, caption, active);
}

void KitRecordingLook::OnDrawProgressBar(HDC dc, const RECT& rect, int pos, int lower, int upper) {
  Record("OnDrawProgressBar");
  calls.push_back("progress");
  KitVisualManager::OnDrawProgressBar(dc, rect, pos, lower, upper);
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
