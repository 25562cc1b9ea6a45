#include "bench/uiprobe_frame.h"

#include <cstdio>
#include <string>

#include "platform/testing/ui_session.h"

#include "app/chrome/creadercaptiontitle.h"
#include "platform/win/win_input.h"
#include "platform/win/win_window.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/document/cpdfchildframe.h"
#include "shell/document/cpdfview.h"
#include "shell/frame/cmainframe.h"

namespace {

// The index among the document tabs of the tab whose frame holds window,
// or -1.
int TabOf(HWND window) {
  int index = 0;
  for (CPDFChildFrame* frame : CPDFChildFrame::GetFrames()) {
    if (window && (frame->m_hWnd == window || ::IsChild(frame->m_hWnd, window))) return index;
    ++index;
  }
  return -1;
}

}  // namespace

bool UiProbe_FrameCommand(const std::string& cmd, plat::test::UiSession& ui) {
  CMainFrame* frame = FwDynamicDowncast<CMainFrame>(Reader_GetMainFrame());
  // Another program's window in front, then gone again: the reader is
  // deactivated and activated as by the desktop.
  static HWND other = nullptr;
  if (cmd == "away") {
    if (!other) other = ui.CreateTopLevel(u"Other Program", nullptr, RECT{0, 0, 200, 100});
    ::SetActiveWindow(other);
    ui.Settle();
    return true;
  }
  if (cmd == "back") {
    if (other) ::DestroyWindow(other);
    other = nullptr;
    if (frame) ::SetActiveWindow(frame->m_hWnd);
    ui.Settle();
    return true;
  }
  if (cmd == "focus") {
    // Which tab holds the focus, which is the MDI-active one and which
    // holds the active view (-1: none).
    CMainFrame* main = FwDynamicDowncast<CMainFrame>(Reader_GetMainFrame());
    FwMDIChildWnd* active = main ? main->MDIGetActive() : nullptr;
    CPDFView* view = FwDynamicDowncast<CPDFView>(Reader_GetActiveView());
    std::printf("main active: %d\n", frame && ::GetActiveWindow() == frame->m_hWnd ? 1 : 0);
    std::printf("focus tab: %d\nactive tab: %d\nview tab: %d\n", TabOf(::GetFocus()),
                TabOf(active ? active->m_hWnd : nullptr), TabOf(view ? view->m_hWnd : nullptr));
    // The caption bar's activation look (-1: the frame has no caption bar).
    const HWND caption = main ? main->GetCaptionBar().m_hWnd : nullptr;
    std::printf("caption active: %d\n", caption ? (main->GetCaptionBar().IsActive() ? 1 : 0) : -1);
    return true;
  }
  if (cmd != "frame") return false;
  CMainFrame* main = FwDynamicDowncast<CMainFrame>(Reader_GetMainFrame());
  CPDFView* view = FwDynamicDowncast<CPDFView>(Reader_GetActiveView());
  std::printf("fullscreen: %d\nview fullscreen: %d\n", main && main->IsFullScreen() ? 1 : 0,
              view && view->IsFullScreenActive() ? 1 : 0);
  return true;
}
