// The heap fuzz target run as an ordinary test over generated programs.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

int KL_JSHeapFuzzOne(const uint8_t* data, size_t size);

namespace js_heap_fuzz_replay_test {

TEST(HeapFuzzReplay, GeneratedPrograms) {
  std::mt19937 random(99);
  for (int program = 0; program < 100; ++program) {
    std::vector<uint8_t> bytes(random() % 1024);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    KL_JSHeapFuzzOne(bytes.data(), bytes.size());
  }
  // Empty and tiny inputs.
  KL_JSHeapFuzzOne(nullptr, 0);
  const uint8_t one[] = {0x05};
  KL_JSHeapFuzzOne(one, 1);
}

// The committed seeds the fuzzer starts from (tests/data/make_heap_seeds.py):
// every block they keep survives the collections whole, or the target traps.
TEST(HeapFuzzReplay, CommittedSeeds) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/heap_seeds")) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(bytes.empty());
    KL_JSHeapFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++seeds;
  }
  EXPECT_GE(seeds, 4);  // those make_heap_seeds.py writes; more may join them
}

}  // namespace js_heap_fuzz_replay_test
