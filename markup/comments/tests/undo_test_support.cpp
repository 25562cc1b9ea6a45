#include "markup/comments/tests/undo_test_support.h"

#include "annot/modules/creader_propertyboxmodule.h"

#include "annot/modules/reader_modulelookup.h"
#include "annot/undo/creader_undomodule.h"
#include "markup/comments/module/creader_markupannotmodule.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"

namespace undo_test {

RecordingPanel* RecordingPanel::current = nullptr;

int32_t RecordingPanel::RemoveAnnot(CReader_Annot* annot, int32_t relayout) {
  markup_test::Log().push_back("panel:remove " + markup_test::NameOf(annot) + " " +
                               std::to_string(relayout));
  return 1;
}

int32_t RecordingPanel::SetMarked(CReader_Annot* annot, int32_t value, int32_t) {
  marked[markup_test::NameOf(annot)] = value;
  return 1;
}

namespace undo_test_support {

CReader_Module* MakePanel(HINSTANCE, CReader_App*) {
  RecordingPanel::current = new RecordingPanel;
  return RecordingPanel::current;
}

CReader_Module* MakeComments(HINSTANCE instance, CReader_App* app) {
  return Reader_CreateMarkupAnnotModule(instance, app);
}

}  // namespace undo_test_support

UndoSetup::UndoSetup(double zoom, bool with_property_box, const char* file)
    : MarkupSetup(file, false, zoom) {
  CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
  if (with_property_box) table[1] = Reader_CreatePropertyBoxModule;
  table[2] = Reader_CreateUndoModule;
  table[3] = undo_test_support::MakePanel;
  table[21] = undo_test_support::MakeComments;
  app.SetModuleFactoryTable(table);
  app.InitModules();
  modules_loaded = true;
  module = Reader_FindModuleAs<CReader_MarkupAnnotModule>(&app, kMarkupAnnotModuleName);
  if (document) app.FireDocumentOpened(document.get());
}

UndoSetup::~UndoSetup() { RecordingPanel::current = nullptr; }

CReader_UndoManager* UndoSetup::Undo() { return Reader_GetUndoManager(&app); }

void UndoSetup::Add(CReader_UndoItem* item) { Undo()->AddItem(document.get(), item, 0); }

CPDF_Dictionary* UndoSetup::Dict(const std::string& name, int32_t page_index) {
  CReader_Page* target = document->GetPage(page_index);
  CPDF_Dictionary* page_dict = target ? target->GetPageDict() : nullptr;
  CPDF_Array* annots = page_dict ? page_dict->GetArray("Annots") : nullptr;
  for (KL_INT32 i = 0; annots && i < annots->GetCount(); ++i) {
    CPDF_Dictionary* dict = annots->GetDict(i);
    if (dict && markup_test::NameOf(dict) == name) return dict;
  }
  return nullptr;
}

bool UndoSetup::OnPage(const std::string& name, int32_t page_index) {
  CReader_Page* target = document->GetPage(page_index);
  target->GetCorePage();
  for (CReader_Annot* annot : target->GetAnnotObjects())
    if (markup_test::NameOf(annot) == name) return true;
  return false;
}

std::string UndoSetup::ModDate(const std::string& name) {
  CPDF_Dictionary* dict = Dict(name);
  return dict ? std::string(static_cast<const char*>(dict->GetString("M"))) : std::string();
}

void UndoSetup::Select(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    for (int32_t p = 0; p < document->GetPageCount(); ++p) {
      CReader_Page* target = document->GetPage(p);
      target->GetCorePage();
      target->LoadAnnots();
      for (CReader_Annot* annot : target->GetAnnotObjects())
        if (markup_test::NameOf(annot) == name) document->AddToSelection(annot);
    }
  }
}

}  // namespace undo_test
