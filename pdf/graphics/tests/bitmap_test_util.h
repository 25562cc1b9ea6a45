// Bitmaps made for the bitmap operation tests: cleared to one byte value,
// or filled with seeded noise (the alpha mask too, where there is one).
#ifndef PDF_GRAPHICS_TESTS_BITMAP_TEST_UTIL_H_
#define PDF_GRAPHICS_TESTS_BITMAP_TEST_UTIL_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>

#include "pdf/graphics/ckl_bitmap.h"

namespace graphics_test {

inline std::unique_ptr<CKL_Bitmap> MakeBitmap(KL_INT32 w, KL_INT32 h, KL_INT32 format,
                                              KL_BYTE fill = 0) {
  auto bitmap = std::make_unique<CKL_Bitmap>();
  EXPECT_TRUE(bitmap->Create(w, h, format));
  std::memset(bitmap->GetBuffer(), fill, static_cast<size_t>(bitmap->GetPitch()) * h);
  return bitmap;
}

inline std::unique_ptr<CKL_Bitmap> RandomBitmap(KL_INT32 w, KL_INT32 h, KL_INT32 format,
                                                uint32_t seed) {
  auto bitmap = MakeBitmap(w, h, format);
  std::mt19937 random(seed);
  for (KL_INT32 i = 0; i < bitmap->GetPitch() * h; ++i)
    bitmap->GetBuffer()[i] = static_cast<KL_BYTE>(random());
  if (CKL_Bitmap* mask = bitmap->GetAlphaMask())
    for (KL_INT32 i = 0; i < mask->GetPitch() * h; ++i)
      mask->GetBuffer()[i] = static_cast<KL_BYTE>(random());
  return bitmap;
}

}  // namespace graphics_test

#endif  // PDF_GRAPHICS_TESTS_BITMAP_TEST_UTIL_H_
