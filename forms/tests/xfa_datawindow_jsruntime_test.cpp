// The data window's binding class in the JavaScript runtime that runs XFA
// scripts, with the program's binding classes registered: no form node has
// the class, so a native of the test makes the object during the run. Its
// record properties read nothing and refuse writes under their where-text;
// its methods check their one argument as JavaScript values (an integer's
// text such as "+12" is taken, "1a" and booleans are not) and do nothing
// else.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "forms/cxfa_jsruntime.h"
#include "forms/fuzz/xfajs_fake_side.h"
#include "js/engine/js_engine.h"
#include "xfa/bindings/xfa_sombindings.h"
#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/script/xfa_somclassregistry.h"

namespace xfa_datawindow_jsruntime_test {
namespace {

using xfajs_fake::Utf8;

// dataWindow(0): a new data window object. The engine gives objects their
// class only while a script runs, so a native makes it.
int MakeDataWindow(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject*, CXFA_ScriptValue* result,
                   int, CXFA_ScriptValue* const*, CXFA_ScriptValue*) {
  CXFA_ScriptRuntime* runtime = runner ? runner->GetRuntime() : nullptr;
  const int32_t id = runtime ? runtime->FindClass(u"XFA_SOMDataWindow") : -1;
  CXFA_ScriptEngineObject* window = id >= 0 ? runtime->NewObject(runner, id) : nullptr;
  if (!window) return 0;
  result->SetObject(window);
  window->Release();
  return 1;
}

// Registers the program's binding classes, as a document's provider does,
// and the maker of data windows.
class BindingProvider final : public CXFA_ScriptProvider {
 public:
  int32_t RegisterClasses(CXFA_ScriptRuntime* runtime) override {
    registered = XFA_RegisterSOMClasses(runtime);
    runtime->DefineGlobalFunction(u"dataWindow", MakeDataWindow, 1);
    return registered;
  }
  int32_t registered = -1;
};

class DataWindowJSTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(JSEngine_Initialize()); }
  static void TearDownTestSuite() { JSEngine_Terminate(); }

  void SetUp() override {
    XFA_InstallSOMBindings();
    runtime_ = std::make_unique<CXFA_JSRuntime>(nullptr, &engines_, nullptr);
    runtime_->SetOwner(&provider_);
    runtime_->CreateContext();
  }
  void TearDown() override {
    runtime_.reset();
    XFA_UninstallSOMClasses();
  }

  // Runs the text; its value as text, or "error: " and the message.
  std::string Run(const std::u16string& script) {
    CXFA_ScriptRunner* runner = runtime_->NewScriptRunner();
    if (!runner) return "no runner";
    CXFA_ScriptValue* value = runtime_->NewValue();
    CKL_WideString error;
    const int32_t ran = runner->RunScript(
        CKL_WideString(script.data(), static_cast<int>(script.size())), error, value, nullptr);
    std::string text;
    if (ran == 1) {
      CKL_WideString result;
      if (value) value->ToString(result);
      text = Utf8(std::u16string(static_cast<const char16_t*>(result), result.GetLength()));
    } else {
      text =
          "error: " + Utf8(std::u16string(static_cast<const char16_t*>(error), error.GetLength()));
    }
    if (value) value->Release();
    runner->Release();
    return text;
  }

  xfajs_fake::FakeRuntimeProvider engines_;
  BindingProvider provider_;
  std::unique_ptr<CXFA_JSRuntime> runtime_;
};

TEST_F(DataWindowJSTest, RecordPropertiesRefuseWritesAndMethodsCheckTheirArgument) {
  ASSERT_GE(provider_.registered, 0);
  ASSERT_GE(runtime_->FindClass(u"XFA_SOMDataWindow"), 0);
  auto run = [this](const char16_t* script) {
    return Run(std::u16string(u"var dw = dataWindow(0);\n") + script);
  };
  const struct {
    const char16_t* script;
    const char* expected;  // the answer, or the beginning of the error
  } kCases[] = {
      // Nothing is offered behind the record properties.
      {u"dw.currentRecordNumber", "0"},
      {u"dw.recordsAfter + dw.recordsBefore", "0"},
      {u"dw.isDefined", "false"},
      {u"dw.recordsAfter = 1", "error: "},
      {u"dw.isDefined = true", "error: "},
      // An integer's text is taken; nothing moves and nothing comes back.
      {u"String(dw.gotoRecord(\"+12\"))", "undefined"},
      {u"String(dw.gotoRecord(3))", "undefined"},
      {u"String(dw.moveCurrentRecord(-1))", "undefined"},
      {u"dw.gotoRecord(\"1a\")", "error: "},
      {u"dw.gotoRecord(true)", "error: "},
      {u"dw.gotoRecord()", "error: "},
      {u"dw.isRecordGroup(1, 2)", "error: "},
      {u"String(dw.isRecordGroup(dw))", "undefined"},
  };
  for (const auto& c : kCases) {
    const std::string answer = run(c.script);
    EXPECT_EQ(answer.rfind(c.expected, 0), 0u)
        << Utf8(std::u16string(c.script)) << " gave " << answer;
  }
  // The refusals name the member.
  EXPECT_NE(run(u"dw.recordsAfter = 1").find("datawindow.recordsAfter"), std::string::npos);
  EXPECT_NE(run(u"dw.gotoRecord(\"1a\")").find("DataWindow.gotoRecord"), std::string::npos);
}

}  // namespace
}  // namespace xfa_datawindow_jsruntime_test
