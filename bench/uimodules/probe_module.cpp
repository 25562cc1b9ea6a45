// The probe module: records the application events of start-up, shows a
// message box when start-up ends, adds "Tools" > "Probe" (which writes a
// marker file) and a shown toolbar "Probe" with one button.
#include <cstdio>
#include <string>

#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "bench/uimodules/uimodules.h"
#include "platform/controls/controls_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/framework/fw_wnd.h"

namespace probe_module {

std::string& MarkerPath() {
  static std::string path;
  return path;
}

void AppendMarker(const char* line) {
  if (MarkerPath().empty()) return;
  if (FILE* f = std::fopen(MarkerPath().c_str(), "a")) {
    std::fprintf(f, "%s\n", line);
    std::fclose(f);
  }
}

int RunProbe(void*) {
  AppendMarker("probe");
  return 1;
}

class ProbeModule : public CReader_Module, public CReader_AppEventHandler {
 public:
  explicit ProbeModule(CReader_App* app) : app_(app) {
    app_->RegisterAppEventHandler(this);
    CReader_UIManager* ui = app_->GetUIManager();
    if (!ui) return;
    if (CReader_MenuBar* bar = ui->GetMenuBar()) {
      if (CReader_Menu* tools = bar->GetSubMenuByName(CKL_ByteString("Tools"), false)) {
        CReader_CommandDesc desc;
        desc.name = CKL_ByteString("Probe");
        desc.caption = CKL_WideString(u"Probe");
        CReader_MenuItem* item = ui->NewMenuItem(desc, nullptr, 1);
        item->SetExecuteProc(RunProbe);
        tools->AddItem(item, -1, 1);
      }
    }
    CReader_Toolbar* toolbar =
        ui->CreateToolbar(CKL_ByteString("Probe"), CKL_WideString(u"Probe"), nullptr, 1);
    if (toolbar && app_->GetFrameHost()) {
      FwWnd* frame = FwWnd::FromHandlePermanent(app_->GetFrameHost()->GetMainFrameWindow());
      if (frame && toolbar->Create(frame, 1)) {
        CReader_ToolButtonDesc button;
        button.name = CKL_ByteString("ProbeButton");
        toolbar->AddButton(&button, -1);
        ui->DockToolbar(toolbar);
      }
    }
  }
  void Release() override {
    app_->UnregisterAppEventHandler(this);
    delete this;
  }
  CKL_ByteString GetName() override { return CKL_ByteString("Probe"); }
  void OnBeforeShowMainWindow() override { AppendMarker("event 5"); }
  void OnMainWindowShown() override { AppendMarker("event 15"); }
  void OnStartupDone() override {
    AppendMarker("event 10");
    HWND owner = app_->GetFrameHost() ? app_->GetFrameHost()->GetMainFrameWindow() : nullptr;
    MessageBoxW(owner, u"Start-up ended", kProbeBoxCaption, MB_OK);
  }

 private:
  CReader_App* app_;
};

CReader_Module* MakeProbeModule(HINSTANCE, CReader_App* app) { return new ProbeModule(app); }

}  // namespace probe_module

void UiModules_SetMarkerPath(const std::string& path) { probe_module::MarkerPath() = path; }

void UiModules_AppendMarker(const char* line) { probe_module::AppendMarker(line); }

bool UiModules_AddToolsItem(CReader_App* app, const char* name, const char16_t* caption,
                            int (*proc)(void*)) {
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  CReader_MenuBar* bar = ui ? ui->GetMenuBar() : nullptr;
  CReader_Menu* tools = bar ? bar->GetSubMenuByName(CKL_ByteString("Tools"), false) : nullptr;
  if (!tools) return false;
  CReader_CommandDesc desc;
  desc.name = CKL_ByteString(name);
  desc.caption = CKL_WideString(caption);
  CReader_MenuItem* item = ui->NewMenuItem(desc, nullptr, 1);
  if (!item) return false;
  item->SetExecuteProc(proc);
  if (tools->AddItem(item, -1, 1)) return true;
  delete item;
  return false;
}

void UiModules_Install() {
  UiModules_InstallToolbarsModule();
  Reader_AddTestModuleFactory(probe_module::MakeProbeModule);
  UiModules_InstallAnnotHandler();
  UiModules_InstallInputListener();
  UiModules_InstallViewModule();
  UiModules_InstallServicesModule();
  UiModules_InstallSaveModule();
  UiModules_InstallFormActionsModule();
  UiModules_InstallCommentsModule();
  UiModules_InstallCommentSetModule();
  UiModules_InstallPanelsModule();
  UiModules_InstallPrintModule();
  UiModules_InstallFindLinkModule();
  UiModules_InstallDialogProbeModule();
}
