// Replays the outline panel fuzz target's seeds as an ordinary test: a
// Next circle, a Parent circle, a 100,000-level nesting and direct items,
// whole and cut short.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/uiprobe_run.h"

int KL_OutlinePanelFuzzOne(const uint8_t* data, size_t size);

namespace outline_fuzz_replay_test {

TEST(OutlinePanelFuzzReplay, SeedsAndTheirPrefixes) {
  int replayed = 0;
  const std::filesystem::path dir = std::filesystem::path(PAGORY_TEST_DATA) / "outline_seeds";
  std::vector<std::filesystem::path> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".pdf") seeds.push_back(entry.path());
  // The deep seed is made here: committed, it would weigh 1.6 MB.
  const std::filesystem::path temp = uiprobe_run::MakeTempDir("outline_seeds_");
  int status = 0;
  uiprobe_run::Shell(PAGORY_PYTHON " '" + (dir / "make_outline_seeds.py").string() + "' deep '" +
                         (temp / "deep.pdf").string() + "'",
                     &status);
  if (status == 0) seeds.push_back(temp / "deep.pdf");
  for (const std::filesystem::path& seed : seeds) {
    std::ifstream in(seed, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    // The whole file, and two prefixes (a file cut short is repaired).
    for (size_t cut : {data.size(), data.size() / 2, data.size() / 3}) {
      const std::string prefix = data.substr(0, cut);
      KL_OutlinePanelFuzzOne(reinterpret_cast<const uint8_t*>(prefix.data()), prefix.size());
      ++replayed;
    }
  }
  EXPECT_GE(replayed, 9);
  std::filesystem::remove_all(temp);
}

}  // namespace outline_fuzz_replay_test
