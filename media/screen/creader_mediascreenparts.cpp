#include "media/screen/creader_mediascreenparts.h"

#include <memory>
#include <new>

#include "annot/actions/creader_actionhandler.h"
#include "annot/annots/creader_annothandlermgr.h"
#include "app/objects/application/creader_app.h"
#include "media/core/creader_mediamodule.h"
#include "media/core/creader_mediaparts.h"
#include "media/screen/creader_mediaactionrunner.h"
#include "media/screen/creader_medialisteners.h"
#include "media/screen/creader_mediatools.h"
#include "media/screen/creader_screenannothandler.h"
#include "media/screen/creader_soundannothandler.h"

namespace media_parts {

class Listeners final : public CReader_MediaPart {
 public:
  explicit Listeners(CReader_App* app)
      : app_(app), app_events_(app), doc_events_(app), pages_(app) {
    app_->RegisterAppEventHandler(&app_events_);
    app_->RegisterDocEventHandler(&doc_events_);
    app_->RegisterDocChangeListener(&pages_);
  }
  ~Listeners() override {
    app_->UnregisterDocChangeListener(&pages_);
    app_->UnregisterDocEventHandler(&doc_events_);
    app_->UnregisterAppEventHandler(&app_events_);
  }

 private:
  CReader_App* app_;
  CReader_MediaAppEventHandler app_events_;
  CReader_MediaDocEventHandler doc_events_;
  CReader_MediaPageEventHandler pages_;
};

// The action handler belongs to the annotation module, which may be
// released first at shutdown; it leaves the application before it goes, so
// the runner detaches only from the handler the application still holds.
class ActionRunner final : public CReader_MediaPart {
 public:
  ActionRunner(CReader_App* app, CReader_ActionHandler* handler) : app_(app), runner_(app) {
    handler->SetMediaActionHandler(&runner_);
  }
  ~ActionRunner() override {
    auto* handler = dynamic_cast<CReader_ActionHandler*>(app_->GetActionHandler());
    if (handler && handler->GetMediaActionHandler() == &runner_)
      handler->SetMediaActionHandler(nullptr);
  }

 private:
  CReader_App* app_;
  CReader_MediaActionRunner runner_;
};

// The router keeps the handlers until the application ends; the module
// ends only while it shuts down, after every page has gone.
class Handlers final : public CReader_MediaPart {
 public:
  Handlers(CReader_App* app, CReader_AnnotHandlerMgr* manager) : screen_(app), sound_(app) {
    manager->RegisterHandler(&screen_);
    manager->RegisterHandler(&sound_);
  }

 private:
  CReader_ScreenAnnotHandler screen_;
  CReader_SoundAnnotHandler sound_;
};

// The application keeps the tool registered until it ends; the module
// ends only while it shuts down.
template <typename Tool>
class ToolPart final : public CReader_MediaPart {
 public:
  explicit ToolPart(CReader_App* app) : tool_(app) {}
  Tool* tool() { return &tool_; }

 private:
  Tool tool_;
};

template <typename Tool, void (*kAddItems)(CReader_MediaModule&, CReader_Tool*)>
std::unique_ptr<CReader_MediaPart> InstallTool(CReader_MediaModule& module, CReader_App* app,
                                               CReader_AnnotHandlerMgr*) {
  if (!app) return nullptr;
  auto part = std::unique_ptr<ToolPart<Tool>>(new (std::nothrow) ToolPart<Tool>(app));
  if (!part) return nullptr;
  app->RegisterTool(part->tool());
  kAddItems(module, part->tool());
  return part;
}

std::unique_ptr<CReader_MediaPart> InstallListeners(CReader_MediaModule&, CReader_App* app,
                                                    CReader_AnnotHandlerMgr*) {
  if (!app) return nullptr;
  return std::unique_ptr<CReader_MediaPart>(new (std::nothrow) Listeners(app));
}

std::unique_ptr<CReader_MediaPart> InstallActionRunner(CReader_MediaModule&, CReader_App* app,
                                                       CReader_AnnotHandlerMgr*) {
  auto* handler = app ? dynamic_cast<CReader_ActionHandler*>(app->GetActionHandler()) : nullptr;
  if (!handler) return nullptr;
  return std::unique_ptr<CReader_MediaPart>(new (std::nothrow) ActionRunner(app, handler));
}

std::unique_ptr<CReader_MediaPart> InstallHandlers(CReader_MediaModule&, CReader_App* app,
                                                   CReader_AnnotHandlerMgr* manager) {
  if (!app || !manager) return nullptr;
  return std::unique_ptr<CReader_MediaPart>(new (std::nothrow) Handlers(app, manager));
}

}  // namespace media_parts

void Media_InstallScreenParts() {
  Media_SetPartInstaller(CReader_MediaPartKind::kListeners, media_parts::InstallListeners);
  Media_SetPartInstaller(CReader_MediaPartKind::kActionHandler, media_parts::InstallActionRunner);
  Media_SetPartInstaller(CReader_MediaPartKind::kAnnotHandlers, media_parts::InstallHandlers);
  Media_SetPartInstaller(CReader_MediaPartKind::kImageTool,
                         media_parts::InstallTool<CReader_ImageTool, Media_AddImageToolItems>);
  Media_SetPartInstaller(CReader_MediaPartKind::kMovieTool,
                         media_parts::InstallTool<CReader_MovieTool, Media_AddMovieToolItems>);
}

void Media_RemoveScreenParts() {
  Media_SetPartInstaller(CReader_MediaPartKind::kListeners, nullptr);
  Media_SetPartInstaller(CReader_MediaPartKind::kActionHandler, nullptr);
  Media_SetPartInstaller(CReader_MediaPartKind::kAnnotHandlers, nullptr);
  Media_SetPartInstaller(CReader_MediaPartKind::kImageTool, nullptr);
  Media_SetPartInstaller(CReader_MediaPartKind::kMovieTool, nullptr);
}
