// The program: the display backend (X11 with a display, the headless one
// otherwise, which tests and hand-over runs use), the program's resources
// and controls, the plug-in loader, then the framework's loop with the one application object
// (whose start-up starts the graphics engine and its device drivers), with
// the font configuration loading beside them.
#include <cctype>
#include <cstdio>
#include <string>

#include "app/core/resources/reader_resources.h"
#include "app/objects/application/creader_pluginloader.h"
#include "media/players/cymp_rmpwnd.h"
#include "platform/controls/controls_api.h"
#include "platform/gdi/font_warmup.h"
#include "platform/gdi/gdi_text.h"
#include "platform/media/media_controls.h"
#include "platform/win/win_message.h"
#include "platform/x11/x11_backend.h"
#include "shell/startup/creaderwinapp.h"
#include "shell/startup/reader_heapwarmup.h"

namespace kelstreader_main {

// The print switches ("/p FILE", "/t FILE PRINTER", also with "-").
bool HasPrintSwitch(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i] ? argv[i] : "";
    if (name.size() < 2 || (name[0] != '/' && name[0] != '-')) continue;
    const char prefix = name[0];
    std::erase(name, prefix);
    if (name.size() == 1 && (std::tolower(name[0]) == 'p' || std::tolower(name[0]) == 't'))
      return true;
  }
  return false;
}

// The fonts the frame realises first: its text (the dialog face) and the
// stock system font.
constexpr plat::WarmUpFont kFirstFonts[] = {
    {u"MS Shell Dlg", FW_NORMAL, false},
    {u"System", FW_BOLD, false},
};

// The heap the start grows by at once.
constexpr size_t kStartHeap = size_t{3} << 20;

}  // namespace kelstreader_main

int main(int argc, char** argv) {
  // The font configuration loads while the rest of the start runs, from its
  // first moment (connecting to the display waits on the server); the main
  // frame's first text waits for it. The first fonts' lookups and the
  // fallback sort for characters a font lacks follow on the same thread.
  // It starts before the heap's pages are asked for: while the kernel
  // supplies them, a new thread's stack waits to be mapped.
  plat::FontconfigWarmUp fonts(kelstreader_main::kFirstFonts, true);
  // The start allocates a little over 2 MB of heap before the first page is
  // shown; its pages fault in beside it instead of one by one under it.
  Reader_HeapWarmUp heap(kelstreader_main::kStartHeap);
  std::string error;
  const plat::DisplayBackendKind kind = plat::InstallDisplayBackend(&error);
  // A DISPLAY that does not open would leave the program running with no
  // window for anybody to see or close: it says why and ends instead. Runs
  // without DISPLAY (tests, hand-overs) stay headless.
  if (kind == plat::DisplayBackendKind::kFailed ||
      (kind == plat::DisplayBackendKind::kHeadless && !error.empty())) {
    std::fprintf(stderr, "kelstreader: %s\n", error.c_str());
    return 2;
  }
  // The player controls are emulated over the media driver; without it
  // they stay unregistered, as on a machine without them.
  plat::RegisterMediaControlsOnDemand();
  Media_RegisterPlayerClasses();
  // Printing from a command line without a display has nobody to answer
  // a prompt; it must end by itself.
  if (kind == plat::DisplayBackendKind::kHeadless && kelstreader_main::HasPrintSwitch(argc, argv))
    plat::SetNoUser(true);
  Reader_RegisterProgramResources();
  plat::RegisterSystemControls();
  // The plug-ins of the "plugins" folder beside the program and the
  // registered add-ins.
  CReader_PluginLoader::Install();
  CReaderWinApp app;
  return FwAppMain(argc, argv);
}
