// Registration, thunks and handlers of the binding classes against a
// runtime that records every definition; the expectations are typed from
// the classes' member lists, not read from the data files.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "xfa/bindings/gen/xfa_bindings_base.h"
#include "xfa/bindings/gen/xfa_bindings_content.h"
#include "xfa/bindings/gen/xfa_bindings_draw.h"
#include "xfa/bindings/gen/xfa_bindings_instances.h"
#include "xfa/bindings/gen/xfa_bindings_subform.h"
#include "xfa/bindings/xfa_sombindings.h"
#include "xfa/script/xfa_somclassregistry.h"

namespace xfa_bindings_registration_test {

std::string Narrow(const char16_t* text) {
  std::string out;
  for (; text && *text; ++text) out += static_cast<char>(*text);
  return out;
}

// Records the definitions; refuses (answers -1) the call numbered refuse_at
// (1-based), answers zero_answer to the member definitions.
class RecordingRuntime final : public CXFA_ScriptRuntime {
 public:
  void SetOwner(CXFA_ScriptProvider*) override {}
  int32_t GetLanguage() override { return XFA_SCRIPTLANG_FormCalc; }
  CXFA_ScriptContext* CreateContext() override { return nullptr; }
  void DestroyContext() override {}
  int32_t DefineClass(const KL_WCHAR* name, int32_t type, XFA_ScriptConstructCallback,
                      XFA_ScriptDestroyCallback, void*) override {
    return Answer("class " + Narrow(name) + " type " + std::to_string(type), next_id++);
  }
  int32_t DefineProperty(int32_t, const KL_WCHAR* name, XFA_ScriptPropertyCallback getter,
                         XFA_ScriptPropertyCallback setter) override {
    if (getter) getters.push_back(getter);
    if (setter) setters.push_back(setter);
    return Answer("prop " + Narrow(name), member_answer);
  }
  int32_t SetDynamicHandlers(int32_t, XFA_ScriptHasPropertyCallback, XFA_ScriptDynamicCallback,
                             XFA_ScriptDynamicCallback, XFA_ScriptDynamicCallCallback) override {
    return Answer("handlers", member_answer);
  }
  int32_t DefineMethod(int32_t, const KL_WCHAR* name, XFA_ScriptMethodCallback method,
                       int32_t max) override {
    if (method) methods.push_back(method);
    return Answer("method " + Narrow(name) + " " + std::to_string(max), member_answer);
  }
  void* FindClass(const char*) override { return nullptr; }
  void SetGlobalClass(void*) override {}
  CXFA_ScriptRunner* NewScriptRunner() override { return nullptr; }
  void* NewObjectInRunner(CXFA_ScriptRunner*, void*) override { return nullptr; }
  void ReleaseObject(void*) override {}
  CXFA_ScriptValue* NewValue() override { return nullptr; }
  void SetPrivate(CXFA_ScriptEngineObject*, void* data) override { private_data = data; }
  void* GetPrivate(CXFA_ScriptEngineObject*) override { return private_data; }
  void ReportError(CXFA_ScriptValue*, const KL_WCHAR* where, const KL_WCHAR* message) override {
    reports.push_back(Narrow(where) + ": " + Narrow(message));
  }

  int32_t Answer(const std::string& line, int32_t answer) {
    calls.push_back(line);
    return static_cast<int32_t>(calls.size()) == refuse_at ? -1 : answer;
  }

  std::vector<std::string> calls;
  std::vector<std::string> reports;
  std::vector<XFA_ScriptPropertyCallback> getters;
  std::vector<XFA_ScriptPropertyCallback> setters;
  std::vector<XFA_ScriptMethodCallback> methods;
  int32_t refuse_at = 0;
  int32_t member_answer = 1;
  int32_t next_id = 3;
  void* private_data = nullptr;
};

class RecordingRunner final : public CXFA_ScriptRunner {
 public:
  explicit RecordingRunner(CXFA_ScriptRuntime* runtime) : runtime_(runtime) {}
  void Release() override {}
  CXFA_ScriptContext* CreateContext() override { return nullptr; }
  CXFA_ScriptRuntime* GetRuntime() override { return runtime_; }
  void SetEventParam(CXFA_EventParam*) override {}
  bool Run(const CKL_WideString&, CKL_WideString&, CXFA_ScriptValue*, void*) override {
    return false;
  }

 private:
  CXFA_ScriptRuntime* runtime_;
};

std::vector<std::string> Props(std::initializer_list<const char*> names) {
  std::vector<std::string> out;
  for (const char* name : names) out.push_back(std::string("prop ") + name);
  return out;
}

void Append(std::vector<std::string>& out, const std::vector<std::string>& more) {
  out.insert(out.end(), more.begin(), more.end());
}

const std::vector<std::string> kTreeProps =
    Props({"all", "classAll", "classIndex", "index", "name", "nodes", "parent", "somExpression"});
const std::vector<std::string> kNodeProps =
    Props({"id", "isContainer", "isNull", "model", "ns", "oneOfChild"});
const std::vector<std::string> kTreeMethods = {"method resolveNode 1", "method resolveNodes 1"};
const std::vector<std::string> kNodeMethods = {
    "method applyXSL 1",     "method assignNode 3",      "method clone 1",
    "method getAttribute 1", "method getElement 2",      "method isPropertySpecified 3",
    "method loadXML 3",      "method saveFilteredXML 2", "method saveXML 0",
    "method setAttribute 2"};

// Every class of the registration order.
constexpr int32_t kInstalledClasses = XFA_SOM_CLASS_COUNT;

TEST(BindingRegistrationTest, ElementClassesOfTheContentGroup) {
  {
    // No base: its two methods and its handlers, nothing inherited.
    RecordingRuntime runtime;
    EXPECT_EQ(3, XMLData::Register(&runtime, 1, nullptr));
    EXPECT_EQ(runtime.calls, (std::vector<std::string>{"class XMLData type 1", "method parse 2",
                                                       "method applyXPath 2", "handlers"}));
  }
  {
    RecordingRuntime runtime;
    EXPECT_EQ(3, XFA_SOMSubmitUrl::Register(&runtime, 0, nullptr));
    std::vector<std::string> expected = {"class XFA_SOMSubmitUrl type 0", "prop desc", "prop lock",
                                         "prop value", "handlers"};
    Append(expected, kNodeProps);
    Append(expected, kTreeProps);
    Append(expected, Props({"className"}));
    Append(expected, kNodeMethods);
    Append(expected, kTreeMethods);
    EXPECT_EQ(runtime.calls, expected);
  }
  {
    // A text-node class: its own two, then "{default}" and "value".
    RecordingRuntime runtime;
    EXPECT_EQ(3, XFA_SOMOid::Register(&runtime, 0, nullptr));
    ASSERT_GE(runtime.calls.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(runtime.calls.begin(), runtime.calls.begin() + 7),
              (std::vector<std::string>{"class XFA_SOMOid type 0", "prop use", "prop usehref",
                                        "handlers", "prop {default}", "prop value", "prop id"}));
  }
  {
    // Own methods come before the handlers; seventeen of them, at most 0
    // arguments each, then the node chain's twelve.
    RecordingRuntime runtime;
    EXPECT_EQ(3, XFA_SOMSource::Register(&runtime, 0, nullptr));
    ASSERT_GE(runtime.calls.size(), 22u);
    EXPECT_EQ(runtime.calls[4], "method addNew 0");
    EXPECT_EQ(runtime.calls[20], "method updateBatch 0");
    EXPECT_EQ(runtime.calls[21], "handlers");
    EXPECT_EQ(runtime.calls.size(), 1u + 3 + 17 + 1 + 15 + 12);
  }
}

// The property orders of the group's classes as written out for them:
// own properties, then the chain from "id" (or the text node's two, or the
// model's two) to "className".
TEST(BindingRegistrationTest, PropertyDefinitionOrdersOfTheContentGroup) {
  const std::vector<std::string> chain = {"id",         "isContainer",   "isNull",   "model",
                                          "ns",         "oneOfChild",    "all",      "classAll",
                                          "classIndex", "index",         "name",     "nodes",
                                          "parent",     "somExpression", "className"};
  auto with_chain = [&](std::vector<std::string> own) {
    own.insert(own.end(), chain.begin(), chain.end());
    return own;
  };
  using Register = int32_t (*)(CXFA_ScriptRuntime*, int32_t, void*);
  const struct {
    Register reg;
    const char* name;
    std::vector<std::string> props;
  } cases[] = {
      {&XFA_SOMPresent::Register, "Present", with_chain({"desc", "lock"})},
      {&XFA_SOMSubmitUrl::Register, "SubmitUrl", with_chain({"desc", "lock", "value"})},
      {&XFA_SOMTraverse::Register, "Traverse", with_chain({"operation", "ref", "use", "usehref"})},
      {&XFA_SOMToolTip::Register, "ToolTip", with_chain({"use", "usehref", "{default}", "value"})},
      {&XFA_SOMSubformSet::Register, "SubformSet",
       with_chain({"instanceIndex", "relation", "relevant", "use", "usehref"})},
      {&XFA_SOMSourceSet::Register, "SourceSet",
       with_chain({"use", "usehref", "aliasNode", "context"})},
      {&XFA_SOMSoapAddress::Register, "SoapAddress",
       with_chain({"use", "usehref", "{default}", "value"})},
      {&XFA_SOMSigning::Register, "Signing", with_chain({"type", "use", "usehref"})},
      {&XFA_SOMSource::Register, "Source", with_chain({"db", "use", "usehref"})},
      {&XFA_SOMWsdlConnection::Register, "WsdlConnection", with_chain({"dataDescription"})},
      {&XFA_SOMUri::Register, "Uri", with_chain({"use", "usehref", "{default}", "value"})},
  };
  for (const auto& c : cases) {
    RecordingRuntime runtime;
    EXPECT_EQ(3, c.reg(&runtime, 0, nullptr)) << c.name;
    std::vector<std::string> props;
    for (const std::string& call : runtime.calls)
      if (call.rfind("prop ", 0) == 0) props.push_back(call.substr(5));
    EXPECT_EQ(props, c.props) << c.name;
  }
  // Own methods, then the handlers, then the inherited members; the web
  // service connection's "execute" takes at most one argument.
  RecordingRuntime runtime;
  EXPECT_EQ(3, XFA_SOMWsdlConnection::Register(&runtime, 0, nullptr));
  std::vector<std::string> expected = {"class XFA_SOMWsdlConnection type 0", "prop dataDescription",
                                       "method execute 1", "handlers"};
  Append(expected, kNodeProps);
  Append(expected, kTreeProps);
  Append(expected, Props({"className"}));
  Append(expected, kNodeMethods);
  Append(expected, kTreeMethods);
  EXPECT_EQ(runtime.calls, expected);
}

TEST(BindingRegistrationTest, ClassesReceiveOwnMembersHandlersThenTheChainNearestBaseFirst) {
  {
    RecordingRuntime runtime;
    EXPECT_EQ(3, XFA_SOMGlobal::Register(&runtime, 0, nullptr));
    EXPECT_EQ(runtime.calls, (std::vector<std::string>{"class XFA_SOMGlobal type 0", "handlers"}));
  }
  {
    RecordingRuntime runtime;
    EXPECT_EQ(3, XFA_SOMObject::Register(&runtime, 0, nullptr));
    EXPECT_EQ(runtime.calls, (std::vector<std::string>{"class XFA_SOMObject type 0",
                                                       "prop className", "handlers"}));
  }
  {
    // Own members of Model, handlers, then Node's, Tree's and Object's.
    RecordingRuntime runtime;
    EXPECT_EQ(3, XFA_SOMModel::Register(&runtime, 0, nullptr));
    std::vector<std::string> expected = {"class XFA_SOMModel type 0",
                                         "prop aliasNode",
                                         "prop context",
                                         "method clearErrorList 0",
                                         "method createNode 3",
                                         "method isCompatibleNS 1",
                                         "handlers"};
    Append(expected, kNodeProps);
    Append(expected, kTreeProps);
    expected.push_back("prop className");
    Append(expected, kNodeMethods);
    Append(expected, kTreeMethods);
    EXPECT_EQ(runtime.calls, expected);
    EXPECT_EQ(17u, runtime.getters.size());
    EXPECT_EQ(15u, runtime.methods.size());
  }
  {
    RecordingRuntime runtime;
    EXPECT_EQ(3, XFA_SOMContainer::Register(&runtime, 0, nullptr));
    EXPECT_EQ(14u, runtime.methods.size());
    EXPECT_EQ(15u, runtime.getters.size());
  }
}

TEST(BindingRegistrationTest, ANegativeAnswerStopsAtOnceAndZeroAnswersGoOn) {
  struct Case {
    int32_t refuse_at;
    size_t calls;
  } cases[] = {{1, 1}, {2, 2}, {3, 3}};
  for (const Case& c : cases) {
    RecordingRuntime runtime;
    runtime.refuse_at = c.refuse_at;
    EXPECT_EQ(-1, XFA_SOMTree::Register(&runtime, 0, nullptr)) << c.refuse_at;
    EXPECT_EQ(c.calls, runtime.calls.size()) << c.refuse_at;
  }
  RecordingRuntime zero;
  zero.member_answer = 0;
  EXPECT_EQ(3, XFA_SOMTree::Register(&zero, 0, nullptr));
  EXPECT_EQ(1u + 8 + 2 + 1 + 1, zero.calls.size());
}

TEST(BindingRegistrationTest, InstalledBindingsRegisterThroughTheRegistry) {
  XFA_UninstallSOMClasses();
  EXPECT_EQ(kInstalledClasses, XFA_InstallSOMBindings());
  RecordingRuntime runtime;
  XFA_RegisterSOMClasses(&runtime);
  std::vector<std::string> classes;
  for (const std::string& call : runtime.calls) {
    if (call.rfind("class ", 0) == 0) classes.push_back(call);
  }
  ASSERT_GE(classes.size(), 5u);
  EXPECT_EQ(classes[0], "class XFA_SOMGlobal type 0");
  EXPECT_EQ(classes[1], "class XFA_SOMObject type 0");
  EXPECT_EQ(classes[2], "class XFA_SOMTree type 0");
  XFA_UninstallSOMClasses();
}

TEST(BindingWhereTextTest, ClassAndMemberPartsFollowTheCaseRules) {
  struct Case {
    CKL_WideString text;
    const char* expected;
  } cases[] = {
      {XFA_SOMPropertyWhere(u"XFA_SOMSubmitUrl", u"som_desc"), "submiturl.desc"},
      {XFA_SOMMethodWhere(u"XFA_SOMSource", u"som_addNew"), "Source.addNew"},
      {XFA_SOMPropertyWhere(u"XFA_SOMTime", u"som_default"), "time.default"},
      {XFA_SOMHandlerWhere(u"XFA_SOMPresent", u"xyz", u" GetProperty"), "present.xyz GetProperty"},
      {XFA_SOMHandlerWhere(u"XMLData", u"xyz", u" PutProperty"), "xmldata.xyz PutProperty"},
      {XFA_SOMMethodWhere(u"XFA_SOMXMLDATA", u"parse"), "XMLDATA.parse"},
      {XFA_SOMMethodWhere(u"XFA_SOMLayoutPseudoModel", u"som_absPage"),
       "LayoutPseudoModel.absPage"},
      {XFA_SOMPropertyWhere(u"XFA_SOMLayoutPseudoModel", u"som_ready"), "layoutpseudomodel.ready"},
      {XFA_SOMHandlerWhere(u"XFA_SOMLayout", u"foo", u" PutProperty"), "layout.foo PutProperty"},
      {XFA_SOMHandlerWhere(u"XFA_SOMHost", u"foo", u" PutProperty"), "host.foo PutProperty"},
      {XFA_SOMMethodWhere(u"XFA_SOMTemplate", u"som_remerge"), "Template.remerge"},
      {XFA_SOMMethodWhere(u"XFA_SOMForm", u"som_remerge"), "Form.remerge"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text.UTF8Encode(), CKL_ByteString(c.expected));
}

// An inherited member reports under its declaring class, and a refused
// write carries the accessor's text.
TEST(BindingThunkTest, RefusalsReportUnderTheDeclaringClass) {
  RecordingRuntime runtime;
  ASSERT_EQ(3, XFA_SOMModel::Register(&runtime, 0, nullptr));
  RecordingRunner runner(&runtime);
  CXFA_SOMObjectHolder holder(3);
  holder.SetObject(new CXFA_SOMObject(&holder));
  runtime.private_data = &holder;
  auto* self = reinterpret_cast<CXFA_ScriptEngineObject*>(&holder);
  auto* slot = reinterpret_cast<CXFA_ScriptValue*>(&runtime);
  // Setter of "className" (the last inherited property).
  ASSERT_EQ(17u, runtime.setters.size());
  EXPECT_EQ(0, runtime.setters[16](&runner, self, nullptr, slot, u"className"));
  // "isContainer" of Node: text 8 + name + text 9 (empty without a host).
  EXPECT_EQ(0, runtime.setters[3](&runner, self, nullptr, slot, u"isContainer"));
  // Without an error slot nothing is reported.
  EXPECT_EQ(0, runtime.setters[3](&runner, self, nullptr, nullptr, u"isContainer"));
  EXPECT_EQ(runtime.reports,
            (std::vector<std::string>{"object.className: ", "node.isContainer: isContainer"}));
}

TEST(BindingThunkTest, AnObjectWithoutHolderAnswersZeroAndTouchesNothing) {
  RecordingRuntime runtime;
  ASSERT_EQ(3, XFA_SOMTree::Register(&runtime, 0, nullptr));
  RecordingRunner runner(&runtime);
  auto* self = reinterpret_cast<CXFA_ScriptEngineObject*>(&runtime);
  auto* slot = reinterpret_cast<CXFA_ScriptValue*>(&runtime);
  EXPECT_EQ(0, runtime.getters[0](&runner, self, nullptr, slot, u"all"));
  EXPECT_EQ(0, runtime.setters[0](&runner, self, nullptr, slot, u"all"));
  EXPECT_EQ(0, runtime.methods[0](&runner, self, nullptr, 0, nullptr, slot));
  EXPECT_EQ(0, kXFA_SOMClass_Tree.has(&runner, self, u"x"));
  EXPECT_EQ(0, kXFA_SOMClass_Tree.get(&runner, self, nullptr, slot, u"x"));
  EXPECT_EQ(0, kXFA_SOMClass_Tree.put(&runner, self, nullptr, slot, u"x"));
  EXPECT_EQ(0, kXFA_SOMClass_Tree.call(&runner, self, u"x"));
  EXPECT_EQ(1, kXFA_SOMClass_Tree.destroy(self, &runtime));
  EXPECT_EQ(runtime.reports,
            (std::vector<std::string>{"tree.all: ", "tree.all: ", "Tree.resolveNode: "}));
}

int32_t g_argument_count = -1;

int32_t CountArguments(CXFA_SOMObject&, CXFA_ScriptRunner*, CXFA_ScriptArgList& args,
                       CXFA_ScriptArg&, CKL_WideString&) {
  g_argument_count = args.Count();
  return 1;
}

int32_t Throwing(CXFA_SOMObject&, CXFA_ScriptRunner*, CXFA_ScriptPropertyArg&, CKL_WideString&) {
  throw std::runtime_error("accessor");
}

int32_t Refusing(CXFA_SOMObject&, CXFA_ScriptRunner*, CXFA_ScriptPropertyArg&,
                 CKL_WideString& error) {
  error = u"bad";
  return 0;
}

constexpr XFA_SOMMethodRecord kCounting{
    u"XFA_SOMSource", u"som_addNew", XFA_SOMMethodKind::kSpecial,
    &CountArguments,  nullptr,       u"addNew"};
constexpr XFA_SOMMethodRecord kStub{u"XFA_SOMNode", u"som_clone", XFA_SOMMethodKind::kStub,
                                    nullptr,        nullptr,      u"clone"};
constexpr XFA_SOMPropertyRecord kThrowing{u"XFA_SOMSubmitUrl",
                                          u"som_desc",
                                          XFA_SOMPropertyKind::kSpecial,
                                          nullptr,
                                          &Throwing,
                                          nullptr,
                                          u"desc"};
constexpr XFA_SOMPropertyRecord kRefusing{u"XFA_SOMSubmitUrl",
                                          u"som_desc",
                                          XFA_SOMPropertyKind::kSpecial,
                                          nullptr,
                                          &Refusing,
                                          nullptr,
                                          u"desc"};

class BindingHolderTest : public ::testing::Test {
 protected:
  BindingHolderTest() : runner_(&runtime_), holder_(3) {
    holder_.SetObject(new CXFA_SOMObject(&holder_));
    runtime_.private_data = &holder_;
  }
  CXFA_ScriptEngineObject* Self() { return reinterpret_cast<CXFA_ScriptEngineObject*>(&holder_); }
  CXFA_ScriptValue* Slot() { return reinterpret_cast<CXFA_ScriptValue*>(&runtime_); }

  RecordingRuntime runtime_;
  RecordingRunner runner_;
  CXFA_SOMObjectHolder holder_;
};

// Every argument reaches the native, also beyond the maximum; a stub
// answers at once and leaves the result alone.
TEST_F(BindingHolderTest, MethodsSeeEveryArgumentAndStubsSucceed) {
  CXFA_ScriptValue* argv[3] = {nullptr, nullptr, nullptr};
  for (int argc : {0, 3}) {
    g_argument_count = -1;
    EXPECT_EQ(1, XFA_SOMMethodThunk<&kCounting>(&runner_, Self(), nullptr, argc, argv, Slot()));
    EXPECT_EQ(argc, g_argument_count);
  }
  EXPECT_EQ(1, XFA_SOMMethodThunk<&kStub>(&runner_, Self(), nullptr, 3, argv, Slot()));
  EXPECT_TRUE(runtime_.reports.empty());
}

// A refusal is reported with the accessor's text; an exception is caught
// and, without an application to give text 7, reported nowhere.
TEST_F(BindingHolderTest, RefusalsAreReportedAndExceptionsStayInside) {
  EXPECT_EQ(0, XFA_SOMGetterThunk<&kRefusing>(&runner_, Self(), nullptr, Slot(), u"desc"));
  EXPECT_EQ(0, XFA_SOMGetterThunk<&kRefusing>(&runner_, Self(), nullptr, nullptr, u"desc"));
  EXPECT_EQ(0, XFA_SOMSetterThunk<&kThrowing>(&runner_, Self(), nullptr, Slot(), u"desc"));
  EXPECT_EQ(runtime_.reports, (std::vector<std::string>{"submiturl.desc: bad"}));
}

// Constructing and destroying objects of every class makes and frees one
// holder each (the sanitizer build checks the frees).
TEST(BindingObjectLifeTest, ConstructAndDestroyPairUp) {
  RecordingRuntime runtime;
  RecordingRunner runner(&runtime);
  auto* object = reinterpret_cast<CXFA_ScriptEngineObject*>(&runner);
  std::vector<const XFA_SOMClassDescriptor*> classes;
  for (int32_t group = 0; group < XFA_SOM_BINDING_GROUPS; ++group) {
    for (const XFA_SOMClassDescriptor* cls : XFA_GetSOMBindingGroup(group)) classes.push_back(cls);
  }
  ASSERT_EQ(static_cast<size_t>(XFA_SOM_CLASS_COUNT), classes.size());
  for (int i = 0; i < 100000; ++i) {
    const XFA_SOMClassDescriptor* cls = classes[i % classes.size()];
    ASSERT_EQ(1, cls->construct(&runner, object, nullptr));
    auto* holder = static_cast<CXFA_SOMObjectHolder*>(runtime.private_data);
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->GetObject(), nullptr);
    ASSERT_EQ(1, cls->destroy(object, &runtime));
    ASSERT_EQ(runtime.private_data, nullptr);
  }
  // Without a holder the destroy callback succeeds and touches nothing.
  EXPECT_EQ(1, classes[0]->destroy(object, &runtime));
  EXPECT_EQ(0, classes[0]->construct(nullptr, object, nullptr));
}

// The calls from the class's own members up to its handlers.
std::vector<std::string> OwnCalls(const RecordingRuntime& runtime) {
  std::vector<std::string> out;
  for (size_t i = 1; i < runtime.calls.size() && runtime.calls[i] != "handlers"; ++i)
    out.push_back(runtime.calls[i]);
  return out;
}

// The inherited part of a Node-based class: Node's, Tree's and Object's
// properties, then Node's and Tree's methods, behind the given extra
// methods of the base (Container's, Model's).
std::vector<std::string> NodeChain(const std::vector<std::string>& base_props,
                                   const std::vector<std::string>& base_methods) {
  std::vector<std::string> out = base_props;
  Append(out, kNodeProps);
  Append(out, kTreeProps);
  out.push_back("prop className");
  Append(out, base_methods);
  Append(out, kNodeMethods);
  Append(out, kTreeMethods);
  return out;
}

std::vector<std::string> AfterHandlers(const RecordingRuntime& runtime) {
  for (size_t i = 0; i < runtime.calls.size(); ++i) {
    if (runtime.calls[i] == "handlers")
      return std::vector<std::string>(runtime.calls.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                      runtime.calls.end());
  }
  return {};
}

const std::vector<std::string> kContainerMethods = {"method getDelta 1", "method getDeltas 0"};

TEST(BindingRegistrationTest, InstancesGroupClassesDefineTheirTablesThenTheirBases) {
  {
    RecordingRuntime runtime;
    EXPECT_EQ(3, XFA_SOMInstanceManager::Register(&runtime, 0, nullptr));
    EXPECT_EQ(OwnCalls(runtime), (std::vector<std::string>{
                                     "prop count", "prop max", "prop min", "method addInstance 1",
                                     "method insertInstance 2", "method moveInstance 2",
                                     "method removeInstance 1", "method setInstances 1"}));
    EXPECT_EQ(AfterHandlers(runtime), NodeChain({}, {}));
    EXPECT_EQ(18u, runtime.getters.size());
    EXPECT_EQ(18u, runtime.setters.size());
    EXPECT_EQ(17u, runtime.methods.size());
  }
  {
    RecordingRuntime runtime;
    EXPECT_EQ(3, XFA_SOMExclGroup::Register(&runtime, 0, nullptr));
    const std::vector<std::string> own = OwnCalls(runtime);
    ASSERT_EQ(own.size(), 33u);
    EXPECT_EQ(own.front(), "prop {default}");
    EXPECT_EQ(own[18], "prop rawValue");
    EXPECT_EQ(std::vector<std::string>(own.end() - 5, own.end()),
              (std::vector<std::string>{"method execCalculate 0", "method execEvent 1",
                                        "method execInitialize 0", "method execValidate 0",
                                        "method selectedMember 1"}));
    EXPECT_EQ(43u, runtime.getters.size());
    EXPECT_EQ(17u, runtime.methods.size());
  }
  {
    // getAttribute and setAttribute twice, the packet's own first.
    RecordingRuntime runtime;
    EXPECT_EQ(3, XFA_SOMPacket::Register(&runtime, 0, nullptr));
    EXPECT_EQ(OwnCalls(runtime),
              (std::vector<std::string>{"prop content", "method getAttribute 1",
                                        "method removeAttribute 1", "method setAttribute 2"}));
    EXPECT_EQ(AfterHandlers(runtime), NodeChain({}, {}));
    EXPECT_EQ(16u, runtime.getters.size());
    EXPECT_EQ(15u, runtime.methods.size());
  }
  for (auto reg :
       {&XFA_SOMPageSet::Register, &XFA_SOMPageArea::Register, &XFA_SOMVariables::Register}) {
    RecordingRuntime runtime;
    EXPECT_EQ(3, reg(&runtime, 0, nullptr));
    EXPECT_EQ(AfterHandlers(runtime), NodeChain({}, kContainerMethods));
  }
  {
    RecordingRuntime runtime;
    EXPECT_EQ(3, XFA_SOMDataModel::Register(&runtime, 0, nullptr));
    EXPECT_TRUE(OwnCalls(runtime).empty());
    EXPECT_EQ(AfterHandlers(runtime), NodeChain({"prop aliasNode", "prop context"},
                                                {"method clearErrorList 0", "method createNode 3",
                                                 "method isCompatibleNS 1"}));
  }
  {
    RecordingRuntime runtime;
    EXPECT_EQ(3, XFA_SOMProto::Register(&runtime, 0, nullptr));
    EXPECT_TRUE(OwnCalls(runtime).empty());
    EXPECT_EQ(15u, runtime.getters.size());
    EXPECT_EQ(12u, runtime.methods.size());
  }
  {
    RecordingRuntime runtime;
    EXPECT_EQ(3, XFA_SOMPara::Register(&runtime, 0, nullptr));
    EXPECT_EQ(OwnCalls(runtime).size(), 14u);
    RecordingRuntime font;
    EXPECT_EQ(3, XFA_SOMFont::Register(&font, 0, nullptr));
    EXPECT_EQ(OwnCalls(font).size(), 13u);
    RecordingRuntime value;
    EXPECT_EQ(3, XFA_SOMValue::Register(&value, 0, nullptr));
    EXPECT_EQ(OwnCalls(value), Props({"override", "relevant", "use", "usehref"}));
  }
}

// A text-node class registered before its base defines the same members
// as after it: the inherited lists do not depend on what ran before.
TEST(BindingRegistrationTest, PasswordBeforeOrAfterTheTextNodeBaseDefinesTheSame) {
  XFA_SOMForgetInheritedMembers();
  RecordingRuntime first;
  EXPECT_EQ(3, XFA_SOMPassword::Register(&first, 0, nullptr));
  EXPECT_EQ(4, XFA_SOMTextNode::Register(&first, 0, nullptr));
  XFA_SOMForgetInheritedMembers();
  RecordingRuntime later;
  EXPECT_EQ(3, XFA_SOMTextNode::Register(&later, 0, nullptr));
  const size_t base_calls = later.calls.size();
  EXPECT_EQ(4, XFA_SOMPassword::Register(&later, 0, nullptr));
  const std::vector<std::string> password_first(
      first.calls.begin(), first.calls.end() - static_cast<std::ptrdiff_t>(base_calls));
  const std::vector<std::string> password_later(
      later.calls.begin() + static_cast<std::ptrdiff_t>(base_calls), later.calls.end());
  EXPECT_EQ(password_first, password_later);
  ASSERT_GE(password_first.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(password_first.begin(), password_first.begin() + 7),
            (std::vector<std::string>{"class XFA_SOMPassword type 0", "prop use", "prop usehref",
                                      "handlers", "prop {default}", "prop value", "prop id"}));
}

TEST(BindingRegistrationTest, SubformGroupClassesDefineTheirTablesThenTheirBases) {
  {
    RecordingRuntime runtime;
    EXPECT_EQ(3, XFA_SOMEdge::Register(&runtime, 0, nullptr));
    EXPECT_EQ(OwnCalls(runtime),
              Props({"cap", "presence", "stroke", "thickness", "use", "usehref"}));
    EXPECT_EQ(AfterHandlers(runtime), NodeChain({}, {}));
  }
  {
    RecordingRuntime runtime;
    EXPECT_EQ(3, XFA_SOMDataWindow::Register(&runtime, 0, nullptr));
    EXPECT_EQ(runtime.calls,
              (std::vector<std::string>{
                  "class XFA_SOMDataWindow type 0", "prop currentRecordNumber", "prop isDefined",
                  "prop recordsAfter", "prop recordsBefore", "method gotoRecord 1",
                  "method isRecordGroup 1", "method moveCurrentRecord 1", "method record 1",
                  "handlers", "prop className"}));
  }
  {
    // Its own isNull first; Node's later one is what scripts reach.
    RecordingRuntime runtime;
    EXPECT_EQ(3, XFA_SOMDataValue::Register(&runtime, 0, nullptr));
    EXPECT_EQ(OwnCalls(runtime),
              Props({"{default}", "contains", "contentType", "isNull", "value"}));
    EXPECT_EQ(AfterHandlers(runtime), NodeChain({}, {}));
  }
  {
    RecordingRuntime area;
    EXPECT_EQ(3, XFA_SOMArea::Register(&area, 0, nullptr));
    EXPECT_EQ(AfterHandlers(area), NodeChain({}, kContainerMethods));
    for (auto reg : {&XFA_SOMBorder::Register, &XFA_SOMArc::Register}) {
      RecordingRuntime runtime;
      EXPECT_EQ(3, reg(&runtime, 0, nullptr));
      EXPECT_EQ(AfterHandlers(runtime), NodeChain({}, {}));
    }
  }
  {
    RecordingRuntime runtime;
    EXPECT_EQ(3, XFA_SOMSubform::Register(&runtime, 0, nullptr));
    const std::vector<std::string> own = OwnCalls(runtime);
    ASSERT_EQ(own.size(), 33u);
    EXPECT_EQ(own[0], "prop allowMacro");
    EXPECT_EQ(own[6], "prop instanceIndex");
    EXPECT_EQ(own[28], "prop instanceManager");
    EXPECT_EQ(std::vector<std::string>(own.begin() + 29, own.end()),
              (std::vector<std::string>{"method execCalculate 0", "method execEvent 1",
                                        "method execInitialize 0", "method execValidate 0"}));
    EXPECT_EQ(AfterHandlers(runtime), NodeChain({}, kContainerMethods));
  }
  {
    RecordingRuntime check;
    EXPECT_EQ(3, XFA_SOMBreakBefore::Register(&check, 0, nullptr));
    RecordingRuntime twin;
    EXPECT_EQ(3, XFA_SOMBreakAfter::Register(&twin, 0, nullptr));
    EXPECT_EQ(OwnCalls(check), OwnCalls(twin));
    EXPECT_EQ(OwnCalls(check).size(), 7u);
  }
}

// The data window's record properties refuse every write with text 8, the
// name and text 9 (both empty without a host), under the property's own
// where-text; its methods check their one argument.
TEST(BindingThunkTest, DataWindowRefusesWritesAndCountsArguments) {
  RecordingRuntime runtime;
  ASSERT_EQ(3, XFA_SOMDataWindow::Register(&runtime, 0, nullptr));
  RecordingRunner runner(&runtime);
  CXFA_SOMObjectHolder holder(3);
  holder.SetObject(new CXFA_SOMObject(&holder));
  runtime.private_data = &holder;
  auto* self = reinterpret_cast<CXFA_ScriptEngineObject*>(&holder);
  auto* slot = reinterpret_cast<CXFA_ScriptValue*>(&runtime);
  ASSERT_EQ(5u, runtime.setters.size());
  EXPECT_EQ(0, runtime.setters[2](&runner, self, nullptr, slot, u"recordsAfter"));
  EXPECT_EQ(0, runtime.setters[1](&runner, self, nullptr, slot, u"isDefined"));
  ASSERT_EQ(4u, runtime.methods.size());
  CXFA_ScriptValue* argv[2] = {nullptr, nullptr};
  EXPECT_EQ(0, runtime.methods[0](&runner, self, nullptr, 0, argv, slot));
  EXPECT_EQ(0, runtime.methods[3](&runner, self, nullptr, 2, argv, slot));
  EXPECT_EQ(runtime.reports,
            (std::vector<std::string>{"datawindow.recordsAfter: recordsAfter",
                                      "datawindow.isDefined: isDefined",
                                      "DataWindow.gotoRecord: ", "DataWindow.record: "}));
}

// Counted from one, as the registration order is listed.
TEST(BindingRegistrationTest, SubformGroupTakesPositionsEighteenToThirtySeven) {
  const char16_t* expected[] = {
      u"XFA_SOMSubform",    u"XFA_SOMArc",         u"XFA_SOMArea",       u"XFA_SOMBind",
      u"XFA_SOMBindItems",  u"XFA_SOMBookend",     u"XFA_SOMBorder",     u"XFA_SOMBreak",
      u"XFA_SOMBreakAfter", u"XFA_SOMBreakBefore", u"XFA_SOMButton",     u"XFA_SOMCalculate",
      u"XFA_SOMCaption",    u"XFA_SOMCheckButton", u"XFA_SOMChoiceList", u"XFA_SOMColor",
      u"XFA_SOMCorner",     u"XFA_SOMDataValue",   u"XFA_SOMDataWindow", u"XFA_SOMEdge"};
  for (size_t i = 0; i < std::size(expected); ++i)
    EXPECT_EQ(Narrow(kXFA_SOMRegistrationOrder[17 + i]), Narrow(expected[i])) << i;
}

}  // namespace xfa_bindings_registration_test

namespace xfa_bindings_registration_test {

struct MemberCount {
  int32_t (*reg)(CXFA_ScriptRuntime*, int32_t, void*);
  const char* name;
  size_t properties;
  size_t methods;
};

// Property and method definitions of one class, its own and inherited.
std::pair<size_t, size_t> CountDefinitions(int32_t (*reg)(CXFA_ScriptRuntime*, int32_t, void*)) {
  RecordingRuntime runtime;
  reg(&runtime, 0, nullptr);
  size_t properties = 0, methods = 0;
  for (const std::string& call : runtime.calls) {
    if (call.rfind("prop ", 0) == 0) ++properties;
    if (call.rfind("method ", 0) == 0) ++methods;
  }
  return {properties, methods};
}

void ExpectCounts(const MemberCount* begin, const MemberCount* end) {
  for (const MemberCount* c = begin; c != end; ++c) {
    const auto [properties, methods] = CountDefinitions(c->reg);
    EXPECT_EQ(c->properties, properties) << c->name;
    EXPECT_EQ(c->methods, methods) << c->name;
  }
}

size_t GroupDefinitions(std::span<const XFA_SOMClassDescriptor* const> group, bool methods) {
  size_t total = 0;
  for (const XFA_SOMClassDescriptor* cls : group) {
    const auto counts = CountDefinitions(cls->registerClass);
    total += methods ? counts.second : counts.first;
  }
  return total;
}

TEST(BindingRegistrationTest, ContentGroupClassesDefineTheirMemberCounts) {
  const MemberCount cases[] = {
      {&XFA_SOMSubmitUrl::Register, "SubmitUrl", 18, 12},
      {&XFA_SOMPresent::Register, "Present", 17, 12},
      {&XFA_SOMWsdlConnection::Register, "WsdlConnection", 16, 13},
      {&XFA_SOMSubformSet::Register, "SubformSet", 20, 14},
      {&XFA_SOMSourceSet::Register, "SourceSet", 19, 15},
      {&XFA_SOMSource::Register, "Source", 18, 29},
      {&XMLData::Register, "XMLData", 0, 2},
      {&XFA_SOMKeep::Register, "Keep", 20, 12},
      {&XFA_SOMKeyUsage::Register, "KeyUsage", 27, 12},
      {&XFA_SOMManifest::Register, "Manifest", 19, 13},
      {&XFA_SOMOid::Register, "Oid", 19, 12},
      {&XFA_SOMSignaturePseudoModel::Register, "SignaturePseudoModel", 1, 4},
      {&XFA_SOMSignData::Register, "SignData", 20, 12},
  };
  ExpectCounts(std::begin(cases), std::end(cases));
  // 33 classes from XMLData to Source, then the 26 from Keep to SignData,
  // which define 490 properties and 305 methods in all.
  ASSERT_EQ(59u, XFA_GetSOMBindings_content().size());
  EXPECT_EQ(std::string("XFA_SOMKeep"), Narrow(XFA_GetSOMBindings_content()[33]->name));
  EXPECT_EQ(490u, GroupDefinitions(XFA_GetSOMBindings_content().subspan(33), false));
  EXPECT_EQ(305u, GroupDefinitions(XFA_GetSOMBindings_content().subspan(33), true));
}

TEST(BindingRegistrationTest, DrawGroupClassesDefineTheirMemberCounts) {
  const MemberCount cases[] = {
      {&XFA_SOMItems::Register, "items", 20, 12},
      {&XFA_SOMIssuers::Register, "issuers", 18, 12},
      {&XFA_SOMInsert::Register, "insert", 19, 12},
      {&XFA_SOMImageEdit::Register, "imageEdit", 22, 12},
      {&XFA_SOMImage::Register, "image", 23, 12},
      {&XFA_SOMHandler::Register, "handler", 21, 12},
      {&XFA_SOMFormat::Register, "format", 17, 12},
      {&XFA_SOMFilter::Register, "filter", 18, 12},
      {&XFA_SOMExObject::Register, "exObject", 21, 12},
      {&XFA_SOMExtras::Register, "extras", 18, 12},
      {&XFA_SOMEncrypt::Register, "encrypt", 18, 12},
      {&XFA_SOMEncodings::Register, "encodings", 18, 12},
      {&XFA_SOMEvent::Register, "event", 19, 12},
      {&XFA_SOMEncoding::Register, "encoding", 17, 12},
      {&XFA_SOMDSigData::Register, "dSigData", 15, 12},
      {&XFA_SOMDraw::Register, "draw", 35, 14},
      {&XFA_SOMDigestMethods::Register, "digestMethods", 18, 12},
      {&XFA_SOMDigestMethod::Register, "digestMethod", 17, 12},
      {&XFA_SOMDefaultUi::Register, "defaultUi", 17, 12},
      {&XFA_SOMDesc::Register, "desc", 17, 13},
      {&XFA_SOMDelete::Register, "delete", 19, 12},
      {&XFA_SOMDeltas::Register, "deltas", 2, 4},
      {&XFA_SOMDelta::Register, "delta", 3, 1},
      {&XFA_SOMDateTimeEdit::Register, "dateTimeEdit", 22, 12},
      {&XFA_SOMContentArea::Register, "contentArea", 20, 14},
      {&XFA_SOMConnectString::Register, "connectString", 19, 12},
      {&XFA_SOMConnectionSet::Register, "connectionSet", 17, 15},
      {&XFA_SOMConnect::Register, "connect", 22, 12},
      {&XFA_SOMCommand::Register, "command", 18, 12},
      {&XFA_SOMComb::Register, "comb", 18, 12},
      {&XFA_SOMCertificates::Register, "certificates", 20, 12},
      {&XFA_SOMCertificate::Register, "certificate", 19, 12},
      {&XFA_SOMBarcode::Register, "barcode", 35, 12},
      {&XFA_SOMAssist::Register, "assist", 18, 12},
  };
  ExpectCounts(std::begin(cases), std::end(cases));
  EXPECT_EQ(34u, XFA_GetSOMBindings_draw().size());
}

}  // namespace xfa_bindings_registration_test
