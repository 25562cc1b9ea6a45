// The global object across runtimes: what one runtime's variables leave in
// the shared store, what a later runtime reads back, and that object
// variables outlive collections while only the store holds them.
#include <algorithm>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "js/api/cjs_globalstore.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/api/tests/js_api_run_script.h"
#include "js/api/tests/js_api_test_host.h"
#include "js/engine/js_engine.h"

namespace js_api_test {
namespace {

// A host whose store lives in memory only (no data folder).
class StoreHost : public TestHost {
 public:
  CJS_GlobalStore store{std::string(), CJS_GlobalStore::DefaultKey()};
  int users = 0;

  CJS_GlobalStore* AddRefGlobalStore() override {
    ++users;
    return &store;
  }
  void ReleaseGlobalStore() override { --users; }
};

bool RunIn(CJS_ScriptRuntime& runtime, const std::string& script, std::string* info_out = nullptr) {
  return RunInNewContext(runtime, script, info_out);
}

const CJS_GlobalObjectRow* Row(const CJS_GlobalObjectData& rows, const char* name) {
  for (int i = 0; i < rows.GetCount(); ++i)
    if (std::string(static_cast<const char*>(rows.GetAt(i)->name)) == name) return rows.GetAt(i);
  return nullptr;
}

TEST(GlobalObject, VariablesPassThroughTheStoreToLaterRuntimes) {
  StoreHost host;
  {
    CJS_ScriptRuntime runtime(&host, false, nullptr);
    ASSERT_EQ(host.users, 0) << "the store is taken with the first run";
    std::string info;
    ASSERT_TRUE(RunIn(runtime,
                      "global.x = 5; global.setPersistent('x', true); global.s = 't';"
                      "global['ünï'] = 'é€😀'; global.setPersistent('ünï', true);"
                      "global.gone = 1; global.gone = undefined; global.n = null;"
                      "global.o = {a: 1, b: true, c: null, u: undefined, d: new Date(), "
                      "            n: {d: 2, s: 'x'}};"
                      "global.o.self = global.o; global.o.n.back = global.o;",
                      &info))
        << info;
    EXPECT_EQ(host.users, 1);
    // Only the variable table holds the object now.
    JSEngine_CollectGarbage();
    ASSERT_TRUE(RunIn(runtime,
                      "var filler = []; for (var i = 0; i < 20000; ++i) filler.push({i: i});"
                      "filler = null;"));
    JSEngine_CollectGarbage();
    EXPECT_TRUE(RunIn(runtime, "if (global.o.n.d !== 2 || global.o.a !== 1) throw 'lost';", &info))
        << info;
  }
  EXPECT_EQ(host.users, 0) << "the store is given back when the runtime ends";

  CJS_GlobalStore& store = host.store;
  const CJS_GlobalEntry* x = store.FindEntry("x");
  ASSERT_TRUE(x);
  EXPECT_TRUE(x->persistent);
  EXPECT_EQ(x->data.kind, kJSGlobalNumber);
  EXPECT_EQ(x->data.number, 5);
  const CJS_GlobalEntry* s = store.FindEntry("s");
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->persistent);
  const CJS_GlobalEntry* text = store.FindEntry("ünï");
  ASSERT_TRUE(text) << "names cross the store as UTF-8";
  EXPECT_EQ(std::string(static_cast<const char*>(text->data.text)), "é€😀");
  EXPECT_FALSE(store.FindEntry("gone"));
  ASSERT_TRUE(store.FindEntry("n"));
  EXPECT_EQ(store.FindEntry("n")->data.kind, kJSGlobalNull);
  const CJS_GlobalEntry* o = store.FindEntry("o");
  ASSERT_TRUE(o);
  const CJS_GlobalObjectData& rows = o->data.object_data;
  ASSERT_EQ(rows.GetCount(), 4) << "a, b, c and n; no undefined, date or cycle";
  EXPECT_EQ(Row(rows, "a")->number, 1);
  EXPECT_TRUE(Row(rows, "b")->boolean);
  EXPECT_EQ(Row(rows, "c")->kind, kJSGlobalNull);
  const CJS_GlobalObjectRow* n = Row(rows, "n");
  ASSERT_TRUE(n);
  ASSERT_EQ(n->object_data.GetCount(), 2) << "the back reference closes a cycle";
  EXPECT_FALSE(Row(rows, "self"));

  {
    CJS_ScriptRuntime runtime(&host, false, nullptr);
    std::string info;
    EXPECT_TRUE(RunIn(runtime,
                      "function check(c, what) { if (!c) throw what; }"
                      "check(global.x === 5, 'x'); check(global.s === 't', 's');"
                      "check(global['ünï'] === 'é€😀', 'text');"
                      "check(global.gone === undefined, 'gone'); check(global.n === null, 'n');"
                      "check(global.o.a === 1 && global.o.b === true && global.o.c === null, 'o');"
                      "check(!('u' in global.o) && !('self' in global.o), 'left out');"
                      "check(global.o.n.d === 2 && global.o.n.s === 'x', 'nested');"
                      "check(typeof global.o.toString === 'function', 'a plain object');"
                      "global.o2 = global.o;"
                      "global.x = 'now text'; global.s = undefined;",
                      &info))
        << info;
  }
  EXPECT_TRUE(store.FindEntry("x")->persistent) << "another kind keeps the flag";
  EXPECT_EQ(store.FindEntry("x")->data.kind, kJSGlobalString);
  EXPECT_FALSE(store.FindEntry("s"));
  ASSERT_TRUE(store.FindEntry("o2")) << "a restored object can be stored again";
  EXPECT_EQ(store.FindEntry("o2")->data.object_data.GetCount(), 4);
}

// Objects whose reference tree is huge or deep end their runtime at once,
// with the rows up to the bounds.
TEST(GlobalObject, HugeAndDeepObjectsAreCutShort) {
  StoreHost host;
  {
    CJS_ScriptRuntime runtime(&host, false, nullptr);
    std::string info;
    ASSERT_TRUE(RunIn(runtime,
                      "var wide = {v: 1}; for (var i = 0; i < 40; ++i) wide = {x: wide, y: wide};"
                      "var deep = {v: 1}; for (var i = 0; i < 50000; ++i) deep = {n: deep};"
                      "global.wide = wide; global.deep = deep;",
                      &info))
        << info;
  }
  std::function<size_t(const CJS_GlobalObjectData&)> count = [&](const CJS_GlobalObjectData& rows) {
    size_t total = 0;
    for (int i = 0; i < rows.GetCount(); ++i) total += 1 + count(rows.GetAt(i)->object_data);
    return total;
  };
  std::function<size_t(const CJS_GlobalObjectData&)> depth = [&](const CJS_GlobalObjectData& rows) {
    size_t most = 0;
    for (int i = 0; i < rows.GetCount(); ++i)
      most = std::max(most, 1 + depth(rows.GetAt(i)->object_data));
    return most;
  };
  ASSERT_TRUE(host.store.FindEntry("wide"));
  EXPECT_EQ(count(host.store.FindEntry("wide")->data.object_data), 65536u);
  ASSERT_TRUE(host.store.FindEntry("deep"));
  EXPECT_EQ(depth(host.store.FindEntry("deep")->data.object_data), 200u);
}

TEST(GlobalObject, WithoutStoreVariablesLiveWithTheRuntime) {
  TestHost host;
  {
    CJS_ScriptRuntime runtime(&host, false, nullptr);
    ASSERT_TRUE(RunIn(runtime, "global.x = 1"));
    EXPECT_TRUE(RunIn(runtime, "if (global.x !== 1) throw 'x';"));
  }
  CJS_ScriptRuntime runtime(&host, false, nullptr);
  EXPECT_TRUE(RunIn(runtime, "if (global.x !== undefined) throw 'x';"));
}

}  // namespace
}  // namespace js_api_test
