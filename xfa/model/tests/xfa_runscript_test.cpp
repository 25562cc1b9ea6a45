// Events and scripts of widget data through a test script runtime whose
// scripts are lines of a tiny command language:
//   return TEXT | null | undefined   the run's value
//   fail                             the run fails
//   touch NAME                       the run reads the named node
//   log                              the run records its event type
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "xfa/formcalc/picture/cxfa_localevalue.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/dom/ixfa_documentparser.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/model/tests/xfa_formdoc_test_util.h"
#include "xfa/model/widgetdata/cxfa_eventdata.h"

namespace xfa_runscript_test {

std::string Utf8(const CKL_WideString& text) {
  std::string out;
  for (int i = 0; i < text.GetLength(); ++i) out.push_back(static_cast<char>(text[i]));
  return out;
}
CKL_WideString Wide(const std::string& text) {
  std::u16string wide(text.begin(), text.end());
  return CKL_WideString(wide.c_str(), static_cast<int>(wide.size()));
}

class TestScriptNode final : public CXFA_ScriptNode {
 public:
  explicit TestScriptNode(CXFA_Node* node, int32_t kind = 1) : node_(node), kind_(kind) {}
  int32_t GetKind() override { return kind_; }
  CXFA_Node* GetXFANode() override { return node_; }
  void GetString(CKL_WideString&) override {}
  void* GetUserData(uint32_t) override { return nullptr; }

 private:
  CXFA_Node* node_;
  int32_t kind_;
};

class TestValue final : public CXFA_ScriptValue {
 public:
  int32_t GetType() override { return type; }
  void ToString(CKL_WideString& out) override { out = Wide(text); }
  void Release() override { delete this; }
  int32_t type = 8;
  std::string text;
};

struct TestRuntimeState {
  std::map<std::string, CXFA_Node*> nodes;
  std::vector<std::string> log;
  int runs = 0;
};

class TestContext final : public CXFA_ScriptContext {
 public:
  void SetModelProvider(CXFA_ScriptModelProvider*) override {}
  void Init(CXFA_ScriptRuntime*, const CXFA_ScriptNodeRef&) override {}
  void SetLocale(IXFA_Locale*) override {}
  void SetEventParam(CXFA_EventParam* param) override { event = param; }
  void SetScriptNode(const CXFA_ScriptNodeRef&) override {}
  void SetNodeObjectCache(CXFA_ScriptObjectCache*) override {}
  void CollectTouchedNodes(std::vector<CXFA_ScriptNodeRef>* list) override { touched = list; }
  void AddDefaultStartNode(std::vector<CXFA_ScriptNodeRef>&) override {}
  int32_t ResolveObjects(const std::vector<CXFA_ScriptNodeRef>&, const CKL_WideString&, uint32_t,
                         std::vector<CXFA_ScriptNodeRef>&) override {
    return 0;
  }
  CXFA_EventParam* event = nullptr;
  std::vector<CXFA_ScriptNodeRef>* touched = nullptr;
};

class TestRunner final : public CXFA_ScriptRunner {
 public:
  explicit TestRunner(TestRuntimeState* state) : state_(state) {}
  CXFA_ScriptContext* CreateContext() override { return &context_; }
  void SetEventParam(CXFA_EventParam*) override {}
  bool Run(const CKL_WideString& script, CKL_WideString&, CXFA_ScriptValue* result,
           void*) override {
    ++state_->runs;
    auto* value = static_cast<TestValue*>(result);
    std::istringstream lines(Utf8(script));
    std::string line;
    while (std::getline(lines, line)) {
      if (line == "fail") return false;
      if (line == "log") {
        state_->log.push_back(std::to_string(context_.event ? context_.event->type : -1));
      } else if (line.rfind("touch ", 0) == 0) {
        auto found = state_->nodes.find(line.substr(6));
        if (found != state_->nodes.end() && context_.touched)
          context_.touched->push_back(CXFA_ScriptNodeRef::CreateForNode(found->second));
      } else if (line == "return null") {
        value->type = 7;
      } else if (line == "return undefined") {
        value->type = 8;
      } else if (line.rfind("return ", 0) == 0) {
        value->type = 1;
        value->text = line.substr(7);
      }
    }
    return true;
  }
  void Release() override { delete this; }

 private:
  TestRuntimeState* state_;
  TestContext context_;
};

class TestRuntime final : public CXFA_FormCalcRuntime {
 public:
  int32_t GetLanguage() override { return XFA_SCRIPTLANG_FormCalc; }
  void SetOwner(CXFA_ScriptProvider*) override {}
  CXFA_ScriptContext* CreateContext() override { return &context_; }
  void DestroyContext() override {}
  void* FindClass(const char*) override { return nullptr; }
  void SetGlobalClass(void*) override {}
  CXFA_ScriptRunner* NewScriptRunner() override { return new TestRunner(&state); }
  CXFA_ScriptValue* NewValue() override { return new TestValue(); }
  void* NewObjectInRunner(CXFA_ScriptRunner*, void*) override { return nullptr; }
  void ReleaseObject(void*) override {}
  TestRuntimeState state;

 private:
  TestContext context_;
};

TestRuntime* g_runtime = nullptr;

const XFA_ScriptServices kTestServices = {
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    []() -> CXFA_FormCalcRuntime* { return g_runtime; },
    [](CXFA_FormCalcRuntime*) {},
    [](IXFA_LocaleProvider*) {},
    nullptr,
    [](CXFA_Node* node) -> CXFA_ScriptNode* { return new TestScriptNode(node); },
    nullptr,
    nullptr,
    nullptr,
};

class ScriptView final : public CXFA_DocView {
 public:
  int32_t CountPages() override { return 0; }
  CXFA_FormDocument* GetDocument() override { return &form; }
  CXFA_FormDocument form;
};

class ScriptParser final : public IXFA_DocumentParser {
 public:
  void Release() override {}
  KL_INT32 StartParse(CKL_Stream*, CKL_WideStringView) override { return -1; }
  KL_INT32 DoParse(IKL_PauseCheck*) override { return -1; }
  CXFA_Node* ParseXMLData(CKL_WideStringView, KL_UINT32, bool) override { return nullptr; }
  bool LoadChildren(CXFA_Node*, KL_INT32) override { return false; }
  bool SaveNodeSource(CXFA_Node*, CKL_Stream*) override { return false; }
  bool GetNodeSourceContent(CXFA_Node*, CKL_WideString&, bool) override { return false; }
  CKL_Stream* OpenNodeSourceContent(CXFA_Node*, bool) override { return nullptr; }
  CXFA_Document* GetDocument() override { return nullptr; }
  CXFA_NodeFactory* GetFactory() override { return &factory; }
  IXFA_FormDocNotify* GetNotify() override { return nullptr; }
  void CloseParser() override {}
  CXFA_NodeFactory factory;
};

class RunScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_runtime = &runtime;
    XFA_SetScriptServices(&kTestServices);
  }
  void TearDown() override {
    XFA_SetScriptServices(nullptr);
    g_runtime = nullptr;
  }
  CXFA_Node* Add(CXFA_Node* parent, const char16_t* element) {
    auto* node = new CXFA_Node(&doc, XFA_PACKET_Template, XFA_GetElementByName(element)->element);
    parent->InsertChild(-1, node);
    return node;
  }
  CXFA_Node* Script(CXFA_Node* parent, const std::string& text, const char16_t* type = nullptr) {
    CXFA_Node* script = Add(parent, u"script");
    if (type) script->SetAttribute(u"contentType", type, false);
    script->SetContent(Wide(text), false);
    return script;
  }
  CXFA_Node* Event(CXFA_Node* container, const char16_t* activity, const std::string& text) {
    CXFA_Node* event = Add(container, u"event");
    event->SetAttribute(u"activity", activity, false);
    Script(event, text);
    return event;
  }
  CXFA_WidgetData* Widget(CXFA_Node* node) {
    auto* data = new CXFA_WidgetData(&view, node);
    data->Attach();
    return data;
  }
  KL_UINT32 Activity(const char16_t* name) { return XFA_GetEnumByName(name)->value; }

  TestRuntime runtime;
  ScriptView view;
  ScriptParser parser;
  CXFA_Document doc{&parser};
  CXFA_Node* holder = doc.GetOrCreatePacket(u"template");
};

TEST_F(RunScriptTest, EventResultsCombine) {
  const struct {
    std::vector<std::string> scripts;
    int32_t result;
  } cases[] = {
      {{"fail", "return 1"}, 1}, {{"return 1", "fail"}, 1}, {{"fail"}, 0}, {{}, -1},
      {{"fail", "fail"}, 0},
  };
  for (const auto& c : cases) {
    CXFA_Node* field = Add(holder, u"field");
    for (const std::string& script : c.scripts) Event(field, u"click", script);
    Event(field, u"enter", "return 1");
    CXFA_WidgetData data(&view, field);
    CXFA_EventParam param;
    EXPECT_EQ(data.ProcessEvent(Activity(u"click"), &param), c.result) << c.scripts.size();
  }
  CXFA_Node* draw = Add(holder, u"draw");
  Event(draw, u"click", "log");
  CXFA_WidgetData draw_data(&view, draw);
  CXFA_EventParam param;
  EXPECT_EQ(draw_data.ProcessEvent(Activity(u"click"), &param), -1);
  EXPECT_TRUE(runtime.state.log.empty());
}

TEST_F(RunScriptTest, ContentTypesChooseTheRuntime) {
  CXFA_Node* field = Add(holder, u"field");
  CXFA_WidgetData data(&view, field);
  CXFA_EventParam param;
  const struct {
    const char16_t* type;
    const char* text;
    KL_INT32 result;
  } cases[] = {
      {nullptr, "log", 1},
      {u"application/x-formcalc", "log", 1},
      // No JavaScript runtime was handed over: nothing runs.
      {u"application/x-javascript", "log", 0},
      // A charset parameter makes another type, skipped as success.
      {u"application/x-javascript;charset=utf-8", "fail", 1},
      {nullptr, "fail", 0},
      {nullptr, "", -1},
  };
  for (const auto& c : cases) {
    CXFA_Node* script = Script(field, c.text, c.type);
    EXPECT_EQ(XFA_RunScript(&data, CXFA_ScriptData(script), &param), c.result) << c.text;
  }
  EXPECT_EQ(XFA_RunScript(&data, CXFA_ScriptData(nullptr), &param), -1);
  EXPECT_EQ(runtime.state.log.size(), 2u);
}

TEST_F(RunScriptTest, WithoutScriptServicesNothingRuns) {
  XFA_SetScriptServices(nullptr);
  CXFA_Node* field = Add(holder, u"field");
  CXFA_WidgetData data(&view, field);
  CXFA_EventParam param;
  EXPECT_EQ(XFA_RunScript(&data, CXFA_ScriptData(Script(field, "log")), &param), 0);
  EXPECT_EQ(runtime.state.runs, 0);
}

TEST_F(RunScriptTest, CalculateReplacesOnlyADifferentValue) {
  const struct {
    const char* value;
    const char* script;
    int32_t result;
    const char* after;
  } cases[] = {
      {"5", "return 5", -1, "5"},  {"5", "return 7", 1, "7"},          {"5", "return null", 1, ""},
      {"", "return null", -1, ""}, {"5", "return undefined", -1, "5"}, {"5", "fail", -1, "5"},
  };
  for (const auto& c : cases) {
    CXFA_Node* field = Add(holder, u"field");
    Add(Add(field, u"value"), u"text")->SetContent(Wide(c.value), false);
    Script(Add(field, u"calculate"), c.script);
    CXFA_WidgetData data(&view, field);
    EXPECT_EQ(data.ProcessCalculate(), c.result) << c.script;
    CKL_WideString raw;
    data.GetFormattedValue(raw, kXFAValueRaw);
    EXPECT_EQ(Utf8(raw), c.after) << c.script;
  }
  CXFA_WidgetData no_calculate(&view, Add(holder, u"field"));
  EXPECT_EQ(no_calculate.ProcessCalculate(), -1);
}

TEST_F(RunScriptTest, InitialCalculationsRecordWhatTheyRead) {
  CXFA_Node* a = Add(holder, u"field");
  CXFA_Node* b = Add(holder, u"field");
  CXFA_Node* plain = Add(holder, u"subform");
  Widget(a);
  CXFA_WidgetData* sum = Widget(b);
  runtime.state.nodes = {{"a", a}, {"plain", plain}};
  CXFA_Node* script = Script(Add(b, u"calculate"), "touch a\ntouch plain\nreturn 3");
  CXFA_EventParam param;
  param.type = XFA_EVENT_InitialCalculate;
  EXPECT_EQ(XFA_RunScript(sum, CXFA_ScriptData(script), &param), 1);
  EXPECT_EQ(Utf8(param.result), "3");
  EXPECT_EQ(sum->GetValueCache().GetText(), u"3");
  // The same run twice lists the widget twice; nodes without widget data
  // keep no list.
  EXPECT_EQ(XFA_RunScript(sum, CXFA_ScriptData(script), &param), 1);
  XFA_CalcDependents* dependents = XFA_GetCalcDependents(a, false);
  ASSERT_TRUE(dependents);
  EXPECT_EQ(dependents->widgets, (std::vector<CXFA_WidgetData*>{sum, sum}));
  EXPECT_EQ(XFA_GetCalcDependents(plain, false), nullptr);
}

// Forms of n calculated fields under a root subform, their dependents
// lists set as the initial calculations would have recorded them.
class DependentCalculationsTest : public RunScriptTest {
 protected:
  std::vector<CXFA_WidgetData*> Form(int n) {
    CXFA_Node* root = Add(holder, u"subform");
    Widget(root);
    std::vector<CXFA_WidgetData*> fields;
    for (int i = 0; i < n; ++i) {
      CXFA_Node* field = Add(root, u"field");
      Script(Add(field, u"calculate"), "return 1");
      fields.push_back(Widget(field));
    }
    return fields;
  }
  void Depends(CXFA_WidgetData* from, CXFA_WidgetData* to) {
    XFA_GetCalcDependents(from->GetNode(), true)->widgets.push_back(to);
  }
};

TEST_F(DependentCalculationsTest, TwoFieldCycleEndsAtTheEleventhEntry) {
  std::vector<CXFA_WidgetData*> f = Form(2);
  Depends(f[0], f[1]);
  Depends(f[1], f[0]);
  EXPECT_EQ(XFA_RunDependentCalculations(f[0], true), 1);
  // The top-level run, then B entered 11 times and A 10 times below it.
  EXPECT_EQ(runtime.state.runs, 22);
  EXPECT_EQ(XFA_GetCalcDependents(f[1]->GetNode(), false)->counter, 0);
  EXPECT_EQ(XFA_GetCalcDependents(f[0]->GetNode(), false)->counter, 10);
  runtime.state.runs = 0;
  EXPECT_EQ(XFA_RunDependentCalculations(f[0], true), 1);
  EXPECT_EQ(runtime.state.runs, 22);
}

TEST_F(DependentCalculationsTest, EveryGraphFinishesWithinTheBound) {
  enum Shape { kChain, kBranchingCycle, kComplete, kDuplicated };
  for (Shape shape : {kChain, kBranchingCycle, kComplete, kDuplicated}) {
    for (int n = 2; n <= 20; ++n) {
      std::vector<CXFA_WidgetData*> f = Form(n);
      for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
          if (i == j) continue;
          const bool edge = shape == kChain            ? j == i + 1
                            : shape == kBranchingCycle ? (i == 0 || j == 0)
                                                       : true;
          if (!edge) continue;
          Depends(f[i], f[j]);
          if (shape == kDuplicated) Depends(f[i], f[j]);
        }
      }
      runtime.state.runs = 0;
      EXPECT_EQ(XFA_RunDependentCalculations(f[0], true), 1);
      // n fields and the root subform.
      EXPECT_LE(runtime.state.runs, 10 * (n + 1)) << shape << " " << n;
      if (shape == kChain) {
        EXPECT_EQ(runtime.state.runs, n) << n;
      }
      // Off the form: the next form counts only its own widget data.
      holder->RemoveChild(f[0]->GetNode()->GetParent(), true);
    }
  }
}

TEST_F(DependentCalculationsTest, WithoutDependentsOnlyTheOwnCalculationRuns) {
  std::vector<CXFA_WidgetData*> f = Form(1);
  EXPECT_EQ(XFA_RunDependentCalculations(f[0], true), -1);
  EXPECT_EQ(runtime.state.runs, 1);
}

// A host that records its message boxes; its texts are "text<id>".
class MessageHost final : public xfa_formdoc_test::ConsoleAppHost {
 public:
  int32_t MessageBox(const CKL_WideString& message, const CKL_WideString& title, uint32_t icon,
                     uint32_t buttons) override {
    boxes.push_back(Utf8(message) + "|" + Utf8(title) + "|" + std::to_string(icon) + "|" +
                    std::to_string(buttons));
    return XFA_IDOK;
  }
  void LoadString(int32_t id, CKL_WideString& text) override {
    text = Wide("text" + std::to_string(id));
  }
  std::vector<std::string> boxes;
};

class HostedView final : public CXFA_DocView {
 public:
  explicit HostedView(CXFA_App* app) : form(app, &doc_host, nullptr, nullptr) {}
  int32_t CountPages() override { return 0; }
  CXFA_FormDocument* GetDocument() override { return &form; }
  xfa_formdoc_test::RecordingDocHost doc_host;
  CXFA_FormDocument form;
};

class ValidateTest : public RunScriptTest {
 protected:
  CXFA_Node* Validated(const char16_t* picture, const char16_t* format_test, const char* message) {
    CXFA_Node* field = Add(holder, u"field");
    field->SetAttribute(u"name", u"amount", false);
    Add(Add(field, u"value"), u"text");
    CXFA_Node* validate = Add(field, u"validate");
    if (format_test) validate->SetAttribute(u"formatTest", format_test, false);
    Add(validate, u"picture")->SetContent(picture, false);
    Script(validate, "log");
    if (message) {
      CXFA_Node* text = Add(Add(validate, u"message"), u"text");
      text->SetAttribute(u"name", u"formatTest", false);
      text->SetContent(Wide(message), false);
    }
    return field;
  }
  MessageHost host;
  std::unique_ptr<CXFA_App> app{XFA_CreateApp(&host)};
  HostedView hosted{app.get()};
};

TEST_F(ValidateTest, FormatFailuresOnlyShowAMessage) {
  const struct {
    const char* value;
    const char16_t* format_test;
    const char* message;
    const char* box;  // empty: no box
  } cases[] = {
      {"abc", nullptr, nullptr, "amount text1|text5|1|0"},
      {"abc", u"error", "Digits only", "Digits only|text5|0|0"},
      {"123", nullptr, nullptr, ""},
      {"abc", u"disabled", nullptr, ""},
      {"", nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    host.boxes.clear();
    runtime.state.log.clear();
    CXFA_Node* field = Validated(u"text{999}", c.format_test, c.message);
    CXFA_WidgetData data(&hosted, field);
    data.SetValueText(Wide(c.value), kXFAValueRaw, -1);
    EXPECT_EQ(data.ProcessValidate(), 1) << c.value;
    EXPECT_EQ(host.boxes.empty() ? std::string() : host.boxes.front(), c.box) << c.value;
    // The script test ran with the validate event; the value stays.
    EXPECT_EQ(runtime.state.log, (std::vector<std::string>{"29"})) << c.value;
    CKL_WideString raw;
    data.GetFormattedValue(raw, kXFAValueRaw);
    EXPECT_EQ(Utf8(raw), c.value);
  }
  CXFA_WidgetData plain(&hosted, Add(holder, u"field"));
  EXPECT_EQ(plain.ProcessValidate(), -1);
  CXFA_WidgetData hostless(&view, Add(holder, u"field"));
  EXPECT_FALSE(hostless.ShowValidationMessage(0, CKL_WideString(u"x")));
}

TEST_F(RunScriptTest, ScriptNodesOfElementsAndRecordsHaveXFANodes) {
  CXFA_Node* field = Add(holder, u"field");
  const struct {
    int32_t kind;
    bool has_node;
  } cases[] = {{1, true}, {11, true}, {0, false}, {3, false}, {12, false}};
  for (const auto& c : cases) {
    CXFA_ScriptNodeRef handle(new TestScriptNode(field, c.kind));
    EXPECT_EQ(XFA_GetScriptNodeXFANode(handle.Get()) == field, c.has_node) << c.kind;
  }
  EXPECT_EQ(XFA_GetScriptNodeXFANode(nullptr), nullptr);
}

TEST(EventTypeTableTest, ActivitiesOfTheTypes) {
  EXPECT_EQ(XFA_GetEventActivity(XFA_EVENT_Click), XFA_GetEnumByName(u"click")->value);
  EXPECT_EQ(XFA_GetEventActivity(XFA_EVENT_Initialize), XFA_GetEnumByName(u"initialize")->value);
  EXPECT_EQ(XFA_GetEventActivity(XFA_EVENT_Ready), XFA_GetEnumByName(u"ready")->value);
  EXPECT_EQ(XFA_GetEventActivity(22), XFA_GetEnumByName(u"preSave")->value);
  EXPECT_EQ(XFA_GetEventActivity(XFA_EVENT_InitialCalculate), 148u);
  EXPECT_EQ(XFA_GetEventActivity(XFA_EVENT_ScriptObject), 0u);
  EXPECT_EQ(XFA_GetEventActivity(XFA_EVENT_TypeCount), 0u);
  EXPECT_EQ(XFA_GetEventActivity(-1), 0u);
  for (KL_INT32 type = 0; type < 26; ++type) EXPECT_NE(XFA_GetEventActivity(type), 0u) << type;
}

}  // namespace xfa_runscript_test
