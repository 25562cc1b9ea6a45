// The tab window of the tabbed toolbar: a start-menu button at the left
// end of the tab row, the tabs (one per toolbar, each knowing its
// toolbar's name) and three side buttons at the right end (collapse or
// expand, help, read mode). While the bar is collapsed no tab need be
// active and a click on a tab shows its toolbar in a popup instead.
#ifndef APP_CHROME_TOOLBARS_CTOOLBARTABWND_H_
#define APP_CHROME_TOOLBARS_CTOOLBARTABWND_H_

#include <map>
#include <string>

#include "app/chrome/controls/creader_pressbutton.h"
#include "base/ckl_widestring.h"
#include "platform/kit/kit_button.h"
#include "platform/kit/kit_menu_button.h"
#include "platform/kit/kit_tab_wnd.h"

class CReader_TabbedToolbar;

inline constexpr UINT kTabStartMenuId = 2406;
inline constexpr UINT kTabReadModeCommand = 33265;
// Pictures and tooltips of the side buttons.
inline constexpr int kTabReadModeImage = 1123;
inline constexpr int kTabReadModeAlternateImage = 1116;
inline constexpr int kTabCollapseImage = 1114;
inline constexpr int kTabExpandImage = 1119;
inline constexpr int kTabHelpImage = 1118;
inline constexpr UINT kTabReadModeTip = 63589;  // "View file in Read Mode"
inline constexpr UINT kTabCollapseTip = 63590;  // "Minimize tabs"
inline constexpr UINT kTabExpandTip = 63591;    // "Expand tabs"
inline constexpr UINT kTabHelpTip = 2064;       // "Help"
inline constexpr int kTabMinWidth = 80;
inline constexpr int kTabSideGap = 5;

// A side button of the tab row: a picture of the program's package.
class CTabbedToolBarButton : public CReader_PressButton {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // A visible child of parent with control id command, square (image
  // width + 2), with its normal picture and the tooltip.
  BOOL CreateButton(FwWnd* parent, UINT command, const CKL_WideString& tooltip, int normal_image_id,
                    int alternate_image_id);
  // Another picture of the package, drawn at once; FALSE for -1 or a
  // picture the package lacks.
  BOOL SetImageById(int image_id);
  int GetNormalImageId() const { return normal_image_id_; }
  int GetAlternateImageId() const { return alternate_image_id_; }
  int GetShownImageId() const { return shown_image_id_; }

  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  // Sends the command to the main frame, then tells the tab window of the
  // click as any button does.
  bool OnClick(HWND self) override;
  void OnFillBackground(HDC dc, const RECT& client) override;
  void OnDrawFocusRect(HDC dc, const RECT& client) override;

 private:
  int normal_image_id_ = -1;
  int alternate_image_id_ = -1;
  int shown_image_id_ = -1;
};

// The start-menu button: the frame's start menu drops at its bottom-left
// corner; it stays pressed while the menu is open.
class CTabStartMenu : public KitMenuButton {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  CTabStartMenu();
  // Pressed and highlighted from the keyboard, then the menu.
  void PressFromKeyboard();
  void SetHighlighted(BOOL highlighted);
  BOOL IsHighlighted() const { return highlighted_; }
  BOOL IsPressed() const { return pressed_; }
  // How often the menu was shown.
  int GetShowCount() const { return shown_; }

  void OnLButtonDown(UINT flags, POINT point) override;
  void OnLButtonUp(UINT flags, POINT point) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 protected:
  UINT ShowMenu() override;
  void OnDrawBorder(HDC dc, RECT& client, UINT state) override;
  void OnDraw(HDC dc, const RECT& client, UINT state) override;

 private:
  // Shows the menu with the button drawn pressed and raises it again after;
  // from the keyboard the button takes the capture first and is no longer
  // highlighted after.
  void ShowMenuPressed(bool keyboard);

  BOOL highlighted_ = FALSE;
  BOOL pressed_ = FALSE;
  BOOL open_ = FALSE;
  int shown_ = 0;
};

class CToolbarTabWnd : public KitTabWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  CToolbarTabWnd();
  ~CToolbarTabWnd() override;

  // The kit's add and insert, with the name of the toolbar the tab shows.
  void AddNamedTab(FwWnd* wnd, const std::u16string& label, UINT image, BOOL detachable,
                   const std::u16string& toolbar_name);
  void InsertNamedTab(FwWnd* wnd, const std::u16string& label, int insert_before, UINT image,
                      BOOL detachable, const std::u16string& toolbar_name);
  // The toolbar name of a tab (empty when none).
  std::u16string GetTabToolbarName(int tab) const;
  // 1, or 0 for an index outside the tabs or an empty label.
  BOOL SetTabLabel(int tab, const std::u16string& label) override;
  // Shows a toolbar window in the tool popup anchored at the tab row.
  void ShowToolbarPopup(HWND toolbar_window);
  // Places the side buttons from (x, y), each w x h, gap apart.
  void LayoutSideButtons(int x, int y, int w, int h, int gap);

  // The keyboard highlight (-1: none), redrawn at once.
  void SetHotTab(int tab);
  int GetHotTab() const { return GetHighlightedTab(); }

  // Borrowed: the buttons, valid while the window exists.
  CTabbedToolBarButton& GetReadModeButton() { return read_mode_; }
  CTabbedToolBarButton& GetCollapseButton() { return collapse_; }
  CTabbedToolBarButton& GetHelpButton() { return help_; }
  CTabStartMenu& GetStartMenu() { return start_menu_; }

  BOOL ShowTab(int tab, BOOL show = TRUE, BOOL recalc = TRUE, BOOL activate = FALSE) override;
  BOOL SetActiveTab(int tab) override;
  void RecalcLayout() override;
  void AdjustTabs() override;
  void OnDrawTab(HDC dc, const RECT& rect, int tab, BOOL active) override;

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnDestroy() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnLButtonDblClk(UINT flags, POINT point) override;

 private:
  CReader_TabbedToolbar* Bar() const;
  bool IsCollapsed() const;

  CTabbedToolBarButton read_mode_;
  CTabbedToolBarButton collapse_;
  CTabbedToolBarButton help_;
  int min_tab_width_ = kTabMinWidth;
  CTabStartMenu start_menu_;
  // The toolbar name of each tab, by the tab's window.
  std::map<HWND, std::u16string> names_;
  // The last tool popup's window (gone once it has faded).
  HWND popup_ = nullptr;
};

#endif  // APP_CHROME_TOOLBARS_CTOOLBARTABWND_H_
