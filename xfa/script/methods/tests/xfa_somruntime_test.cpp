// The binding runtime over an opened form: class names and engine objects
// of nodes and lists, the object of a variables script, comparisons,
// container events with their errors and nesting bound, the error texts
// with a language pack, and dynamic members read and written under both
// languages.
#include "xfa/script/methods/xfa_somruntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "xfa/model/dom/cxfa_node.h"
#include "xfa/script/methods/cxfa_nodelist.h"
#include "xfa/script/methods/cxfa_scriptarg.h"
#include "xfa/script/methods/cxfa_somobject.h"
#include "xfa/script/methods/tests/xfa_binding_test_util.h"
#include "xfa/script/tests/xfa_script_test_util.h"
#include "xfa/script/tests/xfa_standin_classes.h"
#include "xfa/script/xfa_scriptglue.h"

namespace xfa_somruntime_test {

using xfa_binding_test::FakeHandle;
using xfa_binding_test::FakeRuntime;
using xfa_binding_test::FakeValue;
using xfa_binding_test::RunnerPtr;
using xfa_binding_test::ValuePtr;
using xfa_script_test::Narrow;
using xfa_script_test::ValueOf;

constexpr const char16_t* kForm1 = u"xfa[0].form[0].form1[0]";

// A native object of its own over a node, outside any engine.
struct Native {
  explicit Native(const CXFA_ScriptNodeRef& node) : holder(0) {
    object = new CXFA_SOMObject(&holder);
    holder.SetObject(object);
    object->SetNode(node);
  }
  CXFA_SOMObjectHolder holder;
  CXFA_SOMObject* object;
};

class BindingRuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    XFA_FillScriptServices(services_);
    XFA_SetScriptServices(&services_);
    xfa_standin::Install();
    form_ = std::make_unique<xfa_script_test::OpenedForm>(&host_);
    ASSERT_TRUE(form_->Open(xfa_script_test::Fixture("bindings.xdp")));
  }
  void TearDown() override {
    form_.reset();
    xfa_standin::Uninstall();
    XFA_SetScriptServices(nullptr);
  }

  CXFA_ScriptNodeRef Node(const char16_t* path) {
    std::unique_ptr<CXFA_ScriptContext, void (*)(CXFA_ScriptContext*)> context(
        new CXFA_DocScriptContext(), [](CXFA_ScriptContext* c) { c->Release(); });
    context->SetModelProvider(form_->provider());
    CXFA_ScriptNodeRef node;
    context->ResolveSingle({}, path, node, 0x0F);
    return node;
  }
  CXFA_ScriptNodeRef Field(const char16_t* name) {
    return Node((std::u16string(kForm1) + u"." + name).c_str());
  }

  // A runner of the runtime whose context is set up as a run's is.
  RunnerPtr Runner(CXFA_ScriptRuntime& runtime, const CXFA_ScriptNodeRef& self) {
    RunnerPtr runner(runtime.NewScriptRunner());
    CXFA_ScriptContext* context = runner->GetContext();
    context->SetModelProvider(form_->provider());
    context->SetThisNode(nullptr, self);
    context->SetScriptObjectCache(form_->form()->GetScriptObjectCache());
    context->SetAccessedNodeList(&accessed_);
    return runner;
  }

  // A value of the runtime, owned by the test.
  CXFA_ScriptValue* Keep(CXFA_ScriptValue* value) {
    values_.emplace_back(value);
    return value;
  }

  xfa_binding_test::TextHost host_;
  XFA_ScriptServices services_{};
  std::unique_ptr<xfa_script_test::OpenedForm> form_;
  FakeRuntime formcalc_{XFA_SCRIPTLANG_FormCalc, xfa_binding_test::BindingClasses()};
  FakeRuntime javascript_{XFA_SCRIPTLANG_JavaScript, xfa_binding_test::BindingClasses()};
  std::vector<CXFA_ScriptNodeRef> accessed_;
  std::vector<ValuePtr> values_;
};

TEST_F(BindingRuntimeTest, ClassNamesOfElementsAndDataNodes) {
  struct Case {
    const char16_t* path;
    const char* expected;
  };
  const Case cases[] = {
      {u"xfa[0].form[0].form1[0]", "subform"},
      {u"xfa[0].form[0].form1[0].s1[0].one[0]", "field"},
      {u"xfa[0].form[0].form1[0].d[0]", "draw"},
      // "dataValue" wins over the children it has.
      {u"xfa[0].datasets[0].data[0].form1[0].note[0]", "dataValue"},
      // Another value names no class: out keeps what it held.
      {u"xfa[0].datasets[0].data[0].form1[0].odd[0]", "kept"},
      {u"xfa[0].datasets[0].data[0].form1[0].empty[0]", "dataValue"},
      {u"xfa[0].datasets[0].data[0].form1[0]", "dataGroup"},
  };
  for (const Case& c : cases) {
    const CXFA_ScriptNodeRef node = Node(c.path);
    ASSERT_FALSE(node.IsNull()) << Narrow(CKL_WideString(c.path));
    CKL_WideString name(u"kept");
    XFA_GetSOMClassName(node, name);
    EXPECT_EQ(Narrow(name), c.expected) << Narrow(CKL_WideString(c.path));
  }
  const CXFA_ScriptNodeRef none;
  struct KindCase {
    int32_t kind;
    const char* expected;
  };
  const KindCase kinds[] = {{2, "Host"},
                            {3, "EventPseudoModel"},
                            {4, "Layout"},
                            {5, "Xfa"},
                            {6, "Form"},
                            {7, "template"},
                            {8, "Config"},
                            {9, "dataModel"},
                            {12, "dataGroup"},
                            {13, "nodeList"},
                            {-1, ""},
                            {0, ""},
                            {1, ""},
                            {10, ""},
                            {14, "SignaturePseudoModel"},
                            {15, ""}};
  for (const KindCase& k : kinds)
    EXPECT_EQ(Narrow(XFA_GetSOMClassNameByKind(none, k.kind)), k.expected) << k.kind;
}

TEST_F(BindingRuntimeTest, ModelObjectOfEachKind) {
  RunnerPtr runner = Runner(formcalc_, Node(kForm1));
  CXFA_ScriptNodeRef model;
  XFA_GetSOMObjectByKind(model, runner.get(), Field(u"s1.one"));
  EXPECT_EQ(model.GetKind(), XFA_SCRIPTKIND_Form);
  XFA_GetSOMObjectByKind(model, runner.get(), Node(u"xfa[0].datasets[0].data[0].form1[0]"));
  EXPECT_EQ(model.GetKind(), XFA_SCRIPTKIND_Datasets);
  XFA_GetSOMObjectByKind(model, runner.get(), Node(u"$host"));
  EXPECT_EQ(model.GetKind(), XFA_SCRIPTKIND_Host);
  XFA_GetSOMObjectByKind(model, runner.get(), Node(u"xfa"));
  EXPECT_EQ(model.GetKind(), XFA_SCRIPTKIND_Xfa);
  XFA_GetSOMObjectByKind(model, runner.get(), CXFA_ScriptNodeRef());
  EXPECT_TRUE(model.IsNull());
}

TEST_F(BindingRuntimeTest, ObjectsOfNodesAndListsAreBoundAndCompared) {
  RunnerPtr runner = Runner(formcalc_, Node(kForm1));
  const CXFA_ScriptNodeRef x = Field(u"s1.one");
  std::unique_ptr<CXFA_ScriptEngineObject, void (*)(CXFA_ScriptEngineObject*)> one(
      XFA_NewScriptObject(runner.get(), x), [](CXFA_ScriptEngineObject* o) { o->Release(); });
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(static_cast<FakeHandle*>(one.get())->record->class_name, u"XFA_SOMField");
  CXFA_ScriptNodeRef bound;
  XFA_GetScriptObjectNode(bound, runner.get(), one.get());
  EXPECT_TRUE(bound.IsSameNode(x));
  // A class the runtime does not know gives no object.
  EXPECT_EQ(XFA_NewScriptObject(runner.get(), Node(u"xfa[0].form[0].form1[0].pageSet[0]")),
            nullptr);

  auto release = [](CXFA_ScriptEngineObject* o) { o->Release(); };
  std::unique_ptr<CXFA_ScriptEngineObject, decltype(release)> again(
      XFA_NewScriptObject(runner.get(), x), release);
  std::unique_ptr<CXFA_ScriptEngineObject, decltype(release)> other(
      XFA_NewScriptObject(runner.get(), Field(u"s1.two")), release);
  CXFA_ScriptContext* context = runner->GetContext();
  std::unique_ptr<CXFA_ScriptEngineObject, decltype(release)> list(
      XFA_NewListScriptObject(runner.get(),
                              XFA_NewNodeListObject(XFA_NODELIST_Children, x, context)),
      release);
  std::unique_ptr<CXFA_ScriptEngineObject, decltype(release)> list2(
      XFA_NewListScriptObject(runner.get(),
                              XFA_NewNodeListObject(XFA_NODELIST_Children, x, context)),
      release);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(static_cast<FakeHandle*>(list.get())->record->class_name, u"XFA_SOMList");
  EXPECT_EQ(context->HasPendingList(), 0);
  EXPECT_EQ(context->GetPendingList(), nullptr);
  auto* holder = static_cast<CXFA_SOMObjectHolder*>(formcalc_.GetPrivate(list.get()));
  ASSERT_NE(holder->GetObject()->GetAttachedList(), nullptr);
  EXPECT_TRUE(holder->GetObject()->IsDetached());
  EXPECT_TRUE(holder->GetObject()->Node().IsNull());

  auto same = [&](CXFA_ScriptEngineObject* a, CXFA_ScriptEngineObject* b) {
    int out = -1;
    EXPECT_EQ(XFA_CompareScriptObjects(runner.get(), a, b, &out), 1);
    return out;
  };
  EXPECT_EQ(same(one.get(), one.get()), 1);
  EXPECT_EQ(same(one.get(), again.get()), 1);
  EXPECT_EQ(same(one.get(), other.get()), 0);
  EXPECT_EQ(same(list.get(), list.get()), 1);
  EXPECT_EQ(same(list.get(), list2.get()), 0);
  EXPECT_EQ(same(one.get(), nullptr), 0);
  EXPECT_EQ(XFA_CompareScriptObjects(runner.get(), one.get(), again.get(), nullptr), 1);
}

TEST_F(BindingRuntimeTest, ListKeptPastItsRunAnswersFromTheRunThatAsks) {
  // The object a script variable keeps across runs: made in one run, read
  // in a later one, after the first run's context is gone.
  CXFA_ScriptEngineObject* kept = nullptr;
  {
    RunnerPtr first = Runner(formcalc_, Node(kForm1));
    kept = XFA_NewListScriptObject(
        first.get(),
        XFA_NewNodeListObject(XFA_NODELIST_SameName, Field(u"f[0]"), first->GetContext()));
  }
  ASSERT_NE(kept, nullptr);
  auto* holder = static_cast<CXFA_SOMObjectHolder*>(formcalc_.GetPrivate(kept));
  CXFA_NodeList* list = holder->GetObject()->GetAttachedList();
  ASSERT_NE(list, nullptr);
  RunnerPtr later = Runner(formcalc_, Node(kForm1));
  EXPECT_EQ(list->Count(later->GetContext()), 2);
  Field(u"f[1]").GetXFANode()->SetAttribute(u"name", u"renamed", false);
  EXPECT_EQ(list->Count(later->GetContext()), 1);
  EXPECT_EQ(list->Count(nullptr), 0);
  kept->Release();
}

TEST_F(BindingRuntimeTest, ListObjectWithoutListClassParksNothing) {
  FakeRuntime bare(XFA_SCRIPTLANG_FormCalc, {u"XFA_SOMField"});
  RunnerPtr runner = Runner(bare, Node(kForm1));
  EXPECT_EQ(XFA_NewListScriptObject(runner.get(),
                                    XFA_NewNodeListObject(XFA_NODELIST_Array, CXFA_ScriptNodeRef(),
                                                          runner->GetContext())),
            nullptr);
  EXPECT_EQ(runner->GetContext()->HasPendingList(), 0);
  // The next object binds to its node, not to a left-over list.
  std::unique_ptr<CXFA_ScriptEngineObject, void (*)(CXFA_ScriptEngineObject*)> field(
      XFA_NewScriptObject(runner.get(), Field(u"s1.one")),
      [](CXFA_ScriptEngineObject* o) { o->Release(); });
  ASSERT_NE(field, nullptr);
  auto* holder = static_cast<CXFA_SOMObjectHolder*>(bare.GetPrivate(field.get()));
  EXPECT_FALSE(holder->GetObject()->IsDetached());
}

TEST_F(BindingRuntimeTest, VariablesScriptObjectIsMadeOncePerDocument) {
  const CXFA_ScriptNodeRef script = Node(u"xfa[0].form[0].form1[0].variables[0].util[0]");
  ASSERT_FALSE(script.IsNull());
  RunnerPtr runner = Runner(formcalc_, Node(kForm1));
  CXFA_ScriptEngineObject* first = XFA_NewScriptObject(runner.get(), script);
  ASSERT_NE(first, nullptr);
  FakeHandle* handle = static_cast<FakeHandle*>(first);
  EXPECT_EQ(handle->record->class_name, u"XFA_SOMSubform");
  CXFA_ScriptNodeRef container;
  XFA_GetScriptObjectNode(container, runner.get(), first);
  EXPECT_TRUE(container.IsSameNode(Node(kForm1)));
  ASSERT_EQ(formcalc_.ran.size(), 1u);
  EXPECT_EQ(formcalc_.ran[0], u"var rate = 2");
  CXFA_ScriptEngineObject* second = XFA_NewScriptObject(runner.get(), script);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(static_cast<FakeHandle*>(second)->record, handle->record);
  EXPECT_EQ(formcalc_.ran.size(), 1u);
  // The JavaScript runtime refuses the FormCalc script's cached object and
  // makes none of its own.
  RunnerPtr js = Runner(javascript_, Node(kForm1));
  EXPECT_EQ(XFA_NewVariablesScriptObject(&javascript_, js.get(), script), nullptr);
  EXPECT_TRUE(javascript_.ran.empty());
  EXPECT_TRUE(javascript_.records.empty());
  first->Release();
  second->Release();
  // The document releases the cached object at close, through its runtime.
  void* cached = nullptr;
  bool java_script = true;
  ASSERT_TRUE(form_->form()->GetScriptObjectCache()->Lookup(script, cached, java_script));
  EXPECT_FALSE(java_script);
  form_->form()->GetScriptObjectCache()->Remove(script.GetXFANode());
  static_cast<CXFA_ScriptEngineObject*>(cached)->Release();
}

TEST_F(BindingRuntimeTest, ActivityTableIsExactAndCaseSensitive) {
  EXPECT_EQ(XFA_GetSOMActivityCode(u"click"), 0);
  EXPECT_EQ(XFA_GetSOMActivityCode(u"initialize"), 8);
  EXPECT_EQ(XFA_GetSOMActivityCode(u"postSign"), 17);
  EXPECT_EQ(XFA_GetSOMActivityCode(u"calculate"), 28);
  EXPECT_EQ(XFA_GetSOMActivityCode(u"Click"), -1);
  EXPECT_EQ(XFA_GetSOMActivityCode(u"click "), -1);
  EXPECT_EQ(XFA_GetSOMActivityCode(u""), -1);
}

TEST_F(BindingRuntimeTest, ExecMethodsCheckTheirArgumentsAndRunTheEvent) {
  RunnerPtr runner = Runner(formcalc_, Node(kForm1));
  CXFA_ScriptRuntime* runtime = &formcalc_;
  Native tap(Field(u"tap"));
  CXFA_ScriptArg result(runtime);
  auto args = [&](std::initializer_list<CXFA_ScriptValue*> values) {
    CXFA_ScriptArgList list;
    for (CXFA_ScriptValue* value : values) list.Add(CXFA_ScriptArg(runtime, Keep(value)));
    return list;
  };
  struct Case {
    const char* what;
    bool (CXFA_SOMObject::*method)(CXFA_ScriptRunner*, CXFA_ScriptArgList&, CXFA_ScriptArg&,
                                   CKL_WideString&);
    CXFA_ScriptArgList list;
    const char* error;
  };
  Case cases[] = {
      {"Click", &CXFA_SOMObject::execEvent, args({runtime->NewString(u"Click")}),
       "Invalid enumerated value:Click"},
      {"no argument", &CXFA_SOMObject::execEvent, args({}),
       "Incorrect number of parameters calling method 'execEvent'"},
      {"two arguments", &CXFA_SOMObject::execEvent,
       args({runtime->NewString(u"click"), runtime->NewNumber(1)}),
       "Incorrect number of parameters calling method 'execEvent'"},
      {"calculate", &CXFA_SOMObject::execCalculate, args({runtime->NewNumber(1)}),
       "Incorrect number of parameters calling method 'execCalculate'"},
      {"initialize", &CXFA_SOMObject::execInitialize, args({runtime->NewNumber(1)}),
       "Incorrect number of parameters calling method 'execInitialize'"},
      {"validate", &CXFA_SOMObject::execValidate, args({runtime->NewNumber(1)}),
       "Incorrect number of parameters calling method 'execValidate'"},
  };
  for (Case& c : cases) {
    CKL_WideString error;
    EXPECT_FALSE((tap.object->*c.method)(runner.get(), c.list, result, error)) << c.what;
    EXPECT_EQ(Narrow(error), c.error) << c.what;
  }
  EXPECT_EQ(ValueOf(Field(u"taps")), "0");
  CXFA_ScriptArgList click = args({runtime->NewString(u"click")});
  CKL_WideString error;
  EXPECT_TRUE(tap.object->execEvent(runner.get(), click, result, error)) << Narrow(error);
  EXPECT_EQ(ValueOf(Field(u"taps")), "1");
  // The calculation reads taps anew.
  CXFA_ScriptArgList none;
  EXPECT_TRUE(Native(Field(u"twice")).object->execCalculate(runner.get(), none, result, error));
  EXPECT_EQ(ValueOf(Field(u"twice")), "2");
  // A node without widget data fails with no text.
  Native template_node(Node(u"xfa[0].template[0].form1[0]"));
  error = CKL_WideString(u"unchanged");
  error.Empty();
  EXPECT_FALSE(template_node.object->execInitialize(runner.get(), none, result, error));
  EXPECT_TRUE(error.IsEmpty());

  // JavaScript takes only a text.
  RunnerPtr js = Runner(javascript_, Node(kForm1));
  CXFA_ScriptArgList number;
  number.Add(CXFA_ScriptArg(&javascript_, Keep(javascript_.NewNumber(0))));
  EXPECT_FALSE(tap.object->execEvent(js.get(), number, result, error));
  EXPECT_EQ(Narrow(error), "Argument mismatch in property or function argument");
  CXFA_ScriptArgList text;
  text.Add(CXFA_ScriptArg(&javascript_, Keep(javascript_.NewString(u"click"))));
  EXPECT_TRUE(tap.object->execEvent(js.get(), text, result, error));
  EXPECT_EQ(ValueOf(Field(u"taps")), "2");
}

TEST_F(BindingRuntimeTest, EventThatRunsItselfStopsAfterSixteenNestedRuns) {
  RunnerPtr runner = Runner(formcalc_, Node(kForm1));
  Native loop(Field(u"loop"));
  CXFA_ScriptArg result(&formcalc_);
  CXFA_ScriptArgList click;
  click.Add(CXFA_ScriptArg(&formcalc_, Keep(formcalc_.NewString(u"click"))));
  CKL_WideString error;
  // The innermost run is refused, so every run above it fails too.
  EXPECT_FALSE(loop.object->execEvent(runner.get(), click, result, error));
  EXPECT_EQ(ValueOf(Field(u"counter")), "16");
  // The count is back at 0: the form still runs its events.
  EXPECT_FALSE(loop.object->execEvent(runner.get(), click, result, error));
  EXPECT_EQ(ValueOf(Field(u"counter")), "32");
  Native tap(Field(u"tap"));
  EXPECT_TRUE(tap.object->execEvent(runner.get(), click, result, error));
  EXPECT_EQ(ValueOf(Field(u"taps")), "1");
}

TEST_F(BindingRuntimeTest, ErrorTextsComeFromTheHostWhenTheirConversionsMatch) {
  RunnerPtr runner = Runner(formcalc_, Node(kForm1));
  struct Case {
    int32_t number;
    std::u16string pack;  // empty: no replacement
    const char* expected;
  };
  const Case cases[] = {
      {65, u"", "Incorrect number of parameters calling method 'execEvent'"},
      {65, u"Falsche Anzahl bei '%s'", "Falsche Anzahl bei 'execEvent'"},
      {65, u"Falsche Anzahl bei '%d'", "Incorrect number of parameters calling method 'execEvent'"},
      {65, u"Falsche Anzahl", "Incorrect number of parameters calling method 'execEvent'"},
      {65, u"%s und %s", "Incorrect number of parameters calling method 'execEvent'"},
      {65, u"100%% '%s'", "100% 'execEvent'"},
      {22, u"[%s] zu oft\n", "[execEvent] zu oft\n"},
      {22, u"[%ls]", "The element [execEvent] has violated its allowable number of occurrences\n"},
      {10, u"Ungueltig:", "Ungueltig:"},
  };
  for (const Case& c : cases) {
    host_.overrides.clear();
    if (!c.pack.empty()) host_.overrides[c.number] = c.pack;
    CKL_WideString text;
    XFA_FormatScriptErrorText(runner.get(), c.number, CKL_WideString(u"execEvent"), text);
    EXPECT_EQ(Narrow(text), c.expected) << Narrow(CKL_WideString(c.pack.c_str()));
  }
  // A host with no text for it: the error is empty.
  host_.overrides = {{65, u""}};
  host_.overrides[65].clear();
  CKL_WideString text(u"x");
  XFA_FormatScriptErrorText(runner.get(), 65, CKL_WideString(u"execEvent"), text);
  EXPECT_TRUE(text.IsEmpty());
}

TEST_F(BindingRuntimeTest, DynamicMembersReadOneNodeOrAnArrayAndRecordThem) {
  RunnerPtr runner = Runner(formcalc_, Node(kForm1));
  Native form1(Node(kForm1));
  // Under FormCalc a bare name is its first occurrence.
  ASSERT_NE(form1.object->ResolveDynamicMember(runner.get(), CKL_WideString(u"f")), 0);
  EXPECT_EQ(runner->GetContext()->GetResolvedNodes()->size(), 1u);
  ASSERT_NE(form1.object->ResolveDynamicMember(runner.get(), CKL_WideString(u"f[*]")), 0);
  FakeValue* slot = static_cast<FakeValue*>(Keep(formcalc_.NewValue()));
  CXFA_ScriptPropertyArg read(&formcalc_, CXFA_ScriptArg(&formcalc_, slot));
  read.MarkGetting();
  CKL_WideString error;
  ASSERT_TRUE(
      form1.object->AccessDynamicMember(runner.get(), CKL_WideString(u"f[*]"), read, error));
  ASSERT_EQ(slot->type, XFA_SCRIPTVALUE_Array);
  ASSERT_EQ(slot->elements.size(), 2u);
  for (auto* element : slot->elements) {
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->class_name, u"XFA_SOMField");
  }
  // Both fields are recorded as read (the calculation dependencies).
  for (const char16_t* f : {u"f[0]", u"f[1]"}) {
    const CXFA_ScriptNodeRef node = Field(f);
    EXPECT_TRUE(std::any_of(accessed_.begin(), accessed_.end(),
                            [&](const CXFA_ScriptNodeRef& a) { return a.IsSameNode(node); }));
  }

  ASSERT_NE(form1.object->ResolveDynamicMember(runner.get(), CKL_WideString(u"s1")), 0);
  FakeValue* one = static_cast<FakeValue*>(Keep(formcalc_.NewValue()));
  CXFA_ScriptPropertyArg single(&formcalc_, CXFA_ScriptArg(&formcalc_, one));
  ASSERT_TRUE(
      form1.object->AccessDynamicMember(runner.get(), CKL_WideString(u"s1"), single, error));
  ASSERT_EQ(one->type, XFA_SCRIPTVALUE_EngineObject);
  EXPECT_EQ(one->object->class_name, u"XFA_SOMSubform");
  EXPECT_EQ(form1.object->ResolveDynamicMember(runner.get(), CKL_WideString(u"nothing")), 0);
  // A result slot without value gets one made by the runtime.
  ASSERT_NE(form1.object->ResolveDynamicMember(runner.get(), CKL_WideString(u"d")), 0);
  CXFA_ScriptPropertyArg bare(&formcalc_);
  ASSERT_TRUE(form1.object->AccessDynamicMember(runner.get(), CKL_WideString(u"d"), bare, error));
  ASSERT_TRUE(bare.Arg().HasValue());
  EXPECT_EQ(bare.Arg().GetType(), XFA_SCRIPTVALUE_EngineObject);
}

TEST_F(BindingRuntimeTest, FoundNodesWithoutAnObjectKeepTheirSlots) {
  FakeRuntime no_fields(XFA_SCRIPTLANG_FormCalc, {u"XFA_SOMSubform"});
  RunnerPtr runner = Runner(no_fields, Node(kForm1));
  Native form1(Node(kForm1));
  ASSERT_NE(form1.object->ResolveDynamicMember(runner.get(), CKL_WideString(u"f[*]")), 0);
  FakeValue* slot = static_cast<FakeValue*>(Keep(no_fields.NewValue()));
  CXFA_ScriptPropertyArg read(&no_fields, CXFA_ScriptArg(&no_fields, slot));
  CKL_WideString error;
  ASSERT_TRUE(
      form1.object->AccessDynamicMember(runner.get(), CKL_WideString(u"f[*]"), read, error));
  ASSERT_EQ(slot->type, XFA_SCRIPTVALUE_Array);
  EXPECT_EQ(slot->elements, (std::vector<xfa_binding_test::FakeObjectRecord*>{nullptr, nullptr}));
  // One node without an object leaves the result as it was.
  ASSERT_NE(form1.object->ResolveDynamicMember(runner.get(), CKL_WideString(u"tap")), 0);
  FakeValue* one = static_cast<FakeValue*>(Keep(no_fields.NewValue()));
  CXFA_ScriptPropertyArg single(&no_fields, CXFA_ScriptArg(&no_fields, one));
  ASSERT_TRUE(
      form1.object->AccessDynamicMember(runner.get(), CKL_WideString(u"tap"), single, error));
  EXPECT_EQ(one->type, XFA_SCRIPTVALUE_Undefined);
}

TEST_F(BindingRuntimeTest, SecondPassSearchesUpOnlyFromTheThisNodeUnderFormCalc) {
  Native s1(Field(u"s1"));
  RunnerPtr from_form1 = Runner(formcalc_, Node(kForm1));
  EXPECT_EQ(s1.object->ResolveDynamicMember(from_form1.get(), CKL_WideString(u"tap")), 0);
  RunnerPtr from_s1 = Runner(formcalc_, Field(u"s1"));
  EXPECT_NE(s1.object->ResolveDynamicMember(from_s1.get(), CKL_WideString(u"tap")), 0);
  // JavaScript searches up from any object unless the form scopes strictly.
  RunnerPtr js = Runner(javascript_, Node(kForm1));
  EXPECT_NE(s1.object->ResolveDynamicMember(js.get(), CKL_WideString(u"tap")), 0);
}

TEST_F(BindingRuntimeTest, DynamicMemberAssignments) {
  RunnerPtr runner = Runner(formcalc_, Node(kForm1));
  Native form1(Node(kForm1));
  auto assign = [&](CXFA_SOMObject* object, const char16_t* name, CXFA_ScriptValue* value,
                    CKL_WideString& error) {
    EXPECT_NE(object->ResolveDynamicMember(runner.get(), CKL_WideString(name)), 0);
    CXFA_ScriptPropertyArg write(&formcalc_, CXFA_ScriptArg(&formcalc_, Keep(value)));
    write.MarkSetting();
    return object->AccessDynamicMember(runner.get(), CKL_WideString(name), write, error);
  };
  CKL_WideString error;
  // The draw's text as the layout shows it is its content.
  Field(u"d").SetString(u"label");
  // Null leaves a draw as it was; a text goes in.
  EXPECT_TRUE(assign(form1.object, u"d", formcalc_.NewNull(), error));
  EXPECT_EQ(ValueOf(Field(u"d")), "label");
  EXPECT_TRUE(assign(form1.object, u"d", formcalc_.NewString(u"new"), error));
  EXPECT_EQ(ValueOf(Field(u"d")), "new");
  // Every found node takes the value.
  EXPECT_TRUE(assign(form1.object, u"f[*]", formcalc_.NewString(u"both"), error));
  EXPECT_EQ(ValueOf(Field(u"f[0]")), "both");
  EXPECT_EQ(ValueOf(Field(u"f[1]")), "both");
  // A subform takes none, with the texts joined as they are.
  EXPECT_FALSE(assign(form1.object, u"s1", formcalc_.NewString(u"1"), error));
  EXPECT_EQ(Narrow(error), "Invalid property set operation;subformdoesn't have a default property");

  // JavaScript assigns nothing and reports success.
  RunnerPtr js = Runner(javascript_, Node(kForm1));
  ASSERT_NE(form1.object->ResolveDynamicMember(js.get(), CKL_WideString(u"f[*]")), 0);
  CXFA_ScriptPropertyArg write(&javascript_,
                               CXFA_ScriptArg(&javascript_, Keep(javascript_.NewString(u"js"))));
  write.MarkSetting();
  EXPECT_TRUE(form1.object->AccessDynamicMember(js.get(), CKL_WideString(u"f[*]"), write, error));
  EXPECT_EQ(ValueOf(Field(u"f[0]")), "both");
}

TEST_F(BindingRuntimeTest, ParentUnderJavaScript) {
  RunnerPtr js = Runner(javascript_, Node(kForm1));
  Native s1(Field(u"s1"));
  ASSERT_EQ(s1.object->ResolveDynamicMember(js.get(), CKL_WideString(u"parent")), 1);
  FakeValue* slot = static_cast<FakeValue*>(Keep(javascript_.NewValue()));
  CXFA_ScriptPropertyArg read(&javascript_, CXFA_ScriptArg(&javascript_, slot));
  CKL_WideString error;
  ASSERT_TRUE(s1.object->AccessDynamicMember(js.get(), CKL_WideString(u"parent"), read, error));
  EXPECT_EQ(slot->object->class_name, u"XFA_SOMSubform");
  // At the root the parent is one empty entry, and the read is not handled.
  Native root(Node(u"xfa"));
  ASSERT_EQ(root.object->ResolveDynamicMember(js.get(), CKL_WideString(u"parent")), 1);
  ASSERT_EQ(js->GetContext()->GetResolvedNodes()->size(), 1u);
  EXPECT_EQ(js->GetContext()->GetResolvedNodes()->front(), nullptr);
  EXPECT_FALSE(root.object->AccessDynamicMember(js.get(), CKL_WideString(u"parent"), read, error));
}

TEST_F(BindingRuntimeTest, ArgumentsCopyOnlyWhatHasAValue) {
  ValuePtr value(formcalc_.NewString(u"v"));
  CXFA_ScriptArg full(&formcalc_, value.get());
  CXFA_ScriptArg empty(&formcalc_);
  CXFA_ScriptArg copy(empty);
  EXPECT_EQ(copy.GetRuntime(), nullptr);
  CXFA_ScriptArg target(&javascript_, value.get());
  target = empty;
  EXPECT_EQ(target.GetRuntime(), &javascript_);
  target.CopyFrom(&javascript_, empty);
  EXPECT_FALSE(target.HasValue());
  EXPECT_EQ(target.GetRuntime(), &javascript_);
  target.CopyFrom(&javascript_, full);
  EXPECT_EQ(target.GetValue(), value.get());
  EXPECT_EQ(target.GetRuntime(), &formcalc_);
  target.SetValue(nullptr);
  EXPECT_EQ(target.GetValue(), value.get());
  // Readers without value answer neutral values; a writer makes one.
  EXPECT_EQ(empty.ToInteger(), 0);
  EXPECT_FALSE(empty.ToBoolean());
  EXPECT_TRUE(empty.ToString().IsEmpty());
  EXPECT_EQ(empty.ToObject(), nullptr);
  EXPECT_EQ(empty.ToNativeObject(), nullptr);
  empty.SetStringValue(CKL_WideString(u"made"));
  ASSERT_TRUE(empty.HasValue());
  EXPECT_EQ(Narrow(empty.ToString()), "made");
  CXFA_ScriptArg nothing;
  nothing.SetNumber(1);
  EXPECT_FALSE(nothing.HasValue());
  CXFA_ScriptArgList list(&formcalc_, 1, std::vector<CXFA_ScriptValue*>{value.get()}.data());
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.GetAt(0).GetValue(), value.get());
  EXPECT_EQ(list.GetAt(1).GetRuntime(), nullptr);
  EXPECT_EQ(list.GetAt(-1).GetValue(), nullptr);
  alignas(CXFA_ScriptArg) unsigned char storage[sizeof(CXFA_ScriptArg)];
  CXFA_ScriptArg* built = XFA_ConstructScriptArg(storage, &formcalc_, value.get());
  EXPECT_EQ(built->GetValue(), value.get());
  built->~CXFA_ScriptArg();
}

}  // namespace xfa_somruntime_test
