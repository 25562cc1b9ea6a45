// The fuzz targets' seeds, replayed on every build with cut and bit-flipped
// variants.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "platform/ebook/tests/ebook_test_util.h"

int LectrixZipFuzzOne(const uint8_t* data, size_t size);
int LectrixPackageFuzzOne(const uint8_t* data, size_t size);
int LectrixXhtmlFuzzOne(const uint8_t* data, size_t size);
int LectrixCssFuzzOne(const uint8_t* data, size_t size);
int LectrixTxtFuzzOne(const uint8_t* data, size_t size);

namespace {

using namespace ebook_test;

void Replay(const char* folder, int (*one)(const uint8_t*, size_t), int flips) {
  Pool pool;
  const std::filesystem::path dir = std::filesystem::path(PAGORY_TEST_DATA) / folder;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string seed = ReadFile(entry.path().string());
    ++files;
    auto run = [&](const std::string& v) {
      one(reinterpret_cast<const uint8_t*>(v.data()), v.size());
    };
    run(seed);
    for (size_t cut = 0; cut < seed.size(); cut += 1 + seed.size() / 12) run(seed.substr(0, cut));
    std::mt19937 rng(7);
    for (int i = 0; i < flips && !seed.empty(); ++i) {
      std::string v = seed;
      v[rng() % v.size()] ^= static_cast<char>(1u << (rng() % 8));
      run(v);
    }
  }
  EXPECT_GT(files, 0) << folder;
}

TEST(FuzzSeeds, Zip) { Replay("zip_seeds", &LectrixZipFuzzOne, 40); }
TEST(FuzzSeeds, Package) { Replay("package_seeds", &LectrixPackageFuzzOne, 40); }
TEST(FuzzSeeds, Xhtml) { Replay("xhtml_seeds", &LectrixXhtmlFuzzOne, 60); }
TEST(FuzzSeeds, Css) { Replay("css_seeds", &LectrixCssFuzzOne, 200); }
TEST(FuzzSeeds, Txt) { Replay("txt_seeds", &LectrixTxtFuzzOne, 30); }

}  // namespace
