// The shared lookup of the framework's modules: by name, then by the
// module's own class; never cached.
#include <gtest/gtest.h>

#include "annot/modules/reader_modulelookup.h"
#include "app/objects/application/creader_app.h"

namespace modulelookup_test {

namespace {

struct Service {
  int value = 0;
};

class ServiceModule : public CReader_Module {
 public:
  explicit ServiceModule(const char* name) : name_(name) {}
  void Release() override { delete this; }
  CKL_ByteString GetName() override { return name_; }
  Service* GetService() { return &service_; }

 private:
  const char* name_;
  Service service_;
};

class OtherModule : public CReader_Module {
 public:
  void Release() override { delete this; }
  CKL_ByteString GetName() override { return "Clipboard"; }
};

// As the framework's lookups are written: the module of the name, asked
// through its own class.
Service* LookUpUndo(IReader_App* app) {
  ServiceModule* module = Reader_FindModuleAs<ServiceModule>(app, "Undo");
  return module ? module->GetService() : nullptr;
}

Service* LookUpClipboard(IReader_App* app) {
  ServiceModule* module = Reader_FindModuleAs<ServiceModule>(app, "Clipboard");
  return module ? module->GetService() : nullptr;
}

CReader_Module* MakeUndo(HINSTANCE, CReader_App*) { return new ServiceModule("Undo"); }
CReader_Module* MakeOther(HINSTANCE, CReader_App*) { return new OtherModule; }

TEST(ModuleLookup, FindsTheServiceOnlyWhileAModuleOfThatClassIsRegistered) {
  CReader_App app;
  EXPECT_EQ(LookUpUndo(&app), nullptr);  // before start-up
  EXPECT_EQ(LookUpUndo(nullptr), nullptr);
  EXPECT_EQ(Reader_FindModule(&app, nullptr), nullptr);
  CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
  table[2] = MakeUndo;
  table[3] = MakeOther;
  app.SetModuleFactoryTable(table);
  app.InitModules();

  Service* undo = LookUpUndo(&app);
  ASSERT_NE(undo, nullptr);
  undo->value = 5;
  EXPECT_EQ(LookUpUndo(&app)->value, 5);
  EXPECT_NE(Reader_FindModule(&app, "Clipboard"), nullptr);
  EXPECT_EQ(LookUpClipboard(&app), nullptr);  // that name, another class

  app.ReleaseModulesAndPlugins();
  EXPECT_EQ(LookUpUndo(&app), nullptr);  // after shutdown
  Reader_SetCurrentToolPointer(nullptr);
}

}  // namespace

}  // namespace modulelookup_test
