// The drop-down button a tool button becomes when a module gives it a
// drop-down: a kit menu button whose arrow asks the toolbar's owner what to
// show, through the small interface below.
#ifndef APP_CHROME_CPDF_TOOLBARMENUBUTTON_H_
#define APP_CHROME_CPDF_TOOLBARMENUBUTTON_H_

#include <cstdint>

#include "app/chrome/ireader_toolbardropdown.h"
#include "platform/kit/kit_toolbar_menu_button.h"

class CPDF_ToolBarMenuButton : public KitToolbarMenuButton {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // Popup modes: the whole face drops down, or the face sends the command
  // and only the arrow drops down.
  static constexpr int32_t kWholeButton = 0;
  static constexpr int32_t kSplitArrow = 1;

  CPDF_ToolBarMenuButton() = default;
  CPDF_ToolBarMenuButton(UINT id, int image, int32_t mode);

  int32_t GetMode() const { return mode_; }
  // Borrowed; the toolbar's handler, which outlives its buttons.
  void SetDropDown(IReader_ToolbarDropDown* drop_down) { drop_down_ = drop_down; }
  IReader_ToolbarDropDown* GetDropDown() const { return drop_down_; }
  // The id the drop-down is told (the owner's id of the button, which may
  // differ from the command); the command id until set.
  void SetButtonId(int32_t id) { button_id_ = id; }
  int32_t GetButtonId() const { return button_id_ ? button_id_ : static_cast<int32_t>(m_nID); }

  void CopyFrom(const KitToolbarButton& other) override;
  // A press on the part that drops down: a button with a menu of its own
  // opens it; otherwise the drop-down is asked with the button's screen
  // rectangle. Either way no command is sent.
  BOOL OnClick(FwWnd* window, BOOL delayed) override;

 private:
  int32_t mode_ = kWholeButton;
  IReader_ToolbarDropDown* drop_down_ = nullptr;
  int32_t button_id_ = 0;
};

#endif  // APP_CHROME_CPDF_TOOLBARMENUBUTTON_H_
