#include "markup/types/tests/textmarkup_test_support.h"

#include <algorithm>

#include "annot/modules/creader_baseannotmodule.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "markup/base/toolbar/creader_toolbarmodule.h"
#include "markup/comments/module/creader_markupannotmodule.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "platform/kit/kit_toolbar_images.h"

namespace textmarkup_test {
namespace support_detail {

CReader_Module* MakeUndoModule(HINSTANCE instance, CReader_App* app) {
  return Reader_CreateUndoModule(instance, app);
}
CReader_Module* MakeBaseAnnotModule(HINSTANCE instance, CReader_App* app) {
  return Reader_CreateBaseAnnotModule(instance, app);
}
CReader_Module* MakeCommentsModule(HINSTANCE instance, CReader_App* app) {
  return Reader_CreateMarkupAnnotModule(instance, app);
}

CReader_DocService* MakeFakeSelection(IReader_Document*) { return new FakeSelection; }

}  // namespace support_detail

using namespace support_detail;

Reader::Reader(bool comments, bool tabbed, CReader_ModuleFactory before) {
  Reader_SetTextSelectionFactory(MakeFakeSelection);
  if (!ok()) return;
  menu_host.tabbed = tabbed;
  for (const char* name : {"File", "Edit", "View"}) {
    CReader_CommandDesc desc;
    desc.name = name;
    desc.caption = CKL_WideString::FromUTF8(name);
    if (CReader_MenuItem* item = f.app.GetUIManager()->NewMenuItem(desc, nullptr, 1))
      menu_host.bar.AddItem(item, -1, 1);
  }
  f.app.SetFrameHost(&menu_host);
  Reader_SetApp(&f.app);
  CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
  table[2] = MakeUndoModule;
  table[4] = MakeBaseAnnotModule;
  table[6] = CReader_ToolbarModule::Create;
  if (comments) table[21] = MakeCommentsModule;
  table[22] = before;
  table[26] = Reader_CreateTextMarkupModule;
  f.app.SetModuleFactoryTable(table);
  f.app.InitModules();
  f.app.SetActiveDocument(&document);
}

Reader::~Reader() {
  if (!ok()) return;
  document.ClearSelection(0);
  Reader_SetCurrentToolPointer(nullptr);
  f.app.SetActiveDocument(nullptr);
  // The annotation objects go back through the handlers while the modules
  // that own them are there, as when the program closes its documents.
  for (int32_t page = 0; page < document.GetPageCount(); ++page) {
    CReader_Page* object = document.GetPage(page);
    while (object && object->CountAnnots() > 0)
      if (!object->RemoveAnnot(object->GetAnnot(0))) break;
  }
  f.app.ReleaseModulesAndPlugins();
  f.app.SetFrameHost(&f.frame);
  // The buttons' pictures went to the kit's shared image lists, which live
  // as long as the process otherwise.
  KitToolbarImages::ReleaseShared();
  Reader_SetApp(nullptr);
}

CReader_UndoManager* Reader::undo() { return Reader_GetUndoManager(&f.app); }

void Reader::Use(const char* name) {
  if (CReader_Tool* chosen = f.app.FindRegisteredTool(name)) menu_host.SwitchTool(chosen, 0);
}

FakeSelection* Reader::selection() {
  void* service = document.GetTextSelection();
  return service ? dynamic_cast<FakeSelection*>(static_cast<CReader_DocService*>(service))
                 : nullptr;
}

void Reader::Select(int32_t page, std::vector<CKL_FloatRect> boxes) {
  FakeSelection* fake = selection();
  if (!fake) return;
  for (const CKL_FloatRect& b : boxes)
    fake->quads[page].push_back(
        {b.left, b.bottom, b.right, b.bottom, b.right, b.top, b.left, b.top});
}

bool FakeSelection::GetPageQuads(int32_t page_index, CReader_QuadArray& out) {
  auto it = quads.find(page_index);
  if (it == quads.end()) return false;
  for (const std::vector<float>& q : it->second) {
    CReader_TextQuad quad;
    for (int k = 0; k < 8; ++k) quad.points[k] = q[k];
    out.Add(quad);
  }
  return out.GetSize() > 0;
}

int32_t FakeSelection::GetSelectedPageRange(int32_t& first, int32_t& last) {
  first = 1 << 20;
  last = -1;
  for (const auto& [page, list] : quads) {
    first = std::min(first, page);
    last = std::max(last, page);
  }
  return static_cast<int32_t>(quads.size());
}

std::vector<CReader_TextMarkupAnnot*> Reader::Markups(int32_t page, const char* subtype) {
  std::vector<CReader_TextMarkupAnnot*> out;
  CReader_Page* object = document.GetPage(page);
  for (int32_t i = 0; object && i < object->CountAnnots(); ++i) {
    auto* annot = dynamic_cast<CReader_TextMarkupAnnot*>(object->GetAnnot(i));
    if (annot && annot->GetSubtype() == subtype) out.push_back(annot);
  }
  return out;
}

std::string Utf8(const CKL_WideString& text) { return static_cast<const char*>(text.UTF8Encode()); }

std::vector<float> Numbers(CPDF_Dictionary* dict, const char* key) {
  std::vector<float> out;
  CPDF_Array* array = dict ? dict->GetArray(key) : nullptr;
  for (KL_INT32 i = 0; array && i < array->GetCount(); ++i) out.push_back(array->GetNumber(i));
  return out;
}

}  // namespace textmarkup_test
