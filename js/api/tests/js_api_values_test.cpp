// The value layer and the class framework, through a class the test defines:
// what members receive from scripts, what their results give scripts, and
// how refusals and exceptions become script errors.
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "js/api/cjs_arrayvalue.h"
#include "js/api/cjs_classdef.h"
#include "js/api/cjs_datevalue.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/api/tests/js_api_test_host.h"
#include "js/engine/js_engine.h"

namespace js_api_test {
namespace {

std::vector<std::string> g_log;

class TestHolder : public CJS_ObjectHolder {
 public:
  using CJS_ObjectHolder::CJS_ObjectHolder;
};

class TestImpl : public CJS_EmbedObj {
 public:
  static constexpr char16_t kClassName[] = u"Test";
  using CJS_EmbedObj::CJS_EmbedObj;

  // Reads 7; refuses every write.
  bool p(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
    if (value.IsSetting()) return false;
    value.PutInt(7);
    return true;
  }
  // Refuses with a text of its own.
  bool q(CJS_ContextKey*, CJS_PropertyValue&, CKL_WideString& error) {
    error = u"not now";
    return false;
  }
  bool m(CJS_ContextKey*, const CJS_ArgumentList&, CJS_TypedValue&, CKL_WideString&) {
    throw std::runtime_error("below the member");
  }
  bool oom(CJS_ContextKey*, const CJS_ArgumentList&, CJS_TypedValue&, CKL_WideString&) {
    throw std::bad_alloc();
  }
  // Logs "code:text" of every argument.
  bool probe(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
             CKL_WideString&) {
    std::string line;
    for (int32_t i = 0; i <= arguments.GetSize(); ++i) {
      CJS_TypedValue value = arguments.GetAt(i);
      line += std::to_string(value.GetType()) + ":" + Narrow(value.ToWideString()) + " ";
    }
    g_log.push_back(line);
    result.SetInt(arguments.GetSize());
    return true;
  }
  // A collection first, then every argument is read.
  bool gc(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
          CKL_WideString&) {
    // Garbage that a collection would reclaim, then the collection.
    for (int i = 0; i < 2000; ++i) JSEngine_NewString(u"garbage text that fills the heap");
    JSEngine_CollectGarbage();
    std::string line;
    for (int32_t i = 0; i < arguments.GetSize(); ++i)
      line += Narrow(arguments.GetAt(i).ToWideString()) + "|";
    g_log.push_back(line);
    result.SetWideString(CKL_WideString(u"done"));
    return true;
  }
  // Element 0 of an array argument: its code and number.
  bool element(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
               CKL_WideString&) {
    CJS_ArrayValue array;
    if (!arguments.GetAt(0).ConvertToArray(array)) return false;
    CJS_TypedValue item;
    array.GetElement(0, item);
    g_log.push_back(std::to_string(item.GetType()) + ":" + std::to_string(item.ToInteger()) +
                    " length " + std::to_string(array.GetLength()));
    CJS_ArrayValue made;
    made.SetElement(0, CJS_TypedValue::FromWideString(CKL_WideString(u"a")));
    made.SetElement(1, CJS_TypedValue::FromInt(2));
    made.SetElement(2, CJS_TypedValue::FromBool(true));  // not stored
    result.SetArray(made);
    return true;
  }
  // ConvertToDate of each argument: "ok year-month-day" or "no".
  bool dates(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
             CKL_WideString&) {
    std::string line;
    for (int32_t i = 0; i < arguments.GetSize(); ++i) {
      CJS_DateValue date;
      if (!arguments.GetAt(i).ConvertToDate(date)) {
        line += "no ";
        continue;
      }
      line += "ok " + std::to_string(date.GetYear()) + "-" + std::to_string(date.GetMonth()) + "-" +
              std::to_string(date.GetDay()) + " ";
    }
    // A date primitive converts too.
    CJS_DateValue primitive;
    CJS_TypedValue::Wrap(JSEngine_NewDate(86400000.0 * 40), kJSApiTypeDate)
        .ConvertToDate(primitive);
    line += "primitive " + std::to_string(static_cast<long long>(primitive.GetTime()));
    g_log.push_back(line);
    result.SetDate(primitive);
    return true;
  }
  // The result keeps its value and code when given a null holder.
  bool keep(CJS_ContextKey*, const CJS_ArgumentList&, CJS_TypedValue& result, CKL_WideString&) {
    result.SetInt(3);
    result.SetHolder(nullptr);
    g_log.push_back(std::to_string(result.GetType()) + ":" + std::to_string(result.ToInteger()));
    return true;
  }
  // Copies stay apart from their source.
  bool copy(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
            CKL_WideString&) {
    CJS_TypedValue copy;
    copy.Assign(arguments.GetAt(0));
    copy.SetInt(99);
    result.Assign(arguments.GetAt(0));
    return true;
  }
};

constexpr CJS_PropertySpec kProperties[] = {JSAPI_PROPERTY(TestImpl, p),
                                            JSAPI_PROPERTY(TestImpl, q)};
constexpr CJS_MethodSpec kMethods[] = {
    JSAPI_METHOD(TestImpl, m, 0),       JSAPI_METHOD(TestImpl, oom, 0),
    JSAPI_METHOD(TestImpl, probe, 0),   JSAPI_METHOD(TestImpl, gc, 0),
    JSAPI_METHOD(TestImpl, element, 1), JSAPI_METHOD(TestImpl, dates, 0),
    JSAPI_METHOD(TestImpl, keep, 0),    JSAPI_METHOD(TestImpl, copy, 1),
};

class ValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    runtime_ = std::make_unique<CJS_ScriptRuntime>(&host_, false, nullptr);
    ASSERT_GE(
        JSApi_DefineClass(runtime_.get(), u"Test", 1, JSApi_ConstructObject<TestHolder, TestImpl>,
                          JSApi_DestructObject, {}, kProperties, kMethods),
        0);
  }
  void TearDown() override { runtime_.reset(); }

  // The script's console lines, or "error: <info>".
  std::string Run(const char16_t* script) {
    host_.console.clear();
    CJS_ScriptContext* context = runtime_->NewContext();
    context->OnConsole_Exec();
    CKL_WideString info;
    const bool ok = context->RunScript(CKL_WideString(script), info);
    runtime_->ReleaseContext(context);
    if (!ok) return "error: " + Narrow(info);
    std::string out;
    for (const std::string& line : host_.console) out += line + "\n";
    return out;
  }

  TestHost host_;
  std::unique_ptr<CJS_ScriptRuntime> runtime_;
};

TEST_F(ValuesTest, MembersReceiveTypedValues) {
  EXPECT_EQ(Run(u"console.println(Test.probe(new String('a'), new Number(3), 'x', 1.5, true,"
                u" null, undefined, new Date(0), [1], {}, Test))"),
            "11\n");
  ASSERT_EQ(g_log.size(), 1u);
  // String objects arrive as strings, Number objects as objects; host
  // objects are code 6; GetAt(count) is empty.
  EXPECT_EQ(g_log[0].substr(0, g_log[0].find("5:Thu")),
            "1:a 5:3 1:x 2:1.5 3:true 7:null 8:undefined ");
  EXPECT_NE(g_log[0].find(" 5:1 5:[object Object] 6:"), std::string::npos) << g_log[0];
  EXPECT_EQ(g_log[0].substr(g_log[0].size() - 3), "0: ");
}

TEST_F(ValuesTest, ResultsAndConversions) {
  struct Case {
    const char16_t* script;
    const char* out;
    const char* log;
  } cases[] = {
      {u"var a = Test.element([41, 'b']); console.println(a.length + ' ' + a[0] + a[1])", "2 a2\n",
       "5:41 length 2"},
      {u"var k = Test.keep(); console.println(typeof k + ' ' + k)", "number 3\n", "2:3"},
      {u"var d = Test.dates(new Date(2020, 1, 29), 5, 'x'); console.println(typeof d)", "date\n",
       "ok 2020-1-29 no no primitive 3456000000"},
      {u"var s = 'k'; var c = Test.copy(s); console.println(c + s)", "kk\n", nullptr},
  };
  for (const Case& test : cases) {
    g_log.clear();
    EXPECT_EQ(Run(test.script), test.out) << Narrow(CKL_WideString(test.script));
    if (test.log) {
      ASSERT_EQ(g_log.size(), 1u);
      EXPECT_EQ(g_log[0], test.log);
    }
  }
}

TEST_F(ValuesTest, RefusalsAndExceptionsBecomeScriptErrors) {
  struct Case {
    const char16_t* script;
    const char* out;
  } cases[] = {
      {u"Test.p = 3", "error: [ Line: 00000 {  } ] : Test.p: "},
      {u"try { Test.p = 3 } catch (e) { console.println(e.message + '|' + Test.p) }",
       "Test.p: |7\n"},
      {u"try { var v = Test.q; console.println('read') } catch (e) { console.println(e.message) }",
       "Test.q: not now\n"},
      {u"var w = Test.q", "error: [ Line: 00000 {  } ] : Test.q: not now"},
      {u"try { Test.m() } catch (e) { console.println(e.message) }",
       "Test.m: Unknown error is catched!\n"},
      {u"try { Test.oom() } catch (e) { console.println(e.message) }",
       "Test.oom: Unknown error is catched!\n"},
      // A method called on an object of another class is refused.
      {u"try { Test.probe.call(event) } catch (e) { console.println(e.message) }",
       "Test.probe: \n"},
  };
  for (const Case& test : cases)
    EXPECT_EQ(Run(test.script), test.out) << Narrow(CKL_WideString(test.script));
}

TEST_F(ValuesTest, ArgumentsSurviveACollectionInsideTheCall) {
  EXPECT_EQ(Run(u"var parts = []; for (var i = 0; i < 20; i++) parts.push('arg' + i);"
                u"console.println(Test.gc.apply(Test, parts))"),
            "done\n");
  ASSERT_EQ(g_log.size(), 1u);
  std::string expected;
  for (int i = 0; i < 20; ++i) expected += "arg" + std::to_string(i) + "|";
  EXPECT_EQ(g_log[0], expected);
}

TEST(ValueLayer, EmptyValuesReadTheirDefaults) {
  CJS_TypedValue empty;
  EXPECT_EQ(empty.GetType(), kJSApiTypeNone);
  EXPECT_EQ(empty.ToInteger(), 0);
  EXPECT_FALSE(empty.ToBool());
  EXPECT_EQ(empty.ToDouble(), 0);
  EXPECT_TRUE(empty.ToWideString().IsEmpty());
  EXPECT_EQ(empty.ToHolder(), nullptr);
  EXPECT_EQ(empty.ToPlainObject(), nullptr);
  CJS_DateValue date;
  EXPECT_FALSE(empty.ConvertToDate(date));
  CJS_ArrayValue array;
  EXPECT_FALSE(empty.ConvertToArray(array));
  EXPECT_EQ(JSApi_GetValueType(nullptr), kJSApiTypeNone);
  CJS_ArgumentList list;
  EXPECT_EQ(list.GetAt(0).GetValue(), nullptr);
  EXPECT_EQ(list.GetAt(-1).GetValue(), nullptr);
}

TEST(ValueLayer, InvalidDatesReadZero) {
  CJS_DateValue nan_date(std::nan(""));
  EXPECT_FALSE(nan_date.IsValid());
  EXPECT_EQ(nan_date.GetYear() + nan_date.GetMonth() + nan_date.GetDay() + nan_date.GetHours() +
                nan_date.GetMinutes() + nan_date.GetSeconds(),
            0);
  CJS_DateValue none;
  EXPECT_FALSE(none.IsValid());
  EXPECT_EQ(none.GetTime(), 0);
  CJS_DateValue epoch(0);
  EXPECT_TRUE(epoch.IsValid());
}

}  // namespace
}  // namespace js_api_test
