// The scripting glue: the engine's texts from the host, the installed
// script services, the object cache with its liveness check, and scripts
// run by the document's own FormCalc runtime through the services with the
// stand-in classes: events run from scripts, the nesting bound, and many
// objects made and released.
#include "xfa/script/xfa_scriptglue.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "xfa/formcalc/fm_engine.h"
#include "xfa/formcalc/picture/cxfa_localevalue.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/script/cxfa_docscriptcontext.h"
#include "xfa/script/cxfa_formcalcruntimeimp.h"
#include "xfa/script/methods/tests/xfa_binding_test_util.h"
#include "xfa/script/tests/xfa_script_test_util.h"
#include "xfa/script/tests/xfa_standin_classes.h"

namespace xfa_scriptglue_test {

using xfa_script_test::Narrow;
using xfa_script_test::ValueOf;

// Texts 25-63 numbered, with a language pack's replacement and an empty
// text.
class EngineTextHost : public xfa_formdoc_test::ConsoleAppHost {
 public:
  void LoadString(int32_t id, CKL_WideString& text) override {
    if (id == 29) {
      text = CKL_WideString(u"ungueltiges Zeichen '%c'");
    } else if (id == 30) {
      text.Empty();
    } else {
      const std::string narrow = "text " + std::to_string(id);
      text = CKL_WideString::FromUTF8(narrow.c_str());
    }
    asked.push_back(id);
  }
  std::vector<int32_t> asked;
};

TEST(ScriptGlueTest, EngineTextsComeFromTheHostInOrder) {
  EngineTextHost host;
  XFA_InitFormCalcEngineGlue(&host, 0);
  ASSERT_EQ(host.asked.size(), 39u);
  EXPECT_EQ(host.asked.front(), 25);
  EXPECT_EQ(host.asked.back(), 63);
  const char16_t** table = FM_GetMessageTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(std::u16string(table[4]), u"ungueltiges Zeichen '%c'");
  // An empty text leaves the engine's own.
  EXPECT_EQ(table[5], nullptr);
  EXPECT_EQ(std::u16string(table[38]), u"text 63");
  // Starting again (a second application) replaces the copies.
  XFA_InitFormCalcEngineGlue(&host, 0);
  EXPECT_EQ(std::u16string(table[0]), u"text 25");
  XFA_TerminateFormCalcEngineGlue();
  for (int i = 0; i < FM_MESSAGE_COUNT; ++i) EXPECT_EQ(table[i], nullptr) << i;
}

TEST(ScriptGlueTest, InstalledServicesMakeTheProviderAndTheRuntime) {
  XFA_InstallScriptServices();
  const XFA_ScriptServices* services = XFA_GetScriptServices();
  ASSERT_NE(services, nullptr);
  for (const void* entry : {reinterpret_cast<const void*>(services->create_script_provider),
                            reinterpret_cast<const void*>(services->destroy_script_provider),
                            reinterpret_cast<const void*>(services->init_formcalc_engine),
                            reinterpret_cast<const void*>(services->terminate_formcalc_engine),
                            reinterpret_cast<const void*>(services->create_formcalc_runtime),
                            reinterpret_cast<const void*>(services->destroy_formcalc_runtime),
                            reinterpret_cast<const void*>(services->set_formcalc_locale_provider),
                            reinterpret_cast<const void*>(services->create_model_provider),
                            reinterpret_cast<const void*>(services->create_script_node),
                            reinterpret_cast<const void*>(services->get_som_expression),
                            reinterpret_cast<const void*>(services->resolve_som),
                            reinterpret_cast<const void*>(services->resolve_som_in_document)})
    EXPECT_NE(entry, nullptr);
  CXFA_ScriptProvider* provider = XFA_CreateScriptProvider();
  ASSERT_NE(provider, nullptr);
  CXFA_FormCalcRuntime* runtime = XFA_CreateFormCalcRuntime();
  ASSERT_NE(runtime, nullptr);
  EXPECT_EQ(runtime->GetLanguage(), XFA_SCRIPTLANG_FormCalc);
  FM_InitEngine(nullptr);
  runtime->SetOwner(provider);
  runtime->CreateContext();
  XFA_DestroyFormCalcRuntime(runtime);
  XFA_DestroyFormCalcRuntime(nullptr);
  XFA_DestroyScriptProvider(provider);
  XFA_DestroyScriptProvider(nullptr);
  FM_TerminateEngine();
  XFA_SetScriptServices(nullptr);
}

class ScriptCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    XFA_FillScriptServices(services_);
    XFA_SetScriptServices(&services_);
    form_ = std::make_unique<xfa_script_test::OpenedForm>();
    ASSERT_TRUE(form_->Open(xfa_script_test::Fixture("bindings.xdp")));
  }
  // The application goes while the services that made its provider are
  // still installed.
  void TearDown() override {
    form_.reset();
    XFA_SetScriptServices(nullptr);
  }
  CXFA_Node* NewField() {
    CXFA_Node* form = form_->Packet(u"form");
    return new CXFA_Node(form->GetDocument(), XFA_PACKET_Form,
                         XFA_GetElementByName(u"field")->element);
  }

  XFA_ScriptServices services_{};
  std::unique_ptr<xfa_script_test::OpenedForm> form_;
  CXFA_ScriptObjectCache cache_;
  int first_ = 1;
  int second_ = 2;
};

TEST_F(ScriptCacheTest, AddLookupAndReplace) {
  CXFA_Node* node = NewField();
  const CXFA_ScriptNodeRef element = CXFA_ScriptNodeRef::CreateForNode(node);
  void* object = &first_;
  bool java_script = true;
  EXPECT_FALSE(cache_.Lookup(element, object, java_script));
  EXPECT_EQ(object, &first_);
  EXPECT_TRUE(java_script);
  EXPECT_FALSE(cache_.Lookup(CXFA_ScriptNodeRef(), object, java_script));
  cache_.Add(element, &first_, true);
  cache_.Add(element, &second_, false);
  ASSERT_TRUE(cache_.Lookup(element, object, java_script));
  EXPECT_EQ(object, &second_);
  EXPECT_FALSE(java_script);
  EXPECT_EQ(cache_.AllEntries().size(), 1u);
  cache_.RemoveAll();
  EXPECT_TRUE(cache_.IsEmpty());
  delete node;
}

TEST_F(ScriptCacheTest, EntryOfADeletedNodeIsNotAnsweredButKeptForItsRelease) {
  CXFA_Node* node = NewField();
  const CXFA_ScriptNodeRef element = CXFA_ScriptNodeRef::CreateForNode(node);
  cache_.Add(element, &first_, false);
  CXFA_Node* const address = node;
  delete node;
  EXPECT_EQ(cache_.Lookup(address), nullptr);
  void* object = nullptr;
  bool java_script = false;
  EXPECT_FALSE(cache_.Lookup(element, object, java_script));
  EXPECT_EQ(cache_.AllEntries().size(), 1u);
  // A new node at the old address meets no stale object, and its own
  // entry does not lose the old one.
  std::vector<CXFA_Node*> made;
  CXFA_Node* reused = nullptr;
  for (int i = 0; i < 64 && !reused; ++i) {
    made.push_back(NewField());
    if (made.back() == address) reused = made.back();
  }
  if (reused) {
    const CXFA_ScriptNodeRef fresh = CXFA_ScriptNodeRef::CreateForNode(reused);
    EXPECT_FALSE(cache_.Lookup(fresh, object, java_script));
    EXPECT_EQ(cache_.Lookup(reused), nullptr);
    cache_.Add(fresh, &second_, false);
    ASSERT_TRUE(cache_.Lookup(fresh, object, java_script));
    EXPECT_EQ(object, &second_);
    EXPECT_EQ(cache_.AllEntries().size(), 2u);
  }
  cache_.RemoveAll();
  for (CXFA_Node* field : made) delete field;
}

TEST_F(ScriptCacheTest, ModelLookupsResolveFromTheirStartNode) {
  CXFA_Node* form1 = form_->Packet(u"form")->GetFirstChild();
  ASSERT_NE(form1, nullptr);
  std::vector<CXFA_Node*> found;
  // Data binding keeps every namesake: the merge made a data node for the
  // second field "f" too.
  EXPECT_EQ(XFA_ResolveSOM(form1, CKL_WideString(u"$data.form1.f"), XFA_RESOLVE_DataBinding, found),
            2);
  ASSERT_EQ(found.size(), 2u);
  for (CXFA_Node* node : found) EXPECT_EQ(node->GetClassNameString(), CKL_WideStringView(u"f"));
  found.clear();
  EXPECT_EQ(XFA_ResolveSOM(form1, CKL_WideString(u"s1.two"), XFA_RESOLVE_FormLookup, found), 1);
  found.clear();
  EXPECT_EQ(XFA_ResolveSOM(form1, CKL_WideString(u"nothing"), XFA_RESOLVE_FormLookup, found), 0);
  EXPECT_EQ(
      XFA_ResolveSOM(nullptr, CKL_WideString(u"$data.form1.f"), XFA_RESOLVE_DataBinding, found), 0);
  EXPECT_TRUE(found.empty());
}

// The merge's lookups that have no node to start from (global binds,
// bindItems, dataRef refs, fields by name) resolve from the scripts'
// default start of the document.
class DefaultStartBindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    XFA_FillScriptServices(services_);
    XFA_SetScriptServices(&services_);
    form_ = std::make_unique<xfa_script_test::OpenedForm>();
  }
  void TearDown() override {
    form_.reset();
    XFA_SetScriptServices(nullptr);
  }
  bool Open(const std::string& fields, const std::string& data) {
    return form_->Open(
        "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template><subform name=\"form1\" "
        "layout=\"tb\"><pageSet><pageArea name=\"P\"><contentArea w=\"612pt\" h=\"792pt\"/>"
        "<medium stock=\"letter\"/></pageArea></pageSet>" +
        fields +
        "</subform></template><xfa:datasets "
        "xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data>" +
        data + "</xfa:data></xfa:datasets></xdp:xdp>");
  }
  std::vector<CXFA_Node*> Found(const char16_t* expression, uint32_t flags) {
    std::vector<CXFA_Node*> found;
    CXFA_Node* form1 = form_->Packet(u"form")->GetFirstChild();
    if (form1) XFA_ResolveSOM(form1, CKL_WideString(expression), flags, found);
    return found;
  }
  // The raw value of the field the expression finds in the form.
  std::string Value(const char16_t* expression) {
    const std::vector<CXFA_Node*> found = Found(expression, XFA_RESOLVE_FormLookup);
    CXFA_WidgetData* data = found.empty() ? nullptr : CXFA_WidgetData::FromNode(found.front());
    if (!data) return "<none>";
    const std::u16string& text = data->GetValueCache().GetText();
    return std::string(text.begin(), text.end());
  }
  // The contents of the data nodes the expression finds, each followed by
  // ";".
  std::string Data(const char16_t* expression) {
    std::string out;
    for (CXFA_Node* node : Found(expression, XFA_RESOLVE_DataBinding)) {
      CKL_WideString text;
      node->GetContent(text, false, false);
      out += xfa_script_test::Narrow(text) + ";";
    }
    return out;
  }

  XFA_ScriptServices services_{};
  std::unique_ptr<xfa_script_test::OpenedForm> form_;
};

TEST_F(DefaultStartBindingTest, GlobalFieldsTakeTheirDataAndAddNoNode) {
  const std::string global = "<ui><textEdit/></ui><bind match=\"global\"/>";
  ASSERT_TRUE(Open("<field name=\"g\">" + global +
                       "</field><subform name=\"s\"><field name=\"g\">" + global +
                       "</field></subform>",
                   "<form1><g>shared</g><s/></form1>"));
  EXPECT_EQ(Value(u"$form.form1.g"), "shared");
  EXPECT_EQ(Value(u"$form.form1.s.g"), "shared");
  // One data node, the file's: no empty namesake made beside it.
  EXPECT_EQ(Data(u"$data.form1.g[*]"), "shared;");
}

TEST_F(DefaultStartBindingTest, DataRefAndBindItemsFindTheirData) {
  ASSERT_TRUE(
      Open("<field name=\"dr\"><ui><textEdit/></ui><bind match=\"dataRef\" "
           "ref=\"$record.deep.inner.val\"/></field>"
           "<field name=\"made\"><ui><textEdit/></ui><bind match=\"dataRef\" "
           "ref=\"$record.new.place\"/></field>"
           "<field name=\"list\"><ui><choiceList/></ui><bindItems ref=\"$data.lists.c[*]\" "
           "labelRef=\"label\" valueRef=\"code\"/></field>",
           "<form1><deep><inner><val>found</val></inner></deep><list>b</list></form1>"
           "<lists><c><label>Red</label><code>r</code></c><c><label>Blue</label><code>b</code></c>"
           "</lists>"));
  EXPECT_EQ(Value(u"$form.form1.dr"), "found");
  // A missing path is made where the ref says.
  EXPECT_EQ(Data(u"$data.form1.new.place"), ";");
  const std::vector<CXFA_Node*> list = Found(u"$form.form1.list", XFA_RESOLVE_FormLookup);
  ASSERT_EQ(list.size(), 1u);
  CXFA_WidgetData* items = CXFA_WidgetData::FromNode(list.front());
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->CountChoiceListItems(), 2);
  // Fields by name from the view, as the host asks for them.
  EXPECT_NE(form_->view()->GetWidgetDataByName(CKL_WideString(u"form1.dr")), nullptr);
}

// Scripts run by the document's own FormCalc runtime with the stand-ins.
class DocumentRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    XFA_FillScriptServices(services_);
    XFA_SetScriptServices(&services_);
    xfa_standin::Install();
    form_ = std::make_unique<xfa_script_test::OpenedForm>(&host_);
    ASSERT_TRUE(form_->Open(xfa_script_test::Fixture("bindings.xdp")));
  }
  void TearDown() override {
    form_.reset();
    xfa_standin::Uninstall();
    XFA_SetScriptServices(nullptr);
  }
  CXFA_ScriptNodeRef Node(const char16_t* path) {
    std::unique_ptr<CXFA_ScriptContext, void (*)(CXFA_ScriptContext*)> context(
        new CXFA_DocScriptContext(), [](CXFA_ScriptContext* c) { c->Release(); });
    context->SetModelProvider(form_->provider());
    CXFA_ScriptNodeRef node;
    context->ResolveSingle({}, path, node, 0x0F);
    return node;
  }
  // One run on form1 as the document layer drives it.
  int32_t Run(const char16_t* script, std::string& error) {
    CXFA_ScriptRuntime* runtime = form_->form()->GetFormCalcRuntime();
    if (!runtime) return -1;
    xfa_binding_test::RunnerPtr runner(runtime->NewScriptRunner());
    CXFA_ScriptContext* context = runner->GetContext();
    if (!context) return -1;
    context->SetModelProvider(form_->provider());
    context->SetThisNode(runtime, Node(u"xfa[0].form[0].form1[0]"));
    runtime->SetGlobalClass(runtime->FindClass(u"XFA_SOMGlobal"));
    runner->SetEventInfo(&event_);
    context->SetEventInfo(&event_);
    context->SetScriptObjectCache(form_->form()->GetScriptObjectCache());
    xfa_binding_test::ValuePtr value(runtime->NewValue());
    CKL_WideString message;
    const int32_t answer = runner->RunScript(CKL_WideString(script), message, value.get(), nullptr);
    error = Narrow(message);
    return answer;
  }
  std::string Value(const char16_t* name) {
    return ValueOf(Node((std::u16string(u"xfa[0].form[0].form1[0].") + name).c_str()));
  }

  xfa_binding_test::TextHost host_;
  XFA_ScriptServices services_{};
  std::unique_ptr<xfa_script_test::OpenedForm> form_;
  CXFA_EventParam event_;
};

TEST_F(DocumentRunTest, ScriptsRunEventsByTheirExactActivity) {
  std::string error;
  EXPECT_EQ(Run(u"tap.execEvent(\"click\")", error), 1) << error;
  EXPECT_EQ(Value(u"taps[0]"), "1");
  EXPECT_EQ(Run(u"tap.execEvent(\"Click\")", error), 0);
  EXPECT_NE(error.find("Invalid enumerated value:Click"), std::string::npos) << error;
  EXPECT_EQ(Run(u"tap.execEvent(\"click\", 1)", error), 0);
  EXPECT_NE(error.find("Incorrect number of parameters calling method 'execEvent'"),
            std::string::npos)
      << error;
  // The calculation of another field reads the new value.
  EXPECT_EQ(Run(u"twice.execCalculate()", error), 1) << error;
  EXPECT_EQ(Value(u"twice[0]"), "2");
  // A dynamic member set by name.
  EXPECT_EQ(Run(u"d = \"set by name\"", error), 1) << error;
  EXPECT_EQ(Value(u"d[0]"), "set by name");
  EXPECT_EQ(Run(u"s1 = 1", error), 0);
  EXPECT_NE(error.find("Invalid property set operation;subformdoesn't have a default property"),
            std::string::npos)
      << error;
}

TEST_F(DocumentRunTest, ClickThatClicksItselfEndsAndTheFormStaysUsable) {
  std::string error;
  EXPECT_EQ(Run(u"loop.execEvent(\"click\")", error), 0);
  EXPECT_EQ(Value(u"counter[0]"), "16");
  EXPECT_EQ(Run(u"tap.execEvent(\"click\")", error), 1) << error;
  EXPECT_EQ(Value(u"taps[0]"), "1");
}

TEST_F(DocumentRunTest, TenThousandObjectsMadeInARunAreReleasedWithIt) {
  const int before = xfa_standin::LiveObjects();
  std::string error;
  ASSERT_EQ(
      Run(u"var n = 0\nvar i = 0\nfor i = 1 upto 5000 do n = n + s1.two.rawValue endfor\nn", error),
      1)
      << error;
  // The run's own this object is the one the engine keeps.
  EXPECT_LE(xfa_standin::LiveObjects(), before + 1);
}

}  // namespace xfa_scriptglue_test
