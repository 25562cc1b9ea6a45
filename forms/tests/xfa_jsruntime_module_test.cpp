// The forms module's JavaScript runtimes of XFA forms: made for an opened
// document with an XFA form document when the application has an XFA
// engine, handed over through the XFA document handler, emptied when the
// document closes and given back with the module.
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "forms/cxfa_jsruntime.h"
#include "forms/fuzz/xfajs_fake_side.h"
#include "forms/tests/form_module_fixture.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/engine/js_engine.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_dochandler.h"
#include "xfa/model/cxfa_formdocument.h"

namespace xfa_jsruntime_module_test {

using form_fixture::FormData;
using form_fixture::FormModuleFixture;

// Keeps what it was handed and, as the model's handler does, gives the
// runtime its owner and lets it make its engine runtime.
class RecordingDocHandler final : public CXFA_DocHandler {
 public:
  int32_t StartLoad(CXFA_FormDoc*) override { return 0; }
  int32_t DoLoad(CXFA_FormDoc*, IKL_PauseCheck*) override { return kLoaded; }
  void FinishLoad(CXFA_FormDoc*) override {}
  int32_t IsStaticForm(CXFA_FormDoc*) override { return 0; }
  CXFA_DocView* CreateDocView(CXFA_FormDoc*, uint32_t) override { return nullptr; }
  void CloseDoc(CXFA_FormDoc*) override {}
  void ReleaseDoc(CXFA_FormDoc*) override {}
  int32_t ExportPacket(CXFA_FormDoc*, const char*, IKL_FileWrite*, int32_t, int32_t,
                       int32_t) override {
    return 0;
  }
  CXFA_ScriptContext* SetJavaScriptRuntime(CXFA_FormDoc* doc,
                                           CXFA_ScriptRuntime* runtime) override {
    given.emplace_back(doc, runtime);
    runtime->SetOwner(owner);
    return runtime->CreateContext();
  }

  std::vector<std::pair<CXFA_FormDoc*, CXFA_ScriptRuntime*>> given;
  CXFA_ScriptProvider* owner = nullptr;
};

class FakeXFAApp final : public CXFA_App {
 public:
  CXFA_FormDoc* CreateDoc(void*, CPDF_Document*) override { return nullptr; }
  CXFA_DocHandler* GetDocHandler() override { return &handler; }
  RecordingDocHandler handler;
};

class XFAAppHost final : public app_test::FakeAppHost {
 public:
  void* GetXFAApp() override { return xfa_app; }
  CXFA_App* xfa_app = nullptr;
};

class BaseFormModuleXFATest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(JSEngine_Initialize()); }
  static void TearDownTestSuite() { JSEngine_Terminate(); }

  // Gives the document the XFA form and opens it: with `engine` the host
  // answers the XFA application, with `side` its handler registers on the
  // fake engine side.
  void OpenXFAForm(FormModuleFixture& f, bool engine, bool side_registers) {
    if (engine) host.xfa_app = &xfa_app;
    f.app.SetAppHost(&host);
    f.app.SetScriptRuntimeProvider(&provider);
    if (side_registers) xfa_app.handler.owner = &side;
    f.document->SetXFAFormDocument(&form);
    f.app.FireDocumentOpened(f.document.get());
  }

  // Outlive the fixture's application and module.
  xfajs_fake::FakeRuntimeProvider provider;
  xfajs_fake::FakeSide side;
  FakeXFAApp xfa_app;
  XFAAppHost host;
  CXFA_FormDocument form;
};

TEST_F(BaseFormModuleXFATest, OpenedXFAFormGetsARuntimeThatClosingEmpties) {
  {
    FormModuleFixture f(FormData("handler_plain.pdf"));
    ASSERT_TRUE(f.document);
    EXPECT_EQ(f.module->GetXFARuntime(f.document.get()), nullptr) << "not an XFA form";
    OpenXFAForm(f, true, true);
    CXFA_JSRuntime* runtime = f.module->GetXFARuntime(f.document.get());
    ASSERT_NE(runtime, nullptr);
    ASSERT_EQ(xfa_app.handler.given.size(), 1u);
    EXPECT_EQ(xfa_app.handler.given[0].first, &form);
    EXPECT_EQ(xfa_app.handler.given[0].second, runtime);
    EXPECT_EQ(runtime->GetHost(), f.document.get());
    // The engine runtime came from the document's application.
    EXPECT_EQ(provider.made, 1);
    EXPECT_EQ(provider.last_a, 1);
    EXPECT_EQ(side.registered, 1);
    EXPECT_EQ(runtime->CountClassEntries(), 3u);

    f.app.FireDocumentClosed(f.document.get());
    EXPECT_EQ(f.module->GetXFARuntime(f.document.get()), runtime) << "kept until the module goes";
    EXPECT_EQ(runtime->CountClassEntries(), 0u);
    EXPECT_EQ(runtime->CountGlobalFunctions(), 0u);
    EXPECT_EQ(provider.released, 0);
    // The XFA document's close ends the engine runtime.
    runtime->DestroyContext();
    EXPECT_EQ(provider.released, 1);
    EXPECT_EQ(runtime->GetJavaScriptRuntime(), nullptr);
    f.document->SetXFAFormDocument(nullptr);
  }
  EXPECT_EQ(provider.released, 1);
}

// The application lets its runtime provider go before its modules: a
// runtime whose XFA document never closed is left to the ended engine
// rather than handed to a provider that is gone.
TEST_F(BaseFormModuleXFATest, RuntimeOutlivingItsProviderIsNotHandedBack) {
  CJS_ScriptRuntime* engine_runtime = nullptr;
  {
    FormModuleFixture f(FormData("handler_plain.pdf"));
    ASSERT_TRUE(f.document);
    OpenXFAForm(f, true, false);
    CXFA_JSRuntime* runtime = f.module->GetXFARuntime(f.document.get());
    ASSERT_NE(runtime, nullptr);
    engine_runtime = runtime->GetJavaScriptRuntime();
    ASSERT_NE(engine_runtime, nullptr);
    f.document->SetXFAFormDocument(nullptr);
  }
  EXPECT_EQ(provider.released, 0);
  provider.ReleaseRuntime(engine_runtime);
}

TEST_F(BaseFormModuleXFATest, NoRuntimeWithoutAnXFAEngine) {
  FormModuleFixture f(FormData("handler_plain.pdf"));
  ASSERT_TRUE(f.document);
  OpenXFAForm(f, false, false);
  EXPECT_EQ(f.module->GetXFARuntime(f.document.get()), nullptr);
  EXPECT_TRUE(xfa_app.handler.given.empty());
  EXPECT_EQ(provider.made, 0);
  f.document->SetXFAFormDocument(nullptr);
}

TEST_F(BaseFormModuleXFATest, ReopenedDocumentGetsANewRuntimeAndKeepsTheOld) {
  FormModuleFixture f(FormData("handler_plain.pdf"));
  ASSERT_TRUE(f.document);
  OpenXFAForm(f, true, true);
  CXFA_JSRuntime* first = f.module->GetXFARuntime(f.document.get());
  f.app.FireDocumentOpened(f.document.get());
  CXFA_JSRuntime* second = f.module->GetXFARuntime(f.document.get());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  // The first one's engine runtime still lives: the module keeps it.
  EXPECT_NE(first->GetJavaScriptRuntime(), nullptr);
  EXPECT_EQ(provider.made, 2);
  EXPECT_EQ(provider.released, 0);
  first->DestroyContext();
  second->DestroyContext();
  EXPECT_EQ(provider.released, 2);
  f.document->SetXFAFormDocument(nullptr);
}

}  // namespace xfa_jsruntime_module_test
