// The menu loop of the kit's popup menus and menu bar: one per thread at a
// time, a nested loop (MSGF_MENU) that takes keys and pointer input before
// any window, and presents its open menus to the layer's menu seam.
#ifndef PLATFORM_KIT_INTERNAL_KIT_MENU_LOOP_H_
#define PLATFORM_KIT_INTERNAL_KIT_MENU_LOOP_H_

#include <vector>

#include "platform/win/win_menu.h"

class KitMenuBar;
class KitPopupMenu;
class KitToolbarMenuButton;

class KitMenuLoop : public plat::MenuPresenter {
 public:
  explicit KitMenuLoop(HWND owner);
  ~KitMenuLoop() override;
  KitMenuLoop(const KitMenuLoop&) = delete;
  KitMenuLoop& operator=(const KitMenuLoop&) = delete;

  // The loop running on the calling thread, or null. Borrowed.
  static KitMenuLoop* Current();

  // Runs until the menus close (a choice, Esc past the last popup, a click
  // outside, WM_CANCELMODE). Closes every popup, then delivers the choice.
  void Run();
  // The menu bar whose buttons the loop moves between (keyboard mode and
  // pointer tracking over the bar). Borrowed; may be null.
  void SetMenuBar(KitMenuBar* bar) { bar_ = bar; }
  KitMenuBar* GetMenuBar() const { return bar_; }
  // The loop this one runs inside, or null. Borrowed.
  KitMenuLoop* Outer() const { return outer_; }
  // A popup joins the loop as the innermost level; levels that are not its
  // ancestors close first.
  void AddPopup(KitPopupMenu* popup);
  // A popup's window is going away.
  void RemovePopup(KitPopupMenu* popup);
  int Depth() const { return static_cast<int>(levels_.size()); }
  KitPopupMenu* Level(int i) const { return levels_[static_cast<size_t>(i)]; }
  // Opens the menu of the bar's button index (highlighting its first entry
  // when select_first).
  void OpenBarButton(int index, bool select_first) { BarOpen(index, select_first); }
  // Ends the loop; nothing is chosen.
  void Cancel() { End(); }
  bool Ended() const { return ended_; }

  // plat::MenuPresenter. With a menu bar, level 0 is the bar.
  std::vector<plat::PresentedMenu> OpenMenus() override;
  bool OpenSubMenu(int level, int index) override;
  bool Choose(int level, int index) override;
  void CancelOne() override;

 private:
  bool Filter(MSG* msg);
  void HandleKey(UINT vk);
  void HandleChar(char16_t ch);
  void HandleMouse(UINT message, POINT screen);
  // The popup level and entry under a screen point; entry -1 on the frame
  // or a scroll button.
  bool HitPopup(POINT screen, int* level, int* entry) const;
  int HitBar(POINT screen) const;
  void Highlight(int level, int entry, bool by_mouse);
  void MoveHighlight(int level, int direction);
  bool OpenEntry(int level, bool select_first);
  bool ChooseEntry(int level, int entry);
  void CloseLevelsAfter(int keep);
  void BarMove(int direction);
  void BarOpen(int index, bool select_first);
  bool ChooseBarCommand(int index);
  void End();
  int BarOffset() const { return bar_ ? 1 : 0; }

  HWND owner_;
  HWND loop_window_ = nullptr;
  KitMenuBar* bar_ = nullptr;
  std::vector<KitPopupMenu*> levels_;
  bool ended_ = false;
  bool chosen_ = false;
  UINT command_ = 0;
  HWND target_ = nullptr;
  UINT* return_command_ = nullptr;
  bool own_message_ = false;
  // The pointer's first position: a release there (the press that opened
  // the menu) chooses nothing.
  POINT start_{0, 0};
  bool moved_ = false;
  int hover_level_ = -1;
  int hover_entry_ = -1;
  KitMenuLoop* outer_ = nullptr;
};

#endif  // PLATFORM_KIT_INTERNAL_KIT_MENU_LOOP_H_
