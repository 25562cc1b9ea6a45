// The main frame's private messages (0x415 to 0x42C) and the system
// messages it answers itself: activation, the caption strip, device removal
// and the end of the session.
#include <memory>

#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_navpanel.h"
#include "app/objects/tools/creader_tool.h"
#include "platform/framework/fw_ole_server.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_file.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_message.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/document/cpdfchildframe.h"
#include "shell/document/cpdfdoc.h"
#include "shell/document/cpdfview.h"
#include "shell/frame/cmainframe.h"

namespace cmainframe_messages {

// The window that takes the focus back when the frame is activated again:
// the one that had it, unless it lies in a tab that is no longer the
// active one (a second start's file or a tab switch came while another
// program was in front). Keys would then go to a tab the user cannot see,
// so the tab on screen takes the focus instead.
HWND FocusToRestore(CMainFrame& frame, HWND last) {
  const HWND client = frame.m_hWndMDIClient;
  HWND tab = last;
  while (tab && ::GetParent(tab) != client) tab = ::GetParent(tab);
  FwMDIChildWnd* active = frame.MDIGetActive();
  if (!tab || !client || (active && active->m_hWnd == tab)) return last;
  return active ? active->m_hWnd : frame.m_hWnd;
}

// Cover requests and the sign-in carry pointers or reach the account:
// a post within the process may only name the bookmark panel (wParam 0).
LRESULT FilterPostedMessages(int code, WPARAM wParam, LPARAM lParam) {
  auto* msg = reinterpret_cast<MSG*>(lParam);
  if (code == HC_ACTION && msg && msg->message == kReaderCoverMessage && msg->wParam != 0 &&
      FwDynamicDowncast<CMainFrame>(FwWnd::FromHandlePermanent(msg->hwnd)))
    msg->message = WM_NULL;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void ResumeActiveAutoScroll() {
  if (auto* view = FwDynamicDowncast<CPDFView>(Reader_GetActiveView())) view->ResumeAutoScroll();
}

}  // namespace cmainframe_messages

bool CMainFrame::OnFrameMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  using namespace cmainframe_messages;
  switch (message) {
    case WM_CREATE:
      if (!post_filter_hook_)
        post_filter_hook_ =
            SetWindowsHookExW(WH_GETMESSAGE, &FilterPostedMessages, nullptr, GetCurrentThreadId());
      return false;
    case WM_NCDESTROY:
      if (tray_icon_added_) {
        NOTIFYICONDATAW data{};
        data.cbSize = NOTIFYICONDATAW_V1_SIZE;
        data.hWnd = m_hWnd;
        data.uID = kReaderTrayIconId;
        Shell_NotifyIconW(NIM_DELETE, &data);
        tray_icon_added_ = 0;
      }
      if (post_filter_hook_) UnhookWindowsHookEx(post_filter_hook_);
      post_filter_hook_ = nullptr;
      return false;
    case kReaderDefaultReaderCheckMessage:
      *result = OnCheckDefaultReader(wParam, lParam);
      return true;
    case kReaderRelayoutMessage:
      DelayRecalcLayout(TRUE);
      *result = 0;
      return true;
    case kReaderTrayMessage:
      OnTrayNotify(lParam);
      *result = 0;
      return true;
    case kReaderPortableDriveMessage:
      CheckPortableDrive();
      *result = 0;
      return true;
    case kReaderSignInMessage:
      OnSignInMessage(wParam);
      *result = 0;
      return true;
    case kReaderCoverMessage:
      OnCoverMessage(wParam, lParam);
      *result = 0;
      return true;
    case kReadingProgressMessage:
      // A closing PDF tab's path and progress, for the bookstore plug-in's
      // main view; the two strings live only during this send.
      if (HWND view = GetStoreViewWindow())
        *result = ::SendMessageW(view, kReadingProgressMessage, wParam, lParam);
      else
        *result = 0;
      return true;
    case WM_NCACTIVATE:
    case WM_ERASEBKGND:
    case WM_QUERYENDSESSION:
      *result = TRUE;
      return true;
    case WM_NCLBUTTONDOWN: {
      RECT window{};
      ::GetWindowRect(m_hWnd, &window);
      const int strip = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CXFRAME);
      const int y = static_cast<short>(HIWORD(lParam));
      if (y >= window.top && y < window.top + strip) ResumeActiveAutoScroll();
      return false;
    }
    case WM_ACTIVATEAPP:
      *result = KitMDIFrameWnd::WindowProc(message, wParam, lParam);
      if (!embedded_ && app_) app_->FireActivateApp(wParam ? 1 : 0);
      return true;
    case WM_ACTIVATE: {
      *result = KitMDIFrameWnd::WindowProc(message, wParam, lParam);
      if (LOWORD(wParam) == WA_INACTIVE) {
        // Only a window of this frame is given the focus back: when a dialog
        // takes the activation its own control may already have the focus,
        // and that control goes with the dialog.
        const HWND focus = GetFocus();
        if (focus && (focus == m_hWnd || ::IsChild(m_hWnd, focus))) last_focus_ = focus;
      } else if (LOWORD(wParam) == WA_ACTIVE && last_focus_ && IsWindow(last_focus_)) {
        ::SetFocus(cmainframe_messages::FocusToRestore(*this, last_focus_));
      }
      if (caption_bar_.m_hWnd) caption_bar_.SetActive(LOWORD(wParam) != WA_INACTIVE);
      return true;
    }
    case WM_DEVICECHANGE:
      if (wParam == kDeviceRemoveComplete && portable_drive_) PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
      *result = TRUE;
      return true;
    case WM_ENDSESSION:
      if (wParam && !embedded_) {
        FwOleSetUserCtrl(TRUE);
        SendMessageW(m_hWnd, WM_CLOSE, 0, 0);
      }
      if (!IsWindow(m_hWnd)) {
        *result = 0;
        return true;
      }
      return false;
    default:
      return false;
  }
}

HWND CMainFrame::GetStoreViewWindow() const {
  // Window handles carry a generation, so a destroyed view is never
  // mistaken for a window made after it.
  return store_view_ && ::IsWindow(store_view_) ? store_view_ : nullptr;
}

CReader_Tool* CMainFrame::FindNamedTool(const CKL_ByteString& name) const {
  if (!app_) return nullptr;
  for (int32_t i = 0; i < app_->GetToolCount(); ++i) {
    CReader_Tool* tool = app_->GetToolAt(i);
    if (tool && tool->GetName() == name) return tool;
  }
  return nullptr;
}

int32_t CMainFrame::LogIn(int32_t flag) {
  if (!caption_bar_.m_hWnd) return 0;
  if (account_.signed_in && !flag) return 1;
  return caption_bar_.LogIn(0, flag ? 1 : 0);
}

void CMainFrame::OnSignInMessage(WPARAM wParam) {
  // The bookstore posts a sign-in for each change it sees: one sign-in
  // answers all that are queued, before and while it runs.
  MSG queued{};
  while (PeekMessageW(&queued, m_hWnd, kReaderSignInMessage, kReaderSignInMessage, PM_REMOVE)) {
  }
  if (caption_bar_.m_hWnd) caption_bar_.LogIn(0, wParam == 1 ? 1 : 0);
  while (PeekMessageW(&queued, m_hWnd, kReaderSignInMessage, kReaderSignInMessage, PM_REMOVE)) {
  }
}

void CMainFrame::OnCoverMessage(WPARAM wParam, LPARAM lParam) {
  if (wParam == 0) {
    // The reading-bookmark panel reloads its lists through its current
    // object; a tool of that name (the earlier form) is activated instead.
    if (CReader_Tool* tool = FindNamedTool("ShowHideTVBookmarks"))
      tool->Activate(0);
    else if (CReader_NavPanel* panel = app_ ? app_->FindToolByName("ShowHideTVBookmarks") : nullptr)
      panel->GetCurrentObject();
    return;
  }
  // The record is the caller's and only valid during the call: posts of
  // this message never get here (the hook above turns them into nothing,
  // other processes are refused by the class's message table), so only a
  // send from within the process with a record is served.
  if (wParam != 1 || !lParam) return;
  auto* request = reinterpret_cast<Reader_CoverRequest*>(lParam);
  auto document = std::make_unique<CPDFDoc>();
  request->result = document->RenderCoverImage(request->source, request->image);
}

void CMainFrame::CheckPortableDrive() {
  // No drive letters here: the program's own folder is asked, and only a
  // removable volume counts (the bus-type query has no answer).
  const CKL_WideString folder = Reader_GetProgramFolder();
  portable_drive_ = !folder.IsEmpty() && GetDriveTypeW(folder) == DRIVE_REMOVABLE ? 1 : 0;
}
