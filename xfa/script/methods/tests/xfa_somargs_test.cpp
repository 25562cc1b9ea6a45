// The argument rules of native methods under both languages: the integer
// text rule, each rule over each value type, the count check with its
// formatted text (and an empty host text), and the reader that stops at
// the first failure.
#include "xfa/script/methods/xfa_somargs.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "xfa/script/methods/cxfa_scriptarg.h"
#include "xfa/script/methods/tests/xfa_binding_test_util.h"
#include "xfa/script/tests/xfa_script_test_util.h"
#include "xfa/script/tests/xfa_standin_classes.h"

namespace xfa_somargs_test {

using xfa_binding_test::FakeRuntime;
using xfa_binding_test::FakeValue;
using xfa_binding_test::RunnerPtr;
using xfa_script_test::Narrow;

constexpr const char* kMismatch = "Argument mismatch in property or function argument";

TEST(ScriptIntegerText, ReadsSignedDecimalTextsOnly) {
  struct Case {
    const char16_t* text;
    bool ok;
    int32_t value;
  };
  const Case cases[] = {
      {u"", true, 0},
      {u"+", true, 0},
      {u"-", true, 0},
      {u"0", true, 0},
      {u"2", true, 2},
      {u"+2", true, 2},
      {u"-17", true, -17},
      {u"007", true, 7},
      {u"2147483647", true, INT32_MAX},
      {u"-2147483648", true, INT32_MIN},
      // Beyond the range the value is held at the bound.
      {u"2147483648", true, INT32_MAX},
      {u"99999999999999999999999", true, INT32_MAX},
      {u"-99999999999999999999999", true, INT32_MIN},
      {u"2a", false, 0},
      {u" 2", false, 0},
      {u"2 ", false, 0},
      {u"+-2", false, 0},
      {u"--", false, 0},
      {u"1.5", false, 0},
      {u"1e3", false, 0},
      {u"0x10", false, 0},
      {u"\u0662", false, 0},  // a digit of another script
  };
  for (const Case& c : cases) {
    int32_t out = 12345;
    EXPECT_EQ(XFA_ParseScriptIntegerText(c.text, out), c.ok) << Narrow(CKL_WideString(c.text));
    EXPECT_EQ(out, c.ok ? c.value : 12345) << Narrow(CKL_WideString(c.text));
  }
}

class ScriptArgRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    XFA_FillScriptServices(services_);
    XFA_SetScriptServices(&services_);
    form_ = std::make_unique<xfa_script_test::OpenedForm>(&host_);
    ASSERT_TRUE(form_->Open(xfa_script_test::Fixture("bindings.xdp")));
  }
  void TearDown() override {
    form_.reset();
    XFA_SetScriptServices(nullptr);
  }

  RunnerPtr Runner(FakeRuntime& runtime) {
    RunnerPtr runner(runtime.NewScriptRunner());
    runner->GetContext()->SetModelProvider(form_->provider());
    return runner;
  }

  // An argument over a new value of the type (owned by the test).
  CXFA_ScriptArg Arg(FakeRuntime& runtime, int32_t type, const char16_t* text = u"") {
    auto* value = new FakeValue();
    values_.emplace_back(value);
    value->type = type;
    value->text = text;
    return CXFA_ScriptArg(&runtime, value);
  }

  xfa_binding_test::TextHost host_;
  XFA_ScriptServices services_{};
  std::unique_ptr<xfa_script_test::OpenedForm> form_;
  FakeRuntime formcalc_{XFA_SCRIPTLANG_FormCalc, xfa_binding_test::BindingClasses()};
  FakeRuntime javascript_{XFA_SCRIPTLANG_JavaScript, xfa_binding_test::BindingClasses()};
  std::vector<std::unique_ptr<FakeValue>> values_;
};

TEST_F(ScriptArgRulesTest, EachRuleOverEachValueType) {
  struct Case {
    int32_t language;
    int32_t type;
    const char16_t* text;
    // What each rule reads; a null text / INT_MIN / -1 marks a mismatch.
    const char* as_text;
    int32_t as_integer;
    int as_switch;
  };
  constexpr int32_t kNo = INT32_MIN;
  const Case cases[] = {
      // FormCalc converts every value without a check.
      {0, XFA_SCRIPTVALUE_String, u"3", "3", 3, 1},
      {0, XFA_SCRIPTVALUE_String, u"2a", "2a", 2, 1},
      {0, XFA_SCRIPTVALUE_Number, u"4", "4", 4, 1},
      {0, XFA_SCRIPTVALUE_Null, u"", "", 0, 0},
      {0, XFA_SCRIPTVALUE_Boolean, u"1", "1", 1, 1},
      // JavaScript checks the type.
      {1, XFA_SCRIPTVALUE_String, u"3", "3", 3, 1},
      {1, XFA_SCRIPTVALUE_String, u"+2", "+2", 2, 1},
      {1, XFA_SCRIPTVALUE_String, u"", "", 0, 0},
      {1, XFA_SCRIPTVALUE_String, u"2a", "2a", kNo, 1},
      {1, XFA_SCRIPTVALUE_String, u"x", "x", kNo, 0},
      {1, XFA_SCRIPTVALUE_Number, u"5", nullptr, 5, 1},
      {1, XFA_SCRIPTVALUE_Number, u"0", nullptr, 0, 0},
      {1, XFA_SCRIPTVALUE_Boolean, u"1", nullptr, kNo, 1},
      {1, XFA_SCRIPTVALUE_Boolean, u"0", nullptr, kNo, 0},
      {1, XFA_SCRIPTVALUE_Null, u"", nullptr, kNo, -1},
      {1, XFA_SCRIPTVALUE_Undefined, u"", nullptr, kNo, 0},
      {1, XFA_SCRIPTVALUE_EngineObject, u"", nullptr, kNo, 0},
  };
  for (const Case& c : cases) {
    FakeRuntime& runtime = c.language == 0 ? formcalc_ : javascript_;
    RunnerPtr runner = Runner(runtime);
    const CXFA_ScriptArg arg = Arg(runtime, c.type, c.text);
    const std::string label =
        std::to_string(c.language) + "/" + std::to_string(c.type) + "/" + Narrow(c.text);

    CKL_WideString text(u"kept");
    CKL_WideString error;
    const bool text_ok = XFA_ReadScriptTextArg(runner.get(), arg, text, error);
    EXPECT_EQ(text_ok, c.as_text != nullptr) << label;
    EXPECT_EQ(Narrow(text), c.as_text ? c.as_text : "kept") << label;
    EXPECT_EQ(Narrow(error), text_ok ? "" : kMismatch) << label;

    int32_t integer = -7;
    error.Empty();
    const bool integer_ok = XFA_ReadScriptIntegerArg(runner.get(), arg, integer, error);
    EXPECT_EQ(integer_ok, c.as_integer != kNo) << label;
    EXPECT_EQ(integer, integer_ok ? c.as_integer : -7) << label;
    EXPECT_EQ(Narrow(error), integer_ok ? "" : kMismatch) << label;

    bool on = true;
    error.Empty();
    const bool switch_ok = XFA_ReadScriptSwitchArg(runner.get(), arg, on, error);
    EXPECT_EQ(switch_ok, c.as_switch >= 0) << label;
    if (switch_ok) {
      EXPECT_EQ(on, c.as_switch == 1) << label;
    }
    EXPECT_EQ(Narrow(error), switch_ok ? "" : kMismatch) << label;
  }
}

TEST_F(ScriptArgRulesTest, CountCheckNamesTheMethod) {
  RunnerPtr runner = Runner(javascript_);
  CXFA_ScriptArgList args;
  args.Add(Arg(javascript_, XFA_SCRIPTVALUE_String, u"a"));
  CKL_WideString error;
  EXPECT_TRUE(XFA_CheckScriptArgCount(runner.get(), args, 1, 4, u"messageBox", error));
  EXPECT_TRUE(error.IsEmpty());
  EXPECT_FALSE(XFA_CheckScriptArgCount(runner.get(), args, 8, 8, u"print", error));
  EXPECT_EQ(Narrow(error), "Incorrect number of parameters calling method 'print'");
  EXPECT_FALSE(
      XFA_CheckScriptArgCount(runner.get(), CXFA_ScriptArgList(), 1, 1, u"setFocus", error));
  EXPECT_EQ(Narrow(error), "Incorrect number of parameters calling method 'setFocus'");

  // A language pack's text is filled the same way; an empty one gives an
  // empty error, and the check still fails.
  host_.overrides[65] = u"Falsche Anzahl in '%s'";
  EXPECT_FALSE(XFA_CheckScriptArgCount(runner.get(), args, 0, 0, u"beep", error));
  EXPECT_EQ(Narrow(error), "Falsche Anzahl in 'beep'");
  host_.overrides[65] = u"";
  error = CKL_WideString(u"old");
  EXPECT_FALSE(XFA_CheckScriptArgCount(runner.get(), args, 0, 0, u"beep", error));
  EXPECT_TRUE(error.IsEmpty());
}

TEST_F(ScriptArgRulesTest, ReaderKeepsDefaultsAndStopsAtTheFirstFailure) {
  RunnerPtr runner = Runner(javascript_);
  CXFA_ScriptArgList args;
  args.Add(Arg(javascript_, XFA_SCRIPTVALUE_String, u"a"));
  args.Add(Arg(javascript_, XFA_SCRIPTVALUE_Number, u"5"));
  args.Add(Arg(javascript_, XFA_SCRIPTVALUE_String, u"+1"));
  CKL_WideString error;
  {
    CXFA_SOMArgReader in(runner.get(), args, error);
    ASSERT_TRUE(in.CheckCount(1, 4, u"messageBox"));
    CKL_WideString message;
    int32_t icon = 0;
    int32_t buttons = 9;
    // The title is a number: a mismatch, and every later read fails.
    CKL_WideString title(u"default");
    EXPECT_TRUE(in.Text(0, message));
    EXPECT_FALSE(in.Text(1, title));
    EXPECT_TRUE(in.Failed());
    EXPECT_FALSE(in.Integer(2, icon));
    EXPECT_FALSE(in.Integer(3, buttons));
    EXPECT_EQ(Narrow(message), "a");
    EXPECT_EQ(Narrow(title), "default");
    EXPECT_EQ(icon, 0);
    EXPECT_EQ(Narrow(error), kMismatch);
  }
  {
    error.Empty();
    CXFA_SOMArgReader in(runner.get(), args, error);
    int32_t count = 0;
    int32_t icon = 0;
    int32_t missing = 42;
    bool on = false;
    EXPECT_EQ(in.Count(), 3);
    EXPECT_TRUE(in.Has(2));
    EXPECT_FALSE(in.Has(3));
    EXPECT_FALSE(in.Has(-1));
    EXPECT_TRUE(in.Integer(1, count));
    EXPECT_TRUE(in.Integer(2, icon));
    EXPECT_TRUE(in.Integer(3, missing));
    EXPECT_TRUE(in.Switch(7, on));
    EXPECT_EQ(count, 5);
    EXPECT_EQ(icon, 1);
    EXPECT_EQ(missing, 42);
    EXPECT_FALSE(on);
    EXPECT_TRUE(error.IsEmpty());
    // A failed count check also ends the reading.
    EXPECT_FALSE(in.CheckCount(0, 1, u"importData"));
    EXPECT_FALSE(in.Integer(1, count));
    EXPECT_EQ(Narrow(error), "Incorrect number of parameters calling method 'importData'");
  }
}

TEST_F(ScriptArgRulesTest, NoRuntimeReadsByFormCalcRules) {
  CXFA_ScriptArg arg(&javascript_, nullptr);
  CKL_WideString text;
  CKL_WideString error;
  int32_t integer = 3;
  EXPECT_FALSE(XFA_IsJavaScriptRun(nullptr));
  EXPECT_TRUE(XFA_ReadScriptTextArg(nullptr, arg, text, error));
  EXPECT_TRUE(XFA_ReadScriptIntegerArg(nullptr, arg, integer, error));
  EXPECT_EQ(integer, 0);
  EXPECT_TRUE(error.IsEmpty());
}

}  // namespace xfa_somargs_test
