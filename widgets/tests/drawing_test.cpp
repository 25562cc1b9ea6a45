// Device drawing: colour conversions, borders, gradients and spelling
// marks on a bitmap device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/ckl_matrix.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "widgets/cpwl_fontprovider.h"
#include "widgets/pwl_drawing.h"
#include "widgets/tests/edit_test_util.h"

namespace {

// A hostile Rect maps far outside the integer range; its clip converted
// out of range before (undefined), now it keeps to the range's ends.
TEST(DeviceClipRectTest, EdgesAreCutTowardZeroWithinTheIntegerRange) {
  struct Case {
    CKL_FloatRect clip;
    KL_RECT expected;
  } cases[] = {
      {CKL_FloatRect(10.7f, 99.5f, 1.2f, 19.9f), KL_RECT{10, 1, 99, 19}},
      {CKL_FloatRect(-4e9f, 4e9f, -4e9f, 4e9f),
       KL_RECT{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}},
      {CKL_FloatRect(-5.5f, 1e30f, -1e30f, 0), KL_RECT{-5, INT32_MIN, INT32_MAX, 0}},
  };
  for (const Case& c : cases) {
    const KL_RECT r = PWL_DeviceClipRect(c.clip, nullptr);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
  }
  const CKL_Matrix flip(2, 0, 0, -2, 0, 40);
  const KL_RECT mapped = PWL_DeviceClipRect(CKL_FloatRect(1, 10, 2, 5), &flip);
  EXPECT_EQ(mapped.left, 2);
  EXPECT_EQ(mapped.top, 30);
  EXPECT_EQ(mapped.right, 20);
  EXPECT_EQ(mapped.bottom, 36);
}

TEST(ColorConversionTest, Table) {
  KL_FLOAT gray = -1;
  PWL_RGBToGray(0.2f, 0.4f, 0.6f, &gray);
  EXPECT_NEAR(gray, 0.362f, 1e-6);
  gray = -1;
  PWL_RGBToGray(1.2f, 0.4f, 0.6f, &gray);
  EXPECT_EQ(gray, -1) << "an input outside 0..1 leaves the output";
  KL_FLOAT r = -1, g = -1, b = -1;
  PWL_CMYKToRGB(0.5f, 0, 0, 0.7f, &r, &g, &b);
  EXPECT_NEAR(r, 0, 1e-6);
  EXPECT_NEAR(g, 0.3f, 1e-6);
  EXPECT_NEAR(b, 0.3f, 1e-6);
  KL_FLOAT c = -1, m = -1, y = -1, k = -1;
  PWL_RGBToCMYK(0.2f, 0.5f, 0.9f, &c, &m, &y, &k);
  EXPECT_NEAR(k, 0.1f, 1e-6);
  EXPECT_NEAR(c, 0.8f, 1e-6);
  PWL_GrayToCMYK(0.25f, &c, &m, &y, &k);
  EXPECT_NEAR(k, 0.75f, 1e-6);
  PWL_CMYKToGray(0.5f, 0.5f, 0.5f, 0.2f, &gray);
  EXPECT_NEAR(gray, 0.3f, 1e-6);

  EXPECT_EQ(PWL_ColorToARGB(CPWL_Color(PWL_COLORTYPE_RGB, 1, 0.5f, 0), 255), 0xFFFF7F00u);
  EXPECT_EQ(PWL_ColorToARGB(CPWL_Color(), 255), 0u);
  EXPECT_EQ(PWL_ColorToARGB(CPWL_Color(9, 1, 1, 1), 128), 0x80000000u);
  EXPECT_EQ(PWL_ColorToARGB(CPWL_Color(PWL_COLORTYPE_GRAY, 1), 255), 0xFFFFFFFFu);
  EXPECT_EQ(PWL_ColorToARGB(CPWL_Color(PWL_COLORTYPE_CMYK, 0, 0, 0, 1), 255), 0xFF000000u);

  EXPECT_TRUE(PWL_IsDarkColor(CPWL_Color(PWL_COLORTYPE_GRAY, 0.4f)));
  EXPECT_FALSE(PWL_IsDarkColor(CPWL_Color(PWL_COLORTYPE_RGB, 0.5f, 0.5f, 0.5f)));
  EXPECT_TRUE(PWL_IsDarkColor(CPWL_Color(PWL_COLORTYPE_CMYK, 0.5f, 0.5f, 0.5f, 0.6f)));
  EXPECT_FALSE(PWL_IsDarkColor(CPWL_Color()));
  EXPECT_TRUE(PWL_IsDarkColor(CPWL_Color(7)));
}

TEST(ZigzagTest, PointsAndBounds) {
  CKL_PathData path;
  PWL_AddZigzagPath(path, 10, 20, 5, 1.5f);
  ASSERT_EQ(path.GetPointCount(), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_FLOAT_EQ(path.GetPointX(i), 10 + 1.5f * i);
    EXPECT_FLOAT_EQ(path.GetPointY(i), i % 2 ? 6.5f : 5);
  }
  // A step that cannot advance draws a straight underline.
  for (KL_FLOAT step : {0.0f, -2.0f, std::numeric_limits<KL_FLOAT>::quiet_NaN()}) {
    CKL_PathData straight;
    PWL_AddZigzagPath(straight, 10, 20, 5, step);
    ASSERT_EQ(straight.GetPointCount(), 2) << step;
    EXPECT_FLOAT_EQ(straight.GetPointX(1), 20);
    EXPECT_FLOAT_EQ(straight.GetPointY(1), 5);
  }
  CKL_PathData wide;
  PWL_AddZigzagPath(wide, 0, 1e6f, 0, 0.001f);
  EXPECT_LE(wide.GetPointCount(), PWL_MAX_ZIGZAG_POINTS + 1);
  EXPECT_GT(wide.GetPointX(wide.GetPointCount() - 1), 0.99e6f);
}

// Collects the words offered and rejects the listed ones.
class RecordingChecker : public CPWL_SpellCheckProvider {
 public:
  bool CheckWord(const CKL_ByteString& word) override {
    offered.emplace_back(static_cast<const char*>(word), word.GetLength());
    return word != "wrongg";
  }
  void GetSuggestions(const CKL_ByteString&, std::vector<CKL_ByteString>&) override {}
  std::vector<std::string> offered;
};

class NullFonts : public CPWL_FontProvider {
 public:
  CPDF_Font* FontAt(KL_INT32) override { return nullptr; }
  CKL_ByteString FontAliasAt(KL_INT32) override { return "F"; }
  KL_INT32 FontIndexForChar(KL_WORD, KL_INT32, KL_INT32) override { return 0; }
  KL_INT32 CodeForChar(KL_INT32, KL_WORD c) override { return c; }
  KL_INT32 CharsetForChar(KL_WORD, KL_INT32 charset) override { return charset; }
};

// Metrics with a chosen ascent and descent.
class MetricProvider : public pwl_test::FixedProvider {
 public:
  MetricProvider(KL_INT32 ascent, KL_INT32 descent) : ascent_(ascent), descent_(descent) {}
  KL_INT32 GetTypeAscent(KL_INT32) override { return ascent_; }
  KL_INT32 GetTypeDescent(KL_INT32) override { return descent_; }

 private:
  KL_INT32 ascent_;
  KL_INT32 descent_;
};

class SpellMarksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    started_ = !KL_GetGraphicsModule();
    if (started_) {
      ASSERT_TRUE(KL_InitGraphicsEngine());
    }
    ASSERT_TRUE(device_.Create(200, 40, KL_DIB_Argb, 0, nullptr));
    device_.FillRect(KL_RECT{0, 0, 200, 40}, 0xFFFFFFFF);
  }
  void TearDown() override {
    if (started_) KL_DestroyGraphicsEngine();
  }
  pwl_test::EnginePtr Make(const std::u16string& text, IPDF_VariableTextProvider* metrics,
                           KL_INT32 comb = 0) {
    pwl_test::EnginePtr engine(PWL_NewEditEngine());
    engine->SetFontProvider(&fonts_);
    engine->SetLayoutProvider(metrics);
    engine->SetLayoutRect(CKL_FloatRect(0, 200, 0, 40), false);
    engine->SetFontSize(10, false);
    engine->SetCombCells(comb, false);
    engine->EnableOverflow(true, false);
    engine->Initialize();
    engine->SetText(CKL_WideString(text.data(), static_cast<int>(text.size())), 0, nullptr,
                    nullptr);
    return engine;
  }
  static bool IsRed(KL_UINT32 argb) { return argb == 0xFFFF0000; }
  // Hairlines blend into the white background.
  static bool IsReddish(KL_UINT32 argb) {
    return ((argb >> 16) & 0xFF) > 200 && ((argb >> 8) & 0xFF) < 200;
  }
  bool RedAt(int x, int y) { return IsRed(device_.GetBitmap()->GetPixel(x, y)); }
  int RedPixels() {
    int red = 0;
    CKL_Bitmap* bitmap = device_.GetBitmap();
    for (int y = 0; y < bitmap->GetHeight(); ++y)
      for (int x = 0; x < bitmap->GetWidth(); ++x) red += IsReddish(bitmap->GetPixel(x, y));
    return red;
  }

  bool started_ = false;
  CKL_BitmapDevice device_;
  NullFonts fonts_;
  pwl_test::FixedProvider metrics_;
  // PDF space of the engine to the device, y flipped.
  CKL_Matrix matrix_{1, 0, 0, -1, 0, 40};
};

TEST_F(SpellMarksTest, WordsOfferedAndWrongOnesMarked) {
  pwl_test::EnginePtr engine = Make(u"don't well-known abc123 caf\u00e9 wrongg", &metrics_);
  RecordingChecker checker;
  PWL_DrawSpellCheckErrors(&device_, &matrix_, engine.get(), CKL_FloatRect(), {0, 0}, nullptr,
                           &checker);
  EXPECT_EQ(checker.offered,
            (std::vector<std::string>{"don't", "well-known", "abc", "caf\xc3\xa9", "wrongg"}));
  EXPECT_GT(RedPixels(), 0);
}

// Deep rich text was checked word by word on every paint. With a cache the
// words are offered once per text; the kept results draw the same marks,
// and a changed text is checked again.
TEST_F(SpellMarksTest, CachedResultsDrawTheSameMarksUntilTheTextChanges) {
  pwl_test::EnginePtr engine = Make(u"wrongg fine wrongg ok", &metrics_);
  auto pixels = [&] {
    std::vector<KL_UINT32> out;
    CKL_Bitmap* bitmap = device_.GetBitmap();
    for (int y = 0; y < bitmap->GetHeight(); ++y)
      for (int x = 0; x < bitmap->GetWidth(); ++x) out.push_back(bitmap->GetPixel(x, y));
    device_.FillRect(KL_RECT{0, 0, 200, 40}, 0xFFFFFFFF);
    return out;
  };
  RecordingChecker plain;
  PWL_DrawSpellCheckErrors(&device_, &matrix_, engine.get(), CKL_FloatRect(), {0, 0}, nullptr,
                           &plain);
  const std::vector<KL_UINT32> expected = pixels();
  const int full_red = static_cast<int>(std::count_if(expected.begin(), expected.end(), IsReddish));
  ASSERT_GT(full_red, 0);

  RecordingChecker checker;
  CPWL_SpellCheckCache cache;
  for (int paint = 0; paint < 3; ++paint) {
    PWL_DrawSpellCheckErrors(&device_, &matrix_, engine.get(), CKL_FloatRect(), {0, 0}, nullptr,
                             &checker, &cache);
    EXPECT_TRUE(pixels() == expected) << "paint " << paint;
    EXPECT_EQ(checker.offered.size(), 4u) << "paint " << paint;
  }
  // The visible range picks the kept words that meet it.
  const CPWL_TextRange tail(engine->IndexToPosition(13), engine->IndexToPosition(21));
  PWL_DrawSpellCheckErrors(&device_, &matrix_, engine.get(), CKL_FloatRect(), {0, 0}, &tail,
                           &checker, &cache);
  const int tail_red = RedPixels();
  pixels();
  EXPECT_GT(tail_red, 0);
  EXPECT_LT(tail_red, full_red);
  EXPECT_EQ(checker.offered.size(), 4u);

  engine->SetText(CKL_WideString(u"fine fine"), 0, nullptr, nullptr);
  PWL_DrawSpellCheckErrors(&device_, &matrix_, engine.get(), CKL_FloatRect(), {0, 0}, nullptr,
                           &checker, &cache);
  EXPECT_EQ(checker.offered.size(), 6u);
  EXPECT_EQ(RedPixels(), 0);
  RecordingChecker other;  // another checker is asked afresh
  PWL_DrawSpellCheckErrors(&device_, &matrix_, engine.get(), CKL_FloatRect(), {0, 0}, nullptr,
                           &other, &cache);
  EXPECT_EQ(other.offered.size(), 2u);
}

TEST_F(SpellMarksTest, NoProviderDrawsNothingAndRestoresTheState) {
  pwl_test::EnginePtr engine = Make(u"wrongg", &metrics_);
  const KL_RECT before = device_.GetClipBox();
  PWL_DrawSpellCheckErrors(&device_, &matrix_, engine.get(), CKL_FloatRect(0, 10, 0, 10), {0, 0},
                           nullptr, nullptr);
  EXPECT_EQ(RedPixels(), 0);
  EXPECT_EQ(device_.GetClipBox().right, before.right);
  EXPECT_EQ(device_.GetClipBox().bottom, before.bottom);
}

TEST_F(SpellMarksTest, LinesWithoutUsableMetricsEndBounded) {
  RecordingChecker checker;
  for (auto metrics : {std::make_pair(0, 0), std::make_pair(-300, 200)}) {
    MetricProvider provider(metrics.first, metrics.second);
    pwl_test::EnginePtr engine = Make(u"wrongg", &provider, 6);
    CKL_PathData path;
    const CPWL_TextRange whole(engine->IndexToPosition(1), engine->IndexToPosition(6));
    PWL_AddSquigglePath(path, engine.get(), whole);
    EXPECT_EQ(path.GetPointCount(), 2) << metrics.first;
    PWL_DrawSpellCheckErrors(&device_, &matrix_, engine.get(), CKL_FloatRect(), {0, 0}, nullptr,
                             &checker);
  }
}

TEST_F(SpellMarksTest, BordersAndGradients) {
  const CPWL_Color red(PWL_COLORTYPE_RGB, 1, 0, 0);
  PWL_DrawBorder(&device_, &matrix_, CKL_FloatRect(10, 30, 10, 30), 0, red, red, red, 0,
                 CPWL_Dash(), 255);
  EXPECT_EQ(RedPixels(), 0) << "width 0 draws nothing";
  PWL_DrawBorder(&device_, &matrix_, CKL_FloatRect(10, 30, 10, 30), 2, red, red, red, 0,
                 CPWL_Dash(), 255);
  // A ring 2 wide around the square from 10 to 30 (device rows 10 to 30).
  EXPECT_TRUE(RedAt(10, 20));
  EXPECT_TRUE(RedAt(11, 20));
  EXPECT_FALSE(RedAt(12, 20));
  EXPECT_FALSE(RedAt(20, 20));
  EXPECT_TRUE(RedAt(20, 10));
  EXPECT_FALSE(RedAt(9, 20));
  const int ring = RedPixels();
  PWL_DrawColorRect(&device_, &matrix_, CKL_FloatRect(0, 200, 0, 40), CPWL_Color(), 255);
  EXPECT_EQ(RedPixels(), ring) << "a transparent fill draws nothing";
  PWL_DrawGrayGradient(&device_, &matrix_, true, false, CKL_FloatRect(100, 110, 0, 10), 255, 0,
                       200);
  const KL_UINT32 low = device_.GetBitmap()->GetPixel(105, 39);
  const KL_UINT32 high = device_.GetBitmap()->GetPixel(105, 31);
  EXPECT_LT(low & 0xFF, high & 0xFF) << "gray rises upwards";
}

}  // namespace
