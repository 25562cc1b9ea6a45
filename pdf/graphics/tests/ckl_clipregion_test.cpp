#include "pdf/graphics/ckl_clipregion.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A shared 0x108 mask whose pixel (x, y) is value(x, y).
template <typename F>
CKL_SharedBitmapRef MakeMask(KL_INT32 width, KL_INT32 height, F value) {
  CKL_SharedBitmapRef mask(CKL_SharedBitmap::New());
  EXPECT_TRUE(mask->Create(width, height, KL_DIB_8bppMask));
  for (KL_INT32 y = 0; y < height; ++y)
    for (KL_INT32 x = 0; x < width; ++x)
      mask->GetBuffer()[y * mask->GetPitch() + x] = static_cast<KL_BYTE>(value(x, y));
  return mask;
}

std::vector<KL_INT32> Box(const KL_RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

KL_BYTE At(const CKL_ClipRegion& region, KL_INT32 x, KL_INT32 y) {
  return region.GetMask()->GetScanline(y - region.GetBox().top)[x - region.GetBox().left];
}

TEST(ClipRegionTest, RectangleRegions) {
  CKL_ClipRegion region(100, 50);
  EXPECT_EQ(region.GetType(), CKL_ClipRegion::RectI);
  EXPECT_EQ(Box(region.GetBox()), (std::vector<KL_INT32>{0, 0, 100, 50}));
  region.IntersectRect({10, 20, 200, 30});
  EXPECT_EQ(Box(region.GetBox()), (std::vector<KL_INT32>{10, 20, 100, 30}));
  region.IntersectRect({300, 300, 400, 400});
  EXPECT_EQ(Box(region.GetBox()), (std::vector<KL_INT32>{0, 0, 0, 0}));
  region.Reset({1, 2, 3, 4});
  EXPECT_EQ(Box(region.GetBox()), (std::vector<KL_INT32>{1, 2, 3, 4}));
}

TEST(ClipRegionTest, MaskInsideARectangleRegionIsSharedOrCut) {
  auto mask = MakeMask(10, 10, [](int x, int y) { return x * 10 + y; });
  CKL_ClipRegion region(100, 100);
  region.IntersectMaskF(5, 5, mask.Get());
  EXPECT_EQ(region.GetType(), CKL_ClipRegion::MaskF);
  EXPECT_EQ(region.GetMask(), mask.Get());  // wholly inside: shared
  EXPECT_EQ(mask->GetRefCount(), 2);

  CKL_ClipRegion corner({0, 0, 8, 8});
  corner.IntersectMaskF(5, 5, mask.Get());
  EXPECT_EQ(Box(corner.GetBox()), (std::vector<KL_INT32>{5, 5, 8, 8}));
  EXPECT_NE(corner.GetMask(), mask.Get());
  EXPECT_EQ(At(corner, 7, 6), 2 * 10 + 1);
}

TEST(ClipRegionTest, MaskRegionIntersectedWithRectangles) {
  auto mask = MakeMask(10, 10, [](int x, int y) { return x + 20 * y; });
  CKL_ClipRegion region(100, 100);
  region.IntersectMaskF(5, 5, mask.Get());

  region.IntersectRect({0, 0, 50, 50});  // covers the whole box
  EXPECT_EQ(region.GetMask(), mask.Get());
  EXPECT_EQ(region.GetType(), CKL_ClipRegion::MaskF);

  region.IntersectRect({7, 8, 50, 50});  // smaller: a new mask
  EXPECT_EQ(region.GetType(), CKL_ClipRegion::MaskF);
  EXPECT_EQ(Box(region.GetBox()), (std::vector<KL_INT32>{7, 8, 15, 15}));
  EXPECT_NE(region.GetMask(), mask.Get());
  EXPECT_EQ(region.GetMask()->GetWidth(), 8);
  EXPECT_EQ(At(region, 9, 10), 4 + 20 * 5);
  EXPECT_EQ(mask->GetRefCount(), 1);

  CKL_ClipRegion copy(region);
  EXPECT_EQ(copy.GetMask(), region.GetMask());
  EXPECT_EQ(region.GetMask()->GetRefCount(), 2);

  region.IntersectRect({50, 50, 60, 60});  // apart
  EXPECT_EQ(region.GetType(), CKL_ClipRegion::RectI);
  EXPECT_EQ(Box(region.GetBox()), (std::vector<KL_INT32>{0, 0, 0, 0}));
}

TEST(ClipRegionTest, MaskOutsideARectangleRegionEmptiesIt) {
  auto mask = MakeMask(4, 4, [](int, int) { return 255; });
  CKL_ClipRegion region(10, 10);
  region.IntersectMaskF(20, 20, mask.Get());
  EXPECT_EQ(region.GetType(), CKL_ClipRegion::RectI);
  EXPECT_EQ(Box(region.GetBox()), (std::vector<KL_INT32>{0, 0, 0, 0}));
  EXPECT_EQ(mask->GetRefCount(), 1);
}

TEST(ClipRegionTest, TwoMasksMultiplyCoverage) {
  auto first = MakeMask(10, 10, [](int x, int) { return x * 25; });
  auto second = MakeMask(10, 10, [](int, int y) { return 255 - y * 25; });
  CKL_ClipRegion region(100, 100);
  region.IntersectMaskF(0, 0, first.Get());
  region.IntersectMaskF(4, 2, second.Get());
  EXPECT_EQ(region.GetType(), CKL_ClipRegion::MaskF);
  EXPECT_EQ(Box(region.GetBox()), (std::vector<KL_INT32>{4, 2, 10, 10}));
  // (x 25) x (255 - (y - 2) x 25) / 255 at (6, 5).
  EXPECT_EQ(At(region, 6, 5), 150 * 180 / 255);
  EXPECT_EQ(first->GetRefCount(), 1);
  EXPECT_EQ(second->GetRefCount(), 1);

  region.IntersectMaskF(50, 50, second.Get());
  EXPECT_EQ(region.GetType(), CKL_ClipRegion::RectI);
  EXPECT_EQ(region.GetMask(), nullptr);
}

}  // namespace
