// The attached-files fuzz target's seeds, replayed on every build: trees
// made by qpdf and pikepdf, hostile trees and hostile names.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

int Reader_EmbeddedFilesFuzzOne(const uint8_t* data, size_t size);

namespace {

TEST(EmbeddedFilesFuzzTest, SeedCorpus) {
  // Streams each seed's file specifications hold.
  const std::map<std::string, int> expected = {
      {"qpdf_flat.pdf", 2}, {"deep3.pdf", 6},    {"cycle.pdf", 1},   {"rootkid.pdf", 1},
      {"deep40.pdf", 0},    {"onelimit.pdf", 1}, {"nondict.pdf", 1}, {"names.pdf", 3},
  };
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) +
                                                               "/embedded_files_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    int streams =
        Reader_EmbeddedFilesFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    auto it = expected.find(name);
    if (it != expected.end()) {
      EXPECT_EQ(streams, it->second);
    }
    ++seeds;
  }
  EXPECT_GE(seeds, 8);
  EXPECT_EQ(Reader_EmbeddedFilesFuzzOne(nullptr, 0), 0);
}

}  // namespace
