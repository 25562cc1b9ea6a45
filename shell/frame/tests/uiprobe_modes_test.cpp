// Full screen in the whole program through the harness: with page-turn
// clicks stored in the settings, a left click in full screen turns to the
// next page and a right click back; without full screen a click turns
// nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testing/uiprobe_run.h"
#include "shell/document/tests/pdfview_test_support.h"

namespace uiprobe_modes_test {
namespace {

namespace fs = std::filesystem;

// The "page:" lines the run printed, in order.
std::string Pages(const std::string& out) {
  std::string pages;
  size_t at = 0;
  while ((at = out.find("\npage: ", at)) != std::string::npos) {
    at += 7;
    pages += out.substr(at, out.find('\n', at) - at) + " ";
  }
  return pages;
}

TEST(UiprobeModes, HandClicksTurnPagesInFullScreen) {
  const fs::path dir = uiprobe_run::MakeTempDir("uiprobe_modes_");
  ASSERT_FALSE(dir.empty());
  std::ofstream(dir / "f.pdf", std::ios::binary) << pdfview_test::MakePdf(3);
  // The preference store keeps its values as text.
  std::ofstream(dir / "fs.reg") << "[Software\\Tanvik\\Pagory\\Preferences\\FullScreen]\n"
                                   "\"bFulScreenShowHandDown\"=sz:\"1\"\n";
  const struct {
    const char* args;
    const char* pages;
  } kCases[] = {
      {"--settings fs.reg open f.pdf command 2219 click 640 500 state click 640 500 right state",
       "2 1 "},
      {"--settings fs.reg open f.pdf click 640 500 state", "1 "},
  };
  for (const auto& c : kCases) {
    const uiprobe_run::Result r = uiprobe_run::Run(dir, c.args);
    EXPECT_EQ(r.code, 0) << c.args << "\n" << r.err;
    EXPECT_EQ(Pages(r.out), c.pages) << c.args << "\n" << r.out;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace uiprobe_modes_test
