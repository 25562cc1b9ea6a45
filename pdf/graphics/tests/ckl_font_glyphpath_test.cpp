// Glyph outlines: the slant and emboldening tables, and every glyph of a
// TrueType and a CFF font against fontTools' outlines of the same glyphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/kl_emboldentables.h"
#include "pdf/graphics/tests/fonts_test_util.h"

namespace ckl_font_glyphpath_test {

namespace {

using fonts_test::EngineTest;
using fonts_test::Lines;
using fonts_test::ReadBytes;
using fonts_test::RunPython;

TEST(GlyphStyleTest, SlantsAndEmboldeningLevels) {
  const KL_INT32 slants[][2] = {{0, 0}, {-12, 21}, {-30, 58}, {-45, 58}, {12, -21}, {45, -58}};
  for (const auto& s : slants) EXPECT_EQ(KL_ItalicSlant(s[0]), s[1]) << s[0];
  EXPECT_EQ(KL_EmboldenLevel(KL_EmboldenBitmapTable, 400), 0);
  EXPECT_EQ(KL_EmboldenLevel(KL_EmboldenBitmapTable, 700), 39);
  EXPECT_EQ(KL_EmboldenLevel(KL_EmboldenOutlineTable, 700), 35);
  EXPECT_EQ(KL_EmboldenLevel(KL_EmboldenShiftJisTable, 700), 48);
  EXPECT_EQ(KL_EmboldenLevel(KL_EmboldenBitmapTable, 1399), 58);
  EXPECT_EQ(KL_EmboldenLevel(KL_EmboldenBitmapTable, 5000), 58);
  EXPECT_EQ(KL_EmboldenLevel(KL_EmboldenOutlineTable, 490), 15);
  // Between the fixed entries the levels rise steadily.
  for (int i = 1; i < 100; ++i) EXPECT_GE(KL_EmboldenBitmapTable[i], KL_EmboldenBitmapTable[i - 1]);
}

// Every glyph's segments as fontTools draws them, in em units: quadratic
// segments one at a time, each contour closed by a line back to its start
// when it ends elsewhere. One line per glyph: "gid M x y L x y Q ... C ...".
const char kOutlines[] = R"PY(
import sys
from fontTools.ttLib import TTFont
from fontTools.pens.basePen import BasePen
font = TTFont(sys.argv[1])
upem = font['head'].unitsPerEm
gs = font.getGlyphSet()
order = font.getGlyphOrder()
class Pen(BasePen):
    def __init__(self):
        BasePen.__init__(self, gs)
        self.out = []
    def p(self, *pts):
        return ' '.join('%.6f %.6f' % (x / upem, y / upem) for x, y in pts)
    def _moveTo(self, pt):
        self.start = pt
        self.out.append('M ' + self.p(pt))
    def _lineTo(self, pt):
        self.out.append('L ' + self.p(pt))
    def _curveToOne(self, a, b, c):
        self.out.append('C ' + self.p(a, b, c))
    def _qCurveToOne(self, a, b):
        self.out.append('Q ' + self.p(a, b))
    def _closePath(self):
        cur = self._getCurrentPoint()
        if cur != self.start:
            self.out.append('L ' + self.p(self.start))
    _endPath = _closePath
for gid, name in enumerate(order):
    pen = Pen()
    gs[name].draw(pen)
    print(gid, ' '.join(pen.out))
)PY";

struct Point {
  double x, y;
};

// Lines shorter than this carry nothing but hinting's rounding: a contour
// closed by a line of a fraction of a pixel in one outline is closed by its
// last curve in the other.
bool Tiny(const Point& a, const Point& b) {
  return std::fabs(a.x - b.x) < 0.75 / 64 && std::fabs(a.y - b.y) < 0.75 / 64;
}

// Segments as kinds and end points: 'M', 'L', 'C' (a quadratic becomes a
// cubic with the same end; its control points are compared raised).
struct Segment {
  char kind;
  std::vector<Point> points;
};

std::vector<Segment> Parse(const std::string& line) {
  std::istringstream in(line);
  int gid;
  in >> gid;
  std::vector<Segment> segments;
  Point current{0, 0};
  for (std::string op; in >> op;) {
    Segment s{op[0], {}};
    const int n = op == "M" || op == "L" ? 1 : op == "Q" ? 2 : 3;
    std::vector<Point> pts(n);
    for (Point& p : pts) in >> p.x >> p.y;
    if (op == "Q") {
      const Point c = pts[0], e = pts[1];
      s.kind = 'C';
      s.points = {{current.x + 2 * (c.x - current.x) / 3, current.y + 2 * (c.y - current.y) / 3},
                  {e.x + 2 * (c.x - e.x) / 3, e.y + 2 * (c.y - e.y) / 3},
                  e};
    } else {
      s.points = pts;
    }
    current = pts.back();
    if (s.kind == 'L' && !segments.empty() && Tiny(segments.back().points.back(), current))
      continue;
    segments.push_back(s);
  }
  return segments;
}

std::vector<Segment> FromPath(const CKL_PathData& path) {
  std::vector<Segment> segments;
  const KL_PATHPOINT* p = path.GetPoints();
  Point start{0, 0}, current{0, 0};
  for (KL_INT32 i = 0; i < path.GetPointCount(); ++i) {
    const KL_INT32 type = p[i].flag & KL_PT_TYPE;
    if (type == KL_PT_BEZIERTO && i + 2 < path.GetPointCount()) {
      segments.push_back(
          {'C', {{p[i].x, p[i].y}, {p[i + 1].x, p[i + 1].y}, {p[i + 2].x, p[i + 2].y}}});
      i += 2;
    } else {
      const Point pt{p[i].x, p[i].y};
      if (type == KL_PT_LINETO && Tiny(pt, current)) continue;
      segments.push_back({type == KL_PT_MOVETO ? 'M' : 'L', {pt}});
      if (type == KL_PT_MOVETO) start = pt;
    }
    current = segments.back().points.back();
    if ((p[i].flag & KL_PT_CLOSEFIGURE) && !Tiny(current, start)) {
      segments.push_back({'L', {start}});
      current = start;
    }
  }
  return segments;
}

// A contour: its start point and its segments (closed back to the start).
struct Contour {
  Point start;
  std::vector<Segment> segments;
};

std::vector<Contour> Contours(const std::vector<Segment>& segments) {
  std::vector<Contour> contours;
  for (const Segment& s : segments) {
    if (s.kind == 'M')
      contours.push_back({s.points[0], {}});
    else if (!contours.empty())
      contours.back().segments.push_back(s);
  }
  return contours;
}

double Distance(const Point& a, const Point& b) {
  return std::max(std::fabs(a.x - b.x), std::fabs(a.y - b.y));
}

// Whether b, started at some point of its cycle, has a's segments; worst
// receives the largest point distance seen.
bool SameCycle(const Contour& a, const Contour& b, double& worst) {
  const size_t n = a.segments.size();
  if (n != b.segments.size()) return false;
  if (n == 0) return true;
  for (size_t k = 0; k < n; ++k) {
    const Point& begin = k == 0 ? b.start : b.segments[k - 1].points.back();
    if (Distance(begin, a.start) > 6.0 / 64) continue;
    bool match = true;
    double local = Distance(begin, a.start);
    for (size_t i = 0; match && i < n; ++i) {
      const Segment& x = a.segments[i];
      const Segment& y = b.segments[(k + i) % n];
      match = x.kind == y.kind && x.points.size() == y.points.size();
      for (size_t j = 0; match && j < x.points.size(); ++j)
        local = std::max(local, Distance(x.points[j], y.points[j]));
    }
    if (match) {
      worst = std::max(worst, local);
      return true;
    }
  }
  return false;
}

class GlyphPathTest : public EngineTest {};

TEST_F(GlyphPathTest, OutlinesAgreeWithFontTools) {
  // Points move under hinting at the 64-pixel em: CFF outlines by about a
  // pixel at most. TrueType instructions move some points of 87 of
  // Liberation Sans' 2,600-odd glyphs by more (up to about 6 pixels) and
  // in 5 glyphs make or remove a line of under a pixel.
  const struct {
    const char* file;
    double tolerance;  // em
    int structure_limit;
    int far_limit;  // glyphs with a point beyond the tolerance
  } fonts[] = {
      {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", 1.0 / 64, 5, 90},
      {"/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf", 1.05 / 64, 0, 0},
  };
  for (const auto& f : fonts) {
    const char* file = f.file;
    const std::vector<uint8_t> data = ReadBytes(file);
    if (data.empty()) GTEST_SKIP() << file << " missing";
    const std::vector<std::string> lines = Lines(RunPython(kOutlines, file));
    if (lines.empty()) GTEST_SKIP() << "fontTools cannot be run";
    CKL_Font font;
    ASSERT_TRUE(font.LoadEmbedded(data.data(), static_cast<KL_UINT32>(data.size())));
    int compared = 0, structure = 0, far_glyphs = 0;
    double worst = 0;
    std::string structure_glyphs;
    for (size_t gid = 0; gid < lines.size(); ++gid) {
      const std::vector<Segment> theirs = Parse(lines[gid]);
      std::unique_ptr<CKL_PathData> path = font.LoadGlyphPath(static_cast<KL_UINT32>(gid), 0);
      if (theirs.empty()) {
        EXPECT_EQ(path, nullptr) << file << " glyph " << gid;
        continue;
      }
      ASSERT_TRUE(path) << file << " glyph " << gid;
      const std::vector<Segment> ours = FromPath(*path);
      ++compared;
      // Contours compared as cycles: the two may start a contour at
      // different points of it.
      const auto ours_contours = Contours(ours), theirs_contours = Contours(theirs);
      bool same = ours_contours.size() == theirs_contours.size();
      double glyph_worst = 0;
      for (size_t c = 0; same && c < ours_contours.size(); ++c)
        same = SameCycle(ours_contours[c], theirs_contours[c], glyph_worst);
      if (!same) {
        ++structure;
        structure_glyphs += " " + std::to_string(gid);
        continue;
      }
      worst = std::max(worst, glyph_worst);
      if (glyph_worst > f.tolerance + 1e-4) ++far_glyphs;
    }
    EXPECT_GT(compared, 200) << file;
    EXPECT_LE(structure, f.structure_limit) << file << structure_glyphs;
    EXPECT_LE(far_glyphs, f.far_limit) << file << ", worst " << worst * 64 << " px";
    EXPECT_LT(worst, 6.0 / 64) << file;
  }
}

TEST_F(GlyphPathTest, NoFaceNoPath) {
  CKL_Font faceless;
  EXPECT_EQ(faceless.LoadGlyphPath(36, 0), nullptr);
}

}  // namespace

}  // namespace ckl_font_glyphpath_test
