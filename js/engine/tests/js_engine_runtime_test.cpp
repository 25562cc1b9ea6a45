#include "js/engine/js_engine_runtime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "js/engine/js_alloc.h"
#include "js/engine/js_callcontext.h"
#include "js/engine/js_collector.h"
#include "js/engine/js_collectortable.h"
#include "js/engine/js_hostobject.h"
#include "js/engine/js_namemap.h"
#include "js/engine/js_names.h"
#include "js/engine/js_string.h"
#include "js/engine/js_threadcontext.h"
#include "js/engine/tests/js_bare_prototypes.h"

namespace js_engine_runtime_test {

struct Key : JSRuntimeKey {
  uintptr_t GetHostValue() override { return 77; }
  bool KeepsGlobalObject() override { return true; }
};

int g_callbacks = 0;

int32_t Method(void*, Dobject*, JSValue* result, JSValue*, uint32_t, JSValue*, const char16_t*) {
  ++g_callbacks;
  *result = JSValue::Number(1);
  return 1;
}
int32_t OtherMethod(void*, Dobject*, JSValue* result, JSValue*, uint32_t, JSValue*,
                    const char16_t*) {
  ++g_callbacks;
  *result = JSValue::Number(2);
  return 1;
}
int32_t Getter(void*, Dobject*, JSValue* result, JSValue*, const char16_t*) {
  ++g_callbacks;
  *result = JSValue::Number(3);
  return 1;
}
int g_destructed = 0;
void Destructor(Dobject*, uintptr_t host_value) {
  EXPECT_EQ(host_value, 77u);
  ++g_destructed;
}

TEST(ThreadContexts, TwoThreadsTwoSlotsAndTheirEndFreesThem) {
  int before = JSThreadContext_UsedSlots();
  std::atomic<int> started{0};
  std::atomic<int> release{0};
  std::vector<int> seen(2);
  std::vector<JSThreadContext*> slots(2);
  auto body = [&](int i) {
    EXPECT_TRUE(JSEngine_Initialize());
    slots[i] = JSThreadContext_Find();
    ++started;
    while (started.load() < 2) std::this_thread::yield();
    seen[i] = JSThreadContext_UsedSlots();
    ++release;
    while (release.load() < 2) std::this_thread::yield();
    JSEngine_Terminate();
    EXPECT_EQ(JSThreadContext_Find(), nullptr);
  };
  std::thread a(body, 0);
  std::thread b(body, 1);
  a.join();
  b.join();
  EXPECT_NE(slots[0], slots[1]);
  EXPECT_EQ(seen[0], before + 2);
  EXPECT_EQ(JSThreadContext_UsedSlots(), before);
}

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_callbacks = 0;
    g_destructed = 0;
    ASSERT_NE(js_bare_prototypes::Start(), nullptr);
  }
  void TearDown() override { JSEngine_Terminate(); }
  Key key_;
};

TEST_F(RuntimeTest, ClassAndGlobalRegistration) {
  ASSERT_NE(JSEngine_CreateRuntime(&key_), nullptr);
  EXPECT_EQ(JSEngine_DefineClass(&key_, u"App", kJSObjectTypeStatic, nullptr, nullptr, 0), 0);
  EXPECT_EQ(JSEngine_DefineClass(&key_, u"Doc", kJSObjectTypeOnDemand, nullptr, Destructor, 1), 1);
  EXPECT_EQ(JSEngine_DefineGlobalFunction(&key_, u"print", Method, 1), 0);
  struct Refusal {
    const char* what;
    int result;
  };
  const Refusal refusals[] = {
      {"class twice", JSEngine_DefineClass(&key_, u"App", 0, nullptr, nullptr, 0)},
      {"class named as a global", JSEngine_DefineClass(&key_, u"print", 0, nullptr, nullptr, 0)},
      {"global named as a class", JSEngine_DefineGlobalFunction(&key_, u"Doc", Method, 0)},
      {"global twice", JSEngine_DefineGlobalConstant(&key_, u"print", nullptr)},
      {"method of a missing class", JSEngine_DefineMethod(&key_, 5, u"m", Method, 0)},
      {"negative class index", JSEngine_DefineProperty(&key_, -1, u"p", Getter, nullptr)},
      {"dynamic of a missing class",
       JSEngine_DefineDynamicProperties(&key_, 2, nullptr, nullptr, nullptr, nullptr)},
      {"constant of a missing class", JSEngine_DefineClassConstant(&key_, 9, u"c", nullptr)},
  };
  for (const Refusal& r : refusals) EXPECT_EQ(r.result, kJSRefused) << r.what;
  Key unknown;
  EXPECT_EQ(JSEngine_DefineClass(&unknown, u"X", 0, nullptr, nullptr, 0), kJSRefused);
  EXPECT_EQ(JSEngine_DefineGlobalFunction(&unknown, u"f", Method, 0), kJSRefused);
  // The runtime stays usable; a later method of the same name wins.
  EXPECT_EQ(JSEngine_DefineMethod(&key_, 1, u"m", Method, 0), 0);
  EXPECT_EQ(JSEngine_DefineMethod(&key_, 1, u"m", OtherMethod, 2), 0);
  JSEngineRuntime* runtime = JSEngine_FindRuntime(&key_);
  auto* entry =
      static_cast<JSGlobalEntry*>(runtime->Class(1)->methods.Lookup(JSString::FromZ(u"m")));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->callback, OtherMethod);
  EXPECT_EQ(entry->parameterCount, 2u);
  EXPECT_EQ(JSEngine_GetClassIndex(&key_, u"App"), 0);
  EXPECT_EQ(JSEngine_GetClassIndex(&key_, u"Doc"), 1);
  EXPECT_EQ(JSEngine_GetClassIndex(&key_, u"Ap"), -1);
  EXPECT_EQ(JSEngine_GetClassIndex(&key_, u"Nothing"), -1);
  EXPECT_EQ(JSEngine_DefineClass(&key_, u"Third", 0, nullptr, nullptr, 0), 2);
}

TEST_F(RuntimeTest, RecreatingUnderTheSameKey) {
  JSEngineRuntime* first = JSEngine_CreateRuntime(&key_);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(JSEngine_FindRuntime(&key_), first);
  // Over a living key: the new record is filed, the old one left alone.
  JSEngineRuntime* second = JSEngine_CreateRuntime(&key_);
  EXPECT_NE(second, first);
  EXPECT_EQ(JSEngine_FindRuntime(&key_), second);
  EXPECT_TRUE(first->IsAlive());
  JSEngine_DestroyRuntime(&key_);
  EXPECT_EQ(JSEngine_FindRuntime(&key_), nullptr);
  JSEngine_DestroyRuntime(&key_);  // nothing left: nothing happens
  JSEngineRuntime* third = JSEngine_CreateRuntime(&key_);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(JSEngine_FindRuntime(&key_), third);
  EXPECT_EQ(JSEngine_DefineClass(&key_, u"App", 0, nullptr, nullptr, 0), 0);
}

TEST_F(RuntimeTest, DestroyedRuntimesLeaveNothingInTheThreadsMap) {
  // One runtime per document opened: the map must not keep an entry for
  // every runtime that ever lived.
  JSThreadContext* context = JSThreadContext_Get();
  const auto entries = [&] {
    size_t count = 0;
    for (JSNameMapNode* node = context->runtimes->First(); node; node = node->next) ++count;
    return count;
  };
  const size_t before = entries();
  Key keys[3];
  for (Key& key : keys) ASSERT_NE(JSEngine_CreateRuntime(&key), nullptr);
  EXPECT_EQ(entries(), before + 3);
  JSEngine_DestroyRuntime(&keys[1]);
  EXPECT_EQ(entries(), before + 2);
  EXPECT_EQ(JSEngine_FindRuntime(&keys[1]), nullptr);
  EXPECT_NE(JSEngine_FindRuntime(&keys[0]), nullptr);
  EXPECT_NE(JSEngine_FindRuntime(&keys[2]), nullptr);
  JSEngine_DestroyRuntime(&keys[0]);
  JSEngine_DestroyRuntime(&keys[2]);
  EXPECT_EQ(entries(), before);
}

TEST_F(RuntimeTest, ObjectsOfADestroyedRuntimeStayReachableAndInert) {
  ASSERT_NE(JSEngine_CreateRuntime(&key_), nullptr);
  int doc = JSEngine_DefineClass(&key_, u"Doc", kJSObjectTypeOnDemand, nullptr, Destructor, 1);
  ASSERT_EQ(JSEngine_DefineMethod(&key_, doc, u"m", Method, 0), 0);
  ASSERT_EQ(JSEngine_DefineProperty(&key_, doc, u"p", Getter, nullptr), 0);
  JSEngineRuntime* runtime = JSEngine_FindRuntime(&key_);
  int host = 0;
  ASSERT_TRUE(JSEngineRuntime_MakeClassObjects(runtime, &host));
  JSThreadContext* context = JSThreadContext_Get();
  JSHostObject* object = JSHostObject_New(runtime, doc, &host, nullptr, context->objectPrototype);
  ASSERT_NE(object, nullptr);
  // Another object of the thread (as a shared prototype would) keeps it.
  context->objectPrototype->PutObject(nullptr, JSString::FromZ(u"keep"), object, 0);
  JSCallContext call;
  call.hostContext = &host;
  ASSERT_NE(object->Get(&call, JSString::FromZ(u"p")), nullptr);
  JSValue method = *object->Get(&call, JSString::FromZ(u"m"));
  context->objectPrototype->Put(nullptr, JSString::FromZ(u"method"), method, 0);
  int calls_before = g_callbacks;
  JSEngine_DestroyRuntime(&key_);
  EXPECT_EQ(g_destructed, 0);  // only instances made on demand run it, at finalisation
  JSCollectorTable_Get()->FullCollectNoStack();
  JSValue* kept = context->objectPrototype->Get(nullptr, JSString::FromZ(u"keep"));
  ASSERT_NE(kept, nullptr);
  JSHostObject* reached = AsHostObject(kept->object);
  ASSERT_EQ(reached, object);
  EXPECT_FALSE(reached->IsLive());
  EXPECT_EQ(reached->Get(&call, JSString::FromZ(u"p")), nullptr);
  JSValue result = JSValue::Number(-1);
  EXPECT_EQ(method.Call(&call, reached, &result, nullptr, 0), nullptr);
  EXPECT_EQ(result.number, -1);
  EXPECT_EQ(reached->Put(&call, JSString::FromZ(u"p"), JSValue::Number(5), 0), nullptr);
  EXPECT_EQ(reached->Get(&call, JSString::FromZ(u"p"))->number, 5);
  EXPECT_EQ(g_callbacks, calls_before);
  // Dropping the last reference finalises it once.
  context->objectPrototype->Delete(nullptr, JSString::FromZ(u"keep"));
  JSCollectorTable_Get()->FullCollectNoStack();
  EXPECT_EQ(g_destructed, 1);
}

}  // namespace js_engine_runtime_test
