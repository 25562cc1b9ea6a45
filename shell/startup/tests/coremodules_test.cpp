// The core's modules as start-up runs them and exit ends them, and the
// requests for missing add-ons and language files that reach the
// application object.
#include "shell/startup/reader_coremodules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/config/creader_preferences.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_appeventhandler.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_rendermodule.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "shell/startup/tests/started_reader.h"

namespace coremodules_test {
namespace {

using started_reader::StartedReader;

// Records each missing add-on and whether page painting was held back
// while the application object was told.
struct AddOnListener : CReader_AppEventHandler {
  void OnAddOnMissing(const CKL_ByteString& name) override {
    names.push_back(static_cast<const char*>(name));
    painting_held.push_back(Reader_GetWinApp()->IsCountZero() == 0);
  }
  std::vector<std::string> names;
  std::vector<bool> painting_held;
};

struct CountingRenderModule : CPDF_RenderModule {
  explicit CountingRenderModule(int* count) : count(count) {}
  void OnDecoderAddOnAvailable() override { ++*count; }
  int* count;
};

class CoreModules : public StartedReader {
 protected:
  void SetUp() override {
    StartedReader::SetUp();
    if (CPDF_ModuleRegistry::Instance() || KL_GetGraphicsModule())
      GTEST_SKIP() << "another test left the core running";
  }
  // TearDown ends the reader before this goes.
  AddOnListener listener_;
};

TEST_F(CoreModules, StartUpRunsTheEngineAndTheRegistryWithOneCodecSetAndExitEndsThem) {
  ASSERT_TRUE(Start());
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  CKL_GraphicsModule* engine = KL_GetGraphicsModule();
  ASSERT_TRUE(registry && engine);
  ASSERT_NE(registry->GetCodecModules(), nullptr);
  EXPECT_EQ(engine->GetCodecModules(), registry->GetCodecModules());
  ASSERT_NE(engine->GetPlatform(), nullptr);
  EXPECT_TRUE(engine->GetPlatform()->IsGdiplusLoaded());  // the devices started
  // The full modules: only the page-data module has font globals.
  EXPECT_NE(registry->GetFontGlobals(), nullptr);
  EXPECT_NE(registry->GetRenderModule(), nullptr);

  DestroyWindow(Frame()->m_hWnd);
  app_->ExitInstance();
  EXPECT_EQ(CPDF_ModuleRegistry::Instance(), nullptr);
  EXPECT_EQ(KL_GetGraphicsModule(), nullptr);
  app_.reset();
}

// Lengths in property boxes follow the units preference: the application
// answered points whatever it said.
TEST_F(CoreModules, TheApplicationAnswersTheUnitsPreference) {
  ASSERT_TRUE(Start());
  CReader_App* app = app_->GetReaderApp();
  ASSERT_NE(app, nullptr);
  const int32_t saved = Reader_GetPreferences().nUnit;
  for (int32_t unit : {0, 1, 2, 3}) {
    Reader_GetPreferences().nUnit = unit;
    EXPECT_EQ(app->GetMeasurementUnits(), unit);
    EXPECT_EQ(app->GetMeasurementUnits2(), unit);
  }
  Reader_GetPreferences().nUnit = saved;
}

TEST_F(CoreModules, AMissingAddOnReachesTheApplicationWhilePaintingIsHeldBack) {
  ASSERT_TRUE(Start());
  CReader_App* app = app_->GetReaderApp();
  app->RegisterAppEventHandler(&listener_);
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  ASSERT_NE(registry, nullptr);

  EXPECT_EQ(registry->NotifyAddOnMissing(CPDF_ModuleRegistry::kDecoderAddOnName), 0);
  EXPECT_EQ(listener_.names, std::vector<std::string>{CPDF_ModuleRegistry::kDecoderAddOnName});
  EXPECT_EQ(listener_.painting_held, std::vector<bool>{true});
  EXPECT_EQ(app_->IsCountZero(), 1);
  const Reader_MissingAddOn* request =
      app->FindMissingAddOn(CPDF_ModuleRegistry::kDecoderAddOnName);
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->value1, 0);
  ASSERT_EQ(request->value2, reinterpret_cast<intptr_t>(&Reader_OnAddOnObtained));

  // Whoever obtains the add-on calls the completion: the core reloads.
  int reloads = 0;
  registry->InitRenderModule(new CountingRenderModule(&reloads));
  const auto completion = reinterpret_cast<Reader_AddOnCompletion>(request->value2);
  completion(u"JPEG2000 and JBIG2 Image Decoders");
  completion(u"Spelling");
  completion(nullptr);
  EXPECT_EQ(reloads, 1);
  app->UnregisterAppEventHandler(&listener_);
}

TEST_F(CoreModules, AMissingLanguageFileIsRequestedFromTheApplication) {
  ASSERT_TRUE(Start());
  CReader_App* app = app_->GetReaderApp();
  Reader_SelectLanguage(49014);  // its file is not there
  EXPECT_EQ(Reader_UILanguageId(), kReaderBuiltinLanguage);
  const Reader_MissingAddOn* request = app->FindMissingAddOn("lang_fr_fr.xml");
  ASSERT_NE(request, nullptr);
  ASSERT_EQ(request->value2, reinterpret_cast<intptr_t>(&Reader_OnLanguageFileObtained));

  // Once the file is in place the completion selects the language.
  WriteLanguageFile("lang_fr_fr.xml", "<Language><Strings/></Language>");
  reinterpret_cast<Reader_AddOnCompletion>(request->value2)(u"lang_fr_fr.xml");
  EXPECT_EQ(Reader_UILanguageId(), 49014);
}

}  // namespace
}  // namespace coremodules_test
