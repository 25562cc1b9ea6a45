// The thumbnail panel in the whole program, driven through uiprobe on files
// made with reportlab and pikepdf: the panels and pane pages, thumbnails
// against pdftoppm's rendering at the same size, page labels, the
// visible-area box, zoom through the context menu, selection by mouse and
// keys, the page commands with a logging page organizer, the menu's
// permission rules on encrypted files, and the Tab Order page.
#include <gtest/gtest.h>

#include <cstdio>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/uiprobe_run.h"
#include "tools/panels/tests/made_once.h"

namespace thumbnail_probe_test {
namespace {

namespace fs = std::filesystem;
using uiprobe_run::Result;
using uiprobe_run::Shell;

// Eight pages of different sizes and rotations with text and an image,
// page labels in roman, alphabetic and prefixed ranges, and on page 2 a
// red square in an optional-content layer that the view hides.
constexpr char kMakeFile[] = R"PY(
import sys, io
from reportlab.pdfgen import canvas
from reportlab.lib.pagesizes import letter, A4, A5
from reportlab.lib.utils import ImageReader
import pikepdf
out = sys.argv[1]
buf = io.BytesIO()
c = canvas.Canvas(buf)
sizes = [letter, A4, (400, 300), A5, letter, (300, 500), A4, letter]
try:
    from PIL import Image
    img = Image.new('RGB', (32, 32))
    for x in range(32):
        for y in range(32):
            img.putpixel((x, y), (x * 8, y * 8, 128))
    image = ImageReader(img)
except Exception:
    image = None
for i, s in enumerate(sizes):
    c.setPageSize(s)
    c.setFillColorRGB(0.2 + 0.1 * i, 0.3, 0.8 - 0.08 * i)
    c.rect(20, 20, s[0] / 2, s[1] / 3, fill=1, stroke=0)
    c.setFillColorRGB(0, 0, 0)
    c.setFont('Helvetica', 36)
    c.drawString(40, s[1] - 80, 'Page %d' % (i + 1))
    if image is not None:
        c.drawImage(image, s[0] - 140, s[1] / 2, 100, 100)
    c.showPage()
c.save()
pdf = pikepdf.open(io.BytesIO(buf.getvalue()))
pdf.pages[2].Rotate = 90
pdf.pages[5].Rotate = 180
pdf.Root.PageLabels = pikepdf.Dictionary(Nums=[
    0, pikepdf.Dictionary(S=pikepdf.Name.r),
    3, pikepdf.Dictionary(S=pikepdf.Name.A),
    6, pikepdf.Dictionary(P='X-', S=pikepdf.Name.D, St=5)])
ocg = pdf.make_indirect(pikepdf.Dictionary(Type=pikepdf.Name.OCG, Name='Hidden'))
pdf.Root.OCProperties = pikepdf.Dictionary(
    OCGs=[ocg], D=pikepdf.Dictionary(ON=[], OFF=[ocg], Order=[ocg]))
page = pdf.pages[1]
page.Resources.Properties = pikepdf.Dictionary(oc1=ocg)
page.contents_add(pdf.make_stream(b'/OC /oc1 BDC 1 0 0 rg 300 300 200 200 re f EMC'), prepend=False)
pdf.save(out)
)PY";

// Cuts the rectangle from the shot and compares it with pdftoppm's page at
// the same size: prints "mean M far F" (mean absolute difference per
// channel, share of pixels more than 48 levels apart on a channel).
constexpr char kCompare[] = R"PY(
import sys
from PIL import Image, ImageChops, ImageStat
shot, page, l, t, r, b = sys.argv[1], sys.argv[2], *map(int, sys.argv[3:7])
p = Image.open(page).convert('RGB')
a = Image.open(shot).convert('RGB').crop((l, t, r, b))
w, h = min(a.size[0], p.size[0]), min(a.size[1], p.size[1])
d = ImageChops.difference(a.crop((0, 0, w, h)), p.crop((0, 0, w, h)))
mean = sum(ImageStat.Stat(d).mean) / 3
far = [c.point(lambda v: 255 if v > 48 else 0) for c in d.split()]
mask = ImageChops.lighter(ImageChops.lighter(far[0], far[1]), far[2])
print('mean %.2f far %.4f' % (mean, mask.histogram()[255] / float(w * h)))
)PY";

// Red pixels (R > 200, G and B < 60) along a rectangle's edges of a shot.
constexpr char kRedEdges[] = R"PY(
import sys
from PIL import Image
img = Image.open(sys.argv[1]).convert('RGB')
l, t, r, b = map(int, sys.argv[2:6])
red = 0
for x in range(l, r):
    for y in (t, b - 1):
        p = img.getpixel((x, y)); red += p[0] > 200 and p[1] < 60 and p[2] < 60
print(red)
)PY";

struct Thumb {
  int left = 0, top = 0, right = 0, bottom = 0;
  std::string label;
  int state = 0;
};

struct Thumbs {
  double zoom = 0;
  int focus = -2, current = -2;
  std::string selection;
  std::map<int, Thumb> items;
  std::string box;
};

// The last "thumbs" block of a run.
Thumbs ParseThumbs(const std::string& out) {
  Thumbs thumbs;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("thumbs ", 0) == 0) {
      thumbs = Thumbs();
      char selection[256] = {};
      std::sscanf(line.c_str(), "thumbs zoom %lf focus %d current %d selection %255s", &thumbs.zoom,
                  &thumbs.focus, &thumbs.current, selection);
      thumbs.selection = selection;
    } else if (line.rfind("thumb ", 0) == 0) {
      Thumb t;
      int index = 0;
      char label[128] = {};
      if (std::sscanf(line.c_str(), "thumb %d: %d %d %d %d \"%127[^\"]\" %d", &index, &t.left,
                      &t.top, &t.right, &t.bottom, label, &t.state) >= 6) {
        t.label = label;
        const size_t quote = line.rfind('"');
        t.state = std::atoi(line.c_str() + quote + 1);
        thumbs.items[index] = t;
      }
    } else if (line.rfind("box: ", 0) == 0) {
      thumbs.box = line.substr(5);
    }
  }
  return thumbs;
}

class ThumbnailProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("thumbnail_probe_");
    ASSERT_FALSE(dir_.empty());
    std::ofstream(dir_ / "compare.py") << kCompare;
    std::ofstream(dir_ / "red.py") << kRedEdges;
    ::setenv("KELST_ORGANIZER_LOG", (dir_ / "org.log").c_str(), 1);
    static panels_test::MadeOnce made("f.pdf", PAGORY_PYTHON " make.py f.pdf",
                                      {"make.py", kMakeFile});
    if (!made.CopyTo(dir_ / "f.pdf")) GTEST_SKIP() << "reportlab or pikepdf is missing";
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  Result Probe(const std::string& commands, bool modules = false) {
    const std::string prefix =
        modules ? "--test-modules --marker m.txt answer 'Probe Module' 1 " : std::string();
    return uiprobe_run::Run(dir_, prefix + commands);
  }
  std::string Log() { return uiprobe_run::Slurp(dir_ / "org.log"); }
  // The main-window point at the middle of a thumbnail, or on its cell's
  // right half.
  static std::string Centre(const Thumb& t) {
    return std::to_string((t.left + t.right) / 2) + " " + std::to_string((t.top + t.bottom) / 2);
  }
  static std::string RightOf(const Thumb& t) {
    return std::to_string(t.right + 6) + " " + std::to_string((t.top + t.bottom) / 2);
  }
  static constexpr char kOpen[] = "open f.pdf panel ShowHideThumbnails settle ";

  fs::path dir_;
};

TEST_F(ThumbnailProbe, PanelsComeInRegistrationOrderAndTheirViewsGoWithTheFrame) {
  const Result run =
      Probe("panels open f.pdf panel ShowHideThumbnails settle panels command 57602", true);
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string expected_panels =
      "panel 45401 ShowHideBookmarks \"Bookmarks\" \"&Bookmarks\"\n"
      "panel 45402 ShowHideTVBookmarks \"书签\" \"书签\"\n"
      "panel 45403 ShowHideThumbnails \"Pages\" \"&Pages\"\n"
      "panel 45404 ShowHideAnnotManager \"Comments\" \"Commen&ts\"\n"
      "panel 45405 ShowHideFileAttachment \"Attachments\" \"&Attachment\"\n"
      "panel 45406 TestPanelA \"Test A\" \"\"\n"
      "panel 45407 TestPanelB \"Test B\" \"Test &B\"\n";
  EXPECT_EQ(run.out.rfind(expected_panels, 0), 0u) << run.out;
  // The pane's pages in registration order; the thumbnails' tab is the
  // one shown.
  EXPECT_NE(run.out.find("page ShowHideThumbnails shown\npage ShowHideAnnotManager hidden\npage "
                         "ShowHideFileAttachment hidden\npage TestPanelA hidden\npage TestPanelB "
                         "hidden\n"),
            std::string::npos)
      << run.out;
  const std::string marker = uiprobe_run::Slurp(dir_ / "m.txt");
  EXPECT_NE(marker.find("TestPanelA remove"), std::string::npos) << marker;
  EXPECT_NE(marker.find("TestPanelB remove"), std::string::npos) << marker;
}

TEST_F(ThumbnailProbe, ThumbnailsAgreeWithThePeerAndCarryThePageLabels) {
  if (Shell("command -v pdftoppm").empty()) GTEST_SKIP() << "pdftoppm is missing";
  // A screen tall enough that four whole thumbnails fit below the
  // toolbars.
  const Result run =
      Probe("--screen 1280x1095 " + std::string(kOpen) + "advance 3000 settle thumbs shot t.png");
  ASSERT_EQ(run.code, 0) << run.err;
  const Thumbs thumbs = ParseThumbs(run.out);
  EXPECT_NEAR(thumbs.zoom, 0.125, 1e-4);
  ASSERT_GE(thumbs.items.size(), 4u) << run.out;
  // The labels as pikepdf reads them (i, ii, iii, A, B, C, X-5, X-6).
  std::vector<std::string> labels;
  std::istringstream peer(Shell("cd '" + dir_.string() +
                                "' && " PAGORY_PYTHON " -c \"import "
                                "pikepdf; pdf = pikepdf.open('f.pdf'); print('\\n'.join("
                                "str(p.label) for p in pdf.pages))\""));
  for (std::string label; std::getline(peer, label);) labels.push_back(label);
  ASSERT_EQ(labels.size(), 8u);
  EXPECT_EQ(labels[6], "X-5");
  int compared = 0;
  for (const auto& [index, t] : thumbs.items) {
    SCOPED_TRACE(index);
    EXPECT_EQ(t.label, labels[static_cast<size_t>(index)]);
    // Whole thumbnails only (the last may be cut by the window), and not
    // the current page, which carries the red box.
    if (t.bottom > 1011 || index == thumbs.current) continue;
    int w = t.right - t.left, h = t.bottom - t.top;
    // pdftoppm scales the unrotated page: a quarter turn swaps the sizes.
    if (index == 2) std::swap(w, h);
    const std::string page = std::to_string(index + 1);
    Shell("cd '" + dir_.string() + "' && pdftoppm -png -r 72 -scale-to-x " + std::to_string(w) +
          " -scale-to-y " + std::to_string(h) + " -f " + page + " -l " + page +
          " -singlefile f.pdf p" + page);
    const std::string result =
        Shell("cd '" + dir_.string() + "' && " PAGORY_PYTHON " compare.py t.png p" + page +
              ".png " + std::to_string(t.left) + " " + std::to_string(t.top) + " " +
              std::to_string(t.right) + " " + std::to_string(t.bottom));
    double mean = 99, far = 1;
    ASSERT_EQ(std::sscanf(result.c_str(), "mean %lf far %lf", &mean, &far), 2) << result;
    EXPECT_LE(mean, 8.0) << result;
    EXPECT_LE(far, 0.03) << result;
    ++compared;
  }
  EXPECT_GE(compared, 4);
}

// The pane opened after the view moved shows what it shows when it was open
// all along: the same thumbnails, current page and box.
TEST_F(ThumbnailProbe, APaneOpenedLaterShowsTheCurrentPageAsOneOpenedFirst) {
  const Result first = Probe(std::string(kOpen) + "page 5 settle thumbs");
  const Result later = Probe("open f.pdf page 5 settle panel ShowHideThumbnails settle thumbs");
  ASSERT_EQ(first.code, 0) << first.err;
  ASSERT_EQ(later.code, 0) << later.err;
  const Thumbs thumbs = ParseThumbs(later.out);
  EXPECT_EQ(thumbs.current, 4) << later.out;
  EXPECT_NE(thumbs.box, "none") << later.out;
  const size_t at_first = first.out.rfind("thumbs zoom");
  const size_t at_later = later.out.rfind("thumbs zoom");
  ASSERT_NE(at_first, std::string::npos);
  ASSERT_NE(at_later, std::string::npos);
  EXPECT_EQ(later.out.substr(at_later), first.out.substr(at_first));
}

TEST_F(ThumbnailProbe, TheBoxFollowsTheViewAndZoomStepsThroughTheMenu) {
  const Result run = Probe(std::string(kOpen) + "page 5 settle thumbs shot b.png");
  ASSERT_EQ(run.code, 0) << run.err;
  const Thumbs thumbs = ParseThumbs(run.out);
  ASSERT_TRUE(thumbs.items.count(4)) << run.out;
  EXPECT_EQ(thumbs.current, 4);
  const Thumb& five = thumbs.items.at(4);
  int l = 0, t = 0, r = 0, b = 0;
  ASSERT_EQ(std::sscanf(thumbs.box.c_str(), "%d %d %d %d", &l, &t, &r, &b), 4) << run.out;
  EXPECT_GE(l, five.left - 1);
  EXPECT_GE(t, five.top - 1);
  EXPECT_LE(r, five.right + 1);
  EXPECT_LE(b, five.bottom + 1);
  const std::string red =
      Shell("cd '" + dir_.string() + "' && " PAGORY_PYTHON " red.py b.png " + std::to_string(l) +
            " " + std::to_string(t) + " " + std::to_string(r) + " " + std::to_string(b));
  EXPECT_GT(std::atoi(red.c_str()), (r - l) / 2) << red;

  // Enlarge through the context menu: 0.125 to 0.18, then up to the last
  // step, where the menu shows it disabled.
  const Thumbs first = ParseThumbs(Probe(std::string(kOpen) + "thumbs").out);
  const std::string at = Centre(first.items.at(0));
  std::string commands = std::string(kOpen) + "menu 10304 click " + at + " right thumbs ";
  const Result once = Probe(commands);
  ASSERT_EQ(once.code, 0) << once.err;
  EXPECT_NEAR(ParseThumbs(once.out).zoom, 0.18, 1e-4);
  for (int i = 0; i < 5; ++i) commands += "menu 10304 click " + at + " right ";
  const Result top = Probe(commands + "thumbs menuitems click " + at + " right");
  ASSERT_EQ(top.code, 0) << top.err;
  EXPECT_NEAR(ParseThumbs(top.out).zoom, 0.6667, 1e-4);
  EXPECT_NE(top.out.find("item 10304 \"Enl&arge Page Thumbnails\" disabled"), std::string::npos)
      << top.out;
  EXPECT_NE(top.out.find("item 10305 \"R&educe Page Thumbnails\"\n"), std::string::npos);
}

TEST_F(ThumbnailProbe, ClicksAndKeysSelectAndGoToPages) {
  const Thumbs layout = ParseThumbs(Probe(std::string(kOpen) + "thumbs").out);
  ASSERT_GE(layout.items.size(), 5u);
  auto at = [&](int index) { return Centre(layout.items.at(index)); };
  struct Row {
    std::string input;
    std::string selection;
    int focus;
  };
  const Row rows[] = {
      {"click " + at(1), "1", 1},
      {"click " + at(1) + " ctrlclick " + at(3), "1,3", 3},
      {"click " + at(1) + " ctrlclick " + at(3) + " ctrlclick " + at(1), "3", 3},
      {"click " + at(1) + " shiftclick " + at(4), "1,2,3,4", 1},
      {"shiftclick " + at(2), "2", 2},  // no focus page: just that page
      {"click " + at(1) + " click " + at(2) + " right", "2", 2},
      {"click " + at(1) + " ctrlclick " + at(2) + " click " + at(1) + " right", "1,2", 1},
      // Off every page: the list right of the thumbnails.
      {"click " + at(1) + " click 190 " + std::to_string(layout.items.at(1).top - 8), "", -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input);
    // A right click opens the menu: it is answered with Reduce, which
    // changes no selection.
    const bool right = row.input.find("right") != std::string::npos;
    const Result run =
        Probe(std::string(kOpen) + (right ? "menu 10305 " : "") + row.input + " thumbs");
    ASSERT_EQ(run.code, 0) << run.err;
    const Thumbs thumbs = ParseThumbs(run.out);
    EXPECT_EQ(thumbs.selection, row.selection);
    EXPECT_EQ(thumbs.focus, row.focus);
  }
  const Result plain = Probe(std::string(kOpen) + "click " + at(1) + " thumbs state");
  ASSERT_EQ(plain.code, 0);
  EXPECT_EQ(ParseThumbs(plain.out).current, 1);
  EXPECT_NE(plain.out.find("page: 2\n"), std::string::npos) << "the view went to page 2";

  // A rubber band from right of the thumbnails across three of them
  // selects them.
  const Thumb& a = layout.items.at(1);
  const Thumb& c = layout.items.at(3);
  const Result band = Probe(std::string(kOpen) + "drag " + std::to_string(a.right + 30) + " " +
                            std::to_string(a.top + 10) + " " + std::to_string(c.left + 5) + " " +
                            std::to_string(c.top + 10) + " thumbs");
  ASSERT_EQ(band.code, 0) << band.err;
  EXPECT_EQ(ParseThumbs(band.out).selection, "1,2,3") << band.out;

  // Keys: Right and Down move the focus, Enter goes to it.
  const Result keys =
      Probe(std::string(kOpen) + "click " + at(1) + " key right key down thumbs key enter state");
  ASSERT_EQ(keys.code, 0) << keys.err;
  const Thumbs moved = ParseThumbs(keys.out);
  EXPECT_EQ(moved.focus, 3);
  EXPECT_EQ(moved.selection, "3");
  EXPECT_NE(keys.out.find("page: 4\n"), std::string::npos) << keys.out;
}

TEST_F(ThumbnailProbe, PageCommandsReachTheOrganizer) {
  // With the test panels the pane has tabs: the layout is read with them.
  const Thumbs layout = ParseThumbs(Probe(std::string(kOpen) + "thumbs", true).out);
  ASSERT_GE(layout.items.size(), 5u);
  auto at = [&](int index) { return Centre(layout.items.at(index)); };
  // Pages 2 and 3 (indices) dropped on the right half of index 4's cell.
  const std::string drop = std::to_string(layout.items.at(4).right + 6) + " " +
                           std::to_string((layout.items.at(4).top + layout.items.at(4).bottom) / 2);
  Result run = Probe(std::string(kOpen) + "click " + at(2) + " ctrlclick " + at(3) + " drag " +
                         at(2) + " " + drop + " thumbs",
                     true);
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(Log(), "move 2,3 -> 5 ask 0\n");
  EXPECT_EQ(ParseThumbs(run.out).selection, "") << "a successful move clears the selection";

  // A drop just after a single selected page is refused.
  fs::remove(dir_ / "org.log");
  run = Probe(
      std::string(kOpen) + "click " + at(1) + " drag " + at(1) + " " + RightOf(layout.items.at(1)),
      true);
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(Log(), "");

  // Delete on a selection; Swap with the focus on the last page.
  fs::remove(dir_ / "org.log");
  run = Probe(std::string(kOpen) + "click " + at(3) + " ctrlclick " + at(1) + " key delete", true);
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(Log(), "delete 1,3 ask 0\n");
  fs::remove(dir_ / "org.log");
  const std::string to_last = std::string(kOpen) + "click " + at(0) +
                              " key right key right key right key right key "
                              "right key right key right ";
  const Thumbs last = ParseThumbs(Probe(to_last + "thumbs", true).out);
  ASSERT_EQ(last.focus, 7);
  ASSERT_TRUE(last.items.count(7));
  run = Probe(to_last + "menu 10311 click " + Centre(last.items.at(7)) + " right", true);
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(Log(), "swap 7 6 ask 1\n");

  // Without the organizer nothing changes.
  fs::remove(dir_ / "org.log");
  run = Probe(std::string(kOpen) + "click " + at(1) + " key delete thumbs");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(ParseThumbs(run.out).selection, "1");
}

TEST_F(ThumbnailProbe, MenuItemsFollowThePermissions) {
  if (Shell("command -v qpdf").empty()) GTEST_SKIP() << "qpdf is missing";
  Shell("cd '" + dir_.string() +
        "' && " PAGORY_PYTHON
        " -c \"import pikepdf; p = pikepdf.new(); "
        "p.add_blank_page(); p.save('one.pdf')\"");
  struct Row {
    std::string file;
    std::string options;  // qpdf's restrictions, or "" for the file as made
    std::vector<std::string> shown;
  };
  const std::vector<std::string> all = {"10304", "10305", "0",     "10310", "10308",
                                        "10309", "10311", "10314", "10316", "10337",
                                        "10313", "10312", "10306"};
  const Row rows[] = {
      {"f.pdf", "", all},
      {"f.pdf", "none", all},
      // Without modify (nor assemble): only extract and split stay.
      {"f.pdf", "--modify=none", {"10304", "10305", "10308", "10337", "10306"}},
      // Assembling alone: the insert submenu, delete and rotate.
      {"f.pdf",
       "--modify=assembly",
       {"10304", "10305", "0", "10310", "10308", "10337", "10312", "10306"}},
      {"f.pdf", "--assemble=n", all},
      {"f.pdf", "--extract=n", all},
      {"one.pdf",
       "",
       {"10304", "10305", "0", "10308", "10309", "10314", "10337", "10313", "10312", "10306"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file + " " + row.options);
    std::string file = row.file;
    if (!row.options.empty()) {
      file = "e.pdf";
      const std::string restrictions = row.options == "none" ? "" : " " + row.options;
      Shell("cd '" + dir_.string() + "' && qpdf --encrypt '' owner 256" + restrictions + " -- " +
            row.file + " e.pdf");
    }
    const Thumbs layout =
        ParseThumbs(Probe("open " + file + " panel ShowHideThumbnails settle thumbs").out);
    ASSERT_TRUE(layout.items.count(0));
    const Result run = Probe("open " + file + " panel ShowHideThumbnails settle menuitems click " +
                             Centre(layout.items.at(0)) + " right");
    ASSERT_EQ(run.code, 0) << run.err;
    std::vector<std::string> shown;
    std::istringstream in(run.out);
    std::string line;
    while (std::getline(in, line))
      if (line.rfind("item ", 0) == 0) shown.push_back(line.substr(5, line.find(' ', 5) - 5));
    EXPECT_EQ(shown, row.shown) << run.out;
    EXPECT_EQ(run.out.find("10317"), std::string::npos) << "Print Pages is never shown";
    const bool extract_off =
        run.out.find("item 10308 \"&Extract Pages...\" disabled") != std::string::npos;
    // Any withheld permission above the two lowest bits disables Extract.
    EXPECT_EQ(extract_off, !row.options.empty() && row.options != "none") << run.out;
  }
}

// Black text only, on four pages turned 0, 90, 180 and 270 degrees.
constexpr char kTurnedText[] = R"PY(
import io, sys
from reportlab.pdfgen import canvas
import pikepdf
buf = io.BytesIO()
c = canvas.Canvas(buf, pagesize=(400, 300))
for i in range(4):
    c.setFont('Helvetica', 30)
    for k in range(6):
        c.drawString(20, 260 - 40 * k, 'Hello world %d' % k)
    c.showPage()
c.save()
pdf = pikepdf.open(io.BytesIO(buf.getvalue()))
for i in range(1, 4):
    pdf.pages[i].Rotate = 90 * i
pdf.save(sys.argv[1])
)PY";

// Pixels of a rectangle of a shot whose channels differ by more than 40
// (colour where only black and white were drawn), and dark pixels.
constexpr char kColourCount[] = R"PY(
import sys
from PIL import Image
l, t, r, b = map(int, sys.argv[2:6])
px = list(Image.open(sys.argv[1]).convert('RGB').crop((l, t, r, b)).getdata())
print(sum(1 for p in px if max(p) - min(p) > 40), sum(1 for p in px if max(p) < 200))
)PY";

TEST_F(ThumbnailProbe, TextOfTurnedPagesHasNoColourFringes) {
  std::ofstream(dir_ / "turned.py") << kTurnedText;
  std::ofstream(dir_ / "colours.py") << kColourCount;
  int status = 0;
  Shell("cd '" + dir_.string() + "' && " PAGORY_PYTHON " turned.py t.pdf", &status);
  ASSERT_EQ(status, 0);
  const Result run = Probe(
      "open t.pdf panel ShowHideThumbnails settle advance 3000 settle thumbs "
      "shot t.png");
  ASSERT_EQ(run.code, 0) << run.err;
  const Thumbs thumbs = ParseThumbs(run.out);
  ASSERT_EQ(thumbs.items.size(), 4u) << run.out;
  for (const int index : {1, 3}) {
    SCOPED_TRACE(index);
    // Inside the frame (and the red box of the current page).
    const Thumb& t = thumbs.items.at(index);
    const std::string counts =
        Shell("cd '" + dir_.string() + "' && " PAGORY_PYTHON " colours.py t.png " +
              std::to_string(t.left + 5) + " " + std::to_string(t.top + 5) + " " +
              std::to_string(t.right - 5) + " " + std::to_string(t.bottom - 5));
    int coloured = -1, dark = -1;
    ASSERT_EQ(std::sscanf(counts.c_str(), "%d %d", &coloured, &dark), 2) << counts;
    EXPECT_GT(dark, 300) << counts;
    EXPECT_EQ(coloured, 0) << counts;
  }
}

TEST_F(ThumbnailProbe, TheTabOrderPageWritesTabsOfTheFocusPage) {
  Shell("cd '" + dir_.string() +
        "' && " PAGORY_PYTHON
        " -c \"import pikepdf; p = "
        "pikepdf.open('f.pdf'); p.pages[3].Tabs = pikepdf.Name.W; p.save('c.pdf')\"");
  const Thumbs layout = ParseThumbs(Probe(std::string(kOpen) + "thumbs").out);
  ASSERT_GE(layout.items.size(), 4u);
  auto at = [&](int index) { return Centre(layout.items.at(index)); };
  const std::string box = "'Page Properties' ";
  const Result run =
      Probe("open c.pdf panel ShowHideThumbnails settle click " + at(1) + " menu 10306 click " +
            at(1) + " right control " + box + "10319 click control " + box + "10319 read click " +
            at(2) + " control " + box + "10322 click click " + at(3) + " control " + box +
            "10322 read control " + box + "10319 read command 57603");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("ctrl 10319: Use &Row Order checked"), std::string::npos) << run.out;
  // Page 4's /W shows the previous choice and is kept.
  EXPECT_NE(run.out.find("ctrl 10322: &Unspecified checked"), std::string::npos) << run.out;
  const std::string tabs =
      Shell("cd '" + dir_.string() +
            "' && " PAGORY_PYTHON
            " -c \"import pikepdf; p = "
            "pikepdf.open('c.pdf'); print(' '.join(str(pg.obj.get('/Tabs')) for pg in p.pages))\"");
  EXPECT_EQ(tabs, "None /R None /W None None None None\n");
}

TEST_F(ThumbnailProbe, TheBoxDraggedScrollsTheViewAndResizedZoomsIt) {
  const std::string open = std::string(kOpen) + "zoom 300 settle ";
  const Result first = Probe(open + "thumbs state");
  ASSERT_EQ(first.code, 0) << first.err;
  int l = 0, t = 0, r = 0, b = 0;
  ASSERT_EQ(std::sscanf(ParseThumbs(first.out).box.c_str(), "%d %d %d %d", &l, &t, &r, &b), 4)
      << first.out;
  ASSERT_NE(first.out.find("scroll: 0 0\n"), std::string::npos) << first.out;
  auto point = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y); };
  // Moved by its top edge: the view scrolls with it.
  const Result moved = Probe(open + "drag " + point((l + r) / 2, t + 1) + " " +
                             point((l + r) / 2 + 20, t + 31) + " state");
  ASSERT_EQ(moved.code, 0) << moved.err;
  EXPECT_EQ(moved.out.find("scroll: 0 0\n"), std::string::npos) << moved.out;
  EXPECT_NE(moved.out.find("zoom: 3\n"), std::string::npos) << moved.out;
  // Resized from its bottom-right corner: the view shows the larger box.
  const Result resized =
      Probe(open + "drag " + point(r - 4, b - 4) + " " + point(r + 30, b + 40) + " state");
  ASSERT_EQ(resized.code, 0) << resized.err;
  EXPECT_EQ(resized.out.find("zoom: 3\n"), std::string::npos) << resized.out;
}

// The document's thumbnail selection is always that of a living window.
// A page view taking the focus takes the document's selection from the
// thumbnails, so closing a pane or activating another frame leaves none.
// With a second frame (New Window), closing the first frame leaves no
// active thumbnail window until the second frame is activated again (here
// from another document's tab); the document then reads the second
// window's selection. Under the sanitiser build a read of a destroyed
// window's selection ends the run.
TEST_F(ThumbnailProbe, TheDocumentReadsTheSelectionOfALivingWindow) {
  const Result menus = Probe("menus", true);
  const std::string name = "ThumbSelectionProbe [";
  const size_t found = menus.out.find(name);
  ASSERT_NE(found, std::string::npos) << menus.out;
  const std::string ask =
      " command " + std::to_string(std::atoi(menus.out.c_str() + found + name.size())) + " ";
  const std::string split = std::string(kOpen) + "command 2404 settle ";
  const Thumbs first = ParseThumbs(Probe(split + "thumbs", true).out);
  ASSERT_GE(first.items.size(), 3u);
  const std::string second_frame = "command 57648 settle panel ShowHideThumbnails settle ";
  const Thumbs second = ParseThumbs(Probe(std::string(kOpen) + second_frame + "thumbs", true).out);
  ASSERT_GE(second.items.size(), 3u) << "the new frame shows its thumbnails";

  fs::remove(dir_ / "m.txt");
  fs::copy_file(dir_ / "f.pdf", dir_ / "g.pdf");
  // 65280 is the first frame's window-menu command (it activates it); once
  // that frame is closed, the second one's.
  const Result run = Probe(
      split + "click " + Centre(first.items.at(0)) + " ctrlclick " + Centre(first.items.at(2)) +
          ask + "command 2404 settle" + ask + second_frame + "click " + Centre(second.items.at(1)) +
          ask + "command 65280 settle" + ask + "command 2372 settle" + ask + "click " +
          Centre(second.items.at(2)) + ask + "open g.pdf command 65280 settle" + ask + "thumbs",
      true);
  ASSERT_EQ(run.code, 0) << run.err;
  // The test panels write their own lines to the marker as well.
  std::istringstream marker(uiprobe_run::Slurp(dir_ / "m.txt"));
  std::string answers;
  for (std::string line; std::getline(marker, line);)
    if (line.rfind("thumbselection: ", 0) == 0) answers += line + "\n";
  EXPECT_EQ(answers,
            "thumbselection: 0,2\n"   // selected in the split frame
            "thumbselection: none\n"  // its second pane closed
            "thumbselection: 1\n"     // the second frame's window
            "thumbselection: none\n"  // the first frame active again
            "thumbselection: none\n"  // the first frame closed
            "thumbselection: none\n"  // selected there, not yet activated
            "thumbselection: 2\n")    // the second frame activated
      << run.out;
  EXPECT_EQ(ParseThumbs(run.out).selection, "2");
}

// The test module's list panel: its titles and rows, a click on the second
// row marks it, and an unknown panel exits 4.
TEST_F(ThumbnailProbe, ListPanelRowsFollowAClickOnARow) {
  const Result run = Probe("open f.pdf panel TestListPanel rows TestListPanel", true);
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string rows =
      "Name\tDescription\tModified\tSize\tLocation\n"
      "a.txt\tfirst\t2024-01-02\t12 B\tpage 1\n"
      "b.png\tsecond\t2024-02-03\t3 KB\tpage 2\n"
      "c.pdf\tthird\t2024-03-04\t1 MB\tdocument\n";
  EXPECT_NE(run.out.find(rows), std::string::npos) << run.out;

  // The second row's point from the list's place in the tree: the header
  // sits at the list's top, the rows below it.
  const Result tree = Probe("open f.pdf panel TestListPanel tree", true);
  ASSERT_EQ(tree.code, 0) << tree.err;
  const size_t header = tree.out.find("class \"SysHeader32\"");
  ASSERT_NE(header, std::string::npos) << tree.out;
  int left = 0, top = 0, right = 0, bottom = 0;
  const size_t at = tree.out.find(" (", header);
  ASSERT_EQ(std::sscanf(tree.out.c_str() + at, " (%d,%d)-(%d,%d)", &left, &top, &right, &bottom), 4)
      << tree.out.substr(header, 120);
  (void)right;
  const Result clicked = Probe("open f.pdf panel TestListPanel click " + std::to_string(left + 30) +
                                   " " + std::to_string(bottom + 25) + " rows TestListPanel",
                               true);
  ASSERT_EQ(clicked.code, 0) << clicked.err;
  EXPECT_NE(clicked.out.find("b.png\tsecond\t2024-02-03\t3 KB\tpage 2\t*\n"), std::string::npos)
      << clicked.out;
  EXPECT_EQ(clicked.out.find("a.txt\tfirst\t2024-01-02\t12 B\tpage 1\t*"), std::string::npos);

  EXPECT_EQ(Probe("open f.pdf rows NoSuchPanel", true).code, 4);
}

}  // namespace
}  // namespace thumbnail_probe_test
