#include "pdf/graphics/ckl_graphicsmodule.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "pdf/graphics/ckl_fontcache.h"

namespace {

TEST(GraphicsModuleTest, LifeCycle) {
  EXPECT_EQ(KL_GetGraphicsModule(), nullptr);
  ASSERT_TRUE(KL_InitGraphicsEngine());
  EXPECT_FALSE(KL_InitGraphicsEngine());  // one engine per process
  CKL_GraphicsModule* module = KL_GetGraphicsModule();
  ASSERT_TRUE(module);
  ASSERT_TRUE(module->GetPlatform());
  EXPECT_TRUE(module->GetPlatform()->IsNT());
  EXPECT_FALSE(module->GetPlatform()->IsGdiplusLoaded());
  EXPECT_EQ(module->GetCodecModules(), nullptr);
  EXPECT_EQ(module->GetIccTranslator(), nullptr);
  EXPECT_TRUE(module->GetFontMgr());
  EXPECT_TRUE(module->GetFreeTypeLock());
  KL_DestroyGraphicsEngine();
  EXPECT_EQ(KL_GetGraphicsModule(), nullptr);
  KL_DestroyGraphicsEngine();  // harmless again
}

TEST(GraphicsModuleTest, OneFontCacheEvenForConcurrentFirstCalls) {
  ASSERT_TRUE(KL_InitGraphicsEngine());
  CKL_GraphicsModule* module = KL_GetGraphicsModule();
  std::vector<CKL_FontCache*> seen(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&, i] { seen[i] = module->GetFontCache(); });
  for (std::thread& t : threads) t.join();
  ASSERT_TRUE(seen[0]);
  for (CKL_FontCache* cache : seen) EXPECT_EQ(cache, seen[0]);
  EXPECT_EQ(module->GetFontCache(), seen[0]);
  KL_DestroyGraphicsEngine();
}

// Records what the module still holds when its font manager is destroyed.
struct Witness {
  bool destroyed = false;
  bool platform_alive = false;
  bool font_cache_gone = false;
};
Witness g_witness;

void DestroyFakeFontMgr(CKL_FontMgr*) {
  g_witness.destroyed = true;
  // The glyph caches go first, the platform record last.
  CKL_GraphicsModule* module = KL_GetGraphicsModule();
  g_witness.platform_alive = module && module->GetPlatform();
  g_witness.font_cache_gone = module && !module->GetFontCache();
}

TEST(GraphicsModuleTest, DestructionOrder) {
  ASSERT_TRUE(KL_InitGraphicsEngine());
  CKL_GraphicsModule* module = KL_GetGraphicsModule();
  ASSERT_TRUE(module->GetFontCache());
  static int token;
  module->SetFontMgr(reinterpret_cast<CKL_FontMgr*>(&token), DestroyFakeFontMgr);
  EXPECT_EQ(module->GetFontMgr(), reinterpret_cast<CKL_FontMgr*>(&token));
  KL_DestroyGraphicsEngine();
  EXPECT_TRUE(g_witness.destroyed);
  EXPECT_TRUE(g_witness.platform_alive);
  EXPECT_TRUE(g_witness.font_cache_gone);
}

}  // namespace
