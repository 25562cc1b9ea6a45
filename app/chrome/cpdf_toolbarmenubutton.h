// The drop-down button a tool button becomes when a module gives it a
// drop-down: a kit menu button that opens no kit menu. Its drop-down asks
// the button object behind it (Reader_GetToolbarButtonEvents), so that a
// module can show whatever it likes under the button.
#ifndef APP_CHROME_CPDF_TOOLBARMENUBUTTON_H_
#define APP_CHROME_CPDF_TOOLBARMENUBUTTON_H_

#include <cstdint>
#include <memory>

#include "platform/kit/kit_toolbar_menu_button.h"

class CPDF_ToolBarMenuButton : public KitToolbarMenuButton {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  UINT GetSchema() const override { return 0x80000001; }

  // Split values: the whole face drops down, or the face sends the command
  // and only the arrow drops down (any non-zero value).
  static constexpr int32_t kWholeButton = 0;
  static constexpr int32_t kSplitArrow = 1;

  CPDF_ToolBarMenuButton();
  // No kit menu is attached; text may be null.
  CPDF_ToolBarMenuButton(UINT id, int image, int32_t split, const char16_t* text = nullptr);
  ~CPDF_ToolBarMenuButton() override;

  int32_t GetSplit() const { return split_; }
  bool IsSplit() const { return split_ != 0; }
  // True while a click on the button is being handled.
  bool IsBusy() const { return busy_ != 0; }

  void CopyFrom(const KitToolbarButton& other) override;
  // A click while busy is ignored. A split button's face sends the command
  // (FALSE) and its arrow drops down; a non-split button drops down
  // wherever it is clicked.
  BOOL OnClick(FwWnd* window, BOOL delayed) override;
  // The last click was on the menu part.
  BOOL OnClickUp() const { return m_bClickedOnMenu; }
  // Kit behaviour, then the arrow always shows.
  void OnChangeParentWnd(FwWnd* parent) override;
  BOOL IsDroppedDown() const override { return busy_ != 0; }
  // No kit menu: the button object's drop-down (see
  // IReader_ToolbarButtonEvents::OnToolbarDropDown for the answer).
  BOOL OpenPopupMenu(FwWnd* window = nullptr) override;

 protected:
  BOOL ShowsSplitLine() const override;

 private:
  int32_t busy_ = 0;
  int32_t split_ = kWholeButton;
  // Cleared when the button goes, so a click whose drop-down removed the
  // button does not write to it afterwards.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

#endif  // APP_CHROME_CPDF_TOOLBARMENUBUTTON_H_
