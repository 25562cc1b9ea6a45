// The codec fuzz targets' seed corpora, run as ordinary tests.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

int KL_FaxFuzzOne(const uint8_t* data, size_t size);
int KL_JpegFuzzOne(const uint8_t* data, size_t size);
int KL_FlateFuzzOne(const uint8_t* data, size_t size);
int KL_JpxFuzzOne(const uint8_t* data, size_t size);
int KL_JBig2FuzzOne(const uint8_t* data, size_t size);
int KL_ImageFileFuzzOne(const uint8_t* data, size_t size);

namespace codec_fuzz_seeds_test {

int Replay(const char* folder, int (*fuzz_one)(const uint8_t*, size_t)) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA "/") + folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    fuzz_one(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++seeds;
  }
  return seeds;
}

TEST(CodecFuzzTest, FaxSeedCorpus) { EXPECT_GT(Replay("fax_seeds", KL_FaxFuzzOne), 0); }

TEST(CodecFuzzTest, JpegSeedCorpus) { EXPECT_GT(Replay("jpeg_seeds", KL_JpegFuzzOne), 0); }

TEST(CodecFuzzTest, FlateSeedCorpus) { EXPECT_GT(Replay("flate_seeds", KL_FlateFuzzOne), 0); }

TEST(CodecFuzzTest, JpxSeedCorpus) { EXPECT_GT(Replay("jpx_seeds", KL_JpxFuzzOne), 0); }

TEST(CodecFuzzTest, JBig2SeedCorpus) { EXPECT_GT(Replay("jbig2_seeds", KL_JBig2FuzzOne), 0); }

TEST(CodecFuzzTest, ImageFileSeedCorpus) {
  EXPECT_GT(Replay("image_file_seeds", KL_ImageFileFuzzOne), 0);
  // Empty and one-byte inputs go through every decoder too.
  const uint8_t byte = 0x47;
  EXPECT_EQ(KL_ImageFileFuzzOne(&byte, 0), 0);
  EXPECT_EQ(KL_ImageFileFuzzOne(&byte, 1), 0);
}

}  // namespace codec_fuzz_seeds_test
