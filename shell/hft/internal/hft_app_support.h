// What the application category's entries share: the process-wide
// application object and the objects behind it, each null while missing.
#ifndef SHELL_HFT_INTERNAL_HFT_APP_SUPPORT_H_
#define SHELL_HFT_INTERNAL_HFT_APP_SUPPORT_H_

#include "app/objects/application/creader_app.h"

namespace hft_app_support {

inline CReader_App* App() { return Reader_GetApp(); }

inline IReader_AppHost* AppHost() {
  CReader_App* app = App();
  return app ? app->GetAppHost() : nullptr;
}

inline IReader_FrameHost* Frame() {
  CReader_App* app = App();
  return app ? app->GetFrameHost() : nullptr;
}

inline CReader_UIManager* UI() {
  CReader_App* app = App();
  return app ? app->GetUIManager() : nullptr;
}

}  // namespace hft_app_support

#endif  // SHELL_HFT_INTERNAL_HFT_APP_SUPPORT_H_
