// Scaled decoding checked against a reference resampler written here from
// the weight formulas: BMP rows (bottom-up, many-tap weights) and PNG rows
// (top-down, two-tap weights), halved and enlarged 2.5 times, with and
// without interpolation. Also ARGB decodes of BMP and JPEG files compared
// with ImageMagick, and a CMYK TIFF.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/ckl_memorystream.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/codecs/ckl_imagefiledecoder.h"
#include "pdf/codecs/tests/image_file_test_tools.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/kl_cmyk.h"

namespace imagefiledecoder_scaling {
namespace {

using Bytes = std::vector<KL_BYTE>;

int RoundHalfAway(double x) { return static_cast<int>(x >= 0 ? x + 0.5 : x - 0.5); }

// A picture as B, G, R rows, top-down.
struct Picture {
  int width = 0, height = 0;
  Bytes bgr;
  const KL_BYTE* Pixel(int x, int y) const {
    return bgr.data() + (static_cast<size_t>(y) * width + x) * 3;
  }
};

Picture MakePicture(int width, int height) {
  Picture p{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      p.bgr.push_back(static_cast<KL_BYTE>(x * 29 + y * 3));
      p.bgr.push_back(static_cast<KL_BYTE>(y * 41 + 7));
      p.bgr.push_back(static_cast<KL_BYTE>((x * y * 17) ^ 0x5a));
    }
  }
  return p;
}

Bytes ToPpm(const Picture& p) {
  const std::string header =
      "P6 " + std::to_string(p.width) + " " + std::to_string(p.height) + " 255\n";
  Bytes out(header.begin(), header.end());
  for (size_t i = 0; i < p.bgr.size(); i += 3) {
    out.push_back(p.bgr[i + 2]);
    out.push_back(p.bgr[i + 1]);
    out.push_back(p.bgr[i]);
  }
  return out;
}

Bytes ToBmp24(const Picture& p) {
  return image_test::MakeBmp24(p.width, p.height, [&p](int x, int y, KL_BYTE* bgr) {
    std::copy(p.Pixel(x, y), p.Pixel(x, y) + 3, bgr);
  });
}

// One destination position's taps: source positions and 16.16 weights.
using Taps = std::vector<std::pair<int, int>>;

// The many-tap table (BMP and JPEG rows), destination and source starting
// at 0 and growing.
std::vector<Taps> ManyTapTable(int dest, int src, bool interpolate) {
  std::vector<Taps> table(dest);
  const double scale = static_cast<double>(src) / dest;
  for (int p = 0; p < dest; ++p) {
    Taps& taps = table[p];
    if (scale < 1) {
      const double s = (p + 0.5) * scale;
      if (!interpolate) {
        taps.push_back({std::clamp(static_cast<int>(std::floor(s)), 0, src - 1), 65536});
        continue;
      }
      const int start = std::clamp(static_cast<int>(std::floor(s - 0.5)), 0, src - 1);
      const int end = std::clamp(static_cast<int>(std::floor(s + 0.5)), 0, src - 1);
      if (start == end) {
        taps.push_back({start, 65536});
        continue;
      }
      const int second = RoundHalfAway((s - start - 0.5) * 65536);
      taps.push_back({start, 65536 - second});
      taps.push_back({end, second});
      continue;
    }
    const double s0 = p * scale, s1 = s0 + scale;
    const int start = std::clamp(static_cast<int>(std::floor(s0)), 0, src - 1);
    const int end = std::clamp(static_cast<int>(std::ceil(s1)), 0, src - 1);
    for (int j = start; j <= end; ++j) {
      const double lo = std::max<double>(j / scale, p),
                   hi = std::min<double>((j + 1) / scale, p + 1);
      const double overlap = std::max(0.0, hi - lo);
      if (overlap == 0 && j == end) break;
      taps.push_back({j, RoundHalfAway(overlap * 65536)});
    }
  }
  return table;
}

// The two-tap table of PNG columns.
std::vector<Taps> TwoTapTable(int dest, int src, bool interpolate) {
  std::vector<Taps> table(dest, Taps{{0, 65536}, {0, 0}});
  const double scale = static_cast<double>(dest) / src;
  if (scale <= 1) {
    for (int i = 0; i < dest; ++i) {
      const int s = RoundHalfAway(i / scale);
      table[i] = {{s, 65536}, {s, 0}};
    }
    return table;
  }
  int prev = 0;
  for (int i = 0; i < src; ++i) {
    const int d = RoundHalfAway(scale * i);
    if (d < dest) table[d] = {{i, 65536}, {i, 0}};
    if (i == src - 1 && d < dest - 1) {
      for (int j = prev + 1; j < dest; ++j) table[j] = {{i, 65536}, {i, 0}};
      break;
    }
    for (int j = prev + 1; j < d; ++j) {
      const int first =
          interpolate ? RoundHalfAway(static_cast<double>(d - j) / (d - prev) * 65536) : 65536;
      table[j] = {{i - 1, first}, {i, 65536 - first}};
    }
    prev = d;
  }
  return table;
}

// The vertical table: each destination row's two anchor rows and weights.
std::vector<Taps> AnchorTable(int dest, int src) {
  std::vector<Taps> table(dest);
  const double scale = static_cast<double>(dest) / src;
  if (scale <= 1) {
    for (int i = 0; i < dest; ++i) table[i] = {{i, 65536}, {i, 0}};
    return table;
  }
  std::vector<int> anchors = {0};
  for (int k = 0;; ++k) {
    const int a = static_cast<int>(scale * (k + 1));
    if (a >= dest) break;
    anchors.push_back(a);
  }
  for (size_t n = 0; n < anchors.size(); ++n) {
    const int a = anchors[n];
    table[a] = {{a, 65536}, {a, 0}};
    const int b = n + 1 < anchors.size() ? anchors[n + 1] : dest;
    for (int i = a + 1; i < b; ++i) {
      if (n + 1 == anchors.size()) {
        table[i] = {{a, 65536}, {a, 0}};
        continue;
      }
      const int first = RoundHalfAway(static_cast<double>(b - i) / (b - a) * 65536);
      table[i] = {{a, first}, {b, 65536 - first}};
    }
  }
  return table;
}

// The expected 24-bit destination of decoding the picture into dest_w x
// dest_h, rows arriving bottom-up with many-tap columns (BMP) or top-down
// with two-tap columns (PNG). Rows never written stay white.
Picture Reference(const Picture& src, int dest_w, int dest_h, bool interpolate, bool bmp) {
  Picture out{dest_w, dest_h, Bytes(static_cast<size_t>(dest_w) * dest_h * 3, 0xff)};
  auto row = [&](int y) { return out.bgr.data() + static_cast<size_t>(y) * dest_w * 3; };
  const std::vector<Taps> columns = bmp ? ManyTapTable(dest_w, src.width, interpolate)
                                        : TwoTapTable(dest_w, src.width, interpolate);
  const std::vector<Taps> anchors = AnchorTable(dest_h, src.height);
  const double sy = static_cast<double>(dest_h) / src.height;
  const int k = static_cast<int>(sy);
  const int bottom = dest_h;
  auto blend = [&](int j) {
    const Taps& t = anchors[j];
    for (int i = 0; i < dest_w * 3; ++i) {
      row(j)[i] = static_cast<KL_BYTE>(
          (t[0].second * row(t[0].first)[i] + t[1].second * row(t[1].first)[i]) >> 16);
    }
  };
  auto copy_down = [&](int d, int last) {
    for (int j = d + 1; j <= last && j < bottom; ++j)
      std::copy(row(d), row(d) + dest_w * 3, row(j));
  };
  for (int n = 0; n < src.height; ++n) {
    const int r = bmp ? src.height - 1 - n : n;
    const int d = static_cast<int>(r * sy);
    if (d >= bottom) continue;
    for (int c = 0; c < dest_w; ++c) {
      for (int b = 0; b < 3; ++b) {
        int sum = 0;
        for (const auto& [s, w] : columns[c]) sum += w * src.Pixel(s, r)[b];
        row(d)[c * 3 + b] = static_cast<KL_BYTE>(sum >> 16);
      }
    }
    if (sy <= 1) continue;
    if (bmp && interpolate) {  // bottom-up rows blend toward the row below
      if (d + k < bottom - 1) {
        for (int j = d + k; j > d; --j) blend(j);
      } else {
        copy_down(d, bottom - 1);
      }
    } else if (!interpolate) {
      copy_down(d, d + static_cast<int>(std::ceil(sy - 1)));
    } else if (d - k < 0) {
      if (d + k >= bottom - 1) copy_down(d, bottom - 1);
    } else {
      for (int j = d - k; j < d; ++j) blend(j);
      if (d + k >= bottom - 1) copy_down(d, bottom - 1);
    }
  }
  return out;
}

using image_test::MemoryFile;

// Decodes file into a new bitmap of the format; false on any failure.
bool Decode(MemoryFile& file, int width, int height, KL_INT32 format, bool interpolate,
            CKL_Bitmap& target) {
  CKL_CodecModules* modules = CKL_CodecModules::New();
  CKL_ImageFileDecoder* decoder = modules->NewImageFileDecoder();
  bool ok = decoder->ReadImageInfo(file.stream, 0, nullptr) == 0 &&
            decoder->CountFrames(nullptr, nullptr) == 2 && target.Create(width, height, format);
  if (ok) {
    target.Clear(0xffffffff);
    ok = decoder->BeginDecode(&target, 0, 0, width, height, 0, interpolate) == 3;
  }
  KL_INT32 status = 3;
  while (ok && status == 3) status = decoder->ResumeDecode(nullptr);
  ok = ok && status == 4;
  delete decoder;
  CKL_CodecModules::Delete(modules);
  return ok;
}

TEST(ImageFileDecoderScaling, HalfAndTwoAndAHalfTimesMatchTheReference) {
  const Picture picture = MakePicture(12, 8);
  const std::string dir = testing::TempDir() + "/imgscale_";
  const bool have_convert = image_test::HaveTool("convert");
  if (have_convert) {
    ASSERT_TRUE(image_test::WriteFile(dir + "in.ppm", ToPpm(picture)));
    ASSERT_TRUE(image_test::Run("convert " + dir + "in.ppm PNG24:" + dir + "in.png"));
  }
  struct Case {
    int width, height;
    bool interpolate;
  } cases[] = {{6, 4, true}, {6, 4, false}, {30, 20, false}, {30, 20, true}, {5, 3, true}};
  for (bool bmp : {true, false}) {
    if (!bmp && !have_convert) continue;
    MemoryFile file(bmp ? ToBmp24(picture) : image_test::ReadFile(dir + "in.png"));
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(bmp ? "bmp " : "png ") + std::to_string(c.width) + "x" +
                   std::to_string(c.height) + (c.interpolate ? " interpolated" : ""));
      CKL_Bitmap target;
      ASSERT_TRUE(Decode(file, c.width, c.height, 24, c.interpolate, target));
      const Picture want = Reference(picture, c.width, c.height, c.interpolate, bmp);
      int mismatches = 0;
      std::string first;
      for (int y = 0; y < c.height; ++y) {
        for (int i = 0; i < c.width * 3; ++i) {
          const int got = target.GetScanline(y)[i], expected = want.Pixel(0, y)[i];
          if (got == expected) continue;
          if (mismatches++ == 0) {
            first = "x " + std::to_string(i / 3) + " y " + std::to_string(y) + " byte " +
                    std::to_string(i % 3) + ": " + std::to_string(got) + " want " +
                    std::to_string(expected);
          }
        }
      }
      EXPECT_EQ(mismatches, 0) << first;
    }
  }
}

// Frame 0 at its own size into ARGB against ImageMagick's decoding: exact
// for BMP, within 2 per channel for JPEG (the inverse DCTs may differ).
TEST(ImageFileDecoderScaling, BmpAndJpegMatchConvert) {
  if (!image_test::HaveTool("convert") || !image_test::HaveTool("cjpeg")) GTEST_SKIP();
  const std::string dir = testing::TempDir() + "/imgscale_peer_";
  ASSERT_TRUE(image_test::WriteFile(dir + "in.ppm", image_test::MakePpm(45, 31, 0, 11)));
  ASSERT_TRUE(image_test::Run("convert " + dir + "in.ppm BMP3:" + dir + "in.bmp"));
  ASSERT_TRUE(image_test::Run("convert " + dir + "in.ppm -type palette BMP3:" + dir + "pal.bmp"));
  ASSERT_TRUE(image_test::Run("cjpeg -quality 85 " + dir + "in.ppm > " + dir + "in.jpg"));
  ASSERT_TRUE(image_test::Run("convert " + dir + "in.ppm -colorspace gray pgm:- | cjpeg > " + dir +
                              "gray.jpg"));
  struct Case {
    const char* name;
    int tolerance;
  } cases[] = {{"in.bmp", 0}, {"pal.bmp", 0}, {"in.jpg", 2}, {"gray.jpg", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto ref = image_test::ConvertToRgba(dir + c.name);
    ASSERT_TRUE(ref.has_value());
    MemoryFile file(image_test::ReadFile(dir + c.name));
    CKL_Bitmap target;
    ASSERT_TRUE(Decode(file, ref->width, ref->height, 0x220, true, target));
    int worst = 0;
    for (int y = 0; y < ref->height; ++y) {
      for (int x = 0; x < ref->width; ++x) {
        const KL_BYTE* p = target.GetScanline(y) + x * 4;
        const uint8_t* q = ref->Pixel(x, y);
        const int diffs[4] = {p[0] - q[2], p[1] - q[1], p[2] - q[0], p[3] - q[3]};
        for (int v : diffs) worst = std::max(worst, std::abs(v));
      }
    }
    EXPECT_LE(worst, c.tolerance);
  }
}

// A CMYK TIFF decodes through the system's ink model: each plain ink gives
// the colour KL_CmykToRgbBytes gives for it.
TEST(ImageFileDecoderScaling, CmykTiff) {
  if (!image_test::HaveTool("convert")) GTEST_SKIP();
  const std::string dir = testing::TempDir() + "/imgscale_cmyk_";
  ASSERT_TRUE(
      image_test::Run("convert -size 4x1 xc:white xc:cyan xc:magenta xc:black "
                      "+append -colorspace CMYK -depth 8 -compress none " +
                      dir + "in.tif"));
  MemoryFile file(image_test::ReadFile(dir + "in.tif"));
  CKL_CodecModules* modules = CKL_CodecModules::New();
  CKL_ImageFileDecoder* decoder = modules->NewImageFileDecoder();
  ASSERT_EQ(decoder->ReadImageInfo(file.stream, 0, nullptr), 0);
  EXPECT_EQ(decoder->ImageType(), CKL_ImageFileDecoder::kTypeTiff);
  delete decoder;
  CKL_CodecModules::Delete(modules);
  CKL_Bitmap target;
  ASSERT_TRUE(Decode(file, 16, 1, 24, false, target));
  const KL_BYTE inks[4][4] = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 0, 255}};
  for (int x = 0; x < 16; ++x) {
    const KL_BYTE* ink = inks[x / 4];
    KL_BYTE r, g, b;
    KL_CmykToRgbBytes(ink[0], ink[1], ink[2], ink[3], r, g, b);
    const KL_BYTE* p = target.GetScanline(0) + x * 3;
    EXPECT_LE(std::abs(p[0] - b) + std::abs(p[1] - g) + std::abs(p[2] - r), 3)
        << x << ": " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
  }
}

}  // namespace
}  // namespace imagefiledecoder_scaling
