// The start-up question module: when start-up ends it asks through the UI
// manager's message box with Cancel, Try Again and Continue (caption
// "Try"), and writes the answer's number to the marker file.
#include <string>

#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/ui/creader_uimanager.h"
#include "bench/uimodules/uimodules.h"
#include "platform/controls/controls_api.h"
#include "platform/controls/win_dialog.h"

namespace startquestion_module {

class StartQuestionModule : public CReader_Module, public CReader_AppEventHandler {
 public:
  explicit StartQuestionModule(CReader_App* app) : app_(app) {
    app_->RegisterAppEventHandler(this);
  }
  void Release() override {
    app_->UnregisterAppEventHandler(this);
    delete this;
  }
  CKL_ByteString GetName() override { return CKL_ByteString("StartQuestion"); }
  void OnStartupDone() override {
    CReader_UIManager* ui = app_->GetUIManager();
    if (!ui) return;
    HWND owner = app_->GetFrameHost() ? app_->GetFrameHost()->GetMainFrameWindow() : nullptr;
    const int32_t answer = ui->MessageBox(
        CKL_WideString(u"Start-up ended. Try again, continue or cancel?"),
        MB_CANCELTRYCONTINUE | MB_ICONQUESTION, CKL_WideString(u"Try"), nullptr, 0, owner);
    UiModules_AppendMarker(std::to_string(answer).c_str());
  }

 private:
  CReader_App* app_;
};

CReader_Module* MakeStartQuestionModule(HINSTANCE, CReader_App* app) {
  return new StartQuestionModule(app);
}

}  // namespace startquestion_module

void UiModules_InstallStartQuestion() {
  Reader_AddTestModuleFactory(startquestion_module::MakeStartQuestionModule);
}
