#include "markup/base/tests/commentlist_test_support.h"

#include <gtest/gtest.h>

#include "annot/modules/creader_systemhandle.h"
#include "annot/tests/annot_router_fakes.h"
#include "app/objects/tests/pdf_test_util.h"
#include "markup/base/panels/creader_annotlistwnd.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "platform/win/win.h"

namespace commentlist_test {
namespace {

class ProgressUI : public CReader_UIManager {
 public:
  using CReader_UIManager::CReader_UIManager;
  CReader_Progress* CreateProgress(HWND, int32_t) override {
    ++made_count;
    return &Progress();
  }
  void DeleteProgress(CReader_Progress*) override {}
  static int made_count;
};
int ProgressUI::made_count = 0;

CReader_UIManager* MakeUI(CReader_App* app) { return new ProgressUI(app); }
void DestroyUI(CReader_UIManager* ui) { delete ui; }

}  // namespace

CoreModules::CoreModules() {
  if (!KL_GetGraphicsModule()) KL_InitGraphicsEngine();
  if (CPDF_ModuleRegistry::Instance()) return;
  CPDF_ModuleRegistry::CreateInstance();
  CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageDataModule);
  made = true;
}

CoreModules::~CoreModules() {
  if (made) CPDF_ModuleRegistry::DestroyInstance();
}

HookProgress& Progress() {
  static HookProgress progress;
  return progress;
}

int ProgressMade() { return ProgressUI::made_count; }

ProgressUiInstalled::ProgressUiInstalled() {
  Progress() = HookProgress();
  ProgressUI::made_count = 0;
  Reader_UIManagerHooks hooks;
  hooks.create = MakeUI;
  hooks.destroy = DestroyUI;
  Reader_SetUIManagerHooks(hooks);
}

ProgressUiInstalled::~ProgressUiInstalled() {
  Reader_SetUIManagerHooks({});
  Progress().on_pump = nullptr;
}

const std::string& FixtureDir() {
  static pdftest::TempDir* temp = new pdftest::TempDir;
  static const std::string dir = [] {
    int status = -1;
    pdftest::Shell(PAGORY_PYTHON " -c 'import pikepdf' >/dev/null 2>&1", &status);
    if (status != 0) return std::string();
    const std::string folder = temp->Path("");
    pdftest::Shell(PAGORY_PYTHON " " + pdftest::Quote(router_test::Data("make_comment_list.py")) +
                       " " + pdftest::Quote(folder),
                   &status);
    return status == 0 ? folder : std::string();
  }();
  return dir;
}

std::string Narrow(const CKL_WideString& text) {
  return std::string(static_cast<const char*>(text.UTF8Encode()));
}

ListSetup::ListSetup(plat::test::UiSession& session, const std::string& file, bool show)
    : ui(session) {
  CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
  table[0] = Reader_CreateSystemHandleModule;
  table[19] = CReader_MarkupPanelModule::Create;
  app.SetModuleFactoryTable(table);
  app.InitModules();
  const std::string path = file.find('/') == std::string::npos ? FixtureDir() + file : file;
  parser = pdftest::Open(path);
  EXPECT_TRUE(parser) << path;
  if (!parser) return;
  document = std::make_unique<CReader_Document>(&owner);
  document->Initialize(parser->GetDocument());
  app.AddDocument(document.get());
  app.SetActiveDocument(document.get());
  parent = ui.CreateTopLevel(u"Pane", DefWindowProcW, RECT{0, 0, 400, 600});
  // Popup menus need an owner below the main window.
  frame.main_window = parent;
  if (!show) return;
  MakeView();
  View()->Refresh();
  ui.RunUntilIdle();
}

ListSetup::~ListSetup() {
  if (document && Module() && Module()->GetNavPanel())
    Module()->GetNavPanel()->RemovePanelView(Core(), parent);
  frame.main_window = nullptr;
  if (parent) ::DestroyWindow(parent);
  ui.RunUntilIdle();
  if (document) {
    app.SetActiveDocument(nullptr);
    app.RemoveDocument(document.get());
  }
  app.ReleaseModulesAndPlugins();
  document.reset();
}

CReader_MarkupPanelModule* ListSetup::Module() const {
  return Reader_GetMarkupPanelModule(const_cast<CReader_App*>(&app));
}

CReader_AnnotListModel* ListSetup::Model() const {
  return Module() ? Module()->GetModel() : nullptr;
}

CReader_AnnotListView* ListSetup::View() const {
  return Model() ? Model()->FindView(Core()) : nullptr;
}

void ListSetup::MakeView(int width, int height) {
  CReader_NavPanelView* view = Module()->GetNavPanel()->CreatePanelView(Core(), parent);
  ASSERT_NE(view, nullptr);
  ::MoveWindow(view->GetWindow(), 0, 0, width, height, TRUE);
  ui.RunUntilIdle();
}

CPDF_Dictionary* ListSetup::Dict(const std::string& name) const {
  CPDF_Document* core = Core();
  for (int32_t p = 0; core && p < core->PageCount(); ++p) {
    CPDF_Dictionary* page = core->PageDictAt(p);
    CPDF_Array* annots = page ? page->GetArray("Annots") : nullptr;
    for (KL_INT32 i = 0; annots && i < annots->GetCount(); ++i) {
      CPDF_Dictionary* dict = annots->GetDict(i);
      if (dict && std::string(static_cast<const char*>(dict->GetString("NM"))) == name) return dict;
    }
  }
  return nullptr;
}

int32_t ListSetup::PageOf(const std::string& name) const {
  CPDF_Document* core = Core();
  CPDF_Dictionary* dict = Dict(name);
  for (int32_t p = 0; core && p < core->PageCount(); ++p) {
    CPDF_Array* annots = core->PageDictAt(p)->GetArray("Annots");
    for (KL_INT32 i = 0; annots && i < annots->GetCount(); ++i)
      if (annots->GetDict(i) == dict) return p;
  }
  return -1;
}

CReader_AnnotListNode* ListSetup::Node(const std::string& name) const {
  return Model()->FindNode(View(), Dict(name));
}

std::string ListSetup::Tree() const {
  std::string out;
  CReader_AnnotListView* view = View();
  if (!view) return out;
  std::function<void(CReader_AnnotListNode*, int)> walk = [&](CReader_AnnotListNode* node,
                                                              int depth) {
    out += std::string(2 * depth, ' ');
    if (node->is_group) {
      out += Narrow(node->caption);
    } else {
      CReader_AnnotListRecord* r = node->GetRecord();
      out +=
          std::string(static_cast<const char*>(r->dict->GetString("NM"))) + " " + Narrow(r->author);
    }
    if (!node->expanded) out += " -";
    if (!node->visible) out += " h";
    out += "\n";
    for (int32_t i = 0; i < node->GetChildCount(); ++i) walk(node->GetChild(i), depth + 1);
  };
  for (int32_t g = 0; g < view->GetGroupCount(); ++g) walk(view->GetGroupAt(g), 0);
  return out;
}

std::string ListSetup::Groups() const {
  std::string out;
  CReader_AnnotListView* view = View();
  for (int32_t g = 0; view && g < view->GetGroupCount(); ++g) {
    CReader_AnnotListNode* group = view->GetGroupAt(g);
    out += (g ? ", " : "") + Narrow(group->caption) + ":" + std::to_string(group->GetChildCount());
  }
  return out;
}

}  // namespace commentlist_test
