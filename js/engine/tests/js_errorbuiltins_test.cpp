#include "js/engine/js_errorbuiltins.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "js/engine/js_alloc.h"
#include "js/engine/js_engine_runtime.h"
#include "js/engine/js_function.h"
#include "js/engine/js_messages.h"
#include "js/engine/js_names.h"
#include "js/engine/js_propertyiterator.h"
#include "js/engine/js_string.h"
#include "js/engine/js_threadcontext.h"
#include "js/engine/tests/js_bare_prototypes.h"

namespace js_errorbuiltins_test {

std::u16string Text(const JSString* text) {
  return text ? std::u16string(text->units, text->length) : u"<null>";
}

TEST(MessageTable, RowsReadBackWithTheirCodes) {
  struct Row {
    const char* text;
    int code;
  };
  const Row rows[] = {
      {"fatal runtime error: ", 0},
      {"No default value for COM object", 0},
      {"%s does not have a [[Construct]] property", 445},
      {"argument type mismatch for %s", 13},
      {"wrong number of arguments for %s", 450},
      {"%s Invoke() fails with COM error %x", 0},
      {"Dcomobject: %s.%s fails with COM error %x", 0},
      {"unrecognized switch '%s'", 0},
      {"undefined label '%s' in function '%s'", 0},
      {"unterminated /* */ comment", 0},
      {"<!-- comment does not end in newline", 0},
      {"unsupported char '%c'", 0},
      {"unsupported char 0x%02x", 0},
      {"escape hex sequence requires 2 hex digits", 0},
      {"undefined escape sequence \\%c", 0},
      {"string is missing an end quote", 0},
      {"end of file before end of string", 0},
      {"\\u sequence must be followed by 4 hex characters", 0},
      {"unrecognized numeric literal", 0},
      {"Identifier expected in FormalParameterList, not %s", 0},
      {"comma expected in FormalParameterList, not %s", 0},
      {"identifier expected", 0},
      {"found '%s' when expecting '%s'", 1002},
      {"identifier expected instead of '%s'", 1010},
      {"identifier expected following '%s', not '%s'", 0},
      {"EOF found before closing '}' of block statement", 0},
      {"only one variable can be declared for 'in', not %d", 0},
      {"';' or 'in' expected, not '%s'", 0},
      {"label expected after goto, not '%s'", 0},
      {"catch or finally expected following try", 0},
      {"found '%s' instead of statement", 0},
      {"expression expected, not '%s'", 0},
      {"Object literal in initializer", 0},
      {"label '%s' is already defined", 0},
      {"redundant case %s", 0},
      {"case %s: is not in a switch statement", 0},
      {"redundant default in switch statement", 0},
      {"default is not in a switch statement", 0},
      {"init statement must be expression or var", 0},
      {"can only break from within loop or switch", 1019},
      {"continue is not in a loop", 1020},
      {"Statement label '%s' is undefined", 0},
      {"cannot goto into with statement", 0},
      {"can only return from within function", 0},
      {"no expression for throw", 0},
      {"'%s' has no semantic routine", 0},
      {"%s.%s is undefined", 0},
      {"Symbol %s.%s is already defined", 0},
      {"%s.%s expects a Number not a %s", 5001},
      {"%s.%s expects a String not a %s", 5005},
      {"%s.%s expects a Date not a %s", 5006},
      {"%s %s is undefined and has no Call method", 5007},
      {"%s %s.%s is undefined and has no Call method", 5007},
      {"%s.%s expects a Boolean not a %s", 5010},
      {"arg to Array(len) must be 0 .. 2**32-1, not %.16g", 5029},
      {"%s %s out of range", 0},
      {"TypeError in %s", 0},
      {"Error compiling regular expression", 0},
      {"%s not transferrable", 0},
      {"%s %s cannot convert to Object", 0},
      {"%s %s.%s cannot convert to Object", 0},
      {"cannot convert %s to Object", 5007},
      {"cannot assign to %s", 0},
      {"cannot assign %s to %s", 0},
      {"cannot assign to %s.%s", 0},
      {"cannot assign to function", 0},
      {"RHS of %s must be an Object, not a %s", 0},
      {"can't Put('%s', %s) to a primitive %s", 0},
      {"can't Put(%u, %s) to a primitive %s", 0},
      {"object cannot be converted to a primitive type", 0},
      {"can't Get(%s) from primitive %s(%s)", 0},
      {"can't Get(%d) from primitive %s(%s)", 0},
      {"primitive %s has no Construct method", 5100},
      {"primitive %s has no Call method", 0},
      {"for-in must be on an object, not a primitive", 0},
      {"assert() line %d", 0},
      {"object does not have a [[Call]] property", 0},
      {"%s: %s", 0},
      {"no Default Put for object", 0},
      {"%s does not have a [[Construct]] property", 0},
      {"%s does not have a [[Call]] property", 0},
      {"%s does not have a [[HasInstance]] property", 0},
      {"length property must be an integer", 0},
      {"Array.prototype.toLocaleString() not transferrable", 0},
      {"Function.prototype.toString() not transferrable", 0},
      {"Function.prototype.apply(): argArray must be array or arguments object", 0},
      {".prototype must be an Object, not a %s", 0},
      {"VBArray expected, not a %s", 0},
      {"VBArray subscript out of range", 0},
      {"Type mismatch", 0},
      {"no property %s", 0},
      {"Put of %s failed", 5},
      {"Get of %s failed", 0},
      {"argument not a collection", 0},
      {"Unexpected", 0},
      {"%s is undefined", 0},
  };
  ASSERT_EQ(std::size(rows), 96u);
  for (size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_STREQ(kJSMessages[i].text, rows[i].text) << i;
    EXPECT_EQ(kJSMessages[i].code, rows[i].code) << i;
    EXPECT_EQ(Text(JSMessage_Text(static_cast<int>(i))),
              std::u16string(rows[i].text, rows[i].text + std::strlen(rows[i].text)))
        << i;
  }
  EXPECT_STREQ(kJSMessages[kJSMessageNestingTooDeep].text, "nesting too deep");
  EXPECT_EQ(JSMessage_Text(kJSMessageCount), nullptr);
}

// The error built-ins over test Object and Function prototypes.
class ErrorBuiltinsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_ = js_bare_prototypes::StartWithErrors();
    ASSERT_NE(context_, nullptr);
  }
  void TearDown() override { JSEngine_Terminate(); }

  JSValue Construct(JSErrorKind kind, std::vector<JSValue> arguments) {
    JSValue result = JSValue::Undefined();
    EXPECT_EQ(JSError_Constructor(kind)->Construct(nullptr, &result, arguments.data(),
                                                   static_cast<uint32_t>(arguments.size())),
              nullptr);
    return result;
  }
  static std::u16string StringProperty(const JSValue& object, const char16_t* name) {
    JSValue* value = object.object->Get(nullptr, JSString::FromZ(name));
    return value ? Text(value->ToString()) : u"<missing>";
  }
  static double NumberProperty(const JSValue& object, const char16_t* name) {
    JSValue* value = object.object->Get(nullptr, JSString::FromZ(name));
    return value ? value->ToNumber() : -1;
  }
  JSThreadContext* context_ = nullptr;
};

TEST_F(ErrorBuiltinsTest, ConstructorRules) {
  JSValue text_m = JSValue::String(JSString::FromZ(u"m"));
  JSValue text_x = JSValue::String(JSString::FromZ(u"x"));
  struct Case {
    const char* name;
    JSErrorKind kind;
    std::vector<JSValue> arguments;
    const char16_t* message;
    const char16_t* description;
    double number;  // -1: no own "number" (the prototype's is read)
  };
  const Case cases[] = {
      {"TypeError()", JSErrorKind::kTypeError, {}, u"TypeError", u"TypeError", -2146827286.0},
      {"TypeError(\"x\")", JSErrorKind::kTypeError, {text_x}, u"x", u"x", -2146827286.0},
      {"RangeError(undefined)",
       JSErrorKind::kRangeError,
       {JSValue::Undefined()},
       u"RangeError",
       u"RangeError",
       -2146827286.0},
      {"Error(3.9)", JSErrorKind::kError, {JSValue::Number(3.9)}, u"", u"", 3},
      {"Error(\"m\", 7)", JSErrorKind::kError, {text_m, JSValue::Number(7)}, u"m", u"m", 7},
      {"Error(5, \"x\")", JSErrorKind::kError, {JSValue::Number(5), text_x}, u"x", u"x", 5},
      {"Error()", JSErrorKind::kError, {}, u"", u"", 0},
  };
  for (const Case& c : cases) {
    JSValue error = Construct(c.kind, c.arguments);
    ASSERT_TRUE(error.IsObject()) << c.name;
    EXPECT_EQ(StringProperty(error, u"message"), c.message) << c.name;
    EXPECT_EQ(StringProperty(error, u"description"), c.description) << c.name;
    EXPECT_EQ(NumberProperty(error, u"number"), c.number) << c.name;
    EXPECT_EQ(Text(error.object->ClassName()), u"Error") << c.name;
  }
  // Calling constructs too.
  JSValue called = JSValue::Undefined();
  ASSERT_EQ(
      JSError_Constructor(JSErrorKind::kURIError)->Call(nullptr, nullptr, &called, nullptr, 0),
      nullptr);
  EXPECT_EQ(StringProperty(called, u"message"), u"URIError");
}

TEST_F(ErrorBuiltinsTest, ToStringInstanceOfAndEnumeration) {
  JSValue error = Construct(JSErrorKind::kError, {JSValue::String(JSString::FromZ(u"m"))});
  EXPECT_EQ(Text(error.ToString()), u"m");
  for (int i = 0; i < kJSErrorKindCount; ++i) {
    JSValue instance = Construct(static_cast<JSErrorKind>(i), {});
    bool is_error = false;
    EXPECT_EQ(JSError_Constructor(JSErrorKind::kError)->HasInstance(nullptr, instance, &is_error),
              nullptr);
    EXPECT_TRUE(is_error) << i;
    bool is_own_kind = false;
    JSError_Constructor(static_cast<JSErrorKind>(i))->HasInstance(nullptr, instance, &is_own_kind);
    EXPECT_TRUE(is_own_kind) << i;
  }
  std::vector<std::u16string> keys;
  PropertyIterator iterator;
  iterator.Start(context_->errorPrototypes[0]);
  while (!iterator.Done()) keys.push_back(Text(iterator.Next().ToString()));
  EXPECT_EQ(keys, (std::vector<std::u16string>{u"toString", u"name", u"message", u"description",
                                               u"number"}));
  JSValue type_prototype = JSValue::Object(context_->errorPrototypes[5]);
  EXPECT_EQ(StringProperty(type_prototype, u"message"), u"TypeError.prototype.message");
  EXPECT_EQ(StringProperty(type_prototype, u"name"), u"TypeError");
  JSValue* length = context_->errorConstructors[3]->Get(nullptr, JSName(kJSN_length));
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length->number, 1);
}

TEST_F(ErrorBuiltinsTest, EngineErrorsAreTypeErrorsWithTheirNumbers) {
  JSValue* exception = JSCreateError(nullptr, 48, u"Date", u"getTime", u"Number");
  ASSERT_NE(exception, nullptr);
  EXPECT_EQ(StringProperty(*exception, u"message"), u"Date.getTime expects a Number not a Number");
  EXPECT_EQ(NumberProperty(*exception, u"number"), -2146823287.0);
  EXPECT_EQ(exception->object->GetPrototype(), context_->errorPrototypes[5]);
  JSValue* range = JSCreateRangeError(nullptr, 55, u"a", u"b");
  EXPECT_EQ(range->object->GetPrototype(), context_->errorPrototypes[2]);
  std::u16string huge(200000, u'w');
  JSValue* long_one = JSCreateError(nullptr, 95, huge.c_str());
  EXPECT_EQ(StringProperty(*long_one, u"message"), u"?");
  Dobject* from_record =
      MakeNativeErrorFromInfo(JSErrorKind::kSyntaxError, JSErrorInfo{u"s", nullptr, 0, 0, 0});
  EXPECT_EQ(NumberProperty(JSValue::Object(from_record), u"number"), -2146828288.0);
  Dobject* code_5017 =
      MakeNativeErrorFromInfo(JSErrorKind::kSyntaxError, JSErrorInfo{u"s", nullptr, 0, 0, 5017});
  EXPECT_EQ(NumberProperty(JSValue::Object(code_5017), u"number"), -2146823271.0);
}

TEST_F(ErrorBuiltinsTest, ThrowErrorFromAHostCallback) {
  JSValue exception = JSValue::Undefined();
  JSEngine_ThrowError(&exception, u"Field.value", u"bad");
  ASSERT_TRUE(exception.IsObject());
  EXPECT_EQ(StringProperty(exception, u"message"), u"Field.value: bad");
  EXPECT_EQ(StringProperty(exception, u"description"), u"Field.value: bad");
  EXPECT_EQ(NumberProperty(exception, u"number"), -2146828211.0);
  EXPECT_EQ(exception.object->GetPrototype(), context_->errorPrototypes[0]);
  EXPECT_EXIT(JSEngine_ThrowError(nullptr, u"a", u"b"), ::testing::KilledBySignal(SIGABRT), "");
}

TEST_F(ErrorBuiltinsTest, ExceptionsBecomeHostRecords) {
  JSErrorInfo record{};
  JSValue* error = JSCreateError(nullptr, 94);
  JSEngine_ExceptionToRecord(*error, 12, &record);
  EXPECT_EQ(std::u16string(record.message), u"Unexpected");
  EXPECT_EQ(record.line, 12);
  JSEngine_ExceptionToRecord(*error, 30, &record);
  EXPECT_EQ(record.line, 12);  // the first report keeps its line
  Dobject* plain = new (nullptr) Dobject(context_->objectPrototype);
  JSEngine_ExceptionToRecord(JSValue::Object(plain), 3, &record);
  EXPECT_EQ(std::u16string(record.message), u"Object");
  JSEngine_ExceptionToRecord(JSValue::String(JSString::FromZ(u"boom")), 4, &record);
  EXPECT_EQ(std::u16string(record.message), u"Unhandled exception: boom");
  EXPECT_EQ(record.line, 4);
  EXPECT_EQ(record.sourceLine, nullptr);
}

TEST_F(ErrorBuiltinsTest, FatalConditionsComeBackAsRecords) {
  JSValue* exception = FatalError(47, u"Math", u"PI");
  ASSERT_NE(exception, nullptr);
  JSErrorInfo record{};
  JSEngine_ExceptionToRecord(*exception, 2, &record);
  EXPECT_EQ(std::u16string(record.message), u"Symbol Math.PI is already defined");
  EXPECT_EQ(exception->object->GetPrototype(), context_->errorPrototypes[4]);
}

}  // namespace js_errorbuiltins_test
