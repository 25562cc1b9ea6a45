// The WinCrypt module: one per process, found by name after start-up.
#include "security/creader_wincryptmodule.h"

#include <gtest/gtest.h>

#include "app/objects/application/creader_app.h"
#include "app/objects/tests/app_test_fakes.h"

namespace wincryptmodule_test {
namespace {

TEST(WinCryptModule, OnePerProcessFoundByNameAndMadeAnewAfterRelease) {
  app_test::AppFixture fixture;
  CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
  table[36] = CReader_WinCryptModule::Create;
  fixture.app.SetModuleFactoryTable(table);
  fixture.app.InitModules();
  CReader_Module* module = fixture.app.GetModuleByName("WinCryptModule");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->GetName(), "WinCryptModule");
  EXPECT_EQ(CReader_WinCryptModule::Create(nullptr, &fixture.app), module);
  EXPECT_EQ(static_cast<CReader_WinCryptModule*>(module)->GetApp(), &fixture.app);
  fixture.app.ReleaseModulesAndPlugins();
  EXPECT_EQ(fixture.app.GetModuleByName("WinCryptModule"), nullptr);

  // A second application in this process gets a module of its own.
  app_test::AppFixture again;
  CReader_Module* fresh = CReader_WinCryptModule::Create(nullptr, &again.app);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(static_cast<CReader_WinCryptModule*>(fresh)->GetApp(), &again.app);
  fresh->Release();
}

}  // namespace
}  // namespace wincryptmodule_test
