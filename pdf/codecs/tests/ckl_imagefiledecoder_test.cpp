#include "pdf/codecs/ckl_imagefiledecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/ckl_memorystream.h"
#include "base/ikl_pausecheck.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/codecs/ckl_tiffmodule.h"
#include "pdf/codecs/tests/image_file_test_tools.h"
#include "pdf/graphics/ckl_bitmap.h"

namespace ckl_imagefiledecoder_test {

namespace {

using Bytes = std::vector<KL_BYTE>;

// Pixel (x, y) of the test picture as B, G, R.
void Colour(int x, int y, KL_BYTE out[3]) {
  out[0] = static_cast<KL_BYTE>(x * 7 + y);
  out[1] = static_cast<KL_BYTE>(y * 13);
  out[2] = static_cast<KL_BYTE>(x * y + 40);
}

// A bottom-up 24-bit BMP of the test picture.
Bytes MakeBmp24(int width, int height) { return image_test::MakeBmp24(width, height, Colour); }

using image_test::MemoryFile;

struct AlwaysPause : IKL_PauseCheck {
  int polls = 0;
  KL_BOOL ShouldPause() override {
    ++polls;
    return true;
  }
};

struct Fixture {
  CKL_CodecModules* modules = CKL_CodecModules::New();
  CKL_ImageFileDecoder* decoder = modules->NewImageFileDecoder();
  ~Fixture() {
    delete decoder;
    CKL_CodecModules::Delete(modules);
  }
};

TEST(ImageFileDecoder, BmpAtItsOwnSizeIntoEachTargetFormat) {
  MemoryFile file(MakeBmp24(6, 5));
  for (KL_INT32 format : {0x220, 32, 24, 8}) {
    SCOPED_TRACE(format);
    Fixture f;
    ASSERT_EQ(f.decoder->ReadImageInfo(file.stream, 0, nullptr), 0);
    EXPECT_EQ(f.decoder->ImageType(), CKL_ImageFileDecoder::kTypeBmp);
    EXPECT_EQ(f.decoder->Width(), 6);
    EXPECT_EQ(f.decoder->Height(), 5);
    EXPECT_EQ(f.decoder->Components(), 3);
    KL_INT32 frames = 0;
    ASSERT_EQ(f.decoder->CountFrames(&frames, nullptr), 2);
    EXPECT_EQ(frames, 1);
    CKL_Bitmap target;
    ASSERT_TRUE(target.Create(6, 5, format));
    target.Clear(0xffffffff);
    ASSERT_EQ(f.decoder->BeginDecode(&target, 0, 0, 6, 5, 0, true), 3);
    EXPECT_EQ(f.decoder->ResumeDecode(nullptr), 4);
    const int bpp = target.GetBPP() / 8;
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 6; ++x) {
        KL_BYTE bgr[3];
        Colour(x, y, bgr);
        const KL_BYTE* p = target.GetScanline(y) + x * bpp;
        if (format == 8) {
          EXPECT_EQ(p[0], (bgr[2] * 30 + bgr[1] * 59 + bgr[0] * 11) / 100) << x << "," << y;
        } else {
          EXPECT_EQ(Bytes(p, p + 3), Bytes(bgr, bgr + 3)) << x << "," << y;
          if (bpp == 4) {
            EXPECT_EQ(p[3], 0xff);  // left as it was
          }
        }
      }
    }
    // Decoding ended: a new header may be read, decoding needs one.
    EXPECT_EQ(f.decoder->ResumeDecode(nullptr), -1);
  }
}

TEST(ImageFileDecoder, AFileCutInItsPixelsFinishesAndSaysSo) {
  const Bytes whole = MakeBmp24(6, 5);
  for (size_t cut : {size_t{0}, size_t{10}, size_t{40}}) {
    SCOPED_TRACE(cut);
    MemoryFile file(Bytes(whole.begin(), whole.end() - static_cast<std::ptrdiff_t>(cut)));
    Fixture f;
    ASSERT_EQ(f.decoder->ReadImageInfo(file.stream, 0, nullptr), 0);
    KL_INT32 frames = 0;
    ASSERT_EQ(f.decoder->CountFrames(&frames, nullptr), 2);
    CKL_Bitmap target;
    ASSERT_TRUE(target.Create(6, 5, 0x220));
    ASSERT_EQ(f.decoder->BeginDecode(&target, 0, 0, 6, 5, 0, true), 3);
    // The rows that arrived are drawn; the status stays "finished".
    EXPECT_EQ(f.decoder->ResumeDecode(nullptr), 4);
    EXPECT_EQ(f.decoder->InputEndedEarly(), cut != 0);
  }
}

TEST(ImageFileDecoder, StatusesOfMisuseAndUnreadableFiles) {
  Fixture f;
  MemoryFile garbage(Bytes(100, 'x'));
  MemoryFile bmp(MakeBmp24(4, 4));
  EXPECT_EQ(f.decoder->ReadImageInfo(nullptr, 0, nullptr), 10);
  EXPECT_EQ(f.decoder->ReadImageInfo(garbage.stream, 0, nullptr), 9);
  EXPECT_EQ(f.decoder->ReadImageInfo(garbage.stream, 1, nullptr), 9);
  EXPECT_EQ(f.decoder->CountFrames(nullptr, nullptr), -1);
  // A wrong type given falls back to trying every type.
  EXPECT_EQ(f.decoder->ReadImageInfo(bmp.stream, 3, nullptr), 0);
  EXPECT_EQ(f.decoder->ReadImageInfo(bmp.stream, 1, nullptr), -1);
  CKL_Bitmap target;
  ASSERT_TRUE(target.Create(4, 4, 24));
  EXPECT_EQ(f.decoder->BeginDecode(&target, 0, 0, 4, 4, 0, true), -1);  // not counted
  ASSERT_EQ(f.decoder->CountFrames(nullptr, nullptr), 2);
  CKL_Bitmap mono;
  ASSERT_TRUE(mono.Create(4, 4, 1));
  struct Case {
    CKL_Bitmap* bitmap;
    KL_INT32 x, y, w, h, frame;
  } bad[] = {{nullptr, 0, 0, 4, 4, 0}, {&mono, 0, 0, 4, 4, 0},       {&target, 0, 0, 4, 4, 1},
             {&target, 0, 0, 0, 4, 0}, {&target, 0, 0, 4, 65536, 0}, {&target, 4, 0, 4, 4, 0},
             {&target, -4, 0, 4, 4, 0}};
  for (const Case& c : bad) {
    EXPECT_EQ(f.decoder->BeginDecode(c.bitmap, c.x, c.y, c.w, c.h, c.frame, true), 10);
    EXPECT_EQ(f.decoder->status(), 2);  // unchanged
  }
  EXPECT_EQ(f.decoder->BeginDecode(&target, 0, 0, 4, 4, 0, true), 3);
}

TEST(ImageFileDecoder, ClipFollowsTheVisiblePartOfTheDestination) {
  MemoryFile file(MakeBmp24(200, 2));
  Fixture f;
  ASSERT_EQ(f.decoder->ReadImageInfo(file.stream, 1, nullptr), 0);
  f.decoder->SetSourceClip(-5, 0, 500, 2);
  EXPECT_EQ(f.decoder->clip().left, 0);
  EXPECT_EQ(f.decoder->clip().right, 200);
  ASSERT_EQ(f.decoder->CountFrames(nullptr, nullptr), 2);
  CKL_Bitmap target;
  ASSERT_TRUE(target.Create(80, 4, 24));
  // 100 wide from x = -10: 10 pixels cut on the left, 10 on the right.
  ASSERT_EQ(f.decoder->BeginDecode(&target, -10, 0, 100, 4, 0, false), 3);
  EXPECT_EQ(f.decoder->clip().left, 20);
  EXPECT_EQ(f.decoder->clip().right, 180);
  EXPECT_EQ(f.decoder->ResumeDecode(nullptr), 4);
  // Halving without interpolation: column 0 holds the clip's (20 + ...)
  // pixels blended 1:1, so its blue is between those of 20 and 21.
  KL_BYTE a[3], b[3];
  Colour(20, 0, a);
  Colour(21, 0, b);
  EXPECT_EQ(target.GetScanline(0)[0], (a[0] + b[0]) / 2);
}

TEST(ImageFileDecoder, PausingAtEveryPollGivesTheSameBitmap) {
  MemoryFile file(MakeBmp24(300, 40));  // ~36 KB: several blocks
  CKL_Bitmap plain, paused;
  for (CKL_Bitmap* target : {&plain, &paused}) {
    Fixture f;
    ASSERT_EQ(f.decoder->ReadImageInfo(file.stream, 0, nullptr), 0);
    ASSERT_EQ(f.decoder->CountFrames(nullptr, nullptr), 2);
    ASSERT_TRUE(target->Create(750, 100, 0x220));
    target->Clear(0xffffffff);
    ASSERT_EQ(f.decoder->BeginDecode(target, 0, 0, 750, 100, 0, true), 3);
    AlwaysPause pause;
    KL_INT32 status;
    int steps = 0;
    while ((status = f.decoder->ResumeDecode(target == &paused ? &pause : nullptr)) == 3) ++steps;
    EXPECT_EQ(status, 4);
    if (target == &paused) {
      EXPECT_GT(steps, 4);
    }
  }
  for (int y = 0; y < 100; ++y)
    ASSERT_EQ(0, memcmp(plain.GetScanline(y), paused.GetScanline(y), 750 * 4)) << y;
}

namespace imagefiledecoder_jpeg {

// Width, height and B, G, R rows of a binary PPM (maxval 255).
struct Ppm {
  int width = 0, height = 0;
  Bytes bgr;
};

Ppm ParsePpm(const Bytes& b) {
  Ppm out;
  int maxval = 0;
  const std::string text(b.begin(), b.begin() + std::min<size_t>(b.size(), 64));
  int consumed = 0;
  if (sscanf(text.c_str(), "P6 %d %d %d%n", &out.width, &out.height, &maxval, &consumed) != 3)
    return out;
  const KL_BYTE* p = b.data() + consumed + 1;
  for (int i = 0; i < out.width * out.height; ++i, p += 3) {
    out.bgr.push_back(p[2]);
    out.bgr.push_back(p[1]);
    out.bgr.push_back(p[0]);
  }
  return out;
}

TEST(ImageFileDecoder, JpegAtItsOwnSizeAndHalvedMatchesDjpeg) {
  if (!image_test::HaveTool("cjpeg") || !image_test::HaveTool("djpeg")) GTEST_SKIP();
  const std::string d = testing::TempDir() + "/imgdec_";
  ASSERT_TRUE(image_test::WriteFile(d + "in.ppm", image_test::MakePpm(40, 30, 0, 46)));
  ASSERT_TRUE(image_test::Run("cjpeg -quality 90 " + d + "in.ppm > " + d + "in.jpg"));
  ASSERT_TRUE(image_test::Run("djpeg -ppm " + d + "in.jpg > " + d + "full.ppm"));
  ASSERT_TRUE(image_test::Run("djpeg -ppm -scale 1/2 " + d + "in.jpg > " + d + "half.ppm"));
  MemoryFile file(image_test::ReadFile(d + "in.jpg"));
  struct Case {
    const char* reference;
    int width, height;
  } cases[] = {{"full.ppm", 40, 30}, {"half.ppm", 20, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    const Ppm ref = ParsePpm(image_test::ReadFile(d + c.reference));
    ASSERT_EQ(ref.width, c.width);
    Fixture f;
    ASSERT_EQ(f.decoder->ReadImageInfo(file.stream, 0, nullptr), 0);
    EXPECT_EQ(f.decoder->ImageType(), CKL_ImageFileDecoder::kTypeJpeg);
    EXPECT_EQ(f.decoder->Width(), 40);
    ASSERT_EQ(f.decoder->CountFrames(nullptr, nullptr), 2);
    CKL_Bitmap target;
    ASSERT_TRUE(target.Create(c.width, c.height, 24));
    ASSERT_EQ(f.decoder->BeginDecode(&target, 0, 0, c.width, c.height, 0, true), 3);
    AlwaysPause pause;
    KL_INT32 status;
    while ((status = f.decoder->ResumeDecode(&pause)) == 3) {
    }
    EXPECT_EQ(status, 4);
    int worst = 0;
    for (int y = 0; y < c.height; ++y)
      for (int i = 0; i < c.width * 3; ++i)
        worst = std::max(worst, std::abs(target.GetScanline(y)[i] -
                                         ref.bgr[static_cast<size_t>(y) * c.width * 3 + i]));
    EXPECT_LE(worst, 2);
  }
}

// Decodes file at its own size into a new ARGB target, pausing at every
// poll when pause is set; the final status goes to *status.
void DecodeArgb(MemoryFile& file, CKL_Bitmap& target, bool pause_always, KL_INT32* status) {
  Fixture f;
  *status = f.decoder->ReadImageInfo(file.stream, 0, nullptr);
  if (*status != 0) return;
  ASSERT_EQ(f.decoder->CountFrames(nullptr, nullptr), 2);
  ASSERT_TRUE(target.Create(f.decoder->Width(), f.decoder->Height(), 0x220));
  target.Clear(0xffffffff);
  ASSERT_EQ(f.decoder->BeginDecode(&target, 0, 0, target.GetWidth(), target.GetHeight(), 0, true),
            3);
  AlwaysPause pause;
  while ((*status = f.decoder->ResumeDecode(pause_always ? &pause : nullptr)) == 3) {
  }
}

TEST(ImageFileDecoder, PngPlainAndInterlacedMatchConvert) {
  if (!image_test::HaveTool("convert")) GTEST_SKIP();
  const std::string d = testing::TempDir() + "/imgdec_png_";
  ASSERT_TRUE(image_test::WriteFile(d + "in.ppm", image_test::MakePpm(70, 90, 0, 7)));
  struct Case {
    const char* name;
    const char* options;
  } cases[] = {{"rgb", "PNG24:"},
               {"gray", "-colorspace gray PNG8:"},
               {"interlaced_alpha", "-alpha set -channel A -fx 'i/w' -interlace PNG PNG32:"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string png = d + c.name + ".png";
    const std::string options = c.options;
    const size_t colon = options.rfind(' ') == std::string::npos ? 0 : options.rfind(' ') + 1;
    ASSERT_TRUE(image_test::Run("convert " + d + "in.ppm " + options.substr(0, colon) + " " +
                                options.substr(colon) + png));
    const auto ref = image_test::ConvertToRgba(png);
    ASSERT_TRUE(ref.has_value());
    MemoryFile file(image_test::ReadFile(png));
    for (bool pause : {false, true}) {
      CKL_Bitmap target;
      KL_INT32 status = 0;
      DecodeArgb(file, target, pause, &status);
      ASSERT_EQ(status, 4);
      ASSERT_EQ(target.GetWidth(), ref->width);
      int worst = 0;
      for (int y = 0; y < ref->height; ++y) {
        for (int x = 0; x < ref->width; ++x) {
          const KL_BYTE* p = target.GetScanline(y) + x * 4;
          const uint8_t* q = ref->Pixel(x, y);
          const int diffs[4] = {p[0] - q[2], p[1] - q[1], p[2] - q[0], p[3] - q[3]};
          for (int v : diffs) worst = std::max(worst, std::abs(v));
        }
      }
      EXPECT_EQ(worst, 0) << "pause " << pause;
    }
  }
}

TEST(ImageFileDecoder, TiffDirectAndOverWhite) {
  if (!image_test::HaveTool("convert")) GTEST_SKIP();
  const std::string d = testing::TempDir() + "/imgdec_tiff_";
  ASSERT_TRUE(image_test::WriteFile(d + "in.ppm", image_test::MakePpm(30, 20, 0, 3)));
  ASSERT_TRUE(
      image_test::Run("convert " + d + "in.ppm -alpha set -channel A -fx 'j/h' " + d + "in.tif"));
  MemoryFile file(image_test::ReadFile(d + "in.tif"));
  // The module's own B, G, R, A rows are the reference.
  CKL_Bitmap frame;
  {
    Fixture f;
    CKL_TiffModule* module = f.modules->GetTiffModule();
    KL_TiffContext* context = module->CreateDecoder(file.stream);
    ASSERT_NE(context, nullptr);
    KL_INT32 w, h, samples, bits;
    ASSERT_TRUE(module->LoadFrameInfo(context, 0, &w, &h, &samples, &bits, nullptr));
    ASSERT_TRUE(frame.Create(w, h, 0x220));
    ASSERT_TRUE(module->Decode(context, &frame));
    module->DestroyDecoder(context);
  }
  for (KL_INT32 format : {0x220, 24, 8}) {
    SCOPED_TRACE(format);
    Fixture f;
    ASSERT_EQ(f.decoder->ReadImageInfo(file.stream, 0, nullptr), 0);
    EXPECT_EQ(f.decoder->ImageType(), CKL_ImageFileDecoder::kTypeTiff);
    EXPECT_EQ(f.decoder->Components(), 4);
    EXPECT_EQ(f.decoder->BitsPerComponent(), 0);
    ASSERT_EQ(f.decoder->CountFrames(nullptr, nullptr), 2);
    CKL_Bitmap target;
    ASSERT_TRUE(target.Create(30, 20, format));
    ASSERT_EQ(f.decoder->BeginDecode(&target, 0, 0, 30, 20, 0, true), 3);
    ASSERT_EQ(f.decoder->ResumeDecode(nullptr), 4);
    const int bpp = target.GetBPP() / 8;
    int worst = 0;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 30; ++x) {
        const KL_BYTE* q = frame.GetScanline(y) + x * 4;
        const KL_BYTE* p = target.GetScanline(y) + x * bpp;
        int want[4] = {q[0], q[1], q[2], q[3]};
        if (format != 0x220) {
          for (int i = 0; i < 3; ++i) want[i] = (want[i] * q[3] + (255 - q[3]) * 255) / 255;
        }
        if (format == 8) {
          worst =
              std::max(worst, std::abs(p[0] - (want[1] * 59 + want[2] * 30 + want[0] * 11) / 100));
          continue;
        }
        for (int i = 0; i < bpp; ++i) worst = std::max(worst, std::abs(p[i] - want[i]));
      }
    }
    EXPECT_EQ(worst, 0);
  }
}

TEST(ImageFileDecoder, GifFramesWithTransparencyMatchConvert) {
  if (!image_test::HaveTool("convert")) GTEST_SKIP();
  const std::string d = testing::TempDir() + "/imgdec_gif_";
  ASSERT_TRUE(image_test::WriteFile(d + "a.ppm", image_test::MakePpm(50, 40, 16, 5)));
  ASSERT_TRUE(image_test::WriteFile(d + "b.ppm", image_test::MakePpm(50, 40, 16, 6)));
  struct Case {
    const char* name;
    const char* options;
  } cases[] = {{"plain", ""}, {"interlaced", "-interlace GIF"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string gif = d + c.name + ".gif";
    // The first frame's most common colour becomes transparent.
    ASSERT_TRUE(image_test::Run("convert " + d + "a.ppm " + d + "b.ppm -fuzz 0 -transparent " +
                                "\"$(convert " + d + "a.ppm -format '%[pixel:p{0,0}]' info:)\" " +
                                c.options + " " + gif));
    const auto ref = image_test::ConvertToRgba(gif + "[0]");
    ASSERT_TRUE(ref.has_value());
    MemoryFile file(image_test::ReadFile(gif));
    for (bool pause : {false, true}) {
      Fixture f;
      ASSERT_EQ(f.decoder->ReadImageInfo(file.stream, 0, nullptr), 0);
      EXPECT_EQ(f.decoder->ImageType(), CKL_ImageFileDecoder::kTypeGif);
      AlwaysPause always;
      KL_INT32 frames = 0, status;
      while ((status = f.decoder->CountFrames(&frames, pause ? &always : nullptr)) == 1) {
      }
      ASSERT_EQ(status, 2);
      EXPECT_EQ(frames, 2);
      CKL_Bitmap target;
      ASSERT_TRUE(target.Create(50, 40, 0x220));
      target.Clear(0xffffffff);
      ASSERT_EQ(f.decoder->BeginDecode(&target, 0, 0, 50, 40, 0, true), 3);
      while ((status = f.decoder->ResumeDecode(pause ? &always : nullptr)) == 3) {
      }
      ASSERT_EQ(status, 4);
      int worst = 0, transparent = 0;
      for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 50; ++x) {
          const KL_BYTE* p = target.GetScanline(y) + x * 4;
          const uint8_t* q = ref->Pixel(x, y);
          worst = std::max(worst, std::abs(p[3] - q[3]));
          if (q[3] == 0) {
            ++transparent;
            continue;
          }
          for (int i = 0; i < 3; ++i) worst = std::max(worst, std::abs(p[i] - q[2 - i]));
        }
      }
      EXPECT_EQ(worst, 0);
      EXPECT_GT(transparent, 0);
    }
  }
}

}  // namespace imagefiledecoder_jpeg

}  // namespace

}  // namespace ckl_imagefiledecoder_test
