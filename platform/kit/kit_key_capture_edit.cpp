#include "platform/kit/kit_key_capture_edit.h"

#include "platform/kit/kit_managers.h"
#include "platform/win/win_input.h"

const FwRuntimeClass KitKeyCaptureEdit::kClass =
    FwRuntimeClassOf<KitKeyCaptureEdit, FwEdit>("KitKeyCaptureEdit");

void KitKeyCaptureEdit::SetAccel(const ACCEL& accel) {
  accel_ = accel;
  if (m_hWnd) SetWindowText(KitKeyboardManager::FormatShortcut(accel_).c_str());
}

void KitKeyCaptureEdit::OnCaptureKey(UINT vk) {
  switch (vk) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
      return;
    default:
      break;
  }
  BYTE flags = FVIRTKEY;
  if (GetKeyState(VK_CONTROL) < 0) flags |= FCONTROL;
  if (GetKeyState(VK_SHIFT) < 0) flags |= FSHIFT;
  if (GetKeyState(VK_MENU) < 0) flags |= FALT;
  ACCEL next{flags, static_cast<WORD>(vk), accel_.cmd};
  // Keys without a name are not shortcuts the program can show.
  if (KitKeyboardManager::FormatShortcut(next).empty()) return;
  SetAccel(next);
}

BOOL KitKeyCaptureEdit::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_GETDLGCODE:
      *result = DLGC_WANTALLKEYS;
      return TRUE;
    case WM_SYSCHAR:
      *result = 0;
      return TRUE;
    case WM_SYSKEYUP:
      // Alt or F10 released here is part of the combination being
      // captured: it must not open the window's menu.
      if (wParam == VK_MENU || wParam == VK_F10) {
        *result = 0;
        return TRUE;
      }
      return FwEdit::OnMessage(message, wParam, lParam, result);
    default:
      return FwEdit::OnMessage(message, wParam, lParam, result);
  }
}
