#include "pdf/codecs/ckl_scanlinereader.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/ikl_pausecheck.h"

namespace {

// A decoder whose row r is pitch bytes of value r, counting its work.
class CountingReader : public CKL_ScanlineReader {
 public:
  CountingReader(KL_INT32 width, KL_INT32 height, KL_INT32 pitch) : row_(pitch) {
    orig_width_ = output_width_ = width;
    orig_height_ = output_height_ = height;
    components_ = 1;
    bits_per_component_ = 8;
    pitch_ = pitch;
  }

  int decoded = 0;
  int restarts = 0;
  std::vector<KL_INT32> decoded_rows;
  bool can_restart = true;

 protected:
  bool Restart() override {
    ++restarts;
    position_ = 0;
    return can_restart;
  }
  const KL_BYTE* DecodeNextLine() override {
    ++decoded;
    decoded_rows.push_back(position_);
    for (KL_BYTE& b : row_) b = static_cast<KL_BYTE>(position_);
    ++position_;
    return row_.data();
  }
  void OnOutputSize(KL_INT32, KL_INT32) override {}

 private:
  std::vector<KL_BYTE> row_;
  KL_INT32 position_ = 0;
};

TEST(ScanlineReaderTest, AskingForTheSameRowTwiceDecodesItOnce) {
  CountingReader reader(4, 10, 4);
  const KL_BYTE* first = reader.Line(0);
  ASSERT_TRUE(first);
  EXPECT_EQ(reader.Line(0), first);
  EXPECT_EQ(reader.decoded, 1);
  EXPECT_EQ(reader.restarts, 1);
}

TEST(ScanlineReaderTest, AnEarlierRowWithoutCacheRewinds) {
  CountingReader reader(4, 20, 4);
  ASSERT_TRUE(reader.Line(9));
  reader.decoded_rows.clear();
  const KL_BYTE* row = reader.Line(5);
  ASSERT_TRUE(row);
  EXPECT_EQ(row[0], 5);
  EXPECT_EQ(reader.decoded_rows, (std::vector<KL_INT32>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(reader.restarts, 2);
}

TEST(ScanlineReaderTest, CachedRowsAreNotDecodedAgain) {
  CountingReader reader(4, 20, 4);
  reader.SetOutputSize(4, 20);
  ASSERT_TRUE(reader.Line(9));
  reader.decoded_rows.clear();
  const KL_BYTE* row = reader.Line(3);
  ASSERT_TRUE(row);
  EXPECT_EQ(row[0], 3);
  EXPECT_TRUE(reader.decoded_rows.empty());
  row = reader.Line(12);
  ASSERT_TRUE(row);
  EXPECT_EQ(row[3], 12);
  EXPECT_EQ(reader.decoded_rows, (std::vector<KL_INT32>{10, 11, 12}));
}

TEST(ScanlineReaderTest, SameOutputSizeKeepsTheCacheWhateverTheSigns) {
  CountingReader reader(4, 20, 4);
  reader.SetOutputSize(4, 20);
  ASSERT_TRUE(reader.Line(5));
  reader.SetOutputSize(-4, -20);
  reader.decoded_rows.clear();
  ASSERT_TRUE(reader.Line(2));
  EXPECT_TRUE(reader.decoded_rows.empty());
  reader.DropCache();
  ASSERT_TRUE(reader.Line(2));
  EXPECT_FALSE(reader.decoded_rows.empty());
}

class AlwaysPause : public IKL_PauseCheck {
 public:
  KL_BOOL ShouldPause() override { return 1; }
};

TEST(ScanlineReaderTest, SkipToDecodesOneRowPerCallWhenAlwaysPaused) {
  CountingReader reader(4, 20, 4);
  AlwaysPause pause;
  int calls = 0;
  while (reader.SkipTo(6, &pause)) {
    ++calls;
    EXPECT_EQ(reader.decoded, calls);
  }
  EXPECT_EQ(calls, 6);
  EXPECT_EQ(reader.decoded, 6);
  EXPECT_EQ(reader.Line(6)[0], 6);
  EXPECT_EQ(reader.decoded, 7);
}

TEST(ScanlineReaderTest, SkipToWithoutPauseCheckRunsToTheRow) {
  CountingReader reader(4, 20, 4);
  EXPECT_EQ(reader.SkipTo(15, nullptr), 0);
  EXPECT_EQ(reader.decoded, 15);
  // Past the image: decodes to the end and no further.
  EXPECT_EQ(reader.SkipTo(1 << 30, nullptr), 0);
  EXPECT_EQ(reader.decoded, 20);
}

TEST(ScanlineReaderTest, RowsOutsideTheImageAndFailedRestartsGiveNull) {
  CountingReader reader(4, 20, 4);
  EXPECT_EQ(reader.Line(-1), nullptr);
  EXPECT_EQ(reader.Line(20), nullptr);
  reader.can_restart = false;
  EXPECT_EQ(reader.Line(0), nullptr);
  EXPECT_EQ(reader.decoded, 0);
}

TEST(ScanlineReaderTest, BaseReportsNoSourceUse) {
  CountingReader reader(4, 20, 4);
  EXPECT_EQ(reader.SourceBytesUsed(), -1);
  EXPECT_EQ(reader.Width(), 4);
  EXPECT_EQ(reader.Height(), 20);
  EXPECT_EQ(reader.Components(), 1);
  EXPECT_EQ(reader.BitsPerComponent(), 8);
  EXPECT_EQ(reader.ColorsTransformed(), 0);
}

// pitch x height is 2^32 here: computed in 32 bits it wraps to 0 and a cache
// of no rows would be written into. The cache must be refused instead and
// rows still delivered.
TEST(ScanlineReaderTest, CacheWhoseSizeOverflows32BitsIsRefused) {
  CountingReader reader(0x10000, 0x10000, 0x10000);
  reader.SetOutputSize(0x10000, 0x10000);
  const KL_BYTE* row = reader.Line(2);
  ASSERT_TRUE(row);
  EXPECT_EQ(row[0xFFFF], 2);
  reader.decoded_rows.clear();
  ASSERT_TRUE(reader.Line(1));
  EXPECT_EQ(reader.decoded_rows, (std::vector<KL_INT32>{0, 1}));  // no cache: decoded again
}

}  // namespace
