// Replays the decode fuzz target's seeds and damaged variants of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "pdf/devices/tests/devices_test_util.h"

int PdfDevicesDecodeFuzzOne(const uint8_t* data, size_t size);

namespace {

TEST(GdiplusDecodeFuzzSeedsTest, SeedsAndTheirDamagedFormsRunClean) {
  devices_test::EngineScope engine;
  const std::filesystem::path dir = std::filesystem::path(PAGORY_TEST_DATA) / "decode_seeds";
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    ++seeds;
    PdfDevicesDecodeFuzzOne(bytes.data(), bytes.size());
    // Cut short, and with bytes flipped through the header and body.
    for (size_t cut : {size_t{1}, bytes.size() / 3, bytes.size() / 2, bytes.size() - 1})
      if (cut < bytes.size()) PdfDevicesDecodeFuzzOne(bytes.data(), cut);
    for (size_t at = 0; at < bytes.size(); at += 1 + bytes.size() / 64) {
      std::vector<uint8_t> damaged = bytes;
      damaged[at] ^= 0xFF;
      PdfDevicesDecodeFuzzOne(damaged.data(), damaged.size());
    }
  }
  EXPECT_GE(seeds, 5);
}

}  // namespace
