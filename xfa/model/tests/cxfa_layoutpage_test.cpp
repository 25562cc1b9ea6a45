#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_formbuilder.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/dom/ixfa_formdocnotify.h"
#include "xfa/model/layout/cxfa_layoutitem.h"
#include "xfa/model/layout/cxfa_pagesetcursor.h"
#include "xfa/model/layout/xfa_layout_names.h"
#include "xfa/model/tests/xfa_io_test_util.h"

namespace cxfa_layoutpage_test {

namespace {

using xfa_io_test::Load;

// Measurements are packed, so sizes read back within a thousandth or so;
// the layout compares with 0.1 point throughout.
void ExpectNear(const std::vector<KL_FLOAT>& actual, const std::vector<KL_FLOAT>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 0.1) << i;
}
using xfa_io_test::Narrow;

std::string Package(const std::string& template_body) {
  return "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template>" + template_body +
         "</template></xdp:xdp>";
}

std::string NameOf(CXFA_Node* node) {
  if (!node) return "null";
  CKL_WideString name;
  node->GetAttribute(u"name", name, false, true);
  return Narrow(name);
}

// Resolves a SOM expression as the name of a node anywhere in the page set.
class NameResolver final : public IXFA_FormDocNotify {
 public:
  void OnPageEvent(CXFA_LayoutItem*, KL_INT32) override {}
  void OnNodeEvent(CXFA_Node*, KL_INT32, void*, void*) override {}
  void OnLayoutItemEvent(CXFA_LayoutProcessor*, CXFA_LayoutItem*, KL_INT32, KL_DWORD) override {}
  CXFA_Node* ResolveNode(CXFA_Node* start, const char16_t* expression) override {
    expressions.push_back(Narrow(CKL_WideString(expression)));
    return Find(start, expression);
  }
  CXFA_DataRefScope* BeginDataRef(CXFA_Node*, KL_INT32&, KL_INT32&, CXFA_DataRefScope*,
                                  KL_INT32) override {
    return nullptr;
  }
  CXFA_DataRefScope* BindInstance(CXFA_Node*, CXFA_DataRefScope*, KL_INT32) override {
    return nullptr;
  }
  bool BindByDataRef(CXFA_Node*, CXFA_DataRefScope*, KL_INT32) override { return false; }
  void ImportValueXML(CXFA_Node*, CKL_XMLNode*) override {}
  void ExportValueXML(CXFA_Node*, CKL_WideTextBuf&) override {}
  KL_FLOAT MeasureWidget(CXFA_LayoutProcessor*, CXFA_Node*, KL_FLOAT) override { return 0; }
  KL_INT32 FindSplitPos(CXFA_LayoutProcessor*, CXFA_Node*, KL_FLOAT&, KL_FLOAT, KL_DWORD) override {
    return 1;
  }
  std::vector<std::string> expressions;

 private:
  static CXFA_Node* Find(CXFA_Node* node, const char16_t* name) {
    CKL_WideString value;
    if (node->GetAttribute(u"name", value, false, false) && value == name) return node;
    for (CXFA_Node* child = node->GetFirstChild(); child; child = child->GetNextSibling())
      if (CXFA_Node* found = Find(child, name)) return found;
    return nullptr;
  }
};

class PageSetCursorTest : public ::testing::Test {
 protected:
  CXFA_Node* LoadPageSet(const std::string& page_set) {
    loaded = Load(factory.get(), Package("<subform name=\"root\">" + page_set + "</subform>"));
    EXPECT_EQ(loaded->progress, 100);
    const XFA_LayoutIds& ids = XFA_GetLayoutIds();
    CXFA_Node* root =
        loaded->document()->GetPacket(u"template")->GetChildByElement(0, ids.subform, false);
    return root ? root->GetChildByElement(0, ids.page_set, false) : nullptr;
  }
  // "PAGEAREA/CONTENTAREA" of each step, "+" marking a wrapped sequence and
  // "=" a content area on the same page area.
  std::string Walk(CXFA_PageSetCursor& cursor, const std::vector<std::string>& steps) {
    std::string out;
    for (const std::string& step : steps) {
      const bool page = step[0] == 'P';
      const std::u16string name(step.begin() + 1, step.end());
      bool wrapped = false, same = true;
      CXFA_Node* area =
          cursor.FindTarget(page ? XFA_GetLayoutIds().page_area : XFA_GetLayoutIds().content_area,
                            name.c_str(), wrapped, same);
      if (!out.empty()) out += " ";
      out += area ? NameOf(area->GetParent()) + "/" + NameOf(area) : "null";
      if (wrapped) out += "+";
      if (same) out += "=";
    }
    return out;
  }
  std::unique_ptr<CXFA_NodeFactory> factory{XFA_CreateNodeFactory()};
  std::unique_ptr<xfa_io_test::Loaded> loaded;
};

const char kTwoAreas[] =
    "<pageSet>"
    "<pageArea name=\"A\" id=\"pa\"><occur max=\"2\"/><contentArea name=\"a1\"/></pageArea>"
    "<pageArea name=\"B\" id=\"pb\"><occur max=\"2\"/>"
    "<contentArea name=\"b1\" id=\"cb1\"/><contentArea name=\"b2\" id=\"cb2\"/></pageArea>"
    "</pageSet>";

TEST_F(PageSetCursorTest, TargetsAndOccurrences) {
  struct Case {
    const char* name;
    const char* page_set;
    std::vector<std::string> steps;  // "P" page-area break, "C" content-area break, then the name
    const char* expected;
  };
  const Case cases[] = {
      {"unlimited single page area",
       "<pageSet><pageArea name=\"A\"><contentArea name=\"a\"/>"
       "</pageArea></pageSet>",
       {"P", "C", "C", "P"},
       "A/a A/a A/a A/a"},
      {"max below 1 is unlimited",
       "<pageSet><pageArea name=\"A\"><occur max=\"0\"/>"
       "<contentArea name=\"a\"/></pageArea>"
       "<pageArea name=\"B\"><contentArea name=\"b\"/></pageArea>"
       "</pageSet>",
       {"P", "C", "C"},
       "A/a A/a A/a"},
      {"A A B B then a new page-set instance",
       kTwoAreas,
       {"P", "C", "C", "C", "C", "C", "C"},
       "A/a1 A/a1 B/b1 B/b2= B/b1 B/b2= A/a1+"},
      {"page area without content area passed over",
       "<pageSet><pageArea name=\"E\"/><pageSet><pageArea name=\"N\">"
       "<contentArea name=\"n\"/></pageArea></pageSet></pageSet>",
       {"P", "C"},
       "N/n N/n"},
      {"content area id on a later page area",
       kTwoAreas,
       {"P", "C#cb2", "C#cb1"},
       "A/a1 B/b2 B/b1"},
      {"unknown content area id falls back to the first",
       kTwoAreas,
       {"P", "C#cb2", "C#nope"},
       "A/a1 B/b2 A/a1+"},
      {"page area id", kTwoAreas, {"P", "P#pb", "P#pa"}, "A/a1 B/b1 A/a1+"},
      {"SOM targets, with and without som()",
       kTwoAreas,
       {"P", "Cb2", "Psom(A)", "Csom(nothing)"},
       "A/a1 B/b2 A/a1+ A/a1"},
      {"no usable page area", "<pageSet><pageArea name=\"E\"/></pageSet>", {"P", "C"}, "null null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CXFA_Node* page_set = LoadPageSet(c.page_set);
    ASSERT_TRUE(page_set);
    NameResolver resolver;
    CXFA_PageSetCursor cursor(page_set, &resolver);
    EXPECT_EQ(Walk(cursor, c.steps), c.expected);
  }
}

TEST_F(PageSetCursorTest, SomWrapperIsRemovedBeforeResolving) {
  NameResolver resolver;
  CXFA_PageSetCursor cursor(LoadPageSet(kTwoAreas), &resolver);
  Walk(cursor, {"P", "Psom(B)", "CA.a1"});
  EXPECT_EQ(resolver.expressions, (std::vector<std::string>{"B", "A.a1"}));
}

class LayoutPageTest : public PageSetCursorTest {};

TEST_F(LayoutPageTest, PageSizeAndBlocks) {
  CXFA_Node* page_set = LoadPageSet(
      "<pageSet><pageArea name=\"L\"><medium short=\"612pt\" long=\"792pt\" "
      "orientation=\"landscape\"/><contentArea name=\"c1\" x=\"18pt\" y=\"36pt\" w=\"700pt\" "
      "h=\"500pt\"/><contentArea name=\"c2\"/></pageArea>"
      "<pageArea name=\"P\"><medium short=\"612pt\" long=\"792pt\"/><contentArea name=\"p1\"/>"
      "</pageArea><pageArea name=\"N\"/></pageSet>");
  ASSERT_TRUE(page_set);
  CXFA_Node* landscape = page_set->GetChildByElement(0, XFA_GetLayoutIds().page_area, false);
  CXFA_Node* portrait = page_set->GetChildByElement(1, XFA_GetLayoutIds().page_area, false);
  CXFA_Node* bare = page_set->GetChildByElement(2, XFA_GetLayoutIds().page_area, false);

  CXFA_LayoutPage page(nullptr);
  page.SetPageArea(landscape);
  KL_FLOAT w = -1, h = -1;
  page.GetSize(w, h);
  EXPECT_NEAR(w, 792, 0.1);
  EXPECT_NEAR(h, 612, 0.1);
  ASSERT_EQ(page.CountBlocks(), 3);
  KL_FLOAT x, y;
  page.GetBlock(0)->GetRect(x, y, w, h);
  ExpectNear(std::vector<KL_FLOAT>({x, y, w, h}), std::vector<KL_FLOAT>({0, 0, 792, 612}));
  page.GetBlock(1)->GetRect(x, y, w, h);
  ExpectNear(std::vector<KL_FLOAT>({x, y, w, h}), std::vector<KL_FLOAT>({18, 36, 700, 500}));
  page.GetBlock(1)->GetOrigin(x, y);
  ExpectNear(std::vector<KL_FLOAT>({x, y}), std::vector<KL_FLOAT>({18, 36}));
  page.GetBlock(0)->GetOrigin(x, y);
  ExpectNear(std::vector<KL_FLOAT>({x, y}), std::vector<KL_FLOAT>({0, 0}));
  EXPECT_EQ(page.GetBlock(3), nullptr);

  // Blocks are reused across page areas; surplus ones go.
  CXFA_ContentAreaBlock* first = page.GetBlock(1);
  first->used = 4;
  page.SetPageArea(portrait);
  ASSERT_EQ(page.CountBlocks(), 2);
  EXPECT_EQ(page.GetBlock(1), first);
  EXPECT_EQ(first->used, 0);
  EXPECT_EQ(NameOf(first->GetNode()), "p1");
  page.GetSize(w, h);
  EXPECT_NEAR(w, 612, 0.1);
  EXPECT_NEAR(h, 792, 0.1);

  page.SetPageArea(bare);
  EXPECT_EQ(page.CountBlocks(), 1);
  page.GetSize(w, h);
  ExpectNear(std::vector<KL_FLOAT>({w, h}), std::vector<KL_FLOAT>({0, 0}));
}

int g_freed = 0;
void CountFree(void*) { ++g_freed; }

TEST_F(LayoutPageTest, ItemChainsUserDataAndVisibility) {
  loaded = Load(factory.get(),
                Package("<subform name=\"root\"><pageSet><pageArea><contentArea/></pageArea>"
                        "</pageSet><subform name=\"shown\"><field name=\"f\"/></subform>"
                        "<subform name=\"hidden\" presence=\"hidden\"><field name=\"g\"/>"
                        "</subform><field name=\"inv\" presence=\"invisible\"/></subform>"));
  ASSERT_EQ(loaded->progress, 100);
  CXFA_Node* form = CXFA_FormBuilder(loaded->document()).BuildForm(true);
  ASSERT_TRUE(form);
  std::vector<CXFA_Node*> fields;
  std::vector<std::string> names;
  std::vector<CXFA_Node*> stack{form};
  while (!stack.empty()) {
    CXFA_Node* node = stack.back();
    stack.pop_back();
    if (node->GetKind() == XFA_NODEKIND_Form && node->GetClassNameString() == u"field") {
      fields.push_back(node);
      names.push_back(NameOf(node));
    }
    for (CXFA_Node* child = node->GetFirstChild(); child; child = child->GetNextSibling())
      stack.push_back(child);
  }
  ASSERT_EQ(fields.size(), 3u);
  for (size_t i = 0; i < fields.size(); ++i) {
    CXFA_LayoutItem item(nullptr, fields[i]);
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(item.IsVisible(), names[i] == "f");
  }

  CXFA_LayoutItem a(nullptr, fields[0]), b(nullptr, fields[0]), c(nullptr, fields[0]);
  a.InsertAfter(&c);
  a.InsertAfter(&b);
  EXPECT_EQ(std::vector<KL_INT32>({a.GetIndex(), b.GetIndex(), c.GetIndex()}),
            std::vector<KL_INT32>({0, 1, 2}));
  EXPECT_EQ(c.GetCount(), 3);
  EXPECT_EQ(b.next, &c);

  g_freed = 0;
  int widget = 0;
  b.SetUserData(7, &widget, CountFree);
  EXPECT_EQ(b.GetUserData(7), &widget);
  EXPECT_EQ(b.GetUserData(8), nullptr);
  EXPECT_EQ(a.GetUserData(7), nullptr);
  b.Detach();
  EXPECT_EQ(g_freed, 1);
  EXPECT_EQ(b.GetUserData(7), nullptr);
  EXPECT_EQ(b.GetCount(), 1);
  EXPECT_EQ(a.next, &c);
  EXPECT_EQ(c.previous, &a);
  EXPECT_EQ(c.GetIndex(), 1);
}

}  // namespace

}  // namespace cxfa_layoutpage_test
