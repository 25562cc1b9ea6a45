// The "BaseAnnot" module without windows: its resource pack, the handler
// manager's caches and texts, deletion through handlers, the selection
// tool's rubber band over a document's page view, and what the module
// leaves registered once the application has shut down.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "annot/annots/creader_annotcapture.h"
#include "annot/annots/creader_annothandler.h"
#include "annot/annots/creader_annothandlermgr.h"
#include "annot/annots/creader_baseannot.h"
#include "annot/modules/creader_annotselecttool.h"
#include "annot/modules/creader_baseannotmodule.h"
#include "annot/modules/reader_modulelookup.h"
#include "annot/tests/stub_annot_handler.h"
#include "annot/tests/undo_test_support.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/chrome/creader_builtinresdata.h"
#include "app/objects/tests/ui_test_support.h"
#include "app/objects/tests/view_test_fakes.h"
#include "baseannot_ids.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"

namespace baseannot_module_test {
namespace {

std::string Band() { return std::string(PAGORY_TEST_DATA) + "/band.pdf"; }

std::string NameOf(CReader_Annot* annot) {
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  return core ? std::string(static_cast<const char*>(core->GetAnnotDict()->GetString("NM")))
              : std::string("?");
}

// A handler for one subtype that makes plain annotation objects, measures
// them by "Rect" and logs the calls the tests look at.
class RecordingHandler : public annot_test::StubAnnotHandler {
 public:
  explicit RecordingHandler(const char* type) : type_(type) {}
  ~RecordingHandler() = default;

  CKL_ByteString GetType() override { return type_; }
  CKL_ByteString GetName() override { return "RecordingHandler"; }
  CReader_Annot* NewAnnot(CPDF_Dictionary* dict, CReader_Page* page) override {
    CPDF_Annotation* core = Reader_FindCoreAnnot(page, dict);
    return core ? new CReader_BaseAnnot(core, page) : nullptr;
  }
  void DeleteAnnot(CReader_Annot* annot) override { log.push_back("delete " + NameOf(annot)); }
  void OnWillDelete(CReader_Annot* annot) override {
    log.push_back("will delete " + NameOf(annot));
  }
  KL_RECT GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) override {
    KL_RECT box;
    page_view->PageRectToDevice(annot->GetCoreAnnot()->GetRect(), &box);
    box.Normalize();
    return box;
  }
  int32_t HitTestHandle(CReader_PageView*, CReader_Annot*, const POINT&) override { return 1; }
  int32_t SupportsMenuGroup(const CKL_ByteString&, int32_t) override { return 1; }
  int32_t CanCopy(const CKL_ByteString&) override { return 1; }
  int32_t CanCut(const CKL_ByteString&) override { return 1; }
  int32_t CanPaste(const CKL_ByteString&) override { return 1; }
  CKL_WideString GetKindTitle(const CKL_ByteString&) override { return u"Recording"; }

  std::vector<std::string> log;

 private:
  const char* type_;
};

// A document whose undo history the undo manager can keep.
using HistoryDoc = annot_test::PrivateDataDoc<app_test::FakeDocument>;

class BaseAnnotModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[2] = Reader_CreateUndoModule;
    table[4] = Reader_CreateBaseAnnotModule;
    f.app.SetModuleFactoryTable(table);
    f.app.InitModules();
    module = Reader_FindModuleAs<CReader_BaseAnnotModule>(&f.app, "BaseAnnot");
    ASSERT_NE(module, nullptr);
    manager = Reader_GetAnnotHandlerMgr(&f.app);
    ASSERT_EQ(manager, static_cast<CReader_AnnotHandlerMgr*>(module));
  }
  void TearDown() override {
    f.app.SetActiveDocument(nullptr);
    f.app.ReleaseModulesAndPlugins();
  }

  app_test::UiFixture f;
  CReader_BaseAnnotModule* module = nullptr;
  CReader_AnnotHandlerMgr* manager = nullptr;
};

TEST_F(BaseAnnotModuleTest, PackHoldsTheModulesResources) {
  CReader_CompiledResData data(baseannot_pack());
  EXPECT_EQ(data.GetDirectoryLength(), 152u);
  std::map<uint32_t, std::vector<uint32_t>> ids_by_type;
  const uint32_t* entry = data.GetDirectory();
  for (uint32_t i = 0; i + 4 <= data.GetDirectoryLength(); i += 4)
    ids_by_type[entry[i + 1]].push_back(entry[i]);
  for (auto& [type, ids] : ids_by_type) std::sort(ids.begin(), ids.end());
  const std::map<uint32_t, std::vector<uint32_t>> expected = {
      {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {2, {20024, 20025}},
      {4, {20007}},
      {5, {20001, 20037}},
      {6, {1253, 1254, 1255, 1256, 1257}},
      {10, {20009, 20010, 20036}},
      {12, {20003, 20004, 20005, 20008, 20027, 20029, 20030, 20031, 20032, 20033, 20034, 20035}},
      {16, {1}},
  };
  EXPECT_EQ(ids_by_type, expected);
}

TEST_F(BaseAnnotModuleTest, CursorsLoadByTableIndexAndStayCached) {
  // Each cursor group of the pack has its own hot spot.
  struct Case {
    int32_t index;
    DWORD x, y;
  };
  const Case cases[] = {{0, 15, 15}, {2, 16, 15}, {7, 2, 29},  {8, 1, 1},
                        {9, 1, 2},   {10, 2, 1},  {11, 16, 18}};
  for (const Case& c : cases) {
    HCURSOR cursor = manager->GetCursor(c.index);
    ASSERT_NE(cursor, nullptr) << c.index;
    EXPECT_EQ(manager->GetCursor(c.index), cursor) << c.index;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cursor, &info)) << c.index;
    EXPECT_EQ(info.xHotspot, c.x) << c.index;
    EXPECT_EQ(info.yHotspot, c.y) << c.index;
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
  }
  EXPECT_EQ(manager->GetCursor(12), nullptr);
  EXPECT_EQ(manager->GetCursor(-1), nullptr);
}

TEST_F(BaseAnnotModuleTest, BitmapsLoadByTableIndex) {
  HBITMAP first = manager->GetBitmap(0);
  HBITMAP second = manager->GetBitmap(1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(manager->GetBitmap(0), first);
  BITMAP info{};
  ASSERT_NE(GetObjectW(first, sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, 16);
  EXPECT_EQ(info.bmHeight, 16);
  EXPECT_EQ(manager->GetBitmap(2), nullptr);
  EXPECT_EQ(manager->GetBitmap(-1), nullptr);
}

TEST_F(BaseAnnotModuleTest, EditCommandTexts) {
  HistoryDoc doc;
  CReader_UndoManager* undo = Reader_GetUndoManager(&f.app);
  ASSERT_NE(undo, nullptr);
  const std::u16string undo_text = static_cast<const char16_t*>(undo->GetUndoMenuText(&doc));
  const std::u16string redo_text = static_cast<const char16_t*>(undo->GetRedoMenuText(&doc));
  EXPECT_FALSE(undo_text.empty());
  const std::map<int32_t, std::u16string> expected = {
      {0, undo_text},  {1, redo_text},      {2, u"Cu&t"}, {3, u"&Copy"}, {4, u"&Paste"},
      {5, u"&Delete"}, {6, u"&Select All"}, {7, u""},     {-1, u""},
  };
  for (const auto& [command, text] : expected) {
    EXPECT_EQ(
        std::u16string(static_cast<const char16_t*>(manager->GetEditCommandText(&doc, command))),
        text)
        << command;
  }
}

TEST_F(BaseAnnotModuleTest, ServicesOfLaterPartsAreMissing) {
  EXPECT_EQ(manager->GetPropertyBox(), nullptr);
  EXPECT_EQ(manager->GetGlobalWnd(), nullptr);
  EXPECT_EQ(manager->NewTabOrder(nullptr, "Widget", ""), nullptr);
}

// The build writes the "lex" folder beside the test program as beside the
// reader, so the checker opens there.
TEST_F(BaseAnnotModuleTest, SpellCheckerOpensTheLexiconsBesideTheProgram) {
  CReader_SpellChecker* checker = manager->GetSpellChecker();
  ASSERT_NE(checker, nullptr);
  EXPECT_EQ(manager->GetSpellChecker(), checker);
}

TEST_F(BaseAnnotModuleTest, RegistersItsPartsAndShutdownLeavesNoneBehind) {
  CReader_AnnotCapture* router = module->GetRouter();
  ASSERT_NE(router, nullptr);
  EXPECT_EQ(f.app.GetAnnotEventRouter(), static_cast<IReader_AnnotCapture*>(router));
  EXPECT_EQ(f.app.FindSelectionHandler("Annotation"), router);
  EXPECT_NE(f.app.FindCaptureHandler("BaseAnnotCapture"), nullptr);
  EXPECT_NE(f.app.FindInputHandler("Annotation"), nullptr);
  CReader_Tool* tool = f.app.FindRegisteredTool("Annot");
  ASSERT_EQ(tool, module->GetSelectTool());
  EXPECT_EQ(tool->GetSelectionHandler(), router);
  EXPECT_EQ(tool->GetInputHandler(), f.app.FindInputHandler("Annotation"));
  f.app.SetCurrentTool(tool, 0, 1);
  ASSERT_EQ(f.app.GetCurrentTool(), tool);

  f.app.ReleaseModulesAndPlugins();
  EXPECT_EQ(Reader_GetAnnotHandlerMgr(&f.app), nullptr);
  EXPECT_EQ(f.app.GetAnnotEventRouter(), nullptr);
  EXPECT_EQ(f.app.FindSelectionHandler("Annotation"), nullptr);
  EXPECT_EQ(f.app.FindCaptureHandler("BaseAnnotCapture"), nullptr);
  EXPECT_EQ(f.app.FindInputHandler("Annotation"), nullptr);
  EXPECT_EQ(f.app.GetCurrentTool(), nullptr);
}

// The band fixture in one view over a fake page window, the page placed
// at (10, 10) at one pixel per point: a and b on top, the locked square
// and the circle below.
class BandTest : public BaseAnnotModuleTest {
 protected:
  void SetUp() override {
    BaseAnnotModuleTest::SetUp();
    manager->RegisterHandler(&squares);
    parser = pdftest::Open(Band());
    ASSERT_NE(parser, nullptr);
    document = std::make_unique<CReader_Document>(&owner);
    document->Initialize(parser->GetDocument());
    window = std::make_unique<view_test::FakePageWindow>(document.get());
    host.window = window.get();
    view.SetViewHost(&host);
    document->AddView(&view);
    window->doc_view = &view;
    page_view = window->Place(0, 10, 10, 1.0, &view);
    CReader_Page* page = document->GetPage(0);
    ASSERT_NE(page->GetCorePage(), nullptr);
    for (CReader_Annot* annot : page->GetAnnotObjects()) annots[NameOf(annot)] = annot;
    ASSERT_EQ(annots.size(), 4u);
  }
  void TearDown() override {
    if (document) document->RemoveView(&view);
    window.reset();
    document.reset();
    BaseAnnotModuleTest::TearDown();
  }
  std::vector<std::string> Selection() {
    std::vector<std::string> names;
    for (int32_t i = 0; i < document->GetSelectedAnnotCount(); ++i)
      names.push_back(NameOf(document->GetSelectedAnnot(i)));
    return names;
  }

  RecordingHandler squares{"Square"};
  std::unique_ptr<CPDF_Parser> parser;
  view_test::Owner owner;
  std::unique_ptr<CReader_Document> document;
  view_test::FakeViewHost host;
  CReader_DocView view;
  std::unique_ptr<view_test::FakePageWindow> window;
  CReader_PageView* page_view = nullptr;
  std::map<std::string, CReader_Annot*> annots;
};

TEST_F(BandTest, RemoveAnnotGoesThroughTheHandlerUnlessRefused) {
  EXPECT_EQ(manager->RemoveAnnot(annots["locked"]), 0);
  EXPECT_EQ(manager->RemoveAnnot(annots["circle"]), 0);
  EXPECT_TRUE(squares.log.empty());
  EXPECT_EQ(manager->RemoveAnnot(annots["a"]), 1);
  EXPECT_EQ(squares.log, (std::vector<std::string>{"will delete a", "delete a"}));
  EXPECT_EQ(manager->RemoveAnnot(nullptr), 0);
}

TEST_F(BandTest, RubberBandSelectsTheHandledAnnotationsItMeets) {
  CReader_Tool* tool = module->GetSelectTool();
  const POINT start{20, 20};
  const POINT end{240, 130};
  ASSERT_EQ(tool->OnLButtonDown(page_view, 0, &start), 1);
  EXPECT_EQ(tool->IsCapturing(), 1);
  window->log.clear();
  EXPECT_EQ(tool->OnMouseMove(page_view, MK_LBUTTON, &end), 1);
  const CReader_DragOutline& outline = module->GetRouter()->GetDragOutline();
  EXPECT_EQ(outline.GetPageView(), page_view);
  EXPECT_FALSE(outline.IsEmpty());
  // The empty band before and the new one, both grown by 3 pixels.
  EXPECT_EQ(window->log,
            (std::vector<std::string>{"invalidate -3,-3,3,3", "invalidate 17,17,243,133"}));
  // The same band again changes nothing.
  window->log.clear();
  tool->OnMouseMove(page_view, MK_LBUTTON, &end);
  EXPECT_TRUE(window->log.empty());

  EXPECT_EQ(tool->OnLButtonUp(page_view, 0, &end), 1);
  EXPECT_EQ(tool->IsCapturing(), 0);
  EXPECT_TRUE(outline.IsEmpty());
  EXPECT_EQ(window->log, (std::vector<std::string>{"invalidate 17,17,243,133"}));
  EXPECT_EQ(Selection(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(document->GetFocusAnnot(), annots["a"]);

  // With Shift the selection stays; of the circle (no handler) and the
  // locked square the band adds only the square.
  const POINT below{30, 200};
  const POINT past_both{240, 290};
  tool->OnLButtonDown(page_view, MK_SHIFT, &below);
  tool->OnMouseMove(page_view, MK_LBUTTON | MK_SHIFT, &past_both);
  tool->OnLButtonUp(page_view, MK_SHIFT, &past_both);
  EXPECT_EQ(Selection(), (std::vector<std::string>{"a", "b", "locked"}));
}

TEST_F(BandTest, DeactivationEndsARunningBand) {
  // The page window's part: the page and the application know the view.
  CReader_Page* page = document->GetPage(0);
  page->AddPageView(page_view);
  f.app.AddDocument(document.get());
  CReader_Tool* tool = module->GetSelectTool();
  const POINT start{20, 20};
  const POINT end{240, 130};
  tool->OnLButtonDown(page_view, 0, &start);
  tool->OnMouseMove(page_view, MK_LBUTTON, &end);
  f.app.FireActivateApp(1);
  EXPECT_EQ(tool->IsCapturing(), 1);
  f.app.FireActivateApp(0);
  EXPECT_EQ(tool->IsCapturing(), 0);
  EXPECT_TRUE(module->GetRouter()->GetDragOutline().IsEmpty());
  EXPECT_EQ(Selection(), (std::vector<std::string>{"a", "b"}));
  f.app.RemoveDocument(document.get());
  page->RemovePageView(page_view);
}

TEST_F(BandTest, PressOutsideThePageStartsNoBand) {
  CReader_Tool* tool = module->GetSelectTool();
  const POINT outside{400, 20};
  EXPECT_EQ(tool->OnLButtonDown(page_view, 0, &outside), 0);
  EXPECT_EQ(tool->IsCapturing(), 0);
  EXPECT_EQ(tool->OnMouseMove(page_view, MK_LBUTTON, &outside), 0);
}

}  // namespace
}  // namespace baseannot_module_test
