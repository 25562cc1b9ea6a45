// The chrome's picture loader against pictures made by netpbm and
// ImageMagick, checked pixel by pixel against the peers' own decoding.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/chrome/look/creader_pngimage.h"
#include "app/chrome/tests/chrome_test_util.h"
#include "base/tests/containers_test_allocator.h"
#include "chrometest_ids.h"
#include "pdf/codecs/tests/png_test_files.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/framework/fw_file.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/image_codecs.h"
#include "platform/kit/kit_image_list.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"
#include "platform/testing/ui_session.h"

namespace chrome_pngimage_test {

namespace fs = std::filesystem;

// A picture as 8-bit BGRA rows.
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint8_t> bgra;
};

// A PAM or PPM (P6/P7/P5) file as BGRA, samples scaled to 8 bits.
bool ReadNetpbm(const std::vector<uint8_t>& file, Pixels* out) {
  std::string head(file.begin(), file.begin() + std::min<size_t>(file.size(), 512));
  size_t at = 0;
  int depth = 0, maxval = 0;
  if (head.rfind("P7\n", 0) == 0) {
    std::istringstream in(head);
    std::string word;
    while (in >> word && word != "ENDHDR") {
      if (word == "WIDTH") in >> out->width;
      if (word == "HEIGHT") in >> out->height;
      if (word == "DEPTH") in >> depth;
      if (word == "MAXVAL") in >> maxval;
    }
    at = head.find("ENDHDR\n") + 7;
  } else if (head.rfind("P6", 0) == 0 || head.rfind("P5", 0) == 0) {
    depth = head[1] == '6' ? 3 : 1;
    std::istringstream in(head.substr(2));
    in >> out->width >> out->height >> maxval;
    at = 2 + static_cast<size_t>(in.tellg()) + 1;
  } else {
    return false;
  }
  const int bytes = maxval > 255 ? 2 : 1;
  const size_t n = static_cast<size_t>(out->width) * out->height;
  if (file.size() < at + n * depth * bytes || depth < 1 || depth > 4) return false;
  out->bgra.assign(n * 4, 255);
  for (size_t i = 0; i < n; ++i) {
    int v[4] = {0, 0, 0, 255};
    for (int c = 0; c < depth; ++c) {
      const uint8_t* p = file.data() + at + (i * depth + c) * bytes;
      const int raw = bytes == 2 ? (p[0] << 8 | p[1]) : p[0];
      v[c] = bytes == 2 ? raw >> 8 : (raw * 255 + maxval / 2) / maxval;
    }
    uint8_t* to = out->bgra.data() + i * 4;
    if (depth <= 2) {  // grey, grey with alpha
      to[0] = to[1] = to[2] = static_cast<uint8_t>(v[0]);
      to[3] = static_cast<uint8_t>(depth == 2 ? v[1] : 255);
    } else {
      to[0] = static_cast<uint8_t>(v[2]);
      to[1] = static_cast<uint8_t>(v[1]);
      to[2] = static_cast<uint8_t>(v[0]);
      to[3] = static_cast<uint8_t>(depth == 4 ? v[3] : 255);
    }
  }
  return true;
}

// The decoded bitmap as BGRA (grey spread to three channels).
Pixels FromBitmap(const CKL_Bitmap& bitmap) {
  Pixels out;
  out.width = bitmap.GetWidth();
  out.height = bitmap.GetHeight();
  out.bgra.assign(static_cast<size_t>(out.width) * out.height * 4, 255);
  const int bytes = bitmap.GetBPP() / 8;
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      const uint8_t* p =
          bitmap.GetBuffer() + static_cast<size_t>(y) * bitmap.GetPitch() + x * bytes;
      uint8_t* to = out.bgra.data() + (static_cast<size_t>(y) * out.width + x) * 4;
      if (bytes == 1)
        to[0] = to[1] = to[2] = p[0];
      else
        std::memcpy(to, p, bytes);
    }
  }
  return out;
}

// The largest channel difference.
int MaxDifference(const Pixels& a, const Pixels& b) {
  if (a.width != b.width || a.height != b.height) return 1000;
  int worst = 0;
  for (size_t i = 0; i < a.bgra.size(); ++i)
    worst = std::max(worst, std::abs(a.bgra[i] - b.bgra[i]));
  return worst;
}

// The PNG's chunks of interest: colour type, gAMA value (0 without), sRGB.
struct PngFacts {
  int color_type = -1;
  double gamma = 0;
  bool srgb = false;
  bool trns = false;
};

PngFacts Facts(const std::vector<uint8_t>& png) {
  PngFacts facts;
  if (png.size() < 33) return facts;
  facts.color_type = png[25];
  for (size_t at = 8; at + 8 <= png.size();) {
    const uint32_t length =
        (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
    const std::string type(png.begin() + at + 4, png.begin() + at + 8);
    if (type == "gAMA" && at + 12 <= png.size())
      facts.gamma =
          ((png[at + 8] << 24) | (png[at + 9] << 16) | (png[at + 10] << 8) | png[at + 11]) /
          100000.0;
    if (type == "sRGB") facts.srgb = true;
    if (type == "tRNS") facts.trns = true;
    at += 12 + length;
  }
  return facts;
}

// Puts an sRGB chunk (perceptual) right after the header chunk.
void InsertSrgb(std::vector<uint8_t>* png) {
  uint8_t chunk[13] = {0, 0, 0, 1, 's', 'R', 'G', 'B', 0};
  const uint32_t crc = static_cast<uint32_t>(crc32(0, chunk + 4, 5));
  for (int i = 0; i < 4; ++i) chunk[9 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  png->insert(png->begin() + 33, chunk, chunk + 13);
}

void WritePnm(const fs::path& path, const char* magic, int w, int h, int maxval, int channels,
              int (*value)(int x, int y, int c, int maxval)) {
  std::string out = std::string(magic) + "\n" + std::to_string(w) + " " + std::to_string(h) + "\n" +
                    std::to_string(maxval) + "\n";
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < channels; ++c) {
        const int v = value(x, y, c, maxval);
        if (maxval > 255) out += static_cast<char>(v >> 8);
        out += static_cast<char>(v & 0xFF);
      }
  chrome_test::WriteBytes(path, out.data(), out.size());
}

int Ramp(int x, int y, int c, int maxval) {
  return static_cast<int>((static_cast<int64_t>(x * 37 + y * 53 + c * 91) % 256) * maxval / 255);
}
int FourColours(int x, int y, int c, int maxval) {
  static const int kColours[4][3] = {{255, 0, 0}, {0, 128, 0}, {20, 40, 250}, {200, 200, 200}};
  return kColours[(x + y) % 4][c] * maxval / 255;
}
int Levels(int x, int y, int, int maxval) { return (x + 2 * y) % (maxval + 1); }
int AlphaSteps(int x, int y, int, int maxval) {
  return static_cast<int>(static_cast<int64_t>((x * 60 + y * 20) % 256) * maxval / 255);
}
int AlphaBinary(int x, int y, int, int maxval) { return (x + y) % 3 == 0 ? 0 : maxval; }

class ChromePngImage : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!chrome_test::HaveTool("pnmtopng") || !chrome_test::HaveTool("pngtopam"))
      GTEST_SKIP() << "pnmtopng or pngtopam (package netpbm) missing";
    folder = chrome_test::TempFolder("png");
  }
  plat::test::UiSession ui;
  fs::path folder;
};

TEST_F(ChromePngImage, DecodesLikeTheNetpbmReaderAfterTheGammaStep) {
  struct Case {
    const char* name;
    const char* magic;
    int maxval;
    int channels;
    int (*colour)(int, int, int, int);
    int (*alpha)(int, int, int, int);  // null: no alpha file
    const char* options;
    int color_type;  // of the file made
    int format;      // of the decoded bitmap
  };
  const Case cases[] = {
      {"palette", "P6", 255, 3, FourColours, nullptr, "", 3, 24},
      {"palette with tRNS", "P6", 255, 3, FourColours, AlphaBinary, "", 3, 0x220},
      {"grey 1 bit", "P5", 1, 1, Levels, nullptr, "", 0, 8},
      {"grey 2 bits", "P5", 3, 1, Levels, nullptr, "", 0, 8},
      {"grey 4 bits", "P5", 15, 1, Levels, nullptr, "", 0, 8},
      {"grey 8 bits", "P5", 255, 1, Ramp, nullptr, "", 0, 8},
      {"grey 16 bits", "P5", 65535, 1, Ramp, nullptr, "", 0, 8},
      {"grey with alpha", "P5", 255, 1, Ramp, AlphaSteps, "-force", 4, 0x220},
      {"RGB 8 bits", "P6", 255, 3, Ramp, nullptr, "-force", 2, 24},
      {"RGB 16 bits", "P6", 65535, 3, Ramp, nullptr, "-force", 2, 24},
      {"RGBA 16 bits", "P6", 65535, 3, Ramp, AlphaSteps, "-force", 6, 0x220},
      {"interlaced", "P6", 255, 3, Ramp, AlphaSteps, "-force -interlace", 6, 0x220},
      {"gAMA without sRGB", "P6", 255, 3, Ramp, nullptr, "-force -gamma=1.0", 2, 24},
      // libpng writes no sRGB chunk beside another gamma: added below.
      {"gAMA with sRGB", "P6", 255, 3, Ramp, nullptr, "-force -gamma=1.0", 2, 24},
  };
  CReader_PngImage image;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path pnm = folder / "in.pnm", alpha = folder / "alpha.pgm", png = folder / "out.png";
    WritePnm(pnm, c.magic, 13, 7, c.maxval, c.channels, c.colour);
    std::string command = "pnmtopng " + std::string(c.options);
    if (c.alpha) {
      WritePnm(alpha, "P5", 13, 7, c.maxval, 1, c.alpha);
      command += " -alpha=" + chrome_test::Quote(alpha);
    }
    ASSERT_EQ(chrome_test::Run(command + " " + chrome_test::Quote(pnm) + " > " +
                               chrome_test::Quote(png) + " 2>/dev/null")
                  .status,
              0);
    std::vector<uint8_t> bytes = chrome_test::ReadBytes(png);
    if (std::string(c.name) == "gAMA with sRGB") {
      InsertSrgb(&bytes);
      chrome_test::WriteBytes(png, bytes);
    }
    const PngFacts facts = Facts(bytes);
    ASSERT_EQ(facts.color_type, c.color_type);
    if (c.color_type == 3) {
      ASSERT_EQ(facts.trns, c.alpha != nullptr);
    }

    Pixels expected;
    ASSERT_TRUE(ReadNetpbm(
        [&] {
          const chrome_test::CommandResult r =
              chrome_test::Run("pngtopam -alphapam " + chrome_test::Quote(png));
          return std::vector<uint8_t>(r.output.begin(), r.output.end());
        }(),
        &expected));
    // The decoder corrects from the file's gamma (its gAMA when no sRGB
    // says otherwise, else 1 / 2.2) to the screen's 2.2; alpha is not
    // corrected.
    const double file_gamma = facts.gamma > 0 && !facts.srgb ? facts.gamma : 0.45455;
    const double exponent = 1.0 / (file_gamma * 2.2);
    if (std::fabs(exponent - 1.0) > 0.001) {
      for (size_t i = 0; i < expected.bgra.size(); ++i) {
        if (i % 4 == 3) continue;
        expected.bgra[i] =
            static_cast<uint8_t>(std::lround(255.0 * std::pow(expected.bgra[i] / 255.0, exponent)));
      }
    }

    ASSERT_TRUE(image.LoadFromBuffer(bytes.data(), static_cast<KL_UINT32>(bytes.size())));
    ASSERT_NE(image.GetDecodedBitmap(), nullptr);
    EXPECT_EQ(image.GetDecodedBitmap()->GetFormat(), c.format);
    EXPECT_LE(MaxDifference(FromBitmap(*image.GetDecodedBitmap()), expected), 1);
    BITMAP section{};
    ASSERT_TRUE(GetObjectW(static_cast<HBITMAP>(image), sizeof(section), &section));
    EXPECT_EQ(section.bmWidth, 13);
    EXPECT_EQ(section.bmHeight, 7);
    EXPECT_EQ(section.bmBitsPixel, c.format == 8 ? 8 : c.format == 24 ? 24 : 32);

    // The file loader gives the same picture.
    CReader_PngImage from_file;
    const std::u16string path = png.u16string();
    ASSERT_TRUE(from_file.LoadFromFile(path.c_str()));
    EXPECT_EQ(MaxDifference(FromBitmap(*from_file.GetDecodedBitmap()),
                            FromBitmap(*image.GetDecodedBitmap())),
              0);
  }
}

TEST_F(ChromePngImage, AFailedLoadKeepsThePreviousPicture) {
  const fs::path pnm = folder / "in.pnm", png = folder / "ok.png", text = folder / "note.png";
  WritePnm(pnm, "P6", 5, 4, 255, 3, Ramp);
  ASSERT_EQ(chrome_test::Run("pnmtopng -force " + chrome_test::Quote(pnm) + " > " +
                             chrome_test::Quote(png))
                .status,
            0);
  chrome_test::WriteBytes(text, "not a picture", 13);
  CReader_PngImage image;
  EXPECT_EQ(image.GetDecodedBitmap(), nullptr);
  EXPECT_EQ(static_cast<HBITMAP>(image), nullptr);
  ASSERT_TRUE(image.LoadFromFile(png.u16string().c_str()));
  CKL_Bitmap* kept = image.GetDecodedBitmap();
  HBITMAP handle = image;
  const std::u16string missing = (folder / "missing.png").u16string();
  for (const std::u16string& path : {missing, text.u16string()}) {
    EXPECT_FALSE(image.LoadFromFile(path.c_str()));
    EXPECT_EQ(image.GetDecodedBitmap(), kept);
    EXPECT_EQ(static_cast<HBITMAP>(image), handle);
  }
  EXPECT_FALSE(image.LoadFromFile(nullptr));
  const std::vector<uint8_t> cut = [&] {
    std::vector<uint8_t> bytes = chrome_test::ReadBytes(png);
    bytes.resize(20);
    return bytes;
  }();
  EXPECT_FALSE(image.LoadFromBuffer(cut.data(), static_cast<KL_UINT32>(cut.size())));
  EXPECT_FALSE(image.LoadFromBuffer(nullptr, 0));
  EXPECT_EQ(static_cast<HBITMAP>(image), handle);
  // The handle can be taken away; the object then holds none.
  HBITMAP detached = static_cast<HBITMAP>(image.Detach());
  EXPECT_EQ(detached, handle);
  EXPECT_EQ(static_cast<HBITMAP>(image), nullptr);
  DeleteObject(detached);
}

TEST_F(ChromePngImage, OpenFilesOfOtherFormatsGiveTheirFirstFrame) {
  if (!chrome_test::HaveTool("convert") || !chrome_test::HaveTool("djpeg"))
    GTEST_SKIP() << "convert (imagemagick) or djpeg (libjpeg-turbo-progs) missing";
  struct Case {
    const char* name;
    const char* make;       // ImageMagick arguments writing OUT
    const char* reference;  // the peer's decoding to PPM/PAM on stdout, of IN
    int tolerance;
  };
  const Case cases[] = {
      {"GIF of three frames", "-size 9x6 gradient:red-blue xc:lime xc:blue -loop 0",
       "convert 'IN[0]' -depth 8 pam:-", 0},
      {"JPEG", "-size 16x8 gradient:orange-navy -quality 90", "djpeg -ppm IN", 2},
      {"24-bit BMP", "-size 7x5 gradient:yellow-purple -type TrueColor",
       "convert IN -depth 8 ppm:-", 0},
  };
  const char* extensions[] = {"gif", "jpg", "bmp"};
  for (size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.name);
    const fs::path file = folder / (std::string("in.") + extensions[k]);
    const std::string prefix = k == 2 ? "BMP3:" : "";
    ASSERT_EQ(
        chrome_test::Run(std::string("convert ") + c.make + " " + prefix + chrome_test::Quote(file))
            .status,
        0);
    std::string reference = c.reference;
    reference.replace(reference.find("IN"), 2, file.string());
    const chrome_test::CommandResult r = chrome_test::Run(reference);
    Pixels expected;
    ASSERT_TRUE(ReadNetpbm(std::vector<uint8_t>(r.output.begin(), r.output.end()), &expected));
    FwFile open;
    ASSERT_TRUE(open.Open(file.u16string().c_str(), FwFile::modeRead | FwFile::shareDenyNone));
    CReader_PngImage image;
    ASSERT_TRUE(image.LoadFromOpenFile(&open));
    ASSERT_NE(image.GetDecodedBitmap(), nullptr);
    EXPECT_EQ(image.GetDecodedBitmap()->GetFormat(), 0x220);
    EXPECT_LE(MaxDifference(FromBitmap(*image.GetDecodedBitmap()), expected), c.tolerance);
  }
  // Not an image at all: nothing is kept.
  const fs::path text = folder / "note.txt";
  chrome_test::WriteBytes(text, "plain words, no picture", 23);
  FwFile open;
  ASSERT_TRUE(open.Open(text.u16string().c_str(), FwFile::modeRead));
  CReader_PngImage image;
  EXPECT_FALSE(image.LoadFromOpenFile(&open));
  EXPECT_FALSE(image.LoadFromOpenFile(nullptr));
  EXPECT_EQ(static_cast<HBITMAP>(image), nullptr);
}

// A GIF's screen size is four bytes of its file but four bytes a pixel of
// the bitmap it decodes to: past 2^26 pixels the load is refused before
// the bitmap is made, and the picture held before stays.
TEST_F(ChromePngImage, OpenFilesOfHugeScreenSizeAreRefused) {
  // One black pixel at the corner of a screen of width x height.
  auto make_gif = [](uint16_t width, uint16_t height) {
    std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a'};
    for (uint16_t side : {width, height}) {
      gif.push_back(static_cast<uint8_t>(side & 0xFF));
      gif.push_back(static_cast<uint8_t>(side >> 8));
    }
    const uint8_t rest[] = {0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x2C, 0, 0,   0,
                            0,    1, 0, 1, 0, 0, 2,    2,    0x44, 0x01, 0, 0x3B};
    gif.insert(gif.end(), std::begin(rest), std::end(rest));
    return gif;
  };
  struct Case {
    uint16_t width, height;
    bool loads;
  };
  const Case cases[] = {
      {1024, 1024, true},    {8192, 8192, true},    {8193, 8192, false},
      {12293, 20995, false}, {65535, 65535, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    CReader_PngImage image;
    std::vector<uint8_t> small = make_gif(3, 2);
    FwMemFile first(small.data(), static_cast<UINT>(small.size()));
    ASSERT_TRUE(image.LoadFromOpenFile(&first));
    std::vector<uint8_t> gif = make_gif(c.width, c.height);
    FwMemFile file(gif.data(), static_cast<UINT>(gif.size()));
    EXPECT_EQ(image.LoadFromOpenFile(&file) != FALSE, c.loads);
    ASSERT_NE(image.GetDecodedBitmap(), nullptr);
    EXPECT_EQ(image.GetDecodedBitmap()->GetWidth(), c.loads ? c.width : 3);
    EXPECT_EQ(image.GetDecodedBitmap()->GetHeight(), c.loads ? c.height : 2);
  }
}

// A PNG header declares a picture of up to a gigabyte in a few bytes, but a
// deflate stream gives at most 1032 bytes a byte. Every road into the loader
// (bytes, an open file through the progressive decoder, the kit's codecs)
// refuses a picture its IDAT chunks could not fill before its bitmap is
// made, keeping the picture held before, and still loads the most
// compressible picture deflate makes.
TEST(ChromePngImageData, PicturesDeclaringMoreThanTheirDataHoldAreRefusedBeforeTheirBitmap) {
  plat::test::UiSession ui;
  Reader_InstallKitImageCodecs();
  using png_test::Header;
  struct Case {
    const char* name;
    Header header;
    size_t filtered;  // all-zero filtered bytes deflated; 0: sixteen of them
    bool loads;
  };
  const Case cases[] = {
      {"16384 square grey, one tiny IDAT", {16384, 16384, 8, 0, 0}, 0, false},
      // Within the open-file loader's 2^26 pixels: only the data refuses it.
      {"8192 square RGBA, one tiny IDAT", {8192, 8192, 8, 6, 0}, 0, false},
      {"2048 square of zeros", {2048, 2048, 8, 0, 0}, 2048 * 2049, true},
  };
  const png_test::Bytes first =
      png_test::Make(Header{3, 2, 8, 0, 0}, png_test::Deflate(png_test::Bytes(2 * 4, 0)));
  enum Road { kBuffer, kOpenFile, kKit };
  for (const Case& c : cases) {
    png_test::Bytes png = png_test::Make(
        c.header, png_test::Deflate(png_test::Bytes(c.filtered ? c.filtered : 16, 0)));
    for (Road road : {kBuffer, kOpenFile, kKit}) {
      SCOPED_TRACE(std::string(c.name) + ", road " + std::to_string(road));
      CReader_PngImage image;
      ASSERT_TRUE(image.LoadFromBuffer(first.data(), static_cast<KL_UINT32>(first.size())));
      bool loaded = false;
      int width = 0, height = 0;
      plat::DecodedImage decoded;
      size_t requested = 0;
      {
        ScopedTestAllocator heap;
        if (road == kBuffer) {
          loaded = image.LoadFromBuffer(png.data(), static_cast<KL_UINT32>(png.size()));
        } else if (road == kOpenFile) {
          FwMemFile file(png.data(), static_cast<UINT>(png.size()));
          loaded = image.LoadFromOpenFile(&file);
        } else {
          loaded = plat::ImageCodecs::Installed()->Decode(png.data(), png.size(), &decoded);
        }
        requested = heap.requested_bytes();
      }
      EXPECT_EQ(loaded, c.loads);
      if (road == kKit) {
        width = decoded.width, height = decoded.height;
      } else {
        ASSERT_NE(image.GetDecodedBitmap(), nullptr);
        width = image.GetDecodedBitmap()->GetWidth();
        height = image.GetDecodedBitmap()->GetHeight();
      }
      if (!c.loads) {
        // A few buffers of the readers, never the picture's.
        EXPECT_LT(requested, size_t{1} << 20);
        EXPECT_EQ(width, road == kKit ? 0 : 3);
        EXPECT_EQ(height, road == kKit ? 0 : 2);
        continue;
      }
      EXPECT_EQ(width, static_cast<int>(c.header.width));
      EXPECT_EQ(height, static_cast<int>(c.header.height));
    }
  }
  Reader_UninstallKitImageCodecs();
}

// A "PNG" resource loads by id; a plain bitmap resource of an id does not,
// and the kit then loads it itself.
TEST_F(ChromePngImage, ResourcesByIdAndTheKitsHook) {
  plat::RegisterModuleResources(GetModuleHandleW(nullptr), chrometest_pack());
  CReader_PngImage image;
  ASSERT_TRUE(image.LoadFromResourceId(770, GetModuleHandleW(nullptr)));
  EXPECT_EQ(image.GetDecodedBitmap()->GetWidth(), 5);
  EXPECT_EQ(image.GetDecodedBitmap()->GetHeight(), 3);
  EXPECT_FALSE(image.LoadFromResourceId(IDR_CHROMETEST_TOOLBAR, GetModuleHandleW(nullptr)));
  EXPECT_FALSE(image.LoadFromResource(u"NOSUCH", GetModuleHandleW(nullptr)));

  Reader_InstallKitImageCodecs();
  KitImageList list;
  ASSERT_TRUE(list.Load(770, GetModuleHandleW(nullptr)));
  EXPECT_EQ(list.GetBitmapSize().cx, 5);
  ASSERT_TRUE(list.Load(IDR_CHROMETEST_TOOLBAR, GetModuleHandleW(nullptr)));
  EXPECT_EQ(list.GetBitmapSize().cx, 32);
  EXPECT_FALSE(list.Load(999, GetModuleHandleW(nullptr)));
  const fs::path pnm = folder / "in.pnm", png = folder / "list.png";
  WritePnm(pnm, "P6", 6, 2, 255, 3, Ramp);
  ASSERT_EQ(chrome_test::Run("pnmtopng -force " + chrome_test::Quote(pnm) + " > " +
                             chrome_test::Quote(png))
                .status,
            0);
  ASSERT_TRUE(list.Load(png.u16string()));
  EXPECT_EQ(list.GetBitmapSize().cx, 6);
  list.Clear();
  Reader_UninstallKitImageCodecs();
}

}  // namespace chrome_pngimage_test
