// An editable combo box among the elements of a ribbon bar: the ribbon
// edit's field with a list of items that drops below it.
//
// The control is a "ComboBox" child of the host (CBS_DROPDOWN) whose own
// edit is the element's field, so the program may fill and select it
// through the CB_ messages of the window GetHwnd gives as well as through
// the element. Enter and Escape in the field behave as in KitRibbonEdit; a
// choice from the list shows the item's text in the field and sends the
// command too. Up and Down in the closed box move the selection without a
// command (Enter commits what they show).
#ifndef PLATFORM_KIT_KIT_RIBBON_COMBO_BOX_H_
#define PLATFORM_KIT_KIT_RIBBON_COMBO_BOX_H_

#include <memory>
#include <string>
#include <vector>

#include "platform/kit/kit_ribbon_edit.h"

class KitRibbonComboBox;

// The combo box control of a KitRibbonComboBox, which takes its
// notifications from the host.
class KitRibbonComboCtrl : public FwComboBox {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // element: borrowed, owns this control and outlives it.
  explicit KitRibbonComboCtrl(KitRibbonComboBox& element) : element_(element) {}
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  KitRibbonComboBox& element_;
};

class KitRibbonComboBox : public KitRibbonEdit {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // Height of the list when it drops.
  static constexpr LONG kListHeight = 200;

  KitRibbonComboBox() = default;
  explicit KitRibbonComboBox(UINT id, int width = kDefaultWidth);
  ~KitRibbonComboBox() override;

  // Copies the items (the control's when it has one) and the selection.
  void CopyFrom(const KitRibbonElement& other) override;

  // The index added at, or -1.
  int AddItem(const char16_t* text);
  int GetCount() const;
  // The item's text; empty for a bad index.
  std::u16string GetItem(int index) const;
  void RemoveAllItems();
  // Selects index (-1: none) and shows its text; FALSE for a bad index.
  BOOL SelectItem(int index);
  int GetCurSel() const;

  // The combo box window (the CB_ messages go there).
  HWND GetHwnd() const override;
  // A choice from the list: its text in the field, then the command.
  virtual void OnSelectItem(int index);
  // A field the user changed away from the selected item leaves no item
  // selected (the field keeps the typed text and caret), so a program
  // that selects the current item again after a command shows it again.
  void OnEditChange() override;
  // Puts back the selection as well as the text.
  void OnEscape() override;

  // Whether the list is open.
  BOOL IsDroppedDown() const;

 protected:
  BOOL CreateControl(FwWnd* host, const RECT& rect) override;
  void DestroyControl() override;
  void MoveControl(const RECT& rect, bool shown) override;

  std::unique_ptr<KitRibbonComboCtrl> combo_;
  // The items and selection while there is no control.
  std::vector<std::u16string> items_;
  int selected_ = -1;
  // The selection the user's change cleared, for Escape.
  int selection_before_edit_ = -1;
  bool clearing_ = false;
};

#endif  // PLATFORM_KIT_KIT_RIBBON_COMBO_BOX_H_
