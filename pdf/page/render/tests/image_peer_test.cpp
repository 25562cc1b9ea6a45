// `pdfprobe render` against `pdftoppm -cropbox` on pages carrying images:
// hand-written image XObjects of every colour space, depth and mask kind,
// JPEG and JPEG 2000 files wrapped by img2pdf, and ps2pdf pages drawn with
// image, colorimage and imagemask. Sizes must be equal and the pixels meet
// the comparison rule of render_test_util.h at 72 and 150 dpi.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "pdf/page/render/tests/render_test_util.h"

namespace {

using render_test::OnePage;
using render_test::Stream;

// Samples of a w x h image: fn(x, y, component) for each component, packed
// at bpc bits, rows padded to a byte.
std::string Samples(int w, int h, int comps, int bpc, const std::function<int(int, int, int)>& fn) {
  std::string data;
  for (int y = 0; y < h; ++y) {
    unsigned acc = 0;
    int bits = 0;
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < comps; ++c) {
        const unsigned v = static_cast<unsigned>(fn(x, y, c)) & ((1u << bpc) - 1);
        if (bpc == 16) {
          data += static_cast<char>(v >> 8);
          data += static_cast<char>(v & 0xFF);
          continue;
        }
        acc = acc << bpc | v;
        bits += bpc;
        while (bits >= 8) {
          data += static_cast<char>((acc >> (bits - 8)) & 0xFF);
          bits -= 8;
        }
      }
    }
    if (bits) data += static_cast<char>((acc << (8 - bits)) & 0xFF);
    acc = 0;
    bits = 0;
  }
  return data;
}

std::string Image(const std::string& dict, const std::string& data) {
  return Stream("/Type /XObject /Subtype /Image " + dict, data);
}

// A page drawing image object 5 (and keeping more objects) with content.
std::string ImagePage(const std::string& content, const std::vector<std::string>& objects,
                      const std::string& extra_resources = "") {
  return OnePage(content, "<< /XObject << /Im 5 0 R >> " + extra_resources + " >>", objects);
}

struct Page {
  std::string name;
  std::string file = "";  // PDF bytes, or empty with make set
  std::string make = "";  // a shell command writing $OUT (the PDF), run in the work folder
  // When set, make writes "data" instead, which becomes an image XObject
  // with these keys.
  std::string dict = "";
};

std::vector<Page> HandWrittenPages() {
  // Smooth ramps: a renderer placing an edge one pixel off changes little.
  // Upright images of 12 samples cover 144 points from (24, 24), whole
  // pixels at 72 and 150 dpi, so both renderers sample alike.
  const auto ramp = [](int x, int y, int c) {
    return c == 0 ? x * 10 + y * 8 : c == 1 ? 255 - x * 12 : c == 2 ? y * 20 : (x + y) * 5;
  };
  const auto ramp16 = [&ramp](int x, int y, int c) { return ramp(x, y, c) * 257 + x; };
  const auto checker = [](int x, int y, int) { return ((x / 3) + (y / 3)) & 1; };
  const auto small = [](int x, int y, int c) { return (x + y + c) / 2 % 16; };
  const std::string draw = "q 144 0 0 144 24 24 cm /Im Do Q";
  const std::string gray8 = Samples(12, 12, 1, 8, ramp);
  std::vector<Page> pages = {
      {"gray 8", ImagePage(draw, {Image("/Width 12 /Height 12 /ColorSpace /DeviceGray "
                                        "/BitsPerComponent 8",
                                        gray8)})},
      {"rgb 8", ImagePage(draw, {Image("/Width 12 /Height 12 /ColorSpace /DeviceRGB "
                                       "/BitsPerComponent 8",
                                       Samples(12, 12, 3, 8, ramp))})},
      {"rgb 16", ImagePage(draw, {Image("/Width 12 /Height 12 /ColorSpace /DeviceRGB "
                                        "/BitsPerComponent 16",
                                        Samples(12, 12, 3, 16, ramp16))})},
      {"rgb 4", ImagePage(draw, {Image("/Width 12 /Height 12 /ColorSpace /DeviceRGB "
                                       "/BitsPerComponent 4",
                                       Samples(12, 12, 3, 4, small))})},
      {"gray 2 decode", ImagePage(draw, {Image("/Width 12 /Height 12 /ColorSpace /DeviceGray "
                                               "/BitsPerComponent 2 /Decode [1 0]",
                                               Samples(12, 12, 1, 2, small))})},
      {"gray 1", ImagePage(draw, {Image("/Width 12 /Height 12 /ColorSpace /DeviceGray "
                                        "/BitsPerComponent 1",
                                        Samples(12, 12, 1, 1, checker))})},
      {"gray 1 decode", ImagePage(draw, {Image("/Width 12 /Height 12 /ColorSpace /DeviceGray "
                                               "/BitsPerComponent 1 /Decode [1 0]",
                                               Samples(12, 12, 1, 1, checker))})},
      {"cmyk 8", ImagePage(draw, {Image("/Width 12 /Height 12 /ColorSpace /DeviceCMYK "
                                        "/BitsPerComponent 8",
                                        Samples(12, 12, 4, 8, ramp))})},
      {"indexed 4 with key",
       ImagePage("0 1 0 rg 0 90 200 20 re f " + draw,
                 {Image("/Width 12 /Height 12 /ColorSpace [/Indexed /DeviceRGB 15 <" +
                            std::string("ff0000 00ff00 0000ff ffff00 00ffff ff00ff 808080 "
                                        "000000 ffffff 800000 008000 000080 808000 008080 "
                                        "800080 c0c0c0") +
                            ">] /BitsPerComponent 4 /Mask [3 3]",
                        Samples(12, 12, 1, 4, small))})},
      {"rgb key",
       ImagePage("0 1 0 rg 0 90 200 20 re f " + draw,
                 {Image("/Width 12 /Height 12 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Mask "
                        "[0 60 0 255 0 255]",
                        Samples(12, 12, 3, 8, ramp))})},
      {"smask with matte",
       ImagePage("0 0 1 rg 0 90 200 20 re f " + draw,
                 {Image("/Width 12 /Height 12 /ColorSpace /DeviceGray /BitsPerComponent 8 "
                        "/SMask 6 0 R",
                        Samples(12, 12, 1, 8, [](int x, int, int) { return x * 8; })),
                  Image("/Width 12 /Height 12 /ColorSpace /DeviceGray /BitsPerComponent 8 "
                        "/Matte [0]",
                        Samples(12, 12, 1, 8, [](int, int y, int) { return 128 + y * 8; }))})},
      {"stencil mask stream",
       ImagePage("0 0 1 rg 0 90 200 20 re f " + draw,
                 {Image("/Width 12 /Height 12 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Mask "
                        "6 0 R",
                        Samples(12, 12, 3, 8, ramp)),
                  Image("/Width 12 /Height 12 /ImageMask true", Samples(12, 12, 1, 1, checker))})},
      {"image mask", ImagePage("1 0 0 rg " + draw, {Image("/Width 12 /Height 12 /ImageMask true",
                                                          Samples(12, 12, 1, 1, checker))})},
      {"image mask decode alpha",
       ImagePage("0 1 0 rg 0 90 200 20 re f 1 0 0 rg /A gs " + draw,
                 {Image("/Width 12 /Height 12 /ImageMask true /Decode [1 0]",
                        Samples(12, 12, 1, 1, checker))},
                 "/ExtGState << /A << /ca 0.5 >> >>")},
      {"rotated", ImagePage("q 100 60 -60 100 110 20 cm /Im Do Q",
                            {Image("/Width 12 /Height 12 /ColorSpace /DeviceGray "
                                   "/BitsPerComponent 8",
                                   gray8)})},
      {"skewed", ImagePage("q 150 0 40 120 10 40 cm /Im Do Q",
                           {Image("/Width 12 /Height 12 /ColorSpace /DeviceRGB "
                                  "/BitsPerComponent 8",
                                  Samples(12, 12, 3, 8, ramp))})},
      {"mirrored", ImagePage("q 150 0 0 -150 25 175 cm /Im Do Q",
                             {Image("/Width 12 /Height 12 /ColorSpace /DeviceGray "
                                    "/BitsPerComponent 8",
                                    gray8)})},
      {"interpolated", ImagePage(draw, {Image("/Width 4 /Height 4 /ColorSpace /DeviceGray "
                                              "/BitsPerComponent 8 /Interpolate true",
                                              Samples(4, 4, 1, 8, ramp))})},
      {"transfer", ImagePage("/T gs " + draw,
                             {Image("/Width 12 /Height 12 /ColorSpace /DeviceRGB "
                                    "/BitsPerComponent 8",
                                    Samples(12, 12, 3, 8, ramp))},
                             "/ExtGState << /T << /TR << /FunctionType 2 /Domain [0 1] /C0 [1] "
                             "/C1 [0] /N 1 >> >> >>")},
      {"fill alpha", ImagePage("0 0 1 rg 0 90 200 20 re f /A gs " + draw,
                               {Image("/Width 12 /Height 12 /ColorSpace /DeviceGray "
                                      "/BitsPerComponent 8",
                                      gray8)},
                               "/ExtGState << /A << /ca 0.5 >> >>")},
      {"luminosity mask",
       OnePage("0 1 0 rg 0 90 200 20 re f /G gs q 144 0 0 144 24 24 cm /Im Do Q",
               "<< /XObject << /Im 5 0 R >> /ExtGState << /G << /SMask << /S /Luminosity /G 6 0 "
               "R >> >> >> >>",
               {Image("/Width 12 /Height 12 /ColorSpace /DeviceRGB /BitsPerComponent 8",
                      Samples(12, 12, 3, 8, ramp)),
                Stream("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Group << /S "
                       "/Transparency /CS /DeviceRGB >> /Resources << /XObject << /M 7 0 R >> >>",
                       "q 200 0 0 200 0 0 cm /M Do Q"),
                Image("/Width 8 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
                      Samples(8, 1, 1, 8, [](int x, int, int) { return x * 36; }))})},
      {"inline", OnePage("q 144 0 0 144 24 24 cm BI /W 4 /H 4 /CS /RGB /BPC 8 ID\n" +
                         Samples(4, 4, 3, 8, ramp) + "\nEI Q")},
  };
  return pages;
}

// Files made by the peers' tools; each command writes $OUT.
std::vector<Page> ToolPages() {
  const std::string jpeg = "convert -size 64x48 gradient:red-blue -swirl 90 ";
  // Samples of 12 points, whole pixels at 72 and 150 dpi, and images that
  // end at the page's edge or under the next image: pdftoppm paints one
  // pixel column and row past an image's right and bottom edges.
  std::string ramp;
  for (int i = 0; i < 256; ++i) {
    static const char* digits = "0123456789abcdef";
    const int v = (i * 7) & 0xFF;
    ramp += digits[v >> 4];
    ramp += digits[v & 15];
  }
  // Smooth samples, as pdftoppm places the rows of upsampled images a pixel
  // off our (and the geometry's) boundaries.
  auto hex_ramp = [](int count, int step, int digits) {
    static const char* hex = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < count; ++i) {
      const int v = i * step / 16;
      if (digits == 2) text += hex[(v >> 4) & 15];
      text += hex[v & 15];
    }
    return text;
  };
  const std::string ps_body =
      "%!PS\n<< /PageSize [192 192] >> setpagedevice\n"
      "gsave 0 96 translate 96 96 scale 8 8 8 [8 0 0 -8 0 8] {<" +
      hex_ramp(64, 64, 2) + ">} image grestore\n" +
      "gsave 96 96 translate 96 96 scale 8 8 4 [8 0 0 -8 0 8] {<" +
      hex_ramp(192, 16 * 15 / 192 + 1, 1) +
      ">} false 3 colorimage grestore\n"
      "gsave 1 0 0 setrgbcolor 0 0 translate 96 96 scale 8 8 true [8 0 0 -8 0 8] "
      "{<ffffffff00000000>} imagemask grestore\n"
      "gsave 96 0 translate 96 96 scale [/Indexed /DeviceRGB 3 <606060808080a0a0a0c0c0c0>] "
      "setcolorspace << /ImageType 1 /Width 8 /Height 8 /BitsPerComponent 2 /Decode [0 3] "
      "/ImageMatrix [8 0 0 -8 0 8] /DataSource <00000000555555556666666699999999aaaaaaaabbbbbbbbff"
      "ffffffffffffffffffffff> >> image grestore\nshowpage\n";
  const std::string ps_decode =
      "%!PS\n<< /PageSize [192 192] >> setpagedevice\n"
      "gsave 192 192 scale /DeviceGray setcolorspace << /ImageType 1 /Width 16 "
      "/Height 16 /BitsPerComponent 1 /Decode [1 0] /ImageMatrix [16 0 0 -16 0 16] /DataSource "
      "<" +
      ramp.substr(0, 64) + "> >> image grestore showpage\n";
  return {
      {"jpeg rgb", "", jpeg + "img.jpg && img2pdf img.jpg -o $OUT"},
      {"jpeg gray", "", jpeg + "-colorspace Gray img.jpg && img2pdf img.jpg -o $OUT"},
      {"jpeg progressive", "", jpeg + "-interlace Plane img.jpg && img2pdf img.jpg -o $OUT"},
      {"jpeg cmyk", "", jpeg + "-colorspace CMYK img.jpg && img2pdf img.jpg -o $OUT"},
      {"jpeg 2000 rgb", "",
       jpeg + "img.ppm && opj_compress -i img.ppm -o img.jp2 && img2pdf img.jp2 -o $OUT"},
      {"jpeg 2000 gray codestream", "",
       jpeg + "-colorspace Gray -depth 8 gray:g.raw && opj_compress -i g.raw -o data.j2k -F "
              "64,48,1,8,u && mv data.j2k data",
       "/Width 64 /Height 48 /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /JPXDecode"},
      {"jpeg 2000 four components without colour space", "",
       jpeg + "-colorspace CMYK -separate -depth 8 gray:c.raw && opj_compress -i c.raw -o "
              "data.j2k -F 64,48,4,8,u && mv data.j2k data",
       "/Width 64 /Height 48 /Filter /JPXDecode"},
      {"ps images", "", "printf '%s' '" + ps_body + "' > p.ps && ps2pdf p.ps $OUT"},
      {"ps ccitt", "",
       "printf '%s' '" + ps_decode +
           "' > c.ps && ps2pdf -dMonoImageFilter=/CCITTFaxEncode -dAutoFilterMonoImages=false "
           "-dEncodeMonoImages=true -dDownsampleMonoImages=false c.ps $OUT"},
  };
}

class ImagePeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!render_test::HaveTool("command -v pdftoppm") ||
        !render_test::HaveTool("command -v convert"))
      GTEST_SKIP() << "pdftoppm or ImageMagick is not installed";
    dir_ = ::testing::TempDir() + "image_peer/";
    std::filesystem::create_directories(dir_);
  }
  static int Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
  }
  void Compare(const std::string& file) {
    for (const int dpi : {72, 150}) {
      SCOPED_TRACE(file + " at " + std::to_string(dpi));
      const std::string ours = file + "-ours.ppm";
      ASSERT_EQ(
          Run(probe_ + " render --dpi " + std::to_string(dpi) + " '" + file + "' '" + ours + "'"),
          0);
      render_test::Raster mine;
      ASSERT_TRUE(render_test::ReadImage(ours, mine));
      ASSERT_EQ(Run("pdftoppm -cropbox -r " + std::to_string(dpi) + " -singlefile '" + file +
                    "' '" + file + "-poppler'"),
                0);
      render_test::Raster poppler;
      ASSERT_TRUE(render_test::ReadImage(file + "-poppler.ppm", poppler));
      EXPECT_EQ(mine.width, poppler.width);
      EXPECT_EQ(mine.height, poppler.height);
      const render_test::Comparison result = render_test::CompareRasters(mine, poppler);
      EXPECT_TRUE(result.Passes())
          << result.differing << " of " << result.inked << " pixels differ";
    }
  }
  std::string probe_ = std::string(PAGORY_BIN_DIR) + "/pdfprobe";
  std::string dir_;
};

TEST_F(ImagePeerTest, HandWrittenImagesAgreeWithPdftoppm) {
  int index = 0;
  for (const Page& page : HandWrittenPages()) {
    SCOPED_TRACE(page.name);
    const std::string file = dir_ + "h" + std::to_string(index++) + ".pdf";
    std::ofstream(file, std::ios::binary) << page.file;
    Compare(file);
  }
}

TEST_F(ImagePeerTest, ToolMadeImagesAgreeWithPdftoppm) {
  if (!render_test::HaveTool("command -v img2pdf") ||
      !render_test::HaveTool("command -v opj_compress") ||
      !render_test::HaveTool("command -v ps2pdf"))
    GTEST_SKIP() << "img2pdf, opj_compress or ps2pdf is not installed";
  int index = 0;
  for (const Page& page : ToolPages()) {
    SCOPED_TRACE(page.name);
    const std::string work = dir_ + "t" + std::to_string(index++);
    std::filesystem::create_directories(work);
    const std::string file = work + "/page.pdf";
    ASSERT_EQ(Run("cd '" + work + "' && OUT='" + file + "' && " + page.make), 0);
    if (!page.dict.empty()) {
      std::ifstream in(work + "/data", std::ios::binary);
      const std::string data((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
      std::ofstream(file, std::ios::binary)
          << ImagePage("q 192 0 0 144 4 28 cm /Im Do Q", {Image(page.dict, data)});
    }
    Compare(file);
  }
}

}  // namespace

namespace {

class ImageGrayModeTest : public render_test::RenderSuite {};

// Colour mode 1 between black and white is the pages' luminance, which
// `pdftoppm -gray` draws too.
TEST_F(ImageGrayModeTest, GrayModeAgreesWithPdftoppmGray) {
  if (!render_test::HaveTool("command -v pdftoppm") || !render_test::HaveTool("command -v convert"))
    GTEST_SKIP() << "pdftoppm or ImageMagick is not installed";
  const std::string dir = ::testing::TempDir() + "image_gray/";
  std::filesystem::create_directories(dir);
  CPDF_RenderSettings options;
  options.color_mode_ = CPDF_RenderSettings::kGray;
  options.fore_color_ = 0xFF000000;
  options.back_color_ = 0xFFFFFFFF;
  int index = 0;
  for (const Page& page : HandWrittenPages()) {
    // pdftoppm grays CMYK straight from the inks, not from its RGB.
    if (page.name == "cmyk 8") continue;
    SCOPED_TRACE(page.name);
    const std::string file = dir + "g" + std::to_string(index++) + ".pdf";
    std::ofstream(file, std::ios::binary) << page.file;
    render_test::LoadedPage loaded(page.file);
    auto bitmap = render_test::RenderPage(loaded.page(), &options);
    ASSERT_NE(bitmap, nullptr);
    render_test::Raster mine;
    mine.width = bitmap->GetWidth();
    mine.height = bitmap->GetHeight();
    for (int y = 0; y < mine.height; ++y) {
      for (int x = 0; x < mine.width; ++x) {
        const KL_UINT32 rgb = render_test::Rgb(*bitmap, x, y);
        mine.rgb.push_back(static_cast<unsigned char>(rgb >> 16));
        mine.rgb.push_back(static_cast<unsigned char>(rgb >> 8));
        mine.rgb.push_back(static_cast<unsigned char>(rgb));
      }
    }
    ASSERT_EQ(std::system(("pdftoppm -gray -cropbox -r 72 -singlefile '" + file + "' '" + file +
                           "-poppler' >/dev/null 2>&1")
                              .c_str()),
              0);
    render_test::Raster poppler;
    ASSERT_TRUE(render_test::ReadImage(file + "-poppler.pgm", poppler));
    const render_test::Comparison result = render_test::CompareRasters(mine, poppler);
    EXPECT_TRUE(result.Passes()) << result.differing << " of " << result.inked << " pixels differ";
  }
}

}  // namespace
