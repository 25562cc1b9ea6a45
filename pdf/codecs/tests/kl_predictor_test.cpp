#include "pdf/codecs/kl_predictor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/kl_memory.h"
#include "pdf/codecs/tests/flate_test_streams.h"

namespace {

using flate_test::Bytes;

// Runs KL_PNGPredictBuffer over a copy of data in a memory-manager block.
Bytes PngUnfilter(const Bytes& data, int colors, int bpc, int columns, bool* ok = nullptr) {
  auto* block = static_cast<KL_BYTE*>(KL_Alloc(data.size() + 1));
  std::memcpy(block, data.data(), data.size());
  KL_UINT32 size = static_cast<KL_UINT32>(data.size());
  const bool done = KL_PNGPredictBuffer(&block, &size, colors, bpc, columns);
  if (ok) *ok = done;
  Bytes out(block, block + size);
  KL_Free(block);
  return out;
}

TEST(PredictorTest, KindByPredictorValue) {
  const struct {
    int predictor;
    KL_PredictorKind kind;
  } cases[] = {
      {0, KL_PredictorKind::kNone}, {1, KL_PredictorKind::kNone}, {2, KL_PredictorKind::kTIFF},
      {3, KL_PredictorKind::kNone}, {9, KL_PredictorKind::kNone}, {10, KL_PredictorKind::kPNG},
      {15, KL_PredictorKind::kPNG}, {99, KL_PredictorKind::kPNG}, {-2, KL_PredictorKind::kNone},
  };
  for (const auto& c : cases) EXPECT_EQ(KL_GetPredictorKind(c.predictor), c.kind) << c.predictor;
}

TEST(PredictorTest, RowSizeRoundsUpAndRefusesHugeOrNegativeProducts) {
  EXPECT_EQ(KL_PredictorRowSize(3, 8, 10), 30);
  EXPECT_EQ(KL_PredictorRowSize(1, 1, 9), 2);
  EXPECT_EQ(KL_PredictorRowSize(3, 16, 5), 30);
  EXPECT_EQ(KL_PredictorRowSize(0, 8, 10), 0);
  EXPECT_EQ(KL_PredictorRowSize(1, 8, 0x7FFFFFF8 / 8), 0x7FFFFFF8 / 8);
  EXPECT_EQ(KL_PredictorRowSize(1, 1, 0x7FFFFFF8), 0x0FFFFFFF);
  EXPECT_EQ(KL_PredictorRowSize(1, 1, 0x7FFFFFF9), -1);
  EXPECT_EQ(KL_PredictorRowSize(3, 16, 100000000), -1);
  EXPECT_EQ(KL_PredictorRowSize(0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF), -1);
  EXPECT_EQ(KL_PredictorRowSize(-1, 8, 1), -1);
  EXPECT_EQ(KL_PredictorRowSize(1, -8, 1), -1);
  EXPECT_EQ(KL_PredictorRowSize(1, 8, -1), -1);
}

TEST(PredictorTest, PaethPicksTheNearestNeighbourTiesGoingLeftThenUp) {
  const struct {
    int left, above, upper_left, expected;
  } cases[] = {
      {10, 20, 10, 20},   // estimate 20: above is nearest
      {5, 100, 50, 50},   // estimate 55: upper-left is nearest
      {10, 25, 20, 10},   // estimate 15: left and upper-left tie, left wins
      {10, 40, 20, 40},   // estimate 30: above and upper-left tie, above wins
      {200, 10, 0, 200},  // estimate 210: left is nearest
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KL_PaethPredictor(c.left, c.above, c.upper_left), c.expected)
        << c.left << " " << c.above << " " << c.upper_left;
  }
}

// Every PNG filter, alone and mixed, at several pixel widths, including
// 16-bit samples and sub-byte pixels.
TEST(PredictorTest, PngBufferUndoesEveryRowFilter) {
  const struct {
    int colors, bpc, columns;
  } layouts[] = {{1, 8, 17}, {3, 8, 9}, {4, 8, 5}, {3, 16, 7}, {1, 1, 21}, {2, 4, 3}, {1, 8, 1}};
  const std::vector<std::vector<int>> filter_sets = {{0}, {1}, {2}, {3}, {4}, {4, 3, 2, 1, 0}};
  for (const auto& l : layouts) {
    const size_t row_size = (l.colors * l.bpc * l.columns + 7) / 8;
    const size_t bpp = (l.colors * l.bpc + 7) / 8;
    const Bytes image = flate_test::Pattern(row_size * 11, l.columns);
    for (const auto& filters : filter_sets) {
      const Bytes filtered = flate_test::PngFilter(image, row_size, bpp, filters);
      bool ok = false;
      EXPECT_EQ(PngUnfilter(filtered, l.colors, l.bpc, l.columns, &ok), image)
          << l.colors << "x" << l.bpc << "x" << l.columns << " filter " << filters[0];
      EXPECT_TRUE(ok);
    }
  }
}

TEST(PredictorTest, PngTagAboveFourCopiesTheRow) {
  // Row 1 is tagged 2 (Up) to show the copied row is the one above it.
  const Bytes data = {5, 10, 20, 30, 2, 1, 1, 1, 255, 7, 8, 9};
  EXPECT_EQ(PngUnfilter(data, 1, 8, 3), (Bytes{10, 20, 30, 11, 21, 31, 7, 8, 9}));
}

TEST(PredictorTest, PngLastRowOneByteShortCountsTheByteAsZero) {
  // Two whole rows of three bytes, then a Sub row missing its last byte.
  const Bytes data = {0, 1, 2, 3, 2, 1, 1, 1, 1, 5, 5};
  EXPECT_EQ(PngUnfilter(data, 1, 8, 3), (Bytes{1, 2, 3, 2, 3, 4, 5, 10, 10}));
  // Two bytes short: the partial row is dropped.
  const Bytes shorter = {0, 1, 2, 3, 2, 1, 1, 1, 2};
  EXPECT_EQ(PngUnfilter(shorter, 1, 8, 3), (Bytes{1, 2, 3, 2, 3, 4}));
}

TEST(PredictorTest, PngBufferRefusesBadParametersAndKeepsTheData) {
  bool ok = true;
  const Bytes data = {0, 1, 2};
  EXPECT_EQ(PngUnfilter(data, -1, 8, 2, &ok), data);
  EXPECT_FALSE(ok);
  EXPECT_EQ(PngUnfilter(data, 3, 16, 100000000, &ok), data);
  EXPECT_FALSE(ok);
}

TEST(PredictorTest, TiffUndoesDifferences) {
  const struct {
    int colors, bpc, columns;
  } layouts[] = {{1, 8, 13}, {3, 8, 6}, {4, 8, 4}, {1, 16, 9}, {3, 16, 5}};
  for (const auto& l : layouts) {
    const size_t row_size = l.colors * l.bpc * l.columns / 8;
    const size_t bpp = l.colors * l.bpc / 8;
    // Four whole rows and a partial one, which stays as it is.
    Bytes image = flate_test::Pattern(row_size * 4 + row_size / 2, l.colors + l.bpc);
    Bytes data = flate_test::TiffDifference(image, row_size, bpp, l.bpc);
    for (size_t i = row_size * 4; i < image.size(); ++i) data[i] = image[i];
    EXPECT_TRUE(KL_TIFFPredictBuffer(data.data(), static_cast<KL_UINT32>(data.size()), l.colors,
                                     l.bpc, l.columns));
    EXPECT_EQ(data, image) << l.colors << "x" << l.bpc;
  }
}

TEST(PredictorTest, TiffSixteenBitCarriesIntoTheHighByte) {
  Bytes row = {0x00, 0xFF, 0x00, 0x01, 0xFF, 0xFF, 0x00, 0x02};
  KL_TIFFPredictLine(row.data(), static_cast<KL_UINT32>(row.size()), 16, 1);
  // 0x00FF, +0x0001 = 0x0100, +0xFFFF = 0x00FF (mod 65536), +0x0002 = 0x0101.
  EXPECT_EQ(row, (Bytes{0x00, 0xFF, 0x01, 0x00, 0x00, 0xFF, 0x01, 0x01}));
}

// Packed samples are differenced one by one: adding whole bytes would carry
// from one sample into its neighbour.
TEST(PredictorTest, TiffUndoesDifferencesOfPackedSamples) {
  const struct {
    int bpc, colors;
    Bytes differences, samples;
  } cases[] = {
      // 1 bit, gray: each bit is the sum modulo 2 of those up to it.
      {1, 1, {0b10010111, 0b01000000}, {0b11100101, 0b10000000}},
      // 2 bits, RGB: (1,2,3), then differences (3,1,1) (0,2,2) (2,2,0).
      {2, 3, {0b01101111, 0b01010010, 0b10101000}, {0b01101100, 0b11000001, 0b10101110}},
      // 4 bits, two colours: (15,1), then differences (1,15) (8,8).
      {4, 2, {0xF1, 0x1F, 0x88}, {0xF1, 0x00, 0x88}},
      {4, 1, {0x31, 0x10}, {0x34, 0x55}},
  };
  for (const auto& c : cases) {
    Bytes row = c.differences;
    KL_TIFFPredictLine(row.data(), static_cast<KL_UINT32>(row.size()), c.bpc, c.colors);
    EXPECT_EQ(row, c.samples) << c.bpc << " bits x " << c.colors;
  }
  Bytes rows = {0x12, 0x34, 0x56};
  EXPECT_FALSE(KL_TIFFPredictBuffer(rows.data(), 3, 1, 8, -1));
  EXPECT_EQ(rows, (Bytes{0x12, 0x34, 0x56}));
}

}  // namespace
