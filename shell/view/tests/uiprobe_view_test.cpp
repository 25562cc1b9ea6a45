// The harness's view commands on whole-program runs: a page's pixels agree
// with a peer renderer at several zooms, page points and the page under a
// point agree both ways at several zooms on a rotated page,
// pages that do not exist end the run with 4, a page's annotations are
// listed where their page rectangles are, pages sit framed and shadowed on
// the workspace, encrypted files open with the command line's password,
// and the accessible object lists the pages.
#include <sys/wait.h>
#include <unistd.h>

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
#include "shell/document/tests/pdfview_test_support.h"

#include "pdf/page/render/tests/render_test_util.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_paint.h"

namespace uiprobe_view_test {
namespace {

namespace fs = std::filesystem;

using uiprobe_run::Result;
using uiprobe_run::Slurp;

// Three 612 x 792 pages; the second turned by /Rotate 90; each with a 4 x 4
// black square at page point (100, 100); the first with a Square annotation.
std::string ThreePages() {
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
  std::string kids;
  const std::string square = "0 g 100 100 4 4 re f";
  for (int i = 0; i < 3; ++i) {
    const int page = static_cast<int>(objects.size()) + 1;
    kids += std::to_string(page) + " 0 R ";
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792]" +
                      std::string(i == 1 ? " /Rotate 90" : "") +
                      std::string(i == 0 ? " /Annots [9 0 R]" : "") + " /Contents " +
                      std::to_string(page + 1) + " 0 R >>");
    objects.push_back("<< /Length " + std::to_string(square.size()) + " >>\nstream\n" + square +
                      "\nendstream");
  }
  objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count 3 >>";
  // Object 9: a printable square annotation on the first page.
  objects.push_back("<< /Type /Annot /Subtype /Square /Rect [50 50 150 150] /F 4 >>");
  return pdfview_test::WritePdfObjects(objects);
}

class UiprobeView : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("uiprobe_view_");
    ASSERT_FALSE(dir_.empty());
    std::ofstream(dir_ / "f.pdf", std::ios::binary) << ThreePages();
  }
  void TearDown() override { fs::remove_all(dir_); }

  Result Probe(const std::string& args) { return uiprobe_run::Run(dir_, args); }

  fs::path dir_;
};

TEST_F(UiprobeView, PagePointsAndThePageUnderAPointAgree) {
  for (const char* zoom : {"100", "200", "fitwidth"}) {
    SCOPED_TRACE(zoom);
    Result r = Probe(std::string("open f.pdf page 2 zoom ") + zoom +
                     " rect 2 pagepoint 2 102 102 shot p.png");
    ASSERT_EQ(r.code, 0) << r.err;
    long left = 0, top = 0, right = 0, bottom = 0, x = 0, y = 0;
    const size_t rect = r.out.find("rect 2: ");
    const size_t point = r.out.find("point 2: ");
    ASSERT_NE(rect, std::string::npos) << r.out;
    ASSERT_NE(point, std::string::npos) << r.out;
    ASSERT_EQ(
        std::sscanf(r.out.c_str() + rect, "rect 2: %ld %ld %ld %ld", &left, &top, &right, &bottom),
        4);
    ASSERT_EQ(std::sscanf(r.out.c_str() + point, "point 2: %ld %ld", &x, &y), 2);
    if (std::string(zoom) != "fitwidth") {
      // The turned page: 792 x 612 points at 96 pixels per inch and the zoom.
      const double scale = std::atof(zoom) / 100 * 96 / 72;
      EXPECT_NEAR(right - left, 792 * scale, 1.0);
      EXPECT_NEAR(bottom - top, 612 * scale, 1.0);
    }
    EXPECT_TRUE(x >= left && x < right && y >= top && y < bottom) << r.out;
    // The square's pixel in the shot is black.
    plat::Image shot;
    ASSERT_TRUE(plat::test::UiSession::LoadPng((dir_ / "p.png").string(), &shot));
    ASSERT_TRUE(x >= 0 && y >= 0 && x < shot.width && y < shot.height) << r.out;
    EXPECT_EQ(shot.At(static_cast<int>(x), static_cast<int>(y)) & 0xFFFFFF, 0u) << r.out;

    r = Probe(std::string("open f.pdf page 2 zoom ") + zoom + " pageat " + std::to_string(x) + " " +
              std::to_string(y));
    ASSERT_EQ(r.code, 0) << r.err;
    int page = 0;
    double px = 0, py = 0;
    ASSERT_EQ(std::sscanf(r.out.c_str() + r.out.find("at: "), "at: %d %lf %lf", &page, &px, &py), 3)
        << r.out;
    EXPECT_EQ(page, 2);
    // One pixel in page units at this zoom: 792 points across the turned page.
    ASSERT_GT(right, left);
    const double pixel = 792.0 / static_cast<double>(right - left);
    EXPECT_LE(std::fabs(px - 102), pixel + 1e-6) << r.out;
    EXPECT_LE(std::fabs(py - 102), pixel + 1e-6) << r.out;
  }
}

// One small page of filled shapes and a line, w x h points, their
// horizontal and vertical edges on multiples of 6 points, which fall on
// whole pixels at 50, 100 and 150 percent: how a renderer covers a pixel cut
// by an edge is the renderer tests' subject, not the page window's.
std::string ShapesPage(int w, int h) {
  const std::string content =
      "1 0 0 rg 24 24 78 48 re f 0 0 1 rg 120 60 60 60 re f 0 g 6 w 12 150 m 252 150 l S "
      "0 1 0 rg 198 18 m 258 18 l 228 78 l h f";
  std::string objects[] = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(w) + " " + std::to_string(h) +
          "] /Contents 4 0 R >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream"};
  std::string out = "%PDF-1.7\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < 4; ++i) {
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = out.size();
  out += "xref\n0 5\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[32];
    std::snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
    out += line;
  }
  out += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return out;
}

TEST_F(UiprobeView, PagePixelsAgreeWithAPeerRendererAtEachZoom) {
  if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftoppm";
  std::ofstream(dir_ / "shapes.pdf", std::ios::binary) << ShapesPage(270, 198);
  for (int zoom : {50, 100, 150}) {
    SCOPED_TRACE(zoom);
    const Result r =
        Probe("open shapes.pdf zoom " + std::to_string(zoom) + " settle rect 1 shot s.png");
    ASSERT_EQ(r.code, 0) << r.err;
    long left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_EQ(std::sscanf(r.out.c_str() + r.out.find("rect 1: "), "rect 1: %ld %ld %ld %ld", &left,
                          &top, &right, &bottom),
              4)
        << r.out;
    const double scale = zoom / 100.0 * 96 / 72;
    EXPECT_NEAR(right - left, 270 * scale, 1.0);
    EXPECT_NEAR(bottom - top, 198 * scale, 1.0);

    const std::string dpi = std::to_string(96.0 * zoom / 100);
    ASSERT_EQ(std::system(("cd '" + dir_.string() + "' && pdftoppm -cropbox -r " + dpi +
                           " -f 1 -l 1 -singlefile shapes.pdf peer")
                              .c_str()),
              0);
    render_test::Raster peer;
    ASSERT_TRUE(render_test::ReadImage((dir_ / "peer.ppm").string(), peer));
    plat::Image shot;
    ASSERT_TRUE(plat::test::UiSession::LoadPng((dir_ / "s.png").string(), &shot));
    // The part both pictures cover: the peer rounds a fractional page size
    // up, the page window down.
    const int w = std::min<int>(peer.width, static_cast<int>(right - left));
    const int h = std::min<int>(peer.height, static_cast<int>(bottom - top));
    ASSERT_TRUE(left + w <= shot.width && top + h <= shot.height);
    render_test::Raster ours, theirs;
    ours.width = theirs.width = w;
    ours.height = theirs.height = h;
    ours.rgb.resize(static_cast<size_t>(w) * h * 3);
    theirs.rgb.resize(ours.rgb.size());
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const uint32_t pixel = shot.At(static_cast<int>(left) + x, static_cast<int>(top) + y);
        unsigned char* rgb = &ours.rgb[(static_cast<size_t>(y) * w + x) * 3];
        rgb[0] = static_cast<unsigned char>(pixel >> 16);
        rgb[1] = static_cast<unsigned char>(pixel >> 8);
        rgb[2] = static_cast<unsigned char>(pixel);
        const unsigned char* peer_rgb = &peer.rgb[(static_cast<size_t>(y) * peer.width + x) * 3];
        std::copy(peer_rgb, peer_rgb + 3, &theirs.rgb[(static_cast<size_t>(y) * w + x) * 3]);
      }
    }
    const render_test::Comparison c = render_test::CompareRasters(ours, theirs);
    EXPECT_TRUE(c.Passes()) << c.differing << " of " << c.inked << " inked pixels differ";
    EXPECT_NEAR(peer.width, right - left, 1.0);

    // The program's own renderer at the same scale: same size within a
    // pixel, same pixels where both cover the page.
    const fs::path pdfprobe = fs::read_symlink("/proc/self/exe").parent_path() / "pdfprobe";
    ASSERT_EQ(std::system(("cd '" + dir_.string() + "' && '" + pdfprobe.string() +
                           "' render --dpi " + dpi + " --page 1 shapes.pdf own.ppm >/dev/null")
                              .c_str()),
              0);
    render_test::Raster own;
    ASSERT_TRUE(render_test::ReadImage((dir_ / "own.ppm").string(), own));
    EXPECT_NEAR(own.width, right - left, 1.0);
    EXPECT_NEAR(own.height, bottom - top, 1.0);
    ASSERT_TRUE(own.width >= w && own.height >= h);
    render_test::Raster direct = theirs;
    for (int y = 0; y < h; ++y) {
      const unsigned char* row = &own.rgb[static_cast<size_t>(y) * own.width * 3];
      std::copy(row, row + static_cast<size_t>(w) * 3, &direct.rgb[static_cast<size_t>(y) * w * 3]);
    }
    const render_test::Comparison d = render_test::CompareRasters(ours, direct);
    EXPECT_TRUE(d.Passes()) << d.differing << " of " << d.inked << " inked pixels differ";
  }
}

TEST_F(UiprobeView, PagesHaveAFrameAndAShadowOnTheWorkspace) {
  for (const char* zoom : {"40", "60"}) {  // the whole page inside the window
    SCOPED_TRACE(zoom);
    const Result r =
        Probe(std::string("open f.pdf zoom ") + zoom + " page 1 settle rect 1 shot s.png");
    ASSERT_EQ(r.code, 0) << r.err;
    long left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_EQ(std::sscanf(r.out.c_str() + r.out.find("rect 1: "), "rect 1: %ld %ld %ld %ld", &left,
                          &top, &right, &bottom),
              4)
        << r.out;
    plat::Image shot;
    ASSERT_TRUE(plat::test::UiSession::LoadPng((dir_ / "s.png").string(), &shot));
    const uint32_t workspace = shot.At(static_cast<int>(left) - 10, static_cast<int>(top) + 20);
    const struct {
      const char* what;
      long x, y;
      bool black;
    } kPixels[] = {
        {"left frame", left - 1, top + 20, true},
        {"top frame", left + 20, top - 1, true},
        {"right frame", right, top + 20, true},
        {"bottom frame", left + 20, bottom, true},
        {"right shadow", right + 2, top + 20, true},
        {"bottom shadow", left + 20, bottom + 2, true},
        {"the right shadow starts 3 pixels down", right + 2, top + 1, false},
        {"the bottom shadow starts 3 pixels right", left + 1, bottom + 2, false},
        {"beyond the right shadow", right + 5, top + 20, false},
        {"beyond the bottom shadow", left + 20, bottom + 5, false},
        {"page", left + 10, top + 10, false},
    };
    for (const auto& p : kPixels) {
      ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.x < shot.width && p.y < shot.height) << p.what;
      const uint32_t pixel = shot.At(static_cast<int>(p.x), static_cast<int>(p.y)) & 0xFFFFFF;
      if (p.black) {
        EXPECT_EQ(pixel, 0u) << p.what;
      } else if (std::string(p.what) == "page") {
        EXPECT_EQ(pixel, 0xFFFFFFu) << p.what;
      } else {
        EXPECT_EQ(pixel, workspace & 0xFFFFFF) << p.what;
      }
    }
    // The program's default look paints the workspace in its own light
    // grey (the system's application-workspace colour is for looks without
    // a colour of their own).
    EXPECT_EQ(workspace & 0xFFFFFF, 0xC0C0C0u);
  }
}

TEST_F(UiprobeView, EncryptedFilesOpenWithThePasswordOfTheCommandLine) {
  if (std::system("command -v qpdf >/dev/null 2>&1") != 0) GTEST_SKIP() << "no qpdf";
  const struct {
    const char* name;
    const char* qpdf;
  } kCases[] = {
      {"rc4-40", "--allow-weak-crypto --encrypt up op 40 --"},
      {"rc4-128", "--allow-weak-crypto --encrypt up op 128 --use-aes=n --"},
      {"aes-128", "--encrypt up op 128 --use-aes=y --"},
      {"aes-256", "--encrypt up op 256 --"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir_ / (std::string(c.name) + ".pdf");
    ASSERT_EQ(std::system(("qpdf " + std::string(c.qpdf) + " '" + (dir_ / "f.pdf").string() +
                           "' '" + file.string() + "'")
                              .c_str()),
              0);
    // A value follows its switch, so the file comes first.
    Result r = Probe("start '" + file.string() + "' /pwd up -- state page 3 state");
    ASSERT_EQ(r.code, 0) << r.err;
    const size_t second = r.out.find("view: ", 1);
    ASSERT_NE(second, std::string::npos) << r.out;
    EXPECT_NE(r.out.substr(0, second).find("page: 1\npages: 3\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.substr(second).find("page: 3\n"), std::string::npos) << r.out;
    r = Probe("start '" + file.string() + "' /pwd up -- page 4");
    EXPECT_EQ(r.code, 4) << r.err;
  }
}

TEST_F(UiprobeView, TheAccessibleObjectListsThePagesAndNamesTheFile) {
  const Result r = Probe("open f.pdf acc");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("children: 3\n"), std::string::npos) << r.out;
  const size_t description = r.out.find("description: ");
  ASSERT_NE(description, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("f.pdf", description), std::string::npos) << r.out;
  EXPECT_EQ(Probe("acc").code, 4);
}

TEST_F(UiprobeView, OpenParametersOfTheCommandLineApplyToTheFirstDocumentOnly) {
  std::ofstream(dir_ / "g.pdf", std::ios::binary) << ThreePages();
  const Result r = Probe("start /A page=3 zoom=150 f.pdf -- state open g.pdf state");
  ASSERT_EQ(r.code, 0) << r.err;
  const size_t second = r.out.find("open: ");
  ASSERT_NE(second, std::string::npos) << r.out;
  const std::string first_state = r.out.substr(0, second);
  const std::string second_state = r.out.substr(second);
  EXPECT_NE(first_state.find("page: 3\n"), std::string::npos) << r.out;
  EXPECT_NE(first_state.find("zoom: 1.5\nkind: 1\n"), std::string::npos) << r.out;
  EXPECT_NE(second_state.find("page: 1\n"), std::string::npos) << r.out;
  EXPECT_EQ(second_state.find("zoom: 1.5\n"), std::string::npos) << r.out;
}

TEST_F(UiprobeView, MissingPagesEndTheRunAndAnnotationsAreListedWhereTheyAre) {
  const struct {
    const char* args;
    int code;
  } kCases[] = {
      {"open f.pdf pagepoint 4 10 10", 4},
      {"open f.pdf pagepoint 0 10 10", 4},
      {"open f.pdf rect 9", 4},
      {"open f.pdf page 4", 4},
      {"pageat 10 10", 4},
      {"open f.pdf pageat 1 1", 0},
      {"open f.pdf annots 1", 0},
      {"open f.pdf pagepoint 1 x 1", 2},
  };
  for (const auto& c : kCases) {
    const Result r = Probe(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.err;
  }
  // The annotation framework routes the page's annotations: one line each,
  // its rectangle where its page points are.
  Result r = Probe("open f.pdf annots 1 pagepoint 1 50 150 pagepoint 1 150 50 annots 2");
  ASSERT_EQ(r.code, 0) << r.err;
  long left = 0, top = 0, right = 0, bottom = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  const size_t line = r.out.find("Square ");
  ASSERT_NE(line, std::string::npos) << r.out;
  ASSERT_EQ(std::sscanf(r.out.c_str() + line, "Square %ld %ld %ld %ld selected=0 focused=0", &left,
                        &top, &right, &bottom),
            4)
      << r.out;
  ASSERT_EQ(std::sscanf(r.out.c_str() + r.out.find("point 1: "), "point 1: %ld %ld", &x1, &y1), 2);
  ASSERT_EQ(std::sscanf(r.out.c_str() + r.out.rfind("point 1: "), "point 1: %ld %ld", &x2, &y2), 2);
  EXPECT_EQ(left, x1);
  EXPECT_EQ(top, y1);
  EXPECT_EQ(right, x2);
  EXPECT_EQ(bottom, y2);
  EXPECT_EQ(r.out.find("Square ", line + 1), std::string::npos) << r.out;  // page 2 has none
  r = Probe("open f.pdf pageat 1 1");
  EXPECT_NE(r.out.find("at: none"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace uiprobe_view_test
