// The comment summary fuzz target's seeds replayed as a test: font arrays
// that reach themselves, a reply chain 300 deep, a reply cycle, 23-byte
// dates with bad digits, "DA" without "Tf", fonts without encodings and a
// font file stream whose dictionary names itself several times.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "gtest/gtest.h"
#include "markup/comments/tests/comment_fdf_test_support.h"

int Reader_CommentSummaryFuzzOne(const uint8_t* data, size_t size);

namespace comment_summary_fuzz_seeds_test {

TEST(CommentSummaryFuzzSeeds, EverySeedSummarisesQuickly) {
  const std::string folder = std::string(PAGORY_TEST_DATA) + "/comment_summary_seeds";
  std::map<std::string, int> collected;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const std::string bytes = comment_fdf_test::ReadFile(entry.path().string());
    const auto start = std::chrono::steady_clock::now();
    collected[name] =
        Reader_CommentSummaryFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
    EXPECT_LT(seconds.count(), 5.0);
  }
  EXPECT_EQ(collected["array_cycles.pdf"], 1);
  EXPECT_EQ(collected["deep_replies.pdf"], 301);
  EXPECT_EQ(collected["reply_cycle.pdf"], 3);
  EXPECT_EQ(collected["bad_dates.pdf"], 6);
  EXPECT_EQ(collected["fonts.pdf"], 2);
  EXPECT_EQ(collected["stream_cycle.pdf"], 1);
  // Bytes that are no PDF open nothing.
  const std::string junk = "not a pdf";
  EXPECT_EQ(
      Reader_CommentSummaryFuzzOne(reinterpret_cast<const uint8_t*>(junk.data()), junk.size()), -1);
}

}  // namespace comment_summary_fuzz_seeds_test
