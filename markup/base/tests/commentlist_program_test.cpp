// The Comments panel in the whole reader, through the uiprobe harness, on
// the file pikepdf makes: the tree it prints against the oracle over qpdf's
// JSON, the Next button moving the selection and the view, and the blue
// frame of the selected item in a picture of the panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "annot/tests/annot_router_fakes.h"
#include "markup/base/tests/commentlist_test_support.h"
#include "platform/framework/fw_ids.h"
#include "platform/testing/uiprobe_run.h"

namespace commentlist_program_test {
namespace {

using uiprobe_run::Result;

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  int CenterX() const { return (left + right) / 2; }
  int CenterY() const { return (top + bottom) / 2; }
};

// The rectangle of the first window line of `tree` that holds `text`
// ("... style 5000000b (12,125)-(28,141) visible").
Box BoxOf(const std::string& tree, const std::string& text) {
  Box box;
  std::istringstream lines(tree);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(text) == std::string::npos) continue;
    const size_t style = line.find(" style ");
    const size_t open = style == std::string::npos ? style : line.find(" (", style);
    if (open != std::string::npos && std::sscanf(line.c_str() + open + 1, "(%d,%d)-(%d,%d)",
                                                 &box.left, &box.top, &box.right, &box.bottom) == 4)
      return box;
  }
  return box;
}

class CommentListProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (commentlist_test::FixtureDir().empty()) GTEST_SKIP() << commentlist_test::kNoPikepdf;
    dir_ = uiprobe_run::MakeTempDir("commentlist_program_");
    ASSERT_FALSE(dir_.empty());
    std::filesystem::copy_file(commentlist_test::FixtureDir() + "comments.pdf", dir_ / "f.pdf");
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  Result Probe(const std::string& args) { return uiprobe_run::Run(dir_, args); }
  std::filesystem::path dir_;
};

TEST_F(CommentListProgram, TheTreeShowsTheOraclesPageGroupsCollapsed) {
  int status = -1;
  uiprobe_run::Shell("command -v qpdf", &status);
  if (status != 0) GTEST_SKIP() << "qpdf is missing";
  const std::string oracle = uiprobe_run::Shell(
      "qpdf --json=2 --json-key=qpdf --json-key=pages '" + (dir_ / "f.pdf").string() +
      "' | " PAGORY_PYTHON " '" + router_test::Data("comment_list_oracle.py") + "'");
  std::string expected;
  std::istringstream oracle_lines(oracle);
  for (std::string line; std::getline(oracle_lines, line);) {
    if (line.rfind("page\t", 0) != 0) continue;
    const size_t tab = line.find('\t', 5);
    expected += line.substr(5, tab - 5) + "\n";
  }
  ASSERT_FALSE(expected.empty());
  const Result r = Probe("open f.pdf panel ShowHideAnnotManager commentlist");
  ASSERT_EQ(r.code, 0) << r.err;
  std::string groups;
  int items = 0;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("0\t", 0) == 0) {
      groups += line.substr(2, line.find('\t', 2) - 2) + "\n";
      EXPECT_NE(line.find("expanded=0"), std::string::npos) << line;
    } else if (line.rfind("1\t", 0) == 0) {
      ++items;
    }
  }
  EXPECT_EQ(groups, expected);
  EXPECT_EQ(items, 23);
  EXPECT_NE(r.out.find("3\tCarol\t\t5/3/26 14:05:09\treply of reply\t"), std::string::npos);
  EXPECT_NE(r.out.find("\treviewed\texpanded=0 visible=1 selected=0 marked=0 state=2"),
            std::string::npos);
}

TEST_F(CommentListProgram, NextMovesTheSelectionAndTheViewAndTheFrameIsBlue) {
  const Result tree = Probe("open f.pdf panel ShowHideAnnotManager tree");
  ASSERT_EQ(tree.code, 0) << tree.err;
  const Box expand = BoxOf(tree.out, "\"Expand All\"");
  const Box next = BoxOf(tree.out, "\"Next\"");
  const Box list = BoxOf(tree.out, "\"ListPanel Annot Wnd Ex\"");
  ASSERT_GT(next.right, 0) << tree.out;
  ASSERT_GT(list.bottom, 0) << tree.out;
  auto click = [](const Box& b) {
    return " click " + std::to_string(b.CenterX()) + " " + std::to_string(b.CenterY());
  };
  // Everything expanded; the first item of page 1 is below the group line.
  const std::string first_item =
      " click " + std::to_string(list.left + 80) + " " + std::to_string(list.top + 58);
  const std::string start = "open f.pdf panel ShowHideAnnotManager" + click(expand) + first_item;
  const Result one = Probe(start + " commentlist" + click(next) + " commentlist");
  ASSERT_EQ(one.code, 0) << one.err;
  const size_t first = one.out.find("\n0\tPage 1");
  const size_t split = one.out.find("\n0\tPage 1", first + 1);
  ASSERT_NE(split, std::string::npos) << one.out;
  const std::string before = one.out.substr(0, split), after = one.out.substr(split);
  EXPECT_NE(before.find("Contents of Text 0\texpanded=1 visible=1 selected=1"), std::string::npos)
      << before;
  EXPECT_NE(after.find("\ttop\texpanded=1 visible=1 selected=1"), std::string::npos) << after;
  // Three more: the reply, the reply's reply, then page 2's typewriter.
  const Result four = Probe(start + click(next) + click(next) + click(next) + click(next) +
                            " commentlist state" + " shot panel.png");
  ASSERT_EQ(four.code, 0) << four.err;
  EXPECT_NE(four.out.find("Contents of FreeText 1\texpanded=1 visible=1 selected=1"),
            std::string::npos)
      << four.out;
  EXPECT_NE(four.out.find("page: 2"), std::string::npos) << four.out;
  // The picture: pure blue pixels inside the list window.
  std::ifstream png(dir_ / "panel.png");
  ASSERT_TRUE(png.good());
  const Result blue = Probe("open f.pdf panel ShowHideAnnotManager" + click(expand) + first_item +
                            " shot panel.png");
  ASSERT_EQ(blue.code, 0);
  int status = -1;
  const std::string count = uiprobe_run::Shell(
      PAGORY_PYTHON
          " -c \"import zlib,struct,sys\n"
          "d=open(sys.argv[1],'rb').read();w,h,b,c=struct.unpack('>IIBB',d[16:26])\n"
          "i=8;raw=b''\n"
          "while i<len(d):\n"
          " n=struct.unpack('>I',d[i:i+4])[0];t=d[i+4:i+8]\n"
          " raw+=d[i+8:i+8+n] if t==b'IDAT' else b'';i+=12+n\n"
          "raw=zlib.decompress(raw);bpp=4 if c==6 else 3;s=w*bpp+1\n"
          "rows=[];prev=bytearray(w*bpp)\n"
          "for y in range(h):\n"
          " f=raw[y*s];line=bytearray(raw[y*s+1:(y+1)*s])\n"
          " for x in range(len(line)):\n"
          "  a=line[x-bpp] if x>=bpp else 0;u=prev[x];ul=prev[x-bpp] if x>=bpp else 0\n"
          "  p=a+u-ul;pa=abs(p-a);pb=abs(p-u);pc=abs(p-ul)\n"
          "  pr=a if pa<=pb and pa<=pc else (u if pb<=pc else ul)\n"
          "  line[x]=(line[x]+[0,a,u,(a+u)//2,pr][f])&255\n"
          " rows.append(line);prev=line\n"
          "L,T,R,B=map(int,sys.argv[2:6])\n"
          "print(sum(1 for y in range(T,B) for x in range(L,R) if "
          "tuple(rows[y][x*bpp:x*bpp+3])==(0,0,255)))\" '" +
          (dir_ / "panel.png").string() + "' " + std::to_string(list.left) + " " +
          std::to_string(list.top) + " " + std::to_string(list.right) + " " +
          std::to_string(list.bottom),
      &status);
  ASSERT_EQ(status, 0);
  EXPECT_GT(std::atoi(count.c_str()), 100) << count;
}

// The pane names of each "panes" listing in out, in order.
std::vector<std::vector<std::string>> PaneListings(const std::string& out) {
  std::vector<std::vector<std::string>> listings(1);
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("pane ", 0) == 0)
      listings.back().push_back(line.substr(5, line.find(' ', 5) - 5));
    else if (line.rfind("taskpane ", 0) == 0)
      listings.emplace_back();
  }
  listings.pop_back();
  return listings;
}

TEST(CommentListWindows, ASecondWindowOfTheDocumentHasNoCommentsPane) {
  // The list is one a document: it stays with the first window's pane.
  const std::filesystem::path dir = uiprobe_run::MakeTempDir("commentlist_windows_");
  ASSERT_FALSE(dir.empty());
  std::filesystem::copy_file(std::string(PAGORY_TEST_DATA) + "/markup.pdf", dir / "m.pdf");
  const Result r = uiprobe_run::Run(
      dir, "open m.pdf panes command " + std::to_string(ID_WINDOW_NEW) + " settle panes");
  std::filesystem::remove_all(dir);
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  const auto listings = PaneListings(r.out);
  ASSERT_EQ(listings.size(), 2u) << r.out;
  auto has = [](const std::vector<std::string>& panes, const std::string& name) {
    return std::find(panes.begin(), panes.end(), name) != panes.end();
  };
  EXPECT_TRUE(has(listings[0], "ShowHideAnnotManager")) << r.out;
  EXPECT_FALSE(has(listings[1], "ShowHideAnnotManager")) << r.out;
  EXPECT_TRUE(has(listings[1], "ShowHideFileAttachment")) << r.out;
}

}  // namespace
}  // namespace commentlist_program_test
