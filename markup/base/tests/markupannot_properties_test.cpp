// The typed keys of the markup annotation, read from a file made by pikepdf
// and written back through the file writer and checked with qpdf.
#include <cmath>

#include "base/ckl_datetime.h"
#include "gtest/gtest.h"
#include "markup/base/creader_dashpattern.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/tests/markup_test_support.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_objectparser.h"

namespace markup_test {
namespace markupannot_properties_test {

std::string Pattern(const CReader_DashPattern& pattern) {
  std::string out;
  for (uint32_t i = 0; i < pattern.GetCount(); ++i)
    out += "(" + std::to_string(pattern.GetPair(i).dash) + "," +
           std::to_string(pattern.GetPair(i).gap) + ")";
  return out;
}

std::string Wide(const CKL_WideString& text) { return std::string(text.UTF8Encode()); }

TEST(MarkupAnnotProperties, ReadsTheKeysOfPeerMadeAnnotations) {
  MarkupSetup setup("markup.pdf");
  ASSERT_TRUE(setup.page);
  struct Case {
    const char* name;
    int opacity;  // -1: absent
    int width;
    bool width_present;
    int style;
    bool style_present;
    const char* dash;
    uint32_t color;
    bool color_present;
  };
  const Case cases[] = {
      {"note1", 33, 1, false, 1, false, "(3,3)", 0x00FFFF, true},
      {"sq2", 34, 2, true, 1, false, "(3,3)", 0, false},
      {"sq1", -1, 12, true, 2, true, "(3,3)", 0x000000, true},
      {"sq3", -1, 3, true, 1, true, "(0,0)", 0, false},
      {"circ", -1, 1, true, 2, true, "(3,2)", 0, false},
      {"circ2", -1, 1, true, 1, false, "(3,3)", 0, false},
      {"line1", -1, 1, false, 1, false, "(3,3)", 0x7F7F7F, true},
      {"line2", -1, 1, false, 1, false, "(3,3)", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestMarkupAnnot* annot = setup.Annot(c.name);
    ASSERT_TRUE(annot);
    int32_t opacity = -1;
    EXPECT_EQ(annot->GetOpacity(opacity), c.opacity >= 0);
    EXPECT_EQ(opacity, c.opacity);
    int32_t width = -1;
    EXPECT_EQ(annot->GetBorderWidth(width), c.width_present);
    EXPECT_EQ(width, c.width);
    int32_t style = -1;
    EXPECT_EQ(annot->GetBorderStyle(style), c.style_present);
    EXPECT_EQ(style, c.style);
    CReader_DashPattern pattern;
    EXPECT_TRUE(annot->GetDashPattern(pattern));
    EXPECT_EQ(Pattern(pattern), c.dash);
    uint32_t color = 0xDEAD;
    EXPECT_EQ(annot->GetColor(color), c.color_present);
    EXPECT_EQ(color, c.color);
  }

  TestMarkupAnnot* square = setup.Annot("sq1");
  uint32_t fill = 0;
  int32_t none = -1;
  EXPECT_TRUE(square->GetInteriorColor(fill, none));
  EXPECT_EQ(fill, 0x0080FFu);
  EXPECT_EQ(none, 0);
  int32_t effect = -1;
  int32_t intensity = -1;
  EXPECT_TRUE(square->GetBorderEffect(effect));
  EXPECT_EQ(effect, kBorderEffectCloudy);
  EXPECT_TRUE(square->GetBorderEffectIntensity(intensity));
  EXPECT_EQ(intensity, 2);
  EXPECT_FALSE(setup.Annot("sq2")->GetInteriorColor(fill, none));
  EXPECT_EQ(none, 1);
  EXPECT_FALSE(setup.Annot("sq2")->GetBorderEffect(effect));

  int32_t start = -1;
  int32_t end = -1;
  EXPECT_TRUE(setup.Annot("line1")->GetLineEndings(start, end));
  EXPECT_EQ(start, kLineEndCircle);
  EXPECT_EQ(end, kLineEndOpenArrow);
  EXPECT_TRUE(setup.Annot("line2")->GetLineStart(start));
  EXPECT_TRUE(setup.Annot("line2")->GetLineEnd(end));
  EXPECT_EQ(start, kLineEndOpenArrow);
  EXPECT_EQ(end, kLineEndOpenArrow);
  EXPECT_FALSE(setup.Annot("sq1")->GetLineStart(start));
  EXPECT_EQ(start, 0);

  TestMarkupAnnot* note = setup.Annot("note1");
  CKL_WideString text;
  EXPECT_TRUE(note->GetTitle(text));
  EXPECT_EQ(Wide(text), "Alice");
  EXPECT_TRUE(note->GetSubject(text));
  EXPECT_EQ(Wide(text), "Note");
  EXPECT_FALSE(setup.Annot("sq1")->GetTitle(text));
  CKL_DateTime date;
  EXPECT_TRUE(note->GetModifiedDate(date));
  EXPECT_EQ(date.year, 2024);
  EXPECT_EQ(date.second, 5);
  EXPECT_TRUE(note->GetCreationDate(date));
  EXPECT_EQ(date.tz_hour, 1);
  int32_t rotate = 0;
  EXPECT_TRUE(note->GetRotate(rotate));
  EXPECT_EQ(rotate, -90);  // read as stored; only the setter normalises
  EXPECT_FALSE(setup.Annot("sq1")->GetRotate(rotate));
  // A missing "Type" is written at construction; a present one is kept.
  EXPECT_EQ(setup.Annot("notype")->GetAnnotDict()->GetString("Type"), "Annot");
  EXPECT_EQ(note->GetAnnotDict()->GetString("Type"), "Annot");
  EXPECT_EQ(note->GetSubtype(), "Text");
  EXPECT_EQ(note->CReader_MarkupAnnot::GetSubtype(), "Markup");
  EXPECT_EQ(Wide(note->GetSubtypeW()), "Markup");
}

TEST(MarkupAnnotProperties, ColourFormsAndOddValuesNeverFail) {
  MarkupSetup setup("markup.pdf");
  TestMarkupAnnot* annot = setup.Annot("ft1");
  ASSERT_TRUE(annot);
  CPDF_Dictionary* dict = annot->GetAnnotDict();
  struct Case {
    const char* c;
    uint32_t color;
    bool present;
  } cases[] = {
      {"[0.5]", 0x7F7F7F, true},
      {"[0 0 0 1]", 0, true},
      {"[1 0]", 0, true},
      {"[1 0 0]", 0x0000FF, true},
      {"[0 0.5 0 0.5]", 0x7F007F, true},
      {"/Red", 0, false},
      {"[]", 0, true},
      {"[9e30 -4 nan]", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c);
    dict->Put("C", PDF_ParseObjectFromString(c.c));
    uint32_t color = 0xDEAD;
    EXPECT_EQ(annot->GetColor(color), c.present);
    if (std::string(c.c) != "[9e30 -4 nan]") {
      EXPECT_EQ(color, c.color);
    }
  }
  // Getters over keys of another kind answer without crashing.
  for (const char* key : {"BS", "BE", "LE", "Border", "IC", "CA", "Rotate", "T"})
    dict->Put(key, PDF_ParseObjectFromString("(text)"));
  int32_t value = 0;
  uint32_t color = 0;
  int32_t none = 0;
  CReader_DashPattern pattern;
  CKL_WideString text;
  annot->GetOpacity(value);
  annot->GetBorderWidth(value);
  EXPECT_FALSE(annot->GetBorderStyle(value) && value > 0);
  annot->GetBorderEffect(value);
  annot->GetDashPattern(pattern);
  EXPECT_EQ(Pattern(pattern), "(3,3)");
  annot->GetLineStart(value);
  annot->GetLineEndings(value, value);
  annot->GetInteriorColor(color, none);
  annot->GetRotate(value);
  annot->GetTitle(text);
  // Setters that meet another kind: "LE" and "BS" are replaced by the two
  // that build them, the others leave the key.
  annot->SetLineEnd(kLineEndSlash);
  EXPECT_TRUE(dict->GetValue("LE")->IsString());
  annot->SetBorderEffect(kBorderEffectCloudy);
  EXPECT_TRUE(dict->GetValue("BE")->IsString());
  annot->SetLineStart(kLineEndSquare);
  ASSERT_TRUE(dict->GetArray("LE"));
  EXPECT_EQ(dict->GetArray("LE")->GetString(0), "Square");
  annot->SetBorderWidth(4);
  ASSERT_TRUE(dict->GetDict("BS"));
  EXPECT_EQ(dict->GetDict("BS")->GetInteger("W"), 4);
}

// Both families of border operations on one annotation: the base's codes
// are 0-4, the markup's 1-5.
TEST(MarkupAnnotProperties, BaseAndMarkupAccessorsLiveSideBySide) {
  MarkupSetup setup("markup.pdf");
  TestMarkupAnnot* annot = setup.Annot("sq2");
  ASSERT_TRUE(annot);
  CReader_BaseAnnot* base = annot;
  base->SetBorderStyle(kBorderBeveled);  // base code 2
  int32_t style = 0;
  EXPECT_TRUE(annot->GetBorderStyle(style));
  EXPECT_EQ(style, kMarkupBorderBeveled);  // markup code 3
  annot->SetBorderStyle(kMarkupBorderInset);
  EXPECT_EQ(base->GetBorderStyle(), kBorderInset);
  EXPECT_EQ(annot->GetAnnotDict()->GetDict("BS")->GetString("S"), "I");
  annot->SetColor(0x0000FF, 0);
  uint32_t color = 0;
  EXPECT_TRUE(base->GetColor(color));
  EXPECT_EQ(color, 0x0000FFu);
}

TEST(MarkupAnnotProperties, SettersWriteWhatQpdfReadsBack) {
  if (!HaveTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  pdftest::TempDir temp;
  const std::string path = temp.Path("written.pdf");
  {
    MarkupSetup setup("markup.pdf");
    ASSERT_TRUE(setup.page);
    TestMarkupAnnot* sq2 = setup.Annot("sq2");
    sq2->SetBorderWidth(20);
    sq2->SetOpacity(150);
    sq2->SetRotate(-90);
    sq2->SetBorderStyle(kMarkupBorderDashed);
    CReader_DashPattern pattern;
    pattern.SetCount(2);
    pattern.GetPair(0) = CReader_DashPair{4, 2};
    pattern.GetPair(1) = CReader_DashPair{1, 2};
    sq2->SetDashPattern(pattern);
    sq2->SetInteriorColor(0x0080FF, 0);
    sq2->SetTitle(u"Zo\u00eb \u4e2d");
    sq2->SetSubject(CKL_WideString());
    sq2->SetIntent("SquareCloud");
    TestMarkupAnnot* ft1 = setup.Annot("ft1");
    ft1->SetLineEnd(kLineEndOpenArrow);
    ft1->SetOpacity(-5);
    ft1->SetRotate(450);
    ft1->SetColor(0xFF8000, 0);
    ft1->SetBorderEffect(kBorderEffectCloudy);
    ft1->SetBorderEffectIntensity(2);
    TestMarkupAnnot* line3 = setup.Annot("line3");
    line3->SetLineEndings(kLineEndSquare, kLineEndSlash);
    line3->SetRotate(-360);
    TestMarkupAnnot* line1 = setup.Annot("line1");
    line1->SetLineStart(kLineEndDiamond);
    line1->SetColor(0, 1);
    TestMarkupAnnot* sq1 = setup.Annot("sq1");
    sq1->SetInteriorColor(0, 1);
    sq1->SetState("Accepted");
    sq1->SetStateModel("Review");
    sq1->SetName("renamed");
    CKL_DateTime date(CKL_ByteString("D:20250607080910Z"));
    sq1->SetCreationDate(date);
    sq1->SetModifiedDate(date);
    ASSERT_TRUE(pdftest::Save(setup.document->GetPDFDocument(), path));
  }
  EXPECT_TRUE(pdftest::QpdfCheck(path));
  const std::string sq2 = QpdfAnnotKeys(path, "sq2");
  EXPECT_EQ(KeyOf(sq2, "BS"), "{\"/D\": [4, 2, 1, 2], \"/S\": \"/D\", \"/W\": 12}");
  EXPECT_EQ(KeyOf(sq2, "Border"), "[0, 0, 12]");
  EXPECT_EQ(KeyOf(sq2, "CA"), "1");
  EXPECT_EQ(KeyOf(sq2, "Rotate"), "270");
  EXPECT_EQ(KeyOf(sq2, "IC"), "[1, 0.501961, 0]");
  EXPECT_EQ(KeyOf(sq2, "T"), "\"u:Zo\\u00eb \\u4e2d\"");
  EXPECT_EQ(KeyOf(sq2, "Subj"), "\"u:\"");
  EXPECT_EQ(KeyOf(sq2, "IT"), "\"/SquareCloud\"");
  const std::string ft1 = QpdfAnnotKeys(path, "ft1");
  EXPECT_EQ(KeyOf(ft1, "LE"), "[\"/None\", \"/OpenArrow\"]");
  EXPECT_EQ(KeyOf(ft1, "CA"), "0");
  EXPECT_EQ(KeyOf(ft1, "Rotate"), "450");
  EXPECT_EQ(KeyOf(ft1, "C"), "[0, 0.501961, 1]");
  EXPECT_EQ(KeyOf(ft1, "BE"), "{\"/I\": 2, \"/S\": \"/C\"}");
  const std::string line3 = QpdfAnnotKeys(path, "line3");
  EXPECT_EQ(KeyOf(line3, "LE"), "[\"/Square\", \"/Slash\"]");
  EXPECT_EQ(KeyOf(line3, "Rotate"), "0");
  const std::string line1 = QpdfAnnotKeys(path, "line1");
  EXPECT_EQ(KeyOf(line1, "LE"), "[\"/Diamond\", \"/OpenArrow\"]");
  EXPECT_EQ(KeyOf(line1, "C"), "");
  const std::string sq1 = QpdfAnnotKeys(path, "renamed");
  EXPECT_EQ(KeyOf(sq1, "IC"), "");
  EXPECT_EQ(KeyOf(sq1, "State"), "\"u:Accepted\"");
  EXPECT_EQ(KeyOf(sq1, "StateModel"), "\"u:Review\"");
  EXPECT_EQ(KeyOf(sq1, "M"), "\"u:D:20250607080910+00'00'\"");
  EXPECT_EQ(KeyOf(sq1, "CreationDate"), KeyOf(sq1, "M"));
}

}  // namespace markupannot_properties_test
}  // namespace markup_test
