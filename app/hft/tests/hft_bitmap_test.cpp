// Category 2 through the tables: the answers outside a bitmap, the format
// and palette tables, the gamma tables, and image files made by ImageMagick
// loaded by the test plug-in inside uiprobe and compared with convert's
// own pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/hft/tests/hft_test_support.h"

namespace hft_bitmap_test {

namespace fs = std::filesystem;

// A bitmap made through 2/0 and 2/1, released through 2/2.
struct Bitmap {
  HFT_Bitmap h = HFT_T(Bitmap, New)();
  Bitmap(int32_t width, int32_t height, int32_t format) {
    EXPECT_EQ(HFT_T(Bitmap, Create)(h, width, height, format, nullptr, 0), 1) << format;
  }
  explicit Bitmap(HFT_Bitmap made) { HFT_T(Bitmap, Release)(h), h = made; }
  ~Bitmap() { HFT_T(Bitmap, Release)(h); }
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;
};

TEST(HFTBitmap, FormatAndPaletteTables) {
  struct Case {
    int32_t format, palette_size;
    uint32_t entry0, entry1, entry200;
  };
  const Case cases[] = {
      {0x001, 2, 0xFF000000, 0xFFFFFFFF, 0},
      {0x008, 256, 0xFF000000, 0xFF010101, 0xFFC8C8C8},
      {0x018, 0, 0xFF000000, 0xFF010101, 0xFFC8C8C8},
      {0x101, 0, 0xFF000000, 0xFFFFFFFF, 0},
      {0x108, 0, 0xFF000000, 0xFF010101, 0xFFC8C8C8},
      {0x408, 256, 0xFF, 0xFE, 55},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    Bitmap b(3, 2, c.format);
    EXPECT_EQ(HFT_T(Bitmap, GetPaletteSize)(b.h), c.palette_size);
    EXPECT_EQ(HFT_T(Bitmap, GetPaletteArgb)(b.h, 0), c.entry0);
    EXPECT_EQ(HFT_T(Bitmap, GetPaletteArgb)(b.h, 1), c.entry1);
    EXPECT_EQ(HFT_T(Bitmap, GetPaletteArgb)(b.h, 200), c.entry200);
    // Indexes outside the palette or its ramp answer 0.
    EXPECT_EQ(HFT_T(Bitmap, GetPaletteArgb)(b.h, -1), 0u);
    EXPECT_EQ(HFT_T(Bitmap, GetPaletteArgb)(b.h, 256), 0u);
  }
  Bitmap none(HFT_T(Bitmap, New)());
  EXPECT_EQ(HFT_T(Bitmap, Create)(none.h, 0, 5, 0x220, nullptr, 0), 0);
  EXPECT_EQ(HFT_T(Bitmap, Create)(none.h, 40000, 40000, 0x220, nullptr, 0), 0);
  EXPECT_EQ(HFT_T(Bitmap, GetBuffer)(none.h), nullptr);
}

TEST(HFTBitmap, NothingIsReadOutsideTheBitmap) {
  Bitmap b(4, 3, 0x220);
  HFT_T(Bitmap, Clear)(b.h, 0xFF123456);
  for (auto [x, y] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 3}, {1 << 30, 1 << 30}}) {
    EXPECT_EQ(HFT_T(Bitmap, GetPixel)(b.h, x, y), 0u) << x << "," << y;
    HFT_T(Bitmap, SetPixel)(b.h, x, y, 0);
  }
  EXPECT_EQ(HFT_T(Bitmap, GetPixel)(b.h, 3, 2), 0xFF123456u);
  for (int32_t line : {-1, 3, 1 << 30}) EXPECT_EQ(HFT_T(Bitmap, GetScanline)(b.h, line), nullptr);
  const HFT_IntRect outside = {10, 10, 20, 20};
  EXPECT_EQ(HFT_T(Bitmap, CloneAlphaMask)(b.h, &outside), nullptr);
  EXPECT_EQ(HFT_T(Bitmap, Clone)(b.h, &outside), nullptr);
  // Without a buffer.
  Bitmap empty(HFT_T(Bitmap, New)());
  EXPECT_EQ(HFT_T(Bitmap, GetPixel)(empty.h, 0, 0), 0u);
  EXPECT_EQ(HFT_T(Bitmap, FillChannel)(empty.h, 1, 5), 0);
  EXPECT_EQ(HFT_T(Bitmap, GetScanline)(empty.h, 0), nullptr);
  HFT_T(Bitmap, Release)(nullptr);
}

// A bitmap writes its own bytes per pixel (palette entries as three bytes);
// a caller whose destination pixels are smaller gets nothing rather than
// bytes past the buffer it sized for them.
TEST(HFTBitmap, DownSampledRowsStayInsideTheCallersPixels) {
  struct Case {
    int32_t format;
    bool palette;
    int32_t dest_bpp;
    int32_t written;  // bytes per pixel written, 0 for none
  };
  const Case cases[] = {
      {0x220, false, 32, 4}, {0x220, false, 24, 0}, {0x220, false, 8, 0}, {0x018, false, 24, 3},
      {0x018, false, 32, 3}, {0x018, false, 8, 0},  {0x008, false, 8, 1}, {0x008, true, 24, 3},
      {0x008, true, 8, 0},   {0x001, false, 8, 1},  {0x001, false, 1, 0},
  };
  constexpr int32_t kClip = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.format << " " << c.palette << " " << c.dest_bpp);
    Bitmap b(4, 2, c.format);
    HFT_T(Bitmap, Clear)(b.h, 0xFF123456);
    if (c.palette) {
      for (int32_t i = 0; i < 256; ++i) HFT_T(Bitmap, SetPaletteEntry)(b.h, i, 0xFF102030);
    }
    std::vector<uint8_t> row(4 * kClip + 8, 0xCC);
    HFT_T(Bitmap, DownSampleScanline)(b.h, 1, row.data(), c.dest_bpp, 4, 0, 0, kClip);
    const size_t end = static_cast<size_t>(c.written * kClip);
    for (size_t i = 0; i < row.size(); ++i) {
      if (i < end)
        EXPECT_NE(row[i], 0xCC) << i;
      else
        EXPECT_EQ(row[i], 0xCC) << i;
    }
  }
}

TEST(HFTBitmap, GammaTablesAndFillChannel) {
  Bitmap gray(256, 1, 0x008);
  uint8_t* row = HFT_T(Bitmap, GetBuffer)(gray.h);
  for (int i = 0; i < 256; ++i) row[i] = static_cast<uint8_t>(i);
  ASSERT_EQ(HFT_T(Bitmap, GammaAdjust)(gray.h, 1), 1);
  const std::vector<int> bright(row, row + 8), bright_end(row + 253, row + 256);
  EXPECT_EQ(bright, (std::vector<int>{0, 13, 22, 28, 34, 38, 42, 46}));
  EXPECT_EQ(bright_end, (std::vector<int>{254, 255, 255}));
  for (int i = 0; i < 256; ++i) row[i] = static_cast<uint8_t>(i);
  ASSERT_EQ(HFT_T(Bitmap, GammaAdjust)(gray.h, 0), 1);
  const std::vector<int> dark(row, row + 8), dark_end(row + 252, row + 256);
  EXPECT_EQ(dark, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(dark_end, (std::vector<int>{248, 250, 253, 255}));
  Bitmap rgb(2, 2, 0x018);
  EXPECT_EQ(HFT_T(Bitmap, GammaAdjust)(rgb.h, 1), 0);

  // Channels 1 to 8 land in their bytes, converting to a format that has
  // the channel.
  struct Case {
    int32_t format, channel, format_after, byte;
  };
  for (const Case& c :
       {Case{0x018, 1, 0x018, 2}, Case{0x018, 2, 0x018, 1}, Case{0x018, 3, 0x018, 0},
        Case{0x008, 1, 0x020, 2}, Case{0x020, 8, 0x220, 3}, Case{0x420, 4, 0x420, 0},
        Case{0x420, 7, 0x420, 3}}) {
    SCOPED_TRACE(c.format * 100 + c.channel);
    Bitmap b(3, 2, c.format);
    HFT_T(Bitmap, Clear)(b.h, 0);
    ASSERT_EQ(HFT_T(Bitmap, FillChannel)(b.h, c.channel, 0x5A), 1);
    EXPECT_EQ(HFT_T(Bitmap, GetFormat)(b.h), c.format_after);
    const uint8_t* last = HFT_T(Bitmap, GetScanline)(b.h, 1) + 2 * HFT_T(Bitmap, GetBPP)(b.h) / 8;
    EXPECT_EQ(last[c.byte], 0x5A);
  }
}

class HFTBitmapFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    probe_ = fs::read_symlink("/proc/self/exe").parent_path() / "uiprobe";
    if (!fs::exists(probe_)) GTEST_SKIP() << "uiprobe is not built";
    if (std::system("convert -version >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "ImageMagick's convert is missing";
    dir_ = hft_test::MakeTempDir("hft_bitmap_");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }
  // Loads dir/name through the plug-in's 2/41 and 2/42; its report.
  hft_test::Run Load(const std::string& name) {
    return hft_test::RunIn(dir_, "'" + probe_.string() + "' --plugins '" +
                                     std::string(PAGORY_HFT_TEST_PLUGIN_DIR) + "' hft bitmap '" +
                                     (dir_ / name).string() + "' quit");
  }
  fs::path probe_, dir_;
};

TEST_F(HFTBitmapFiles, ImageMagickFilesLoadPixelForPixel) {
  struct Format {
    const char* extension;
    const char* options;  // how convert writes it
    int tolerance;
  };
  const Format formats[] = {
      {"png", "-depth 8 PNG24:", 0},       {"png", "-colors 16 PNG8:", 0},
      {"jpg", "-quality 90 JPG:", 2},      {"gif", "GIF:", 0},
      {"bmp", "-type TrueColor BMP3:", 0}, {"bmp", "-colors 16 -type Palette BMP3:", 0},
      {"tif", "-depth 8 TIFF:", 0},        {"tif", "-depth 8 -compress none TIFF:", 0},
  };
  struct Size {
    int width, height;
  };
  int file = 0;
  for (const Size& size : {Size{1, 1}, Size{33, 17}, Size{64, 48}}) {
    const std::string source = "source.png";
    const hft_test::Run made = hft_test::RunIn(
        dir_, "convert -size " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                  " -seed 7 plasma:fractal -depth 8 " + source);
    ASSERT_EQ(made.code, 0) << made.err;
    for (const Format& format : formats) {
      const std::string name = "image" + std::to_string(file++) + "." + format.extension;
      SCOPED_TRACE(name + " " + format.options + " " + std::to_string(size.width));
      ASSERT_EQ(hft_test::RunIn(dir_, "convert " + source + " " + format.options + name).code, 0);
      ASSERT_EQ(hft_test::RunIn(dir_, "convert " + name + " -depth 8 rgba:" + name + ".want").code,
                0);
      const hft_test::Run run = Load(name);
      EXPECT_EQ(run.code, 0) << run.out << run.err;
      EXPECT_NE(
          run.out.find("image: " + std::to_string(size.width) + "x" + std::to_string(size.height)),
          std::string::npos)
          << run.out;
      const std::string want = hft_test::ReadFile(dir_ / (name + ".want"));
      const std::string got = hft_test::ReadFile(dir_ / (name + ".rgba"));
      ASSERT_EQ(got.size(), want.size());
      int worst = 0;
      for (size_t i = 0; i < got.size(); ++i)
        worst = std::max(worst, std::abs(static_cast<unsigned char>(got[i]) -
                                         static_cast<unsigned char>(want[i])));
      EXPECT_LE(worst, format.tolerance);
    }
  }
}

TEST_F(HFTBitmapFiles, MissingAndNonImageFilesGiveNull) {
  hft_test::WriteFile(dir_ / "text.png", "this is no image at all\n");
  hft_test::WriteFile(dir_ / "empty.bmp", "");
  hft_test::WriteFile(dir_ / "cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16));
  for (const char* name : {"missing.png", "text.png", "empty.bmp", "cut.png"}) {
    const hft_test::Run run = Load(name);
    EXPECT_EQ(run.code, 0) << name << "\n" << run.out << run.err;
    EXPECT_NE(run.out.find("image: null"), std::string::npos) << name << "\n" << run.out;
    EXPECT_FALSE(fs::exists(dir_ / (std::string(name) + ".rgba"))) << name;
  }
}

}  // namespace hft_bitmap_test
