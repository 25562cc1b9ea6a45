// The action editing test modules (uiprobe's --action-modules): the
// selectable "Link" handler, and a "GlobalWnd" module whose dialog service
// confirms every web-link dialog with "http://example.org/x" and cancels
// the others.
#include "annot/actions/creader_dialogservice.h"
#include "app/objects/application/creader_app.h"
#include "bench/uimodules/uimodules.h"

namespace action_module {

class DialogModule : public CReader_Module, public CReader_DialogService {
 public:
  void Release() override { delete this; }
  CKL_ByteString GetName() override { return CKL_ByteString("GlobalWnd"); }
  int32_t EditWebLink(HWND, CKL_WideString* address) override {
    UiModules_AppendMarker("EditWebLink");
    *address = u"http://example.org/x";
    return 1;
  }
};

CReader_Module* MakeDialogModule(HINSTANCE, CReader_App*) { return new DialogModule; }

}  // namespace action_module

void UiModules_InstallActionModules() {
  UiModules_InstallLinkHandler();
  Reader_AddTestModuleFactory(action_module::MakeDialogModule);
}
