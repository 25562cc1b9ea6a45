// Replays the PNG fuzz target's committed seeds, whole and cut short.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/core/images/reader_images.h"

int KL_PngLoadFuzzOne(const uint8_t* data, size_t size);

namespace pngload_fuzz_replay_test {

TEST(PngLoadFuzzReplay, SeedsAndTheirPrefixes) {
  int replayed = 0;
  const std::filesystem::path dir = std::filesystem::path(PAGORY_TEST_DATA) / "pngload_seeds";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    for (size_t cut = 0; cut <= data.size(); cut += 3) {
      const std::string prefix = data.substr(0, cut);
      KL_PngLoadFuzzOne(reinterpret_cast<const uint8_t*>(prefix.data()), prefix.size());
      ++replayed;
    }
  }
  EXPECT_GE(replayed, 40);
  Reader_ReleaseCodecModules();
}

}  // namespace pngload_fuzz_replay_test
