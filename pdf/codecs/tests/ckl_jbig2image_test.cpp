#include "pdf/codecs/ckl_jbig2image.h"

#include <gtest/gtest.h>

#include "pdf/codecs/tests/jbig2_test_allocator.h"
#include "pdf/codecs/tests/jbig2_test_encoder.h"

namespace ckl_jbig2image_test {

namespace {

using jbig2_test::Bitmap;
using jbig2_test::TestAllocator;

KL_JBig2Ptr<CKL_JBig2Image> FromBitmap(IKL_JBig2Allocator* allocator, const Bitmap& bitmap) {
  auto image = CKL_JBig2Image::CreateNew(allocator, bitmap.width, bitmap.height);
  if (image && image->GetData()) {
    image->Fill(0);
    for (int y = 0; y < bitmap.height; ++y) {
      for (int x = 0; x < bitmap.width; ++x) image->SetPixel(x, y, bitmap.Get(x, y));
    }
  }
  return image;
}

Bitmap ToBitmap(const CKL_JBig2Image& image) {
  return jbig2_test::UnpackRows(image.GetData(), image.GetWidth(), image.GetHeight(),
                                image.GetStride());
}

int Apply(int d, int s, KL_JBig2ComposeOp op) {
  switch (op) {
    case KL_JBIG2_COMPOSE_OR:
      return d | s;
    case KL_JBIG2_COMPOSE_AND:
      return d & s;
    case KL_JBIG2_COMPOSE_XOR:
      return d ^ s;
    case KL_JBIG2_COMPOSE_XNOR:
      return !(d ^ s);
    case KL_JBIG2_COMPOSE_REPLACE:
      return s;
  }
  return d;
}

TEST(JBig2ImageTest, CreateFollowsTheSizeRule) {
  struct Case {
    KL_INT32 width;
    KL_INT32 height;
    KL_INT32 stride;
    bool buffer;
    bool owns;
  };
  const Case cases[] = {
      {0, 5, 0, false, false},
      {5, 0, 4, false, false},
      {1, 1, 4, true, true},
      {32, 2, 4, true, true},
      {33, 2, 8, true, true},
      {32000, 26213, 4000, true, true},
      {32000, 26214, 4000, false, true},
      {-1, 4, 0, false, false},
      {0x7FFFFFFF, 1, 0x10000000, false, true},
  };
  for (const Case& c : cases) {
    TestAllocator allocator;
    CKL_JBig2Image image(&allocator);
    EXPECT_TRUE(image.Create(c.width, c.height));
    EXPECT_EQ(image.GetStride(), c.stride) << c.width << "x" << c.height;
    EXPECT_EQ(image.GetData() != nullptr, c.buffer) << c.width << "x" << c.height;
    EXPECT_EQ(image.OwnsData(), c.owns) << c.width << "x" << c.height;
  }
}

TEST(JBig2ImageTest, EmptyImageReadsZeroAndIgnoresWrites) {
  TestAllocator allocator;
  CKL_JBig2Image image(&allocator);
  ASSERT_TRUE(image.Create(0, 3));
  EXPECT_EQ(image.GetPixel(0, 0), 0);
  EXPECT_EQ(image.SetPixel(0, 0, 1), 0);
  image.Fill(1);
  image.CopyLine(0, 1);
  EXPECT_TRUE(image.Expand(10, 1));
  EXPECT_EQ(image.GetHeight(), 3);
  auto other = FromBitmap(&allocator, Bitmap(4, 4));
  EXPECT_EQ(image.ComposeTo(other.get(), 0, 0, KL_JBIG2_COMPOSE_OR), 0);
  EXPECT_EQ(other->ComposeTo(&image, 0, 0, KL_JBIG2_COMPOSE_OR), 0);
}

TEST(JBig2ImageTest, FailedBufferAllocationIsReported) {
  TestAllocator allocator(1);
  CKL_JBig2Image image(&allocator);
  EXPECT_FALSE(image.Create(10, 10));
  EXPECT_EQ(image.GetData(), nullptr);
  TestAllocator allocator2(2);
  EXPECT_FALSE(CKL_JBig2Image::CreateNew(&allocator2, 10, 10));
  EXPECT_EQ(allocator2.live(), 0);
}

// Word-wise composition must equal composing pixel by pixel over the
// clipped overlap, for every operator, at offsets that cross word and byte
// boundaries and the destination's edges.
TEST(JBig2ImageTest, ComposeEqualsPixelByPixelComposition) {
  TestAllocator allocator;
  const Bitmap dst_source = jbig2_test::MakeNoiseBitmap(70, 20, 1, 50);
  const int src_sizes[][2] = {{1, 1},  {3, 2},  {10, 5}, {31, 7},
                              {32, 3}, {33, 9}, {65, 4}, {80, 30}};
  const int offsets[] = {-40, -33, -32, -5, -1, 0, 1, 6, 7, 8, 31, 32, 33, 63, 69, 70};
  for (int op = 0; op <= 4; ++op) {
    for (const auto& size : src_sizes) {
      const Bitmap src_bitmap = jbig2_test::MakeNoiseBitmap(size[0], size[1], size[0] + op, 50);
      auto src = FromBitmap(&allocator, src_bitmap);
      // Set the padding bits: they must not reach the destination.
      for (int y = 0; y < size[1]; ++y) {
        for (int x = size[0]; x < src->GetStride() * 8; ++x) {
          src->GetData()[y * src->GetStride() + x / 8] |= 0x80 >> (x % 8);
        }
      }
      for (int x : offsets) {
        for (int y : {-3, 0, 2, 19}) {
          auto dst = FromBitmap(&allocator, dst_source);
          Bitmap expected = dst_source;
          for (int j = 0; j < size[1]; ++j) {
            for (int i = 0; i < size[0]; ++i) {
              int dx = x + i, dy = y + j;
              if (dx < 0 || dy < 0 || dx >= 70 || dy >= 20) continue;
              expected.Set(dx, dy,
                           Apply(expected.Get(dx, dy), src_bitmap.Get(i, j),
                                 static_cast<KL_JBig2ComposeOp>(op)));
            }
          }
          const bool overlaps = x < 70 && y < 20 && x + size[0] > 0 && y + size[1] > 0;
          EXPECT_EQ(dst->ComposeFrom(x, y, src.get(), static_cast<KL_JBig2ComposeOp>(op)),
                    overlaps ? 1 : 0);
          ASSERT_TRUE(ToBitmap(*dst) == expected)
              << "op " << op << " source " << size[0] << "x" << size[1] << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(JBig2ImageTest, ComposeOutOfRangeOffsetChangesNothing) {
  TestAllocator allocator;
  Bitmap ones(8, 8);
  for (auto& pixel : ones.pixels) pixel = 1;
  auto src = FromBitmap(&allocator, ones);
  auto dst = FromBitmap(&allocator, Bitmap(8, 8));
  EXPECT_EQ(src->ComposeTo(dst.get(), 1048577, 0, KL_JBIG2_COMPOSE_OR), 0);
  EXPECT_EQ(src->ComposeTo(dst.get(), 0, -1048577, KL_JBIG2_COMPOSE_OR), 0);
  EXPECT_EQ(src->ComposeTo(dst.get(), 0x7FFFFFFF, 0x7FFFFFFF, KL_JBIG2_COMPOSE_OR), 0);
  EXPECT_TRUE(ToBitmap(*dst) == Bitmap(8, 8));
}

TEST(JBig2ImageTest, ReplaceTouchesOnlyTheSpan) {
  TestAllocator allocator;
  Bitmap ones(16, 1);
  for (auto& pixel : ones.pixels) pixel = 1;
  auto dst = FromBitmap(&allocator, ones);
  auto src = FromBitmap(&allocator, Bitmap(3, 1));
  ASSERT_EQ(dst->ComposeFrom(6, 0, src.get(), KL_JBIG2_COMPOSE_REPLACE), 1);
  EXPECT_EQ(dst->GetData()[0], 0xFC);
  EXPECT_EQ(dst->GetData()[1], 0x7F);
}

TEST(JBig2ImageTest, ComposeIntoCallerBufferWithUnalignedPitch) {
  TestAllocator allocator;
  std::vector<KL_BYTE> buffer(3 * 5 + 1, 0);
  buffer.back() = 0x5A;  // beyond the image: must survive
  CKL_JBig2Image page(&allocator);
  page.Wrap(20, 5, 3, buffer.data());
  Bitmap ones(20, 5);
  for (auto& pixel : ones.pixels) pixel = 1;
  auto src = FromBitmap(&allocator, ones);
  ASSERT_EQ(page.ComposeFrom(0, 0, src.get(), KL_JBIG2_COMPOSE_OR), 1);
  EXPECT_TRUE(ToBitmap(page) == ones);
  EXPECT_EQ(buffer.back(), 0x5A);
}

TEST(JBig2ImageTest, CopyLineFromOutsideClears) {
  TestAllocator allocator;
  Bitmap rows(9, 2);
  for (int x = 0; x < 9; ++x) rows.Set(x, 0, 1);
  auto image = FromBitmap(&allocator, rows);
  image->CopyLine(1, 0);
  image->CopyLine(0, -1);
  for (int x = 0; x < 9; ++x) {
    EXPECT_EQ(image->GetPixel(x, 0), 0);
    EXPECT_EQ(image->GetPixel(x, 1), 1);
  }
}

TEST(JBig2ImageTest, SubImageCutsTheRectangleWithCleanPadding) {
  TestAllocator allocator;
  const Bitmap source = jbig2_test::MakeNoiseBitmap(100, 10, 3, 50);
  auto image = FromBitmap(&allocator, source);
  image->Fill(1);  // padding set everywhere
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 100; ++x) image->SetPixel(x, y, source.Get(x, y));
  }
  for (int x : {-7, 0, 5, 31, 32, 45, 90}) {
    for (int w : {1, 9, 32, 40}) {
      auto sub = image->SubImage(x, 2, w, 5);
      ASSERT_TRUE(sub);
      Bitmap expected(w, 5);
      for (int j = 0; j < 5; ++j) {
        for (int i = 0; i < w; ++i) expected.Set(i, j, source.Get(x + i, 2 + j));
      }
      EXPECT_TRUE(ToBitmap(*sub) == expected) << x << " " << w;
      const int last = (w - 1) / 8;
      EXPECT_EQ(sub->GetData()[last] & (0xFF >> ((w - 1) % 8 + 1)), 0) << "padding of " << w;
    }
  }
  EXPECT_FALSE(image->SubImage(0, 0, 0, 3));
  CKL_JBig2Image empty(&allocator);
  ASSERT_TRUE(empty.Create(0, 0));
  auto from_empty = empty.SubImage(0, 0, 5, 5);
  ASSERT_TRUE(from_empty);
  EXPECT_TRUE(ToBitmap(*from_empty) == Bitmap(5, 5));
}

TEST(JBig2ImageTest, ExpandFillsNewRowsAndKeepsOldOnes) {
  TestAllocator allocator;
  const Bitmap source = jbig2_test::MakeNoiseBitmap(20, 10, 2, 50);
  auto image = FromBitmap(&allocator, source);
  ASSERT_TRUE(image->Expand(14, 1));
  EXPECT_EQ(image->GetHeight(), 14);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) ASSERT_EQ(image->GetPixel(x, y), source.Get(x, y));
  }
  for (int i = 10 * 4; i < 14 * 4; ++i) EXPECT_EQ(image->GetData()[i], 0xFF);
}

// The page grows by a region's bottom edge, a file value: the size limit
// must hold, and a buffer the image does not own must never be reallocated.
TEST(JBig2ImageTest, ExpandRefusesSizesOverTheLimitAndBorrowedBuffers) {
  TestAllocator allocator;
  CKL_JBig2Image image(&allocator);
  ASSERT_TRUE(image.Create(32000, 10));
  EXPECT_TRUE(image.Expand(26213, 0));
  EXPECT_FALSE(image.Expand(26214, 0));
  EXPECT_FALSE(image.Expand(0x7FFFFFFF, 0));
  EXPECT_EQ(image.GetHeight(), 26213);

  std::vector<KL_BYTE> buffer(4 * 2);
  CKL_JBig2Image wrapped(&allocator);
  wrapped.Wrap(8, 2, 4, buffer.data());
  EXPECT_FALSE(wrapped.Expand(4, 0));
  EXPECT_EQ(wrapped.GetHeight(), 2);

  TestAllocator failing(2);
  CKL_JBig2Image small(&failing);
  ASSERT_TRUE(small.Create(8, 2));
  EXPECT_FALSE(small.Expand(4, 0));
  EXPECT_EQ(small.GetHeight(), 2);
}

TEST(JBig2ImageTest, CopyAndDetach) {
  TestAllocator allocator;
  const Bitmap source = jbig2_test::MakeNoiseBitmap(13, 4, 8, 50);
  auto image = FromBitmap(&allocator, source);
  CKL_JBig2Image copy(&allocator);
  ASSERT_TRUE(copy.Copy(*image));
  EXPECT_TRUE(ToBitmap(copy) == source);
  EXPECT_NE(copy.GetData(), image->GetData());
  KL_BYTE* data = copy.DetachData();
  EXPECT_EQ(copy.GetData(), nullptr);
  allocator.Free(data);
}

}  // namespace

}  // namespace ckl_jbig2image_test
