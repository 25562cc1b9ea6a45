// The program: the display backend (X11 with a display, the headless one
// otherwise, which tests and hand-over runs use), the program's resources
// and controls, then the framework's loop with the one application object
// (whose start-up starts the graphics engine and its device drivers).
#include <cstdio>
#include <string>

#include "app/core/resources/reader_resources.h"
#include "app/core/startup/creaderwinapp.h"
#include "platform/controls/controls_api.h"
#include "platform/x11/x11_backend.h"

int main(int argc, char** argv) {
  std::string error;
  if (plat::InstallDisplayBackend(&error) == plat::DisplayBackendKind::kFailed) {
    std::fprintf(stderr, "kelstreader: %s\n", error.c_str());
    return 2;
  }
  Reader_RegisterProgramResources();
  plat::RegisterSystemControls();
  CReaderWinApp app;
  return FwAppMain(argc, argv);
}
