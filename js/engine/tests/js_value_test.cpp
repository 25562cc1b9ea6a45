#include "js/engine/js_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "js/engine/js_error.h"
#include "js/engine/js_function.h"
#include "js/engine/js_messages.h"
#include "js/engine/js_names.h"
#include "js/engine/js_numconv.h"
#include "js/engine/js_object.h"
#include "js/engine/js_string.h"

namespace js_value_test {

JSString* Str(const std::u16string& text) { return JSString::FromText(text.data(), text.size()); }
std::u16string Text(const JSString* text) {
  return text ? std::u16string(text->units, text->length) : u"<null>";
}
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// The message of an exception value's error object.
std::u16string MessageOf(JSValue* exception) {
  if (!exception) return u"<no exception>";
  JSErrorInfo info{};
  exception->GetErrorInfo(&info, 0);
  return info.message ? std::u16string(info.message) : u"<no message>";
}

TEST(NumberToText, EdgeCases) {
  struct Case {
    double value;
    const char16_t* text;
    bool predefined;
  };
  const Case cases[] = {{5, u"5", true},
                        {9, u"9", true},
                        {10, u"10", false},
                        {-1, u"-1", false},
                        {0.5, u"0.5", false},
                        {1e21, u"1e+21", false},
                        {1e-7, u"1e-7", false},
                        {-0.0, u"0", true},
                        {NAN, u"NaN", true},
                        {-INFINITY, u"-Infinity", true},
                        {0.1 + 0.2, u"0.3", false},
                        {123456789012345680000.0, u"1.234567890123457e+20", false},
                        {1e16, u"1e+16", false},
                        {1e-4, u"0.0001", false},
                        {1.5e-5, u"1.5e-5", false},
                        {1e100, u"1e+100", false},
                        {5e-324, u"4.940656458412465e-324", false}};
  for (const Case& c : cases) {
    JSString* text = JSValue::Number(c.value).ToString();
    EXPECT_EQ(Text(text), c.text) << c.value;
    if (c.predefined) {
      bool in_table = false;
      for (int i = 0; i < kJSNameCount; ++i) in_table |= JSName(static_cast<JSNameId>(i)) == text;
      EXPECT_TRUE(in_table) << c.value;
    }
  }
}

TEST(TextToNumber, EdgeCases) {
  struct Case {
    const char16_t* text;
    double value;
  };
  const Case cases[] = {{u" 12 ", 12},
                        {u"", 0},
                        {u"0x1A", 26},
                        {u"0x", 0},
                        {u"-0x10", -16},
                        {u"+", NAN},
                        {u"Infinity", INFINITY},
                        {u"-Infinity", -INFINITY},
                        {u"12px", NAN},
                        {u"\u00a0\u2028 7\u3000", 7},
                        {u"inf", NAN},
                        {u"nan", NAN},
                        {u"0x1p3", NAN},
                        {u".5", 0.5},
                        {u"5.", 5},
                        {u"1e", NAN},
                        {u"1e400", INFINITY},
                        {u"-1e-400", -0.0},
                        {u"\ufeff1", NAN},
                        {u"- 1", NAN},
                        {u"00012", 12}};
  for (const Case& c : cases) {
    double value = JSValue::String(Str(c.text)).ToNumber();
    if (std::isnan(c.value)) {
      EXPECT_TRUE(std::isnan(value)) << Narrow(c.text);
    } else {
      EXPECT_EQ(value, c.value) << Narrow(c.text);
      EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << Narrow(c.text);
    }
  }
}

TEST(IntegerConversions, EdgeCases) {
  EXPECT_EQ(JSValue::Number(4294967301.0).ToInt32(), 5);
  EXPECT_EQ(JSValue::Number(-1.9).ToInt32(), -1);
  EXPECT_EQ(JSValue::Number(NAN).ToInt32(), 0);
  EXPECT_EQ(JSValue::Number(-1).ToUint32(), 4294967295u);
  EXPECT_EQ(JSValue::Number(INFINITY).ToUint32(), 0u);
  EXPECT_EQ(JSValue::Number(1e300).ToInt32(), 0);  // past 2^63
  EXPECT_EQ(JSValue::Number(65537).ToUint16(), 1);
  EXPECT_EQ(JSValue::Undefined().ToInteger(), 0);
  EXPECT_EQ(JSValue::Null().ToInteger(), 0);
  EXPECT_EQ(JSValue::Number(NAN).ToInteger(), 0);
  EXPECT_EQ(JSValue::Number(-2.5).ToInteger(), -2);
  EXPECT_EQ(JSValue::Boolean(true).ToInteger(), 1);
  EXPECT_TRUE(std::isinf(JSValue::Number(-INFINITY).ToInteger()));
}

TEST(RadixText, Cases) {
  struct Case {
    double value;
    int radix;
    const char16_t* text;
  };
  const Case cases[] = {{-1, 10, u"-1"},         {4294967301.0, 2, u"101"},
                        {-255, 2, u"-11111111"}, {255, 16, u"ff"},
                        {35, 36, u"z"},          {0, 2, u"0"},
                        {-0.5, 10, u"0"},        {4294967295.0, 16, u"ffffffff"}};
  for (const Case& c : cases)
    EXPECT_EQ(Text(JSValue::Number(c.value).ToStringRadix(c.radix)), c.text) << c.value;
  EXPECT_EQ(Text(JSValue::Boolean(true).ToStringRadix(2)), u"true");
}

TEST(HashesAndArrayIndices, DigitsAndNumbersMeet) {
  JSValue number = JSValue::Number(12);
  JSValue text = JSValue::String(Str(u"12"));
  JSValue padded = JSValue::String(Str(u"012"));
  EXPECT_EQ(number.GetHash(), 12u ^ 0x55555555u);
  EXPECT_EQ(text.GetHash(), 12u ^ 0x55555555u);
  EXPECT_EQ(text.hash, 12u ^ 0x55555555u);  // cached
  EXPECT_EQ(padded.GetHash(), 12u ^ 0x55555555u);
  EXPECT_EQ(number.CompareTo(text), 0);
  EXPECT_EQ(text.CompareTo(number), 0);
  EXPECT_NE(padded.CompareTo(text), 0);
  EXPECT_EQ(JSValue::Number(NAN).GetHash(), 0x55555555u);
  EXPECT_EQ(JSValue::Boolean(true).GetHash(), 1u);
  EXPECT_EQ(JSValue::Null().GetHash(), 0u);

  struct Case {
    const char16_t* text;
    bool index;
    uint32_t value;
  };
  const Case cases[] = {{u"12", true, 12},         {u"012", false, 0},
                        {u"0", true, 0},           {u"", false, 0},
                        {u"1a", false, 0},         {u"4294967289", true, 4294967289u},
                        {u"4294967290", false, 0}, {u"-1", false, 0}};
  for (const Case& c : cases) {
    uint32_t index = 77;
    EXPECT_EQ(JSValue::String(Str(c.text)).IsArrayIndex(&index), c.index) << Narrow(c.text);
    EXPECT_EQ(index, c.value) << Narrow(c.text);
  }
  uint32_t index = 0;
  EXPECT_TRUE(JSValue::Number(-1).IsArrayIndex(&index));
  EXPECT_EQ(index, 4294967295u);
  EXPECT_FALSE(JSValue::Boolean(true).IsArrayIndex(&index));
}

TEST(KindOperations, NamesAndTests) {
  struct Case {
    JSValue value;
    const char* class_name;
    const char16_t* type_name;
    bool primitive;
    bool boolean;
  };
  Dobject* object = new (nullptr) Dobject(nullptr);
  const Case cases[] = {
      {JSValue::Undefined(), "Undefined", u"undefined", true, false},
      {JSValue::Null(), "Null", u"null", true, false},
      {JSValue::Boolean(true), "Boolean", u"boolean", true, true},
      {JSValue::Number(-0.0), "Number", u"number", true, false},
      {JSValue::Number(NAN), "Number", u"number", true, false},
      {JSValue::String(Str(u"")), "String", u"string", true, false},
      {JSValue::String(Str(u"x")), "String", u"string", true, true},
      {JSValue::Date(0), "Date", u"date", true, false},
      {JSValue::Object(object), "Object", u"object", false, true},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(c.value.GetClassName(), c.class_name);
    EXPECT_EQ(Text(c.value.GetTypeName()), c.type_name);
    EXPECT_EQ(c.value.IsPrimitive(), c.primitive) << c.class_name;
    EXPECT_EQ(c.value.ToBoolean(), c.boolean) << c.class_name;
  }
  EXPECT_TRUE(JSValue::Undefined().IsUndefined());
  EXPECT_FALSE(JSValue::Null().IsUndefined());
  EXPECT_TRUE(JSValue::Null().IsUndefinedOrNull());
  EXPECT_FALSE(JSValue::Abstract().IsUndefinedOrNull());
  EXPECT_TRUE(JSValue::Abstract().IsPrimitive());
  EXPECT_EQ(JSValue::Undefined().ToObject(), nullptr);
  Dobject* wrapper = JSValue::Number(3).ToObject();
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(Text(wrapper->ClassName()), u"Number");
  EXPECT_EQ(wrapper->InternalValue().number, 3);
  EXPECT_TRUE(std::isnan(JSValue::Undefined().ToNumber()));
  EXPECT_EQ(JSValue::Null().ToNumber(), 0);
}

TEST(KindOperations, AbstractValuesAreDefects) {
  EXPECT_EXIT(JSValue::Abstract().ToString(), ::testing::KilledBySignal(SIGABRT), "");
  EXPECT_EXIT(JSValue::Number(1).ToStringRadix(37), ::testing::KilledBySignal(SIGABRT), "");
}

TEST(ToSource, StringsAndObjects) {
  JSString* quoted = JSValue::String(Str(u"abc")).ToSource();
  EXPECT_EQ(Text(quoted), u"\"abc\"");
  EXPECT_EQ(quoted->length, 5u);
  EXPECT_EQ(Text(JSValue::Number(2.5).ToSource()), u"2.5");

  // An object whose toSource throws gives "undefined".
  Dobject* object = new (nullptr) Dobject(nullptr);
  auto throws = [](JSFunctionObject*, JSCallContext*, Dobject*, JSValue*, JSValue*,
                   uint32_t) -> JSValue* { return JSCreateError(nullptr, 94); };
  object->Put(nullptr, JSName(kJSN_toSource),
              JSValue::Object(new (nullptr) JSFunctionObject(0, nullptr, throws)), 0);
  EXPECT_EQ(Text(JSValue::Object(object).ToSource()), u"undefined");
  // A primitive toSource property gives that value's source.
  Dobject* plain = new (nullptr) Dobject(nullptr);
  plain->Put(nullptr, JSName(kJSN_toSource), JSValue::String(Str(u"s")), 0);
  EXPECT_EQ(Text(JSValue::Object(plain).ToSource()), u"\"s\"");
  // A function answering a text.
  auto answers = [](JSFunctionObject*, JSCallContext*, Dobject*, JSValue* result, JSValue*,
                    uint32_t) -> JSValue* {
    *result = JSValue::String(JSString::FromZ(u"({})"));
    return nullptr;
  };
  Dobject* good = new (nullptr) Dobject(nullptr);
  good->Put(nullptr, JSName(kJSN_toSource),
            JSValue::Object(new (nullptr) JSFunctionObject(0, nullptr, answers)), 0);
  EXPECT_EQ(Text(JSValue::Object(good).ToSource()), u"({})");
}

TEST(PrimitiveOperations, RaiseTheirMessages) {
  JSValue number = JSValue::Number(5);
  EXPECT_EQ(MessageOf(number.Put(nullptr, Str(u"x"), JSValue::Boolean(true))),
            u"can't Put('x', true) to a primitive Number");
  EXPECT_EQ(MessageOf(number.PutIndex(nullptr, 3, JSValue::Null())),
            u"can't Put(3, null) to a primitive Number");
  EXPECT_EQ(MessageOf(number.Get(nullptr, Str(u"x"))), u"Unexpected");
  JSValue result = JSValue::Abstract();
  EXPECT_EQ(MessageOf(number.Call(nullptr, nullptr, &result, nullptr, 0)),
            u"primitive 5 has no Call method");
  EXPECT_TRUE(result.IsUndefined());
  JSValue* exception = number.Construct(nullptr, &result, nullptr, 0);
  EXPECT_EQ(MessageOf(exception), u"primitive 5 has no Construct method");
  JSErrorInfo info{};
  exception->GetErrorInfo(&info, 0);
  EXPECT_EQ(info.code, 5100);
  EXPECT_EQ(exception->object->Get(nullptr, JSName(kJSN_number))->number, -2146823188.0);
  EXPECT_EQ(MessageOf(number.StartEnumeration(nullptr)),
            u"for-in must be on an object, not a primitive");

  JSValue text = JSValue::String(Str(u"oops"));
  text.GetErrorInfo(&info, 12);
  EXPECT_EQ(std::u16string(info.message), u"Unhandled exception: oops");
  EXPECT_EQ(info.line, 12);
  EXPECT_EQ(info.code, 0);
  EXPECT_EQ(info.sourceLine, nullptr);
}

TEST(ObjectConversions, DefaultValueOrderAndClassNameFallback) {
  Dobject* object = new (nullptr) Dobject(nullptr);
  EXPECT_EQ(Text(JSValue::Object(object).ToString()), u"Object");
  EXPECT_TRUE(std::isnan(JSValue::Object(object).ToNumber()));
  auto seven = [](JSFunctionObject*, JSCallContext*, Dobject*, JSValue* result, JSValue*,
                  uint32_t) -> JSValue* {
    *result = JSValue::Number(7);
    return nullptr;
  };
  auto named = [](JSFunctionObject*, JSCallContext*, Dobject*, JSValue* result, JSValue*,
                  uint32_t) -> JSValue* {
    *result = JSValue::String(JSString::FromZ(u"named"));
    return nullptr;
  };
  object->Put(nullptr, JSName(kJSN_valueOf),
              JSValue::Object(new (nullptr) JSFunctionObject(0, nullptr, seven)), 0);
  object->Put(nullptr, JSName(kJSN_toString),
              JSValue::Object(new (nullptr) JSFunctionObject(0, nullptr, named)), 0);
  EXPECT_EQ(JSValue::Object(object).ToNumber(), 7);
  EXPECT_EQ(Text(JSValue::Object(object).ToString()), u"named");
  JSValue out = JSValue::Abstract();
  ASSERT_EQ(object->DefaultValue(&out, nullptr), nullptr);
  EXPECT_EQ(out.number, 7);  // no hint: valueOf first
  object->SetClassName(JSName(kJSN_Date));
  ASSERT_EQ(object->DefaultValue(&out, nullptr), nullptr);
  EXPECT_EQ(Text(out.string), u"named");  // no hint on a Date: toString first
}

TEST(ErrorNumbers, CodesAndTheirNumbers) {
  EXPECT_EQ(JSError_Number(77), -2146828211.0);
  EXPECT_EQ(JSError_Number(5001), -2146823287.0);
  EXPECT_EQ(JSError_Number(0x12345), 0x12345);
  JSValue* exception = JSCreateError(nullptr, 48, u"Number", u"toFixed", u"String");
  ASSERT_NE(exception, nullptr);
  EXPECT_EQ(MessageOf(exception), u"Number.toFixed expects a Number not a String");
  EXPECT_EQ(exception->object->Get(nullptr, JSName(kJSN_number))->number, -2146823287.0);
  EXPECT_EQ(Text(exception->object->Get(nullptr, JSName(kJSN_description))->string),
            u"Number.toFixed expects a Number not a String");
  // The first line reported wins.
  JSErrorInfo info{};
  exception->GetErrorInfo(&info, 4);
  exception->GetErrorInfo(&info, 9);
  EXPECT_EQ(info.line, 4);
  EXPECT_EQ(kJSMessageCount, 101);
}

TEST(PredefinedNames, TableInOrder) {
  const char16_t* const expected[] = {u"",
                                      u"source",
                                      u"global",
                                      u"ignoreCase",
                                      u"multiline",
                                      u"lastIndex",
                                      u"input",
                                      u"lastMatch",
                                      u"lastParen",
                                      u"leftContext",
                                      u"rightContext",
                                      u"prototype",
                                      u"constructor",
                                      u"toString",
                                      u"toLocaleString",
                                      u"toSource",
                                      u"valueOf",
                                      u"message",
                                      u"description",
                                      u"Error",
                                      u"name",
                                      u"length",
                                      u"NaN",
                                      u"Infinity",
                                      u"-Infinity",
                                      u"[object]",
                                      u"undefined",
                                      u"null",
                                      u"true",
                                      u"false",
                                      u"object",
                                      u"string",
                                      u"number",
                                      u"boolean",
                                      u"Object",
                                      u"String",
                                      u"Number",
                                      u"Boolean",
                                      u"Date",
                                      u"Array",
                                      u"RegExp",
                                      u"KlObj",
                                      u"klobj",
                                      u"arity",
                                      u"arguments",
                                      u"callee",
                                      u"caller",
                                      u"EvalError",
                                      u"RangeError",
                                      u"ReferenceError",
                                      u"SyntaxError",
                                      u"TypeError",
                                      u"URIError",
                                      u"this",
                                      u"fromCharCode",
                                      u"charAt",
                                      u"charCodeAt",
                                      u"concat",
                                      u"indexOf",
                                      u"lastIndexOf",
                                      u"localeCompare",
                                      u"match",
                                      u"replace",
                                      u"search",
                                      u"slice",
                                      u"split",
                                      u"substr",
                                      u"substring",
                                      u"toLowerCase",
                                      u"toLocaleLowerCase",
                                      u"toUpperCase",
                                      u"toLocaleUpperCase",
                                      u"hasOwnProperty",
                                      u"isPrototypeOf",
                                      u"propertyIsEnumerable",
                                      u"$1",
                                      u"$2",
                                      u"$3",
                                      u"$4",
                                      u"$5",
                                      u"$6",
                                      u"$7",
                                      u"$8",
                                      u"$9",
                                      u"index",
                                      u"compile",
                                      u"test",
                                      u"exec",
                                      u"MAX_VALUE",
                                      u"MIN_VALUE",
                                      u"NEGATIVE_INFINITY",
                                      u"POSITIVE_INFINITY",
                                      u"-",
                                      u"toFixed",
                                      u"toExponential",
                                      u"toPrecision",
                                      u"abs",
                                      u"acos",
                                      u"asin",
                                      u"atan",
                                      u"atan2",
                                      u"ceil",
                                      u"cos",
                                      u"exp",
                                      u"floor",
                                      u"log",
                                      u"max",
                                      u"min",
                                      u"pow",
                                      u"random",
                                      u"round",
                                      u"sin",
                                      u"sqrt",
                                      u"tan",
                                      u"E",
                                      u"LN10",
                                      u"LN2",
                                      u"LOG2E",
                                      u"LOG10E",
                                      u"PI",
                                      u"SQRT1_2",
                                      u"SQRT2",
                                      u"parse",
                                      u"UTC",
                                      u"getTime",
                                      u"getYear",
                                      u"getFullYear",
                                      u"getUTCFullYear",
                                      u"getDate",
                                      u"getUTCDate",
                                      u"getMonth",
                                      u"getUTCMonth",
                                      u"getDay",
                                      u"getUTCDay",
                                      u"getHours",
                                      u"getUTCHours",
                                      u"getMinutes",
                                      u"getUTCMinutes",
                                      u"getSeconds",
                                      u"getUTCSeconds",
                                      u"getMilliseconds",
                                      u"getUTCMilliseconds",
                                      u"getTimezoneOffset",
                                      u"getVarDate",
                                      u"setTime",
                                      u"setYear",
                                      u"setFullYear",
                                      u"setUTCFullYear",
                                      u"setDate",
                                      u"setUTCDate",
                                      u"setMonth",
                                      u"setUTCMonth",
                                      u"setDay",
                                      u"setUTCDay",
                                      u"setHours",
                                      u"setUTCHours",
                                      u"setMinutes",
                                      u"setUTCMinutes",
                                      u"setSeconds",
                                      u"setUTCSeconds",
                                      u"setMilliseconds",
                                      u"setUTCMilliseconds",
                                      u"toDateString",
                                      u"toTimeString",
                                      u"toLocaleDateString",
                                      u"toLocaleTimeString",
                                      u"toUTCString",
                                      u"toGMTString",
                                      u",",
                                      u"join",
                                      u"pop",
                                      u"push",
                                      u"reverse",
                                      u"shift",
                                      u"sort",
                                      u"splice",
                                      u"unshift",
                                      u"apply",
                                      u"call",
                                      u"function",
                                      u"eval",
                                      u"parseInt",
                                      u"parseFloat",
                                      u"escape",
                                      u"unescape",
                                      u"isNaN",
                                      u"isFinite",
                                      u"decodeURI",
                                      u"decodeURIComponent",
                                      u"encodeURI",
                                      u"encodeURIComponent",
                                      u"print",
                                      u"println",
                                      u"readln",
                                      u"getenv",
                                      u"assert",
                                      u"Function",
                                      u"Math",
                                      u"ActiveXObject",
                                      u"GetObject",
                                      u"0",
                                      u"1",
                                      u"2",
                                      u"3",
                                      u"4",
                                      u"5",
                                      u"6",
                                      u"7",
                                      u"8",
                                      u"9",
                                      u"anchor",
                                      u"big",
                                      u"blink",
                                      u"bold",
                                      u"fixed",
                                      u"fontcolor",
                                      u"fontsize",
                                      u"italics",
                                      u"link",
                                      u"small",
                                      u"strike",
                                      u"sub",
                                      u"sup",
                                      u"Enumerator",
                                      u"item",
                                      u"atEnd",
                                      u"moveNext",
                                      u"moveFirst",
                                      u"VBArray",
                                      u"dimensions",
                                      u"getItem",
                                      u"lbound",
                                      u"toArray",
                                      u"ubound",
                                      u"ScriptEngine",
                                      u"ScriptEngineBuildVersion",
                                      u"ScriptEngineMajorVersion",
                                      u"ScriptEngineMinorVersion",
                                      u"JavaScript",
                                      u"date",
                                      u"unknown"};
  ASSERT_EQ(static_cast<int>(std::size(expected)), kJSNameCount);
  for (int i = 0; i < kJSNameCount; ++i) {
    JSString* name = JSName(static_cast<JSNameId>(i));
    EXPECT_EQ(Text(name), expected[i]) << i;
    EXPECT_EQ(name->units[name->length], 0) << i;
  }
  EXPECT_EQ(Text(JSDigitName(7)), u"7");
}

}  // namespace js_value_test
