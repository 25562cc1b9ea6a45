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
#include <vector>

#include "platform/kit/kit_control_bar.h"
#include "platform/kit/kit_toolbar_button.h"
#include "platform/kit/kit_toolbar_images.h"

inline constexpr LONG kKitToolbarSeparatorWidth = 8;
inline constexpr LONG kKitToolbarGripperWidth = 6;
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

  // Places the buttons in the bar and repaints.
  virtual void AdjustLayout();

  // The button under point as a tool whose text the frame words from the
  // string of the command id (the part after "\n"); bars with
  // CBRS_TOOLTIPS show it after the hover delay.
  INT_PTR OnToolHitTest(POINT point, TTTOOLINFOW* ti) const override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  SIZE CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
  void OnUpdateCmdUI(FwFrameWnd* target, BOOL disable_if_no_handler) override;

  void OnPaint() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnLButtonUp(UINT flags, POINT point) override;
  void OnMouseMove(UINT flags, POINT point) override;

 protected:
  // Sends button's command to the frame (after the program's callbacks
  // hear of it). Disabled buttons send nothing.
  virtual void SendButtonCommand(KitToolbarButton& button);
  SIZE ButtonCellSize(KitToolbarButton& button, BOOL horizontal);

  std::vector<std::unique_ptr<KitToolbarButton>> buttons_;
  int pressed_ = -1;
  int highlighted_ = -1;

 private:
  DWORD control_style_ = 0;
  int image_offset_ = 0;
  bool locked_ = false;
  std::unique_ptr<KitToolbarImages> locked_images_;
  SIZE locked_button_{0, 0}, locked_image_{0, 0};
};

#endif  // PLATFORM_KIT_KIT_TOOLBAR_H_
