// The DEVMODE fuzz target's seeds and random records, replayed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstring>
#include <random>

#include "platform/print/print_api.h"

std::string PlatPrintDevmodeInput(const uint8_t* data, size_t size);

namespace {

TEST(DevmodeFuzzTest, SeedsAndRandomRecordsFailCleanlyOrAnswerValidRecords) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/devmode_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(PlatPrintDevmodeInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
              "")
        << entry.path().filename().string();
    ++seeds;
  }
  EXPECT_GE(seeds, 3);
  // Plausible records with random fields and random tails.
  std::mt19937 random(90);
  for (int k = 0; k < 200; ++k) {
    std::vector<uint8_t> bytes(220 + random() % 600);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    auto* dm = reinterpret_cast<DEVMODEW*>(bytes.data());
    const WORD sizes[] = {0, 50, 101, 102, 156, 188, 212, 220, 221, 5000};
    dm->dmSize = sizes[random() % 10];
    dm->dmDriverExtra = static_cast<WORD>(random() % 700);
    if (random() % 2) std::memcpy(bytes.data() + std::min<size_t>(dm->dmSize, 200), "PGDM", 4);
    ASSERT_EQ(PlatPrintDevmodeInput(bytes.data(), bytes.size()), "") << k;
  }
}

}  // namespace
