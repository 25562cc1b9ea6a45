#include "pdf/graphics/ckl_facemeasures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "pdf/graphics/ckl_fontmgr.h"

namespace {

std::shared_ptr<const KL_FaceMeasures> Measures(KL_INT32 advance) {
  auto measures = std::make_shared<KL_FaceMeasures>();
  measures->advances.push_back(advance);
  return measures;
}

// Past the bound the least recently used face goes; a lookup counts as a
// use, and measures handed out stay valid after their entry goes.
TEST(FaceMeasureCache, KeepsTheMostRecentlyUsedFacesWithinTheBound) {
  CKL_FaceMeasureCache cache(2);
  cache.Store("a", Measures(1));
  cache.Store("b", Measures(2));
  std::shared_ptr<const KL_FaceMeasures> a = cache.Find("a");
  ASSERT_NE(a, nullptr);
  cache.Store("c", Measures(3));
  EXPECT_EQ(cache.GetEntryCount(), 2);
  EXPECT_EQ(cache.Find("b"), nullptr);
  EXPECT_NE(cache.Find("c"), nullptr);
  cache.Clear();
  EXPECT_EQ(cache.Find("a"), nullptr);
  EXPECT_EQ(a->advances[0], 1);
  EXPECT_EQ(cache.GetStoreCount(), 3);

  CKL_FaceMeasureCache none(0);
  EXPECT_NE(none.Store("a", Measures(1)), nullptr);
  EXPECT_EQ(none.GetEntryCount(), 0);
}

// Threads measuring the same face at once all get the measures stored
// first, so every document writes the same widths.
TEST(FaceMeasureCache, ThreadsStoringTheSameFaceShareTheFirstMeasures) {
  CKL_FaceMeasureCache cache;
  std::vector<std::shared_ptr<const KL_FaceMeasures>> got(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < got.size(); ++i)
    threads.emplace_back([&, i] {
      for (int k = 0; k < 200; ++k) cache.Find("face" + std::to_string(k % 5));
      got[i] = cache.Store("face", Measures(static_cast<KL_INT32>(i)));
    });
  for (std::thread& thread : threads) thread.join();
  for (const auto& measures : got) EXPECT_EQ(measures, got[0]);
  EXPECT_EQ(cache.GetStoreCount(), 1);
}

// The process's measures go with the font manager.
TEST(FaceMeasureCache, TheFontManagerEmptiesTheProcessCacheWhenItGoes) {
  KL_GetFaceMeasureCache().Store("face-for-manager-test", Measures(5));
  { CKL_FontMgr manager; }
  EXPECT_EQ(KL_GetFaceMeasureCache().Find("face-for-manager-test"), nullptr);
  EXPECT_EQ(KL_GetFaceMeasureCache().GetEntryCount(), 0);
}

}  // namespace
