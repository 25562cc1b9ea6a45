// The test plug-in's document and view checks inside uiprobe: the whole
// table against the generated counts, a document opened, found and closed
// through the plug-in, pages deleted and appended with the views following
// and the saved file's page count, and a view moved, zoomed and laid out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/hft/hft_counts.h"
#include "app/hft/tests/hft_plugin_program.h"
#include "app/hft/tests/hft_test_support.h"
#include "base/tests/kl_made_folder.h"
#include "pdf/document/tests/pdf_test_util.h"

namespace hft_documentsplugin_test {

namespace fs = std::filesystem;

// Ten pages of text, each naming its number.
std::string TenPages() {
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", "",
                                      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
  std::string kids;
  for (int i = 1; i <= 10; ++i) {
    const std::string content =
        "BT /F1 24 Tf 72 720 Td (Page " + std::to_string(i) + " words here) Tj ET";
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                      "\nendstream");
    objects.push_back(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 "
        "R >> >> /Contents " +
        std::to_string(objects.size()) + " 0 R >>");
    kids += std::to_string(objects.size()) + " 0 R ";
  }
  objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count 10 >>";
  return pdf_test::PdfFromObjects(objects);
}

class HFTDocumentsPlugin : public hft_test::PluginProgramTest {
 protected:
  void SetUp() override {
    if (!FindProbe()) GTEST_SKIP() << "uiprobe is not built";
    ASSERT_TRUE(MakeFolder("hft_documentsplugin_", true));
  }
  hft_test::Run Probe(const std::string& args) { return ProbePluginAtHome(args); }
  // Ten pages of text from reportlab where it is installed (made once per
  // program, see kl_test::MadeFolder), else written here; qpdf rewrites the
  // file when present.
  std::string WriteTenPages(const std::string& name) {
    const fs::path path = dir_ / name;
    static kl_test::MadeFolder made({{"ten.py",
                                      "from reportlab.pdfgen import canvas\n"
                                      "c = canvas.Canvas('made_ten.pdf')\n"
                                      "for i in range(10):\n"
                                      "    c.setFont('Helvetica', 24)\n"
                                      "    c.drawString(72, 720, 'Page %d words here' % (i + 1))\n"
                                      "    c.showPage()\n"
                                      "c.save()\n"}},
                                    PAGORY_PYTHON " ten.py");
    std::error_code error;
    if (made.CopyInto(dir_)) fs::rename(dir_ / "made_ten.pdf", path, error);
    if (!fs::exists(path)) {
      hft_test::WriteFile(path, TenPages());
      if (std::system("qpdf --version >/dev/null 2>&1") == 0)
        hft_test::RunIn(dir_, "qpdf " + name + " fixed.pdf; mv fixed.pdf " + name);
    }
    return path.string();
  }
};

TEST_F(HFTDocumentsPlugin, EveryIndexIsNullExactlyWhereTheTableHasNoEntry) {
  const hft_test::Run run = Probe("hft table quit");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  std::map<int32_t, std::pair<int32_t, int32_t>> seen;  // entries, end
  std::set<std::pair<int32_t, int32_t>> nulls;
  std::istringstream lines(run.out);
  std::string line;
  while (std::getline(lines, line)) {
    int32_t category = 0, entries = 0, end = 0, index = 0;
    if (std::sscanf(line.c_str(), "cat %d entries %d end %d", &category, &entries, &end) == 3)
      seen[category] = {entries, end};
    else if (std::sscanf(line.c_str(), "null %d/%d", &category, &index) == 2)
      nulls.insert({category, index});
  }
  std::set<std::pair<int32_t, int32_t>> reserved = {{20, 77}, {20, 81}, {20, 82}, {20, 85},
                                                    {20, 86}, {142, 6}, {143, 5}, {143, 6},
                                                    {143, 7}, {143, 10}};
  int32_t entries = 0;
  for (const HFT_GeneratedCount& count : kHFTGeneratedCounts) {
    const auto found = seen.find(count.category);
    ASSERT_NE(found, seen.end()) << count.category;
    EXPECT_EQ(found->second.first, count.rows - count.reserved) << count.category;
    entries += found->second.first;
    for (int32_t index = 0; index < found->second.second; ++index) {
      EXPECT_EQ(nulls.count({count.category, index}) != 0,
                reserved.count({count.category, index}) != 0)
          << count.category << "/" << index;
    }
    seen.erase(found);
  }
  // No category outside the table answers anything.
  EXPECT_TRUE(seen.empty()) << seen.begin()->first;
  EXPECT_GT(entries, 0);
}

TEST_F(HFTDocumentsPlugin, APluginOpensFindsAndClosesADocument) {
  const std::string file = WriteTenPages("ten.pdf");
  const hft_test::Run run = Probe("hft documents2 '" + file + "' tree quit");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("path " + file + "\n"), std::string::npos) << run.out;
  // Counted after the close was posted, gone once the loop ran.
  EXPECT_NE(run.out.find("counted 1\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("tab: ten.pdf"), std::string::npos) << run.out;
}

TEST_F(HFTDocumentsPlugin, PageEditsAreAnnouncedAndTheSavedFileFollows) {
  const std::string file = WriteTenPages("pages.pdf");
  const hft_test::Run run = Probe("open '" + file + "' hft pages state command 57603 quit");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("pages 10\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("page: 1\n"), std::string::npos) << run.out;
  if (std::system("qpdf --version >/dev/null 2>&1") != 0) return;
  const hft_test::Run pages = hft_test::RunIn(dir_, "qpdf --show-npages pages.pdf");
  EXPECT_EQ(pages.out, "10\n") << pages.err;
  if (std::system("pdftotext -v >/dev/null 2>&1") != 0) return;
  // Page 3 is gone (the fourth moved up) and the last is a copy of the first.
  for (const auto& [page, line] : {std::pair<int, const char*>{3, "Page 4 words here"},
                                   std::pair<int, const char*>{10, "Page 1 words here"}}) {
    const std::string n = std::to_string(page);
    const hft_test::Run text =
        hft_test::RunIn(dir_, "pdftotext -f " + n + " -l " + n + " pages.pdf -");
    EXPECT_NE(text.out.find(line), std::string::npos) << page << ": " << text.out;
  }
}

TEST_F(HFTDocumentsPlugin, AViewAfterTheDeletedPageMovesUpWithItsPage) {
  const std::string file = WriteTenPages("shifted.pdf");
  const hft_test::Run run = Probe("open '" + file +
                                  "' panel ShowHideThumbnails page 5 hft pages settle state "
                                  "thumbs command 57603 quit");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("pages: 16 checks, 0 failed"), std::string::npos) << run.out;
  // Page 5 is the fourth once page 3 is deleted, in the view and in the
  // thumbnails, whose view box lies on that page's thumbnail.
  EXPECT_NE(run.out.find("page: 4\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("pages: 10\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("current 3 "), std::string::npos) << run.out;
  std::smatch thumb;
  ASSERT_TRUE(
      std::regex_search(run.out, thumb, std::regex("thumb 3: (\\d+ \\d+ \\d+ \\d+) \"4\" ")))
      << run.out;
  EXPECT_NE(run.out.find("box: " + thumb[1].str() + "\n"), std::string::npos) << run.out;
}

TEST_F(HFTDocumentsPlugin, AViewIsMovedZoomedAndLaidOut) {
  const std::string file = WriteTenPages("views.pdf");
  const hft_test::Run run = Probe("open '" + file + "' hft views state quit");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  for (const char* expected : {"page: 5\n", "zoom: 2\n", "kind: 1\n", "layout: 2\n"})
    EXPECT_NE(run.out.find(expected), std::string::npos) << expected << run.out;
  EXPECT_NE(run.out.find("views: 17 checks, 0 failed"), std::string::npos) << run.out;

  // The ten device points of 32/6 and their page points: uiprobe's
  // pagepoint puts each page point at the device point moved by one offset
  // (the page window's place in the main window), and pageat reads the
  // page point back where the point lies on the screen.
  struct Point {
    int x, y, page;
    float px, py;
  };
  std::vector<Point> points;
  std::istringstream lines(run.out);
  std::string probes;
  for (std::string line; std::getline(lines, line);) {
    Point p{};
    if (std::sscanf(line.c_str(), "point %d %d page %d %f %f", &p.x, &p.y, &p.page, &p.px, &p.py) !=
        5)
      continue;
    points.push_back(p);
    probes += " pagepoint " + std::to_string(p.page + 1) + " " + std::to_string(p.px) + " " +
              std::to_string(p.py);
  }
  ASSERT_EQ(points.size(), 10u) << run.out;
  const hft_test::Run placed = Probe("open '" + file + "' hft views settle" + probes + " quit");
  ASSERT_EQ(placed.code, 0) << placed.out << placed.err;
  std::vector<std::pair<int, int>> mains;
  std::istringstream placed_lines(placed.out);
  for (std::string line; std::getline(placed_lines, line);) {
    int page = 0, mx = 0, my = 0;
    if (std::sscanf(line.c_str(), "point %d: %d %d", &page, &mx, &my) == 3)
      mains.emplace_back(mx, my);
  }
  ASSERT_EQ(mains.size(), points.size()) << placed.out;
  const int dx = mains[0].first - points[0].x, dy = mains[0].second - points[0].y;
  std::string readers;
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_NEAR(mains[i].first - points[i].x, dx, 1) << i;
    EXPECT_NEAR(mains[i].second - points[i].y, dy, 1) << i;
    // Well inside the 1280 x 1024 main window, below the bars.
    if (mains[i].first > 60 && mains[i].first < 1200 && mains[i].second > 200 &&
        mains[i].second < 900)
      readers +=
          " pageat " + std::to_string(mains[i].first) + " " + std::to_string(mains[i].second);
  }
  ASSERT_FALSE(readers.empty()) << "no point on the screen:\n" << placed.out;
  const hft_test::Run read = Probe("open '" + file + "' hft views settle" + readers + " quit");
  ASSERT_EQ(read.code, 0) << read.out << read.err;
  std::istringstream read_lines(read.out);
  int compared = 0;
  for (std::string line; std::getline(read_lines, line);) {
    int page = 0;
    float px = 0, py = 0;
    if (std::sscanf(line.c_str(), "at: %d %f %f", &page, &px, &py) != 3) continue;
    const Point* nearest = nullptr;
    for (const Point& p : points)
      if (!nearest || std::abs(p.px - px) + std::abs(p.py - py) <
                          std::abs(nearest->px - px) + std::abs(nearest->py - py))
        nearest = &p;
    EXPECT_EQ(page, nearest->page + 1) << line;
    EXPECT_NEAR(px, nearest->px, 1.0) << line;
    EXPECT_NEAR(py, nearest->py, 1.0) << line;
    ++compared;
  }
  EXPECT_GT(compared, 0) << read.out;
}

TEST_F(HFTDocumentsPlugin, TheCapturedPageImageIsWhatTheWindowShows) {
  if (std::system(PAGORY_PYTHON " -c 'import PIL' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3-pil is missing";
  const std::string file = WriteTenPages("capture.pdf");
  const hft_test::Run run =
      Probe("open '" + file + "' hft capture '" + (dir_ / "capture.ppm").string() + "' shot '" +
            (dir_ / "shot.png").string() + "' quit");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  int width = 0, height = 0, dx = 0, dy = 0, page = 0;
  float px = 0, py = 0;
  const size_t at = run.out.find("capture ");
  ASSERT_NE(at, std::string::npos) << run.out;
  ASSERT_EQ(std::sscanf(run.out.c_str() + at, "capture %d %d at %d %d page %d %f %f", &width,
                        &height, &dx, &dy, &page, &px, &py),
            7)
      << run.out;
  EXPECT_GT(width, 100);
  EXPECT_GT(height, 100);
  // Where the capture's first pixel lies in the shot: the main-window point
  // of its page point.
  const hft_test::Run placed = Probe("open '" + file + "' pagepoint " + std::to_string(page + 1) +
                                     " " + std::to_string(px) + " " + std::to_string(py) + " quit");
  int mx = 0, my = 0, shown_page = 0;
  const size_t point = placed.out.find("point ");
  ASSERT_NE(point, std::string::npos) << placed.out;
  ASSERT_EQ(std::sscanf(placed.out.c_str() + point, "point %d: %d %d", &shown_page, &mx, &my), 3);
  // The fewest differing pixels against the shot within a pixel of that
  // point, and how much of the capture is not white (the line of text).
  hft_test::WriteFile(dir_ / "compare.py",
                      "import sys\nfrom PIL import Image, ImageChops\n"
                      "cap = Image.open('capture.ppm').convert('RGB')\n"
                      "shot = Image.open('shot.png').convert('RGB')\n"
                      "x, y = int(sys.argv[1]), int(sys.argv[2])\n"
                      "w, h = cap.size\n"
                      "best = min(sum(1 for p in ImageChops.difference(shot.crop((x + a, y + b, "
                      "x + a + w, y + b + h)), cap).getdata() if p != (0, 0, 0)) "
                      "for a in (-1, 0, 1) for b in (-1, 0, 1))\n"
                      "ink = sum(1 for p in cap.getdata() if p != (255, 255, 255))\n"
                      "print('differ %d ink %d' % (best, ink))\n");
  const hft_test::Run compared = hft_test::RunIn(
      dir_, PAGORY_PYTHON " compare.py " + std::to_string(mx) + " " + std::to_string(my));
  int differ = -1, ink = 0;
  ASSERT_EQ(std::sscanf(compared.out.c_str(), "differ %d ink %d", &differ, &ink), 2)
      << compared.out << compared.err;
  EXPECT_EQ(differ, 0);
  EXPECT_GT(ink, 100);
}

TEST_F(HFTDocumentsPlugin, DrawingOnThePageWindowBlendsAndGoesAtTheNextRepaint) {
  const std::string file = WriteTenPages("fill.pdf");
  // Without a repaint the opaque square stays; full screen on and off
  // repaints the page window.
  const hft_test::Run kept = Probe("open '" + file + "' hft fill hft fillgone quit");
  ASSERT_EQ(kept.code, 0) << kept.out << kept.err;
  EXPECT_NE(kept.out.find("before 255 255 255\n"), std::string::npos) << kept.out;
  // Red at alpha 128 over white: half of each channel it lacks.
  EXPECT_NE(kept.out.find("translucent 127 127 255\n"), std::string::npos) << kept.out;
  EXPECT_NE(kept.out.find("opaque 255 0 0\n"), std::string::npos) << kept.out;
  EXPECT_NE(kept.out.find("repainted 255 0 0\n"), std::string::npos) << kept.out;
  const hft_test::Run gone =
      Probe("open '" + file + "' hft fill command 2219 command 2219 hft fillgone quit");
  ASSERT_EQ(gone.code, 0) << gone.out << gone.err;
  EXPECT_NE(gone.out.find("repainted 255 255 255\n"), std::string::npos) << gone.out;
}

TEST_F(HFTDocumentsPlugin, TheDocumentsTextSelectionSelectsAWordByDragAndByDoubleClick) {
  const std::string file = WriteTenPages("words.pdf");
  // The plug-in drags a rectangle over blank paper first (33/10 answers 1
  // only while it runs), then selects the line's second word: a press,
  // moves and the release over it (33/5, 33/6, 33/8), or 33/7 on it.
  for (const char* way : {"", " word"}) {
    SCOPED_TRACE(*way ? way : "drag");
    const hft_test::Run run = Probe("open '" + file + "' hft selection" + way + " quit");
    ASSERT_EQ(run.code, 0) << run.out << run.err;
    // The second word of the first page's line, as pdftotext reads it.
    EXPECT_NE(run.out.find("selected [words] has 1"), std::string::npos) << run.out;
    // One rectangle over the word: counted with a null buffer, refused for a
    // wrong count, copied for the right one (the plug-in's expectations).
    EXPECT_NE(run.out.find("rects 1\n"), std::string::npos) << run.out;
    EXPECT_TRUE(std::regex_search(run.out, std::regex("selection: \\d+ checks, 0 failed")))
        << run.out;
    float left = 0, bottom = 0, right = 0, top = 0;
    const size_t at = run.out.find("rect ");
    ASSERT_NE(at, std::string::npos) << run.out;
    ASSERT_EQ(std::sscanf(run.out.c_str() + at, "rect %f %f %f %f", &left, &bottom, &right, &top),
              4);
    // The word starts after "Page 1 " at x 72 in 24-point Helvetica, on the
    // line whose baseline is 720.
    EXPECT_GT(left, 140);
    EXPECT_LT(right, 240);
    EXPECT_LT(bottom, 720);
    EXPECT_GT(top, 735);
  }
  if (std::system("pdftotext -v >/dev/null 2>&1") != 0) return;
  const hft_test::Run text = hft_test::RunIn(dir_, "pdftotext -f 1 -l 1 words.pdf -");
  EXPECT_NE(text.out.find("Page 1 words here"), std::string::npos) << text.out;
}

}  // namespace hft_documentsplugin_test
