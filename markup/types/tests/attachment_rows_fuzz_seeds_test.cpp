// The attachments panel fuzz target's seeds, replayed on every build: the
// panel fixtures and rows with hostile dates, sizes and file specifications.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

int Reader_AttachmentRowsFuzzOne(const uint8_t* data, size_t size);

namespace attachment_rows_fuzz_seeds_test {
namespace {

TEST(AttachmentRowsFuzzTest, SeedCorpus) {
  // The rows of each seed: entries and annotations with a dictionary "FS".
  const std::map<std::string, int> expected = {
      {"panel.pdf", 3}, {"panel_qpdf.pdf", 4}, {"hostile.pdf", 6}};
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) +
                                                               "/attachment_rows_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const int rows =
        Reader_AttachmentRowsFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    auto it = expected.find(name);
    if (it != expected.end()) {
      EXPECT_EQ(rows, it->second);
    }
    ++seeds;
  }
  EXPECT_GE(seeds, 3);
  EXPECT_EQ(Reader_AttachmentRowsFuzzOne(nullptr, 0), 0);
}

}  // namespace
}  // namespace attachment_rows_fuzz_seeds_test
