// Appearances of another maker's annotations as other programs draw them:
// Line, PolyLine and Polygon annotations made by PyMuPDF and pikepdf lose
// their appearance streams, get ours, and the saved file is checked by qpdf
// and drawn by Poppler and MuPDF at 144 dpi. Every stroke pixel lies within
// 1.5 pixels of the stroked geometry computed here from the dictionary
// (line, leader lines, endings, outlines; joins may add a half width), each
// solid stroke is drawn along its whole length, and the captioned lines
// show their caption beside the line's middle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "markup/drawing/annots/creader_lineannot.h"
#include "markup/drawing/tests/drawing_test_support.h"
#include "markup/drawing/tests/shape_test_util.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"

namespace drawingannots_render_test {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kPage = 400;    // points
constexpr double kScale = 2;  // 144 dpi
// Grey levels below this are ink: a red stroke at half opacity is 165, the
// yellow interior 226.
constexpr int kInk = 200;

struct P {
  double x, y;
};
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator*(P a, double k) { return {a.x * k, a.y * k}; }
P Rot(P v, double a) {
  return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}
P Unit(P v) {
  const double length = std::hypot(v.x, v.y);
  return length < 1e-4 ? P{1, 0} : v * (1 / length);
}

// The stroked geometry of one annotation: centre-line samples, the path
// corners (where miter joins reach further) and the stroke width.
struct Geometry {
  std::vector<P> samples;
  std::vector<P> corners;
  double width = 1;
  bool dashed = false;
  // A captioned line: its middle and direction.
  bool caption = false;
  P middle{}, along{};
};

void AddPath(Geometry& g, const std::vector<P>& points, bool closed) {
  std::vector<P> path = points;
  if (closed && !points.empty()) path.push_back(points.front());
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    const int steps =
        static_cast<int>(std::hypot(path[i + 1].x - path[i].x, path[i + 1].y - path[i].y) * 4) + 2;
    for (int k = 0; k <= steps; ++k)
      g.samples.push_back(path[i] + (path[i + 1] - path[i]) * (1.0 * k / steps));
  }
  for (const P& p : points) g.corners.push_back(p);
}

void AddCircle(Geometry& g, P c, double r) {
  for (int k = 0; k <= 200; ++k)
    g.samples.push_back(c + P{r * std::cos(k * 2 * kPi / 200), r * std::sin(k * 2 * kPi / 200)});
}

int EndingCode(const CKL_ByteString& name) {
  const char* names[] = {"None",        "Square", "Circle",     "Diamond",      "OpenArrow",
                         "ClosedArrow", "Butt",   "ROpenArrow", "RClosedArrow", "Slash"};
  for (int i = 0; i < 10; ++i)
    if (name == names[i]) return i;
  return 0;
}

void AddEnding(Geometry& g, int code, P at, P direction, double size) {
  const P u = Unit(direction);
  const double theta = std::atan2(u.y, u.x);
  switch (code) {
    case 1: {  // a square of side size, turned with the line
      const double h = size / 2;
      std::vector<P> corners;
      for (P c : {P{-h, h}, P{-h, -h}, P{h, -h}, P{h, h}}) corners.push_back(at + Rot(c, theta));
      AddPath(g, corners, true);
      break;
    }
    case 2:
      AddCircle(g, at, size / 2);
      break;
    case 4:
    case 5:
      AddPath(g, {at + Rot(u * -size, kPi / 6), at, at + Rot(u * -size, -kPi / 6)}, code == 5);
      break;
    case 6:
      AddPath(g, {at + Rot(u * (size / 2), kPi / 2), at + Rot(u * (size / 2), -kPi / 2)}, false);
      break;
    case 7:
    case 8:
      AddPath(g, {at + Rot(u * size, kPi / 6), at, at + Rot(u * size, -kPi / 6)}, code == 8);
      break;
    default:
      break;
  }
}

std::vector<P> Numbers(CPDF_Array* array) {
  std::vector<P> points;
  for (KL_INT32 i = 0; array && i + 1 < array->GetCount(); i += 2)
    points.push_back({array->GetNumber(i), array->GetNumber(i + 1)});
  return points;
}

Geometry GeometryOf(CReader_MarkupAnnot* annot) {
  Geometry g;
  CPDF_Dictionary* dict = annot->GetAnnotDict();
  CPDF_Dictionary* bs = dict->GetDict("BS");
  g.width = bs && bs->HasKey("W") ? bs->GetNumber("W") : 1;
  g.dashed = bs && bs->GetString("S") == "D";
  const double size = 5 * (g.width >= 1 ? g.width + 3 : 4) * 72 / 96 / 2;
  CPDF_Array* le = dict->GetArray("LE");
  const int start = le ? EndingCode(le->GetString(0)) : 0;
  const int end = le ? EndingCode(le->GetString(1)) : 0;
  const CKL_ByteString subtype = dict->GetString("Subtype");
  if (subtype == "Line") {
    const std::vector<P> l = Numbers(dict->GetArray("L"));
    const double ll = dict->GetNumber("LL"), lle = dict->GetNumber("LLE");
    const P s = l[0], e = l[1];
    const P n = Rot(Unit(e - s), ll >= 0 ? kPi / 2 : -kPi / 2);
    const P a = s + n * std::fabs(ll), b = e + n * std::fabs(ll);
    if (std::fabs(ll) >= 0.5 || std::fabs(lle) >= 0.5) {
      AddPath(g, {s, s + n * (std::fabs(ll) + lle)}, false);
      AddPath(g, {e, e + n * (std::fabs(ll) + lle)}, false);
    }
    AddPath(g, {a, b}, false);
    AddEnding(g, start, a, a - b, size);
    AddEnding(g, end, b, b - a, size);
    if (dict->GetBoolean("Cap")) {
      g.caption = true;
      g.middle = (a + b) * 0.5;
      g.along = Unit(b - a);
    }
  } else if (subtype == "PolyLine") {
    const std::vector<P> v = Numbers(dict->GetArray("Vertices"));
    AddPath(g, v, false);
    AddEnding(g, start, v.front(), v.front() - v[1], size);
    AddEnding(g, end, v.back(), v.back() - v[v.size() - 2], size);
  } else if (dict->GetDict("BE")) {
    // A cloud: the renderers must draw the path written, sampled.
    const std::string content = drawing_test::Content(annot);
    std::string path;
    for (size_t at = 0; at < content.size();) {
      const size_t eol = content.find('\n', at);
      const std::string line = content.substr(at, eol - at);
      if (line.size() > 2 && (line.back() == 'm' || line.back() == 'l' || line.back() == 'c'))
        path += line + "\n";
      at = eol == std::string::npos ? content.size() : eol + 1;
    }
    for (auto [x, y] : shapetest::SamplePath(shapetest::ReadPath(path), 16))
      g.samples.push_back({x, y});
  } else {
    AddPath(g, Numbers(dict->GetArray("Vertices")), true);
  }
  return g;
}

P Device(P p) { return {p.x * kScale, (kPage - p.y) * kScale}; }

// Whether the pixel lies in the caption's place: beside the middle of the
// line, within the text's reach.
bool InCaption(const Geometry& g, double px, double py) {
  const P page{px / kScale, kPage - py / kScale};
  const P d = page - g.middle;
  const double along = d.x * g.along.x + d.y * g.along.y;
  const double across = -d.x * g.along.y + d.y * g.along.x;
  return std::fabs(along) <= 30 && std::fabs(across) <= 12;
}

void CheckRendering(const char* peer, const shapetest::Gray& image,
                    const std::vector<Geometry>& shapes) {
  std::vector<char> allowed(static_cast<size_t>(image.width) * image.height, 0);
  auto mark = [&](P page, double reach) {
    const P d = Device(page);
    for (int y = static_cast<int>(d.y - reach - 1); y <= static_cast<int>(d.y + reach + 1); ++y)
      for (int x = static_cast<int>(d.x - reach - 1); x <= static_cast<int>(d.x + reach + 1); ++x)
        if (x >= 0 && y >= 0 && x < image.width && y < image.height &&
            std::hypot(x + 0.5 - d.x, y + 0.5 - d.y) <= reach)
          allowed[static_cast<size_t>(y) * image.width + x] = 1;
  };
  for (const Geometry& g : shapes) {
    // Half the stroke is g.width pixels at 144 dpi; a miter join reaches
    // twice that beyond a corner.
    for (const P& p : g.samples) mark(p, 1.5 + g.width);
    for (const P& p : g.corners) mark(p, 1.5 + 2 * g.width);
  }
  int stray = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.At(x, y) >= kInk || allowed[static_cast<size_t>(y) * image.width + x]) continue;
      bool caption = false;
      for (const Geometry& g : shapes) caption |= g.caption && InCaption(g, x + 0.5, y + 0.5);
      if (!caption && stray++ < 5)
        ADD_FAILURE() << peer << ": ink off the geometry at " << x << "," << y;
    }
  }
  EXPECT_EQ(stray, 0) << peer;
  // Solid strokes are drawn along their whole length.
  int missed = 0;
  for (const Geometry& g : shapes) {
    if (g.dashed) continue;
    for (const P& p : g.samples) {
      const P d = Device(p);
      const double reach = 1.5 + g.width;
      bool found = false;
      for (int y = static_cast<int>(d.y - reach - 1);
           y <= static_cast<int>(d.y + reach + 1) && !found; ++y)
        for (int x = static_cast<int>(d.x - reach - 1);
             x <= static_cast<int>(d.x + reach + 1) && !found; ++x)
          found = x >= 0 && y >= 0 && x < image.width && y < image.height &&
                  image.At(x, y) < kInk && std::hypot(x + 0.5 - d.x, y + 0.5 - d.y) <= reach;
      if (!found && missed++ < 5) ADD_FAILURE() << peer << ": no ink near " << d.x << "," << d.y;
    }
  }
  EXPECT_EQ(missed, 0) << peer;
  // The captions: ink beside the line's middle, off the line itself.
  for (const Geometry& g : shapes) {
    if (!g.caption) continue;
    int ink = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        if (image.At(x, y) >= kInk || allowed[static_cast<size_t>(y) * image.width + x]) continue;
        ink += InCaption(g, x + 0.5, y + 0.5);
      }
    }
    EXPECT_GT(ink, 40) << peer << ": no caption at " << g.middle.x << "," << g.middle.y;
  }
}

TEST(DrawingAnnotsRender, PeersDrawOurAppearancesOfAnotherMakersAnnotations) {
  for (const char* tool : {"qpdf", "pdftoppm", "mutool"})
    if (!drawing_test::HaveTool(tool)) GTEST_SKIP() << tool << " missing";
  if (!drawing_test::HavePython("fitz") || !drawing_test::HavePython("pikepdf"))
    GTEST_SKIP() << "python3-fitz or python3-pikepdf missing";
  pdftest::TempDir dir;
  const std::string made = dir.Path("made.pdf");
  int status = -1;
  pdftest::Shell(PAGORY_PYTHON " " + pdftest::Quote(drawing_test::Data("make_peer_annots.py")) +
                     " " + pdftest::Quote(made),
                 &status);
  ASSERT_EQ(status, 0);
  drawing_test::DrawingSetup setup(made);
  ASSERT_NE(setup.page, nullptr);
  std::vector<CReader_MarkupAnnot*> objects = setup.session->Objects(setup.page);
  ASSERT_EQ(objects.size(), 10u);
  std::vector<Geometry> shapes;
  int captions = 0;
  for (CReader_MarkupAnnot* annot : objects) {
    ASSERT_FALSE(annot->GetAnnotDict()->HasKey("AP"));
    annot->ResetAppearance();
    ASSERT_NE(drawing_test::NormalStream(annot), nullptr);
    shapes.push_back(GeometryOf(annot));
    if (!shapes.back().caption) continue;
    ++captions;
    // The caption's font is declared, for the plain line as for the
    // distance line.
    CPDF_Dictionary* resources = drawing_test::NormalStream(annot)->GetDict()->GetDict("Resources");
    CPDF_Dictionary* fonts = resources ? resources->GetDict("Font") : nullptr;
    ASSERT_NE(fonts, nullptr);
    EXPECT_NE(fonts->GetDict("Helvetica"), nullptr);
  }
  EXPECT_EQ(captions, 2);
  EXPECT_NE(dynamic_cast<CReader_DistanceAnnot*>(objects.back()), nullptr);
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
}  // namespace drawingannots_render_test
