// The rows of CPDF_DIBSource against `pdfimages -png` on PDFs made by the
// peers' tools: JPEG files (baseline, progressive, gray) and JPEG 2000 files
// wrapped by img2pdf, and ps2pdf pages drawn with image, colorimage and
// imagemask at 1, 2, 4 and 8 bits, with Decode arrays, Indexed colour and
// CCITT output. Gray, RGB and Indexed images must give the same pixels;
// ICC-based RGB and CMYK images come within 2 levels of lcms2.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/page/cpdf_dibsource.h"
#include "pdf/page/render/tests/render_test_util.h"

namespace {

// The pixels of a source as 8-bit RGB rows: palette formats through their
// palette (stored or default), 24- and 32-bit formats as blue, green, red.
render_test::Raster SourcePixels(const CKL_DIBSource& source) {
  render_test::Raster raster;
  raster.width = source.GetWidth();
  raster.height = source.GetHeight();
  raster.rgb.resize(static_cast<size_t>(raster.width) * raster.height * 3);
  for (int y = 0; y < raster.height; ++y) {
    const KL_BYTE* row = source.GetScanline(y);
    for (int x = 0; x < raster.width; ++x) {
      KL_UINT32 argb = 0xFFFFFFFF;
      if (row) {
        switch (source.GetBPP()) {
          case 1:
            argb = source.GetPaletteArgb((row[x / 8] >> (7 - x % 8)) & 1);
            if (source.IsAlphaMask()) argb = (row[x / 8] >> (7 - x % 8)) & 1 ? 0 : 0xFFFFFF;
            break;
          case 8:
            argb = source.GetPaletteArgb(row[x]);
            break;
          default: {
            const KL_BYTE* pixel = row + x * (source.GetBPP() / 8);
            argb = static_cast<KL_UINT32>(pixel[2]) << 16 | pixel[1] << 8 | pixel[0];
          }
        }
      }
      unsigned char* out = &raster.rgb[(static_cast<size_t>(y) * raster.width + x) * 3];
      out[0] = static_cast<unsigned char>(argb >> 16);
      out[1] = static_cast<unsigned char>(argb >> 8);
      out[2] = static_cast<unsigned char>(argb);
    }
  }
  return raster;
}

struct ToolFile {
  std::string name;
  std::string make;  // writes page.pdf in the work folder
  int tolerance;     // per channel
};

std::vector<ToolFile> Files() {
  const std::string jpeg = "convert -size 64x48 gradient:red-blue -swirl 90 ";
  const std::string ps_images =
      "%!PS\n<< /PageSize [200 200] >> setpagedevice\n"
      "gsave 0 100 translate 100 100 scale 8 8 8 [8 0 0 -8 0 8] {<"
      "00102030405060708090a0b0c0d0e0f0ff0f1f2f3f4f5f6f7f8f9fafbfcfdfefe0d0c0b0a09080706050403020"
      "1000112233445566778899aabbccddeeff0123456789abcdef>} image grestore\n"
      "gsave 100 100 translate 100 100 scale 4 4 4 [4 0 0 -4 0 4] {<0123456789abcdef0123456789"
      "abcdef0123456789abcdef>} false 3 colorimage grestore\n"
      "gsave 0 0 translate 100 100 scale 8 8 2 [8 0 0 -8 0 8] {<1b2d4e6f90a1b2c3d4e5f60718293a4b>} "
      "image grestore\n"
      "gsave 100 0 translate 100 100 scale [/Indexed /DeviceRGB 3 <ff000000ff000000ffffff00>] "
      "setcolorspace << /ImageType 1 /Width 8 /Height 8 /BitsPerComponent 2 /Decode [0 3] "
      "/ImageMatrix [8 0 0 -8 0 8] /DataSource <1b2d4e6f90a1b2c3d4e5f60718293a4b> >> image "
      "grestore\nshowpage\n";
  const std::string ps_masks =
      "%!PS\n<< /PageSize [200 200] >> setpagedevice\n"
      "gsave 0 0 translate 100 100 scale /DeviceGray setcolorspace << /ImageType 1 /Width 16 "
      "/Height 16 /BitsPerComponent 1 /Decode [1 0] /ImageMatrix [16 0 0 -16 0 16] /DataSource "
      "<0f0f33337e7e81818f8f1234fedcba98765432100f0ff0f0a5a55a5a> >> image grestore\n"
      "gsave 100 100 translate 100 100 scale /DeviceGray setcolorspace << /ImageType 1 /Width 16 "
      "/Height 16 /BitsPerComponent 4 /Decode [1 0] /ImageMatrix [16 0 0 -16 0 16] /DataSource "
      "<" +
      std::string(256, '7') + std::string(256, 'c') + "> >> image grestore\nshowpage\n";
  const std::string write_ps = "printf '%s' '";
  return {
      {"jpeg rgb", jpeg + "img.jpg && img2pdf img.jpg -o page.pdf", 0},
      {"jpeg gray", jpeg + "-colorspace Gray img.jpg && img2pdf img.jpg -o page.pdf", 0},
      {"jpeg progressive", jpeg + "-interlace Plane img.jpg && img2pdf img.jpg -o page.pdf", 0},
      {"jpeg 2000",
       jpeg + "img.ppm && opj_compress -i img.ppm -o img.jp2 && img2pdf img.jp2 -o page.pdf", 1},
      {"ps images",
       write_ps + ps_images +
           "' > p.ps && ps2pdf -dMaxInlineImageSize=0 -dAutoFilterColorImages=false "
           "-dColorImageFilter=/FlateEncode "
           "-dAutoFilterGrayImages=false "
           "-dGrayImageFilter=/FlateEncode p.ps page.pdf",
       0},
      {"ps ccitt",
       write_ps + ps_masks +
           "' > c.ps && ps2pdf -dMaxInlineImageSize=0 -dMonoImageFilter=/CCITTFaxEncode "
           "-dAutoFilterMonoImages=false -dEncodeMonoImages=true "
           "-dDownsampleMonoImages=false -dAutoFilterGrayImages=false "
           "-dGrayImageFilter=/FlateEncode c.ps page.pdf",
       0},
  };
}

class DIBSourcePeerTest : public render_test::RenderSuite {
 protected:
  void SetUp() override {
    for (const char* tool : {"pdfimages", "img2pdf", "opj_compress", "ps2pdf", "convert"}) {
      if (!render_test::HaveTool(("command -v " + std::string(tool)).c_str()))
        GTEST_SKIP() << tool << " is not installed";
    }
    dir_ = ::testing::TempDir() + "dibsource_peer/";
    std::filesystem::create_directories(dir_);
  }
  static int Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
  }
  std::string dir_;
};

// The object numbers of the images pdfimages lists, in its order.
std::vector<KL_UINT32> ListImages(const std::string& file, const std::string& list_path) {
  std::system(("pdfimages -list '" + file + "' > '" + list_path + "' 2>/dev/null").c_str());
  std::ifstream in(list_path);
  std::string line;
  std::vector<KL_UINT32> numbers;
  int skip = 2;
  while (std::getline(in, line)) {
    if (skip-- > 0) continue;
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string word; fields >> word;) words.push_back(word);
    // page num type width height color comp bpc enc interp object ID ...
    // Inline images list no object number; the callers make none.
    if (words.size() > 11 && !words[10].empty() && std::isdigit(words[10][0]))
      numbers.push_back(static_cast<KL_UINT32>(std::stoul(words[10])));
  }
  return numbers;
}

TEST_F(DIBSourcePeerTest, RowsEqualPdfimages) {
  int index = 0;
  int compared = 0;
  for (const ToolFile& tool_file : Files()) {
    SCOPED_TRACE(tool_file.name);
    const std::string work = dir_ + "f" + std::to_string(index++);
    std::filesystem::create_directories(work);
    const std::string file = work + "/page.pdf";
    ASSERT_EQ(Run("cd '" + work + "' && " + tool_file.make), 0);
    const std::vector<KL_UINT32> numbers = ListImages(file, work + "/list.txt");
    ASSERT_FALSE(numbers.empty());
    ASSERT_EQ(Run("pdfimages -png '" + file + "' '" + work + "/img'"), 0);
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CPDF_Parser parser;
    ASSERT_EQ(parser.OpenMemory(reinterpret_cast<const KL_BYTE*>(bytes.data()),
                                static_cast<KL_UINT32>(bytes.size()), false),
              CPDF_Parser::kSuccess);
    for (size_t i = 0; i < numbers.size(); ++i) {
      SCOPED_TRACE("object " + std::to_string(numbers[i]));
      char name[32];
      std::snprintf(name, sizeof(name), "/img-%03zu.png", i);
      render_test::Raster peer;
      ASSERT_TRUE(render_test::ReadImage(work + name, peer));
      CPDF_Object* object = parser.GetDocument()->GetObjectTable()->GetObject(numbers[i]);
      ASSERT_NE(object, nullptr);
      CPDF_DIBSource source;
      ASSERT_TRUE(source.Load(parser.GetDocument(), object->AsStream(), nullptr, nullptr, nullptr,
                              false, 0, false));
      const render_test::Raster ours = SourcePixels(source);
      ASSERT_EQ(ours.width, peer.width);
      ASSERT_EQ(ours.height, peer.height);
      int worst = 0;
      for (size_t k = 0; k < ours.rgb.size(); ++k)
        worst = std::max(worst, std::abs(ours.rgb[k] - peer.rgb[k]));
      EXPECT_LE(worst, tool_file.tolerance);
      ++compared;
    }
  }
  EXPECT_GE(compared, 10);
}

}  // namespace

namespace {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// ICC-based RGB and CMYK images (Ghostscript's profiles) against the same
// conversion by lcms2 into sRGB.
TEST_F(DIBSourcePeerTest, IccBasedRowsFollowLcms2) {
  struct Case {
    std::string profile;
    int comps;
    cmsUInt32Number format;
  } cases[] = {{"/usr/share/color/icc/ghostscript/a98.icc", 3, TYPE_RGB_8},
               {"/usr/share/color/icc/ghostscript/default_cmyk.icc", 4, TYPE_CMYK_8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    const std::string profile = ReadBytes(c.profile);
    if (profile.empty()) GTEST_SKIP() << c.profile << " is not installed";
    const int width = 64;
    std::string samples;
    for (int x = 0; x < width; ++x) {
      for (int k = 0; k < c.comps; ++k) samples += static_cast<char>((x * (37 + 50 * k)) & 0xFF);
    }
    const std::string file = render_test::OnePage(
        "", "<< >>",
        {render_test::Stream("/Type /XObject /Subtype /Image /Width " + std::to_string(width) +
                                 " /Height 1 /ColorSpace [/ICCBased 6 0 R] /BitsPerComponent 8",
                             samples),
         render_test::Stream("/N " + std::to_string(c.comps), profile)});
    CPDF_Parser parser;
    ASSERT_EQ(parser.OpenMemory(reinterpret_cast<const KL_BYTE*>(file.data()),
                                static_cast<KL_UINT32>(file.size()), false),
              CPDF_Parser::kSuccess);
    CPDF_Object* object = parser.GetDocument()->GetObjectTable()->GetObject(5);
    ASSERT_NE(object, nullptr);
    CPDF_DIBSource source;
    ASSERT_TRUE(source.Load(parser.GetDocument(), object->AsStream(), nullptr, nullptr, nullptr,
                            false, 0, false));
    const KL_BYTE* row = source.GetScanline(0);
    ASSERT_NE(row, nullptr);

    cmsHPROFILE in =
        cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size()));
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform =
        cmsCreateTransform(in, c.format, srgb, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    ASSERT_NE(transform, nullptr);
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * 3);
    cmsDoTransform(transform, samples.data(), rgb.data(), width);
    cmsDeleteTransform(transform);
    cmsCloseProfile(in);
    cmsCloseProfile(srgb);
    int worst = 0;
    for (int x = 0; x < width; ++x) {
      for (int ch = 0; ch < 3; ++ch)
        worst = std::max(worst, std::abs(row[3 * x + 2 - ch] - rgb[3 * x + ch]));
    }
    EXPECT_LE(worst, 2);
  }
}

}  // namespace
