// The owner-drawn combo box of every combo box on a toolbar: items on a
// flat near-white background, the selected one in the system highlight
// colours, and separator items (item data -1) drawn as a line.
#ifndef APP_CHROME_TOOLBARS_CFMT_COMBOBOX_H_
#define APP_CHROME_TOOLBARS_CFMT_COMBOBOX_H_

#include "platform/framework/fw_controls.h"

// The item data that makes an item a separator.
inline constexpr ULONG_PTR kFmtComboSeparator = static_cast<ULONG_PTR>(-1);
// The background of items that are not selected.
inline constexpr COLORREF kFmtComboItemBack = RGB(250, 250, 250);

class CFMT_ComboBox : public FwComboBox {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // Draws nothing while the box has no items.
  void DrawItem(DRAWITEMSTRUCT* item) override;
  // The system's item height stands.
  void MeasureItem(MEASUREITEMSTRUCT* item) override { (void)item; }
};

#endif  // APP_CHROME_TOOLBARS_CFMT_COMBOBOX_H_
