// The walks over a page's widgets (first and last moves, traversal links,
// exclusion-group runs), focus moving in and out of a subform, the host's
// hearing of layout pieces that change, hide or go, and a text draw split
// over two pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_widget.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/cxfa_widgetiterator.h"
#include "xfa/model/document/cxfa_formpageview.h"
#include "xfa/model/document/cxfa_widgetfactory.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/layout/cxfa_layoutitem.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/model/tests/xfa_test_runtime.h"
#include "xfa/model/tests/xfa_textlayout_test_util.h"
#include "xfa/widgets/graphics/ckl_graphics.h"

namespace cxfa_pagewalk_test {

// A letter page whose content area covers it from the origin.
std::string Letter(const std::string& content, const std::string& page_area = "",
                   const std::string& layout = "position") {
  return "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template><subform name=\"form1\" "
         "layout=\"" +
         layout +
         "\"><pageSet><pageArea name=\"P\"><contentArea name=\"body\" x=\"0pt\" "
         "y=\"0pt\" w=\"612pt\" h=\"792pt\"/>" +
         page_area +
         "<medium stock=\"letter\" short=\"8.5in\" long=\"11in\"/></pageArea></pageSet>" + content +
         "</subform></template></xdp:xdp>";
}

std::string Box(const std::string& name, float x, float y, float w = 20, float h = 20) {
  char box[160];
  std::snprintf(box, sizeof box, " x=\"%gpt\" y=\"%gpt\" w=\"%gpt\" h=\"%gpt\"", x, y, w, h);
  return "name=\"" + name + "\"" + box;
}

std::string FieldAt(const std::string& name, float x, float y, const std::string& inside = "") {
  return "<field " + Box(name, x, y) + "><ui><textEdit/></ui>" + inside + "</field>";
}

std::string Traverse(const std::string& ref) {
  return "<traversal><traverse ref=\"" + ref + "\"/></traversal>";
}

std::string Event(const std::string& activity) {
  return "<event activity=\"" + activity + "\"><script>log</script></event>";
}

void FreeWidget(void* widget) { delete static_cast<CXFA_Widget*>(widget); }

// A field widget stand-in whose own area is its whole unrotated rectangle.
class HitWidget final : public CXFA_Widget {
 public:
  using CXFA_Widget::CXFA_Widget;
  uint32_t OnHitTest(float x, float y) override {
    CKL_RectF r;
    GetRect(r);
    return x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height ? 1 : 0;
  }
};

class PageWalkTest : public xfa_textlayout_test::TextLayoutTest {
 protected:
  void TearDown() override {
    runtime.reset();
    TextLayoutTest::TearDown();
  }
  CXFA_LayoutProcessor* Layout() { return view->GetLayoutProcessor(); }
  CXFA_Node* Node(const std::u16string& name) {
    return xfa_textlayout_test::FindNamed(Layout()->GetFormRoot(), name);
  }
  // Borrowed: the widget of the named container's first piece.
  CXFA_Widget* Widget(const std::u16string& name) {
    CXFA_Node* node = Node(name);
    return node ? CXFA_WidgetFactory::GetWidget(Layout()->GetLayoutItem(node)) : nullptr;
  }
  CXFA_FormPageView* Page(int index) {
    return static_cast<CXFA_FormPageView*>(view->GetPageView(index));
  }
  // Fields whose kind has no widget class of its own get a base widget
  // that is shown, as the factory would bind one.
  void GiveFieldsWidgets() {
    CXFA_NodeTreeWalker walker(Layout()->GetFormRoot());
    for (CXFA_Node* node = walker.GetRoot(); node; node = walker.MoveToNext()) {
      CXFA_WidgetData* data = CXFA_WidgetData::FromNode(node);
      if (!data || node->GetElement() != XFA_GetElementByName(u"field")->element) continue;
      for (CXFA_LayoutItem* item = Layout()->GetLayoutItem(node); item; item = item->next) {
        if (CXFA_WidgetFactory::GetWidget(item)) continue;
        auto* widget = new HitWidget(nullptr, data);
        widget->SetDocView(view);
        widget->SetLayoutItem(item);
        widget->ModifyStatus(0x31, 0);
        item->SetUserData(kXFAPageWidgetKey, widget, FreeWidget);
      }
    }
  }
  // The widgets of a walk from its start.
  static std::vector<CXFA_Widget*> Walk(CXFA_WidgetIterator* it) {
    std::vector<CXFA_Widget*> out;
    for (CXFA_Widget* w = it->MoveToNext(); w && out.size() < 100; w = it->MoveToNext())
      out.push_back(w);
    return out;
  }
  std::vector<CXFA_Widget*> TabOrder(int page = 0) {
    CXFA_WidgetIterator* tab = Page(page)->CreateWidgetIterator(1, 0xF11);
    EXPECT_NE(tab, nullptr);
    if (!tab) return {};
    std::vector<CXFA_Widget*> order = Walk(tab);
    tab->Release();
    return order;
  }
  std::vector<CXFA_Widget*> Widgets(std::initializer_list<const char16_t*> names) {
    std::vector<CXFA_Widget*> out;
    for (const char16_t* name : names) out.push_back(Widget(name));
    return out;
  }
  void InstallScripts() {
    runtime = std::make_unique<xfa_test_runtime::Installed>(static_cast<CXFA_FormDocument*>(doc));
  }

  std::unique_ptr<xfa_test_runtime::Installed> runtime;
};

TEST_F(PageWalkTest, FirstAndLastMovesOfBothOrders) {
  Run(Letter("<draw " + Box("low", 10, 100) + "/><draw " + Box("top", 50, 20) + "/>" +
             FieldAt("f", 300, 300)));
  GiveFieldsWidgets();
  CXFA_FormPageView* page = Page(0);
  ASSERT_NE(page, nullptr);

  CXFA_WidgetIterator* layout = page->CreateWidgetIterator(2, 0xF11);
  ASSERT_NE(layout, nullptr);
  const std::vector<CXFA_Widget*> all = Walk(layout);
  ASSERT_EQ(all, Widgets({u"form1", u"low", u"top", u"f"}));
  EXPECT_EQ(layout->GetCurrentWidget(), nullptr);  // the walk ran off its end
  EXPECT_EQ(layout->MoveToLast(), Widget(u"f"));
  EXPECT_EQ(layout->GetCurrentWidget(), Widget(u"f"));
  EXPECT_EQ(layout->MoveToPrevious(), Widget(u"top"));
  EXPECT_EQ(layout->MoveToFirst(), Widget(u"form1"));
  EXPECT_EQ(layout->MoveToNext(), Widget(u"low"));
  layout->Reset();
  EXPECT_EQ(layout->GetCurrentWidget(), nullptr);
  layout->Release();

  // Fields only: the one field is both ends of the walk.
  CXFA_WidgetIterator* fields = page->CreateWidgetIterator(2, 0x111);
  EXPECT_EQ(fields->MoveToFirst(), Widget(u"f"));
  EXPECT_EQ(fields->MoveToLast(), Widget(u"f"));
  fields->Release();

  CXFA_WidgetIterator* tab = page->CreateWidgetIterator(1, 0xF11);
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->GetCurrentWidget(), nullptr);
  EXPECT_EQ(tab->MoveToLast(), Widget(u"f"));
  EXPECT_EQ(tab->MoveToPrevious(), Widget(u"low"));
  EXPECT_EQ(tab->GetCurrentWidget(), Widget(u"low"));
  EXPECT_EQ(tab->MoveToFirst(), Widget(u"form1"));
  EXPECT_EQ(tab->MoveToNext(), Widget(u"top"));
  tab->Release();

  // With nothing passing the filter the tab walk keeps its place.
  Widget(u"f")->ModifyStatus(0, 0x10);
  CXFA_WidgetIterator* none = page->CreateWidgetIterator(1, 0x111);
  EXPECT_EQ(none->MoveToFirst(), nullptr);
  EXPECT_EQ(none->MoveToLast(), nullptr);
  EXPECT_TRUE(none->SetCurrentWidget(Widget(u"top")));
  EXPECT_EQ(none->MoveToFirst(), nullptr);
  EXPECT_EQ(none->GetCurrentWidget(), Widget(u"top"));
  none->Release();
}

// A traversal link puts its target right after the field; the order then
// resumes after the target's position. Links to an unknown name are
// passed over, and a cycle of links ends once every field is listed.
TEST_F(PageWalkTest, TraversalLinksReorderTheTabs) {
  const struct {
    const char* name;
    std::string a, b, c;
    std::vector<const char16_t*> expected;
  } kCases[] = {
      {"none", "", "", "", {u"form1", u"a", u"b", u"c"}},
      {"a to c", Traverse("$form.form1.c"), "", "", {u"form1", u"a", u"c", u"b"}},
      {"unknown", Traverse("$form.form1.nobody"), "", "", {u"form1", u"a", u"b", u"c"}},
      {"chain",
       Traverse("$form.form1.c"),
       "",
       Traverse("$form.form1.b"),
       {u"form1", u"a", u"c", u"b"}},
      {"cycle",
       Traverse("$form.form1.b"),
       Traverse("$form.form1.a"),
       "",
       {u"form1", u"a", u"b", u"c"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Run(Letter(FieldAt("a", 10, 10, c.a) + FieldAt("b", 10, 100, c.b) +
               FieldAt("c", 10, 200, c.c)));
    GiveFieldsWidgets();
    InstallScripts();
    std::vector<CXFA_Widget*> expected;
    for (const char16_t* name : c.expected) expected.push_back(Widget(name));
    EXPECT_EQ(TabOrder(), expected);
  }
}

// The members of an exclusion group follow the group at once, even when
// one of them links elsewhere: the link of a listed member is never
// followed.
TEST_F(PageWalkTest, ExclusionGroupMembersStayTogether) {
  Run(Letter("<exclGroup " + Box("g", 10, 10, 200, 60) + ">" +
             FieldAt("r1", 0, 0, Traverse("$form.form1.f")) + FieldAt("r2", 0, 30) +
             "</exclGroup>" + FieldAt("f", 10, 200)));
  GiveFieldsWidgets();
  InstallScripts();
  ASSERT_NE(Widget(u"g"), nullptr);
  ASSERT_EQ(Widget(u"r1")->GetWidgetData()->GetExclGroup(), Widget(u"g")->GetWidgetData());
  EXPECT_EQ(TabOrder(), Widgets({u"form1", u"g", u"r1", u"r2", u"f"}));
}

// Focus moving into a subform's field from outside raises the subform's
// enter once; moving between its fields raises nothing; leaving raises
// exit once.
TEST_F(PageWalkTest, SubformHearsEnterAndExitOnce) {
  Run(Letter("<subform " + Box("s", 10, 10, 300, 100) + " layout=\"position\">" + Event("enter") +
             Event("exit") + FieldAt("f1", 0, 0) + FieldAt("f2", 0, 40) + "</subform>" +
             FieldAt("g", 10, 300)));
  GiveFieldsWidgets();
  InstallScripts();
  CXFA_Widget* s = Widget(u"s");
  CXFA_Widget* f1 = Widget(u"f1");
  CXFA_Widget* f2 = Widget(u"f2");
  CXFA_Widget* g = Widget(u"g");
  ASSERT_TRUE(s && f1 && f2 && g);
  auto move = [](CXFA_Widget* from, CXFA_Widget* to) {
    if (from) from->OnKillFocus(to);
    to->OnSetFocus(from);
  };
  move(g, f1);
  EXPECT_EQ(xfa_test_runtime::g_state.log, std::vector<std::string>{"4 s"});
  EXPECT_TRUE(s->IsFocused());
  move(f1, f2);
  EXPECT_EQ(xfa_test_runtime::g_state.log, std::vector<std::string>{"4 s"});
  EXPECT_TRUE(f2->IsFocused());
  EXPECT_FALSE(f1->IsFocused());
  move(f2, g);
  EXPECT_EQ(xfa_test_runtime::g_state.log, (std::vector<std::string>{"4 s", "5 s"}));
  EXPECT_FALSE(s->IsFocused());
  // Losing the focus to nothing tells the subform nothing.
  move(g, f1);
  f1->OnKillFocus(nullptr);
  EXPECT_EQ(xfa_test_runtime::g_state.log, (std::vector<std::string>{"4 s", "5 s", "4 s"}));
}

// After the layout: a container made invisible redraws its old area and
// stays in the view (still viewable); one made irrelevant to the screen
// (print only) leaves the view, and comes back into it, with the host told each time.
TEST_F(PageWalkTest, PresenceAndRelevanceChangesReachTheHost) {
  Run(Letter("<draw " + Box("d", 100, 100, 50, 50) + "><border><edge/></border></draw>" + "<draw " +
             Box("other", 10, 10) + "/>"));
  CXFA_FormPageView* page = Page(0);
  ASSERT_NE(page, nullptr);
  page->LoadPageView();
  CXFA_Widget* d = Widget(u"d");
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(d->IsVisible());
  auto events_of = [&](CXFA_Widget* widget) {
    std::vector<uint32_t> out;
    for (const auto& e : host.widget_events)
      if (e.widget == widget) out.push_back(e.event);
    return out;
  };
  host.widget_events.clear();
  host.invalidated.clear();

  ASSERT_TRUE(Node(u"d")->SetAttribute(u"presence", u"invisible", true));
  // The old area is queued before anything moves.
  view->FlushDirtyRects();
  EXPECT_EQ(host.invalidated.size(), 1u);
  view->UpdateForm();
  EXPECT_FALSE(d->IsVisible());
  EXPECT_TRUE(events_of(d).empty());
  ASSERT_TRUE(Node(u"d")->SetAttribute(u"presence", u"visible", true));
  view->UpdateForm();
  EXPECT_TRUE(d->IsVisible());

  host.widget_events.clear();
  ASSERT_TRUE(Node(u"d")->SetAttribute(u"relevant", u"print", true));
  view->UpdateForm();
  EXPECT_EQ(d->GetStatus() & kXFAWidgetStatusViewable, 0u);
  EXPECT_EQ(events_of(d), (std::vector<uint32_t>{kXFAWidgetEventHiding, kXFAWidgetEventHidden}));
  host.widget_events.clear();
  ASSERT_TRUE(Node(u"d")->SetAttribute(u"relevant", u"", true));
  view->UpdateForm();
  EXPECT_NE(d->GetStatus() & kXFAWidgetStatusViewable, 0u);
  EXPECT_EQ(events_of(d), (std::vector<uint32_t>{kXFAWidgetEventShowing, kXFAWidgetEventShown}));
  EXPECT_TRUE(events_of(Widget(u"other")).empty());
}

// A piece that moves tells the host around its new rectangle; a piece
// that goes away leaves its page first.
TEST_F(PageWalkTest, MovedAndRemovedPiecesReachTheHost) {
  Run(xfa_textlayout_test::Package(xfa_textlayout_test::Draw("first", "one") +
                                   xfa_textlayout_test::Draw("second", "two")));
  CXFA_FormPageView* page = Page(0);
  ASSERT_NE(page, nullptr);
  page->LoadPageView();
  CXFA_Widget* second = Widget(u"second");
  ASSERT_NE(second, nullptr);
  CKL_RectF before;
  second->GetRect(before);
  host.widget_events.clear();
  // A taller first draw pushes the second one down.
  CXFA_Node* first = Node(u"first");
  ASSERT_TRUE(first->SetAttribute(u"h", u"200pt", true));
  view->UpdateForm();
  CKL_RectF after;
  second->GetRect(after);
  EXPECT_GT(after.top, before.top + 100);
  std::vector<uint32_t> seen;
  for (const auto& e : host.widget_events)
    if (e.widget == second) seen.push_back(e.event);
  EXPECT_EQ(seen, (std::vector<uint32_t>{kXFAWidgetEventUpdating, kXFAWidgetEventUpdated}));
}

// A removed instance's piece leaves its page: the host hears the widget
// leave the view before the piece goes.
TEST_F(PageWalkTest, RemovedPiecesLeaveTheView) {
  Run(
      Letter("<subform name=\"row\" w=\"200pt\" h=\"40pt\"><occur initial=\"2\" max=\"3\"/>"
             "<border><edge/></border></subform>",
             "", "tb"));
  Page(0)->LoadPageView();
  CXFA_Node* manager = Node(u"_row");
  ASSERT_NE(manager, nullptr);
  CXFA_Node* second_row = Node(u"row")->GetNextSibling();
  ASSERT_NE(second_row, nullptr);
  CXFA_Widget* second = CXFA_WidgetFactory::GetWidget(Layout()->GetLayoutItem(second_row));
  ASSERT_NE(second, nullptr);
  host.widget_events.clear();
  host.invalidated.clear();
  ASSERT_NE(CXFA_Node::RemoveInstance(manager, 1), nullptr);
  view->UpdateForm();
  std::vector<uint32_t> seen;
  for (const auto& e : host.widget_events)
    if (e.widget == second) seen.push_back(e.event);
  EXPECT_EQ(seen, (std::vector<uint32_t>{kXFAWidgetEventHiding, kXFAWidgetEventHidden}));
  EXPECT_FALSE(host.invalidated.empty());
}

// The field under a point: none before the page view is loaded; the first
// in layout order where fields overlap; a turned field is hit where it is
// drawn; draws are never hit.
TEST_F(PageWalkTest, WidgetAtPointFindsTheFirstFieldUnderThePoint) {
  Run(Letter(FieldAt("under", 100, 100) + FieldAt("over", 110, 110) + "<field " +
             Box("turned", 300, 300, 40, 20) + " rotate=\"90\"><ui><textEdit/></ui></field><draw " +
             Box("d", 400, 400) + "/>"));
  GiveFieldsWidgets();
  CXFA_FormPageView* page = Page(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetWidgetAtPoint(105, 105), nullptr);  // never loaded
  page->LoadPageView();
  const struct {
    float x, y;
    const char16_t* expected;
  } kPoints[] = {
      {105, 105, u"under"}, {115, 115, u"under"},  {125, 125, u"over"},
      {135, 100, nullptr},  {310, 290, u"turned"},  // the turned field lies above its anchor
      {310, 310, nullptr},  {405, 405, nullptr},
  };
  for (const auto& p : kPoints) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    EXPECT_EQ(page->GetWidgetAtPoint(p.x, p.y), p.expected ? Widget(p.expected) : nullptr);
  }
  page->UnloadPageView();
  EXPECT_EQ(page->GetWidgetAtPoint(105, 105), nullptr);
}

// Resetting one widget resets its container's value (not the form's).
TEST_F(PageWalkTest, ResettingOneWidgetResetsItsValue) {
  Run(Letter(FieldAt("a", 10, 10, "<value><text>first</text></value>") +
             FieldAt("b", 10, 100, "<value><text>second</text></value>")));
  GiveFieldsWidgets();
  CXFA_WidgetData* a = Widget(u"a")->GetWidgetData();
  CXFA_WidgetData* b = Widget(u"b")->GetWidgetData();
  a->SetValueText(CKL_WideString(u"typed"), kXFAValueRaw, -1);
  b->SetValueText(CKL_WideString(u"kept"), kXFAValueRaw, -1);
  EXPECT_EQ(view->ResetData(Widget(u"a")), 1);
  CKL_WideString text;
  ASSERT_TRUE(a->GetFormattedValue(text, kXFAValueRaw));
  EXPECT_EQ(text, CKL_WideString(u"first"));
  ASSERT_TRUE(b->GetFormattedValue(text, kXFAValueRaw));
  EXPECT_EQ(text, CKL_WideString(u"kept"));
}

// A text draw too tall for its page is split: each piece draws its own
// lines, inside its own box, on its own page.
TEST_F(PageWalkTest, TextDrawSplitOverPagesDrawsEachPiece) {
  std::string lines;
  for (int i = 1; i <= 90; ++i)
    lines += (i > 1 ? "\n" : "") + std::string("Line ") + std::to_string(i * 7);
  Run(Letter("<draw name=\"long\" w=\"300pt\"><value><text>" + lines +
                 "</text></value><font typeface=\"Liberation Sans\" "
                 "size=\"12pt\"/><keep intact=\"none\"/></draw>",
             "", "tb"));
  CXFA_Node* node = Node(u"long");
  ASSERT_NE(node, nullptr);
  CXFA_LayoutItem* first = Layout()->GetLayoutItem(node);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->next, nullptr) << "the draw was not split";
  ASSERT_GE(view->CountPageViews(), 2);

  struct Drawn {
    CKL_Bitmap bitmap;
    CKL_RectF box;
    int ink = 0;
    int ink_outside = 0;
    int first_row = -1;
  };
  Drawn pieces[2];
  for (int p = 0; p < 2; ++p) {
    CXFA_FormPageView* page = Page(p);
    ASSERT_NE(page, nullptr);
    page->LoadPageView();
    CXFA_WidgetIterator* it = page->CreateWidgetIterator(2, 0xF11);
    CXFA_Widget* piece = nullptr;
    for (CXFA_Widget* w : Walk(it))
      if (w->GetWidgetData()->GetNode() == node) piece = w;
    it->Release();
    ASSERT_NE(piece, nullptr) << "page " << p;
    float width = 0;
    float height = 0;
    page->GetPageSize(width, height);
    Drawn& d = pieces[p];
    ASSERT_TRUE(d.bitmap.Create(static_cast<int>(width), static_cast<int>(height), KL_DIB_Argb));
    d.bitmap.Clear(0xFFFFFFFF);
    CKL_BitmapDevice device;
    ASSERT_TRUE(device.Attach(&d.bitmap, 0, false, nullptr, false));
    CKL_Graphics graphics;
    ASSERT_EQ(graphics.Create(&device, false), CKL_Graphics::kOk);
    CKL_Matrix matrix;
    page->GetDisplayMatrix(matrix, KL_RECT{0, 0, static_cast<int>(width), static_cast<int>(height)},
                           0);
    piece->RenderWidget(&graphics, &matrix, 0, 0);
    piece->GetRect(d.box);
    for (int y = 0; y < d.bitmap.GetHeight(); ++y) {
      for (int x = 0; x < d.bitmap.GetWidth(); ++x) {
        if ((d.bitmap.GetPixel(x, y) & 0xFFFFFF) == 0xFFFFFF) continue;
        ++d.ink;
        if (d.first_row < 0) d.first_row = y;
        if (x < d.box.left - 1 || x > d.box.left + d.box.width + 1 || y < d.box.top - 1 ||
            y > d.box.top + d.box.height + 1)
          ++d.ink_outside;
      }
    }
    EXPECT_GT(d.ink, 1000) << "page " << p;
    EXPECT_EQ(d.ink_outside, 0) << "page " << p;
  }
  // The second piece starts with later lines than the first: the first
  // text rows of the two pages differ.
  ASSERT_GE(pieces[0].first_row, 0);
  ASSERT_GE(pieces[1].first_row, 0);
  int differing = 0;
  for (int dy = 0; dy < 10; ++dy) {
    for (int x = 0; x < 300; ++x) {
      const bool ink0 = (pieces[0].bitmap.GetPixel(x + static_cast<int>(pieces[0].box.left),
                                                   pieces[0].first_row + dy) &
                         0xFFFFFF) != 0xFFFFFF;
      const bool ink1 = (pieces[1].bitmap.GetPixel(x + static_cast<int>(pieces[1].box.left),
                                                   pieces[1].first_row + dy) &
                         0xFFFFFF) != 0xFFFFFF;
      differing += ink0 != ink1;
    }
  }
  EXPECT_GT(differing, 20);
}

}  // namespace cxfa_pagewalk_test
