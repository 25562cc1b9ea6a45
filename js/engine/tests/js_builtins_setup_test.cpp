// The set-up of the built-ins: every property's attributes and every
// method's declared length, nothing enumerable on the prototypes and
// constructors, one set per thread shared by all programs, and the order of
// the set-up (Function.prototype exists before any method is made).
#include <gtest/gtest.h>

#include <string>

#include "js/engine/js_array.h"
#include "js/engine/js_function.h"
#include "js/engine/js_names.h"
#include "js/engine/js_object.h"
#include "js/engine/js_proptable.h"
#include "js/engine/js_string.h"
#include "js/engine/js_threadcontext.h"
#include "js/engine/tests/js_builtins_harness.h"

namespace js_builtins_setup_test {

using js_builtins_harness::BuiltinsTest;
using js_builtins_harness::RunScript;

constexpr uint32_t kFixed = kJSReadOnly | kJSDontEnum | kJSDontDelete;

struct Row {
  const char* name;
  uint32_t attributes;
  int length;  // -1: not a function
};

JSProperty* Own(Dobject* object, const char* name) {
  std::u16string wide(name, name + std::char_traits<char>::length(name));
  JSString* key = JSString::FromText(wide.data(), wide.size());
  JSValue value = JSValue::String(key);
  return object->Properties().FindOwn(value, Dobject::NameHash(key));
}

void CheckRows(const char* what, Dobject* object, const Row* rows, size_t count) {
  ASSERT_NE(object, nullptr) << what;
  for (size_t i = 0; i < count; ++i) {
    JSProperty* entry = Own(object, rows[i].name);
    ASSERT_NE(entry, nullptr) << what << "." << rows[i].name;
    EXPECT_EQ(entry->attributes & kFixed, rows[i].attributes) << what << "." << rows[i].name;
    if (rows[i].length >= 0) {
      JSFunctionObject* function = IsFunctionObject(entry->value);
      ASSERT_NE(function, nullptr) << what << "." << rows[i].name;
      JSValue* length = function->Get(nullptr, JSName(kJSN_length));
      JSValue* arity = function->Get(nullptr, JSName(kJSN_arity));
      ASSERT_TRUE(length && arity);
      EXPECT_EQ(length->number, rows[i].length) << what << "." << rows[i].name;
      EXPECT_EQ(arity->number, rows[i].length) << what << "." << rows[i].name;
      EXPECT_EQ(function->GetPrototype(), JSThreadContext_Find()->functionPrototype);
    }
  }
}

#define CHECK_ROWS(what, object, rows) CheckRows(what, object, rows, sizeof(rows) / sizeof(rows[0]))

TEST_F(BuiltinsTest, EveryBuiltInPropertyHasItsAttributesAndLength) {
  JSThreadContext* c = JSThreadContext_Find();
  const uint32_t E = kJSDontEnum;
  static const Row kObjectPrototype[] = {
      {"constructor", E, 1},    {"toString", E, 0},
      {"toLocaleString", E, 0}, {"toSource", E, 0},
      {"valueOf", E, 0},        {"hasOwnProperty", E, 1},
      {"isPrototypeOf", E, 0},  {"propertyIsEnumerable", E, 0},
  };
  CHECK_ROWS("Object.prototype", c->objectPrototype, kObjectPrototype);
  static const Row kConstructor[] = {{"prototype", kFixed, -1}, {"length", kFixed, -1}};
  CHECK_ROWS("Object", c->objectConstructor, kConstructor);
  CHECK_ROWS("Array", c->arrayConstructor, kConstructor);
  CHECK_ROWS("Boolean", c->booleanConstructor, kConstructor);
  static const Row kArrayPrototype[] = {
      {"constructor", E, 1},
      {"toString", E, 0},
      {"toLocaleString", E, 0},
      {"toSource", E, 0},
      {"concat", E, 1},
      {"join", E, 1},
      {"pop", E, 0},
      {"push", E, 1},
      {"reverse", E, 0},
      {"shift", E, 0},
      {"slice", E, 2},
      {"sort", E, 1},
      {"splice", E, 2},
      {"unshift", E, 1},
      {"indexOf", E, 1},
      {"length", E | kJSDontDelete, -1},
  };
  CHECK_ROWS("Array.prototype", c->arrayPrototype, kArrayPrototype);
  static const Row kString[] = {
      {"prototype", kFixed, -1}, {"fromCharCode", 0, 1}, {"length", kFixed, -1}};
  CHECK_ROWS("String", c->stringConstructor, kString);
  static const Row kStringPrototype[] = {
      {"constructor", E, 1},
      {"length", kFixed, -1},
      {"toString", E, 0},
      {"valueOf", E, 0},
      {"charAt", E, 1},
      {"charCodeAt", E, 1},
      {"concat", E, 1},
      {"indexOf", E, 1},
      {"lastIndexOf", E, 1},
      {"localeCompare", E, 1},
      {"match", E, 1},
      {"replace", E, 2},
      {"search", E, 1},
      {"slice", E, 2},
      {"split", E, 2},
      {"substr", E, 2},
      {"substring", E, 2},
      {"toLowerCase", E, 0},
      {"toLocaleLowerCase", E, 0},
      {"toUpperCase", E, 0},
      {"toLocaleUpperCase", E, 0},
      {"anchor", E, 1},
      {"fontcolor", E, 1},
      {"fontsize", E, 1},
      {"link", E, 1},
      {"big", E, 0},
      {"blink", E, 0},
      {"bold", E, 0},
      {"fixed", E, 0},
      {"italics", E, 0},
      {"small", E, 0},
      {"strike", E, 0},
      {"sub", E, 0},
      {"sup", E, 0},
  };
  CHECK_ROWS("String.prototype", c->stringPrototype, kStringPrototype);
  static const Row kNumber[] = {
      {"prototype", kFixed, -1},         {"length", kFixed, -1}, {"MAX_VALUE", kFixed, -1},
      {"MIN_VALUE", kFixed, -1},         {"NaN", kFixed, -1},    {"NEGATIVE_INFINITY", kFixed, -1},
      {"POSITIVE_INFINITY", kFixed, -1},
  };
  CHECK_ROWS("Number", c->numberConstructor, kNumber);
  static const Row kNumberPrototype[] = {
      {"constructor", E, 1}, {"toString", E, 1},      {"toLocaleString", E, 1}, {"valueOf", E, 0},
      {"toFixed", E, 1},     {"toExponential", E, 1}, {"toPrecision", E, 1},
  };
  CHECK_ROWS("Number.prototype", c->numberPrototype, kNumberPrototype);
  static const Row kBooleanPrototype[] = {
      {"constructor", E, 1}, {"toString", E, 0}, {"valueOf", E, 0}};
  CHECK_ROWS("Boolean.prototype", c->booleanPrototype, kBooleanPrototype);
  static const Row kMath[] = {
      {"E", kFixed, -1},      {"LN10", kFixed, -1},  {"LN2", kFixed, -1},     {"LOG2E", kFixed, -1},
      {"LOG10E", kFixed, -1}, {"PI", kFixed, -1},    {"SQRT1_2", kFixed, -1}, {"SQRT2", kFixed, -1},
      {"abs", kFixed, 1},     {"acos", kFixed, 1},   {"asin", kFixed, 1},     {"atan", kFixed, 1},
      {"atan2", kFixed, 2},   {"ceil", kFixed, 1},   {"cos", kFixed, 1},      {"exp", kFixed, 1},
      {"floor", kFixed, 1},   {"log", kFixed, 1},    {"max", kFixed, 2},      {"min", kFixed, 2},
      {"pow", kFixed, 2},     {"random", kFixed, 0}, {"round", kFixed, 1},    {"sin", kFixed, 1},
      {"sqrt", kFixed, 1},    {"tan", kFixed, 1},
  };
  CHECK_ROWS("Math", c->math, kMath);
  // The prototypes' kinds, classes and chains.
  EXPECT_EQ(c->arrayPrototype->GetPrototype(), c->objectPrototype);
  EXPECT_EQ(c->stringPrototype->GetPrototype(), c->objectPrototype);
  EXPECT_EQ(c->numberPrototype->InternalValue().number, 0.0);
  EXPECT_FALSE(c->booleanPrototype->InternalValue().ToBoolean());
  EXPECT_EQ(c->objectPrototype->GetPrototype(), nullptr);
  EXPECT_EQ(c->functionPrototype->GetPrototype(), c->objectPrototype);
  EXPECT_NE(c->dateConstructor, nullptr);
  EXPECT_NE(c->regExpConstructor, nullptr);
  for (int kind = 0; kind < kJSErrorKindCount; ++kind)
    EXPECT_NE(c->errorConstructors[kind], nullptr);
}

// String.fromCharCode is the one enumerable member: it is installed with
// no attributes.
TEST_F(BuiltinsTest, ForInListsNothingOnBuiltIns) {
  EXPECT_EQ(
      RunScript("var all = [Object, Object.prototype, Array, Array.prototype, String,"
                " String.prototype, Number, Number.prototype, Boolean, Boolean.prototype,"
                " Math, Function.prototype]; var listed = '';\n"
                "for (var i = 0; i < all.length; i++) for (var p in all[i]) listed += p + ' ';\n"
                "print('[' + listed + ']');"),
      "[fromCharCode ]");
}

TEST_F(BuiltinsTest, ProgramsOnOneThreadShareOneSetOfBuiltIns) {
  JSThreadContext* c = JSThreadContext_Find();
  Dobject* before = c->arrayPrototype;
  EXPECT_TRUE(SetUpBuiltins(c));
  EXPECT_EQ(c->arrayPrototype, before);
  EXPECT_EQ(RunScript("Object.prototype.added = 5; Array.prototype.first = function () {"
                      " return this[0]; }; print('set');"),
            "set");
  EXPECT_EQ(RunScript("print(({}).added, [7, 8].first());"), "5 7");
}

TEST_F(BuiltinsTest, PrimitivesConvertToObjectsOfTheirKinds) {
  EXPECT_EQ(RunScript("print(Object.prototype.toString.call(Object(true)),"
                      " Object.prototype.toString.call(Object('s')),"
                      " Object('s')[0], 'abc'.length, (5).constructor === Number,"
                      " true.toString(), 'x'.constructor === String);"),
            "[object Boolean] [object String] s 3 true true true");
}

// A stand-in host object: its type name is the host objects' "klobj".
class HostLike : public Dobject {
 public:
  explicit HostLike(Dobject* prototype) : Dobject(prototype) {}
  JSString* GetTypeName() override { return JSName(kJSN_klobj); }
};

TEST_F(BuiltinsTest, ArrayOfHostObjectsAnswersForItsFirstElement) {
  JSThreadContext* c = JSThreadContext_Find();
  auto* host = new (nullptr) HostLike(c->objectPrototype);
  JSString* name = JSString::FromZ(u"hostValue");
  host->PutNumber(nullptr, name, 42, 0);
  Darray* array = JSArray_New();
  array->PutIndex(nullptr, 0, JSValue::Object(host), 0);
  JSValue* found = array->Get(nullptr, name);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->number, 42);
  // Only for host objects, and the rule only reads.
  Darray* plain = JSArray_New();
  plain->PutIndex(nullptr, 0, JSValue::Object(new (nullptr) Dobject(c->objectPrototype)), 0);
  EXPECT_EQ(plain->Get(nullptr, name), nullptr);
  EXPECT_FALSE(array->HasOwnProperty(name));
}

}  // namespace js_builtins_setup_test
