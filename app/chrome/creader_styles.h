// The program's two looks over the kit's visual manager: CDefaultStyle
// (plain) and CReaderStyle (skinned). Start-up makes one of them the kit's
// default manager by class name.
#ifndef APP_CHROME_CREADER_STYLES_H_
#define APP_CHROME_CREADER_STYLES_H_

#include "app/chrome/look/creader_skinrenderer.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_system.h"

class KitTabWnd;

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
  const CReader_SkinRenderer& GetButtonBackRenderer() const { return button_back_; }
  const CReader_SkinRenderer& GetToolButtonRenderer() const { return tool_button_; }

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
  CReader_SkinRenderer button_back_;
  HBRUSH face_brush_ = nullptr;
  HPEN line_pen_ = nullptr;
  COLORREF line_color_ = RGB(46, 46, 46);
  CReader_SkinRenderer tool_button_;
};

class CReaderStyle : public CDefaultStyle {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // Without a skin the skinned look has no colour of its own.
  COLORREF GetClientAreaColor() const override { return kReaderNoColor; }
  int GetFrameEdgeWidth() const { return 0; }
  // The skin's progress colours (section "PROGRESSCTRL"): gradient start
  // and end, text and background. Without a skin, the defaults of that
  // section. Any pointer may be null.
  void GetProgressColors(COLORREF* start, COLORREF* end, COLORREF* text, COLORREF* back) const {
    if (start) *start = RGB(255, 0, 0);
    if (end) *end = RGB(0, 0, 255);
    if (text) *text = RGB(255, 255, 255);
    if (back) *back = RGB(192, 192, 192);
  }

  // ---- The caption bar's services. Without a skin nothing is drawn and
  // the sizes are the system's.
  // The caption buttons' size and the caption's height.
  SIZE GetCaptionButtonSize() const {
    return SIZE{GetSystemMetrics(SM_CXSIZE), GetSystemMetrics(SM_CYSIZE)};
  }
  int GetCaptionHeight() const { return GetSystemMetrics(SM_CYCAPTION); }
  // The account text's and the caption buttons' label colours.
  COLORREF GetCaptionTextColor() const { return RGB(0, 0, 0); }
  COLORREF GetCaptionButtonTextColor() const { return RGB(0, 0, 0); }
  // Draws the skin picture of that relative name into rect; FALSE when
  // the skin has none.
  BOOL DrawLoginDlgImage(HDC dc, const char16_t* name, const RECT& rect) const {
    (void)dc;
    (void)name;
    (void)rect;
    return FALSE;
  }
  // A caption button (its command id) in state 1 pressed, 2 highlighted,
  // 0 normal.
  void DrawCaptionButton(HDC dc, const RECT& rect, UINT id, int state) const {
    (void)dc;
    (void)rect;
    (void)id;
    (void)state;
  }
  // The caption buttons' hover picture stretched over rect; FALSE without.
  BOOL DrawCaptionButtonHover(HDC dc, const RECT& rect) const {
    (void)dc;
    (void)rect;
    return FALSE;
  }
  // A tab of the tabbed toolbar.
  void DrawToolbarTab(HDC dc, const RECT& rect, int tab, BOOL active, const KitTabWnd* tabs) {
    OnDrawTab(dc, rect, tab, active, tabs);
  }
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
