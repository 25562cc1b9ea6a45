// The sixteen blend modes against peer renderers: a PDF written here paints
// an opaque backdrop square and over it a square with /BM and /ca 0.6 for
// each mode and colour pair; pdftoppm (and Ghostscript and mutool, where
// installed) render it and the pixel at each square's centre is compared
// with this compositor's result.
//
// pdftoppm departs from ISO 32000-1 for Hue and Saturation (its SetSat
// differs; Ghostscript and mutool agree with the standard and with us to a
// level or two), so those two modes are checked against the other peers;
// mutool's ColorDodge and ColorBurn stray a few levels from the standard,
// so it is asked about Hue and Saturation alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/graphics/ckl_rowcompositor.h"
#include "pdf/graphics/kl_blend.h"
#include "pdf/graphics/tests/graphics_test_util.h"

namespace rowcompositor_peer_test {

namespace {

using graphics_test::HaveTool;
using graphics_test::ReadFile;
using graphics_test::RunCommand;
using graphics_test::TempDir;
using graphics_test::WriteFile;

struct Mode {
  KL_INT32 number;
  const char* name;
};
constexpr Mode kModes[] = {
    {KL_BLEND_NORMAL, "Normal"},
    {KL_BLEND_MULTIPLY, "Multiply"},
    {KL_BLEND_SCREEN, "Screen"},
    {KL_BLEND_OVERLAY, "Overlay"},
    {KL_BLEND_DARKEN, "Darken"},
    {KL_BLEND_LIGHTEN, "Lighten"},
    {KL_BLEND_COLORDODGE, "ColorDodge"},
    {KL_BLEND_COLORBURN, "ColorBurn"},
    {KL_BLEND_HARDLIGHT, "HardLight"},
    {KL_BLEND_SOFTLIGHT, "SoftLight"},
    {KL_BLEND_DIFFERENCE, "Difference"},
    {KL_BLEND_EXCLUSION, "Exclusion"},
    {KL_BLEND_HUE, "Hue"},
    {KL_BLEND_SATURATION, "Saturation"},
    {KL_BLEND_COLOR, "Color"},
    {KL_BLEND_LUMINOSITY, "Luminosity"},
};
constexpr int kPairs = 20;
constexpr int kCell = 10;  // points, and pixels at 72 dpi

struct Rgb {
  int r, g, b;
};

// A PDF of one page whose objects' offsets are counted as it is written.
std::string MakePdf(const std::vector<std::pair<Rgb, Rgb>>& pairs) {
  std::ostringstream content;
  content.precision(6);
  for (size_t m = 0; m < std::size(kModes); ++m) {
    for (int p = 0; p < kPairs; ++p) {
      const auto& [back, src] = pairs[p];
      const int x = p * kCell, y = static_cast<int>(m) * kCell;
      content << "q " << back.r / 255.0 << ' ' << back.g / 255.0 << ' ' << back.b / 255.0 << " rg "
              << x << ' ' << y << ' ' << kCell << ' ' << kCell << " re f /G" << m << " gs "
              << src.r / 255.0 << ' ' << src.g / 255.0 << ' ' << src.b / 255.0 << " rg " << x << ' '
              << y << ' ' << kCell << ' ' << kCell << " re f Q\n";
    }
  }
  std::ostringstream gstates;
  for (size_t m = 0; m < std::size(kModes); ++m)
    gstates << "/G" << m << " << /Type /ExtGState /BM /" << kModes[m].name << " /ca 0.6 >> ";
  const std::string stream = content.str();
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(kPairs * kCell) + " " +
          std::to_string(std::size(kModes) * kCell) + "] /Resources << /ExtGState << " +
          gstates.str() + ">> >> /Contents 4 0 R >>",
      "<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "endstream",
  };
  return graphics_test::PdfOfObjects(objects);
}

// The rendered page as rows of R, G, B bytes; empty when the tool failed.
struct Page {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
};

Page ReadPpm(const std::string& path) {
  graphics_test::Netpbm image;
  Page page;
  if (!graphics_test::ParseNetpbm(ReadFile(path), image)) return page;
  if (image.pixels.size() < static_cast<size_t>(image.width) * image.height * 3) return page;
  page.width = image.width;
  page.height = image.height;
  page.pixels = std::move(image.pixels);
  return page;
}

enum class Modes { kAllButHueAndSaturation, kAll, kHueAndSaturation };

struct Peer {
  const char* tool;
  const char* command;  // %IN% and %OUT% are replaced
  Modes modes;
};

constexpr Peer kPeers[] = {
    {"pdftoppm", "pdftoppm -r 72 -singlefile %IN% %OUT%.base && mv %OUT%.base.ppm %OUT%",
     Modes::kAllButHueAndSaturation},
    {"gs", "gs -q -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r72 -sOutputFile=%OUT% %IN%", Modes::kAll},
    {"mutool", "mutool draw -q -r 72 -o %OUT% %IN%", Modes::kHueAndSaturation},
};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

TEST(RowCompositorPeerTest, BlendModesAgreeWithPeerRenderers) {
  if (!HaveTool("pdftoppm")) GTEST_SKIP() << "pdftoppm not installed";
  std::mt19937 random(1135);
  std::vector<std::pair<Rgb, Rgb>> pairs;
  auto any = [&] { return Rgb{int(random() % 256), int(random() % 256), int(random() % 256)}; };
  for (int p = 0; p < kPairs; ++p) pairs.emplace_back(any(), any());

  TempDir dir("blend");
  const std::string pdf = dir.File("blend.pdf");
  WriteFile(pdf, MakePdf(pairs));
  for (const Peer& peer : kPeers) {
    if (!HaveTool(peer.tool)) continue;
    const std::string out = dir.File(std::string(peer.tool) + ".ppm");
    ASSERT_TRUE(RunCommand(Replace(Replace(peer.command, "%IN%", pdf), "%OUT%", out))) << peer.tool;
    const Page page = ReadPpm(out);
    ASSERT_EQ(page.width, kPairs * kCell) << peer.tool;
    for (size_t m = 0; m < std::size(kModes); ++m) {
      const KL_INT32 mode = kModes[m].number;
      const bool hue_or_saturation = mode == KL_BLEND_HUE || mode == KL_BLEND_SATURATION;
      if (peer.modes == Modes::kAllButHueAndSaturation && hue_or_saturation) continue;
      if (peer.modes == Modes::kHueAndSaturation && !hue_or_saturation) continue;
      const int tolerance = mode >= KL_BLEND_NONSEPARABLE ? 10 : 3;
      CKL_RowCompositor compositor;
      ASSERT_TRUE(compositor.Init(KL_DIB_Rgb, KL_DIB_Argb, nullptr, 0, mode, false));
      for (int p = 0; p < kPairs; ++p) {
        const auto& [back, src] = pairs[p];
        KL_BYTE dest[3] = {static_cast<KL_BYTE>(back.b), static_cast<KL_BYTE>(back.g),
                           static_cast<KL_BYTE>(back.r)};
        const KL_BYTE source[4] = {static_cast<KL_BYTE>(src.b), static_cast<KL_BYTE>(src.g),
                                   static_cast<KL_BYTE>(src.r), 153};  // 0.6 x 255
        compositor.CompositeRgbRow(dest, source, 1, nullptr);
        // PDF y grows upwards: mode row m is counted from the bottom.
        const int px = p * kCell + kCell / 2;
        const int py = page.height - 1 - (static_cast<int>(m) * kCell + kCell / 2);
        const unsigned char* got =
            page.pixels.data() + (static_cast<size_t>(py) * page.width + px) * 3;
        for (int k = 0; k < 3; ++k)
          EXPECT_NEAR(dest[2 - k], got[k], tolerance)
              << peer.tool << " " << kModes[m].name << " pair " << p << " channel " << k
              << " backdrop " << back.r << "," << back.g << "," << back.b << " source " << src.r
              << "," << src.g << "," << src.b;
      }
    }
  }
}

}  // namespace

}  // namespace rowcompositor_peer_test
