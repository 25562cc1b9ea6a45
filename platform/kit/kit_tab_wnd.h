// The kit's tab window: a row of tabs (top or bottom) over an area that
// shows the active tab's window. Tab groups of docking panes, the tabbed
// toolbar, the document tabs of MDI frames and the program's own tab
// windows are made of it.
//
// Activation asks the parent first and tells it afterwards through two
// registered messages (ChangingActiveTabMessage, ActiveTabChangedMessage:
// wParam the tab index, lParam this window); a non-zero answer to the first
// refuses the change.
//
// The tab row ends with the windows of the tab-row button list (by default
// the scroll-left and scroll-right buttons, shown only when the tabs do not
// fit). A derived window may empty the list or fill it with its own
// buttons; the kit lays out exactly the windows of the list, right-aligned,
// in order. The active tab's close button (an option) is drawn inside the
// active tab, at its right end.
#ifndef PLATFORM_KIT_KIT_TAB_WND_H_
#define PLATFORM_KIT_KIT_TAB_WND_H_

#include <memory>
#include <string>
#include <vector>

#include "platform/framework/fw_wnd.h"
#include "platform/kit/kit_accessible.h"
#include "platform/kit/kit_mem_dc.h"

// Tab styles. The style is kept and asked for by the looks; the kit itself
// draws every style the plain way.
inline constexpr int kKitTabStyleBasic = 0;
inline constexpr int kKitTabStyleFlat = 1;
inline constexpr int kKitTabStyleDocument = 5;       // the program's dialogs and modules
inline constexpr int kKitTabStyleRoundedScroll = 7;  // MDI document tabs

// Ids of the kit's own tab-row buttons (children of the tab window).
inline constexpr UINT kKitTabScrollLeftId = 0xE0F0;
inline constexpr UINT kKitTabScrollRightId = 0xE0F1;
inline constexpr UINT kKitTabListId = 0xE0F3;

// The tooltip tool id of the active tab's close button.
inline constexpr UINT kKitTabCloseToolId = 0xFFFE;

// Default sizes in pixels.
inline constexpr int kKitTabTextMargin = 6;
inline constexpr int kKitTabDefaultMaxWidth = 0;  // no cap
inline constexpr int kKitTabDefaultMinWidth = 16;
inline constexpr int kKitTabCloseButtonSize = 14;

// One tab.
struct KitTabInfo {
  std::u16string label;
  UINT image = UINT(-1);  // index in the image list, -1: none
  HWND wnd = nullptr;     // the tab's window (a child of the tab window)
  BOOL detachable = TRUE;
  BOOL visible = TRUE;
  RECT rect{0, 0, 0, 0};  // in the tab row, client coordinates; empty when scrolled away
  std::u16string tooltip;
  COLORREF color = COLORREF(-1);  // the tab's own colour, -1: automatic or none
  DWORD_PTR data = 0;
  int full_width = 0;  // the width the tab wants before the row is fitted
};

class KitTabRowButton;

class KitTabWnd : public KitAccessible<FwWnd> {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  enum Location { LOCATION_BOTTOM = 0, LOCATION_TOP = 1 };

  KitTabWnd();
  ~KitTabWnd() override;

  // Registered messages sent to the parent around an activation.
  static UINT ChangingActiveTabMessage();
  static UINT ActiveTabChangedMessage();

  // A child tab window. close_button switches the active tab's close
  // button on and is remembered as the creation setting.
  virtual BOOL Create(int style, const RECT& rect, FwWnd* parent, UINT id,
                      Location location = LOCATION_BOTTOM, BOOL close_button = FALSE);

  // Tabs. The window becomes a child of the tab window; it is shown only
  // while its tab is active. The first tab added becomes active.
  virtual void AddTab(FwWnd* wnd, const std::u16string& label, UINT image = UINT(-1),
                      BOOL detachable = TRUE);
  virtual void InsertTab(FwWnd* wnd, const std::u16string& label, int insert_before,
                         UINT image = UINT(-1), BOOL detachable = TRUE);
  // Removes the tab; its window is destroyed unless keep_window (then it
  // is hidden and stays a child). Another tab becomes active when it was
  // the active one.
  virtual BOOL RemoveTab(int tab, BOOL recalc = TRUE, BOOL keep_window = FALSE);
  // Releases every tab record (windows are hidden, not destroyed); no tab
  // is active afterwards.
  virtual void RemoveAllTabs();
  // Takes a detachable tab out of the row: the record goes, the window is
  // hidden and given to the parent of the tab window, then OnTabDetached
  // decides where it goes (screen: where the tab was dropped). FALSE for
  // an unknown or fixed tab.
  virtual BOOL DetachTab(int tab, POINT screen);
  // Shows or hides a tab (hiding the active tab activates a visible one
  // when activate is set or the hidden one was active).
  virtual BOOL ShowTab(int tab, BOOL show = TRUE, BOOL recalc = TRUE, BOOL activate = FALSE);
  // Makes tab active: the parent may refuse it; then the old window is
  // hidden, the new one shown and the parent told. TRUE when tab is active
  // afterwards.
  virtual BOOL SetActiveTab(int tab);
  // Gives an inactive tab's window the window area, still hidden and just
  // below the active window: where choosing it would put it, without
  // showing it. Does nothing for the active tab or unmanaged windows.
  void PlaceInactiveWindow(int tab);
  // Moves a tab to another position; the active tab stays the same tab.
  virtual BOOL MoveTab(int from, int to);
  // Exchanges two tabs (tab swapping by dragging uses it).
  virtual void SwapTabs(int first, int second);
  // Scrolls the row so the tab is in view.
  virtual BOOL EnsureTabVisible(int tab);
  // Closes a tab's window (the active tab's close button): WM_CLOSE.
  virtual void HideTabWindow(FwWnd* wnd);

  int GetTabsNum() const { return static_cast<int>(tabs_.size()); }
  int GetVisibleTabsNum() const;
  int GetActiveTab() const { return active_; }
  // Borrowed; null without active tab or when its window is gone.
  FwWnd* GetActiveWnd() const;
  FwWnd* GetTabWnd(int tab) const;
  HWND GetTabHwnd(int tab) const;
  int GetTabFromHwnd(HWND wnd) const;
  // The visible tab under a client point, or -1.
  virtual int GetTabFromPoint(POINT point) const;
  BOOL GetTabLabel(int tab, std::u16string& label) const;
  virtual BOOL SetTabLabel(int tab, const std::u16string& label);
  UINT GetTabIcon(int tab) const;
  BOOL SetTabIcon(int tab, UINT image);
  BOOL IsTabVisible(int tab) const;
  BOOL IsTabDetachable(int tab) const;
  BOOL SetTabDetachable(int tab, BOOL detachable);
  BOOL GetTabRect(int tab, RECT& rect) const;
  BOOL SetTabTooltip(int tab, const std::u16string& text);
  BOOL GetTabTooltip(int tab, std::u16string& text) const;
  BOOL SetTabBkColor(int tab, COLORREF color = COLORREF(-1));
  // The tab's colour: its own, the automatic one when that option is on,
  // else -1.
  COLORREF GetTabBkColor(int tab) const;
  BOOL SetTabData(int tab, DWORD_PTR data);
  DWORD_PTR GetTabData(int tab) const;
  const KitTabInfo* GetTabInfo(int tab) const;

  // Options.
  int GetStyle() const { return style_; }
  Location GetLocation() const { return location_; }
  void SetLocation(Location location);
  void EnableActiveTabCloseButton(BOOL enable = TRUE);
  BOOL IsActiveTabCloseButton() const { return active_close_button_; }
  BOOL GetCreationCloseButton() const { return creation_close_button_; }
  void SetTabMaxWidth(int width);  // 0: no cap
  int GetTabMaxWidth() const { return max_width_; }
  void SetTabMinWidth(int width);
  int GetTabMinWidth() const { return min_width_; }
  void SetActiveTabBold(BOOL bold = TRUE);
  BOOL IsActiveTabBold() const { return bold_active_; }
  void SetTextMargin(int margin);
  int GetTextMargin() const { return text_margin_; }
  void SetTabOverlap(int overlap);
  int GetTabOverlap() const { return overlap_; }
  // Hides the tab row while at most one tab is visible.
  void HideSingleTab(BOOL hide = TRUE);
  BOOL IsHideSingleTab() const { return hide_single_tab_; }
  // Automatic colours: each tab without its own colour gets one of a
  // fixed set, by position.
  void EnableAutoColor(BOOL enable = TRUE);
  BOOL IsAutoColor() const { return auto_color_; }
  // Shaped tabs: a hint to the looks, which draw the tabs of the special
  // styles (flat and the document styles) as trapezoids on a dark row;
  // the kit's own drawing ignores it.
  void EnableShapedTabs(BOOL enable = TRUE) { shaped_tabs_ = enable; }
  BOOL IsShapedTabs() const { return shaped_tabs_; }
  // Tabs can be reordered by dragging them along the row.
  void EnableTabSwap(BOOL enable = TRUE) { swap_enabled_ = enable; }
  BOOL IsTabSwapEnabled() const { return swap_enabled_; }
  // Inactive windows are hidden (on by default).
  void SetHideInactiveWindow(BOOL hide) { hide_inactive_ = hide; }
  // Off: the tabs only stand for their windows, which the tab window
  // neither adopts nor moves, shows or hides (document tabs).
  void SetManageWindows(BOOL manage) { manage_windows_ = manage; }
  BOOL IsManageWindows() const { return manage_windows_; }
  // Borrowed image list for the tabs' images.
  void SetImageList(HIMAGELIST images);
  HIMAGELIST GetImageList() const { return images_; }
  // The tooltip of the active tab's close button (empty: none).
  void SetCloseButtonTooltip(const std::u16string& text) { close_tooltip_ = text; }
  const std::u16string& GetCloseButtonTooltip() const { return close_tooltip_; }
  // The text the tooltip shows over a tab (base: its tooltip record).
  virtual BOOL GetTabToolTipText(int tab, std::u16string& text);
  // The activation under way comes from the user (a click or a menu).
  void SetUserSelectedTab(BOOL user) { user_selected_ = user; }
  BOOL IsUserSelectedTab() const { return user_selected_; }

  // The tab-row button windows, laid out right-aligned in order. A derived
  // window may empty or refill it (then RecalcLayout).
  std::vector<HWND>& GetTabRowButtons() { return row_buttons_; }
  // The tab under the pointer (-1: none), for the looks that light it.
  int GetHighlightedTab() const { return highlighted_; }
  // The first visible tab of the row when it is scrolled.
  int GetFirstVisibleTab() const { return first_shown_; }
  BOOL AreScrollButtonsShown() const { return scroll_shown_; }
  // The row's height: the font's height plus margins (0 while hidden).
  int GetTabsHeight() const;
  // The area of the active tab's window, client coordinates.
  RECT GetWndArea() const { return wnd_area_; }

  // Layout.
  virtual void RecalcLayout();
  // The tab row, client coordinates (empty while hidden).
  virtual void GetTabsRect(RECT& rect) const;
  // Sizes the visible tabs along the row (KitTabInfo::rect).
  virtual void AdjustTabs();
  // A tab's wanted width before the row is fitted.
  virtual int CalcTabWidth(HDC dc, int tab) const;

  // Drawing, through the current look unless overridden.
  virtual void OnDrawTab(HDC dc, const RECT& rect, int tab, BOOL active);
  virtual void OnDrawTabLabel(HDC dc, const RECT& rect, int tab, BOOL active);

  // Accessibility: a tab's screen rectangle, the tab under a screen point
  // (-1: none) and the default action (activation).
  virtual BOOL AccGetLocation(int tab, RECT& screen) const;
  virtual int AccHitTest(POINT screen) const;
  virtual BOOL AccDoDefaultAction(int tab);
  // A client's view of the same: the tab under a packed screen point fills
  // the record (its label, ROLE_SYSTEM_PAGETAB, SELECTED when active, its
  // rectangle), and its default action is AccDoDefaultAction's.
  BOOL OnSetAccData(LONG child) override;
  HRESULT accDoDefaultAction(VARIANT child) override;

  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // Tooltips: each shown tab is a tool (id tab + 1), the close button
  // another (kKitTabCloseToolId); texts through GetTabToolTipText and the
  // close button's tooltip.
  INT_PTR OnToolHitTest(POINT point, TTTOOLINFOW* ti) const override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 protected:
  LONG AccSelfRole() const override { return ROLE_SYSTEM_PAGETABLIST; }
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnMouseMove(UINT flags, POINT point) override;
  void OnLButtonUp(UINT flags, POINT point) override;
  void OnCaptureChanged(FwWnd* wnd) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // Called after a tab was detached with its (hidden) window: the base
  // shows the window as it stands. Tab groups float it instead.
  virtual void OnTabDetached(FwWnd* wnd, POINT screen);
  // The parent's answer to the pre-activation query (TRUE: allowed).
  virtual BOOL FireChangingActiveTab(int tab);
  virtual void FireChangeActiveTab(int tab);
  // Scrolls the row by one tab (direction -1 or +1).
  virtual void ScrollTabs(int direction);
  // Width kept free at the row's right end, right of the row buttons.
  virtual int GetReservedRowWidth() const { return 0; }
  // The rectangle of the active tab's close button, or empty.
  RECT GetCloseButtonRect() const;
  // The part of the row that holds the shown row buttons (empty: none).
  RECT GetToolAreaRect() const;

  HFONT GetTabFont(BOOL bold) const { return bold ? bold_font_ : font_; }

  // Places the active tab's window over the window area and hides the
  // others (a derived layout calls it after setting the areas).
  void ShowActiveWindow();
  // Lights another tab (-1: none) and repaints the row.
  void SetHighlightedTab(int tab);

  std::vector<KitTabInfo> tabs_;
  int active_ = -1;
  int first_shown_ = 0;
  BOOL scroll_shown_ = FALSE;
  // The window area and the tab row (client coordinates); a derived
  // window with a layout of its own sets both.
  RECT wnd_area_{0, 0, 0, 0};
  RECT row_rect_{0, 0, 0, 0};

 private:
  void MakeFonts();
  void FreeFonts();
  int NextVisibleTab(int from) const;

  KitPaintBuffer paint_buffer_;  // the paint's back buffer, kept between paints
  int style_ = kKitTabStyleBasic;
  Location location_ = LOCATION_BOTTOM;
  BOOL active_close_button_ = FALSE;
  BOOL creation_close_button_ = FALSE;
  int max_width_ = kKitTabDefaultMaxWidth;
  int min_width_ = kKitTabDefaultMinWidth;
  BOOL bold_active_ = FALSE;
  int text_margin_ = kKitTabTextMargin;
  int overlap_ = 0;
  BOOL hide_single_tab_ = FALSE;
  BOOL auto_color_ = FALSE;
  BOOL shaped_tabs_ = FALSE;
  BOOL swap_enabled_ = FALSE;
  BOOL hide_inactive_ = TRUE;
  BOOL manage_windows_ = TRUE;
  BOOL user_selected_ = FALSE;
  HIMAGELIST images_ = nullptr;
  HFONT font_ = nullptr;
  HFONT bold_font_ = nullptr;
  std::vector<HWND> row_buttons_;
  std::unique_ptr<KitTabRowButton> scroll_left_, scroll_right_;
  // A press on a tab: its index, where it started and whether it left the
  // row (detaching) or moved along it (swapping).
  int pressed_tab_ = -1;
  int highlighted_ = -1;
  POINT press_point_{0, 0};
  BOOL close_pressed_ = FALSE;
  std::u16string close_tooltip_;
  std::u16string tip_text_;  // the text last handed to the tooltip
};

#endif  // PLATFORM_KIT_KIT_TAB_WND_H_
