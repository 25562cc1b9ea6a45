// libFuzzer target over the Comments list: the input is a PDF whose every
// page is loaded into a panel view of the "MarkupPanel" module, regrouped
// in the five modes, walked with NextItem and PreviousItem from every node,
// then expanded and laid out once in a small headless window. The fuzzer
// keeps one application and window for the run; the suite makes one per
// input.
// Seeds: markup/base/tests/data/annot_list_seeds (replayed by the suite
// through Reader_AnnotListFuzzOne, inside its own session).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "annot/modules/creader_systemhandle.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/ireader_docowner.h"
#include "base/fuzz/fuzz_flags.h"
#include "markup/base/panels/creader_annotlistmodel.h"
#include "markup/base/panels/creader_markuppanelmodule.h"
#include "pdf/document/cpdf_parser.h"
#include "platform/framework/fw_wnd.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace annot_list_fuzz {

class Owner : public IReader_DocOwner {
 public:
  int32_t GetXFAKind() override { return 0; }
  void SetXFAKind(int32_t) override {}
  CKL_WideString GetPath(int32_t) override { return CKL_WideString(); }
  uint32_t GetPermissions() override { return 0xFFFFFFFF; }
  void SetPermissions(uint32_t) override {}
  uint32_t CheckPermission(uint32_t mask) override { return mask; }
  void SetChangeFlag(ChangeFlag) override {}
  void ClearChangeFlags() override {}
};

// Each step of a walk passes over the whole tree: few on crowded lists.
constexpr size_t kMaxWalkedNodes = 300;

std::vector<CReader_AnnotListNode*> AllNodes(CReader_AnnotListView* view) {
  std::vector<CReader_AnnotListNode*> nodes;
  for (int32_t g = 0; g < view->GetGroupCount(); ++g) nodes.push_back(view->GetGroupAt(g));
  for (size_t i = 0; i < nodes.size(); ++i) {
    for (int32_t c = 0; c < nodes[i]->GetChildCount(); ++c) nodes.push_back(nodes[i]->GetChild(c));
  }
  return nodes;
}

// The application with the Comments panel's modules; the fuzzer makes it
// once and opens each input in it, the suite one per input.
struct PanelApp {
  PanelApp() {
    Reader_SetApp(&app);
    table[0] = Reader_CreateSystemHandleModule;
    table[19] = CReader_MarkupPanelModule::Create;
    app.SetModuleFactoryTable(table);
    app.InitModules();
    parent = ::CreateWindowExW(0, FwDefaultWindowClass(), u"Pane", WS_POPUP | WS_VISIBLE, 0, 0, 160,
                               240, nullptr, nullptr, nullptr, nullptr);
  }
  ~PanelApp() {
    if (parent) ::DestroyWindow(parent);
    app.ReleaseModulesAndPlugins();
    Reader_SetApp(nullptr);
  }
  PanelApp(const PanelApp&) = delete;
  PanelApp& operator=(const PanelApp&) = delete;

  CReader_App app;
  CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
  // The pane panels are made in: small, so that a layout is quick.
  HWND parent = nullptr;
};

// One parsed input in the application's panel; the node count.
int RunInApp(PanelApp& panel_app, CPDF_Parser& parser) {
  CReader_App& app = panel_app.app;
  HWND parent = panel_app.parent;
  int nodes_seen = 0;
  Owner owner;
  auto document = std::make_unique<CReader_Document>(&owner);
  document->Initialize(parser.GetDocument());
  app.AddDocument(document.get());
  app.SetActiveDocument(document.get());
  CReader_MarkupPanelModule* module = Reader_GetMarkupPanelModule(&app);
  CPDF_Document* core = document->GetPDFDocument();
  CReader_NavPanelView* made = module && module->GetNavPanel() && parent
                                   ? module->GetNavPanel()->CreatePanelView(core, parent)
                                   : nullptr;
  if (made) {
    ::MoveWindow(made->GetWindow(), 0, 0, 160, 240, TRUE);
    made->Refresh();
    CReader_AnnotListModel* model = module->GetModel();
    CReader_AnnotListView* view = model->FindView(core);
    for (int32_t mode : {kAnnotListByType, kAnnotListByAuthor, kAnnotListByDate, kAnnotListByStatus,
                         kAnnotListByPage}) {
      model->Regroup(core, mode);
      view->SetMode(Reader_AnnotGroupModeId(mode));
      std::vector<CReader_AnnotListNode*> nodes = AllNodes(view);
      nodes_seen += static_cast<int>(nodes.size());
      for (size_t i = 0; i < nodes.size() && i < kMaxWalkedNodes; ++i) {
        nodes[i]->expanded = 1;
        model->NextItem(nodes[i]);
        model->PreviousItem(nodes[i]);
      }
    }
    view->Relayout();
    module->GetNavPanel()->RemovePanelView(core, parent);
  }
  app.SetActiveDocument(nullptr);
  app.RemoveDocument(document.get());
  return nodes_seen;
}

}  // namespace annot_list_fuzz

// Runs one input in an application of its own; needs a running UI session.
// Returns the node count.
int Reader_AnnotListFuzzOne(const uint8_t* data, size_t size) {
  using namespace annot_list_fuzz;
  CPDF_Parser parser;
  if (parser.OpenMemory(data, static_cast<KL_UINT32>(size), false) != CPDF_Parser::kSuccess)
    return 0;
  PanelApp panel_app;
  return RunInApp(panel_app, parser);
}

// The test suite, which has its own entry point, replays the seeds through
// Reader_AnnotListFuzzOne instead.
#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  kl_fuzz::AddDefaultFlags(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace annot_list_fuzz;
  // The session and the application last the whole run: each input costs
  // its document and panel, not the program's start.
  static plat::test::UiSession* session = new plat::test::UiSession;
  static PanelApp* panel_app = new PanelApp;
  CPDF_Parser parser;
  if (parser.OpenMemory(data, static_cast<KL_UINT32>(size), false) == CPDF_Parser::kSuccess)
    RunInApp(*panel_app, parser);
  session->RunUntilIdle();
  return 0;
}
#endif
