#include "bench/uiprobe_frame.h"

#include <cstdio>

#include "shell/desktop/reader_lookup.h"
#include "shell/document/cpdfview.h"
#include "shell/frame/cmainframe.h"

bool UiProbe_FrameCommand(const std::string& cmd) {
  if (cmd != "frame") return false;
  CMainFrame* main = FwDynamicDowncast<CMainFrame>(Reader_GetMainFrame());
  CPDFView* view = FwDynamicDowncast<CPDFView>(Reader_GetActiveView());
  std::printf("fullscreen: %d\nview fullscreen: %d\n", main && main->IsFullScreen() ? 1 : 0,
              view && view->IsFullScreenActive() ? 1 : 0);
  return true;
}
