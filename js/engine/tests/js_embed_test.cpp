// The embedding interface through a fake host: a runtime key, a host
// context, a static class, an on-demand constructible class, dynamic
// properties, an equality hook, global functions and constants; the run
// protocol of both runtime kinds; the interface's edge cases; stopping a
// run; the conformance directory; and the jsrun command.
#include <gtest/gtest.h>
#include <malloc.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <map>
#include <string>
#include <thread>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "js/engine/js_collector.h"
#include "js/engine/js_collectortable.h"
#include "js/engine/js_conformance.h"
#include "js/engine/js_engine.h"
#include "js/engine/js_threadcontext.h"

int KL_JSRunFuzzOne(const uint8_t* data, size_t size);

namespace js_embed_test {

std::string ConformanceDir() { return std::string(PAGORY_TEST_DATA) + "/../conformance"; }

class FakeKey final : public JSRuntimeKey {
 public:
  explicit FakeKey(bool keeps) : keeps_(keeps) {}
  uintptr_t GetHostValue() override { return 0x5eed; }
  bool KeepsGlobalObject() override { return keeps_; }

 private:
  bool keeps_;
};

struct FakeHost {
  std::string output;
  int version = 1;
  int constructed = 0;
  int destroyed = 0;
  uintptr_t destroyedWith = 0;
  std::map<std::string, int> dynamic;
};

std::string Narrow(const char16_t* text) { return text ? JSScriptText_ToUtf8(text) : "(null)"; }

FakeHost* HostOf(void* host) { return static_cast<FakeHost*>(host); }

// out(...): the texts of the arguments, separated by spaces, and a line feed.
int32_t Out(void* host, Dobject*, JSValue*, JSValue* arguments, uint32_t count, JSValue*,
            const char16_t*) {
  std::string line;
  for (uint32_t i = 0; i < count; ++i) {
    if (i) line.push_back(' ');
    line += Narrow(JSEngine_ToString(JSEngine_GetArgument(arguments, i)));
  }
  HostOf(host)->output += line + "\n";
  return 1;
}

int32_t GetVersion(void* host, Dobject*, JSValue* result, JSValue*, const char16_t*) {
  JSEngine_AssignInt(result, HostOf(host)->version);
  return 1;
}

int32_t SetVersion(void* host, Dobject*, JSValue* value, JSValue*, const char16_t*) {
  HostOf(host)->version = JSEngine_ToInteger(value);
  return 1;
}

int32_t GetSecret(void*, Dobject*, JSValue*, JSValue* exception, const char16_t*) {
  JSEngine_ThrowError(exception, u"App.secret", u"");
  return 0;
}

int32_t Add(void*, Dobject*, JSValue* result, JSValue* arguments, uint32_t count, JSValue*,
            const char16_t*) {
  double sum = 0;
  for (uint32_t i = 0; i < count; ++i) sum += JSEngine_ToNumber(JSEngine_GetArgument(arguments, i));
  JSEngine_AssignDouble(result, sum);
  return 1;
}

int32_t Fail(void*, Dobject*, JSValue*, JSValue*, uint32_t, JSValue* exception, const char16_t*) {
  JSEngine_ThrowError(exception, u"App.fail", u"refused");
  return 0;
}

void ConstructDoc(void* host, Dobject* object, Dobject*) {
  ++HostOf(host)->constructed;
  JSEngine_SetPrivate(object, host);
}

FakeHost* g_destroy_sink = nullptr;

void DestroyDoc(Dobject*, uintptr_t host_value) {
  if (!g_destroy_sink) return;
  ++g_destroy_sink->destroyed;
  g_destroy_sink->destroyedWith = host_value;
}

int32_t DocTitle(void* host, Dobject* this_object, JSValue* result, JSValue*, uint32_t, JSValue*,
                 const char16_t*) {
  // The private pointer is the host context the constructor stored.
  JSEngine_AssignString(result, JSEngine_GetPrivate(this_object) == host ? u"mine" : u"other");
  return 1;
}

int32_t HasDynamic(void* host, Dobject*, const char16_t* name) {
  return HostOf(host)->dynamic.count(Narrow(name)) ? 1 : 0;
}

int32_t GetDynamic(void* host, Dobject*, JSValue* result, JSValue*, const char16_t* name) {
  JSEngine_AssignInt(result, HostOf(host)->dynamic[Narrow(name)]);
  return 1;
}

int32_t PutDynamic(void* host, Dobject*, JSValue* value, JSValue*, const char16_t* name) {
  HostOf(host)->dynamic[Narrow(name)] = JSEngine_ToInteger(value);
  return 1;
}

int32_t DeleteDynamic(void* host, Dobject*, const char16_t* name) {
  return HostOf(host)->dynamic.erase(Narrow(name)) ? 1 : 0;
}

// Two Doc objects are equal when their private pointers are.
int32_t SamePrivate(void*, Dobject* a, Dobject* b, int32_t* result) {
  *result = JSEngine_GetPrivate(a) == JSEngine_GetPrivate(b);
  return 1;
}

int32_t MakeTwin(void* host, Dobject*, JSValue* result, JSValue*, uint32_t, JSValue*,
                 const char16_t*);

struct Runtime {
  explicit Runtime(bool keeps) : key(keeps) {}
  FakeKey key;
  FakeHost host;
  int app = -1;
  int doc = -1;
  int store = -1;
};

Runtime* g_current = nullptr;

int32_t MakeTwin(void* host, Dobject*, JSValue* result, JSValue*, uint32_t, JSValue*,
                 const char16_t*) {
  Dobject* twin = JSEngine_NewObject(&g_current->key, host, g_current->doc);
  JSEngine_SetObjectCompareHook(twin, SamePrivate);
  JSEngine_AssignHostObject(result, twin);
  return 1;
}

class Embedding : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(JSEngine_Initialize()); }
  void TearDown() override {
    g_current = nullptr;
    g_destroy_sink = nullptr;
    JSEngine_Terminate();
  }

  // Defines the fake host's classes and globals on a new runtime.
  static void Define(Runtime* runtime) {
    JSRuntimeKey* key = &runtime->key;
    ASSERT_NE(JSEngine_CreateRuntime(key), nullptr);
    runtime->app = JSEngine_DefineClass(key, u"App", 1, nullptr, nullptr, 0);
    ASSERT_GE(runtime->app, 0);
    EXPECT_EQ(JSEngine_DefineProperty(key, runtime->app, u"version", GetVersion, SetVersion), 0);
    EXPECT_EQ(JSEngine_DefineProperty(key, runtime->app, u"readOnly", GetVersion, nullptr), 0);
    EXPECT_EQ(JSEngine_DefineProperty(key, runtime->app, u"secret", GetSecret, nullptr), 0);
    EXPECT_EQ(JSEngine_DefineMethod(key, runtime->app, u"add", Add, 2), 0);
    EXPECT_EQ(JSEngine_DefineMethod(key, runtime->app, u"fail", Fail, 0), 0);
    EXPECT_EQ(JSEngine_DefineMethod(key, runtime->app, u"twin", MakeTwin, 0), 0);
    EXPECT_EQ(JSEngine_DefineClassConstant(key, runtime->app, u"MAX", JSEngine_NewNumber(99)), 0);
    runtime->doc = JSEngine_DefineClass(key, u"Doc", 0, ConstructDoc, DestroyDoc, 1);
    ASSERT_GE(runtime->doc, 0);
    EXPECT_EQ(JSEngine_DefineMethod(key, runtime->doc, u"title", DocTitle, 0), 0);
    runtime->store = JSEngine_DefineClass(key, u"Store", 1, nullptr, nullptr, 0);
    EXPECT_EQ(JSEngine_DefineDynamicProperties(key, runtime->store, HasDynamic, GetDynamic,
                                               PutDynamic, DeleteDynamic),
              0);
    EXPECT_EQ(JSEngine_DefineGlobalFunction(key, u"out", Out, 1), 0);
    EXPECT_EQ(JSEngine_DefineGlobalConstant(key, u"LIMIT", JSEngine_NewString(u"ten")), 0);
    EXPECT_EQ(JSEngine_GetClassIndex(key, u"Doc"), runtime->doc);
    EXPECT_EQ(JSEngine_GetClassIndex(key, u"Nothing"), -1);
    g_current = runtime;
  }

  struct Outcome {
    int32_t status;
    JSValue* result;
    JSErrorInfo error;
  };

  static Outcome Execute(Runtime* runtime, const std::u16string& text,
                         Dobject* variables = nullptr) {
    Outcome outcome{0, nullptr, {}};
    outcome.status = JSEngine_ExecuteScript(&runtime->key, &runtime->host, text.data(),
                                            static_cast<uint32_t>(text.size() * 2), &outcome.result,
                                            &outcome.error, variables);
    return outcome;
  }

  // Runs the text and answers what out() wrote, or the error message.
  static std::string Output(Runtime* runtime, const std::u16string& text) {
    runtime->host.output.clear();
    Outcome outcome = Execute(runtime, text);
    if (outcome.status < 0) return "error: " + Narrow(outcome.error.message);
    return runtime->host.output;
  }
  // Runs each script under the runtime's budget (set by the caller): each
  // is stopped by it with the host's message, within seconds rather than
  // the minutes the work would take.
  static void ExpectEachStoppedByTheBudget(Runtime* runtime,
                                           std::initializer_list<const char16_t*> scripts) {
    for (const char16_t* script : scripts) {
      SCOPED_TRACE(Narrow(script));
      auto start = std::chrono::steady_clock::now();
      Outcome stopped = Execute(runtime, script);
      EXPECT_EQ(stopped.status, -1);
      EXPECT_EQ(Narrow(stopped.error.message), "script run stopped by the host");
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    }
  }
};

TEST_F(Embedding, ScriptsUseHostMembers) {
  Runtime runtime(true);
  Define(&runtime);
  struct Case {
    const char16_t* script;
    const char* output;
  } cases[] = {
      {u"out(App.version, App.MAX, LIMIT)", "1 99 ten\n"},
      {u"App.version = 7; out(App.version)", "7\n"},
      // Without a setter the put makes an ordinary property over the getter.
      {u"App.readOnly = 3; out(App.readOnly)", "3\n"},
      {u"out(App.add(2, 3.5), typeof App.add)", "5.5 function\n"},
      {u"var d = new Doc(); out(d.title(), typeof d)", "mine object\n"},
      {u"try { App.fail(); out('no') } catch (e) { out(e.message, e instanceof Error) }",
       "App.fail: refused true\n"},
      // A getter that raises an error makes the read throw it.
      {u"try { var s = App.secret; out('read') } catch (e) { out(e.message) }", "App.secret: \n"},
      {u"Store.count = 4; out(Store.count, 'count' in Store); delete Store.count;"
       u" out(typeof Store.count)",
       "4 true\nundefined\n"},
      {u"var a = App.twin(), b = App.twin(), c = new Doc(), e = new Doc(); out(a == b, c == e)",
       "true false\n"},
  };
  for (const Case& test : cases)
    EXPECT_EQ(Output(&runtime, test.script), test.output) << Narrow(test.script);
  EXPECT_EQ(runtime.host.version, 7);
  EXPECT_EQ(runtime.host.constructed, 5);
  JSEngine_DestroyRuntime(&runtime.key);
}

// A name the dynamic properties answer for is theirs even where the
// prototype chain has a member of that name; converting the object to a
// primitive still finds the inherited toString.
TEST_F(Embedding, DynamicNamesHideInheritedMembers) {
  Runtime runtime(true);
  Define(&runtime);
  runtime.host.dynamic["toString"] = 8;
  EXPECT_EQ(Output(&runtime, u"out(Store.toString, typeof Store.valueOf, typeof String(Store))"),
            "8 function string\n");
  EXPECT_EQ(
      Output(&runtime, u"Store.toString = 9; delete Store.toString; out(typeof Store.toString)"),
      "function\n");
  JSEngine_DestroyRuntime(&runtime.key);
}

TEST_F(Embedding, PersistentRuntimeKeepsItsGlobal) {
  Runtime runtime(true);
  Define(&runtime);
  JSEngine_SetThisObjectClass(&runtime.key, runtime.app);
  EXPECT_EQ(Output(&runtime, u"var kept = 5; out(this.version)"), "1\n");
  EXPECT_EQ(Output(&runtime, u"out(kept, version, add(1, 1))"), "5 1 2\n");
  EXPECT_EQ(JSEngine_GetThisObject(&runtime.key), nullptr);
  // A variables object is the innermost scope and takes the declarations.
  Dobject* variables = JSEngine_NewObject(&runtime.key, &runtime.host, -1);
  JSEngine_PutPropertyInt(variables, u"local", 11);
  runtime.host.output.clear();
  EXPECT_EQ(Execute(&runtime, u"var declared = 1; out(local, kept)", variables).status, 1);
  EXPECT_EQ(runtime.host.output, "11 5\n");
  ASSERT_NE(JSEngine_GetProperty(variables, u"declared"), nullptr);
  JSEngine_DestroyRuntime(&runtime.key);
}

TEST_F(Embedding, FreshGlobalRuntimeMakesAThisObjectPerRun) {
  Runtime runtime(false);
  Define(&runtime);
  JSEngine_SetThisObjectClass(&runtime.key, runtime.doc);
  Outcome first = Execute(&runtime, u"var shared = 1; this.mark = 'first'; title()");
  ASSERT_EQ(first.status, 1);
  EXPECT_EQ(Narrow(JSEngine_ToString(first.result)), "mine");
  Dobject* first_this = JSEngine_GetThisObject(&runtime.key);
  ASSERT_NE(first_this, nullptr);
  // One entry on the this-object stack: the run's object stays the this
  // object and the class stays that of the run.
  EXPECT_EQ(Narrow(JSEngine_ToString(JSEngine_GetProperty(first_this, u"mark"))), "first");
  JSEngine_SetThisObjectClass(&runtime.key, runtime.doc);
  EXPECT_EQ(Output(&runtime, u"out(shared, typeof mark)"), "1 undefined\n");
  EXPECT_NE(JSEngine_GetThisObject(&runtime.key), first_this);
  EXPECT_EQ(runtime.host.constructed, 2);

  // The extra scope class puts an object between the global and this ones.
  JSEngine_SetRuntimeMode(&runtime.key, runtime.doc);
  JSEngine_SetThisObjectClass(&runtime.key, -1);
  EXPECT_EQ(Output(&runtime, u"out(title(), shared)"), "mine 1\n");
  EXPECT_NE(JSEngine_GetRuntimeCache(&runtime.key), nullptr);
  JSEngine_SetRuntimeMode(&runtime.key, -1);
  EXPECT_EQ(JSEngine_GetRuntimeCache(&runtime.key), nullptr);
  JSEngine_DestroyRuntime(&runtime.key);
}

TEST_F(Embedding, RunErrorsFillTheRecord) {
  Runtime runtime(true);
  Define(&runtime);
  Outcome syntax = Execute(&runtime, u"var a = 1;\nvar = 2;\n");
  EXPECT_EQ(syntax.status, -1);
  EXPECT_EQ(syntax.result, nullptr) << "no result value for a syntax error";
  EXPECT_EQ(syntax.error.line, 2);
  EXPECT_NE(Narrow(syntax.error.message).find("identifier expected"), std::string::npos);
  EXPECT_EQ(Narrow(syntax.error.sourceLine), "var = 2;");

  Outcome thrown = Execute(&runtime, u"\n\nthrow 'boom'");
  EXPECT_EQ(thrown.status, -1);
  EXPECT_EQ(Narrow(thrown.error.message), "Unhandled exception: boom");
  EXPECT_EQ(thrown.error.line, 3);

  JSErrorInfo error{};
  const std::u16string good = u"var x = 1";
  EXPECT_EQ(JSEngine_CompileScript(&runtime.key, &runtime.host, good.data(),
                                   static_cast<uint32_t>(good.size() * 2), &error),
            1);
  EXPECT_EQ(Output(&runtime, u"out(typeof x)"), "undefined\n") << "compiling runs nothing";
  const std::u16string bad = u"if (";
  EXPECT_EQ(JSEngine_CompileScript(&runtime.key, &runtime.host, bad.data(),
                                   static_cast<uint32_t>(bad.size() * 2), &error),
            -1);
  EXPECT_EQ(error.line, 1);
  // The runtime stays usable.
  EXPECT_EQ(Output(&runtime, u"out('still')"), "still\n");
  JSEngine_DestroyRuntime(&runtime.key);
}

TEST_F(Embedding, EdgeCasesOfTheInterface) {
  Runtime runtime(true);
  Define(&runtime);
  // No run in progress for this host context: a plain object, no constructor.
  FakeHost other;
  Dobject* plain = JSEngine_NewObject(&runtime.key, &other, runtime.doc);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(JSEngine_GetObjectClassIndex(plain), -1);
  EXPECT_EQ(Narrow(JSEngine_GetObjectClassName(plain)), "KlObj");
  EXPECT_EQ(other.constructed, 0);
  EXPECT_EQ(JSEngine_GetObjectRuntime(plain), &runtime.key);
  EXPECT_EQ(JSEngine_AsHostObject(plain), plain);
  EXPECT_EQ(JSEngine_AsArray(plain), nullptr);
  EXPECT_EQ(JSEngine_AsObject(nullptr), nullptr);

  // Host getters are not seen by GetProperty.
  ASSERT_EQ(Execute(&runtime, u"out(App.version)").status, 1);
  Dobject* app = JSEngine_GetStaticObject(&runtime.key, runtime.app);
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(JSEngine_GetProperty(app, u"version"), nullptr);

  Dobject* array = JSEngine_NewArray();
  ASSERT_NE(JSEngine_AsArray(array), nullptr);
  EXPECT_EQ(JSEngine_PutArrayElement(array, 0, JSEngine_NewString(u"s"), kJSTypeString), 1);
  EXPECT_EQ(JSEngine_PutArrayElement(array, 1, JSEngine_NewNumber(4), kJSTypeNumber), 1);
  EXPECT_EQ(JSEngine_PutArrayElement(array, 2, JSEngine_NewBool(1), kJSTypeBoolean), 1);
  EXPECT_EQ(JSEngine_PutArrayElement(array, 3, JSEngine_NewObjectValue(app), kJSTypeObject), 1);
  EXPECT_EQ(JSEngine_GetArrayLength(array), 4u);
  EXPECT_EQ(JSEngine_GetArrayElement(array, 2), nullptr) << "code 3 stores nothing";
  EXPECT_EQ(JSEngine_ToNumber(JSEngine_GetArrayElement(array, 1)), 4);

  Dobject* record = JSEngine_NewObject(&runtime.key, &other, -1);
  JSEngine_PutPropertyString(record, u"a", u"x");
  JSEngine_StorePropertyDouble(record, u"b", 2.5);
  JSEngine_PutPropertyBool(record, u"c", 1);
  JSEngine_PutPropertyNull(record, u"d");
  EXPECT_EQ(JSEngine_EnumProperties(record, nullptr, nullptr), 4);
  std::array<JSValue*, 4> names{}, values{};
  ASSERT_EQ(JSEngine_EnumProperties(record, names.data(), values.data()), 4);
  EXPECT_EQ(Narrow(JSEngine_ToString(names[1])), "b");
  EXPECT_EQ(JSEngine_ToNumber(values[1]), 2.5);
  EXPECT_EQ(Narrow(JSEngine_GetValueTypeName(values[3])), "null");

  EXPECT_EQ(JSEngine_IsNaN(std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(JSEngine_IsNaN(std::nan("")), 1);
  EXPECT_EQ(JSEngine_ToInteger(JSEngine_NewNumberDouble(2147483648.5)), -2147483647 - 1);
  EXPECT_EQ(JSEngine_ToBool(JSEngine_NewString(u"")), 0);
  EXPECT_EQ(JSEngine_HashNameZ(u"name"), JSEngine_HashName(u"name", 4));

  // Dates: 2000-02-29 12:30:15 as a time value.
  double day = JSEngine_MakeDay(2000, 1, 29);
  double time = JSEngine_MakeDate(day, JSEngine_MakeTime(12, 30, 15, 0));
  EXPECT_EQ(JSEngine_YearFromTime(time), 2000);
  EXPECT_EQ(JSEngine_MonthFromTime(time), 1);
  EXPECT_EQ(JSEngine_DateFromTime(time), 29);
  EXPECT_EQ(JSEngine_HourFromTime(time), 12);
  EXPECT_EQ(JSEngine_MinFromTime(time), 30);
  EXPECT_EQ(JSEngine_SecFromTime(time), 15);
  EXPECT_EQ(JSEngine_IsNaN(JSEngine_ParseDate(u"no date")), 1);
  JSEngine_DestroyRuntime(&runtime.key);
}

TEST_F(Embedding, ResultsOutliveLaterRunsAndCollections) {
  Runtime runtime(true);
  Define(&runtime);
  Outcome kept = Execute(&runtime, u"var o = {text: 'kept ' + 1}; o");
  ASSERT_EQ(kept.status, 1);
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(Execute(&runtime,
                      u"o = null; var junk = []; for (var i = 0; i < 50; i++)"
                      u" junk.push('x' + i + {}.toString())")
                  .status,
              1);
    JSEngine_CollectGarbage();
  }
  Dobject* object = JSEngine_ToObject(kept.result);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(Narrow(JSEngine_ToString(JSEngine_GetProperty(object, u"text"))), "kept 1");
  JSEngine_DestroyRuntime(&runtime.key);
}

TEST_F(Embedding, DeletedObjectHeldByAScriptIsInert) {
  Runtime runtime(true);
  Define(&runtime);
  g_destroy_sink = &runtime.host;
  ASSERT_EQ(Execute(&runtime, u"var held = new Doc(); held.extra = 1").status, 1);
  Outcome got = Execute(&runtime, u"held");
  Dobject* held = JSEngine_ToObject(got.result);
  ASSERT_NE(held, nullptr);
  JSEngine_DeleteObject(held);
  JSEngine_DeleteObject(nullptr);
  EXPECT_EQ(runtime.host.destroyed, 1);
  EXPECT_EQ(runtime.host.destroyedWith, 0x5eedu);
  EXPECT_EQ(JSEngine_GetPrivate(held), nullptr);
  // Many new objects later the script still reaches its own, now empty.
  EXPECT_EQ(Output(&runtime,
                   u"for (var i = 0; i < 2000; i++) new Doc();"
                   u" out(typeof held.extra, held.title())"),
            "undefined undefined\n");
  JSEngine_CollectGarbage();
  EXPECT_EQ(Output(&runtime, u"held.more = 2; out(held.more)"), "2\n");
  JSEngine_DestroyRuntime(&runtime.key);
  EXPECT_GE(runtime.host.destroyed, 1);
}

TEST_F(Embedding, HostStopsARun) {
  Runtime runtime(true);
  Define(&runtime);
  std::thread watchdog([&runtime] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    JSEngine_StopRun(&runtime.host);
  });
  // Each stop is reported at the line the run was on.
  Outcome stopped = Execute(&runtime, u"var i = 0;\n\nfor (;;) {}");
  watchdog.join();
  EXPECT_EQ(stopped.status, -1);
  EXPECT_EQ(Narrow(stopped.error.message), "script run stopped by the host");
  EXPECT_EQ(stopped.error.line, 3);

  JSEngine_SetRunBudget(&runtime.key, 50);
  auto start = std::chrono::steady_clock::now();
  Outcome budget = Execute(&runtime, u"var n = 0;\nwhile (true) { n++; }");
  EXPECT_EQ(budget.status, -1);
  EXPECT_EQ(Narrow(budget.error.message), "script run stopped by the host");
  EXPECT_EQ(budget.error.line, 2);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // Each run gets its own budget.
  EXPECT_EQ(Output(&runtime, u"out(n > 0)"), "true\n");
  JSEngine_SetRunBudget(&runtime.key, 0);
  JSEngine_StopRun(&runtime.host);  // no run in progress: nothing happens
  EXPECT_EQ(Output(&runtime, u"out('runs')"), "runs\n");
  JSEngine_DestroyRuntime(&runtime.key);
}

// Each script is one built-in call that searches with a pattern costing
// milliseconds per match over a thousand matches: seconds of work with no
// loop of the script's own where the run could be stopped.
TEST_F(Embedding, RunBudgetStopsLoopsOfSlowSearches) {
  Runtime runtime(true);
  Define(&runtime);
  ASSERT_EQ(
      Execute(&runtime, u"var text = new Array(1001).join('a'); var slow = /a*a*c|a/g").status, 1);
  JSEngine_SetRunBudget(&runtime.key, 50);
  ExpectEachStoppedByTheBudget(
      &runtime, {u"text.match(slow)", u"text.replace(slow, 'b')",
                 u"text.replace(slow, function (m) { return m; })", u"text.split(/a*a*c|a/)",
                 u"var n = 0; while (slow.exec(text)) n++"});
  // Searches that stay within the budget are unaffected.
  EXPECT_EQ(Output(&runtime, u"out('a-b-c'.split(/-/).length, 'xay'.replace(/a/g, 'b'))"),
            "3 xby\n");
  JSEngine_SetRunBudget(&runtime.key, 0);
  JSEngine_DestroyRuntime(&runtime.key);
}

// Loops whose every pass is one built-in call over a long text or array:
// milliseconds a pass, so the run's clock check, every few thousand passes,
// came only after many seconds.
TEST_F(Embedding, RunBudgetStopsLoopsOfLongBuiltinCalls) {
  Runtime runtime(true);
  Define(&runtime);
  ASSERT_EQ(Execute(&runtime,
                    u"var text = 'a'; while (text.length < 2097152) text += text;"
                    u" var list = text.split('')")
                .status,
            1);
  JSEngine_SetRunBudget(&runtime.key, 50);
  ExpectEachStoppedByTheBudget(&runtime,
                               {u"for (;;) text.toUpperCase()", u"for (;;) list.indexOf('b')"});
  JSEngine_SetRunBudget(&runtime.key, 0);
  JSEngine_DestroyRuntime(&runtime.key);
}

// Text of values that share their parts: 2^24 visits, in built-ins that
// call each other without passing through the interpreter's checks.
TEST_F(Embedding, RunBudgetStopsBuiltinsThatRecurse) {
  Runtime runtime(true);
  Define(&runtime);
  ASSERT_EQ(Execute(&runtime,
                    u"var tree = {}; for (var i = 0, at = tree; i < 24; i++) {"
                    u" at.a = {}; at.b = at.a; at = at.a; }"
                    u" var list = [[]]; for (var i = 0; i < 24; i++) list = [list, list]")
                .status,
            1);
  JSEngine_SetRunBudget(&runtime.key, 50);
  ExpectEachStoppedByTheBudget(&runtime, {u"tree.toSource()", u"String(list)", u"list.toSource()"});
  // The next run starts afresh.
  EXPECT_EQ(Output(&runtime, u"out([[1], [2]].toSource(), String([[1], [2]]))"), "[[1],[2]] 1,2\n");
  JSEngine_SetRunBudget(&runtime.key, 0);
  JSEngine_DestroyRuntime(&runtime.key);
}

// A heap at its cap refuses every block past it: each refusal came after a
// full collection of the whole heap, so a script that kept allocating, or
// caught the error and went on, spun in collections until its budget ran
// out. The first refusal ends the run instead.
TEST_F(Embedding, RunEndsAtTheFirstRefusalOfACappedHeap) {
  JSCollector* collector = JSCollectorTable_Get();
  ASSERT_NE(collector, nullptr);
  collector->SetPoolByteLimit(size_t{64} << 20);
  Runtime runtime(false);
  Define(&runtime);
  JSEngine_SetRunBudget(&runtime.key, 20000);
  // Each run is reported at the line it ended on, whether the refusal's
  // error escaped or the script caught it and went on.
  const struct {
    const char16_t* script;
    int32_t line;
  } scripts[] = {
      {u"var s = 'a';\nwhile (s.length < 1e6) s += s;\nvar k = [];\nfor (;;) k.push(s + 'x');", 4},
      {u"var k = [];\nfor (;;) { try { k.push({}); } catch (e) {} }", 2},
      {u"var k = [];\n\nfor (;;) { try { k.push(new Array(1000).join('x') + k.length); } catch "
       u"(e) {} }",
       3},
  };
  for (const auto& [script, line] : scripts) {
    SCOPED_TRACE(Narrow(script));
    auto start = std::chrono::steady_clock::now();
    Outcome exhausted = Execute(&runtime, script);
    EXPECT_EQ(exhausted.status, -1);
    EXPECT_EQ(Narrow(exhausted.error.message), "out of memory");
    EXPECT_EQ(exhausted.error.line, line);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  }
  // The refusal ended those runs only: the next one runs to its end.
  collector->SetPoolByteLimit(0);
  EXPECT_EQ(Output(&runtime,
                   u"var list = []; for (var i = 0; i < 1000; i++) list.push({});"
                   u" out(list.length)"),
            "1000\n");
  JSEngine_SetRunBudget(&runtime.key, 0);
  JSEngine_DestroyRuntime(&runtime.key);
}

// The join of a text too long for the capped heap came from the process
// heap instead, past the cap, and was never given back.
TEST_F(Embedding, LongTextsStayWithinTheHeapCap) {
  JSCollector* collector = JSCollectorTable_Get();
  ASSERT_NE(collector, nullptr);
  collector->SetPoolByteLimit(size_t{64} << 20);
  Runtime runtime(false);
  Define(&runtime);
  const size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
  Outcome exhausted =
      Execute(&runtime, u"var s = 'ab'; for (var i = 0; i < 26; i++) s += s; s.charAt(5)");
  const size_t after = mallinfo2().uordblks + mallinfo2().hblkhd;
  EXPECT_EQ(exhausted.status, -1);
  EXPECT_EQ(Narrow(exhausted.error.message), "out of memory");
  EXPECT_LT(after, before + (size_t{32} << 20));
  // Texts of a few megabytes still join where they are read.
  EXPECT_EQ(Output(&runtime,
                   u"var s = 'ab'; for (var i = 0; i < 20; i++) s += s;"
                   u" out(s.length, s.charAt(1048577), s.lastIndexOf('a'))"),
            "2097152 b 2097150\n");
  collector->SetPoolByteLimit(0);
  JSEngine_DestroyRuntime(&runtime.key);
}

TEST_F(Embedding, ConformanceDirectoryRunsClean) {
  std::map<std::string, std::string> known;
  ASSERT_TRUE(JSConformance_ReadKnownFailures(ConformanceDir() + "/known-failures.txt", &known));
  JSConformanceReport report;
  std::string error;
  ASSERT_TRUE(JSConformance_Run(ConformanceDir(), known, &report, &error)) << error;
  for (const std::string& line : report.unexpectedFailures) ADD_FAILURE() << "fails: " << line;
  for (const std::string& line : report.unexpectedPasses) ADD_FAILURE() << "passes: " << line;
  EXPECT_GT(report.passed, 30);
  EXPECT_GE(report.skipped, 1);
}

// The run fuzz target's seeds are the conformance tests.
TEST(RunFuzzReplay, ConformanceSeeds) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(ConformanceDir())) {
    if (entry.path().extension() != ".js") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    KL_JSRunFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++seeds;
  }
  EXPECT_GT(seeds, 30);
  if (JSThreadContext* thread = JSThreadContext_Find(); thread && thread->runtimes)
    JSEngine_Terminate();
}

TEST(ConformanceMetadata, ReadsTheBlock) {
  JSConformanceTest test = JSConformance_ParseMetadata(
      "x.js",
      "/*---\ndescription: d\nincludes: [a.js, b.js]\nflags: [raw]\nnegative:\n  phase: parse\n"
      "  type: SyntaxError\n---*/\nbody");
  EXPECT_EQ(test.includes, (std::vector<std::string>{"a.js", "b.js"}));
  EXPECT_EQ(test.flags, (std::vector<std::string>{"raw"}));
  EXPECT_EQ(test.negativePhase, "parse");
  EXPECT_EQ(test.negativeType, "SyntaxError");
  JSConformanceTest inline_form = JSConformance_ParseMetadata(
      "y.js", "/*---\nnegative: {phase: runtime, type: TypeError}\n---*/");
  EXPECT_EQ(inline_form.negativePhase, "runtime");
  EXPECT_EQ(inline_form.negativeType, "TypeError");
}

TEST(ScriptText, Utf8RoundTrip) {
  EXPECT_EQ(JSScriptText_FromUtf8("\xEF\xBB\xBF"
                                  "a\xC3\xA9\xF0\x9F\x98\x80"),
            u"a\u00E9\U0001F600");
  EXPECT_EQ(JSScriptText_FromUtf8("\xC0\xAF"), u"\uFFFD\uFFFD");
  EXPECT_EQ(JSScriptText_ToUtf8(u"a\u00E9\U0001F600"), "a\xC3\xA9\xF0\x9F\x98\x80");
}

}  // namespace js_embed_test
