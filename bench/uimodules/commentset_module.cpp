// The comment set probe module: "Tools" items that run the annotation
// set's setters over the current document's selected comments inside one
// undo group each, as the comment commands do, and write to the marker
// file how many annotations they changed:
//   "SetAuthorProbe"  author "Probe"            ("set author: N")
//   "SetColorProbe"   colour red                ("set color: N")
//   "SetStatusProbe"  review state "Accepted"   ("set status: N")
//   "MarkProbe"       checkmark "Marked"        ("set marked: N")
//   "GroupProbe"      group under the first     ("group: 0|1")
//   "UngroupProbe"    ungroup                   ("ungroup: 0|1")
#include <string>

#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_uimanager.h"
#include "bench/uimodules/uimodules.h"
#include "markup/comments/set/creader_statehistory.h"
#include "markup/comments/undo/creader_markupgroupundoitem.h"

namespace commentset_module {

CReader_App* g_app = nullptr;

CReader_Document* Current() {
  return g_app ? dynamic_cast<CReader_Document*>(g_app->GetActiveDocument()) : nullptr;
}

// Runs the step inside one undo group of the current document.
template <typename Step>
int InGroup(const char* label, const char16_t* caption, Step step) {
  CReader_Document* document = Current();
  if (!document) {
    UiModules_AppendMarker((std::string(label) + ": none").c_str());
    return 1;
  }
  CReader_UndoManager* undo = Reader_GetUndoManager(g_app);
  if (undo) undo->BeginGroup(document, caption, 1);
  CReader_StateHistory set(document);
  const std::string result = step(set, document, undo);
  if (undo) undo->EndGroup(document);
  UiModules_AppendMarker((std::string(label) + ": " + result).c_str());
  return 1;
}

int SetAuthor(void*) {
  return InGroup("set author", u"Change Author", [](CReader_StateHistory& set, auto*, auto*) {
    set.SetAuthor(u"Probe");
    return std::to_string(set.Count());
  });
}

int SetColor(void*) {
  return InGroup("set color", u"Change Color", [](CReader_StateHistory& set, auto*, auto*) {
    set.SetColor(0x0000FF, true);
    return std::to_string(set.Count());
  });
}

int SetStatus(void*) {
  return InGroup("set status", u"Set Status", [](CReader_StateHistory& set, auto*, auto*) {
    set.SetReviewState("Accepted");
    return std::to_string(set.Count());
  });
}

int SetMarked(void*) {
  return InGroup("set marked", u"Marked", [](CReader_StateHistory& set, auto*, auto*) {
    set.SetMarkedState("Marked");
    return std::to_string(set.Count());
  });
}

int Group(void*) {
  return InGroup("group", u"Group",
                 [](CReader_StateHistory& set, CReader_Document* document,
                    CReader_UndoManager* undo) -> std::string {
                   CReader_MarkupAnnot* head = set.At(0);
                   if (!head) return "0";
                   if (CReader_UndoItem* leave = Reader_MakeUngroupUndo(document, nullptr)) {
                     if (undo)
                       undo->AddItem(document, leave, 0);
                     else
                       leave->Release();
                     set.Ungroup();
                   }
                   CReader_MarkupGroupUndoItem* item = Reader_MakeGroupUndo(head, nullptr);
                   if (!item) return "0";
                   if (undo)
                     undo->AddItem(document, item, 0);
                   else
                     item->Release();
                   set.GroupUnder(head);
                   return "1";
                 });
}

int Ungroup(void*) {
  return InGroup("ungroup", u"Ungroup",
                 [](CReader_StateHistory& set, CReader_Document* document,
                    CReader_UndoManager* undo) -> std::string {
                   CReader_UndoItem* item = Reader_MakeUngroupUndo(document, nullptr);
                   if (!item) return "0";
                   if (undo)
                     undo->AddItem(document, item, 0);
                   else
                     item->Release();
                   set.Ungroup();
                   return "1";
                 });
}

void AddItem(CReader_UIManager* ui, CReader_Menu* tools, const char* name, const char16_t* caption,
             int (*proc)(void*)) {
  CReader_CommandDesc desc;
  desc.name = CKL_ByteString(name);
  desc.caption = CKL_WideString(caption);
  CReader_MenuItem* item = ui->NewMenuItem(desc, nullptr, 1);
  if (!item) return;
  item->SetExecuteProc(proc);
  if (!tools->AddItem(item, -1, 1)) delete item;
}

class CommentSetProbeModule : public CReader_Module {
 public:
  explicit CommentSetProbeModule(CReader_App* app) {
    g_app = app;
    CReader_UIManager* ui = app->GetUIManager();
    CReader_MenuBar* bar = ui ? ui->GetMenuBar() : nullptr;
    CReader_Menu* tools = bar ? bar->GetSubMenuByName(CKL_ByteString("Tools"), false) : nullptr;
    if (!tools) return;
    AddItem(ui, tools, "SetAuthorProbe", u"Set Author Probe", SetAuthor);
    AddItem(ui, tools, "SetColorProbe", u"Set Color Probe", SetColor);
    AddItem(ui, tools, "SetStatusProbe", u"Set Status Probe", SetStatus);
    AddItem(ui, tools, "MarkProbe", u"Mark Probe", SetMarked);
    AddItem(ui, tools, "GroupProbe", u"Group Probe", Group);
    AddItem(ui, tools, "UngroupProbe", u"Ungroup Probe", Ungroup);
  }
  void Release() override {
    g_app = nullptr;
    delete this;
  }
  CKL_ByteString GetName() override { return CKL_ByteString("CommentSetProbe"); }
};

CReader_Module* MakeCommentSetProbeModule(HINSTANCE, CReader_App* app) {
  return new CommentSetProbeModule(app);
}

}  // namespace commentset_module

void UiModules_InstallCommentSetModule() {
  Reader_AddTestModuleFactory(commentset_module::MakeCommentSetProbeModule);
}
