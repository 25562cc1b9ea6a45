// The drawing annotation objects over pikepdf's dictionaries: which class
// stands for which subtype and tool, their masks and anchors, the geometry
// keys ("Vertices", "L", "LL", "LLE", "Cap", "Contents"), the tool defaults
// and their section, and the keys a saved file holds after the setters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "markup/drawing/annots/creader_lineannot.h"
#include "markup/drawing/annots/creader_polygonannot.h"
#include "markup/drawing/annots/creader_polylineannot.h"
#include "markup/drawing/annots/reader_drawingannotgeometry.h"
#include "markup/drawing/tests/drawing_test_support.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"

namespace drawingannots_test {
namespace {

using drawing_test::DrawingSetup;
using drawing_test::MemoryStore;

std::vector<std::pair<float, float>> Points(const CKL_ArrayTemplate<CKL_PointF>* points) {
  std::vector<std::pair<float, float>> out;
  for (KL_INT32 i = 0; points && i < points->GetSize(); ++i)
    out.emplace_back((*points)[i].x, (*points)[i].y);
  return out;
}

std::vector<float> LArray(CReader_LineAnnot* line) {
  std::vector<float> out;
  CPDF_Array* array = line->GetLArray();
  for (KL_INT32 i = 0; array && i < array->GetCount(); ++i) out.push_back(array->GetNumber(i));
  return out;
}

using Pairs = std::vector<std::pair<float, float>>;

TEST(DrawingAnnots, ClassesSubtypesAndMasks) {
  DrawingSetup setup;
  struct Case {
    const char* name;
    const char* subtype;
    int32_t appearance_mask;
  } cases[] = {
      {"triangle", "Polygon", 0x09C7},         {"poly-dimension", "Polygon", 0x09C7},
      {"dashed-polyline", "PolyLine", 0x0F87}, {"perimeter", "PolyLine", 0x0F87},
      {"plain-line", "Line", 0x1F87},          {"cap-line", "Line", 0x1F87},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CReader_MarkupAnnot* annot = setup.Get<CReader_MarkupAnnot>(c.name);
    ASSERT_NE(annot, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(annot->GetSubtype())), c.subtype);
    EXPECT_EQ(annot->GetPropertyMask(), c.appearance_mask);
    EXPECT_EQ(annot->GetPropertyMask2(), 0x63);
    EXPECT_EQ(annot->IsCommentType(), 1);
  }
  // The intent picks the class as the current tool does for the handlers.
  EXPECT_NE(setup.Get<CReader_AreaAnnot>("poly-dimension"), nullptr);
  EXPECT_NE(setup.Get<CReader_PerimeterAnnot>("perimeter"), nullptr);
  EXPECT_NE(setup.Get<CReader_ArrowAnnot>("cap-line"), nullptr);
  EXPECT_EQ(dynamic_cast<CReader_ArrowAnnot*>(setup.Get<CReader_LineAnnot>("plain-line")), nullptr);
  // The markup base has no caption.
  markup_test::TestMarkupAnnot base(setup.Get<CReader_MarkupAnnot>("plain-line")->GetCoreAnnot(),
                                    setup.page);
  bool shown = true;
  EXPECT_FALSE(base.GetCaptionShown(shown));
  EXPECT_TRUE(shown);
}

TEST(DrawingAnnots, VerticesStopAtTheFirstNonNumberAndDropALoneNumber) {
  DrawingSetup setup;
  auto* polygon = setup.Get<CReader_PolygonAnnot>("vertices-name");
  auto* polyline = setup.Get<CReader_PolyLineAnnot>("vertices-odd");
  ASSERT_TRUE(polygon && polyline);
  EXPECT_EQ(Points(polygon->GetVertices()), (Pairs{{1, 2}, {3, 4}}));
  EXPECT_EQ(Points(polyline->GetVertices()), (Pairs{{1, 2}, {3, 4}}));
  EXPECT_TRUE(Points(setup.Get<CReader_PolygonAnnot>("no-vertices")->GetVertices()).empty());
  // The cache is refilled at every call, from what was set.
  CKL_ArrayTemplate<CKL_PointF> points;
  for (CKL_PointF p : {CKL_PointF{7, 8}, CKL_PointF{9.5f, -1}}) ASSERT_TRUE(points.Add(p));
  polyline->SetVertices(points);
  EXPECT_EQ(Points(polyline->GetVertices()), (Pairs{{7, 8}, {9.5f, -1}}));
  polygon->SetVertices(points);
  const CKL_ArrayTemplate<CKL_PointF>* cache = polygon->GetVertices();
  EXPECT_EQ(cache, polygon->GetVertices());
  EXPECT_EQ(Points(cache), (Pairs{{7, 8}, {9.5f, -1}}));
}

TEST(DrawingAnnots, StartAndEndPointsMakeTheLArray) {
  DrawingSetup setup;
  auto* line = setup.Get<CReader_LineAnnot>("no-l");
  auto* other = setup.Get<CReader_LineAnnot>("no-l-end");
  ASSERT_TRUE(line && other);
  CKL_PointF point{-1, -1};
  line->GetStartPoint(point);
  EXPECT_EQ(point.x, 0);
  EXPECT_EQ(point.y, 0);
  line->SetStartPoint(1, 2);
  EXPECT_EQ(LArray(line), (std::vector<float>{1, 2, 0, 0}));
  line->SetEndPoint(3, 4);
  EXPECT_EQ(LArray(line), (std::vector<float>{1, 2, 3, 4}));
  line->GetEndPoint(point);
  EXPECT_EQ(point.x, 3);
  EXPECT_EQ(point.y, 4);
  other->SetEndPoint(5, 6);
  EXPECT_EQ(LArray(other), (std::vector<float>{0, 0, 5, 6}));
}

TEST(DrawingAnnots, LeaderPointsLieAcrossTheLine) {
  DrawingSetup setup;
  struct Case {
    const char* name;
    float leader_y, line_y, length, extension;
  } cases[] = {{"leader-5", 5, 5, 5, 0}, {"leader-minus-5", -5, -7, -5, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* line = setup.Get<CReader_LineAnnot>(c.name);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetLeaderLength(), c.length);
    EXPECT_EQ(line->GetLeaderExtension(), c.extension);
    CKL_PointF start, end, line_start, line_end;
    line->GetLeaderStart(start);
    line->GetLeaderEnd(end);
    line->GetLeaderLineStart(line_start);
    line->GetLeaderLineEnd(line_end);
    EXPECT_NEAR(start.x, 0, 1e-5);
    EXPECT_NEAR(start.y, c.leader_y, 1e-5);
    EXPECT_NEAR(end.x, 10, 1e-5);
    EXPECT_NEAR(end.y, c.leader_y, 1e-5);
    EXPECT_NEAR(line_start.y, c.line_y, 1e-5);
    EXPECT_NEAR(line_end.y, c.line_y, 1e-5);
  }
  // Without LL and LLE the four points are the line's own.
  auto* plain = setup.Get<CReader_LineAnnot>("plain-line");
  CKL_PointF point;
  plain->GetLeaderLineEnd(point);
  EXPECT_EQ(point.x, 10);
  EXPECT_EQ(point.y, 0);
}

TEST(DrawingAnnots, PopupAnchors) {
  DrawingSetup setup;
  struct Case {
    const char* name;
    float x, y;
  } cases[] = {
      {"anchor-poly", 5, 3},                            // the last of the rightmost vertices
      {"anchor-line", 3, 0},                            // start x >= end x: the start
      {"plain-line", 10, 0},  {"no-vertices", 20, 40},  // the centre of "Rect"
      {"vertices-odd", 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CReader_MarkupAnnot* annot = setup.Get<CReader_MarkupAnnot>(c.name);
    ASSERT_NE(annot, nullptr);
    const CKL_PointF anchor = annot->GetAnchorPoint();
    EXPECT_EQ(anchor.x, c.x);
    EXPECT_EQ(anchor.y, c.y);
  }
}

TEST(DrawingAnnots, ToolDefaultsGoToTheSectionOfTheIntentInTheTablesOrder) {
  // One setup at a time: each is the application of the process.
  struct Case {
    const char* name;
    const char* tool;  // the handler's class when set
    const char16_t* section;
    std::vector<std::string> keys;
  } cases[] = {
      {"poly-dimension",
       "",
       u"Annotation\\Polygon",
       {"Annotaion\\Area/Thickness", "Annotaion\\Area/BorderType", "Annotaion\\Area/DashPattern",
        "Annotaion\\Area/Color", "Annotaion\\Area/HasSetting", "Annotaion\\Area/FillColor",
        "Annotaion\\Area/Opacity", "Annotaion\\Area/Author"}},
      {"cloudy-dashed",
       "",
       u"",
       {"Annotation\\Polygon/Thickness", "Annotation\\Polygon/BorderType",
        "Annotation\\Polygon/CloudyPattern", "Annotation\\Polygon/Color",
        "Annotation\\Polygon/HasSetting", "Annotation\\Polygon/Opacity",
        "Annotation\\Polygon/Author"}},
      {"cloudy-dashed",
       "Cloudy",
       u"Other",
       {"Annotation\\Cloudy/Thickness", "Annotation\\Cloudy/BorderType",
        "Annotation\\Cloudy/CloudyPattern", "Annotation\\Cloudy/Color",
        "Annotation\\Cloudy/HasSetting", "Annotation\\Cloudy/Opacity",
        "Annotation\\Cloudy/Author"}},
      {"perimeter",
       "",
       u"",
       {"Annotation\\Perimeter/Thickness", "Annotation\\Perimeter/BorderType",
        "Annotation\\Perimeter/Color", "Annotation\\Perimeter/HasSetting",
        "Annotation\\Perimeter/LineStarting", "Annotation\\Perimeter/LineEnding",
        "Annotation\\Perimeter/Opacity", "Annotation\\Perimeter/Author"}},
      {"cap-line",
       "",
       u"Annotation\\Line",
       {"Annotation\\Arrow/Thickness", "Annotation\\Arrow/BorderType", "Annotation\\Arrow/Color",
        "Annotation\\Arrow/HasSetting", "Annotation\\Arrow/LineStarting",
        "Annotation\\Arrow/LineEnding", "Annotation\\Arrow/Opacity",
        "Annotation\\Arrow/ShowTextInLine", "Annotation\\Arrow/Author"}},
      {"plain-line",
       "Distance",
       u"",
       {"Annotation\\Disatnce/Thickness", "Annotation\\Disatnce/BorderType",
        "Annotation\\Disatnce/Color", "Annotation\\Disatnce/HasSetting",
        "Annotation\\Disatnce/LineStarting", "Annotation\\Disatnce/LineEnding",
        "Annotation\\Disatnce/Opacity", "Annotation\\Disatnce/ShowTextInLine",
        "Annotation\\Disatnce/Author"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.tool);
    DrawingSetup own("drawing.pdf", c.tool);
    CReader_MarkupAnnot* annot = own.Get<CReader_MarkupAnnot>(c.name);
    ASSERT_NE(annot, nullptr);
    MemoryStore store;
    EXPECT_EQ(annot->SaveDefaults(&store, c.section), 1);
    EXPECT_EQ(store.keys, c.keys);
  }
  DrawingSetup values;
  MemoryStore store;
  values.Get<CReader_MarkupAnnot>("poly-dimension")->SaveDefaults(&store, u"");
  EXPECT_EQ(store.ints["Annotaion\\Area/Thickness"], 3u);
  EXPECT_EQ(store.strings["Annotaion\\Area/BorderType"], u"Dashed");
  EXPECT_EQ(store.strings["Annotaion\\Area/DashPattern"], u"0 4 2");
  EXPECT_EQ(store.ints["Annotaion\\Area/Color"], 0x0000FFu);
  EXPECT_EQ(store.ints["Annotaion\\Area/FillColor"], 0xFF0000u);
  EXPECT_EQ(store.ints["Annotaion\\Area/HasSetting"], 1u);
  EXPECT_EQ(store.ints["Annotaion\\Area/Opacity"], 50u);
  EXPECT_EQ(store.strings["Annotaion\\Area/Author"], u"Ann");
  values.Get<CReader_MarkupAnnot>("cloudy-dashed")->SaveDefaults(&store, u"");
  EXPECT_EQ(store.strings["Annotation\\Polygon/BorderType"], u"Cloudy");
  EXPECT_EQ(store.ints["Annotation\\Polygon/CloudyPattern"], 2u);
  values.Get<CReader_MarkupAnnot>("cap-line")->SaveDefaults(&store, u"");
  EXPECT_EQ(store.ints["Annotation\\Arrow/ShowTextInLine"], 1u);
  EXPECT_EQ(store.strings["Annotation\\Arrow/LineStarting"], u"Circle");
  EXPECT_EQ(store.strings["Annotation\\Arrow/LineEnding"], u"ClosedArrow");
  EXPECT_EQ(Reader_GetShowTextInLine(&store, u"Annotation\\Arrow"), 1);
  EXPECT_EQ(Reader_GetShowTextInLine(&store, u"Annotation\\Line"), 0);
  EXPECT_EQ(Reader_GetShowTextInLine(nullptr, u"Annotation\\Arrow"), 0);
  for (const std::string& key : store.keys) EXPECT_EQ(key.find("Subject"), std::string::npos);
}

TEST(DrawingAnnots, CaptionAndContentsText) {
  DrawingSetup setup;
  auto* line = setup.Get<CReader_LineAnnot>("plain-line");
  ASSERT_NE(line, nullptr);
  bool shown = true;
  EXPECT_FALSE(line->GetCaptionShown(shown));
  EXPECT_TRUE(shown);  // untouched without "Cap"
  line->SetCaptionShown(true);
  shown = false;
  EXPECT_TRUE(line->GetCaptionShown(shown));
  EXPECT_TRUE(shown);
  line->SetCaptionShown(false);
  EXPECT_FALSE(line->GetCaptionShown(shown));
  EXPECT_FALSE(shown);
  line->SetContentsText(u"Caf\u00e9 \u4e2d");
  CKL_WideString text;
  line->GetContentsText(text);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(text)), u"Caf\u00e9 \u4e2d");
  line->SetContentsText(u"");
  EXPECT_FALSE(line->GetAnnotDict()->HasKey("Contents"));
  line->GetContentsText(text);
  EXPECT_TRUE(text.IsEmpty());
}

TEST(DrawingAnnots, ExtendRectByPoint) {
  CKL_FloatRect rect(1, 2, 3, 4);
  Reader_ExtendRectByPoint({0, 5}, rect);
  Reader_ExtendRectByPoint({1.5f, 3.5f}, rect);
  Reader_ExtendRectByPoint({7, -1}, rect);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.right, 7);
  EXPECT_EQ(rect.bottom, -1);
  EXPECT_EQ(rect.top, 5);
}

TEST(DrawingAnnots, ASavedFileHoldsExactlyTheWrittenKeys) {
  if (!drawing_test::HaveTool("qpdf")) GTEST_SKIP() << "qpdf missing";
  DrawingSetup setup;
  auto* line = setup.Get<CReader_LineAnnot>("no-l");
  auto* polygon = setup.Get<CReader_PolygonAnnot>("no-vertices");
  ASSERT_TRUE(line && polygon);
  line->SetStartPoint(1, 2);
  line->SetEndPoint(3.5f, 4);
  line->SetCaptionShown(true);
  line->SetContentsText(u"12 cm");
  CKL_ArrayTemplate<CKL_PointF> points;
  for (CKL_PointF p : {CKL_PointF{1, 2}, CKL_PointF{3, 4.25f}}) ASSERT_TRUE(points.Add(p));
  polygon->SetVertices(points);
  pdftest::TempDir dir;
  const std::string out = dir.Path("saved.pdf");
  ASSERT_TRUE(pdftest::Save(setup.Document(), out));
  EXPECT_TRUE(pdftest::QpdfCheck(out));
  const std::string line_keys = drawing_test::QpdfKeys(out, "no-l");
  EXPECT_EQ(line_keys,
            "/Cap true\n/Contents \"u:12 cm\"\n/L [1, 2, 3.5, 4]\n/NM \"u:no-l\"\n/P \"3 0 R\"\n"
            "/Rect [0, 0, 10, 10]\n/Subtype \"/Line\"\n/Type \"/Annot\"\n")
      << line_keys;
  const std::string polygon_keys = drawing_test::QpdfKeys(out, "no-vertices");
  EXPECT_NE(polygon_keys.find("/Vertices [1, 2, 3, 4.25]\n"), std::string::npos) << polygon_keys;
}

}  // namespace
}  // namespace drawingannots_test
