// The image data the generator writes, decoded by independent means:
// ASCII85 by Python's base64.a85decode (Adobe framing), Flate by zlib, and
// RunLength by the small decoder below; all three give the image rows. And
// a bitmap cut by the render device at its left and top edges printed in
// place, checked through Ghostscript.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "pdf/devices/ckl_psgenerator.h"
#include "pdf/devices/ckl_psprinterdriver.h"
#include "pdf/devices/testing/file_printer.h"
#include "pdf/devices/tests/devices_test_util.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/gdi/gdi_dc.h"

namespace psgenerator_encoding_test {

namespace {

class StringOutput : public IKL_PSOutput {
 public:
  void OutputPS(const char* data, KL_INT32 length) override {
    text.append(data, static_cast<size_t>(length));
  }
  std::string text;
};

std::vector<uint8_t> RunLengthDecode(const std::vector<uint8_t>& in) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < in.size();) {
    const int n = in[i++];
    if (n == 128) break;
    if (n < 128) {
      out.insert(out.end(), in.begin() + static_cast<long>(i),
                 in.begin() + static_cast<long>(i + n + 1));
      i += n + 1;
    } else {
      out.insert(out.end(), static_cast<size_t>(257 - n), in[i++]);
    }
  }
  return out;
}

std::vector<uint8_t> Inflate(const std::vector<uint8_t>& in) {
  std::vector<uint8_t> out(1 << 20);
  uLongf size = static_cast<uLongf>(out.size());
  if (uncompress(out.data(), &size, in.data(), static_cast<uLong>(in.size())) != Z_OK) return {};
  out.resize(size);
  return out;
}

std::vector<uint8_t> A85Decode(const std::string& text, const std::string& dir) {
  const std::string in = dir + "/a85.txt", out = dir + "/a85.bin";
  std::ofstream(in, std::ios::binary) << "<~" << text;
  if (devices_test::Run(PAGORY_PYTHON " -c \"import base64,sys; "
                                      "sys.stdout.buffer.write(base64.a85decode(open('" +
                        in + "','rb').read(), adobe=True))\" > " + out) != 0)
    return {};
  std::ifstream file(out, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), {});
}

TEST(PSGeneratorEncodingTest, ImageDataDecodesToTheRows) {
  devices_test::EngineScope engine;
  ASSERT_TRUE(engine.ok());
  const std::string dir = devices_test::TempDir("ps_encoding");
  struct Case {
    int level;
    const char* filter;
  };
  for (const Case& c : {Case{2, "/RunLengthDecode"}, Case{3, "/FlateDecode"}, Case{3, nullptr}}) {
    SCOPED_TRACE(c.filter ? c.filter : "none");
    CKL_Bitmap image;
    ASSERT_TRUE(image.Create(50, 20, KL_DIB_Rgb));
    std::mt19937 random(5);
    std::vector<uint8_t> rows;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 50; ++x) {
        // Runs for the compressed cases, noise for the plain one.
        // Gray runs for the compressed cases (long runs of equal bytes),
        // noise for the plain one.
        const uint8_t level = static_cast<uint8_t>(x / 10 * 50 + y);
        const uint8_t r = c.filter ? level : static_cast<uint8_t>(random());
        const uint8_t g = c.filter ? level : static_cast<uint8_t>(random());
        const uint8_t b = c.filter ? level : static_cast<uint8_t>(random());
        KL_BYTE* p = image.GetBuffer() + y * image.GetPitch() + x * 3;
        p[0] = b;
        p[1] = g;
        p[2] = r;
        rows.insert(rows.end(), {r, g, b});
      }
    StringOutput out;
    CKL_PSGenerator generator;
    generator.Init(&out, c.level, 100, 100, false);
    ASSERT_TRUE(generator.SetDIBits(&image, 0, 0, 0, 0, nullptr));
    const std::string& text = out.text;
    const size_t header_end = text.find("colorimage\n");
    ASSERT_NE(header_end, std::string::npos);
    const std::string header = text.substr(0, header_end);
    if (c.filter) {
      EXPECT_NE(header.find(c.filter), std::string::npos);
    } else {
      EXPECT_EQ(header.find("RunLengthDecode"), std::string::npos);
      EXPECT_EQ(header.find("FlateDecode"), std::string::npos);
    }
    const size_t data_start = header_end + 11;
    const size_t data_end = text.find("~>", data_start);
    ASSERT_NE(data_end, std::string::npos);
    const std::vector<uint8_t> decoded =
        A85Decode(text.substr(data_start, data_end + 2 - data_start), dir);
    ASSERT_FALSE(decoded.empty());
    std::vector<uint8_t> pixels = decoded;
    if (c.filter && std::string(c.filter) == "/RunLengthDecode") pixels = RunLengthDecode(decoded);
    if (c.filter && std::string(c.filter) == "/FlateDecode") pixels = Inflate(decoded);
    EXPECT_EQ(pixels, rows);
  }
}

TEST(PSPrinterDriverPeerTest, BitmapCutAtItsLeftAndTopPrintsInPlace) {
  if (!devices_test::HaveTool("gs")) GTEST_SKIP() << "Ghostscript not installed";
  devices_test::EngineScope engine;
  ASSERT_TRUE(engine.ok());
  devices_testing::FilePrinterConfig config;
  config.paper_width_pt = 144;  // 300 x 300 pixels at 150 dpi
  config.paper_height_pt = 144;
  devices_testing::FilePrinter printer(config);
  HDC dc = printer.CreateDC();
  ASSERT_NE(dc, nullptr);
  // Four quadrants of distinct colours; the cut drops the left 20 columns
  // and the top 10 rows.
  CKL_Bitmap image;
  ASSERT_TRUE(image.Create(80, 60, KL_DIB_Rgb));
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x)
      image.SetPixel(
          x, y, x < 40 ? (y < 30 ? 0xFFFF0000 : 0xFF00FF00) : (y < 30 ? 0xFF0000FF : 0xFF000000));
  {
    CKL_PSPrinterDriver driver;
    ASSERT_TRUE(driver.Init(dc, 3, false));
    const KL_RECT cut{20, 10, 80, 60};
    ASSERT_TRUE(driver.SetDIBits(&image, 0, &cut, 120, 110, 0, 0, nullptr));
  }
  const std::string dir = devices_test::TempDir("ps_cut");
  ASSERT_TRUE(printer.WriteFramed(dc, dir + "/cut.ps"));
  DeleteDC(dc);
  std::string rgb;
  ASSERT_EQ(
      devices_test::Run("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r150 -sOutputFile=- " +
                            dir + "/cut.ps | convert ppm:- rgb:-",
                        &rgb),
      0);
  ASSERT_EQ(rgb.size(), 300u * 300 * 3);
  auto at = [&rgb](int x, int y) {
    const auto* p = reinterpret_cast<const uint8_t*>(&rgb[(y * 300 + x) * 3]);
    return static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
  };
  // Source (20, 10) lands at (120, 110): red up to x 139, blue from 140;
  // green from y 130.
  EXPECT_EQ(at(121, 111), 0xFF0000u);
  EXPECT_EQ(at(138, 128), 0xFF0000u);
  EXPECT_EQ(at(141, 111), 0x0000FFu);
  EXPECT_EQ(at(121, 131), 0x00FF00u);
  EXPECT_EQ(at(178, 158), 0x000000u);
  EXPECT_EQ(at(118, 111), 0xFFFFFFu);
  EXPECT_EQ(at(121, 108), 0xFFFFFFu);
  EXPECT_EQ(at(181, 111), 0xFFFFFFu);
}

}  // namespace

}  // namespace psgenerator_encoding_test
