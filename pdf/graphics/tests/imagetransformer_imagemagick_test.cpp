// Mirroring, axis exchange and transformation against ImageMagick on the
// same pixels: exact for the lossless operations, within a few levels for
// bilinear resampling.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/ckl_matrix.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_weighttable.h"
#include "pdf/graphics/tests/bitmap_file_util.h"
#include "pdf/graphics/tests/graphics_test_util.h"

namespace {

using graphics_test::HaveTool;
using graphics_test::Pixels;
using graphics_test::RunCommand;
using graphics_test::TempDir;
using graphics_test::ToFile;
using graphics_test::WriteFile;
using Bytes = std::vector<KL_BYTE>;

std::unique_ptr<CKL_Bitmap> RandomImage(KL_INT32 w, KL_INT32 h, KL_INT32 format, uint32_t seed) {
  auto bitmap = std::make_unique<CKL_Bitmap>();
  EXPECT_TRUE(bitmap->Create(w, h, format));
  std::mt19937 random(seed);
  for (KL_INT32 i = 0; i < bitmap->GetPitch() * h; ++i)
    bitmap->GetBuffer()[i] = static_cast<KL_BYTE>(random());
  return bitmap;
}

class TransformerMagickTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTool("convert")) GTEST_SKIP() << "ImageMagick not installed";
  }
  TempDir dir_{"transformer_magick"};

  // ImageMagick's result of `options` on the bitmap, as the file bytes of
  // the same kind.
  Bytes Magick(const CKL_Bitmap& bitmap, const std::string& options, const std::string& ext) {
    const std::string in = dir_.File("in." + ext), out = dir_.File("out." + ext);
    WriteFile(in, ToFile(bitmap));
    std::remove(out.c_str());
    EXPECT_TRUE(RunCommand("convert " + in + " " + options + " " + out)) << options;
    return Pixels(out);
  }
};

std::string Extension(KL_INT32 format) {
  switch (format) {
    case KL_DIB_1bppRgb:
      return "pbm";
    case KL_DIB_8bppRgb:
      return "pgm";
    case KL_DIB_Rgb:
      return "ppm";
    default:
      return "pam";
  }
}

Bytes FileBytes(const CKL_Bitmap& bitmap) {
  const std::string file = ToFile(bitmap);
  const size_t header = bitmap.GetFormat() == KL_DIB_Argb ? file.find("ENDHDR\n") + 7
                        : bitmap.GetBPP() == 1            ? file.find('\n', 3) + 1
                                                          : file.find("255\n") + 4;
  return Bytes(file.begin() + header, file.end());
}

// PBM rows end in padding bits that carry no pixels: cleared for the
// comparison.
Bytes ClearPadding(Bytes rows, KL_INT32 width) {
  const KL_INT32 row_bytes = (width + 7) / 8;
  if (width % 8 == 0) return rows;
  const KL_BYTE keep = static_cast<KL_BYTE>(0xFF << (8 - width % 8));
  for (size_t i = row_bytes - 1; i < rows.size(); i += row_bytes) rows[i] &= keep;
  return rows;
}

TEST_F(TransformerMagickTest, LosslessOperationsAreExact) {
  const KL_INT32 formats[] = {KL_DIB_1bppRgb, KL_DIB_8bppRgb, KL_DIB_Rgb, KL_DIB_Argb};
  const KL_INT32 w = 37, h = 23;
  for (KL_INT32 format : formats) {
    auto src = RandomImage(w, h, format, 11 + format);
    const std::string ext = Extension(format);
    struct Case {
      const char* options;
      std::unique_ptr<CKL_Bitmap> ours;
    };
    Case cases[] = {
        {"-transpose", src->SwapXY(false, false)}, {"-transverse", src->SwapXY(true, true)},
        {"-flip", src->FlipImage(false, true)},    {"-flop", src->FlipImage(true, false)},
        {"-rotate 90", src->SwapXY(true, false)},  {"-rotate 270", src->SwapXY(false, true)},
    };
    for (Case& c : cases) {
      ASSERT_TRUE(c.ours) << c.options;
      Bytes ours = FileBytes(*c.ours), theirs = Magick(*src, c.options, ext);
      if (format == KL_DIB_1bppRgb) {
        ours = ClearPadding(ours, c.ours->GetWidth());
        theirs = ClearPadding(theirs, c.ours->GetWidth());
      }
      EXPECT_EQ(ours, theirs) << format << " " << c.options;
    }
    // Quarter turns through TransformTo at 1:1: the stretch keeps the
    // pixels (1-bit images come back as 0 and 255 bytes).
    struct Turn {
      const char* options;
      CKL_Matrix matrix;
    };
    const Turn turns[] = {
        {"-rotate 90", CKL_Matrix(0, static_cast<KL_FLOAT>(w), static_cast<KL_FLOAT>(h), 0, 0, 0)},
        {"-rotate 270", CKL_Matrix(0, static_cast<KL_FLOAT>(-w), static_cast<KL_FLOAT>(-h), 0,
                                   static_cast<KL_FLOAT>(h), static_cast<KL_FLOAT>(w))},
    };
    if (format == KL_DIB_Argb) continue;  // alpha is filtered premultiplied
    for (const Turn& t : turns) {
      KL_INT32 left = -1, top = -1;
      auto out = src->TransformTo(&t.matrix, left, top, 0);
      ASSERT_TRUE(out) << t.options;
      EXPECT_EQ(left, 0);
      EXPECT_EQ(top, 0);
      auto expected_src = src->Clone();
      if (format == KL_DIB_1bppRgb) {  // as the stretch delivers it: 0 and 255 bytes
        expected_src = std::make_unique<CKL_Bitmap>();
        ASSERT_TRUE(expected_src->Create(w, h, KL_DIB_8bppRgb));
        for (KL_INT32 y = 0; y < h; ++y)
          for (KL_INT32 x = 0; x < w; ++x)
            expected_src->GetBuffer()[y * expected_src->GetPitch() + x] =
                static_cast<KL_BYTE>(src->GetPixel(x, y));
      }
      EXPECT_EQ(FileBytes(*out),
                Magick(*expected_src, t.options, format == KL_DIB_Rgb ? "ppm" : "pgm"))
          << format << " " << t.options;
    }
  }
}

// Smooth gradients and a disc: resampling differences stay small.
std::unique_ptr<CKL_Bitmap> Smooth(KL_INT32 w, KL_INT32 h) {
  auto bitmap = std::make_unique<CKL_Bitmap>();
  EXPECT_TRUE(bitmap->Create(w, h, KL_DIB_Rgb));
  for (KL_INT32 y = 0; y < h; ++y) {
    KL_BYTE* row = bitmap->GetBuffer() + static_cast<size_t>(y) * bitmap->GetPitch();
    for (KL_INT32 x = 0; x < w; ++x) {
      const double r = 128 + 100 * std::sin(x / 37.0) * std::cos(y / 23.0);
      const double g = 255.0 * x / w;
      const double d = std::hypot(x - w / 2.0, y - h / 2.0);
      const double b = 130 + 90 * std::tanh((70 - d) / 6);
      row[x * 3] = static_cast<KL_BYTE>(b);
      row[x * 3 + 1] = static_cast<KL_BYTE>(g);
      row[x * 3 + 2] = static_cast<KL_BYTE>(r);
    }
  }
  return bitmap;
}

TEST_F(TransformerMagickTest, BilinearResamplingAgrees) {
  const KL_INT32 w = 300, h = 200;
  auto src = Smooth(w, h);
  const double pi = std::acos(-1.0);
  // Image pixel (x, y) goes to device (sa x + sc y + tx, sb x + sd y + ty):
  // rotations at scale 1 and a skew.
  struct Case {
    const char* name;
    double sa, sb, sc, sd;
  };
  std::vector<Case> cases;
  for (double degrees : {30.0, 45.0, 150.0}) {
    const double t = degrees * pi / 180;
    cases.push_back({"rotation", std::cos(t), std::sin(t), -std::sin(t), std::cos(t)});
  }
  cases.push_back({"skew", 1.0, 0.0, 0.4, 1.0});
  for (const Case& c : cases) {
    // The unit square's matrix: (0, 0) is the image's bottom-left corner,
    // so image row y sits at v = 1 - y / h.
    const double a = c.sa * w, b = c.sb * w, cc = -c.sc * h, d = -c.sd * h;
    const double e = c.sc * h + 400, f = c.sd * h + 400;
    const CKL_Matrix m(static_cast<KL_FLOAT>(a), static_cast<KL_FLOAT>(b),
                       static_cast<KL_FLOAT>(cc), static_cast<KL_FLOAT>(d),
                       static_cast<KL_FLOAT>(e), static_cast<KL_FLOAT>(f));
    KL_INT32 left = 0, top = 0;
    auto ours = src->TransformTo(&m, left, top, KL_STRETCH_LINEAR);
    ASSERT_TRUE(ours) << c.name;
    const KL_INT32 ow = ours->GetWidth(), oh = ours->GetHeight();
    // The same mapping for ImageMagick, in its pixel-edge coordinates,
    // onto a canvas at (left, top) of our result's size.
    // (tx, ty): the device position of image pixel edge (0, 0).
    const double tx = e + cc, ty = f + d;
    char options[512];
    std::snprintf(options, sizeof options,
                  "-alpha set -virtual-pixel transparent -interpolate Bilinear -filter Point "
                  "-define distort:viewport=%dx%d+%d+%d -distort AffineProjection "
                  "'%.9f,%.9f,%.9f,%.9f,%.9f,%.9f' +repage -depth 8",
                  ow, oh, left, top, c.sa, c.sb, c.sc, c.sd, tx, ty);
    const Bytes theirs = Magick(*src, options, "pam");
    ASSERT_EQ(theirs.size(), static_cast<size_t>(ow) * oh * 4) << c.name;
    // Pixels well inside the image (2 pixels from its edge) count.
    CKL_Matrix inverse;
    inverse.SetReverse(m);
    long counted = 0, close = 0, bias = 0;
    int worst = 0;
    for (KL_INT32 y = 0; y < oh; ++y)
      for (KL_INT32 x = 0; x < ow; ++x) {
        KL_FLOAT u = static_cast<KL_FLOAT>(left + x + 0.5),
                 v = static_cast<KL_FLOAT>(top + y + 0.5);
        inverse.TransformPoint(u, v);
        if (u * w < 2 || u * w > w - 2 || v * h < 2 || v * h > h - 2) continue;
        const KL_BYTE* p = ours->GetScanline(y) + x * 4;
        const KL_BYTE* q = theirs.data() + (static_cast<size_t>(y) * ow + x) * 4;
        int diff = 0;
        for (int i = 0; i < 3; ++i) diff = std::max(diff, std::abs(p[i] - q[2 - i]));
        for (int i = 0; i < 3; ++i) bias += q[2 - i] - p[i];
        ++counted;
        close += diff <= 6;
        worst = std::max(worst, diff);
      }
    // Our bilinear weights (255 - u and u, divided by 256, twice) come out
    // darker by 1.6 to 1.9 levels on average, the matrix coefficients are
    // rounded to 1/256 pixel and stepped along rows (a drift of up to 0.7
    // pixel at the far end of a 360-pixel row, 5 to 7 levels on the disc's
    // edge), and the skew's stretch to the rounded-up unit length resamples
    // once more: the bound is 6 levels, not 3.
    EXPECT_GE(close, counted * 99 / 100) << c.name << " worst " << worst;
    EXPECT_LT(static_cast<double>(bias) / counted / 3, 2.5) << c.name;
  }
}

}  // namespace
