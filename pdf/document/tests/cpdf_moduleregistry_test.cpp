// The module registry: the process-wide instance, codec module getters,
// security handler factories with their parameters, module replacement and
// the add-on notifications.
#include "pdf/document/cpdf_moduleregistry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "pdf/codecs/ckl_codecmodules.h"

namespace cpdf_moduleregistry_test {

namespace {

std::string Text(const CKL_ByteString& bytes) {
  return std::string(static_cast<const char*>(bytes), bytes.GetLength());
}

TEST(ModuleRegistryTest, ProcessWideInstance) {
  ASSERT_EQ(CPDF_ModuleRegistry::Instance(), nullptr);
  ASSERT_TRUE(CPDF_ModuleRegistry::CreateInstance());
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  ASSERT_NE(registry, nullptr);
  EXPECT_TRUE(CPDF_ModuleRegistry::CreateInstance());
  EXPECT_EQ(CPDF_ModuleRegistry::Instance(), registry);
  EXPECT_NE(registry->GetPageModule(), nullptr);
  EXPECT_NE(registry->GetRenderModule(), nullptr);
  CPDF_ModuleRegistry::DestroyInstance();
  EXPECT_EQ(CPDF_ModuleRegistry::Instance(), nullptr);
  CPDF_ModuleRegistry::DestroyInstance();
}

TEST(ModuleRegistryTest, StartsWithDefaultsAndModulesThatMakeNothing) {
  CPDF_ModuleRegistry registry;
  EXPECT_EQ(registry.GetFileBufferSize(), 512);
  EXPECT_EQ(registry.GetCodecModules(), nullptr);
  EXPECT_EQ(registry.ReportUnsupported(2, "Unsupported Blend Type"), 0);

  CPDF_PageModule* page = registry.GetPageModule();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->CreateDocData(nullptr), nullptr);
  EXPECT_EQ(page->GetFontGlobals(), nullptr);
  for (KL_INT32 family : {1, 2, 3, 11}) EXPECT_EQ(page->GetStockColorSpace(family), nullptr);
  page->DestroyDocData(nullptr);
  page->ReloadCJKData();

  CPDF_RenderModule* render = registry.GetRenderModule();
  ASSERT_NE(render, nullptr);
  EXPECT_EQ(render->CreateDocData(nullptr), nullptr);
  EXPECT_EQ(render->GetOwnRenderData(), nullptr);
  EXPECT_EQ(render->CreatePageCache(nullptr), nullptr);
  EXPECT_EQ(render->GetConfig(), nullptr);
  render->DestroyDocData(nullptr);
  render->DestroyPageCache(nullptr);
}

TEST(ModuleRegistryTest, CodecGettersFollowTheInstalledSet) {
  CPDF_ModuleRegistry registry;
  EXPECT_EQ(registry.FlateModule(), nullptr);
  EXPECT_EQ(registry.FaxModule(), nullptr);
  EXPECT_EQ(registry.JpegModule(), nullptr);
  EXPECT_EQ(registry.JpxModule(), nullptr);
  EXPECT_EQ(registry.Jbig2Module(), nullptr);
  EXPECT_EQ(registry.IccModule(), nullptr);

  CKL_CodecModules* modules = CKL_CodecModules::New();
  ASSERT_NE(modules, nullptr);
  registry.SetCodecModules(modules);
  EXPECT_EQ(registry.GetCodecModules(), modules);
  EXPECT_NE(registry.FlateModule(), nullptr);
  EXPECT_NE(registry.FaxModule(), nullptr);
  EXPECT_EQ(registry.FlateModule(), modules->GetFlateModule());
  EXPECT_EQ(registry.FaxModule(), modules->GetFaxModule());
  EXPECT_EQ(registry.JpegModule(), modules->GetJpegModule());
  EXPECT_EQ(registry.JpxModule(), modules->GetJpxModule());
  EXPECT_EQ(registry.Jbig2Module(), modules->GetJBig2Module());
  EXPECT_EQ(registry.IccModule(), modules->GetIccModule());

  registry.SetCodecModules(nullptr);
  EXPECT_EQ(registry.FlateModule(), nullptr);
  CKL_CodecModules::Delete(modules);
}

// Factories record the parameter they were called with; the handler they
// return is a marker the registry only passes on.
struct FactoryCall {
  int factory;
  void* param;
};
std::vector<FactoryCall> g_calls;
char g_handler_marker;

CPDF_SecurityHandler* FactoryA(void* param) {
  g_calls.push_back({1, param});
  return reinterpret_cast<CPDF_SecurityHandler*>(&g_handler_marker);
}
CPDF_SecurityHandler* FactoryB(void* param) {
  g_calls.push_back({2, param});
  return nullptr;
}

TEST(ModuleRegistryTest, SecurityHandlerFactoriesGetTheirParameters) {
  CPDF_ModuleRegistry registry;
  int param_a = 0;
  int param_b = 0;
  ASSERT_TRUE(registry.RegisterSecurityHandler("Plugin.A", FactoryA, &param_a));
  ASSERT_TRUE(registry.RegisterSecurityHandler("Plugin.NoParam", FactoryA, nullptr));
  // A parameter key is no filter name: registering one, or asking for it,
  // must never call a parameter as a factory.
  EXPECT_FALSE(registry.RegisterSecurityHandler("_param_Plugin.X", FactoryB, &param_b));

  struct Case {
    const char* filter;
    int factory;  // 0: none is called
    void* param;
    bool handler;
  };
  const Case cases[] = {
      {"Plugin.A", 1, &param_a, true},        {"Plugin.NoParam", 1, nullptr, true},
      {"plugin.a", 0, nullptr, false},        {"Plugin.A ", 0, nullptr, false},
      {"Unknown", 0, nullptr, false},         {"", 0, nullptr, false},
      {"_param_Plugin.A", 0, nullptr, false}, {"_param_Plugin.X", 0, nullptr, false},
  };
  for (const Case& c : cases) {
    g_calls.clear();
    CPDF_SecurityHandler* handler = registry.NewSecurityHandler(c.filter);
    EXPECT_EQ(handler != nullptr, c.handler) << c.filter;
    if (c.factory == 0) {
      EXPECT_TRUE(g_calls.empty()) << c.filter;
      continue;
    }
    ASSERT_EQ(g_calls.size(), 1u) << c.filter;
    EXPECT_EQ(g_calls[0].factory, c.factory) << c.filter;
    EXPECT_EQ(g_calls[0].param, c.param) << c.filter;
  }

  // Registering again replaces the factory; without a parameter the one
  // registered before stays.
  ASSERT_TRUE(registry.RegisterSecurityHandler("Plugin.A", FactoryB, nullptr));
  g_calls.clear();
  EXPECT_EQ(registry.NewSecurityHandler("Plugin.A"), nullptr);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].factory, 2);
  EXPECT_EQ(g_calls[0].param, &param_a);
  ASSERT_TRUE(registry.RegisterSecurityHandler("Plugin.A", FactoryB, &param_b));
  g_calls.clear();
  registry.NewSecurityHandler("Plugin.A");
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].param, &param_b);

  // A null factory removes the name's factory; its parameter waits for the
  // next registration.
  ASSERT_TRUE(registry.RegisterSecurityHandler("Plugin.A", nullptr, nullptr));
  g_calls.clear();
  EXPECT_EQ(registry.NewSecurityHandler("Plugin.A"), nullptr);
  EXPECT_TRUE(g_calls.empty());
  ASSERT_TRUE(registry.RegisterSecurityHandler("Plugin.A", FactoryA, nullptr));
  g_calls.clear();
  registry.NewSecurityHandler("Plugin.A");
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].param, &param_b);
}

// Modules that count what the registry asks of them.
struct ModuleLog {
  int reloads = 0;
  int decoder_hooks = 0;
  int destroyed = 0;
};

class CountingPageModule : public CPDF_PageModule {
 public:
  explicit CountingPageModule(ModuleLog* log) : log_(log) {}
  ~CountingPageModule() override { ++log_->destroyed; }
  void ReloadCJKData() override { ++log_->reloads; }

 private:
  ModuleLog* log_;
};

class CountingRenderModule : public CPDF_RenderModule {
 public:
  explicit CountingRenderModule(ModuleLog* log) : log_(log) {}
  ~CountingRenderModule() override { ++log_->destroyed; }
  void OnDecoderAddOnAvailable() override { ++log_->decoder_hooks; }

 private:
  ModuleLog* log_;
};

TEST(ModuleRegistryTest, ModulesAreReplacedAndDestroyedWithTheRegistry) {
  ModuleLog first;
  ModuleLog second;
  {
    CPDF_ModuleRegistry registry;
    registry.InitPageModule(new CountingPageModule(&first));
    registry.InitRenderModule(new CountingRenderModule(&first));
    CPDF_PageModule* page = registry.GetPageModule();
    registry.InitPageModule(nullptr);
    EXPECT_EQ(registry.GetPageModule(), page);
    registry.InitPageModule(new CountingPageModule(&second));
    EXPECT_EQ(first.destroyed, 1);
    registry.InitRenderModule(new CountingRenderModule(&second));
    EXPECT_EQ(first.destroyed, 2);
    EXPECT_EQ(second.destroyed, 0);
  }
  EXPECT_EQ(second.destroyed, 2);
}

TEST(ModuleRegistryTest, AddOnNotifications) {
  CPDF_ModuleRegistry registry;
  ModuleLog log;
  registry.InitPageModule(new CountingPageModule(&log));
  registry.InitRenderModule(new CountingRenderModule(&log));

  struct Case {
    const char* name;
    int reloads;
    int decoder_hooks;
  };
  const Case cases[] = {
      {"Eastern Asian Language Support", 1, 0},
      {"JPEG2000 and JBIG2 Image Decoders", 0, 1},
      {"eastern asian language support", 0, 0},
      {"Eastern Asian Language Support ", 0, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    log = ModuleLog();
    PDF_NotifyAddOnAvailable(&registry, c.name);
    EXPECT_EQ(log.reloads, c.reloads) << c.name;
    EXPECT_EQ(log.decoder_hooks, c.decoder_hooks) << c.name;
  }
  PDF_NotifyAddOnAvailable(nullptr, "Eastern Asian Language Support");

  EXPECT_EQ(registry.NotifyAddOnMissing("Eastern Asian Language Support"), 0);
  static std::vector<std::string> missing;
  missing.clear();
  registry.SetAddOnMissingHandler([](const CKL_ByteString& name) -> KL_INT32 {
    missing.push_back(Text(name));
    return 7;
  });
  EXPECT_EQ(registry.NotifyAddOnMissing("Eastern Asian Language Support"), 7);
  EXPECT_EQ(missing, std::vector<std::string>{"Eastern Asian Language Support"});
  registry.SetAddOnMissingHandler(nullptr);
  EXPECT_EQ(registry.NotifyAddOnMissing("Eastern Asian Language Support"), 0);
}

TEST(ModuleRegistryTest, AddOnFilesLieBesideTheProgram) {
  char program[4096];
  ssize_t length = readlink("/proc/self/exe", program, sizeof(program) - 1);
  ASSERT_GT(length, 0);
  std::string folder(program, static_cast<size_t>(length));
  folder.resize(folder.rfind('/'));

  CPDF_ModuleRegistry registry;
  CKL_ByteString path;
  registry.GetAddOnFilePath(path, "Eastern Asian Language Support", "ZOZEZED.IRA");
  EXPECT_EQ(Text(path), folder + "/ZOZEZED.IRA");
}

}  // namespace

}  // namespace cpdf_moduleregistry_test
