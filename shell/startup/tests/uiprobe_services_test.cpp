// Whole-program runs of the application's address service: a module's
// item opens "www.example.org/a" after the Security Warning, and safe
// reading mode blocks it with the Security Block notice.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/testing/uiprobe_run.h"
#include "shell/document/tests/pdfview_test_support.h"

namespace uiprobe_services_test {
namespace {

namespace fs = std::filesystem;
using uiprobe_run::Result;

constexpr char kSafeReadingOff[] =
    "[Software\\Tanvik\\Pagory\\Preferences\\Trust Manager]\n\"bSafeMode\"=sz:\"0\"\n";
constexpr char kSafeReadingOn[] =
    "[Software\\Tanvik\\Pagory\\Preferences\\Trust Manager]\n\"bSafeMode\"=sz:\"1\"\n";

class UiprobeServices : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("uiprobe_services_");
    ASSERT_FALSE(dir_.empty());
    std::ofstream(dir_ / "a.pdf", std::ios::binary) << pdfview_test::MakePdf(1);
    std::ofstream(dir_ / "off.reg") << kSafeReadingOff;
    std::ofstream(dir_ / "on.reg") << kSafeReadingOn;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  Result Probe(const std::string& args) { return uiprobe_run::Run(dir_, args); }
  // The id of the services module's item, from the menu listing.
  int ItemId() {
    const Result menus = Probe("--test-modules answer 'Probe Module' 1 menus");
    const std::string name = "ServicesOpenURL [";
    const size_t at = menus.out.find(name);
    return at == std::string::npos ? 0 : std::atoi(menus.out.c_str() + at + name.size());
  }

  fs::path dir_;
};

TEST_F(UiprobeServices, TheSecurityWarningDecidesWhetherTheAddressOpens) {
  const int id = ItemId();
  ASSERT_GT(id, 0);
  const std::string run = "--settings off.reg --test-modules answer 'Probe Module' 1 open a.pdf ";
  const std::string command = " command " + std::to_string(id) + " shell";
  Result yes = Probe(run + "answer 'Security Warning' 6" + command);
  ASSERT_EQ(yes.code, 0) << yes.err;
  EXPECT_NE(yes.out.find("xdg-open http://www.example.org/a"), std::string::npos) << yes.out;
  Result no = Probe(run + "answer 'Security Warning' 7" + command);
  ASSERT_EQ(no.code, 0) << no.err;
  EXPECT_EQ(no.out.find("xdg-open"), std::string::npos) << no.out;
}

TEST_F(UiprobeServices, SafeReadingShowsTheSecurityBlockAndOpensNothing) {
  const int id = ItemId();
  ASSERT_GT(id, 0);
  const std::string run = "--settings on.reg --test-modules answer 'Probe Module' 1 open a.pdf ";
  const std::string command = " command " + std::to_string(id) + " shell";
  // Unanswered, the notice ends the run; answered, nothing was opened.
  Result unanswered = Probe(run + command);
  EXPECT_EQ(unanswered.code, 6) << unanswered.out << unanswered.err;
  EXPECT_NE(unanswered.err.find("unanswered: dialog"), std::string::npos) << unanswered.err;
  Result r = Probe(run + "answer 1478 1" + command);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.find("xdg-open"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace uiprobe_services_test
