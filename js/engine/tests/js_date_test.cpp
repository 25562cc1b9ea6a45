#include "js/engine/js_date.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "js/engine/js_engine_runtime.h"
#include "js/engine/js_errorbuiltins.h"
#include "js/engine/js_propertyiterator.h"
#include "js/engine/js_string.h"
#include "js/engine/js_threadcontext.h"
#include "js/engine/js_time.h"
#include "js/engine/tests/js_bare_prototypes.h"
#include "js/engine/tests/js_date_testzone.h"

namespace js_date_test {

using js_date_testzone::FixedZone;

constexpr double kNow = 1234567890123.0;  // 2009-02-13 23:31:30.123 UTC

std::string Narrow(const JSString* text) {
  return text ? std::string(text->Data(), text->Data() + text->length) : "<null>";
}

double Local(double y, double m, double d, double h = 0) {
  return JSTime::LocalToUTC(
      JSTime::MakeDate(JSTime::MakeDay(y, m, d), JSTime::MakeTime(h, 0, 0, 0)));
}

class DateBuiltinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // New York: west of UTC, with daylight time.
    zone_.reset(new FixedZone(300, -60, js_date_testzone::Rule(3, 0, 2),
                              js_date_testzone::Rule(11, 0, 1), 1, kNow));
    context_ = js_bare_prototypes::StartWithErrors();
    ASSERT_NE(context_, nullptr);
    ASSERT_TRUE(SetUpDateBuiltin(context_, context_->objectPrototype, context_->functionPrototype));
  }
  void TearDown() override {
    JSEngine_Terminate();
    zone_.reset();
  }

  JSValue New(std::vector<JSValue> arguments) {
    JSValue result = JSValue::Undefined();
    EXPECT_EQ(JSDate_Constructor()->Construct(nullptr, &result, arguments.data(),
                                              static_cast<uint32_t>(arguments.size())),
              nullptr);
    return result;
  }
  static JSValue NewNumbers(std::vector<double> numbers) {
    std::vector<JSValue> arguments;
    for (double n : numbers) arguments.push_back(JSValue::Number(n));
    JSValue result = JSValue::Undefined();
    JSDate_Constructor()->Construct(nullptr, &result, arguments.data(),
                                    static_cast<uint32_t>(arguments.size()));
    return result;
  }
  // Calls a method of object (the constructor's for parse and UTC) on this.
  static JSValue Call(Dobject* holder, Dobject* this_object, const char16_t* name,
                      std::vector<JSValue> arguments, JSValue** exception = nullptr) {
    JSValue* method = holder->Get(nullptr, JSString::FromZ(name));
    EXPECT_NE(method, nullptr) << Narrow(JSString::FromZ(name));
    JSValue result = JSValue::Undefined();
    if (!method) return result;
    JSValue* thrown = method->Call(nullptr, this_object, &result, arguments.data(),
                                   static_cast<uint32_t>(arguments.size()));
    if (exception)
      *exception = thrown;
    else
      EXPECT_EQ(thrown, nullptr);
    return result;
  }
  static JSValue Method(const JSValue& date, const char16_t* name,
                        std::vector<JSValue> arguments = {}) {
    return Call(JSDate_Prototype(), date.object, name, std::move(arguments));
  }
  static double Utc(std::vector<double> numbers) {
    std::vector<JSValue> arguments;
    for (double n : numbers) arguments.push_back(JSValue::Number(n));
    return Call(JSDate_Constructor(), nullptr, u"UTC", arguments).number;
  }

  std::unique_ptr<FixedZone> zone_;
  JSThreadContext* context_ = nullptr;
};

TEST_F(DateBuiltinTest, Constructor) {
  EXPECT_EQ(Method(NewNumbers({2000, 0}), u"getTime").number, Local(2000, 0, 1));
  EXPECT_EQ(Method(NewNumbers({99, 11, 31}), u"getTime").number, Local(1999, 11, 31));
  EXPECT_EQ(Method(NewNumbers({100, 0, 1}), u"getFullYear").number, 100);
  EXPECT_EQ(Method(NewNumbers({2000, 0, 1, 25, 0, 0, 0, 99}), u"getTime").number,
            Local(2000, 0, 2, 1));
  EXPECT_EQ(Method(New({}), u"getTime").number, kNow);
  EXPECT_TRUE(std::isnan(Method(NewNumbers({8.64e15 + 1}), u"getTime").number));
  EXPECT_EQ(Method(NewNumbers({-1.5}), u"getTime").number, -1);
  JSValue parsed = New({JSValue::String(JSString::FromZ(u"Thu, 01 Jan 1970 00:00:00 UTC"))});
  EXPECT_EQ(Method(parsed, u"getTime").number, 0);
  JSValue bad = New({JSValue::String(JSString::FromZ(u"x"))});
  EXPECT_EQ(Narrow(Method(bad, u"toString").string), "Invalid Date");
  // Called as a function: the text of now, arguments ignored.
  JSValue text = JSValue::Undefined();
  JSValue argument = JSValue::Number(0);
  ASSERT_EQ(JSDate_Constructor()->Call(nullptr, nullptr, &text, &argument, 1), nullptr);
  EXPECT_EQ(Narrow(text.string), "Fri Feb 13 18:31:30 GMT-0500 2009");
}

TEST_F(DateBuiltinTest, ParseAndUTC) {
  EXPECT_EQ(Utc({1970, 0, 1}), 0);
  EXPECT_EQ(Utc({2000, 1, 29, 12}), 951825600000);
  EXPECT_EQ(Utc({1970}), 0);
  EXPECT_EQ(Utc({}), kNow);
  EXPECT_EQ(Utc({99, 0, 1}), Utc({1999, 0, 1}));
  EXPECT_TRUE(std::isnan(Utc({275760, 8, 13, 0, 0, 0, 1})));
  JSValue text = JSValue::String(JSString::FromZ(u"1/1/1970 00:00:00"));
  EXPECT_EQ(Call(JSDate_Constructor(), nullptr, u"parse", {text}).number, 5 * 3600000);
  EXPECT_TRUE(std::isnan(Call(JSDate_Constructor(), nullptr, u"parse", {}).number));
}

TEST_F(DateBuiltinTest, Getters) {
  JSValue epoch = NewNumbers({0});
  EXPECT_EQ(Method(epoch, u"getYear").number, 69);
  EXPECT_EQ(Method(epoch, u"getTimezoneOffset").number, 300);
  EXPECT_EQ(Method(epoch, u"getDay").number, 3);
  EXPECT_EQ(Method(epoch, u"getUTCDay").number, 4);
  EXPECT_EQ(Method(epoch, u"getHours").number, 19);
  EXPECT_EQ(Method(NewNumbers({1850, 5, 1}), u"getYear").number, 1850);
  EXPECT_EQ(Method(NewNumbers({2024, 6, 1}), u"getTimezoneOffset").number, 240);
  JSValue var_date = Method(epoch, u"getVarDate");
  EXPECT_TRUE(var_date.IsDate());
  EXPECT_EQ(var_date.number, 25569);
  JSValue invalid = NewNumbers({NAN});
  for (const char16_t* name : {u"getTime", u"getYear", u"getUTCHours", u"getTimezoneOffset"}) {
    EXPECT_TRUE(std::isnan(Method(invalid, name).number));
  }
  // The prototype is an invalid date itself.
  EXPECT_TRUE(std::isnan(Call(JSDate_Prototype(), JSDate_Prototype(), u"getTime", {}).number));
}

TEST_F(DateBuiltinTest, Setters) {
  JSValue date = NewNumbers({2000, 5, 15, 10});
  EXPECT_TRUE(std::isnan(Method(date, u"setMonth").number));
  EXPECT_TRUE(std::isnan(Method(date, u"getTime").number));
  // A NaN date stays NaN for the other setters ...
  EXPECT_TRUE(std::isnan(Method(date, u"setHours", {JSValue::Number(1)}).number));
  // ... and the year setters start from +0 local.
  EXPECT_EQ(Method(date, u"setFullYear", {JSValue::Number(2001)}).number, Local(2001, 0, 1));
  struct Case {
    const char16_t* name;
    std::vector<double> arguments;
    double expected;
  };
  const double base = Local(2000, 5, 15, 10);  // 15 June 2000 10:00 local
  const double utc_base = JSTime::MakeDate(JSTime::MakeDay(2000, 5, 15), 14 * 3600000.0);
  const Case cases[] = {
      {u"setMilliseconds", {5}, base + 5},
      {u"setUTCMilliseconds", {5}, base + 5},
      {u"setSeconds", {30, 1}, base + 30001},
      {u"setMinutes", {2}, base + 120000},
      {u"setHours", {11, 1, 1, 1}, base + 3600000 + 61001},
      {u"setUTCHours", {0}, utc_base - 14 * 3600000.0},
      {u"setDate", {16}, base + 86400000},
      {u"setMonth", {6, 1}, Local(2000, 6, 1, 10)},
      {u"setUTCMonth", {0}, Local(2000, 0, 15, 9)},
      {u"setFullYear", {1999, 0}, Local(1999, 0, 15, 10)},
      {u"setYear", {98}, Local(1998, 5, 15, 10)},
      {u"setYear", {2005}, Local(2005, 5, 15, 10)},
      {u"setTime", {7.9}, 7},
      {u"setTime", {}, NAN},
      {u"setDate", {}, NAN},
      {u"setHours", {8.64e15}, NAN},
  };
  for (const Case& c : cases) {
    JSValue d = NewNumbers({2000, 5, 15, 10});
    std::vector<JSValue> arguments;
    for (double n : c.arguments) arguments.push_back(JSValue::Number(n));
    double result = Method(d, c.name, arguments).number;
    double stored = Method(d, u"getTime").number;
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(result) && std::isnan(stored)) << Narrow(JSString::FromZ(c.name));
    } else {
      EXPECT_EQ(result, c.expected) << Narrow(JSString::FromZ(c.name));
      EXPECT_EQ(stored, c.expected) << Narrow(JSString::FromZ(c.name));
    }
  }
}

TEST_F(DateBuiltinTest, Texts) {
  JSValue epoch = NewNumbers({0});
  struct Case {
    const char16_t* name;
    const char* epoch_text;
  };
  const Case cases[] = {
      {u"toString", "Wed Dec 31 19:00:00 GMT-0500 1969"},
      {u"toDateString", "Wed Dec 31 1969"},
      {u"toTimeString", "19:00:00 GMT-0500"},
      {u"toLocaleString", "Wed Dec 31 19:00:00 1969"},
      {u"toLocaleDateString", "12/31/69"},
      {u"toLocaleTimeString", "19:00:00"},
      {u"toUTCString", "Thu, 01 Jan 1970 00:00:00 UTC"},
      {u"toGMTString", "Thu, 01 Jan 1970 00:00:00 UTC"},
  };
  JSValue invalid = NewNumbers({NAN});
  for (const Case& c : cases) {
    EXPECT_EQ(Narrow(Method(epoch, c.name).string), c.epoch_text);
    // Every text of an invalid date says so (none shows 1970).
    EXPECT_EQ(Narrow(Method(invalid, c.name).string), "Invalid Date");
  }
}

// In the hour before the change back to standard time (00:00 UTC of the
// rule's day) the wall clock is right but the suffix shows standard time.
TEST_F(DateBuiltinTest, ToStringBeforeTheChangeBack) {
  double t = JSTime::MakeDate(JSTime::MakeDay(2024, 10, 2), 23.5 * 3600000);
  JSValue date = NewNumbers({t});
  EXPECT_EQ(Narrow(Method(date, u"toString").string), "Sat Nov 02 19:30:00 GMT-0500 2024");
  EXPECT_EQ(Method(date, u"getHours").number, 19);
  EXPECT_EQ(Method(date, u"getTimezoneOffset").number, 240);
}

TEST_F(DateBuiltinTest, MethodsCheckTheirThisObject) {
  Dobject* plain = new (nullptr) Dobject(context_->objectPrototype);
  JSValue* exception = nullptr;
  JSValue result = Call(JSDate_Prototype(), plain, u"getTime", {}, &exception);
  ASSERT_NE(exception, nullptr);
  EXPECT_TRUE(result.IsUndefined());
  JSErrorInfo info{};
  exception->GetErrorInfo(&info, 0);
  EXPECT_EQ(std::u16string(info.message), u"Date.prototype.getTime expects a Date not a Object");
  EXPECT_EQ(info.code, 5006);
  // Any object with the class name "Date" passes.
  plain->SetClassName(JSString::FromZ(u"Date"));
  plain->SetInternalValue(JSValue::Number(42));
  EXPECT_EQ(Call(JSDate_Prototype(), plain, u"getTime", {}).number, 42);
}

TEST_F(DateBuiltinTest, MethodsAreEnumerable) {
  std::set<std::string> names;
  PropertyIterator iterator;
  iterator.Start(JSDate_Prototype());
  while (!iterator.Done()) names.insert(Narrow(iterator.Next().ToString()));
  EXPECT_EQ(names.size(), 45u);
  EXPECT_EQ(names.count("constructor"), 0u);
  names.clear();
  iterator.Start(JSDate_Constructor());
  while (!iterator.Done()) names.insert(Narrow(iterator.Next().ToString()));
  EXPECT_EQ(names, (std::set<std::string>{"UTC", "parse"}));
  EXPECT_EQ(JSDate_Constructor()->Get(nullptr, JSString::FromZ(u"length"))->number, 7);
}

}  // namespace js_date_test

namespace js_date_test {

// bench/js/dates.js done through the Date built-in; its checksum under
// TZ=UTC is the one node and duk print.
class DateBenchmarkChecksum : public DateBuiltinTest {};

TEST_F(DateBenchmarkChecksum, AgreesWithOtherEngines) {
  zone_.reset();
  zone_.reset(new FixedZone(0, 0, SYSTEMTIME{}, SYSTEMTIME{}, 0, kNow));
  double seed = 20240601;
  auto next = [&seed]() {
    seed = std::fmod(seed * 16807, 2147483647);
    return seed;
  };
  auto number = [](const JSValue& value) { return value.number; };
  auto args = [](std::vector<double> numbers) {
    std::vector<JSValue> values;
    for (double n : numbers) values.push_back(JSValue::Number(n));
    return values;
  };
  double sum = 0;
  for (int i = 0; i < 100000; ++i) {
    double year = 1900 + std::fmod(next(), 300);
    double month = std::fmod(next(), 12);
    double day = 1 + std::fmod(next(), 28);
    double hours = std::fmod(next(), 24);
    double minutes = std::fmod(next(), 60);
    double seconds = std::fmod(next(), 60);
    JSValue d = NewNumbers({year, month, day, hours, minutes, seconds});
    sum += std::fmod(number(Method(d, u"getTime")) / 1000, 1000003);
    for (const char16_t* name :
         {u"getFullYear", u"getMonth", u"getDate", u"getDay", u"getHours", u"getMinutes",
          u"getSeconds", u"getMilliseconds", u"getTimezoneOffset", u"getUTCFullYear",
          u"getUTCMonth", u"getUTCDate", u"getUTCHours"}) {
      sum += number(Method(d, name));
    }
    double new_month = std::fmod(month + 5, 12);
    double new_day = 1 + std::fmod(next(), 28);
    Method(d, u"setMonth", args({new_month, new_day}));
    double new_hours = std::fmod(next(), 24);
    double new_minutes = std::fmod(next(), 60);
    Method(d, u"setHours", args({new_hours, new_minutes}));
    Method(d, u"setUTCFullYear", args({year + 1}));
    sum += std::fmod(number(Method(d, u"valueOf")) / 1000, 999983);
    char text[64];
    std::snprintf(text, sizeof(text), "%d-%02d-%02d %02d:%02d:%02d", static_cast<int>(year),
                  static_cast<int>(month) + 1, static_cast<int>(day), static_cast<int>(hours),
                  static_cast<int>(minutes), static_cast<int>(seconds));
    std::u16string wide(text, text + std::strlen(text));
    JSValue parsed = Call(JSDate_Constructor(), nullptr, u"parse",
                          {JSValue::String(JSString::FromZ(wide.c_str()))});
    sum += std::fmod(number(parsed) / 1000, 1000033);
    JSValue own_text = Method(d, u"toString");
    sum += std::fmod(number(Call(JSDate_Constructor(), nullptr, u"parse", {own_text})) / 1000,
                     1000037);
    sum += std::fmod(number(Call(JSDate_Constructor(), nullptr, u"UTC",
                                 args({year, month, day, hours, minutes, seconds}))) /
                         1000,
                     999979);
  }
  EXPECT_EQ(sum, 134584413388.0);
}

}  // namespace js_date_test
