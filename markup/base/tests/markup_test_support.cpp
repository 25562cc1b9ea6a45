#include "markup/base/tests/markup_test_support.h"

#include "annot/undo/creader_undomodule.h"
#include "app/objects/tools/creader_tool.h"

namespace markup_test {

MarkupSetup::MarkupSetup(const char* file, bool modules, double zoom, double other_zoom)
    : parser(pdftest::Open(router_test::Data(file))) {
  Log().clear();
  Reader_SetUuidFailureForTesting(false);
  if (modules) {
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[2] = Reader_CreateUndoModule;
    table[3] = MakeFakePanelModule;
    table[4] = MakeFakeCommentsModule;
    app.SetModuleFactoryTable(table);
    app.InitModules();
    modules_loaded = true;
  }
  app.SetAnnotEventRouter(static_cast<IReader_AnnotCapture*>(&router));
  for (MarkupHandler* handler : {&text, &free_text, &line, &square, &circle, &popup})
    router.RegisterHandler(handler);
  EXPECT_TRUE(parser) << file;
  if (!parser) return;
  document = std::make_unique<CReader_Document>(&owner);
  document->Initialize(parser->GetDocument());
  first = std::make_unique<router_test::TestView>(document.get());
  second = std::make_unique<router_test::TestView>(document.get());
  document->AddView(&first->view);
  document->AddView(&second->view);
  document->SetCurrentView(&first->view);
  page = document->GetPage(0);
  page->GetCorePage();
  page->LoadAnnots();
  page_view = first->window.Place(0, 0, 0, zoom, &first->view);
  other_page_view = second->window.Place(0, 0, 0, other_zoom, &second->view);
  page->AddPageView(page_view);
  page->AddPageView(other_page_view);
}

MarkupSetup::~MarkupSetup() {
  if (document) {
    page->RemovePageView(page_view);
    page->RemovePageView(other_page_view);
    document->RemoveView(&second->view);
    document->RemoveView(&first->view);
  }
  second.reset();
  first.reset();
  document.reset();
  app.SetAnnotEventRouter(nullptr);
  if (modules_loaded) app.ReleaseModulesAndPlugins();
  Reader_SetCurrentToolPointer(nullptr);
  Reader_SetUuidFailureForTesting(false);
}

TestMarkupAnnot* MarkupSetup::Annot(const std::string& name, int32_t page_index) {
  CReader_Page* target = document ? document->GetPage(page_index) : nullptr;
  if (target) {
    target->GetCorePage();
    for (CReader_Annot* annot : target->GetAnnotObjects())
      if (NameOf(annot) == name) return dynamic_cast<TestMarkupAnnot*>(annot);
  }
  ADD_FAILURE() << "no markup annotation " << name;
  return nullptr;
}

FakeController* MarkupSetup::Window(CReader_PageView* view) {
  FakeCommentsModule* module = FakeCommentsModule::current;
  if (!module) return nullptr;
  for (auto& controller : module->controllers)
    if (controller->page_view == view) return controller.get();
  return nullptr;
}

bool HaveTool(const std::string& tool) {
  int status = -1;
  pdftest::Shell("command -v " + tool + " >/dev/null 2>&1", &status);
  return status == 0;
}

std::string QpdfAnnotKeys(const std::string& path, const std::string& name) {
  return pdftest::Shell(
      "qpdf --json=2 --json-key=qpdf " + pdftest::Quote(path) + " | " PAGORY_PYTHON " " +
      pdftest::Quote(router_test::Data("annot_keys.py")) + " " + pdftest::Quote(name));
}

std::string KeyOf(const std::string& keys, const std::string& key) {
  const std::string head = "/" + key + " ";
  size_t at = keys.compare(0, head.size(), head) == 0 ? 0 : keys.find("\n" + head);
  if (at == std::string::npos) return {};
  if (at) ++at;
  const size_t end = keys.find('\n', at);
  return keys.substr(at + head.size(),
                     end == std::string::npos ? std::string::npos : end - at - head.size());
}

}  // namespace markup_test
