// A test module for the last session and the reading history: it answers
// the session events for plug-in tabs (describing each, or declining) and
// notes every reopen it is asked about in the marker file; and it reaches
// the reading history through the application object, with a docking
// state of the frame kept by the UI manager.
#include <string>

#include "app/core/config/creader_filehistory.h"
#include "app/core/config/creader_session.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_module.h"
#include "app/objects/ui/creader_uimanager.h"
#include "bench/uimodules/uimodules.h"

namespace session_module {

constexpr const char16_t* kTabPath = u"plugin-tab";
constexpr int32_t kTabPage = 7;

std::string& Mode() {
  static std::string mode;
  return mode;
}

class SessionModule : public CReader_Module, public CReader_AppEventHandler {
 public:
  explicit SessionModule(CReader_App* app) : app_(app) {
    app_->RegisterAppEventHandler(this);
    Instance() = this;
  }
  void Release() override {
    if (Instance() == this) Instance() = nullptr;
    app_->UnregisterAppEventHandler(this);
    delete this;
  }
  CKL_ByteString GetName() override { return CKL_ByteString("ProbeSession"); }

  int32_t QuerySessionEntry(IReader_Document* tab, void* record) override {
    if (Mode() != "accept" || !tab || !record) return 0;
    auto* entry = static_cast<CReader_SessionEntry*>(record);
    entry->path = kTabPath;
    entry->page = kTabPage;
    UiModules_AppendMarker("describe");
    return 1;
  }
  int32_t QueryReopenFile(void* record) override {
    auto* entry = static_cast<CReader_SessionEntry*>(record);
    if (!entry || entry->path != CKL_WideString(kTabPath)) return 0;
    UiModules_AppendMarker(("reopen plugin-tab " + std::to_string(entry->page)).c_str());
    return 1;
  }

  static SessionModule*& Instance() {
    static SessionModule* module = nullptr;
    return module;
  }
  CReader_App* App() const { return app_; }

 private:
  CReader_App* app_;
};

CReader_Module* MakeSessionModule(HINSTANCE, CReader_App* app) { return new SessionModule(app); }

// The frame's panels: "Bookmarks" without rectangles, then "Pages" with a
// floating rectangle.
CReader_DockingState Docking(int panels) {
  CReader_DockingState docking;
  docking.LeftWidth = 240;
  docking.BottomHeight = 96;
  for (int i = 0; i < panels && i < 2; ++i) {
    CReader_PanelState panel;
    panel.name = i == 0 ? u"Bookmarks" : u"Pages";
    panel.ID = i + 1;
    panel.Count = 1;
    panel.IsVisible = 1;
    if (i == 1) panel.RectRecentFloat = CReader_PanelRect{10, 20, 310, 420};
    docking.panels.push_back(panel);
  }
  return docking;
}

}  // namespace session_module

void UiModules_InstallSessionModule(const std::string& mode) {
  session_module::Mode() = mode;
  Reader_AddTestModuleFactory(session_module::MakeSessionModule);
}

intptr_t UiModules_RememberView(HWND frame, const CKL_WideString& path, int32_t page, float scale,
                                int panels) {
  auto* module = session_module::SessionModule::Instance();
  if (!module) return -1;
  CReader_App* app = module->App();
  if (CReader_UIManager* ui = app->GetUIManager()) {
    if (panels >= 0)
      ui->SetFrameDockingState(frame, session_module::Docking(panels));
    else
      ui->ForgetFrameDockingState(frame);
  }
  CReader_ViewState state;
  state.x = 10.5f;
  state.y = 20.25f;
  state.path = path;
  state.page = page;
  state.scale = scale;
  state.zoomToMode = 1;
  state.facing = 0;
  state.mode = 1;
  return app->AddToHistory(reinterpret_cast<intptr_t>(&state), reinterpret_cast<intptr_t>(frame));
}

intptr_t UiModules_QueryView(const CKL_WideString& path, CReader_ViewState* state) {
  auto* module = session_module::SessionModule::Instance();
  if (!module) return -1;
  return module->App()->QueryHistory(reinterpret_cast<intptr_t>(static_cast<const char16_t*>(path)),
                                     reinterpret_cast<intptr_t>(state));
}
