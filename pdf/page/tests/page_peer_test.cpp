// Page boxes and rotations against Poppler's pdfinfo: generated files (and
// their qpdf and ps2pdf variants) are read by `pdfprobe page` and by
// `pdfinfo -box`, and every page's CropBox and rotation must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/document/tests/pdf_test_util.h"

namespace page_peer_test {

namespace {

bool HaveTool(const char* probe) { return system(probe) == 0; }

// A file of "n 0 obj ... endobj" pieces with a cross-reference table; the
// catalog is object 1.
std::string BuildPdf(const std::vector<std::string>& objects) {
  std::string file = "%PDF-1.4\n";
  std::map<int, size_t> offsets;
  for (const std::string& object : objects) {
    offsets[std::stoi(object)] = file.size();
    file += object;
  }
  const int size = offsets.rbegin()->first + 1;
  const size_t xref = file.size();
  file += "xref\n0 " + std::to_string(size) + "\n";
  for (int n = 0; n < size; ++n) {
    char entry[24];
    auto it = offsets.find(n);
    if (it != offsets.end()) {
      snprintf(entry, sizeof(entry), "%010zu 00000 n \n", it->second);
    } else {
      snprintf(entry, sizeof(entry), "0000000000 65535 f \n");
    }
    file += entry;
  }
  file += "trailer\n<< /Size " + std::to_string(size) + " /Root 1 0 R >>\nstartxref\n" +
          std::to_string(xref) + "\n%%EOF\n";
  return file;
}

std::string Obj(int objnum, const std::string& body) {
  return std::to_string(objnum) + " 0 obj\n" + body + "\nendobj\n";
}

// Rotations on pages and inherited from Pages nodes, boxes inherited, a
// CropBox larger than and one outside the MediaBox.
std::string TreeFile() {
  std::vector<std::string> objects = {
      Obj(1, "<< /Type /Catalog /Pages 2 0 R >>"),
      Obj(2,
          "<< /Type /Pages /Count 10 /MediaBox [0 0 612 792] "
          "/Kids [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 15 0 R 3 0 R] >>"),
      Obj(3,
          "<< /Type /Pages /Parent 2 0 R /Count 4 /Rotate 90 /MediaBox [0 0 500 600] "
          "/CropBox [20 30 400 500] /Kids [16 0 R 17 0 R 18 0 R 4 0 R] >>"),
      Obj(4, "<< /Type /Pages /Parent 3 0 R /Count 1 /Rotate -90 /Kids [19 0 R] >>"),
  };
  const char* pages[] = {
      "/Rotate 0",
      "/Rotate 90",
      "/Rotate 180",
      "/Rotate 270",
      "/Rotate -90",
      "/Rotate 450 /MediaBox [10 20 300 400]",
      "",
      "/Rotate 180 /CropBox [-100 -100 700 900]",
      "/CropBox [100 200 450 550] /MediaBox [50 50 300 300]",
      "/CropBox [10 10 90 90]",
  };
  const int parents[] = {2, 2, 2, 2, 2, 2, 3, 3, 3, 4};
  for (int i = 0; i < 10; ++i) {
    objects.push_back(Obj(10 + i, "<< /Type /Page /Parent " + std::to_string(parents[i]) + " 0 R " +
                                      pages[i] + " >>"));
  }
  return BuildPdf(objects);
}

// A page without any box.
std::string NoBoxFile() {
  return BuildPdf({Obj(1, "<< /Type /Catalog /Pages 2 0 R >>"),
                   Obj(2, "<< /Type /Pages /Count 1 /Kids [3 0 R] >>"),
                   Obj(3, "<< /Type /Page /Parent 2 0 R /Rotate 270 >>")});
}

// Two pages set up through pdfmark: a rotation and a CropBox.
const char kPostScript[] =
    "%!PS\n"
    "<< /PageSize [300 400] >> setpagedevice\n"
    "[ {ThisPage} << /Rotate 90 /CropBox [10 20 200 300] >> /PUT pdfmark\n"
    "newpath 10 10 moveto 100 100 lineto stroke showpage\n"
    "<< /PageSize [500 200] >> setpagedevice\n"
    "[ {ThisPage} << /Rotate 180 >> /PUT pdfmark\n"
    "newpath 10 10 moveto 100 100 lineto stroke showpage\n";

struct PageBox {
  int rotation = 0;
  double box[4] = {0, 0, 0, 0};  // left, bottom, right, top
  double width = 0, height = 0;
};

std::vector<PageBox> ReadProbe(const std::string& output) {
  std::vector<PageBox> pages;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    PageBox page;
    int number = 0;
    if (std::sscanf(line.c_str(), "page %d: width %lf height %lf rotate %d box %lf %lf %lf %lf",
                    &number, &page.width, &page.height, &page.rotation, &page.box[0], &page.box[1],
                    &page.box[2], &page.box[3]) == 8) {
      pages.push_back(page);
    }
  }
  return pages;
}

std::vector<PageBox> ReadPdfinfo(const std::string& output) {
  std::map<int, PageBox> pages;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    int number = 0, rotation = 0;
    double box[4];
    if (std::sscanf(line.c_str(), "Page %d rot: %d", &number, &rotation) == 2) {
      pages[number].rotation = rotation;
    } else if (std::sscanf(line.c_str(), "Page %d CropBox: %lf %lf %lf %lf", &number, &box[0],
                           &box[1], &box[2], &box[3]) == 5) {
      std::copy(box, box + 4, pages[number].box);
    }
  }
  std::vector<PageBox> result;
  for (const auto& [number, page] : pages) result.push_back(page);
  return result;
}

TEST(PagePeerTest, BoxesAndRotationsMatchPdfinfo) {
  if (!HaveTool("pdfinfo -v >/dev/null 2>&1")) GTEST_SKIP() << "pdfinfo is not installed";
  pdf_test::TempDir dir("pagory-pages");
  const std::string probe = std::string(PAGORY_BIN_DIR) + "/pdfprobe";
  std::vector<std::string> files;
  auto write = [&](const std::string& name, const std::string& text) {
    const std::string path = (dir.path() / name).string();
    std::ofstream(path, std::ios::binary) << text;
    files.push_back(path);
    return path;
  };
  const std::string tree = write("tree.pdf", TreeFile());
  write("nobox.pdf", NoBoxFile());
  int status = 0;
  if (pdf_test::HaveQpdf()) {
    const std::string streams = (dir.path() / "tree-qpdf.pdf").string();
    pdf_test::RunTool("qpdf --object-streams=generate " + tree + " " + streams, &status);
    if (status == 0) files.push_back(streams);
    const std::string qdf = (dir.path() / "tree-qdf.pdf").string();
    pdf_test::RunTool("qpdf --qdf " + tree + " " + qdf, &status);
    if (status == 0) files.push_back(qdf);
  }
  if (HaveTool("ps2pdf -v >/dev/null 2>&1 || command -v ps2pdf >/dev/null 2>&1")) {
    const std::string ps = write("marks.ps", kPostScript);
    files.pop_back();
    const std::string pdf = (dir.path() / "marks.pdf").string();
    pdf_test::RunTool("ps2pdf -dAutoRotatePages=/None " + ps + " " + pdf, &status);
    if (status == 0) files.push_back(pdf);
  }
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const std::string ours = pdf_test::RunTool(probe + " page " + file, &status);
    ASSERT_EQ(status, 0) << ours;
    const std::vector<PageBox> mine = ReadProbe(ours);
    const std::string theirs = pdf_test::RunTool(
        "pdfinfo -box -f 1 -l " + std::to_string(mine.size()) + " " + file, &status);
    ASSERT_EQ(status, 0) << theirs;
    const std::vector<PageBox> peer = ReadPdfinfo(theirs);
    ASSERT_EQ(mine.size(), peer.size()) << ours << theirs;
    ASSERT_FALSE(mine.empty());
    const bool tree_file = file.find("tree") != std::string::npos;
    for (size_t i = 0; i < mine.size(); ++i) {
      EXPECT_EQ(mine[i].rotation, (peer[i].rotation % 360 + 360) % 360) << "page " << i + 1;
      // Page 9's CropBox pokes out of its MediaBox on two sides. The page
      // box is their intersection here; pdfinfo falls back to the whole
      // MediaBox for it, a normalisation of its own.
      const double intersection[4] = {100, 200, 300, 300};
      const double* expected = tree_file && i == 8 ? intersection : peer[i].box;
      for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(mine[i].box[k], expected[k], 0.01) << "page " << i + 1 << " box " << k;
      }
      // The size is the box's, swapped for quarter turns.
      const double w = mine[i].box[2] - mine[i].box[0], h = mine[i].box[3] - mine[i].box[1];
      const bool swapped = mine[i].rotation % 180 == 90;
      EXPECT_NEAR(mine[i].width, swapped ? h : w, 0.01) << "page " << i + 1;
      EXPECT_NEAR(mine[i].height, swapped ? w : h, 0.01) << "page " << i + 1;
    }
  }
}

}  // namespace

}  // namespace page_peer_test
