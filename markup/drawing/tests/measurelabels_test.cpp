// Measurement labels over pikepdf's annotations: the scale ratio, the
// length of lines and chains, the truncated area, the label line of
// "Contents" with its head and unit tail, and the decimal separator of the
// interface language.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/objects/application/creader_app.h"
#include "markup/drawing/annots/creader_lineannot.h"
#include "markup/drawing/annots/reader_measurelabels.h"
#include "markup/drawing/tests/drawing_test_support.h"

namespace measurelabels_test {
namespace {

using drawing_test::DrawingSetup;

std::u16string ContentsOf(CReader_MarkupAnnot* annot) {
  const CKL_WideString text = annot->GetContents();
  return std::u16string(static_cast<const char16_t*>(text), static_cast<size_t>(text.GetLength()));
}

TEST(MeasureLabels, ParseScaleRatio) {
  struct Case {
    const char16_t* ratio;
    float a, b, factor;
  } cases[] = {
      {u"1 in = 2 cm", 1, 2, 1},
      {u"1 cm = 5 m", 1, 5, 2.54f},
      {u"2.5 mm = 1 m", 2.5f, 1, 25.4f},
      {u"1 pt = 3 in", 1, 3, 72},
      {u"1 p = 1 p", 1, 1, 5.9f},  // picas: 5.9, not 6
      {u"3 ft = 1 yd", 3, 1, 1},   // an unknown unit keeps the preset
      {u"1 in 2 cm", 1, 2, 1},     // no "=": nothing is removed
      {u"one in = two cm", 0, 0, 1},
      {u"", 1, 1, 1},
      {u"7", 0, 0, 1},             // no blank: the remainder is the last piece
      {u"  1e2x  in", 0, 100, 1},  // empty pieces at the leading blanks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<const char*>(CKL_WideString(c.ratio).UTF8Encode()));
    float a = 1, b = 1, factor = 1;
    Reader_ParseScaleRatio(c.ratio, &a, &b, &factor);
    EXPECT_FLOAT_EQ(a, c.a);
    EXPECT_FLOAT_EQ(b, c.b);
    EXPECT_FLOAT_EQ(factor, c.factor);
  }
}

TEST(MeasureLabels, LengthLabels) {
  DrawingSetup setup;
  struct Case {
    const char* name;
    float value;
    const char16_t* contents;
  } cases[] = {
      {"distance-in-cm", 4, u"\n4.00 cm"},
      {"distance-cm-m", 12.7f, u"\n12.70 m"},
      {"kitchen", 12.7f, u"Kitchen\n12.70 m"},
      {"kitchen-alone", 12.7f, u"\n12.70 m"},
      // The open chain, without its closing side: 144 points = 2 in.
      {"perimeter-chain", 2, u"\n2.00 in"},
      // No numbers in the ratio: 0.00, and the page-unit length.
      {"no-numbers", 144, u"\n0.00 cm"},
      {"no-measure", 50, u"Untouched"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CReader_MarkupAnnot* annot = setup.Get<CReader_MarkupAnnot>(c.name);
    ASSERT_NE(annot, nullptr);
    EXPECT_FLOAT_EQ(Reader_UpdateMeasureLabel(&setup.fixture.app, annot), c.value);
    EXPECT_EQ(ContentsOf(annot), c.contents);
  }
}

TEST(MeasureLabels, AreaLabelsTruncateFirstAndKeepTheUnitTail) {
  DrawingSetup setup;
  CReader_MarkupAnnot* area = setup.Get<CReader_MarkupAnnot>("area");
  ASSERT_NE(area, nullptr);
  // 0.5 and 10.9 count as 0 and 10: 100, not 104.
  EXPECT_FLOAT_EQ(Reader_UpdateAreaLabel(&setup.fixture.app, area), 100);
  EXPECT_EQ(ContentsOf(area), u"Room\n100.00  sq pt");
  EXPECT_FLOAT_EQ(Reader_UpdateAreaLabel(&setup.fixture.app, area), 100);
  EXPECT_EQ(ContentsOf(area), u"Room\n100.00  sq pt");
  // Without a line feed the old text goes and there is no tail.
  area->SetContents(u"Room");
  Reader_UpdateAreaLabel(&setup.fixture.app, area);
  EXPECT_EQ(ContentsOf(area), u"\n100.00  ");
}

TEST(MeasureLabels, FarCoordinatesGiveAFiniteArea) {
  DrawingSetup setup;
  CReader_MarkupAnnot* huge = setup.Get<CReader_MarkupAnnot>("huge-area");
  ASSERT_NE(huge, nullptr);
  // Clamped to the 32-bit range: a square of side 2^32 - 1.
  const float area = Reader_UpdateAreaLabel(&setup.fixture.app, huge);
  EXPECT_TRUE(std::isfinite(area));
  EXPECT_FLOAT_EQ(area, 4294967295.0f * 4294967295.0f);
}

TEST(MeasureLabels, TheInterfaceLanguageChoosesTheDecimalSeparator) {
  app_test::LanguageDir languages;
  struct Case {
    int language;
    const char16_t* contents;
  } cases[] = {{49014, u"\n12,34 pt"}, {0, u"\n12.34 pt"}, {49016, u"\n12,34 pt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    languages.Activate(c.language);
    DrawingSetup setup;
    CReader_MarkupAnnot* line = setup.Get<CReader_MarkupAnnot>("decimal");
    ASSERT_NE(line, nullptr);
    EXPECT_FLOAT_EQ(Reader_UpdateMeasureLabel(&setup.fixture.app, line), 12.34f);
    EXPECT_EQ(ContentsOf(line), c.contents);
  }
}

}  // namespace
}  // namespace measurelabels_test
