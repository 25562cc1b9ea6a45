// The Document JavaScript command in the whole reader through the uiprobe
// harness built beside this test: the Forms menu holds both items, and a
// script added through the dialog and the editor is in the saved file.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "scripting/docprocess/tests/docprocess_test_support.h"

namespace docprocess_program_test {
namespace {

namespace fs = std::filesystem;

struct Result {
  int code = -1;
  std::string out;
  std::string err;
};

class ReaderDocProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    probe_ = fs::read_symlink("/proc/self/exe").parent_path() / "uiprobe";
    if (!fs::exists(probe_)) GTEST_SKIP() << "uiprobe is not built";
    std::string name = (fs::temp_directory_path() / "docprocess_program_XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    dir_ = name;
    std::ofstream(dir_ / "F.pdf", std::ios::binary) << docprocess_test::MakePdf();
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }
  Result Probe(const std::string& args) {
    const std::string command =
        "cd '" + dir_.string() + "' && '" + probe_.string() + "' " + args + " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            docprocess_test::ReadFile((dir_ / "out.txt").string()),
            docprocess_test::ReadFile((dir_ / "err.txt").string())};
  }

  fs::path probe_;
  fs::path dir_;
};

TEST_F(ReaderDocProcess, ScriptAddedThroughTheFormsMenuIsSaved) {
  Result r = Probe("open F.pdf menus quit");
  ASSERT_EQ(r.code, 0) << r.err;
  std::smatch js_item;
  ASSERT_TRUE(
      std::regex_search(r.out, js_item, std::regex("\\n  Document JavaScript \\[([0-9]+)\\]")))
      << r.out;
  EXPECT_NE(r.out.find("  Document Action ["), std::string::npos) << r.out;
  r = Probe("open F.pdf answer 20500 20504 init answer 30003 1 answer 20500 2 command " +
            js_item[1].str() + " command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  if (!docprocess_test::HaveTool("pdfinfo")) GTEST_SKIP() << "pdfinfo not installed";
  const std::string scripts =
      docprocess_test::RunTool("pdfinfo -js '" + (dir_ / "F.pdf").string() + "'");
  EXPECT_NE(scripts.find("\"init\""), std::string::npos) << scripts;
  EXPECT_NE(scripts.find("function init()"), std::string::npos) << scripts;
}

}  // namespace
}  // namespace docprocess_program_test
