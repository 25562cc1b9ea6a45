// Pasting drawing annotations: whatever holds a shape's geometry outside
// its "Rect" ("L", "InkList", "Vertices") moves with the pasted rectangle,
// for every kind the drawing and measuring tools make, on the same page
// and onto another one; the copied shape stays where it was.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "annot/annots/creader_annothandler.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "base/ckl_xmlelement.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuphandler.h"
#include "markup/drawing/annots/creader_inkannot.h"
#include "markup/drawing/annots/creader_lineannot.h"
#include "markup/drawing/annots/reader_drawingannotgeometry.h"
#include "markup/drawing/handlers/creader_inkannothandler.h"
#include "markup/drawing/handlers/creader_lineannothandler.h"
#include "markup/drawing/handlers/creader_vertexannothandler.h"
#include "markup/drawing/module/creader_drawingmodule.h"
#include "markup/drawing/tests/ink_test_support.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"

namespace drawingpaste_test {
namespace {

using ink_test::InkSetup;

// A shape as a tool makes it: the tool current while it is made (which
// chooses its object), its subtype and intent.
struct Kind {
  const char* label;
  const char* tool;
  const char* subtype;
  const char* intent;  // "" for none
};

constexpr Kind kKinds[] = {
    {"line", "Line", "Line", ""},
    {"arrow", "Arrow", "Line", "LineArrow"},
    {"distance", "Distance", "Line", "LineDimension"},
    {"pencil", "Pencil", "Ink", ""},
    {"polygon", "Polygon", "Polygon", ""},
    {"cloud", "Cloudy", "Polygon", "PolygonCloud"},
    {"area", "Area", "Polygon", "PolygonDimension"},
    {"polyline", "PolyLine", "PolyLine", ""},
    {"perimeter", "Perimeter", "PolyLine", "PolyLineDimension"},
    {"rectangle", "Rectangle", "Square", ""},
    {"ellipse", "Ellipse", "Circle", ""},
};

CReader_AnnotHandler* HandlerOf(InkSetup& s, const std::string& subtype) {
  if (subtype == "Line") return s.module->GetLineHandler();
  if (subtype == "Ink") return s.module->GetInkHandler();
  if (subtype == "Polygon") return s.module->GetPolygonHandler();
  if (subtype == "PolyLine") return s.module->GetPolyLineHandler();
  if (subtype == "Square") return s.module->GetRectangleHandler();
  return s.module->GetOvalHandler();
}

// A shape of the kind around (200..400, 500..640) on page 0.
CReader_MarkupAnnot* Make(InkSetup& s, const Kind& kind) {
  s.MakeCurrent(s.f.app.FindRegisteredTool(kind.tool));
  CReader_Page* page = s.document->GetPage(0);
  auto* annot = dynamic_cast<CReader_MarkupAnnot*>(
      page->CreateAnnot(kind.subtype, CKL_FloatRect(200, 400, 500, 640)));
  if (!annot) return nullptr;
  CPDF_Dictionary* dict = annot->GetAnnotDict();
  if (*kind.intent) dict->PutName("IT", kind.intent);
  annot->SetColor(0x0000FF, 0);
  annot->SetBorderWidth(2);
  const std::string subtype = kind.subtype;
  if (auto* line = dynamic_cast<CReader_LineAnnot*>(annot)) {
    line->SetStartPoint(210, 520);
    line->SetEndPoint(390, 630);
  } else if (auto* ink = dynamic_cast<CReader_InkAnnot*>(annot)) {
    for (const std::vector<CKL_PointF>& path :
         {std::vector<CKL_PointF>{{210, 520}, {300, 630}, {390, 520}},
          std::vector<CKL_PointF>{{250, 560}, {350, 560}}}) {
      Reader_InkStroke stroke;
      for (const CKL_PointF& p : path) stroke.Add(p);
      ink->AddStroke(stroke);
    }
  } else if (subtype == "Polygon" || subtype == "PolyLine") {
    CKL_ArrayTemplate<CKL_PointF> points;
    for (const CKL_PointF& p :
         std::vector<CKL_PointF>{{210, 520}, {390, 530}, {380, 630}, {260, 600}})
      points.Add(p);
    Reader_WriteVertices(dict, points);
  }
  annot->ResetAppearance();
  return annot;
}

// The numbers of whichever of "L", "InkList" and "Vertices" the annotation
// has, strokes one after another: x and y alternate.
std::vector<float> Geometry(CReader_MarkupAnnot* annot) {
  std::vector<float> out;
  CPDF_Dictionary* dict = annot->GetAnnotDict();
  for (const char* key : {"L", "Vertices"})
    if (CPDF_Array* array = dict->GetArray(key))
      for (KL_INT32 i = 0; i < array->GetCount(); ++i) out.push_back(array->GetNumber(i));
  if (CPDF_Array* strokes = dict->GetArray("InkList"))
    for (KL_INT32 s = 0; s < strokes->GetCount(); ++s)
      if (CPDF_Array* stroke = strokes->GetArray(s))
        for (KL_INT32 i = 0; i < stroke->GetCount(); ++i) out.push_back(stroke->GetNumber(i));
  return out;
}

CKL_FloatRect Moved(CKL_FloatRect rect, float dx, float dy) {
  rect.Normalize();
  return CKL_FloatRect(rect.left + dx, rect.right + dx, rect.bottom + dy, rect.top + dy);
}

// The paste step on the same page, and a place on the next page far from
// the copied one.
struct Placement {
  const char* label;
  int32_t page;
  float dx, dy;
};
constexpr Placement kPlacements[] = {{"stepped", 0, 10, -10}, {"next page", 1, -150, -420}};

TEST(DrawingPaste, TheGeometryOfEveryKindMovesWithThePastedRectangle) {
  InkSetup s;
  ASSERT_NE(s.module, nullptr);
  for (const Kind& kind : kKinds) {
    for (const Placement& place : kPlacements) {
      SCOPED_TRACE(std::string(kind.label) + ", " + place.label);
      CReader_MarkupAnnot* source = Make(s, kind);
      ASSERT_NE(source, nullptr);
      const std::vector<float> before = Geometry(source);
      const CKL_FloatRect source_rect = source->GetRect();
      CReader_AnnotHandler* handler = HandlerOf(s, kind.subtype);
      ASSERT_NE(handler, nullptr);
      std::unique_ptr<CKL_XMLElement> element(handler->CopyToClipboard(source));
      ASSERT_NE(element, nullptr);
      // Pasted with the selection tool current, as the Paste command is.
      s.MakeCurrent(s.f.app.FindRegisteredTool("Hand"));
      const CKL_FloatRect target = Moved(source_rect, place.dx, place.dy);
      auto* pasted = dynamic_cast<CReader_MarkupAnnot*>(
          handler->PasteFromClipboard(element.get(), s.document->GetPage(place.page), target));
      ASSERT_NE(pasted, nullptr);

      const std::vector<float> after = Geometry(pasted);
      ASSERT_EQ(after.size(), before.size());
      for (size_t i = 0; i < after.size(); ++i)
        EXPECT_NEAR(after[i], before[i] + (i % 2 == 0 ? place.dx : place.dy), 1e-3) << i;
      CKL_FloatRect rect = pasted->GetRect();
      rect.Normalize();
      EXPECT_NEAR(rect.left, target.left, 0.01);
      EXPECT_NEAR(rect.right, target.right, 0.01);
      EXPECT_NEAR(rect.bottom, target.bottom, 0.01);
      EXPECT_NEAR(rect.top, target.top, 0.01);
      EXPECT_EQ(Geometry(source), before);
      if (*kind.intent) EXPECT_EQ(pasted->GetIntent(), kind.intent);
    }
  }
}

// A clipboard element is outside input: one whose rectangle is not finite
// leaves the pasted geometry as it came, and one without geometry gets
// none made up.
TEST(DrawingPaste, ARectangleOrGeometryTheElementLacksMovesNothing) {
  InkSetup s;
  ASSERT_NE(s.module, nullptr);
  for (const Kind& kind : kKinds) {
    if (std::string(kind.subtype) == "Square" || std::string(kind.subtype) == "Circle") continue;
    SCOPED_TRACE(kind.label);
    CReader_MarkupAnnot* source = Make(s, kind);
    ASSERT_NE(source, nullptr);
    auto* handler = dynamic_cast<CReader_MarkupHandler*>(HandlerOf(s, kind.subtype));
    ASSERT_NE(handler, nullptr);
    const std::vector<float> before = Geometry(source);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    handler->AdjustPasted(source, CKL_FloatRect(nan, nan, 0, 10));
    EXPECT_EQ(Geometry(source), before);

    CPDF_Dictionary* dict = source->GetAnnotDict();
    for (const char* key : {"L", "InkList", "Vertices"}) dict->Remove(key);
    handler->AdjustPasted(source, Moved(source->GetRect(), 50, 50));
    for (const char* key : {"L", "InkList", "Vertices"}) EXPECT_FALSE(dict->HasKey(key)) << key;
  }
}

}  // namespace
}  // namespace drawingpaste_test
