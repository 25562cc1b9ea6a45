#include "markup/types/tests/attachments_panel_host.h"

#include <fstream>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/annots/creader_baseannot.h"
#include "annot/modules/creader_baseannotmodule.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_module.h"
#include "app/objects/document/creader_page.h"
#include "markup/base/panels/creader_listpanelbar.h"
#include "markup/types/attachment/creader_fileattachmentannot.h"
#include "pdf/document/cpdf_document.h"
#include "platform/win/win.h"

namespace attachhost {

namespace {

PanelHost* g_host = nullptr;

// Stands in for the file attachment module: others find the panel and its
// notification object through it.
class HostModule : public CReader_Module, public IReader_FileAttachmentModule {
 public:
  void Release() override { delete this; }
  CKL_ByteString GetName() override { return kFileAttachmentModuleName; }
  CReader_AttachmentsPanel* GetAttachmentsPanel() override {
    return g_host ? &g_host->panel : nullptr;
  }
  CReader_AttachmentsNotify* GetAttachmentsNotify() override {
    return g_host ? &g_host->notify : nullptr;
  }
};

CReader_Module* MakeHostModule(HINSTANCE, CReader_App*) { return new HostModule; }

}  // namespace

std::string Utf8(const CKL_WideString& text) { return std::string(text.UTF8Encode()); }

CKL_WideString Wide(const std::string& text) {
  return CKL_WideString::FromUTF8(text.data(), static_cast<int>(text.size()));
}

CReader_Annot* AttachmentHandler::NewAnnot(CPDF_Dictionary* dict, CReader_Page* page) {
  CPDF_Annotation* core = Reader_FindCoreAnnot(page, dict);
  return core ? new CReader_FileAttachmentAnnot(core, page) : nullptr;
}

void AttachmentHandler::OnWillDelete(CReader_Annot* annot) {
  if (g_host) g_host->notify.AnnotRemoved(annot);
}

void AttachmentHandler::DeleteAnnot(CReader_Annot* annot) {
  ++deleted;
  if (CReader_Page* page = annot->GetOwnerPage()) page->RemoveAnnot(annot);
}

uint32_t HostOwner::CheckPermission(uint32_t mask) {
  CPDF_Document* core = document ? document->GetPDFDocument() : nullptr;
  return core ? mask & core->PermissionBits() : 0;
}

int32_t HostOwner::Save(IReader_Document::SaveDoneProc, void*) {
  CReader_App* app = Reader_GetApp();
  if (!document || save_path.empty()) return 0;
  if (app) app->FireDocumentWillSave(document, 0);
  const bool written = pdftest::Save(document->GetPDFDocument(), save_path);
  ++saves;
  if (written && app) app->FireDocumentSaved(document, 0);
  return written ? 1 : 0;
}

void ChildDocument::SetChangeMark() {
  modified = 1;
  if (app) app->FireDocChanged(this);
}

int32_t ChildDocument::Save(SaveDoneProc, void*) {
  if (app) app->FireDocumentWillSave(this, 0);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << new_bytes;
  ++saves;
  modified = 0;
  if (app) app->FireDocumentSaved(this, 0);
  return 1;
}

void ChildDocument::SetPrivateData(void* key, void* value, FreeProc free) {
  auto found = data.find(key);
  if (found != data.end() && found->second.second) found->second.second(found->second.first);
  data[key] = {value, free};
}

void* ChildDocument::GetPrivateData(void* key) {
  auto found = data.find(key);
  return found == data.end() ? nullptr : found->second.first;
}

ChildDocument::~ChildDocument() {
  for (auto& entry : data)
    if (entry.second.second) entry.second.second(entry.second.first);
}

PanelHost::PanelHost(plat::test::UiSession& session, const std::string& file) : ui(session) {
  g_host = this;
  markup_test::Log().clear();
  program.SetRegistryKey(u"Tanvik");
  CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
  table[2] = Reader_CreateUndoModule;
  table[4] = Reader_CreateBaseAnnotModule;
  table[12] = MakeHostModule;
  app.SetModuleFactoryTable(table);
  app.InitModules();
  if (CReader_AnnotHandlerMgr* handlers = Reader_GetAnnotHandlerMgr(&app)) {
    handlers->RegisterHandler(&handler);
    handlers->RegisterHandler(&text);
    handlers->RegisterHandler(&popup);
  }
  panel.SetNotify(&notify);
  panel.SetDocListener(&listener);
  app.RegisterDocEventHandler(&listener);
  app.RegisterDocChangeListener(&annot_listener);
  child.app = &app;
  parser = pdftest::Open(file);
  if (!parser) return;
  core = parser->GetDocument();
  document = std::make_unique<CReader_Document>(&owner);
  owner.document = document.get();
  document->Initialize(core);
  app.AddDocument(document.get());
  app.SetActiveDocument(document.get());
  pane = ui.CreateTopLevel(u"Pane", DefWindowProcW, RECT{0, 0, 1100, 400});
  view = static_cast<CReader_ListPanelView*>(panel.CreatePanelView(core, pane));
  panel.ActivatePanelView(core, pane);
  if (view) ::MoveWindow(view->GetWindow(), 0, 0, 1100, 400, TRUE);
}

PanelHost::~PanelHost() {
  if (core) panel.RemovePanelView(core, pane);
  if (pane) ::DestroyWindow(pane);
  if (document) app.RemoveDocument(document.get());
  app.RemoveDocument(&child);
  app.UnregisterDocEventHandler(&listener);
  app.UnregisterDocChangeListener(&annot_listener);
  document.reset();
  app.ReleaseModulesAndPlugins();
  g_host = nullptr;
}

void PanelHost::Show() {
  if (view) view->Refresh();
}

std::vector<std::string> PanelHost::Rows() const {
  std::vector<std::string> out;
  for (int32_t i = 0; view && i < view->GetRowCount(); ++i) {
    std::string line;
    for (int cell = 0; cell < kListPanelCells; ++cell) {
      if (cell) line += "|";
      line += Utf8(view->GetRow(i)->GetCell(cell));
    }
    out.push_back(line);
  }
  return out;
}

CReader_ListPanelRow* PanelHost::Row(int index) const {
  return view ? view->GetRow(index) : nullptr;
}

void PanelHost::Select(int index) {
  if (!view) return;
  FwListCtrl& list = view->GetBar()->List();
  const UINT both = LVIS_SELECTED | LVIS_FOCUSED;
  list.SetItemState(-1, 0, both);
  if (index >= 0) list.SetItemState(index, both, both);
  notify.UpdateButtons(document.get());
}

bool PanelHost::Enabled(uint32_t id) const {
  for (int32_t i = 0; view && i < view->GetButtonCount(); ++i) {
    CReader_ListPanelButton* button = view->GetButton(i);
    if (button && static_cast<uint32_t>(button->GetDlgCtrlID()) == id)
      return ::IsWindowEnabled(button->m_hWnd) != FALSE;
  }
  return false;
}

CReader_UndoManager* PanelHost::Undo() const {
  return Reader_GetUndoManager(const_cast<CReader_App*>(&app));
}

bool PanelHost::Saved(const std::string& path) {
  owner.save_path = path;
  return document && document->Save(nullptr, nullptr) == 1;
}

}  // namespace attachhost
