// SOM resolution over an opened form: a table of expressions with their
// start node and flags against the SOM paths found, the default index from
// the up-search stack in both resolution modes, properties created on
// read, the search depth limit, and class collection over a deep tree that
// a script could build.
#include "xfa/script/xfa_somresolver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/script/cxfa_docscriptcontext.h"
#include "xfa/script/cxfa_elementscriptnode.h"
#include "xfa/script/tests/xfa_script_test_util.h"

namespace xfa_somresolver_test {

const std::vector<std::string> kMalformed{"malformed"};

struct ContextReleaser {
  void operator()(CXFA_ScriptContext* context) const { context->Release(); }
};

std::string PathOf(CXFA_ScriptNode* node) {
  if (!node) return "null";
  node->Retain();
  return xfa_script_test::Som(CXFA_ScriptNodeRef(node));
}

class SomResolverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(form.Open(xfa_script_test::Fixture("som.xdp")));
    context->SetModelProvider(form.provider());
  }

  // The node the SOM path names (an empty handle when none does).
  CXFA_ScriptNodeRef Node(const std::string& path) {
    CXFA_ScriptNodeRef node;
    if (path.empty()) return node;
    const std::vector<CXFA_ScriptNode*> none;
    context->ResolveSingle(none, CKL_WideString::FromUTF8(path.c_str()), node, 0x0F);
    return node;
  }

  // The SOM paths found, or kMalformed.
  std::vector<std::string> Resolve(const std::string& from, std::u16string_view expression,
                                   uint32_t flags) {
    return ResolveFrom(Node(from), expression, flags);
  }
  std::vector<std::string> ResolveFrom(const CXFA_ScriptNodeRef& start,
                                       std::u16string_view expression, uint32_t flags) {
    std::vector<CXFA_ScriptNode*> starts;
    if (!start.IsNull()) starts.push_back(start.Get());
    std::vector<CXFA_ScriptNode*> found;
    const int32_t count = context->ResolveObjects(starts, expression, found, flags);
    std::vector<std::string> paths;
    for (CXFA_ScriptNode* node : found) paths.push_back(PathOf(node));
    XFA_ReleaseScriptNodeArray(found);
    if (count < 0) return kMalformed;
    EXPECT_EQ(count, static_cast<int32_t>(paths.size()));
    return paths;
  }

  // Resolving a path pops the up-search stack, so callers find their
  // nodes first.
  void PushUpSearch(const CXFA_ScriptNodeRef& node) {
    ASSERT_FALSE(node.IsNull());
    node.Get()->Retain();
    context->GetUpSearchStack()->push_back(node.Get());
  }

  xfa_script_test::ServicesScope services;
  xfa_script_test::OpenedForm form;
  std::unique_ptr<CXFA_DocScriptContext, ContextReleaser> context{new CXFA_DocScriptContext()};
};

struct Row {
  const char* from;
  std::u16string_view expression;
  uint32_t flags;
  std::vector<std::string> expected;
};

TEST_F(SomResolverTest, TableOfExpressions) {
  const Row rows[] = {
      {"", u"xfa.form", 0x6D, {"xfa[0].form[0]"}},
      {"", u"$xfa.form", 0x6D, {"xfa[0].form[0]"}},
      {"", u"xfa[0].form", 0x6D, {"xfa[0].form[0]"}},
      {"", u"$form.order", 0x6D, {"xfa[0].form[0].order[0]"}},
      {"", u"order.$form", 0x6D, {}},
      {"", u"$form.order.item", 0x6D, {"xfa[0].form[0].order[0].item[0]"}},
      {"",
       u"$form.order.item[*]",
       0x6D,
       {"xfa[0].form[0].order[0].item[0]", "xfa[0].form[0].order[0].item[1]",
        "xfa[0].form[0].order[0].item[2]"}},
      {"", u"$form.order.item[5]", 0x6D, {}},
      {"", u"$form.order.item[-1]", 0x6D, {}},
      {"", u"$form.order.item[2]", 0x6D, {"xfa[0].form[0].order[0].item[2]"}},
      {"", u"$form.order.item[ +1]", 0x6D, {"xfa[0].form[0].order[0].item[1]"}},
      {"", u"$form.order.item[abc]", 0x6D, {"xfa[0].form[0].order[0].item[0]"}},
      {"",
       u"$form.order.item(0)",
       0x6D,
       {"xfa[0].form[0].order[0].item[0]", "xfa[0].form[0].order[0].item[1]",
        "xfa[0].form[0].order[0].item[2]"}},
      {"",
       u"$form.order.item[*].price",
       0x6D,
       {"xfa[0].form[0].order[0].item[0].price[0]", "xfa[0].form[0].order[0].item[1].price[0]",
        "xfa[0].form[0].order[0].item[2].price[0]"}},
      {"", u"$form.order.a\\.b", 0x6D, {"xfa[0].form[0].order[0].a.b[0]"}},
      {"", u"$form.order.a\\.b.dotted", 0x6D, {"xfa[0].form[0].order[0].a.b[0].dotted[0]"}},
      {"", u"$form.order.a..b", 0x6D, {"xfa[0].form[0].order[0].a[0].#subform[0].b[0]"}},
      {"", u"a[1", 0x6D, kMalformed},
      {"", u"a(b", 0x6D, kMalformed},
      {"", u"a\"b.c", 0x6D, kMalformed},
      {"", u"$form.order.item[*].\"x", 0x6D, kMalformed},
      {"", u"parent", 0x6D, {"null"}},
      {"", u"!data", 0x6D, {"xfa[0].datasets[0].data[0]"}},
      {"", u"!dataDescription", 0x6D, {"#[0].#xdp[0].datasets[0].dataDescription[0]"}},
      {"", u"!data.order.customer", 0x6D, {"xfa[0].datasets[0].data[0].order[0].customer[0]"}},
      {"", u"$data.order.customer", 0x6D, {"xfa[0].datasets[0].data[0].order[0].customer[0]"}},
      {"", u"$template.order.customer", 0x6D, {"xfa[0].template[0].order[0].customer[0]"}},
      {"", u"$record", 0x6D, {"xfa[0].datasets[0].data[0].#order[0]"}},
      {"", u"$host", 0x6D, {"xfa[0].host[0]"}},
      {"", u"$event", 0x6D, {"xfa[0].event[0]"}},
      {"", u"$layout", 0x6D, {"xfa[0].layout[0]"}},
      {"", u"$config", 0x6D, {"xfa[0].config[0]"}},
      {"", u"$connectionSet", 0x6D, {"#[0].#xdp[0].#connectionSet[0]"}},
      {"", u"$dataWindow", 0x6D, {}},
      {"", u"$", 0x6D, {"xfa[0]"}},
      {"", u"$form.order.#subform[1]", 0x6D, {"xfa[0].form[0].order[0].item[1]"}},
      {"", u"$form.order.#subform[3]", 0x6D, {"xfa[0].form[0].order[0].#subform[3]"}},
      {"",
       u"$form.order.#subform[*]",
       0x6D,
       {"xfa[0].form[0].order[0].item[0]", "xfa[0].form[0].order[0].item[1]",
        "xfa[0].form[0].order[0].item[2]", "xfa[0].form[0].order[0].#subform[3]",
        "xfa[0].form[0].order[0].#subform[3].#subform[0]", "xfa[0].form[0].order[0].a.b[0]",
        "xfa[0].form[0].order[0].a[0]"}},
      {"",
       u"$form.order.customer.#name[3]",
       0x6D,
       {"xfa[0].form[0].order[0].customer[0].#name[0]"}},
      {"", u"$form.order.#field", 0x6D, {"xfa[0].form[0].order[0].customer[0]"}},
      {"",
       u"$form.order.#field[*]",
       0x6D,
       {"xfa[0].form[0].order[0].customer[0]", "xfa[0].form[0].order[0].#subform[3].qty[0]",
        "xfa[0].form[0].order[0].#subform[3].#subform[0].deep[0]",
        "xfa[0].form[0].order[0].box[0].total[0]"}},
      {"", u"$form.order.#variables", 0x6D, {"xfa[0].form[0].order[0].#variables[0]"}},
      {"", u"$form.order.#script", 0x6D, {}},
      {"", u"form.order.box.total", 0x6D, {"xfa[0].form[0].order[0].box[0].total[0]"}},
      {"", u"form.order.total", 0x6D, {"xfa[0].form[0].order[0].box[0].total[0]"}},
      {"", u"form.order.qty", 0x6D, {"xfa[0].form[0].order[0].#subform[3].qty[0]"}},
      {"", u"form.order.deep", 0x6D, {"xfa[0].form[0].order[0].#subform[3].#subform[0].deep[0]"}},
      {"",
       u"form.order.*",
       0x6D,
       {"xfa[0].form[0].order[0].customer[0]", "xfa[0].form[0].order[0]._item[0]",
        "xfa[0].form[0].order[0].item[0]", "xfa[0].form[0].order[0].item[1]",
        "xfa[0].form[0].order[0].item[2]", "xfa[0].form[0].order[0]._[0]",
        "xfa[0].form[0].order[0].#subform[3]", "xfa[0].form[0].order[0].box[0]",
        "xfa[0].form[0].order[0]._a.b[0]", "xfa[0].form[0].order[0].a.b[0]",
        "xfa[0].form[0].order[0]._a[0]", "xfa[0].form[0].order[0].a[0]"}},
      {"", u"$form.order.this", 0x6D, {"xfa[0].form[0].order[0]"}},
      {"", u"$form.order.customer.parent", 0x6D, {"xfa[0].form[0].order[0]"}},
      {"", u"$form.order.#subform[3].qty.parent", 0x6D, {"xfa[0].form[0].order[0]"}},
      {"", u" $form . order ", 0x6D, {"xfa[0].form[0].order[0]"}},
      {"", u"$form.order.", 0x6D, {"xfa[0].form[0].order[0]"}},
      {"",
       u"xfa.datasets.data.order.item[*].price",
       0x6D,
       {"xfa[0].datasets[0].data[0].order[0].item[0].price[0]",
        "xfa[0].datasets[0].data[0].order[0].item[1].price[0]",
        "xfa[0].datasets[0].data[0].order[0].item[2].price[0]"}},
      {"", u"!item", 0x6D, {}},
      {"", u"$form.order.util", 0x6D, {"xfa[0].form[0].order[0].#variables[0].util[0]"}},
      {"", u"$form.order.page1", 0x6D, {"xfa[0].form[0].order[0].#pageSet[0].page1[0]"}},
      {"xfa[0].form[0].order[0].customer[0]",
       u"this",
       0x6D,
       {"xfa[0].form[0].order[0].customer[0]"}},
      {"xfa[0].form[0].order[0].customer[0]", u"thisx", 0x6D, {}},
      {"xfa[0].form[0].order[0].customer[0]", u"parent", 0x6D, {"xfa[0].form[0].order[0]"}},
      {"xfa[0].form[0].order[0].#subform[3].qty[0]",
       u"customer",
       0x6D,
       {"xfa[0].form[0].order[0].customer[0]"}},
      {"xfa[0].form[0].order[0].#subform[3].qty[0]",
       u"total",
       0x6D,
       {"xfa[0].form[0].order[0].box[0].total[0]"}},
      {"xfa[0].form[0].order[0].#subform[3].qty[0]",
       u"item.price",
       0x6D,
       {"xfa[0].form[0].order[0].item[0].price[0]"}},
      {"xfa[0].form[0].order[0].#subform[3].qty[0]",
       u"deep",
       0x6D,
       {"xfa[0].form[0].order[0].#subform[3].#subform[0].deep[0]"}},
      {"xfa[0].form[0].order[0]",
       u"item.price",
       0x6D,
       {"xfa[0].form[0].order[0].item[0].price[0]"}},
      {"xfa[0].form[0].order[0]", u"item", 0x65, {"xfa[0].form[0].order[0].item[0]"}},
      {"xfa[0].form[0].order[0]",
       u"item",
       0x165,
       {"xfa[0].form[0].order[0].item[0]", "xfa[0].form[0].order[0].item[1]",
        "xfa[0].form[0].order[0].item[2]"}},
      {"xfa[0].form[0].order[0]",
       u"customer.ui",
       0x6D,
       {"xfa[0].form[0].order[0].customer[0].#ui[0]"}},
      {"xfa[0].form[0].order[0]",
       u"customer.ui.textEdit",
       0x6D,
       {"xfa[0].form[0].order[0].customer[0].#ui[0].#textEdit[0]"}},
      {"xfa[0].form[0].order[0]", u"customer.ui.numericEdit", 0x6D, {}},
      {"xfa[0].form[0].order[0].customer[0]", u"qty", 0x0D, {}},
      {"xfa[0].form[0].order[0].customer[0]",
       u"qty",
       0x60,
       {"xfa[0].form[0].order[0].#subform[3].qty[0]"}},
      {"xfa[0].form[0].order[0].customer[0]",
       u"customer",
       0x60,
       {"xfa[0].form[0].order[0].customer[0]"}},
      {"xfa[0].form[0].order[0].customer[0]",
       u"customer",
       0x200,
       {"xfa[0].form[0].order[0].customer[0]"}},
      {"xfa[0].form[0].order[0].customer[0]",
       u"field",
       0x202,
       {"xfa[0].form[0].order[0].customer[0]"}},
      {"xfa[0].form[0].order[0].customer[0]",
       u"h",
       0x0D,
       {"xfa[0].form[0].order[0].customer[0].#h[0]"}},
      {"xfa[0].form[0].order[0].customer[0]",
       u"h",
       0x1D,
       {"xfa[0].form[0].order[0].customer[0].#h[0]"}},
      {"", u"order", 0xFFFFFF7D, {}},
      {"", u"order.item", 0xFFFFFF7D, {}},
      {"", u"order.item", 0xFFFFFE7D, {}},
      {"", u"order.total", 0xFFFFFF7D, {}},
      {"", u"order.qty.parent", 0xFFFFFF7D, {}},
      {"xfa[0].form[0].order[0].item[1].price[0]",
       u"price",
       0xFFFFFE7D,
       {"xfa[0].form[0].order[0].item[1].price[0]"}},
      {"xfa[0].form[0].order[0].item[1]",
       u"price",
       0xFFFFFE7D,
       {"xfa[0].form[0].order[0].item[1].price[0]"}},
      {"",
       u"$form.order.#subform[3].#subform.deep",
       0xFFFFFF7D,
       {"xfa[0].form[0].order[0].#subform[3].#subform[0].deep[0]"}},
      {"",
       u"$form.order.#subform[3].#subform.deep",
       0x6D,
       {"xfa[0].form[0].order[0].#subform[3].#subform[0].deep[0]"}},
      {"", u"$form.order.item.price", 0xFFFFFE7D, {"xfa[0].form[0].order[0].item[0].price[0]"}},
      {"xfa[0].datasets[0].data[0].order[0]",
       u"item[*].price",
       0x6D,
       {"xfa[0].datasets[0].data[0].order[0].item[0].price[0]",
        "xfa[0].datasets[0].data[0].order[0].item[1].price[0]",
        "xfa[0].datasets[0].data[0].order[0].item[2].price[0]"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.from) + " | " +
                 xfa_script_test::Narrow(CKL_WideString(CKL_WideStringView(row.expression))));
    XFA_ReleaseScriptNodeArray(*context->GetUpSearchStack());
    EXPECT_EQ(Resolve(row.from, row.expression, row.flags), row.expected);
  }
}

TEST_F(SomResolverTest, NextStepCutsTrimsAndRejectsOpenBrackets) {
  std::u16string step;
  EXPECT_EQ(XFA_NextSOMStep(u" a[1].b ", 0, step), 6);
  EXPECT_EQ(step, u"a[1]");
  EXPECT_EQ(XFA_NextSOMStep(u" a[1].b ", 6, step), 8);
  EXPECT_EQ(step, u"b");
  EXPECT_EQ(XFA_NextSOMStep(u" a[1].b ", 8, step), 0);
  EXPECT_EQ(XFA_NextSOMStep(u"a[x.y](\"p.q\").c", 0, step), 14);
  EXPECT_EQ(step, u"a[x.y](\"p.q\")");
  EXPECT_EQ(XFA_NextSOMStep(u"a\\.b.c", 0, step), 5);
  EXPECT_EQ(step, u"a.b");
  EXPECT_EQ(XFA_NextSOMStep(u"..", 0, step), 1);
  EXPECT_EQ(step, u"");
  for (std::u16string_view bad : {u"a[1", u"a(b", u"a\"b", u"a[(]"}) {
    EXPECT_EQ(XFA_NextSOMStep(bad, 0, step), -1);
  }
}

TEST_F(SomResolverTest, UpSearchTopGivesTheDefaultIndex) {
  const std::string order = "xfa[0].form[0].order[0]";
  const CXFA_ScriptNodeRef start = Node(order);
  const CXFA_ScriptNodeRef second = Node(order + ".item[1]");
  struct Case {
    int32_t mode;
    int32_t second_pass;
    std::u16string_view expression;
    std::string expected;
  };
  const Case cases[] = {
      {XFA_RESOLVEMODE_FormCalc, 0, u"item", ".item[1]"},
      {XFA_RESOLVEMODE_FormCalc, 0, u"item[+1]", ".item[2]"},
      {XFA_RESOLVEMODE_FormCalc, 0, u"item[-1]", ".item[0]"},
      {XFA_RESOLVEMODE_FormCalc, 0, u"item[0]", ".item[0]"},
      // JavaScript keeps the first namesake until the second pass.
      {XFA_RESOLVEMODE_JavaScript, 0, u"item", ".item[0]"},
      {XFA_RESOLVEMODE_JavaScript, 1, u"item", ".item[1]"},
  };
  for (const Case& c : cases) {
    XFA_ReleaseScriptNodeArray(*context->GetUpSearchStack());
    context->SetResolutionMode(c.mode);
    context->SetSecondPass(c.second_pass);
    PushUpSearch(second);
    EXPECT_EQ(ResolveFrom(start, c.expression, 0x6D),
              (std::vector<std::string>{order + c.expected}));
    // The step popped the entry and cleared the second-pass flag.
    EXPECT_TRUE(context->GetUpSearchStack()->empty());
    EXPECT_EQ(context->IsSecondPass(), 0);
  }
}

TEST_F(SomResolverTest, UpSearchEntriesStayUntilACallerEmptiesThem) {
  const std::string deep = "xfa[0].form[0].order[0].#subform[3].#subform[0].deep[0]";
  EXPECT_EQ(Resolve(deep, u"customer", 0x6D),
            (std::vector<std::string>{"xfa[0].form[0].order[0].customer[0]"}));
  // Two upward searches pushed the two unnamed subforms; the step popped
  // one.
  std::vector<CXFA_ScriptNode*>* stack = context->GetUpSearchStack();
  ASSERT_EQ(stack->size(), 1u);
  EXPECT_EQ(PathOf(stack->back()), "xfa[0].form[0].order[0].#subform[3].#subform[0]");
}

TEST_F(SomResolverTest, ReadingAPropertyCreatesItOnce) {
  const std::string customer = "xfa[0].form[0].order[0].customer[0]";
  CXFA_Node* field = Node(customer).GetXFANode();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->CountChildren(u"font"), 0);
  const std::vector<std::string> font{customer + ".#font[0]"};
  EXPECT_EQ(Resolve("", u"$form.order.customer.font", 0x6D), font);
  EXPECT_EQ(Resolve("", u"$form.order.customer.font", 0x6D), font);
  EXPECT_EQ(field->CountChildren(u"font"), 1);
}

TEST_F(SomResolverTest, ResolveSingleGivesTheFirstAndLeavesOutOnFailure) {
  const std::vector<CXFA_ScriptNode*> none;
  CXFA_ScriptNodeRef out;
  EXPECT_EQ(context->ResolveSingle(none, u"$form.order.item[*]", out, 0x6D), 1);
  EXPECT_EQ(xfa_script_test::Som(out), "xfa[0].form[0].order[0].item[0]");
  EXPECT_EQ(context->ResolveSingle(none, u"$form.order.nothing", out, 0x6D), 0);
  EXPECT_EQ(context->ResolveSingle(none, u"a[1", out, 0x6D), -1);
  EXPECT_EQ(xfa_script_test::Som(out), "xfa[0].form[0].order[0].item[0]");
  EXPECT_EQ(context->ResolveSingle(none, u"parent", out, 0x6D), 1);
  EXPECT_TRUE(out.IsNull());
}

// Appends a chain of count unnamed subforms below parent; the innermost.
CXFA_Node* AppendChain(CXFA_Node* parent, int count) {
  const KL_UINT32 subform = XFA_GetElementByName(u"subform")->element;
  for (int i = 0; i < count; ++i) {
    auto* child = new CXFA_Node(parent->GetDocument(), XFA_PACKET_Form, subform);
    EXPECT_GE(parent->InsertChild(-1, child), -1);
    parent = child;
  }
  return parent;
}

CXFA_Node* AppendField(CXFA_Node* parent, const char16_t* name) {
  auto* field = new CXFA_Node(parent->GetDocument(), XFA_PACKET_Form,
                              XFA_GetElementByName(u"field")->element);
  field->SetAttribute(u"name", name, false);
  parent->InsertChild(-1, field);
  return field;
}

TEST_F(SomResolverTest, NameSearchStopsAboveLevel32) {
  CXFA_Node* order = Node("xfa[0].form[0].order[0]").GetXFANode();
  ASSERT_NE(order, nullptr);
  AppendField(AppendChain(order, 30), u"shallow");
  AppendField(AppendChain(order, 33), u"buried");
  EXPECT_EQ(Resolve("", u"$form.order.shallow", 0x6D).size(), 1u);
  EXPECT_TRUE(Resolve("", u"$form.order.buried", 0x6D).empty());
}

TEST_F(SomResolverTest, ClassStepOverAVeryDeepChainDoesNotOverflow) {
  CXFA_Node* order = Node("xfa[0].form[0].order[0]").GetXFANode();
  ASSERT_NE(order, nullptr);
  AppendField(AppendChain(order, 100000), u"bottom");
  const std::vector<std::string> found = Resolve("", u"$form.order.#field[*]", 0x6D);
  EXPECT_EQ(found.size(), 4u);
  EXPECT_TRUE(Resolve("", u"$form.order.#subform[*]", 0x6D).size() > 1000u);
}

// Each class step keeps one node: the walk below it stops at that node
// instead of listing the whole chain under every step (1,000 steps down a
// 1,000-deep chain listed about 500,000 nodes).
TEST_F(SomResolverTest, ChainedClassStepsWalkOnlyToTheNodeTheyKeep) {
  CXFA_Node* order = Node("xfa[0].form[0].order[0]").GetXFANode();
  ASSERT_NE(order, nullptr);
  CXFA_Node* top = AppendChain(order, 1);
  top->SetAttribute(u"name", u"top", false);
  AppendField(AppendChain(top, 1000), u"bottom");
  std::u16string expression = u"$form.order.top";
  for (int i = 0; i < 1000; ++i) expression += u".#subform";
  const std::vector<std::string> found = Resolve("", expression + u".#field", 0x6D);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NE(found[0].find("#subform[0].#subform[0].bottom[0]"), std::string::npos) << found[0];
  // An index still counts the matches in document order, and a step past
  // the chain's end finds nothing.
  EXPECT_EQ(Resolve("", u"$form.order.#subform[3]", 0x6D),
            std::vector<std::string>{"xfa[0].form[0].order[0].#subform[3]"});
  EXPECT_TRUE(Resolve("", expression + u".#subform.#subform", 0x6D).empty());
}

// Class steps over nested unnamed subforms reach the same nodes from each
// start: each is kept once, so the next step runs once from it (three
// "[*]" steps down a chain of 3,000 took minutes).
TEST_F(SomResolverTest, StepsFromNestedStartsKeepEachNodeOnce) {
  CXFA_Node* order = Node("xfa[0].form[0].order[0]").GetXFANode();
  ASSERT_NE(order, nullptr);
  CXFA_Node* top = AppendChain(order, 1);
  top->SetAttribute(u"name", u"top", false);
  AppendChain(top, 10);
  const std::vector<std::string> one = Resolve("", u"$form.order.top.#subform[*]", 0x6D);
  ASSERT_EQ(one.size(), 10u);
  // From the chain's 10 nodes the next step reaches the 9 below the first.
  const std::vector<std::string> two =
      Resolve("", u"$form.order.top.#subform[*].#subform[*]", 0x6D);
  EXPECT_EQ(two, std::vector<std::string>(one.begin() + 1, one.end()));
  // A second chain beside the first: each step leaves the top of each.
  AppendChain(top, 300);
  const std::vector<std::string> three =
      Resolve("", u"$form.order.top.#subform[*].#subform[*].#subform[*]", 0x6D);
  EXPECT_EQ(three.size(), 8u + 298u);
  EXPECT_EQ(std::set<std::string>(three.begin(), three.end()).size(), three.size());
}

struct ManyStartsRow {
  std::vector<const char*> from;
  std::u16string_view expression;
  uint32_t flags;
  std::vector<std::string> expected;
};

// Steps from many start nodes at once, over unnamed subforms nested in
// named ones and in each other, with the same names at several levels.
// The nodes the test builds answer by label (chain nodes by "c" and their
// depth, runs of them as "cA-cB"), others by SOM path.
class SomManyStartsTest : public SomResolverTest {
 protected:
  CXFA_Node* Add(CXFA_Node* parent, const char16_t* element, const char16_t* name,
                 const std::string& label) {
    auto* node = new CXFA_Node(parent->GetDocument(), XFA_PACKET_Form,
                               XFA_GetElementByName(element)->element);
    if (name) node->SetAttribute(u"name", name, false);
    EXPECT_GE(parent->InsertChild(-1, node), -1);
    labels[node] = label;
    return node;
  }

  // A chain of count unnamed subforms below parent, labelled c1..c<count>
  // from first; the innermost.
  CXFA_Node* Chain(CXFA_Node* parent, int count, int first = 1) {
    for (int i = 0; i < count; ++i)
      parent = Add(parent, u"subform", nullptr, "c" + std::to_string(first + i));
    return parent;
  }

  std::string Label(CXFA_ScriptNode* node) {
    if (!node) return "null";
    node->Retain();
    const CXFA_ScriptNodeRef ref(node);
    const auto known = labels.find(ref.GetXFANode());
    return known != labels.end() ? known->second : xfa_script_test::Som(ref);
  }

  // Labels of what expression finds from the labelled start nodes (all
  // from the root when there are none), runs of chain nodes joined.
  std::vector<std::string> Find(const std::vector<CXFA_Node*>& from, std::u16string_view expression,
                                uint32_t flags) {
    std::vector<CXFA_ScriptNodeRef> starts;
    for (CXFA_Node* node : from) {
      CXFA_ScriptNodeRef ref;
      ref.Attach(new CXFA_ElementScriptNode(node));
      starts.push_back(ref);
    }
    std::vector<CXFA_ScriptNode*> raw;
    for (const CXFA_ScriptNodeRef& ref : starts) raw.push_back(ref.Get());
    std::vector<CXFA_ScriptNode*> found;
    const int32_t count = context->ResolveObjects(raw, expression, found, flags);
    std::vector<std::string> out;
    for (CXFA_ScriptNode* node : found) out.push_back(Label(node));
    XFA_ReleaseScriptNodeArray(found);
    if (count < 0) return kMalformed;
    EXPECT_EQ(count, static_cast<int32_t>(out.size()));
    return JoinRuns(out);
  }

  static std::vector<std::string> JoinRuns(const std::vector<std::string>& labels) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < labels.size()) {
      int first = ChainDepth(labels[i]);
      size_t j = i + 1;
      if (first > 0) {
        while (j < labels.size() && ChainDepth(labels[j]) == first + static_cast<int>(j - i)) ++j;
      }
      out.push_back(j - i > 1 ? labels[i] + "-" + labels[j - 1] : labels[i]);
      i = j;
    }
    return out;
  }
  static int ChainDepth(const std::string& label) {
    if (label.size() < 2 || label[0] != 'c') return 0;
    for (size_t i = 1; i < label.size(); ++i)
      if (label[i] < '0' || label[i] > '9') return 0;
    return std::atoi(label.c_str() + 1);
  }

  template <size_t N>
  void Check(const ManyStartsRow (&rows)[N], const std::map<std::string, CXFA_Node*>& by_label) {
    for (const ManyStartsRow& row : rows) {
      std::vector<CXFA_Node*> from;
      std::string trace;
      for (const char* label : row.from) {
        from.push_back(by_label.at(label));
        trace += std::string(label) + " ";
      }
      trace += "| " + xfa_script_test::Narrow(CKL_WideString(CKL_WideStringView(row.expression)));
      SCOPED_TRACE(trace);
      XFA_ReleaseScriptNodeArray(*context->GetUpSearchStack());
      EXPECT_EQ(Find(from, row.expression, row.flags), row.expected);
    }
  }

  CXFA_Node* Order() { return Node("xfa[0].form[0].order[0]").GetXFANode(); }

  std::map<CXFA_Node*, std::string> labels;
};

TEST_F(SomManyStartsTest, NestedUnnamedAndNamedSubforms) {
  CXFA_Node* order = Order();
  ASSERT_NE(order, nullptr);
  CXFA_Node* mix = Add(order, u"subform", u"mix", "mix");
  CXFA_Node* u1 = Add(mix, u"subform", nullptr, "U1");
  Add(u1, u"field", u"f", "U1.f");
  CXFA_Node* n1 = Add(u1, u"subform", u"n1", "n1");
  Add(n1, u"field", u"f", "n1.f");
  CXFA_Node* u2 = Add(n1, u"subform", nullptr, "U2");
  Add(u2, u"field", u"f", "U2.f");
  Add(u2, u"field", u"g", "U2.g");
  CXFA_Node* u3 = Add(u1, u"subform", nullptr, "U3");
  Add(u3, u"field", u"f", "U3.f");
  CXFA_Node* area = Add(u3, u"area", u"ar", "ar");
  Add(area, u"field", u"f", "ar.f");
  CXFA_Node* u4 = Add(area, u"subform", nullptr, "U4");
  Add(u4, u"field", u"g", "U4.g");
  CXFA_Node* u5 = Add(u4, u"subform", nullptr, "U5");
  Add(u5, u"subform", u"f", "U5.fs");
  Add(u1, u"field", u"g", "U1.g");
  CXFA_Node* fs = Add(mix, u"subform", u"f", "fs");
  Add(fs, u"field", u"f", "fs.f");
  Add(mix, u"field", u"f", "mix.f");
  const std::map<std::string, CXFA_Node*> by_label{{"mix", mix}, {"U1", u1}, {"n1", n1},
                                                   {"U2", u2},   {"U3", u3}, {"ar", area},
                                                   {"U4", u4},   {"U5", u5}, {"fs", fs}};
  const ManyStartsRow rows[] = {
      {{}, u"$form.order.mix.#subform[*]", 0x6D, {"U1", "n1", "U3", "U4", "U5", "U5.fs", "fs"}},
      {{},
       u"$form.order.mix.#subform[*].#subform[*]",
       0x6D,
       {"n1", "U3", "U4", "U5", "U5.fs", "U2"}},
      {{},
       u"$form.order.mix.#subform[*].#subform[*].#subform[*]",
       0x6D,
       {"U2", "U4", "U5", "U5.fs"}},
      {{},
       u"$form.order.mix.#subform[*].#field[*]",
       0x6D,
       {"U1.f", "U3.f", "ar.f", "U4.g", "U1.g", "n1.f", "U2.f", "U2.g", "fs.f"}},
      {{}, u"$form.order.mix.#subform[*].#field", 0x6D, {"U1.f", "n1.f", "U3.f", "U4.g", "fs.f"}},
      {{}, u"$form.order.mix.#subform[*].#field[1]", 0x6D, {"U3.f", "U2.f", "ar.f"}},
      {{}, u"$form.order.mix.#subform[*].#field[+1]", 0x6D, {"U3.f", "U2.f", "ar.f"}},
      {{},
       u"$form.order.mix.#subform[*].#field(0)",
       0x6D,
       {"U1.f", "U3.f", "ar.f", "U4.g", "U1.g", "n1.f", "U2.f", "U2.g", "fs.f"}},
      {{}, u"$form.order.mix.#subform[*].#field[*].parent", 0x6D, {"mix", "ar", "n1", "fs"}},
      {{}, u"$form.order.mix.#subform[*].parent", 0x6D, {"mix", "ar"}},
      {{},
       u"$form.order.mix.#subform[*].f[*]",
       0x6D,
       {"U1.f", "U3.f", "ar.f", "U5.fs", "n1.f", "U2.f", "fs.f"}},
      {{}, u"$form.order.mix.#subform[*].f", 0x6D, {"U1.f", "n1.f", "U3.f", "U5.fs", "fs.f"}},
      {{}, u"$form.order.mix.#subform[*].f[1]", 0x6D, {"U3.f", "U2.f", "ar.f"}},
      {{}, u"$form.order.mix.#subform[*].g[*]", 0x6D, {"U4.g", "U1.g", "U2.g"}},
      {{}, u"$form.order.mix.#subform[*].g", 0x6D, {"U4.g", "U2.g"}},
      {{}, u"$form.order.mix.f[*]", 0x6D, {"U1.f", "U3.f", "ar.f", "U5.fs", "fs", "mix.f"}},
      {{}, u"$form.order.mix.f", 0x6D, {"U1.f"}},
      {{}, u"$form.order.mix.g", 0x6D, {"U4.g"}},
      {{}, u"$form.order.mix.#field[*]", 0x6D, {"U1.f", "U3.f", "ar.f", "U4.g", "U1.g", "mix.f"}},
      {{}, u"$form.order.mix.#field[*].parent", 0x6D, {"mix", "ar"}},
      {{},
       u"$form.order.mix.#subform[*].*",
       0x6D,
       {"U1.f", "n1", "U3", "U1.g", "n1.f", "U2", "U3.f", "ar", "U4.g", "U5", "U5.fs", "fs.f"}},
      {{}, u"$form.order.mix.#subform[*].#area[*]", 0x6D, {"ar"}},
      {{}, u"$form.order.mix.#area[*].#subform[*]", 0x6D, {"U4", "U5", "U5.fs"}},
      {{},
       u"$form.order.mix.#subform[*].#subform[*].f[*]",
       0x6D,
       {"n1.f", "U2.f", "U3.f", "ar.f", "U5.fs"}},
      {{},
       u"$form.order.mix.#subform[*].#subform[*].#field[*]",
       0x6D,
       {"n1.f", "U2.f", "U2.g", "U3.f", "ar.f", "U4.g"}},
      {{}, u"$form.order.mix.#subform[*].[0]", 0x6D, {"U3", "U2", "U4", "U5", "U1"}},
      {{}, u"$form.order.mix.#subform[*].(1)", 0x6D, {"U3", "U2", "U4", "U5", "U1"}},
      {{}, u"$form.order.mix.#subform[*].f.[0]", 0x6D, {"U3", "U2", "U4"}},
      {{}, u"$form.order.mix.#subform[*].f.(0)", 0x6D, {"U3", "U2", "U4"}},
      {{},
       u"$form.order.mix.#subform[*].this",
       0x6D,
       {"U1", "n1", "U3", "U4", "U5", "U5.fs", "fs"}},
      {{}, u"$form.order.mix.#subform[*].$", 0x6D, {"U1", "n1", "U3", "U4", "U5", "U5.fs", "fs"}},
      {{}, u"$form.order.mix.#subform[*].#subform", 0x6D, {"n1", "U2", "U4", "U5", "U5.fs"}},
      {{}, u"$form.order.mix.#subform[*].#subform[2]", 0x6D, {"U4", "U5.fs"}},
      {{},
       u"$form.order.mix.#subform[*].#name[*]",
       0x6D,
       {"xfa[0].form[0].order[0].mix[0].#subform[0].#name[0]",
        "xfa[0].form[0].order[0].mix[0].#subform[0].n1[0].#name[0]",
        "xfa[0].form[0].order[0].mix[0].#subform[0].#subform[1].#name[0]",
        "xfa[0].form[0].order[0].mix[0].#subform[0].#subform[1].ar[0].#subform[0].#name[0]",
        "xfa[0].form[0].order[0].mix[0].#subform[0].#subform[1].ar[0].#subform[0].#subform[0].#"
        "name[0]",
        "xfa[0].form[0].order[0].mix[0].#subform[0].#subform[1].ar[0].#subform[0].#subform[0].f[1]."
        "#name[0]",
        "xfa[0].form[0].order[0].mix[0].f[4].#name[0]"}},
      {{},
       u"$form.order.mix.#subform[*].#locale[*]",
       0x6D,
       {"xfa[0].form[0].order[0].mix[0].#subform[0].#locale[0]",
        "xfa[0].form[0].order[0].mix[0].#subform[0].n1[0].#locale[0]",
        "xfa[0].form[0].order[0].mix[0].#subform[0].#subform[1].#locale[0]",
        "xfa[0].form[0].order[0].mix[0].#subform[0].#subform[1].ar[0].#subform[0].#locale[0]",
        "xfa[0].form[0].order[0].mix[0].#subform[0].#subform[1].ar[0].#subform[0].#subform[0].#"
        "locale[0]",
        "xfa[0].form[0].order[0].mix[0].#subform[0].#subform[1].ar[0].#subform[0].#subform[0].f[1]."
        "#locale[0]",
        "xfa[0].form[0].order[0].mix[0].f[4].#locale[0]"}},
      {{}, u"$form.order.mix.#subform[*].#subform[*].parent", 0x6D, {"mix", "ar", "n1"}},
      {{}, u"$form.order.mix.n1..f", 0x6D, {"U2.f"}},
      {{}, u"$form.order.mix.#subform[*]..g", 0x6D, {"U4.g", "U2.g"}},
      {{}, u"$form.order.mix.U5..f", 0x6D, {}},
      {{},
       u"$form.order.mix.#subform.#subform.#field",
       0x16D,
       {"n1.f", "U2.f", "U2.g", "U3.f", "ar.f", "U4.g"}},
      {{}, u"$form.order.mix.#subform[*].#subform", 0x16D, {"n1", "U3", "U4", "U5", "U5.fs", "U2"}},
      {{},
       u"$form.order.mix.#subform[*].#field[*]",
       0x46D,
       {"U1.f", "U3.f", "ar.f", "U4.g", "U1.g", "mix.f", "n1.f", "U2.f", "U2.g", "fs.f"}},
      {{},
       u"$form.order.mix.#subform[*].#subform[*]",
       0x46D,
       {"U1", "n1", "U3", "U4", "U5", "U5.fs", "fs"}},
      {{},
       u"$form.order.mix.#subform[*].f[*]",
       0x1,
       {"U1.f", "U3.f", "ar.f", "U5.fs", "n1.f", "U2.f", "fs.f"}},
      {{},
       u"$form.order.mix.#subform[*].#field[*]",
       0x1,
       {"U1.f", "U3.f", "ar.f", "U4.g", "U1.g", "n1.f", "U2.f", "U2.g", "fs.f"}},
      {{"U2", "U1", "mix"},
       u"#field[*]",
       0x6D,
       {"U2.f", "U2.g", "U1.f", "U3.f", "ar.f", "U4.g", "U1.g", "mix.f"}},
      {{"U4", "U3", "U1"}, u"#subform[*]", 0x6D, {"U5", "U5.fs", "U4", "n1", "U3"}},
      {{"U1", "U1", "n1"},
       u"#field[*]",
       0x6D,
       {"U1.f", "U3.f", "ar.f", "U4.g", "U1.g", "n1.f", "U2.f", "U2.g"}},
      {{"n1", "U1"}, u"f[*]", 0x6D, {"n1.f", "U2.f", "U1.f", "U3.f", "ar.f", "U5.fs"}},
      {{"U3", "mix", "U1"}, u"#field[*].parent", 0x6D, {"mix", "ar"}},
      {{"U5", "U4", "ar", "U3", "U1", "mix"},
       u"#subform[*]",
       0x6D,
       {"U5.fs", "U5", "U4", "n1", "U3", "U1", "fs"}},
      {{"U5", "U4", "ar", "U3", "U1", "mix"},
       u"#field[*]",
       0x6D,
       {"U4.g", "ar.f", "U3.f", "U1.f", "U1.g", "mix.f"}},
      {{"fs", "U2", "mix"},
       u"#field[*]",
       0x6D,
       {"fs.f", "U2.f", "U2.g", "U1.f", "U3.f", "ar.f", "U4.g", "U1.g", "mix.f"}},
      {{"U1", "n1", "U2"}, u"#field", 0x6D, {"U1.f", "n1.f", "U2.f"}},
      {{"U2", "n1"}, u"#subform[*].#field[*]", 0x6D, {"U2.f", "U2.g"}},
      {{"ar", "U3"}, u"#field[*]", 0x6D, {"ar.f", "U4.g", "U3.f"}},
      {{"U4", "mix"}, u"f", 0x6D, {"U5.fs", "U1.f"}},
      {{"U3", "U1"}, u"#subform[*].f[*]", 0x6D, {"U5.fs", "n1.f", "U2.f", "U3.f", "ar.f"}},
  };
  Check(rows, by_label);
}

// The same over a chain deeper than the class walk's depth limit, where
// each start reaches further down than the one it lies in: the nested
// starts' reaches overlap, and each adds the levels the others miss.
TEST_F(SomManyStartsTest, ChainDeeperThanTheWalkLimit) {
  CXFA_Node* order = Order();
  ASSERT_NE(order, nullptr);
  CXFA_Node* top = Add(order, u"subform", u"top", "top");
  std::map<std::string, CXFA_Node*> by_label{{"top", top}};
  CXFA_Node* at = top;
  for (int depth = 1; depth <= 2600; ++depth) {
    at = Chain(at, 1, depth);
    by_label["c" + std::to_string(depth)] = at;
    if (depth % 500 == 0) Add(at, u"field", u"f", "f" + std::to_string(depth));
    if (depth == 1200) {
      CXFA_Node* named = Add(at, u"subform", u"n", "n1200");
      by_label["n1200"] = named;
      CXFA_Node* inner = named;
      for (int i = 1; i <= 5; ++i) inner = Add(inner, u"subform", nullptr, "m" + std::to_string(i));
      Add(inner, u"field", u"f", "mf");
    }
  }
  const ManyStartsRow rows[] = {
      {{}, u"$form.order.top.#subform[*]", 0x6D, {"c1-c1001"}},
      {{}, u"$form.order.top.#subform[*].#subform[*]", 0x6D, {"c2-c1200", "n1200", "c1201-c2002"}},
      {{},
       u"$form.order.top.#subform[*].#subform[*].#subform[*]",
       0x6D,
       {"c3-c1200", "n1200", "c1201-c2201", "m1", "m2", "m3", "m4", "m5", "c2202-c2600"}},
      {{}, u"$form.order.top.#subform[*].#field[*]", 0x6D, {"f500", "f1000", "f1500", "f2000"}},
      {{},
       u"$form.order.top.#subform[*].#subform[*].#field[*]",
       0x6D,
       {"f500", "f1000", "f1500", "f2000", "mf", "f2500"}},
      {{}, u"$form.order.top.#subform[*].f[*]", 0x6D, {"f500", "f1000"}},
      {{}, u"$form.order.top.#subform[*].#field", 0x6D, {"f500", "f1000", "f1500"}},
      {{}, u"$form.order.top.#subform[*].#subform", 0x6D, {"c2-c1002"}},
      {{},
       u"$form.order.top.#subform[*].#subform[*].#field",
       0x6D,
       {"f500", "f1000", "f1500", "mf", "f2000", "f2500"}},
      {{},
       u"$form.order.top.#subform[*].#subform[*].#subform[1]",
       0x6D,
       {"c4-c1200", "n1200", "c1201", "m2", "c1203-c2004"}},
      {{}, u"$form.order.top.#subform[*].n.#subform[*]", 0x6D, {}},
      {{},
       u"$form.order.top.#subform[*].#subform[*].f",
       0x6D,
       {"f500", "f1000", "mf", "f1500", "f2000"}},
      {{},
       u"$form.order.top.#subform.#subform.#field",
       0x16D,
       {"f500", "f1000", "f1500", "f2000", "mf", "f2500"}},
      {{"c1500", "c10", "c1200"}, u"#field[*]", 0x6D, {"f1500", "f2000", "f2500", "f500", "f1000"}},
      {{"c1500", "c10"}, u"#subform[*]", 0x6D, {"c1501-c2501", "c11-c1011"}},
      {{"c2000", "c1001", "c1"},
       u"#subform[*]",
       0x6D,
       {"c2001-c2600", "c1002-c1200", "n1200", "c1201-c2000", "c2-c1001"}},
      {{"c1", "c1001"}, u"#field[*]", 0x6D, {"f500", "f1000", "f1500", "f2000"}},
      {{"c1", "c2", "c3"}, u"#subform[*]", 0x6D, {"c2-c1004"}},
      {{"c3", "c2", "c1"}, u"#subform[*]", 0x6D, {"c4-c1004", "c3", "c2"}},
      {{"c1200", "n1200", "c1199"},
       u"#subform[*]",
       0x6D,
       {"n1200", "c1201-c2201", "m1", "m2", "m3", "m4", "m5", "c1200"}},
      {{"c1200", "n1200", "c1199"}, u"#field[*]", 0x6D, {"f1500", "f2000", "mf"}},
      {{"c999", "c1", "c1998"}, u"#field[*]", 0x6D, {"f1000", "f1500", "f500", "f2000", "f2500"}},
      {{"top", "c1"}, u"#subform[*].#field[*]", 0x6D, {"f500", "f1000", "f1500", "f2000"}},
  };
  Check(rows, by_label);
}

// Names the DOM does not hold as plain text: free-XML elements keep their
// attributes under a hash of the attribute's name, and the locale elements
// type "name" as a word of an enumeration.
class SomNamesTest : public SomResolverTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(form.Open(xfa_script_test::Fixture("names.xdp")));
    context->SetModelProvider(form.provider());
  }
};

TEST_F(SomNamesTest, FreeXMLAndEnumeratedNamesAreFound) {
  const std::string form1 = "xfa[0].template[0].form1[0]";
  const Row rows[] = {
      {"", u"$template.form1.pk", 0x6D, {form1 + ".pk[0]"}},
      {"", u"$template.form1.fx.deep", 0x6D, {form1 + ".fx[0].deep[0]"}},
      {"", u"$template.form1.#extra", 0x6D, {form1 + ".fx[0]"}},
      {"", u"$template.form1.#inner", 0x6D, {}},
      {"", u"$template.form1.*", 0x6D, {form1 + ".f[0]", form1 + ".pk[0]", form1 + ".fx[0]"}},
      {"xfa[0].template[0].form1[0].fx[0]", u"deep", 0x6D, {form1 + ".fx[0].deep[0]"}},
      {"xfa[0].template[0].form1[0].fx[0].deep[0]", u"pk", 0x6D, {form1 + ".pk[0]"}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Resolve(row.from, row.expression, row.flags), row.expected)
        << "from " << row.from << ": "
        << xfa_script_test::Narrow(CKL_WideString(CKL_WideStringView(row.expression)));
  }
  CXFA_ScriptNodeRef locales;
  form.provider()->GetLocaleSetRoot(locales);
  ASSERT_FALSE(locales.IsNull());
  const std::vector<std::string> med = ResolveFrom(locales, u"en_US.datePatterns.med", 0x6D);
  ASSERT_EQ(med.size(), 1u);
  EXPECT_NE(med[0].find("med[0]"), std::string::npos) << med[0];
  EXPECT_EQ(ResolveFrom(locales, u"en_US.datePatterns.#datePattern[*]", 0x6D).size(), 2u);
  EXPECT_TRUE(ResolveFrom(locales, u"en_US.datePatterns.long", 0x6D).empty());
}

}  // namespace xfa_somresolver_test
