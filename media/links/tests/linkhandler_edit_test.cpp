// The link handler inside the annotation router: the mode by tool, hit
// testing by rectangle and quadrilateral, permissions, deleting with undo
// and pasting a quadrilateral link.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "annot/annots/creader_annotcapture.h"
#include "annot/annots/creader_annotserializer.h"
#include "annot/tests/annot_router_fakes.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/tests/app_test_fakes.h"
#include "base/ckl_xmlelement.h"
#include "gtest/gtest.h"
#include "media/links/creader_linkannot.h"
#include "media/links/creader_linkannothandler.h"
#include "media/links/creader_linkeditmodehandler.h"
#include "media/links/creader_linkpropertyundoitem.h"
#include "media/links/tests/link_test_util.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"

namespace {

CReader_Module* MakeUndo(HINSTANCE instance, CReader_App* app) {
  return Reader_CreateUndoModule(instance, app);
}

// Page 0 laid out at (0, 0), one pixel per point, y downwards from the
// page's top (792): link "r" a rectangle, "q" a quadrilateral inside its
// Rect.
struct LinkSetup : app_test::AppFixture {
  LinkSetup() {
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[2] = MakeUndo;
    app.SetModuleFactoryTable(table);
    app.InitModules();
    app.SetAnnotEventRouter(static_cast<IReader_AnnotCapture*>(&router));
    app.RegisterSelectionHandler(&router);
    router.RegisterHandler(&handler);
    for (const char* name :
         {"Hand", "Annot", "Rectangle Link Tool", "Quadrilateral Link Tool", "Typewriter"}) {
      tools.push_back(std::make_unique<app_test::RecordingTool>(name));
      app.RegisterTool(tools.back().get());
    }
    EXPECT_TRUE(linktest::WriteFile(
        dir.Path("links.pdf"),
        linktest::MakeLinkPdf({"<< /Type /Annot /Subtype /Link /NM (r) /Rect [100 600 300 640] >>",
                               "<< /Type /Annot /Subtype /Link /NM (q) /Rect [100 400 300 500] "
                               "/QuadPoints [150 400 300 450 250 500 100 450] >>"},
                              2)));
    parser = pdftest::Open(dir.Path("links.pdf"));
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
  ~LinkSetup() {
    Reader_SetCurrentToolPointer(nullptr);
    if (document) document->RemoveView(&view->view);
    view.reset();
    document.reset();
    app.SetAnnotEventRouter(nullptr);
    app.UnregisterSelectionHandler(&router);
    app.ReleaseModulesAndPlugins();
  }
  void UseTool(const char* name) { Reader_SetCurrentToolPointer(app.FindRegisteredTool(name)); }
  CReader_Annot* Annot(const std::string& name) {
    for (CReader_Annot* annot : page->GetAnnotObjects())
      if (router_test::NameOf(annot) == name) return annot;
    return nullptr;
  }
  // The device point of a page point.
  POINT At(float x, float y) {
    int32_t dx = 0, dy = 0;
    page_view->PageToDevice(x, y, &dx, &dy);
    return POINT{dx, dy};
  }

  pdftest::TempDir dir;
  CReader_AnnotCapture router{&app, nullptr};
  CReader_LinkAnnotHandler handler{&app};
  std::vector<std::unique_ptr<app_test::RecordingTool>> tools;
  std::unique_ptr<CPDF_Parser> parser;
  view_test::Owner owner;
  std::unique_ptr<CReader_Document> document;
  std::unique_ptr<router_test::TestView> view;
  CReader_Page* page = nullptr;
  CReader_PageView* page_view = nullptr;
};

TEST(LinkHandlerEditTest, ModesFollowTheCurrentTool) {
  LinkSetup setup;
  ASSERT_TRUE(setup.Annot("r"));
  struct Case {
    const char* tool;
    int32_t handled;
    bool edit;
  };
  const Case cases[] = {{"Hand", 1, false},
                        {"Annot", 1, true},
                        {"Rectangle Link Tool", 1, true},
                        {"Quadrilateral Link Tool", 1, true},
                        {"Typewriter", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    setup.UseTool(c.tool);
    EXPECT_EQ(setup.handler.CanHandle(setup.Annot("r")), c.handled);
    EXPECT_EQ(setup.handler.AcceptsTool(), c.edit);
    EXPECT_EQ(setup.handler.IsSelectable("Link"), c.edit ? 1 : 0);
  }
}

TEST(LinkHandlerEditTest, HitTestByRectangleMarginAndQuadrilateral) {
  LinkSetup setup;
  CReader_Annot* r = setup.Annot("r");
  CReader_Annot* q = setup.Annot("q");
  ASSERT_TRUE(r && q);
  POINT p = setup.At(300, 620);
  EXPECT_EQ(setup.handler.HitTest(setup.page_view, r, POINT{p.x + 4, p.y}), 1);
  EXPECT_EQ(setup.handler.HitTest(setup.page_view, r, POINT{p.x + 7, p.y}), 0);
  // Inside q's Rect but outside its quadrilateral.
  EXPECT_EQ(setup.handler.HitTest(setup.page_view, q, setup.At(110, 410)), 0);
  EXPECT_EQ(setup.handler.HitTest(setup.page_view, q, setup.At(200, 450)), 1);
  EXPECT_EQ(setup.handler.OnKeyResizing(setup.page_view, q, KL_RECT{}, KL_RECT{}, 0), 1);
  EXPECT_EQ(setup.handler.OnKeyResizing(setup.page_view, r, KL_RECT{}, KL_RECT{}, 0), 0);
}

TEST(LinkHandlerEditTest, HitTestTakesAWordBoxInTheOrderProducersWriteIt) {
  LinkSetup setup;
  CReader_Annot* r = setup.Annot("r");
  ASSERT_TRUE(r);
  // Upper-left, upper-right, lower-left, lower-right over r's Rect
  // [100 600 300 640]: in this order the outline crosses itself.
  CPDF_Array* quad = CPDF_Array::Create();
  for (float v : {100.0f, 640.0f, 300.0f, 640.0f, 100.0f, 600.0f, 300.0f, 600.0f})
    quad->AppendNumber(v);
  r->GetCoreAnnot()->GetAnnotDict()->Put("QuadPoints", quad);
  for (float x : {105.0f, 200.0f, 295.0f}) {
    for (float y : {604.0f, 620.0f, 636.0f}) {
      SCOPED_TRACE(std::to_string(x) + " " + std::to_string(y));
      EXPECT_EQ(setup.handler.HitTest(setup.page_view, r, setup.At(x, y)), 1);
    }
  }
  EXPECT_EQ(setup.handler.HitTest(setup.page_view, r, setup.At(200, 650)), 0);
  EXPECT_EQ(setup.handler.HitTest(setup.page_view, r, setup.At(310, 620)), 0);
}

// A document granting only the bits of `allowed`.
class Permissions : public IReader_Document {
 public:
  explicit Permissions(uint32_t allowed) : allowed_(allowed) {}
  uint32_t CheckPermission(uint32_t mask) override { return mask & allowed_; }

 private:
  uint32_t allowed_;
};

TEST(LinkHandlerEditTest, EditingNeedsAnnotateOrModify) {
  LinkSetup setup;
  struct Case {
    uint32_t allowed;
    int32_t can_edit;
  };
  for (const Case& c : {Case{0, 0}, Case{4, 0}, Case{8, 1}, Case{32, 1}, Case{40, 1}}) {
    Permissions document(c.allowed);
    EXPECT_EQ(setup.handler.CanEdit(&document, "Link"), c.can_edit) << c.allowed;
  }
  EXPECT_EQ(setup.handler.GetKindTitle("Link"), CKL_WideString(u"Link Properties"));
}

TEST(LinkHandlerEditTest, DeleteThenUndoRestoresTheSameObject) {
  LinkSetup setup;
  CReader_Annot* r = setup.Annot("r");
  ASSERT_TRUE(r);
  CPDF_Dictionary* dict = r->GetCoreAnnot()->GetAnnotDict();
  const KL_UINT32 objnum = dict->GetObjNum();
  CPDF_Array* annots = setup.page->GetPageDict()->GetArray("Annots");
  ASSERT_EQ(annots->GetCount(), 2);
  setup.UseTool("Annot");
  setup.handler.DeleteAnnot(r);
  EXPECT_EQ(setup.Annot("r"), nullptr);
  EXPECT_EQ(annots->GetCount(), 1);
  CReader_UndoManager* undo = Reader_GetUndoManager(&setup.app);
  ASSERT_TRUE(undo);
  ASSERT_TRUE(undo->CanUndo(setup.document.get()));
  EXPECT_EQ(undo->GetUndoMenuText(setup.document.get()), CKL_WideString(u"&Undo Delete 'Link'"));
  undo->Undo(setup.document.get());
  ASSERT_TRUE(setup.Annot("r"));
  EXPECT_EQ(setup.Annot("r")->GetCoreAnnot()->GetAnnotDict(), dict);
  ASSERT_EQ(annots->GetCount(), 2);
  EXPECT_EQ(annots->GetValue(1)->GetObjNum(), objnum);
  undo->Redo(setup.document.get());
  EXPECT_EQ(setup.Annot("r"), nullptr);
}

TEST(LinkHandlerEditTest, PastedQuadrilateralMovesByTheCentreOffset) {
  LinkSetup setup;
  CReader_Annot* q = setup.Annot("q");
  ASSERT_TRUE(q);
  std::unique_ptr<CKL_XMLElement> item(setup.handler.CopyToClipboard(q));
  ASSERT_TRUE(item);
  CReader_Annot* pasted =
      setup.handler.PasteFromClipboard(item.get(), setup.page, CKL_FloatRect(300, 500, 100, 200));
  CReader_LinkAnnot* link = Link_AsLinkAnnot(pasted);
  ASSERT_TRUE(link);
  std::vector<CKL_PointF> points;
  link->GetQuadPoints(points);
  ASSERT_EQ(points.size(), 4u);
  // Centres (200, 450) -> (400, 150): every vertex moves by (200, -300).
  EXPECT_NEAR(points[0].x, 350, 0.5);
  EXPECT_NEAR(points[0].y, 100, 0.5);
  EXPECT_NEAR(points[2].x, 450, 0.5);
  EXPECT_NEAR(points[2].y, 200, 0.5);
  // The appearance makes the Rect the moved quadrilateral's box grown by
  // the border's pixel (0.75 points).
  CKL_FloatRect rect = link->GetRect();
  EXPECT_FLOAT_EQ(rect.left, 299.25f);
  EXPECT_FLOAT_EQ(rect.top, 200.75f);
  CReader_UndoManager* undo = Reader_GetUndoManager(&setup.app);
  ASSERT_TRUE(undo && undo->CanUndo(setup.document.get()));
  // The step made by a paste has no caption of its own.
  EXPECT_EQ(undo->GetUndoMenuText(setup.document.get()), CKL_WideString(u"&Undo "));
}

TEST(LinkEditModeTest, ResizeRectangles) {
  const KL_RECT start{100, 100, 200, 150};  // 100 x 50
  struct Case {
    const char* name;
    KL_RECT start;
    int32_t grip;
    POINT point;
    bool square;
    KL_RECT expected;
  };
  const Case cases[] = {
      {"right-middle plain", start, 5, {230, 10}, false, {100, 100, 230, 150}},
      // 30 pixels beyond the right edge with Shift: a 130 square about the
      // old vertical centre.
      {"right-middle square", start, 5, {230, 10}, true, {100, 60, 230, 190}},
      {"top-left plain", start, 2, {90, 80}, false, {90, 80, 200, 150}},
      // The bottom-right corner stays; s = min(120/100, 80/50) = 1.2.
      {"top-left square", start, 2, {80, 70}, true, {80, 30, 200, 150}},
      {"bottom-left crossing", start, 8, {250, 120}, false, {200, 100, 250, 120}},
      // A zero-height link: the Shift corner resize is the plain one, no
      // division by zero.
      {"zero height square",
       KL_RECT{100, 100, 200, 100},
       6,
       {220, 130},
       true,
       {100, 100, 220, 130}},
      {"zero width square", KL_RECT{100, 100, 100, 150}, 4, {120, 90}, true, {100, 90, 120, 150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const KL_RECT r = CReader_LinkEditModeHandler::ResizeRect(c.start, c.grip, c.point, c.square);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
  }
}

std::string RectText(CReader_Annot* annot) {
  CKL_FloatRect r = annot->GetCoreAnnot()->GetRect();
  char text[96];
  std::snprintf(text, sizeof text, "%g %g %g %g", r.left, r.bottom, r.right, r.top);
  return text;
}

TEST(LinkEditModeTest, MovesAndResizesAreUndone) {
  LinkSetup setup;
  setup.UseTool("Annot");
  CReader_Annot* r = setup.Annot("r");
  ASSERT_TRUE(r);
  CReader_UndoManager* undo = Reader_GetUndoManager(&setup.app);
  ASSERT_TRUE(undo);
  const KL_RECT box = setup.handler.GetViewBBox(setup.page_view, r);
  KL_RECT moved = box;
  moved.left += 10, moved.right += 10, moved.top += 20, moved.bottom += 20;
  setup.handler.OnMoved(setup.page_view, r, box, moved);
  EXPECT_EQ(RectText(r), "110 580 310 620");
  EXPECT_EQ(undo->GetUndoMenuText(setup.document.get()), CKL_WideString(u"&Undo Move 'Link'"));
  undo->Undo(setup.document.get());
  EXPECT_EQ(RectText(r), "100 600 300 640");
  undo->Redo(setup.document.get());
  EXPECT_EQ(RectText(r), "110 580 310 620");

  // A resize below one unit is dropped without a step.
  undo->Undo(setup.document.get());
  const POINT grip = setup.At(300, 620);
  setup.handler.OnLButtonDown(setup.page_view, r, 0, grip);
  const int32_t kind = setup.handler.HitTestHandle(setup.page_view, r, grip);
  EXPECT_EQ(kind, 5);
  setup.handler.OnResizing(setup.page_view, r, kind, grip, grip, setup.At(100, 620), 1);
  setup.handler.OnResized(setup.page_view, r, kind, grip, setup.At(100, 620));
  EXPECT_EQ(RectText(r), "100 600 300 640");
  EXPECT_FALSE(undo->CanUndo(setup.document.get()));
  setup.handler.OnResizing(setup.page_view, r, kind, grip, grip, setup.At(350, 620), 1);
  setup.handler.OnResized(setup.page_view, r, kind, grip, setup.At(350, 620));
  EXPECT_EQ(RectText(r), "100 600 350 640");
  EXPECT_EQ(undo->GetUndoMenuText(setup.document.get()), CKL_WideString(u"&Undo Change 'Link'"));
  undo->Undo(setup.document.get());
  EXPECT_EQ(RectText(r), "100 600 300 640");
}

TEST(LinkEditModeTest, QuadrilateralMoveAndSizeCommands) {
  LinkSetup setup;
  setup.UseTool("Annot");
  CReader_Annot* q = setup.Annot("q");
  ASSERT_TRUE(q);
  CReader_LinkAnnot* link = Link_AsLinkAnnot(q);
  const KL_RECT box = setup.handler.GetViewBBox(setup.page_view, q);
  KL_RECT moved = box;
  moved.left += 20, moved.right += 20;
  setup.handler.OnMoved(setup.page_view, q, box, moved);
  std::vector<CKL_PointF> points;
  link->GetQuadPoints(points);
  ASSERT_EQ(points.size(), 4u);
  EXPECT_FLOAT_EQ(points[0].x, 170);
  EXPECT_FLOAT_EQ(points[0].y, 400);
  CReader_UndoManager* undo = Reader_GetUndoManager(&setup.app);
  undo->Undo(setup.document.get());
  points.clear();
  link->GetQuadPoints(points);
  EXPECT_FLOAT_EQ(points[0].x, 150);

  // Vertex grips; the Size group goes while a quadrilateral is selected.
  EXPECT_EQ(setup.handler.HitTestHandle(setup.page_view, q, setup.At(250, 500)), 5);
  EXPECT_EQ(setup.handler.HitTestHandle(setup.page_view, q, setup.At(200, 450)), 1);
  setup.app.SetActiveDocument(setup.document.get());
  EXPECT_EQ(setup.handler.SupportsMenuGroup("Link", kAnnotMenuSize), 1);
  setup.router.SelectAnnot(setup.document.get(), q);
  EXPECT_EQ(setup.handler.SupportsMenuGroup("Link", kAnnotMenuSize), 0);
  EXPECT_EQ(setup.handler.SupportsMenuGroup("Link", kAnnotMenuAlign), 1);
}

TEST(LinkEditModeTest, MoveToAnotherPageIsUndone) {
  LinkSetup setup;
  setup.UseTool("Annot");
  CReader_Annot* r = setup.Annot("r");
  ASSERT_TRUE(r);
  CPDF_Dictionary* dict = r->GetCoreAnnot()->GetAnnotDict();
  CReader_Page* second = setup.document->GetPage(1);
  second->GetCorePage();
  second->LoadAnnots();
  CReader_PageView* target = setup.view->window.Place(1, 0, 900, 1.0, &setup.view->view);
  ASSERT_TRUE(target);
  const KL_RECT box = setup.handler.GetViewBBox(setup.page_view, r);
  KL_RECT moved = box;
  moved.top += 900, moved.bottom += 900;
  setup.handler.OnMovedToPage(setup.page_view, target, r, box, moved);
  EXPECT_EQ(setup.page->FindAnnotByDict(dict), nullptr);
  ASSERT_TRUE(second->FindAnnotByDict(dict));
  EXPECT_EQ(RectText(second->FindAnnotByDict(dict)), "100 600 300 640");
  Reader_GetUndoManager(&setup.app)->Undo(setup.document.get());
  EXPECT_EQ(second->FindAnnotByDict(dict), nullptr);
  ASSERT_TRUE(setup.page->FindAnnotByDict(dict));
  EXPECT_EQ(RectText(setup.page->FindAnnotByDict(dict)), "100 600 300 640");
}

TEST(LinkPropertyUndoTest, EachPropertyFlipsBackAndForth) {
  LinkSetup setup;
  CReader_LinkAnnot* link = Link_AsLinkAnnot(setup.Annot("r"));
  ASSERT_TRUE(link);
  CPDF_Dictionary* dict = link->GetAnnotDict();
  // A gray "C" comes back as RGB.
  CPDF_Array* gray = CPDF_Array::Create();
  gray->AppendNumber(0.5f);
  dict->Put("C", gray);
  struct Case {
    int32_t kind;
    uint32_t new_value;
  };
  for (const Case& c : {Case{kLinkPropertyWidth, 3}, Case{kLinkPropertyHighlight, 2},
                        Case{kLinkPropertyStyle, 1}, Case{kLinkPropertyColor, 0xFF0000}}) {
    SCOPED_TRACE(c.kind);
    auto read = [&]() -> uint32_t {
      uint32_t color = 0;
      switch (c.kind) {
        case kLinkPropertyWidth:
          return link->GetBorderWidth();
        case kLinkPropertyHighlight:
          return link->GetHighlightMode();
        case kLinkPropertyStyle:
          return link->GetBorderStyle();
        default:
          link->GetColor(color);
          return color;
      }
    };
    const uint32_t old_value = read();
    auto* item = new CReader_LinkPropertyUndoItem(setup.page, dict, c.kind);
    item->SetValues(c.kind, old_value, c.new_value);
    // The page's change happens first, then the item is handed over.
    item->Redo();
    EXPECT_EQ(read(), c.new_value);
    item->Undo();
    EXPECT_EQ(read(), old_value);
    item->Redo();
    EXPECT_EQ(read(), c.new_value);
    item->Release();
  }
  EXPECT_EQ(dict->GetArray("C")->GetCount(), 3);
}

}  // namespace
