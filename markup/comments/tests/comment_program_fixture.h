// The folder of a whole-program comments test: made for each test, filled
// with what a fixture script of the test data writes (run once per program,
// see kl_test::MadeFolder), removed after; the test is skipped without
// pikepdf. Probe runs uiprobe in it.
#ifndef MARKUP_COMMENTS_TESTS_COMMENT_PROGRAM_FIXTURE_H_
#define MARKUP_COMMENTS_TESTS_COMMENT_PROGRAM_FIXTURE_H_

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "base/tests/kl_made_folder.h"
#include "gtest/gtest.h"
#include "platform/testing/uiprobe_run.h"

class CommentProgramFixture : public ::testing::Test {
 protected:
  CommentProgramFixture(const char* folder_prefix, const char* script)
      : folder_prefix_(folder_prefix), script_(script) {}

  void SetUp() override {
    // Asked once per program: starting Python with pikepdf costs a tenth of
    // a second of CPU time.
    static const bool have_pikepdf = [] {
      int status = -1;
      uiprobe_run::Shell(PAGORY_PYTHON " -c 'import pikepdf'", &status);
      return status == 0;
    }();
    if (!have_pikepdf) GTEST_SKIP() << "python3-pikepdf is missing";
    dir_ = uiprobe_run::MakeTempDir(folder_prefix_);
    ASSERT_FALSE(dir_.empty());
    ASSERT_TRUE(Made(script_).CopyInto(dir_)) << script_;
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  uiprobe_run::Result Probe(const std::string& args) { return uiprobe_run::Run(dir_, args); }

  std::filesystem::path dir_;

 private:
  // What the script writes into the folder it is given, once per program.
  static kl_test::MadeFolder& Made(const std::string& script) {
    static std::map<std::string, std::unique_ptr<kl_test::MadeFolder>> made;
    std::unique_ptr<kl_test::MadeFolder>& folder = made[script];
    if (!folder)
      folder = std::make_unique<kl_test::MadeFolder>(
          std::vector<kl_test::MadeFolder::Script>{},
          PAGORY_PYTHON " '" + std::string(PAGORY_TEST_DATA) + "/" + script + "' .");
    return *folder;
  }

  const char* folder_prefix_;
  const char* script_;
};

#endif  // MARKUP_COMMENTS_TESTS_COMMENT_PROGRAM_FIXTURE_H_
