// The font-data fuzz targets' seed corpora, run as ordinary tests.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pdf/document/tests/pdf_test_util.h"

int PDF_GsubFuzzOne(const uint8_t* data, size_t size);
int PDF_CJKPackageFuzzOne(const uint8_t* data, size_t size);

namespace {

int ReplaySeeds(const char* folder, int (*fuzz_one)(const uint8_t*, size_t)) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/" + folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    fuzz_one(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    // Every cut of a seed, as damaged input.
    for (size_t size = 0; size < bytes.size(); size += 7) {
      fuzz_one(reinterpret_cast<const uint8_t*>(bytes.data()), size);
    }
    ++seeds;
  }
  return seeds;
}

class FontDataFuzzTest : public pdf_test::CodecRegistrySuite<FontDataFuzzTest> {};

TEST_F(FontDataFuzzTest, GsubSeedCorpus) {
  EXPECT_GT(ReplaySeeds("gsub_seeds", PDF_GsubFuzzOne), 0);
}

TEST_F(FontDataFuzzTest, PackageSeedCorpus) {
  EXPECT_GT(ReplaySeeds("package_seeds", PDF_CJKPackageFuzzOne), 0);
}

}  // namespace
