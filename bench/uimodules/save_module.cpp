// The save module: Tools items for whole-program checks of saving. "Add
// Square Annotation" puts a square annotation on the active document's
// first page; "Insert Pages Of x.pdf" inserts pages 1-2 of the file x.pdf
// of the current folder after page 3; "Delete First Page" deletes page 1;
// "Save Incrementally" sets the document's incremental flag; "Save To
// Missing Folder" saves to a path whose folder does not exist, as a module
// would.
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_module.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_uimanager.h"
#include "base/ckl_basicarray.h"
#include "bench/uimodules/uimodules.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_parser.h"

namespace save_module {

CReader_App* g_app = nullptr;

CReader_Document* Active() {
  IReader_Document* document = g_app ? g_app->GetActiveDocument() : nullptr;
  return static_cast<CReader_Document*>(document);
}

int AddSquare(void*) {
  CReader_Document* document = Active();
  CPDF_Document* core = document ? document->GetPDFDocument() : nullptr;
  CPDF_Dictionary* page = core ? core->PageDictAt(0) : nullptr;
  if (!page) return 0;
  CPDF_Dictionary* annot = CPDF_Dictionary::Create();
  annot->PutName("Type", "Annot");
  annot->PutName("Subtype", "Square");
  annot->PutRect("Rect", CKL_FloatRect(100, 200, 100, 200));
  const KL_UINT32 objnum = core->GetObjectTable()->AddObject(annot);
  if (!page->GetArray("Annots")) page->Put("Annots", CPDF_Array::Create());
  page->GetArray("Annots")->AppendReference(core->GetObjectTable(), objnum);
  document->SetChangeMark();
  return 1;
}

int InsertPages(void*) {
  CReader_Document* document = Active();
  if (!document) return 0;
  CPDF_Parser parser;
  if (parser.OpenFile("x.pdf", false) != CPDF_Parser::kSuccess) return 0;
  CReader_Document source(nullptr);
  source.Initialize(parser.GetDocument());
  CKL_DWordArray pages;
  pages.Add(0);
  pages.Add(1);
  return document->InsertPages(3, &source, &pages);
}

int DeleteFirst(void*) {
  CReader_Document* document = Active();
  return document ? document->DeletePages(0, 1) : 0;
}

int Incremental(void*) {
  if (CReader_Document* document = Active()) document->SetIncrementalSave(1);
  return 1;
}

int SaveToMissingFolder(void*) {
  CReader_Document* document = Active();
  return document ? document->SaveAs(CKL_WideString(u"missing-folder/out.pdf"), 0, 0, 0) : 0;
}

class SaveModule : public CReader_Module {
 public:
  explicit SaveModule(CReader_App* app) {
    g_app = app;
    CReader_UIManager* ui = app->GetUIManager();
    CReader_MenuBar* bar = ui ? ui->GetMenuBar() : nullptr;
    CReader_Menu* tools = bar ? bar->GetSubMenuByName(CKL_ByteString("Tools"), false) : nullptr;
    if (!tools) return;
    const struct {
      const char* name;
      const char16_t* caption;
      int (*proc)(void*);
    } kItems[] = {{"SaveAddSquare", u"Add Square Annotation", AddSquare},
                  {"SaveInsertPages", u"Insert Pages Of x.pdf", InsertPages},
                  {"SaveDeleteFirst", u"Delete First Page", DeleteFirst},
                  {"SaveIncremental", u"Save Incrementally", Incremental},
                  {"SaveToMissing", u"Save To Missing Folder", SaveToMissingFolder}};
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
  CKL_ByteString GetName() override { return CKL_ByteString("SaveProbe"); }
};

CReader_Module* MakeSaveModule(HINSTANCE, CReader_App* app) { return new SaveModule(app); }

}  // namespace save_module

void UiModules_InstallSaveModule() { Reader_AddTestModuleFactory(save_module::MakeSaveModule); }
