// The system control classes: "Static", "Button", "ScrollBar", "Edit",
// "ListBox", "ComboBox" and the combo box's "ComboLBox", drawn in the
// layer's plain look from system colours, with Win32's messages,
// notifications, styles, owner draw and WM_CTLCOLOR* protocol.
#ifndef PLATFORM_CONTROLS_CONTROLS_API_H_
#define PLATFORM_CONTROLS_CONTROLS_API_H_

#include "platform/system/win_types.h"

// EM_SETMARGINS.
inline constexpr WPARAM EC_LEFTMARGIN = 0x0001, EC_RIGHTMARGIN = 0x0002;
inline constexpr int EC_USEFONTINFO = 0xFFFF;

inline constexpr UINT LB_GETLISTBOXINFO = 0x01B2;
inline constexpr UINT CB_GETCOMBOBOXINFO = 0x0164;

struct COMBOBOXINFO {
  DWORD cbSize;
  RECT rcItem;    // the selection field or edit
  RECT rcButton;  // the drop-down button (empty for CBS_SIMPLE)
  DWORD stateButton;
  HWND hwndCombo;
  HWND hwndItem;  // the edit child, or the combo box itself for a drop-list
  HWND hwndList;
};
typedef COMBOBOXINFO* PCOMBOBOXINFO;

extern "C" {
BOOL GetComboBoxInfo(HWND combo, PCOMBOBOXINFO info);
}

namespace plat {

// Registers every class of the controls library as global classes, once
// per process; later calls do nothing. The program calls it at start-up.
// Never fails.
void RegisterSystemControls();

}  // namespace plat

#endif  // PLATFORM_CONTROLS_CONTROLS_API_H_
