// The view module: Tools items for whole-program checks of the document
// view. "Record Page Actions" installs an action handler that runs nothing
// and writes each page action it is handed to the marker file ("action
// TRIGGER SCRIPT"); "Go To Page 3 Fit Width" shows page index 2 fitted to
// the width at page height 500 through the active view.
#include <string>

#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_actionhandler.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_uimanager.h"
#include "bench/uimodules/uimodules.h"
#include "pdf/interactive/cpdf_action.h"

namespace view_module {

constexpr int32_t kFitWidthDest = 3;  // a /FitH destination

class RecordingActionHandler : public IReader_ActionHandler {
 public:
  void Release() override {}
  int32_t DoAction(const CPDF_Action&, CReader_Document*, CReader_DocView*, int32_t) override {
    return 1;
  }
  int32_t RunDocJavaScript(const CPDF_Action&, CKL_WideString, CReader_Document*,
                           intptr_t) override {
    return 1;
  }
  int32_t DoBookmarkAction(const CPDF_Bookmark*, const CPDF_Action&, int32_t, CReader_Document*,
                           CReader_DocView*) override {
    return 1;
  }
  int32_t DoDocumentAction(const CPDF_Action& action, int32_t trigger, CReader_Document*,
                           CReader_DocView*) override {
    const std::string script(static_cast<const char*>(action.GetJavaScript().UTF8Encode()));
    UiModules_AppendMarker(("action " + std::to_string(trigger) + " " + script).c_str());
    return 1;
  }
  int32_t DoScreenAction(const CPDF_Action&, int32_t, CReader_Document*, CReader_DocView*,
                         CReader_Annot*) override {
    return 1;
  }
  int32_t DoLinkAction(const CPDF_Action&, CReader_Document*, CReader_DocView*) override {
    return 1;
  }
  int32_t DoFieldAction(const CPDF_Action&, int32_t, CReader_Document*, CReader_DocView*,
                        CPDF_Field*, CReader_FieldEventData*) override {
    return 1;
  }
  int32_t RunFieldJavaScript(const CPDF_Action&, int32_t, CReader_Document*, CPDF_Field*,
                             CReader_FieldEventData*) override {
    return 1;
  }
};

CReader_App* g_app = nullptr;
RecordingActionHandler g_handler;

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
