// Whole pages through the printing harness: one-page PDFs written by
// pycairo (paths, clips, an image, TrueType and CFF text, a rotated page)
// printed with `pdfprint ps` at levels 2 and 3 and rendered by Ghostscript
// agree with pdftoppm of the PDF; ps2pdf of the output passes qpdf --check
// and renders the same; level 2 output holds no Flate data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "pdf/devices/tests/devices_test_util.h"
#include "pdf/document/tests/pdf_test_util.h"

namespace {

int Shell(const std::string& command, std::string* output = nullptr) {
  return devices_test::Run(command, output);
}

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

// Any image file ImageMagick reads, as RGB bytes: one convert run, the
// size read from the PPM header (whose "#" lines carry a file's comment).
bool Load(const std::string& path, Image* out) {
  std::string bytes;
  if (Shell("convert " + path + " -alpha off -depth 8 ppm:-", &bytes) != 0) return false;
  std::istringstream in(bytes);
  if (!devices_test::ReadP6Header(in, &out->width, &out->height)) return false;
  out->rgb.assign(bytes.begin() + static_cast<std::ptrdiff_t>(in.tellg()), bytes.end());
  return out->rgb.size() == static_cast<size_t>(out->width) * out->height * 3;
}

struct Difference {
  long ink = 0;  // |ink of one - ink of the other|
  long ink_peer = 0;
  int far = 0;
};

Difference Differ(const Image& ours, const Image& peer) {
  Difference d;
  if (ours.width != peer.width || ours.height != peer.height) {
    d.far = 1 << 30;
    return d;
  }
  long ink_ours = 0, ink_peer = 0;
  int far = 0;
  for (size_t i = 0; i < ours.rgb.size(); i += 3) {
    int worst = 0;
    for (int k = 0; k < 3; ++k) {
      ink_ours += 255 - ours.rgb[i + k];
      ink_peer += 255 - peer.rgb[i + k];
      worst = std::max(worst, std::abs(ours.rgb[i + k] - peer.rgb[i + k]));
    }
    far += worst > 32;
  }
  d.ink = std::abs(ink_ours - ink_peer);
  d.ink_peer = ink_peer;
  d.far = far;
  return d;
}

// Within 1 % of ink and of far pixels, or within a quarter more than
// Ghostscript's own rendering of the PDF differs from pdftoppm (text edges
// of the two rasterisers differ by more than 1 % on small pages).
void ExpectAgree(const Image& ours, const Image& peer, const Difference& baseline) {
  const Difference d = Differ(ours, peer);
  const long pixels = static_cast<long>(peer.width) * peer.height;
  EXPECT_LE(d.ink, std::max(d.ink_peer / 100, baseline.ink * 5 / 4) + 1) << d.ink;
  EXPECT_LE(d.far, std::max(pixels / 100, static_cast<long>(baseline.far) * 5 / 4)) << d.far;
}

TEST(PdfPrintPeerTest, PrintedPagesAgreeWithPdftoppm) {
  for (const char* tool : {"gs", "pdftoppm", "ps2pdf", "qpdf", "convert"})
    if (!devices_test::HaveTool(tool)) GTEST_SKIP() << tool << " not installed";
  if (Shell(PAGORY_PYTHON " -c 'import cairo' 2>/dev/null") != 0)
    GTEST_SKIP() << "pycairo not installed";
  const std::string dir = devices_test::TempDir("pdfprint");
  const std::string bin = PAGORY_BIN_DIR;
  const std::string script = std::string(PAGORY_TEST_DATA) + "/cairo_page.py";
  for (bool rotated : {false, true}) {
    const std::string pdf = dir + (rotated ? "/rotated.pdf" : "/page.pdf");
    ASSERT_EQ(Shell(PAGORY_PYTHON " " + script + " " + pdf + (rotated ? " rotate" : "")), 0);
    ASSERT_EQ(Shell("pdftoppm -r 150 -png -singlefile " + pdf + " " + dir + "/reference"), 0);
    Image reference;
    ASSERT_TRUE(Load(dir + "/reference.png", &reference));
    ASSERT_EQ(Shell("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r150 -dGraphicsAlphaBits=4 "
                    "-dTextAlphaBits=4 -sOutputFile=" +
                    dir + "/direct.png " + pdf),
              0);
    Image direct;
    ASSERT_TRUE(Load(dir + "/direct.png", &direct));
    const Difference baseline = Differ(direct, reference);
    for (int level : {2, 3}) {
      SCOPED_TRACE(std::string(rotated ? "rotated" : "upright") + " level " +
                   std::to_string(level));
      const std::string ps = dir + "/out" + std::to_string(level) + ".ps";
      ASSERT_EQ(Shell(bin + "/pdfprint ps --dpi 150 --level " + std::to_string(level) + " " + pdf +
                      " " + ps),
                0);
      std::ifstream in(ps, std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), {});
      if (level == 2) {
        EXPECT_EQ(text.find("FlateDecode"), std::string::npos);
      }
      // Ghostscript widens every fill by a fraction of a pixel (its fill
      // adjustment), which pdftoppm does not; the check measures geometry.
      std::string adjusted = text;
      const size_t frame = adjusted.find("setpagedevice\n");
      ASSERT_NE(frame, std::string::npos);
      adjusted.insert(frame + 14, "0 0 .setfilladjust2\n");
      std::ofstream(dir + "/adjusted.ps", std::ios::binary) << adjusted;
      std::string errors;
      ASSERT_EQ(Shell("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r150 -dGraphicsAlphaBits=4 "
                      "-dTextAlphaBits=4 -sOutputFile=" +
                          dir + "/gs.png " + dir + "/adjusted.ps 2>&1",
                      &errors),
                0);
      EXPECT_EQ(errors, "");
      Image printed;
      ASSERT_TRUE(Load(dir + "/gs.png", &printed));
      ExpectAgree(printed, reference, baseline);
      ASSERT_EQ(Shell("ps2pdf " + ps + " " + dir + "/again.pdf"), 0);
      EXPECT_EQ(Shell("qpdf --check " + dir + "/again.pdf > /dev/null"), 0);
      ASSERT_EQ(Shell("pdftoppm -r 150 -png -singlefile " + dir + "/again.pdf " + dir + "/again"),
                0);
      Image again;
      ASSERT_TRUE(Load(dir + "/again.png", &again));
      ExpectAgree(again, reference, baseline);
    }
  }
}

// Pixels more than 32 levels apart whose eight neighbours are so too (the
// difference eroded by one pixel), and the reference's inked pixels.
std::pair<int, int> ErodedDifference(const Image& ours, const Image& peer) {
  const int w = peer.width, h = peer.height;
  std::vector<bool> far(static_cast<size_t>(w) * h);
  int inked = 0;
  for (int i = 0; i < w * h; ++i) {
    int worst = 0;
    bool ink = false;
    for (int k = 0; k < 3; ++k) {
      worst = std::max(worst, std::abs(ours.rgb[i * 3 + k] - peer.rgb[i * 3 + k]));
      ink = ink || peer.rgb[i * 3 + k] < 224;
    }
    far[i] = worst > 32;
    inked += ink;
  }
  int eroded = 0;
  for (int y = 1; y + 1 < h; ++y)
    for (int x = 1; x + 1 < w; ++x) {
      bool all = true;
      for (int dy = -1; all && dy <= 1; ++dy)
        for (int dx = -1; all && dx <= 1; ++dx) all = far[(y + dy) * w + x + dx];
      eroded += all;
    }
  return {eroded, inked};
}

// The GDI modes: the display driver with the extension against pdftoppm's
// smooth rendering (2 % of ink and of far pixels), and without it (and the
// GDI printer driver) against its aliased one: the difference eroded by one
// pixel holds at most 2 % of the inked pixels.
TEST(PdfPrintPeerTest, GdiModesAgreeWithPdftoppm) {
  for (const char* tool : {"pdftoppm", "convert"})
    if (!devices_test::HaveTool(tool)) GTEST_SKIP() << tool << " not installed";
  if (Shell(PAGORY_PYTHON " -c 'import cairo' 2>/dev/null") != 0)
    GTEST_SKIP() << "pycairo not installed";
  const std::string dir = devices_test::TempDir("pdfprint_gdi");
  const std::string bin = PAGORY_BIN_DIR;
  const std::string pdf = dir + "/page.pdf";
  ASSERT_EQ(Shell(PAGORY_PYTHON " " + std::string(PAGORY_TEST_DATA) + "/cairo_page.py " + pdf), 0);
  struct Case {
    const char* args;
    const char* pdftoppm;
  };
  const Case cases[] = {
      {"screen --dpi 72", "-r 72"},
      {"screen --dpi 150 --no-gdiplus", "-r 150 -aa no -aaVector no"},
      {"gdi --dpi 150", "-r 150 -aa no -aaVector no"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ASSERT_EQ(Shell(bin + "/pdfprint " + c.args + " " + pdf + " " + dir + "/ours.png"), 0);
    ASSERT_EQ(Shell(std::string("pdftoppm -png -singlefile ") + c.pdftoppm + " " + pdf + " " + dir +
                    "/reference"),
              0);
    Image ours, reference;
    ASSERT_TRUE(Load(dir + "/ours.png", &ours));
    ASSERT_TRUE(Load(dir + "/reference.png", &reference));
    ASSERT_EQ(ours.width, reference.width);
    ASSERT_EQ(ours.height, reference.height);
    if (std::string(c.pdftoppm).find("-aa no") == std::string::npos) {
      const Difference d = Differ(ours, reference);
      EXPECT_LE(d.ink, d.ink_peer / 50 + 1) << d.ink << " of " << d.ink_peer;
      EXPECT_LE(d.far, reference.width * reference.height / 50) << d.far;
    } else {
      const auto [eroded, inked] = ErodedDifference(ours, reference);
      EXPECT_LE(eroded, inked / 50) << eroded << " of " << inked;
    }
  }
}

// Images of every kind through the GDI modes: gray of 1, 2, 4 and 8 bits,
// RGB of 8 and 16, CMYK, 4-bit indexed, stencil masks, soft masks, colour-key
// and explicit masks, each drawn upright, turned a quarter, mirrored and at
// 30 degrees. On the screen the page equals the engine's own rendering
// (`pdfprobe render`) and agrees with pdftoppm as closely as that rendering
// does (CMYK colours are converted differently by every renderer); on the
// GDI printer the difference from pdftoppm's aliased rendering, eroded by
// one pixel, holds at most 2 % of the inked pixels.
TEST(PdfPrintPeerTest, ImagePagesAgreeWithPdftoppm) {
  for (const char* tool : {"pdftoppm", "convert"})
    if (!devices_test::HaveTool(tool)) GTEST_SKIP() << tool << " not installed";
  const std::string dir = devices_test::TempDir("pdfprint_images");
  const std::string bin = PAGORY_BIN_DIR;
  std::string names;
  ASSERT_EQ(
      Shell(PAGORY_PYTHON " " + std::string(PAGORY_TEST_DATA) + "/image_pages.py " + dir, &names),
      0);
  std::vector<std::string> pages;
  for (size_t at = 0; at < names.size();) {
    const size_t end = names.find('\n', at);
    pages.push_back(names.substr(at, end - at));
    at = end == std::string::npos ? names.size() : end + 1;
  }
  ASSERT_EQ(pages.size(), 12u);
  auto load = [](const std::string& path) {
    Image image;
    EXPECT_TRUE(Load(path, &image)) << path;
    return image;
  };
  for (const std::string& name : pages) {
    SCOPED_TRACE(name);
    const std::string pdf = dir + "/" + name + ".pdf";
    const std::string out = dir + "/" + name;
    ASSERT_EQ(Shell(bin + "/pdfprint screen --dpi 72 " + pdf + " " + out + "_screen.png"), 0);
    ASSERT_EQ(Shell(bin + "/pdfprobe render --dpi 72 " + pdf + " " + out + "_probe.png"), 0);
    ASSERT_EQ(Shell("pdftoppm -png -singlefile -r 72 " + pdf + " " + out + "_ref72"), 0);
    const Image screen = load(out + "_screen.png");
    const Image probe = load(out + "_probe.png");
    const Image ref72 = load(out + "_ref72.png");
    ASSERT_EQ(screen.width, ref72.width);
    ASSERT_EQ(screen.height, ref72.height);
    const Difference own = Differ(screen, probe);
    EXPECT_LE(own.far, screen.width * screen.height / 200) << "screen vs the engine";
    EXPECT_LE(own.ink, own.ink_peer / 200 + 1) << "screen vs the engine";
    ExpectAgree(screen, ref72, Differ(probe, ref72));

    ASSERT_EQ(Shell(bin + "/pdfprint gdi --dpi 150 " + pdf + " " + out + "_gdi.png"), 0);
    ASSERT_EQ(Shell("pdftoppm -png -singlefile -r 150 -aa no -aaVector no " + pdf + " " + out +
                    "_ref150"),
              0);
    const Image gdi = load(out + "_gdi.png");
    const Image ref150 = load(out + "_ref150.png");
    ASSERT_EQ(gdi.width, ref150.width);
    ASSERT_EQ(gdi.height, ref150.height);
    if (name == "stencil") {
      // The printer's halftone enlargement smooths the edges of a stencil
      // drawn ten times its size, and the two raster operations then give
      // the edge pixels other colours: the shapes are compared, ink or not.
      auto shapes = [](Image image) {
        for (size_t i = 0; i < image.rgb.size(); i += 3) {
          const int level = (image.rgb[i] + image.rgb[i + 1] + image.rgb[i + 2]) / 3;
          image.rgb[i] = image.rgb[i + 1] = image.rgb[i + 2] = level < 180 ? 0 : 255;
        }
        return image;
      };
      const auto [eroded, inked] = ErodedDifference(shapes(gdi), shapes(ref150));
      EXPECT_LE(eroded, inked / 50) << eroded << " of " << inked;
    } else {
      const auto [eroded, inked] = ErodedDifference(gdi, ref150);
      EXPECT_LE(eroded, inked / 50) << eroded << " of " << inked;
    }
  }
}

// A page with a black band under a highlight whose appearance multiplies
// yellow onto what lies below: printed, the band stays black under the
// highlight (the highlight does not cover the text it marks) and the rest of
// the highlight is yellow, on the GDI printer and through PostScript.
std::string HighlightedBandPdf() {
  const std::string ap = "/GS gs 1 1 0 rg 0 50 200 100 re f\n";
  const std::string page = "0 g 0 90 200 20 re f\n";
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Annots [5 0 R] >>",
      "<< /Length " + std::to_string(page.size()) + " >>\nstream\n" + page + "endstream",
      "<< /Type /Annot /Subtype /Highlight /F 4 /Rect [0 50 200 150] /C [1 1 0]"
      " /QuadPoints [0 150 200 150 0 50 200 50] /AP << /N 6 0 R >> >>",
      "<< /Type /XObject /Subtype /Form /BBox [0 50 200 150] /Resources << /ExtGState << /GS"
      " << /Type /ExtGState /BM /Multiply >> >> >> /Length " +
          std::to_string(ap.size()) + " >>\nstream\n" + ap + "endstream",
  };
  return pdf_test::PdfFromObjects(objects);
}

TEST(PdfPrintPeerTest, HighlightKeepsWhatItMarksVisible) {
  for (const char* tool : {"convert", "gs"})
    if (!devices_test::HaveTool(tool)) GTEST_SKIP() << tool << " not installed";
  const std::string bin = PAGORY_BIN_DIR;
  const std::string dir = devices_test::TempDir("pdfprint_highlight");
  const std::string pdf = dir + "/marked.pdf";
  std::ofstream(pdf, std::ios::binary) << HighlightedBandPdf();
  ASSERT_EQ(Shell(bin + "/pdfprint gdi --dpi 72 " + pdf + " " + dir + "/gdi.png"), 0);
  ASSERT_EQ(Shell(bin + "/pdfprint ps --dpi 72 " + pdf + " " + dir + "/page.ps"), 0);
  ASSERT_EQ(Shell("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r72 -g200x200 -sOutputFile=" +
                  dir + "/ps.png " + dir + "/page.ps"),
            0);
  for (const char* name : {"gdi.png", "ps.png"}) {
    SCOPED_TRACE(name);
    Image image;
    ASSERT_TRUE(Load(dir + "/" + name, &image));
    ASSERT_EQ(image.width, 200);
    ASSERT_EQ(image.height, 200);
    const auto at = [&](int x, int y) { return &image.rgb[(size_t(y) * 200 + x) * 3]; };
    const uint8_t* band = at(100, 100);
    EXPECT_LT(band[0] + band[1] + band[2], 3 * 64) << int(band[0]) << " " << int(band[1]);
    const uint8_t* marked = at(100, 70);
    EXPECT_GT(marked[0], 200);
    EXPECT_GT(marked[1], 200);
    EXPECT_LT(marked[2], 64);
  }
}

TEST(PdfPrintPeerTest, UsageAndMissingPages) {
  const std::string bin = PAGORY_BIN_DIR;
  const std::string dir = devices_test::TempDir("pdfprint_usage");
  EXPECT_EQ(Shell(bin + "/pdfprint 2>/dev/null"), 64);
  EXPECT_EQ(Shell(bin + "/pdfprint ps --level 4 a.pdf b.ps 2>/dev/null"), 64);
  if (Shell(PAGORY_PYTHON " -c 'import cairo' 2>/dev/null") != 0) return;
  const std::string pdf = dir + "/page.pdf";
  ASSERT_EQ(Shell(PAGORY_PYTHON " " + std::string(PAGORY_TEST_DATA) + "/cairo_page.py " + pdf), 0);
  EXPECT_EQ(Shell(bin + "/pdfprint ps --page 2 " + pdf + " " + dir + "/x.ps 2>/dev/null"), 6);
  EXPECT_EQ(Shell(bin + "/pdfprint ps " + pdf + " /no/such/folder/x.ps 2>/dev/null"), 7);
}

}  // namespace
