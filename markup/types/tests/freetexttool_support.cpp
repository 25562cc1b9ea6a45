#include "markup/types/tests/freetexttool_support.h"

#include <cstdio>

#include "annot/modules/creader_baseannotmodule.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "markup/base/toolbar/creader_toolbarmodule.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "platform/kit/kit_toolbar_images.h"

namespace freetexttool_test {
namespace support_detail {

CReader_Module* MakeUndoModule(HINSTANCE instance, CReader_App* app) {
  return Reader_CreateUndoModule(instance, app);
}
CReader_Module* MakeBaseAnnotModule(HINSTANCE instance, CReader_App* app) {
  return Reader_CreateBaseAnnotModule(instance, app);
}
CReader_Module* MakeComments(HINSTANCE, CReader_App* app) {
  auto* module = new CommentsFake(app);
  markup_test::FakeCommentsModule::current = module;
  return module;
}

// A module that only puts one entry (a separator, which needs no picture)
// on the "Comments" toolbar.
class ButtonModule : public CReader_Module {
 public:
  void Release() override { delete this; }
};
CReader_Module* MakeButtonModule(HINSTANCE, CReader_App* app) {
  if (CReader_CommentServices* services = Reader_GetMarkupAnnotModule(app))
    if (CReader_Toolbar* toolbar = services->GetToolbar("Comments")) {
      CReader_ToolButtonDesc desc;
      desc.name = "Other Comment Tool";
      desc.separator = 1;
      toolbar->AddButton(&desc, -1);
    }
  return new ButtonModule;
}

CReader_UIManager* MakeUI(CReader_App* app) { return new CReader_UIManager(app); }
void DestroyUI(CReader_UIManager* ui) { delete ui; }

}  // namespace support_detail

using namespace support_detail;

int32_t PanelFake::RemoveAnnot(CReader_Annot* annot, int32_t /*relayout*/) {
  markup_test::Log().push_back("panel:remove " + markup_test::NameOf(annot));
  return 1;
}

CReader_Toolbar* CommentsFake::GetToolbar(const CKL_ByteString& name) {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (!ui) return nullptr;
  if (CReader_Toolbar* toolbar = ui->FindToolbar(name, nullptr)) return toolbar;
  return ui->CreateToolbar(name, CKL_WideString(u" "), nullptr, 1);
}

void CommentsFake::RegisterNewAnnot(CReader_Annot* annot) {
  markup_test::Log().push_back("comments:new " + markup_test::NameOf(annot));
}

UiHooksInstalled::UiHooksInstalled() {
  Reader_UIManagerHooks hooks;
  hooks.create = MakeUI;
  hooks.destroy = DestroyUI;
  Reader_SetUIManagerHooks(hooks);
}

UiHooksInstalled::~UiHooksInstalled() { Reader_SetUIManagerHooks({}); }

Reader::Reader(const Options& options) {
  program.SetRegistryKey(u"Tanvik");
  // Each test starts from the built-in format.
  if (CReader_SettingsStore* store = f.app.GetSettingsStore())
    store->DeleteSection(kFreeTextFormatSection);
  if (!CPDF_ModuleRegistry::Instance()) CPDF_ModuleRegistry::CreateInstance();
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  if (registry && !dynamic_cast<CPDF_PageDataModule*>(registry->GetPageModule()))
    registry->InitPageModule(new CPDF_PageDataModule);
  if (!KL_GetGraphicsModule()) KL_InitGraphicsEngine();
  const std::string path = dir.Path("pages.pdf");
  freetexttest::WriteFreeTextPdf(path, options.pages);
  parser = pdftest::Open(path);
  if (!parser) return;
  document = std::make_unique<CReader_Document>(&owner);
  document->Initialize(parser->GetDocument());
  window = std::make_unique<view_test::FakePageWindow>(document.get());
  window->client = KL_RECT{0, 0, 900, 4000};
  window->doc_view = &doc_view;
  host.window = window.get();
  doc_view.SetViewHost(&host);
  document->AddView(&doc_view);
  document->SetCurrentView(&doc_view);
  for (int32_t page = 0; page < static_cast<int32_t>(options.pages.size()); ++page) {
    views_.push_back(window->Place(page, 0, page * 800, 1.0, &doc_view));
    document->GetPage(page)->AddPageView(views_.back());
  }

  menu_host.tabbed = options.tabbed ? 1 : 0;
  CReader_UIManager* ui = f.app.GetUIManager();
  for (const char* name : {"File", "Edit", "View", "Comments"}) {
    CReader_CommandDesc desc;
    desc.name = name;
    desc.caption = CKL_WideString::FromUTF8(name);
    const bool comments = std::string(name) == "Comments";
    CReader_Menu* sub_menu = comments ? ui->NewMenu() : nullptr;
    if (CReader_MenuItem* item = ui->NewMenuItem(desc, sub_menu, 1))
      menu_host.bar.AddItem(item, -1, 1);
  }
  f.app.SetFrameHost(&menu_host);
  Reader_SetApp(&f.app);
  CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
  table[2] = MakeUndoModule;
  table[4] = MakeBaseAnnotModule;
  table[6] = CReader_ToolbarModule::Create;
  table[19] = [](HINSTANCE, CReader_App*) -> CReader_Module* { return new PanelFake; };
  table[21] = MakeComments;
  if (options.comment_button) table[22] = MakeButtonModule;
  table[23] = Reader_CreateFreeTextModule;
  f.app.SetModuleFactoryTable(table);
  f.app.InitModules();
  f.app.SetActiveDocument(document.get());
  // The file's annotations get their objects through the handlers now
  // registered.
  for (int32_t page = 0; page < document->GetPageCount(); ++page)
    if (CReader_Page* object = document->GetPage(page)) {
      object->GetCorePage();
      object->LoadAnnots();
    }
  ok_ = true;
}

Reader::~Reader() {
  if (document) {
    document->ClearSelection(0);
    Reader_SetCurrentToolPointer(nullptr);
    f.app.SetActiveDocument(nullptr);
    // The annotation objects go back through the handlers while the
    // modules that own them are there.
    for (int32_t page = 0; page < document->GetPageCount(); ++page) {
      CReader_Page* object = document->GetPage(page);
      while (object && object->CountAnnots() > 0)
        if (!object->RemoveAnnot(object->GetAnnot(0))) break;
    }
  }
  f.app.ReleaseModulesAndPlugins();
  f.app.SetFrameHost(&f.frame);
  KitToolbarImages::ReleaseShared();
  Reader_SetApp(nullptr);
  if (document) {
    for (size_t page = 0; page < views_.size(); ++page)
      document->GetPage(static_cast<int32_t>(page))->RemovePageView(views_[page]);
    document->RemoveView(&doc_view);
  }
}

CReader_UndoManager* Reader::undo() { return Reader_GetUndoManager(&f.app); }

CReader_Toolbar* Reader::toolbar() {
  CReader_UIManager* ui = f.app.GetUIManager();
  return ui ? ui->FindToolbar("Comments", nullptr) : nullptr;
}

CReader_Menu* Reader::comments_menu() {
  CReader_MenuItem* item = menu_host.bar.FindItem("Comments", false);
  return item ? item->GetSubMenu() : nullptr;
}

void Reader::Use(const char* name) {
  if (CReader_Tool* chosen = f.app.FindRegisteredTool(name)) menu_host.SwitchTool(chosen, 0);
}

POINT Reader::At(int32_t page, float x, float y) {
  int32_t dx = 0, dy = 0;
  views_[page]->PageToDevice(x, y, &dx, &dy);
  return POINT{dx, dy};
}

std::vector<CReader_FreeTextAnnot*> Reader::FreeTexts(int32_t page) {
  std::vector<CReader_FreeTextAnnot*> out;
  CReader_Page* object = document ? document->GetPage(page) : nullptr;
  for (int32_t i = 0; object && i < object->CountAnnots(); ++i)
    if (auto* annot = dynamic_cast<CReader_FreeTextAnnot*>(object->GetAnnot(i)))
      out.push_back(annot);
  return out;
}

std::string Reader::UndoCaption() {
  CReader_UndoManager* manager = undo();
  if (!manager || !manager->CanUndo(document.get())) return "";
  return Utf8(manager->GetUndoMenuText(document.get()));
}

std::string Utf8(const CKL_WideString& text) { return static_cast<const char*>(text.UTF8Encode()); }

std::vector<float> Numbers(CPDF_Dictionary* dict, const char* key) {
  std::vector<float> out;
  CPDF_Array* array = dict ? dict->GetArray(key) : nullptr;
  for (KL_INT32 i = 0; array && i < array->GetCount(); ++i) out.push_back(array->GetNumber(i));
  return out;
}

std::string RectText(const CKL_FloatRect& rect) {
  char text[128];
  std::snprintf(text, sizeof text, "%.2f %.2f %.2f %.2f", rect.left, rect.bottom, rect.right,
                rect.top);
  return text;
}

}  // namespace freetexttool_test
