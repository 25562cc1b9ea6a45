// The view module: Tools items for whole-program checks of the document
// view. "Record Page Actions" installs an action handler that runs nothing
// and writes each page action it is handed to the marker file ("action
// TRIGGER:SCRIPT"); "Go To Page 3 Fit Width" shows page index 2 fitted to
// the width at page height 500 through the active view.
#include <string>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_uimanager.h"
#include "bench/uimodules/uimodules.h"
#include "pdf/interactive/cpdf_action.h"
#include "shell/view/tests/view_test_support.h"

namespace view_module {

constexpr int32_t kFitWidthDest = 3;  // a /FitH destination

// The view tests' recording handler, which also writes each run to the
// marker file.
class MarkingActionHandler : public view_test::RecordingActionHandler {
 public:
  int32_t DoDocumentAction(const CPDF_Action& action, int32_t trigger, CReader_Document* document,
                           CReader_DocView* view) override {
    const int32_t result =
        RecordingActionHandler::DoDocumentAction(action, trigger, document, view);
    UiModules_AppendMarker(("action " + runs.back()).c_str());
    return result;
  }
};

CReader_App* g_app = nullptr;
MarkingActionHandler g_handler;

int RecordPageActions(void*) {
  if (g_app) g_app->SetActionHandler(&g_handler);
  return 1;
}

int GoToPage3FitWidth(void*) {
  IReader_Document* document = g_app ? g_app->GetActiveDocument() : nullptr;
  CReader_DocView* view = document ? document->GetCurrentView() : nullptr;
  if (view) view->GoToPageWithZoom(2, kFitWidthDest, 500);
  return 1;
}

class ViewModule : public CReader_Module {
 public:
  explicit ViewModule(CReader_App* app) : app_(app) {
    g_app = app;
    CReader_UIManager* ui = app->GetUIManager();
    CReader_MenuBar* bar = ui ? ui->GetMenuBar() : nullptr;
    CReader_Menu* tools = bar ? bar->GetSubMenuByName(CKL_ByteString("Tools"), false) : nullptr;
    if (!tools) return;
    const struct {
      const char* name;
      const char16_t* caption;
      int (*proc)(void*);
    } kItems[] = {{"ViewRecordActions", u"Record Page Actions", RecordPageActions},
                  {"ViewGoToPage3", u"Go To Page 3 Fit Width", GoToPage3FitWidth}};
    for (const auto& item : kItems) {
      CReader_CommandDesc desc;
      desc.name = CKL_ByteString(item.name);
      desc.caption = CKL_WideString(item.caption);
      CReader_MenuItem* menu_item = ui->NewMenuItem(desc, nullptr, 1);
      menu_item->SetExecuteProc(item.proc);
      tools->AddItem(menu_item, -1, 1);
    }
  }
  void Release() override {
    if (app_->GetActionHandler() == &g_handler) app_->SetActionHandler(nullptr);
    g_app = nullptr;
    delete this;
  }
  CKL_ByteString GetName() override { return CKL_ByteString("ViewProbe"); }

 private:
  CReader_App* app_;
};

CReader_Module* MakeViewModule(HINSTANCE, CReader_App* app) { return new ViewModule(app); }

}  // namespace view_module

void UiModules_InstallViewModule() { Reader_AddTestModuleFactory(view_module::MakeViewModule); }
