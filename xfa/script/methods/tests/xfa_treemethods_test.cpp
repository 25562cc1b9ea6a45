// The natives scripts use to ask the layout and edit the tree, called the
// way the bindings call them, under both languages, on a laid-out form:
// layout geometry and pages, resolveNode(s), list and tree-list methods,
// node, model, template and container methods, manifests, data windows
// and placeholders, and the border, fill and font colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "xfa/model/cxfa_docview.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/layout/cxfa_layoutprocessor.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/script/methods/cxfa_nodelist.h"
#include "xfa/script/methods/cxfa_scriptarg.h"
#include "xfa/script/methods/cxfa_somobject.h"
#include "xfa/script/methods/tests/xfa_binding_test_util.h"
#include "xfa/script/methods/xfa_somcoloraccessors.h"
#include "xfa/script/methods/xfa_somlayoutnative.h"
#include "xfa/script/methods/xfa_somlistnative.h"
#include "xfa/script/methods/xfa_sommanifestnative.h"
#include "xfa/script/methods/xfa_sommodelnative.h"
#include "xfa/script/methods/xfa_somnatives.h"
#include "xfa/script/methods/xfa_somnodenative.h"
#include "xfa/script/methods/xfa_somtreenative.h"
#include "xfa/script/tests/xfa_script_test_util.h"
#include "xfa/script/xfa_scriptglue.h"

namespace xfa_treemethods_test {

using xfa_binding_test::FakeHandle;
using xfa_binding_test::FakeRuntime;
using xfa_binding_test::FakeValue;
using xfa_binding_test::RunnerPtr;
using xfa_script_test::Narrow;

constexpr const char16_t* kS1 = u"xfa[0].form[0].form1[0].s1[0]";

// A native object of its own over a node (or a list), outside any engine.
struct Native {
  explicit Native(const CXFA_ScriptNodeRef& node) : holder(0) {
    object = new CXFA_SOMObject(&holder);
    holder.SetObject(object);
    object->SetNode(node);
  }
  explicit Native(CXFA_NodeList* list) : Native(CXFA_ScriptNodeRef()) { object->AttachList(list); }
  CXFA_SOMObjectHolder holder;
  CXFA_SOMObject* object;
};

std::set<std::u16string> Classes() {
  std::set<std::u16string> classes = xfa_binding_test::BindingClasses();
  for (const char16_t* name : {u"XFA_SOMFont", u"XFA_SOMDataModel", u"XFA_SOMLayout",
                               u"XFA_SOMPageArea", u"XFA_SOMContentArea", u"XFA_SOMText"})
    classes.insert(name);
  return classes;
}

// What a native call answered.
struct Answer {
  bool ok = false;
  std::string error;
  FakeValue* result = nullptr;  // owned by the test
};

class TreeMethodsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    XFA_FillScriptServices(services_);
    XFA_SetScriptServices(&services_);
    form_ = std::make_unique<xfa_script_test::OpenedForm>(&host_);
    ASSERT_TRUE(form_->Open(xfa_script_test::Fixture("tree_methods.xdp")));
  }
  void TearDown() override {
    values_.clear();
    form_.reset();
    XFA_SetScriptServices(nullptr);
  }

  CXFA_ScriptNodeRef Node(const std::u16string& path) {
    std::unique_ptr<CXFA_ScriptContext, void (*)(CXFA_ScriptContext*)> context(
        new CXFA_DocScriptContext(), [](CXFA_ScriptContext* c) { c->Release(); });
    context->SetModelProvider(form_->provider());
    CXFA_ScriptNodeRef node;
    context->ResolveSingle({}, CKL_WideStringView(path.c_str(), static_cast<int>(path.size())),
                           node, 0x0F);
    return node;
  }
  CXFA_ScriptNodeRef Field(const std::u16string& name) {
    return Node(std::u16string(kS1) + u"." + name);
  }

  // A runner whose context is set up as a run's is; without a provider
  // the run has no document view.
  RunnerPtr Runner(FakeRuntime& runtime, const CXFA_ScriptNodeRef& self, bool with_view = true) {
    RunnerPtr runner(runtime.NewScriptRunner());
    CXFA_ScriptContext* context = runner->GetContext();
    if (with_view) context->SetModelProvider(form_->provider());
    context->SetThisNode(nullptr, self);
    context->SetAccessedNodeList(&accessed_);
    return runner;
  }

  // Takes the node's layout piece away, as for a node the layout has not
  // reached; the piece is given back at the end of the scope.
  struct Unlaid {
    Unlaid(CXFA_DocView* view, CXFA_Node* node)
        : layout(view->GetLayoutProcessor()), node(node), item(layout->GetLayoutItem(node)) {
      layout->SetLayoutItem(node, nullptr);
    }
    ~Unlaid() { layout->SetLayoutItem(node, item); }
    CXFA_LayoutProcessor* layout;
    CXFA_Node* node;
    CXFA_LayoutItem* item;
  };

  FakeValue* Keep(FakeValue* value) {
    values_.emplace_back(value);
    return value;
  }
  FakeValue* Str(const char16_t* text) {
    auto* value = Keep(new FakeValue());
    value->SetString(text);
    return value;
  }
  FakeValue* Num(double number) {
    auto* value = Keep(new FakeValue());
    value->SetNumber(number);
    return value;
  }
  FakeValue* Null() {
    auto* value = Keep(new FakeValue());
    value->SetNull();
    return value;
  }
  // The node's engine object as an argument value.
  FakeValue* Obj(CXFA_ScriptRunner* runner, const CXFA_ScriptNodeRef& node) {
    CXFA_ScriptEngineObject* object = XFA_NewScriptObject(runner, node);
    EXPECT_NE(object, nullptr);
    auto* value = Keep(new FakeValue());
    value->SetObject(object);
    if (object) object->Release();
    return value;
  }

  Answer Call(XFA_SOMNativeMethod method, CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
              std::vector<CXFA_ScriptValue*> argv) {
    CXFA_ScriptRuntime* runtime = runner->GetRuntime();
    CXFA_ScriptArgList args(runtime, static_cast<int>(argv.size()), argv.data());
    Answer answer;
    answer.result = Keep(new FakeValue());
    CXFA_ScriptArg result(runtime, answer.result);
    CKL_WideString error(u"untouched");
    answer.ok = method(self, runner, args, result, error);
    answer.error = answer.ok ? "" : Narrow(error);
    return answer;
  }
  Answer Call(XFA_SOMNativeMethod method, const CXFA_ScriptNodeRef& self, CXFA_ScriptRunner* runner,
              std::vector<CXFA_ScriptValue*> argv) {
    Native native(self);
    return Call(method, *native.object, runner, std::move(argv));
  }

  // The native object behind a result that holds an engine object.
  static CXFA_SOMObject* ObjectOf(const FakeValue* value) {
    if (!value || value->type != XFA_SCRIPTVALUE_EngineObject || !value->object) return nullptr;
    auto* holder = static_cast<CXFA_SOMObjectHolder*>(value->object->priv);
    return holder ? holder->GetObject() : nullptr;
  }
  static CXFA_ScriptNodeRef NodeOf(const FakeValue* value) {
    CXFA_SOMObject* object = ObjectOf(value);
    return object ? object->Node() : CXFA_ScriptNodeRef();
  }
  static std::string NameOf(const CXFA_ScriptNodeRef& node) {
    CKL_WideString name;
    if (!node.IsNull()) node.GetNamedValue(u"name", name);
    return Narrow(name);
  }
  // The names of a result list's nodes, in order.
  std::vector<std::string> ListNames(const FakeValue* value, CXFA_ScriptRunner* runner) {
    std::vector<std::string> names;
    CXFA_SOMObject* object = ObjectOf(value);
    CXFA_NodeList* list = object ? object->GetAttachedList() : nullptr;
    if (!list) return {"(no list)"};
    for (int32_t i = 0; i < list->Count(runner->GetContext()); ++i) {
      CXFA_ScriptNodeRef node;
      list->Item(runner->GetContext(), node, i);
      CKL_WideString class_name;
      node.GetClassName(class_name);
      names.push_back(Narrow(class_name) + ":" + NameOf(node));
    }
    return names;
  }

  xfa_binding_test::TextHost host_;
  XFA_ScriptServices services_{};
  std::unique_ptr<xfa_script_test::OpenedForm> form_;
  FakeRuntime formcalc_{XFA_SCRIPTLANG_FormCalc, Classes()};
  FakeRuntime javascript_{XFA_SCRIPTLANG_JavaScript, Classes()};
  std::vector<CXFA_ScriptNodeRef> accessed_;
  std::vector<std::unique_ptr<FakeValue>> values_;
};

const std::string kCount = "Incorrect number of parameters calling method '";
const std::string kMismatch = "Argument mismatch in property or function argument";

TEST_F(TreeMethodsTest, LayoutGeometryGoesThroughTheThousandScale) {
  RunnerPtr runner = Runner(formcalc_, Node(kS1));
  Native layout{CXFA_ScriptNodeRef()};
  const CXFA_ScriptNodeRef first = Field(u"Field1[0]");
  struct Case {
    XFA_SOMNativeMethod method;
    const char16_t* unit;  // null: no unit argument
    double expected;
  } cases[] = {
      // 10 pt high: 9999.9994 thousandths are cut to 9999.
      {&XFA_SOMLayoutNative::som_h, nullptr, 9.999},
      {&XFA_SOMLayoutNative::som_h, u"pt", 9.999},
      {&XFA_SOMLayoutNative::som_h, u"in", 9.999 / 72},
      {&XFA_SOMLayoutNative::som_h, u"mm", 9.999 * 25.4 / 72},
      {&XFA_SOMLayoutNative::som_w, nullptr, 99.999},
      {&XFA_SOMLayoutNative::som_x, u"point", 0},
      {&XFA_SOMLayoutNative::som_x, nullptr, 0},
      {&XFA_SOMLayoutNative::som_y, nullptr, 0},
      // No fixed relation to points.
      {&XFA_SOMLayoutNative::som_h, u"em", 0},
      {&XFA_SOMLayoutNative::som_h, u"%", 0},
  };
  for (const Case& c : cases) {
    std::vector<CXFA_ScriptValue*> argv{Obj(runner.get(), first)};
    if (c.unit) argv.push_back(Str(c.unit));
    const Answer answer = Call(c.method, *layout.object, runner.get(), argv);
    ASSERT_TRUE(answer.ok) << answer.error;
    EXPECT_NEAR(answer.result->ToNumber(), c.expected, 1e-5)
        << Narrow(CKL_WideString(c.unit ? c.unit : u"(none)"));
  }
  // The second field lies below the first; a page offset is read and has
  // no effect.
  const Answer below = Call(&XFA_SOMLayoutNative::som_y, *layout.object, runner.get(),
                            {Obj(runner.get(), Field(u"Field1[1]")), Str(u"pt"), Num(3)});
  ASSERT_TRUE(below.ok);
  EXPECT_NEAR(below.result->ToNumber(), 9.999, 1e-5);
  // A hidden field is laid out (it takes no room); one without a layout
  // piece answers -1.
  const Answer hidden = Call(&XFA_SOMLayoutNative::som_h, *layout.object, runner.get(),
                             {Obj(runner.get(), Field(u"hidden"))});
  EXPECT_NEAR(hidden.result->ToNumber(), 35.999, 1e-5);
  const Unlaid unlaid_field(form_->view(), Field(u"solo").GetXFANode());
  const Answer no_piece = Call(&XFA_SOMLayoutNative::som_h, *layout.object, runner.get(),
                               {Obj(runner.get(), Field(u"solo"))});
  ASSERT_TRUE(no_piece.ok);
  EXPECT_EQ(no_piece.result->type, XFA_SCRIPTVALUE_Number);
  EXPECT_EQ(no_piece.result->ToNumber(), -1);
  // A node without widget data (the template's) leaves the result unset.
  const Answer unlaid = Call(&XFA_SOMLayoutNative::som_h, *layout.object, runner.get(),
                             {Obj(runner.get(), Node(u"xfa[0].form[0].form1[0]"))});
  EXPECT_TRUE(unlaid.ok);
}

TEST_F(TreeMethodsTest, LayoutPagesAndCounts) {
  RunnerPtr runner = Runner(formcalc_, Node(kS1));
  Native layout{CXFA_ScriptNodeRef()};
  auto field = [&] { return Obj(runner.get(), Field(u"solo")); };
  struct Case {
    XFA_SOMNativeMethod method;
    bool with_node;
    double expected;
    const char* name;
  } cases[] = {
      {&XFA_SOMLayoutNative::som_page, true, 1, "page"},
      {&XFA_SOMLayoutNative::som_absPage, true, 0, "absPage"},
      {&XFA_SOMLayoutNative::som_sheetInBatch, true, 0, "sheetInBatch"},
      {&XFA_SOMLayoutNative::som_absPageInBatch, true, 0, "absPageInBatch"},
      {&XFA_SOMLayoutNative::som_absPageSpan, true, 1, "absPageSpan"},
      {&XFA_SOMLayoutNative::som_pageSpan, true, 1, "pageSpan"},
      {&XFA_SOMLayoutNative::som_absPageCount, false, 1, "absPageCount"},
      {&XFA_SOMLayoutNative::som_pageCount, false, 1, "pageCount"},
      {&XFA_SOMLayoutNative::som_sheetCount, false, 1, "sheetCount"},
      {&XFA_SOMLayoutNative::som_absPageCountInBatch, false, 0, "absPageCountInBatch"},
      {&XFA_SOMLayoutNative::som_sheetCountInBatch, false, 0, "sheetCountInBatch"},
  };
  for (const Case& c : cases) {
    std::vector<CXFA_ScriptValue*> argv;
    if (c.with_node) argv.push_back(field());
    const Answer answer = Call(c.method, *layout.object, runner.get(), argv);
    ASSERT_TRUE(answer.ok) << c.name << ": " << answer.error;
    EXPECT_EQ(answer.result->ToNumber(), c.expected) << c.name;
    // One argument too many.
    argv.push_back(Num(1));
    const Answer extra = Call(c.method, *layout.object, runner.get(), argv);
    EXPECT_FALSE(extra.ok);
    EXPECT_EQ(extra.error, kCount + c.name + "'") << c.name;
  }
  // A field without layout piece counts on the page of the nearest
  // earlier laid-out sibling; when none is laid out, -1.
  {
    const Unlaid unlaid(form_->view(), Field(u"painted").GetXFANode());
    const Answer earlier = Call(&XFA_SOMLayoutNative::som_page, *layout.object, runner.get(),
                                {Obj(runner.get(), Field(u"painted"))});
    ASSERT_TRUE(earlier.ok);
    EXPECT_EQ(earlier.result->ToNumber(), 1);
    const Answer no_page = Call(&XFA_SOMLayoutNative::som_absPage, *layout.object, runner.get(),
                                {Obj(runner.get(), Field(u"painted"))});
    EXPECT_EQ(no_page.result->ToNumber(), -1);
    const Answer no_span = Call(&XFA_SOMLayoutNative::som_pageSpan, *layout.object, runner.get(),
                                {Obj(runner.get(), Field(u"painted"))});
    EXPECT_EQ(no_span.result->ToNumber(), 0);
  }
  const Unlaid first(form_->view(), Field(u"Field1[0]").GetXFANode());
  const Answer none = Call(&XFA_SOMLayoutNative::som_page, *layout.object, runner.get(),
                           {Obj(runner.get(), Field(u"Field1[0]"))});
  EXPECT_EQ(none.result->ToNumber(), -1);
}

TEST_F(TreeMethodsTest, PageContentListsTheNodesOfThePage) {
  RunnerPtr runner = Runner(formcalc_, Node(kS1));
  Native layout{CXFA_ScriptNodeRef()};
  const Answer fields = Call(&XFA_SOMLayoutNative::som_pageContent, *layout.object, runner.get(),
                             {Num(0), Str(u"field")});
  ASSERT_TRUE(fields.ok) << fields.error;
  EXPECT_EQ(ListNames(fields.result, runner.get()),
            (std::vector<std::string>{"field:Field1", "field:Field1", "field:solo", "field:painted",
                                      "field:hidden"}));
  EXPECT_EQ(runner->GetContext()->HasPendingList(), 0);
  const Answer draws = Call(&XFA_SOMLayoutNative::som_pageContent, *layout.object, runner.get(),
                            {Num(0), Str(u"draw")});
  EXPECT_EQ(ListNames(draws.result, runner.get()), (std::vector<std::string>{"draw:label"}));
  const Answer area = Call(&XFA_SOMLayoutNative::som_pageContent, *layout.object, runner.get(),
                           {Num(0), Str(u"pageArea")});
  EXPECT_EQ(ListNames(area.result, runner.get()), (std::vector<std::string>{"pageArea:page1"}));
  // Another class, and a page that does not exist, give empty lists.
  for (auto argv : {std::vector<CXFA_ScriptValue*>{Num(0), Str(u"Field")},
                    std::vector<CXFA_ScriptValue*>{Num(7)}}) {
    const Answer empty =
        Call(&XFA_SOMLayoutNative::som_pageContent, *layout.object, runner.get(), argv);
    ASSERT_TRUE(empty.ok);
    EXPECT_TRUE(ListNames(empty.result, runner.get()).empty());
  }
  const Answer none = Call(&XFA_SOMLayoutNative::som_pageContent, *layout.object, runner.get(), {});
  EXPECT_EQ(none.error, kCount + "pageContent'");
}

TEST_F(TreeMethodsTest, LayoutArgumentsAndTheRunWithoutView) {
  RunnerPtr js = Runner(javascript_, Node(kS1));
  Native layout{CXFA_ScriptNodeRef()};
  struct Case {
    XFA_SOMNativeMethod method;
    std::vector<CXFA_ScriptValue*> argv;
    bool ok;
    std::string error;
  };
  const std::vector<Case> cases = {
      {&XFA_SOMLayoutNative::som_h, {Str(u"Field1")}, false, kMismatch},
      {&XFA_SOMLayoutNative::som_h, {Obj(js.get(), Field(u"solo")), Num(1)}, false, kMismatch},
      {&XFA_SOMLayoutNative::som_h,
       {Obj(js.get(), Field(u"solo")), Str(u"in"), Str(u"x")},
       false,
       kMismatch},
      {&XFA_SOMLayoutNative::som_h,
       {Obj(js.get(), Field(u"solo")), Str(u"in"), Str(u"+2")},
       true,
       ""},
      {&XFA_SOMLayoutNative::som_page, {Num(1)}, false, kMismatch},
      {&XFA_SOMLayoutNative::som_pageContent, {Str(u"0"), Str(u"field"), Null()}, false, kMismatch},
      {&XFA_SOMLayoutNative::som_pageContent, {Str(u"0"), Str(u"field"), Num(1)}, true, ""},
      {&XFA_SOMLayoutNative::som_relayout, {Num(1)}, false, kCount + "relayout'"},
      {&XFA_SOMLayoutNative::som_relayout, {}, true, ""},
      {&XFA_SOMLayoutNative::som_relayoutPageArea, {}, true, ""},
      {&XFA_SOMLayoutNative::som_relayoutPageArea, {Str(u"x")}, false, kMismatch},
      {&XFA_SOMLayoutNative::som_h, {}, false, kCount + "h'"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Answer answer = Call(cases[i].method, *layout.object, js.get(), cases[i].argv);
    EXPECT_EQ(answer.ok, cases[i].ok) << i;
    EXPECT_EQ(answer.error, cases[i].error) << i;
  }

  // Without a document view every method answers at once: true with the
  // result unset, but absPageSpan and relayout fail with an empty error.
  RunnerPtr bare = Runner(formcalc_, Node(kS1), false);
  FakeValue* field = Obj(js.get(), Field(u"solo"));
  const Answer h = Call(&XFA_SOMLayoutNative::som_h, *layout.object, bare.get(), {field});
  EXPECT_TRUE(h.ok);
  EXPECT_EQ(h.result->type, XFA_SCRIPTVALUE_Undefined);
  const Answer count = Call(&XFA_SOMLayoutNative::som_pageCount, *layout.object, bare.get(), {});
  EXPECT_TRUE(count.ok);
  EXPECT_EQ(count.result->type, XFA_SCRIPTVALUE_Undefined);
  for (XFA_SOMNativeMethod method :
       {&XFA_SOMLayoutNative::som_absPageSpan, &XFA_SOMLayoutNative::som_relayout}) {
    const Answer answer =
        Call(method, *layout.object, bare.get(),
             method == &XFA_SOMLayoutNative::som_relayout ? std::vector<CXFA_ScriptValue*>{}
                                                          : std::vector<CXFA_ScriptValue*>{field});
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.error, "");
  }
  EXPECT_TRUE(
      Call(&XFA_SOMLayoutNative::som_relayoutPageArea, *layout.object, bare.get(), {Num(2)}).ok);
}

TEST_F(TreeMethodsTest, ResolveNodeFindsOneNodeFromTheObject) {
  RunnerPtr runner = Runner(formcalc_, Node(kS1));
  const CXFA_ScriptNodeRef s1 = Node(kS1);
  const Answer one = Call(&XFA_SOMTreeNative::som_resolveNode, s1, runner.get(), {Str(u"solo")});
  ASSERT_TRUE(one.ok) << one.error;
  EXPECT_TRUE(NodeOf(one.result).IsSameNode(Field(u"solo")));
  ASSERT_FALSE(accessed_.empty());
  EXPECT_TRUE(accessed_.back().IsSameNode(Field(u"solo")));

  const Answer two =
      Call(&XFA_SOMTreeNative::som_resolveNode, s1, runner.get(), {Str(u"Field1[*]")});
  EXPECT_FALSE(two.ok);
  EXPECT_EQ(two.error, "SOM expression returned list when single result was expected");
  EXPECT_EQ(two.result->type, XFA_SCRIPTVALUE_Null);

  for (const char16_t* text : {u"nothing.here", u"a..[", u"Field1[9]"}) {
    const Answer none = Call(&XFA_SOMTreeNative::som_resolveNode, s1, runner.get(), {Str(text)});
    EXPECT_TRUE(none.ok) << Narrow(CKL_WideString(text));
    EXPECT_EQ(none.result->type, XFA_SCRIPTVALUE_Null) << Narrow(CKL_WideString(text));
  }
  // From a field, names resolve from the field (its siblings by search);
  // from a pseudo model, from the script's own node.
  const Answer from_field =
      Call(&XFA_SOMTreeNative::som_resolveNode, Field(u"solo"), runner.get(), {Str(u"label")});
  EXPECT_TRUE(NodeOf(from_field.result).IsSameNode(Field(u"label")));
  const Answer from_host =
      Call(&XFA_SOMTreeNative::som_resolveNode, Node(u"$host"), runner.get(), {Str(u"painted")});
  EXPECT_TRUE(NodeOf(from_host.result).IsSameNode(Field(u"painted")));

  const Answer count = Call(&XFA_SOMTreeNative::som_resolveNode, s1, runner.get(), {});
  EXPECT_EQ(count.error, kCount + "resolveNode'");
  RunnerPtr js = Runner(javascript_, s1);
  const Answer mismatch = Call(&XFA_SOMTreeNative::som_resolveNode, s1, js.get(), {Num(3)});
  EXPECT_FALSE(mismatch.ok);
  EXPECT_EQ(mismatch.error, kMismatch);
  EXPECT_EQ(mismatch.result->type, XFA_SCRIPTVALUE_Null);
}

TEST_F(TreeMethodsTest, ResolveNodesGivesASnapshotList) {
  RunnerPtr runner = Runner(formcalc_, Node(kS1));
  const CXFA_ScriptNodeRef s1 = Node(kS1);
  const Answer none =
      Call(&XFA_SOMTreeNative::som_resolveNodes, s1, runner.get(), {Str(u"nothing.here")});
  ASSERT_TRUE(none.ok);
  EXPECT_TRUE(ListNames(none.result, runner.get()).empty());
  accessed_.clear();
  const Answer both =
      Call(&XFA_SOMTreeNative::som_resolveNodes, s1, runner.get(), {Str(u"Field1[*]")});
  ASSERT_TRUE(both.ok);
  EXPECT_EQ(ListNames(both.result, runner.get()),
            (std::vector<std::string>{"field:Field1", "field:Field1"}));
  EXPECT_EQ(accessed_.size(), 2u);
  // The list is a copy: renaming a found node keeps it in the list.
  Field(u"Field1[1]").GetXFANode()->SetAttribute(u"name", u"renamed", false);
  EXPECT_EQ(ListNames(both.result, runner.get()),
            (std::vector<std::string>{"field:Field1", "field:renamed"}));
  EXPECT_EQ(
      Call(&XFA_SOMTreeNative::som_resolveNodes, s1, runner.get(), {Str(u"a"), Str(u"b")}).error,
      kCount + "resolveNodes'");
}

TEST_F(TreeMethodsTest, ListMethodsWorkOnTheAttachedList) {
  RunnerPtr runner = Runner(formcalc_, Node(kS1));
  RunnerPtr js = Runner(javascript_, Node(kS1));
  Native list(XFA_NewNodeListObject(XFA_NODELIST_Array, CXFA_ScriptNodeRef(), nullptr));
  auto names = [&] {
    std::vector<std::string> out;
    CXFA_NodeList* attached = list.object->GetAttachedList();
    for (int32_t i = 0; i < attached->Count(runner->GetContext()); ++i) {
      CXFA_ScriptNodeRef node;
      attached->Item(runner->GetContext(), node, i);
      out.push_back(NameOf(node));
    }
    return out;
  };
  EXPECT_TRUE(Call(&XFA_SOMListNative::som_append, *list.object, runner.get(),
                   {Obj(runner.get(), Field(u"solo"))})
                  .ok);
  EXPECT_TRUE(Call(&XFA_SOMListNative::som_append, *list.object, runner.get(),
                   {Obj(runner.get(), Field(u"label"))})
                  .ok);
  EXPECT_TRUE(Call(&XFA_SOMListNative::som_insert, *list.object, runner.get(),
                   {Obj(runner.get(), Field(u"painted")), Obj(runner.get(), Field(u"label"))})
                  .ok);
  EXPECT_EQ(names(), (std::vector<std::string>{"solo", "painted", "label"}));
  EXPECT_TRUE(Call(&XFA_SOMListNative::som_remove, *list.object, runner.get(),
                   {Obj(runner.get(), Field(u"solo"))})
                  .ok);
  EXPECT_EQ(names(), (std::vector<std::string>{"painted", "label"}));
  // A number gives no object: nothing changes under FormCalc.
  EXPECT_TRUE(Call(&XFA_SOMListNative::som_append, *list.object, runner.get(), {Num(5)}).ok);
  EXPECT_EQ(names(), (std::vector<std::string>{"painted", "label"}));

  const Answer item = Call(&XFA_SOMListNative::som_item, *list.object, js.get(), {Str(u"1")});
  ASSERT_TRUE(item.ok);
  EXPECT_EQ(NameOf(NodeOf(item.result)), "label");
  struct Case {
    XFA_SOMNativeMethod method;
    CXFA_ScriptRunner* runner;
    std::vector<CXFA_ScriptValue*> argv;
    std::string error;
  };
  const std::vector<Case> failures = {
      {&XFA_SOMListNative::som_item, runner.get(), {Num(2)}, "Index value is out of bounds"},
      {&XFA_SOMListNative::som_item, runner.get(), {Num(-1)}, "Index value is out of bounds"},
      {&XFA_SOMListNative::som_item, js.get(), {Str(u"x")}, kMismatch},
      {&XFA_SOMListNative::som_item, js.get(), {Null()}, kMismatch},
      {&XFA_SOMListNative::som_append, js.get(), {Num(5)}, kMismatch},
      {&XFA_SOMListNative::som_append, runner.get(), {}, kCount + "append'"},
      {&XFA_SOMListNative::som_append, runner.get(), {Num(1), Num(2)}, kCount + "append'"},
      {&XFA_SOMListNative::som_insert, runner.get(), {Num(1)}, kCount + "insert'"},
      {&XFA_SOMListNative::som_remove, runner.get(), {}, kCount + "remove'"},
      {&XFA_SOMListNative::som_item, runner.get(), {}, kCount + "item'"},
  };
  for (size_t i = 0; i < failures.size(); ++i) {
    const Answer answer =
        Call(failures[i].method, *list.object, failures[i].runner, failures[i].argv);
    EXPECT_FALSE(answer.ok) << i;
    EXPECT_EQ(answer.error, failures[i].error) << i;
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"painted", "label"}));

  // An object of a node has no list: insert changes nothing, item is null.
  Native field(Field(u"solo"));
  EXPECT_TRUE(Call(&XFA_SOMListNative::som_insert, *field.object, runner.get(), {Num(1)}).ok);
  const Answer no_list = Call(&XFA_SOMListNative::som_item, *field.object, runner.get(), {Num(0)});
  EXPECT_TRUE(no_list.ok);
  EXPECT_EQ(no_list.result->type, XFA_SCRIPTVALUE_Null);
  const Answer empty =
      Call(&XFA_SOMListNative::som_item,
           *Native(XFA_NewNodeListObject(XFA_NODELIST_Array, CXFA_ScriptNodeRef(), nullptr)).object,
           runner.get(), {Num(0)});
  EXPECT_EQ(empty.error, "Index value is out of bounds");
}

TEST_F(TreeMethodsTest, NamedItemFindsADirectChild) {
  RunnerPtr runner = Runner(formcalc_, Node(kS1));
  const Answer found =
      Call(&XFA_SOMTreelistNative::som_namedItem, Node(kS1), runner.get(), {Str(u"painted")});
  ASSERT_TRUE(found.ok);
  EXPECT_TRUE(NodeOf(found.result).IsSameNode(Field(u"painted")));
  // Not a grandchild, and nothing made for a missing child.
  const Answer deep = Call(&XFA_SOMTreelistNative::som_namedItem, Node(u"xfa[0].form[0].form1[0]"),
                           runner.get(), {Str(u"painted")});
  EXPECT_TRUE(deep.ok);
  EXPECT_EQ(deep.result->type, XFA_SCRIPTVALUE_Null);
  RunnerPtr js = Runner(javascript_, Node(kS1));
  EXPECT_EQ(Call(&XFA_SOMTreelistNative::som_namedItem, Node(kS1), js.get(), {Num(1)}).error,
            kMismatch);
  EXPECT_EQ(Call(&XFA_SOMTreelistNative::som_namedItem, Node(kS1), js.get(), {}).error,
            kCount + "namedItem'");
}

TEST_F(TreeMethodsTest, NodeMethods) {
  RunnerPtr runner = Runner(formcalc_, Node(kS1));
  RunnerPtr js = Runner(javascript_, Node(kS1));
  const CXFA_ScriptNodeRef plain = Field(u"Field1[1]");
  const CXFA_ScriptNodeRef painted = Field(u"painted");
  ASSERT_EQ(plain.CountChildrenOfClass(u"font"), 0);
  const Answer made = Call(&XFA_SOMNodeNative::som_getElement, plain, runner.get(), {Str(u"font")});
  ASSERT_TRUE(made.ok);
  const CXFA_ScriptNodeRef font = NodeOf(made.result);
  ASSERT_FALSE(font.IsNull());
  EXPECT_EQ(plain.CountChildrenOfClass(u"font"), 1);
  const Answer again =
      Call(&XFA_SOMNodeNative::som_getElement, plain, js.get(), {Str(u"font"), Str(u"0")});
  EXPECT_TRUE(NodeOf(again.result).IsSameNode(font));
  EXPECT_EQ(plain.CountChildrenOfClass(u"font"), 1);
  // A second font is more than a field may hold; an unknown class is none.
  for (auto argv : {std::vector<CXFA_ScriptValue*>{Str(u"font"), Str(u"1")},
                    std::vector<CXFA_ScriptValue*>{Str(u"nothing")}}) {
    const Answer none = Call(&XFA_SOMNodeNative::som_getElement, plain, js.get(), argv);
    EXPECT_TRUE(none.ok);
    EXPECT_EQ(none.result->type, XFA_SCRIPTVALUE_Undefined);
  }
  EXPECT_EQ(plain.CountChildrenOfClass(u"font"), 1);

  struct Case {
    XFA_SOMNativeMethod method;
    CXFA_ScriptRunner* runner;
    std::vector<CXFA_ScriptValue*> argv;
    bool ok;
    std::string error;
  };
  const std::vector<Case> cases = {
      {&XFA_SOMNodeNative::som_getElement, js.get(), {Str(u"font"), Str(u"x")}, false, kMismatch},
      {&XFA_SOMNodeNative::som_getElement, runner.get(), {}, false, kCount + "getElement'"},
      {&XFA_SOMNodeNative::som_loadXML, runner.get(), {Str(u"<a/>")}, true, ""},
      {&XFA_SOMNodeNative::som_loadXML, js.get(), {Str(u"<a/>"), Null()}, false, kMismatch},
      {&XFA_SOMNodeNative::som_loadXML, js.get(), {Str(u"<a/>"), Num(1), Num(0)}, true, ""},
      {&XFA_SOMNodeNative::som_loadXML, runner.get(), {}, false, kCount + "loadXML'"},
      {&XFA_SOMNodeNative::som_clone, runner.get(), {Num(1)}, true, ""},
      {&XFA_SOMNodeNative::som_applyXSL, js.get(), {}, true, ""},
      {&XFA_SOMNodeNative::som_setAttribute, js.get(), {Null(), Null(), Null(), Null()}, true, ""},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Answer answer = Call(cases[i].method, painted, cases[i].runner, cases[i].argv);
    EXPECT_EQ(answer.ok, cases[i].ok) << i;
    EXPECT_EQ(answer.error, cases[i].error) << i;
    if (answer.ok) {
      EXPECT_EQ(answer.result->type, XFA_SCRIPTVALUE_Undefined) << i;
    }
  }
  EXPECT_EQ(painted.CountChildrenOfClass(u"a"), 0);
  const Answer saved = Call(&XFA_SOMNodeNative::som_saveXML, painted, js.get(), {Num(1)});
  EXPECT_TRUE(saved.ok);
  EXPECT_EQ(saved.result->type, XFA_SCRIPTVALUE_String);
  EXPECT_EQ(saved.result->text, u"");
}

TEST_F(TreeMethodsTest, CreatableClasses) {
  struct Case {
    uint32_t packet;
    const char16_t* name;
    int32_t expected;
  } cases[] = {
      {0x4000, u"font", XFA_CREATABLE_Allowed},
      {0x4000, u"margin", XFA_CREATABLE_Allowed},
      {0x4000, u"field", XFA_CREATABLE_Excluded},
      {0x4000, u"subform", XFA_CREATABLE_Excluded},
      {0x4000, u"lockDocument", XFA_CREATABLE_Excluded},
      {0x4000, u"Font", XFA_CREATABLE_Unlisted},
      {0x4000, u"", XFA_CREATABLE_Unlisted},
      {0x4000, u"nothing", XFA_CREATABLE_Unlisted},
      {0x1000, u"dataGroup", XFA_CREATABLE_Allowed},
      {0x1000, u"dataValue", XFA_CREATABLE_Allowed},
      {0x1000, u"field", XFA_CREATABLE_Unlisted},
      {0x0800, u"font", XFA_CREATABLE_Unlisted},
  };
  for (const Case& c : cases)
    EXPECT_EQ(XFA_CheckCreatableClass(c.packet, c.name), c.expected)
        << Narrow(CKL_WideString(c.name));
}

TEST_F(TreeMethodsTest, CreateNodeMakesParentlessNodesOfTheModel) {
  CXFA_ScriptNodeRef form;
  CXFA_ScriptNodeRef datasets;
  CXFA_ScriptNodeRef templ;
  {
    RunnerPtr runner = Runner(formcalc_, Node(kS1));
    runner->GetContext()->GetFormRoot(form);
    runner->GetContext()->GetDatasetsRoot(datasets);
    runner->GetContext()->GetTemplateRoot(templ);
  }
  ASSERT_FALSE(form.IsNull());
  RunnerPtr runner = Runner(formcalc_, Node(kS1));
  std::vector<CXFA_Node*>* created = runner->GetContext()->GetCreatedNodes();
  const Answer font =
      Call(&XFA_SOMModelNative::som_createNode, form, runner.get(), {Str(u"font"), Str(u"f1")});
  ASSERT_TRUE(font.ok) << font.error;
  const CXFA_ScriptNodeRef made = NodeOf(font.result);
  ASSERT_FALSE(made.IsNull());
  EXPECT_EQ(xfa_script_test::ClassOf(made), "font");
  EXPECT_EQ(NameOf(made), "f1");
  EXPECT_EQ(made.GetXFANode()->GetParent(), nullptr);
  ASSERT_EQ(created->size(), 1u);
  EXPECT_EQ(created->front(), made.GetXFANode());

  for (const char16_t* name : {u"field", u"Font", u"nothing"}) {
    const Answer none = Call(&XFA_SOMModelNative::som_createNode, form, runner.get(), {Str(name)});
    EXPECT_TRUE(none.ok);
    EXPECT_EQ(none.result->type, XFA_SCRIPTVALUE_Null) << Narrow(CKL_WideString(name));
  }
  const Answer group = Call(&XFA_SOMModelNative::som_createNode, datasets, runner.get(),
                            {Str(u"dataGroup"), Str(u"g")});
  ASSERT_TRUE(group.ok);
  const CXFA_ScriptNodeRef made_group = NodeOf(group.result);
  EXPECT_EQ(NameOf(made_group), "g");
  CKL_WideString group_class;
  XFA_GetSOMClassName(made_group, group_class);
  EXPECT_EQ(Narrow(group_class), "dataGroup");
  const Answer value =
      Call(&XFA_SOMModelNative::som_createNode, datasets, runner.get(), {Str(u"dataValue")});
  CKL_WideString value_class;
  XFA_GetSOMClassName(NodeOf(value.result), value_class);
  EXPECT_EQ(Narrow(value_class), "dataValue");
  EXPECT_EQ(NameOf(NodeOf(value.result)), "dataValue");
  EXPECT_EQ(Call(&XFA_SOMModelNative::som_createNode, datasets, runner.get(), {Str(u"field")})
                .result->type,
            XFA_SCRIPTVALUE_Null);
  // The template model makes nothing.
  const Answer on_template =
      Call(&XFA_SOMModelNative::som_createNode, templ, runner.get(), {Str(u"font")});
  EXPECT_TRUE(on_template.ok);
  EXPECT_EQ(on_template.result->type, XFA_SCRIPTVALUE_Undefined);
  EXPECT_EQ(created->size(), 3u);

  // A node whose class the runtime does not know cannot be answered.
  const Answer margin =
      Call(&XFA_SOMModelNative::som_createNode, form, runner.get(), {Str(u"margin")});
  EXPECT_FALSE(margin.ok);
  EXPECT_EQ(margin.error, "untouched");
  EXPECT_EQ(created->size(), 4u);

  RunnerPtr js = Runner(javascript_, Node(kS1));
  EXPECT_EQ(Call(&XFA_SOMModelNative::som_createNode, form, js.get(), {Num(1)}).error, kMismatch);
  EXPECT_EQ(Call(&XFA_SOMModelNative::som_createNode, form, runner.get(), {}).error,
            kCount + "createNode'");
  EXPECT_EQ(Call(&XFA_SOMModelNative::som_createNode, form, runner.get(),
                 {Str(u"a"), Str(u"b"), Str(u"c"), Str(u"d")})
                .error,
            kCount + "createNode'");
  RunnerPtr bare = Runner(formcalc_, Node(kS1), false);
  const Answer no_view =
      Call(&XFA_SOMModelNative::som_createNode, form, bare.get(), {Str(u"font")});
  EXPECT_TRUE(no_view.ok);
  EXPECT_EQ(no_view.result->type, XFA_SCRIPTVALUE_Undefined);
}

// A created node the script links in belongs to the document (deleted
// once, with it); one it leaves alone goes with the run. The sanitizers
// check both.
TEST_F(TreeMethodsTest, CreatedNodesInsertedAndRemovedAreDeletedOnce) {
  CXFA_ScriptNodeRef form;
  const CXFA_ScriptNodeRef s1 = Node(kS1);
  CXFA_ScriptNodeRef items;
  {
    RunnerPtr runner = Runner(formcalc_, s1);
    runner->GetContext()->GetFormRoot(form);
    // The texts of a list's items are its ordinary children.
    items = Node(std::u16string(kS1) + u".painted[0].items[0]");
    ASSERT_FALSE(items.IsNull());
    const Answer kept =
        Call(&XFA_SOMModelNative::som_createNode, form, runner.get(), {Str(u"text"), Str(u"kept")});
    const Answer dropped = Call(&XFA_SOMModelNative::som_createNode, form, runner.get(),
                                {Str(u"text"), Str(u"dropped")});
    const Answer gone =
        Call(&XFA_SOMModelNative::som_createNode, form, runner.get(), {Str(u"text"), Str(u"gone")});
    ASSERT_TRUE(kept.ok && dropped.ok && gone.ok) << kept.error << dropped.error << gone.error;
    Native children(XFA_NewNodeListObject(XFA_NODELIST_Children, items, nullptr));
    auto as_argument = [&](const Answer& answer) {
      auto* value = Keep(new FakeValue());
      value->type = XFA_SCRIPTVALUE_EngineObject;
      value->object = answer.result->object;
      return value;
    };
    ASSERT_TRUE(
        Call(&XFA_SOMListNative::som_append, *children.object, runner.get(), {as_argument(kept)})
            .ok);
    ASSERT_TRUE(
        Call(&XFA_SOMListNative::som_append, *children.object, runner.get(), {as_argument(dropped)})
            .ok);
    EXPECT_EQ(items.CountChildren(nullptr, 0), 3);
    ASSERT_TRUE(
        Call(&XFA_SOMListNative::som_remove, *children.object, runner.get(), {as_argument(dropped)})
            .ok);
    EXPECT_EQ(items.CountChildren(nullptr, 0), 2);
    EXPECT_EQ(NodeOf(kept.result).GetXFANode()->GetParent(), items.GetXFANode());
  }
  // The run is over: the kept node is still there, the others are gone
  // (the sanitizers see a second deletion or a leak).
  CXFA_ScriptNodeRef kept;
  items.FindFirstChildByName(kept, CKL_WideString(u"kept"), false);
  EXPECT_FALSE(kept.IsNull());
  EXPECT_EQ(items.CountChildren(nullptr, 0), 2);
}

// A laid-out field moved under a node the script made and never linked:
// the node goes to the document with the field rather than being deleted
// at the run's end under the layout's items.
TEST_F(TreeMethodsTest, FormNodesMovedUnderAnUnlinkedCreatedNodeOutliveTheRun) {
  const CXFA_ScriptNodeRef field = Field(u"Field1[0]");
  ASSERT_FALSE(field.IsNull());
  ASSERT_NE(form_->view()->GetLayoutProcessor()->GetLayoutItem(field.GetXFANode()), nullptr);
  CXFA_Node* holder = nullptr;
  CXFA_Document* document = nullptr;
  {
    RunnerPtr runner = Runner(formcalc_, Node(kS1));
    CXFA_ScriptNodeRef form;
    runner->GetContext()->GetFormRoot(form);
    const Answer made = Call(&XFA_SOMModelNative::som_createNode, form, runner.get(),
                             {Str(u"text"), Str(u"holder")});
    ASSERT_TRUE(made.ok) << made.error;
    holder = NodeOf(made.result).GetXFANode();
    ASSERT_NE(holder, nullptr);
    document = holder->GetDocument();
    Native children(XFA_NewNodeListObject(XFA_NODELIST_Children, NodeOf(made.result), nullptr));
    ASSERT_TRUE(Call(&XFA_SOMListNative::som_append, *children.object, runner.get(),
                     {Obj(runner.get(), field)})
                    .ok);
    ASSERT_EQ(field.GetXFANode()->GetParent(), holder);
  }
  const std::vector<CXFA_Node*>& purge = document->GetPurgeList();
  ASSERT_NE(std::find(purge.begin(), purge.end(), holder), purge.end());
  EXPECT_EQ(field.GetXFANode()->GetParent(), holder);
}

// A created node linked under another one the script made goes with it at
// the run's end, whichever of the two was made first.
TEST_F(TreeMethodsTest, CreatedNodesUnderAnUnlinkedCreatedNodeGoWithIt) {
  for (const bool outer_first : {true, false}) {
    SCOPED_TRACE(outer_first ? "outer made first" : "inner made first");
    RunnerPtr runner = Runner(formcalc_, Node(kS1));
    CXFA_ScriptNodeRef form;
    runner->GetContext()->GetFormRoot(form);
    auto make = [&](const char16_t* class_name, const char16_t* name) {
      return Call(&XFA_SOMModelNative::som_createNode, form, runner.get(),
                  {Str(class_name), Str(name)});
    };
    const Answer first = outer_first ? make(u"text", u"outer") : make(u"text", u"inner");
    const Answer second = outer_first ? make(u"text", u"inner") : make(u"text", u"outer");
    ASSERT_TRUE(first.ok && second.ok) << first.error << second.error;
    const Answer& outer = outer_first ? first : second;
    const Answer& inner = outer_first ? second : first;
    Native children(XFA_NewNodeListObject(XFA_NODELIST_Children, NodeOf(outer.result), nullptr));
    ASSERT_TRUE(Call(&XFA_SOMListNative::som_append, *children.object, runner.get(),
                     {Obj(runner.get(), NodeOf(inner.result))})
                    .ok);
    ASSERT_NE(NodeOf(outer.result).GetXFANode(), nullptr);
    ASSERT_NE(NodeOf(inner.result).GetXFANode(), nullptr);
    ASSERT_EQ(NodeOf(inner.result).GetXFANode()->GetParent(), NodeOf(outer.result).GetXFANode());
  }
}

// A laid-out field moved under a data node the script made: the data node
// leaves the purge list at the next emptying while the layout lives, and
// must not take the field with it.
TEST_F(TreeMethodsTest, FormNodesMovedUnderACreatedDataNodeOutliveAPurgeUnderTheLayout) {
  const CXFA_ScriptNodeRef field = Field(u"Field1[0]");
  ASSERT_FALSE(field.IsNull());
  ASSERT_NE(form_->view()->GetLayoutProcessor()->GetLayoutItem(field.GetXFANode()), nullptr);
  CXFA_Document* document = field.GetXFANode()->GetDocument();
  {
    RunnerPtr runner = Runner(formcalc_, Node(kS1));
    CXFA_ScriptNodeRef datasets;
    runner->GetContext()->GetDatasetsRoot(datasets);
    ASSERT_FALSE(datasets.IsNull());
    const Answer made = Call(&XFA_SOMModelNative::som_createNode, datasets, runner.get(),
                             {Str(u"dataGroup"), Str(u"holder")});
    ASSERT_TRUE(made.ok) << made.error;
    ASSERT_NE(NodeOf(made.result).GetXFANode(), nullptr);
    Native children(XFA_NewNodeListObject(XFA_NODELIST_Children, NodeOf(made.result), nullptr));
    ASSERT_TRUE(Call(&XFA_SOMListNative::som_append, *children.object, runner.get(),
                     {Obj(runner.get(), field)})
                    .ok);
    ASSERT_EQ(field.GetXFANode()->GetParent(), NodeOf(made.result).GetXFANode());
  }
  document->ClearPurgeList();
  // The field is still there for the layout; TearDown closes the form.
  ASSERT_NE(form_->view()->GetLayoutProcessor()->GetLayoutItem(field.GetXFANode()), nullptr);
  EXPECT_NE(field.GetXFANode()->GetParent(), nullptr);
}

TEST_F(TreeMethodsTest, TemplateContainerManifestAndArgumentCheckingMethods) {
  RunnerPtr runner = Runner(formcalc_, Node(kS1));
  RunnerPtr js = Runner(javascript_, Node(kS1));
  const CXFA_ScriptNodeRef solo = Field(u"solo");
  struct Case {
    XFA_SOMNativeMethod method;
    CXFA_ScriptRunner* runner;
    std::vector<CXFA_ScriptValue*> argv;
    bool ok;
    std::string error;
  };
  const std::vector<Case> cases = {
      {&XFA_SOMContainerNative::som_getDelta, runner.get(), {}, false, kCount + "getDelta'"},
      {&XFA_SOMContainerNative::som_getDelta, runner.get(), {Str(u"x")}, true, ""},
      {&XFA_SOMContainerNative::som_getDelta, js.get(), {Num(1)}, false, kMismatch},
      {&XFA_SOMContainerNative::som_getDeltas, runner.get(), {}, true, ""},
      {&XFA_SOMContainerNative::som_getDeltas,
       runner.get(),
       {Num(1)},
       false,
       kCount + "getDeltas'"},
      {&XFA_SOMTemplateNative::som_execCalculate,
       runner.get(),
       {Num(1)},
       false,
       kCount + "execCalculate'"},
      {&XFA_SOMTemplateNative::som_formNodes, js.get(), {Num(1), Null()}, true, ""},
      {&XFA_SOMTemplateNative::som_remerge, runner.get(), {}, true, ""},
      {&XFA_SOMModelNative::som_clearErrorList, js.get(), {Null()}, true, ""},
      {&XFA_SOMModelNative::som_isCompatibleNS, runner.get(), {}, true, ""},
      {&XFA_SOMDataWindowNative::som_gotoRecord, js.get(), {Str(u"3")}, true, ""},
      {&XFA_SOMDataWindowNative::som_gotoRecord, js.get(), {Num(3)}, true, ""},
      {&XFA_SOMDataWindowNative::som_gotoRecord, js.get(), {Str(u"x")}, false, kMismatch},
      {&XFA_SOMDataWindowNative::som_gotoRecord, runner.get(), {}, false, kCount + "gotoRecord'"},
      {&XFA_SOMDataWindowNative::som_moveCurrentRecord,
       runner.get(),
       {Num(1), Num(2)},
       false,
       kCount + "moveCurrentRecord'"},
      {&XFA_SOMDataWindowNative::som_record, runner.get(), {Str(u"x")}, true, ""},
      {&XFA_SOMDataWindowNative::som_isRecordGroup, js.get(), {Num(1)}, false, kMismatch},
      {&XFA_SOMDataWindowNative::som_isRecordGroup, js.get(), {Obj(js.get(), solo)}, true, ""},
      {&XFA_SOMDescNative::som_metadata, runner.get(), {}, true, ""},
      {&XFA_SOMDescNative::som_metadata,
       runner.get(),
       {Num(1), Num(2)},
       false,
       kCount + "metadata'"},
      {&XFA_SOMDeltaNative::som_restore, runner.get(), {Num(1)}, false, kCount + "restore'"},
      {&XFA_SOMDeltaNative::som_restore, runner.get(), {}, true, ""},
      {&XFA_SOMManifestNative::som_evaluate, runner.get(), {Num(1)}, false, kCount + "evaluate'"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Answer answer = Call(cases[i].method, solo, cases[i].runner, cases[i].argv);
    EXPECT_EQ(answer.ok, cases[i].ok) << i;
    EXPECT_EQ(answer.error, cases[i].error) << i;
    if (answer.ok) {
      EXPECT_EQ(answer.result->type, XFA_SCRIPTVALUE_Undefined) << i;
    }
  }
  // The manifest's list object.
  const Answer manifest = Call(&XFA_SOMManifestNative::som_evaluate, solo, runner.get(), {});
  ASSERT_TRUE(manifest.ok);
  CXFA_SOMObject* object = ObjectOf(manifest.result);
  ASSERT_NE(object, nullptr);
  ASSERT_NE(object->GetAttachedList(), nullptr);
  EXPECT_EQ(object->GetAttachedList()->GetListKind(), XFA_NODELIST_Manifest);
}

TEST_F(TreeMethodsTest, PlaceholdersAndStubsAnswerTrueWithoutResult) {
  RunnerPtr js = Runner(javascript_, Node(kS1));
  int placeholders = 0;
  for (const XFA_SOMNativeMember& member : kXFA_SOMNativeMembers) {
    if (member.method != &XFA_SOMAcceptAnything) continue;
    ++placeholders;
    const Answer answer =
        Call(member.method, Field(u"solo"), js.get(), {Num(1), Str(u"a"), Null()});
    EXPECT_TRUE(answer.ok) << Narrow(CKL_WideString(member.memberName));
    EXPECT_EQ(answer.result->type, XFA_SCRIPTVALUE_Undefined);
  }
  EXPECT_EQ(placeholders, 28);
  // Every row names one member of one class, with exactly one function.
  for (size_t i = 0; i < kXFA_SOMNativeMembers.size(); ++i) {
    const XFA_SOMNativeMember& row = kXFA_SOMNativeMembers[i];
    EXPECT_NE(row.method == nullptr, row.accessor == nullptr) << i;
    for (size_t j = 0; j < i; ++j) {
      EXPECT_FALSE(std::u16string_view(row.className) == kXFA_SOMNativeMembers[j].className &&
                   std::u16string_view(row.memberName) == kXFA_SOMNativeMembers[j].memberName)
          << Narrow(CKL_WideString(row.className)) << "." << Narrow(CKL_WideString(row.memberName));
    }
  }
}

TEST_F(TreeMethodsTest, ScriptColorTriplets) {
  struct Case {
    const char16_t* text;
    int32_t r, g, b;
  } cases[] = {
      {u"255,0,0", 255, 0, 0},
      {u" 255, 0 ,x12", 255, 0, 12},
      {u"12", 12, 0, 0},
      {u"", 0, 0, 0},
      {u"1,2,3,4", 1, 2, 3},
      {u"300,0,0", 255, 0, 0},
      {u"0,99999999999999999999,7", 0, 255, 7},
  };
  for (const Case& c : cases) {
    int32_t r = -1, g = -1, b = -1;
    XFA_ParseScriptColorTriplet(c.text, r, g, b);
    EXPECT_EQ(r, c.r) << Narrow(CKL_WideString(c.text));
    EXPECT_EQ(g, c.g) << Narrow(CKL_WideString(c.text));
    EXPECT_EQ(b, c.b) << Narrow(CKL_WideString(c.text));
  }
}

class ColorAccessorTest : public TreeMethodsTest {
 protected:
  // Reads (value null) or writes the accessor on the field's node.
  Answer Access(XFA_SOMNativeAccessor accessor, const CXFA_ScriptNodeRef& node,
                CXFA_ScriptRunner* runner, const char16_t* value) {
    Answer answer;
    answer.result = Keep(new FakeValue());
    if (value) answer.result->SetString(value);
    CXFA_ScriptPropertyArg slot(runner->GetRuntime(),
                                CXFA_ScriptArg(runner->GetRuntime(), answer.result));
    if (value)
      slot.MarkSetting();
    else
      slot.MarkGetting();
    CKL_WideString error(u"untouched");
    answer.ok = accessor(runner, slot, error, node);
    answer.error = answer.ok ? "" : Narrow(error);
    return answer;
  }
  std::string Get(XFA_SOMNativeAccessor accessor, const CXFA_ScriptNodeRef& node,
                  CXFA_ScriptRunner* runner) {
    const Answer answer = Access(accessor, node, runner, nullptr);
    EXPECT_TRUE(answer.ok);
    return Narrow(
        CKL_WideString(answer.result->text.c_str(), static_cast<int>(answer.result->text.size())));
  }
  // The colour texts stored on the field's border edges, in order.
  std::vector<std::string> EdgeColors(const char16_t* field) {
    std::vector<std::string> out;
    for (int i = 0; i < 4; ++i) {
      const CXFA_ScriptNodeRef color =
          Node(std::u16string(kS1) + u"." + field + u"[0].border[0].edge[" +
               std::u16string(1, u'0' + i) + u"].color[0]");
      CKL_WideString text;
      if (!color.IsNull()) color.GetNamedValue(u"value", text);
      out.push_back(color.IsNull() ? "-" : Narrow(text));
    }
    return out;
  }
};

TEST_F(ColorAccessorTest, BorderColorIsWrittenToEveryEdge) {
  RunnerPtr runner = Runner(formcalc_, Node(kS1));
  const CXFA_ScriptNodeRef field = Field(u"Field1[0]");
  struct Case {
    const char16_t* text;
    const char* stored;
  } cases[] = {
      {u"255,0,0", "255,0,0"},
      // A component above 255 saturates instead of running into the next
      // byte (which would make red 44).
      {u"300,0,0", "255,0,0"},
      {u" 10, 20 ,x30", "10,20,30"},
      {u"12", "12,0,0"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Access(&XFA_AccessUIBorderColor, field, runner.get(), c.text).ok);
    EXPECT_EQ(EdgeColors(u"Field1"), std::vector<std::string>(4, c.stored))
        << Narrow(CKL_WideString(c.text));
    EXPECT_EQ(Get(&XFA_AccessUIBorderColor, field, runner.get()), c.stored);
  }
  // A border without edges is left alone; reading gives the default edge.
  const CXFA_ScriptNodeRef second = Field(u"Field1[1]");
  EXPECT_EQ(Get(&XFA_AccessUIBorderColor, second, runner.get()), "0,0,0");
  ASSERT_TRUE(Access(&XFA_AccessUIBorderColor, second, runner.get(), u"1,2,3").ok);
  EXPECT_EQ(Get(&XFA_AccessUIBorderColor, second, runner.get()), "0,0,0");
}

TEST_F(ColorAccessorTest, BorderWidthFillAndFontColors) {
  RunnerPtr runner = Runner(javascript_, Node(kS1));
  const CXFA_ScriptNodeRef field = Field(u"Field1[0]");
  EXPECT_EQ(Get(&XFA_AccessUIBorderWidth, field, runner.get()), "0.499000pt");
  // The text reads as stored files do (1999 thousandths), and a stored
  // 1.999 pt reads back the same.
  ASSERT_TRUE(Access(&XFA_AccessUIBorderWidth, field, runner.get(), u"2pt").ok);
  EXPECT_EQ(Get(&XFA_AccessUIBorderWidth, field, runner.get()), "1.999000pt");
  ASSERT_TRUE(Access(&XFA_AccessUIBorderWidth, field, runner.get(), u"1in").ok);
  const CXFA_ScriptNodeRef edge0 = Node(std::u16string(kS1) + u".Field1[0].border[0].edge[0]");
  CKL_WideString inch;
  edge0.GetNamedValue(u"thickness", inch);
  EXPECT_EQ(Narrow(inch), "72.000000pt");  // one inch, as typed
  // Without a unit the width is 0.
  ASSERT_TRUE(Access(&XFA_AccessUIBorderWidth, field, runner.get(), u"2").ok);
  EXPECT_EQ(Get(&XFA_AccessUIBorderWidth, field, runner.get()), "0.000000pt");
  const CXFA_ScriptNodeRef edge3 = Node(std::u16string(kS1) + u".Field1[0].border[0].edge[3]");
  CKL_WideString thickness;
  edge3.GetNamedValue(u"thickness", thickness);
  EXPECT_EQ(Narrow(thickness), "0.000000pt");

  const CXFA_ScriptNodeRef solo = Field(u"solo");
  const CXFA_ScriptNodeRef painted = Field(u"painted");
  EXPECT_EQ(Get(&XFA_AccessUIFillColor, solo, runner.get()), "255,255,255");
  EXPECT_EQ(Get(&XFA_AccessUIFillColor, painted, runner.get()), "1,2,3");
  ASSERT_TRUE(Access(&XFA_AccessUIFillColor, solo, runner.get(), u"0,128,255").ok);
  EXPECT_EQ(Get(&XFA_AccessUIFillColor, solo, runner.get()), "0,128,255");
  EXPECT_EQ(Get(&XFA_AccessUIFontColor, solo, runner.get()), "0,0,0");
  EXPECT_EQ(Get(&XFA_AccessUIFontColor, painted, runner.get()), "4,5,6");
  ASSERT_TRUE(Access(&XFA_AccessUIFontColor, solo, runner.get(), u"7,8,9").ok);
  EXPECT_EQ(Get(&XFA_AccessUIFontColor, solo, runner.get()), "7,8,9");
  // The first field's fill is made with its border's fill.
  EXPECT_EQ(Get(&XFA_AccessUIFillColor, field, runner.get()), "255,255,255");
}

TEST_F(ColorAccessorTest, NodesWithoutWidgetDataFailAndChangeNothing) {
  RunnerPtr runner = Runner(formcalc_, Node(kS1));
  RunnerPtr bare = Runner(formcalc_, Node(kS1), false);
  const CXFA_ScriptNodeRef template_field = Node(u"xfa[0].template[0].form1[0].s1[0].Field1[0]");
  ASSERT_FALSE(template_field.IsNull());
  for (XFA_SOMNativeAccessor accessor : {&XFA_AccessUIBorderColor, &XFA_AccessUIBorderWidth,
                                         &XFA_AccessUIFillColor, &XFA_AccessUIFontColor}) {
    for (const char16_t* value : {static_cast<const char16_t*>(nullptr), u"9,9,9"}) {
      const Answer on_template = Access(accessor, template_field, runner.get(), value);
      EXPECT_FALSE(on_template.ok);
      EXPECT_EQ(on_template.error, "");
      const Answer no_view = Access(accessor, Field(u"Field1[0]"), bare.get(), value);
      EXPECT_FALSE(no_view.ok);
      EXPECT_EQ(no_view.error, "");
    }
  }
  // Nothing was made on the template's field: its border has its four
  // plain edges, none with a colour, and it has no font.
  CXFA_Node* node = template_field.GetXFANode();
  const XFA_ElementInfo* border = XFA_GetElementByName(u"border");
  const XFA_ElementInfo* edge = XFA_GetElementByName(u"edge");
  const XFA_ElementInfo* color = XFA_GetElementByName(u"color");
  const XFA_ElementInfo* font = XFA_GetElementByName(u"font");
  CXFA_Node* border_node = node->GetChildByElement(0, border->element, false);
  ASSERT_NE(border_node, nullptr);
  for (int i = 0; i < 4; ++i) {
    CXFA_Node* edge_node = border_node->GetChildByElement(i, edge->element, false);
    ASSERT_NE(edge_node, nullptr);
    EXPECT_EQ(edge_node->GetChildByElement(0, color->element, false), nullptr);
  }
  EXPECT_EQ(node->GetChildByElement(0, font->element, false), nullptr);
}

}  // namespace xfa_treemethods_test
