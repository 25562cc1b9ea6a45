// The kit's popup menu: a top-level window holding a KitPopupMenuBar,
// framed and shadowed by the current look, placed inside the work area of
// the monitor of its point.
//
// Placement: the popup opens from (x, y) in its direction: 1 below (its
// top-left corner at the point, or its top-right with SetRightAlign), 3 to
// the right, 4 to the left (its top-right corner at the point). At the
// edges of the work area it flips: a popup that would leave the bottom
// opens upwards from the top of the exclusion rectangle (or is moved up
// when there is none); one that would leave the right side (left for
// direction 4) opens on the other side of the exclusion rectangle, or is
// moved in. A popup taller than the work area is cut to it and shows
// scroll buttons.
//
// Every popup runs inside one menu loop per thread (a nested loop with the
// MSGF_MENU filter code): the first popup shown starts it and it ends when
// the last closes. The loop presents its popups to the layer's menu seam,
// so the test session's menu answers see them. A chosen command goes to
// the message target as WM_SYSCOMMAND (61440-61935) or WM_COMMAND after
// the menus are closed, or is handed back (SetReturnCommand).
#ifndef PLATFORM_KIT_KIT_POPUP_MENU_H_
#define PLATFORM_KIT_KIT_POPUP_MENU_H_

#include "platform/framework/fw_wnd.h"
#include "platform/kit/kit_popup_menu_bar.h"

inline constexpr int kKitMenuDirectionDown = 1;
inline constexpr int kKitMenuDirectionRight = 3;
inline constexpr int kKitMenuDirectionLeft = 4;
// The frame around the entries and the height of a scroll button.
inline constexpr int kKitMenuBorder = 2;
inline constexpr int kKitMenuScrollHeight = 14;

class KitPopupMenu : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  KitPopupMenu();
  ~KitPopupMenu() override;

  // Fills the popup (from the parent button's sub-buttons merged with menu,
  // see KitPopupMenuBar::ImportFromMenu) after WM_INITMENUPOPUP has reached
  // the message target, and shows it at (x, y) (screen). menu is borrowed,
  // or owned when SetOwnsMenu was called. The first popup of the thread
  // runs the menu loop before returning; popups opened while it runs join
  // it; the frame of the target may refuse the popup (KitMenuHost), which
  // then closes at once. The object deletes itself when its window is
  // destroyed; on FALSE
  // (the window could not be made, or the target destroyed the menu) no
  // window was made and the object is the caller's to delete.
  virtual BOOL Create(FwWnd* owner, int x, int y, HMENU menu, BOOL locked = FALSE,
                      BOOL own_message = FALSE);

  // The outermost open popup of the thread, or null. Borrowed.
  static KitPopupMenu* GetActiveMenu();
  static void SetActiveMenu(KitPopupMenu* menu);

  // Closes the popup and the popups opened from it (all of them when it is
  // the outermost: the loop ends without a command).
  virtual void CloseMenu(BOOL set_focus_to_bar = FALSE);
  // Sizes the window to its entries and places it (see above).
  virtual void RecalcLayout();

  KitPopupMenuBar* GetMenuBar() { return &m_wndMenuBar; }
  HMENU GetHMenu() const { return menu_; }
  void SetOwnsMenu(BOOL owns) { owns_menu_ = owns; }
  KitToolbarMenuButton* GetParentButton() const { return m_pParentBtn; }
  // The popup whose entry opened this one, or null.
  KitPopupMenu* GetParentPopupMenu() const;
  void SetParentButton(KitToolbarMenuButton* button) { m_pParentBtn = button; }
  void SetDirection(int direction) { direction_ = direction; }
  int GetDirection() const { return direction_; }
  void SetRightAlign(BOOL right) { right_align_ = right; }
  // The rectangle (screen) of what the popup drops from; flips avoid it.
  void SetExclude(const RECT& rect) {
    exclude_ = rect;
    has_exclude_ = true;
  }
  void SetMessageTarget(HWND target) { target_ = target; }
  HWND GetMessageTarget() const;
  // The chosen command is written to *out (0 when none) instead of being
  // sent.
  void SetReturnCommand(UINT* out) { return_command_ = out; }
  UINT* GetReturnCommand() const { return return_command_; }
  BOOL IsOwnMessage() const { return own_message_; }
  // The popup is shown without a menu loop of its own (a popup that holds
  // controls rather than menu entries).
  virtual BOOL RunsMenuLoop() const { return TRUE; }
  // Closing when the application is deactivated (TRUE by default).
  virtual BOOL ClosesOnAppDeactivate() const { return TRUE; }
  // Keys and wheel turns the loop gives the popup first; TRUE: handled.
  virtual BOOL OnMenuKey(UINT vk) { return FALSE; }
  virtual BOOL OnMenuWheel(int delta);

  // The window rectangle of the frame (screen), without the shadow.
  RECT GetMenuRect() const { return menu_rect_; }
  int GetShadowDepth() const { return shadow_; }
  BOOL IsScrollable() const { return scrolls_; }
  // The scroll buttons' rectangles (client coordinates; empty when none).
  RECT GetScrollRect(BOOL up) const;
  // Scrolls the entries by one step up or down.
  void Scroll(BOOL up);

  KitPopupMenuBar m_wndMenuBar;
  KitToolbarMenuButton* m_pParentBtn = nullptr;

  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC dc) override { return TRUE; }
  void PostNcDestroy() override;
  void OnDestroy() override;

 protected:
  FwWnd* owner_ = nullptr;
  HMENU menu_ = nullptr;
  BOOL owns_menu_ = FALSE;
  BOOL own_message_ = FALSE;
  int direction_ = kKitMenuDirectionDown;
  BOOL right_align_ = FALSE;
  RECT exclude_{0, 0, 0, 0};
  bool has_exclude_ = false;
  HWND target_ = nullptr;
  UINT* return_command_ = nullptr;
  RECT menu_rect_{0, 0, 0, 0};
  POINT at_{0, 0};
  int shadow_ = 0;
  BOOL scrolls_ = FALSE;
  // The screen under the shadow, captured before the popup appears.
  HBITMAP under_shadow_ = nullptr;
};

#endif  // PLATFORM_KIT_KIT_POPUP_MENU_H_
