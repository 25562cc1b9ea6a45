// Script-node handles over an opened form: SOM expressions, the parent
// walk that skips unnamed containers, namesakes and classmates, lookups
// by name with their descend codes, the iteration protocol, handle
// assignment, null handles, node mappers and the nesting bound of the
// collectors.
#include "xfa/model/script/cxfa_scriptnode.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/script/tests/xfa_script_test_util.h"

namespace cxfa_scriptnode_test {

using xfa_script_test::ClassOf;
using xfa_script_test::Find;
using xfa_script_test::Som;

class ScriptNodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(form.Open(xfa_script_test::Fixture("order.xdp")));
    ASSERT_NE(form.provider(), nullptr);
    form.provider()->GetFormModel(form_model);
    ASSERT_FALSE(form_model.IsNull());
    order = Find(form_model, u"order");
    ASSERT_FALSE(order.IsNull());
  }
  xfa_script_test::ServicesScope services;
  xfa_script_test::OpenedForm form;
  CXFA_ScriptNodeRef form_model;
  CXFA_ScriptNodeRef order;
};

TEST_F(ScriptNodeTest, SOMExpressionsOfFieldsUnderUnnamedSubforms) {
  CXFA_ScriptNodeRef total;
  order.FindFirstChildByName(total, CKL_WideString(u"total"), true);
  ASSERT_FALSE(total.IsNull());
  EXPECT_EQ(Som(total), "xfa[0].form[0].order[0].#subform[0].total[0]");
  CKL_WideString text;
  total.GetSOMExpression(text, 1);
  EXPECT_EQ(xfa_script_test::Narrow(text), "total[0]");
  total.GetSOMExpression(text, 0);
  EXPECT_EQ(xfa_script_test::Narrow(text), "total");
  // The second "total" sits in the area "box": from "order", namesakes
  // are counted through the unnamed subform and into the area.
  std::vector<CXFA_ScriptNode*> namesakes;
  EXPECT_EQ(total.CollectNamesakes(&namesakes, true), 2);
  ASSERT_EQ(namesakes.size(), 2u);
  EXPECT_TRUE(total.Get()->IsSame(namesakes[0]));
  XFA_ReleaseScriptNodeArray(namesakes);
  EXPECT_EQ(total.IndexAmongNamesakes(true), 0);
  EXPECT_EQ(total.CollectNamesakes(nullptr, false), 1);
  CXFA_ScriptNodeRef box = Find(order, u"box");
  CXFA_ScriptNodeRef boxed = Find(box, u"total");
  EXPECT_EQ(Som(boxed), "xfa[0].form[0].order[0].box[0].total[0]");
  EXPECT_EQ(boxed.CollectNamesakes(nullptr, true), 1);
  // A node with no parent is just its own step.
  CXFA_ScriptNodeRef xfa;
  form.provider()->GetXfaRoot(xfa);
  EXPECT_EQ(Som(xfa), "xfa[0]");
}

TEST_F(ScriptNodeTest, PlacesAmongNamesakesFollowEveryChange) {
  // Places are asked again after each change to the names or the tree; a
  // place read before must never be answered from what it was.
  CXFA_ScriptNodeRef total;
  order.FindFirstChildByName(total, CKL_WideString(u"total"), true);
  CXFA_ScriptNodeRef customer = Find(order, u"customer");
  CXFA_ScriptNodeRef label = Find(order, u"label");
  ASSERT_FALSE(total.IsNull());
  ASSERT_FALSE(customer.IsNull());
  ASSERT_FALSE(label.IsNull());
  CXFA_Node* order_node = order.GetXFANode();
  CXFA_Node* copy = nullptr;
  struct Step {
    const char* what;
    std::function<void()> change;
    int total_place;
    const char* total_som;
  };
  const std::vector<Step> steps = {
      {"as loaded", [] {}, 0, "xfa[0].form[0].order[0].#subform[0].total[0]"},
      {"an earlier field renamed to the same name",
       [&] { customer.GetXFANode()->SetAttribute(u"name", u"total", false); }, 1,
       "xfa[0].form[0].order[0].#subform[0].total[1]"},
      {"that field removed", [&] { order_node->RemoveChild(customer.GetXFANode(), true); }, 0,
       "xfa[0].form[0].order[0].#subform[0].total[0]"},
      {"a namesake linked in first",
       [&] {
         copy = total.GetXFANode()->CloneTree();
         order_node->InsertChild(0, copy);
       },
       1, "xfa[0].form[0].order[0].#subform[0].total[1]"},
      {"the namesake unlinked again", [&] { order_node->RemoveChild(copy, true); }, 0,
       "xfa[0].form[0].order[0].#subform[0].total[0]"},
      {"an unnamed classmate linked in first",
       [&] {
         copy =
             form.dom()->GetFactory()->CreateNodeInPacket(form.dom(), XFA_PACKET_Form, u"subform");
         order_node->InsertChild(0, copy);
       },
       0, "xfa[0].form[0].order[0].#subform[1].total[0]"},
      {"the classmate unlinked again", [&] { order_node->RemoveChild(copy, true); }, 0,
       "xfa[0].form[0].order[0].#subform[0].total[0]"},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(total.IndexAmongNamesakes(true), step.total_place) << step.what;
    EXPECT_EQ(Som(total), step.total_som) << step.what;
  }
  // A name read through the template: renaming the template's node renames
  // the form node after the area's namesake.
  EXPECT_EQ(label.IndexAmongNamesakes(true), 0);
  CXFA_Node* label_template = label.GetXFANode()->GetPrototype();
  ASSERT_NE(label_template, nullptr);
  label_template->SetAttribute(u"name", u"total", false);
  EXPECT_EQ(label.IndexAmongNamesakes(true), 2);
  EXPECT_EQ(total.IndexAmongNamesakes(true), 0);
}

TEST_F(ScriptNodeTest, ParentWalkSkipsUnnamedContainers) {
  CXFA_ScriptNodeRef qty = Find(order, u"qty");
  CXFA_ScriptNodeRef parent;
  qty.GetParent(parent, false);
  EXPECT_EQ(ClassOf(parent), "subform");
  EXPECT_EQ(Som(parent), "xfa[0].form[0].order[0].#subform[0]");
  qty.GetParent(parent, true);
  EXPECT_TRUE(parent.IsSameNode(order));
  // Unnamed nodes step by class among classmates under the same parent.
  CXFA_ScriptNodeRef unnamed;
  qty.GetParent(unnamed, false);
  EXPECT_EQ(unnamed.IndexAmongClassmates(false), 0);
  std::vector<CXFA_ScriptNode*> classmates;
  EXPECT_EQ(unnamed.CollectClassmates(&classmates, false), 1);
  ASSERT_EQ(classmates.size(), 1u);
  EXPECT_TRUE(unnamed.Get()->IsSame(classmates[0]));
  XFA_ReleaseScriptNodeArray(classmates);
  EXPECT_TRUE(classmates.empty());
}

TEST_F(ScriptNodeTest, FindChildByNameDescendCodes) {
  struct Case {
    const char16_t* name;
    int32_t descend;
    int32_t count;
  };
  const Case cases[] = {
      {u"total", 0, 0},   // only under the unnamed subform and the area
      {u"total", 1, 2},   // through both
      {u"total", -1, 2},  // everything
      {u"util", 0, 0},    // the script in "variables"
      {u"util", 1, 1},   {u"customer", 0, 1}, {u"nobody", -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(xfa_script_test::Narrow(CKL_WideString(c.name)) + " " + std::to_string(c.descend));
    EXPECT_EQ(order.CountChildren(c.name, c.descend), c.count);
    CXFA_ScriptNodeRef found;
    order.FindChildByName(found, 0, c.name, c.descend);
    EXPECT_EQ(found.IsNull(), c.count == 0);
    order.FindChildByName(found, c.count, c.name, c.descend);
    EXPECT_TRUE(found.IsNull());
  }
  // No name and code 0: the plain index-th ordinary child.
  CXFA_ScriptNodeRef first;
  order.FindChildByName(first, 0, nullptr, 0);
  CXFA_ScriptNodeRef child(order.Get()->GetChild(0));
  EXPECT_TRUE(first.IsSameNode(child));
  EXPECT_EQ(order.CountChildren(nullptr, 0), order.Get()->CountChildren());
  // No name and a non-zero code: children whose name is empty.
  CXFA_ScriptNodeRef unnamed;
  order.FindChildByName(unnamed, 0, nullptr, 1);
  ASSERT_FALSE(unnamed.IsNull());
  CKL_WideString name;
  unnamed.GetNamedValue(u"name", name);
  EXPECT_TRUE(name.IsEmpty());
  CXFA_ScriptNodeRef negative;
  order.FindChildByName(negative, -1, nullptr, 0);
  EXPECT_TRUE(negative.IsNull());
  // An empty name is a name: deep search finds an unnamed descendant.
  CXFA_ScriptNodeRef empty;
  order.FindFirstChildByName(empty, CKL_WideString(), false);
  EXPECT_FALSE(empty.IsNull());
}

TEST_F(ScriptNodeTest, IterationProtocolVisitsEveryChildOnce) {
  const int32_t filters[] = {1, 2, 3};
  std::vector<CXFA_ScriptNode*> all;
  order.Get()->GetAllChildren(all);
  std::vector<CXFA_ScriptNode*> ordinary;
  order.GetChildren(ordinary);
  std::vector<CXFA_ScriptNode*> properties;
  order.GetProperties(properties);
  EXPECT_EQ(all.size(), ordinary.size() + properties.size());
  int seen[4] = {0, 0, 0, 0};
  for (int32_t filter : filters) {
    CXFA_ScriptChildCursor cursor;
    cursor.Init(order, filter);
    void* position = cursor.First();
    while (position) {
      CXFA_ScriptNodeRef child;
      cursor.Next(child, &position);
      ASSERT_FALSE(child.IsNull());
      ++seen[filter];
    }
  }
  EXPECT_EQ(seen[3], static_cast<int>(all.size()));
  EXPECT_EQ(seen[1] + seen[2], seen[3]);
  XFA_ReleaseScriptNodeArray(all);
  XFA_ReleaseScriptNodeArray(ordinary);
  XFA_ReleaseScriptNodeArray(properties);
  CXFA_ScriptChildCursor none;
  none.Init(order, 0);
  EXPECT_EQ(none.First(), nullptr);
  // A position the node did not hand out is not followed.
  CXFA_ScriptNodeRef child;
  void* bogus = &child;
  order.Get()->FirstChild(3);
  EXPECT_EQ(order.Get()->NextChild(&bogus), nullptr);
  EXPECT_EQ(bogus, nullptr);
}

TEST_F(ScriptNodeTest, AssignKeepsItsOwnWrapperOfTheSameNode) {
  CXFA_ScriptNodeRef a = Find(order, u"customer");
  CXFA_ScriptNodeRef b = Find(order, u"customer");
  ASSERT_NE(a.Get(), b.Get());
  EXPECT_TRUE(a.IsSameNode(b));
  CXFA_ScriptNode* own = a.Get();
  a = b;
  EXPECT_EQ(a.Get(), own);
  EXPECT_EQ(b.Get()->GetRefCount(), 1);
  CXFA_ScriptNodeRef c = Find(order, u"qty");
  a = c;
  EXPECT_EQ(a.Get(), c.Get());
  EXPECT_EQ(c.Get()->GetRefCount(), 2);
  CXFA_ScriptNodeRef copy(a);
  EXPECT_EQ(c.Get()->GetRefCount(), 3);
}

TEST_F(ScriptNodeTest, NullHandlesAnswerEmpty) {
  CXFA_ScriptNodeRef null;
  CXFA_ScriptNodeRef out = order;
  CKL_WideString text(u"kept");
  EXPECT_EQ(null.GetKind(), -1);
  EXPECT_FALSE(null.IsSameNode(order));
  null.GetClassName(text);
  EXPECT_TRUE(text.IsEmpty());
  text = u"kept";
  null.GetSOMExpression(text, 2);
  EXPECT_TRUE(text.IsEmpty());
  text = u"kept";
  null.GetNamedValue(u"name", text);
  EXPECT_TRUE(text.IsEmpty());
  null.GetParent(out, true);
  EXPECT_TRUE(out.IsNull());
  EXPECT_EQ(null.CollectNamesakes(nullptr, true), 0);
  EXPECT_EQ(null.IndexAmongNamesakes(true), 0);
  EXPECT_EQ(null.CollectClassmates(nullptr, true), 0);
  EXPECT_EQ(null.IndexAmongClassmates(true), 0);
  EXPECT_EQ(null.CountChildren(u"a", 1), 0);
  EXPECT_EQ(null.CountProperties(), 0);
  EXPECT_EQ(null.CountChildrenOfClass(u"field"), 0);
  out = order;
  null.FindChildByName(out, 0, nullptr, 0);
  EXPECT_TRUE(out.IsNull());
  EXPECT_EQ(null.GetXFANode(), nullptr);
  EXPECT_EQ(null.GetUserData(1), nullptr);
  EXPECT_FALSE(null.MapNode(nullptr, out));
  // Inserting a null handle does nothing.
  const int32_t before = order.Get()->CountChildren();
  order.InsertChild(0, null);
  EXPECT_EQ(order.Get()->CountChildren(), before);
}

// Maps every node to its first child.
class FirstChildMapper final : public CXFA_NodeMapper {
 public:
  CXFA_Node* MapNode(CXFA_Node* node) override { return node ? node->GetFirstChild() : nullptr; }
};

TEST_F(ScriptNodeTest, MapNodeAndUiWidgetChild) {
  FirstChildMapper mapper;
  CXFA_ScriptNodeRef customer = Find(order, u"customer");
  CXFA_ScriptNodeRef mapped;
  ASSERT_TRUE(customer.MapNode(&mapper, mapped));
  EXPECT_EQ(ClassOf(mapped), "ui");
  CXFA_ScriptNodeRef ui = mapped;
  CXFA_ScriptNodeRef widget;
  EXPECT_TRUE(ui.FindUiWidgetChild(&mapper, u"textEdit", widget));
  EXPECT_EQ(ClassOf(widget), "textEdit");
  // Another alternative: true, but nothing to give.
  CXFA_ScriptNodeRef other;
  EXPECT_TRUE(ui.FindUiWidgetChild(&mapper, u"numericEdit", other));
  EXPECT_TRUE(other.IsNull());
  // Not one of the alternatives, not a child of "ui", not a "ui".
  EXPECT_FALSE(ui.FindUiWidgetChild(&mapper, u"picture", other));
  EXPECT_FALSE(ui.FindUiWidgetChild(&mapper, u"field", other));
  EXPECT_FALSE(customer.FindUiWidgetChild(&mapper, u"textEdit", other));
  CXFA_ScriptNodeRef host;
  form.provider()->GetHostModel(host);
  EXPECT_FALSE(host.MapNode(&mapper, other));
}

// Scripts can build trees deeper than loaded XML may be; the lookups stop
// at the nesting limit instead of overflowing the stack.
TEST_F(ScriptNodeTest, DeepTreesAreSearchedToTheNestingLimit) {
  CXFA_Document* dom = form.dom();
  CXFA_Node* top = order.GetXFANode();
  CXFA_Node* parent = top;
  CXFA_Node* shallow_match = nullptr;
  for (int depth = 0; depth < 3000; ++depth) {
    CXFA_Node* child = dom->GetFactory()->CreateNodeInPacket(dom, XFA_PACKET_Form, u"subform");
    ASSERT_NE(child, nullptr);
    ASSERT_NE(parent->InsertChild(-1, child) == -1 && child->GetParent() != parent, true);
    if (depth == 10 || depth == 2500) {
      CXFA_Node* named = dom->GetFactory()->CreateNodeInPacket(dom, XFA_PACKET_Form, u"field");
      named->SetAttribute(u"name", u"deep", false);
      child->InsertChild(-1, named);
      if (depth == 10) shallow_match = named;
    }
    parent = child;
  }
  EXPECT_EQ(order.CountChildren(u"deep", 1), 1);
  EXPECT_EQ(order.CountChildren(u"deep", -1), 1);
  CXFA_ScriptNodeRef found;
  order.FindFirstChildByName(found, CKL_WideString(u"deep"), true);
  EXPECT_EQ(found.GetXFANode(), shallow_match);
  CXFA_ScriptNodeRef bottom = CXFA_ScriptNodeRef::CreateForNode(parent);
  EXPECT_EQ(bottom.IndexAmongNamesakes(true), 0);
  CKL_WideString som;
  bottom.GetSOMExpression(som, 2);
  EXPECT_FALSE(som.IsEmpty());
}

// Regression: roots that scripts linked into one another made deep
// lookups go round through them, or through every path between them.
TEST_F(ScriptNodeTest, RootsLinkedIntoEachOtherAreSearchedOnce) {
  CXFA_ScriptNodeRef xfa;
  form.provider()->GetXfaRoot(xfa);
  CXFA_ScriptNodeRef template_model;
  form.provider()->GetTemplateModel(template_model);
  const int32_t before = xfa.CountChildren(u"customer", -1);
  // Form, template, the data through "datasets", the data model and the
  // record, and the data description.
  EXPECT_EQ(before, 6);
  form_model.InsertChild(-1, xfa);
  template_model.InsertChild(-1, xfa);
  for (int i = 0; i < 30; ++i) {
    form_model.InsertChild(-1, template_model);
    template_model.InsertChild(-1, form_model);
  }
  EXPECT_EQ(xfa.CountChildren(u"customer", -1), before);
  // From "form" the walk reaches "xfa" and through it every other root.
  EXPECT_EQ(form_model.CountChildren(u"customer", -1), before);
}

}  // namespace cxfa_scriptnode_test
