// The look every kit window paints through. The base draws the plain flat
// look from the system colours; a program's looks derive from it and
// override operations. One manager is current for the process.
#ifndef PLATFORM_KIT_KIT_VISUAL_MANAGER_H_
#define PLATFORM_KIT_KIT_VISUAL_MANAGER_H_

#include <string>

#include "platform/framework/fw_object.h"
#include "platform/gdi/gdi_types.h"

class KitAutoHideButton;
class KitCaptionBar;
class KitCaptionButton;
class KitControlBar;
class KitDockingPane;
class KitMiniFrame;
class KitScrollBar;
class KitSlider;
class KitTabWnd;
class KitToolbar;
class KitStatic;
class KitToolbarButton;
class KitButton;
class KitRibbonButton;
class KitRibbonElement;
class KitRibbonSlider;
class KitStatusBar;
class KitStatusBarPane;
class KitToolbarComboBoxButton;
class KitToolbarEditBoxButton;
struct KitTooltipParams;
class KitPopupMenu;
class KitToolbarMenuButton;
class FwWnd;

class KitVisualManager : public FwObject {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // How a button is drawn.
  enum ButtonState { ButtonsIsRegular, ButtonsIsPressed, ButtonsIsHighlighted };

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

  // Bars.
  virtual void OnFillBarBackground(HDC dc, KitControlBar* bar, const RECT& client);
  virtual void OnDrawBarGripper(HDC dc, const RECT& gripper, BOOL horizontal, KitControlBar* bar);
  virtual void OnDrawSeparator(HDC dc, KitControlBar* bar, const RECT& rect, BOOL horizontal);
  // Toolbar buttons.
  virtual void OnFillButtonInterior(HDC dc, KitToolbarButton* button, const RECT& rect,
                                    ButtonState state);
  virtual void OnDrawButtonBorder(HDC dc, KitToolbarButton* button, const RECT& rect,
                                  ButtonState state);
  virtual COLORREF GetToolbarButtonTextColor(KitToolbarButton* button, ButtonState state);
  // Statics painted through the look (hint labels): face and text colour.
  virtual void OnFillStatic(HDC dc, KitStatic* label, const RECT& client);
  virtual COLORREF GetStaticTextColor(KitStatic* label);
  // Menus: the depth of popup shadows (0: none).
  virtual int GetMenuShadowDepth() const { return menu_shadows_ ? 4 : 0; }
  void SetMenuShadows(bool on) { menu_shadows_ = on; }

  // Tabs, caption bar, scroll bars and full screen
  // Tab windows: the row's background, a tab's face and outline, its label
  // and the active tab's close button; the colours the plain look uses.
  struct TabFrameColors {
    COLORREF face, border, active_face, text, active_text;
  };
  virtual TabFrameColors GetTabFrameColors(const KitTabWnd* tabs);
  virtual void OnEraseTabsArea(HDC dc, const RECT& area, const KitTabWnd* tabs);
  virtual void OnFillTab(HDC dc, const RECT& rect, int tab, BOOL active, const KitTabWnd* tabs);
  virtual void OnDrawTab(HDC dc, const RECT& rect, int tab, BOOL active, const KitTabWnd* tabs);
  virtual void OnDrawTabLabel(HDC dc, const RECT& rect, const std::u16string& label, BOOL active,
                              const KitTabWnd* tabs);
  virtual void OnDrawTabCloseButton(HDC dc, const RECT& rect, const KitTabWnd* tabs,
                                    BOOL highlighted, BOOL pressed);
  // The MDI client area behind the document windows; FALSE lets the
  // client erase itself.
  virtual BOOL OnEraseMDIClientArea(HDC dc, const RECT& client);
  // Caption (message) bars.
  virtual void OnFillCaptionBarBackground(HDC dc, KitCaptionBar* bar, const RECT& rect);
  virtual void OnDrawCaptionBarBorder(HDC dc, KitCaptionBar* bar, const RECT& rect, BOOL flat);
  virtual void OnDrawCaptionBarButtonBorder(HDC dc, KitCaptionBar* bar, const RECT& rect,
                                            BOOL pressed, BOOL highlighted, BOOL disabled);
  virtual COLORREF GetCaptionBarTextColor(KitCaptionBar* bar);
  // Scroll bars: the track, the arrow buttons and the thumb.
  virtual void OnScrollBarFillBackground(HDC dc, KitScrollBar* bar, const RECT& rect,
                                         BOOL horizontal, BOOL pressed, BOOL disabled);
  virtual void OnScrollBarDrawButton(HDC dc, KitScrollBar* bar, const RECT& rect, BOOL horizontal,
                                     BOOL highlighted, BOOL pressed, BOOL first, BOOL disabled);
  virtual void OnScrollBarDrawThumb(HDC dc, KitScrollBar* bar, const RECT& rect, BOOL horizontal,
                                    BOOL highlighted, BOOL pressed, BOOL disabled);
  // The full-screen toolbar's face.
  virtual void OnFillFullScreenToolbar(HDC dc, KitToolbar* bar, const RECT& client);

  // Toolbar controls, buttons and the status bar
  // (bodies in kit_visual_manager_bars.cpp).
  //
  // Toolbar edit and combo boxes: the frame around the edit (one pixel in
  // the flat edit mode, sunk otherwise), the combo's frame and its drop
  // button. button may be null.
  virtual void OnDrawEditBorder(HDC dc, const RECT& rect, BOOL disabled, BOOL highlighted,
                                KitToolbarEditBoxButton* button);
  virtual void OnDrawComboBorder(HDC dc, const RECT& rect, BOOL disabled, BOOL dropped,
                                 BOOL highlighted, KitToolbarComboBoxButton* button);
  virtual void OnDrawComboDropButton(HDC dc, const RECT& rect, BOOL disabled, BOOL dropped,
                                     BOOL highlighted, KitToolbarComboBoxButton* button);
  // The status bar (its background is OnFillBarBackground's): the size
  // box, a pane's fill (answers its text colour; -1: the default) and
  // border, the text colour of labels and the information text.
  virtual void OnDrawStatusBarSizeBox(HDC dc, KitStatusBar* bar, const RECT& rect);
  virtual COLORREF OnFillStatusBarPane(HDC dc, KitStatusBarPane* pane, const RECT& rect);
  virtual void OnDrawStatusBarPaneBorder(HDC dc, KitStatusBar* bar, const RECT& rect, UINT id,
                                         UINT style);
  virtual COLORREF GetStatusBarTextColor(KitStatusBar* bar);
  // Buttons of the status bar and its groups: fill (answers the text
  // colour; -1: the default) and border, by the element's state.
  virtual COLORREF OnFillRibbonButton(HDC dc, KitRibbonButton* button);
  virtual void OnDrawRibbonButtonBorder(HDC dc, KitRibbonButton* button);
  // The slider: channel, thumb and the zoom buttons (zoom_in: the "+" one).
  virtual void OnDrawRibbonSliderChannel(HDC dc, KitRibbonSlider* slider, const RECT& rect);
  virtual void OnDrawRibbonSliderThumb(HDC dc, KitRibbonSlider* slider, const RECT& rect,
                                       BOOL highlighted, BOOL pressed, BOOL disabled);
  virtual void OnDrawRibbonSliderZoomButton(HDC dc, KitRibbonSlider* slider, const RECT& rect,
                                            BOOL zoom_in, BOOL highlighted, BOOL pressed,
                                            BOOL disabled);
  // The kit's push buttons: the face (answers TRUE when it painted; may
  // set text_color) and the border; state is the owner-draw state
  // (ODS_SELECTED, ODS_DISABLED ...).
  virtual BOOL OnDrawPushButtonBackground(HDC dc, const RECT& rect, KitButton* button, UINT state,
                                          COLORREF& text_color);
  virtual void OnDrawPushButtonBorder(HDC dc, const RECT& rect, KitButton* button, UINT state);
  // Tooltips: the look's parameters (FALSE: keep the kit's) and the fill
  // behind a tip's text (answers the text colour).
  virtual BOOL GetToolTipParams(KitTooltipParams& params, UINT kind);
  virtual COLORREF OnFillToolTip(HDC dc, HWND tooltip, const RECT& rect);

  // Menus and the menu bar
  // The popup's frame: two nested one-pixel frames inside rect.
  virtual void OnDrawMenuBorder(HDC dc, KitPopupMenu* menu, const RECT& rect);
  // The shadow right of and below menu_rect (screen-sized rectangles in dc),
  // depth pixels deep.
  virtual void OnDrawMenuShadow(HDC dc, const RECT& menu_rect, int depth);
  // The highlighted item's background; text_color receives the colour the
  // item's text takes on it.
  virtual void OnHighlightMenuItem(HDC dc, KitToolbarMenuButton* button, const RECT& rect,
                                   COLORREF& text_color);
  virtual COLORREF GetMenuItemTextColor(KitToolbarMenuButton* button, BOOL highlighted,
                                        BOOL disabled);
  // The check mark (or radio dot) of a checked item without an image.
  virtual void OnDrawMenuCheck(HDC dc, KitToolbarMenuButton* button, const RECT& rect,
                               BOOL highlighted, BOOL radio);
  // A scroll button at the top (up) or bottom of a popup too tall for the
  // screen.
  virtual void OnDrawMenuScrollButton(HDC dc, const RECT& rect, BOOL up, BOOL highlighted,
                                      BOOL pressed, BOOL disabled);
  // The line between a split menu button's face and its arrow, from `from`
  // to `to`.
  virtual void OnDrawMenuSplitLine(HDC dc, KitToolbarMenuButton* button, POINT from, POINT to,
                                   BOOL vertical);
  // A menu button's arrow: pointing down, or to the side (sub-menus, menu
  // buttons of vertical bars) when side is set; grey when disabled.
  virtual void OnDrawMenuArrow(HDC dc, KitToolbarMenuButton* button, const RECT& rect, BOOL side);
  // A system button of a maximised MDI child on the menu bar (command
  // SC_MINIMIZE, SC_RESTORE or SC_CLOSE).
  virtual void OnDrawMenuSystemButton(HDC dc, BOOL highlighted, const RECT& rect, UINT command,
                                      BOOL pressed, BOOL disabled);
  // How far a sub-menu overlaps its parent popup (pixels).
  virtual int GetMenuOffset() const { return 0; }

 private:
  bool menu_shadows_ = true;

 public:
  // Docking panes, mini frames and splitters
  // The height of the caption of a docked pane and of a floating frame.
  virtual int GetCaptionHeight() const;
  // A pane's caption (window coordinates of the pane): fills it and
  // answers the colour of its text. buttons is the part the caption
  // buttons take.
  virtual COLORREF OnDrawPaneCaption(HDC dc, KitDockingPane* pane, BOOL active, const RECT& caption,
                                     const RECT& buttons);
  // A caption button in its rectangle (the button's m_rect), then its icon.
  virtual void OnDrawCaptionButton(HDC dc, KitCaptionButton* button, BOOL active, BOOL disabled);
  virtual void OnDrawCaptionButtonIcon(HDC dc, KitCaptionButton* button, int glyph, BOOL active,
                                       BOOL disabled, const RECT& rect);
  // A floating frame's caption and border (window coordinates); the caption
  // answers the colour of its text.
  virtual COLORREF OnFillMiniFrameCaption(HDC dc, const RECT& caption, KitMiniFrame* frame,
                                          BOOL active);
  virtual void OnDrawMiniFrameBorder(HDC dc, KitMiniFrame* frame, const RECT& window, int border);
  // A splitter between docked panes and the client area.
  virtual void OnDrawSlider(HDC dc, KitSlider* slider, const RECT& rect, BOOL auto_hide);
  // A button of an auto-hide strip: its face, its border and its text colour.
  virtual void OnFillAutoHideButtonBackground(HDC dc, const RECT& rect, KitAutoHideButton* button);
  virtual void OnDrawAutoHideButtonBorder(HDC dc, const RECT& rect, KitAutoHideButton* button);
  virtual COLORREF GetAutoHideButtonTextColor(KitAutoHideButton* button);
  // A smart-docking marker (KitSmartDockMarker ids) filling rect.
  virtual void OnDrawSmartDockingMarker(HDC dc, int marker, const RECT& rect, BOOL highlighted);

  // Frames, dialogs and windows (bodies in kit_visual_manager_frames.cpp)
  // Callers: the kit's frames (non-client painting), KitDialog with the
  // look on (region, background, frame, caption), the program's own
  // windows and progress bars (edge width, window and toolbar colours,
  // pressed buttons, progress), popup menus (strip and image area).
  //
  // The width of the drawn edge of a frame window the look paints itself
  // (0: the system's frame).
  virtual int GetFrameEdgeWidth(BOOL maximized) const;
  // The non-client area of a frame or dialog (window coordinates, dc of the
  // whole window): TRUE when the look painted it, FALSE lets the window's
  // own frame stand.
  virtual BOOL OnNcPaint(FwWnd* window, HDC dc, const RECT& window_rect, BOOL active);
  // Gives window of size the look's outline (SetWindowRgn); the base
  // removes any region, so the window is its rectangle.
  virtual void OnSetWindowRegion(FwWnd* window, SIZE size);
  // The brush behind dialogs with the look on (borrowed) and its colour.
  virtual HBRUSH GetDialogBackgroundBrush();
  virtual COLORREF GetDialogBackColor();
  // A dialog's frame and caption when the look draws them (window
  // coordinates); the caption answers its text colour.
  virtual void OnDrawDialogFrame(HDC dc, FwWnd* dialog, const RECT& window_rect, int border);
  virtual COLORREF OnDrawDialogCaption(HDC dc, FwWnd* dialog, const RECT& caption, BOOL active);
  // The colour behind ordinary windows and the fill of a window's client
  // area in it (the main window's client background).
  virtual COLORREF GetWindowBackColor();
  virtual void OnFillWindowBackground(FwWnd* window, HDC dc);
  // The toolbar face colour.
  virtual COLORREF GetToolbarFaceColor();
  // The background of a button that is pressed and highlighted, for the
  // buttons that ask for it; may change text_color; TRUE when it drew.
  virtual BOOL OnDrawPressedButtonBackground(HDC dc, const RECT& rect, KitToolbarButton* button,
                                             COLORREF& text_color);
  // A progress bar: the track, then the part done (pos between lower and
  // upper).
  virtual void OnDrawProgressBar(HDC dc, const RECT& rect, int pos, int lower, int upper);
  // The strip of a popup menu behind the item images (the gutter) and the
  // fill of one item's image area.
  virtual void OnFillPopupMenuStrip(HDC dc, KitPopupMenu* menu, const RECT& rect);
  virtual void OnFillMenuImageRect(HDC dc, KitToolbarButton* button, const RECT& rect,
                                   ButtonState state);
  // The size of a frame caption button the look draws.
  virtual SIZE GetCaptionButtonSize() const;
  // The colour of drop-down arrows.
  virtual COLORREF GetDropDownArrowColor();
};

#endif  // PLATFORM_KIT_KIT_VISUAL_MANAGER_H_
