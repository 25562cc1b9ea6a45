// The event object's emit and reset, the containers' event methods and
// selectedMember, and natives reached from FormCalc event scripts of the
// natives form run by the form's own runtime.
#include "xfa/script/methods/xfa_someventpseudomodel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/script/methods/tests/xfa_native_test_util.h"
#include "xfa/script/methods/xfa_somcontainerevents.h"

namespace xfa_someventpseudomodel_test {

using xfa_native_test::Arg;
using xfa_native_test::CountText;
using xfa_native_test::kMismatch;
using xfa_native_test::N;
using xfa_native_test::Outcome;
using xfa_native_test::S;

constexpr int32_t kFC = XFA_SCRIPTLANG_FormCalc;
constexpr int32_t kJS = XFA_SCRIPTLANG_JavaScript;

class EventNativeTest : public xfa_native_test::NativeTest {
 protected:
  Outcome Event(int32_t language, const char16_t* member, const std::vector<Arg>& args) {
    return Call(language, u"XFA_SOMEventPseudoModel", member, Node(u"$event"), args);
  }
  // Runs the event of the code on the field as a script's execEvent does.
  bool Fire(int32_t code, const char16_t* field) {
    xfa_binding_test::RunnerPtr runner(formcalc_.NewScriptRunner());
    runner->GetContext()->SetModelProvider(form_->provider());
    return XFA_ExecuteNodeEvent(code, runner.get(), Form(field));
  }
};

TEST_F(EventNativeTest, EmitInsideItsOwnEventEndsAfterSixteenRuns) {
  ASSERT_EQ(Value(u"counter"), "0");
  EXPECT_TRUE(Fire(XFA_EVENT_Click, u"echo"));
  EXPECT_EQ(Value(u"counter"), "16");
  // The count is back at 0 afterwards.
  EXPECT_TRUE(Fire(XFA_EVENT_Click, u"echo"));
  EXPECT_EQ(Value(u"counter"), "32");
}

TEST_F(EventNativeTest, EmitRunsTheRecordsEventOnItsTarget) {
  CXFA_EventParam param;
  param.type = XFA_EVENT_Exit;
  param.flag = 1;
  param.target = Data(u"s");
  ASSERT_NE(param.target, nullptr);
  event_ = &param;
  EXPECT_TRUE(Event(kFC, u"emit", {}).ok);
  EXPECT_EQ(Value(u"exits"), "1");
  // Without a target, a record or a view nothing runs, and emit succeeds.
  param.target = nullptr;
  EXPECT_TRUE(Event(kJS, u"emit", {}).ok);
  event_ = nullptr;
  EXPECT_TRUE(Event(kJS, u"emit", {}).ok);
  param.target = Data(u"s");
  event_ = &param;
  with_provider_ = false;
  EXPECT_TRUE(Event(kJS, u"emit", {}).ok);
  EXPECT_EQ(Value(u"exits"), "1");
  with_provider_ = true;
  EXPECT_EQ(Event(kJS, u"emit", {N(1)}).error, CountText("emit"));
  EXPECT_EQ(Value(u"exits"), "1");
}

TEST_F(EventNativeTest, ResetLeavesAFreshRecordWithNoEvent) {
  CXFA_EventParam param;
  param.type = XFA_EVENT_Change;
  param.change = CKL_WideString(u"x");
  param.new_text = CKL_WideString(u"new");
  param.full_text = CKL_WideString(u"full");
  param.sel_start = 3;
  param.modifier = 0;
  param.flags = 7;
  param.target = Data(u"nick");
  event_ = &param;
  EXPECT_EQ(Event(kJS, u"reset", {S(u"x")}).error, CountText("reset"));
  EXPECT_EQ(param.type, XFA_EVENT_Change);
  EXPECT_TRUE(Event(kJS, u"reset", {}).ok);
  EXPECT_EQ(param.type, 30);
  EXPECT_EQ(param.flag, 1);
  EXPECT_TRUE(param.change.IsEmpty());
  EXPECT_TRUE(param.new_text.IsEmpty());
  EXPECT_TRUE(param.full_text.IsEmpty());
  EXPECT_EQ(param.sel_start, 0);
  // As on a record made for an event: the modifier flag is set.
  EXPECT_EQ(param.modifier, 1);
  EXPECT_EQ(param.flags, 0u);
  EXPECT_EQ(param.target, nullptr);
  // Without a record it does nothing and succeeds.
  event_ = nullptr;
  EXPECT_TRUE(Event(kFC, u"reset", {}).ok);
}

TEST_F(EventNativeTest, ContainerEventsAndSelectedMember) {
  Outcome out = Call(kJS, u"XFA_SOMSubform", u"execEvent", Form(u"s"), {S(u"exit")});
  EXPECT_TRUE(out.ok) << out.error;
  EXPECT_EQ(Value(u"exits"), "1");
  out = Call(kFC, u"XFA_SOMSubform", u"execEvent", Form(u"s"), {S(u"Exit")});
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.error, "Invalid enumerated value:Exit");
  EXPECT_EQ(Call(kFC, u"XFA_SOMForm", u"execCalculate", Node(u"$form"), {N(1)}).error,
            CountText("execCalculate"));
  EXPECT_EQ(Call(kFC, u"XFA_SOMExclGroup", u"execValidate", Form(u"grp"), {N(1)}).error,
            CountText("execValidate"));
  EXPECT_EQ(Call(kJS, u"XFA_SOMExclGroup", u"execEvent", Form(u"grp"), {N(1)}).error, kMismatch);

  struct Case {
    int32_t language;
    std::vector<Arg> args;
    std::string error;
  };
  const Case cases[] = {
      {kJS, {}, ""},
      {kJS, {S(u"a")}, ""},
      {kFC, {N(1)}, ""},
      {kJS, {N(1)}, kMismatch},
      {kJS, {S(u"a"), S(u"b")}, CountText("selectedMember")},
  };
  for (const Case& c : cases) {
    out = Call(c.language, u"XFA_SOMExclGroup", u"selectedMember", Form(u"grp"), c.args);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.error, c.error);
    EXPECT_EQ(out.type, XFA_SCRIPTVALUE_Undefined);
  }
}

TEST_F(EventNativeTest, FormCalcScriptsReachTheNatives) {
  ASSERT_EQ(CXFA_Node::CountInstances(Form(u"_line").GetXFANode()), 1);
  EXPECT_TRUE(Fire(XFA_EVENT_Click, u"ask"));
  EXPECT_EQ(app_host_.calls, (std::vector<std::string>{"messageBox hello|t|1|2", "beep 4"}));
  EXPECT_EQ(CXFA_Node::CountInstances(Form(u"_line").GetXFANode()), 3);
  EXPECT_EQ(Data(u"list")->CountChoiceListItems(), 4);
  EXPECT_EQ(Value(u"d"), "3");
  // A native's failure ends the script there.
  app_host_.calls.clear();
  Fire(XFA_EVENT_Click, u"bad");
  EXPECT_EQ(Value(u"counter"), "0");
  EXPECT_TRUE(app_host_.calls.empty());
}

}  // namespace xfa_someventpseudomodel_test
