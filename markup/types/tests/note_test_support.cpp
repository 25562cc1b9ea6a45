#include "markup/types/tests/note_test_support.h"

#include "annot/modules/creader_baseannotmodule.h"
#include "annot/modules/creader_propertyboxmodule.h"
#include "annot/modules/creader_systemhandle.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/tools/creader_tool.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/page/tests/page_test_util.h"
#include "platform/kit/kit_toolbar_images.h"

namespace note_test {
namespace support_detail {

std::string DictName(const CPDF_Dictionary* dict) {
  return dict ? static_cast<const char*>(dict->GetString("Subtype")) : std::string("null");
}

CReader_Module* MakeNoteComments(HINSTANCE, CReader_App*) {
  auto* module = new NoteComments;
  markup_test::FakeCommentsModule::current = module;
  return module;
}
CReader_Module* MakeNotePanel(HINSTANCE, CReader_App*) { return new NotePanel; }
CReader_Module* MakeUndo(HINSTANCE instance, CReader_App* app) {
  return Reader_CreateUndoModule(instance, app);
}
CReader_Module* MakeBaseAnnot(HINSTANCE instance, CReader_App* app) {
  return Reader_CreateBaseAnnotModule(instance, app);
}
CReader_Module* MakeSystemHandle(HINSTANCE instance, CReader_App* app) {
  return Reader_CreateSystemHandleModule(instance, app);
}
CReader_Module* MakePropertyBox(HINSTANCE instance, CReader_App* app) {
  return Reader_CreatePropertyBoxModule(instance, app);
}

std::string NotePdf(const std::vector<int>& rotations) {
  const int count = static_cast<int>(rotations.size());
  std::string kids;
  for (int page = 0; page < count; ++page) kids += std::to_string(10 + 2 * page) + " 0 R ";
  std::vector<std::pair<int, std::string>> pieces = {
      {1, "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"},
      {2, "2 0 obj\n<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) +
              " >>\nendobj\n"},
  };
  for (int page = 0; page < count; ++page) {
    const int object = 10 + 2 * page;
    const std::string content = "0 0 m 1 1 l S\n";
    pieces.push_back({object, std::to_string(object) +
                                  " 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
                                  "/Rotate " +
                                  std::to_string(rotations[page]) + " /Contents " +
                                  std::to_string(object + 1) + " 0 R >>\nendobj\n"});
    pieces.push_back({object + 1, std::to_string(object + 1) + " 0 obj\n<< /Length " +
                                      std::to_string(content.size()) + " >>\nstream\n" + content +
                                      "\nendstream\nendobj\n"});
  }
  return page_test::PdfWithXref(std::move(pieces));
}

}  // namespace support_detail

using namespace support_detail;

void NoteComments::RegisterNewAnnot(CReader_Annot* annot) {
  markup_test::Log().push_back("comments:new " +
                               std::string(annot ? annot->GetSubtype() : CKL_ByteString("null")));
}

int32_t NotePanel::AddAnnot(CPDF_Dictionary* dict, int32_t page_index, int32_t relayout,
                            int32_t expanded, CPDF_Document* document, int32_t apply_hidden) {
  markup_test::Log().push_back("panel:add " + DictName(dict) + " page " +
                               std::to_string(page_index) + " " + std::to_string(relayout) +
                               std::to_string(expanded) + (document ? "doc" : "-") +
                               std::to_string(apply_hidden));
  return 1;
}

int32_t NotePanel::RemoveAnnot(CReader_Annot* annot, int32_t relayout) {
  markup_test::Log().push_back("panel:remove " +
                               std::string(annot ? annot->GetSubtype() : CKL_ByteString("null")) +
                               " " + std::to_string(relayout));
  return 1;
}

int32_t NotePanel::SelectAnnot(CPDF_Dictionary* dict, CPDF_Document*) {
  markup_test::Log().push_back("panel:select " + DictName(dict));
  return 1;
}

NoteReader::NoteReader(NoteOptions options) : file_(NotePdf(options.rotations)) {
  program.SetRegistryKey(u"Tanvik");
  markup_test::Log().clear();
  ok_ = parser_.OpenMemory(reinterpret_cast<const KL_BYTE*>(file_.data()),
                           static_cast<KL_UINT32>(file_.size()), false) == CPDF_Parser::kSuccess;
  if (!ok_) return;
  document.Initialize(parser_.GetDocument());
  window = std::make_unique<view_test::FakePageWindow>(&document);
  const int32_t count = static_cast<int32_t>(options.rotations.size());
  window->client = KL_RECT{0, 0, 1000, 1000 * count};
  window->doc_view = &doc_view;
  window->rotation = options.view_rotation;
  host.window = window.get();
  doc_view.SetViewHost(&host);
  document.AddView(&doc_view);
  document.SetCurrentView(&doc_view);
  for (int32_t page = 0; page < count; ++page) {
    views_.push_back(window->Place(page, 0, page * 1000, 1.0, &doc_view));
    document.GetPage(page)->AddPageView(views_.back());
  }

  menu_host.tabbed = options.tabbed ? 1 : 0;
  CReader_UIManager* ui = f.app.GetUIManager();
  for (const char* name : {"File", "Edit", "Comments"}) {
    CReader_CommandDesc desc;
    desc.name = name;
    desc.caption = CKL_WideString::FromUTF8(name);
    CReader_Menu* sub = nullptr;
    if (std::string(name) == "Comments") {
      sub = ui->NewMenu();
      CReader_CommandDesc summary;
      summary.name = "Summarize Comments";
      summary.caption = u"&Summarize Comments";
      sub->AddItem(ui->NewMenuItem(summary, nullptr, 1), -1, 1);
    }
    if (CReader_MenuItem* item = ui->NewMenuItem(desc, sub, 1)) menu_host.bar.AddItem(item, -1, 1);
  }
  f.app.SetFrameHost(&menu_host);
  Reader_SetApp(&f.app);
  CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
  table[0] = MakeSystemHandle;
  table[1] = MakePropertyBox;
  table[2] = MakeUndo;
  table[4] = MakeBaseAnnot;
  table[19] = MakeNotePanel;
  if (options.comments) table[21] = MakeNoteComments;
  table[28] = Reader_CreateTextAnnotModule;
  f.app.SetModuleFactoryTable(table);
  f.app.InitModules();
  menu_host.RunPosted();
  f.app.SetActiveDocument(&document);
}

NoteReader::~NoteReader() {
  if (!ok_) return;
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
  KitToolbarImages::ReleaseShared();
  Reader_SetApp(nullptr);
  for (size_t page = 0; page < views_.size(); ++page)
    document.GetPage(static_cast<int32_t>(page))->RemovePageView(views_[page]);
  document.RemoveView(&doc_view);
}

CReader_UndoManager* NoteReader::undo() { return Reader_GetUndoManager(&f.app); }

CReader_Menu* NoteReader::CommentsMenu() {
  CReader_MenuItem* item = menu_host.bar.FindItem("Comments", false);
  return item ? item->GetSubMenu() : nullptr;
}

CReader_Toolbar* NoteReader::CommentsToolbar() {
  auto* comments = static_cast<NoteComments*>(markup_test::FakeCommentsModule::current);
  return comments ? &comments->toolbar : nullptr;
}

void NoteReader::Use(const char* name) {
  if (CReader_Tool* chosen = f.app.FindRegisteredTool(name)) menu_host.SwitchTool(chosen, 0);
}

std::string NoteReader::CurrentTool() {
  CReader_Tool* tool = f.app.GetCurrentTool();
  return tool ? static_cast<const char*>(tool->GetName()) : "";
}

POINT NoteReader::Device(int32_t page, float x, float y) {
  int32_t dx = 0, dy = 0;
  views_[page]->PageToDevice(x, y, &dx, &dy);
  return POINT{dx, dy};
}

CReader_TextAnnot* NoteReader::Click(int32_t page, float x, float y, int32_t dx) {
  CReader_TextAnnotTool* note_tool = tool();
  if (!note_tool) return nullptr;
  const POINT down = Device(page, x, y);
  const POINT up{down.x + dx, down.y};
  const size_t before = Notes(page).size();
  note_tool->OnLButtonDown(views_[page], MK_LBUTTON, &down);
  if (dx) note_tool->OnMouseMove(views_[page], MK_LBUTTON, &up);
  note_tool->OnLButtonUp(views_[page], 0, &up);
  std::vector<CReader_TextAnnot*> notes = Notes(page);
  return notes.size() > before ? notes.back() : nullptr;
}

std::vector<CReader_TextAnnot*> NoteReader::Notes(int32_t page) {
  std::vector<CReader_TextAnnot*> out;
  CReader_Page* object = document.GetPage(page);
  for (int32_t i = 0; object && i < object->CountAnnots(); ++i)
    if (auto* note = dynamic_cast<CReader_TextAnnot*>(object->GetAnnot(i))) out.push_back(note);
  return out;
}

int32_t NoteReader::Count(int32_t page, const char* subtype) {
  int32_t count = 0;
  CReader_Page* object = document.GetPage(page);
  for (int32_t i = 0; object && i < object->CountAnnots(); ++i)
    if (object->GetAnnot(i)->GetSubtype() == subtype) ++count;
  return count;
}

std::string Utf8(const CKL_WideString& text) { return static_cast<const char*>(text.UTF8Encode()); }

std::vector<float> Numbers(CPDF_Dictionary* dict, const char* key) {
  std::vector<float> out;
  CPDF_Array* array = dict ? dict->GetArray(key) : nullptr;
  for (KL_INT32 i = 0; array && i < array->GetCount(); ++i) out.push_back(array->GetNumber(i));
  return out;
}

}  // namespace note_test
