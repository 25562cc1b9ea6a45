// Helpers of the native methods' tests: recording application and
// document hosts, and a fixture that opens the natives form and calls one
// native of the table as a binding would, under either language's type
// rules, with arguments of chosen types.
#ifndef XFA_SCRIPT_METHODS_TESTS_XFA_NATIVE_TEST_UTIL_H_
#define XFA_SCRIPT_METHODS_TESTS_XFA_NATIVE_TEST_UTIL_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/script/methods/cxfa_scriptarg.h"
#include "xfa/script/methods/cxfa_somobject.h"
#include "xfa/script/methods/tests/xfa_binding_test_util.h"
#include "xfa/script/methods/xfa_somnatives.h"
#include "xfa/script/methods/xfa_somruntime.h"
#include "xfa/script/tests/xfa_script_test_util.h"
#include "xfa/script/tests/xfa_standin_classes.h"

namespace xfa_native_test {

using xfa_script_test::Narrow;

inline std::string Utf8(const CKL_WideString& text) { return Narrow(text); }

// The application's host: each call a line in calls; the texts of the
// binding tests.
class RecordingAppHost : public xfa_binding_test::TextHost {
 public:
  void Beep(uint32_t type) override { calls.push_back("beep " + std::to_string(type)); }
  int32_t MessageBox(const CKL_WideString& message, const CKL_WideString& title, uint32_t icon,
                     uint32_t buttons) override {
    calls.push_back("messageBox " + Utf8(message) + "|" + Utf8(title) + "|" + std::to_string(icon) +
                    "|" + std::to_string(buttons));
    return answer;
  }
  void Response(CKL_WideString& out, const CKL_WideString& question, const CKL_WideString& title,
                const CKL_WideString& default_answer, int32_t password) override {
    calls.push_back("response " + Utf8(question) + "|" + Utf8(title) + "|" + Utf8(default_answer) +
                    "|" + std::to_string(password));
    if (confirm) out = CKL_WideString::FromUTF8(typed.c_str());
  }
  int32_t GetDocumentCountInBatch() override { return documents; }
  int32_t GetCurrentDocumentInBatch() override { return current; }

  std::vector<std::string> calls;
  int32_t answer = XFA_IDYes;
  bool confirm = false;
  std::string typed;
  int32_t documents = 3;
  int32_t current = 1;
};

// The form document's host: pages, focus and the data calls, each a line
// in calls; a call for another document is marked "(other)".
class RecordingFormDocHost : public xfa_formdoc_test::RecordingDocHost {
 public:
  int32_t CountPages(CXFA_FormDoc* doc) override { return Mine(doc) ? pages : 0; }
  int32_t GetCurrentPage(CXFA_FormDoc* doc) override { return Mine(doc) ? current : -1; }
  void SetCurrentPage(CXFA_FormDoc* doc, int32_t page) override {
    Record(doc, "setCurrentPage " + std::to_string(page));
  }
  void ExportData(CXFA_FormDoc* doc, const CKL_WideString& path, int32_t xdp) override {
    Record(doc, "exportData " + Utf8(path) + "|" + std::to_string(xdp));
  }
  void ImportData(CXFA_FormDoc* doc, const CKL_WideString& path) override {
    Record(doc, "importData " + Utf8(path));
  }
  void GotoURL(CXFA_FormDoc* doc, const CKL_WideString& url, int32_t append) override {
    Record(doc, "gotoURL " + Utf8(url) + "|" + std::to_string(append));
  }
  CXFA_Widget* GetFocusWidget(CXFA_FormDoc* doc) override { return Mine(doc) ? focus : nullptr; }
  void SetFocusWidget(CXFA_FormDoc* doc, CXFA_Widget* widget) override {
    Record(doc, "setFocus");
    focus = widget;
  }
  void Print(CXFA_FormDoc* doc, int32_t first, int32_t last, uint32_t options) override {
    Record(doc, "print " + std::to_string(first) + "|" + std::to_string(last) + "|" +
                    std::to_string(options));
  }

  CXFA_FormDoc* document = nullptr;
  std::vector<std::string> calls;
  int32_t pages = 3;
  int32_t current = 0;
  CXFA_Widget* focus = nullptr;

 private:
  bool Mine(CXFA_FormDoc* doc) const { return doc && doc == document; }
  void Record(CXFA_FormDoc* doc, const std::string& line) {
    calls.push_back(Mine(doc) ? line : line + " (other)");
  }
};

// One argument: a value of a type, or the object of a node.
struct Arg {
  int32_t type;
  std::u16string text;
  const char16_t* path = nullptr;  // for an object: the node's SOM expression
};
inline Arg S(const char16_t* text) { return {XFA_SCRIPTVALUE_String, text}; }
inline Arg N(int value) {
  const std::string digits = std::to_string(value);
  return {XFA_SCRIPTVALUE_Number, std::u16string(digits.begin(), digits.end())};
}
inline Arg B(bool value) { return {XFA_SCRIPTVALUE_Boolean, value ? u"1" : u"0"}; }
inline Arg Null() { return {XFA_SCRIPTVALUE_Null, u""}; }
inline Arg Obj(const char16_t* path) { return {XFA_SCRIPTVALUE_EngineObject, u"", path}; }

// What a call gave: its answer, the error text and the result value
// (type XFA_SCRIPTVALUE_Undefined when the method left it unset).
struct Outcome {
  bool ok = false;
  std::string error;
  int32_t type = XFA_SCRIPTVALUE_Undefined;
  std::string text;
  double number = 0;
  // The node of an object result; empty otherwise.
  CXFA_ScriptNodeRef node;
};

inline constexpr const char16_t* kForm1 = u"xfa[0].form[0].form1[0]";
inline constexpr const char* kMismatch = "Argument mismatch in property or function argument";
inline std::string CountText(const char* method) {
  return std::string("Incorrect number of parameters calling method '") + method + "'";
}

class NativeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    XFA_FillScriptServices(services_);
    XFA_SetScriptServices(&services_);
    xfa_standin::Install();
    form_ = std::make_unique<xfa_script_test::OpenedForm>(&app_host_, &doc_host_);
    ASSERT_TRUE(form_->Open(xfa_script_test::Fixture(FixtureName())));
    doc_host_.document = form_->form();
  }
  void TearDown() override {
    form_.reset();
    xfa_standin::Uninstall();
    XFA_SetScriptServices(nullptr);
  }
  virtual const char* FixtureName() const { return "natives.xdp"; }

  CXFA_ScriptNodeRef Node(const char16_t* path) {
    std::unique_ptr<CXFA_ScriptContext, void (*)(CXFA_ScriptContext*)> context(
        new CXFA_DocScriptContext(), [](CXFA_ScriptContext* c) { c->Release(); });
    context->SetModelProvider(form_->provider());
    CXFA_ScriptNodeRef node;
    context->ResolveSingle({}, path, node, 0x0F);
    return node;
  }
  // A node below form1 ("row", "a.b", "_row" ...).
  CXFA_ScriptNodeRef Form(const char16_t* path) {
    return Node((std::u16string(kForm1) + u"." + path).c_str());
  }
  CXFA_WidgetData* Data(const char16_t* path) {
    return XFA_GetViewWidgetDataOfNode(form_->view(), Form(path));
  }
  std::string Value(const char16_t* path) { return xfa_script_test::ValueOf(Form(path)); }

  xfa_binding_test::FakeRuntime& Runtime(int32_t language) {
    return language == XFA_SCRIPTLANG_JavaScript ? javascript_ : formcalc_;
  }

  // Calls the native member of the class on the node's object (an empty
  // handle for the pseudo models), from a run whose this node is form1.
  Outcome Call(int32_t language, const char16_t* class_name, const char16_t* member,
               const CXFA_ScriptNodeRef& self, const std::vector<Arg>& args) {
    Outcome out;
    const XFA_SOMNativeMember* row = nullptr;
    for (const XFA_SOMNativeMember& candidate : kXFA_SOMNativeMembers) {
      if (std::u16string_view(candidate.className) == class_name &&
          std::u16string_view(candidate.memberName) == member)
        row = &candidate;
    }
    EXPECT_NE(row, nullptr) << Utf8(CKL_WideString(member));
    if (!row || !row->method) return out;
    xfa_binding_test::FakeRuntime& runtime = Runtime(language);
    xfa_binding_test::RunnerPtr runner(runtime.NewScriptRunner());
    CXFA_ScriptContext* context = runner->GetContext();
    if (with_provider_) context->SetModelProvider(form_->provider());
    context->SetThisNode(nullptr, Node(kForm1));
    context->SetScriptObjectCache(form_->form()->GetScriptObjectCache());
    context->SetEventInfo(event_);
    CXFA_ScriptArgList list;
    std::vector<std::unique_ptr<xfa_binding_test::FakeValue>> values;
    for (const Arg& arg : args) {
      auto value = std::make_unique<xfa_binding_test::FakeValue>();
      value->type = arg.type;
      value->text = arg.text;
      if (arg.path) {
        CXFA_ScriptEngineObject* object = XFA_NewScriptObject(runner.get(), Node(arg.path));
        EXPECT_NE(object, nullptr) << Utf8(CKL_WideString(arg.path));
        if (object) {
          value->SetObject(object);
          object->Release();
        }
      }
      list.Add(CXFA_ScriptArg(&runtime, value.get()));
      values.push_back(std::move(value));
    }
    CXFA_SOMObjectHolder holder(0);
    auto* native = new CXFA_SOMObject(&holder);
    holder.SetObject(native);
    native->SetNode(self);
    xfa_binding_test::FakeValue result;
    CXFA_ScriptArg slot(&runtime, &result);
    CKL_WideString error;
    out.ok = row->method(*native, runner.get(), list, slot, error);
    out.error = Utf8(error);
    out.type = result.type;
    out.text = std::string(result.text.begin(), result.text.end());
    out.number = result.type == XFA_SCRIPTVALUE_Number ? result.ToNumber() : 0;
    if (result.type == XFA_SCRIPTVALUE_EngineObject && result.object) {
      auto* bound = static_cast<CXFA_SOMObjectHolder*>(result.object->priv);
      if (bound && bound->GetObject()) bound->GetObject()->GetNode(out.node);
    }
    return out;
  }

  RecordingAppHost app_host_;
  RecordingFormDocHost doc_host_;
  XFA_ScriptServices services_{};
  std::unique_ptr<xfa_script_test::OpenedForm> form_;
  xfa_binding_test::FakeRuntime formcalc_{XFA_SCRIPTLANG_FormCalc,
                                          xfa_binding_test::BindingClasses()};
  xfa_binding_test::FakeRuntime javascript_{XFA_SCRIPTLANG_JavaScript,
                                            xfa_binding_test::BindingClasses()};
  // The run's event record; null for none.
  CXFA_EventParam* event_ = nullptr;
  // False: the run's context has no model provider, so no application,
  // view or host.
  bool with_provider_ = true;
};

}  // namespace xfa_native_test

#endif  // XFA_SCRIPT_METHODS_TESTS_XFA_NATIVE_TEST_UTIL_H_
