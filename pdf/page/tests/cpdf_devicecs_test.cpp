#include "pdf/page/cpdf_devicecs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "pdf/codecs/ckl_iccmodule.h"

namespace {

using Floats = std::vector<KL_FLOAT>;
using Bytes = std::vector<KL_BYTE>;

constexpr KL_FLOAT kNaN = std::numeric_limits<KL_FLOAT>::quiet_NaN();

Floats ToRGB(const CPDF_ColorSpace& cs, const Floats& components) {
  KL_FLOAT r = -9, g = -9, b = -9;
  EXPECT_TRUE(cs.ToRGB(components.data(), r, g, b));
  return {r, g, b};
}

Floats TableRGB(KL_FLOAT c, KL_FLOAT m, KL_FLOAT y, KL_FLOAT k) {
  KL_FLOAT r, g, b;
  KL_CmykToRgbFloat(c, m, y, k, r, g, b);
  return {r, g, b};
}

TEST(DeviceCSTest, FamilyGivesComponentCount) {
  const struct {
    KL_INT32 family;
    KL_INT32 components;
  } cases[] = {{PDFCS_DEVICEGRAY, 1}, {PDFCS_DEVICERGB, 3}, {PDFCS_DEVICECMYK, 4}, {7, 4}};
  for (const auto& c : cases) {
    CPDF_DeviceCS cs(c.family);
    EXPECT_EQ(cs.GetFamily(), c.family);
    EXPECT_EQ(cs.CountComponents(), c.components);
    EXPECT_EQ(cs.GetBaseCS(), nullptr);
    KL_FLOAT value = -1, min = -1, max = -1;
    cs.DefaultComponent(0, value, min, max);
    EXPECT_EQ(Floats({value, min, max}), Floats({0, 0, 1}));
  }
}

TEST(DeviceCSTest, ToRGB) {
  CPDF_DeviceCS gray(PDFCS_DEVICEGRAY), rgb(PDFCS_DEVICERGB), cmyk(PDFCS_DEVICECMYK);
  const struct {
    const CPDF_DeviceCS* cs;
    Floats components;
    Floats expected;
  } cases[] = {
      {&rgb, {1.5f, -0.1f, 0.3f}, {1, 0, 0.3f}},
      {&rgb, {kNaN, 0.25f, 1}, {0, 0.25f, 1}},
      {&gray, {0.4f}, {0.4f, 0.4f, 0.4f}},
      {&gray, {2}, {1, 1, 1}},
      {&gray, {kNaN}, {0, 0, 0}},
      {&cmyk, {0, 0, 0, 0}, {1, 1, 1}},
      {&cmyk, {1, 0, 0, 0}, TableRGB(1, 0, 0, 0)},
      {&cmyk, {0.2f, 0.5f, 0.1f, 0.3f}, TableRGB(0.2f, 0.5f, 0.1f, 0.3f)},
  };
  for (const auto& c : cases) EXPECT_EQ(ToRGB(*c.cs, c.components), c.expected);
  // The table's cyan node.
  const Floats cyan = ToRGB(cmyk, {1, 0, 0, 0});
  EXPECT_NEAR(cyan[1] * 255, 174, 4);
}

TEST(DeviceCSTest, CmykToRgbUsesTheFormulaAboveDepthZero) {
  CPDF_DeviceCS cmyk(PDFCS_DEVICECMYK);
  EXPECT_EQ(cmyk.AdjustConversionDepth(true), 1);
  const struct {
    Floats components;
    Floats expected;
  } cases[] = {
      {{0, 0, 0, 0}, {1, 1, 1}},
      {{0.25f, 0.5f, 0.75f, 0}, {0.75f, 0.5f, 0.25f}},
      {{0.25f, 0.5f, 0.75f, 0.5f}, {0.25f, 0, 0}},
      {{0, 0, 0, 1}, {0, 0, 0}},
      {{-0.5f, 0, 0, 0}, {1, 1, 1}},  // negative ink clamps, never above 1
  };
  for (const auto& c : cases) EXPECT_EQ(ToRGB(cmyk, c.components), c.expected);
  EXPECT_EQ(cmyk.AdjustConversionDepth(false), 0);
  EXPECT_EQ(ToRGB(cmyk, {0.25f, 0.5f, 0.75f, 0}), TableRGB(0.25f, 0.5f, 0.75f, 0));
}

TEST(DeviceCSTest, ConversionDepthNeverGoesBelowZero) {
  CPDF_DeviceCS cmyk(PDFCS_DEVICECMYK);
  EXPECT_EQ(cmyk.AdjustConversionDepth(false), 0);
  EXPECT_EQ(cmyk.AdjustConversionDepth(true), 1);
  EXPECT_EQ(cmyk.AdjustConversionDepth(true), 2);
  EXPECT_EQ(cmyk.AdjustConversionDepth(false), 1);
  EXPECT_EQ(cmyk.AdjustConversionDepth(false), 0);
  EXPECT_EQ(cmyk.AdjustConversionDepth(false), 0);
}

TEST(DeviceCSTest, FromRGB) {
  CPDF_DeviceCS gray(PDFCS_DEVICEGRAY), rgb(PDFCS_DEVICERGB), cmyk(PDFCS_DEVICECMYK);
  const struct {
    const CPDF_DeviceCS* cs;
    Floats rgb;
    bool ok;
    Floats components;
  } cases[] = {
      {&gray, {0.5f, 0.5f, 0.5f}, true, {0.5f}},
      {&gray, {0.5f, 0.4f, 0.5f}, false, {}},
      {&rgb, {0.1f, 0.2f, 0.3f}, true, {0.1f, 0.2f, 0.3f}},
      {&cmyk, {1, 0, 0}, true, {0, 1, 1, 0}},
      {&cmyk, {0.2f, 0.2f, 0.2f}, true, {0.8f, 0.8f, 0.8f, 0.8f}},
      {&cmyk, {0.75f, 0.5f, 1}, true, {0.25f, 0.5f, 0, 0}},
  };
  for (const auto& c : cases) {
    Floats out(c.cs->CountComponents(), -9);
    EXPECT_EQ(c.cs->FromRGB(out.data(), c.rgb[0], c.rgb[1], c.rgb[2]), c.ok);
    if (!c.ok) continue;
    ASSERT_EQ(out.size(), c.components.size());
    for (size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], c.components[i]) << i;
  }
}

TEST(DeviceCSTest, ToAndFromCMYK) {
  CPDF_DeviceCS gray(PDFCS_DEVICEGRAY), rgb(PDFCS_DEVICERGB), cmyk(PDFCS_DEVICECMYK);
  const Floats ink = {0.1f, 0.2f, 0.3f, 0.4f};
  KL_FLOAT c = -9, m = -9, y = -9, k = -9;
  EXPECT_TRUE(cmyk.ToCMYK(ink.data(), c, m, y, k));
  EXPECT_EQ(Floats({c, m, y, k}), ink);
  EXPECT_FALSE(rgb.ToCMYK(ink.data(), c, m, y, k));
  EXPECT_FALSE(gray.ToCMYK(ink.data(), c, m, y, k));

  Floats out(4, -9);
  EXPECT_TRUE(cmyk.FromCMYK(out.data(), 0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(out, ink);
  out.assign(3, -9);
  EXPECT_TRUE(rgb.FromCMYK(out.data(), 0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(out, TableRGB(0.1f, 0.2f, 0.3f, 0.4f));
  out.assign(1, -9);
  EXPECT_FALSE(gray.FromCMYK(out.data(), 0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(out[0], -9);
}

Bytes ConvertRow(const CPDF_DeviceCS& cs, const Bytes& src, KL_BOOL transform = false) {
  const int pixels = static_cast<int>(src.size()) / cs.CountComponents();
  Bytes dest(pixels * 3, 0xEE);
  cs.ConvertImageRow(dest.data(), src.data(), pixels, pixels, 1, transform);
  return dest;
}

Bytes TableBGR(KL_BYTE c, KL_BYTE m, KL_BYTE y, KL_BYTE k) {
  KL_BYTE r, g, b;
  KL_CmykToRgbBytes(c, m, y, k, r, g, b);
  return {b, g, r};
}

TEST(DeviceCSTest, ConvertImageRow) {
  CPDF_DeviceCS gray(PDFCS_DEVICEGRAY), rgb(PDFCS_DEVICERGB), cmyk(PDFCS_DEVICECMYK);
  EXPECT_EQ(ConvertRow(gray, {0, 128, 255}), Bytes({0, 0, 0, 128, 128, 128, 255, 255, 255}));
  EXPECT_EQ(ConvertRow(rgb, {1, 2, 3, 4, 5, 6}), Bytes({3, 2, 1, 6, 5, 4}));
  EXPECT_EQ(ConvertRow(cmyk, {0, 0, 0, 0}), Bytes({255, 255, 255}));
  EXPECT_EQ(ConvertRow(cmyk, {10, 200, 30, 40}), TableBGR(10, 200, 30, 40));
  // Complemented CMYK rows come out in the source's cyan, magenta, yellow
  // order: (255 - s) x (255 - k) / 255.
  EXPECT_EQ(ConvertRow(cmyk, {0, 100, 255, 0, 50, 60, 70, 255, 10, 20, 30, 128}, true),
            Bytes({255, 155, 0, 0, 0, 0, 122, 117, 112}));
  // The flag means nothing to the other families.
  EXPECT_EQ(ConvertRow(rgb, {1, 2, 3}, true), Bytes({3, 2, 1}));
}

TEST(DeviceCSTest, ConvertImageRowAboveDepthZero) {
  CPDF_DeviceCS cmyk(PDFCS_DEVICECMYK);
  cmyk.AdjustConversionDepth(true);
  EXPECT_EQ(ConvertRow(cmyk, {0, 0, 0, 255}), Bytes({0, 0, 0}));
  EXPECT_EQ(ConvertRow(cmyk, {128, 0, 0, 0}), Bytes({255, 255, 127}));
  EXPECT_EQ(ConvertRow(cmyk, {10, 20, 200, 100}), Bytes({0, 135, 145}));
}

TEST(DeviceCSTest, RgbRowsSwapInPlace) {
  CPDF_DeviceCS rgb(PDFCS_DEVICERGB);
  Bytes row = {1, 2, 3, 4, 5, 6};
  rgb.ConvertImageRow(row.data(), row.data(), 2, 2, 1, false);
  EXPECT_EQ(row, Bytes({3, 2, 1, 6, 5, 4}));
}

}  // namespace
