// The main frame's notification-area icon: minimising to it, the icon's
// clicks and menu, and the tray commands.
#include <algorithm>

#include "app/core/config/creader_preferences.h"
#include "app/core/config/reader_language.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_managers.h"
#include "platform/kit/kit_workspace.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_module.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"
#include "shell/desktop/reader_utilities.h"
#include "shell/frame/cmainframe.h"

namespace cmainframe_tray {

inline constexpr UINT kTrayMenuId = 858;
inline constexpr KL_UINT16 kChineseSimplified = 49007;

NOTIFYICONDATAW IconData(HWND window) {
  NOTIFYICONDATAW data{};
  data.cbSize = NOTIFYICONDATAW_V1_SIZE;
  data.hWnd = window;
  data.uID = kReaderTrayIconId;
  data.uFlags = NIF_TIP | NIF_ICON | NIF_MESSAGE;
  data.uCallbackMessage = kReaderTrayMessage;
  data.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(128));
  CKL_WideString tip;
  Reader_GetProductName(tip);
  const int length = std::min(tip.GetLength(), 63);
  for (int i = 0; i < length; ++i) data.szTip[i] = tip[i];
  return data;
}

// The width of text in the menu font, in pixels.
int MenuTextWidth(HWND window, const char16_t* text) {
  HDC dc = GetDC(window);
  if (!dc) return 0;
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  HFONT font = CreateFontIndirectW(&metrics.lfMenuFont);
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  SIZE size{};
  int length = 0;
  while (text[length]) ++length;
  GetTextExtentPoint32W(dc, text, length, &size);
  if (font) {
    SelectObject(dc, old);
    DeleteObject(font);
  }
  ReleaseDC(window, dc);
  return size.cx;
}

}  // namespace cmainframe_tray

bool CMainFrame::AddTrayIcon() {
  if (tray_icon_added_) return true;
  NOTIFYICONDATAW data = cmainframe_tray::IconData(m_hWnd);
  if (!Shell_NotifyIconW(NIM_ADD, &data)) return false;
  tray_icon_added_ = 1;
  if (window_shown_) {
    ::ShowWindow(m_hWnd, SW_HIDE);
    window_shown_ = 0;
  } else {
    ::ShowWindow(m_hWnd, SW_SHOW);
    window_shown_ = 1;
  }
  RecalcLayout();
  return true;
}

void CMainFrame::RemoveTrayIcon() {
  if (!tray_icon_added_) return;
  if (!window_shown_) {
    ::ShowWindow(m_hWnd, restore_on_show_ ? SW_RESTORE : SW_SHOW);
    restore_on_show_ = 0;
    window_shown_ = 1;
  }
  NOTIFYICONDATAW data = cmainframe_tray::IconData(m_hWnd);
  Shell_NotifyIconW(NIM_DELETE, &data);
  tray_icon_added_ = 0;
}

void CMainFrame::MinimizeToTray() {
  OnMinimizeToTray();
  if (!window_shown_) restore_on_show_ = 1;
}

void CMainFrame::UpdateFramesForTray(int hidden) { SetTrayHiddenState(hidden); }

void CMainFrame::OnMinimizeToTray() {
  if (tray_icon_added_) {
    ::ShowWindow(m_hWnd, SW_HIDE);
    window_shown_ = 0;
  } else if (!AddTrayIcon()) {
    return;
  }
  UpdateFramesForTray(window_shown_ ? 0 : 1);
}

void CMainFrame::OnUpdateMinimizeToTray(FwCmdUI* state) { state->SetCheck(0); }

void CMainFrame::OnTrayShow() { OnTrayNotify(WM_LBUTTONDOWN); }

void CMainFrame::OnUpdateTrayShow(FwCmdUI* state) { state->Enable(!window_shown_); }

void CMainFrame::OnNormalMinimize() {
  if (!window_shown_) {
    ::ShowWindow(m_hWnd, restore_on_show_ ? SW_RESTORE : SW_SHOW);
    restore_on_show_ = 0;
    window_shown_ = 1;
    UpdateFramesForTray(0);
  }
  ::ShowWindow(m_hWnd, SW_SHOW);
  ::SetFocus(m_hWnd);
  RecalcLayout();
  RemoveTrayIcon();
  Reader_GetPreferences().nMinMode = 0;
}

void CMainFrame::OnUpdateNormalMinimize(FwCmdUI* state) { state->Enable(tray_icon_added_); }

void CMainFrame::OnTrayExit() { PostMessageW(m_hWnd, WM_CLOSE, 0, 0); }

void CMainFrame::OnTrayNotify(LPARAM mouse_message) {
  if (mouse_message == WM_RBUTTONDOWN) {
    ShowTrayMenu();
    return;
  }
  if (mouse_message != WM_LBUTTONDOWN) return;
  SetForegroundWindow(m_hWnd);
  if (window_shown_) {
    ::ShowWindow(m_hWnd, SW_HIDE);
    window_shown_ = 0;
  } else {
    ::ShowWindow(m_hWnd, restore_on_show_ ? SW_RESTORE : SW_SHOW);
    restore_on_show_ = 0;
    window_shown_ = 1;
  }
  UpdateFramesForTray(window_shown_ ? 0 : 1);
  ::SetFocus(m_hWnd);
  if (window_shown_) RecalcLayout();
  if (Reader_GetPreferences().nMinMode == 0 && tray_icon_added_) RemoveTrayIcon();
}

void CMainFrame::ShowTrayMenu() {
  using namespace cmainframe_tray;
  HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kTrayMenuId));
  if (!menu) return;
  Reader_TranslateMenu(GetModuleHandleW(nullptr), menu, MAKEINTRESOURCEW(kTrayMenuId));
  if (HMENU popup = GetSubMenu(menu, 0)) {
    char16_t first[256] = {};
    GetMenuStringW(popup, 0, first, 256, MF_BYPOSITION);
    int offset = MenuTextWidth(m_hWnd, first);
    if (Reader_UILanguageId() == kChineseSimplified) offset /= 2;
    POINT cursor{};
    GetCursorPos(&cursor);
    KitContextMenuManager fallback;
    KitWorkspace* workspace = KitWorkspace::GetInstance();
    KitContextMenuManager* manager = workspace && workspace->GetContextMenuManager()
                                         ? workspace->GetContextMenuManager()
                                         : &fallback;
    manager->ShowPopupMenu(popup, cursor.x - offset, cursor.y, m_hWnd);
  }
  DestroyMenu(menu);
}
