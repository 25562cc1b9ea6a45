// A test module that registers a tool named "Select Text" and does nothing
// with input, so that runs can check which stored start-up tool is chosen
// once a module provides it.
#include "app/objects/application/creader_app.h"
#include "app/objects/tools/creader_tool.h"
#include "bench/uimodules/uimodules.h"

namespace selecttext_module {

class InertTextTool : public CReader_Tool {
 public:
  CKL_ByteString GetName() override { return CKL_ByteString("Select Text"); }
  void Activate(intptr_t) override {}
  int32_t OnLButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnLButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnLButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseMove(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseWheel(CReader_PageView*, uint32_t, int32_t, const POINT*) override { return 0; }
  int32_t OnDraw(CReader_DocView*, HDC, CKL_RenderDevice*, intptr_t) override { return 0; }
};

class TextToolModule : public CReader_Module {
 public:
  explicit TextToolModule(CReader_App* app) { app->RegisterTool(&tool_); }
  void Release() override {
    if (Reader_GetCurrentToolPointer() == &tool_) Reader_SetCurrentToolPointer(nullptr);
    delete this;
  }
  CKL_ByteString GetName() override { return CKL_ByteString("ProbeTextTool"); }

 private:
  // The application's tool list borrows the tool until the modules are
  // released at shutdown.
  InertTextTool tool_;
};

CReader_Module* MakeTextToolModule(HINSTANCE, CReader_App* app) { return new TextToolModule(app); }

}  // namespace selecttext_module

void UiModules_InstallTextTool() {
  Reader_AddTestModuleFactory(selecttext_module::MakeTextToolModule);
}
