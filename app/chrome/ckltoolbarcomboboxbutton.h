// The combo box a tool button becomes in combo mode: the kit's combo
// button over the program's owner-drawn combo box (CFMT_ComboBox), with a
// numeric range edit for the numeric kind, that tells the button object
// behind it when its text changes (Reader_GetToolbarButtonEvents).
#ifndef APP_CHROME_CKLTOOLBARCOMBOBOXBUTTON_H_
#define APP_CHROME_CKLTOOLBARCOMBOBOXBUTTON_H_

#include <cstdint>

#include "platform/kit/kit_toolbar_combo_box_button.h"

class CKLToolbarComboBoxButton : public KitToolbarComboBoxButton {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  UINT GetSchema() const override { return 1; }

  static constexpr float kDefaultMinimum = 0.0f;
  static constexpr float kDefaultMaximum = 10000.0f;
  // Added to the combo style of every combo box the button makes.
  static constexpr DWORD kOwnerDrawStyle = 0x210;  // CBS_OWNERDRAWFIXED | CBS_HASSTRINGS

  CKLToolbarComboBoxButton() = default;
  // numeric: the edit field takes digits only and keeps the number within
  // the button's range.
  // The style takes kOwnerDrawStyle at once, so it is the same before and
  // after the controls are made (a hidden bar makes them late).
  CKLToolbarComboBoxButton(UINT id, int image, DWORD style, int width, int32_t numeric = 0)
      : KitToolbarComboBoxButton(id, image, style | kOwnerDrawStyle, width), numeric_(numeric) {}

  // Kept with the button and, for a numeric button, its range (minimum,
  // maximum); the combo window, once made, is repainted.
  void SetValues(intptr_t first, intptr_t second);
  intptr_t GetFirstValue() const { return values_[0]; }
  intptr_t GetSecondValue() const { return values_[1]; }

  bool IsNumeric() const { return numeric_ != 0; }
  // Stores the limits and gives them to the edit field; only for a numeric
  // button.
  void SetNumericRange(float minimum, float maximum);
  float GetMinimum() const { return minimum_; }
  float GetMaximum() const { return maximum_; }
  // The selection when the list was last dropped down.
  int32_t GetLastSelection() const { return last_selection_; }

  void CopyFrom(const KitToolbarButton& other) override;
  // Remembers the selection when the list drops; a choice of an item
  // without text puts the remembered selection back; text changes, choices
  // and commits reach the button object's text-changed callback.
  BOOL NotifyCommand(int code) override;
  // A CFMT_ComboBox with the button's style plus kOwnerDrawStyle (kept in
  // the style too); null on failure.
  FwComboBox* CreateCombo(FwWnd* parent, const RECT& rect) override;
  // A numeric button's edit is a CReader_RangeEdit with ES_NUMBER and the
  // button's range; other buttons get the kit's edit. Null on failure.
  KitComboEdit* CreateEdit(FwWnd* parent, const RECT& rect, DWORD edit_style) override;

 private:
  intptr_t values_[2] = {0, 0};
  int32_t numeric_ = 0;
  float minimum_ = kDefaultMinimum;
  float maximum_ = kDefaultMaximum;
  int32_t last_selection_ = -1;
};

#endif  // APP_CHROME_CKLTOOLBARCOMBOBOXBUTTON_H_
