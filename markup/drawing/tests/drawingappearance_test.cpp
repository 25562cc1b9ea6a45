// The appearance streams of polygon, polyline and line annotations made by
// pikepdf, on the headless screen at 96 dpi: the exact content text of each
// kind, "Rect" with its pixel margins and minimum size, BBox and Matrix, the
// opacity state, the caption, and the old appearance kept when the
// geometry cannot be drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "markup/drawing/annots/creader_lineannot.h"
#include "markup/drawing/annots/creader_polygonannot.h"
#include "markup/drawing/annots/creader_polylineannot.h"
#include "markup/drawing/shapes/reader_shapepaths.h"
#include "markup/drawing/tests/drawing_test_support.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"

namespace drawingappearance_test {
namespace {

using drawing_test::Content;
using drawing_test::DrawingSetup;
using drawing_test::NormalStream;
using drawing_test::RectText;

std::string Text(const CKL_ByteString& s) {
  return std::string(static_cast<const char*>(s), static_cast<size_t>(s.GetLength()));
}

const char kBlackWidth1[] = "0.000 0.000 0.000 RG\n1 w\n0 J\n0 j\n";
const char kTrianglePath[] = "100.000 100.000 m\n200.000 100.000 l\n150.000 180.000 l\n";

std::string Regenerate(CReader_MarkupAnnot* annot) {
  if (!annot) return "";
  annot->ResetAppearance();
  return Content(annot);
}

TEST(DrawingAppearance, PolygonOutlines) {
  DrawingSetup setup;
  struct Case {
    const char* name;
    std::string content;
    const char* rect;
  } cases[] = {
      {"triangle", std::string("0.000 0.000 0.000 RG\n2 w\n0 J\n0 j\n") + kTrianglePath + "h\nS\n",
       "98.500 201.500 98.500 181.500"},
      {"triangle-fill",
       std::string("0.000 0.000 0.000 RG\n1.000 0.000 0.000 rg\n2 w\n0 J\n0 j\n") + kTrianglePath +
           "h\nB\n",
       "98.500 201.500 98.500 181.500"},
      {"triangle-half",
       std::string("0.000 0.000 0.000 RG\n2 w\n0 J\n0 j\n/KELST gs\n") + kTrianglePath + "h\nS\n",
       "98.500 201.500 98.500 181.500"},
      // Grown by one pixel (0.75), then widened to 16 pixels about the
      // centre.
      {"tiny",
       std::string(kBlackWidth1) + "50.000 50.000 m\n52.000 50.000 l\n51.000 51.000 l\nh\nS\n",
       "45.000 57.000 44.500 56.500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* polygon = setup.Get<CReader_PolygonAnnot>(c.name);
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(Regenerate(polygon), c.content);
    EXPECT_EQ(RectText(polygon), c.rect);
    CPDF_Stream* stream = NormalStream(polygon);
    ASSERT_NE(stream, nullptr);
    CPDF_Dictionary* form = stream->GetDict();
    EXPECT_EQ(form->GetString("Subtype"), "Form");
    const CKL_FloatRect bbox = form->GetRect("BBox");
    const CKL_FloatRect rect = polygon->GetRect();
    EXPECT_EQ(bbox.left, rect.left);
    EXPECT_EQ(bbox.top, rect.top);
    const CKL_Matrix matrix = form->GetMatrix("Matrix");
    EXPECT_EQ(matrix.e, -rect.left);
    EXPECT_EQ(matrix.f, -rect.bottom);
    CPDF_Dictionary* resources = form->GetDict("Resources");
    CPDF_Dictionary* states = resources ? resources->GetDict("ExtGState") : nullptr;
    if (std::string(c.name) == "triangle-half") {
      ASSERT_NE(states, nullptr);
      CPDF_Dictionary* state = states->GetDict("KELST");
      ASSERT_NE(state, nullptr);
      EXPECT_FLOAT_EQ(state->GetNumber("CA"), 0.5f);
      EXPECT_FLOAT_EQ(state->GetNumber("ca"), 0.5f);
    } else {
      EXPECT_EQ(states, nullptr);
    }
  }
  // A second generation writes into the same stream.
  auto* triangle = setup.Get<CReader_PolygonAnnot>("triangle");
  const KL_UINT32 objnum = NormalStream(triangle)->GetObjNum();
  EXPECT_NE(objnum, 0u);
  triangle->ResetAppearance();
  EXPECT_EQ(NormalStream(triangle)->GetObjNum(), objnum);
}

TEST(DrawingAppearance, CloudyPolygonsAskForBumpsPerVertexWithJoin2) {
  DrawingSetup setup;
  struct Case {
    const char* name;
    int bumps;
  } cases[] = {{"cloud-2", 8 * 3}, {"cloud-1", 16 * 3}, {"cloud-none", 16 * 3}};
  CKL_ArrayTemplate<CKL_PointF> points;
  for (CKL_PointF p : {CKL_PointF{100, 100}, CKL_PointF{200, 100}, CKL_PointF{150, 180}})
    ASSERT_TRUE(points.Add(p));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* polygon = setup.Get<CReader_PolygonAnnot>(c.name);
    ASSERT_NE(polygon, nullptr);
    CKL_ByteString path;
    int count = c.bumps;
    CKL_FloatRect box = Reader_WriteCloudyPolygon(path, points, count);
    ASSERT_EQ(count, c.bumps);
    EXPECT_EQ(Regenerate(polygon), "0.000 0.000 0.000 RG\n1 w\n0 J\n2 j\n" + Text(path) + "S\n");
    // Grown by one pixel, no minimum size.
    const CKL_FloatRect rect = polygon->GetRect();
    EXPECT_FLOAT_EQ(rect.left, box.left - 0.75f);
    EXPECT_FLOAT_EQ(rect.top, box.top + 0.75f);
  }
  // A border of more than 65,536 bumps keeps the old appearance: 5,000
  // vertices at 16 bumps each are too many, at 8 they are drawn.
  auto* polygon = setup.Get<CReader_PolygonAnnot>("cloud-1");
  CKL_ArrayTemplate<CKL_PointF> many;
  for (int i = 0; i < 5000; ++i) {
    const double a = i * 2 * 3.14159265358979 / 5000;
    ASSERT_TRUE(many.Add(CKL_PointF{static_cast<float>(200 + 100 * std::cos(a)),
                                    static_cast<float>(200 + 100 * std::sin(a))}));
  }
  polygon->SetVertices(many);
  const std::string before = Content(polygon);
  EXPECT_EQ(Regenerate(polygon), before);
  polygon->SetBorderEffectIntensity(2);
  EXPECT_NE(Regenerate(polygon), before);
  EXPECT_GT(Content(polygon).size(), 40000u * 100);
}

TEST(DrawingAppearance, PolylinesWithDashesAndEndings) {
  DrawingSetup setup;
  // Width 1: endings of 5 * (4 pixels / 96 * 72 / 2) = 7.5 units at the
  // last vertex, pointing away from the one before.
  CKL_ByteString arrow;
  const CKL_FloatRect arrow_box =
      Reader_WriteLineEndClosedArrow(arrow, {150, 180}, {-50, 80}, 7.5f);
  struct Case {
    const char* name;
    std::string content;
  } cases[] = {
      {"dashed-polyline", std::string(kBlackWidth1) + "[3 3]0 d\n" + kTrianglePath + "S\n"},
      {"closed-arrow", std::string(kBlackWidth1) + kTrianglePath + "S\n" + Text(arrow) + "h\nS\n"},
      {"closed-arrow-fill",
       std::string("0.000 0.000 0.000 RG\n0.000 1.000 0.000 rg\n1 w\n0 J\n0 j\n") + kTrianglePath +
           "S\n" + Text(arrow) + "h\nB\n"},
      {"open-arrow", std::string(kBlackWidth1) + kTrianglePath + "S\n" + Text(arrow) + "S\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* polyline = setup.Get<CReader_PolyLineAnnot>(c.name);
    ASSERT_NE(polyline, nullptr);
    EXPECT_EQ(Regenerate(polyline), c.content);
  }
  // The path grown by 4 pixels (3 units) joined with the arrow's box, grown
  // the same.
  const CKL_FloatRect rect = setup.Get<CReader_PolyLineAnnot>("closed-arrow")->GetRect();
  EXPECT_FLOAT_EQ(rect.left, 97);
  EXPECT_FLOAT_EQ(rect.bottom, 97);
  EXPECT_FLOAT_EQ(rect.right, 203);
  EXPECT_FLOAT_EQ(rect.top, std::max(183.0f, arrow_box.top + 3));
  EXPECT_EQ(RectText(setup.Get<CReader_PolyLineAnnot>("dashed-polyline")),
            "97.000 203.000 97.000 183.000");
}

TEST(DrawingAppearance, LinesAndLeaderLines) {
  DrawingSetup setup;
  auto* flat = setup.Get<CReader_LineAnnot>("line-ll0");
  auto* shifted = setup.Get<CReader_LineAnnot>("line-ll10");
  ASSERT_TRUE(flat && shifted);
  EXPECT_EQ(Regenerate(flat),
            std::string(kBlackWidth1) + "100.000 200.000 m\n200.000 200.000 l\nS\n");
  EXPECT_EQ(RectText(flat), "97.000 203.000 194.000 206.000");
  EXPECT_EQ(Regenerate(shifted),
            std::string(kBlackWidth1) +
                "100.000 200.000 m\n100.000 210.000 l\n200.000 200.000 m\n200.000 210.000 l\n"
                "100.000 210.000 m\n200.000 210.000 l\nS\n");
  EXPECT_EQ(RectText(shifted), "97.000 203.000 197.000 213.000");
}

TEST(DrawingAppearance, CoincidingPointsKeepTheOldAppearanceAndRect) {
  DrawingSetup setup;
  // Also the mends: numbers beyond the float range or "not a number"
  // results, and a cloud the writer refuses.
  for (const char* name : {"same-points", "huge-line", "nan-polygon", "cloud-same"}) {
    SCOPED_TRACE(name);
    CReader_MarkupAnnot* annot = setup.Get<CReader_MarkupAnnot>(name);
    ASSERT_NE(annot, nullptr);
    CPDF_Stream* before = NormalStream(annot);
    ASSERT_NE(before, nullptr);
    const KL_UINT32 objnum = before->GetObjNum();
    const std::string old_content = Content(annot);
    annot->ResetAppearance();
    EXPECT_EQ(NormalStream(annot), before);
    EXPECT_EQ(NormalStream(annot)->GetObjNum(), objnum);
    EXPECT_EQ(Content(annot), old_content);
    EXPECT_EQ(RectText(annot), "1.000 3.000 2.000 4.000");
    EXPECT_FALSE(before->GetDict()->HasKey("Resources"));
  }
  if (!drawing_test::HaveTool("qpdf")) GTEST_SKIP() << "qpdf missing";
  pdftest::TempDir dir;
  const std::string out = dir.Path("kept.pdf");
  ASSERT_TRUE(pdftest::Save(setup.Document(), out));
  EXPECT_TRUE(pdftest::QpdfCheck(out));
}

TEST(DrawingAppearance, CaptionsTurnWithTheLineAndDeclareTheirFont) {
  DrawingSetup setup;
  auto* empty = setup.Get<CReader_LineAnnot>("cap-empty");
  auto* vertical = setup.Get<CReader_LineAnnot>("vertical");
  ASSERT_TRUE(empty && vertical);
  const std::string no_caption = Regenerate(empty);
  EXPECT_EQ(no_caption, std::string(kBlackWidth1) + "0.000 0.000 m\n100.000 0.000 l\nS\n");
  EXPECT_EQ(empty->GetCaptionFont(), nullptr);

  const std::string content = Regenerate(vertical);
  const std::string head =
      std::string("0.000 0.000 0.000 RG\n1 w\n0 J\n0 j\n0.000 0.000 m\n0.000 100.000 l\nS\n");
  ASSERT_EQ(content.compare(0, head.size(), head), 0) << content;
  const std::string rest = content.substr(head.size());
  // cos 90 degrees of the float may print as 0.000 or -0.000.
  const bool turned = rest.rfind("-0.000 1.000 -1.000 -0.000 0.000 50.000 cm\nBT\n", 0) == 0 ||
                      rest.rfind("0.000 1.000 -1.000 0.000 0.000 50.000 cm\nBT\n", 0) == 0;
  EXPECT_TRUE(turned) << rest;
  EXPECT_NE(rest.find("/Helvetica 14"), std::string::npos) << rest;
  // The caption's grey: 1 - 0xA5 / 255.
  EXPECT_NE(rest.find("0.352941 0.352941 0.352941 rg"), std::string::npos) << rest;
  EXPECT_EQ(rest.substr(rest.size() - 3), "ET\n");
  // The font the text selects is in the stream's resources (mended: other
  // readers draw no caption without it), and kept for the distance tool.
  ASSERT_NE(vertical->GetCaptionFont(), nullptr);
  CPDF_Dictionary* resources = NormalStream(vertical)->GetDict()->GetDict("Resources");
  ASSERT_NE(resources, nullptr);
  CPDF_Dictionary* fonts = resources->GetDict("Font");
  ASSERT_NE(fonts, nullptr);
  EXPECT_EQ(fonts->GetDict("Helvetica"), vertical->GetCaptionFont());
  EXPECT_EQ(vertical->GetCaptionFont()->GetString("BaseFont"), "Helvetica");
  // The caption box turned about its centre widens "Rect" across the line.
  const CKL_FloatRect rect = vertical->GetRect();
  EXPECT_LT(rect.left, -6.0f);
  EXPECT_GT(rect.right, 6.0f);
  // The distance tool's own call changes nothing.
  vertical->AddCaptionFontResource();
  EXPECT_EQ(fonts->GetDict("Helvetica"), vertical->GetCaptionFont());
  EXPECT_EQ(fonts->GetCount(), 1);
  // While the caption is edited in place it is left out.
  vertical->SetCaptionEditing(1);
  EXPECT_EQ(Regenerate(vertical), head);
}

}  // namespace
}  // namespace drawingappearance_test
