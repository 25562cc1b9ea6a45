// The Circle and Square objects on the headless screen at 96 dpi, over
// annotations made by pikepdf (inkshapes.pdf): the appearance streams as
// exact text, "RD" and the inner rectangle, the cloudy border's margin kept
// out of the shape across regenerations and given back when it turns
// plain, the anchors and the tool defaults.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "markup/drawing/annots/creader_circleannot.h"
#include "markup/drawing/annots/creader_squareannot.h"
#include "markup/drawing/annots/reader_boxshapes.h"
#include "markup/drawing/shapes/reader_shapepaths.h"
#include "markup/drawing/tests/drawing_test_support.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"

namespace boxshapes_test {
namespace {

using drawing_test::Content;
using drawing_test::DrawingSetup;
using drawing_test::RectText;

std::string Text(const CKL_ByteString& s) {
  return std::string(static_cast<const char*>(s), static_cast<size_t>(s.GetLength()));
}

std::string RectOf(const CKL_FloatRect& r) {
  char text[160];
  std::snprintf(text, sizeof text, "%.3f %.3f %.3f %.3f", r.left, r.right, r.bottom, r.top);
  return text;
}

// The inset ellipse of Rect (100, 200, 100, 160) at width 2: one unit in.
const char kEllipse[] =
    "101.000 130.000 m\n"
    "101.000 146.016 122.938 159.000 150.000 159.000 c\n"
    "177.062 159.000 199.000 146.016 199.000 130.000 c\n"
    "199.000 113.984 177.062 101.000 150.000 101.000 c\n"
    "122.938 101.000 101.000 113.984 101.000 130.000 c\n";

TEST(BoxShapes, PlainAppearances) {
  DrawingSetup setup("inkshapes.pdf");
  struct Case {
    const char* name;
    std::string content;
  } cases[] = {
      {"red-circle", std::string("1.000 0.000 0.000 RG\n2 w\n0 J\n0 j\n") + kEllipse + "h\nS\n"},
      {"white-half", std::string("1.000 0.000 0.000 RG\n1.000 1.000 1.000 rg\n2 w\n0 J\n0 j\n"
                                 "/KELST gs\n") +
                         kEllipse + "h\nB\n"},
      {"dashed-square",
       "0.000 0.000 0.000 RG\n2 w\n0 J\n0 j\n[3 2 1 2]0 d\n"
       "101.000 101.000 98.000 58.000 re\nS\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CReader_MarkupAnnot* annot = setup.Get<CReader_MarkupAnnot>(c.name);
    ASSERT_NE(annot, nullptr);
    annot->ResetAppearance();
    EXPECT_EQ(Content(annot), c.content);
    EXPECT_EQ(RectText(annot), "100.000 200.000 100.000 160.000");
    EXPECT_EQ(RectOf(annot->GetAnnotDict()->GetRect("RD")), "0.000 0.000 0.000 0.000");
    CPDF_Dictionary* form = drawing_test::NormalStream(annot)->GetDict();
    EXPECT_EQ(RectOf(form->GetRect("BBox")), "100.000 200.000 100.000 160.000");
    EXPECT_EQ(form->GetMatrix("Matrix").e, -100);
    CPDF_Dictionary* resources = form->GetDict("Resources");
    CPDF_Dictionary* states = resources ? resources->GetDict("ExtGState") : nullptr;
    if (std::string(c.name) == "white-half") {
      ASSERT_NE(states, nullptr);
      EXPECT_FLOAT_EQ(states->GetDict("KELST")->GetNumber("ca"), 0.5f);
    } else {
      EXPECT_EQ(states, nullptr);
    }
  }
}

TEST(BoxShapes, RectDifferencesAndInnerRect) {
  DrawingSetup setup("inkshapes.pdf");
  auto* square = setup.Get<CReader_SquareAnnot>("rd-1234");
  ASSERT_NE(square, nullptr);
  CKL_FloatRect rd, inner;
  square->GetRectDifferences(rd);
  EXPECT_EQ(RectOf(rd), "1.000 3.000 2.000 4.000");
  square->GetInnerRect(inner);
  EXPECT_EQ(RectOf(inner), "1.000 97.000 2.000 96.000");
  const CKL_PointF anchor = square->GetAnchorPoint();
  EXPECT_FLOAT_EQ(anchor.x, 97);
  EXPECT_FLOAT_EQ(anchor.y, 49);
  square->SetInnerRect(CKL_FloatRect(10, 20, 10, 20));
  EXPECT_EQ(RectText(square), "9.000 23.000 8.000 24.000");
  square->SetRectDifferences(CKL_FloatRect(5, 6, 7, 8));
  // Stored in the order of "Rect": left, bottom, right, top.
  CPDF_Array* stored = square->GetAnnotDict()->GetArray("RD");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->GetNumber(0), 5);
  EXPECT_EQ(stored->GetNumber(1), 7);
  EXPECT_EQ(stored->GetNumber(2), 6);
  EXPECT_EQ(stored->GetNumber(3), 8);

  auto* circle = setup.Get<CReader_CircleAnnot>("circle-1");
  ASSERT_NE(circle, nullptr);
  circle->GetRectDifferences(rd);
  EXPECT_EQ(RectOf(rd), "0.000 0.000 0.000 0.000");
  CKL_ByteString path = "old";
  circle->WriteEllipsePath(path, 10, 10, 0, 5, 0);
  EXPECT_TRUE(path.IsEmpty());
  circle->WriteEllipsePath(path, 0, 10, 5, 0, 0);
  EXPECT_TRUE(path.IsEmpty());
  circle->WriteEllipsePath(path, 0, 10, 0, 4, 0);
  EXPECT_EQ(Text(path).substr(0, 15), "0.000 2.000 m\n0");
  EXPECT_EQ(circle->GetSubtype(), "Circle");
  EXPECT_EQ(square->GetSubtype(), "Square");
  EXPECT_EQ(circle->GetPropertyMask(), 0x09C7);
  EXPECT_EQ(square->GetPropertyMask2(), 0x63);
}

TEST(BoxShapes, CloudyBordersKeepTheInnerRectangle) {
  DrawingSetup setup("inkshapes.pdf");
  struct Case {
    const char* name;
    int bumps;
    bool ellipse;
  } cases[] = {{"cloud-8", 8, true}, {"cloud-16", 16, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CReader_MarkupAnnot* annot = setup.Get<CReader_MarkupAnnot>(c.name);
    ASSERT_NE(annot, nullptr);
    const CKL_FloatRect inner(100, 200, 100, 160);
    annot->ResetAppearance();
    CKL_ByteString path;
    int bumps = c.bumps;
    const CKL_FloatRect box = c.ellipse ? Reader_WriteCloudyEllipse(path, inner, bumps, 0)
                                        : Reader_WriteCloudyRect(path, inner, bumps, 0);
    EXPECT_EQ(bumps, c.bumps);
    EXPECT_EQ(Content(annot), "0.000 0.000 0.000 RG\n1 w\n0 J\n2 j\n" + Text(path) +
                                  (c.ellipse ? "h\nS\n" : "S\n"));
    // The bumps' box grown by one pixel.
    EXPECT_EQ(RectText(annot), RectOf(CKL_FloatRect(box.left - 0.75f, box.right + 0.75f,
                                                    box.bottom - 0.75f, box.top + 0.75f)));
    for (int round = 0; round < 2; ++round) {
      const std::string before = Content(annot);
      annot->ResetAppearance();
      EXPECT_EQ(Content(annot), before);
      EXPECT_EQ(RectOf(Reader_BoxShapeInnerRect(annot)), RectOf(inner));
    }
    // Plain again: "RD" zeros and "Rect" the former inner rectangle.
    annot->GetAnnotDict()->Remove("BE");
    annot->ResetAppearance();
    EXPECT_EQ(RectText(annot), RectOf(inner));
    EXPECT_EQ(RectOf(annot->GetAnnotDict()->GetRect("RD")), "0.000 0.000 0.000 0.000");
  }
}

TEST(BoxShapes, NumbersThatCannotBeWrittenKeepTheOldState) {
  DrawingSetup setup("inkshapes.pdf");
  const float inf = std::numeric_limits<float>::infinity();
  for (const char* name : {"red-circle", "dashed-square", "cloud-8"}) {
    SCOPED_TRACE(name);
    CReader_MarkupAnnot* annot = setup.Get<CReader_MarkupAnnot>(name);
    ASSERT_NE(annot, nullptr);
    CPDF_Array* rd = CPDF_Array::Create();
    for (float v : {0.f, inf, 0.f, 0.f}) rd->AppendNumber(v);
    annot->GetAnnotDict()->Put("RD", rd);
    annot->ResetAppearance();
    EXPECT_EQ(Content(annot), "");
    EXPECT_EQ(RectText(annot), "100.000 200.000 100.000 160.000");
    EXPECT_EQ(annot->GetAnnotDict()->GetArray("RD"), rd);
  }
  // A rectangle too wide for the float.
  auto* square = setup.Get<CReader_SquareAnnot>("rd-1234");
  square->GetAnnotDict()->Remove("RD");
  square->SetRect(CKL_FloatRect(-3e38f, 3e38f, 0, 10));
  square->ResetAppearance();
  EXPECT_EQ(Content(square), "");
}

TEST(BoxShapes, ToolDefaults) {
  DrawingSetup setup("inkshapes.pdf");
  struct Case {
    const char* name;
    std::vector<std::string> keys;
  } cases[] = {
      {"red-circle",
       {"Annotation\\Circle/Thickness", "Annotation\\Circle/BorderType", "Annotation\\Circle/Color",
        "Annotation\\Circle/Opacity", "Annotation\\Circle/Author"}},
      {"white-half",
       {"Annotation\\Circle/Thickness", "Annotation\\Circle/BorderType", "Annotation\\Circle/Color",
        "Annotation\\Circle/FillColor", "Annotation\\Circle/Opacity", "Annotation\\Circle/Author"}},
      {"dashed-square",
       {"Annotation\\Square/Thickness", "Annotation\\Square/BorderType",
        "Annotation\\Square/DashPattern", "Annotation\\Square/Color", "Annotation\\Square/Opacity",
        "Annotation\\Square/Author"}},
      {"cloud-8",
       {"Annotation\\Circle/Thickness", "Annotation\\Circle/BorderType",
        "Annotation\\Circle/CloudyPattern", "Annotation\\Circle/Color",
        "Annotation\\Circle/Opacity", "Annotation\\Circle/Author"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CReader_MarkupAnnot* annot = setup.Get<CReader_MarkupAnnot>(c.name);
    ASSERT_NE(annot, nullptr);
    drawing_test::MemoryStore store;
    EXPECT_EQ(annot->SaveDefaults(&store, u"Annotation\\Line"), 1);
    // The fill colour brings its "HasSetting" key along.
    std::vector<std::string> keys;
    for (const std::string& key : store.keys) {
      if (key.find("HasSetting") == std::string::npos) keys.push_back(key);
    }
    EXPECT_EQ(keys, c.keys);
  }
}

}  // namespace
}  // namespace boxshapes_test
