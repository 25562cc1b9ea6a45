// The router's editing commands on edit.pdf: four 400 x 300 pages turned
// by /Rotate 0, 90, 180 and 270, each with the squares "a" [40 40 100 80],
// "b" [150 100 190 160] and "c" [220 200 280 230]. A Square handler
// applies SetAnnotRect to "Rect" and records one undo item per change.
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "annot/annots/creader_annotcapture.h"
#include "annot/annots/creader_annotserializer.h"
#include "annot/annots/creader_clipboard.h"
#include "annot/annots/reader_annotedit.h"
#include "annot/modules/creader_annotinputforwarders.h"
#include "annot/modules/creader_baseannotmodule.h"
#include "annot/modules/creader_propertybox.h"
#include "annot/modules/creader_propertyboxmodule.h"
#include "annot/modules/reader_modulelookup.h"
#include "annot/tests/annot_router_fakes.h"
#include "annot/tests/clipboard_holder.h"
#include "annot/tests/undo_test_support.h"
#include "annot/undo/creader_undoitem.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/tests/ui_test_support.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_uimanager.h"
#include "base/ckl_xmlelement.h"
#include "baseannot_ids.h"
#include "gtest/gtest.h"
#include "pdf/document/cpdf_dictionary.h"
#include "platform/system/win_constants.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_clipboard.h"
#include "platform/win/win_input.h"

namespace annot_edit_test {

namespace {

using router_test::NameOf;
using router_test::TestView;

std::string Utf8(const CKL_WideString& text) {
  const CKL_ByteString bytes = text.UTF8Encode();
  return std::string(bytes, bytes.GetLength());
}

std::string RectText(const CKL_FloatRect& r) {
  char text[96];
  std::snprintf(text, sizeof text, "%g %g %g %g", r.left, r.bottom, r.right, r.top);
  return text;
}

using RectUndo = annot_test::RectUndo;

// A Square handler that really edits: rectangles, deletion (logged),
// copy and paste through the serializer.
class EditHandler : public router_test::TestHandler {
 public:
  EditHandler(IReader_App* app, std::vector<std::string>* log)
      : TestHandler("Square", log), app_(app), log_(log) {}

  void SetAnnotRect(CReader_PageView*, CReader_Annot* annot, const CKL_FloatRect& rect,
                    int32_t code) override {
    CPDF_Dictionary* dict = annot->GetCoreAnnot()->GetAnnotDict();
    const CKL_FloatRect before = annot->GetCoreAnnot()->GetRect();
    dict->PutRect("Rect", rect);
    codes.push_back(code);
    if (CReader_UndoManager* undo = Reader_GetUndoManager(app_))
      undo->AddItem(annotedit::DocumentOf(annot), new RectUndo(dict, before, rect), 0);
  }
  void DeleteAnnot(CReader_Annot* annot) override {
    log_->push_back("delete " + NameOf(annot));
    CPDF_Dictionary* dict = annot->GetCoreAnnot()->GetAnnotDict();
    const CKL_FloatRect rect = annot->GetCoreAnnot()->GetRect();
    if (CReader_UndoManager* undo = Reader_GetUndoManager(app_))
      undo->AddItem(annotedit::DocumentOf(annot), new RectUndo(dict, rect, rect), 0);
    // What goes with it, as a comment's replies go with it: taken off its
    // page, which releases the objects.
    CReader_Page* page = annot->GetOwnerPage();
    auto along = takes_along.find(NameOf(annot));
    if (along == takes_along.end()) return;
    for (const std::string& name : along->second) {
      for (CReader_Annot* other : std::vector<CReader_Annot*>(page->GetAnnotObjects()))
        if (NameOf(other) == name) page->DeleteAnnot(other);
    }
  }
  void OnWillDelete(CReader_Annot* annot) override {
    log_->push_back("will-delete " + NameOf(annot));
  }
  CKL_XMLElement* CopyToClipboard(CReader_Annot* annot) override {
    return router_test::ExportedAnnot(annot);
  }
  CReader_Annot* PasteFromClipboard(CKL_XMLElement*, CReader_Page* page,
                                    const CKL_FloatRect& rect) override {
    log_->push_back("paste " + RectText(rect));
    CReader_Annot* annot = page->CreateAnnot("Square", rect);
    if (CReader_UndoManager* undo = Reader_GetUndoManager(app_)) {
      undo->AddItem(annotedit::DocumentOf(annot),
                    new RectUndo(annot->GetCoreAnnot()->GetAnnotDict(), rect, rect), 0);
    }
    return annot;
  }

  HMENU GetContextMenu(const CKL_ByteString&) override { return own_menu; }
  void OnMenuCommand(CReader_PageView*, const CKL_ByteString& kind, UINT command) override {
    log_->push_back("command " + std::to_string(command) + " kind '" +
                    std::string(kind, kind.GetLength()) + "'");
  }
  int32_t SupportsMenuGroup(const CKL_ByteString&, int32_t group) override {
    return unsupported_groups.count(group) ? 0 : 1;
  }

  std::vector<int32_t> codes;
  std::set<int32_t> unsupported_groups;
  // By name: the annotations that deleting one takes off the page with it.
  std::map<std::string, std::vector<std::string>> takes_along;
  HMENU own_menu = nullptr;  // the test's

 private:
  IReader_App* app_;
  std::vector<std::string>* log_;
};

// edit.pdf in one view with the property box, undo and clipboard modules, the router
// with the module's pack and the capture handler "BaseAnnotCapture".
struct EditSetup : app_test::AppFixture {
  EditSetup() {
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[1] = Reader_CreatePropertyBoxModule;
    table[2] = Reader_CreateUndoModule;
    table[3] = Reader_CreateClipboardModule;
    app.SetModuleFactoryTable(table);
    app.InitModules();
    pack.reset(CReader_ResourcePack::Create(&res_data));
    router.SetResourcePack(pack.get());
    app.SetAnnotEventRouter(static_cast<IReader_AnnotCapture*>(&router));
    app.RegisterSelectionHandler(&router);
    app.RegisterCaptureHandler(&capture);
    router.RegisterHandler(&square);
    parser = pdftest::Open(router_test::Data("edit.pdf"));
    EXPECT_TRUE(parser);
    if (!parser) return;
    document = std::make_unique<CReader_Document>(&owner);
    document->Initialize(parser->GetDocument());
    view = std::make_unique<TestView>(document.get());
    document->AddView(&view->view);
    document->SetCurrentView(&view->view);
  }
  ~EditSetup() {
    if (document) document->RemoveView(&view->view);
    view.reset();
    document.reset();
    app.UnregisterCaptureHandler(&capture);
    app.UnregisterSelectionHandler(&router);
    app.SetAnnotEventRouter(nullptr);
    app.ReleaseModulesAndPlugins();
    pack.reset();
  }
  // Lays page `index` out at (left, top), one pixel per point, with the
  // view turned by `turns` quarter turns; it becomes the current page.
  CReader_PageView* Show(int32_t index, int32_t left = 0, int32_t top = 0, int32_t turns = 0) {
    view->window.rotation = turns;
    view->window.current = index;
    page = document->GetPage(index);
    page->GetCorePage();
    page_view = view->window.Place(index, left, top, 1.0, &view->view);
    return page_view;
  }
  CReader_Annot* Annot(const std::string& name) {
    for (CReader_Annot* annot : page->GetAnnotObjects())
      if (NameOf(annot) == name) return annot;
    ADD_FAILURE() << "no annotation " << name;
    return nullptr;
  }
  std::string Rect(const std::string& name) {
    return RectText(Annot(name)->GetCoreAnnot()->GetRect());
  }
  // Selects the names in order; the first gets the focus.
  void Select(const std::vector<std::string>& names) {
    document->ClearAnnotSelection();
    for (const std::string& name : names) router.SelectAnnot(document.get(), Annot(name));
    if (!names.empty()) document->SetFocusAnnot(Annot(names.front()));
  }
  std::string Selected() {
    std::string out;
    for (int32_t i = 0; i < document->GetSelectedAnnotCount(); ++i)
      out += (out.empty() ? "" : " ") + NameOf(document->GetSelectedAnnot(i));
    return out;
  }
  CReader_UndoManager* Undo() { return Reader_GetUndoManager(&app); }
  std::string UndoText() { return Utf8(Undo()->GetUndoMenuText(document.get())); }
  int32_t UndoSteps() {
    int32_t steps = 0;
    while (Undo()->CanUndo(document.get())) {
      Undo()->Undo(document.get());
      ++steps;
    }
    return steps;
  }

  CReader_CompiledResData res_data{baseannot_pack()};
  struct PackRelease {
    void operator()(CReader_ResourcePack* p) const { p->Release(); }
  };
  std::unique_ptr<CReader_ResourcePack, PackRelease> pack;
  std::vector<std::string> log;
  CReader_AnnotCapture router{&app, nullptr};
  CReader_AnnotCaptureForwarder capture{&app, &router};
  EditHandler square{&app, &log};
  std::unique_ptr<CPDF_Parser> parser;
  view_test::Owner owner;
  std::unique_ptr<CReader_Document> document;
  std::unique_ptr<TestView> view;
  CReader_Page* page = nullptr;
  CReader_PageView* page_view = nullptr;
};

TEST(AnnotEditTest, KeepInsidePutsTheRectangleBackAtEachEdge) {
  const CKL_FloatRect box(0, 400, 0, 300);
  struct Case {
    CKL_FloatRect in;
    const char* out;
  } cases[] = {
      {CKL_FloatRect(-20, 40, 100, 150), "0 100 60 150"},      // left
      {CKL_FloatRect(380, 430, 100, 150), "350 100 400 150"},  // right
      {CKL_FloatRect(100, 150, 280, 330), "100 250 150 300"},  // top
      {CKL_FloatRect(100, 150, -30, 20), "100 0 150 50"},      // bottom
      {CKL_FloatRect(-5, 45, 290, 310), "0 280 50 300"},       // corner
      {CKL_FloatRect(10, 50, 10, 50), "10 10 50 50"},          // inside
      // Wider than the box: the left edge is held.
      {CKL_FloatRect(-10, 490, 10, 50), "0 10 500 50"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RectText(annotedit::KeepInside(c.in, box)), c.out) << RectText(c.in);
}

TEST(AnnotEditTest, AlignFollowsTheRotationTable) {
  struct Case {
    int32_t page;  // its /Rotate is 90 times the index
    int32_t turns;
    int32_t code;
    const char* b;
    const char* c;
  } cases[] = {
      {0, 0, kAnnotRectAlignLeft, "40 100 80 160", "40 200 100 230"},
      {1, 0, kAnnotRectAlignLeft, "150 40 190 100", "220 40 280 70"},
      {2, 0, kAnnotRectAlignLeft, "60 100 100 160", "40 200 100 230"},
      {3, 0, kAnnotRectAlignLeft, "150 20 190 80", "220 50 280 80"},
      // The view's own quarter turn adds to the page's.
      {0, 1, kAnnotRectAlignLeft, "150 40 190 100", "220 40 280 70"},
      {0, 0, kAnnotRectAlignRight, "60 100 100 160", "40 200 100 230"},
      {0, 0, kAnnotRectAlignTop, "150 20 190 80", "220 50 280 80"},
      {0, 0, kAnnotRectAlignBottom, "150 40 190 100", "220 40 280 70"},
      {1, 0, kAnnotRectAlignTop, "40 100 80 160", "40 200 100 230"},
      {0, 0, kAnnotRectAlignVertically, "50 100 90 160", "40 200 100 230"},
      {0, 0, kAnnotRectAlignHorizontally, "150 30 190 90", "220 45 280 75"},
      {1, 0, kAnnotRectAlignHorizontally, "50 100 90 160", "40 200 100 230"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.page) + "/" + std::to_string(c.turns) + " code " +
                 std::to_string(c.code));
    EditSetup setup;
    ASSERT_TRUE(setup.document);
    setup.Show(c.page, 0, 0, c.turns);
    setup.Select({"a", "b", "c"});
    setup.router.ArrangeSelection(setup.page_view, c.code);
    EXPECT_EQ(setup.Rect("a"), "40 40 100 80");
    EXPECT_EQ(setup.Rect("b"), c.b);
    EXPECT_EQ(setup.Rect("c"), c.c);
    EXPECT_EQ(setup.square.codes, std::vector<int32_t>({c.code, c.code}));
    // One undo step named after the command, even for one change.
    EXPECT_EQ(setup.UndoText(), "&Undo " + std::string(kAnnotRectCommands[c.code].name));
    EXPECT_EQ(setup.UndoSteps(), 1);
    EXPECT_EQ(setup.Rect("b"), "150 100 190 160");
  }
}

TEST(AnnotEditTest, AlignedRectsAreWhatASaveWrites) {
  EditSetup setup;
  ASSERT_TRUE(setup.document);
  // Page 2 has /Rotate 90: Align Left lines up the bottoms.
  setup.Show(1);
  setup.Select({"a", "b", "c"});
  setup.router.ArrangeSelection(setup.page_view, kAnnotRectAlignLeft);
  pdftest::TempDir temp;
  const std::string path = temp.Path("aligned.pdf");
  ASSERT_TRUE(pdftest::Save(setup.document->GetPDFDocument(), path));
  const struct {
    const char* name;
    const char* rect;
  } expected[] = {{"a", "[40,40,100,80]"}, {"b", "[150,40,190,100]"}, {"c", "[220,40,280,70]"}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.name);
    const uint32_t objnum = setup.Annot(e.name)->GetCoreAnnot()->GetAnnotDict()->GetObjNum();
    std::string json =
        pdftest::Shell("qpdf --json=2 --json-key=qpdf --json-object=" + std::to_string(objnum) +
                       " " + pdftest::Quote(path));
    if (json.empty()) GTEST_SKIP() << "qpdf is missing";
    std::string packed;
    for (char ch : json)
      if (ch != ' ' && ch != '\n') packed += ch;
    EXPECT_NE(packed.find(std::string("\"/Rect\":") + e.rect), std::string::npos) << json;
  }
}

TEST(AnnotEditTest, CenterDistributeAndSizeFollowTheRotation) {
  struct Case {
    int32_t page;
    int32_t code;
    const char* a;
    const char* b;
    const char* c;
    const char* undo;
  } cases[] = {
      // The union [40 40 280 230] moves to the page's centre (200, 150).
      {0, kAnnotRectCenterBoth, "80 55 140 95", "190 115 230 175", "260 215 320 245",
       "Center Both"},
      {0, kAnnotRectCenterVertically, "40 55 100 95", "150 115 190 175", "220 215 280 245",
       "Center Vertically"},
      {1, kAnnotRectCenterVertically, "80 40 140 80", "190 100 230 160", "260 200 320 230",
       "Center Vertically"},
      {0, kAnnotRectCenterHorizontally, "80 40 140 80", "190 100 230 160", "260 200 320 230",
       "Center Horizontally"},
      // Only the middle one moves: centres 70, 170, 250 become 70, 160, 250.
      {0, kAnnotRectDistributeHorizontally, "40 40 100 80", "140 100 180 160", "220 200 280 230",
       "Distribute Horizontally"},
      {1, kAnnotRectDistributeVertically, "40 40 100 80", "140 100 180 160", "220 200 280 230",
       "Distribute Vertically"},
      // Centres 60, 130, 215 become 60, 137.5, 215.
      {0, kAnnotRectDistributeVertically, "40 40 100 80", "150 107.5 190 167.5", "220 200 280 230",
       "Distribute Vertically"},
      // The focus "a" (60 x 40) gives the sizes.
      {0, kAnnotRectSizeHeight, "40 40 100 80", "150 120 190 160", "220 190 280 230",
       "Set Same Height"},
      {0, kAnnotRectSizeWidth, "40 40 100 80", "150 100 210 160", "220 200 280 230",
       "Set Same Width"},
      {0, kAnnotRectSizeBoth, "40 40 100 80", "150 120 210 160", "220 190 280 230",
       "Set Same Size"},
      {1, kAnnotRectSizeHeight, "40 40 100 80", "150 100 210 160", "220 200 280 230",
       "Set Same Height"},
      {2, kAnnotRectSizeHeight, "40 40 100 80", "150 100 190 140", "220 200 280 240",
       "Set Same Height"},
      {3, kAnnotRectSizeWidth, "40 40 100 80", "150 120 190 160", "220 190 280 230",
       "Set Same Width"},
      {1, kAnnotRectSizeWidth, "40 40 100 80", "150 100 190 140", "220 200 280 240",
       "Set Same Width"},
      {2, kAnnotRectSizeWidth, "40 40 100 80", "130 100 190 160", "220 200 280 230",
       "Set Same Width"},
      {3, kAnnotRectSizeHeight, "40 40 100 80", "130 100 190 160", "220 200 280 230",
       "Set Same Height"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.page) + " code " + std::to_string(c.code));
    EditSetup setup;
    ASSERT_TRUE(setup.document);
    setup.Show(c.page);
    setup.Select({"a", "b", "c"});
    setup.router.ArrangeSelection(setup.page_view, c.code);
    EXPECT_EQ(setup.Rect("a"), c.a);
    EXPECT_EQ(setup.Rect("b"), c.b);
    EXPECT_EQ(setup.Rect("c"), c.c);
    EXPECT_EQ(setup.UndoText(), std::string("&Undo ") + c.undo);
  }
}

TEST(AnnotEditTest, ArrangingKeepsEveryRectangleOnThePage) {
  EditSetup setup;
  ASSERT_TRUE(setup.document);
  setup.Show(0);
  // Center moves the union's centre to the page's.
  setup.Annot("c")->GetCoreAnnot()->GetAnnotDict()->PutRect("Rect",
                                                            CKL_FloatRect(300, 390, 200, 290));
  setup.Select({"a", "c"});
  setup.router.ArrangeSelection(setup.page_view, kAnnotRectCenterBoth);
  // Union [40 40 390 290]: shift (-15, -15).
  EXPECT_EQ(setup.Rect("a"), "25 25 85 65");
  EXPECT_EQ(setup.Rect("c"), "285 185 375 275");
  // Size to a tall reference: "a" grows downward from its top and is
  // held inside at the bottom.
  setup.Select({"c", "a"});
  setup.router.ArrangeSelection(setup.page_view, kAnnotRectSizeHeight);
  EXPECT_EQ(setup.Rect("a"), "25 0 85 90");
}

TEST(AnnotEditTest, AlignAndSizeAreHeldInsideAtEveryEdge) {
  // The focus "a" anchors; "c" is made large enough to cross an edge.
  struct Case {
    int32_t page;
    int32_t code;
    CKL_FloatRect a;
    CKL_FloatRect c;
    const char* out;
  } cases[] = {
      // Right = 100 puts a 190-wide "c" at -90: held at the left edge.
      {0, kAnnotRectAlignRight, CKL_FloatRect(40, 100, 40, 80), CKL_FloatRect(200, 390, 100, 150),
       "0 100 190 150"},
      // Top = 80 puts a 190-high "c" at -110: held at the bottom edge.
      {0, kAnnotRectAlignTop, CKL_FloatRect(40, 100, 40, 80), CKL_FloatRect(200, 260, 100, 290),
       "200 0 260 190"},
      // Left = 300 with 150 width: held at the right edge.
      {0, kAnnotRectAlignLeft, CKL_FloatRect(300, 360, 40, 80), CKL_FloatRect(100, 250, 100, 150),
       "250 100 400 150"},
      // Bottom = 200 with 150 height: held at the top edge.
      {0, kAnnotRectAlignBottom, CKL_FloatRect(40, 100, 200, 260), CKL_FloatRect(200, 260, 10, 160),
       "200 150 260 300"},
      // /Rotate 180 keeps the bottom: 150 high from 200 crosses the top.
      {2, kAnnotRectSizeHeight, CKL_FloatRect(40, 100, 40, 190), CKL_FloatRect(200, 260, 200, 230),
       "200 150 260 300"},
      // /Rotate 0 keeps the left: 200 wide from 300 crosses the right.
      {0, kAnnotRectSizeWidth, CKL_FloatRect(40, 240, 40, 80), CKL_FloatRect(300, 340, 100, 150),
       "200 100 400 150"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.page) + " code " + std::to_string(c.code));
    EditSetup setup;
    ASSERT_TRUE(setup.document);
    setup.Show(c.page);
    setup.Annot("a")->GetCoreAnnot()->GetAnnotDict()->PutRect("Rect", c.a);
    setup.Annot("c")->GetCoreAnnot()->GetAnnotDict()->PutRect("Rect", c.c);
    setup.Select({"a", "c"});
    setup.router.ArrangeSelection(setup.page_view, c.code);
    EXPECT_EQ(setup.Rect("c"), c.out);
  }
}

TEST(AnnotEditTest, DeleteGroupsOnlySeveralAndCutAlwaysGroups) {
  struct Case {
    std::vector<std::string> names;
    bool cut;
    const char* undo;
  } cases[] = {
      {{"a"}, false, "&Undo Rect"},
      {{"a", "b"}, false, "&Undo Delete"},
      {{"a"}, true, "&Undo Cut"},
  };
  plat::test::UiSession ui;
  for (const Case& c : cases) {
    EditSetup setup;
    ASSERT_TRUE(setup.document);
    setup.Show(0);
    setup.Select(c.names);
    ASSERT_EQ(setup.router.CanDelete(setup.document.get(), nullptr), 1);
    setup.log.clear();
    if (c.cut)
      setup.router.Cut(setup.document.get(), nullptr);
    else
      setup.router.DeleteSelection(setup.document.get(), nullptr);
    std::vector<std::string> expected;
    for (const std::string& name : c.names) {
      expected.push_back("will-delete " + name);
      expected.push_back("delete " + name);
    }
    EXPECT_EQ(setup.log, expected);
    EXPECT_EQ(setup.UndoText(), c.undo);
    EXPECT_EQ(setup.UndoSteps(), 1);
  }
}

// Another program holding the clipboard open keeps the selection from it:
// a cut then leaves the annotations where they are.
TEST(AnnotEditTest, ACutThatCannotReachTheClipboardDeletesNothing) {
  plat::test::UiSession ui;
  EditSetup setup;
  ASSERT_TRUE(setup.document);
  setup.Show(0);
  setup.Select({"a", "b"});
  {
    const ClipboardHeldElsewhere holder;
    ASSERT_TRUE(holder.Held());
    setup.log.clear();
    setup.router.Cut(setup.document.get(), nullptr);
  }
  EXPECT_EQ(setup.log, std::vector<std::string>{});
  EXPECT_EQ(setup.UndoSteps(), 0);
  // With the clipboard free the same cut goes through.
  setup.router.Cut(setup.document.get(), nullptr);
  EXPECT_EQ(setup.UndoText(), "&Undo Cut");
}

// A deletion may release others of the selection with it (a comment takes
// its replies, and their group members, along): each is deleted once, and
// none is used after it went.
TEST(AnnotEditTest, DeleteSkipsWhatAnEarlierDeletionTookAlong) {
  struct Case {
    std::vector<std::string> selected;
    std::map<std::string, std::vector<std::string>> takes_along;
    std::vector<std::string> log;
  } cases[] = {
      // "a" is a note, "b" its reply heading the group {"b", "c"}.
      {{"a", "b", "c"}, {{"a", {"b", "c"}}, {"b", {"c"}}}, {"will-delete a", "delete a"}},
      // The group first: its head goes with its member, then the note.
      {{"c", "b", "a"},
       {{"a", {"b", "c"}}, {"b", {"c"}}},
       {"will-delete b", "delete b", "will-delete a", "delete a"}},
  };
  plat::test::UiSession ui;
  for (const Case& c : cases) {
    EditSetup setup;
    ASSERT_TRUE(setup.document);
    setup.Show(0);
    router_test::TestGroupProvider groups;
    groups.groups[setup.Annot("b")] = {setup.Annot("c")};
    setup.router.SetGroupProvider(&groups);
    setup.square.takes_along = c.takes_along;
    setup.Select(c.selected);
    setup.log.clear();
    setup.router.DeleteSelection(setup.document.get(), nullptr);
    std::vector<std::string> log;
    for (const std::string& line : setup.log)
      if (line.rfind("Square:", 0) != 0) log.push_back(line);
    EXPECT_EQ(log, c.log) << c.selected.front();
    setup.router.SetGroupProvider(nullptr);
  }
}

TEST(AnnotEditTest, LockedOrRefusedSelectionIsNotDeletedOrCut) {
  EditSetup setup;
  ASSERT_TRUE(setup.document);
  setup.Show(0);
  setup.Select({"a", "b"});
  setup.Annot("b")->GetCoreAnnot()->GetAnnotDict()->PutInteger("F", 4 | 0x80);
  EXPECT_EQ(setup.router.CanDelete(setup.document.get(), nullptr), 0);
  EXPECT_EQ(setup.router.CanCut(setup.document.get(), nullptr), 0);
  EXPECT_EQ(setup.router.CanCopy(setup.document.get(), nullptr), 1);
  setup.log.clear();
  EXPECT_EQ(setup.router.KeyDown(setup.document.get(), nullptr, VK_DELETE, 0), 1);
  EXPECT_TRUE(setup.log.empty());
  // Arrows are left to the view.
  EXPECT_EQ(setup.router.KeyDown(setup.document.get(), nullptr, VK_RIGHT, 0), 0);
}

TEST(AnnotEditTest, PasteStepsTenPointsUntilTheViewScrolls) {
  plat::test::UiSession ui;
  EditSetup setup;
  ASSERT_TRUE(setup.document);
  setup.Show(0);
  setup.Select({"a"});
  ASSERT_EQ(setup.router.CanPaste(setup.document.get()), 0);
  setup.router.CopySelection(setup.document.get(), nullptr);
  ASSERT_EQ(setup.router.CanPaste(setup.document.get()), 1);
  setup.log.clear();
  setup.router.Paste(setup.document.get());
  setup.router.Paste(setup.document.get());
  auto pastes = [&] {
    std::vector<std::string> out;
    for (const std::string& line : setup.log)
      if (line.rfind("paste ", 0) == 0) out.push_back(line);
    return out;
  };
  // The whole page shows: the first copy's left-top at its centre.
  EXPECT_EQ(pastes(), std::vector<std::string>({"paste 200 110 260 150", "paste 210 100 270 140"}));
  EXPECT_EQ(setup.UndoText(), "&Undo Paste");
  EXPECT_EQ(setup.document->GetSelectedAnnotCount(), 1);
  // Scrolled by (100, 50): the visible part is [100 0 400 250].
  setup.Show(0, -100, -50);
  setup.log.clear();
  setup.router.Paste(setup.document.get());
  EXPECT_EQ(pastes(), std::vector<std::string>({"paste 250 85 310 125"}));
  // At a point near the corner the copy stays on the page.
  setup.log.clear();
  EXPECT_EQ(setup.router.PasteAt(setup.page_view, 380, 20), 1);
  EXPECT_EQ(pastes(), std::vector<std::string>({"paste 340 0 400 40"}));
}

TEST(AnnotEditTest, HeldArrowMovesTheSelectionOnceAtKeyUp) {
  struct Case {
    int32_t page;
    uint32_t key;
    int32_t repeats;
    bool shift;
    const char* a;
    const char* b;
    int32_t code;
  } cases[] = {
      {0, VK_RIGHT, 20, true, "240 40 300 80", "350 100 390 160", kAnnotRectKeyMoveShift},
      // The page edge stops the distance: "b" may go 210 points right.
      {0, VK_RIGHT, 30, true, "250 40 310 80", "360 100 400 160", kAnnotRectKeyMoveShift},
      {0, VK_UP, 5, false, "40 45 100 85", "150 105 190 165", kAnnotRectKeyMove},
      {1, VK_RIGHT, 5, false, "40 45 100 85", "150 105 190 165", kAnnotRectKeyMove},
      {2, VK_RIGHT, 5, false, "35 40 95 80", "145 100 185 160", kAnnotRectKeyMove},
      {3, VK_UP, 5, false, "35 40 95 80", "145 100 185 160", kAnnotRectKeyMove},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.page) + " key " + std::to_string(c.key));
    EditSetup setup;
    ASSERT_TRUE(setup.document);
    setup.Show(c.page);
    setup.Select({"a", "b"});
    BYTE keys[256] = {};
    if (c.shift) keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    IReader_Document* doc = setup.document.get();
    for (int32_t i = 0; i < c.repeats; ++i)
      ASSERT_EQ(setup.router.KeyDown(doc, nullptr, c.key, 0), 1);
    CKL_ByteString capture;
    EXPECT_EQ(std::string(setup.document->GetCaptureName(capture)), "BaseAnnotCapture");
    EXPECT_EQ(setup.Undo()->CanUndo(doc), 0);
    EXPECT_FALSE(setup.router.GetDragOutline().IsEmpty());
    EXPECT_EQ(setup.router.MouseWheel(setup.page_view, nullptr, 120, nullptr), 1);
    EXPECT_EQ(setup.Rect("a"), "40 40 100 80");
    EXPECT_EQ(setup.router.KeyUp(doc, nullptr, c.key, 0), 1);
    SetKeyboardState(std::vector<BYTE>(256, 0).data());
    EXPECT_EQ(std::string(setup.document->GetCaptureName(capture)), "");
    EXPECT_TRUE(setup.router.GetDragOutline().IsEmpty());
    EXPECT_EQ(setup.Rect("a"), c.a);
    EXPECT_EQ(setup.Rect("b"), c.b);
    EXPECT_EQ(setup.square.codes, std::vector<int32_t>({c.code, c.code}));
    EXPECT_EQ(setup.UndoText(), "&Undo Move");
    EXPECT_EQ(setup.UndoSteps(), 1);
    EXPECT_EQ(setup.Rect("a"), "40 40 100 80");
  }
}

TEST(AnnotEditTest, CtrlArrowResizesTheOnScreenRightOrBottomEdge) {
  struct Case {
    int32_t page;
    uint32_t key;
    int32_t repeats;
    const char* a;
  } cases[] = {
      {0, VK_RIGHT, 3, "40 40 103 80"},
      {0, VK_DOWN, 3, "40 37 100 80"},
      {1, VK_RIGHT, 3, "40 40 100 83"},
      {1, VK_DOWN, 3, "37 40 100 80"},
      {2, VK_RIGHT, 3, "37 40 100 80"},
      {2, VK_DOWN, 3, "40 40 100 83"},
      {3, VK_RIGHT, 3, "40 37 100 80"},
      {3, VK_DOWN, 3, "40 40 103 80"},
      // Shrinking stops at the smallest size, one point.
      {0, VK_LEFT, 70, "40 40 41 80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.page) + " key " + std::to_string(c.key));
    EditSetup setup;
    ASSERT_TRUE(setup.document);
    setup.Show(c.page);
    setup.Select({"a"});
    BYTE keys[256] = {};
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    for (int32_t i = 0; i < c.repeats; ++i)
      setup.router.KeyDown(setup.document.get(), nullptr, c.key, 0);
    // Releasing Ctrl ends it too.
    EXPECT_EQ(setup.router.KeyUp(setup.document.get(), nullptr, VK_CONTROL, 0), 1);
    SetKeyboardState(std::vector<BYTE>(256, 0).data());
    EXPECT_EQ(setup.Rect("a"), c.a);
    EXPECT_EQ(setup.square.codes, std::vector<int32_t>({kAnnotRectSizeBoth}));
  }
}

// An edit setup shown in a real top-level frame: the popup menus need a
// frame window to own them.
struct FramedEditSetup {
  FramedEditSetup() {
    setup.frame.main_window = frame;
    if (setup.document) setup.Show(0);
  }
  ~FramedEditSetup() { DestroyWindow(frame); }

  // Opens the context menu at a point over "a" (answered as the test set).
  int32_t ShowMenu() { return setup.router.ShowContextMenu(setup.page_view, POINT{60, 240}); }
  // The text of the menu opened last.
  std::string LastMenu() { return plat::test::UiSession::MenuText(ui.Menus().back()); }

  plat::test::UiSession ui;
  HWND frame = ui.CreateTopLevel(u"Frame", DefWindowProcW, {0, 0, 600, 400});
  EditSetup setup;
};

TEST(AnnotEditTest, GroupsActThroughTheirHeadAndMoveTogether) {
  FramedEditSetup framed;
  plat::test::UiSession& ui = framed.ui;
  EditSetup& setup = framed.setup;
  ASSERT_TRUE(setup.document);
  router_test::TestGroupProvider groups;
  groups.groups[setup.Annot("a")] = {setup.Annot("b")};
  setup.router.SetGroupProvider(&groups);

  // The focus "c" anchors Align Left: the group's union [40 40 190 160]
  // moves as one, by 180 points.
  setup.Select({"c", "a"});
  EXPECT_EQ(setup.Selected(), "c a b");
  setup.router.ArrangeSelection(setup.page_view, kAnnotRectAlignLeft);
  EXPECT_EQ(setup.Rect("a"), "220 40 280 80");
  EXPECT_EQ(setup.Rect("b"), "330 100 370 160");
  EXPECT_EQ(setup.Rect("c"), "220 200 280 230");

  // Size is not offered for a selection holding a group.
  ui.AnswerMenuCancel();
  framed.ShowMenu();
  ASSERT_EQ(ui.Menus().size(), 1u);
  const std::string menu = framed.LastMenu();
  EXPECT_NE(menu.find("Si&ze > grayed"), std::string::npos) << menu;
  EXPECT_NE(menu.find("  &Left [20030]\n"), std::string::npos) << menu;

  // Delete goes to the head and "c": three annotations, one group.
  setup.log.clear();
  setup.router.DeleteSelection(setup.document.get(), nullptr);
  EXPECT_EQ(setup.log,
            std::vector<std::string>({"will-delete c", "delete c", "will-delete a", "delete a"}));
  EXPECT_EQ(setup.UndoText(), "&Undo Delete");
  setup.router.SetGroupProvider(nullptr);
}

TEST(AnnotEditTest, SelectAllEnterAndDeselect) {
  EditSetup setup;
  ASSERT_TRUE(setup.document);
  setup.Show(1);
  IReader_Document* doc = setup.document.get();
  EXPECT_EQ(setup.router.CanSelectAll(doc, nullptr), 1);
  setup.router.SelectAll(doc, nullptr);
  EXPECT_EQ(setup.Selected(), "a b c");
  EXPECT_EQ(setup.document->GetFocusAnnot(), setup.Annot("c"));
  CKL_ByteString name;
  EXPECT_EQ(std::string(setup.document->GetSelectionName(name)), "Annotation");
  // Enter goes to the focus annotation's handler; other characters do not.
  EXPECT_EQ(setup.router.Char(doc, nullptr, 13, 0), 0);
  EXPECT_EQ(setup.router.Char(doc, nullptr, 'x', 0), 0);
  setup.router.OnDeselect(doc, nullptr, 1);
  EXPECT_EQ(setup.Selected(), "");
  EXPECT_EQ(setup.document->GetFocusAnnot(), nullptr);
  // Not selectable: nothing to select.
  setup.square.selectable = 0;
  EXPECT_EQ(setup.router.CanSelectAll(doc, nullptr), 0);
}

TEST(AnnotEditTest, PropertiesInTheContextMenuShowsThePropertyBox) {
  FramedEditSetup framed;
  plat::test::UiSession& ui = framed.ui;
  EditSetup& setup = framed.setup;
  ASSERT_TRUE(setup.document);
  setup.Select({"a"});
  CReader_PropertyBox* box = Reader_GetPropertyBox(&setup.app);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->IsVisible(), 0);
  ui.AnswerMenu(20025);
  EXPECT_EQ(framed.ShowMenu(), 1);
  EXPECT_NE(box->IsVisible(), 0);
  box->Hide();
}

TEST(AnnotEditTest, ContextMenuListsSupportedGroupsWithTheirRules) {
  FramedEditSetup framed;
  plat::test::UiSession& ui = framed.ui;
  EditSetup& setup = framed.setup;
  ASSERT_TRUE(setup.document);
  setup.Select({"a", "b"});
  ui.AnswerMenu(20030);
  EXPECT_EQ(framed.ShowMenu(), 1);
  EXPECT_EQ(setup.Rect("b"), "40 100 80 160");
  ASSERT_EQ(ui.Menus().size(), 1u);
  // Two annotations: Distribute greyed; nothing to paste.
  EXPECT_EQ(framed.LastMenu(),
            "Propert&ies... [20025]\n-----\nCu&t [20026]\n&Copy [20027]\n"
            "&Paste [20028] grayed\n-----\n&Delete [20029]\n-----\n&Align >\n"
            "  &Left [20030]\n  &Right [20031]\n  &Top [20032]\n  &Bottom [20033]\n"
            "  -----\n  &Vertically [20034]\n  &Horizontally [20035]\nCe&nter >\n"
            "  &Vertically [20036]\n  &Horizontally [20037]\n  &Both [20038]\n"
            "Distrib&ute > grayed\n  &Vertically [20039] grayed\n"
            "  &Horizontally [20040] grayed\nSi&ze >\n  &Height [20041]\n"
            "  &Width [20042]\n  &Both [20043]\n");

  // A locked annotation: only Copy (and Properties) stay enabled.
  setup.Annot("a")->GetCoreAnnot()->GetAnnotDict()->PutInteger("F", 4 | 0x80);
  setup.Select({"a"});
  ui.AnswerMenuCancel();
  EXPECT_EQ(framed.ShowMenu(), 0);
  ASSERT_EQ(ui.Menus().size(), 2u);
  EXPECT_EQ(framed.LastMenu(),
            "Propert&ies... [20025]\n-----\nCu&t [20026] grayed\n&Copy [20027]\n"
            "&Paste [20028] grayed\n-----\n&Delete [20029] grayed\n-----\n"
            "&Align > grayed\n  &Left [20030] grayed\n  &Right [20031] grayed\n"
            "  &Top [20032] grayed\n  &Bottom [20033] grayed\n  -----\n"
            "  &Vertically [20034] grayed\n  &Horizontally [20035] grayed\n"
            "Ce&nter > grayed\n  &Vertically [20036] grayed\n"
            "  &Horizontally [20037] grayed\n  &Both [20038] grayed\n"
            "Distrib&ute > grayed\n  &Vertically [20039] grayed\n"
            "  &Horizontally [20040] grayed\nSi&ze > grayed\n  &Height [20041] grayed\n"
            "  &Width [20042] grayed\n  &Both [20043] grayed\n");

  // Groups the kind does not support leave the menu, and the separators
  // around them with them.
  setup.Annot("a")->GetCoreAnnot()->GetAnnotDict()->PutInteger("F", 4);
  setup.square.unsupported_groups = {kAnnotMenuProperties, kAnnotMenuAlign, kAnnotMenuCenter,
                                     kAnnotMenuDistribute, kAnnotMenuSize};
  setup.Select({"a", "b", "c"});
  ui.AnswerMenu(20027);
  EXPECT_EQ(framed.ShowMenu(), 1);
  ASSERT_EQ(ui.Menus().size(), 3u);
  EXPECT_EQ(framed.LastMenu(),
            "Cu&t [20026]\n&Copy [20027]\n&Paste [20028] grayed\n-----\n&Delete [20029]\n");
  // Copy ran: Paste is offered now.
  EXPECT_EQ(setup.router.CanPaste(setup.document.get()), 1);
}

TEST(AnnotEditTest, ContextMenuAppendsTheKindsOwnItems) {
  FramedEditSetup framed;
  plat::test::UiSession& ui = framed.ui;
  EditSetup& setup = framed.setup;
  ASSERT_TRUE(setup.document);
  HMENU own = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  AppendMenuW(sub, MF_STRING | MF_CHECKED, 30002, u"Checked");
  AppendMenuW(own, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(own, MF_STRING, 30001, u"Own");
  AppendMenuW(own, MF_STRING | MF_GRAYED, 30003, u"Greyed");
  AppendMenuW(own, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"More");
  // An empty sub-menu is dropped by the clean-up.
  AppendMenuW(own, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), u"Empty");
  setup.square.own_menu = own;
  setup.square.unsupported_groups = {kAnnotMenuAlign, kAnnotMenuCenter, kAnnotMenuDistribute,
                                     kAnnotMenuSize,  kAnnotMenuCut,    kAnnotMenuPaste};
  setup.Select({"a"});
  setup.log.clear();
  ui.AnswerMenu(30001);
  EXPECT_EQ(framed.ShowMenu(), 1);
  ASSERT_EQ(ui.Menus().size(), 1u);
  EXPECT_EQ(framed.LastMenu(),
            "Propert&ies... [20025]\n-----\n&Copy [20027]\n-----\n&Delete [20029]\n-----\n"
            "Own [30001]\nGreyed [30003] grayed\nMore >\n  Checked [30002] checked\n");
  EXPECT_EQ(setup.log, std::vector<std::string>({"command 30001 kind ''"}));
  // The handler's menu stays its own.
  EXPECT_EQ(GetMenuItemCount(own), 5);
  DestroyMenu(own);
}

// Groups with a menu of their own.
class MenuGroups : public router_test::TestGroupProvider {
 public:
  HMENU GetGroupMenu() override { return menu; }
  int32_t OnGroupMenuCommand(CReader_PageView*, UINT command, const POINT& point) override {
    commands.push_back(std::to_string(command) + " at " + std::to_string(point.x) + "," +
                       std::to_string(point.y));
    return 1;
  }
  HMENU menu = nullptr;
  std::vector<std::string> commands;
};

TEST(AnnotEditTest, GroupMenuJoinsWhenEverySelectedAnnotationIsGrouped) {
  FramedEditSetup framed;
  plat::test::UiSession& ui = framed.ui;
  EditSetup& setup = framed.setup;
  ASSERT_TRUE(setup.document);
  MenuGroups groups;
  groups.menu = CreatePopupMenu();
  AppendMenuW(groups.menu, MF_STRING, 31001, u"Ungroup");
  groups.groups[setup.Annot("a")] = {setup.Annot("b")};
  setup.router.SetGroupProvider(&groups);
  setup.square.unsupported_groups = {kAnnotMenuProperties, kAnnotMenuAlign, kAnnotMenuCenter,
                                     kAnnotMenuDistribute, kAnnotMenuSize,  kAnnotMenuCut,
                                     kAnnotMenuPaste,      kAnnotMenuDelete};
  setup.Select({"a"});
  ui.AnswerMenu(31001);
  EXPECT_EQ(framed.ShowMenu(), 1);
  ASSERT_EQ(ui.Menus().size(), 1u);
  EXPECT_EQ(framed.LastMenu(), "&Copy [20027]\n-----\nUngroup [31001]\n");
  EXPECT_EQ(groups.commands, std::vector<std::string>({"31001 at 60,240"}));
  // With "c" (not grouped) in the selection the group menu stays out.
  setup.Select({"a", "c"});
  ui.AnswerMenuCancel();
  framed.ShowMenu();
  ASSERT_EQ(ui.Menus().size(), 2u);
  EXPECT_EQ(framed.LastMenu(), "&Copy [20027]\n");
  setup.router.SetGroupProvider(nullptr);
  DestroyMenu(groups.menu);
}

// A fake page window over a real window, so that screen points convert.
class HwndPageWindow : public router_test::LayerPageWindow {
 public:
  using LayerPageWindow::LayerPageWindow;
  HWND GetWindowHandle() override { return hwnd; }
  HWND hwnd = nullptr;
};

TEST(AnnotEditTest, PasteAnnotPastesWhereThePageMenuOpened) {
  plat::test::UiSession ui;
  HWND hwnd = ui.CreateTopLevel(u"Page", DefWindowProcW, {0, 0, 600, 400});
  std::vector<std::string> log;
  {
    app_test::UiFixture f;
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[2] = Reader_CreateUndoModule;
    table[3] = Reader_CreateClipboardModule;
    table[4] = Reader_CreateBaseAnnotModule;
    f.app.SetModuleFactoryTable(table);
    f.app.InitModules();
    auto* module = Reader_FindModuleAs<CReader_BaseAnnotModule>(&f.app, "BaseAnnot");
    ASSERT_NE(module, nullptr);
    EditHandler square(&f.app, &log);
    module->RegisterHandler(&square);
    {
      std::unique_ptr<CPDF_Parser> parser = pdftest::Open(router_test::Data("edit.pdf"));
      ASSERT_TRUE(parser);
      view_test::Owner owner;
      CReader_Document document(&owner);
      document.Initialize(parser->GetDocument());
      view_test::FakeViewHost host;
      CReader_DocView view;
      HwndPageWindow window(&document);
      host.window = &window;
      view.SetViewHost(&host);
      window.doc_view = &view;
      window.hwnd = hwnd;
      document.AddView(&view);
      document.SetCurrentView(&view);
      f.app.SetActiveDocument(&document);
      CReader_Page* page = document.GetPage(0);
      page->GetCorePage();
      window.Place(0, 0, 0, 1.0, &view);

      CReader_Menu* menu = f.ui().NewMenu();
      ASSERT_NE(menu, nullptr);
      f.ui().FireNamedCallback(menu, "Page");
      CReader_MenuItem* paste = menu->GetItem(0);
      ASSERT_NE(paste, nullptr);
      // Nothing on the clipboard yet.
      EXPECT_EQ(paste->ComputeEnabled(), 0);
      document.AddToSelection(page->GetAnnot(0));
      module->GetRouter()->CopySelection(&document, nullptr);
      EXPECT_EQ(paste->ComputeEnabled(), 1);
      // The menu was opened at client (120, 90): page point (120, 210).
      POINT at{120, 90};
      ClientToScreen(hwnd, &at);
      SetCursorPos(at.x, at.y);
      f.ui().DeleteMenu(menu);
      menu = f.ui().NewMenu();
      f.ui().FireNamedCallback(menu, "Page");
      log.clear();
      menu->GetItem(0)->Execute();
      EXPECT_NE(std::find(log.begin(), log.end(), "paste 120 170 180 210"), log.end())
          << ::testing::PrintToString(log);
      f.ui().DeleteMenu(menu);
      f.app.SetActiveDocument(nullptr);
      document.RemoveView(&view);
    }
    f.app.ReleaseModulesAndPlugins();
  }
  DestroyWindow(hwnd);
}

}  // namespace

}  // namespace annot_edit_test
