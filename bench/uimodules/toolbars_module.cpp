// The toolbars module: "Tools" > "HideRotateCW", which hides View's
// "RotateCW" button through the toolbar's hidden-button operation, and a
// find toolbar "ShowHideToolBarFind" with the buttons "Find" and
// "FindNext" (made before the probe module's "Probe") for a program
// without the find module. Where the find module made its toolbar of that
// name already, that one stays alone: the first-run layout and the find
// module's tests place its own buttons.
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "bench/uimodules/uimodules.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/framework/fw_wnd.h"

namespace toolbars_module {

CReader_App*& App() {
  static CReader_App* app = nullptr;
  return app;
}

int HideRotateCW(void*) {
  CReader_UIManager* ui = App() ? App()->GetUIManager() : nullptr;
  CReader_Toolbar* view = ui ? ui->FindToolbar(CKL_ByteString("View"), nullptr) : nullptr;
  return view && view->HideButtonByName(CKL_ByteString("RotateCW"), 1) ? 1 : 0;
}

class ToolbarsModule : public CReader_Module {
 public:
  explicit ToolbarsModule(CReader_App* app) {
    App() = app;
    CReader_UIManager* ui = app->GetUIManager();
    if (!ui) return;
    UiModules_AddToolsItem(app, "HideRotateCW", u"Hide Rotate Right", HideRotateCW);
    if (ui->FindToolbar(CKL_ByteString("ShowHideToolBarFind"), nullptr)) return;
    CReader_Toolbar* find = ui->CreateToolbar(CKL_ByteString("ShowHideToolBarFind"),
                                              CKL_WideString(u"Find"), nullptr, 1);
    IReader_FrameHost* host = app->GetFrameHost();
    FwWnd* frame = host ? FwWnd::FromHandlePermanent(host->GetMainFrameWindow()) : nullptr;
    if (!find || !frame || !find->Create(frame, 1) || !icon_.Create(24, 24, KL_DIB_Argb)) return;
    for (const char* name : {"Find", "FindNext"}) {
      CReader_ToolButtonDesc button;
      button.name = CKL_ByteString(name);
      button.normal_icon = &icon_;
      find->AddButton(&button, -1);
    }
  }
  void Release() override {
    App() = nullptr;
    delete this;
  }
  CKL_ByteString GetName() override { return CKL_ByteString("ToolbarsProbe"); }

 private:
  // The buttons' face, blank; the toolbar copies it.
  CKL_Bitmap icon_;
};

CReader_Module* MakeToolbarsModule(HINSTANCE, CReader_App* app) { return new ToolbarsModule(app); }

}  // namespace toolbars_module

void UiModules_InstallToolbarsModule() {
  Reader_AddTestModuleFactory(toolbars_module::MakeToolbarsModule);
}
