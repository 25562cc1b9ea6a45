// Long paragraphs (2,000 characters of English, of Japanese and of both
// mixed) laid out left, centred and right in three widths keep the layout
// and place invariants, and break only where the break rule allows or at an
// overflowing character: over the tests' fixed-advance provider and over
// real fonts (Liberation Sans and Noto Sans CJK JP through CKL_Font).
#include <gtest/gtest.h>

#include <string>

#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/interactive/cpdf_variabletext.h"
#include "pdf/interactive/tests/vartext_font_provider.h"
#include "pdf/interactive/tests/vartext_test_checks.h"
#include "pdf/interactive/tests/vartext_test_provider.h"
#include "pdf/interactive/tests/vartext_test_util.h"

namespace {

using namespace vartext_test;

constexpr size_t kLength = 2000;

const char16_t* const kEnglish[] = {
    u"The form keeps its values in fields, and every field draws its own text. ",
    u"Long values wrap at spaces (never inside a word) unless a word is wider than "
    u"the box. ",
    u"Prices such as $25.00, \u20ac19 or \u00a37 stay with their numbers; "
    u"\"quoted words\" keep their marks. ",
    u"A field may hold 12345 digits, names like O'Brien, or paths like "
    u"/usr/share/doc. ",
};

const char16_t* const kJapanese[] = {
    u"\u65e5\u672c\u8a9e\u306e\u6587\u7ae0\u306f\u3001\u5358\u8a9e\u306e\u9593\u306b"
    u"\u7a7a\u767d\u3092\u7f6e\u304b\u305a\u306b\u66f8\u304b\u308c\u307e\u3059\u3002",
    u"\u300c\u62ec\u5f27\u300d\u306e\u524d\u3067\u306f\u6539\u884c\u3067\u304d\u307e"
    u"\u3059\u304c\u3001\u53e5\u8aad\u70b9\u306e\u524d\u3067\u306f\u6539\u884c\u3057"
    u"\u307e\u305b\u3093\u3002",
    u"\u3072\u3089\u304c\u306a\u3068\u30ab\u30bf\u30ab\u30ca\u3068\u6f22\u5b57\u304c"
    u"\u6df7\u3056\u308a\u307e\u3059\u3002",
    u"\u7b2c\uff11\u7ae0\uff08\u5e8f\u8ad6\uff09\u3000\u66f8\u985e\u306e\u8a18\u5165"
    u"\u6b04\u306b\u306f\u3001\u6c0f\u540d\u3068\u4f4f\u6240\u3092\u66f8\u304d\u307e"
    u"\u3059\u3002",
};

std::u16string Repeat(const char16_t* const* parts, size_t count, size_t step) {
  std::u16string text;
  for (size_t i = 0; text.size() < kLength; i += step) text += parts[i % count];
  text.resize(kLength);
  return text;
}

std::u16string Mixed() {
  std::u16string text;
  for (size_t i = 0; text.size() < kLength; ++i) {
    text += kEnglish[i % std::size(kEnglish)];
    text += kJapanese[(i + 1) % std::size(kJapanese)];
  }
  text.resize(kLength);
  return text;
}

struct LongTextCase {
  const char* name;
  std::u16string text;
};

class VarTextLongTextTest : public ::testing::TestWithParam<LongTextCase> {
 protected:
  static void SetUpTestSuite() {
    started_engine_ = KL_InitGraphicsEngine();
    font_provider_ = new VarTextFontProvider;
    if (!font_provider_->Load()) {
      delete font_provider_;
      font_provider_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete font_provider_;
    font_provider_ = nullptr;
    if (started_engine_) KL_DestroyGraphicsEngine();
  }

  // Lays the case's text out in every alignment and width over provider.
  void CheckAll(IPDF_VariableTextProvider& provider, float font_size) {
    const std::u16string& text = GetParam().text;
    ASSERT_EQ(text.size(), kLength);
    for (float width : {90.0f, 233.0f, 480.0f}) {
      for (int alignment : {PDFVT_ALIGN_LEFT, PDFVT_ALIGN_CENTER, PDFVT_ALIGN_RIGHT}) {
        SCOPED_TRACE(testing::Message() << "width " << width << " alignment " << alignment);
        CPDF_VariableText vt;
        Settings s;
        s.rect = CKL_FloatRect(36, 36 + width, 100, 2000);
        s.alignment = alignment;
        s.line_spacing = 1.5f;
        s.font_size = font_size;
        Apply(vt, provider, s);
        vt.SetText(View(text), 0, nullptr, nullptr);
        vt.LayoutAll();
        ASSERT_EQ(ReadText(vt), text);
        EXPECT_GT(ReadLines(vt).size(), 1u);
        CheckLayout(vt, s);
        CheckPlaces(vt, s);
      }
    }
  }

  static bool started_engine_;
  static VarTextFontProvider* font_provider_;
};

bool VarTextLongTextTest::started_engine_ = false;
VarTextFontProvider* VarTextLongTextTest::font_provider_ = nullptr;

TEST_P(VarTextLongTextTest, KeepsTheInvariantsOverFixedAdvances) {
  VarTextTestProvider provider;
  CheckAll(provider, 10);
}

TEST_P(VarTextLongTextTest, KeepsTheInvariantsOverRealFonts) {
  if (!font_provider_) {
    GTEST_SKIP() << "fonts-liberation2 or fonts-noto-cjk is not installed";
  }
  // Advances of 1139 and 569 units in 2048 per em, truncated to thousandths;
  // the CJK font's ideographs are one em.
  EXPECT_EQ(font_provider_->GetCharWidth(0, u'a', 0), 556);
  EXPECT_EQ(font_provider_->GetCharWidth(0, u' ', 0), 277);
  EXPECT_EQ(font_provider_->GetCharWidth(1, 0x65E5, 0), 1000);
  EXPECT_EQ(font_provider_->GetCharFontIndex(0x65E5, 128, 0), 1);
  EXPECT_GT(font_provider_->GetTypeAscent(0), 0);
  EXPECT_LT(font_provider_->GetTypeDescent(1), 0);
  CheckAll(*font_provider_, 11);
  // Every character found a font.
  CPDF_VariableText vt;
  vt.SetProvider(font_provider_);
  vt.Initialize();
  vt.SetText(View(GetParam().text), 0, nullptr, nullptr);
  vt.LayoutAll();
  for (const VarTextLine& line : ReadLines(vt)) {
    for (const CPDF_TextChar& ch : line.chars) ASSERT_GE(ch.font_index, 0) << int(ch.character);
  }
}

INSTANTIATE_TEST_SUITE_P(Paragraphs, VarTextLongTextTest,
                         ::testing::Values(LongTextCase{"English", Repeat(kEnglish, 4, 1)},
                                           LongTextCase{"Japanese", Repeat(kJapanese, 4, 1)},
                                           LongTextCase{"Mixed", Mixed()}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
