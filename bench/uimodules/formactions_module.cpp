// The form actions module: Tools items "Form Link 1" to "Form Link 4" run
// the action of the first page's Nth link annotation (in "Annots" order)
// through the application's action handler, as a click on the link would,
// for whole-program checks of the form actions.
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_actionhandler.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_uimanager.h"
#include "bench/uimodules/uimodules.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_action.h"

namespace formactions_module {

CReader_App* g_app = nullptr;

int RunLink(int number) {
  IReader_Document* document = g_app ? g_app->GetActiveDocument() : nullptr;
  CPDF_Document* core = document ? document->GetPDFDocument() : nullptr;
  CPDF_Dictionary* page = core ? core->PageDictAt(0) : nullptr;
  CPDF_Array* annots = page ? page->GetArray("Annots") : nullptr;
  IReader_ActionHandler* handler = g_app->GetActionHandler();
  if (!annots || !handler) return 1;
  for (int i = 0, links = 0; i < annots->GetCount(); ++i) {
    CPDF_Dictionary* annot = annots->GetDict(i);
    if (!annot || annot->GetString("Subtype") != "Link" || ++links != number) continue;
    handler->DoLinkAction(CPDF_Action(annot->GetDict("A")),
                          dynamic_cast<CReader_Document*>(document), document->GetCurrentView());
    break;
  }
  return 1;
}

int RunLink1(void*) { return RunLink(1); }
int RunLink2(void*) { return RunLink(2); }
int RunLink3(void*) { return RunLink(3); }
int RunLink4(void*) { return RunLink(4); }

class FormActionsModule : public CReader_Module {
 public:
  explicit FormActionsModule(CReader_App* app) {
    g_app = app;
    CReader_UIManager* ui = app->GetUIManager();
    CReader_MenuBar* bar = ui ? ui->GetMenuBar() : nullptr;
    CReader_Menu* tools = bar ? bar->GetSubMenuByName(CKL_ByteString("Tools"), false) : nullptr;
    if (!tools) return;
    const struct {
      const char* name;
      const char16_t* caption;
      int (*proc)(void*);
    } kItems[] = {{"FormLink1", u"Form Link 1", RunLink1},
                  {"FormLink2", u"Form Link 2", RunLink2},
                  {"FormLink3", u"Form Link 3", RunLink3},
                  {"FormLink4", u"Form Link 4", RunLink4}};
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
    g_app = nullptr;
    delete this;
  }
  CKL_ByteString GetName() override { return CKL_ByteString("FormActionsProbe"); }
};

CReader_Module* MakeFormActionsModule(HINSTANCE, CReader_App* app) {
  return new FormActionsModule(app);
}

}  // namespace formactions_module

void UiModules_InstallFormActionsModule() {
  Reader_AddTestModuleFactory(formactions_module::MakeFormActionsModule);
}
