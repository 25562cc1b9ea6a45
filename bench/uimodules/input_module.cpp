// The input module: a page input listener that writes every left press on
// a page to the marker file as "press page N X Y" (N 1-based, X and Y the
// page point) and lets the press go on.
#include <cstdio>

#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_inputlistener.h"
#include "app/objects/application/creader_module.h"
#include "app/objects/document/creader_pageview.h"
#include "bench/uimodules/uimodules.h"

namespace input_module {

class InputModule : public CReader_Module, public CReader_InputListener {
 public:
  explicit InputModule(CReader_App* app) : app_(app) { app_->RegisterInputListener(this); }
  void Release() override {
    app_->UnregisterInputListener(this);
    delete this;
  }
  CKL_ByteString GetName() override { return CKL_ByteString("Input"); }
  int32_t OnLButtonDown(CReader_PageView* pv, uint32_t, const POINT* point) override {
    if (!pv || !point) return 0;
    float x = 0, y = 0;
    pv->DeviceToPage(point->x, point->y, &x, &y);
    char line[96];
    std::snprintf(line, sizeof(line), "press page %d %.2f %.2f", pv->GetPageIndex() + 1,
                  static_cast<double>(x), static_cast<double>(y));
    UiModules_AppendMarker(line);
    return 0;
  }

 private:
  CReader_App* app_;
};

CReader_Module* MakeInputModule(HINSTANCE, CReader_App* app) { return new InputModule(app); }

}  // namespace input_module

void UiModules_InstallInputListener() {
  Reader_AddTestModuleFactory(input_module::MakeInputModule);
}
