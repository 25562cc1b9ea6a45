// The combo box a tool button becomes in combo mode: the kit's combo
// button with the pair of values its module gave, and the flag of the
// editable kind that asks for it.
#ifndef APP_CHROME_CKLTOOLBARCOMBOBOXBUTTON_H_
#define APP_CHROME_CKLTOOLBARCOMBOBOXBUTTON_H_

#include <cstdint>

#include "platform/kit/kit_toolbar_combo_box_button.h"

class CKLToolbarComboBoxButton : public KitToolbarComboBoxButton {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  CKLToolbarComboBoxButton() = default;
  CKLToolbarComboBoxButton(UINT id, int image, DWORD style, int width)
      : KitToolbarComboBoxButton(id, image, style, width) {}

  // Kept with the button; the combo window, once made, is repainted.
  void SetValues(intptr_t first, intptr_t second);
  intptr_t GetFirstValue() const { return values_[0]; }
  intptr_t GetSecondValue() const { return values_[1]; }
  void SetFlag(int32_t flag) { flag_ = flag; }
  int32_t GetFlag() const { return flag_; }

  void CopyFrom(const KitToolbarButton& other) override;

 private:
  intptr_t values_[2] = {0, 0};
  int32_t flag_ = 0;
};

#endif  // APP_CHROME_CKLTOOLBARCOMBOBOXBUTTON_H_
