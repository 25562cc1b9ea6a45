// The heap fuzz target run as an ordinary test over generated programs.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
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

}  // namespace js_heap_fuzz_replay_test
