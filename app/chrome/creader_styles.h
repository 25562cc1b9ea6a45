// The program's two looks over the kit's visual manager: CDefaultStyle
// (plain) and CReaderStyle (skinned). Start-up makes one of them the kit's
// default manager by class name.
#ifndef APP_CHROME_CREADER_STYLES_H_
#define APP_CHROME_CREADER_STYLES_H_

#include <atomic>
#include <memory>
#include <string>

#include "app/chrome/look/creader_skinrenderer.h"
#include "app/chrome/look/creader_skinsettings.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_visual_manager.h"

class IReader_ImagePackage;
class KitTabWnd;
class KitTagReader;
class CReader_PngImage;

// A style colour that means "none".
inline constexpr COLORREF kReaderNoColor = static_cast<COLORREF>(-1);

// The plain look: light grey bars, grey tabs and captions, and toolbar
// button backgrounds from the built-in picture strips 1111 and 1126.
class CDefaultStyle : public KitVisualManager {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // The built-in pictures, the kit's fonts, glyphs, docking mode and
  // resize cursors are set up here; the kit owns the instance once current.
  CDefaultStyle();
  ~CDefaultStyle() override;

  // The page window's client-area colour.
  virtual COLORREF GetClientAreaColor() const { return RGB(192, 192, 192); }

  // Colours other windows take while the plain look is current.
  COLORREF GetAccentColor() const { return RGB(255, 139, 3); }
  COLORREF GetAccentColor2() const { return RGB(255, 139, 3); }
  COLORREF GetPaneBackColor() const { return RGB(138, 138, 138); }
  COLORREF GetPaneTextColor() const { return RGB(0, 0, 0); }

  // The renderers of the two picture strips; empty when a picture is
  // missing (then nothing is drawn from them).
  const CReader_SkinRenderer& GetButtonBackRenderer() const {
    MakeRenderers();
    return button_back_;
  }
  const CReader_SkinRenderer& GetToolButtonRenderer() const {
    MakeRenderers();
    return tool_button_;
  }

  // The tab of a contextual toolbar, called by the tabbed toolbar's tab
  // window directly (not a kit operation).
  void DrawContextualTab(HDC dc, const RECT& rect, int tab, BOOL active, const KitTabWnd* tabs);

  // ---- The kit's table, as far as the plain look differs ----------------
  void OnFillBarBackground(HDC dc, KitControlBar* bar, const RECT& client) override;
  void OnDrawMenuBorder(HDC dc, KitPopupMenu* menu, const RECT& rect) override;
  void OnDrawSeparator(HDC dc, KitControlBar* bar, const RECT& rect, BOOL horizontal) override;
  COLORREF OnDrawPaneCaption(HDC dc, KitDockingPane* pane, BOOL active, const RECT& caption,
                             const RECT& buttons) override;
  void OnDrawCaptionButton(HDC dc, KitCaptionButton* button, BOOL active, BOOL disabled) override;
  void OnDrawPaneCaptionButton(HDC dc, KitCaptionButton* button, KitDockingPane* pane, BOOL active,
                               BOOL disabled) override;
  void OnDrawEditBorder(HDC dc, const RECT& rect, BOOL disabled, BOOL highlighted,
                        KitToolbarEditBoxButton* button) override;
  void OnDrawMenuScrollButton(HDC dc, const RECT& rect, BOOL up, BOOL highlighted, BOOL pressed,
                              BOOL disabled) override;
  void OnDrawScrollButtons(HDC dc, const RECT& rect, BOOL horizontal, BOOL first, BOOL second,
                           UINT state) override;
  void OnFillButtonInterior(HDC dc, KitToolbarButton* button, const RECT& rect,
                            ButtonState state) override;
  void OnDrawButtonBorder(HDC dc, KitToolbarButton* button, const RECT& rect,
                          ButtonState state) override;
  void OnDrawMenuSplitLine(HDC dc, KitToolbarMenuButton* button, POINT from, POINT to,
                           BOOL vertical) override;
  void OnDrawMenuArrow(HDC dc, KitToolbarMenuButton* button, const RECT& rect, BOOL side) override;
  BOOL IsToolbarHotTracking(KitToolbar* bar) override;
  BOOL IsCaptionBarDrawnWhole(KitCaptionBar* bar) override;
  void OnFillCaptionBarBackground(HDC dc, KitCaptionBar* bar, const RECT& rect) override;
  void OnDrawCaptionBarInfoArea(HDC dc, KitCaptionBar* bar, const RECT& rect) override;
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
  TabFrameColors GetTabFrameColors(const KitTabWnd* tabs) override;
  int GetTabExtraWidth(const KitTabWnd* tabs) override;
  void OnDrawPushButtonBorder(HDC dc, const RECT& rect, KitButton* button, UINT state) override;
  COLORREF OnFillMiniFrameCaption(HDC dc, const RECT& caption, KitMiniFrame* frame,
                                  BOOL active) override;
  void OnDrawMiniFrameButtonPressed(HDC dc, const RECT& rect, int inset_y, int inset_x) override;
  void OnDrawMiniFrameButtonHighlighted(HDC dc, const RECT& rect, int inset_y,
                                        int inset_x) override;
  void OnDrawSlider(HDC dc, KitSlider* slider, const RECT& rect, BOOL auto_hide) override;
  void OnDrawSplitterBorder(HDC dc, KitSplitterWnd* splitter, const RECT& rect) override;
  void OnDrawSplitterBox(HDC dc, KitSplitterWnd* splitter, const RECT& rect) override;
  void OnDrawSplitterExtra(HDC dc, KitSplitterWnd* splitter, const RECT& rect) override;
  BOOL IsFrameNonClientDrawn(FwWnd* frame) override;
  BOOL OnNcPaint(FwWnd* window, HDC dc, const RECT& window_rect, BOOL active) override;
  HBRUSH GetDialogBackgroundBrush() override;
  COLORREF GetRibbonButtonsGroupColor(KitRibbonButtonsGroup* group) override;
  BOOL OnEraseMDIClientArea(HDC dc, const RECT& client) override;
  BOOL GetToolTipParams(KitTooltipParams& params, UINT kind) override;
  BOOL OnDrawPressedButtonBackground(HDC dc, const RECT& rect, KitToolbarButton* button,
                                     COLORREF& text_color) override;
  void OnFillWindowBackground(FwWnd* window, HDC dc) override;
  COLORREF GetWindowBackColor() override { return RGB(240, 240, 240); }
  COLORREF GetDialogBackColor() override { return RGB(240, 240, 240); }
  void OnDrawTabControlPageFrame(DRAWITEMSTRUCT* page) override;
  void OnDrawTabControlItem(DRAWITEMSTRUCT* item) override;
  void OnPaintTabControl(HWND tab_control) override;
  BOOL OnFillTabControlBackground(HDC dc, HWND tab_control, const RECT& client) override;
  void OnDrawDocMessageBar(HDC dc, FwWnd* bar, const RECT& client,
                           const std::u16string& text) override;
  void OnDrawStartButtonBackground(HDC dc, const RECT& rect, BOOL pressed,
                                   BOOL highlighted) override;
  void OnFillStartButton(HDC dc, const RECT& rect) override;
  BOOL IsDroppedButtonPressed(KitDropDownToolbarButton* button) override;
  void OnHighlightArea(HDC dc, const RECT& rect, HighlightKind kind,
                       KitToolbarButton* button) override;
  // A hint window (the page window's size label): a rounded grey face
  // with the text white and centred on one line. Not a kit operation.
  virtual void OnDrawHintWindow(HDC dc, FwWnd* window, const std::u16string& text);

 private:
  // The start button's back and the tool buttons' states, made from their
  // pictures when first drawn or asked for.
  void MakeRenderers() const;
  mutable CReader_SkinRenderer button_back_;
  HBRUSH face_brush_ = nullptr;
  HPEN line_pen_ = nullptr;
  COLORREF line_color_ = RGB(46, 46, 46);
  mutable CReader_SkinRenderer tool_button_;
  mutable bool renderers_made_ = false;
  // The picture set they are made from; null: the one installed then.
  IReader_ImagePackage* renderers_from_ = nullptr;
};

// The skinned look: the current skin's colours (its description file) and
// pictures (its folder), read once when the look is made. Without a skin
// (the Classic entry or no current entry) it keeps the defaults of every
// setting and fills most of what it draws with kSkinFallbackColor.
class CReaderStyle : public KitVisualManager {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // What the look fills with when it has no skin.
  static constexpr COLORREF kSkinFallbackColor = RGB(227, 226, 229);

  // Reads the skin list's current skin (Reader_GetSkinList); an unreadable
  // description shows a message box with its path and leaves the
  // defaults. The kit owns the instance once current.
  CReaderStyle();
  ~CReaderStyle() override;
  CReaderStyle(const CReaderStyle&) = delete;
  CReaderStyle& operator=(const CReaderStyle&) = delete;

  // ---- Operations this look adds ------------------------------------------
  // Every setting and the kit-wide colours back to their defaults.
  virtual void ResetColours();
  // The description's sections into the settings, with their side effects
  // on the kit's shared data.
  virtual void LoadColours(KitTagReader& reader);
  // One tab of the tabbed toolbar's own tab window.
  virtual void DrawToolbarTab(HDC dc, const RECT& rect, int tab, BOOL active,
                              const KitTabWnd* tabs);
  virtual BOOL IsWindowRegionEnabled() {
    return Settings().Bool(CReader_SkinKey::CaptionWindowRegion);
  }

  // ---- State ---------------------------------------------------------------
  // No description was given (Classic, or no current skin).
  bool IsNoSkin() const { return no_skin_; }
  // A counted picture of the skin failed to load.
  bool IsImagesIncomplete() const { return images_incomplete_; }
  const std::u16string& GetDescriptionPath() const { return description_path_; }
  // The skin's folder with its trailing separator; empty without a skin.
  const std::u16string& GetSkinFolder() const { return skin_folder_; }
  // Borrowed: valid while this look lives.
  const CReader_SkinSettings& Settings() const;
  // The skin font's description (the interface font, "Tahoma" for the
  // built-in language).
  const LOGFONTW& GetFontDescription() const { return font_; }
  // Borrowed (this look owns it).
  HFONT GetSkinFont() const { return skin_font_; }

  // ---- Services other windows call -----------------------------------------
  // Draws one store-dialog picture ("LoginDlg\...") or
  // "AppCaption\AppLeftImage.png" centred in rect at its size; false for
  // any other name or a picture that did not load.
  bool DrawLoginDlgImage(HDC dc, const RECT& rect, const char16_t* name);
  // Gives window the region of its window rectangle with each corner
  // (top left, top right, bottom left, bottom right) rounded by an ellipse
  // of that diameter (0: square).
  static void SetRoundCornerRegion(HWND window, int top_left, int top_right, int bottom_left,
                                   int bottom_right);
  // A caption button of the main frame: id 50297 settings, 50298 help,
  // 50299 style, or SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE, SC_RESTORE; state 0
  // normal, 1 pressed, 2 highlighted; second_set takes the "_S" glyphs.
  void DrawCaptionButton(HDC dc, const RECT& rect, UINT id, int state, BOOL second_set,
                         BOOL with_background);
  // The login and logout buttons' hover picture: the caption buttons'
  // highlighted background stretched over rect.
  void DrawCaptionButtonHover(HDC dc, const RECT& rect);
  // The caption's menu buttons: kind 1 open, else under the mouse.
  void DrawMenuBarButton(HDC dc, const RECT& rect, int kind);
  void DrawMenuHighlight(HDC dc, const RECT& rect);
  COLORREF GetCaptionMenuTextColor(BOOL hot, BOOL highlighted);
  // The three border lines of window's non-client area.
  void DrawAppFrameBorder(FwWnd* window);
  // Gives window its rectangle with each corner cut by a quarter ellipse of
  // the diameter given (0: square).
  void SetRoundedWindowRegion(FwWnd* window, int top_left, int top_right, int bottom_left,
                              int bottom_right);
  // The skin's progress colours (section "PROGRESSCTRL"): gradient start
  // and end, text and background; the defaults of that section without a
  // skin. Any pointer may be null.
  void GetProgressColors(COLORREF* start, COLORREF* end, COLORREF* text, COLORREF* back);
  COLORREF GetProgressStartColor();
  COLORREF GetProgressEndColor();
  COLORREF GetProgressTextColor();
  COLORREF GetProgressBkColor();
  // The system frame size, one pixel less each way when reduced.
  SIZE GetFrameBorderSize(BOOL reduced);
  int GetCaptionBarHeight();
  COLORREF GetCaptionTextColor(BOOL active);
  // PAGEVIEW BackGround: kReaderNoColor lets the page window choose.
  COLORREF GetClientAreaColor();
  int GetFrameEdgeWidth() const { return 0; }

  // Pictures of the skin folder drawn at paint time: tiled at their size
  // from rect's top-left, or stretched by whole multiples into a target at
  // the device origin (nothing when the picture is not narrower than
  // rect). False when the file does not load.
  bool DrawTiledImage(HDC dc, const RECT& rect, const char16_t* file);
  bool DrawScaledImage(HDC dc, const RECT& rect, const char16_t* file);

  // ---- The kit's table -------------------------------------------------------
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
  void OnDrawMenuSystemButton(HDC dc, BOOL highlighted, const RECT& rect, UINT command,
                              BOOL pressed, BOOL disabled) override;
  void OnDrawStatusBarPaneBorder(HDC dc, KitStatusBar* bar, const RECT& rect, UINT id,
                                 UINT style) override;
  void OnDrawComboDropButton(HDC dc, const RECT& rect, BOOL disabled, BOOL dropped,
                             BOOL highlighted, KitToolbarComboBoxButton* button) override;
  void OnDrawEditBorder(HDC dc, const RECT& rect, BOOL disabled, BOOL highlighted,
                        KitToolbarEditBoxButton* button) override;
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
  BOOL IsCaptionBarDrawnWhole(KitCaptionBar* bar) override;
  COLORREF GetCaptionBarTextColor(KitCaptionBar* bar) override;
  void OnDrawCaptionBarInfoArea(HDC dc, KitCaptionBar* bar, const RECT& rect) override;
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
  void OnSetWindowRegion(FwWnd* window, SIZE size) override;
  SIZE GetCaptionButtonSize() const override { return caption_button_; }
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
  BOOL IsOwnerDrawScrollBar() override { return FALSE; }
  BOOL OnDrawPressedButtonBackground(HDC dc, const RECT& rect, KitToolbarButton* button,
                                     COLORREF& text_color) override;
  void OnFillWindowBackground(FwWnd* window, HDC dc) override;
  // PANEL PanelToolbar, the colour the window background fills with.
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
  COLORREF GetDropDownArrowColor() override;
  void OnDrawCaptionButtonIcon(HDC dc, KitCaptionButton* button, int glyph, BOOL active,
                               BOOL disabled, const RECT& rect) override;
  void OnHighlightArea(HDC dc, const RECT& rect, HighlightKind kind,
                       KitToolbarButton* button) override;
  int GetCaptionHeight() const override;
  int GetMenuShadowDepth() const override { return menu_shadow_depth_; }

  // The skin's pictures, named by their path in the skin folder.
  enum StateImage : int;
  enum PlainImage : int;
  // Borrowed; an empty renderer when the picture did not load. flipped
  // gives the tab pictures' copy for tabs at the bottom, and the second
  // caption-button background.
  const CReader_SkinRenderer& GetStateImage(StateImage image, bool flipped = false) const;
  const KitImageList& GetPlainImage(PlainImage image) const;
  // The index of a picture by its name; -1 when the set has none.
  static int FindStateImage(const char16_t* name);
  static int FindPlainImage(const char16_t* name);

 private:
  struct Images;
  // Waits until the skin is loaded (at once: loading ends in the
  // constructor); nothing without a skin.
  void WaitLoaded() const;
  // The skin's colour of key, once the skin is loaded.
  COLORREF SkinColor(CReader_SkinKey key) const;
  // Without a skin: fills rect with the fallback colour and answers true.
  bool FallbackFill(HDC dc, const RECT& rect) const;
  // The dock sites' gradient over spread, clipped to client.
  void FillDockGradient(HDC dc, const RECT& client, const RECT& spread);
  // Borrowed, kept by this look: a band of width x height pixels of the
  // kit's horizontal gradient from start to end. Null when it cannot be
  // made.
  HBITMAP DockBand(HDC dc, LONG width, LONG height, COLORREF start, COLORREF end);
  // The kit's two-colour gradient over rect (plain_look::Fill's pixels), a
  // horizontal one copied from a band this look keeps.
  void KeptFill(HDC dc, const RECT& rect, COLORREF start, COLORREF end, bool horizontal);
  // A floating window's two borders: the outer gradient over window, the
  // inner one (colours swapped) inside it by border - 1.
  void DrawTwoBorders(HDC dc, const RECT& window, int border, COLORREF out1, COLORREF out2,
                      bool out_horz, COLORREF in1, COLORREF in2, bool in_horz);
  void LoadImages();
  // A picture of the skin folder for painting, decoded on its first paint
  // and kept while this look lasts; null when the file does not load.
  CReader_PngImage* PaintedPicture(const char16_t* file);
  // The painted picture's bitmap, its size in `info`; null when the
  // picture is missing or empty. A picture about to be drawn (`drawn`)
  // first sets the bar's text colour back to the default.
  HBITMAP PaintedBitmap(const char16_t* file, BITMAP* info, bool drawn);
  // Whether DrawScaledImage(rect, file) covers all of rect with opaque
  // pixels, so that nothing drawn under it in rect shows.
  bool ScaledImageHides(const RECT& rect, const char16_t* file);
  void RecreateSkinFont();
  void DrawStateCell(HDC dc, StateImage image, const RECT& rect, int cell,
                     bool flipped = false) const;

  std::u16string description_path_;
  std::u16string skin_folder_;
  HANDLE loaded_event_ = nullptr;
  bool event_created_ = false;
  // Set once a wait has seen the event signalled: it is never reset, so
  // later waits need not ask the event again (every paint call waits).
  mutable std::atomic<bool> loaded_seen_{false};
  bool no_skin_ = true;
  bool images_incomplete_ = false;
  std::unique_ptr<Images> images_;
  std::unique_ptr<CReader_SkinSettings> settings_;
  HBRUSH tab_area_brush_ = nullptr;
  HPEN menu_separator_pen_ = nullptr;
  LOGFONTW font_{};
  HFONT skin_font_ = nullptr;
  SIZE caption_button_{30, 26};
  int caption_height_ = 12;
  int menu_shadow_depth_ = 0;
};

// Makes both classes known by name to the program's module (once).
void Reader_RegisterStyleClasses();
// Makes the look of that class name ("CDefaultStyle", "CReaderStyle") the
// kit's default manager; false for another name.
bool Reader_SetDefaultStyle(const char* class_name);
// The current look's page-window colour: kReaderNoColor when the kit's
// manager is not one of the program's.
COLORREF Reader_GetStyleClientAreaColor();

#endif  // APP_CHROME_CREADER_STYLES_H_
