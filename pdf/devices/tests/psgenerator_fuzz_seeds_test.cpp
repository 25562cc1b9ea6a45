// Replays the PostScript generator fuzz target's seeds: each seed's output,
// framed as a page, renders under Ghostscript without an error; cut and
// damaged forms of the seeds run clean.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pdf/devices/tests/devices_test_util.h"

int PdfDevicesPSFuzzOne(const uint8_t* data, size_t size, std::string* out);

namespace {

TEST(PSGeneratorFuzzSeedsTest, SeedsRenderAndDamagedFormsRunClean) {
  devices_test::EngineScope engine;
  ASSERT_TRUE(engine.ok());
  const bool have_gs = devices_test::HaveTool("gs");
  const std::string dir = devices_test::TempDir("ps_seeds");
  const std::filesystem::path seeds = std::filesystem::path(PAGORY_TEST_DATA) / "ps_seeds";
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    ++count;
    std::string ps;
    PdfDevicesPSFuzzOne(bytes.data(), bytes.size(), &ps);
    EXPECT_GT(ps.size(), 605u);
    if (have_gs) {
      const std::string file = dir + "/seed.ps";
      std::ofstream(file, std::ios::binary)
          << "%!PS-Adobe-3.0\n<</PageSize[288 216]>>setpagedevice\nsave\n"
             "0 216 translate 72 150 div dup neg scale\n"
          << ps << "\nrestore showpage\n";
      std::string errors;
      EXPECT_EQ(devices_test::Run(
                    "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage " + file + " 2>&1", &errors),
                0);
      EXPECT_EQ(errors, "");
    }
    for (size_t cut : {size_t{1}, bytes.size() / 3, bytes.size() / 2, bytes.size() - 1})
      if (cut < bytes.size()) PdfDevicesPSFuzzOne(bytes.data(), cut, nullptr);
    for (size_t at = 0; at < bytes.size(); at += 1 + bytes.size() / 48) {
      std::vector<uint8_t> damaged = bytes;
      damaged[at] ^= 0xA5;
      PdfDevicesPSFuzzOne(damaged.data(), damaged.size(), nullptr);
    }
  }
  EXPECT_GE(count, 5);
}

}  // namespace
