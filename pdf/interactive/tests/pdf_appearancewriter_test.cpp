#include "pdf/interactive/pdf_appearancewriter.h"

#include <gtest/gtest.h>

#include <string>

#include "pdf/interactive/cpdf_variabletext.h"
#include "pdf/interactive/cpdf_variabletextiterator.h"
#include "pdf/interactive/pdf_widgetappearance.h"
#include "pdf/interactive/tests/widget_test_util.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/fonttables/pdf_fontencoding.h"

namespace pdf_appearancewriter_test {

namespace {

using widget_test::Num;

std::string S(const CKL_ByteString& text) {
  return std::string(static_cast<const char*>(text), static_cast<size_t>(text.GetLength()));
}

const CPDF_AppearanceColor kNone;
const CKL_FloatRect kRect(0, 100, 0, 20);

TEST(AppearanceWriterTest, ColorOperators) {
  struct Case {
    CPDF_AppearanceColor color;
    bool fill;
    const char* text;
  } cases[] = {
      {CPDF_AppearanceColor::Gray(0.5f), true, "0.5 g\n"},
      {CPDF_AppearanceColor::Gray(1), false, "1 G\n"},
      {CPDF_AppearanceColor::RGB(1, 0, 0), false, "1 0 0 RG\n"},
      {CPDF_AppearanceColor::RGB(220.0f / 255, 220.0f / 255, 220.0f / 255), true,
       "0.862745 0.862745 0.862745 rg\n"},
      {CPDF_AppearanceColor::CMYK(0.1f, 0.2f, 0.3f, 0.4f), true, "0.1 0.2 0.3 0.4 k\n"},
      {CPDF_AppearanceColor::CMYK(0, 0, 0, 1), false, "0 0 0 1 K\n"},
      {kNone, true, ""},
      {CPDF_AppearanceColor{7, {1, 1, 1, 1}}, true, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(S(PDF_WriteColorOperator(c.color, c.fill)), c.text);
}

TEST(AppearanceWriterTest, EachBorderStyleForOneRectangle) {
  const CPDF_AppearanceDash dash;  // 3, 0, 0
  const CPDF_AppearanceColor black = CPDF_AppearanceColor::Gray(0);
  const CPDF_AppearanceColor white = CPDF_AppearanceColor::Gray(1);
  const CPDF_AppearanceColor half = CPDF_AppearanceColor::Gray(0.5f);
  const CPDF_AppearanceColor light = CPDF_AppearanceColor::Gray(0.75f);
  struct Case {
    KL_INT32 style;
    KL_FLOAT width;
    CPDF_AppearanceColor color, top_left, bottom_right;
    const char* text;
  } cases[] = {
      {PDF_BORDER_SOLID, 1, black, kNone, kNone, "0 g\n0 0 100 20 re\n1 1 98 18 re\nf*\n"},
      {PDF_BORDER_DASHED, 1, CPDF_AppearanceColor::RGB(1, 0, 0), kNone, kNone,
       "1 0 0 RG\n1 w [3 0] 0 d\n0.5 0.5 m\n0.5 19.5 l\n99.5 19.5 l\n99.5 0.5 l\n0.5 0.5 l S\n"},
      {PDF_BORDER_BEVELED, 2, black, white, half,
       "1 g\n1 1 m\n1 19 l\n99 19 l\n98 18 l\n2 18 l\n2 2 l f\n"
       "0.5 g\n99 19 m\n99 1 l\n1 1 l\n2 2 l\n98 2 l\n98 18 l f\n"
       "0 g\n0 0 100 20 re\n1 1 98 18 re f*\n"},
      {PDF_BORDER_INSET, 2, black, half, light,
       "0.5 g\n1 1 m\n1 19 l\n99 19 l\n98 18 l\n2 18 l\n2 2 l f\n"
       "0.75 g\n99 19 m\n99 1 l\n1 1 l\n2 2 l\n98 2 l\n98 18 l f\n"
       "0 g\n0 0 100 20 re\n1 1 98 18 re f*\n"},
      {PDF_BORDER_UNDERLINE, 1, CPDF_AppearanceColor::CMYK(0, 0, 0, 1), kNone, kNone,
       "0 0 0 1 K\n1 w\n0 0.5 m\n100 0.5 l S\n"},
      // An unknown style is solid.
      {9, 1, black, kNone, kNone, "0 g\n0 0 100 20 re\n1 1 98 18 re\nf*\n"},
      // No border colour: solid, dashed and underline vanish, bevels stay.
      {PDF_BORDER_SOLID, 1, kNone, white, half, ""},
      {PDF_BORDER_DASHED, 1, kNone, white, half, ""},
      {PDF_BORDER_UNDERLINE, 1, kNone, white, half, ""},
      {PDF_BORDER_BEVELED, 2, kNone, white, half,
       "1 g\n1 1 m\n1 19 l\n99 19 l\n98 18 l\n2 18 l\n2 2 l f\n"
       "0.5 g\n99 19 m\n99 1 l\n1 1 l\n2 2 l\n98 2 l\n98 18 l f\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(S(PDF_WriteBorderStream(kRect, c.width, c.color, c.top_left, c.bottom_right, c.style,
                                      dash)),
              c.text)
        << "style " << c.style;
  }
  for (KL_INT32 style = 0; style <= 4; ++style) {
    EXPECT_EQ(S(PDF_WriteBorderStream(kRect, 0, black, white, half, style, dash)), "");
    EXPECT_EQ(S(PDF_WriteBorderStream(kRect, -1, black, white, half, style, dash)), "");
  }
  // Dash, gap and phase are integers as given.
  EXPECT_EQ(S(PDF_WriteBorderStream(kRect, 2, black, kNone, kNone, PDF_BORDER_DASHED,
                                    CPDF_AppearanceDash{5, 2, 1}))
                .substr(0, 24),
            "0 G\n2 w [5 2] 1 d\n1 1 m\n");
}

TEST(AppearanceWriterTest, ShowTextQuotesBytes) {
  EXPECT_EQ(S(PDF_WriteShowText(CKL_ByteString())), "");
  EXPECT_EQ(S(PDF_WriteShowText("ab")), "(ab) Tj\n");
  EXPECT_EQ(S(PDF_WriteShowText("(a)\\\n\r")), "(\\(a\\)\\\\\\n\\r) Tj\n");
}

// Font 0 Helvetica (WinAnsi), font 1 Symbol, with resource names F0, F1.
class TwoFontMap : public IPDF_AppearanceFontMap {
 public:
  TwoFontMap(CPDF_Font* f0, CPDF_Font* f1) : fonts_{f0, f1} {}
  CPDF_Font* GetFont(KL_INT32 index) override {
    return index == 0 || index == 1 ? fonts_[index] : nullptr;
  }
  CKL_ByteString GetFontAlias(KL_INT32 index) override {
    return index == 0 ? "F0" : index == 1 ? "F1" : "";
  }

 private:
  CPDF_Font* fonts_[2];
};

class AppearanceTextWriterTest : public widget_test::WidgetSuite {
 protected:
  void SetUp() override {
    WidgetSuite::SetUp();
    document_ = CPDF_Document::ConstructNew();
    helvetica_ =
        document_->AddBuiltinType1Font("Helvetica", PDF_EncodingUnicodes(PDF_ENCODING_WINANSI));
    symbol_ = document_->AddBuiltinType1Font("Symbol", nullptr);
    ASSERT_NE(helvetica_, nullptr);
    ASSERT_NE(symbol_, nullptr);
    map_ = std::make_unique<TwoFontMap>(helvetica_, symbol_);
    provider_ = std::make_unique<CPDF_WidgetTextProvider>(map_.get());
  }
  // An engine over the two fonts, laid out at size 12 in (0, 200, 0, 40).
  void Layout(CPDF_VariableText& engine, const char16_t* text, bool multi_line = false) {
    engine.SetProvider(provider_.get());
    engine.SetLayoutRect(CKL_FloatRect(0, 200, 0, 40));
    engine.SetFontSize(12);
    engine.SetMultiLine(multi_line);
    engine.Initialize();
    engine.SetText(CKL_WideString(text), 1, nullptr, nullptr);
    engine.LayoutAll();
  }
  // The baseline of line `line` of section 0.
  KL_FLOAT Baseline(CPDF_VariableText& engine, KL_INT32 section, KL_INT32 line) {
    CPDF_VariableTextIterator* it = engine.GetIterator();
    it->SetAt(CPDF_TextPlace(section, line, -1));
    CPDF_TextLineRecord record;
    EXPECT_TRUE(it->GetLine(record));
    return record.position.y;
  }
  KL_FLOAT Advance(CPDF_Font* font, KL_WORD unicode) {
    return font->CodeAdvance(static_cast<KL_DWORD>(font->GetCodeForUnicode(unicode)), 0) * 12 /
           1000.0f;
  }

  std::unique_ptr<CPDF_Document> document_;
  CPDF_Font* helvetica_ = nullptr;
  CPDF_Font* symbol_ = nullptr;
  std::unique_ptr<TwoFontMap> map_;
  std::unique_ptr<CPDF_WidgetTextProvider> provider_;
};

TEST_F(AppearanceTextWriterTest, EncodeCharAndFontSelect) {
  EXPECT_EQ(S(PDF_EncodeCharForFont(map_.get(), 0, u'a', u'*')), "*");
  EXPECT_EQ(S(PDF_EncodeCharForFont(map_.get(), 0, u'\u00e9', 0)), "\xe9");
  EXPECT_EQ(S(PDF_EncodeCharForFont(map_.get(), 0, u'\u20ac', 0)), "\x80");
  // Helvetica has no alpha; Symbol takes the low byte whatever it encodes.
  EXPECT_EQ(S(PDF_EncodeCharForFont(map_.get(), 0, u'\u03b1', 0)), "");
  EXPECT_EQ(S(PDF_EncodeCharForFont(map_.get(), 1, u'\u03b1', 0)), "\xb1");
  EXPECT_EQ(S(PDF_EncodeCharForFont(map_.get(), -1, u'a', 0)), "");
  EXPECT_EQ(S(PDF_EncodeCharForFont(nullptr, 0, u'a', 0)), "");
  EXPECT_EQ(S(PDF_WriteFontSelect(map_.get(), 0, 12)), "/F0 12 Tf\n");
  EXPECT_EQ(S(PDF_WriteFontSelect(map_.get(), 1, 9.5f)), "/F1 9.5 Tf\n");
  EXPECT_EQ(S(PDF_WriteFontSelect(map_.get(), 0, 0)), "");
  EXPECT_EQ(S(PDF_WriteFontSelect(map_.get(), -1, 12)), "");
}

TEST_F(AppearanceTextWriterTest, ContinuousModeJoinsRunsAndSwitchesFontsMidLine) {
  CPDF_VariableText engine;
  Layout(engine, u"ab\u03b1c");
  const KL_FLOAT y = Baseline(engine, 0, 0);
  const KL_FLOAT x_alpha = Advance(helvetica_, 'a') + Advance(helvetica_, 'b');
  (void)x_alpha;
  const std::string expected =
      "0 " + Num(y) + " Td\n/F0 12 Tf\n(ab) Tj\n/F1 12 Tf\n(\xb1) Tj\n" + "/F0 12 Tf\n(c) Tj\n";
  EXPECT_EQ(S(PDF_WriteVariableTextStream(map_.get(), engine.GetIterator(), CKL_PointF{0, 0}, true,
                                          0, nullptr)),
            expected);
  // The offset moves the first line start; a mask replaces every character.
  const std::string masked =
      "5 " + Num(y + 3) + " Td\n/F0 12 Tf\n(**) Tj\n/F1 12 Tf\n(*) Tj\n" + "/F0 12 Tf\n(*) Tj\n";
  EXPECT_EQ(S(PDF_WriteVariableTextStream(map_.get(), engine.GetIterator(), CKL_PointF{5, 3}, true,
                                          '*', nullptr)),
            masked);
}

TEST_F(AppearanceTextWriterTest, ContinuousModeMovesBetweenLines) {
  CPDF_VariableText engine;
  Layout(engine, u"ab\r\ncd", true);
  const KL_FLOAT y0 = Baseline(engine, 0, 0);
  const KL_FLOAT y1 = Baseline(engine, 1, 0);
  const std::string expected =
      "0 " + Num(y0) + " Td\n/F0 12 Tf\n(ab) Tj\n0 " + Num(y1 - y0) + " Td\n(cd) Tj\n";
  EXPECT_EQ(S(PDF_WriteVariableTextStream(map_.get(), engine.GetIterator(), CKL_PointF{0, 0}, true,
                                          0, nullptr)),
            expected);
}

// A character no font encodes is skipped, wherever it stands in the line:
// the runs before it are still written.
TEST_F(AppearanceTextWriterTest, ContinuousModeSkipsCharactersNoFontEncodes) {
  struct Case {
    const char16_t* text;
    const char* shown;
  };
  const Case cases[] = {
      {u"ab\u02acc", "(ab) Tj\n/F0 12 Tf\n(c) Tj\n"},
      {u"ab\u02ac", "(ab) Tj\n"},
      {u"ab\u02ac\u02ac", "(ab) Tj\n"},
  };
  for (const Case& c : cases) {
    CPDF_VariableText engine;
    Layout(engine, c.text);
    const KL_FLOAT y = Baseline(engine, 0, 0);
    EXPECT_EQ(S(PDF_WriteVariableTextStream(map_.get(), engine.GetIterator(), CKL_PointF{0, 0},
                                            true, 0, nullptr)),
              "0 " + Num(y) + " Td\n/F0 12 Tf\n" + c.shown)
        << c.shown;
  }
}

TEST_F(AppearanceTextWriterTest, PerCharacterModeAndRange) {
  CPDF_VariableText engine;
  Layout(engine, u"ab\u03b1c");
  const KL_FLOAT y = Baseline(engine, 0, 0);
  const KL_FLOAT wa = Advance(helvetica_, 'a');
  const KL_FLOAT wb = Advance(helvetica_, 'b');
  const KL_FLOAT walpha = Advance(symbol_, 0x03b1);
  const std::string expected = "0 " + Num(y) + " Td\n/F0 12 Tf\n(a) Tj\n" + Num(wa) +
                               " 0 Td\n(b) Tj\n" + Num(wb) + " 0 Td\n/F1 12 Tf\n(\xb1) Tj\n" +
                               Num(walpha) + " 0 Td\n/F0 12 Tf\n(c) Tj\n";
  EXPECT_EQ(S(PDF_WriteVariableTextStream(map_.get(), engine.GetIterator(), CKL_PointF{0, 0}, false,
                                          0, nullptr)),
            expected);
  // A range from after "a" to after alpha writes "b" and alpha only.
  const CPDF_TextRange range(CPDF_TextPlace(0, 0, 0), CPDF_TextPlace(0, 0, 2));
  const std::string ranged =
      Num(wa) + " " + Num(y) + " Td\n/F0 12 Tf\n(b) Tj\n/F1 12 Tf\n(\xb1) Tj\n";
  EXPECT_EQ(S(PDF_WriteVariableTextStream(map_.get(), engine.GetIterator(), CKL_PointF{0, 0}, true,
                                          0, &range)),
            ranged);
  EXPECT_EQ(S(PDF_WriteVariableTextStream(map_.get(), nullptr, CKL_PointF{0, 0}, true, 0, nullptr)),
            "");
}

}  // namespace

}  // namespace pdf_appearancewriter_test
