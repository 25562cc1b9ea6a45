// The shape paths drawn by other programs: each ending, ellipse, arc and
// cloud stroked alone on a one-page file, drawn by Poppler at 144 dpi with
// ink only inside the returned bounds grown by the line width, and by MuPDF
// without a warning.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/objects/tests/pdf_test_util.h"
#include "markup/base/reader_shapepath.h"
#include "markup/base/tests/markup_write_file.h"
#include "pdf/document/fuzz/pdf_from_objects.h"
#include "platform/testing/ppm_image.h"

namespace shapepath_render_test {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kPage = 200;

bool HaveTool(const std::string& tool) {
  int status = -1;
  pdftest::Shell("command -v " + tool + " >/dev/null 2>&1", &status);
  return status == 0;
}

void WritePage(const std::string& path, const std::string& content) {
  const std::string size = std::to_string(kPage);
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + size + " " + size + "] /Contents 4 0 R >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream"};
  ASSERT_TRUE(markup_test::WriteBytes(path, pdf_fuzz::PdfFromObjects(objects)));
}

struct Shape {
  std::string name;
  CKL_ByteString path;
  CKL_FloatRect bounds;
};

std::vector<Shape> Shapes() {
  std::vector<Shape> shapes;
  const char* endings[] = {
      "",     "Square",     "Circle",       "Diamond", "OpenArrow", "ClosedArrow",
      "Butt", "ROpenArrow", "RClosedArrow", "Slash"};
  for (int code = 1; code <= 9; ++code) {
    Shape s{endings[code], {}, {}};
    s.bounds = Reader_GetLineEndingPath({100, 100}, {3, 2}, code, 3, s.path);
    shapes.push_back(s);
  }
  Shape ellipse{"ellipse", {}, {}};
  ellipse.bounds = Reader_GetEllipsePath(CKL_FloatRect(40, 160, 70, 130), 0.5, ellipse.path);
  shapes.push_back(ellipse);
  Shape arc{"arc", {}, {}};
  arc.bounds = Reader_GetArcPath(CKL_FloatRect(40, 160, 60, 140), 0.3, 4.0, true, arc.path);
  shapes.push_back(arc);
  Shape rect{"rotated rectangle", {}, {}};
  rect.bounds = Reader_GetRotatedRectPath(CKL_FloatRect(50, 150, 80, 120), 0.4, rect.path);
  shapes.push_back(rect);
  for (double angle : {0.0, kPi / 6}) {
    Shape cloud{angle == 0 ? "cloud" : "turned cloud", {}, {}};
    cloud.bounds = Reader_GetCloudRectPath(CKL_FloatRect(50, 150, 70, 130), 20, angle, cloud.path);
    shapes.push_back(cloud);
  }
  return shapes;
}

TEST(ShapePathRendering, InkOnlyInsideTheBounds) {
  for (const char* tool : {"pdftoppm", "mutool"})
    if (!HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  pdftest::TempDir dir;
  for (const Shape& shape : Shapes()) {
    ASSERT_FALSE(shape.path.IsEmpty()) << shape.name;
    const std::string pdf = dir.Path("shape.pdf");
    WritePage(pdf, "0 0 1 RG 1 w\n" +
                       std::string(static_cast<const char*>(shape.path), shape.path.GetLength()) +
                       "S\n");
    int status = -1;
    std::string warnings = pdftest::Shell(
        "mutool draw -o " + pdftest::Quote(dir.Path("m.png")) + " " + pdftest::Quote(pdf) + " 2>&1",
        &status);
    EXPECT_EQ(status, 0) << shape.name;
    EXPECT_EQ(warnings, "") << shape.name;
    pdftest::Shell("pdftoppm -r 144 -singlefile " + pdftest::Quote(pdf) + " " +
                   pdftest::Quote(dir.Path("page")));
    plat::test::PpmImage image = plat::test::ReadPpm(dir.Path("page.ppm"));
    ASSERT_EQ(image.width, 2 * kPage) << shape.name;
    // The line width, and half a pixel for the anti-aliased edge.
    const float grow = 1.0f + 0.25f;
    int ink = 0, stray = 0;
    for (int py = 0; py < image.height; ++py) {
      for (int px = 0; px < image.width; ++px) {
        if (image.At(px, py) == 0xFFFFFF) continue;
        ++ink;
        const float x = (px + 0.5f) / 2, y = kPage - (py + 0.5f) / 2;
        if (x < shape.bounds.left - grow || x > shape.bounds.right + grow ||
            y < shape.bounds.bottom - grow || y > shape.bounds.top + grow)
          ++stray;
      }
    }
    EXPECT_GT(ink, 20) << shape.name;
    EXPECT_EQ(stray, 0) << shape.name;
  }
}

}  // namespace
}  // namespace shapepath_render_test
