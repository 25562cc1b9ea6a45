#include "app/chrome/ckltoolbarcomboboxbutton.h"

#include "platform/win/win_paint.h"

const FwRuntimeClass CKLToolbarComboBoxButton::kClass =
    FwRuntimeClassOf<CKLToolbarComboBoxButton, KitToolbarComboBoxButton>(
        "CKLToolbarComboBoxButton");

void CKLToolbarComboBoxButton::SetValues(intptr_t first, intptr_t second) {
  values_[0] = first;
  values_[1] = second;
  if (HWND combo = GetHwnd()) InvalidateRect(combo, nullptr, TRUE);
}

void CKLToolbarComboBoxButton::CopyFrom(const KitToolbarButton& other) {
  KitToolbarComboBoxButton::CopyFrom(other);
  const auto* button = FwDynamicDowncast<CKLToolbarComboBoxButton>(
      const_cast<FwObject*>(static_cast<const FwObject*>(&other)));
  if (!button || button == this) return;
  values_[0] = button->values_[0];
  values_[1] = button->values_[1];
  flag_ = button->flag_;
}
