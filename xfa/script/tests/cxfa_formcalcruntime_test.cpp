// The FormCalc runtime end to end: the stand-in binding classes registered
// through the provider into the real runtime and engine, scripts run on an
// opened form with the context set up as the document layer does, errors
// raised by native code and by built-ins, and the handle classes over
// engine values, objects and arrays.
#include "xfa/script/cxfa_formcalcruntimeimp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/kl_number.h"
#include "xfa/formcalc/cformcalc_context.h"
#include "xfa/formcalc/cformcalc_value.h"
#include "xfa/formcalc/fm_engine.h"
#include "xfa/formcalc/tests/fm_stepping_clock.h"
#include "xfa/model/cxfa_eventparam.h"
#include "xfa/script/cxfa_docscriptcontext.h"
#include "xfa/script/cxfa_formcalcscriptrunner.h"
#include "xfa/script/cxfa_formcalcvalue.h"
#include "xfa/script/cxfa_scriptproviderimp.h"
#include "xfa/script/tests/xfa_script_test_util.h"
#include "xfa/script/tests/xfa_standin_classes.h"
#include "xfa/script/xfa_somclassregistry.h"

namespace cxfa_formcalcruntime_test {

using xfa_script_test::Narrow;

struct RuntimeDeleter {
  void operator()(CXFA_FormCalcRuntime* runtime) const {
    runtime->DestroyContext();
    XFA_DestroyFormCalcRuntimeImp(runtime);
  }
};
struct RunnerReleaser {
  void operator()(CXFA_ScriptRunner* runner) const { runner->Release(); }
};
struct ValueReleaser {
  void operator()(CXFA_ScriptValue* value) const { value->Release(); }
};
using ValuePtr = std::unique_ptr<CXFA_ScriptValue, ValueReleaser>;

class FormCalcRuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FM_InitEngine(nullptr);
    xfa_standin::Install();
    xfa_standin::ClearLog();
    runtime.reset(static_cast<CXFA_FormCalcRuntimeImp*>(XFA_CreateFormCalcRuntimeImp()));
    runtime->SetOwner(&provider);
    runtime->CreateContext();
  }
  void TearDown() override {
    runtime.reset();
    xfa_standin::Uninstall();
    FM_TerminateEngine();
  }

  bool OpenForm() {
    if (!form.Open(xfa_script_test::Fixture("som.xdp"))) return false;
    CXFA_ScriptNodeRef xfa;
    form.provider()->GetXfaRoot(xfa);
    return !xfa.IsNull();
  }

  CXFA_ScriptNodeRef Node(const char16_t* path) {
    std::unique_ptr<CXFA_ScriptContext, void (*)(CXFA_ScriptContext*)> context(
        new CXFA_DocScriptContext(), [](CXFA_ScriptContext* c) { c->Release(); });
    context->SetModelProvider(form.provider());
    CXFA_ScriptNodeRef node;
    context->ResolveSingle({}, path, node, 0x0F);
    return node;
  }

  // One run as the document layer drives it; 1 or 0, error and result
  // filled.
  int32_t Run(const CXFA_ScriptNodeRef& self, const char16_t* script, std::string& error,
              std::string* result = nullptr) {
    std::unique_ptr<CXFA_ScriptRunner, RunnerReleaser> runner(runtime->NewScriptRunner());
    CXFA_ScriptContext* context = runner->GetContext();
    EXPECT_NE(context, nullptr);
    if (!context) return -1;
    context->SetModelProvider(form.provider());
    context->SetThisNode(runtime.get(), self);
    context->SetScriptLocale(nullptr);
    runtime->SetGlobalClass(runtime->FindClass(u"XFA_SOMGlobal"));
    runner->SetEventInfo(&event);
    context->SetEventInfo(&event);
    context->SetScriptObjectCache(form.form()->GetScriptObjectCache());
    context->SetAccessedNodeList(&accessed);
    ValuePtr value(runtime->NewValue());
    CKL_WideString message;
    const int32_t answer = runner->RunScript(CKL_WideString(script), message, value.get(), nullptr);
    error = Narrow(message);
    if (result) {
      CKL_WideString text;
      value->ToString(text);
      *result = Narrow(text);
    }
    return answer;
  }

  xfa_script_test::ServicesScope services;
  xfa_script_test::OpenedForm form;
  CXFA_ScriptProviderImp provider;
  std::unique_ptr<CXFA_FormCalcRuntimeImp, RuntimeDeleter> runtime;
  CXFA_EventParam event;
  std::vector<CXFA_ScriptNodeRef> accessed;
};

TEST_F(FormCalcRuntimeTest, CreateContextRegistersTheInstalledClasses) {
  EXPECT_GE(runtime->GetCreateAnswer(), 0);
  EXPECT_EQ(runtime->FindClass(u"XMLData"), runtime->GetCreateAnswer());
  for (const char16_t* name : xfa_standin::kStandInNames) EXPECT_GE(runtime->FindClass(name), 0);
  EXPECT_EQ(runtime->FindClass(u"XFA_SOMPageSet"), -1);
  EXPECT_EQ(
      runtime->FindClass("XFA_SOMField"),
      reinterpret_cast<void*>(static_cast<intptr_t>(runtime->FindClass(u"XFA_SOMField")) + 1));
  EXPECT_EQ(runtime->FindClass("nothing"), nullptr);
  EXPECT_EQ(runtime->GetLanguage(), XFA_SCRIPTLANG_FormCalc);
  EXPECT_EQ(runtime->GetContextKey(), runtime->Key());
  EXPECT_EQ(runtime->DefineClassConstant(0, u"c", nullptr), 0);
  EXPECT_EQ(runtime->DefineGlobalConstant(u"c", nullptr), 0);
  EXPECT_EQ(runtime->DefineGlobalFunction(u"f", nullptr, 0), 0);
}

TEST_F(FormCalcRuntimeTest, SumOfRepeatedFieldsIsStoredAndItsFieldsRecorded) {
  ASSERT_TRUE(OpenForm());
  const CXFA_ScriptNodeRef total = Node(u"xfa[0].form[0].order[0].box[0].total[0]");
  ASSERT_FALSE(total.IsNull());
  std::string error;
  ASSERT_EQ(Run(total, u"$form.order.total.rawValue = Sum(item[*].price)", error), 1) << error;
  EXPECT_EQ(xfa_script_test::ValueOf(total), "6.5");
  std::vector<std::string> paths;
  for (const CXFA_ScriptNodeRef& node : accessed) paths.push_back(xfa_script_test::Som(node));
  for (const char* price :
       {"xfa[0].form[0].order[0].item[0].price[0]", "xfa[0].form[0].order[0].item[1].price[0]",
        "xfa[0].form[0].order[0].item[2].price[0]"}) {
    EXPECT_NE(std::find(paths.begin(), paths.end(), price), paths.end()) << price;
  }
  // The this object was made of the field's class for the total.
  const std::vector<std::string>& log = xfa_standin::Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "construct XFA_SOMField total"), log.end());
}

TEST_F(FormCalcRuntimeTest, DeclaredMembersAndMethodsReachTheNode) {
  ASSERT_TRUE(OpenForm());
  const CXFA_ScriptNodeRef customer = Node(u"xfa[0].form[0].order[0].customer[0]");
  std::string error;
  std::string result;
  ASSERT_EQ(Run(customer, u"name", error, &result), 1) << error;
  EXPECT_EQ(result, "customer");
  ASSERT_EQ(Run(customer, u"rawValue", error, &result), 1) << error;
  EXPECT_EQ(result, "Bob");
  ASSERT_EQ(Run(customer, u"addUp(1, 2)", error, &result), 1) << error;
  EXPECT_EQ(result, "3");
  ASSERT_EQ(Run(customer, u"rawValue = \"Ann\"", error), 1) << error;
  EXPECT_EQ(xfa_script_test::ValueOf(customer), "Ann");
}

TEST_F(FormCalcRuntimeTest, ReportedErrorFailsTheRunWithItsText) {
  ASSERT_TRUE(OpenForm());
  const CXFA_ScriptNodeRef customer = Node(u"xfa[0].form[0].order[0].customer[0]");
  std::string error;
  EXPECT_EQ(Run(customer, u"fail()", error), 0);
  EXPECT_NE(error.find("node.fail : message"), std::string::npos) << error;
  // The engine counts a failed read as a missing member: the run fails,
  // the native text is not recorded.
  EXPECT_EQ(Run(customer, u"x", error), 0);
  EXPECT_EQ(error.find("node.x : message"), std::string::npos) << error;
}

TEST_F(FormCalcRuntimeTest, RaisedBuiltinErrorFailsOneRunOnly) {
  ASSERT_TRUE(OpenForm());
  const CXFA_ScriptNodeRef customer = Node(u"xfa[0].form[0].order[0].customer[0]");
  std::string error;
  EXPECT_EQ(Run(customer, u"pmt(0, 1, 1)", error), 0);
  EXPECT_FALSE(error.empty());
  std::string result;
  EXPECT_EQ(Run(customer, u"1 + 2", error, &result), 1) << error;
  EXPECT_EQ(result, "3");
  EXPECT_EQ(Run(customer, u"1 +", error), 0);
  EXPECT_FALSE(error.empty());
}

TEST_F(FormCalcRuntimeTest, LongRunningScriptIsStoppedByTheRunBudget) {
  ASSERT_TRUE(OpenForm());
  const CXFA_ScriptNodeRef customer = Node(u"xfa[0].form[0].order[0].customer[0]");
  std::string error;
  std::string result;
  int reads = 0;
  int32_t answer = 0;
  {
    // Each read of the clock passes a whole budget: the run is stopped at
    // its second read.
    FM_SteppingClock clock(CXFA_FormCalcRuntimeImp::kRunBudgetMilliseconds);
    // Without a budget the loop runs its 100,000 passes to the end.
    answer =
        Run(customer, u"var i = 0\nwhile (i < 100000) do i = i + 1 endwhile\ni", error, &result);
    reads = clock.Reads();
  }
  EXPECT_EQ(answer, 0) << result;
  EXPECT_EQ(error, "the script was stopped");
  EXPECT_LE(reads, 3);
  // The stop ends that run only.
  EXPECT_EQ(Run(customer, u"1 + 2", error, &result), 1) << error;
  EXPECT_EQ(result, "3");
}

TEST_F(FormCalcRuntimeTest, LaterDefinitionOfTheSameNameWins) {
  const int32_t id = runtime->DefineClass(u"T", 0, nullptr, nullptr, nullptr);
  ASSERT_GE(id, 0);
  auto first = [](CXFA_ScriptRunner*, CXFA_ScriptEngineObject*, CXFA_ScriptValue* value,
                  CXFA_ScriptValue*, const KL_WCHAR*) {
    value->SetNumber(1);
    return 1;
  };
  auto second = [](CXFA_ScriptRunner*, CXFA_ScriptEngineObject*, CXFA_ScriptValue* value,
                   CXFA_ScriptValue*, const KL_WCHAR*) {
    value->SetNumber(2);
    return 1;
  };
  EXPECT_EQ(runtime->DefineProperty(id, u"p", first, nullptr), 1);
  EXPECT_EQ(runtime->DefineProperty(id, u"p", second, nullptr), 1);
  // Two names with one hash keep their own callbacks.
  const char16_t collide[] = {u'a', static_cast<char16_t>(u'a' + 1313), 0};
  ASSERT_EQ(KL_HashCodeW(u"ba", 2, 0), KL_HashCodeW(collide, 2, 0));
  EXPECT_EQ(runtime->DefineProperty(id, u"ba", first, nullptr), 1);
  EXPECT_EQ(runtime->DefineProperty(id, collide, second, nullptr), 1);
  const XFA_FormCalcClassRecord* record = runtime->FindRecord(id);
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->getters.size(), 3u);
  CFormcalc_Value engine_value;
  std::unique_ptr<CXFA_ScriptValue, ValueReleaser> value(
      CXFA_FormCalcValue::Create(&engine_value, false));
  record->getters.at(u"p")(nullptr, nullptr, value.get(), nullptr, u"p");
  EXPECT_EQ(value->ToNumber(), 2);
  record->getters.at(u"ba")(nullptr, nullptr, value.get(), nullptr, u"ba");
  EXPECT_EQ(value->ToNumber(), 1);
  // Refusals store nothing.
  EXPECT_EQ(runtime->DefineProperty(id + 1000, u"q", first, nullptr), 0);
  EXPECT_EQ(runtime->FindRecord(id + 1000), nullptr);
  EXPECT_EQ(runtime->DefineClass(u"T", 0, nullptr, nullptr, nullptr), -1);
}

TEST_F(FormCalcRuntimeTest, ObjectHandlesAndCompareCallbacks) {
  EXPECT_EQ(runtime->NewObjectValue(nullptr), nullptr);
  CXFA_FormCalcEngineObject* empty = new CXFA_FormCalcEngineObject(nullptr);
  EXPECT_EQ(runtime->NewObjectValue(empty), nullptr);
  EXPECT_EQ(runtime->GetCompareCallback(empty), nullptr);
  CKL_WideString name;
  empty->GetClassName(name);
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_EQ(empty->GetProperty(u"a"), nullptr);
  empty->Release();
  ValuePtr value(runtime->NewValue());
  EXPECT_EQ(value->GetType(), XFA_SCRIPTVALUE_Object);
  EXPECT_EQ(value->ToObject(), nullptr);
}

// Static classes: built once for the process, shared by every runtime.
namespace static_class {

int Getter(CXFA_ScriptRunner*, CXFA_ScriptEngineObject*, CXFA_ScriptValue*, CXFA_ScriptValue*,
           const KL_WCHAR*) {
  return 1;
}
int OtherGetter(CXFA_ScriptRunner*, CXFA_ScriptEngineObject*, CXFA_ScriptValue*, CXFA_ScriptValue*,
                const KL_WCHAR*) {
  return 1;
}
int Method(CXFA_ScriptRunner*, CXFA_ScriptEngineObject*, CXFA_ScriptValue*, int32_t,
           CXFA_ScriptValue* const*, CXFA_ScriptValue*) {
  return 1;
}
int Has(CXFA_ScriptRunner*, CXFA_ScriptEngineObject*, const KL_WCHAR*) { return 0; }
int Compare(CXFA_ScriptRunner*, CXFA_ScriptEngineObject*, CXFA_ScriptEngineObject*, int*) {
  return 1;
}

std::atomic<int> g_defined{0};

int32_t Define(CXFA_ScriptRuntime* runtime, const void*, int32_t global_flag, void*) {
  ++g_defined;
  const int32_t id = runtime->DefineClass(u"Static", global_flag, nullptr, nullptr, nullptr);
  if (id < 0) return -1;
  runtime->DefineProperty(id, u"p", Getter, nullptr);
  runtime->DefineMethod(id, u"m", Method, 1);
  runtime->SetDynamicHandlers(id, Has, nullptr, nullptr, nullptr);
  return id;
}

int32_t Refuse(CXFA_ScriptRuntime*, const void*, int32_t, void*) {
  ++g_defined;
  return -1;
}

using RuntimePtr = std::unique_ptr<CXFA_FormCalcRuntimeImp, RuntimeDeleter>;

RuntimePtr NewRuntime() {
  RuntimePtr runtime(static_cast<CXFA_FormCalcRuntimeImp*>(XFA_CreateFormCalcRuntimeImp()));
  runtime->CreateContext();
  return runtime;
}

const CFormcalc_ClassDef* EngineClass(CXFA_FormCalcRuntimeImp* runtime, int32_t id) {
  CFormcalc_Context* context = FM_GetContext(runtime->Key());
  return context ? context->GetClass(id) : nullptr;
}

}  // namespace static_class

TEST(FormCalcStaticClassTest, RuntimesShareOneDefinitionAndKeepTheirChanges) {
  using namespace static_class;
  FM_InitEngine(nullptr);
  static const int identity = 0;
  g_defined = 0;
  RuntimePtr first = NewRuntime();
  RuntimePtr second = NewRuntime();
  ASSERT_EQ(first->DefineClass(u"Before", 0, nullptr, nullptr, nullptr), 0);
  const int32_t in_first = first->DefineStaticClass(&identity, 0, nullptr, Define);
  const int32_t in_second = second->DefineStaticClass(&identity, 0, nullptr, Define);
  EXPECT_EQ(in_first, 1);
  EXPECT_EQ(in_second, 0);
  EXPECT_EQ(g_defined, 1);
  EXPECT_EQ(first->FindClass(u"Static"), in_first);
  const XFA_FormCalcClassRecord* record = first->FindRecord(in_first);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(second->FindRecord(in_second), record);
  EXPECT_EQ(record->getters.at(u"p"), &Getter);
  EXPECT_EQ(record->methods.at(u"m"), &Method);
  EXPECT_EQ(record->hasProperty, &Has);
  const CFormcalc_ClassDef* def = EngineClass(first.get(), in_first);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(EngineClass(second.get(), in_second), def);
  EXPECT_EQ(def->global, 0);
  EXPECT_NE(def->properties.Find(u"p"), nullptr);
  EXPECT_EQ(def->methods.Find(u"m")->max_args, 1);

  // The name is taken: nothing is defined.
  EXPECT_EQ(first->DefineStaticClass(&identity, 0, nullptr, Define), -1);
  // The global flag makes another class.
  RuntimePtr third = NewRuntime();
  const int32_t global = third->DefineStaticClass(&identity, 1, nullptr, Define);
  EXPECT_EQ(g_defined, 2);
  ASSERT_EQ(global, 0);
  EXPECT_EQ(EngineClass(third.get(), global)->global, 1);

  // Later definitions and comparisons stay in their runtime.
  EXPECT_EQ(first->DefineProperty(in_first, u"p", OtherGetter, nullptr), 1);
  EXPECT_EQ(first->FindRecord(in_first)->getters.at(u"p"), &OtherGetter);
  EXPECT_EQ(second->FindRecord(in_second)->getters.at(u"p"), &Getter);
  EXPECT_EQ(EngineClass(second.get(), in_second), def);
  std::unique_ptr<CXFA_ScriptRunner, RunnerReleaser> runner(second->NewScriptRunner());
  CXFA_ScriptEngineObject* object = second->NewObjectInRunner(runner.get(), in_second);
  ASSERT_NE(object, nullptr);
  second->SetCompareCallback(object, Compare);
  EXPECT_EQ(second->GetCompareCallback(object), &Compare);
  EXPECT_EQ(first->FindCompare(in_first), nullptr);
  EXPECT_EQ(third->FindCompare(global), nullptr);
  second->ReleaseObject(object);
  runner.reset();  // a runner goes before the runtime that made it

  // A definition that fails is not kept: it is tried in the runtime itself,
  // and again the next time.
  static const int refused = 0;
  g_defined = 0;
  EXPECT_EQ(third->DefineStaticClass(&refused, 0, nullptr, Refuse), -1);
  EXPECT_EQ(third->DefineStaticClass(&refused, 0, nullptr, Refuse), -1);
  EXPECT_EQ(g_defined, 4);
  first.reset();
  second.reset();
  third.reset();
  FM_TerminateEngine();
}

TEST(FormCalcStaticClassTest, ThreadsDefiningOneClassAtOnceShareOneRecord) {
  using namespace static_class;
  FM_InitEngine(nullptr);
  static const int identity = 0;
  constexpr int kThreads = 4;
  const XFA_FormCalcClassRecord* records[kThreads] = {};
  bool has_member[kThreads] = {};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      RuntimePtr runtime = NewRuntime();
      const int32_t id = runtime->DefineStaticClass(&identity, 0, nullptr, Define);
      records[i] = runtime->FindRecord(id);
      const CFormcalc_ClassDef* def = EngineClass(runtime.get(), id);
      has_member[i] = def && def->methods.Find(u"m") && def->properties.Find(u"p");
    });
  }
  for (std::thread& thread : threads) thread.join();
  FM_TerminateEngine();  // the threads' engine states too
  for (int i = 0; i < kThreads; ++i) {
    ASSERT_NE(records[i], nullptr) << i;
    EXPECT_EQ(records[i], records[0]) << i;
    EXPECT_TRUE(has_member[i]) << i;
  }
}

// The handle classes over engine values and lists.
TEST(FormCalcValueTest, TypesConversionsAndCopies) {
  CFormcalc_Value number;
  number.SetNumber(2.9);
  CFormcalc_Value reference;
  reference.SetReference(&number);
  std::unique_ptr<CXFA_ScriptValue, ValueReleaser> ref(
      CXFA_FormCalcValue::Create(&reference, false));
  EXPECT_EQ(ref->GetType(), XFA_SCRIPTVALUE_Number);
  EXPECT_EQ(reference.Type(), FM_VT_REFERENCE);
  EXPECT_EQ(ref->ToInteger(), 2);
  number.SetNumber(-2.9);
  EXPECT_EQ(ref->ToInteger(), -2);
  EXPECT_EQ(ref->ToInteger64(), -2);
  number.SetNumber(1e300);
  EXPECT_EQ(ref->ToInteger(), INT32_MAX);
  EXPECT_EQ(ref->ToUInt16(), UINT16_MAX);
  CFormcalc_Value dangling;
  dangling.SetReference(nullptr);
  std::unique_ptr<CXFA_ScriptValue, ValueReleaser> none(
      CXFA_FormCalcValue::Create(&dangling, false));
  EXPECT_EQ(none->GetType(), XFA_SCRIPTVALUE_Object);
  EXPECT_EQ(none->ToObject(), nullptr);
  EXPECT_EQ(CXFA_FormCalcValue::Create(nullptr, true), nullptr);

  struct TypeCase {
    void (*set)(CXFA_ScriptValue*);
    int32_t type;
  };
  const TypeCase cases[] = {
      {[](CXFA_ScriptValue* v) { v->SetNull(); }, XFA_SCRIPTVALUE_Null},
      {[](CXFA_ScriptValue* v) { v->SetBoolean(true); }, XFA_SCRIPTVALUE_Boolean},
      {[](CXFA_ScriptValue* v) { v->SetUnsigned(7); }, XFA_SCRIPTVALUE_Number},
      {[](CXFA_ScriptValue* v) { v->SetString(u"t"); }, XFA_SCRIPTVALUE_String},
      {[](CXFA_ScriptValue* v) { v->SetObject(nullptr); }, XFA_SCRIPTVALUE_Object},
  };
  for (const TypeCase& c : cases) {
    std::unique_ptr<CXFA_ScriptValue, ValueReleaser> value(
        CXFA_FormCalcValue::Create(new CFormcalc_Value, true));
    c.set(value.get());
    EXPECT_EQ(value->GetType(), c.type);
  }
}

TEST(FormCalcValueTest, ArraysPadSkipAndCopy) {
  auto* array = new CXFA_FormCalcArray(new CFormcalc_ValueList, true);
  CFormcalc_Value five;
  five.SetNumber(5);
  std::unique_ptr<CXFA_ScriptValue, ValueReleaser> v(CXFA_FormCalcValue::Create(&five, false));
  array->SetAt(5, v.get());
  ASSERT_EQ(array->GetCount(), 6);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(array->GetAt(i), nullptr);
  CXFA_ScriptValue* last = array->GetAt(5);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->ToNumber(), 5);
  last->Release();
  EXPECT_EQ(array->GetAt(6), nullptr);
  array->Release();

  // Element 1 without value: the copy holds two elements.
  auto* three = new CXFA_FormCalcArray(new CFormcalc_ValueList, true);
  three->SetAt(0, v.get());
  three->GetList()->Add(nullptr);
  three->SetAt(2, v.get());
  ASSERT_EQ(three->GetCount(), 3);
  CFormcalc_Value target;
  std::unique_ptr<CXFA_ScriptValue, ValueReleaser> holder(
      CXFA_FormCalcValue::Create(&target, false));
  holder->SetArray(three);
  EXPECT_EQ(holder->GetType(), XFA_SCRIPTVALUE_Array);
  EXPECT_EQ(target.ArrayCount(), 2);
  three->Release();
  CXFA_ScriptArray* view = holder->ToArray();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetCount(), 2);
  view->Release();
}

// A runtime that records what the provider and the context ask of it.
class RecordingRuntime final : public CXFA_ScriptRuntime {
 public:
  explicit RecordingRuntime(int32_t language = XFA_SCRIPTLANG_FormCalc) : language_(language) {}
  ~RecordingRuntime() override = default;
  void SetOwner(CXFA_ScriptProvider*) override {}
  int32_t GetLanguage() override { return language_; }
  CXFA_ScriptContext* CreateContext() override { return nullptr; }
  void DestroyContext() override {}
  int32_t DefineClass(const KL_WCHAR* name, int32_t global, XFA_ScriptConstructCallback,
                      XFA_ScriptDestroyCallback, void*) override {
    classes.push_back(Narrow(CKL_WideString(name)) + (global ? " global" : ""));
    return static_cast<int32_t>(classes.size()) - 1;
  }
  int32_t DefineProperty(int32_t, const KL_WCHAR*, XFA_ScriptPropertyCallback,
                         XFA_ScriptPropertyCallback) override {
    return 1;
  }
  int32_t SetDynamicHandlers(int32_t, XFA_ScriptHasPropertyCallback, XFA_ScriptDynamicCallback,
                             XFA_ScriptDynamicCallback, XFA_ScriptDynamicCallCallback) override {
    return 1;
  }
  int32_t DefineMethod(int32_t, const KL_WCHAR*, XFA_ScriptMethodCallback, int32_t) override {
    return 1;
  }
  void* FindClass(const char*) override { return nullptr; }
  int32_t FindClass(const KL_WCHAR* name) override {
    lookups.push_back(Narrow(CKL_WideString(name)));
    return std::u16string_view(name) == u"XFA_SOMField" ? 4 : -1;
  }
  int32_t SetContextClass(int32_t id) override {
    context_classes.push_back(id);
    return 1;
  }
  void SetGlobalClass(void*) override {}
  CXFA_ScriptRunner* NewScriptRunner() override { return nullptr; }
  void* NewObjectInRunner(CXFA_ScriptRunner*, void*) override { return nullptr; }
  void ReleaseObject(void*) override {}
  CXFA_ScriptValue* NewValue() override { return nullptr; }

  std::vector<std::string> classes;
  std::vector<std::string> lookups;
  std::vector<int32_t> context_classes;

 private:
  int32_t language_;
};

class RegistrationTest : public ::testing::Test {
 protected:
  void TearDown() override { xfa_standin::Uninstall(); }
};

TEST_F(RegistrationTest, ClassesRegisterInTheFixedOrder) {
  xfa_standin::Install();
  EXPECT_EQ(XFA_CountInstalledSOMClasses(), xfa_standin::kStandInCount);
  RecordingRuntime runtime;
  CXFA_ScriptProviderImp provider;
  xfa_standin::ClearLog();
  EXPECT_EQ(provider.RegisterClasses(&runtime), xfa_standin::kStandInCount - 1);
  std::vector<std::string> expected;
  for (const char16_t* name : kXFA_SOMRegistrationOrder) {
    for (const char16_t* installed : xfa_standin::kStandInNames) {
      if (std::u16string_view(name) == installed) {
        const std::string narrow = Narrow(CKL_WideString(name));
        expected.push_back(narrow == "XMLData" ? narrow + " global" : narrow);
      }
    }
  }
  EXPECT_EQ(runtime.classes, expected);
  EXPECT_EQ(runtime.classes.front(), "XFA_SOMGlobal");
  EXPECT_EQ(runtime.classes.back(), "XMLData global");
  EXPECT_EQ(kXFA_SOMRegistrationOrder.size(), 159u);
  EXPECT_EQ(std::u16string_view(kXFA_SOMRegistrationOrder[158]), u"XMLData");
}

TEST_F(RegistrationTest, WithoutXMLDataTheAnswerIsMinusOne) {
  xfa_standin::Install(false);
  RecordingRuntime runtime;
  EXPECT_EQ(XFA_RegisterSOMClasses(&runtime), -1);
  EXPECT_EQ(runtime.classes.size(), static_cast<size_t>(xfa_standin::kStandInCount - 1));
  XFA_UninstallSOMClasses();
  RecordingRuntime bare;
  EXPECT_EQ(XFA_RegisterSOMClasses(&bare), -1);
  EXPECT_TRUE(bare.classes.empty());
}

TEST_F(RegistrationTest, InstallRefusesUnknownNames) {
  auto function = [](CXFA_ScriptRuntime*, int32_t, void*) -> int32_t { return 0; };
  EXPECT_FALSE(XFA_InstallSOMClass({u"XFA_SOMNothing", function}));
  EXPECT_FALSE(XFA_InstallSOMClass({u"XFA_SOMField", nullptr}));
  EXPECT_FALSE(XFA_InstallSOMClass({nullptr, function}));
  EXPECT_TRUE(XFA_InstallSOMClass({u"XFA_SOMSubmitUrl", function}));
  EXPECT_EQ(XFA_CountInstalledSOMClasses(), 1);
}

TEST(SOMClassNameTest, MakeSOMClassName) {
  const std::pair<const char16_t*, const char16_t*> cases[] = {{u"dataGroup", u"XFA_SOMDataGroup"},
                                                               {u"subform", u"XFA_SOMSubform"},
                                                               {u"#", u"XFA_SOM#"},
                                                               {u"", u""}};
  for (const auto& [in, out] : cases) {
    CKL_WideString name(in);
    XFA_MakeSOMClassName(name);
    EXPECT_EQ(Narrow(name), Narrow(CKL_WideString(out)));
  }
}

// A runner without an owner's context hands the provider whatever it is
// given.
class BareRunner final : public CXFA_ScriptRunner {
 public:
  explicit BareRunner(CXFA_ScriptRuntime* runtime) : runtime_(runtime) {}
  void Release() override {}
  void SetContext(CXFA_ScriptContext* context) override { context_ = context; }
  CXFA_ScriptContext* CreateContext() override { return context_; }
  CXFA_ScriptRuntime* GetRuntime() override { return runtime_; }
  void SetEventParam(CXFA_EventParam*) override {}
  bool Run(const CKL_WideString&, CKL_WideString&, CXFA_ScriptValue*, void*) override {
    return false;
  }

 private:
  CXFA_ScriptRuntime* runtime_;
  CXFA_ScriptContext* context_ = nullptr;
};

TEST(ScriptProviderTest, ContextFollowsTheRuntimesLanguage) {
  CXFA_ScriptProviderImp provider;
  provider.CreateScriptContext(nullptr);
  struct Case {
    int32_t language;
    bool formcalc;
    bool javascript;
    int32_t flag;
  };
  for (const Case& c :
       {Case{0, true, false, 0}, Case{1, false, true, 1}, Case{2, false, false, 0}}) {
    RecordingRuntime runtime(c.language);
    BareRunner runner(&runtime);
    provider.CreateScriptContext(&runner);
    CXFA_ScriptContext* context = runner.GetContext();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->GetFormCalcRuntime() == &runtime, c.formcalc);
    EXPECT_EQ(context->GetJavaScriptRuntime() == &runtime, c.javascript);
    EXPECT_EQ(context->IsJavaScript(), c.flag);
    provider.DestroyScriptContext(&runner);
  }
  BareRunner without(nullptr);
  provider.CreateScriptContext(&without);
  ASSERT_NE(without.GetContext(), nullptr);
  EXPECT_EQ(provider.GetVariablesObject(&without, nullptr), nullptr);
  provider.SetThisFromObject(&without, nullptr);
  provider.DestroyScriptContext(&without);
}

}  // namespace cxfa_formcalcruntime_test
