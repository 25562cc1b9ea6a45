// The test plug-in, loaded by the real plug-in host inside uiprobe, runs
// each family's check through the tables as any plug-in does.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/hft/tests/hft_test_support.h"

namespace hft_plugin_test {

namespace fs = std::filesystem;

class HFTPlugin : public ::testing::Test {
 protected:
  void SetUp() override {
    probe_ = fs::read_symlink("/proc/self/exe").parent_path() / "uiprobe";
    if (!fs::exists(probe_)) GTEST_SKIP() << "uiprobe is not built";
    dir_ = hft_test::MakeTempDir("hft_plugin_");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }
  hft_test::Run Probe(const std::string& args) {
    return hft_test::RunIn(dir_, "'" + probe_.string() + "' --plugins '" +
                                     std::string(PAGORY_HFT_TEST_PLUGIN_DIR) + "' " + args);
  }

  fs::path probe_, dir_;
};

TEST_F(HFTPlugin, EveryFamilyCheckPassesThroughTheTables) {
  for (const char* name : {"strings", "containers", "streams", "xml"}) {
    const hft_test::Run run = Probe(std::string("hft ") + name + " '" + dir_.string() + "' quit");
    EXPECT_EQ(run.code, 0) << name << "\n" << run.out << run.err;
    EXPECT_NE(run.out.find(std::string(name) + ": "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(", 0 failed"), std::string::npos) << run.out;
  }
}

TEST_F(HFTPlugin, MatrixBitmapAndCryptoChecksCallEveryEntry) {
  // Without an argument: "bitmap" with one loads that image file.
  for (const char* name : {"matrix", "bitmap", "crypto"}) {
    const hft_test::Run run = Probe(std::string("hft ") + name + " quit");
    EXPECT_EQ(run.code, 0) << name << "\n" << run.out << run.err;
    EXPECT_NE(run.out.find(std::string(name) + ": "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(", 0 failed"), std::string::npos) << run.out;
  }
}

TEST_F(HFTPlugin, AMissingCheckOrPluginExitsWithFour) {
  hft_test::Run run = Probe("hft nosuchcheck quit");
  EXPECT_EQ(run.code, 4) << run.out << run.err;
  const fs::path empty = dir_ / "empty";
  fs::create_directories(empty);
  run = hft_test::RunIn(
      dir_, "'" + probe_.string() + "' --plugins '" + empty.string() + "' hft strings quit");
  EXPECT_EQ(run.code, 4) << run.out << run.err;
}

}  // namespace hft_plugin_test
