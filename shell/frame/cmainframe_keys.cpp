// The main frame's status and tooltip texts of commands, and the keys it
// turns into commands itself instead of letting the window system
// translate accelerators.
#include "shell/frame/cmainframe.h"

#include <algorithm>

#include "app/core/config/creader_acceltable.h"
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/kit/kit_popup_menu.h"
#include "platform/kit/kit_scroll_bar.h"
#include "platform/kit/kit_tabbed_toolbar.h"
#include "platform/win/win_input.h"
#include "platform/win/win_window.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/document/cpdfview.h"

namespace cmainframe_keys {

constexpr UINT kCopyCommand = 57634;
constexpr UINT kCutCommand = 57635;
constexpr UINT kPasteCommand = 57637;
constexpr UINT kSelectAllCommand = 57642;
// Keys of the main keyboard that fall back to the numeric pad's.
constexpr UINT kMinusKey = 189;
constexpr UINT kPlusKey = 187;

bool IsDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// The editing keys a focused edit control handles itself (undo, redo and
// the clipboard), whatever command the frame has on them.
bool IsEditControlKey(HWND focus, UINT key, bool ctrl, bool alt) {
  if (!focus || !ctrl || alt) return false;
  if (key != 'Z' && key != 'Y' && key != 'A' && key != 'C' && key != 'X' && key != 'V')
    return false;
  return (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0;
}

// The text of a command that has no string: its button's tooltip, else the
// label a module gave a button of that command.
CKL_WideString ButtonText(CReader_UIManager* ui, UINT id) {
  CReader_ToolButton* button = ui ? ui->FindButtonByCommand(static_cast<int32_t>(id)) : nullptr;
  if (!button) return {};
  CKL_WideString text = button->GetTooltip();
  if (text.IsEmpty()) text = button->GetLabel();
  return text;
}

CReader_UIManager* UIManager(CReader_App* app) { return app ? app->GetUIManager() : nullptr; }

// The tooltip texts live here until the next request: the tooltip control
// reads them after the notification returns.
char16_t g_tip_text[kTooltipTextSize];

}  // namespace cmainframe_keys

void CMainFrame::GetMessageString(UINT id, CKL_WideString& text) const {
  text.Empty();
  if (app_) {
    if (CReader_App::MessageStringProc hook = app_->GetMessageStringHook()) {
      CKL_WideString answer;
      hook(m_hWnd, &answer);
      if (!answer.IsEmpty()) text = answer;
    }
  }
  if (text.IsEmpty()) Reader_LoadString(text, id);
  if (text.IsEmpty()) {
    CReader_UIManager* ui = cmainframe_keys::UIManager(app_);
    text = cmainframe_keys::ButtonText(ui, id);
    if (text.IsEmpty() && ui) {
      if (CReader_Toolbar* toolbar = ui->FindToolbarById(static_cast<int32_t>(id))) {
        Reader_LoadString(text, kShowOrHideString);
        text += u" ";
        text += toolbar->GetTitle();
      }
    }
  }
  const int line_break = text.Find(u'\n');
  if (line_break >= 0) text = text.Left(line_break);
}

CKL_WideString CMainFrame::GetTooltipText(UINT id) const {
  CKL_WideString full;
  Reader_LoadString(full, id);
  if (full.IsEmpty()) return cmainframe_keys::ButtonText(cmainframe_keys::UIManager(app_), id);
  const int line_break = full.Find(u'\n');
  return line_break >= 0 ? full.Mid(line_break + 1) : CKL_WideString();
}

INT_PTR CMainFrame::OnToolHitTest(POINT point, TTTOOLINFOW* ti) const {
  const INT_PTR hit = KitMDIFrameWnd::OnToolHitTest(point, ti);
  if (hit != -1 && ti) ti->lpszText = LPSTR_TEXTCALLBACKW;
  return hit;
}

BOOL CMainFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
  if (!info || info->hdr.code != TTN_NEEDTEXTW)
    return KitMDIFrameWnd::OnNotify(wParam, lParam, result);
  UINT_PTR id = info->hdr.idFrom;
  if (info->uFlags & TTF_IDISHWND)
    id = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(id)));
  if (id > 0xFFFF) return KitMDIFrameWnd::OnNotify(wParam, lParam, result);
  const CKL_WideString text = GetTooltipText(static_cast<UINT>(id));
  const int length = std::min(text.GetLength(), kTooltipTextSize - 1);
  std::copy_n(static_cast<const char16_t*>(text), length, cmainframe_keys::g_tip_text);
  cmainframe_keys::g_tip_text[length] = 0;
  info->lpszText = cmainframe_keys::g_tip_text;
  info->hinst = nullptr;
  if (HWND tip = info->hdr.hwndFrom) {
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, kTooltipMaxWidth);
    ::SetWindowPos(tip, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  if (result) *result = 0;
  return TRUE;
}

BOOL CMainFrame::TranslateKey(const MSG* msg, UINT key) {
  using cmainframe_keys::IsDown;
  const bool ctrl = IsDown(VK_CONTROL);
  const bool shift = IsDown(VK_SHIFT);
  const bool alt = IsDown(VK_MENU);
  uint8_t flags = kAccelVirtualKey;
  if (ctrl) flags |= kAccelControl;
  if (shift) flags |= kAccelShift;
  if (alt) flags |= kAccelAlt;
  if (!accel_manager_) return FALSE;
  CReader_AccelTable& table = accel_manager_->Current();
  uint16_t command = table.FindCommand(CReader_AccelEntry{flags, static_cast<uint16_t>(key)});
  if (!command && (ctrl || shift)) {
    if (key == cmainframe_keys::kMinusKey)
      command = table.FindCommand(CReader_AccelEntry{flags, VK_SUBTRACT});
    else if (key == cmainframe_keys::kPlusKey)
      command = table.FindCommand(CReader_AccelEntry{flags, VK_ADD});
  }
  if (!command) return FALSE;
  if (cmainframe_keys::IsEditControlKey(::GetFocus(), key, ctrl, alt)) return FALSE;
  if (command == cmainframe_keys::kCopyCommand || command == cmainframe_keys::kCutCommand ||
      command == cmainframe_keys::kPasteCommand || command == cmainframe_keys::kSelectAllCommand) {
    // An edit field keeps its own clipboard keys.
    auto* view = FwDynamicDowncast<CPDFView>(Reader_GetActiveView());
    const bool for_view = view && msg->hwnd &&
                          (msg->hwnd == view->m_hWnd || msg->hwnd == view->GetPageWindowHandle());
    if (!for_view) return FALSE;
  }
  if (accel_manager_->IsNavigationCommand(command)) return FALSE;
  const bool function_key = key >= VK_F1 && key <= VK_F24;
  if (!ctrl && !alt && !function_key) return FALSE;
  // A command its update handler greys takes the key and does nothing.
  if (FwIsCommandEnabled(this, command)) PostMessageW(m_hWnd, WM_COMMAND, command, 0);
  return TRUE;
}

bool CMainFrame::HasAddedShortcut(uint32_t command) {
  return std::find(added_shortcut_commands_.begin(), added_shortcut_commands_.end(), command) !=
         added_shortcut_commands_.end();
}

void CMainFrame::AddShortcut(const ACCEL& shortcut) {
  if (!accel_manager_ || !shortcut.cmd || !shortcut.key || HasAddedShortcut(shortcut.cmd)) return;
  added_shortcut_commands_.push_back(shortcut.cmd);
  const CReader_AccelEntry entry{
      static_cast<uint8_t>(kAccelVirtualKey |
                           (shortcut.fVirt & (kAccelShift | kAccelControl | kAccelAlt))),
      shortcut.key};
  if (!accel_manager_->Defaults().Lookup(shortcut.cmd))
    accel_manager_->Defaults().Add(entry, shortcut.cmd);
  // Before the stored changes are read (modules add their items first) the
  // current table is merged later; after, a command the user changed keeps
  // the user's key.
  if (!accel_manager_->Current().Lookup(shortcut.cmd) &&
      !accel_manager_->UserChanges().Lookup(shortcut.cmd))
    accel_manager_->Current().Add(entry, shortcut.cmd);
}

bool CMainFrame::IsInputHookBusy() const {
  CReader_App::InputHook* hook = app_ ? app_->GetInputHook() : nullptr;
  return hook && hook->IsBusy();
}

HWND CMainFrame::GetActivePageWindowHandle() const {
  auto* view = FwDynamicDowncast<CPDFView>(Reader_GetActiveView());
  return view ? view->GetPageWindowHandle() : nullptr;
}

BOOL CMainFrame::PreTranslateMessage(MSG* msg) {
  switch (msg->message) {
    case WM_MOUSEMOVE:
      TrackStatusPopupPointer(msg->pt.x, msg->pt.y);
      break;
    case WM_MOUSEWHEEL:
      if (::GetForegroundWindow() == m_hWnd) {
        const POINT screen{static_cast<short>(LOWORD(msg->lParam)),
                           static_cast<short>(HIWORD(msg->lParam))};
        HWND target = ::WindowFromPoint(screen);
        if (target && !FwDynamicDowncast<KitScrollBar>(FwWnd::FromHandlePermanent(target))) {
          SendMessageW(target, WM_MOUSEWHEEL, msg->wParam, msg->lParam);
          return TRUE;
        }
      }
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      if (KitPopupMenu::GetActiveMenu()) break;
      const HWND page = GetActivePageWindowHandle();
      const bool page_captured = page && ::GetCapture() == page;
      if (!IsInputHookBusy() && !page_captured && TranslateKey(msg, static_cast<UINT>(msg->wParam)))
        return TRUE;
      if (msg->wParam == VK_ESCAPE) {
        if (KitMDIFrameWnd::IsFullScreen()) {
          LeaveFullScreenThroughView();
          return TRUE;
        }
        if (IsReadMode()) {
          ExitReadMode();
          return TRUE;
        }
      }
      break;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (msg->wParam == VK_MENU && tabbed_mode_ && tabbed_toolbar_.m_hWnd) {
        // Alt alone switches the tabbed toolbar's keyboard mode.
        if (tabbed_toolbar_.AreKeyTipsShown()) {
          tabbed_toolbar_.ShowKeyTips(FALSE);
        } else {
          ::SetActiveWindow(tabbed_toolbar_.m_hWnd);
          tabbed_toolbar_.ShowKeyTips(TRUE);
        }
        return TRUE;
      }
      break;
    default:
      break;
  }
  if (KitMDIFrameWnd::PreTranslateMessage(msg)) return TRUE;
  switch (msg->message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      return IsInputHookBusy() && msg->hwnd != GetActivePageWindowHandle();
    default:
      return FALSE;
  }
}
