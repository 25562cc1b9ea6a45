// Whole pages printed as the program prints them: one-page PDFs written
// here go through `pdfprint print --printer` (a printer DC, the Windows
// device over it and the job calls) to fake PDF and PostScript printers and
// to a private scheduler's PostScript queue; what the printer received,
// rendered by its peer tools, must agree with the source page rendered by
// pdftoppm.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/ppm_image.h"
#ifdef PAGORY_HAVE_CUPS
#include "platform/testing/private_cups.h"
#endif

namespace whole_page_test {

namespace {

std::string Shell(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  const int rc = pclose(p);
  if (status) *status = rc;
  return out;
}

// A one-page PDF of the given objects (object 1 the catalog, 2 the page
// tree, 3 the page), with its cross-reference table.
std::string MakePdf(const std::vector<std::string>& objects) {
  std::string out = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t k = 0; k < objects.size(); ++k) {
    offsets.push_back(out.size());
    out += std::to_string(k + 1) + " 0 obj\n" + objects[k] + "\nendobj\n";
  }
  const size_t xref = out.size();
  out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t at : offsets) {
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", at);
    out += line;
  }
  out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return out;
}

std::string Stream(const std::string& dict, const std::string& data) {
  return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
         "\nendstream";
}

std::string Hex(int count, const std::function<int(int)>& byte) {
  std::string out;
  char two[3];
  for (int k = 0; k < count; ++k) {
    std::snprintf(two, sizeof two, "%02X", byte(k) & 0xFF);
    out += two;
  }
  return out + ">";
}

struct SourcePage {
  const char* name;
  std::string pdf;
};

// Paths, clips and text; images with a soft mask and a stencil mask; a
// page turned by /Rotate. Everything keeps clear of the printers' margins.
std::vector<SourcePage> SourcePages() {
  const std::string catalog = "<< /Type /Catalog /Pages 2 0 R >>";
  const std::string pages = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
  const std::string font = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
  const std::string a4 = "/MediaBox [0 0 595.276 841.89]";
  std::vector<SourcePage> out;
  out.push_back(
      {"shapes",
       MakePdf({catalog, pages,
                "<< /Type /Page /Parent 2 0 R " + a4 +
                    " /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>",
                Stream("",
                       "q 1 0 0 rg 72 600 200 150 re f Q\n"
                       "q 0 0 1 RG 4 w 100 100 m 500 400 l S Q\n"
                       "q 300 500 200 200 re W n 0 0.6 0 rg 250 450 300 300 re f Q\n"
                       "q 0.2 0.2 0.2 rg 80 760 Td BT /F1 36 Tf 80 760 Td (Print me) Tj ET Q\n"
                       "q 1 0.5 0 rg 400 200 m 520 200 l 460 320 l h f Q\n"),
                font})});
  // An 8 x 8 colour image under an 8 x 8 gradient soft mask, and a 16 x 16
  // checkered stencil painted blue.
  const std::string rgb = Hex(8 * 8 * 3, [](int k) { return (k % 3 == 0) ? k * 4 : 255 - k; });
  const std::string alpha = Hex(64, [](int k) { return (k % 8) * 36; });
  const std::string stencil = Hex(32, [](int k) { return (k / 2) % 2 ? 0xF0 : 0x0F; });
  out.push_back(
      {"images",
       MakePdf({catalog, pages,
                "<< /Type /Page /Parent 2 0 R " + a4 +
                    " /Resources << /XObject << /Im1 5 0 R /Im2 7 0 R >> >> /Contents 4 0 R >>",
                Stream("",
                       "q 0.9 0.9 0.3 rg 90 400 420 300 re f Q\n"
                       "q 300 0 0 300 100 420 cm /Im1 Do Q\n"
                       "q 0 0 1 rg 200 0 0 200 300 120 cm /Im2 Do Q\n"),
                Stream("/Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceRGB "
                       "/BitsPerComponent 8 /SMask 6 0 R /Filter /ASCIIHexDecode",
                       rgb),
                Stream("/Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceGray "
                       "/BitsPerComponent 8 /Filter /ASCIIHexDecode",
                       alpha),
                Stream("/Type /XObject /Subtype /Image /Width 16 /Height 16 /ImageMask true "
                       "/BitsPerComponent 1 /Filter /ASCIIHexDecode",
                       stencil)})});
  out.push_back(
      {"rotated",
       MakePdf({catalog, pages,
                "<< /Type /Page /Parent 2 0 R " + a4 +
                    " /Rotate 90 /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>",
                Stream("",
                       "q 0.8 0 0.4 rg 100 100 150 500 re f Q\n"
                       "q 0 0 0 RG 6 w 300 150 m 450 650 l S Q\n"
                       "BT /F1 30 Tf 320 700 Td (Turned) Tj ET\n"),
                font})});
  return out;
}

// How far a printed page lies from the source page inside the printable
// band both share.
struct Agreement {
  double ink_ratio = 0;     // printed ink / source ink
  double far_share = 0;     // pixels with a channel more than 32 apart
  int flat_difference = 0;  // the largest channel difference on flat pixels
  int64_t flat_pixels = 0;
};

// A landscape page as a PostScript printer lays it on the portrait sheet
// (turned +90 degrees: the page's top edge on the sheet's left), turned
// back.
plat::test::PpmImage TurnBack(const plat::test::PpmImage& sheet) {
  plat::test::PpmImage page;
  page.width = sheet.height;
  page.height = sheet.width;
  page.px.resize(sheet.px.size());
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x)
      page.px[static_cast<size_t>(y) * page.width + x] = sheet.At(y, sheet.height - 1 - x);
  return page;
}

Agreement Compare(const plat::test::PpmImage& source, const plat::test::PpmImage& printed,
                  int band) {
  Agreement a;
  const int w = std::min(source.width, printed.width), h = std::min(source.height, printed.height);
  auto channel = [](uint32_t px, int c) { return static_cast<int>((px >> (8 * c)) & 0xFF); };
  double ink_s = 0, ink_p = 0;
  int64_t far = 0, all = 0;
  for (int y = band; y < h - band; ++y)
    for (int x = band; x < w - band; ++x) {
      const uint32_t s = source.At(x, y), p = printed.At(x, y);
      int worst = 0;
      for (int c = 0; c < 3; ++c) {
        ink_s += 255 - channel(s, c);
        ink_p += 255 - channel(p, c);
        worst = std::max(worst, std::abs(channel(s, c) - channel(p, c)));
      }
      far += worst > 32;
      ++all;
      // Flat: two pixels from any edge of the source, so edges the two
      // renderers round a pixel apart do not count.
      bool flat = true;
      for (int dy = -2; dy <= 2 && flat; ++dy)
        for (int dx = -2; dx <= 2 && flat; ++dx) flat = source.At(x + dx, y + dy) == s;
      if (flat) {
        ++a.flat_pixels;
        a.flat_difference = std::max(a.flat_difference, worst);
      }
    }
  a.ink_ratio = ink_s > 0 ? ink_p / ink_s : 0;
  a.far_share = all ? double(far) / all : 1;
  return a;
}

class WholePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) harness_ = std::filesystem::path(self).parent_path() / "pdfprint";
    if (!std::filesystem::exists(harness_)) GTEST_SKIP() << "pdfprint is not built";
    for (const char* tool : {"pdftoppm", "gs"})
      if (std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << tool << " is missing";
    dir_ = std::filesystem::temp_directory_path() /
           ("pagory_whole_page_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    for (const SourcePage& page : SourcePages()) {
      const std::string pdf = Path(std::string(page.name) + ".pdf");
      std::ofstream(pdf, std::ios::binary) << page.pdf;
    }
  }
  void TearDown() override {
    if (!dir_.empty() && !getenv("KEEP_PRINT")) std::filesystem::remove_all(dir_);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Renders a PDF or PostScript file at 150 dpi.
  plat::test::PpmImage Render(const std::string& file, bool postscript, const std::string& base) {
    int status = -1;
    if (postscript)
      Shell("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r150 -sOutputFile='" + base +
                ".ppm' '" + file + "' 2>&1",
            &status);
    else
      Shell("pdftoppm -r 150 -singlefile '" + file + "' '" + base + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << file;
    return plat::test::ReadPpm(base + ".ppm");
  }

  // The printed file agrees with the source page within the tolerance:
  // total ink within 1 %, at most 1 % of pixels more than 32 levels apart,
  // flat areas the same colour.
  void ExpectAgrees(const std::string& source_pdf, const std::string& printed, bool postscript,
                    const std::string& name, bool stencil_edges = false) {
    SCOPED_TRACE(name);
    const plat::test::PpmImage source = Render(source_pdf, false, Path(name + "_source"));
    plat::test::PpmImage out = Render(printed, postscript, Path(name + "_printed"));
    ASSERT_GT(source.width, 100);
    if (postscript && source.width > source.height) out = TurnBack(out);
    ASSERT_NEAR(out.width, source.width, 1);
    ASSERT_NEAR(out.height, source.height, 1);
    // The printers' margins (4.23 mm is 25 pixels at 150 dpi) stay white on
    // paper; the band compared lies inside them.
    const Agreement a = Compare(source, out, 30);
    EXPECT_NEAR(a.ink_ratio, 1.0, 0.01);
    EXPECT_LE(a.far_share, stencil_edges ? 0.02 : 0.01);
    EXPECT_GT(a.flat_pixels, 100000);
    EXPECT_LE(a.flat_difference, 2);
  }

  std::filesystem::path harness_;
  std::filesystem::path dir_;
};

TEST_F(WholePageTest, PagesThroughFakePdfAndPostScriptPrintersMatchTheSource) {
  struct Printer {
    int level;
    const char* name;
  };
  for (const Printer& printer : {Printer{0, "pdf"}, Printer{3, "ps3"}, Printer{2, "ps2"}}) {
    for (const SourcePage& page : SourcePages()) {
      const std::string name = std::string(page.name) + "_" + printer.name;
      const std::string source = Path(std::string(page.name) + ".pdf");
      const std::string out = Path(name + ".job");
      int status = -1;
      const std::string said =
          Shell(harness_.string() + " print --printer Fake --fake " +
                    std::to_string(printer.level) + " --output '" + out + "' '" + source + "' 2>&1",
                &status);
      ASSERT_EQ(status, 0) << name << ": " << said;
      EXPECT_EQ(said.rfind("job ", 0), 0u) << said;
      // The enlarged stencil's hard edges land a device pixel apart from the
      // reference renderer's at 150 dpi, a little over the common 1 %.
      const bool stencil_edges = printer.level == 0 && std::string(page.name) == "images";
      ExpectAgrees(source, out, printer.level > 0, name, stencil_edges);
    }
  }
}

#ifdef PAGORY_HAVE_CUPS
// The same page through a private scheduler's PostScript queue: the
// device file the queue wrote renders like the source.
TEST_F(WholePageTest, APageThroughAPostScriptQueueMatchesTheSource) {
  plat::test::PrivateCups cups;
  if (!cups.Skip().empty()) GTEST_SKIP() << cups.Skip();
  const std::string device = cups.AddPostScriptQueue("PsQueue");
  ASSERT_FALSE(device.empty());
  const std::string source = Path("shapes.pdf");
  int status = -1;
  // The harness finds the scheduler through CUPS_SERVER, set by PrivateCups.
  const std::string said =
      Shell(harness_.string() + " print --printer PsQueue '" + source + "' 2>&1", &status);
  ASSERT_EQ(status, 0) << said;
  const int job = std::atoi(said.c_str() + said.rfind("job ") + 4);
  ASSERT_GT(job, 0) << said;
  std::string completed;
  for (int k = 0; k < 200; ++k) {
    completed = cups.Run("lpstat -W completed -o PsQueue");
    if (completed.find("PsQueue-" + std::to_string(job)) != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_NE(completed.find("PsQueue-" + std::to_string(job)), std::string::npos) << completed;
  ExpectAgrees(source, device, true, "queue");
}
#endif

}  // namespace

}  // namespace whole_page_test
