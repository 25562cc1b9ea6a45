// The status bar through the whole program: the zoom slider and pane after
// a zoom, the document elements shown only with a document, and the
// "bShowStatusBar" setting read at start and written at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/core/frame/tests/uiprobe_run.h"

namespace uiprobe_statusbar_test {
namespace {

namespace fs = std::filesystem;
using uiprobe_run::Lines;
using uiprobe_run::Result;
using uiprobe_run::Slurp;

class StatusBarRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("statusbar_run_");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { fs::remove_all(dir_); }
  bool MakePdf() {
    int status = -1;
    uiprobe_run::Shell("cd '" + dir_.string() +
                           "' && /usr/bin/python3 -c \"import pikepdf\n"
                           "p = pikepdf.new()\n"
                           "for i in range(3): p.add_blank_page()\n"
                           "p.save('a.pdf')\"",
                       &status);
    return status == 0 && fs::exists(dir_ / "a.pdf");
  }
  // The element lines of the last status bar printed: id -> rest.
  static std::map<std::string, std::string> Elements(const std::string& out) {
    return Lines(out.substr(out.rfind("statusbar ")), "  element ");
  }
  fs::path dir_;
};

TEST_F(StatusBarRun, ZoomShowsOnTheSliderAndThePaneWithTheDocumentElements) {
  if (!MakePdf()) GTEST_SKIP() << "pikepdf is not installed for /usr/bin/python3";
  const Result r = uiprobe_run::Run(dir_, "open a.pdf zoom 150 bars");
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_NE(r.out.find("statusbar id=59393 shown=1"), std::string::npos) << r.out;
  const auto elements = Elements(r.out);
  ASSERT_EQ(elements.count("63577"), 1u) << r.out;
  EXPECT_NE(elements.at("63577").find("shown=1"), std::string::npos);
  EXPECT_NE(elements.at("63577").find("pos=114"), std::string::npos) << elements.at("63577");
  // 1.5 is not a whole factor: two decimals.
  EXPECT_NE(elements.at("63578").find("text=\"150.00%\""), std::string::npos)
      << elements.at("63578");
  for (const char* id : {"2402", "2403", "63578"})
    EXPECT_NE(elements.at(id).find("shown=1"), std::string::npos) << id;
}

TEST_F(StatusBarRun, WithoutADocumentTheElementsAreHidden) {
  const Result r = uiprobe_run::Run(dir_, "start -- bars");
  ASSERT_EQ(r.code, 0) << r.err;
  const auto elements = Elements(r.out);
  ASSERT_EQ(elements.size(), 4u) << r.out;
  for (const auto& [id, rest] : elements)
    EXPECT_NE(rest.find("shown=0"), std::string::npos) << id << " " << rest;
}

TEST_F(StatusBarRun, TheShownFlagComesFromTheSettingsAndGoesBack) {
  std::ofstream(dir_ / "hidden.reg")
      << "[Software\\Tanvik\\Pagory\\Windows]\n\"bShowStatusBar\"=dword:00000000\n";
  const Result r = uiprobe_run::Run(
      dir_, "--settings hidden.reg --save-settings out.reg start -- bars command 33262 bars quit");
  ASSERT_EQ(r.code, 0) << r.err;
  const size_t first = r.out.find("statusbar ");
  ASSERT_NE(first, std::string::npos) << r.out;
  EXPECT_EQ(r.out.compare(first, 30, "statusbar id=59393 shown=0 rec"), 0) << r.out;
  EXPECT_NE(r.out.find("statusbar id=59393 shown=1", first + 1), std::string::npos) << r.out;
  const std::string saved = Slurp(dir_ / "out.reg");
  const size_t section = saved.find("[Software\\Tanvik\\Pagory\\Windows]\n");
  ASSERT_NE(section, std::string::npos) << saved;
  const size_t value = saved.find("\"bShowStatusBar\"=dword:00000001", section);
  EXPECT_NE(value, std::string::npos) << saved;
  EXPECT_LT(value, saved.find('[', section + 1));
}

}  // namespace
}  // namespace uiprobe_statusbar_test
