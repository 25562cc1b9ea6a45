#include "pdf/graphics/ckl_spanrenderer.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibsource.h"

namespace {

// Spans onto 24- and 32-bit rows without clip mask or alpha row, against the
// blend written out: coverage from the cover byte and the colour alpha (or
// the alpha alone for full-cover paths, which R, G, B rows do not take), a
// fully covered pixel taking the stored colour bytes, a partly covered one
// (s c + (255 - s) b) / 255 per channel. The spans start left of the bitmap
// and run past its right edge.
TEST(SpanRendererTest, PlainSpansFollowTheBlend) {
  constexpr KL_INT32 kWidth = 37;
  std::mt19937 random(5);
  auto byte = [&random] {
    const KL_UINT32 v = random();
    return static_cast<KL_BYTE>(v % 4 == 0 ? 0 : v % 4 == 1 ? 255 : v >> 8);
  };
  for (KL_INT32 format : {KL_DIB_Rgb, KL_DIB_Rgb32}) {
    for (KL_UINT32 color : {0xFF3060A0u, 0x80C01040u, 0x01FFFFFFu}) {
      for (bool full_cover : {false, true}) {
        for (bool rgb_order : {false, true}) {
          CKL_Bitmap bitmap;
          ASSERT_TRUE(bitmap.Create(kWidth, 1, format));
          KL_BYTE* row = bitmap.GetBuffer();
          const KL_INT32 bpp = (format & 0xFF) / 8;
          for (KL_INT32 i = 0; i < kWidth * bpp; ++i) row[i] = byte();
          std::vector<KL_BYTE> want(row, row + kWidth * bpp);
          CKL_SpanRenderer renderer;
          ASSERT_TRUE(
              renderer.Init(&bitmap, nullptr, nullptr, color, full_cover, rgb_order, 0, nullptr));
          std::vector<KL_BYTE> covers(kWidth + 8);
          for (KL_BYTE& c : covers) c = byte();
          renderer.RenderSpan(0, -3, kWidth + 8, covers.data());
          const KL_BYTE* stored = renderer.GetDeviceColorBytes();
          const KL_INT32 alpha = color >> 24;
          for (KL_INT32 x = 0; x < kWidth; ++x) {
            const KL_INT32 s = full_cover && !rgb_order ? alpha : covers[x + 3] * alpha / 255;
            KL_BYTE* p = want.data() + x * bpp;
            if (s == 0) continue;
            for (KL_INT32 k = 0; k < (s == 255 ? bpp : 3); ++k)
              p[k] = s == 255 ? stored[k]
                              : static_cast<KL_BYTE>((s * stored[k] + (255 - s) * p[k]) / 255);
          }
          EXPECT_EQ(std::vector<KL_BYTE>(row, row + kWidth * bpp), want)
              << std::hex << format << " " << color << " full " << full_cover << " order "
              << rgb_order;
        }
      }
    }
  }
}

}  // namespace
