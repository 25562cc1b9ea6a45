// Exact texts of the appearance-stream writers and of the edit's text as
// content-stream text.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "pdf/graphics/tests/fonts_test_util.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/tests/font_test_util.h"
#include "widgets/cpwl_fontresolver.h"
#include "widgets/pwl_appstream.h"
#include "widgets/pwl_edittextstream.h"
#include "widgets/pwl_fieldmarks.h"
#include "widgets/tests/edit_test_util.h"

namespace {

std::string S(const CKL_ByteString& text) {
  return std::string(static_cast<const char*>(text), text.GetLength());
}

const CPWL_Color kRed(PWL_COLORTYPE_RGB, 1, 0, 0);
const CPWL_Color kClear;
const CKL_FloatRect kBox(10, 30, 100, 140);

TEST(AppStreamTest, ColourOperators) {
  EXPECT_EQ(S(PWL_GetColorAppStream(CPWL_Color(PWL_COLORTYPE_GRAY, 0.5f), true)), "0.5 g\n");
  EXPECT_EQ(S(PWL_GetColorAppStream(CPWL_Color(PWL_COLORTYPE_GRAY, 0.5f), false)), "0.5 G\n");
  EXPECT_EQ(S(PWL_GetColorAppStream(kRed, false)), "1 0 0 RG\n");
  EXPECT_EQ(S(PWL_GetColorAppStream(CPWL_Color(PWL_COLORTYPE_CMYK, 0.1f, 0.2f, 0.3f, 0.4f), true)),
            "0.1 0.2 0.3 0.4 k\n");
  EXPECT_EQ(S(PWL_GetColorAppStream(kClear, true)), "");
  EXPECT_EQ(S(PWL_GetColorAppStream(CPWL_Color(7, 1), true)), "");
}

TEST(AppStreamTest, FilledShapes) {
  EXPECT_EQ(S(PWL_GetRectFillAppStream(kBox, kRed)), "q\n1 0 0 rg\n10 100 20 40 re f\nQ\n");
  EXPECT_EQ(S(PWL_GetRectFillAppStream(kBox, kClear)), "");
  EXPECT_EQ(S(PWL_GetRectFillAppStream(CKL_FloatRect(5, 5, 0, 0), kRed)),
            "q\n1 0 0 rg\n5 0 0 0 re f\nQ\n");
  EXPECT_EQ(S(PWL_GetCircleFillAppStream(kBox, kClear)), "");
  EXPECT_EQ(S(PWL_GetEllipsePath(CKL_FloatRect(0, 2, 0, 2))),
            "0 1 m\n0 1.55228 0.447715 2 1 2 c\n1.55228 2 2 1.55228 2 1 c\n"
            "2 0.447715 1.55228 0 1 0 c\n0.447715 0 0 0.447715 0 1 c\n");
  EXPECT_EQ(S(PWL_GetCircleFillAppStream(CKL_FloatRect(0, 2, 0, 2), kRed)),
            "q\n1 0 0 rg\n" + S(PWL_GetEllipsePath(CKL_FloatRect(0, 2, 0, 2))) + "f\nQ\n");
  EXPECT_EQ(S(PWL_GetHalfEllipsePath(CKL_FloatRect(0, 2, 0, 2), 0)),
            "1 0 0 1 1 1 cm\n-1 0 m\n-1 0.552285 -0.552285 1 0 1 c\n"
            "0.552285 1 1 0.552285 1 0 c\n");
}

TEST(AppStreamTest, Borders) {
  const CPWL_Dash dash(3, 2, 1);
  const CPWL_Color light(PWL_COLORTYPE_GRAY, 1);
  const CPWL_Color dark(PWL_COLORTYPE_GRAY, 0.5f);
  EXPECT_EQ(S(PWL_GetBorderAppStream(kBox, 2, kRed, light, dark, PWL_BORDER_SOLID, dash)),
            "q\n1 0 0 rg\n10 100 20 40 re\n12 102 16 36 re\nf*\nQ\n");
  EXPECT_EQ(S(PWL_GetBorderAppStream(kBox, 2, kRed, light, dark, 5, dash)),
            S(PWL_GetBorderAppStream(kBox, 2, kRed, light, dark, PWL_BORDER_SOLID, dash)));
  EXPECT_EQ(S(PWL_GetBorderAppStream(kBox, 2, kRed, light, dark, PWL_BORDER_BEVELED, dash)),
            "q\n1 g\n11 101 m\n11 139 l\n29 139 l\n28 138 l\n12 138 l\n12 102 l f\n"
            "0.5 g\n29 139 m\n29 101 l\n11 101 l\n12 102 l\n28 102 l\n28 138 l f\n"
            "1 0 0 rg\n10 100 20 40 re\n11 101 18 38 re f*\nQ\n");
  EXPECT_EQ(S(PWL_GetBorderAppStream(kBox, 2, kRed, light, dark, PWL_BORDER_DASH, dash)),
            "q\n1 0 0 RG\n2 w [3 2] 1 d\n11 101 m\n11 139 l\n29 139 l\n29 101 l\n11 101 l S\nQ\n");
  EXPECT_EQ(S(PWL_GetBorderAppStream(kBox, 2, kRed, light, dark, PWL_BORDER_UNDERLINE, dash)),
            "q\n1 0 0 RG\n2 w\n10 101 m\n30 101 l S\nQ\n");
  EXPECT_EQ(S(PWL_GetBorderAppStream(kBox, 2, kClear, light, dark, PWL_BORDER_SOLID, dash)),
            "q\nQ\n");
  for (KL_FLOAT width : {0.0f, -1.0f}) {
    EXPECT_EQ(S(PWL_GetBorderAppStream(kBox, width, kRed, light, dark, 0, dash)), "");
    EXPECT_EQ(S(PWL_GetCircleBorderAppStream(kBox, width, kRed, light, dark, 0, dash)), "");
  }
  const CKL_FloatRect circle(0, 4, 0, 4);
  EXPECT_EQ(
      S(PWL_GetCircleBorderAppStream(circle, 2, kRed, light, dark, PWL_BORDER_SOLID, dash)),
      "q\nq\n2 w\n1 0 0 RG\n" + S(PWL_GetEllipsePath(CKL_FloatRect(1, 3, 1, 3))) + " S\nQ\nQ\n");
  EXPECT_EQ(S(PWL_GetCircleBorderAppStream(circle, 2, kRed, light, dark, PWL_BORDER_DASH, dash)),
            "q\nq\n2 w\n[3 2] 1 d\n1 0 0 RG\n" + S(PWL_GetEllipsePath(CKL_FloatRect(1, 3, 1, 3))) +
                " S\nQ\nQ\n");
  const std::string beveled =
      S(PWL_GetCircleBorderAppStream(circle, 2, kRed, light, dark, PWL_BORDER_BEVELED, dash));
  const CKL_FloatRect inner(0.75f, 3.25f, 0.75f, 3.25f);
  EXPECT_EQ(beveled, "q\nq\n1 w\n1 0 0 RG\n" + S(PWL_GetEllipsePath(circle)) + " S\nQ\n" +
                         "q\n1 w\n1 G\n" + S(PWL_GetHalfEllipsePath(inner, 0.7853982f)) +
                         " S\nQ\n" + "q\n1 w\n0.5 G\n" +
                         S(PWL_GetHalfEllipsePath(inner, 3.926991f)) + " S\nQ\nQ\n");
}

TEST(AppStreamTest, Paths) {
  const PWL_PathPoint points[] = {{0, 0, PWL_PATH_MOVETO},   {1, 2, 7},
                                  {3, 4, PWL_PATH_LINETO},   {1, 1, PWL_PATH_BEZIERTO},
                                  {2, 2, PWL_PATH_BEZIERTO}, {3, 3, PWL_PATH_BEZIERTO},
                                  {5, 5, PWL_PATH_LINETO},   {6, 6, PWL_PATH_BEZIERTO}};
  EXPECT_EQ(S(PWL_GetPathAppStream(points, 8)), "0 0 m\n3 4 l\n1 1 2 2 3 3 c\n5 5 l\n");
  EXPECT_EQ(S(PWL_GetPathAppStream(nullptr, 3)), "");
}

TEST(AppStreamTest, RectanglesAndColours) {
  const CKL_FloatRect empty(5, 5, 0, 10);
  const CKL_FloatRect deflated = PWL_DeflateRect(empty, 2);
  EXPECT_EQ(deflated.left, 5);
  EXPECT_EQ(deflated.right, 5);
  const CKL_FloatRect swapped = PWL_DeflateRect(CKL_FloatRect(0, 4, 0, 10), 3);
  EXPECT_FLOAT_EQ(swapped.left, 1);
  EXPECT_FLOAT_EQ(swapped.right, 3);
  EXPECT_FLOAT_EQ(swapped.bottom, 3);
  EXPECT_FLOAT_EQ(swapped.top, 7);
  const CKL_FloatRect inflated = PWL_InflateRect(kBox, 1);
  EXPECT_FLOAT_EQ(inflated.left, 9);
  EXPECT_FLOAT_EQ(inflated.top, 141);
  const CKL_FloatRect square = PWL_CenteredSquare(kBox);
  EXPECT_FLOAT_EQ(square.left, 10);
  EXPECT_FLOAT_EQ(square.bottom, 110);
  EXPECT_FLOAT_EQ(square.top, 130);
  const CKL_FloatRect scaled = PWL_ScaleRect(kBox, 0.5f);
  EXPECT_FLOAT_EQ(scaled.left, 15);
  EXPECT_FLOAT_EQ(scaled.top, 130);
  EXPECT_TRUE(PWL_ContainsRect(kBox, PWL_DeflateRect(kBox, 1)));
  EXPECT_FALSE(PWL_ContainsRect(kBox, PWL_OffsetRect(kBox, 1, 0)));

  const CPWL_Color shade = PWL_SubtractColor(CPWL_Color(PWL_COLORTYPE_RGB, 0.5f, 0.1f, 1), 0.25f);
  EXPECT_FLOAT_EQ(shade.c1, 0.25f);
  EXPECT_FLOAT_EQ(shade.c2, 0);
  EXPECT_FLOAT_EQ(shade.c3, 0.75f);
  const CPWL_Color white = PWL_SubtractColor(kClear, 0.25f);
  EXPECT_EQ(white.type, PWL_COLORTYPE_RGB);
  EXPECT_FLOAT_EQ(white.c1, 0.75f);
  const CPWL_Color halved = PWL_DivideColor(CPWL_Color(PWL_COLORTYPE_GRAY, 1), 2);
  EXPECT_FLOAT_EQ(halved.c1, 0.5f);
  EXPECT_FLOAT_EQ(PWL_DivideColor(kClear, 2).c3, 0.5f);
  EXPECT_EQ(PWL_DivideColor(CPWL_Color(9, 1), 2).c1, 0);
}

TEST(AppStreamTest, TextPlaceCompareAndNormalize) {
  EXPECT_EQ(CPWL_TextPosition::Compare({0, 1, 2}, {0, 1, 2}), 0);
  EXPECT_EQ(CPWL_TextPosition::Compare({1, 0, -1}, {0, 5, 9}), 1);
  EXPECT_EQ(CPWL_TextPosition::Compare({0, 0, 3}, {0, 1, -1}), -1);
  CPWL_TextRange range;
  range.begin = {1, 0, 2};
  range.end = {0, 0, 0};
  range.Normalize();
  EXPECT_EQ(range.begin, CPWL_TextPosition(0, 0, 0));
  EXPECT_EQ(range.end, CPWL_TextPosition(1, 0, 2));
}

// Fonts 0 and 1 are the resolver's Helvetica with chosen aliases; the
// layout is the fixed provider's (advance 625, ascent 500, so size 12
// gives 7.5 and 6), and 'Z' takes font 1.
class TwoFontProvider : public CPWL_FontProvider {
 public:
  explicit TwoFontProvider(CPWL_FontResolver* resolver) : resolver_(resolver) {}
  CPDF_Font* FontAt(KL_INT32 index) override {
    return index == 0 || index == 1 ? resolver_->FontAt(0) : nullptr;
  }
  CKL_ByteString FontAliasAt(KL_INT32 index) override {
    return index == 0 ? alias0 : index == 1 ? alias1 : CKL_ByteString();
  }
  KL_INT32 FontIndexForChar(KL_WORD, KL_INT32, KL_INT32) override { return 0; }
  KL_INT32 CodeForChar(KL_INT32 index, KL_WORD c) override { return resolver_->CodeForChar(0, c); }
  KL_INT32 CharsetForChar(KL_WORD, KL_INT32 charset) override { return charset; }
  CKL_ByteString alias0 = "F1";
  CKL_ByteString alias1 = "F2";

 private:
  CPWL_FontResolver* resolver_;
};

class LayoutProvider : public pwl_test::FixedProvider {
 public:
  KL_INT32 GetCharWidth(KL_INT32, KL_WORD, KL_INT32) override { return 625; }
  KL_INT32 GetTypeAscent(KL_INT32) override { return 500; }
  KL_INT32 GetTypeDescent(KL_INT32) override { return -250; }
  KL_INT32 GetCharFontIndex(KL_WORD c, KL_INT32, KL_INT32) override { return c == 'Z' ? 1 : 0; }
};

class EditTextStreamTest : public font_test::FontSuite {
 protected:
  static void SetUpTestSuite() {
    fonts_test::PinnedFonts::Get();
    FontSuite::SetUpTestSuite();
  }
  void SetUp() override {
    if (!fonts_test::PinnedFonts::Get().ready())
      GTEST_SKIP() << fonts_test::PinnedFonts::Get().error();
    resolver_ = std::make_unique<CPWL_FontResolver>(nullptr);
    resolver_->Setup(nullptr);
    fonts_ = std::make_unique<TwoFontProvider>(resolver_.get());
  }
  // A one-line engine whose first word stands at (0, 5) in edit space.
  pwl_test::EnginePtr Make(const std::u16string& text, bool multi_line = false) {
    pwl_test::EnginePtr engine(PWL_NewEditEngine());
    engine->SetFontProvider(fonts_.get());
    engine->SetLayoutProvider(&layout_);
    engine->SetLayoutRect(CKL_FloatRect(0, 200, -40, 11), false);
    engine->SetFontSize(12, false);
    engine->SetMultiLine(multi_line, false);
    engine->Initialize();
    engine->SetText(CKL_WideString(text.data(), static_cast<int>(text.size())), 0, nullptr,
                    nullptr);
    return engine;
  }

  std::unique_ptr<CPWL_FontResolver> resolver_;
  std::unique_ptr<TwoFontProvider> fonts_;
  LayoutProvider layout_;
};

TEST_F(EditTextStreamTest, WordByWord) {
  pwl_test::EnginePtr engine = Make(u"AB");
  EXPECT_EQ(S(PWL_GetEditTextStream(engine.get(), {2, 3}, nullptr, false, 0)),
            "2 8 Td\n/F1 12 Tf\n(A) Tj\n7.5 0 Td\n(B) Tj\n");
  EXPECT_EQ(S(PWL_GetEditAppStream(engine.get(), {2, 3}, nullptr, false, 0)),
            S(PWL_GetEditTextStream(engine.get(), {2, 3}, nullptr, false, 0)));
}

TEST_F(EditTextStreamTest, LineRuns) {
  pwl_test::EnginePtr engine = Make(u"ABC");
  EXPECT_EQ(S(PWL_GetEditTextStream(engine.get(), {0, 0}, nullptr, true, 0)),
            "0 5 Td\n/F1 12 Tf\n(ABC) Tj\n");
  pwl_test::EnginePtr mixed = Make(u"AZB");
  EXPECT_EQ(S(PWL_GetEditTextStream(mixed.get(), {0, 0}, nullptr, true, 0)),
            "0 5 Td\n/F1 12 Tf\n(A) Tj\n/F2 12 Tf\n(Z) Tj\n/F1 12 Tf\n(B) Tj\n");
  pwl_test::EnginePtr lines = Make(u"AB\r\nC", true);
  EXPECT_EQ(S(PWL_GetEditTextStream(lines.get(), {0, 0}, nullptr, true, 0)),
            "0 5 Td\n/F1 12 Tf\n(AB) Tj\n0 -9 Td\n(C) Tj\n");
}

TEST_F(EditTextStreamTest, PasswordScaleSpacingAndEmptyText) {
  pwl_test::EnginePtr engine = Make(u"A\u4E00");
  EXPECT_EQ(S(PWL_GetEditTextStream(engine.get(), {0, 0}, nullptr, true, '*')),
            "0 5 Td\n/F1 12 Tf\n(**) Tj\n");
  engine->SetHorzScale(100, false);
  engine->SetCharSpace(0.00005f, false);
  EXPECT_EQ(S(PWL_GetEditTextStream(engine.get(), {0, 0}, nullptr, true, '*')).substr(0, 6),
            "0 5 Td");
  engine->SetHorzScale(90, false);
  engine->SetCharSpace(1.5f, false);
  EXPECT_EQ(S(PWL_GetEditTextStream(engine.get(), {0, 0}, nullptr, true, '*')).substr(0, 14),
            "90 Tz\n1.5 Tc\n0");
  pwl_test::EnginePtr empty = Make(u"");
  EXPECT_EQ(S(PWL_GetEditTextStream(empty.get(), {0, 0}, nullptr, true, 0)), "");
  EXPECT_EQ(S(PWL_GetEditTextStream(nullptr, {0, 0}, nullptr, true, 0)), "");
}

TEST_F(EditTextStreamTest, FontLinesAndNameEscapes) {
  pwl_test::EnginePtr engine = Make(u"A");
  fonts_->alias0 = "";
  EXPECT_EQ(S(PWL_GetEditTextStream(engine.get(), {0, 0}, nullptr, false, 0)), "0 5 Td\n(A) Tj\n");
  fonts_->alias0 = "Helv Bold";
  EXPECT_EQ(S(PWL_GetFontSetText(fonts_.get(), 0, 12)), "/Helv#20Bold 12 Tf\n");
  EXPECT_EQ(S(PWL_GetFontSetText(fonts_.get(), 0, 0)), "");
  EXPECT_EQ(S(PWL_GetFontSetText(fonts_.get(), 5, 12)), "");
  EXPECT_EQ(S(PWL_GetWordShowText("a(b)\\")), "(a\\(b\\)\\\\) Tj\n");
  EXPECT_EQ(S(PWL_GetWordShowText("")), "");
  EXPECT_EQ(S(PWL_EncodeCharCode(fonts_.get(), 3, 'A', 0)), "");
  EXPECT_EQ(S(PWL_EncodeCharCode(fonts_.get(), 0, 0x4E00, '*')), "*");
}

// A caption's font size comes from the button's /DA: one that is negative or
// not a number cannot be set, so the caption is sized as for 0 instead of
// being written without a font.
TEST_F(EditTextStreamTest, CaptionOfAnUnusableFontSizeIsSizedAutomatically) {
  const CKL_FloatRect face(0, 120, 0, 40);
  const CPWL_Color black(PWL_COLORTYPE_GRAY, 0);
  const std::string automatic = S(PWL_GetIconCaptionAppStream(
      face, fonts_.get(), nullptr, nullptr, u"Go", black, 0, PWL_CAPTION_TEXT_ONLY));
  ASSERT_NE(automatic.find(" Tf\n"), std::string::npos) << automatic;
  for (KL_FLOAT size : {-12.0f, -0.5f, std::numeric_limits<KL_FLOAT>::quiet_NaN(),
                        -std::numeric_limits<KL_FLOAT>::infinity()}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(S(PWL_GetIconCaptionAppStream(face, fonts_.get(), nullptr, nullptr, u"Go", black,
                                            size, PWL_CAPTION_TEXT_ONLY)),
              automatic);
  }
  const std::string fixed = S(PWL_GetIconCaptionAppStream(face, fonts_.get(), nullptr, nullptr,
                                                          u"Go", black, 12, PWL_CAPTION_TEXT_ONLY));
  EXPECT_NE(fixed.find("/F1 12 Tf\n"), std::string::npos) << fixed;
}

}  // namespace
