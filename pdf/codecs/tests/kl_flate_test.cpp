#include "pdf/codecs/kl_flate.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <memory>

#include "base/kl_memory.h"
#include "base/tests/containers_test_allocator.h"
#include "pdf/codecs/tests/flate_test_streams.h"

namespace {

using flate_test::Bytes;

struct Inflated {
  bool ok;
  Bytes out;
  KL_UINT32 consumed;
};

Inflated Uncompress(const Bytes& src, KL_UINT32 estimate = 0,
                    KL_UINT32 max_size = KL_MAX_DECODED_SIZE) {
  KL_BYTE* dest = nullptr;
  KL_UINT32 size = 0, consumed = 0;
  const bool ok = KL_FlateUncompress(src.data(), static_cast<KL_UINT32>(src.size()), estimate,
                                     &dest, &size, &consumed, max_size);
  EXPECT_EQ(ok, dest != nullptr);
  Inflated result{ok, Bytes(dest, dest + size), consumed};
  KL_Free(dest);
  return result;
}

TEST(FlateTest, InflateStreamReportsProgressThroughSmallBuffers) {
  const Bytes data = flate_test::Pattern(50000, 1);
  const Bytes coded = flate_test::Zlib(data);
  std::unique_ptr<KL_InflateStream, KL_InflateStreamDeleter> stream(
      KL_InflateInit(KL_FlateAlloc, KL_FlateFree));
  ASSERT_TRUE(stream);
  KL_InflateSetInput(stream.get(), coded.data(), static_cast<KL_UINT32>(coded.size()));
  EXPECT_EQ(KL_InflateAvailIn(stream.get()), coded.size());
  Bytes out;
  KL_BYTE chunk[777];
  int result = Z_OK;
  while (result == Z_OK) {
    result = KL_InflateOutput(stream.get(), chunk, sizeof(chunk));
    const KL_UINT32 produced = sizeof(chunk) - KL_InflateAvailOut(stream.get());
    out.insert(out.end(), chunk, chunk + produced);
    EXPECT_EQ(KL_InflateTotalOut(stream.get()), out.size());
  }
  EXPECT_EQ(result, Z_STREAM_END);
  EXPECT_EQ(out, data);
  EXPECT_EQ(KL_InflateTotalIn(stream.get()), coded.size());
  EXPECT_EQ(KL_InflateAvailIn(stream.get()), 0u);
}

TEST(FlateTest, UncompressRoundTripsWhateverTheEstimate) {
  const struct {
    const char* name;
    Bytes data;
  } cases[] = {
      {"empty", {}},
      {"one byte", {7}},
      {"pattern", flate_test::Pattern(100000, 2)},
      {"noise", flate_test::Noise(70000, 3)},
      // About 1000:1, far beyond the first buffer and the ratio step.
      {"zeros", Bytes(3 << 20, 0)},
  };
  for (const auto& c : cases) {
    const Bytes coded = flate_test::Zlib(c.data);
    const KL_UINT32 exact = static_cast<KL_UINT32>(c.data.size());
    for (KL_UINT32 estimate : {0u, 1u, exact, exact + 100000}) {
      const Inflated inflated = Uncompress(coded, estimate);
      EXPECT_TRUE(inflated.ok) << c.name << " estimate " << estimate;
      EXPECT_EQ(inflated.out, c.data) << c.name << " estimate " << estimate;
      EXPECT_EQ(inflated.consumed, coded.size()) << c.name << " estimate " << estimate;
    }
  }
}

TEST(FlateTest, UncompressConsumesOnlyTheZlibStream) {
  const Bytes data = flate_test::Pattern(5000, 4);
  Bytes coded = flate_test::Zlib(data);
  const size_t stream_size = coded.size();
  coded.insert(coded.end(), {'\r', '\n', 'e', 'n', 'd', 's', 't', 'r', 'e', 'a', 'm'});
  const Inflated inflated = Uncompress(coded);
  EXPECT_EQ(inflated.out, data);
  EXPECT_EQ(inflated.consumed, stream_size);
}

TEST(FlateTest, DamagedDataKeepsWhatWasDecodedBefore) {
  const Bytes data = flate_test::Pattern(200000, 5);
  const Bytes coded = flate_test::Zlib(data);

  const Bytes truncated(coded.begin(), coded.begin() + coded.size() / 2);
  const Inflated cut = Uncompress(truncated);
  EXPECT_TRUE(cut.ok);
  EXPECT_GT(cut.out.size(), 0u);
  EXPECT_LT(cut.out.size(), data.size());
  EXPECT_TRUE(std::equal(cut.out.begin(), cut.out.end(), data.begin()));

  // The checksum is not checked: a wrong one gives all the data, takes the
  // same input, and the stream ends as a right one does.
  Bytes bad_checksum = coded;
  bad_checksum.back() ^= 0xFF;
  const Inflated checked = Uncompress(bad_checksum);
  EXPECT_TRUE(checked.ok);
  EXPECT_EQ(checked.out, data);
  EXPECT_EQ(checked.consumed, coded.size());
  std::unique_ptr<KL_InflateStream, KL_InflateStreamDeleter> stream(
      KL_InflateInit(KL_FlateAlloc, KL_FlateFree));
  ASSERT_TRUE(stream);
  KL_InflateSetInput(stream.get(), bad_checksum.data(),
                     static_cast<KL_UINT32>(bad_checksum.size()));
  Bytes whole(data.size() + 16);
  EXPECT_EQ(KL_InflateOutput(stream.get(), whole.data(), static_cast<KL_UINT32>(whole.size())),
            Z_STREAM_END);
  EXPECT_EQ(KL_InflateTotalOut(stream.get()), data.size());
  EXPECT_EQ(KL_InflateAvailIn(stream.get()), 0u);

  const Inflated garbage = Uncompress(flate_test::Noise(100, 6));
  EXPECT_TRUE(garbage.ok);
  EXPECT_TRUE(garbage.out.empty());
}

TEST(FlateTest, OutputStopsAtTheMaximumSize) {
  // 16 MiB of zeros in about 16 KiB: a small stream must not make the
  // decoder allocate without bound.
  const Bytes coded = flate_test::Zlib(Bytes(16 << 20, 0), 9);
  for (KL_UINT32 estimate : {0u, 100u, 64u << 20}) {
    const Inflated inflated = Uncompress(coded, estimate, 100000);
    EXPECT_TRUE(inflated.ok);
    EXPECT_EQ(inflated.out, Bytes(100000, 0)) << "estimate " << estimate;
  }
}

TEST(FlateTest, UncompressFailsCleanlyWhenMemoryRunsOut) {
  const Bytes data = flate_test::Pattern(300000, 7);
  const Bytes coded = flate_test::Zlib(data);
  bool succeeded = false;
  for (int n = 0; n < 40 && !succeeded; ++n) {
    ScopedTestAllocator allocator;
    allocator.FailAfter(n);
    const Inflated inflated = Uncompress(coded);
    if (inflated.ok) {
      EXPECT_EQ(inflated.out, data) << n;
      succeeded = true;
    }
    EXPECT_EQ(allocator.live(), 0) << n;
  }
  EXPECT_TRUE(succeeded);
}

TEST(FlateTest, CompressMakesZlibData) {
  const Bytes data = flate_test::Pattern(30000, 8);
  Bytes out(compressBound(data.size()));
  KL_UINT32 size = static_cast<KL_UINT32>(out.size());
  ASSERT_EQ(KL_Compress(out.data(), &size, data.data(), static_cast<KL_UINT32>(data.size())), Z_OK);
  out.resize(size);
  EXPECT_EQ(Uncompress(out).out, data);
  KL_UINT32 tiny = 4;
  EXPECT_EQ(KL_Compress(out.data(), &tiny, data.data(), static_cast<KL_UINT32>(data.size())),
            Z_BUF_ERROR);
}

}  // namespace
