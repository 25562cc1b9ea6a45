// The BaseAnnot module's part of the property box: the annotation
// selection as a source, and the "&Locked" box setting the Locked flag of
// the selection as one undoable "Lock" step that survives the page's
// annotation objects being made anew.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/modules/creader_baseannotmodule.h"
#include "annot/modules/creader_propertybox.h"
#include "annot/modules/creader_propertyboxmodule.h"
#include "annot/modules/creader_propertyboxwnd.h"
#include "annot/tests/annot_router_fakes.h"
#include "annot/tests/property_modules.h"
#include "annot/undo/creader_undoitem.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "annot/undo/creader_undostack.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/tests/ui_test_support.h"
#include "platform/controls/controls_api.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_window.h"

namespace baseannot_lock_test {
namespace {

using plat::test::UiSession;
using router_test::NameOf;

// Counts the panel's updates of the current page.
class CountingPage : public CReader_PropertyPage {
 public:
  ~CountingPage() override {
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
  }
  void SetHost(CReader_PropertyBox*) override {}
  CKL_WideString GetTitle() override { return u"Count"; }
  CKL_WideString GetName() override { return u"Count"; }
  int32_t GetOrder() override { return 1; }
  int32_t AppliesTo(int32_t kind, CReader_PropertySource*) override { return kind == 0; }
  void Update() override { ++updates; }
  HWND GetWindow() override { return window_; }
  int32_t CreateWindow(HWND parent) override {
    window_ = CreateWindowExW(0, u"Static", nullptr, WS_CHILD, 0, 0, 100, 80, parent, nullptr,
                              nullptr, nullptr);
    return window_ ? 1 : 0;
  }
  int32_t CanLeave() override { return 1; }
  int updates = 0;

 private:
  HWND window_ = nullptr;
};

class BaseAnnotLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    annot_test::StartPropertyModules(&f.app);
    manager = Reader_GetAnnotHandlerMgr(&f.app);
    ASSERT_NE(manager, nullptr);
    box = Reader_GetPropertyBox(&f.app);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(manager->GetPropertyBox(), box);
    box->AddPage(&page_counter);
    manager->RegisterHandler(&squares);
    parser = pdftest::Open(router_test::Data("band.pdf"));
    ASSERT_NE(parser, nullptr);
    document = std::make_unique<CReader_Document>(&owner);
    document->Initialize(parser->GetDocument());
    f.app.SetActiveDocument(document.get());
    page = document->GetPage(0);
    ASSERT_NE(page, nullptr);
  }
  void TearDown() override {
    f.app.SetActiveDocument(nullptr);
    // The page's annotation objects go back through the router's handlers.
    document.reset();
    f.app.ReleaseModulesAndPlugins();
    ui.RunUntilIdle();
  }
  CReader_Annot* Annot(const std::string& name) {
    page->GetCorePage();
    if (page->GetAnnotObjects().empty()) page->LoadAnnots();
    for (CReader_Annot* annot : page->GetAnnotObjects())
      if (NameOf(annot) == name) return annot;
    ADD_FAILURE() << "no annotation " << name;
    return nullptr;
  }
  int Flags(const std::string& name) {
    CReader_Annot* annot = Annot(name);
    return annot ? annot->GetCoreAnnot()->GetAnnotDict()->GetInteger("F") : -1;
  }
  // The "F" of the named annotation in the saved file, as qpdf reads it.
  int SavedFlags(const std::string& name) {
    const std::string path = ::testing::TempDir() + "/lock_saved.pdf";
    EXPECT_TRUE(pdftest::Save(parser->GetDocument(), path));
    const std::string script =
        "import json,sys\n"
        "d=json.load(sys.stdin)\n"
        "for k,o in d['qpdf'][1].items():\n"
        "  v=o.get('value') if isinstance(o,dict) else None\n"
        "  if isinstance(v,dict) and v.get('/NM')=='u:" +
        name +
        "':\n"
        "    print(v.get('/F',0))\n";
    const std::string out = pdftest::Shell("qpdf --json=2 " + pdftest::Quote(path) +
                                           " | python3 -c " + pdftest::Quote(script));
    return out.empty() ? -1 : std::stoi(out);
  }

  UiSession ui;
  app_test::UiFixture f;
  std::vector<std::string> log;
  router_test::TestHandler squares{"Square", &log};
  CReader_AnnotHandlerMgr* manager = nullptr;
  CReader_PropertyBox* box = nullptr;
  CountingPage page_counter;
  std::unique_ptr<CPDF_Parser> parser;
  view_test::Owner owner;
  std::unique_ptr<CReader_Document> document;
  CReader_Page* page = nullptr;
};

TEST_F(BaseAnnotLockTest, SourceDescribesTheAnnotationSelection) {
  CReader_PropertySource* source = box->GetSource(0);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->GetDocument(), document.get());
  EXPECT_EQ(source->CountSelected(), 0);
  document->AddToSelection(Annot("a"));
  document->AddToSelection(Annot("b"));
  EXPECT_EQ(source->CountSelected(), 2);
  EXPECT_EQ(source->GetSelected(1), Annot("b"));
  EXPECT_EQ(source->GetSelected(2), nullptr);
  std::vector<CKL_WideString> kinds;
  source->GetKinds(&kinds);
  ASSERT_EQ(kinds.size(), 1u);
  EXPECT_EQ(std::u16string(kinds[0]), u"Square");
  EXPECT_EQ(source->IsAnyLocked(), 0);
  EXPECT_EQ(source->CanEditKind(kinds[0]), 1);
  EXPECT_EQ(source->CanEditKind(u"Circle "), 0);
  EXPECT_EQ(std::u16string(source->GetTitle(u"")), u"Annotation Properties");
  document->AddToSelection(Annot("locked"));
  EXPECT_EQ(source->IsAnyLocked(), 1);
}

TEST_F(BaseAnnotLockTest, LockIsOneUndoableGroup) {
  const int a_before = Flags("a");
  const int locked_before = Flags("locked");
  ASSERT_EQ(a_before & 0x80, 0);
  ASSERT_EQ(locked_before & 0x80, 0x80);
  document->AddToSelection(Annot("a"));
  document->AddToSelection(Annot("locked"));
  box->Show(0);
  ui.RunUntilIdle();
  HWND locked_box = GetDlgItem(box->GetWindow(), CReader_PropertyBoxWnd::kLockedId);
  EXPECT_EQ(SendMessageW(locked_box, BM_GETCHECK, 0, 0), BST_CHECKED);
  // The user unticks and ticks again: locking only changes "a".
  SendMessageW(locked_box, BM_SETCHECK, BST_UNCHECKED, 0);
  RECT r{};
  GetClientRect(locked_box, &r);
  ui.Click(locked_box, POINT{5, r.bottom / 2});
  ui.RunUntilIdle();
  EXPECT_EQ(Flags("a"), a_before | 0x80);
  EXPECT_EQ(Flags("locked"), locked_before);
  EXPECT_TRUE(document->IsModified());

  CReader_UndoManager* undo = Reader_GetUndoManager(&f.app);
  ASSERT_NE(undo, nullptr);
  CReader_UndoStack* stack = undo->GetDocData(document.get())->main_stack;
  ASSERT_EQ(stack->GetCount(), 1);
  auto* group = dynamic_cast<CReader_UndoGroup*>(stack->GetItem(0));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(std::u16string(group->GetCaption()), u"Lock");
  EXPECT_EQ(group->GetCount(), 1);
  EXPECT_EQ(SavedFlags("a"), a_before | 0x80);

  // The page's objects are made again: the item finds "a" by its name.
  // (Silently: an announced reload drops the history, as other items keep
  // the page objects themselves.)
  ASSERT_TRUE(document->ReloadPageSilently(0));
  page = document->GetPage(0);
  document->ClearAnnotSelection();
  document->AddToSelection(Annot("a"));
  const int updates = page_counter.updates;
  undo->Undo(document.get());
  EXPECT_EQ(Flags("a"), a_before);
  EXPECT_GT(page_counter.updates, updates);
  EXPECT_EQ(SavedFlags("a"), a_before);
  undo->Redo(document.get());
  EXPECT_EQ(Flags("a"), a_before | 0x80);
  EXPECT_EQ(SavedFlags("a"), a_before | 0x80);
  EXPECT_EQ(Flags("locked"), locked_before);
}

TEST_F(BaseAnnotLockTest, LockingAnAllLockedSelectionRecordsNothing) {
  document->AddToSelection(Annot("locked"));
  box->Show(0);
  ui.RunUntilIdle();
  HWND panel = box->GetWindow();
  HWND locked_box = GetDlgItem(panel, CReader_PropertyBoxWnd::kLockedId);
  ASSERT_EQ(SendMessageW(locked_box, BM_GETCHECK, 0, 0), BST_CHECKED);
  // The box's notification while it stays ticked asks to lock again.
  SendMessageW(panel, WM_COMMAND, MAKEWPARAM(CReader_PropertyBoxWnd::kLockedId, BN_CLICKED),
               reinterpret_cast<LPARAM>(locked_box));
  CReader_UndoManager* undo = Reader_GetUndoManager(&f.app);
  CReader_UndoDocData* data = undo->GetDocData(document.get());
  EXPECT_TRUE(!data || !data->main_stack || data->main_stack->GetCount() == 0);
  EXPECT_EQ(undo->CanUndo(document.get()), 0);
  EXPECT_EQ(Flags("locked") & 0x80, 0x80);

  // The shown box follows the selection.
  const int updates = page_counter.updates;
  document->AddToSelection(Annot("b"));
  EXPECT_GT(page_counter.updates, updates);
}

}  // namespace
}  // namespace baseannot_lock_test
