// The path a document keeps when it is named relative to the current
// folder, on the command line or through the harness's open, in the whole
// program: scripts read the absolute path and the file's name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testing/uiprobe_run.h"

namespace uiprobe_paths_test {
namespace {

namespace fs = std::filesystem;
using uiprobe_run::Result;

constexpr char kScriptsOn[] =
    "[Software\\Tanvik\\Pagory\\Preferences\\Trust Manager]\n\"bSafeMode\"=sz:\"0\"\n";
constexpr char kShowPaths[] =
    "js 'console.println(\"[\" + this.path + \"][\" + this.documentFileName + \"]\")'";

class UiprobePaths : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("uiprobe_paths_");
    ASSERT_FALSE(dir_.empty());
    fs::create_directory(dir_ / "sub");
    const std::string make = "cd '" + dir_.string() +
                             "' && " PAGORY_PYTHON
                             " -c \"import pikepdf\n"
                             "p = pikepdf.new()\n"
                             "p.add_blank_page()\n"
                             "p.save('rel.pdf')\n"
                             "p.save('sub/inner.pdf')\" 2>/dev/null";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "python3-pikepdf missing";
    std::ofstream(dir_ / "on.reg") << kScriptsOn;
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  fs::path dir_;
};

TEST_F(UiprobePaths, ARelativePathIsKeptAbsolute) {
  // The folder as the program sees it: the temporary folder may be reached
  // through a link.
  const std::string folder = fs::canonical(dir_).string();
  struct Case {
    const char* opening;
    const char* expected;
  } cases[] = {
      {"start rel.pdf --", "/rel.pdf][rel.pdf]"},
      {"start sub/inner.pdf --", "/sub/inner.pdf][inner.pdf]"},
      {"open rel.pdf", "/rel.pdf][rel.pdf]"},
      {"start ./sub/../rel.pdf --", "/rel.pdf][rel.pdf]"},
  };
  for (const Case& c : cases) {
    const Result r = uiprobe_run::Run(
        dir_, std::string("--settings on.reg ") + c.opening + " " + kShowPaths + " quit");
    ASSERT_EQ(r.code, 0) << c.opening << "\n" << r.out << r.err;
    EXPECT_NE(r.out.find("[" + folder + c.expected), std::string::npos) << c.opening << "\n"
                                                                        << r.out;
  }
}

}  // namespace
}  // namespace uiprobe_paths_test
