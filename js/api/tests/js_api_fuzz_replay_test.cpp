// Replays the run fuzz target's seeds: every script of data/scripts under
// every event code, with and without references, and the seeds of
// data/fuzz_seeds.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/tests/kl_read_file.h"
#include "js/api/fuzz/run_fuzz.h"

int KL_JSApiDateTextFuzzOne(const uint8_t* data, size_t size);
int KL_JSApiNumberTextFuzzOne(const uint8_t* data, size_t size);
int KL_JSApiAFFuzzOne(const uint8_t* data, size_t size);
int KL_JSApiMediaFuzzOne(const uint8_t* data, size_t size);

namespace js_api_test {
namespace js_api_fuzz_replay_test {
namespace {

using kl_test::ReadFile;

void Replay(const std::string& bytes) {
  KL_JSApiRunFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(FuzzReplay, ScriptsUnderEveryEvent) {
  const std::filesystem::path data(PAGORY_TEST_DATA);
  const std::string harness = ReadFile(data / "harness.js");
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(data / "scripts")) {
    const std::string script = harness + ReadFile(entry.path());
    for (int code = 0; code < 38; ++code) {
      for (uint8_t flags : {uint8_t{0x00}, uint8_t{0x7f}, uint8_t{0xe9}}) {
        // Selection -1 .. 7, commit key -1, value "12".
        std::string header = {static_cast<char>(code),
                              static_cast<char>(flags),
                              '\xff',
                              '\xff',
                              '\xff',
                              '\xff',
                              7,
                              0,
                              0,
                              0,
                              '\xff',
                              2};
        Replay(header + "12" + script);
        ++replayed;
      }
    }
  }
  for (const auto& entry : std::filesystem::directory_iterator(data / "fuzz_seeds")) {
    Replay(ReadFile(entry.path()));
    ++replayed;
  }
  EXPECT_GT(replayed, 100);
}

// The text fuzz targets' seeds are the inputs of the parsing and util
// tables.
TEST(FuzzReplay, DateAndNumberTextSeeds) {
  const std::filesystem::path data(PAGORY_TEST_DATA);
  struct Target {
    const char* seeds;
    int (*run)(const uint8_t*, size_t);
  } targets[] = {{"datetext_seeds", KL_JSApiDateTextFuzzOne},
                 {"numbertext_seeds", KL_JSApiNumberTextFuzzOne},
                 {"af_seeds", KL_JSApiAFFuzzOne},
                 {"media_seeds", KL_JSApiMediaFuzzOne}};
  for (const Target& target : targets) {
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data / target.seeds)) {
      const std::string bytes = ReadFile(entry.path());
      target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      ++replayed;
    }
    target.run(nullptr, 0);
    EXPECT_GT(replayed, 10) << target.seeds;
  }
}

}  // namespace
}  // namespace js_api_fuzz_replay_test
}  // namespace js_api_test
