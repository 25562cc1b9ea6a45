// The look every kit window paints through. The base draws the plain flat
// look from the system colours; a program's looks derive from it and
// override operations. One manager is current for the process.
//
// The operations form one table, in one order. Each entry names the
// component that calls it ("caller:"); "caller: the program" marks the
// operations the kit offers for the program's own windows (themed dialogs
// and tab controls, message windows, progress bars) and never calls itself.
#ifndef PLATFORM_KIT_KIT_VISUAL_MANAGER_H_
#define PLATFORM_KIT_KIT_VISUAL_MANAGER_H_

#include <string>

#include "platform/framework/fw_object.h"
#include "platform/gdi/gdi_types.h"

class KitAutoHideButton;
class KitButton;
class KitCaptionBar;
class KitCaptionButton;
class KitControlBar;
class KitDockBar;
class KitDockingPane;
class KitDropDownToolbarButton;
class KitMiniFrame;
class KitPopupMenu;
class KitRibbonButton;
class KitRibbonButtonsGroup;
class KitRibbonEdit;
class KitRibbonElement;
class KitRibbonSlider;
class KitScrollBar;
class KitSlider;
class KitSplitterWnd;
class KitStatic;
class KitStatusBar;
class KitStatusBarPane;
class KitTabWnd;
class KitToolbar;
class KitToolbarButton;
class KitToolbarComboBoxButton;
class KitToolbarEditBoxButton;
class KitToolbarMenuButton;
struct KitTooltipParams;
struct DRAWITEMSTRUCT;
class FwWnd;

class KitVisualManager : public FwObject {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // How a button is drawn.
  enum ButtonState { ButtonsIsRegular, ButtonsIsPressed, ButtonsIsHighlighted };
  // Which of the kit's button fills a highlighted area takes; the last is
  // the highlighted entry of a popup menu.
  enum HighlightKind { HighlightHot, HighlightPressed, HighlightChecked, HighlightMenuItem };

  // The current manager; the plain one is made on first use. Borrowed.
  static KitVisualManager* GetInstance();
  // Makes manager (owned from now on; null: back to the plain one on the
  // next GetInstance) the current one and repaints nothing itself.
  static void SetInstance(KitVisualManager* manager);
  // The switch between looks: deletes the current manager, makes one of
  // class cls (null, or a class that is no visual manager or cannot be
  // created: the plain one), reads the global data again, lays out every
  // frame window of the process and repaints every window with its frame
  // and children. FALSE when cls was not used.
  static BOOL SetDefaultManager(const FwRuntimeClass* cls);

  // ---- The table -----------------------------------------------------------

  // Bar background. caller: every control bar (toolbars, menu bar, popup
  // menu bars, status bar, docking panes, auto-hide strips, ribbon panel
  // menus, tabbed toolbar).
  virtual void OnFillBarBackground(HDC dc, KitControlBar* bar, const RECT& client);
  // A frame edge's dock bar behind its rows (what no docked bar covers,
  // an empty row's strip). The base fills it with the bar face colour.
  // caller: KitDockBar.
  virtual void OnFillDockBarBackground(HDC dc, KitDockBar* dock_bar, const RECT& client);
  // The popup's frame: two nested one-pixel frames inside rect.
  // caller: KitPopupMenu, KitRibbonPanelMenu.
  virtual void OnDrawMenuBorder(HDC dc, KitPopupMenu* menu, const RECT& rect);
  // caller: KitToolbar, KitMenuBar (bars with a gripper).
  virtual void OnDrawBarGripper(HDC dc, const RECT& gripper, BOOL horizontal, KitControlBar* bar);
  // caller: KitToolbar, KitMenuBar, popup menu entries, KitRibbonSeparator.
  virtual void OnDrawSeparator(HDC dc, KitControlBar* bar, const RECT& rect, BOOL horizontal);

  // A pane's caption (window coordinates of the pane): fills it and
  // answers the colour of its text. buttons is the part the caption
  // buttons take. caller: KitDockingPane.
  virtual COLORREF OnDrawPaneCaption(HDC dc, KitDockingPane* pane, BOOL active, const RECT& caption,
                                     const RECT& buttons);
  // A caption button in its rectangle (the button's m_rect), then its
  // icon. caller: KitCaptionButton (KitDialog's close button),
  // OnDrawPaneCaptionButton.
  virtual void OnDrawCaptionButton(HDC dc, KitCaptionButton* button, BOOL active, BOOL disabled);
  // A caption button of a docked pane or tab group (the base draws it as
  // any caption button). caller: KitDockingPane.
  virtual void OnDrawPaneCaptionButton(HDC dc, KitCaptionButton* button, KitDockingPane* pane,
                                       BOOL active, BOOL disabled);
  // A system button of a maximised MDI child on the menu bar (command
  // SC_MINIMIZE, SC_RESTORE or SC_CLOSE). caller: KitMenuBar.
  virtual void OnDrawMenuSystemButton(HDC dc, BOOL highlighted, const RECT& rect, UINT command,
                                      BOOL pressed, BOOL disabled);
  // caller: KitStatusBarPane.
  virtual void OnDrawStatusBarPaneBorder(HDC dc, KitStatusBar* bar, const RECT& rect, UINT id,
                                         UINT style);
  // Toolbar edit and combo boxes: the combo's drop button, the frame around
  // the edit (one pixel in the flat edit mode, sunk otherwise) and the
  // combo's frame; button may be null. caller: KitToolbarComboBoxButton,
  // KitToolbarEditBoxButton.
  virtual void OnDrawComboDropButton(HDC dc, const RECT& rect, BOOL disabled, BOOL dropped,
                                     BOOL highlighted, KitToolbarComboBoxButton* button);
  virtual void OnDrawEditBorder(HDC dc, const RECT& rect, BOOL disabled, BOOL highlighted,
                                KitToolbarEditBoxButton* button);
  virtual void OnDrawComboBorder(HDC dc, const RECT& rect, BOOL disabled, BOOL dropped,
                                 BOOL highlighted, KitToolbarComboBoxButton* button);
  // The strip of a popup menu behind the item images (the gutter).
  // caller: KitPopupMenuBar.
  virtual void OnFillPopupMenuStrip(HDC dc, KitPopupMenu* menu, const RECT& rect);
  // A scroll button at the top (up) or bottom of a popup too tall for the
  // screen. caller: KitPopupMenu.
  virtual void OnDrawMenuScrollButton(HDC dc, const RECT& rect, BOOL up, BOOL highlighted,
                                      BOOL pressed, BOOL disabled);
  // A pair of scroll buttons sharing rect (left/right when horizontal,
  // else up/down), of which first and second say which are drawn (one
  // alone takes the whole rect, both take a half each); state is the
  // owner-draw state (ODS_SELECTED, ODS_DISABLED). caller: KitTabWnd's
  // scroll buttons.
  virtual void OnDrawScrollButtons(HDC dc, const RECT& rect, BOOL horizontal, BOOL first,
                                   BOOL second, UINT state);

  // Toolbar buttons: interior, border, and the separator line a button
  // draws between its parts (nothing in the base). caller:
  // KitToolbarButton and its kinds, KitToolbar (customize button),
  // KitToolBox.
  virtual void OnFillButtonInterior(HDC dc, KitToolbarButton* button, const RECT& rect,
                                    ButtonState state);
  virtual void OnDrawButtonBorder(HDC dc, KitToolbarButton* button, const RECT& rect,
                                  ButtonState state);
  virtual void OnDrawButtonSeparator(HDC dc, KitToolbarButton* button, const RECT& rect,
                                     ButtonState state, BOOL horizontal);
  // The highlighted item's background; text_color receives the colour the
  // item's text takes on it. caller: popup menu entries.
  virtual void OnHighlightMenuItem(HDC dc, KitToolbarMenuButton* button, const RECT& rect,
                                   COLORREF& text_color);
  // caller: popup menu entries.
  virtual COLORREF GetMenuItemTextColor(KitToolbarMenuButton* button, BOOL highlighted,
                                        BOOL disabled);
  // The fill of a checked entry's image area. caller: popup menu entries.
  virtual void OnFillMenuImageRect(HDC dc, KitToolbarButton* button, const RECT& rect,
                                   ButtonState state);
  // The check mark (or radio dot) of a checked item without an image.
  // caller: popup menu entries.
  virtual void OnDrawMenuCheck(HDC dc, KitToolbarMenuButton* button, const RECT& rect,
                               BOOL highlighted, BOOL radio);
  // caller: toolbar menu buttons, KitFullScreen's toolbar.
  virtual COLORREF GetToolbarButtonTextColor(KitToolbarButton* button, ButtonState state);
  // Whether a toolbar shows the button under the mouse highlighted.
  // caller: KitToolbar.
  virtual BOOL IsToolbarHotTracking(KitToolbar* bar);
  // The line between a split menu button's face and its arrow, from `from`
  // to `to`. caller: KitToolbarMenuButton.
  virtual void OnDrawMenuSplitLine(HDC dc, KitToolbarMenuButton* button, POINT from, POINT to,
                                   BOOL vertical);
  // A menu button's arrow: pointing down, or to the side (sub-menus, menu
  // buttons of vertical bars) when side is set; grey when disabled.
  // caller: KitToolbarMenuButton.
  virtual void OnDrawMenuArrow(HDC dc, KitToolbarMenuButton* button, const RECT& rect, BOOL side);

  // Caption (message) bars. caller: KitCaptionBar. The query: TRUE when
  // the look paints the whole bar in its background operation, so the bar
  // draws none of its parts.
  virtual BOOL IsCaptionBarDrawnWhole(KitCaptionBar* bar);
  virtual COLORREF GetCaptionBarTextColor(KitCaptionBar* bar);
  // The area of the bar's message text, before the text.
  virtual void OnDrawCaptionBarInfoArea(HDC dc, KitCaptionBar* bar, const RECT& rect);
  virtual void OnFillCaptionBarBackground(HDC dc, KitCaptionBar* bar, const RECT& rect);
  virtual void OnDrawCaptionBarBorder(HDC dc, KitCaptionBar* bar, const RECT& rect, BOOL flat);
  // The bar's button: its face (answers its text colour; -1: the bar's
  // own), then its border.
  virtual COLORREF OnFillCaptionBarButton(HDC dc, KitCaptionBar* bar, const RECT& rect,
                                          BOOL pressed, BOOL highlighted, BOOL disabled,
                                          BOOL drop_down, BOOL system);
  virtual void OnDrawCaptionBarButtonBorder(HDC dc, KitCaptionBar* bar, const RECT& rect,
                                            BOOL pressed, BOOL highlighted, BOOL disabled);

  // Tab windows: the row's background, a tab's face and outline, its label
  // and the active tab's close button; the colours the plain look uses.
  // caller: KitTabWnd (its kinds: MDI tabs, pane tab groups, the tabbed
  // toolbar's tabs); the close button also KitCaptionBar.
  struct TabFrameColors {
    COLORREF face, border, active_face, text, active_text;
  };
  virtual void OnEraseTabsArea(HDC dc, const RECT& area, const KitTabWnd* tabs);
  virtual void OnDrawTab(HDC dc, const RECT& rect, int tab, BOOL active, const KitTabWnd* tabs);
  virtual void OnFillTab(HDC dc, const RECT& rect, int tab, BOOL active, const KitTabWnd* tabs);
  virtual void OnDrawTabLabel(HDC dc, const RECT& rect, const std::u16string& label, BOOL active,
                              const KitTabWnd* tabs);
  virtual void OnDrawTabCloseButton(HDC dc, const RECT& rect, const KitTabWnd* tabs,
                                    BOOL highlighted, BOOL pressed);
  // A button of the tab row (scroll buttons) after its face; state is the
  // owner-draw state (ODS_SELECTED ...).
  virtual void OnDrawTabButtonBorder(HDC dc, const RECT& rect, KitButton* button, UINT state,
                                     const KitTabWnd* tabs);
  virtual TabFrameColors GetTabFrameColors(const KitTabWnd* tabs);
  // The window area under the row where no window covers it.
  virtual void OnEraseTabsFrame(HDC dc, const RECT& area, const KitTabWnd* tabs);
  // Pixels added to every tab's width, and the gap before the first tab.
  virtual int GetTabExtraWidth(const KitTabWnd* tabs);
  virtual int GetTabSpacing(const KitTabWnd* tabs);
  // The list button of a document tab strip (the menu of open documents).
  virtual void OnDrawTabsMenuButton(HDC dc, const RECT& rect, BOOL highlighted, BOOL pressed,
                                    const KitTabWnd* tabs);
  // The part of the row right of the tabs that holds the row's buttons.
  virtual void OnFillTabToolArea(HDC dc, const RECT& rect, const KitTabWnd* tabs);

  // A floating frame's caption and border (window coordinates); the caption
  // answers the colour of its text. caller: KitMiniFrame.
  virtual COLORREF OnFillMiniFrameCaption(HDC dc, const RECT& caption, KitMiniFrame* frame,
                                          BOOL active);
  virtual void OnDrawMiniFrameBorder(HDC dc, KitMiniFrame* frame, const RECT& window, int border);
  // The face of a floating frame's caption button, pressed or only under
  // the pointer; the button's glyph follows through
  // OnDrawCaptionButtonIcon. A look that draws an inner face takes rect
  // shrunk by inset_x - 1 across and inset_y - 1 down. caller:
  // KitMiniFrame.
  virtual void OnDrawMiniFrameButtonPressed(HDC dc, const RECT& rect, int inset_y, int inset_x);
  virtual void OnDrawMiniFrameButtonHighlighted(HDC dc, const RECT& rect, int inset_y, int inset_x);
  // The border of a floating frame that holds a toolbar. caller:
  // KitMiniFrame.
  virtual void OnDrawFloatingToolbarBorder(HDC dc, KitToolbar* bar, const RECT& window, int border);
  // A splitter between docked panes and the client area. caller: KitSlider.
  virtual void OnDrawSlider(HDC dc, KitSlider* slider, const RECT& rect, BOOL auto_hide);
  // Split windows: the border around the panes, the split boxes, the bars
  // (and where two cross), and a last pass over the whole client area.
  // caller: KitSplitterWnd.
  virtual void OnDrawSplitterBorder(HDC dc, KitSplitterWnd* splitter, const RECT& rect);
  virtual void OnDrawSplitterBox(HDC dc, KitSplitterWnd* splitter, const RECT& rect);
  virtual void OnFillSplitterBackground(HDC dc, KitSplitterWnd* splitter, const RECT& rect);
  virtual void OnDrawSplitterExtra(HDC dc, KitSplitterWnd* splitter, const RECT& rect);

  // Frames: whether the look draws the whole non-client area (so the
  // frame repaints it when its activation changes), the non-client
  // painting itself (window coordinates, dc of the whole window: TRUE when
  // the look painted it, FALSE lets the frame's own stand), and the width
  // of the drawn edge (0: the system's frame). caller: the kit's frames
  // (KitFrameWnd, KitMDIFrameWnd, KitMDIChildWnd); OnNcPaint also
  // KitDialog.
  virtual BOOL IsFrameNonClientDrawn(FwWnd* frame);
  virtual BOOL OnNcPaint(FwWnd* window, HDC dc, const RECT& window_rect, BOOL active);
  virtual int GetFrameEdgeWidth(BOOL maximized) const;
  // Gives window of size the look's outline (SetWindowRgn); the base
  // removes any region, so the window is its rectangle. caller: KitDialog.
  virtual void OnSetWindowRegion(FwWnd* window, SIZE size);
  // The size of a frame caption button the look draws. caller: KitDialog.
  virtual SIZE GetCaptionButtonSize() const;
  // The brush behind dialogs with the look on (borrowed). caller:
  // KitDialog, the program's themed dialogs.
  virtual HBRUSH GetDialogBackgroundBrush();

  // Buttons of the status bar and its groups: fill (answers the text
  // colour; -1: the default) and border, by the element's state. caller:
  // KitRibbonButton.
  virtual COLORREF OnFillRibbonButton(HDC dc, KitRibbonButton* button);
  virtual void OnDrawRibbonButtonBorder(HDC dc, KitRibbonButton* button);
  // The frame of an edit box or combo box of a ribbon bar around its
  // field (the element's rectangle; the field paints the rest). The base
  // draws the toolbar edit border, or the combo border for a combo box.
  // caller: KitRibbonEdit, KitRibbonComboBox.
  virtual void OnDrawRibbonEditBorder(HDC dc, KitRibbonEdit* edit);
  // The background of a group of buttons (-1: none). caller:
  // KitRibbonButtonsGroup.
  virtual COLORREF GetRibbonButtonsGroupColor(KitRibbonButtonsGroup* group);
  // The frame of an element (answers its text colour; -1: the default).
  // caller: KitRibbonLabel.
  virtual COLORREF OnDrawRibbonElementFrame(HDC dc, KitRibbonElement* element, const RECT& rect);
  // The slider: the zoom buttons (zoom_in: the "+" one), thumb and channel.
  // caller: KitRibbonSlider.
  virtual void OnDrawRibbonSliderZoomButton(HDC dc, KitRibbonSlider* slider, const RECT& rect,
                                            BOOL zoom_in, BOOL highlighted, BOOL pressed,
                                            BOOL disabled);
  virtual void OnDrawRibbonSliderThumb(HDC dc, KitRibbonSlider* slider, const RECT& rect,
                                       BOOL highlighted, BOOL pressed, BOOL disabled);
  virtual void OnDrawRibbonSliderChannel(HDC dc, KitRibbonSlider* slider, const RECT& rect);

  // The MDI client area behind the document windows; FALSE lets the
  // client erase itself. caller: KitMDIFrameWnd's client.
  virtual BOOL OnEraseMDIClientArea(HDC dc, const RECT& client);
  // Tooltips: the look's parameters (FALSE: keep the kit's) and the fill
  // behind a tip's text (answers the text colour). caller: KitToolTipCtrl,
  // the workspace's tooltip manager.
  virtual BOOL GetToolTipParams(KitTooltipParams& params, UINT kind);
  virtual COLORREF OnFillToolTip(HDC dc, HWND tooltip, const RECT& rect);
  // Scroll bars: whether the look paints them (FALSE: the system's
  // control draws itself), the track, the arrow buttons and the thumb.
  // caller: KitScrollBar; the buttons also the tab row's scroll buttons
  // and the menu bar's MDI buttons.
  virtual BOOL IsOwnerDrawScrollBar();
  virtual void OnScrollBarFillBackground(HDC dc, KitScrollBar* bar, const RECT& rect,
                                         BOOL horizontal, BOOL pressed, BOOL disabled);
  virtual void OnScrollBarDrawButton(HDC dc, KitScrollBar* bar, const RECT& rect, BOOL horizontal,
                                     BOOL highlighted, BOOL pressed, BOOL first, BOOL disabled);
  virtual void OnScrollBarDrawThumb(HDC dc, KitScrollBar* bar, const RECT& rect, BOOL horizontal,
                                    BOOL highlighted, BOOL pressed, BOOL disabled);
  // The background of a button that is pressed and highlighted, for the
  // buttons that ask for it (KitToolbarButton::HasPressedBackground); may
  // change text_color; TRUE when it drew. caller: KitToolbarButton.
  virtual BOOL OnDrawPressedButtonBackground(HDC dc, const RECT& rect, KitToolbarButton* button,
                                             COLORREF& text_color);
  // The fill of a window's client area (the frame's background) and the
  // colour behind ordinary windows. caller: the kit's frames; the program's
  // themed windows.
  virtual void OnFillWindowBackground(FwWnd* window, HDC dc);
  virtual COLORREF GetWindowBackColor();
  // The toolbar face colour and the colour behind dialogs with the look
  // on. caller: KitDialog (dialog colour); the program.
  virtual COLORREF GetToolbarFaceColor();
  virtual COLORREF GetDialogBackColor();

  // A tab control of the program's themed dialogs, painted by the look:
  // one item from its owner-draw record, the frame around the page (the
  // record's rectangle), the colours of an item, the whole control, and
  // its client fill (TRUE when it filled). caller: the program.
  virtual void OnDrawTabControlItem(DRAWITEMSTRUCT* item);
  virtual void OnDrawTabControlPageFrame(DRAWITEMSTRUCT* page);
  virtual void GetTabControlColors(BOOL selected, COLORREF& face, COLORREF& text);
  virtual void OnPaintTabControl(HWND tab_control);
  virtual BOOL OnFillTabControlBackground(HDC dc, HWND tab_control, const RECT& client);
  // A document's message bar (a window of the program over the page
  // area): its background and its one-line text. caller: the program.
  virtual void OnDrawDocMessageBar(HDC dc, FwWnd* bar, const RECT& client,
                                   const std::u16string& text);
  // The start button of a tabbed toolbar's tab row (a program's button
  // that opens its main menu): its face by state, then its fill. caller:
  // the program.
  virtual void OnDrawStartButtonBackground(HDC dc, const RECT& rect, BOOL pressed,
                                           BOOL highlighted);
  virtual void OnFillStartButton(HDC dc, const RECT& rect);
  // The colour of drop-down arrows. caller: OnDrawComboDropButton (toolbar
  // combo boxes).
  virtual COLORREF GetDropDownArrowColor();
  // Whether a drop-down toolbar button shows pressed while its toolbar is
  // open. caller: KitDropDownToolbarButton.
  virtual BOOL IsDroppedButtonPressed(KitDropDownToolbarButton* button);
  // A caption button's icon (kKitGlyph...). caller: OnDrawCaptionButton.
  virtual void OnDrawCaptionButtonIcon(HDC dc, KitCaptionButton* button, int glyph, BOOL active,
                                       BOOL disabled, const RECT& rect);
  // The fill of a highlighted, pressed or checked button area. caller:
  // OnFillButtonInterior (toolbar buttons, the tool box).
  virtual void OnHighlightArea(HDC dc, const RECT& rect, HighlightKind kind,
                               KitToolbarButton* button);

  // Beyond the program's looks: operations of the kit's own windows.
  //
  // Statics painted through the look (hint labels): face and text colour.
  // caller: KitStatic.
  virtual void OnFillStatic(HDC dc, KitStatic* label, const RECT& client);
  virtual COLORREF GetStaticTextColor(KitStatic* label);
  // The status bar (its background is OnFillBarBackground's): the size
  // box, a pane's fill (answers its text colour; -1: the default), the
  // text colour of labels and the information text. caller: KitStatusBar,
  // KitStatusBarPane, KitRibbonButton, KitRibbonLabel.
  virtual void OnDrawStatusBarSizeBox(HDC dc, KitStatusBar* bar, const RECT& rect);
  virtual COLORREF OnFillStatusBarPane(HDC dc, KitStatusBarPane* pane, const RECT& rect);
  virtual COLORREF GetStatusBarTextColor(KitStatusBar* bar);
  // The kit's push buttons: the face (answers TRUE when it painted; may
  // set text_color) and the border; state is the owner-draw state
  // (ODS_SELECTED, ODS_DISABLED ...). caller: KitButton.
  virtual BOOL OnDrawPushButtonBackground(HDC dc, const RECT& rect, KitButton* button, UINT state,
                                          COLORREF& text_color);
  virtual void OnDrawPushButtonBorder(HDC dc, const RECT& rect, KitButton* button, UINT state);
  // The shadow right of and below menu_rect (screen-sized rectangles in dc),
  // depth pixels deep, and its depth (0: none). caller: KitPopupMenu.
  virtual void OnDrawMenuShadow(HDC dc, const RECT& menu_rect, int depth);
  virtual int GetMenuShadowDepth() const { return menu_shadows_ ? 4 : 0; }
  void SetMenuShadows(bool on) { menu_shadows_ = on; }
  // How far a sub-menu overlaps its parent popup (pixels). caller:
  // KitPopupMenu.
  virtual int GetMenuOffset() const { return 0; }
  // The height of the caption of a docked pane and of a floating frame.
  // caller: KitDockingPane, KitMiniFrame.
  virtual int GetCaptionHeight() const;
  // A button of an auto-hide strip: its face, its border and its text
  // colour. caller: KitAutoHideBar.
  virtual void OnFillAutoHideButtonBackground(HDC dc, const RECT& rect, KitAutoHideButton* button);
  virtual void OnDrawAutoHideButtonBorder(HDC dc, const RECT& rect, KitAutoHideButton* button);
  virtual COLORREF GetAutoHideButtonTextColor(KitAutoHideButton* button);
  // A smart-docking marker (KitSmartDockMarker ids) filling rect. caller:
  // KitSmartDockMarker.
  virtual void OnDrawSmartDockingMarker(HDC dc, int marker, const RECT& rect, BOOL highlighted);
  // The full-screen toolbar's face. caller: KitFullScreen's toolbar.
  virtual void OnFillFullScreenToolbar(HDC dc, KitToolbar* bar, const RECT& client);
  // A dialog's frame and caption when the look draws them (window
  // coordinates); the caption answers its text colour. caller: KitDialog.
  virtual void OnDrawDialogFrame(HDC dc, FwWnd* dialog, const RECT& window_rect, int border);
  virtual COLORREF OnDrawDialogCaption(HDC dc, FwWnd* dialog, const RECT& caption, BOOL active);
  // A progress bar: the track, then the part done (pos between lower and
  // upper). caller: the program.
  virtual void OnDrawProgressBar(HDC dc, const RECT& rect, int pos, int lower, int upper);

 private:
  bool menu_shadows_ = true;
};

#endif  // PLATFORM_KIT_KIT_VISUAL_MANAGER_H_
