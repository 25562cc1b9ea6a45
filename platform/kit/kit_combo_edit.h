// The edit field of the kit's toolbar combo and edit boxes. It reports to
// the toolbar that holds its button, as WM_COMMAND with the button's id and
// the button's control as lParam: CBN_EDITCHANGE when the text changed
// (typing, pasting, deleting) and code 0 when the user commits it with
// Enter. Esc puts back the button's text.
#ifndef PLATFORM_KIT_KIT_COMBO_EDIT_H_
#define PLATFORM_KIT_KIT_COMBO_EDIT_H_

#include <string>

#include "platform/framework/fw_controls.h"

class KitToolbarButton;

class KitComboEdit : public FwEdit {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // button: borrowed, outlives the edit (the button owns it).
  explicit KitComboEdit(KitToolbarButton& button) : button_(button) {}

  // Sets the text without reporting a change.
  void SetTextQuietly(const char16_t* text);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
  void OnChar(UINT ch, UINT repeat, UINT flags) override;

  // The edit's text changed (the kit's change notice of the control):
  // repaints when the repaint flag is set, then reports CBN_EDITCHANGE.
  virtual void OnEditChange();
  // Repaint the whole edit at once after each change (off by default).
  void SetRepaintOnChange(BOOL repaint) { repaint_on_change_ = repaint; }
  BOOL IsRepaintOnChange() const { return repaint_on_change_; }

 protected:
  // Sends code to the toolbar as above.
  void Report(UINT code);
  KitToolbarButton& button_;
  BOOL repaint_on_change_ = FALSE;

 private:
  std::u16string last_text_;
  bool quiet_ = false;
};

#endif  // PLATFORM_KIT_KIT_COMBO_EDIT_H_
