// libFuzzer target over the Comments list: the input is a PDF whose every
// page is loaded into a panel view of the "MarkupPanel" module, regrouped
// in the five modes, walked with NextItem and PreviousItem from every node,
// then expanded and laid out in a tall headless pane, and one of
// its tool strip's buttons is painted as the list left it (and, now and
// then, in each of its states). The fuzzer keeps one application and
// window for the run; the suite makes one per input. An input starting with "CROWD" is not a PDF
// but the recipe of a crowded one (see CrowdedDocument), so that lists of hundreds of comments,
// reply threads and states are reached without the fuzzer growing the file byte by byte. Seeds:
// markup/base/tests/data/annot_list_seeds (replayed by the suite through Reader_AnnotListFuzzOne,
// inside its own session).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "annot/modules/creader_systemhandle.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/ireader_docowner.h"
#include "base/fuzz/fuzz_flags.h"
#include "markup/base/panels/creader_annotlistbutton.h"
#include "markup/base/panels/creader_annotlistmodel.h"
#include "markup/base/panels/creader_markuppanelmodule.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/page/cpdf_pagedatamodule.h"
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

// The height of the pane the expanded list is laid out in.
constexpr int kTallPane = 1200;

// The nodes walked from and expanded in each mode: on a crowded list the
// layout of every expanded node would cost more than the rest of a run.
constexpr size_t kMaxWalkedNodes = 300;

std::vector<CReader_AnnotListNode*> AllNodes(CReader_AnnotListView* view) {
  std::vector<CReader_AnnotListNode*> nodes;
  for (int32_t g = 0; g < view->GetGroupCount(); ++g) nodes.push_back(view->GetGroupAt(g));
  for (size_t i = 0; i < nodes.size(); ++i) {
    for (int32_t c = 0; c < nodes[i]->GetChildCount(); ++c) nodes.push_back(nodes[i]->GetChild(c));
  }
  return nodes;
}

// One of the tool strip's buttons painted in the state the input's list
// left it in; then, when `all_states`, in each state it can show, each
// change painting it at once: enabled, pressed and let go, with its
// caption, and disabled with it. The others differ only in their image.
// (The list's own items are drawn by its layout.)
void PaintButtonStates(CReader_AnnotListView* view, bool all_states) {
  CReader_AnnotListButton* button = view->GetButtonAt(0);
  if (!button) return;
  HWND hwnd = button->m_hWnd;
  ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  if (!all_states) return;
  if (!::IsWindowEnabled(hwnd)) ::EnableWindow(hwnd, TRUE);
  ::SendMessageW(hwnd, BM_SETSTATE, TRUE, 0);
  ::SendMessageW(hwnd, BM_SETSTATE, FALSE, 0);
  button->ShowText(1);
  ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ::EnableWindow(hwnd, FALSE);
  button->ShowText(0);
}

// The forced states do not depend on the input: the fuzzer paints them for
// the first input of its run and every kAllStatesEvery-th after it (so a
// replayed input paints them too), the suite for every input.
constexpr int kAllStatesEvery = 16;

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
int RunInApp(PanelApp& panel_app, CPDF_Document* opened, bool all_states) {
  CReader_App& app = panel_app.app;
  HWND parent = panel_app.parent;
  int nodes_seen = 0;
  Owner owner;
  auto document = std::make_unique<CReader_Document>(&owner);
  document->Initialize(opened);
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
    // A layout draws only the nodes the window shows: the expanded list
    // is laid out in a pane tall enough to draw its first kTallPane
    // pixels.
    ::MoveWindow(made->GetWindow(), 0, 0, 160, kTallPane, TRUE);
    view->Relayout();
    PaintButtonStates(view, all_states);
    module->GetNavPanel()->RemovePanelView(core, parent);
  }
  app.SetActiveDocument(nullptr);
  app.RemoveDocument(document.get());
  return nodes_seen;
}

// The recipe: two bytes of comment count (at most kMaxCrowd), one byte of
// page count (1-8), then four bytes per comment, read in a cycle: its kind,
// how many comments back the one it replies to stands (0: none), its
// author, and its date and state. The document is built in memory, as a
// parse of its text would give it: the parser is fuzzed by every other
// input, and reading the objects of a text made for the purpose was most of
// a crowded input's time.
constexpr char kCrowdMagic[] = "CROWD";
constexpr size_t kCrowdMagicSize = sizeof kCrowdMagic - 1;
// A hundred and sixty comments fill the tall pane several times over and
// take the loops over a list's items past libFuzzer's top hit-count bucket
// (128), so the list's crowded paths are reached; recipes mutate well, and
// larger crowds only made each of them slower: at up to 300 comments a
// corpus that had gathered many recipes ran at half the rate of one that
// had few, and at up to 600 they were a quarter of its replay time.
constexpr int kMaxCrowd = 160;

CPDF_Array* IntegerArray(std::initializer_list<int> values) {
  CPDF_Array* array = CPDF_Array::Create();
  if (!array) return nullptr;
  for (int value : values) array->AppendInteger(value);
  return array;
}

std::unique_ptr<CPDF_Document> CrowdedDocument(const uint8_t* data, size_t size) {
  data += kCrowdMagicSize;
  size -= kCrowdMagicSize;
  auto byte = [&](size_t i) -> uint8_t { return size ? data[i % size] : uint8_t(i * 37); };
  const int count = size >= 2 ? ((data[0] << 8) | data[1]) % (kMaxCrowd + 1) : 0;
  const int pages = size >= 3 ? data[2] % 8 + 1 : 1;
  static const char* const kKinds[] = {"Text", "Highlight", "Square",    "Circle",
                                       "Ink",  "FreeText",  "StrikeOut", "Line"};
  static const char* const kAuthors[] = {"ann", "bo", "", "ann", "Zoe", "(x)"};
  static const char* const kStates[] = {"Accepted", "Rejected", "Cancelled", "Completed",
                                        "None",     "Marked",   "Unmarked",  "Bogus"};
  std::unique_ptr<CPDF_Document> document = CPDF_Document::ConstructNew();
  if (!document || !document->InitEmpty()) return nullptr;
  CPDF_IndirectObjectTable* table = document->GetObjectTable();
  std::vector<CPDF_Dictionary*> page_dicts;
  for (int p = 0; p < pages; ++p) {
    CPDF_Dictionary* page = document->InsertNewPage(p);
    if (!page) return nullptr;
    page->Put("MediaBox", IntegerArray({0, 0, 612, 792}));
    page->Put("Annots", CPDF_Array::Create());
    page_dicts.push_back(page);
  }
  std::vector<KL_UINT32> numbers;
  numbers.reserve(count);
  for (int i = 0; i < count; ++i) {
    const size_t at = 3 + size_t(i) * 4;
    const uint8_t kind = byte(at), back = byte(at + 1), author = byte(at + 2), when = byte(at + 3);
    const int page = (kind >> 3) % pages;
    const int x = (i * 7) % 580, y = (i * 13) % 760;
    CPDF_Dictionary* a = CPDF_Dictionary::Create();
    if (!a) return nullptr;
    a->PutName("Type", "Annot");
    a->PutName("Subtype", kKinds[kind % 8]);
    a->Put("Rect", IntegerArray({x, y, x + 20, y + 20}));
    a->PutString("T", kAuthors[author % 6]);
    a->PutString("Contents", ("c" + std::to_string(i)).c_str());
    const std::string date = "D:20" + std::to_string(10 + when % 16) + "0" +
                             std::to_string(1 + when % 9) + "1" + std::to_string(when % 10) +
                             "120000Z";
    a->PutString("M", date.c_str());
    if (back && back <= i) {
      a->PutReference("IRT", table, numbers[i - back]);
      if (when & 0x80) {
        a->PutName("State", kStates[(when >> 4) % 8]);
        a->PutName("StateModel", (when & 0x40) ? "Review" : "Marked");
      }
    }
    a->PutReference("P", table, page_dicts[page]->GetObjNum());
    const KL_UINT32 number = table->AddObject(a);
    if (number == 0) {
      a->Release();
      return nullptr;
    }
    numbers.push_back(number);
    page_dicts[page]->GetArray("Annots")->AppendReference(table, number);
  }
  return document;
}

// The document of the input: the one the parser opens, or the one its
// recipe makes, kept in `made`. Null when the input opens as neither.
CPDF_Document* OpenInput(CPDF_Parser& parser, const uint8_t* data, size_t size,
                         std::unique_ptr<CPDF_Document>& made) {
  if (size >= kCrowdMagicSize && std::memcmp(data, kCrowdMagic, kCrowdMagicSize) == 0) {
    made = CrowdedDocument(data, size);
    return made.get();
  }
  if (parser.OpenMemory(data, static_cast<KL_UINT32>(size), false) != CPDF_Parser::kSuccess)
    return nullptr;
  return parser.GetDocument();
}

}  // namespace annot_list_fuzz

// Runs one input in an application of its own; needs a running UI session.
// Returns the node count.
int Reader_AnnotListFuzzOne(const uint8_t* data, size_t size) {
  using namespace annot_list_fuzz;
  // The parser outlives the document it opens; a made document goes first.
  CPDF_Parser parser;
  std::unique_ptr<CPDF_Document> made;
  CPDF_Document* opened = OpenInput(parser, data, size, made);
  if (!opened) return 0;
  PanelApp panel_app;
  return RunInApp(panel_app, opened, true);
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
  // its document and panel, not the program's start. Nothing reads the
  // session's message trace, which would otherwise keep every message of
  // the run.
  static plat::test::UiSession* session = [] {
    auto* made = new plat::test::UiSession;
    made->SetTraceRecording(false);
    return made;
  }();
  // The core modules the reader starts with, as the suite's replay has
  // them: without them no font can be made, and every item's contents
  // would be laid out without one, searching for a face character by
  // character.
  static const bool core_modules = [] {
    if (!KL_GetGraphicsModule()) KL_InitGraphicsEngine();
    if (!CPDF_ModuleRegistry::Instance() && CPDF_ModuleRegistry::CreateInstance())
      CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageDataModule);
    return true;
  }();
  (void)core_modules;
  static PanelApp* panel_app = new PanelApp;
  static int runs = 0;
  CPDF_Parser parser;
  std::unique_ptr<CPDF_Document> made;
  if (CPDF_Document* opened = OpenInput(parser, data, size, made))
    RunInApp(*panel_app, opened, runs++ % kAllStatesEvery == 0);
  session->RunUntilIdle();
  return 0;
}
#endif
