// The image file loader over files ImageMagick and netpbm make, compared
// with ImageMagick's own decoding; cut files fail without hanging.
#include "xfa/widgets/graphics/ckl_imagefileloader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "base/ckl_widestring.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "xfa/widgets/graphics/kl_graphicstypes.h"
#include "xfa/widgets/tests/graphics_test_util.h"

namespace {

namespace fs = std::filesystem;

bool Shell(const std::string& command, std::string* output = nullptr) {
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return false;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
    if (output) output->append(buffer, n);
  return pclose(pipe) == 0;
}

bool HaveTools() { return Shell("convert -version") && Shell("pnmtopng -version"); }

std::string TempDir() {
  const fs::path dir =
      fs::temp_directory_path() / ("xfa_widgets_images_" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir.string();
}

// R, G, B over white, for every pixel of an RGBA buffer.
std::vector<int> OverWhite(const std::string& rgba) {
  std::vector<int> out;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const int a = static_cast<unsigned char>(rgba[i + 3]);
    for (int k = 0; k < 3; ++k) {
      const int c = static_cast<unsigned char>(rgba[i + k]);
      out.push_back((c * a + 255 * (255 - a) + 127) / 255);
    }
  }
  return out;
}

std::vector<int> LoaderOverWhite(const CKL_Bitmap& bitmap, bool opaque) {
  std::string rgba;
  for (int y = 0; y < bitmap.GetHeight(); ++y)
    for (int x = 0; x < bitmap.GetWidth(); ++x) {
      const KL_UINT32 p = bitmap.GetPixel(x, y);
      rgba += static_cast<char>((p >> 16) & 0xFF);
      rgba += static_cast<char>((p >> 8) & 0xFF);
      rgba += static_cast<char>(p & 0xFF);
      rgba += static_cast<char>(opaque ? 0xFF : p >> 24);
    }
  return OverWhite(rgba);
}

struct Fixture {
  const char* name;
  const char* make;  // shell command; SRC and OUT are the file names
  int tolerance;
  // The fourth byte of a 32-bit BMP without bit fields is reserved: its
  // colours are compared without it.
  bool reserved_alpha = false;
};

const Fixture kFixtures[] = {
    {"gray.png", "convert SRC -depth 8 -colorspace Gray -depth 8 OUT", 0},
    {"rgb.png", "convert SRC -depth 8 -alpha off OUT", 0},
    {"rgba.png", "convert SRC -depth 8 -alpha set -channel A -fx 'i/w' +channel PNG32:OUT", 0},
    {"palette.png",
     "convert SRC -depth 8 -alpha set -channel A -fx 'i<5?0:1' +channel -colors 16 PNG8:OUT", 0},
    {"interlaced.png", "convert SRC -depth 8 -alpha off -interlace PNG OUT", 0},
    {"netpbm.png", "convert SRC -depth 8 -alpha off ppm:- | pnmtopng > OUT", 0},
    {"image.gif", "convert SRC -depth 8 -colors 32 OUT", 0},
    {"baseline.jpg", "convert SRC -depth 8 -quality 90 OUT", 1},
    {"progressive.jpg", "convert SRC -depth 8 -quality 90 -interlace Plane OUT", 1},
    {"mono.bmp", "convert SRC -depth 8 -monochrome -type Bilevel BMP3:OUT", 0},
    {"eight.bmp", "convert SRC -depth 8 -colors 64 -type Palette BMP3:OUT", 0},
    {"rgb.bmp", "convert SRC -depth 8 -alpha off -type TrueColor BMP3:OUT", 0},
    {"rgba.bmp",
     "convert SRC -depth 8 -alpha set -channel A -fx 'j/h' +channel -define bmp3:alpha=true "
     "BMP3:OUT",
     0, true},
    {"netpbm.bmp", "convert SRC -depth 8 -alpha off ppm:- | ppmtobmp > OUT", 0},
    {"image.tif", "convert SRC -depth 8 -alpha off -compress lzw OUT", 0},
};

class ImageLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTools()) GTEST_SKIP() << "ImageMagick or netpbm is missing";
    graphics_test::EnsureEngine();
    dir_ = TempDir();
    source_ = dir_ + "/source.png";
    ASSERT_TRUE(
        Shell("convert -size 23x17 xc: -sparse-color bilinear "
              "'0,0 red 22,0 blue 0,16 green 22,16 yellow' " +
              source_));
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  std::string Make(const Fixture& f) {
    std::string command = f.make;
    command.replace(command.find("SRC"), 3, source_);
    const std::string out = dir_ + "/" + f.name;
    command.replace(command.find("OUT"), 3, out);
    return Shell(command) ? out : std::string();
  }
  std::string dir_, source_;
};

TEST_F(ImageLoaderTest, DecodesLikeImageMagickOverWhite) {
  for (const Fixture& f : kFixtures) {
    SCOPED_TRACE(f.name);
    const std::string file = Make(f);
    ASSERT_FALSE(file.empty());
    std::string rgba;
    ASSERT_TRUE(Shell(
        "convert '" + file + "'" + (f.reserved_alpha ? " -alpha off" : "") + " -depth 8 rgba:-",
        &rgba));
    CKL_ImageFileLoader loader;
    ASSERT_EQ(loader.LoadFromFile(CKL_WideString::FromLocal(file.c_str())), KL_GRAPHICS_OK)
        << loader.GetFailureText();
    const CKL_Bitmap* bitmap = loader.GetBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetFormat(), KL_DIB_Argb);
    ASSERT_EQ(bitmap->GetWidth(), 23);
    ASSERT_EQ(bitmap->GetHeight(), 17);
    const std::vector<int> want = OverWhite(rgba), got = LoaderOverWhite(*bitmap, f.reserved_alpha);
    ASSERT_EQ(got.size(), want.size());
    int worst = 0;
    for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::abs(got[i] - want[i]));
    EXPECT_LE(worst, f.tolerance);
    EXPECT_EQ(loader.LoadFromFile(CKL_WideString::FromLocal(file.c_str())),
              KL_GRAPHICS_WRONG_STATE);
  }
}

TEST_F(ImageLoaderTest, CutFilesFailWithoutHanging) {
  std::mt19937 random(172);
  for (const Fixture& f : kFixtures) {
    SCOPED_TRACE(f.name);
    const std::string file = Make(f);
    ASSERT_FALSE(file.empty());
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (int n = 0; n < 4; ++n) {
      const size_t length = std::uniform_int_distribution<size_t>(0, bytes.size() / 2)(random);
      const std::string cut = dir_ + "/cut";
      std::ofstream(cut, std::ios::binary)
          .write(bytes.data(), static_cast<std::streamsize>(length));
      CKL_ImageFileLoader loader;
      const KL_INT32 result = loader.LoadFromFile(CKL_WideString::FromLocal(cut.c_str()));
      EXPECT_EQ(result, KL_GRAPHICS_FAILED) << length << " of " << bytes.size();
      EXPECT_EQ(loader.GetBitmap(), nullptr);
    }
  }
  CKL_ImageFileLoader missing;
  EXPECT_EQ(missing.LoadFromFile(CKL_WideString::FromLocal("/nonexistent/file.png")),
            KL_GRAPHICS_FAILED);
  EXPECT_EQ(missing.LoadFromStream(nullptr), KL_GRAPHICS_FAILED);
}

}  // namespace
