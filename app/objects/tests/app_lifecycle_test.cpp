// Start-up and shutdown of the application object: the module table, the
// built-in tools, and the fixed order of ReleaseModulesAndPlugins.
#include <gtest/gtest.h>

#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_dialoglisteners.h"
#include "app/objects/application/creader_docchangelistener.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/application/creader_pageviewlistener.h"
#include "app/objects/application/creader_scriptruntimeprovider.h"
#include "app/objects/application/creader_service.h"
#include "app/objects/tests/app_test_fakes.h"

namespace app_lifecycle_test {

namespace {

using app_test::AppFixture;
using app_test::Log;
using app_test::TestModule;
using app_test::Trace;

int g_serial = 0;

CReader_Module* NullFactory(HINSTANCE, CReader_App*) { return nullptr; }
CReader_Module* FirstAlpha(HINSTANCE, CReader_App*) { return new TestModule("Alpha", ++g_serial); }
CReader_Module* SecondAlpha(HINSTANCE, CReader_App*) { return new TestModule("Alpha", ++g_serial); }
// As the multimedia module's factory: the registered module of its name
// when there is one.
CReader_Module* SharedMedia(HINSTANCE, CReader_App* app) {
  if (CReader_Module* existing = app->GetModuleByName("MediaAnnot")) return existing;
  return new TestModule("MediaAnnot", ++g_serial);
}

struct ShutdownProvider : CReader_ScriptRuntimeProvider {
  CJS_ScriptRuntime* CreateRuntime(IReader_App*, intptr_t a, intptr_t b) override {
    Log("runtime created " + std::to_string(a) + "," + std::to_string(b));
    return reinterpret_cast<CJS_ScriptRuntime*>(&runtime_storage);
  }
  void ReleaseRuntime(CJS_ScriptRuntime*) override { Log("runtime released"); }
  void Release() override { Log("provider released"); }
  int runtime_storage = 0;
};

struct AppListener : CReader_AppEventHandler {
  explicit AppListener(std::string n, IReader_App* a = nullptr) : name(std::move(n)), app(a) {}
  void OnAppShutdown() override {
    Log(name + ":shutdown");
    // A listener that still asks for the runtime at shutdown gets a new
    // one, which the second release step ends.
    if (app) app->GetScriptRuntime();
  }
  std::string name;
  IReader_App* app;
};
struct PageViewListener : CReader_PageViewListener {
  void OnAppShutdown() override { Log("pageview:shutdown"); }
};
struct DocListener : CReader_DocEventHandler {
  void OnAppShutdown() override { Log("doc:shutdown"); }
};
struct ChangeListener : CReader_DocChangeListener {
  void OnAppShutdown() override { Log("change:shutdown"); }
};
struct Service : CReader_Service {
  explicit Service(std::string n) : name(std::move(n)) {}
  void Release() override { Log("service released " + name); }
  CKL_ByteString GetName() override { return name.c_str(); }
  CKL_WideString GetWideName() override { return CKL_WideString::FromUTF8(name.c_str()); }
  std::string name;
};

CReader_UIManager* const kFakeManager = reinterpret_cast<CReader_UIManager*>(0x10);

class AppLifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    Reader_UIManagerHooks hooks;
    hooks.create = [](CReader_App*) { return kFakeManager; };
    hooks.release_panels = [](CReader_UIManager*) { Log("panels released"); };
    hooks.destroy = [](CReader_UIManager*) { Log("ui manager destroyed"); };
    Reader_SetUIManagerHooks(hooks);
    Reader_ClearTestModuleFactories();
    g_serial = 0;
  }
  void TearDown() override {
    Reader_SetUIManagerHooks({});
    Reader_ClearTestModuleFactories();
  }
};

TEST_F(AppLifecycle, StartUpRunsTheTableThenTestFactoriesAndRegistersTheBuiltInTools) {
  AppFixture f;
  EXPECT_EQ(f.app.GetUIManager(), kFakeManager);
  CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
  table[0] = NullFactory;  // skipped silently
  table[2] = FirstAlpha;
  table[3] = SecondAlpha;
  table[19] = SharedMedia;
  f.app.SetModuleFactoryTable(table);
  Reader_AddTestModuleFactory(SharedMedia);
  ASSERT_EQ(f.app.AreModulesReady(), 0);

  EXPECT_EQ(f.app.InitModules(), 1);
  EXPECT_EQ(f.app.AreModulesReady(), 1);
  // Hand is made current through a posted switch.
  ASSERT_EQ(f.frame.posted.size(), 1u);
  EXPECT_EQ(f.frame.posted[0].first, f.app.GetHandTool());
  EXPECT_EQ(f.frame.posted[0].second, 0);
  EXPECT_EQ(f.app.GetCurrentTool(), nullptr);
  f.frame.RunPosted();
  EXPECT_EQ(f.app.GetCurrentTool(), f.app.GetHandTool());
  EXPECT_EQ(f.app.IsHandToolCurrent(), 1);

  ASSERT_EQ(f.app.GetToolCount(), 2);
  EXPECT_EQ(f.app.GetToolAt(0)->GetName(), "Hand");
  EXPECT_EQ(f.app.GetToolAt(1)->GetName(), "Marquee Zoom");
  EXPECT_EQ(f.app.FindRegisteredTool("marquee zoom"), f.app.GetMarqueeZoomTool());
  EXPECT_EQ(f.app.GetToolAt(1)->KeepOnDocumentSwitch(), 1);
  ASSERT_NE(f.app.FindInputHandler("Annotation&TextLink"), nullptr);
  ASSERT_NE(f.app.FindInputHandler("TextLink"), nullptr);
  EXPECT_EQ(f.app.GetHandTool()->GetInputHandler(), f.app.FindInputHandler("Annotation&TextLink"));
  EXPECT_EQ(f.app.FindInputHandler("TextLink")->HitTest(nullptr, 1, 1), nullptr);

  auto* alpha = dynamic_cast<TestModule*>(f.app.GetModuleByName("Alpha"));
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(alpha->Serial(), 2);  // the later of the two
  auto* media = dynamic_cast<TestModule*>(f.app.GetModuleByName("MediaAnnot"));
  ASSERT_NE(media, nullptr);
  EXPECT_EQ(media->Serial(), 3);  // the test factory handed back the same one
  EXPECT_EQ(g_serial, 3);
  EXPECT_EQ(f.app.GetModuleByName(""), nullptr);
  EXPECT_EQ(f.app.GetModuleByName("alpha"), nullptr);

  f.app.ReleaseModulesAndPlugins();
  // The later duplicate holds the name; the earlier one is still released,
  // after the modules found by name.
  const auto later = std::find(Trace().begin(), Trace().end(), "release Alpha/2");
  const auto earlier = std::find(Trace().begin(), Trace().end(), "release Alpha/1");
  EXPECT_NE(later, Trace().end());
  EXPECT_NE(earlier, Trace().end());
  EXPECT_LT(later, earlier);
  int released_media = 0;
  for (const std::string& entry : Trace())
    released_media += entry.rfind("release MediaAnnot", 0) == 0;
  EXPECT_EQ(released_media, 1);  // handed back twice, released once
  EXPECT_EQ(f.app.GetModuleByName("Alpha"), nullptr);
  EXPECT_EQ(f.app.AreModulesReady(), 0);
  EXPECT_EQ(f.app.GetHandTool(), nullptr);
  EXPECT_EQ(f.app.GetCurrentTool(), nullptr);
  EXPECT_EQ(f.app.GetToolCount(), 0);
  EXPECT_EQ(f.app.FindInputHandler("TextLink"), nullptr);
}

TEST_F(AppLifecycle, ShutdownRunsItsStepsInOrder) {
  AppFixture f;
  CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
  table[4] = FirstAlpha;
  f.app.SetModuleFactoryTable(table);
  f.host.scripting = 1;
  ShutdownProvider provider;
  f.app.SetScriptRuntimeProvider(&provider);
  ASSERT_EQ(f.app.InitModules(), 1);
  f.frame.RunPosted();
  ASSERT_NE(f.app.GetScriptRuntime(), nullptr);

  app_test::RecordingTool one("one"), two("two");
  app_test::RecordingNavPanel commanded("commanded");
  f.app.RegisterTool(&one);
  f.app.RegisterTool(&two);
  f.app.RegisterToolWithCommand(&commanded);
  AppListener first("app1", &f.app), second("app2");
  f.app.RegisterAppEventHandler(&first);
  f.app.RegisterAppEventHandler(&second);
  PageViewListener page_view;
  DocListener doc;
  ChangeListener change;
  f.app.RegisterPageViewListener(&page_view);
  f.app.RegisterDocEventHandler(&doc);
  f.app.RegisterDocChangeListener(&change);
  CReader_PreferencePageListener preference;  // told nothing
  f.app.RegisterPreferencePageListener(&preference);
  Service s1("s1"), s2("s2");
  f.app.RegisterService(&s1);
  f.app.RegisterService(&s2);
  Reader_PluginDialogRecord record = {sizeof(record), nullptr, nullptr, nullptr,
                                      [](void*) { Log("preference record"); }};
  f.app.AddPluginPreferenceRecord(&record);
  f.app.FirePreferencePageOK();
  ASSERT_EQ(Trace().back(), "preference record");
  Trace().clear();

  f.app.ReleaseModulesAndPlugins();
  const std::vector<std::string> expected = {
      "runtime released",  // 1
      "panels released",   // 2
      // 3: tools, last first (Hand's own listener is a document listener)
      "two:shutdown", "one:shutdown",
      // 4: tool command records
      "commanded:exit",
      // 5-8: listeners, last first
      "app2:shutdown", "app1:shutdown", "runtime created 0,0", "pageview:shutdown", "doc:shutdown",
      // 9: dialog listeners emptied silently; 10: services, last first
      "change:shutdown", "service released s2", "service released s1",
      // 11: the runtime again, then the provider
      "runtime released", "provider released",
      // 12: modules
      "release Alpha/1"};
  EXPECT_EQ(Trace(), expected);
  EXPECT_EQ(f.app.GetScriptRuntimeProvider(), nullptr);
  EXPECT_EQ(f.app.GetServiceCount(), 0);
  // The records are gone: the preference dispatch calls nothing.
  Trace().clear();
  f.app.FirePreferencePageOK();
  EXPECT_TRUE(Trace().empty());
}

TEST_F(AppLifecycle, DestructorEndsTheUIManager) {
  {
    AppFixture f;
    Trace().clear();
  }
  EXPECT_EQ(Trace(), std::vector<std::string>{"ui manager destroyed"});
  // Hooks taken out while the application lives still end its manager.
  {
    AppFixture f;
    Reader_SetUIManagerHooks({});
    Trace().clear();
  }
  EXPECT_EQ(Trace(), std::vector<std::string>{"ui manager destroyed"});
}

}  // namespace

}  // namespace app_lifecycle_test
