// The folder of a whole-program comments test: made for each test, filled
// by a fixture script of the test data (run with that folder), removed
// after; the test is skipped without pikepdf. Probe runs uiprobe in it.
#ifndef MARKUP_COMMENTS_TESTS_COMMENT_PROGRAM_FIXTURE_H_
#define MARKUP_COMMENTS_TESTS_COMMENT_PROGRAM_FIXTURE_H_

#include <filesystem>
#include <string>
#include <system_error>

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
      uiprobe_run::Shell("/usr/bin/python3 -c 'import pikepdf'", &status);
      return status == 0;
    }();
    if (!have_pikepdf) GTEST_SKIP() << "python3-pikepdf is missing";
    int status = -1;
    dir_ = uiprobe_run::MakeTempDir(folder_prefix_);
    ASSERT_FALSE(dir_.empty());
    uiprobe_run::Shell("/usr/bin/python3 '" + std::string(PAGORY_TEST_DATA) + "/" + script_ +
                           "' '" + dir_.string() + "'",
                       &status);
    ASSERT_EQ(status, 0);
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  uiprobe_run::Result Probe(const std::string& args) { return uiprobe_run::Run(dir_, args); }

  std::filesystem::path dir_;

 private:
  const char* folder_prefix_;
  const char* script_;
};

#endif  // MARKUP_COMMENTS_TESTS_COMMENT_PROGRAM_FIXTURE_H_
