// The JavaScript module in the application: its registration and runtime
// factory, the engine's start and end, the shared global store, the
// console's menu command and the script host's answers.
#include <filesystem>

#include <gtest/gtest.h>

#include "app/objects/ui/creader_toolbars.h"
#include "js/api/cjs_globalstore.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/engine/js_collector.h"
#include "js/engine/js_collectortable.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/settings/settings_store.h"
#include "scripting/module/cjs_consoledlg.h"
#include "scripting/module/cjs_runtimefactory.h"
#include "scripting/module/tests/module_test_support.h"

namespace js_module_test {
namespace {

namespace fs = std::filesystem;

TEST(JavaScriptModule, IsFoundByItsNameAndHandsTheApplicationItsFactory) {
  ModuleFixture f;
  CJS_Module* module = f.Start();
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->GetName(), "JavaScript");
  EXPECT_EQ(f.app.GetModuleByName("JavaScript"), module);
  EXPECT_NE(dynamic_cast<CJS_RuntimeFactory*>(f.app.GetScriptRuntimeProvider()), nullptr);
  // The application's and a document's runtimes come from it and run.
  CJS_ScriptRuntime* app_runtime = f.app.GetScriptRuntime();
  ASSERT_NE(app_runtime, nullptr);
  EXPECT_EQ(app_runtime->GetOwner(), &module->GetHost());
  CReader_Document* document = f.OpenDocument();
  CJS_ScriptRuntime* document_runtime = document->GetScriptRuntime();
  ASSERT_NE(document_runtime, nullptr);
  EXPECT_NE(document_runtime, app_runtime);
  CJS_ScriptContext* context = document_runtime->NewContext();
  CKL_WideString info;
  EXPECT_TRUE(context->RunScript(u"var x = 1 + 1;", info))
      << static_cast<const char*>(info.UTF8Encode());
  document_runtime->ReleaseContext(context);
}

TEST(JavaScriptModule, ScriptsOffMeansNoRuntime) {
  ModuleFixture f;
  f.host.scripting = 0;
  f.Start();
  EXPECT_EQ(f.app.GetScriptRuntime(), nullptr);
  EXPECT_EQ(f.OpenDocument()->GetScriptRuntime(), nullptr);
}

TEST(RuntimeFactory, StartsTheEngineOnceAndEndsItOnceWithItself) {
  ModuleFixture f;
  f.Start();
  // A factory of its own, so the count is this test's.
  auto* factory = new CJS_RuntimeFactory();
  const int32_t starts = CJS_RuntimeFactory::EngineStartCount();
  const int32_t ends = CJS_RuntimeFactory::EngineEndCount();
  EXPECT_FALSE(factory->IsEngineStarted());
  CJS_ScriptRuntime* first = factory->CreateRuntime(&f.app, 0, 0);
  CJS_ScriptRuntime* second = factory->CreateRuntime(&f.app, 1, 0);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(first->IsDatabaseEnabled());
  EXPECT_FALSE(second->IsDatabaseEnabled());
  EXPECT_EQ(CJS_RuntimeFactory::EngineStartCount(), starts + 1);
  factory->ReleaseRuntime(first);
  factory->ReleaseRuntime(second);
  factory->ReleaseRuntime(nullptr);
  EXPECT_EQ(CJS_RuntimeFactory::EngineEndCount(), ends);
  factory->Release();
  EXPECT_EQ(CJS_RuntimeFactory::EngineEndCount(), ends + 1);
  // A factory that never made a runtime ends nothing.
  (new CJS_RuntimeFactory())->Release();
  EXPECT_EQ(CJS_RuntimeFactory::EngineEndCount(), ends + 1);
}

// A document script that allocates without end must not take the
// desktop's memory: the reader's runtimes run on a capped heap, and a run
// that meets the cap ends with "out of memory".
TEST(RuntimeFactory, CapsTheScriptHeap) {
  ModuleFixture f;
  f.Start();
  CReader_ScriptRuntimeProvider* factory = f.app.GetScriptRuntimeProvider();
  CJS_ScriptRuntime* runtime = factory->CreateRuntime(&f.app, 0, 0);
  ASSERT_NE(runtime, nullptr);
  JSCollector* collector = JSCollectorTable_Get();
  ASSERT_NE(collector, nullptr);
  EXPECT_EQ(collector->PoolByteLimit(), kJSReaderScriptHeapLimit);
  // A tighter cap stays; the run meets it at once.
  collector->SetPoolByteLimit(size_t{32} << 20);
  CJS_ScriptRuntime* second = factory->CreateRuntime(&f.app, 0, 0);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(collector->PoolByteLimit(), size_t{32} << 20);
  CJS_ScriptContext* context = second->NewContext();
  CKL_WideString info;
  EXPECT_FALSE(
      context->RunScript(u"var k = []; for (;;) { try { k.push({}); } catch (e) {} }", info));
  EXPECT_NE(static_cast<const char*>(info.UTF8Encode()), nullptr);
  EXPECT_NE(std::string(static_cast<const char*>(info.UTF8Encode())).find("out of memory"),
            std::string::npos)
      << static_cast<const char*>(info.UTF8Encode());
  second->ReleaseContext(context);
  collector->SetPoolByteLimit(0);
  factory->ReleaseRuntime(second);
  factory->ReleaseRuntime(runtime);
}

TEST(RuntimeFactory, MakesNothingWithoutTheModule) {
  ModuleFixture f;
  auto* factory = new CJS_RuntimeFactory();
  EXPECT_EQ(factory->CreateRuntime(&f.app, 0, 0), nullptr);
  factory->Release();
}

class GlobalStoreOfTheModule : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/js_module_store_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  fs::path StoreFile() const { return dir_ / CJS_GlobalStore::kFileName; }
  static void KeepVariable(CJS_GlobalStore* store) {
    store->SetNumber("kept", 7);
    store->SetPersistent("kept", true);
  }

  fs::path dir_;
};

TEST_F(GlobalStoreOfTheModule, LivesAtCountZeroAndGoesWhenTheCountFallsBelow) {
  ModuleFixture f;
  f.host.data_folder = dir_.string();
  CJS_Module* module = f.Start();
  CJS_GlobalStore* store = module->AddRefGlobalStore();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(module->GetGlobalStoreCount(), 1);
  EXPECT_EQ(module->AddRefGlobalStore(), store);
  KeepVariable(store);
  module->ReleaseGlobalStore();
  module->ReleaseGlobalStore();
  EXPECT_EQ(module->GetGlobalStore(), store);
  EXPECT_EQ(module->GetGlobalStoreCount(), 0);
  EXPECT_FALSE(fs::exists(StoreFile()));
  // At zero the store is reused, not made again.
  EXPECT_EQ(module->AddRefGlobalStore(), store);
  module->ReleaseGlobalStore();
  module->ReleaseGlobalStore();
  EXPECT_EQ(module->GetGlobalStore(), nullptr);
  EXPECT_TRUE(fs::exists(StoreFile()));
  // A new store reads what the old one saved.
  CJS_GlobalStore* again = module->AddRefGlobalStore();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again->FindEntry("kept"), nullptr);
}

TEST_F(GlobalStoreOfTheModule, TheModulesEndSavesTheStoreAndStopsListening) {
  ModuleFixture f;
  f.host.data_folder = dir_.string();
  CJS_Module* module = f.Start();
  KeepVariable(module->AddRefGlobalStore());
  f.app.ReleaseModulesAndPlugins();
  f.started = false;
  EXPECT_TRUE(fs::exists(StoreFile()));
  EXPECT_EQ(f.app.GetModuleByName("JavaScript"), nullptr);
  // No listener is left behind for the language notice.
  f.app.FireUILanguageChanged();
}

TEST_F(GlobalStoreOfTheModule, ScriptsShareTheStoreThroughTheGlobalObject) {
  ModuleFixture f;
  f.host.data_folder = dir_.string();
  CJS_Module* module = f.Start();
  CReader_ScriptRuntimeProvider* factory = f.app.GetScriptRuntimeProvider();
  CJS_ScriptRuntime* runtime = factory->CreateRuntime(&f.app, 0, 0);
  ASSERT_NE(runtime, nullptr);
  CJS_ScriptContext* context = runtime->NewContext();
  CKL_WideString info;
  EXPECT_TRUE(context->RunScript(u"global.shared = 5; global.setPersistent('shared', true);", info))
      << static_cast<const char*>(info.UTF8Encode());
  runtime->ReleaseContext(context);
  // The runtime's global object writes its variables back as it goes; the
  // store stays at count 0 for the next runtime.
  factory->ReleaseRuntime(runtime);
  ASSERT_NE(module->GetGlobalStore(), nullptr);
  EXPECT_EQ(module->GetGlobalStoreCount(), 0);
  EXPECT_NE(module->GetGlobalStore()->FindEntry("shared"), nullptr);
}

TEST(ConsoleCommand, IsTheLastItemOfTheFormsMenuWithItsTexts) {
  ModuleFixture f;
  CReader_CommandDesc desc;
  desc.name = "Other";
  desc.caption = u"Other";
  f.FormsMenu()->AddItem(f.app.GetUIManager()->NewMenuItem(desc, nullptr, 1), -1, 1);
  CJS_Module* module = f.Start();
  CReader_Menu* forms = f.FormsMenu();
  ASSERT_EQ(forms->GetItemCount(), 2);
  CReader_MenuItem* item = forms->GetItem(1);
  EXPECT_EQ(item->GetName(), "JavaScript Console");
  EXPECT_EQ(item->GetTitle(), u"J&avaScript Console...");
  EXPECT_EQ(item->GetTooltip(), u"Execute and debug the JavaScript code");
  EXPECT_EQ(module->GetConsole(), nullptr);
}

TEST(ConsoleCommand, WithoutAFormsMenuNoItemIsMade) {
  ModuleFixture f(false);
  EXPECT_NE(f.Start(), nullptr);
  EXPECT_EQ(f.frame.menu_bar->FindItem("JavaScript Console", true), nullptr);
}

TEST(ConsoleCommand, TheMenusBuiltNoticePutsTheTextsBack) {
  ModuleFixture f;
  f.frame.tabbed = 1;
  CJS_Module* module = f.Start();
  CReader_UIManager* ui = f.app.GetUIManager();
  // In tabbed mode the module makes sure of the "Forms" toolbar.
  CReader_Toolbar* toolbar = ui->FindToolbar("Forms", nullptr);
  ASSERT_NE(toolbar, nullptr);
  // The button is drawn with the module's own picture.
  std::unique_ptr<CKL_Bitmap> picture(f.app.LoadPackImage(module->GetHost().GetPack(), 25614));
  ASSERT_NE(picture, nullptr);
  CReader_ToolButtonDesc button_desc;
  button_desc.name = "JavaScript Console";
  button_desc.normal_icon = picture.get();
  button_desc.large_icon = picture.get();
  CReader_ToolButton* button = toolbar->AddButton(&button_desc, -1);
  ASSERT_NE(button, nullptr);
  button->SetLabel(u"old");
  button->SetTooltip(u"old");
  CReader_MenuItem* item = f.FormsMenu()->FindItemByName("JavaScript Console");
  ASSERT_NE(item, nullptr);
  item->SetTitle(u"old");
  item->SetTooltip(u"old");
  f.app.FireUILanguageChanged();
  EXPECT_EQ(item->GetTitle(), u"J&avaScript Console...");
  EXPECT_EQ(item->GetTooltip(), u"Execute and debug the JavaScript code");
  EXPECT_EQ(button->GetLabel(), u"JavaScript Console");
  EXPECT_EQ(button->GetTooltip(), u"Execute and debug the JavaScript code");
}

TEST(ConsoleCommand, ThePolicyDisablesTheCommandButNotTheConsole) {
  ModuleFixture f;
  CJS_Module* module = f.Start();
  EXPECT_EQ(CJS_Module::IsConsoleCommandEnabled(&f.app), 1);
  ASSERT_TRUE(f.ui.Settings().Load(plat::SettingsRoot::kCurrentUser,
                                   "[Software\\Policies\\Kelst\\Reader\\Menus\\Forms]\n"
                                   "\"DisableJavaScript Console\"=dword:00000001\n"));
  EXPECT_EQ(CJS_Module::IsConsoleCommandEnabled(&f.app), 0);
  // A script still opens it.
  module->ShowConsole();
  ASSERT_NE(module->GetConsole(), nullptr);
  EXPECT_TRUE(IsWindowVisible(module->GetConsole()->m_hWnd));
  ASSERT_TRUE(f.ui.Settings().Load(plat::SettingsRoot::kCurrentUser,
                                   "[Software\\Policies\\Kelst\\Reader\\Menus\\Forms]\n"
                                   "\"DisableJavaScript Console\"=dword:00000000\n"));
  EXPECT_EQ(CJS_Module::IsConsoleCommandEnabled(&f.app), 1);
}

TEST(ReaderHost, AnswersFromTheApplication) {
  ModuleFixture f;
  CJS_Module* module = f.Start();
  CJS_ReaderHost& host = module->GetHost();
  EXPECT_EQ(host.GetRunBudget(), 30000u);
  EXPECT_EQ(host.LoadModuleString(25630), u"It runs successfully.");
  EXPECT_EQ(host.GetMainFrameWnd(), f.frame.main_window);
  const auto shipped = CJS_GlobalStore::DefaultKey();
  EXPECT_EQ(host.GetGlobalStoreKey(), std::vector<uint8_t>(shipped.begin(), shipped.end()));
  EXPECT_FALSE(host.IsSecureReadingMode());
  f.host.safe_reading = 1;
  EXPECT_TRUE(host.IsSecureReadingMode());
  EXPECT_EQ(host.GetDocumentCount(), 0);
  CReader_Document* document = f.OpenDocument();
  EXPECT_EQ(host.GetDocumentCount(), 1);
  EXPECT_EQ(host.GetDocument(0), document);
  EXPECT_EQ(host.GetActiveDocument(), document);
  EXPECT_EQ(host.GetCurrentPageView(document), nullptr);
  int key = 0;
  host.SetPrivateData(document, &key, &f);
  EXPECT_EQ(host.GetPrivateData(document, &key), &f);
  EXPECT_FALSE(f.app.IsScriptDialogOpen());
  host.BeginScriptDialog();
  host.BeginScriptDialog();
  host.EndScriptDialog();
  EXPECT_TRUE(f.app.IsScriptDialogOpen());
  host.EndScriptDialog();
  host.EndScriptDialog();
  EXPECT_FALSE(f.app.IsScriptDialogOpen());
}

// A script that never ends is stopped by the host's budget, reported as
// the run's error, and the runtime goes on.
TEST(ReaderHost, ABudgetStopsAStuckScriptAndTheRuntimeGoesOn) {
  ModuleFixture f;
  CJS_Module* module = f.Start();
  module->GetHost().SetRunBudget(100);
  CJS_ScriptRuntime* runtime = f.app.GetScriptRuntime();
  ASSERT_NE(runtime, nullptr);
  CJS_ScriptContext* context = runtime->NewContext();
  CKL_WideString info;
  EXPECT_FALSE(context->RunScript(u"for (;;) {}", info));
  EXPECT_NE(info.Find(u"script run stopped by the host", 0), -1)
      << static_cast<const char*>(info.UTF8Encode());
  info.Empty();
  EXPECT_TRUE(context->RunScript(u"var after = 1;", info));
  runtime->ReleaseContext(context);
}

}  // namespace
}  // namespace js_module_test
