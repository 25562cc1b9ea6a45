#include "pdf/graphics/kl_blend.h"

#include <gtest/gtest.h>

#include "pdf/graphics/tests/iso_blend_reference.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace {

using iso_blend::IsoNonSeparable;
using iso_blend::IsoSeparable;
using iso_blend::Rgb;

TEST(BlendTest, SeparableExamples) {
  struct Case {
    const char* name;
    KL_INT32 mode, b, s, result;
  };
  const Case cases[] = {
      {"normal", KL_BLEND_NORMAL, 10, 200, 200},
      {"multiply", KL_BLEND_MULTIPLY, 100, 200, 78},
      {"screen", KL_BLEND_SCREEN, 100, 200, 222},
      {"dodge by 255", KL_BLEND_COLORDODGE, 0, 255, 255},
      {"dodge", KL_BLEND_COLORDODGE, 100, 155, 255},
      {"dodge small", KL_BLEND_COLORDODGE, 50, 100, 82},
      {"burn by 0", KL_BLEND_COLORBURN, 255, 0, 0},
      {"burn", KL_BLEND_COLORBURN, 200, 100, 115},
      {"difference", KL_BLEND_DIFFERENCE, 10, 250, 240},
      {"difference swapped", KL_BLEND_DIFFERENCE, 250, 10, 240},
      {"soft light of black", KL_BLEND_SOFTLIGHT, 0, 255, 0},
      {"soft light through the table", KL_BLEND_SOFTLIGHT, 64, 255, 128},
      {"soft light darkening", KL_BLEND_SOFTLIGHT, 100, 0, 100 - 255 * 155 * 100 / 255 / 255},
      {"exclusion", KL_BLEND_EXCLUSION, 100, 200, 144},
      {"unassigned 12", 12, 100, 200, 200},
      {"unassigned 20", 20, 100, 200, 200},
      {"above 24", 25, 100, 200, 200},
  };
  for (const Case& c : cases) EXPECT_EQ(KL_BlendChannel(c.mode, c.b, c.s), c.result) << c.name;
  EXPECT_EQ(KL_BlendChannel(KL_BLEND_OVERLAY, 200, 50),
            KL_BlendChannel(KL_BLEND_HARDLIGHT, 50, 200));
  for (int i = 0; i < 256; ++i) EXPECT_GE(KL_SoftLightTable[i], i);
}

TEST(BlendTest, NonSeparableExamples) {
  // A gray source has no saturation: Hue makes the backdrop gray at its
  // luminosity.
  const KL_BYTE gray[3] = {90, 90, 90};
  const KL_BYTE red[3] = {0, 0, 200};  // B, G, R
  KL_INT32 out[3];
  KL_BlendRgb(KL_BLEND_HUE, gray, red, out);
  EXPECT_EQ(out[0], out[1]);
  EXPECT_EQ(out[1], out[2]);
  EXPECT_EQ(out[0], 200 * 30 / 100);
  KL_BlendRgb(KL_BLEND_LUMINOSITY, gray, gray, out);
  EXPECT_EQ(out[2], 90);

  const KL_BYTE src[4] = {10, 20, 30, 40}, back[4] = {200, 100, 50, 7};
  KL_INT32 cmyk[4];
  KL_BlendCmyk(KL_BLEND_LUMINOSITY, src, back, cmyk);
  EXPECT_EQ(cmyk[3], 40);
  KL_BlendCmyk(KL_BLEND_HUE, src, back, cmyk);
  EXPECT_EQ(cmyk[3], 7);
}

TEST(BlendTest, SeparableModesAgreeWithTheStandardWithinTwoLevels) {
  std::mt19937 random(135);
  for (int mode = KL_BLEND_MULTIPLY; mode <= KL_BLEND_EXCLUSION; ++mode) {
    int worst = 0;
    for (int i = 0; i < 100000; ++i) {
      const int b = random() % 256, s = random() % 256;
      const double iso = 255 * IsoSeparable(mode, b / 255.0, s / 255.0);
      worst = std::max(
          worst, static_cast<int>(std::ceil(std::fabs(KL_BlendChannel(mode, b, s) - iso) - 1e-9)));
    }
    EXPECT_LE(worst, 2) << "mode " << mode;
  }
}

TEST(BlendTest, NonSeparableModesAgreeWithTheStandard) {
  std::mt19937 random(136);
  for (int mode = KL_BLEND_HUE; mode <= KL_BLEND_LUMINOSITY; ++mode) {
    int within = 0, worst = 0;
    constexpr int kPixels = 100000;
    for (int i = 0; i < kPixels; ++i) {
      KL_BYTE s[3], b[3];
      for (int k = 0; k < 3; ++k) {
        s[k] = static_cast<KL_BYTE>(random());
        b[k] = static_cast<KL_BYTE>(random());
      }
      KL_INT32 out[3];
      KL_BlendRgb(mode, s, b, out);
      const Rgb iso = IsoNonSeparable(mode, {b[2] / 255.0, b[1] / 255.0, b[0] / 255.0},
                                      {s[2] / 255.0, s[1] / 255.0, s[0] / 255.0});
      int deviation = 0;
      for (int k = 0; k < 3; ++k)
        deviation = std::max(
            deviation, static_cast<int>(std::ceil(std::fabs(out[2 - k] - 255 * iso[k]) - 1e-9)));
      within += deviation <= 3;
      worst = std::max(worst, deviation);
    }
    EXPECT_GE(within, kPixels * 995 / 1000) << "mode " << mode;
    EXPECT_LE(worst, 10) << "mode " << mode;
  }
}

}  // namespace
