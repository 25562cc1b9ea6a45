// The tool popup of a collapsed tabbed toolbar: one toolbar's buttons in a
// row below the tab strip, across the frame's whole client width. The
// popup borrows the toolbar's own buttons (and moves its edit boxes in)
// while it is open and gives them back before it goes; closing fades it
// out (opacity 255, 155) and then destroys it.
#ifndef APP_CHROME_BARS_CAUTOHIDETOOLMENU_H_
#define APP_CHROME_BARS_CAUTOHIDETOOLMENU_H_

#include "platform/kit/kit_popup_menu.h"
#include "platform/kit/kit_popup_menu_bar.h"

class KitTabWnd;

inline constexpr UINT kAutoHideToolMenuTimer = 1;
inline constexpr UINT kAutoHideToolMenuFadeMs = 10;

// The popup's bar: the plain toolbar's layout, drawing and mouse rather
// than a menu's; it clicks its buttons itself.
class CAutoHideToolBar : public KitPopupMenuBar {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // The owner its commands go to (borrowed).
  void SetCommandTarget(HWND target) { target_ = target; }
  // The kit's button height, the frame's client width.
  SIZE CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
  void AdjustLayout() override;
  void OnPaint() override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnLButtonUp(UINT flags, POINT point) override;
  void OnMouseMove(UINT flags, POINT point) override;
  // Enter clicks the highlighted button; Left and Right move the highlight.
  void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
  int GetHighlightedButton() const { return highlighted_; }

 protected:
  // The idle status text, then the command to the owner.
  void SendButtonCommand(KitToolbarButton& button) override;

 private:
  HWND target_ = nullptr;
};

class CAutoHideToolMenu : public KitPopupMenu {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  CAutoHideToolMenu();
  ~CAutoHideToolMenu() override;

  // Shows toolbar_window's buttons anchored at (left - 2, bottom - 2) of
  // its tab window (tab_wnd, may be null), owned by owner. FALSE when no
  // window was made (the object is the caller's to delete); on TRUE the
  // popup deletes itself when its window goes.
  BOOL Create(FwWnd* owner, HWND toolbar_window, KitTabWnd* tab_wnd);
  void SetOpenedFromTabbedToolbar(BOOL on) { from_tabbed_ = on; }
  BOOL IsOpenedFromTabbedToolbar() const { return from_tabbed_; }

  // Borrowed: the popup's own bar.
  CAutoHideToolBar* GetToolBar() { return &bar_; }
  HWND GetSourceToolbar() const { return source_; }
  BOOL IsClosing() const { return closing_; }
  int GetOpacity() const { return alpha_; }

  // Shown without a menu loop of its own: it holds a toolbar.
  BOOL RunsMenuLoop() const override { return FALSE; }
  void RecalcLayout() override;
  BOOL OnMenuKey(UINT vk) override;
  // A press the popup sees before it is delivered: one outside the popup
  // (and off the tabs of its tab window, whose own clicks open, switch
  // and expand) closes it as a menu would and is consumed. TRUE when the
  // press was consumed.
  BOOL OnPressElsewhere(const MSG& press);

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnClose() override;
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;
  void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;

 private:
  // Moves the source toolbar's edit boxes into the popup's bar or back.
  void MoveEditBoxes(bool into_popup);
  // Lets the source toolbar have its buttons back (edit boxes first).
  void GiveBack();
  // Presses on the thread are watched from creation until closing.
  void WatchPresses(bool on);

  HWND source_ = nullptr;
  KitTabWnd* tab_wnd_ = nullptr;
  CAutoHideToolBar bar_;
  BOOL closing_ = FALSE;
  int alpha_ = 255;
  BOOL edits_moved_ = FALSE;
  BOOL from_tabbed_ = FALSE;
  // The nested-loop depth the popup opened at: presses inside a menu or
  // dialog opened from it are theirs.
  int loop_depth_ = 0;
  HHOOK press_hook_ = nullptr;
};

#endif  // APP_CHROME_BARS_CAUTOHIDETOOLMENU_H_
