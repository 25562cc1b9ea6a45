#include "js/engine/js_hostobject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "js/engine/js_alloc.h"
#include "js/engine/js_callcontext.h"
#include "js/engine/js_collector.h"
#include "js/engine/js_collectortable.h"
#include "js/engine/js_names.h"
#include "js/engine/js_string.h"

namespace js_hostobject_test {

JSString* Str(const std::u16string& text) { return JSString::FromText(text.data(), text.size()); }

struct Key : JSRuntimeKey {
  uintptr_t GetHostValue() override { return 0xABCD; }
  bool KeepsGlobalObject() override { return true; }
};

int g_host_marker;
std::vector<std::u16string> g_calls;
std::vector<uintptr_t> g_destroyed;

int32_t Getter(void* host, Dobject*, JSValue* result, JSValue*, const char16_t* name) {
  EXPECT_EQ(host, &g_host_marker);
  g_calls.push_back(u"get " + std::u16string(name));
  *result = JSValue::Number(42);
  return 1;
}
int32_t FailingGetter(void*, Dobject*, JSValue*, JSValue*, const char16_t*) { return 0; }
int32_t ThrowingGetter(void*, Dobject*, JSValue*, JSValue* exception, const char16_t*) {
  *exception = JSValue::String(JSString::FromZ(u"no read"));
  return 0;
}
int32_t Setter(void*, Dobject* object, JSValue* value, JSValue*, const char16_t* name) {
  g_calls.push_back(u"set " + std::u16string(name));
  static_cast<JSHostObject*>(object)->privateData =
      reinterpret_cast<void*>(static_cast<uintptr_t>(value->ToNumber()));
  return 1;
}
int32_t RefusingSetter(void*, Dobject*, JSValue*, JSValue* exception, const char16_t*) {
  *exception = JSValue::String(JSString::FromZ(u"refused"));
  return 0;
}
int32_t DynamicHas(void*, Dobject*, const char16_t* name) {
  return name[0] == u'd' || std::u16string(name) == u"flaky";
}
int32_t DynamicGet(void*, Dobject*, JSValue* result, JSValue*, const char16_t* name) {
  g_calls.push_back(u"dget " + std::u16string(name));
  *result = JSValue::String(JSString::FromZ(name));
  return 1;
}
int32_t DynamicPut(void*, Dobject*, JSValue*, JSValue*, const char16_t* name) {
  g_calls.push_back(u"dput " + std::u16string(name));
  return 1;
}
int32_t DynamicDelete(void*, Dobject*, const char16_t* name) {
  return std::u16string(name) != u"dkeep";
}
int32_t Method(void* host, Dobject*, JSValue* result, JSValue* arguments, uint32_t count, JSValue*,
               const char16_t* name) {
  EXPECT_EQ(host, &g_host_marker);
  g_calls.push_back(u"call " + std::u16string(name));
  *result = JSValue::Number(count ? arguments[0].ToNumber() * 2 : -1);
  return 1;
}
int32_t FailingMethod(void*, Dobject*, JSValue*, JSValue*, uint32_t, JSValue* exception,
                      const char16_t*) {
  *exception = JSValue::Number(13);
  return 0;
}
void Constructor(void*, Dobject* object, Dobject* this_object) {
  g_calls.push_back(this_object ? u"construct with this" : u"construct");
  (void)object;
}
void Destructor(Dobject*, uintptr_t host_value) { g_destroyed.push_back(host_value); }
int32_t EqualByDatum(void*, Dobject* a, Dobject* b, int32_t* result) {
  *result =
      static_cast<JSHostObject*>(a)->equalityDatum == static_cast<JSHostObject*>(b)->equalityDatum;
  return 1;
}
int32_t OtherHook(void*, Dobject*, Dobject*, int32_t* result) {
  *result = 1;
  return 1;
}

class HostObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    g_destroyed.clear();
    JSEngine_AddRange(kept_, kept_ + kKept);
    runtime_ = Keep(new (nullptr) JSEngineRuntime(&key_));
    ASSERT_NE(runtime_, nullptr);
    object_prototype_ = Keep(new (nullptr) Dobject(nullptr));
    function_prototype_ = Keep(new (nullptr) Dobject(object_prototype_));
    JSEngineClass* widget = AddClass(u"Widget", kJSObjectTypeOnDemand, 1);
    AddMember(&widget->properties, u"readonly", [](JSGlobalEntry* e) { e->getter = Getter; });
    AddMember(&widget->properties, u"size", [](JSGlobalEntry* e) {
      e->getter = Getter;
      e->setter = Setter;
    });
    AddMember(&widget->properties, u"locked", [](JSGlobalEntry* e) { e->setter = RefusingSetter; });
    AddMember(&widget->properties, u"flaky", [](JSGlobalEntry* e) { e->getter = FailingGetter; });
    AddMember(&widget->properties, u"dsecret",
              [](JSGlobalEntry* e) { e->getter = ThrowingGetter; });
    AddMember(&widget->methods, u"twice", [](JSGlobalEntry* e) {
      e->callback = Method;
      e->parameterCount = 1;
    });
    AddMember(&widget->methods, u"fail", [](JSGlobalEntry* e) { e->callback = FailingMethod; });
    JSValue* seven = JSValue_New(JSValue::Number(7));
    Keep(seven);
    AddMember(&widget->constants, u"SEVEN", [seven](JSGlobalEntry* e) { e->value = seven; });
    widget->dynamicHas = DynamicHas;
    widget->dynamicGet = DynamicGet;
    widget->dynamicPut = DynamicPut;
    widget->dynamicDelete = DynamicDelete;
    widget->constructor = Constructor;
    widget->destructor = Destructor;
    JSEngineClass* app = AddClass(u"App", kJSObjectTypeStatic, 0);
    AddMember(&app->methods, u"twice", [](JSGlobalEntry* e) { e->callback = Method; });
    AddMember(&app->constants, u"SEVEN", [seven](JSGlobalEntry* e) { e->value = seven; });
    app->constructor = Constructor;
    context_.hostContext = &g_host_marker;
    context_.runtime = runtime_;
  }
  void TearDown() override { JSEngine_RemoveRange(kept_); }

  template <typename T>
  T* Keep(T* object) {
    kept_[count_++ % kKept] = object;
    return object;
  }
  JSEngineClass* AddClass(const char16_t* name, int type, int constructible) {
    JSEngineClass* made = Keep(new (nullptr) JSEngineClass);
    made->name = Str(name);
    made->objectType = type;
    made->constructible = constructible;
    EXPECT_TRUE(runtime_->classes.Append(made));
    return made;
  }
  template <typename Fill>
  void AddMember(JSNameMap* map, const char16_t* name, Fill fill) {
    JSGlobalEntry* entry = new (nullptr) JSGlobalEntry;
    fill(entry);
    JSAllocContext context;
    ASSERT_TRUE(map->Insert(Str(name), entry, &context));
  }
  JSHostObject* NewWidget() {
    return Keep(JSHostObject_New(runtime_, 0, &g_host_marker, nullptr, object_prototype_));
  }
  void MakeClassObjects() {
    ASSERT_TRUE(JSHostObject_MakeClassObjects(runtime_, object_prototype_, function_prototype_,
                                              &g_host_marker));
  }

  static constexpr size_t kKept = 64;
  void* kept_[kKept] = {};
  size_t count_ = 0;
  Key key_;
  JSEngineRuntime* runtime_ = nullptr;
  Dobject* object_prototype_ = nullptr;
  Dobject* function_prototype_ = nullptr;
  JSCallContext context_;
};

TEST_F(HostObjectTest, GetterOnlyPropertyBecomesOrdinaryOnFirstWrite) {
  MakeClassObjects();
  JSHostObject* widget = NewWidget();
  EXPECT_EQ(std::u16string(widget->GetTypeName()->units), u"klobj");
  EXPECT_EQ(std::u16string(widget->ClassName()->units), u"KlObj");
  ASSERT_NE(widget->Get(&context_, Str(u"readonly")), nullptr);
  EXPECT_EQ(widget->Get(&context_, Str(u"readonly"))->number, 42);
  EXPECT_EQ(widget->Put(&context_, Str(u"readonly"), JSValue::Number(5), 0), nullptr);
  EXPECT_EQ(widget->Get(&context_, Str(u"readonly"))->number, 5);
  // Without a context only ordinary properties are seen.
  EXPECT_EQ(widget->Get(nullptr, Str(u"size")), nullptr);
}

TEST_F(HostObjectTest, SettersDynamicPropertiesAndFallThrough) {
  MakeClassObjects();
  JSHostObject* widget = NewWidget();
  EXPECT_EQ(widget->Put(&context_, Str(u"size"), JSValue::Number(9), 0), nullptr);
  EXPECT_EQ(widget->privateData, reinterpret_cast<void*>(9));
  EXPECT_EQ(widget->Properties().First(), nullptr);  // the setter took it
  JSValue* exception = widget->Put(&context_, Str(u"locked"), JSValue::Number(1), 0);
  ASSERT_NE(exception, nullptr);
  EXPECT_EQ(std::u16string(exception->string->units), u"refused");
  // A failing getter falls through to the dynamic properties.
  JSValue* flaky = widget->Get(&context_, Str(u"flaky"));
  ASSERT_NE(flaky, nullptr);
  EXPECT_EQ(std::u16string(flaky->string->units), u"flaky");
  EXPECT_EQ(std::u16string(widget->Get(&context_, Str(u"dyn"))->string->units), u"dyn");
  EXPECT_EQ(widget->Get(&context_, Str(u"other")), nullptr);
  // A getter that raises an error hands it to the read instead of falling
  // through, even where a dynamic property of the name exists.
  EXPECT_TRUE(context_.getterError.IsUndefined());
  EXPECT_EQ(widget->Get(&context_, Str(u"dsecret")), nullptr);
  ASSERT_TRUE(context_.getterError.IsString());
  EXPECT_EQ(std::u16string(context_.getterError.string->units), u"no read");
  context_.getterError = JSValue::Undefined();
  EXPECT_EQ(widget->Put(&context_, Str(u"dyn"), JSValue::Number(1), 0), nullptr);
  EXPECT_EQ(widget->Properties().First(), nullptr);
  // Delete asks the dynamic delete.
  EXPECT_FALSE(widget->Delete(&context_, Str(u"dkeep")));
  EXPECT_TRUE(widget->Delete(&context_, Str(u"dgo")));
  // An ordinary own property hides a host property.
  widget->Put(nullptr, Str(u"size"), JSValue::Number(1), 0);
  EXPECT_EQ(widget->Get(&context_, Str(u"size"))->number, 1);
}

TEST_F(HostObjectTest, MethodsRunOnHostObjectsOnly) {
  MakeClassObjects();
  JSHostObject* widget = NewWidget();
  JSValue* method = widget->Get(&context_, Str(u"twice"));
  ASSERT_NE(method, nullptr);
  EXPECT_EQ(method->object->Get(nullptr, JSName(kJSN_length))->number, 1);
  JSValue argument = JSValue::Number(21);
  JSValue result = JSValue::Undefined();
  EXPECT_EQ(method->Call(&context_, widget, &result, &argument, 1), nullptr);
  EXPECT_EQ(result.number, 42);
  // A this object that is no host object: nothing happens.
  Dobject* plain = Keep(new (nullptr) Dobject(nullptr));
  result = JSValue::Number(-7);
  EXPECT_EQ(method->Call(&context_, plain, &result, &argument, 1), nullptr);
  EXPECT_EQ(result.number, -7);
  JSValue* fail = widget->Get(&context_, Str(u"fail"));
  JSValue* exception = fail->Call(&context_, widget, &result, nullptr, 0);
  ASSERT_NE(exception, nullptr);
  EXPECT_EQ(exception->number, 13);
}

TEST_F(HostObjectTest, ClassObjectsOfBothKinds) {
  MakeClassObjects();
  JSEngineClass* widget = runtime_->Class(0);
  ASSERT_NE(widget->prototype, nullptr);
  ASSERT_NE(widget->constructorFunction, nullptr);
  EXPECT_EQ(widget->prototype->Get(nullptr, JSName(kJSN_constructor))->object,
            widget->constructorFunction);
  EXPECT_EQ(widget->constructorFunction->Get(nullptr, JSName(kJSN_prototype))->object,
            widget->prototype);
  EXPECT_EQ(widget->prototype->Get(nullptr, Str(u"SEVEN"))->number, 7);
  JSValue key = JSValue::String(Str(u"SEVEN"));
  EXPECT_EQ(
      widget->prototype->Properties().FindOwn(key, Dobject::NameHash(Str(u"SEVEN")))->attributes,
      0x06u);  // 0x46 without the request bit
  JSValue method_key = JSValue::String(Str(u"twice"));
  EXPECT_EQ(widget->prototype->Properties()
                .FindOwn(method_key, Dobject::NameHash(Str(u"twice")))
                ->attributes,
            0x07u);
  // Constructing makes an instance of the class.
  JSValue made = JSValue::Undefined();
  EXPECT_EQ(widget->constructorFunction->Construct(&context_, &made, nullptr, 0), nullptr);
  ASSERT_TRUE(made.IsObject());
  JSHostObject* instance = AsHostObject(made.object);
  ASSERT_NE(instance, nullptr);
  Keep(instance);
  EXPECT_EQ(instance->ClassIndex(), 0);
  EXPECT_EQ(instance->GetPrototype(), widget->prototype);
  EXPECT_EQ(instance->HostValue(), 0xABCDu);
  // The static instance carries the members itself.
  JSEngineClass* app = runtime_->Class(1);
  ASSERT_NE(app->staticInstance, nullptr);
  EXPECT_TRUE(static_cast<JSHostObject*>(app->staticInstance)->IsStaticInstance());
  EXPECT_EQ(app->staticInstance->Get(nullptr, Str(u"SEVEN"))->number, 7);
  EXPECT_EQ(app->staticInstance->GetPrototype(), object_prototype_);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), u"construct"), 2);
}

TEST_F(HostObjectTest, EqualityThroughTheHook) {
  JSHostObject* a = NewWidget();
  JSHostObject* b = NewWidget();
  a->equalityDatum = b->equalityDatum = 5;
  EXPECT_TRUE(JSHostObject_Equal(&context_, a, a));
  EXPECT_FALSE(JSHostObject_Equal(&context_, a, b));  // no hook
  a->equalityHook = b->equalityHook = EqualByDatum;
  EXPECT_TRUE(JSHostObject_Equal(&context_, a, b));
  b->equalityDatum = 6;
  EXPECT_FALSE(JSHostObject_Equal(&context_, a, b));
  b->equalityHook = OtherHook;
  EXPECT_FALSE(JSHostObject_Equal(&context_, a, b));
  EXPECT_FALSE(JSHostObject_Equal(&context_, a, nullptr));
}

TEST_F(HostObjectTest, DestructorRunsOnceAtFinalisation) {
  MakeClassObjects();
  // Objects left by earlier tests go first.
  JSCollectorTable_Get()->FullCollectNoStack();
  g_destroyed.clear();
  JSHostObject_New(runtime_, 0, &g_host_marker, nullptr, object_prototype_);
  // Only the kept range holds objects: a no-stack collection reclaims it.
  JSCollectorTable_Get()->FullCollectNoStack();
  JSCollectorTable_Get()->FullCollectNoStack();
  EXPECT_EQ(g_destroyed, (std::vector<uintptr_t>{0xABCD}));
}

TEST_F(HostObjectTest, ObjectsOfADestroyedRuntimeHaveNoHostMembers) {
  MakeClassObjects();
  JSHostObject* widget = NewWidget();
  JSValue* method = widget->Get(&context_, Str(u"twice"));
  ASSERT_NE(method, nullptr);
  JSValue method_value = *method;
  runtime_->MarkDestroyed();
  EXPECT_EQ(widget->Get(&context_, Str(u"size")), nullptr);
  EXPECT_EQ(widget->Put(&context_, Str(u"size"), JSValue::Number(3), 0), nullptr);
  EXPECT_EQ(widget->Get(&context_, Str(u"size"))->number, 3);  // stored as ordinary
  JSValue result = JSValue::Number(-1);
  JSValue argument = JSValue::Number(1);
  EXPECT_EQ(method_value.Call(&context_, widget, &result, &argument, 1), nullptr);
  EXPECT_EQ(result.number, -1);
  // Destroying an object runs its destructor once and makes it inert too.
  JSHostObject* other = Keep(new (nullptr) JSHostObject(nullptr, nullptr, -1));
  other->Put(nullptr, Str(u"x"), JSValue::Number(1), 0);
  other->Destroy();
  EXPECT_EQ(other->Get(nullptr, Str(u"x")), nullptr);
  EXPECT_FALSE(other->IsLive());
}

}  // namespace js_hostobject_test
