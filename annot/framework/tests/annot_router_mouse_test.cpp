// The router's mouse operations: the click, Ctrl and Shift rules, the
// capture while a button is held, and move drags within and across pages.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "annot/framework/modules/creader_annotinputforwarders.h"
#include "annot/framework/tests/annot_router_fakes.h"
#include "app/objects/document/creader_page.h"
#include "gtest/gtest.h"
#include "pdf/document/cpdf_dictionary.h"
#include "platform/win/win.h"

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

// A movable Square handler that writes each move into "Rect" and logs
// the drag calls.
class MoveHandler : public TestHandler {
 public:
  explicit MoveHandler(std::vector<std::string>* log) : TestHandler("Square", log), log_(log) {}
  void OnMoved(CReader_PageView* page_view, CReader_Annot* annot, const KL_RECT&,
               const KL_RECT& moved) override {
    Apply(page_view, annot, moved);
    log_->push_back("moved " + NameOf(annot));
  }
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
  int32_t OnRButtonUp(CReader_PageView*, CReader_Annot* annot, uint32_t, const POINT&) override {
    log_->push_back("right up " + NameOf(annot));
    return 1;
  }

 private:
  static void Apply(CReader_PageView* page_view, CReader_Annot* annot, const KL_RECT& moved) {
    CKL_FloatRect rect(0, 0, 0, 0);
    page_view->DeviceRectToPage(moved.left, moved.top, moved.right, moved.bottom, &rect);
    annot->GetCoreAnnot()->GetAnnotDict()->PutRect("Rect", rect);
  }
  std::vector<std::string>* log_;
};

// nav.pdf's first page at (0, 0), one pixel per point, with the moving
// handler for Squares.
struct MouseSetup {
  MouseSetup() {
    setup.router.RegisterHandler(&mover);
    setup.app.RegisterCaptureHandler(&capture);
    if (setup.document) setup.app.SetActiveDocument(setup.document.get());
  }
  ~MouseSetup() {
    setup.app.UnregisterCaptureHandler(&capture);
    SetKeys(false, false);
  }
  CReader_Annot* Annot(const std::string& name) { return setup.Annot(name); }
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

  std::vector<std::string> log;
  // Before the setup: the pages release their Squares through it.
  MoveHandler mover{&log};
  RouterSetup setup{"nav.pdf"};
  CReader_AnnotCaptureForwarder capture{&setup.app, &setup.router};
};

// The page's Squares, loaded through the setup's handler, move with the
// moving one.
void UseMover(MouseSetup& mouse) {
  for (CReader_Annot* annot : mouse.setup.page->GetAnnotObjects())
    annot->SetCachedHandler(static_cast<CReader_AnnotHandler*>(&mouse.mover));
}

TEST(AnnotRouterMouseTest, ClickCtrlAndShiftRules) {
  MouseSetup mouse;
  KeysUp keys_up;
  ASSERT_TRUE(mouse.setup.document);
  UseMover(mouse);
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
  ASSERT_TRUE(mouse.setup.document);
  UseMover(mouse);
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
    ASSERT_TRUE(mouse.setup.document);
    UseMover(mouse);
    mouse.Drag(mouse.Annot(c.name), c.dx, c.dy);
    EXPECT_EQ(mouse.Rect(c.name), c.rect) << c.name << " by " << c.dx << "," << c.dy;
  }
}

TEST(AnnotRouterMouseTest, ReleaseAtTheStartPointAndCtrlAtTheEndMoveNothing) {
  MouseSetup mouse;
  KeysUp keys_up;
  ASSERT_TRUE(mouse.setup.document);
  UseMover(mouse);
  CReader_Annot* e = mouse.Annot("e");
  const std::string before = mouse.Rect("e");
  mouse.Drag(e, 0, 0);
  EXPECT_TRUE(mouse.Logged("cancel e"));
  EXPECT_FALSE(mouse.Logged("moved e"));
  EXPECT_EQ(mouse.Rect("e"), before);

  // Ctrl held at the end copies instead of moving: the original stays.
  mouse.log.clear();
  mouse.Drag(e, 30, 0, true);
  EXPECT_TRUE(mouse.Logged("cancel e"));
  EXPECT_FALSE(mouse.Logged("moved e"));
  EXPECT_EQ(mouse.Rect("e"), before);
}

TEST(AnnotRouterMouseTest, AMoveOfSeveralMovesEachAndAnOutlineFollowsTheDrag) {
  MouseSetup mouse;
  KeysUp keys_up;
  ASSERT_TRUE(mouse.setup.document);
  UseMover(mouse);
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
  ASSERT_TRUE(mouse.setup.document);
  UseMover(mouse);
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
  ASSERT_TRUE(mouse.setup.document);
  UseMover(mouse);
  CReader_AnnotCaptureForwarder capture(&mouse.setup.app, &mouse.setup.router);
  CReader_Annot* e = mouse.Annot("e");
  const POINT from = mouse.Centre(e);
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

TEST(AnnotRouterMouseTest, FinishingPendingOperationsEndsAHeldButton) {
  MouseSetup mouse;
  ASSERT_TRUE(mouse.setup.document);
  UseMover(mouse);
  CReader_Annot* e = mouse.Annot("e");
  const POINT from = mouse.Centre(e);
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

TEST(AnnotRouterMouseTest, RightButtonSelectsAndPassesTheUpToTheHandler) {
  MouseSetup mouse;
  KeysUp keys_up;
  ASSERT_TRUE(mouse.setup.document);
  UseMover(mouse);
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

}  // namespace
