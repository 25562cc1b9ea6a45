#include "bench/uiprobe_frame.h"

#include <cstdio>

#include "app/core/document/cpdfview.h"
#include "app/core/frame/cmainframe.h"
#include "app/core/shell/reader_lookup.h"

bool UiProbe_FrameCommand(const std::string& cmd) {
  if (cmd != "frame") return false;
  CMainFrame* main = FwDynamicDowncast<CMainFrame>(Reader_GetMainFrame());
  CPDFView* view = FwDynamicDowncast<CPDFView>(Reader_GetActiveView());
  std::printf("fullscreen: %d\nview fullscreen: %d\n", main && main->IsFullScreen() ? 1 : 0,
              view && view->IsFullScreenActive() ? 1 : 0);
  return true;
}
