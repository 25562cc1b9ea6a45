// The XFA JavaScript binding driven by the fake XFA scripting side of its
// fuzz target: the engine runtime's making and return, scripts reaching
// the native callbacks (and failing where there is none), the value,
// object and array handles, events prepared from XFA event records, and
// the runner's life.
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "forms/cxfa_jsruntime.h"
#include "forms/cxfa_jsscriptrunner.h"
#include "forms/cxfa_jsscriptvalue.h"
#include "forms/fuzz/xfajs_fake_side.h"
#include "js/api/cjs_runtimeadapter.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/engine/js_engine.h"
#include "xfa/model/cxfa_eventparam.h"

namespace xfa_jsruntime_test {

using xfajs_fake::Binding;
using xfajs_fake::Utf8;

bool Logged(const Binding& binding, const std::string& line) {
  for (const std::string& entry : binding.side.log) {
    if (entry == line) return true;
  }
  return false;
}

bool LoggedPrefix(const Binding& binding, const std::string& prefix) {
  for (const std::string& entry : binding.side.log) {
    if (entry.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

std::string Text(CXFA_ScriptValue* value) {
  CKL_WideString text;
  value->ToString(text);
  return Utf8(std::u16string(static_cast<const char16_t*>(text), text.GetLength()));
}

struct ValueReleaser {
  void operator()(CXFA_ScriptValue* value) const { value->Release(); }
  void operator()(CXFA_ScriptArray* array) const { array->Release(); }
  void operator()(CXFA_ScriptEngineObject* object) const { object->Release(); }
  void operator()(CXFA_ScriptRunner* runner) const { runner->Release(); }
};
template <typename T>
using Owned = std::unique_ptr<T, ValueReleaser>;

int CompareAll(CXFA_ScriptRunner*, CXFA_ScriptEngineObject*, CXFA_ScriptEngineObject*, int* out) {
  *out = 1;
  return 1;
}

class XFAJSRuntimeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(JSEngine_Initialize()); }
  static void TearDownTestSuite() { JSEngine_Terminate(); }
};

TEST_F(XFAJSRuntimeTest, CreateContextMakesTheEngineRuntimeAndLetsTheOwnerRegister) {
  Binding binding;
  CXFA_JSRuntime& runtime = *binding.runtime;
  ASSERT_NE(runtime.GetJavaScriptRuntime(), nullptr);
  EXPECT_EQ(binding.provider.made, 1);
  EXPECT_EQ(binding.provider.last_a, 1) << "the database classes stay out";
  EXPECT_EQ(binding.provider.last_b,
            reinterpret_cast<intptr_t>(static_cast<CXFA_JSRuntimeNotify*>(&runtime)));
  EXPECT_EQ(CXFA_JSRuntime::FromHostValue(runtime.GetAdapter()->GetHostValue()), &runtime);
  EXPECT_EQ(binding.side.registered, 1);
  EXPECT_EQ(runtime.GetOwner(), &binding.side);
  EXPECT_EQ(runtime.GetLanguage(), 1);
  EXPECT_EQ(runtime.GetContextKey(), nullptr);
  EXPECT_EQ(runtime.CountClassEntries(), 3u);
  EXPECT_EQ(runtime.CountGlobalFunctions(), 1u);

  EXPECT_EQ(runtime.FindClass(u"Thing"), binding.side.thing_class);
  EXPECT_EQ(runtime.FindClass("Item"),
            reinterpret_cast<void*>(static_cast<intptr_t>(binding.side.item_class) + 1));
  EXPECT_EQ(runtime.FindClass(u"Nothing"), -1);
  EXPECT_EQ(runtime.FindClass("Nothing"), nullptr);

  // A second CreateContext keeps the runtime it has.
  runtime.CreateContext();
  EXPECT_EQ(binding.provider.made, 1);

  void* host_value = runtime.GetAdapter()->GetHostValue();
  runtime.DestroyContext();
  EXPECT_EQ(binding.provider.released, 1);
  EXPECT_EQ(runtime.GetJavaScriptRuntime(), nullptr);
  EXPECT_EQ(CXFA_JSRuntime::FromHostValue(host_value), nullptr);
  EXPECT_EQ(runtime.NewScriptRunner(), nullptr);
  EXPECT_EQ(runtime.DefineClass(u"Late", 0, nullptr, nullptr, nullptr), -1);
}

TEST_F(XFAJSRuntimeTest, DefinitionsTheEngineRefusesAreRefused) {
  Binding binding;
  CXFA_JSRuntime& runtime = *binding.runtime;
  EXPECT_EQ(runtime.DefineClass(u"Thing", 0, nullptr, nullptr, nullptr), -1)
      << "a class name in use";
  EXPECT_EQ(runtime.DefineProperty(999, u"x", nullptr, nullptr), 0);
  EXPECT_EQ(runtime.DefineMethod(999, u"x", nullptr, 0), 0);
  EXPECT_EQ(runtime.SetDynamicHandlers(999, nullptr, nullptr, nullptr, nullptr), 0);
  Owned<CXFA_ScriptValue> empty(CXFA_JSScriptValue::Wrap(nullptr));
  EXPECT_EQ(runtime.DefineGlobalConstant(u"EMPTY", empty.get()), 0);
  // The engine refuses a global name twice; a function of this runtime's
  // own is replaced behind the engine's callback.
  EXPECT_EQ(runtime.DefineGlobalFunction(u"VERSION", nullptr, 1), 0);
  EXPECT_EQ(runtime.DefineGlobalFunction(u"twice", nullptr, 1), 1);
  EXPECT_EQ(binding.Run(u"twice(1)").substr(0, 6), "error:") << "no native function now";
}

// What scripts reach through the binding: the native callback's log line
// (empty: none) and the script's value ("error:" for a failed run).
TEST_F(XFAJSRuntimeTest, ScriptsReachTheNativeCallbacks) {
  struct Case {
    const char16_t* script;
    const char* value;  // exact, or a prefix ending in '*'
    const char* logged;
    const char* not_logged;
  } cases[] = {
      {u"Thing.size = 5; Thing.size + 1", "6", "set size 5", nullptr},
      {u"Thing.size", "0", "get size", nullptr},
      {u"Thing.add3(1, 2, 3)", "6", "add3 argc=3", nullptr},
      {u"Thing.add3('a', 2)", "error:*", "add3 argc=2", nullptr},
      {u"Thing.dynName", "dynamic:dynName", "dynamic get dynName", nullptr},
      {u"Thing.dynX = 4; 'ok'", "ok", "dynamic put dynX=4", nullptr},
      {u"delete Thing.dynY; 'ok'", "ok", "dynamic delete dynY", nullptr},
      {u"typeof Thing.plain", "undefined", nullptr, "dynamic get plain"},
      // No getter: nothing native runs and the read gives nothing.
      {u"typeof Thing.hidden", "undefined", nullptr, "get hidden"},
      {u"Thing.hidden = 'x'; 1", "1", "set hidden x", nullptr},
      {u"Thing.broken", "error:*", "get broken", nullptr},
      {u"Thing.KIND", "7", nullptr, nullptr},
      {u"VERSION", "1.0", nullptr, nullptr},
      {u"twice(21)", "42", "twice argc=1", nullptr},
      {u"twice(1, 2)", "2", "twice argc=2", nullptr},
      {u"twice()", "error:*", nullptr, "twice argc=0"},
      {u"Thing.make(3).id", "3", "make", nullptr},
      {u"Thing.idOf(Thing.make(8))", "8", nullptr, nullptr},
      {u"Thing.make(1) == Thing.make(1)", "true", "compare items", nullptr},
      {u"Thing.make(1) == Thing.make(2)", "false", "compare items", nullptr},
      {u"Thing.other(1) == Thing.other(1)", "true", "compare others", nullptr},
      // Different equality functions never reach either.
      {u"Thing.make(1) == Thing.other(1)", "false", nullptr, "compare"},
  };
  for (const Case& c : cases) {
    Binding binding;
    const std::string script = Utf8(c.script);
    const std::string value = binding.Run(c.script);
    const std::string expected = c.value;
    if (!expected.empty() && expected.back() == '*') {
      EXPECT_EQ(value.rfind(expected.substr(0, expected.size() - 1), 0), 0u)
          << script << " gave " << value;
    } else {
      EXPECT_EQ(value, expected) << script;
    }
    if (c.logged) {
      EXPECT_TRUE(Logged(binding, c.logged)) << script;
    }
    if (c.not_logged) {
      EXPECT_FALSE(LoggedPrefix(binding, c.not_logged)) << script;
    }
  }
}

TEST_F(XFAJSRuntimeTest, NativeErrorsReachTheScriptAsErrors) {
  Binding binding;
  EXPECT_NE(binding.Run(u"Thing.broken").find("Thing.broken: no value"), std::string::npos);
  EXPECT_EQ(binding.Run(u"var m; try { Thing.add3(1); } catch (e) { m = e.message; } m"),
            "Thing.add3: three arguments");
}

// Regression: a getter's refusal reached through the scope chain, as a form
// script reads its own node's members, read as undefined, so a script's
// try block never saw it.
TEST_F(XFAJSRuntimeTest, RefusalsThroughTheScopeChainAreCaught) {
  for (const char16_t* script :
       {u"var m = 'none'; try { with (Thing) { m = broken; } } catch (e) { m = e.message; } m",
        u"var m = 'none'; with (Thing) { try { var v = broken; } catch (e) { m = e.message; } } m",
        u"var m = 'none'; try { m = Thing.broken; } catch (e) { m = e.message; } m"}) {
    Binding binding;
    EXPECT_EQ(binding.Run(script), "Thing.broken: no value") << Utf8(script);
  }
  Binding binding;
  EXPECT_NE(binding.Run(u"with (Thing) { broken + 1 }").find("Thing.broken: no value"),
            std::string::npos);
  // Names the scope's host object does not refuse still read on.
  EXPECT_EQ(binding.Run(u"var k = 2; with (Thing) { size = 3; size + k }"), "5");
}

TEST_F(XFAJSRuntimeTest, ObjectReleasedWhileAScriptHoldsItIsInert) {
  Binding binding;
  EXPECT_EQ(binding.Run(u"var o = Thing.make(4); Thing.drop(o); typeof o.id"), "undefined");
  EXPECT_TRUE(Logged(binding, "drop"));
  EXPECT_TRUE(Logged(binding, "destroy"));
  // The inert object stays usable as a value, and the next run works.
  EXPECT_EQ(binding.Run(u"o == o"), "true");
  EXPECT_EQ(binding.Run(u"Thing.drop(o); Thing.drop(5); 'done'"), "done");
}

// Regression: objects a run made are swept after their runtime ended; their
// destroy callback reached the deleted runtime.
TEST_F(XFAJSRuntimeTest, ObjectSweptAfterItsRuntimeEndedReachesNoRuntime) {
  {
    Binding ended;
    EXPECT_EQ(ended.Run(u"for (var i = 0; i < 50; ++i) Thing.make(i); 0"), "0");
  }
  Binding next;
  next.side.log.clear();
  JSEngine_CollectGarbage();
  EXPECT_FALSE(Logged(next, "destroy")) << "the ended runtime's objects reach nobody";
  EXPECT_EQ(next.Run(u"Thing.make(1).id"), "1");
}

TEST_F(XFAJSRuntimeTest, ClearedRegistriesLeaveTheCallbacksNothingToCall) {
  Binding binding;
  binding.runtime->ClearRegistries();
  EXPECT_EQ(binding.runtime->CountClassEntries(), 0u);
  EXPECT_EQ(binding.runtime->CountGlobalFunctions(), 0u);
  EXPECT_EQ(binding.Run(u"typeof Thing.size"), "undefined");
  EXPECT_EQ(binding.Run(u"twice(2)").substr(0, 6), "error:");
  EXPECT_TRUE(binding.side.log.empty() || !LoggedPrefix(binding, "get size"));
}

TEST_F(XFAJSRuntimeTest, NumberReadsTruncateTowardZero) {
  Binding binding;
  CXFA_JSRuntime& runtime = *binding.runtime;
  struct Case {
    double number;
    int32_t integer;
    int64_t integer64;
    uint32_t unsigned32;
    uint16_t unsigned16;
  } cases[] = {
      {2.9, 2, 2, 2u, 2},
      {-2.9, -2, -2, 4294967294u, 65534},
      {70000, 70000, 70000, 70000u, 4464},
      {4294967297.0, 1, 4294967297LL, 1u, 1},
      {std::nan(""), 0, 0, 0u, 0},
      {1e300, -1, std::numeric_limits<int64_t>::max(), 4294967295u, 65535},
  };
  for (const Case& c : cases) {
    Owned<CXFA_ScriptValue> value(runtime.NewNumber(c.number));
    ASSERT_TRUE(value);
    EXPECT_EQ(value->ToInteger(), c.integer) << c.number;
    EXPECT_EQ(value->ToInteger64(), c.integer64) << c.number;
    EXPECT_EQ(value->ToUnsigned(), c.unsigned32) << c.number;
    EXPECT_EQ(value->ToUInt16(), c.unsigned16) << c.number;
  }
}

TEST_F(XFAJSRuntimeTest, ValuesOfEveryKindAndTheEmptyValue) {
  Binding binding;
  CXFA_JSRuntime& runtime = *binding.runtime;
  Owned<CXFA_ScriptValue> empty(CXFA_JSScriptValue::Wrap(nullptr));
  EXPECT_EQ(empty->GetType(), 0);
  EXPECT_FALSE(empty->ToBoolean());
  EXPECT_EQ(empty->ToNumber(), 0.0);
  EXPECT_EQ(empty->ToInteger(), 0);
  EXPECT_EQ(Text(empty.get()), "");
  EXPECT_EQ(empty->ToObject(), nullptr);
  EXPECT_EQ(empty->ToArray(), nullptr);

  struct Case {
    CXFA_ScriptValue* value;
    int32_t type;
    const char* text;
  } cases[] = {
      {runtime.NewString(u"abc"), 1, "abc"},
      {runtime.NewNumber(1.5), 2, "1.5"},
      {runtime.NewFloat(0.5f), 2, "0.5"},
      {runtime.NewInteger(-4), 2, "-4"},
      {runtime.NewBoolean(true), 3, "true"},
      {runtime.NewNull(), 7, "null"},
      // A new value holds nothing until its first write.
      {runtime.NewValue(), 0, ""},
  };
  for (const Case& c : cases) {
    Owned<CXFA_ScriptValue> value(c.value);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->GetType(), c.type) << c.text;
    EXPECT_EQ(Text(value.get()), c.text);
  }

  // Every write turns the same engine value into the new kind.
  Owned<CXFA_ScriptValue> value(runtime.NewValue());
  auto* js_value = static_cast<CXFA_JSScriptValue*>(value.get());
  JSValue* engine_value = js_value->GetEngineValue();
  ASSERT_NE(engine_value, nullptr);
  EXPECT_EQ(XFAJS_EngineValueOf(value.get()), nullptr);
  value->SetString(u"text");
  EXPECT_EQ(js_value->GetEngineValue(), engine_value);
  EXPECT_EQ(value->GetType(), 1);
  value->SetInteger64(int64_t{1} << 40);
  EXPECT_EQ(value->ToNumber(), 1099511627776.0);
  value->SetUnsigned(4000000000u);
  EXPECT_EQ(value->ToNumber(), 4000000000.0);
  value->SetUInt16(65535);
  EXPECT_EQ(value->ToInteger(), 65535);
  value->SetBoolean(false);
  EXPECT_EQ(value->GetType(), 3);
  value->SetNull();
  EXPECT_EQ(value->GetType(), 7);
  EXPECT_EQ(XFAJS_EngineValueOf(value.get()), engine_value);
  // The first write of an empty handle makes its value.
  empty->SetNumber(3);
  EXPECT_EQ(empty->GetType(), 2);
}

TEST_F(XFAJSRuntimeTest, ArraysAndObjectsThroughTheirHandles) {
  Binding binding;
  CXFA_JSRuntime& runtime = *binding.runtime;
  Owned<CXFA_ScriptArray> array(runtime.NewArray());
  ASSERT_TRUE(array);
  EXPECT_EQ(array->GetCount(), 0);
  Owned<CXFA_ScriptValue> text(runtime.NewString(u"a"));
  Owned<CXFA_ScriptValue> empty(CXFA_JSScriptValue::Wrap(nullptr));
  array->SetAt(0, text.get());
  array->SetAt(1, empty.get());
  array->SetAt(-1, text.get());
  EXPECT_EQ(array->GetCount(), 1) << "an empty value stores nothing";
  Owned<CXFA_ScriptValue> first(array->GetAt(0));
  ASSERT_TRUE(first);
  EXPECT_EQ(Text(first.get()), "a");
  EXPECT_EQ(array->GetAt(1), nullptr);
  EXPECT_EQ(array->GetAt(-1), nullptr);

  Owned<CXFA_ScriptValue> holder(runtime.NewValue());
  holder->SetArray(array.get());
  Owned<CXFA_ScriptArray> again(holder->ToArray());
  ASSERT_TRUE(again);
  EXPECT_EQ(again->GetCount(), 1);
  Owned<CXFA_ScriptEngineObject> object(holder->ToObject());
  ASSERT_TRUE(object);
  CKL_WideString name;
  object->GetClassName(name);
  EXPECT_EQ(Utf8(std::u16string(static_cast<const char16_t*>(name), name.GetLength())), "Array");
  EXPECT_EQ(object->SetProperty(u"extra", text.get()), nullptr);
  Owned<CXFA_ScriptValue> extra(object->GetProperty(u"extra"));
  ASSERT_TRUE(extra);
  EXPECT_EQ(Text(extra.get()), "a");
  // A string holds no object, so it gives neither handle.
  EXPECT_EQ(text->ToObject(), nullptr);
  EXPECT_EQ(text->ToArray(), nullptr);

  // Private data and the compare callback belong to host objects; an
  // ordinary object ignores them.
  runtime.SetPrivate(object.get(), &binding);
  EXPECT_EQ(runtime.GetPrivate(object.get()), nullptr);
  runtime.SetCompareCallback(object.get(), CompareAll);
  EXPECT_EQ(runtime.GetCompareCallback(object.get()), nullptr);

  // Outside a run the engine makes host objects without class.
  Owned<CXFA_ScriptEngineObject> host(runtime.NewObject(nullptr, binding.side.item_class));
  ASSERT_TRUE(host);
  runtime.SetPrivate(host.get(), &binding);
  EXPECT_EQ(runtime.GetPrivate(host.get()), &binding);
  runtime.SetCompareCallback(host.get(), CompareAll);
  EXPECT_EQ(runtime.GetCompareCallback(host.get()), CompareAll);
  Owned<CXFA_ScriptValue> wrapped(runtime.NewObjectValue(host.get()));
  ASSERT_TRUE(wrapped);
  EXPECT_EQ(wrapped->GetType(), 6) << "a host object";
  EXPECT_EQ(runtime.NewObjectValue(nullptr), nullptr);

  // A rooted object goes at once through ReleaseObject.
  Owned<CXFA_ScriptRunner> runner(runtime.NewScriptRunner());
  CXFA_ScriptEngineObject* rooted =
      runtime.NewObjectInRunner(runner.get(), binding.side.item_class);
  ASSERT_NE(rooted, nullptr);
  void* by_handle = runtime.NewObjectInRunner(runner.get(), runtime.FindClass("Item"));
  ASSERT_NE(by_handle, nullptr);
  runtime.ReleaseObject(rooted);
  runtime.ReleaseObject(by_handle);
  runtime.ReleaseObject(nullptr);
}

TEST_F(XFAJSRuntimeTest, RunnerLivesFromNewScriptRunnerToRelease) {
  Binding binding;
  CXFA_JSRuntime& runtime = *binding.runtime;
  CXFA_ScriptRunner* runner = runtime.NewScriptRunner();
  ASSERT_NE(runner, nullptr);
  EXPECT_EQ(binding.side.runners_made, 1);
  EXPECT_NE(runner->GetContext(), nullptr) << "the owner gave the runner its context";
  EXPECT_EQ(runner->CreateContext(), runner->GetContext());
  EXPECT_EQ(runner->GetRuntime(), &runtime);
  EXPECT_EQ(runner->GetFlags(), 0u);
  runner->SetFlags(0x81);
  EXPECT_EQ(runner->GetFlags(), 0x81u);

  Owned<CXFA_ScriptValue> result(runtime.NewValue());
  CKL_WideString error;
  EXPECT_EQ(runner->RunScript(u"'a' + 1", error, result.get(), nullptr), 1);
  EXPECT_EQ(Text(result.get()), "a1");
  EXPECT_TRUE(error.IsEmpty());
  EXPECT_FALSE(runner->Run(u"(", error, result.get(), nullptr));
  EXPECT_FALSE(error.IsEmpty());
  EXPECT_EQ(Text(result.get()), "a1") << "a failed run leaves the result";

  // The engine runtime ends first: the runner no longer runs, and its end
  // still reaches the owner.
  runtime.DestroyContext();
  EXPECT_EQ(runner->RunScript(u"1", error, result.get(), nullptr), 0);
  runner->Release();
  EXPECT_EQ(binding.side.runners_released, 1);
}

TEST_F(XFAJSRuntimeTest, ThisObjectIsTheRunsInnermostScope) {
  Binding binding;
  CXFA_JSRuntime& runtime = *binding.runtime;
  Owned<CXFA_ScriptRunner> runner(runtime.NewScriptRunner());
  ASSERT_TRUE(runner);
  Owned<CXFA_ScriptEngineObject> scope(CXFA_JSScriptObject::Wrap(JSEngine_NewPlainObject()));
  ASSERT_TRUE(scope);
  Owned<CXFA_ScriptValue> seven(runtime.NewInteger(7));
  scope->SetProperty(u"seven", seven.get());
  Owned<CXFA_ScriptValue> result(runtime.NewValue());
  CKL_WideString error;
  ASSERT_EQ(runner->RunScript(u"seven * 6", error, result.get(), scope.get()), 1)
      << Utf8(std::u16string(static_cast<const char16_t*>(error), error.GetLength()));
  EXPECT_EQ(result->ToInteger(), 42);
}

// The event each XFA event kind prepares, and the values that come back.
TEST_F(XFAJSRuntimeTest, FireEventPreparesTheEventOfTheRecordsKind) {
  struct Case {
    int32_t kind;
    const char* event;
  } cases[] = {
      {0, "Batch Exec"},       {1, "Field Keystroke"},    {2, "Doc WillClose"},
      {3, "Doc Open"},         {4, "Field Focus"},        {5, "Field Blur"},
      {6, "Field Keystroke"},  {7, "Field Keystroke"},    {8, "Batch Exec"},
      {9, "Field Mouse Down"}, {10, "Field Mouse Enter"}, {11, "Field Mouse Exit"},
      {12, "Field Mouse Up"},  {15, "Doc DidPrint"},      {16, "Doc DidSave"},
      {21, "Doc WillPrint"},   {22, "Doc WillSave"},      {25, "Batch Exec"},
      {28, "Field Calculate"}, {29, "Field Validate"},
  };
  Binding binding;
  for (const Case& c : cases) {
    Owned<CXFA_ScriptRunner> runner(binding.runtime->NewScriptRunner());
    ASSERT_TRUE(runner);
    CXFA_EventParam record;
    record.type = c.kind;
    runner->FireEvent(&record);
    Owned<CXFA_ScriptValue> result(binding.runtime->NewValue());
    CKL_WideString error;
    ASSERT_EQ(runner->RunScript(u"event.type + ' ' + event.name", error, result.get(), nullptr), 1)
        << c.kind;
    EXPECT_EQ(Text(result.get()), c.event) << c.kind;
  }
}

TEST_F(XFAJSRuntimeTest, ValueTheScriptSetsComesBackForKeystrokeCalculateAndValidate) {
  struct Case {
    int32_t kind;
    bool comes_back;
  } cases[] = {{28, true}, {29, true}, {1, true}, {6, true}, {4, false}, {5, false}};
  Binding binding;
  for (const Case& c : cases) {
    CXFA_EventParam record;
    record.type = c.kind;
    record.result = u"1";
    record.new_text = u"1";
    CXFA_ScriptRunner* runner = binding.runtime->NewScriptRunner();
    ASSERT_NE(runner, nullptr);
    // The document layer's names reach the same event.
    runner->SetEventParam(&record);
    CKL_WideString error;
    Owned<CXFA_ScriptValue> result(binding.runtime->NewValue());
    ASSERT_TRUE(runner->Run(u"event.value = 'x' + event.value", error, result.get(), nullptr))
        << c.kind;
    runner->Release();
    CKL_WideString& written = c.kind == 28 ? record.result : record.new_text;
    EXPECT_EQ(Utf8(std::u16string(static_cast<const char16_t*>(written), written.GetLength())),
              c.comes_back ? "x1" : "1")
        << c.kind;
  }
  // A script that leaves the value alone writes nothing back.
  CXFA_EventParam record;
  record.type = 28;
  record.result = u"keep";
  Owned<CXFA_ScriptRunner> runner(binding.runtime->NewScriptRunner());
  runner->FireEvent(&record);
  CKL_WideString error;
  ASSERT_EQ(runner->RunScript(u"event.rc = true", error, nullptr, nullptr), 1);
  EXPECT_EQ(
      Utf8(std::u16string(static_cast<const char16_t*>(record.result), record.result.GetLength())),
      "keep");
}

}  // namespace xfa_jsruntime_test
