// Shapes against a peer rasteriser: random scenes drawn by us and by pycairo
// without anti-aliasing must differ only along edges.
//
// Sample offset: our scan converter, like cairo's, takes a pixel when its
// centre (x + 0.5, y + 0.5) is inside the shape, so coordinates go to cairo
// unmoved (offset 0); integer-cornered shapes thereby keep their left and top
// edges and lose their right and bottom ones. A pen's centre line, though,
// runs through the centres of the pixels a cosmetic line lights (a width-3
// line at y = 10 covers rows 9-11), so stroke coordinates go to cairo moved
// by +0.5 in x and y. A null-pen shape of bounding
// box (l, t, r, b) covers the ideal shape of box (l, t, r - 1, b - 1).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/gdi/tests/gdi_test_util.h"

namespace {

using gdi_test::Canvas;

constexpr int kSize = 128;

const char* const kCairoScript = R"PY(
import sys, math, cairo
out = open(sys.argv[2], 'wb')
for line in open(sys.argv[1]):
    v = line.split()
    kind, nums = v[0], [float(x) for x in v[1:]]
    s = cairo.ImageSurface(cairo.FORMAT_A8, 128, 128)
    c = cairo.Context(s)
    c.set_antialias(cairo.ANTIALIAS_NONE)
    if kind == 'P':   # fill mode, figure count, counts, points
        mode, k = int(nums[0]), int(nums[1])
        counts = [int(x) for x in nums[2:2 + k]]
        pts = nums[2 + k:]
        i = 0
        for n in counts:
            c.move_to(pts[i], pts[i + 1])
            for j in range(1, n):
                c.line_to(pts[i + 2 * j], pts[i + 2 * j + 1])
            c.close_path()
            i += 2 * n
        c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD if mode == 1 else cairo.FILL_RULE_WINDING)
        c.fill()
    elif kind == 'B':  # Bezier figure: start, then control triples
        c.move_to(nums[0], nums[1])
        p = nums[2:]
        for i in range(0, len(p), 6):
            c.curve_to(*p[i:i + 6])
        c.close_path()
        c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        c.fill()
    elif kind in ('E', 'C', 'W'):  # ellipse, chord, pie over the null-pen box
        l, t, r, b = nums[0], nums[1], nums[2] - 1, nums[3] - 1
        cx, cy, rx, ry = (l + r) / 2, (t + b) / 2, (r - l) / 2, (b - t) / 2
        c.save()
        c.translate(cx, cy)
        c.scale(rx, ry)
        if kind == 'E':
            c.arc(0, 0, 1, 0, 2 * math.pi)
        else:
            a0 = math.atan2((nums[5] - cy) / ry, (nums[4] - cx) / rx)
            a1 = math.atan2((nums[7] - cy) / ry, (nums[6] - cx) / rx)
            if kind == 'W':
                c.move_to(0, 0)
            c.arc_negative(0, 0, 1, a0, a1)
            c.close_path()
        c.restore()
        c.fill()
    elif kind == 'R':  # rounded rectangle over the null-pen box, corner ellipse w x h
        l, t, r, b = nums[0], nums[1], nums[2] - 1, nums[3] - 1
        rx, ry = min(nums[4], r - l) / 2, min(nums[5], b - t) / 2
        for cx, cy, a0 in ((r - rx, t + ry, -math.pi / 2), (r - rx, b - ry, 0),
                           (l + rx, b - ry, math.pi / 2), (l + rx, t + ry, math.pi)):
            c.save()
            c.translate(cx, cy)
            c.scale(rx, ry)
            c.arc(0, 0, 1, a0, a0 + math.pi / 2)
            c.restore()
        c.close_path()
        c.fill()
    elif kind == 'V':  # Bezier curve stroked with a round pen: width, then points
        c.translate(0.5, 0.5)
        c.set_line_width(nums[0])
        c.set_line_cap(cairo.LINE_CAP_ROUND)
        c.set_line_join(cairo.LINE_JOIN_ROUND)
        p = nums[1:]
        c.move_to(p[0], p[1])
        for i in range(2, len(p), 6):
            c.curve_to(*p[i:i + 6])
        c.stroke()
    elif kind == 'S':  # width cap join miter dashcount dashes... points...
        w, cap, join, miter, k = nums[0], int(nums[1]), int(nums[2]), nums[3], int(nums[4])
        dashes = nums[5:5 + k]
        pts = nums[5 + k:]
        c.translate(0.5, 0.5)
        c.set_line_width(w)
        c.set_line_cap([cairo.LINE_CAP_ROUND, cairo.LINE_CAP_SQUARE, cairo.LINE_CAP_BUTT][cap])
        c.set_line_join([cairo.LINE_JOIN_ROUND, cairo.LINE_JOIN_BEVEL, cairo.LINE_JOIN_MITER][join])
        c.set_miter_limit(miter)
        if k:
            c.set_dash(dashes)
        c.move_to(pts[0], pts[1])
        for i in range(2, len(pts), 2):
            c.line_to(pts[i], pts[i + 1])
        c.stroke()
    s.flush()
    data = bytes(s.get_data())
    st = s.get_stride()
    for y in range(128):
        out.write(data[y * st:y * st + 128])
)PY";

bool HavePycairo() { return std::system(PAGORY_PYTHON " -c 'import cairo' 2>/dev/null") == 0; }

struct PeerScene {
  std::string line;               // the scene for the script
  std::function<void(HDC)> draw;  // the same scene through our calls
};

std::vector<POINT> RandomPoints(std::mt19937& rng, int n) {
  std::uniform_int_distribution<int> c(6, kSize - 7);
  std::vector<POINT> p(n);
  for (auto& q : p) q = {c(rng), c(rng)};
  return p;
}

std::string Join(const std::vector<POINT>& p) {
  std::string s;
  for (const auto& q : p) s += " " + std::to_string(q.x) + " " + std::to_string(q.y);
  return s;
}

std::vector<PeerScene> MakeScenes() {
  std::mt19937 rng(7171);
  std::vector<PeerScene> scenes;
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // Simple and self-intersecting polygons and poly-polygons in both modes.
  for (int i = 0; i < 16; ++i) {
    const int mode = i % 2 ? ALTERNATE : WINDING;
    const int figures = i < 8 ? 1 : pick(2, 3);
    std::vector<POINT> pts;
    std::vector<INT> counts;
    for (int f = 0; f < figures; ++f) {
      counts.push_back(pick(3, 9));
      const auto p = RandomPoints(rng, counts.back());
      pts.insert(pts.end(), p.begin(), p.end());
    }
    std::string line = "P " + std::to_string(mode) + " " + std::to_string(figures);
    for (INT n : counts) line += " " + std::to_string(n);
    scenes.push_back({line + Join(pts), [pts, counts, mode](HDC dc) {
                        SetPolyFillMode(dc, mode);
                        PolyPolygon(dc, pts.data(), counts.data(), static_cast<int>(counts.size()));
                      }});
  }
  // Bezier figures filled through a path.
  for (int i = 0; i < 6; ++i) {
    const auto pts = RandomPoints(rng, 1 + 3 * pick(1, 3));
    scenes.push_back({"B" + Join(pts), [pts](HDC dc) {
                        SetPolyFillMode(dc, ALTERNATE);
                        BeginPath(dc);
                        MoveToEx(dc, pts[0].x, pts[0].y, nullptr);
                        PolyBezierTo(dc, pts.data() + 1, static_cast<DWORD>(pts.size() - 1));
                        CloseFigure(dc);
                        EndPath(dc);
                        FillPath(dc);
                      }});
  }
  // Ellipses, chords and pies with the null pen.
  for (int i = 0; i < 12; ++i) {
    const int l = pick(4, 50), t = pick(4, 50), r = l + pick(12, 70), b = t + pick(12, 70);
    const auto radial = RandomPoints(rng, 2);
    const char kind = "ECW"[i % 3];
    std::string line = std::string(1, kind) + " " + std::to_string(l) + " " + std::to_string(t) +
                       " " + std::to_string(r) + " " + std::to_string(b) + Join(radial);
    scenes.push_back({line, [=](HDC dc) {
                        if (kind == 'E') Ellipse(dc, l, t, r, b);
                        if (kind == 'C')
                          Chord(dc, l, t, r, b, radial[0].x, radial[0].y, radial[1].x, radial[1].y);
                        if (kind == 'W')
                          Pie(dc, l, t, r, b, radial[0].x, radial[0].y, radial[1].x, radial[1].y);
                      }});
  }
  // Geometric pens: widths 2-25, every cap and join, miter limits 1.5-10,
  // user dash styles.
  for (int i = 0; i < 27; ++i) {
    const int w = pick(2, 25), cap = i % 3, join = (i / 3) % 3;
    const float miter = 1.5f + static_cast<float>(pick(0, 17)) / 2.0f;
    std::vector<DWORD> dashes;
    if (i % 4 == 3)
      for (int k = 0; k < 2 * pick(1, 2); ++k) dashes.push_back(static_cast<DWORD>(pick(w, 3 * w)));
    const auto pts = RandomPoints(rng, pick(2, 5));
    std::ostringstream line;
    line << "S " << w << " " << cap << " " << join << " " << miter << " " << dashes.size();
    for (DWORD d : dashes) line << " " << d;
    line << Join(pts);
    static const DWORD kCaps[] = {PS_ENDCAP_ROUND, PS_ENDCAP_SQUARE, PS_ENDCAP_FLAT};
    static const DWORD kJoins[] = {PS_JOIN_ROUND, PS_JOIN_BEVEL, PS_JOIN_MITER};
    scenes.push_back({line.str(), [=](HDC dc) {
                        LOGBRUSH lb{BS_SOLID, RGB(0, 0, 0), 0};
                        const DWORD style = PS_GEOMETRIC |
                                            (dashes.empty() ? PS_SOLID : PS_USERSTYLE) |
                                            kCaps[cap] | kJoins[join];
                        HPEN pen = ExtCreatePen(style, static_cast<DWORD>(w), &lb,
                                                static_cast<DWORD>(dashes.size()),
                                                dashes.empty() ? nullptr : dashes.data());
                        HGDIOBJ old = SelectObject(dc, pen);
                        SetMiterLimit(dc, miter, nullptr);
                        Polyline(dc, pts.data(), static_cast<int>(pts.size()));
                        SelectObject(dc, old);
                        DeleteObject(pen);
                      }});
  }
  // Rounded rectangles with the null pen, corner ellipses up to the box.
  for (int i = 0; i < 8; ++i) {
    const int l = pick(4, 50), t = pick(4, 50), r = l + pick(12, 70), b = t + pick(12, 70);
    const int w = pick(4, r - l), h = pick(4, b - t);
    std::ostringstream line;
    line << "R " << l << " " << t << " " << r << " " << b << " " << w << " " << h;
    scenes.push_back({line.str(), [=](HDC dc) { RoundRect(dc, l, t, r, b, w, h); }});
  }
  // PolyBezier curves stroked with round geometric pens.
  for (int i = 0; i < 8; ++i) {
    const int w = pick(6, 14);
    const auto pts = RandomPoints(rng, 1 + 3 * pick(1, 3));
    scenes.push_back({"V " + std::to_string(w) + Join(pts), [=](HDC dc) {
                        LOGBRUSH lb{BS_SOLID, RGB(0, 0, 0), 0};
                        HPEN pen =
                            ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND,
                                         static_cast<DWORD>(w), &lb, 0, nullptr);
                        HGDIOBJ old = SelectObject(dc, pen);
                        PolyBezier(dc, pts.data(), static_cast<DWORD>(pts.size()));
                        SelectObject(dc, old);
                        DeleteObject(pen);
                      }});
  }
  return scenes;
}

TEST(Peer, ShapesDifferFromPycairoOnlyAlongEdges) {
  if (!HavePycairo()) GTEST_SKIP() << "pycairo (python3-cairo) is not installed";
  const auto scenes = MakeScenes();
  char dir[] = "/tmp/gdi_peer_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string base(dir);
  {
    std::ofstream(base + "/peer.py") << kCairoScript;
    std::ofstream list(base + "/scenes.txt");
    for (const auto& s : scenes) list << s.line << "\n";
  }
  const std::string cmd =
      PAGORY_PYTHON " " + base + "/peer.py " + base + "/scenes.txt " + base + "/cairo.raw";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::vector<uint8_t> raw = gdi_test::ReadFileBytes(base + "/cairo.raw");
  const std::vector<char> peer(raw.begin(), raw.end());
  std::system(("rm -rf " + base).c_str());
  ASSERT_EQ(peer.size(), scenes.size() * kSize * kSize);

  for (size_t i = 0; i < scenes.size(); ++i) {
    SCOPED_TRACE(scenes[i].line);
    Canvas cv(kSize, kSize);
    cv.Fill(0x00FFFFFF);
    SelectObject(cv.dc, GetStockObject(BLACK_BRUSH));
    SelectObject(cv.dc, GetStockObject(NULL_PEN));
    scenes[i].draw(cv.dc);
    std::vector<uint8_t> diff(kSize * kSize);
    int ours = 0, differ = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const bool a = (cv.At(x, y) & 0xFFFFFF) != 0xFFFFFF;
        const bool b = peer[(i * kSize + y) * kSize + x] != 0;
        ours += a;
        diff[y * kSize + x] = a != b;
        differ += a != b;
      }
    // Eroded by one pixel (3 x 3), the difference must vanish.
    int core = 0;
    for (int y = 1; y < kSize - 1; ++y)
      for (int x = 1; x < kSize - 1; ++x) {
        bool all = true;
        for (int dy = -1; dy <= 1 && all; ++dy)
          for (int dx = -1; dx <= 1 && all; ++dx) all = diff[(y + dy) * kSize + x + dx];
        core += all;
      }
    EXPECT_EQ(core, 0);
    EXPECT_LE(differ, std::max(1, ours / 50)) << "of " << ours << " pixels";
  }
}

double SegmentDistance(double px, double py, POINT a, POINT b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  const double t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0;
  if (t <= 0 || t >= 1) return 1e9;  // beside the ends: caps and joins decide
  return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

// A segment shorter than the pen is wide, between sharp corners (as the
// pieces of a dash crossing a vertex are), must not leave holes inside the
// stroke: every pixel well within half the width of a segment, beside its
// length, is drawn, whatever the join.
TEST(Strokes, ShortSegmentsAtSharpCornersLeaveNoHoles) {
  const std::vector<std::vector<POINT>> lines = {
      {{20, 100}, {60, 20}, {62, 21}, {100, 100}},
      {{10, 60}, {100, 62}, {101, 60}, {12, 20}},
      {{40, 110}, {50, 30}, {53, 30}, {60, 110}},
      {{85, 10}, {85, 8}, {97, 10}, {108, 115}},
      {{50, 60}, {50, 58}, {90, 70}},
      {{20, 20}, {22, 20}, {10, 60}},
  };
  for (DWORD join : {PS_JOIN_BEVEL, PS_JOIN_MITER, PS_JOIN_ROUND})
    for (const auto& pts : lines) {
      Canvas cv(kSize, kSize);
      cv.Fill(0x00FFFFFF);
      LOGBRUSH lb{BS_SOLID, RGB(0, 0, 0), 0};
      HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | join, 22, &lb, 0, nullptr);
      HGDIOBJ old = SelectObject(cv.dc, pen);
      Polyline(cv.dc, pts.data(), static_cast<int>(pts.size()));
      SelectObject(cv.dc, old);
      DeleteObject(pen);
      int holes = 0;
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
          double d = 1e9;
          for (size_t k = 0; k + 1 < pts.size(); ++k)
            d = std::min(d, SegmentDistance(x, y, pts[k], pts[k + 1]));
          if (d < 10 && (cv.At(x, y) & 0xFFFFFF) == 0xFFFFFF) ++holes;
        }
      EXPECT_EQ(holes, 0) << "join " << join << " from " << pts[0].x << "," << pts[0].y;
    }
}

}  // namespace
