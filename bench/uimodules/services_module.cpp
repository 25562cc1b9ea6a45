// The services module: "Tools" > "Open Example Address" asks the
// application to open "www.example.org/a", as a document's link would.
#include "app/objects/application/creader_app.h"
#include "bench/uimodules/uimodules.h"

namespace services_module {

CReader_App* g_app = nullptr;

int OpenExampleAddress(void*) {
  if (g_app) g_app->OpenURL(CKL_WideString(u"www.example.org/a"));
  return 1;
}

class ServicesModule : public CReader_Module {
 public:
  explicit ServicesModule(CReader_App* app) {
    g_app = app;
    UiModules_AddToolsItem(app, "ServicesOpenURL", u"Open Example Address", OpenExampleAddress);
  }
  void Release() override {
    g_app = nullptr;
    delete this;
  }
  CKL_ByteString GetName() override { return CKL_ByteString("ServicesProbe"); }
};

CReader_Module* MakeServicesModule(HINSTANCE, CReader_App* app) { return new ServicesModule(app); }

}  // namespace services_module

void UiModules_InstallServicesModule() {
  Reader_AddTestModuleFactory(services_module::MakeServicesModule);
}
