// The path writers' output as a page other programs draw: every writer's
// path stroked on one page written with the file writer, checked by qpdf,
// and drawn by Poppler and MuPDF at 144 dpi. Each dark pixel lies within
// 1.5 pixels of the analytic outline, and no outline point is farther than
// 1.5 pixels from a dark pixel. Also the opacity state of an appearance
// made by pikepdf, read back by qpdf.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/objects/tests/pdf_test_util.h"
#include "markup/drawing/shapes/reader_shapepaths.h"
#include "markup/drawing/tests/shape_test_util.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_stream.h"

namespace shapes_render_test {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kPage = 400;    // points
constexpr double kScale = 2;  // 144 dpi
using Pt = std::pair<double, double>;

std::string Text(const CKL_ByteString& s) { return std::string(s, s.GetLength()); }

// One stroked shape: its path text, and points along its true outline in
// page space (dense enough that neighbours are under a pixel apart).
struct Shape {
  std::string name;
  std::string path;
  std::vector<Pt> outline;
  // Outline points that the path itself need not reach (the circles around
  // a cloud's bumps): only the dark-pixel side is checked for them.
  bool outline_is_superset = false;
};

void AddEllipse(std::vector<Pt>& out, double cx, double cy, double rx, double ry, double rotation,
                double from, double to) {
  int steps = static_cast<int>(std::fabs(to - from) * std::max(rx, ry) * 4) + 8;
  for (int i = 0; i <= steps; ++i) {
    double a = from + (to - from) * i / steps;
    double x = rx * std::cos(a), y = ry * std::sin(a);
    out.push_back({cx + x * std::cos(rotation) - y * std::sin(rotation),
                   cy + x * std::sin(rotation) + y * std::cos(rotation)});
  }
}

void AddPolyline(std::vector<Pt>& out, const std::vector<Pt>& points) {
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    auto [ax, ay] = points[i];
    auto [bx, by] = points[i + 1];
    int steps = static_cast<int>(std::hypot(bx - ax, by - ay) * 4) + 2;
    for (int k = 0; k <= steps; ++k)
      out.push_back({ax + (bx - ax) * k / steps, ay + (by - ay) * k / steps});
  }
}

Pt Turn(Pt p, Pt c, double a) {
  double x = p.first - c.first, y = p.second - c.second;
  return {c.first + x * std::cos(a) - y * std::sin(a),
          c.second + x * std::sin(a) + y * std::cos(a)};
}

std::vector<Shape> Shapes() {
  std::vector<Shape> shapes;
  CKL_ByteString path;
  {
    Shape s{"arc", "", {}};
    Reader_WriteEllipseArc(path, CKL_FloatRect(20, 120, 300, 360), 0.3, 4.0, 1);
    s.path = Text(path);
    AddEllipse(s.outline, 70, 330, 50, 30, 0, 0.3, 4.0);
    shapes.push_back(s);
  }
  {
    Shape s{"ellipse", "", {}};
    Reader_WriteEllipse(path, CKL_FloatRect(150, 250, 300, 380), 0.5);
    s.path = Text(path) + "h\n";
    AddEllipse(s.outline, 200, 340, 50, 40, 0.5, 0, 2 * kPi);
    shapes.push_back(s);
  }
  {
    Shape s{"turned rectangle", "", {}};
    Reader_WriteRotatedRect(path, CKL_FloatRect(280, 380, 310, 370), 0.4);
    s.path = Text(path) + "h\n";
    Pt c{330, 340};
    AddPolyline(s.outline,
                {Turn({280, 370}, c, 0.4), Turn({280, 310}, c, 0.4), Turn({380, 310}, c, 0.4),
                 Turn({380, 370}, c, 0.4), Turn({280, 370}, c, 0.4)});
    shapes.push_back(s);
  }
  // Clouds: every point of their outlines lies on a circle around a bump
  // centre; the circles are the analytic side.
  auto cloud = [&](const char* name, const std::string& text) {
    Shape s{name, text + "h\n", {}};
    s.outline_is_superset = true;
    return s;
  };
  {
    int count = 12;
    CKL_FloatRect rect(30, 130, 160, 240);
    Reader_WriteCloudyEllipse(path, rect, count, 0);
    Shape s = cloud("cloudy ellipse", Text(path));
    std::vector<Pt> centres;
    for (int i = 0; i < 12; ++i) {
      double t = i * 2 * kPi / 12;
      centres.push_back({80 + 50 * std::cos(t), 200 + 40 * std::sin(t)});
    }
    double largest = 0;
    for (int i = 0; i < 12; ++i)
      largest = std::max(largest, std::hypot(centres[(i + 1) % 12].first - centres[i].first,
                                             centres[(i + 1) % 12].second - centres[i].second));
    for (auto [x, y] : centres)
      AddEllipse(s.outline, x, y, 0.625 * largest, 0.625 * largest, 0, 0, 2 * kPi);
    shapes.push_back(s);
  }
  {
    int count = 8;
    CKL_FloatRect rect(170, 250, 170, 230);
    Reader_WriteCloudyRect(path, rect, count, 0);
    Shape s = cloud("cloudy rectangle", Text(path));
    // Spacing 2 * (80 + 60) / 8 = 35 along the bottom and right, then the
    // top and left.
    std::vector<Pt> centres = {{170, 170}, {205, 170}, {240, 170}, {250, 195},
                               {250, 230}, {215, 230}, {180, 230}, {170, 205}};
    for (auto [x, y] : centres) AddEllipse(s.outline, x, y, 0.625 * 35, 0.625 * 35, 0, 0, 2 * kPi);
    shapes.push_back(s);
  }
  {
    int count = 12;
    CKL_ArrayTemplate<CKL_PointF> points;
    for (CKL_PointF p : {CKL_PointF{290, 160}, CKL_PointF{320, 160}, CKL_PointF{290, 200}})
      points.Add(p);
    Reader_WriteCloudyPolygon(path, points, count);
    Shape s = cloud("cloudy polygon", Text(path));
    std::vector<Pt> centres;
    for (int i = 0; i < 3; ++i) centres.push_back({290 + i * 10.0, 160});
    for (int i = 0; i < 5; ++i) centres.push_back({320 - i * 6.0, 160 + i * 8.0});
    for (int i = 0; i < 4; ++i) centres.push_back({290, 200 - i * 10.0});
    for (auto [x, y] : centres) AddEllipse(s.outline, x, y, 6.25, 6.25, 0, 0, 2 * kPi);
    shapes.push_back(s);
  }
  // The nine endings on a row, each pointing up and to the right.
  const CKL_PointF dir{3, 4};
  const double theta = std::atan2(4.0, 3.0);
  const double ux = 0.6, uy = 0.8;
  const float size = 16;
  for (int i = 0; i < 9; ++i) {
    const double px = 30 + i * 42, py = 60;
    const CKL_PointF p{static_cast<float>(px), static_cast<float>(py)};
    Shape s{"ending " + std::to_string(i + 1), "", {}};
    auto rot = [&](double x, double y, double a) {
      return Pt{px + x * std::cos(a) - y * std::sin(a), py + x * std::sin(a) + y * std::cos(a)};
    };
    auto square = [&](double a) {
      double h = size / 2;
      Pt c{px, py};
      AddPolyline(s.outline, {Turn({px - h, py + h}, c, a), Turn({px - h, py - h}, c, a),
                              Turn({px + h, py - h}, c, a), Turn({px + h, py + h}, c, a),
                              Turn({px - h, py + h}, c, a)});
    };
    switch (i) {
      case 0:
        Reader_WriteLineEndSquare(path, p, dir, size);
        square(theta);
        break;
      case 1:
        Reader_WriteLineEndCircle(path, p, size / 2);
        AddEllipse(s.outline, px, py, size / 2, size / 2, 0, 0, 2 * kPi);
        break;
      case 2:
        Reader_WriteLineEndDiamond(path, p, dir, size);
        square(theta + kPi / 4);
        break;
      case 3:
      case 4:
        if (i == 3)
          Reader_WriteLineEndOpenArrow(path, p, dir, size);
        else
          Reader_WriteLineEndClosedArrow(path, p, dir, size);
        AddPolyline(s.outline, {rot(-ux * size, -uy * size, kPi / 6),
                                {px, py},
                                rot(-ux * size, -uy * size, -kPi / 6)});
        break;
      case 5:
        Reader_WriteLineEndButt(path, p, dir, size);
        AddPolyline(s.outline, {rot(ux * size / 2, uy * size / 2, kPi / 2),
                                rot(ux * size / 2, uy * size / 2, -kPi / 2)});
        break;
      case 6:
      case 7:
        if (i == 6)
          Reader_WriteLineEndROpenArrow(path, p, dir, size);
        else
          Reader_WriteLineEndRClosedArrow(path, p, dir, size);
        AddPolyline(
            s.outline,
            {rot(ux * size, uy * size, kPi / 6), {px, py}, rot(ux * size, uy * size, -kPi / 6)});
        break;
      default:
        Reader_WriteLineEndSlash(path, p, dir, size);
        AddPolyline(s.outline, {rot(ux * size / 2, uy * size / 2, kPi / 3),
                                rot(ux * size / 2, uy * size / 2, -2 * kPi / 3)});
        break;
    }
    // Square, circle and diamond are closed; the arrows and strokes open.
    s.path = Text(path) + (i <= 2 ? "h\n" : "");
    shapes.push_back(s);
  }
  return shapes;
}

bool WritePage(const std::vector<Shape>& shapes, const std::string& out) {
  auto document = CPDF_Document::ConstructNew();
  if (!document || !document->InitEmpty()) return false;
  CPDF_Dictionary* page = document->InsertNewPage(0);
  if (!page) return false;
  CPDF_Array* box = CPDF_Array::Create();
  for (int v : {0, 0, kPage, kPage}) box->AppendInteger(v);
  page->Put("MediaBox", box);
  std::string content = "0.5 w 0 G\n";
  for (const Shape& s : shapes) content += s.path + "S\n";
  auto* bytes = static_cast<KL_BYTE*>(KL_Alloc(content.size()));
  std::copy(content.begin(), content.end(), bytes);
  CPDF_Stream* stream =
      CPDF_Stream::Create(bytes, static_cast<KL_UINT32>(content.size()), CPDF_Dictionary::Create());
  KL_UINT32 objnum = document->GetObjectTable()->AddObject(stream);
  page->PutReference("Contents", document->GetObjectTable(), objnum);
  return pdftest::Save(document.get(), out);
}

using shapetest::Gray;
using shapetest::ReadPgm;

// Marks each pixel whose centre lies within reach of a point (device
// space).
std::vector<char> Near(const std::vector<Pt>& device, int width, int height, double reach) {
  std::vector<char> mark(static_cast<size_t>(width) * height, 0);
  for (auto [x, y] : device) {
    for (int py = static_cast<int>(y - reach - 1); py <= static_cast<int>(y + reach + 1); ++py) {
      for (int px = static_cast<int>(x - reach - 1); px <= static_cast<int>(x + reach + 1); ++px) {
        if (px < 0 || py < 0 || px >= width || py >= height) continue;
        if (std::hypot(px + 0.5 - x, py + 0.5 - y) <= reach)
          mark[static_cast<size_t>(py) * width + px] = 1;
      }
    }
  }
  return mark;
}

void CheckRendering(const char* peer, const Gray& image, const std::vector<Shape>& shapes) {
  std::vector<Pt> every, reached;
  for (const Shape& s : shapes) {
    for (auto [x, y] : s.outline) {
      Pt device{x * kScale, (kPage - y) * kScale};
      every.push_back(device);
      if (!s.outline_is_superset) reached.push_back(device);
    }
    // The points the cloud paths pass through must be reached too.
    if (s.outline_is_superset) {
      for (auto [x, y] : shapetest::SamplePath(shapetest::ReadPath(s.path), 8))
        reached.push_back({x * kScale, (kPage - y) * kScale});
    }
  }
  std::vector<char> allowed = Near(every, image.width, image.height, 1.5);
  int stray = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.Dark(x, y) && !allowed[static_cast<size_t>(y) * image.width + x] && stray++ < 5)
        ADD_FAILURE() << peer << ": dark pixel off the outline at " << x << "," << y;
  EXPECT_EQ(stray, 0) << peer;
  int missed = 0;
  for (auto [x, y] : reached) {
    bool found = false;
    for (int py = static_cast<int>(y - 2); py <= static_cast<int>(y + 2) && !found; ++py)
      for (int px = static_cast<int>(x - 2); px <= static_cast<int>(x + 2) && !found; ++px)
        found = px >= 0 && py >= 0 && px < image.width && py < image.height && image.Dark(px, py) &&
                std::hypot(px + 0.5 - x, py + 0.5 - y) <= 1.5;
    if (!found && missed++ < 5) ADD_FAILURE() << peer << ": no dark pixel near " << x << "," << y;
  }
  EXPECT_EQ(missed, 0) << peer;
}

bool Have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(ShapesRender, PeersDrawEveryWriterOnItsOutline) {
  if (!Have("qpdf") || !Have("pdftoppm") || !Have("mutool"))
    GTEST_SKIP() << "qpdf, pdftoppm or mutool missing";
  pdftest::TempDir dir;
  std::vector<Shape> shapes = Shapes();
  for (const Shape& s : shapes) ASSERT_FALSE(s.path.empty()) << s.name;
  std::string pdf = dir.Path("shapes.pdf");
  ASSERT_TRUE(WritePage(shapes, pdf));
  EXPECT_TRUE(pdftest::QpdfCheck(pdf));
  int status = -1;
  pdftest::Shell(
      "pdftoppm -r 144 -gray " + pdftest::Quote(pdf) + " " + pdftest::Quote(dir.Path("poppler")),
      &status);
  ASSERT_EQ(status, 0);
  pdftest::Shell("mutool draw -q -r 144 -c gray -o " + pdftest::Quote(dir.Path("mupdf.pgm")) + " " +
                     pdftest::Quote(pdf),
                 &status);
  ASSERT_EQ(status, 0);
  Gray poppler, mupdf;
  ASSERT_TRUE(ReadPgm(dir.Path("poppler-1.pgm"), poppler));
  ASSERT_TRUE(ReadPgm(dir.Path("mupdf.pgm"), mupdf));
  CheckRendering("pdftoppm", poppler, shapes);
  CheckRendering("mutool", mupdf, shapes);
}

TEST(ShapesRender, TheOpacityStateReplacesAnOlderOne) {
  if (!Have("qpdf") || std::system(PAGORY_PYTHON " -c 'import pikepdf' 2>/dev/null") != 0)
    GTEST_SKIP() << "qpdf or pikepdf missing";
  pdftest::TempDir dir;
  std::string src = dir.Path("square.pdf");
  int status = -1;
  pdftest::Shell(
      PAGORY_PYTHON
          " -c '\n"
          "import pikepdf, sys\n"
          "p = pikepdf.new()\n"
          "p.add_blank_page()\n"
          "ap = p.make_stream(b\"0 0 10 10 re S\")\n"
          "ap.Type = pikepdf.Name.XObject\n"
          "ap.Subtype = pikepdf.Name.Form\n"
          "ap.BBox = [0, 0, 10, 10]\n"
          "ap.Resources = "
          "pikepdf.Dictionary(ExtGState=pikepdf.Dictionary(Old=pikepdf.Dictionary(CA=1)))\n"
          "sq = p.make_indirect(pikepdf.Dictionary(Type=pikepdf.Name.Annot, "
          "Subtype=pikepdf.Name.Square,\n"
          "    Rect=[10, 10, 20, 20], AP=pikepdf.Dictionary(N=ap)))\n"
          "p.pages[0].Annots = p.make_indirect([sq])\n"
          "p.save(sys.argv[1], static_id=True)\n"
          "' " +
          pdftest::Quote(src),
      &status);
  ASSERT_EQ(status, 0);
  auto parser = pdftest::Open(src);
  ASSERT_TRUE(parser);
  CPDF_Dictionary* page = parser->GetDocument()->PageDictAt(0);
  ASSERT_NE(page, nullptr);
  CPDF_Dictionary* square = page->GetArray("Annots")->GetDict(0);
  Reader_SetAppearanceExtGState(0.5f, square);
  std::string out = dir.Path("out.pdf");
  ASSERT_TRUE(pdftest::Save(parser->GetDocument(), out));
  std::string states = pdftest::Shell(
      "qpdf --json " + pdftest::Quote(out) +
      " | " PAGORY_PYTHON
      " -c '\n"
      "import json, sys\n"
      "objects = json.load(sys.stdin)[\"qpdf\"][1]\n"
      "def get(ref):\n"
      "    v = objects[\"obj:\" + ref] if isinstance(ref, str) and ref.endswith(\" R\") else ref\n"
      "    return v.get(\"value\", v) if isinstance(v, dict) and \"value\" in v else v\n"
      "for key, v in objects.items():\n"
      "    v = v.get(\"value\", v.get(\"stream\", {}).get(\"dict\")) if isinstance(v, dict) else "
      "None\n"
      "    if isinstance(v, dict) and v.get(\"/Subtype\") == \"/Square\":\n"
      "        n = objects[\"obj:\" + v[\"/AP\"][\"/N\"]][\"stream\"][\"dict\"]\n"
      "        res = get(n[\"/Resources\"])\n"
      "        print(json.dumps(get(res[\"/ExtGState\"]), sort_keys=True))\n"
      "'");
  EXPECT_EQ(
      states,
      "{\"/KELST\": {\"/AIS\": false, \"/CA\": 0.5, \"/Type\": \"/ExtGState\", \"/ca\": 0.5}}\n");
}

}  // namespace
}  // namespace shapes_render_test
