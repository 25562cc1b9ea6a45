// The test plug-in, loaded by the real plug-in host inside uiprobe, runs
// each family's check through the tables as any plug-in does.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/hft/tests/hft_plugin_program.h"
#include "app/hft/tests/hft_test_support.h"

namespace hft_plugin_test {

namespace fs = std::filesystem;

class HFTPlugin : public hft_test::PluginProgramTest {
 protected:
  void SetUp() override {
    if (!FindProbe()) GTEST_SKIP() << "uiprobe is not built";
    ASSERT_TRUE(MakeFolder("hft_plugin_", false));
  }
  hft_test::Run Probe(const std::string& args) { return ProbePlugin(args); }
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
