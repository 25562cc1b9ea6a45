// The form-editing fuzz target over the form seeds, run as an ordinary
// test: counting and enumeration agree after every edit of each script.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

std::string PDF_FormEditScript(const uint8_t* data, size_t size);

namespace {

TEST(FormEditFuzzTest, SeedCorpus) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(PAGORY_TEST_DATA "/form_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each seed with a few trailing bytes, which give it other scripts.
    for (char tail : {'\0', 'a', 'b', 'c'}) {
      if (tail) bytes += tail;
      EXPECT_EQ(PDF_FormEditScript(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                "")
          << entry.path().filename().string() << " +" << tail;
    }
    ++seeds;
  }
  EXPECT_GT(seeds, 0);
}

}  // namespace
