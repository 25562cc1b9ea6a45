// Tab orders of pages and keyboard focus navigation through the router.
#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "annot/annots/creader_annottaborder.h"
#include "annot/tests/annot_router_fakes.h"
#include "app/objects/document/creader_page.h"
#include "gtest/gtest.h"
#include "pdf/document/cpdf_dictionary.h"
#include "platform/win/win.h"
#include "xfa/model/cxfa_docview.h"

namespace annot_router_nav_test {

namespace {

using router_test::Data;
using router_test::NameOf;
using router_test::RouterSetup;
using router_test::TestHandler;

// Sets the keyboard state the router reads (Ctrl, Shift, Alt down or up).
void SetKeys(bool ctrl, bool shift, bool alt = false) {
  BYTE state[256] = {};
  if (ctrl) state[VK_CONTROL] = 0x80;
  if (shift) state[VK_SHIFT] = 0x80;
  if (alt) state[VK_MENU] = 0x80;
  SetKeyboardState(state);
}

struct KeysUp {
  ~KeysUp() { SetKeys(false, false); }
};

// A radio button whose peers are the buttons of its "Group".
class PeerAnnot : public CReader_BaseAnnot {
 public:
  using CReader_BaseAnnot::CReader_BaseAnnot;
  // `index`: the other annotation's place among the page's objects.
  int32_t Query(int32_t index) override {
    CReader_Annot* other = GetOwnerPage()->GetAnnot(index);
    return other && GroupOf(other) == GroupOf(this) ? 1 : 0;
  }

 private:
  static CKL_ByteString GroupOf(CReader_Annot* annot) {
    return annot->GetCoreAnnot()->GetAnnotDict()->GetString("Group");
  }
};

// Handles the radio buttons: not selectable, so arrows navigate.
class RadioHandler : public TestHandler {
 public:
  using TestHandler::TestHandler;
  CReader_Annot* NewAnnot(CPDF_Dictionary* dict, CReader_Page* page) override {
    CPDF_Annotation* core = Reader_FindCoreAnnot(page, dict);
    return core ? new PeerAnnot(core, page) : nullptr;
  }
};

// nav.pdf with its radio buttons handled.
struct NavSetup {
  NavSetup() {
    setup.router.RegisterHandler(&radio);
    radio.selectable = 0;
    if (!setup.document) return;
    for (int32_t i = 0; i < setup.document->GetPageCount(); ++i)
      setup.document->GetPage(i)->GetCorePage();
  }
  CReader_Annot* Find(const std::string& name) {
    for (int32_t i = 0; i < setup.document->GetPageCount(); ++i) {
      for (CReader_Annot* annot : setup.document->GetPage(i)->GetAnnotObjects())
        if (NameOf(annot) == name) return annot;
    }
    ADD_FAILURE() << "no annotation " << name;
    return nullptr;
  }
  // The focus annotation's name, "-" for none.
  std::string Focus() {
    CReader_Annot* focus = setup.document->GetFocusAnnot();
    return focus ? NameOf(focus) : "-";
  }
  int32_t Key(uint32_t key) { return setup.router.OnKeyDown(&setup.first->view, key, 0); }

  // The radio handler goes after the setup, whose pages release through it.
  RadioHandler radio{"Widget", nullptr};
  RouterSetup setup{"nav.pdf"};
};

std::string Names(const std::vector<CReader_Annot*>& annots) {
  std::string out;
  for (CReader_Annot* annot : annots) out += (out.empty() ? "" : " ") + NameOf(annot);
  return out;
}

TEST(AnnotTabOrderTest, OrderOfEveryPageEqualsTheReferenceScript) {
  NavSetup nav;
  ASSERT_TRUE(nav.setup.document);
  const std::string expected =
      pdftest::Shell("python3 " + Data("tab_order.py") + " " + Data("nav.pdf") + " 2>/dev/null");
  if (expected.empty()) GTEST_SKIP() << "python3 or qpdf is missing";
  std::istringstream lines(expected);
  const int32_t modes[] = {CReader_AnnotTabOrder::kRows, CReader_AnnotTabOrder::kColumns,
                           CReader_AnnotTabOrder::kStructure, CReader_AnnotTabOrder::kStructure};
  for (int32_t i = 0; i < nav.setup.document->GetPageCount(); ++i) {
    std::string line;
    std::getline(lines, line);
    CReader_AnnotTabOrder order(nav.setup.document->GetPage(i), "", "");
    EXPECT_EQ(Names(order.GetOrder()), line) << "page " << i;
    EXPECT_EQ(order.GetMode(), modes[i]) << "page " << i;
  }
  // The cases the rules single out, whatever the script says.
  CReader_AnnotTabOrder rows(nav.setup.document->GetPage(0), "", "");
  EXPECT_EQ(Names(rows.GetOrder()), "b a d c e f");
  CReader_AnnotTabOrder columns(nav.setup.document->GetPage(1), "", "");
  EXPECT_EQ(Names(columns.GetOrder()), "h g i j");
}

TEST(AnnotTabOrderTest, NextAndPreviousWithAndWithoutWrap) {
  NavSetup nav;
  ASSERT_TRUE(nav.setup.document);
  CReader_AnnotTabOrder order(nav.setup.document->GetPage(0), "", "");
  CReader_Annot* b = nav.Find("b");
  CReader_Annot* a = nav.Find("a");
  CReader_Annot* f = nav.Find("f");
  CReader_Annot* stranger = nav.Find("g");
  struct Case {
    const char* what;
    CReader_Annot* got;
    CReader_Annot* want;
  } cases[] = {
      {"first", order.First(), b},
      {"last", order.Last(), f},
      {"next of null", order.Next(nullptr, 0), b},
      {"previous of null", order.Previous(nullptr, 0), f},
      {"next", order.Next(b, 0), a},
      {"previous", order.Previous(a, 0), b},
      {"next of last", order.Next(f, 0), nullptr},
      {"next of last, wrapping", order.Next(f, 1), b},
      {"previous of first", order.Previous(b, 0), nullptr},
      {"previous of first, wrapping", order.Previous(b, 1), f},
      {"next of another page's", order.Next(stranger, 1), nullptr},
      {"previous of another page's", order.Previous(stranger, 1), nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;

  CReader_AnnotTabOrder empty(nullptr, "", "");
  EXPECT_EQ(empty.First(), nullptr);
  EXPECT_EQ(empty.Next(nullptr, 1), nullptr);
}

TEST(AnnotTabOrderTest, AnAnnotIsLeftOutOnlyWhenBothFiltersMiss) {
  NavSetup nav;
  ASSERT_TRUE(nav.setup.document);
  struct Case {
    const char* subtype;
    const char* kind;
    const char* names;
  } cases[] = {
      {"", "", "r3 r1 r2 s"},          {"Widget", "", "r3 r1 r2 s"}, {"", "radio", "r3 r1 r2 s"},
      {"Widget", "radio", "r3 r1 r2"}, {"Link", "radio", ""},
  };
  for (const Case& c : cases) {
    CReader_AnnotTabOrder order(nav.setup.document->GetPage(2), c.subtype, c.kind);
    EXPECT_EQ(Names(order.GetOrder()), c.names) << c.subtype << "/" << c.kind;
  }
}

TEST(AnnotNavigationTest, TabWalksThePagesAndWrapsAroundTheDocument) {
  NavSetup nav;
  KeysUp keys_up;
  ASSERT_TRUE(nav.setup.document);
  SetKeys(false, false);
  // Without a focus the walk begins on the current page view's page.
  EXPECT_EQ(nav.Key(VK_TAB), 1);
  EXPECT_EQ(nav.Focus(), "b");
  EXPECT_EQ(nav.setup.document->GetSelectedAnnotCount(), 1);
  EXPECT_EQ(nav.setup.document->GetSelectedAnnot(0), nav.Find("b"));

  struct Step {
    const char* from;
    bool shift;
    const char* to;
  } steps[] = {
      {"a", false, "d"},   {"f", false, "h"},    // on to the next page
      {"j", false, "r3"},  {"r3", false, "r1"},  //
      {"r1", false, "s"},                        // r2 is r1's peer: Tab skips it
      {"s", false, "big"}, {"big", false, "b"},  // last page's last: the first page
      {"b", true, "big"},  {"h", true, "f"},     // backward
      {"s", true, "r2"},                         // s names no peers
  };
  for (const Step& step : steps) {
    nav.setup.router.FocusAnnot(nav.Find(step.from));
    ASSERT_EQ(nav.Focus(), step.from);
    SetKeys(false, step.shift);
    EXPECT_EQ(nav.Key(VK_TAB), 1) << step.from;
    EXPECT_EQ(nav.Focus(), step.to) << step.from << (step.shift ? " shift" : "");
    EXPECT_EQ(nav.setup.document->GetSelectedAnnotCount(), 1) << step.from;
  }
}

TEST(AnnotNavigationTest, TheAnnotationReachedIsScrolledIntoView) {
  NavSetup nav;
  KeysUp keys_up;
  ASSERT_TRUE(nav.setup.document);
  SetKeys(false, false);
  // Only the top 100 pixels of page 1 show: c (180-210 up the page) does,
  // e (100-130) does not.
  nav.setup.first->window.client = KL_RECT{0, 0, 800, 100};
  nav.setup.router.FocusAnnot(nav.Find("d"));
  nav.setup.first->window.log.clear();
  ASSERT_EQ(nav.Key(VK_TAB), 1);
  EXPECT_EQ(nav.Focus(), "c");
  EXPECT_TRUE(nav.setup.first->window.log.empty());
  ASSERT_EQ(nav.Key(VK_TAB), 1);
  EXPECT_EQ(nav.Focus(), "e");
  EXPECT_EQ(nav.setup.first->window.log, std::vector<std::string>{"centre 0 230 115"});

  // Page 2 is not laid out: the view goes to h's top left there.
  nav.setup.router.FocusAnnot(nav.Find("f"));
  nav.setup.first->window.log.clear();
  ASSERT_EQ(nav.Key(VK_TAB), 1);
  EXPECT_EQ(nav.Focus(), "h");
  EXPECT_EQ(nav.setup.first->window.log, std::vector<std::string>{"position 1 28 140"});
}

TEST(AnnotNavigationTest, ArrowsMoveOnlyAmongPeers) {
  NavSetup nav;
  KeysUp keys_up;
  ASSERT_TRUE(nav.setup.document);
  SetKeys(false, false);
  nav.setup.router.FocusAnnot(nav.Find("r1"));
  // Page 3's focus order is r3 r1 r2 s: r3 is of another group.
  EXPECT_EQ(nav.Key(VK_LEFT), 0);
  EXPECT_EQ(nav.Focus(), "r1");
  EXPECT_EQ(nav.Key(VK_RIGHT), 1);
  EXPECT_EQ(nav.Focus(), "r2");
  EXPECT_EQ(nav.Key(VK_UP), 1);
  EXPECT_EQ(nav.Focus(), "r1");
  // Arrows on a selectable annotation are the selection's.
  nav.setup.router.FocusAnnot(nav.Find("a"));
  EXPECT_EQ(nav.Key(VK_RIGHT), 0);
  EXPECT_EQ(nav.Focus(), "a");
  // Without a focus arrows do nothing; other keys are not navigation.
  nav.setup.document->KillFocus();
  EXPECT_EQ(nav.Key(VK_RIGHT), 0);
  EXPECT_EQ(nav.Key('A'), 0);
}

TEST(AnnotNavigationTest, HeldButtonsSwallowKeysAndModifiersPassThem) {
  NavSetup nav;
  KeysUp keys_up;
  ASSERT_TRUE(nav.setup.document);
  CReader_Annot* a = nav.Find("a");
  SetKeys(false, false);
  const POINT point{40, 35};
  ASSERT_EQ(nav.setup.router.OnLButtonDown(nav.setup.page_view, a, MK_LBUTTON, point), 1);
  EXPECT_EQ(nav.Key(VK_TAB), 1);
  EXPECT_EQ(nav.Focus(), "a");
  EXPECT_EQ(nav.Key(VK_CONTROL), 0);
  nav.setup.router.OnLButtonUp(nav.setup.page_view, a, 0, point);

  for (bool alt : {false, true}) {
    SetKeys(!alt, false, alt);
    EXPECT_EQ(nav.Key(VK_TAB), 0);
    EXPECT_EQ(nav.Focus(), "a");
  }
}

// A dynamic XFA form's view whose tab order is a list of widgets per page.
class XFAView : public CXFA_DocView {
 public:
  int32_t CountPages() override { return static_cast<int32_t>(order.size()); }
  CXFA_Widget* GetNextWidget(int32_t page, CXFA_Widget* current, int32_t forward) override {
    if (page < 0 || page >= CountPages()) return nullptr;
    std::vector<CXFA_Widget*> list = order[static_cast<size_t>(page)];
    if (!forward) std::reverse(list.begin(), list.end());
    if (!current) return list.empty() ? nullptr : list.front();
    auto it = std::find(list.begin(), list.end(), current);
    return it == list.end() || it + 1 == list.end() ? nullptr : *(it + 1);
  }
  std::vector<std::vector<CXFA_Widget*>> order;
};

class XFAOwner : public view_test::Owner {
 public:
  CXFA_DocView* GetXFADocView() override { return view; }
  CXFA_DocView* view = nullptr;
};

// An XFA widget's object: a form object and no core annotation.
class WidgetAnnot : public view_test::FakeAnnot {
 public:
  explicit WidgetAnnot(std::string name) : FakeAnnot(std::move(name), "XFAWidget", 3) {}
  void* GetFormObject() override { return this; }
  CXFA_Widget* Widget() { return reinterpret_cast<CXFA_Widget*>(this); }
};

TEST(AnnotNavigationTest, OnDynamicXFAPagesTheFormsOwnOrderAnswers) {
  app_test::AppFixture fixture;
  std::vector<std::string> log;
  CReader_AnnotCapture router{&fixture.app, nullptr};
  TestHandler widgets{"XFAWidget", &log};
  fixture.app.SetAnnotEventRouter(static_cast<IReader_AnnotCapture*>(&router));
  fixture.app.RegisterSelectionHandler(&router);
  router.RegisterHandler(&widgets);
  {
    std::unique_ptr<CPDF_Parser> parser = pdftest::Open(Data("nav.pdf"));
    ASSERT_TRUE(parser);
    XFAView xfa;
    XFAOwner owner;
    owner.view = &xfa;
    owner.xfa_kind = 1;
    xfa.order.resize(2);  // the form's two pages
    CReader_Document document(&owner);
    document.Initialize(parser->GetDocument());
    ASSERT_EQ(document.GetPageCount(), 2);
    // Page 1 holds x1 and x2 (form order x2, x1); page 2 holds y.
    // The pages release them through the "XFAWidget" handler.
    WidgetAnnot& x1 = *new WidgetAnnot("x1");
    WidgetAnnot& x2 = *new WidgetAnnot("x2");
    WidgetAnnot& y = *new WidgetAnnot("y");
    xfa.order = {{x2.Widget(), x1.Widget()}, {y.Widget()}};
    for (auto [annot, index] : {std::pair<WidgetAnnot*, int32_t>{&x1, 0}, {&x2, 0}, {&y, 1}}) {
      document.GetPage(index)->InsertAnnotObject(annot, -1);
      annot->SetOwnerPage(document.GetPage(index));
    }

    struct Step {
      CReader_Annot* from;
      bool forward;
      CReader_Annot* to;
    } steps[] = {
        {nullptr, true, &x2}, {&x2, true, &x1}, {&x1, true, &y},
        {&y, true, &x2},      {&x2, false, &y}, {&y, false, &x1},
    };
    for (const Step& step : steps) {
      CReader_Page* start = step.from ? step.from->GetOwnerPage() : document.GetPage(0);
      EXPECT_EQ(router.FindNextAnnot(start, step.from, step.from, step.forward, false), step.to)
          << NameOf(step.from) << (step.forward ? " forward" : " backward");
    }
    // Arrows find nothing there.
    EXPECT_EQ(router.FindNextAnnot(document.GetPage(0), &x2, &x2, true, true), nullptr);
  }
  fixture.app.UnregisterSelectionHandler(&router);
  fixture.app.SetAnnotEventRouter(nullptr);
}

}  // namespace

}  // namespace annot_router_nav_test
