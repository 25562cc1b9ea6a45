// Appearances of another maker's Ink, Circle and Square annotations as
// other programs draw them: annotations made by PyMuPDF lose their
// appearance streams, get ours, and the saved file is checked by qpdf and
// drawn by Poppler and MuPDF at 144 dpi. Every ink pixel lies within w/2 +
// 3 pixels of the polyline through the stroke's points (the smoothing
// stays near it), every stroke pixel of an ellipse or rectangle within 1.5
// pixels of the band the stroke covers, and each shape is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "markup/drawing/annots/creader_circleannot.h"
#include "markup/drawing/annots/creader_inkannot.h"
#include "markup/drawing/annots/creader_squareannot.h"
#include "markup/drawing/tests/drawing_test_support.h"
#include "markup/drawing/tests/shape_test_util.h"

namespace inkshapes_render_test {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kPage = 400;    // points
constexpr double kScale = 2;  // 144 dpi

struct Shape {
  std::vector<std::pair<double, double>> centre;  // page points along the stroke
  double tolerance;                               // pixels from the centre line
  CKL_FloatRect rect;                             // "Rect"
  bool filled = false;
};

void AddSegment(Shape& shape, double x0, double y0, double x1, double y1) {
  for (int i = 0; i <= 200; ++i) {
    const double t = i / 200.0;
    shape.centre.push_back({x0 + (x1 - x0) * t, y0 + (y1 - y0) * t});
  }
}

Shape ShapeOf(CReader_MarkupAnnot* annot) {
  Shape shape;
  int32_t width = 1;
  annot->GetBorderWidth(width);
  shape.rect = annot->GetRect();
  if (auto* ink = dynamic_cast<CReader_InkAnnot*>(annot)) {
    shape.tolerance = width / 2.0 * kScale + 3;
    Reader_InkList* list = ink->GetInkList();
    for (KL_INT32 s = 0; list && s < list->GetSize(); ++s) {
      const Reader_InkStroke& p = *(*list)[s];
      for (KL_INT32 i = 0; i < p.GetSize(); ++i) {
        const CKL_PointF& a = p[i > 0 ? i - 1 : 0];
        AddSegment(shape, a.x, a.y, p[i].x, p[i].y);
      }
    }
    ink->FreeInkList(&list);
    return shape;
  }
  // The stroke's centre runs two thirds of 0.75 w inside the inner
  // rectangle; the band is w wide.
  shape.tolerance = width / 2.0 * kScale + 1.5;
  const double inset = 0.5 * width;
  const double l = shape.rect.left + inset, r = shape.rect.right - inset;
  const double b = shape.rect.bottom + inset, t = shape.rect.top - inset;
  if (dynamic_cast<CReader_CircleAnnot*>(annot)) {
    for (int i = 0; i < 4000; ++i) {
      const double a = 2 * kPi * i / 4000;
      shape.centre.push_back(
          {(l + r) / 2 + (r - l) / 2 * std::cos(a), (b + t) / 2 + (t - b) / 2 * std::sin(a)});
    }
  } else {
    AddSegment(shape, l, b, r, b);
    AddSegment(shape, r, b, r, t);
    AddSegment(shape, r, t, l, t);
    AddSegment(shape, l, t, l, b);
    shape.filled = true;
  }
  return shape;
}

void CheckRendering(const char* peer, const shapetest::Gray& image,
                    const std::vector<Shape>& shapes) {
  SCOPED_TRACE(peer);
  ASSERT_EQ(image.width, kPage * kScale);
  std::vector<int> near(shapes.size(), 0);
  // The pixels whose centre lies within each shape's tolerance of one of
  // its centre line's points, marked around each point.
  const size_t pixels = static_cast<size_t>(image.width) * image.height;
  std::vector<std::vector<char>> within(shapes.size(), std::vector<char>(pixels, 0));
  for (size_t k = 0; k < shapes.size(); ++k) {
    const double reach = shapes[k].tolerance;
    for (const auto& c : shapes[k].centre) {
      const double cx = c.first * kScale, cy = (kPage - c.second) * kScale;
      const int y0 = std::max(0, static_cast<int>(std::floor(cy - reach - 1)));
      const int y1 = std::min(image.height - 1, static_cast<int>(std::ceil(cy + reach + 1)));
      const int x0 = std::max(0, static_cast<int>(std::floor(cx - reach - 1)));
      const int x1 = std::min(image.width - 1, static_cast<int>(std::ceil(cx + reach + 1)));
      for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
          const double dx = cx - (x + 0.5), dy = cy - (y + 0.5);
          if (std::sqrt(dx * dx + dy * dy) <= reach)
            within[k][static_cast<size_t>(y) * image.width + x] = 1;
        }
      }
    }
  }
  int stray = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (!image.Dark(x, y)) continue;
      bool explained = false;
      for (size_t k = 0; k < shapes.size() && !explained; ++k) {
        if (within[k][static_cast<size_t>(y) * image.width + x]) {
          explained = true;
          ++near[k];
        }
      }
      if (!explained && ++stray <= 5) ADD_FAILURE() << "stray pixel " << x << " " << y;
    }
  }
  EXPECT_EQ(stray, 0);
  for (size_t k = 0; k < shapes.size(); ++k) EXPECT_GT(near[k], 40) << "shape " << k;
}

TEST(InkShapesRender, PeersDrawOurAppearancesOfAnotherMakersAnnotations) {
  for (const char* tool : {"qpdf", "pdftoppm", "mutool"})
    if (!drawing_test::HaveTool(tool)) GTEST_SKIP() << tool << " missing";
  if (!drawing_test::HavePython("fitz") || !drawing_test::HavePython("pikepdf"))
    GTEST_SKIP() << "python3-fitz or python3-pikepdf missing";
  pdftest::TempDir dir;
  const std::string made = dir.Path("made.pdf");
  int status = -1;
  pdftest::Shell(PAGORY_PYTHON " " + pdftest::Quote(drawing_test::Data("make_peer_inkshapes.py")) +
                     " " + pdftest::Quote(made),
                 &status);
  ASSERT_EQ(status, 0);
  drawing_test::DrawingSetup setup(made);
  ASSERT_NE(setup.page, nullptr);
  std::vector<CReader_MarkupAnnot*> objects = setup.session->Objects(setup.page);
  ASSERT_EQ(objects.size(), 5u);
  std::vector<Shape> shapes;
  for (CReader_MarkupAnnot* annot : objects) {
    ASSERT_FALSE(annot->GetAnnotDict()->HasKey("AP"));
    annot->ResetAppearance();
    ASSERT_NE(drawing_test::NormalStream(annot), nullptr);
    shapes.push_back(ShapeOf(annot));
  }
  const std::string saved = dir.Path("saved.pdf");
  ASSERT_TRUE(pdftest::Save(setup.Document(), saved));
  EXPECT_TRUE(pdftest::QpdfCheck(saved));
  pdftest::Shell(
      "pdftoppm -r 144 -gray " + pdftest::Quote(saved) + " " + pdftest::Quote(dir.Path("poppler")),
      &status);
  ASSERT_EQ(status, 0);
  pdftest::Shell("mutool draw -q -r 144 -c gray -o " + pdftest::Quote(dir.Path("mupdf.pgm")) + " " +
                     pdftest::Quote(saved),
                 &status);
  ASSERT_EQ(status, 0);
  shapetest::Gray poppler, mupdf;
  ASSERT_TRUE(shapetest::ReadPgm(dir.Path("poppler-1.pgm"), poppler));
  ASSERT_TRUE(shapetest::ReadPgm(dir.Path("mupdf.pgm"), mupdf));
  CheckRendering("pdftoppm", poppler, shapes);
  CheckRendering("mutool", mupdf, shapes);
}

}  // namespace
}  // namespace inkshapes_render_test
