// The kit's toolbar: a control bar of buttons laid out in a line, loaded
// from an RT_TOOLBAR resource or set from a list of command ids, updated at
// idle through the command routing, and sending WM_COMMAND to its frame
// when a button is clicked.
//
// Layout: each button takes the toolbar's button size (or what its
// OnCalculateSize answers), a separator kKitToolbarSeparatorWidth along
// the bar, a hidden button nothing; a bar with CBRS_GRIPPER starts with
// kKitToolbarGripperWidth of gripper.
#ifndef PLATFORM_KIT_KIT_TOOLBAR_H_
#define PLATFORM_KIT_KIT_TOOLBAR_H_

#include <memory>
#include <string>
#include <vector>

#include "platform/kit/kit_control_bar.h"
#include "platform/kit/kit_toolbar_button.h"
#include "platform/kit/kit_toolbar_images.h"

inline constexpr LONG kKitToolbarSeparatorWidth = 8;
inline constexpr LONG kKitToolbarGripperWidth = 6;
// The customise button at the end of a bar whose buttons overflow.
inline constexpr LONG kKitToolbarCustomizeWidth = 12;
// The tool id of the customise button's tip (no command has it).
inline constexpr UINT kKitCustomizeToolId = 0xFFFE;
// The kit's own control-style bit a toolbar may carry (kept, no effect).
inline constexpr DWORD kKitToolbarStyleKit = 0x2000;

class KitToolbar : public KitControlBar {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  KitToolbar();
  ~KitToolbar() override;

  // The sizes of every toolbar that does not lock its own, and of menu
  // images. Defaults: 23 x 23 buttons, 16 x 16 images.
  static void SetSizes(SIZE button, SIZE image);
  static void SetMenuSizes(SIZE button, SIZE image);
  static SIZE GetDefaultButtonSize();
  static SIZE GetDefaultImageSize();
  static SIZE GetMenuButtonSize();
  // Sizes of this toolbar alone; the toolbar then keeps its own images.
  void SetLockedSizes(SIZE button, SIZE image);
  BOOL IsLocked() const { return locked_; }
  SIZE GetButtonSize() const;
  SIZE GetImageSize() const;
  // The images the buttons draw from: the locked toolbar's own collection,
  // else the shared one of the image size (16, 24 or 32 px; null for
  // other sizes). Borrowed.
  KitToolbarImages* GetImages();

  using KitControlBar::CreateEx;
  // style carries the bar style bits (CBRS_*) with the window style
  // (0x50402800: a visible child on top with gripper and bottom border).
  virtual BOOL CreateEx(FwWnd* parent, DWORD control_style, DWORD style, const RECT& borders,
                        UINT id);
  DWORD GetControlStyle() const { return control_style_; }

  // The buttons of the RT_TOOLBAR resource id of module (null: the
  // program's resources). FALSE when there is none or it is malformed.
  virtual BOOL LoadToolBar(UINT id, HMODULE module = nullptr);
  // One button per id (0: separator), images in order from the image
  // offset.
  BOOL SetButtons(const UINT* ids, int count);
  void SetImageOffset(int offset) { image_offset_ = offset; }
  int GetImageOffset() const { return image_offset_; }

  // Inserts a clone (made through the button's run-time class) at index
  // (-1: the end); the index it landed at, or -1.
  virtual int InsertButton(const KitToolbarButton& button, int index = -1);
  int InsertSeparator(int index = -1);
  BOOL RemoveButton(int index);
  void RemoveAllButtons();
  // Replaces every button with command id by a clone of button; the count
  // replaced.
  int ReplaceButton(UINT id, const KitToolbarButton& button);
  int CommandToIndex(UINT id) const;
  // Borrowed; null for a bad index.
  KitToolbarButton* GetButton(int index) const;
  int GetCount() const { return static_cast<int>(buttons_.size()); }
  // The button under point (client coordinates), or -1.
  int HitTest(POINT point) const;
  // Lends the buttons to borrower: the same button objects become its
  // list (replacing what it had) and this bar's list is empty until
  // TakeBackButtons returns them, so nothing is copied and nothing is
  // destroyed with the borrower. The buttons' controls stay where they are.
  void LendButtonsTo(KitToolbar& borrower);
  // The lent buttons come back from borrower (whose list is emptied); a
  // bar that lent nothing to it keeps its list.
  void TakeBackButtons(KitToolbar& borrower);
  // The bar this one's buttons are lent from, or null.
  KitToolbar* GetButtonLender() const { return lender_; }

  // Places the buttons in the bar and repaints. With the customise button
  // enabled, buttons that do not fit the bar's length overflow: they get
  // an empty rectangle and the customise button takes the bar's end.
  virtual void AdjustLayout();

  // The customise button (no quick customisation): shown exactly while
  // buttons overflow; a click on it lists the overflow buttons, in order,
  // in a popup through the context-menu manager, and the choice runs as a
  // click of that button. text names the button.
  void EnableCustomizeButton(BOOL enable, const char16_t* text);
  BOOL IsCustomizeButtonEnabled() const { return customize_; }
  const std::u16string& GetCustomizeText() const { return customize_text_; }
  // Empty while no button overflows.
  const RECT& GetCustomizeButtonRect() const { return customize_rect_; }
  // Indexes of the overflow buttons (separators included), in order.
  const std::vector<int>& GetOverflowButtons() const { return overflow_; }
  // The popup of the customise button: its menu is built from the overflow
  // buttons, shown at screen point, and the chosen button clicked.
  virtual void ShowOverflowMenu(POINT screen);
  // The text a button shows in menus: its own text, else the tooltip part
  // of its command's string, else the whole string.
  std::u16string GetButtonMenuText(const KitToolbarButton& button) const;

  // The button under point as a tool whose text the frame words from the
  // string of the command id (the part after "\n"); bars with
  // CBRS_TOOLTIPS show it after the hover delay.
  INT_PTR OnToolHitTest(POINT point, TTTOOLINFOW* ti) const override;
  // The button under the packed screen point to accessibility clients: its
  // text (else its tooltip), ROLE_SYSTEM_PUSHBUTTON, "Press", UNAVAILABLE
  // when disabled, CHECKED when checked, FOCUSABLE, its screen rectangle.
  BOOL OnSetAccData(LONG child) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  SIZE CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
  void OnUpdateCmdUI(FwFrameWnd* target, BOOL disable_if_no_handler) override;

  void OnPaint() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnLButtonUp(UINT flags, POINT point) override;
  void OnMouseMove(UINT flags, POINT point) override;
  // Keyboard navigation while the bar has the focus: Left/Right (Up/Down
  // on a vertical bar) and Home/End move the highlight over the enabled
  // buttons, Enter or Space clicks the highlighted one, Esc gives the
  // focus back to the frame.
  void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
  void OnSetFocus(FwWnd* old) override;
  void OnKillFocus(FwWnd* next) override;
  // A right click asks the bar's frame for its toolbar menu: WM_CONTEXTMENU
  // with the bar's window goes to the docking frame (not while a button is
  // pressed). Programs override it.
  void OnContextMenu(FwWnd* wnd, POINT screen) override;
  // Notifications of the buttons' controls go to their NotifyCommand.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // Hidden-button state: the key of a toolbar's hidden buttons under the
  // workspace's section path ("Toolbars\ToolBarButtons\" + name), and
  // reading and writing it through the kit's registry: one 32-bit value
  // (0) per hidden button, named by names[i] for button i (empty names are
  // not stored). Load hides every button whose name is a value of the key.
  static std::u16string HiddenButtonsKey(const char16_t* toolbar_name);
  BOOL SaveHiddenButtons(const char16_t* toolbar_name, const std::vector<std::u16string>& names);
  BOOL LoadHiddenButtons(const char16_t* toolbar_name, const std::vector<std::u16string>& names);

 protected:
  // Sends button's command to the frame (after the program's callbacks
  // hear of it). Disabled buttons send nothing.
  virtual void SendButtonCommand(KitToolbarButton& button);
  SIZE ButtonCellSize(KitToolbarButton& button, BOOL horizontal);

  std::vector<std::unique_ptr<KitToolbarButton>> buttons_;
  int pressed_ = -1;
  int highlighted_ = -1;
  // pressed_ value of the customise button.
  static constexpr int kCustomizePressed = -2;
  // The next focusable button from index in direction step (+1/-1), or -1.
  int NextFocusable(int index, int step) const;
  void SetHighlighted(int index);

 private:
  DWORD control_style_ = 0;
  int image_offset_ = 0;
  bool locked_ = false;
  std::unique_ptr<KitToolbarImages> locked_images_;
  SIZE locked_button_{0, 0}, locked_image_{0, 0};
  bool customize_ = false;
  std::u16string customize_text_;
  RECT customize_rect_{0, 0, 0, 0};
  std::vector<int> overflow_;
  KitToolbar* lender_ = nullptr;    // borrowed: the bar the buttons are lent from
  KitToolbar* borrower_ = nullptr;  // borrowed: the bar they are lent to
};

#endif  // PLATFORM_KIT_KIT_TOOLBAR_H_
