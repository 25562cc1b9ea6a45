#include "pdf/codecs/ckl_tiffmodule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/kl_stream.h"
#include "pdf/codecs/ckl_iccmodule.h"
#include "pdf/codecs/ckl_imageattributes.h"
#include "pdf/codecs/tests/bilevel_tiff.h"
#include "pdf/codecs/tests/image_file_test_tools.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/kl_cmyk.h"

namespace {

using image_test::Bytes;

struct StreamReleaser {
  void operator()(IKL_FileRead* s) const { s->Release(); }
};
using ReadStream = std::unique_ptr<IKL_FileRead, StreamReleaser>;

ReadStream OverBytes(Bytes& bytes) {
  return ReadStream(KL_CreateMemoryStream(bytes.data(), bytes.size(), false));
}

// Every frame decoded into a 32-bit bitmap (blue, green, red, alpha).
std::vector<std::unique_ptr<CKL_Bitmap>> DecodeAll(CKL_TiffModule& module, Bytes& file) {
  std::vector<std::unique_ptr<CKL_Bitmap>> frames;
  ReadStream stream = OverBytes(file);
  KL_TiffContext* context = module.CreateDecoder(stream.get());
  if (!context) return frames;
  KL_INT32 count = 0;
  module.GetFrameCount(context, &count);
  for (KL_INT32 i = 0; i < count; ++i) {
    KL_INT32 w, h, spp, bps;
    if (!module.LoadFrameInfo(context, i, &w, &h, &spp, &bps, nullptr)) break;
    auto bitmap = std::make_unique<CKL_Bitmap>();
    if (!bitmap->Create(w, h, KL_DIB_Argb) || !module.Decode(context, bitmap.get())) break;
    frames.push_back(std::move(bitmap));
  }
  module.DestroyDecoder(context);
  return frames;
}

void ExpectPixels(const CKL_Bitmap& bitmap, const image_test::Rgba& expected, bool alpha) {
  ASSERT_EQ(bitmap.GetWidth(), expected.width);
  ASSERT_EQ(bitmap.GetHeight(), expected.height);
  for (int y = 0; y < expected.height; ++y) {
    const KL_BYTE* row = bitmap.GetScanline(y);
    for (int x = 0; x < expected.width; ++x) {
      const uint8_t* e = expected.Pixel(x, y);
      ASSERT_EQ(row[4 * x + 2], e[0]) << x << "," << y;
      ASSERT_EQ(row[4 * x + 1], e[1]) << x << "," << y;
      ASSERT_EQ(row[4 * x], e[2]) << x << "," << y;
      if (alpha) {
        ASSERT_EQ(row[4 * x + 3], e[3]) << x << "," << y;
      }
    }
  }
}

TEST(TiffModuleTest, FilesDecodeToImageMagicksPixels) {
  for (const char* tool : {"convert", "tiffcp"}) {
    if (!image_test::HaveTool(tool)) GTEST_SKIP() << tool << " missing";
  }
  bilevel_tiff::ScopedTempDir dir;
  const std::string d = dir.path() + "/";
  ASSERT_TRUE(image_test::WriteFile(d + "a.ppm", image_test::MakePpm(41, 27, 0, 1)));
  ASSERT_TRUE(image_test::WriteFile(d + "p.ppm", image_test::MakePpm(41, 27, 40, 2)));
  ASSERT_TRUE(image_test::Run("convert " + d + "a.ppm -depth 8 " + d + "rgb.tif"));
  const struct {
    const char* name;
    std::string command;
    int frames;
  } cases[] = {
      {"none", "tiffcp -c none " + d + "rgb.tif " + d + "none.tif", 1},
      {"lzw", "tiffcp -c lzw " + d + "rgb.tif " + d + "lzw.tif", 1},
      {"packbits", "tiffcp -c packbits " + d + "rgb.tif " + d + "packbits.tif", 1},
      {"tiled", "tiffcp -t -w 16 -l 16 -c lzw " + d + "rgb.tif " + d + "tiled.tif", 1},
      {"16-bit", "convert " + d + "a.ppm -depth 16 " + d + "16-bit.tif", 1},
      {"palette", "convert " + d + "p.ppm -type Palette " + d + "palette.tif", 1},
      {"gray", "convert " + d + "a.ppm -colorspace Gray -depth 8 " + d + "gray.tif", 1},
      {"oversized-strips", "tiffcp -c none -r 1000 " + d + "rgb.tif " + d + "oversized-strips.tif",
       1},
      {"multi-frame",
       "tiffcp " + d + "rgb.tif " + d + "palette.tif " + d + "gray.tif '" + d + "multi-frame.tif'",
       3},
  };
  CKL_TiffModule module;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(image_test::Run(c.command)) << c.command;
    const std::string path = d + c.name + ".tif";
    Bytes file = image_test::ReadFile(path);
    auto frames = DecodeAll(module, file);
    ASSERT_EQ(static_cast<int>(frames.size()), c.frames);
    for (int i = 0; i < c.frames; ++i) {
      auto expected = image_test::ConvertToRgba(path + "[" + std::to_string(i) + "]");
      ASSERT_TRUE(expected);
      // 16-bit samples: libtiff keeps the high byte where ImageMagick rounds.
      if (std::string(c.name) == "16-bit") {
        for (int y = 0; y < expected->height; ++y) {
          for (int x = 0; x < expected->width; ++x) {
            for (int k = 0; k < 3; ++k) {
              ASSERT_NEAR(frames[i]->GetScanline(y)[4 * x + 2 - k], expected->Pixel(x, y)[k], 1);
            }
          }
        }
      } else {
        ExpectPixels(*frames[i], *expected, true);
      }
    }
  }
}

TEST(TiffModuleTest, CmykFramesGoThroughTheProfileOrTheTable) {
  if (!image_test::HaveTool("convert")) GTEST_SKIP() << "convert missing";
  bilevel_tiff::ScopedTempDir dir;
  const std::string d = dir.path() + "/";
  ASSERT_TRUE(image_test::WriteFile(d + "a.ppm", image_test::MakePpm(23, 11, 0, 6)));
  ASSERT_TRUE(
      image_test::Run("convert " + d + "a.ppm -colorspace CMYK -depth 8 " + d + "cmyk.tif"));
  ASSERT_TRUE(image_test::Run("convert " + d + "cmyk.tif -depth 8 cmyk:" + d + "cmyk.raw"));
  const Bytes samples = image_test::ReadFile(d + "cmyk.raw");
  ASSERT_EQ(samples.size(), 23u * 11 * 4);

  CKL_IccModule icc;
  CKL_TiffModule module(&icc);
  Bytes plain = image_test::ReadFile(d + "cmyk.tif");
  auto frames = DecodeAll(module, plain);
  ASSERT_EQ(frames.size(), 1u);
  for (int i = 0; i < 23 * 11; ++i) {
    KL_BYTE r, g, b;
    KL_CmykToRgbBytes(samples[4 * i], samples[4 * i + 1], samples[4 * i + 2], samples[4 * i + 3], r,
                      g, b);
    const KL_BYTE* p = frames[0]->GetScanline(i / 23) + 4 * (i % 23);
    ASSERT_EQ(p[0], b) << i;
    ASSERT_EQ(p[1], g) << i;
    ASSERT_EQ(p[2], r) << i;
    ASSERT_EQ(p[3], 255) << i;
  }

  const std::string profile_path = d + "profile.icc";
  if (!image_test::Run(
          "cp \"$(ls /usr/share/ghostscript/*/iccprofiles/default_cmyk.icc | head -1)\" " +
          profile_path)) {
    GTEST_SKIP() << "no CMYK profile";
  }
  const Bytes profile = image_test::ReadFile(profile_path);
  // Tiled and contiguous, or separate planes: the same samples.
  for (const char* layout : {"", " -interlace plane", " -define tiff:tile-geometry=16x16"}) {
    SCOPED_TRACE(layout);
    ASSERT_TRUE(image_test::Run("convert " + d + "cmyk.tif" + layout + " -profile " + profile_path +
                                " " + d + "profiled.tif"));
    Bytes with_profile = image_test::ReadFile(d + "profiled.tif");
    auto converted = DecodeAll(module, with_profile);
    ASSERT_EQ(converted.size(), 1u);
    CKL_IccTransform* transform =
        icc.CreateTransform_sRGB(profile.data(), static_cast<KL_UINT32>(profile.size()), 4, 0, 0);
    ASSERT_TRUE(transform);
    Bytes bgr(23 * 11 * 3);
    icc.TranslateScanline(transform, bgr.data(), samples.data(), 23 * 11);
    icc.DestroyTransform(transform);
    bool differs_from_table = false;
    for (int i = 0; i < 23 * 11; ++i) {
      const KL_BYTE* p = converted[0]->GetScanline(i / 23) + 4 * (i % 23);
      ASSERT_EQ(p[0], bgr[3 * i]) << i;
      ASSERT_EQ(p[1], bgr[3 * i + 1]) << i;
      ASSERT_EQ(p[2], bgr[3 * i + 2]) << i;
      differs_from_table |= std::memcmp(p, frames[0]->GetScanline(i / 23) + 4 * (i % 23), 3) != 0;
    }
    EXPECT_TRUE(differs_from_table);
  }
}

TEST(TiffModuleTest, DecodeRefusesABitmapOfAnotherShape) {
  if (!image_test::HaveTool("convert")) GTEST_SKIP() << "convert missing";
  bilevel_tiff::ScopedTempDir dir;
  ASSERT_TRUE(image_test::Run("convert -size 5x3 gradient:red-blue " + dir.path() + "/a.tif"));
  Bytes file = image_test::ReadFile(dir.path() + "/a.tif");
  CKL_TiffModule module;
  ReadStream stream = OverBytes(file);
  KL_TiffContext* context = module.CreateDecoder(stream.get());
  ASSERT_TRUE(context);
  KL_INT32 w, h, spp, bps;
  ASSERT_TRUE(module.LoadFrameInfo(context, 0, &w, &h, &spp, &bps, nullptr));
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 3);
  EXPECT_FALSE(module.LoadFrameInfo(context, 1, &w, &h, &spp, &bps, nullptr));
  ASSERT_TRUE(module.LoadFrameInfo(context, 0, &w, &h, &spp, &bps, nullptr));
  const struct {
    KL_INT32 width, height, format;
  } shapes[] = {{5, 3, KL_DIB_Rgb}, {4, 3, KL_DIB_Argb}, {5, 4, KL_DIB_Rgb32}};
  for (const auto& s : shapes) {
    CKL_Bitmap bitmap;
    ASSERT_TRUE(bitmap.Create(s.width, s.height, s.format));
    std::memset(bitmap.GetBuffer(), 0x5A, static_cast<size_t>(bitmap.GetPitch()) * s.height);
    EXPECT_FALSE(module.Decode(context, &bitmap));
    for (KL_INT32 i = 0; i < bitmap.GetPitch() * s.height; ++i)
      ASSERT_EQ(bitmap.GetBuffer()[i], 0x5A);
  }
  module.DestroyDecoder(context);
  module.DestroyDecoder(nullptr);
  Bytes junk = {'I', 'I', 42, 0, 0xFF, 0xFF, 0xFF, 0x7F};
  ReadStream bad = OverBytes(junk);
  EXPECT_FALSE(module.CreateDecoder(bad.get()));
}

std::unique_ptr<CKL_Bitmap> Pattern(KL_INT32 format, bool palette) {
  auto bitmap = std::make_unique<CKL_Bitmap>();
  if (!bitmap->Create(19, 9, format)) return nullptr;
  for (KL_INT32 y = 0; y < 9; ++y) {
    KL_BYTE* row = bitmap->GetBuffer() + y * bitmap->GetPitch();
    for (KL_INT32 i = 0; i < bitmap->GetPitch(); ++i)
      row[i] = static_cast<KL_BYTE>(i * 29 + y * 53 + 7);
    if (format == KL_DIB_Argb) {
      for (KL_INT32 x = 0; x < 19; ++x) row[4 * x + 3] = 255;
    }
  }
  if (palette) {
    for (KL_INT32 i = 0; i < (1 << bitmap->GetBPP()); ++i) {
      bitmap->SetPaletteEntry(i, 0xFF000000u | static_cast<KL_UINT32>(i * 0x010305));
    }
  }
  return bitmap;
}

std::string Capture(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

TEST(TiffModuleTest, FramesAreWrittenAsPagesAndReadBackEqual) {
  if (!image_test::HaveTool("tiffinfo")) GTEST_SKIP() << "tiffinfo missing";
  bilevel_tiff::ScopedTempDir dir;
  CKL_TiffModule module;
  auto one_bit = Pattern(KL_DIB_1bppRgb, false);
  auto palette = Pattern(KL_DIB_8bppRgb, true);
  auto rgb = Pattern(KL_DIB_Rgb, false);
  auto argb = Pattern(KL_DIB_Argb, false);
  auto rgb32 = Pattern(KL_DIB_Rgb32, false);
  const CKL_DIBSource* bitmaps[] = {one_bit.get(), palette.get(), rgb.get()};
  IKL_MemoryStream* stream = KL_CreateMemoryStream(true);
  ASSERT_TRUE(module.EncodeFrames(stream, bitmaps, 3, nullptr));
  Bytes file(stream->GetBuffer(), stream->GetBuffer() + stream->GetSize());
  stream->Release();
  const std::string path = dir.path() + "/three.tif";
  ASSERT_TRUE(image_test::WriteFile(path, file));
  const std::string info = Capture("tiffinfo " + path + " 2>&1");
  for (const char* page : {"Page Number: 1-3", "Page Number: 2-3", "Page Number: 3-3"}) {
    EXPECT_NE(info.find(page), std::string::npos) << page << "\n" << info;
  }
  EXPECT_NE(info.find("Subfile Type: multi-page document (2 = 0x2)"), std::string::npos) << info;
  EXPECT_NE(info.find("PackBits"), std::string::npos);
  EXPECT_NE(info.find("Compression Scheme: LZW"), std::string::npos);
  EXPECT_NE(info.find("min-is-black"), std::string::npos);
  EXPECT_NE(info.find("Predictor: horizontal differencing 2 (0x2)"), std::string::npos);
  EXPECT_NE(info.find("Color Map: (present)"), std::string::npos);
  EXPECT_EQ(info.find("Resolution"), std::string::npos);  // no attributes, no resolution

  auto frames = DecodeAll(module, file);
  ASSERT_EQ(frames.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    for (KL_INT32 y = 0; y < 9; ++y) {
      for (KL_INT32 x = 0; x < 19; ++x) {
        KL_UINT32 expected = bitmaps[i]->GetPixel(x, y) | 0xFF000000u;
        ASSERT_EQ(frames[i]->GetPixel(x, y), expected) << i << ": " << x << "," << y;
      }
    }
  }

  // One frame each: alpha and the plain 32-bit form; attributes without and
  // with a resolution in their Exif record.
  CKL_ImageAttributes no_exif;
  no_exif.exif_info.reset();
  no_exif.author = "Pagory";
  CKL_ImageAttributes with_exif;
  const KL_UINT16 unit = 3;  // centimetre
  const float resolution = 118.0f;
  with_exif.exif_info->SetTagValue(KL_EXIFTAG_RESOLUTIONUNIT, &unit, 2);
  with_exif.exif_info->SetTagValue(KL_EXIFTAG_XRESOLUTION, &resolution, 4);
  with_exif.exif_info->SetTagValue(KL_EXIFTAG_YRESOLUTION, &resolution, 4);
  const struct {
    const CKL_DIBSource* bitmap;
    const CKL_ImageAttributes* attrs;
    const char* expect;
  } singles[] = {{argb.get(), &no_exif, "Resolution: 72, 72 pixels/inch"},
                 {rgb32.get(), &with_exif, "Resolution: 118, 118 pixels/cm"}};
  for (const auto& s : singles) {
    IKL_MemoryStream* out = KL_CreateMemoryStream(true);
    KL_TiffContext* encoder = module.CreateEncoder(out, 1);
    ASSERT_TRUE(encoder);
    ASSERT_TRUE(module.AddFrame(encoder, s.bitmap, s.attrs));
    module.DestroyEncoder(encoder);
    Bytes single(out->GetBuffer(), out->GetBuffer() + out->GetSize());
    out->Release();
    ASSERT_TRUE(image_test::WriteFile(path, single));
    const std::string text = Capture("tiffinfo " + path + " 2>&1");
    EXPECT_NE(text.find(s.expect), std::string::npos) << text;
    auto back = DecodeAll(module, single);
    ASSERT_EQ(back.size(), 1u);
    for (KL_INT32 y = 0; y < 9; ++y) {
      for (KL_INT32 x = 0; x < 19; ++x) {
        ASSERT_EQ(back[0]->GetPixel(x, y) & 0xFFFFFF, s.bitmap->GetPixel(x, y) & 0xFFFFFF);
      }
    }
  }

  // Masks, CMYK and 8-bit bitmaps with a mask are refused, and the encoder
  // is gone with the failure.
  for (KL_INT32 format : {KL_DIB_8bppMask, KL_DIB_1bppMask, KL_DIB_Cmyk, KL_DIB_8bppRgba}) {
    CKL_Bitmap refused;
    ASSERT_TRUE(refused.Create(2, 2, format));
    IKL_MemoryStream* out = KL_CreateMemoryStream(true);
    KL_TiffContext* encoder = module.CreateEncoder(out, 2);
    ASSERT_TRUE(encoder);
    EXPECT_FALSE(module.AddFrame(encoder, &refused, nullptr)) << format;
    out->Release();
  }
}

TEST(TiffModuleTest, FrameInfoFillsTheExifRecord) {
  if (!image_test::HaveTool("convert")) GTEST_SKIP() << "convert missing";
  bilevel_tiff::ScopedTempDir dir;
  const std::string path = dir.path() + "/r.tif";
  ASSERT_TRUE(
      image_test::Run("convert -size 4x4 xc:gray -density 150 -units PixelsPerInch "
                      "-set comment 'a description' " +
                      path));
  Bytes file = image_test::ReadFile(path);
  CKL_TiffModule module;
  ReadStream stream = OverBytes(file);
  KL_TiffContext* context = module.CreateDecoder(stream.get());
  ASSERT_TRUE(context);
  CKL_ImageAttributes attrs;
  KL_INT32 w, h, spp, bps;
  ASSERT_TRUE(module.LoadFrameInfo(context, 0, &w, &h, &spp, &bps, &attrs));
  KL_UINT16 unit = 0;
  ASSERT_TRUE(attrs.exif_info->GetTagValue(KL_EXIFTAG_RESOLUTIONUNIT, &unit));
  EXPECT_EQ(unit, 1);  // inch
  KL_UINT32 raw = 0;
  ASSERT_TRUE(attrs.exif_info->GetTagValue(KL_EXIFTAG_XRESOLUTION, &raw));
  float x_resolution;
  std::memcpy(&x_resolution, &raw, 4);
  EXPECT_FLOAT_EQ(x_resolution, 150.0f);
  const KL_BYTE* text = nullptr;
  ASSERT_TRUE(attrs.exif_info->GetTagValue(270, &text));
  ASSERT_TRUE(text);
  EXPECT_STREQ(reinterpret_cast<const char*>(text), "a description");
  module.DestroyDecoder(context);
}

}  // namespace
