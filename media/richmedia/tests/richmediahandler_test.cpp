// The RichMedia handler inside the annotation router: the mode by tool,
// the edit-mode box and hit test, permissions, the module's registrations
// and the tool's answers.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "annot/annots/creader_annotcapture.h"
#include "annot/tests/annot_router_fakes.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/tests/app_test_fakes.h"
#include "base/ckl_xmlelement.h"
#include "gtest/gtest.h"
#include "media/richmedia/creader_richmediaannot.h"
#include "media/richmedia/creader_richmediaannothandler.h"
#include "media/richmedia/creader_richmediamodule.h"
#include "media/richmedia/creader_richmediatool.h"
#include "media/richmedia/creader_richmediaviewhandler.h"
#include "media/richmedia/tests/richmedia_test_util.h"
#include "pdf/document/cpdf_document.h"

namespace {

// Page 0 laid out at (0, 0), one pixel per point, y downwards from the
// page's top (792): annotation "m" over [100 600 300 700].
struct RichMediaSetup : app_test::AppFixture {
  RichMediaSetup() {
    app.SetAnnotEventRouter(static_cast<IReader_AnnotCapture*>(&router));
    app.RegisterSelectionHandler(&router);
    router.RegisterHandler(&handler);
    for (const char* name : {"Hand", "Loupe Tool"}) {
      tools.push_back(std::make_unique<app_test::RecordingTool>(name));
      app.RegisterTool(tools.back().get());
    }
    app.RegisterTool(&tool);
    {
      std::ofstream out(dir.Path("rich.pdf"), std::ios::binary);
      out << richmediatest::MakePdf(
          {"<< /Type /Annot /Subtype /RichMedia /NM (m) "
           "/Rect [100 600 300 700] >>"});
    }
    parser = pdftest::Open(dir.Path("rich.pdf"));
    EXPECT_TRUE(parser);
    if (!parser) return;
    document = std::make_unique<CReader_Document>(&owner);
    document->Initialize(parser->GetDocument());
    view = std::make_unique<router_test::TestView>(document.get());
    document->AddView(&view->view);
    document->SetCurrentView(&view->view);
    page = document->GetPage(0);
    page->GetCorePage();
    page_view = view->window.Place(0, 0, 0, 1.0, &view->view);
    page->LoadAnnots();
    UseTool("Hand");
  }
  ~RichMediaSetup() {
    Reader_SetCurrentToolPointer(nullptr);
    if (document) document->RemoveView(&view->view);
    view.reset();
    document.reset();
    app.SetAnnotEventRouter(nullptr);
    app.UnregisterSelectionHandler(&router);
  }
  void UseTool(const char* name) { Reader_SetCurrentToolPointer(app.FindRegisteredTool(name)); }
  CReader_Annot* Annot() {
    for (CReader_Annot* annot : page->GetAnnotObjects())
      if (router_test::NameOf(annot) == "m") return annot;
    return nullptr;
  }
  POINT At(float x, float y) {
    int32_t dx = 0, dy = 0;
    page_view->PageToDevice(x, y, &dx, &dy);
    return POINT{dx, dy};
  }

  pdftest::TempDir dir;
  CReader_AnnotCapture router{&app, nullptr};
  CReader_RichMediaAnnotHandler handler{&app};
  CReader_RichMediaTool tool{&app};
  std::vector<std::unique_ptr<app_test::RecordingTool>> tools;
  std::unique_ptr<CPDF_Parser> parser;
  view_test::Owner owner;
  std::unique_ptr<CReader_Document> document;
  std::unique_ptr<router_test::TestView> view;
  CReader_Page* page = nullptr;
  CReader_PageView* page_view = nullptr;
};

TEST(RichMediaHandlerTest, NewAnnotMakesARichMediaObjectServedByThisHandler) {
  RichMediaSetup setup;
  CReader_Annot* annot = setup.Annot();
  ASSERT_TRUE(annot);
  EXPECT_TRUE(RichMedia_AsAnnot(annot));
  EXPECT_EQ(setup.handler.GetType(), CKL_ByteString("RichMedia"));
  EXPECT_EQ(setup.handler.GetName(), CKL_ByteString("RichMediaAnnotHandler"));
  // Deleting through the handler leaves the annotation on its page.
  setup.handler.DeleteAnnot(annot);
  EXPECT_EQ(setup.Annot(), annot);
  EXPECT_EQ(setup.page->GetPageDict()->GetArray("Annots")->GetCount(), 1);
}

TEST(RichMediaHandlerTest, ModesFollowTheCurrentTool) {
  RichMediaSetup setup;
  CReader_Annot* annot = setup.Annot();
  ASSERT_TRUE(annot);
  struct Case {
    const char* tool;
    int32_t handled;
    bool edit;
    int32_t box_margin;
  };
  const Case cases[] = {{"Hand", 1, false, 0},
                        {"RichMedia Annotation Tool", 1, true, 6},
                        {"Loupe Tool", 0, false, 0}};
  const POINT top_left = setup.At(100, 700);
  const POINT bottom_right = setup.At(300, 600);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    setup.UseTool(c.tool);
    EXPECT_EQ(setup.handler.CanHandle(annot), c.handled);
    EXPECT_EQ(setup.handler.IsEditMode(), c.edit);
    EXPECT_EQ(setup.handler.IsSelectable("RichMedia"), c.edit ? 1 : 0);
    EXPECT_EQ(setup.handler.CanMove("RichMedia"), 0);
    EXPECT_EQ(setup.handler.CanResize("RichMedia"), 0);
    EXPECT_EQ(setup.handler.HitTestHandle(setup.page_view, annot, top_left), 0);
    const KL_RECT box = setup.handler.GetViewBBox(setup.page_view, annot);
    EXPECT_EQ(box.left, top_left.x - c.box_margin);
    EXPECT_EQ(box.top, top_left.y - c.box_margin);
    EXPECT_EQ(box.right, bottom_right.x + c.box_margin);
    EXPECT_EQ(box.bottom, bottom_right.y + c.box_margin);
  }
}

TEST(RichMediaHandlerTest, HitTestIncludesTheBorder) {
  RichMediaSetup setup;
  CReader_Annot* annot = setup.Annot();
  ASSERT_TRUE(annot);
  struct Case {
    float x, y;
    int32_t hit;
  };
  for (const Case& c : {Case{100, 600, 1}, Case{300, 700, 1}, Case{200, 650, 1}, Case{302, 650, 0},
                        Case{200, 703, 0}, Case{97, 598, 0}}) {
    SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y));
    EXPECT_EQ(setup.handler.HitTest(setup.page_view, annot, setup.At(c.x, c.y)), c.hit);
  }
  EXPECT_EQ(setup.handler.HitTest(nullptr, annot, setup.At(200, 650)), 0);
}

TEST(RichMediaHandlerTest, ViewModeMouseAnswers) {
  RichMediaSetup setup;
  CReader_Annot* annot = setup.Annot();
  ASSERT_TRUE(annot);
  const POINT inside = setup.At(200, 650);
  // Nothing to activate: the move, and the cursor, stay the tool's.
  EXPECT_EQ(setup.handler.OnMouseMove(setup.page_view, annot, 0, inside), 0);
  EXPECT_EQ(setup.handler.OnMouseMove(setup.page_view, annot, 0, setup.At(350, 650)), 0);
  // The wheel scrolls the page over the annotation.
  EXPECT_EQ(setup.handler.OnMouseWheel(setup.page_view, annot, 0, 120, inside), 0);
  EXPECT_EQ(setup.handler.OnRButtonDown(setup.page_view, annot, 2, inside), 1);
  EXPECT_EQ(setup.handler.GetViewHandler()->GetRightClickAnnot(), annot);
  // An annotation object going takes its record with it.
  setup.handler.OnRelease(annot);
  EXPECT_EQ(setup.handler.GetViewHandler()->GetRightClickAnnot(), nullptr);
  EXPECT_EQ(setup.handler.OnLButtonUp(setup.page_view, annot, 0, inside), 1);
}

// A document granting only the bits of `allowed`.
class Permissions : public IReader_Document {
 public:
  explicit Permissions(uint32_t allowed) : allowed_(allowed) {}
  uint32_t CheckPermission(uint32_t mask) override { return mask & allowed_; }

 private:
  uint32_t allowed_;
};

TEST(RichMediaHandlerTest, EditingNeedsAnnotateOrModifyAndCopyingExports) {
  RichMediaSetup setup;
  struct Case {
    uint32_t allowed;
    int32_t can_edit;
  };
  for (const Case& c : {Case{0, 0}, Case{4, 0}, Case{8, 1}, Case{32, 1}, Case{40, 1}}) {
    Permissions document(c.allowed);
    EXPECT_EQ(setup.handler.CanEdit(&document, "RichMedia"), c.can_edit) << c.allowed;
  }
  EXPECT_EQ(setup.handler.CanEdit(nullptr, "RichMedia"), 0);
  EXPECT_TRUE(setup.handler.GetKindTitle("RichMedia").IsEmpty());
  std::unique_ptr<CKL_XMLElement> copied(setup.handler.CopyToClipboard(setup.Annot()));
  EXPECT_TRUE(copied);
  EXPECT_EQ(setup.handler.CopyToClipboard(nullptr), nullptr);
  EXPECT_EQ(setup.handler.PasteFromClipboard(copied.get(), setup.page, CKL_FloatRect()), nullptr);
}

TEST(RichMediaToolTest, TakesEveryMouseOperationOnAPageAndKeepsItsArgument) {
  RichMediaSetup setup;
  CReader_RichMediaTool& tool = setup.tool;
  EXPECT_EQ(tool.GetName(), CKL_ByteString("RichMedia Annotation Tool"));
  EXPECT_EQ(tool.IsCapturing(), 0);
  const POINT point{10, 10};
  for (CReader_PageView* view : {setup.page_view, static_cast<CReader_PageView*>(nullptr)}) {
    const int32_t expected = view ? 1 : 0;
    EXPECT_EQ(tool.OnLButtonDown(view, 1, &point), expected);
    EXPECT_EQ(tool.OnLButtonUp(view, 0, &point), expected);
    EXPECT_EQ(tool.OnLButtonDblClk(view, 1, &point), expected);
    EXPECT_EQ(tool.OnMouseMove(view, 0, &point), expected);
    EXPECT_EQ(tool.OnRButtonDown(view, 2, &point), expected);
    EXPECT_EQ(tool.OnRButtonUp(view, 0, &point), expected);
    EXPECT_EQ(tool.OnRButtonDblClk(view, 2, &point), expected);
    EXPECT_EQ(tool.OnMouseWheel(view, 0, 120, &point), expected);
  }
  tool.Activate(7);
  EXPECT_EQ(tool.GetActivateArg(), 7);
  EXPECT_EQ(tool.OnKeyUp(27, 0), 0);
  EXPECT_EQ(tool.GetSelectionHandler(), nullptr);
  EXPECT_EQ(tool.GetInputHandler(), nullptr);
}

// Replacing or reloading a page frees its annotation objects without a
// page event; the router tells the handler first (OnRelease), and the
// players go then, so no later paint reads the object.
TEST(RichMediaHandlerTest, PlayersGoWithTheirAnnotationObjects) {
  RichMediaSetup setup;
  CReader_Annot* annot = setup.Annot();
  ASSERT_TRUE(annot);
  CReader_RichMediaViewHandler* view = setup.handler.GetViewHandler();
  ASSERT_TRUE(view->Activate(setup.page_view, RichMedia_AsAnnot(annot)));
  ASSERT_TRUE(view->Activate(setup.page_view, RichMedia_AsAnnot(annot)));
  const std::string folder = view->GetEntries()[0]->folder;
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  setup.handler.OnRelease(annot);
  EXPECT_TRUE(view->GetEntries().empty());
  EXPECT_FALSE(std::filesystem::exists(folder));
  view->RepositionPlayers(&setup.view->view);
}

TEST(RichMediaModuleTest, RegistersItsToolAndHandler) {
  app_test::AppFixture fixture;
  CReader_Module* module = CReader_RichMediaModule::Create(nullptr, &fixture.app);
  ASSERT_TRUE(module);
  EXPECT_EQ(module->GetName(), CKL_ByteString("RichMedia"));
  auto* rich = static_cast<CReader_RichMediaModule*>(module);
  EXPECT_EQ(fixture.app.FindRegisteredTool("RichMedia Annotation Tool"), rich->GetTool());
  EXPECT_TRUE(rich->GetHandler());
  EXPECT_EQ(rich->GetFullScreen(), 0);
  module->Release();

  CReader_Module* bare = CReader_RichMediaModule::Create(nullptr, nullptr);
  ASSERT_TRUE(bare);
  bare->Release();
}

}  // namespace
