// Whole-program checks of the document view through the harness, on files
// made by data/make_program_fixtures.py: the password dialog answered by its
// template, the scroll bars driven by clicks, fit sizes and the gap between
// pages as the layout rules give them, reportlab pages against a peer
// renderer, the document's open action and page layout, the open parameters
// for panels, a module's page navigation and the page actions in order.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/uiprobe_run.h"

#include "pdf/page/render/tests/render_test_util.h"
#include "platform/testing/ui_session.h"

namespace uiprobe_program_test {
namespace {

namespace fs = std::filesystem;

using uiprobe_run::Result;

struct Box {
  long left = 0, top = 0, right = 0, bottom = 0;
  long Width() const { return right - left; }
  long Height() const { return bottom - top; }
};

// The numbers after "KEY: " on the first line that starts with it (from
// `from` on); empty when there is none.
std::vector<double> Numbers(const std::string& out, const std::string& key, size_t from = 0) {
  size_t at = out.find(key + ": ", from);
  while (at != std::string::npos && at > 0 && out[at - 1] != '\n')
    at = out.find(key + ": ", at + 1);
  if (at == std::string::npos) return {};
  std::istringstream line(
      out.substr(at + key.size() + 2, out.find('\n', at) - at - key.size() - 2));
  std::vector<double> values;
  std::string word;
  while (line >> word) {
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    if (end != word.c_str() && !*end) values.push_back(v);
  }
  return values;
}

Box RectOf(const std::string& out, int page) {
  const std::vector<double> v = Numbers(out, "rect " + std::to_string(page));
  if (v.size() != 4) return {};
  return {static_cast<long>(v[0]), static_cast<long>(v[1]), static_cast<long>(v[2]),
          static_cast<long>(v[3])};
}

// A window of the `tree` listing by its class and id, in screen
// coordinates; the first line is the main window.
Box TreeBox(const std::string& tree, const std::string& what) {
  std::istringstream lines(tree);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t dash = line.find(")-(");
    if (line.find(what) == std::string::npos || dash == std::string::npos) continue;
    Box b;
    if (std::sscanf(line.c_str() + line.rfind('(', dash), "(%ld,%ld)-(%ld,%ld)", &b.left, &b.top,
                    &b.right, &b.bottom) != 4)
      return {};
    return b;
  }
  return {};
}

Box FirstTreeBox(const std::string& tree) {
  return TreeBox(tree.substr(0, tree.find('\n')), "class");
}

// The main window's top-left corner in screen coordinates, from which the
// input commands count their points (as `shot` does).
POINT WindowOrigin(const std::string& tree) {
  const Box main = TreeBox(tree, "class \"classKelstReader\"");
  return POINT{static_cast<LONG>(main.left), static_cast<LONG>(main.top)};
}

// The shot's pixels in `part` (a part of the page rectangle `rect`) against
// the peer's picture of the whole page, moved `shift` rows down.
render_test::Comparison CompareWithPeer(const plat::Image& shot, const render_test::Raster& peer,
                                        const Box& rect, const Box& part, int shift) {
  const int w =
      static_cast<int>(std::min<long>(part.Width(), peer.width - (part.left - rect.left)));
  const int h = static_cast<int>(
      std::min<long>(part.Height(), peer.height - (part.top - rect.top) - std::abs(shift)));
  render_test::Raster ours, theirs;
  if (w <= 0 || h <= 0 || part.right > shot.width || part.bottom > shot.height) return {};
  ours.width = theirs.width = w;
  ours.height = theirs.height = h;
  ours.rgb.resize(static_cast<size_t>(w) * h * 3);
  theirs.rgb.resize(ours.rgb.size());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t pixel =
          shot.At(static_cast<int>(part.left) + x, static_cast<int>(part.top) + y);
      unsigned char* rgb = &ours.rgb[(static_cast<size_t>(y) * w + x) * 3];
      rgb[0] = static_cast<unsigned char>(pixel >> 16);
      rgb[1] = static_cast<unsigned char>(pixel >> 8);
      rgb[2] = static_cast<unsigned char>(pixel);
      const long py = part.top - rect.top + y - shift;
      const size_t px = static_cast<size_t>(part.left - rect.left + x);
      const unsigned char* peer_rgb =
          &peer.rgb[(static_cast<size_t>(std::max(0L, py)) * peer.width + px) * 3];
      std::copy(peer_rgb, peer_rgb + 3, &theirs.rgb[(static_cast<size_t>(y) * w + x) * 3]);
    }
  }
  return render_test::CompareRasters(ours, theirs);
}

class UiprobeProgram : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = uiprobe_run::MakeTempDir("uiprobe_program_");
    // The suite's data folder is shell/tests/data; the script sits with
    // the view's tests.
    const fs::path script = fs::path(PAGORY_TEST_DATA).parent_path().parent_path() / "view" /
                            "tests" / "data" / "make_program_fixtures.py";
    made_ =
        !folder_.empty() &&
        std::system(
            (PAGORY_PYTHON " '" + script.string() + "' '" + folder_.string() + "'").c_str()) == 0;
  }
  static void TearDownTestSuite() {
    if (!folder_.empty()) fs::remove_all(folder_);
  }
  void SetUp() override {
    if (!made_) GTEST_SKIP() << "the fixtures need pikepdf, reportlab and PIL";
  }

  Result Probe(const std::string& args) { return uiprobe_run::Run(folder_, args); }
  static bool Have(const char* tool) {
    return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
  }

  static fs::path folder_;
  static bool made_;
};

fs::path UiprobeProgram::folder_;
bool UiprobeProgram::made_ = false;

TEST_F(UiprobeProgram, ThePasswordDialogIsAnsweredByItsTemplate) {
  if (!Have("qpdf")) GTEST_SKIP() << "no qpdf";
  ASSERT_EQ(std::system(("cd '" + folder_.string() +
                         "' && qpdf --encrypt up op 256 -- tworight.pdf enc.pdf && "
                         "echo garbage > garbage.pdf")
                            .c_str()),
            0);
  const struct {
    const char* args;
    bool opened;
  } kCases[] = {
      {"answer 131 1 up open enc.pdf state app", true},
      {"answer 131 2 open enc.pdf app", false},
      // A wrong password, the box that says so, then the right one.
      {"answer 131 1 wrong answer TEXT2153 1 answer 131 1 up open enc.pdf state app", true},
      {"answer 131 1 wrong answer TEXT2153 1 answer 131 2 open enc.pdf app", false},
      {"answer TEXT2152 1 open garbage.pdf app", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args);
    const Result r = Probe(c.args);
    ASSERT_EQ(r.code, 0) << r.err;
    if (c.opened) {
      EXPECT_NE(r.out.find("open: 1\n"), std::string::npos) << r.out;
      EXPECT_NE(r.out.find("page: 1\npages: 4\n"), std::string::npos) << r.out;
      EXPECT_NE(r.out.find("documents: 1\n"), std::string::npos) << r.out;
    } else {
      EXPECT_NE(r.out.find("open: 0\n"), std::string::npos) << r.out;
      EXPECT_NE(r.out.find("documents: 0\n"), std::string::npos) << r.out;
    }
  }
  // Unanswered, the dialog ends the run and is named.
  const Result r = Probe("open enc.pdf");
  EXPECT_EQ(r.code, 6);
  EXPECT_NE(r.err.find("unanswered: dialog Password"), std::string::npos) << r.err;
}

TEST_F(UiprobeProgram, ScrollBarsHoldTheLayoutAndMoveThePagesOnClicks) {
  const Result t = Probe("open tall.pdf zoom 100 state rect 1 tree");
  ASSERT_EQ(t.code, 0) << t.err;
  const std::vector<double> client = Numbers(t.out, "client");
  const std::vector<double> vbar = Numbers(t.out, "vbar");
  const std::vector<double> hbar = Numbers(t.out, "hbar");
  ASSERT_EQ(client.size(), 2u) << t.out;
  ASSERT_EQ(vbar.size(), 6u) << t.out;
  ASSERT_EQ(hbar.size(), 6u) << t.out;
  // Six letter pages of 1056 pixels with 8 pixels above, between and below
  // them; the page is the client height + 1; the width fits: no arrows.
  EXPECT_EQ(vbar[1], 6 * 1056 + 7 * 8);
  EXPECT_EQ(vbar[2], client[1] + 1);
  EXPECT_EQ(vbar[3], 0);
  EXPECT_EQ(vbar[4] + vbar[5], 2);
  EXPECT_EQ(hbar[1], 816 + 2 * 8);
  EXPECT_EQ(hbar[4] + hbar[5], 0) << "the content fits across";

  // The vertical bar in main-window points.
  const POINT origin = WindowOrigin(t.out);
  Box bar = TreeBox(t.out, "class \"ScrollBar\" id 59920");
  ASSERT_GT(bar.Height(), 100) << t.out;
  const long x = (bar.left + bar.right) / 2 - origin.x;
  const long down_arrow = bar.bottom - 8 - origin.y, up_arrow = bar.top + 8 - origin.y;
  const long page_area = bar.bottom - 16 - 10 - origin.y;
  const long line = static_cast<long>(client[1]) / 20;  // at zoom 1
  const long page = static_cast<long>(client[1]);
  const struct {
    std::string clicks;
    long scroll;
  } kCases[] = {
      {"click " + std::to_string(x) + " " + std::to_string(down_arrow), line},
      {"click " + std::to_string(x) + " " + std::to_string(page_area), page},
      {"click " + std::to_string(x) + " " + std::to_string(page_area) + " click " +
           std::to_string(x) + " " + std::to_string(up_arrow),
       page - line},
  };
  const Box before = RectOf(t.out, 1);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.clicks);
    const Result r = Probe("open tall.pdf zoom 100 " + c.clicks + " state rect 1");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Numbers(r.out, "scroll"), (std::vector<double>{0, double(c.scroll)})) << r.out;
    EXPECT_EQ(Numbers(r.out, "vbar")[3], c.scroll) << r.out;
    EXPECT_EQ(RectOf(r.out, 1).top, before.top - c.scroll) << r.out;
  }

  // A thumb drag in the continuous layout moves the pages with it.
  const long thumb = bar.top + 16 + 20 - origin.y;
  const Result d =
      Probe("open tall.pdf zoom 100 drag " + std::to_string(x) + " " + std::to_string(thumb) + " " +
            std::to_string(x) + " " + std::to_string(thumb + 200) + " state rect 1");
  ASSERT_EQ(d.code, 0) << d.err;
  const double moved = Numbers(d.out, "scroll").at(1);
  // 200 pixels of a track of the bar less its arrows, in content pixels.
  const double track = static_cast<double>(bar.Height() - 32);
  EXPECT_NEAR(moved, 200 * vbar[1] / track, vbar[1] / track * 20) << d.out;
  EXPECT_EQ(RectOf(d.out, 1).top, before.top - static_cast<long>(moved)) << d.out;

  // Small enough, everything fits: no arrow takes presses.
  const Result small = Probe("open tall.pdf zoom 8 state");
  ASSERT_EQ(small.code, 0) << small.err;
  EXPECT_EQ(Numbers(small.out, "vbar").at(4) + Numbers(small.out, "vbar").at(5), 0) << small.out;
  EXPECT_EQ(Numbers(small.out, "hbar").at(4) + Numbers(small.out, "hbar").at(5), 0) << small.out;
}

TEST_F(UiprobeProgram, FitSizesAndTheGapBetweenPagesFollowTheLayoutRules) {
  const Result r =
      Probe("open tall.pdf zoom fitwidth state rect 1 rect 2 zoom fitpage state rect 1");
  ASSERT_EQ(r.code, 0) << r.err;
  const size_t second = r.out.find("view: ", r.out.find("view: ") + 1);
  ASSERT_NE(second, std::string::npos) << r.out;
  const std::vector<double> client = Numbers(r.out, "client");
  ASSERT_EQ(client.size(), 2u) << r.out;
  // A letter page is 816 x 1056 pixels at 96 per inch; fits leave the gap of
  // 8 pixels on each side.
  const double across = (client[0] - 16) / 816, down = (client[1] - 16) / 1056;
  const double width_zoom = Numbers(r.out, "zoom").at(0);
  const double page_zoom = Numbers(r.out, "zoom", second).at(0);
  EXPECT_NEAR(width_zoom, across, 1e-5 * across);
  EXPECT_NEAR(page_zoom, std::min(across, down), 1e-5 * page_zoom);
  EXPECT_EQ(Numbers(r.out, "kind"), std::vector<double>{4});
  EXPECT_EQ(Numbers(r.out, "kind", second), std::vector<double>{3});

  const Box first = RectOf(r.out, 1), next = RectOf(r.out, 2);
  EXPECT_NEAR(first.Width(), 816 * width_zoom, 1.0);
  EXPECT_NEAR(first.Height(), 1056 * width_zoom, 1.0);
  // The continuous layout: the next page below, 8 pixels down, same column.
  EXPECT_EQ(next.top - first.bottom, 8) << r.out;
  EXPECT_EQ(next.left, first.left);
  const Box fitted = RectOf(r.out.substr(second), 1);
  EXPECT_NEAR(fitted.Height(), 1056 * page_zoom, 1.0);
}

// Pixels of page N of milestone.pdf at zoom Z inside the page window agree
// with the peer renderer at the same scale.
TEST_F(UiprobeProgram, MilestonePagesAgreeWithAPeerRenderer) {
  if (!Have("pdftoppm")) GTEST_SKIP() << "no pdftoppm";
  // The text page at 100 percent is left out: the page window draws text
  // with coloured edges for LCD screens, which differs from the peer's grey
  // edges on more than the comparison allows at that size.
  // Page sizes in points as shown: text and shapes, an image, landscape,
  // A5, and a letter page turned by /Rotate 90.
  const double kSizes[][2] = {{612, 792}, {612, 792}, {792, 612}, {419.53, 595.28}, {792, 612}};
  const struct {
    int page, zoom;
  } kCases[] = {{1, 50},  {1, 150}, {2, 100}, {3, 50}, {3, 100},
                {4, 100}, {4, 150}, {5, 50},  {5, 100}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.page) + " at " + std::to_string(c.zoom));
    const std::string n = std::to_string(c.page);
    const Result r = Probe("open milestone.pdf zoom " + std::to_string(c.zoom) + " page " + n +
                           " settle rect " + n + " tree shot s.png");
    ASSERT_EQ(r.code, 0) << r.err;
    const Box rect = RectOf(r.out, c.page);
    // The layout sizes a page in whole pixels at 96 per inch, then zooms.
    const double zoom = c.zoom / 100.0;
    EXPECT_NEAR(rect.Width(), std::floor(kSizes[c.page - 1][0] * 96 / 72) * zoom, 1.0);
    EXPECT_NEAR(rect.Height(), std::floor(kSizes[c.page - 1][1] * 96 / 72) * zoom, 1.0);

    // The part of the page inside the page window, in shot coordinates.
    const Box main = FirstTreeBox(r.out);
    Box window = TreeBox(r.out, "\"Reader\" class \"FwWnd\" id 1012");
    window = {window.left - main.left, window.top - main.top, window.right - main.left,
              window.bottom - main.top};
    const long left = std::max(rect.left, window.left), top = std::max(rect.top, window.top);
    const long right = std::min(rect.right, window.right);
    const long bottom = std::min(rect.bottom, window.bottom);
    ASSERT_TRUE(right - left > 50 && bottom - top > 50) << r.out;

    const std::string dpi = std::to_string(96.0 * c.zoom / 100);
    ASSERT_EQ(std::system(("cd '" + folder_.string() + "' && pdftoppm -cropbox -r " + dpi + " -f " +
                           n + " -l " + n + " -singlefile milestone.pdf peer")
                              .c_str()),
              0);
    render_test::Raster peer;
    ASSERT_TRUE(render_test::ReadImage((folder_ / "peer.ppm").string(), peer));
    // The peer rounds the fractional size up, the layout sizes at 96 per
    // inch first.
    EXPECT_NEAR(peer.width, rect.Width(), 1.0 + zoom);
    plat::Image shot;
    ASSERT_TRUE(plat::test::UiSession::LoadPng((folder_ / "s.png").string(), &shot));
    // Text baselines may round to the next row in either renderer, so the
    // peer's picture may sit one row up or down.
    render_test::Comparison best;
    for (const int shift : {0, 1, -1}) {
      const render_test::Comparison cmp =
          CompareWithPeer(shot, peer, rect, Box{left, top, right, bottom}, shift);
      if (!best.same_size || cmp.differing < best.differing) best = cmp;
    }
    EXPECT_TRUE(best.Passes()) << best.differing << " of " << best.inked << " inked pixels differ";
  }
}

// Overlapping annotations stack as the page's list orders them, the last
// on top, as printing and other readers draw them.
TEST_F(UiprobeProgram, OverlappingAnnotationsStackInTheirListOrder) {
  const Result r = Probe("open stacked.pdf zoom 100 page 1 settle rect 1 shot s.png");
  ASSERT_EQ(r.code, 0) << r.err;
  const Box rect = RectOf(r.out, 1);
  plat::Image shot;
  ASSERT_TRUE(plat::test::UiSession::LoadPng((folder_ / "s.png").string(), &shot));
  // Page points (x, 100) to shot pixels at 96 per inch.
  const auto at = [&](double x) {
    return shot.At(static_cast<int>(rect.left + x * 96 / 72),
                   static_cast<int>(rect.top + 100 * 96 / 72)) &
           0xFFFFFF;
  };
  const struct {
    double x;
    uint32_t colour;  // as the shot keeps it: 0xRRGGBB
  } kPoints[] = {{60, 0xFF0000}, {110, 0x00FF00}, {190, 0x0000FF}, {250, 0x0000FF}};
  for (const auto& p : kPoints) EXPECT_EQ(at(p.x), p.colour) << "at x " << p.x;
}

TEST_F(UiprobeProgram, TheDocumentsOpenActionAndPageLayoutApply) {
  Result r = Probe("open openaction.pdf state pagepoint 3 0 700 tree");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("page: 3\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("kind: 4\n"), std::string::npos) << r.out;  // /FitH fits the width
  // Page height 700 at the top of the page window, within the gap above a
  // page.
  const Box main = FirstTreeBox(r.out);
  const Box window = TreeBox(r.out, "\"Reader\" class \"FwWnd\" id 1012");
  const std::vector<double> point = Numbers(r.out, "point 3");
  ASSERT_EQ(point.size(), 2u) << r.out;
  EXPECT_GE(point[1], window.top - main.top) << r.out;
  EXPECT_LE(point[1], window.top - main.top + 8) << r.out;

  // TwoColumnRight: page 1 alone in the right column, pages 2 and 3 side by
  // side below it.
  r = Probe("open tworight.pdf state rect 1 rect 2 rect 3");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("layout: 3\n"), std::string::npos) << r.out;
  const Box p1 = RectOf(r.out, 1), p2 = RectOf(r.out, 2), p3 = RectOf(r.out, 3);
  EXPECT_GT(p1.left, p2.right) << r.out;
  EXPECT_GT(p2.top, p1.bottom) << r.out;
  EXPECT_EQ(p3.top, p2.top) << r.out;
  EXPECT_GT(p3.left, p2.right) << r.out;
  EXPECT_EQ(p3.left, p1.left) << r.out;
}

TEST_F(UiprobeProgram, NavpanesZeroHidesThePanelsAndPagemodeThenShowsNone) {
  const struct {
    const char* params;
    int panels;
  } kCases[] = {
      {"", 1},
      {"/A navpanes=0 tall.pdf", 0},
      {"/A navpanes=0 pagemode=bookmarks tall.pdf", 0},
      {"/A pagemode=bookmarks tall.pdf", 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.params);
    const std::string args = *c.params ? std::string("start ") + c.params + " -- state"
                                       : std::string("open tall.pdf state");
    const Result r = Probe(args);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Numbers(r.out, "panels"), std::vector<double>{double(c.panels)}) << r.out;
  }
}

// The module items' ids, from the menu listing.
int ItemId(const std::string& menus, const std::string& name) {
  const size_t at = menus.find(name + " [");
  return at == std::string::npos ? 0 : std::atoi(menus.c_str() + at + name.size() + 2);
}

TEST_F(UiprobeProgram, AModuleGoesToPage3FittedToTheWidth) {
  const Result menus = Probe("--test-modules answer 'Probe Module' 1 menus");
  ASSERT_EQ(menus.code, 0) << menus.err;
  const int id = ItemId(menus.out, "ViewGoToPage3");
  ASSERT_GT(id, 0) << menus.out;
  const Result r = Probe("--test-modules answer 'Probe Module' 1 open tall.pdf command " +
                         std::to_string(id) + " state");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("page: 3\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("kind: 4\n"), std::string::npos) << r.out;
}

TEST_F(UiprobeProgram, PageActionsRunInIndexOrderOncePerPageChange) {
  const Result menus = Probe("--test-modules answer 'Probe Module' 1 menus");
  ASSERT_EQ(menus.code, 0) << menus.err;
  const int id = ItemId(menus.out, "ViewRecordActions");
  ASSERT_GT(id, 0) << menus.out;
  fs::remove(folder_ / "m.txt");
  const Result r = Probe("--test-modules --marker m.txt answer 'Probe Module' 1 command " +
                         std::to_string(id) + " open events.pdf page 3 page 1");
  ASSERT_EQ(r.code, 0) << r.err;
  std::istringstream lines(uiprobe_run::Slurp(folder_ / "m.txt"));
  std::vector<std::string> actions;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("action ", 0) == 0) actions.push_back(line);
  // Each page change walks the pages in index order: visibility first, then at the current
  // page the old page closes and the new one opens.
  const std::vector<std::string> kExpected = {
      "action PV:PV1", "action O:O1",                                    // opened on page 1
      "action PI:PI1", "action PV:PV3", "action C:C1", "action O:O3",    // page 3
      "action PV:PV1", "action C:C3",   "action O:O1", "action PI:PI3",  // page 1 again
  };
  ASSERT_GE(actions.size(), kExpected.size()) << r.err;
  EXPECT_EQ(std::vector<std::string>(actions.begin(), actions.begin() + 10), kExpected);
}

}  // namespace
}  // namespace uiprobe_program_test
