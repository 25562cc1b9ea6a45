// The File menu's recent-file list on whole-program runs: the files opened
// are kept newest first across runs and shown relative to the current
// folder; its commands open the entries, a document-type handler first;
// an entry that no longer opens leaves the list; commands that name no
// entry do nothing; the size can change while the program runs.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/uiprobe_run.h"

namespace recent_run_test {
namespace {

namespace fs = std::filesystem;

using uiprobe_run::Result;
using uiprobe_run::Slurp;

constexpr const char* kRoot = "[Software\\Tanvik\\Pagory";

class RecentRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("recent_run_");
    ASSERT_FALSE(dir_.empty());
    fs::create_directories(dir_ / "sub");
    const std::string make = "cd '" + dir_.string() +
                             "/sub' && " PAGORY_PYTHON
                             " -c \"import pikepdf\n"
                             "for name in ['a.pdf', 'b.pdf', 'c.pdf']:\n"
                             "    p = pikepdf.new()\n"
                             "    p.add_blank_page()\n"
                             "    p.save(name)\" && echo book > x.rtest";
    ASSERT_EQ(std::system(make.c_str()), 0);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Sub(const std::string& name) const { return (dir_ / "sub" / name).string(); }

  // A hive with the list's size (none: the default) and its entries; the
  // close of several tabs asks nothing.
  void WriteHive(const std::vector<std::string>& entries, int size = -1) {
    std::ofstream hive(dir_ / "in.reg");
    hive << kRoot << "\\Preferences\\Documents]\n\"bPromptClose\"=sz:\"0\"\n";
    if (size >= 0)
      hive << kRoot << "\\Preferences\\History\\Options]\n\"nRecentlyUseListSize\"=sz:\"" << size
           << "\"\n";
    hive << kRoot << "\\Recent File List]\n";
    for (size_t i = 0; i < entries.size(); ++i)
      hive << "\"File" << i + 1 << "\"=sz:\"" << entries[i] << "\"\n";
  }

  Result Probe(const std::string& args) {
    return uiprobe_run::Run(dir_, "--settings in.reg --save-settings out.reg " + args);
  }

  // The values of "Recent File List" in the saved hive, in order.
  std::vector<std::string> SavedList() const {
    const std::string saved = Slurp(dir_ / "out.reg");
    std::vector<std::string> list;
    const size_t at = saved.find("\\Recent File List]\n");
    if (at == std::string::npos) return list;
    std::string section = saved.substr(at);
    section = section.substr(section.find('\n') + 1);
    section = section.substr(0, section.find('['));
    const std::regex value("\"File(\\d+)\"=sz:\"([^\"]*)\"");
    for (std::sregex_iterator it(section.begin(), section.end(), value), end; it != end; ++it)
      list.push_back((*it)[1].str() + "=" + (*it)[2].str());
    return list;
  }

  fs::path dir_;
};

TEST_F(RecentRun, OpenedFilesAreKeptNewestFirstAndShownBelowTheCurrentFolder) {
  WriteHive({});
  Result r = Probe("open sub/a.pdf open sub/b.pdf open sub/c.pdf quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(SavedList(), (std::vector<std::string>{"1=" + Sub("c.pdf"), "2=" + Sub("b.pdf"),
                                                   "3=" + Sub("a.pdf")}));

  fs::copy_file(dir_ / "out.reg", dir_ / "in.reg", fs::copy_options::overwrite_existing);
  r = Probe("menus");
  ASSERT_EQ(r.code, 0) << r.err;
  const size_t at = r.out.find("  RecentFile [-1]");
  ASSERT_NE(at, std::string::npos) << r.out;
  EXPECT_EQ(r.out.substr(at, r.out.find("\n  -", at) - at),
            "  RecentFile [-1] Recent &Files\n"
            "    &1 sub/c.pdf [57616] &1 sub/c.pdf\n"
            "    &2 sub/b.pdf [57617] &2 sub/b.pdf\n"
            "    &3 sub/a.pdf [57618] &3 sub/a.pdf");
}

TEST_F(RecentRun, ItemTextsDoubleAmpersandsAndNumberTheTenthEntryZero) {
  std::vector<std::string> entries{Sub("R&D.pdf")};
  for (int i = 2; i <= 10; ++i) entries.push_back(Sub("f" + std::to_string(i) + ".pdf"));
  WriteHive(entries, 10);
  const Result r = Probe("recent menu");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("recent: 57616 &1 sub/R&&D.pdf on\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("recent: 57624 &9 sub/f9.pdf on\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("recent: 57625 &0 sub/f10.pdf on\n"), std::string::npos) << r.out;
}

TEST_F(RecentRun, WithoutAListTheItemShowsThePlaceholderDisabled) {
  WriteHive({Sub("a.pdf")}, 0);
  const Result r = Probe("recent menu command 57616 app quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("recent: 57616 (Empty) off\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("documents: 0\n"), std::string::npos) << r.out;
  // Without a list nothing of the stored one changes.
  EXPECT_EQ(SavedList(), (std::vector<std::string>{"1=" + Sub("a.pdf")}));
}

TEST_F(RecentRun, AnEntryCommandOpensItsFile) {
  WriteHive({Sub("a.pdf"), Sub("b.pdf"), Sub("c.pdf")});
  const Result r = Probe("command 57617 open sub/b.pdf quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "open: 2\ntab: b.pdf pages 1 active\n");
  // The opened file moves to the front.
  EXPECT_EQ(SavedList(), (std::vector<std::string>{"1=" + Sub("b.pdf"), "2=" + Sub("a.pdf"),
                                                   "3=" + Sub("c.pdf")}));
}

TEST_F(RecentRun, AnEntryWhoseFileIsGoneLeavesTheListAfterTheError) {
  WriteHive({Sub("c.pdf"), Sub("b.pdf"), Sub("a.pdf")});
  fs::remove(dir_ / "sub" / "a.pdf");
  const Result r = Probe("answer 'Kelst Reader' 1 command 57618 app quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("documents: 0\n"), std::string::npos) << r.out;
  EXPECT_EQ(SavedList(), (std::vector<std::string>{"1=" + Sub("c.pdf"), "2=" + Sub("b.pdf")}));
}

// Regression: a command past the entries read past the list and its failed
// open removed whatever stood at that index.
TEST_F(RecentRun, CommandsNamingNoEntryDoNothing) {
  WriteHive({Sub("c.pdf"), Sub("b.pdf"), Sub("a.pdf")});
  // 57619 is the list's fourth, empty slot; 57631 lies past its size.
  const Result r = Probe("command 57631 command 57619 app quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("documents: 0\n"), std::string::npos) << r.out;
  EXPECT_EQ(SavedList(), (std::vector<std::string>{"1=" + Sub("c.pdf"), "2=" + Sub("b.pdf"),
                                                   "3=" + Sub("a.pdf")}));
}

TEST_F(RecentRun, ADocumentTypeHandlerOpensItsEntryAndTheEntryStays) {
  WriteHive({Sub("x.rtest"), Sub("a.pdf")});
  const Result r = Probe("--recent-module command 57616 recent log app quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("handler open " + Sub("x.rtest") + "\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("documents: 0\n"), std::string::npos) << r.out;
  EXPECT_EQ(SavedList(), (std::vector<std::string>{"1=" + Sub("x.rtest"), "2=" + Sub("a.pdf")}));
}

TEST_F(RecentRun, ANewSizeRebuildsTheMenuAndTellsTheListeners) {
  WriteHive({Sub("c.pdf"), Sub("b.pdf"), Sub("a.pdf")}, 4);
  const Result r = Probe(
      "--recent-module recent log recent count 2 recent menu recent count 0 recent menu "
      "recent count 6 recent menu recent log");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string c = "sub/c.pdf on\n", b = "sub/b.pdf on\n", a = "sub/a.pdf on\n";
  // The list of 2 wrote two values; the third stays stored and comes back
  // with the list of 6.
  EXPECT_EQ(r.out, "recent count: 1\nrecent: 57616 &1 " + c + "recent: 57617 &2 " + b +
                       "recent count: 0\nrecent: 57616 (Empty) off\n"
                       "recent count: 1\nrecent: 57616 &1 " +
                       c + "recent: 57617 &2 " + b + "recent: 57618 &3 " + a +
                       "event 6\nevent 6\nevent 6\n");
}

TEST_F(RecentRun, TheTabbedToolbarsStartMenuHoldsTheList) {
  WriteHive({Sub("c.pdf"), Sub("b.pdf")});
  std::ofstream(dir_ / "in.reg", std::ios::app)
      << kRoot << "\\Windows]\n\"IsTabbedToolbarMode\"=dword:00000001\n";
  const Result r = Probe("recent menu recent count 0 recent menu");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "recent: 57616 &1 sub/c.pdf on\nrecent: 57617 &2 sub/b.pdf on\n"
            "recent count: 0\nrecent: 57616 (Empty) off\n");
  // The menu bar, hidden in this mode, shows the list as well.
  const Result bar = Probe("menus");
  ASSERT_EQ(bar.code, 0) << bar.err;
  EXPECT_NE(bar.out.find("    &2 sub/b.pdf [57617] &2 sub/b.pdf\n"), std::string::npos) << bar.out;
}

TEST_F(RecentRun, RemovalComparesPathsExactly) {
  WriteHive({Sub("c.pdf"), Sub("C.pdf"), Sub("c.pdf")});
  const Result r = Probe("recent remove " + Sub("c.pdf") + " quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "recent remove: 1\n");
  EXPECT_EQ(SavedList(), (std::vector<std::string>{"1=" + Sub("C.pdf")}));
}

TEST_F(RecentRun, AnEmptyListAnswersZeroToARemoval) {
  WriteHive({});
  const Result r = Probe("--recent-module recent remove " + Sub("c.pdf") + " recent log quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "recent remove: 0\n");
}

TEST_F(RecentRun, ThePreviewPageCountIsKeptAcrossRunsAndZeroWritesNothing) {
  WriteHive({});
  Result r = Probe("recent preview 3 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(Slurp(dir_ / "out.reg").find("\"PreviewPages\"=dword:00000003"), std::string::npos);
  fs::copy_file(dir_ / "out.reg", dir_ / "in.reg", fs::copy_options::overwrite_existing);
  r = Probe("recent preview quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "recent preview: 3\n");

  WriteHive({});
  r = Probe("recent preview 0 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Slurp(dir_ / "out.reg").find("PreviewPages"), std::string::npos);
}

}  // namespace
}  // namespace recent_run_test
