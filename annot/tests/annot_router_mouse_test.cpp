// The router's mouse operations: the click, Ctrl and Shift rules, the
// capture while a button is held, and move drags within and across pages.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "annot/annots/creader_annotserializer.h"
#include "annot/annots/creader_clipboard.h"
#include "annot/modules/creader_annotinputforwarders.h"
#include "annot/tests/annot_router_fakes.h"
#include "annot/tests/outline_window.h"
#include "annot/tests/undo_test_support.h"
#include "annot/undo/creader_undoitem.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/document/creader_page.h"
#include "base/ckl_xmlelement.h"
#include "baseannot_ids.h"
#include "gtest/gtest.h"
#include "pdf/document/cpdf_dictionary.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace annot_router_mouse_test {

namespace {

using router_test::NameOf;
using router_test::RouterSetup;
using router_test::TestHandler;

void SetKeys(bool ctrl, bool shift) {
  BYTE state[256] = {};
  if (ctrl) state[VK_CONTROL] = 0x80;
  if (shift) state[VK_SHIFT] = 0x80;
  SetKeyboardState(state);
}

struct KeysUp {
  ~KeysUp() { SetKeys(false, false); }
};

std::string RectText(const CKL_FloatRect& rect) {
  std::ostringstream out;
  out << rect.left << " " << rect.bottom << " " << rect.right << " " << rect.top;
  return out.str();
}

using MoveUndo = annot_test::RectUndo;

IReader_Document* DocumentOf(CReader_Annot* annot) { return annot->GetOwnerPage()->GetDocument(); }

// A movable Square handler that writes each move into "Rect" with an undo
// item, copies and pastes through the serializer, and logs the drag calls.
class MoveHandler : public TestHandler {
 public:
  explicit MoveHandler(std::vector<std::string>* log) : TestHandler("Square", log), log_(log) {}
  void OnMoved(CReader_PageView* page_view, CReader_Annot* annot, const KL_RECT&,
               const KL_RECT& moved) override {
    Apply(page_view, annot, moved);
    log_->push_back("moved " + NameOf(annot));
  }
  void SetAnnotRect(CReader_PageView*, CReader_Annot* annot, const CKL_FloatRect& rect,
                    int32_t) override {
    annot->GetCoreAnnot()->GetAnnotDict()->PutRect("Rect", rect);
  }
  CKL_XMLElement* CopyToClipboard(CReader_Annot* annot) override {
    return router_test::ExportedAnnot(annot);
  }
  CReader_Annot* PasteFromClipboard(CKL_XMLElement*, CReader_Page* page,
                                    const CKL_FloatRect& rect) override {
    log_->push_back("paste " + RectText(rect));
    return page->CreateAnnot("Square", rect);
  }

  IReader_App* app = nullptr;
  int32_t handle = 1;  // what HitTestHandle answers
  void OnMovedToPage(CReader_PageView*, CReader_PageView* target, CReader_Annot* annot,
                     const KL_RECT&, const KL_RECT&) override {
    log_->push_back("moved to page " + std::to_string(target->GetPageIndex()) + " " +
                    NameOf(annot));
  }
  void OnMoveCancel(CReader_PageView*, CReader_Annot* annot, const KL_RECT&,
                    const KL_RECT&) override {
    log_->push_back("cancel " + NameOf(annot));
  }
  int32_t OnMoving(CReader_PageView*, CReader_Annot* annot, const KL_RECT&, const KL_RECT&,
                   int32_t first) override {
    log_->push_back((first ? "moving first " : "moving ") + NameOf(annot));
    return 0;
  }
  int32_t HitTestHandle(CReader_PageView*, CReader_Annot*, const POINT&) override { return handle; }
  void OnResizing(CReader_PageView*, CReader_Annot* annot, int32_t mode, const POINT&,
                  const POINT& previous, const POINT& point, int32_t first) override {
    log_->push_back("resizing " + std::to_string(mode) + " " + NameOf(annot) + " " +
                    std::to_string(previous.x) + ">" + std::to_string(point.x) +
                    (first ? " first" : ""));
  }
  void OnResized(CReader_PageView*, CReader_Annot* annot, int32_t mode, const POINT&,
                 const POINT&) override {
    log_->push_back("resized " + std::to_string(mode) + " " + NameOf(annot));
  }
  void OnResizeCancel(CReader_PageView*, CReader_Annot* annot, int32_t mode, const POINT&,
                      const POINT&) override {
    log_->push_back("resize cancel " + std::to_string(mode) + " " + NameOf(annot));
  }
  int32_t OnRButtonUp(CReader_PageView*, CReader_Annot* annot, uint32_t, const POINT&) override {
    log_->push_back("right up " + NameOf(annot));
    return 1;
  }

 private:
  void Apply(CReader_PageView* page_view, CReader_Annot* annot, const KL_RECT& moved) {
    CKL_FloatRect rect(0, 0, 0, 0);
    page_view->DeviceRectToPage(moved.left, moved.top, moved.right, moved.bottom, &rect);
    CPDF_Dictionary* dict = annot->GetCoreAnnot()->GetAnnotDict();
    const CKL_FloatRect before = annot->GetCoreAnnot()->GetRect();
    dict->PutRect("Rect", rect);
    if (CReader_UndoManager* undo = Reader_GetUndoManager(app))
      undo->AddItem(DocumentOf(annot), new MoveUndo(dict, before, rect), 0);
  }
  std::vector<std::string>* log_;
};

// nav.pdf's first page at (0, 0), one pixel per point, with the moving
// handler for Squares, the capture handler and the undo and clipboard
// modules.
struct MouseSetup {
  MouseSetup() {
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[2] = Reader_CreateUndoModule;
    table[3] = Reader_CreateClipboardModule;
    setup.app.SetModuleFactoryTable(table);
    setup.app.InitModules();
    pack.reset(CReader_ResourcePack::Create(&res_data));
    setup.router.SetResourcePack(pack.get());
    mover.app = &setup.app;
    setup.router.RegisterHandler(&mover);
    setup.app.RegisterCaptureHandler(&capture);
    if (setup.document) setup.app.SetActiveDocument(setup.document.get());
  }
  ~MouseSetup() {
    setup.app.UnregisterCaptureHandler(&capture);
    // The document goes before the modules that keep data for it.
    if (setup.document) {
      setup.document->RemoveView(&setup.second->view);
      setup.document->RemoveView(&setup.first->view);
    }
    setup.second.reset();
    setup.first.reset();
    setup.document.reset();
    setup.app.ReleaseModulesAndPlugins();
    SetKeys(false, false);
  }
  CReader_UndoManager* Undo() { return Reader_GetUndoManager(&setup.app); }
  std::string UndoText() {
    const CKL_ByteString text = Undo()->GetUndoMenuText(setup.document.get()).UTF8Encode();
    return std::string(text, text.GetLength());
  }
  CReader_Annot* Annot(const std::string& name) { return setup.Annot(name); }
  // The named annotation and its centre on the device.
  std::pair<CReader_Annot*, POINT> AnnotAndCentre(const std::string& name) {
    CReader_Annot* annot = Annot(name);
    return {annot, Centre(annot)};
  }
  // The centre of the annotation's box in the page view.
  POINT Centre(CReader_Annot* annot) {
    const RECT box = setup.router.GetViewBBox(setup.page_view, annot);
    return POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  }
  void Click(CReader_Annot* annot, bool ctrl, bool shift) {
    SetKeys(ctrl, shift);
    const POINT point = Centre(annot);
    setup.router.OnLButtonDown(setup.page_view, annot, MK_LBUTTON, point);
    setup.router.OnLButtonUp(setup.page_view, annot, 0, point);
    SetKeys(false, false);
  }
  // Down at the annotation's centre, moves to the centre + (dx, dy), up
  // there.
  void Drag(CReader_Annot* annot, int32_t dx, int32_t dy, bool ctrl_at_end = false) {
    const POINT from = Centre(annot);
    const POINT to{from.x + dx, from.y + dy};
    setup.router.OnLButtonDown(setup.page_view, annot, MK_LBUTTON, from);
    setup.router.OnMouseMove(setup.page_view, annot, MK_LBUTTON, POINT{from.x + 1, from.y});
    setup.router.OnMouseMove(setup.page_view, annot, MK_LBUTTON, to);
    SetKeys(ctrl_at_end, false);
    setup.router.OnLButtonUp(setup.page_view, annot, 0, to);
    SetKeys(false, false);
  }
  std::string Rect(const std::string& name) {
    return RectText(Annot(name)->GetCoreAnnot()->GetRect());
  }
  std::string SelectedSorted() {
    std::vector<std::string> names;
    for (int32_t i = 0; i < setup.document->GetSelectedAnnotCount(); ++i)
      names.push_back(NameOf(setup.document->GetSelectedAnnot(i)));
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : " ") + name;
    return out;
  }
  bool Logged(const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) != log.end();
  }

  CReader_CompiledResData res_data{baseannot_pack()};
  struct PackRelease {
    void operator()(CReader_ResourcePack* p) const { p->Release(); }
  };
  std::unique_ptr<CReader_ResourcePack, PackRelease> pack;
  std::vector<std::string> log;
  // Before the setup: the pages release their Squares through it.
  MoveHandler mover{&log};
  RouterSetup setup{"nav.pdf"};
  CReader_AnnotCaptureForwarder capture{&setup.app, &setup.router};
};

// The page's Squares, loaded through the setup's handler, move with the
// moving one.
// Hands every annotation of the page to the mover; false without a
// document.
bool UseMover(MouseSetup& mouse) {
  if (!mouse.setup.document) return false;
  for (CReader_Annot* annot : mouse.setup.page->GetAnnotObjects())
    annot->SetCachedHandler(static_cast<CReader_AnnotHandler*>(&mouse.mover));
  return true;
}

TEST(AnnotRouterMouseTest, ClickCtrlAndShiftRules) {
  MouseSetup mouse;
  KeysUp keys_up;
  ASSERT_TRUE(UseMover(mouse));
  struct Click {
    const char* name;
    bool ctrl;
    bool shift;
  };
  struct Case {
    std::vector<Click> clicks;
    const char* selected;
  } cases[] = {
      {{{"a", false, false}}, "a"},
      {{{"a", false, false}, {"b", false, false}}, "b"},
      {{{"a", false, false}, {"b", true, false}}, "a b"},
      {{{"a", false, false}, {"b", true, false}, {"a", true, false}}, "b"},
      // A click on a selected annotation keeps the whole selection.
      {{{"a", false, false}, {"b", true, false}, {"a", false, false}}, "a b"},
      // Shift adds everything meeting the box around the selection.
      {{{"a", false, false}, {"d", false, true}}, "a b c d"},
      {{{"e", false, false}, {"e", true, false}}, ""},
  };
  for (const Case& c : cases) {
    mouse.setup.router.DeselectOnPage(mouse.setup.document.get(), mouse.setup.page);
    std::string sequence;
    for (const Click& click : c.clicks) {
      mouse.Click(mouse.Annot(click.name), click.ctrl, click.shift);
      sequence +=
          std::string(click.ctrl ? "ctrl+" : "") + (click.shift ? "shift+" : "") + click.name + " ";
    }
    EXPECT_EQ(mouse.SelectedSorted(), c.selected) << sequence;
  }
}

TEST(AnnotRouterMouseTest, CtrlTogglesAtButtonUpAndTheCaptureHoldsMeanwhile) {
  MouseSetup mouse;
  KeysUp keys_up;
  ASSERT_TRUE(UseMover(mouse));
  IReader_Document* document = mouse.setup.document.get();
  CReader_Annot* a = mouse.Annot("a");
  mouse.Click(a, false, false);
  SetKeys(true, false);
  const POINT point = mouse.Centre(a);
  ASSERT_EQ(mouse.setup.router.OnLButtonDown(mouse.setup.page_view, a, MK_LBUTTON, point), 1);
  EXPECT_EQ(mouse.SelectedSorted(), "a");
  CKL_ByteString name;
  EXPECT_EQ(document->GetCaptureName(name), CKL_ByteString("BaseAnnotCapture"));
  EXPECT_EQ(document->GetCaptureData(), a);
  EXPECT_EQ(mouse.setup.router.IsLeftDown(), 1);
  // The wheel is swallowed while the button is held.
  EXPECT_EQ(mouse.setup.router.OnMouseWheel(mouse.setup.page_view, a, MK_LBUTTON, 120, point), 1);
  EXPECT_FALSE(mouse.Logged("Square:wheel a"));

  mouse.setup.router.OnLButtonUp(mouse.setup.page_view, a, 0, point);
  EXPECT_EQ(mouse.SelectedSorted(), "");
  EXPECT_EQ(document->GetCaptureData(), nullptr);
  EXPECT_EQ(mouse.setup.router.IsLeftDown(), 0);
}

TEST(AnnotRouterMouseTest, DragMovesTheRectInTheDirectionOfTheRotation) {
  struct Case {
    int32_t rotation;
    float dx;  // page-space shift of a device drag of (40, 0)
    float dy;
  } cases[] = {{0, 40, 0}, {1, 0, 40}, {2, -40, 0}, {3, 0, -40}};
  for (const Case& c : cases) {
    MouseSetup mouse;
    ASSERT_TRUE(mouse.setup.document);
    mouse.setup.first->window.rotation = c.rotation;
    mouse.setup.first->window.Place(0, 0, 0, 1.0, &mouse.setup.first->view);
    UseMover(mouse);
    CReader_Annot* e = mouse.Annot("e");  // [200 100 260 130]
    mouse.Drag(e, 40, 0);
    EXPECT_EQ(mouse.Rect("e"),
              RectText(CKL_FloatRect(200 + c.dx, 260 + c.dx, 100 + c.dy, 130 + c.dy)))
        << "rotation " << c.rotation * 90;
    EXPECT_EQ(mouse.setup.router.IsDragging(), 0);
  }
}

TEST(AnnotRouterMouseTest, DragOnPagesTurnedByRotateMovesTheRectTheWayThePageShows) {
  // edit.pdf: four pages turned by /Rotate 0, 90, 180 and 270, each with
  // the square "a" at [40 40 100 80].
  struct Case {
    float dx;  // page-space shift of a device drag of (40, 0)
    float dy;
  } cases[] = {{40, 0}, {0, 40}, {-40, 0}, {0, -40}};
  for (int32_t index = 0; index < 4; ++index) {
    std::vector<std::string> log;
    MoveHandler mover(&log);
    RouterSetup setup("edit.pdf");
    ASSERT_TRUE(setup.document);
    setup.router.RegisterHandler(&mover);
    CReader_Page* page = setup.document->GetPage(index);
    page->GetCorePage();
    // The page takes the place of page 1 in the window.
    if (index) setup.first->window.Drop(0);
    CReader_PageView* page_view = setup.first->window.Place(index, 0, 0, 1.0, &setup.first->view);
    CReader_Annot* a = nullptr;
    for (CReader_Annot* annot : page->GetAnnotObjects()) {
      annot->SetCachedHandler(static_cast<CReader_AnnotHandler*>(&mover));
      if (NameOf(annot) == "a") a = annot;
    }
    ASSERT_TRUE(a);
    const RECT box = setup.router.GetViewBBox(page_view, a);
    const POINT from{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    const POINT to{from.x + 40, from.y};
    setup.router.OnLButtonDown(page_view, a, MK_LBUTTON, from);
    setup.router.OnMouseMove(page_view, a, MK_LBUTTON, to);
    setup.router.OnLButtonUp(page_view, a, 0, to);
    const Case& c = cases[index];
    EXPECT_EQ(RectText(a->GetCoreAnnot()->GetRect()),
              RectText(CKL_FloatRect(40 + c.dx, 100 + c.dx, 40 + c.dy, 80 + c.dy)))
        << "/Rotate " << index * 90;
    // The page releases its squares through `mover` before it goes.
    setup.first.reset();
    setup.second.reset();
    setup.document.reset();
  }
}

TEST(AnnotRouterMouseTest, DragStopsAtThePageEdges) {
  struct Case {
    const char* name;
    int32_t dx;
    int32_t dy;
    const char* rect;
  } cases[] = {
      {"a", -100, 0, "0 250 40 280"},     // left edge
      {"e", 100, 0, "240 100 300 130"},   // right edge
      {"b", 0, -100, "100 270 140 300"},  // top edge (device y grows down)
      {"e", 0, 200, "200 0 260 30"},      // bottom edge
      {"e", 500, 500, "240 0 300 30"},    // corner
  };
  for (const Case& c : cases) {
    MouseSetup mouse;
    ASSERT_TRUE(UseMover(mouse));
    mouse.Drag(mouse.Annot(c.name), c.dx, c.dy);
    EXPECT_EQ(mouse.Rect(c.name), c.rect) << c.name << " by " << c.dx << "," << c.dy;
  }
}

TEST(AnnotRouterMouseTest, ReleaseAtTheStartPointAndCtrlAtTheEndMoveNothing) {
  MouseSetup mouse;
  KeysUp keys_up;
  ASSERT_TRUE(UseMover(mouse));
  CReader_Annot* e = mouse.Annot("e");
  const std::string before = mouse.Rect("e");
  mouse.Drag(e, 0, 0);
  EXPECT_TRUE(mouse.Logged("cancel e"));
  EXPECT_FALSE(mouse.Logged("moved e"));
  EXPECT_EQ(mouse.Rect("e"), before);

  // Ctrl held at the end copies instead of moving: the original stays.
  mouse.log.clear();
  mouse.Drag(e, 30, 0, true);
  EXPECT_FALSE(mouse.Logged("moved e"));
  EXPECT_EQ(mouse.Rect("e"), before);
}

TEST(AnnotRouterMouseTest, AMoveOfSeveralMovesEachAndAnOutlineFollowsTheDrag) {
  MouseSetup mouse;
  KeysUp keys_up;
  ASSERT_TRUE(UseMover(mouse));
  CReader_Annot* a = mouse.Annot("a");
  mouse.Click(a, false, false);
  mouse.Click(mouse.Annot("c"), true, false);
  const POINT from = mouse.Centre(a);
  mouse.setup.router.OnLButtonDown(mouse.setup.page_view, a, MK_LBUTTON, from);
  mouse.setup.router.OnMouseMove(mouse.setup.page_view, a, MK_LBUTTON, POINT{from.x + 5, from.y});
  EXPECT_TRUE(mouse.Logged("moving first a"));
  EXPECT_TRUE(mouse.Logged("moving first c"));
  EXPECT_TRUE(mouse.setup.router.GetDragOutline().IsEmpty());
  mouse.setup.router.OnMouseMove(mouse.setup.page_view, a, MK_LBUTTON, POINT{from.x + 10, from.y});
  // Later steps the handlers leave to the router draw the outline.
  EXPECT_FALSE(mouse.setup.router.GetDragOutline().IsEmpty());
  mouse.setup.router.OnLButtonUp(mouse.setup.page_view, a, 0, POINT{from.x + 10, from.y});
  EXPECT_TRUE(mouse.setup.router.GetDragOutline().IsEmpty());
  EXPECT_EQ(mouse.Rect("a"), "32 250 72 280");
  EXPECT_EQ(mouse.Rect("c"), "30 180 70 210");
}

TEST(AnnotRouterMouseTest, UndoIsOffWhileAButtonIsHeldAndAMoveIsOneStep) {
  MouseSetup mouse;
  KeysUp keys_up;
  ASSERT_TRUE(mouse.setup.document);
  ASSERT_TRUE(mouse.Undo());
  UseMover(mouse);
  IReader_Document* document = mouse.setup.document.get();
  CReader_Annot* e = mouse.Annot("e");
  mouse.Drag(e, 0, 0);
  EXPECT_EQ(mouse.Undo()->CanUndo(document), 0);  // no move, no step

  mouse.Drag(e, 10, 0);
  EXPECT_EQ(mouse.Undo()->CanUndo(document), 1);
  EXPECT_NE(mouse.UndoText().find("Rect"), std::string::npos) << mouse.UndoText();
  const POINT point = mouse.Centre(e);
  mouse.setup.router.OnLButtonDown(mouse.setup.page_view, e, MK_LBUTTON, point);
  EXPECT_EQ(mouse.Undo()->CanUndo(document), 0);
  mouse.setup.router.OnLButtonUp(mouse.setup.page_view, e, 0, point);
  mouse.setup.router.OnRButtonDown(mouse.setup.page_view, e, MK_RBUTTON, point);
  EXPECT_EQ(mouse.Undo()->CanUndo(document), 0);
  mouse.setup.router.OnRButtonUp(mouse.setup.page_view, e, 0, point);
  EXPECT_EQ(mouse.Undo()->CanUndo(document), 1);

  // Two annotations move in one group: one Undo puts both back.
  mouse.Click(mouse.Annot("a"), false, false);
  mouse.Click(mouse.Annot("c"), true, false);
  mouse.Drag(mouse.Annot("a"), 10, 0);
  EXPECT_EQ(mouse.Rect("a"), "32 250 72 280");
  EXPECT_EQ(mouse.Rect("c"), "30 180 70 210");
  EXPECT_NE(mouse.UndoText().find("Move"), std::string::npos) << mouse.UndoText();
  mouse.Undo()->Undo(document);
  EXPECT_EQ(mouse.Rect("a"), "22 250 62 280");
  EXPECT_EQ(mouse.Rect("c"), "20 180 60 210");
}

TEST(AnnotRouterMouseTest, CtrlAtTheEndOfAMovePastesACopyThere) {
  MouseSetup mouse;
  KeysUp keys_up;
  ASSERT_TRUE(UseMover(mouse));
  const int32_t count = mouse.setup.page->CountAnnots();
  mouse.Drag(mouse.Annot("e"), 30, 0, true);
  EXPECT_EQ(mouse.Rect("e"), "200 100 260 130");
  ASSERT_EQ(mouse.setup.page->CountAnnots(), count + 1);
  CReader_Annot* copy = mouse.setup.page->GetAnnot(count);
  EXPECT_EQ(RectText(copy->GetCoreAnnot()->GetRect()), "230 100 290 130");
  // The copy is the selection now, and what it holds hears the drag end.
  EXPECT_EQ(mouse.setup.document->GetSelectedAnnotCount(), 1);
  EXPECT_EQ(mouse.setup.document->GetSelectedAnnot(0), copy);
  EXPECT_TRUE(mouse.Logged("cancel " + NameOf(copy)));
  EXPECT_FALSE(mouse.Logged("moved e"));
}

TEST(AnnotRouterMouseTest, AHandleResizesAndAReleaseAtTheStartCancels) {
  MouseSetup mouse;
  ASSERT_TRUE(UseMover(mouse));
  mouse.mover.handle = 4;
  const auto [e, from] = mouse.AnnotAndCentre("e");
  mouse.setup.router.OnLButtonDown(mouse.setup.page_view, e, MK_LBUTTON, from);
  mouse.setup.router.OnMouseMove(mouse.setup.page_view, e, MK_LBUTTON, POINT{from.x + 5, from.y});
  mouse.setup.router.OnMouseMove(mouse.setup.page_view, e, MK_LBUTTON, POINT{from.x + 9, from.y});
  mouse.setup.router.OnLButtonUp(mouse.setup.page_view, e, 0, POINT{from.x + 9, from.y});
  const std::vector<std::string> expected = {
      "resizing 4 e 0>" + std::to_string(from.x + 5) + " first",
      "resizing 4 e " + std::to_string(from.x + 5) + ">" + std::to_string(from.x + 9),
      "resized 4 e"};
  std::vector<std::string> resizes;
  for (const std::string& line : mouse.log)
    if (line.rfind("resiz", 0) == 0) resizes.push_back(line);
  EXPECT_EQ(resizes, expected);
  EXPECT_EQ(mouse.SelectedSorted(), "e");

  mouse.log.clear();
  mouse.setup.router.OnLButtonDown(mouse.setup.page_view, e, MK_LBUTTON, from);
  mouse.setup.router.OnMouseMove(mouse.setup.page_view, e, MK_LBUTTON, POINT{from.x + 5, from.y});
  mouse.setup.router.OnLButtonUp(mouse.setup.page_view, e, 0, from);
  EXPECT_TRUE(mouse.Logged("resize cancel 4 e"));
  EXPECT_FALSE(mouse.Logged("resized 4 e"));
}

TEST(AnnotRouterMouseTest, ShiftKeepsAMoveOnItsLongerAxis) {
  struct Case {
    int32_t dx;
    int32_t dy;
    const char* rect;
  } cases[] = {
      {30, 10, "230 100 290 130"},   // mostly across: only x
      {10, -30, "200 130 260 160"},  // mostly up: only y
  };
  for (const Case& c : cases) {
    MouseSetup mouse;
    ASSERT_TRUE(UseMover(mouse));
    const auto [e, from] = mouse.AnnotAndCentre("e");
    const POINT to{from.x + c.dx, from.y + c.dy};
    mouse.setup.router.OnLButtonDown(mouse.setup.page_view, e, MK_LBUTTON, from);
    SetKeys(false, true);
    mouse.setup.router.OnMouseMove(mouse.setup.page_view, e, MK_LBUTTON | MK_SHIFT, to);
    mouse.setup.router.OnLButtonUp(mouse.setup.page_view, e, MK_SHIFT, to);
    SetKeys(false, false);
    EXPECT_EQ(mouse.Rect("e"), c.rect) << c.dx << "," << c.dy;
  }
}

TEST(AnnotRouterMouseTest, APageViewClosingDuringADragEndsItWithoutAChange) {
  MouseSetup mouse;
  ASSERT_TRUE(UseMover(mouse));
  CReader_Annot* e = mouse.Annot("e");
  const std::string before = mouse.Rect("e");
  const POINT from = mouse.Centre(e);
  mouse.setup.router.OnLButtonDown(mouse.setup.page_view, e, MK_LBUTTON, from);
  mouse.setup.router.OnMouseMove(mouse.setup.page_view, e, MK_LBUTTON, POINT{from.x + 20, from.y});
  mouse.setup.router.OnPageViewClosing(mouse.setup.page_view);
  mouse.setup.router.OnMouseMove(mouse.setup.page_view, e, MK_LBUTTON, POINT{from.x + 30, from.y});
  mouse.setup.router.OnLButtonUp(mouse.setup.page_view, e, 0, POINT{from.x + 30, from.y});
  EXPECT_EQ(mouse.setup.router.IsDragging(), 0);
  EXPECT_EQ(mouse.setup.router.IsLeftDown(), 0);
  EXPECT_FALSE(mouse.Logged("moved e"));
  EXPECT_EQ(mouse.Rect("e"), before);
}

TEST(AnnotRouterMouseTest, ADropOnTheNextPageViewMovesToThatPage) {
  MouseSetup mouse;
  ASSERT_TRUE(mouse.setup.document);
  mouse.setup.document->GetPage(1)->GetCorePage();
  mouse.setup.first->window.Place(1, 0, 310, 1.0, &mouse.setup.first->view);
  UseMover(mouse);
  CReader_Annot* e = mouse.Annot("e");
  mouse.Drag(e, 0, 250);
  EXPECT_TRUE(mouse.Logged("moved to page 1 e"));
  EXPECT_FALSE(mouse.Logged("moved e"));
}

TEST(AnnotRouterMouseTest, ASelectionLargerThanItsPageIsNotMoved) {
  MouseSetup mouse;
  ASSERT_TRUE(mouse.setup.document);
  CReader_Page* small = mouse.setup.document->GetPage(3);
  small->GetCorePage();
  CReader_PageView* page_view =
      mouse.setup.first->window.Place(3, 400, 0, 1.0, &mouse.setup.first->view);
  CReader_Annot* big = small->GetAnnot(0);
  ASSERT_TRUE(big);
  big->SetCachedHandler(static_cast<CReader_AnnotHandler*>(&mouse.mover));
  const std::string before = RectText(big->GetCoreAnnot()->GetRect());
  const RECT box = mouse.setup.router.GetViewBBox(page_view, big);
  const POINT from{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  mouse.setup.router.OnLButtonDown(page_view, big, MK_LBUTTON, from);
  mouse.setup.router.OnMouseMove(page_view, big, MK_LBUTTON, POINT{from.x + 5, from.y + 5});
  mouse.setup.router.OnLButtonUp(page_view, big, 0, POINT{from.x + 5, from.y + 5});
  EXPECT_FALSE(mouse.Logged("moving first big"));
  EXPECT_FALSE(mouse.Logged("moved big"));
  EXPECT_FALSE(mouse.Logged("cancel big"));
  EXPECT_EQ(RectText(big->GetCoreAnnot()->GetRect()), before);
}

TEST(AnnotRouterMouseTest, ALockedAnnotationIsClickedButNeverDragged) {
  MouseSetup mouse;
  ASSERT_TRUE(UseMover(mouse));
  CReader_Annot* e = mouse.Annot("e");
  e->GetCoreAnnot()->GetAnnotDict()->PutInteger("F", 4 | 0x80);
  const std::string before = mouse.Rect("e");
  mouse.Drag(e, 30, 0);
  EXPECT_EQ(mouse.SelectedSorted(), "e");
  EXPECT_FALSE(mouse.Logged("moving first e"));
  EXPECT_EQ(mouse.Rect("e"), before);
  EXPECT_EQ(mouse.setup.router.IsLeftDown(), 0);
}

TEST(AnnotRouterMouseTest, AButtonReleasedOutsideTheWindowEndsAtTheNextCapturedMove) {
  MouseSetup mouse;
  ASSERT_TRUE(UseMover(mouse));
  CReader_AnnotCaptureForwarder capture(&mouse.setup.app, &mouse.setup.router);
  const auto [e, from] = mouse.AnnotAndCentre("e");
  const POINT to{from.x + 20, from.y};
  mouse.setup.router.OnLButtonDown(mouse.setup.page_view, e, MK_LBUTTON, from);
  capture.OnMouseMove(mouse.setup.page_view, e, MK_LBUTTON, &to);
  EXPECT_EQ(mouse.setup.router.IsDragging(), 1);
  // The next move arrives without the button.
  capture.OnMouseMove(mouse.setup.page_view, e, 0, &to);
  EXPECT_EQ(mouse.setup.router.IsLeftDown(), 0);
  EXPECT_EQ(mouse.setup.router.IsDragging(), 0);
  EXPECT_TRUE(mouse.Logged("moved e"));
  EXPECT_EQ(mouse.Rect("e"), "220 100 280 130");
  EXPECT_EQ(mouse.setup.document->GetCaptureData(), nullptr);
}

TEST(AnnotRouterMouseTest, TheCaptureHandlerEndsPressesBeforeARightDownAndOnLostButtons) {
  MouseSetup mouse;
  ASSERT_TRUE(UseMover(mouse));
  const auto [e, from] = mouse.AnnotAndCentre("e");
  mouse.setup.router.OnLButtonDown(mouse.setup.page_view, e, MK_LBUTTON, from);
  // A right press arriving captured ends the left one first.
  EXPECT_EQ(mouse.capture.OnRButtonDown(mouse.setup.page_view, e, MK_RBUTTON, &from), 1);
  EXPECT_EQ(mouse.setup.router.IsLeftDown(), 0);
  EXPECT_EQ(mouse.setup.router.IsRightDown(), 1);
  // A move without the right button ends the right press.
  mouse.capture.OnMouseMove(mouse.setup.page_view, e, 0, &from);
  EXPECT_EQ(mouse.setup.router.IsRightDown(), 0);
  EXPECT_TRUE(mouse.Logged("right up e"));
  EXPECT_EQ(mouse.setup.document->GetCaptureData(), nullptr);
}

TEST(AnnotRouterMouseTest, APressEndsEvenWhenItsAnnotationLostItsHandler) {
  MouseSetup mouse;
  ASSERT_TRUE(UseMover(mouse));
  const auto [e, from] = mouse.AnnotAndCentre("e");
  for (bool right : {false, true}) {
    mouse.mover.refuse_handle.clear();
    if (right)
      mouse.setup.router.OnRButtonDown(mouse.setup.page_view, e, MK_RBUTTON, from);
    else
      mouse.setup.router.OnLButtonDown(mouse.setup.page_view, e, MK_LBUTTON, from);
    ASSERT_NE(mouse.setup.document->GetCaptureData(), nullptr);
    mouse.mover.refuse_handle.insert(e);
    mouse.capture.OnMouseMove(mouse.setup.page_view, e, 0, &from);
    EXPECT_EQ(mouse.setup.router.IsLeftDown(), 0) << right;
    EXPECT_EQ(mouse.setup.router.IsRightDown(), 0) << right;
    EXPECT_EQ(mouse.setup.document->GetCaptureData(), nullptr) << right;
    EXPECT_EQ(mouse.Undo()->IsEnabled(), 1) << right;
  }
}

TEST(AnnotRouterMouseTest, FinishingPendingOperationsEndsAHeldButton) {
  MouseSetup mouse;
  ASSERT_TRUE(UseMover(mouse));
  const auto [e, from] = mouse.AnnotAndCentre("e");
  mouse.setup.router.OnLButtonDown(mouse.setup.page_view, e, MK_LBUTTON, from);
  ASSERT_EQ(mouse.setup.router.IsLeftDown(), 1);
  mouse.setup.router.FinishPendingOperations();
  EXPECT_EQ(mouse.setup.router.IsLeftDown(), 0);
  EXPECT_EQ(mouse.setup.document->GetCaptureData(), nullptr);

  mouse.setup.router.OnRButtonDown(mouse.setup.page_view, e, MK_RBUTTON, from);
  ASSERT_EQ(mouse.setup.router.IsRightDown(), 1);
  CKL_ByteString name;
  EXPECT_EQ(mouse.setup.document->GetCaptureName(name), CKL_ByteString("BaseAnnotCapture"));
  mouse.setup.router.FinishPendingOperations();
  EXPECT_EQ(mouse.setup.router.IsRightDown(), 0);
  EXPECT_TRUE(mouse.Logged("right up e"));
  EXPECT_EQ(mouse.setup.document->GetCaptureData(), nullptr);
}

TEST(AnnotRouterMouseTest, FinishingPendingOperationsEndsAHeldArrowKey) {
  MouseSetup mouse;
  KeysUp keys_up;
  ASSERT_TRUE(UseMover(mouse));
  IReader_Document* document = mouse.setup.document.get();
  CReader_Annot* e = mouse.Annot("e");
  mouse.Click(e, false, false);
  const std::string before = mouse.Rect("e");
  ASSERT_EQ(mouse.setup.router.KeyDown(document, document->GetSelectionData(), VK_RIGHT, 0), 1);
  EXPECT_EQ(mouse.Rect("e"), before);  // applied at key up
  mouse.setup.router.FinishPendingOperations();
  EXPECT_EQ(mouse.Rect("e"), "201 100 261 130");
  // The key is no longer held: a click reaches the annotation again.
  mouse.log.clear();
  EXPECT_EQ(mouse.setup.router.OnLButtonDblClk(mouse.setup.page_view, e, 0, mouse.Centre(e)), 1);
  EXPECT_TRUE(mouse.Logged("Square:dblclk e"));
}

TEST(AnnotRouterMouseTest, RightButtonSelectsAndPassesTheUpToTheHandler) {
  MouseSetup mouse;
  KeysUp keys_up;
  ASSERT_TRUE(UseMover(mouse));
  mouse.Click(mouse.Annot("a"), false, false);
  CReader_Annot* e = mouse.Annot("e");
  const POINT point = mouse.Centre(e);
  EXPECT_EQ(mouse.setup.router.OnRButtonDown(mouse.setup.page_view, e, MK_RBUTTON, point), 1);
  EXPECT_EQ(mouse.SelectedSorted(), "e");
  EXPECT_EQ(mouse.setup.document->GetFocusAnnot(), e);
  EXPECT_EQ(mouse.setup.router.OnRButtonUp(mouse.setup.page_view, e, 0, point), 1);
  EXPECT_TRUE(mouse.Logged("right up e"));
  EXPECT_EQ(mouse.setup.router.IsRightDown(), 0);
}

TEST(AnnotRouterMouseTest, TheInputHandlerFindsNothingInTheSecondDisplayMode) {
  MouseSetup mouse;
  ASSERT_TRUE(mouse.setup.document);
  CReader_AnnotInputForwarder input(&mouse.setup.router);
  const POINT point = mouse.Centre(mouse.Annot("e"));
  EXPECT_EQ(input.HitTest(mouse.setup.page_view, point.x, point.y), mouse.Annot("e"));
  mouse.setup.first->window.display_mode_two = 1;
  EXPECT_EQ(input.HitTest(mouse.setup.page_view, point.x, point.y), nullptr);
}

TEST(AnnotRouterMouseWindowTest, AMoveClipsChildrenAndShowsItsOutlineInTheWindow) {
  plat::test::UiSession ui;
  HWND hwnd = ui.CreateTopLevel(u"Page", router_test::OutlineWindowProc, {0, 0, 400, 400});
  {
    MouseSetup mouse;
    ASSERT_TRUE(UseMover(mouse));
    mouse.setup.first->window.hwnd = hwnd;
    RECT client;
    GetClientRect(hwnd, &client);
    mouse.setup.first->window.client = KL_RECT{0, 0, client.right, client.bottom};
    router_test::PaintedOutline painted(&mouse.setup.router, &mouse.setup.first->view);
    // Whether the pixel is within 2 of the colour on each channel.
    auto near = [&](POINT at, int r, int g, int b) {
      const COLORREF c = ui.Pixel(hwnd, at);
      return std::abs(GetRValue(c) - r) <= 2 && std::abs(GetGValue(c) - g) <= 2 &&
             std::abs(GetBValue(c) - b) <= 2;
    };

    CReader_Annot* e = mouse.Annot("e");  // device box 200,170 - 260,200
    const POINT from = mouse.Centre(e);
    mouse.setup.router.OnLButtonDown(mouse.setup.page_view, e, MK_LBUTTON, from);
    mouse.setup.router.OnMouseMove(mouse.setup.page_view, e, MK_LBUTTON, POINT{from.x + 5, from.y});
    mouse.setup.router.OnMouseMove(mouse.setup.page_view, e, MK_LBUTTON,
                                   POINT{from.x + 50, from.y});
    EXPECT_NE(GetWindowLongW(hwnd, GWL_STYLE) & WS_CLIPCHILDREN, 0);
    ui.RunUntilIdle();
    // The moved box, pushed back inside the page (240,170 - 300,200),
    // shows the outline's fill; the rest of the window stays white.
    EXPECT_TRUE(near({270, 185}, 235, 244, 245));
    EXPECT_TRUE(near({100, 100}, 255, 255, 255));

    mouse.setup.router.OnLButtonUp(mouse.setup.page_view, e, 0, POINT{from.x + 50, from.y});
    EXPECT_EQ(GetWindowLongW(hwnd, GWL_STYLE) & WS_CLIPCHILDREN, 0);
    EXPECT_TRUE(mouse.setup.router.GetDragOutline().IsEmpty());
    EXPECT_EQ(mouse.Rect("e"), "240 100 300 130");
  }
  DestroyWindow(hwnd);
}

}  // namespace

}  // namespace annot_router_mouse_test
