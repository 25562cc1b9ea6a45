// The page markers in the running program, driven through uiprobe on a
// 10-page file made by pikepdf: every page starts unmarked, a click marks
// it through the text dialog and the list and the file follow, a second
// click unmarks it without asking, and a press released off the marker or
// a cancelled dialog marks nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/core/frame/tests/uiprobe_run.h"

namespace readingbookmark_probe_test {
namespace {

namespace fs = std::filesystem;
using uiprobe_run::Result;

class ReadingBookmarkProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("rbm_probe_");
    ASSERT_FALSE(dir_.empty());
    int status = 0;
    uiprobe_run::Shell("cd '" + dir_.string() +
                           "' && /usr/bin/python3 -c \"import pikepdf; pdf = pikepdf.new(); "
                           "[pdf.add_blank_page(page_size=(612, 792)) for _ in range(10)]; "
                           "pdf.save('f.pdf')\"",
                       &status);
    if (status != 0 || !fs::exists(dir_ / "f.pdf")) GTEST_SKIP() << "pikepdf is missing";
    const char* data = std::getenv("XDG_DATA_HOME");
    had_data_ = data != nullptr;
    saved_data_ = data ? data : "";
    ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
  }
  void TearDown() override {
    if (had_data_)
      ::setenv("XDG_DATA_HOME", saved_data_.c_str(), 1);
    else
      ::unsetenv("XDG_DATA_HOME");
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  Result Probe(const std::string& commands) {
    return uiprobe_run::Run(dir_, "open f.pdf settle " + commands);
  }
  std::string File() {
    return uiprobe_run::Slurp(dir_ / "data/kelstreader/ebook/LocalAccount/bookmark.xml");
  }
  // The line of page 1's marker and a point inside it.
  static std::string MarkerLine(const std::string& out) {
    const size_t at = out.find("marker 1: ");
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
  }
  static std::string Inside(const std::string& line) {
    long l = 0, t = 0, r = 0, b = 0;
    if (std::sscanf(line.c_str(), "marker 1: %ld %ld %ld %ld", &l, &t, &r, &b) != 4) return "0 0";
    return std::to_string((l + r) / 2) + " " + std::to_string((t + b) / 2);
  }

  fs::path dir_;
  bool had_data_ = false;
  std::string saved_data_;
};

TEST_F(ReadingBookmarkProbe, AClickMarksAndASecondClickUnmarksWithoutADialog) {
  const Result first = Probe("markers");
  ASSERT_EQ(first.code, 0) << first.err;
  for (int page = 1; page <= 10; ++page) {
    const std::string line = "marker " + std::to_string(page) + ": ";
    const size_t at = first.out.find(line);
    ASSERT_NE(at, std::string::npos) << first.out;
    EXPECT_EQ(first.out.substr(first.out.find('\n', at) - 8, 8), "unmarked") << page;
  }
  const std::string point = Inside(MarkerLine(first.out));

  const Result marked = Probe("answer 1204 1 \"第一页\" click " + point + " settle markers rbm");
  ASSERT_EQ(marked.code, 0) << marked.err;
  EXPECT_NE(MarkerLine(marked.out).find(" marked"), std::string::npos) << marked.out;
  EXPECT_NE(marked.out.find("row 0: page 1 \""), std::string::npos) << marked.out;
  EXPECT_NE(marked.out.find("\"第一页\"\n"), std::string::npos) << marked.out;
  EXPECT_NE(File().find("LOCATION=\"0\" CONTENT=\"第一页\""), std::string::npos) << File();
  EXPECT_NE(File().find("IsEnable=\"1\""), std::string::npos) << File();

  // No answer is armed: a dialog would end the run with 6.
  const Result unmarked = Probe("click " + point + " settle markers rbm");
  ASSERT_EQ(unmarked.code, 0) << unmarked.err;
  EXPECT_NE(MarkerLine(unmarked.out).find("unmarked"), std::string::npos) << unmarked.out;
  EXPECT_EQ(unmarked.out.find("row 0:"), std::string::npos) << unmarked.out;
  EXPECT_NE(File().find("IsEnable=\"0\""), std::string::npos) << File();
}

TEST_F(ReadingBookmarkProbe, APressReleasedOffTheMarkerOrACancelledDialogMarksNothing) {
  const Result first = Probe("markers");
  ASSERT_EQ(first.code, 0) << first.err;
  const std::string point = Inside(MarkerLine(first.out));
  const Result run =
      Probe("press " + point + " release 400 400 settle markers advance 1000 answer 1204 2 click " +
            point + " settle markers rbm");
  ASSERT_EQ(run.code, 0) << run.err;
  const size_t second = run.out.rfind("marker 1: ");
  ASSERT_NE(second, std::string::npos);
  EXPECT_NE(MarkerLine(run.out).find("unmarked"), std::string::npos) << run.out;
  EXPECT_NE(run.out.substr(second, run.out.find('\n', second) - second).find("unmarked"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("row "), std::string::npos) << run.out;
  EXPECT_EQ(File().find("Bookmark "), std::string::npos) << File();
}

TEST_F(ReadingBookmarkProbe, SigningInAndOutSwitchesTheListAndTheMarkersToTheAccountsFile) {
  const Result first = Probe("markers");
  ASSERT_EQ(first.code, 0) << first.err;
  const std::string point = Inside(MarkerLine(first.out));
  const Result run = Probe("answer 1204 1 local click " + point +
                           " settle signin alice settle rbm markers advance 1000 answer 1204 1 "
                           "alices click " +
                           point + " settle signout settle rbm markers");
  ASSERT_EQ(run.code, 0) << run.err;
  // alice starts with nothing marked, and her page 1 goes to her file only.
  const size_t in = run.out.find("marker 1: ");
  ASSERT_NE(in, std::string::npos) << run.out;
  EXPECT_NE(MarkerLine(run.out).find("unmarked"), std::string::npos) << run.out;
  const size_t back = run.out.rfind("row 0: ");
  ASSERT_NE(back, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"local\"", back), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("row ", in), back) << run.out;
  EXPECT_NE(run.out.rfind(" marked"), std::string::npos) << run.out;
  const std::string alice = uiprobe_run::Slurp(dir_ / "data/kelstreader/ebook/alice/bookmark.xml");
  EXPECT_NE(alice.find("CONTENT=\"alices\""), std::string::npos) << alice;
  EXPECT_EQ(File().find("alices"), std::string::npos) << File();
  EXPECT_NE(File().find("CONTENT=\"local\""), std::string::npos) << File();
}

}  // namespace
}  // namespace readingbookmark_probe_test
