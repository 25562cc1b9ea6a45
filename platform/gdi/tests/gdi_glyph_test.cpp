// Glyph outlines, metrics and bitmaps against fontTools and FreeType's own
// Python binding, and the drawing features built on glyphs: synthetic
// styles, underline and strike-out, escapement, tabs, text in paths and the
// glyph cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gdi/internal/lru_cache.h"
#include "platform/gdi/tests/gdi_font_fixture.h"
#include "platform/gdi/tests/gdi_test_util.h"

namespace {

using gdi_test::Canvas;
using gdi_test::FontTest;

constexpr const char* kLiberationSans =
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
constexpr const char* kNimbusSans = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";

// The peer side: fontTools reads the font tables, python3-freetype loads
// and renders glyphs as FreeType does for us.
constexpr const char* kPeerScript = R"PY(
import sys
cmd, path = sys.argv[1], sys.argv[2]
out = sys.stdout
if cmd == 'glyf':
    from fontTools.ttLib import TTFont
    f = TTFont(path)
    glyf = f['glyf']
    for gid, name in enumerate(f.getGlyphOrder()):
        coords, ends, flags = glyf[name].getCoordinates(glyf)
        start = 0
        for e in ends:
            pts = ' '.join('%d %d %d' % (round(x), round(y), fl & 1)
                           for (x, y), fl in zip(coords[start:e + 1], flags[start:e + 1]))
            out.write('%d %s\n' % (gid, pts))
            start = e + 1
elif cmd == 'cff':
    from fontTools.ttLib import TTFont
    from fontTools.pens.recordingPen import RecordingPen
    f = TTFont(path)
    gs = f.getGlyphSet()
    for ch, name in sorted(f.getBestCmap().items()):
        if ch > 0xFFFF:
            continue
        pen = RecordingPen()
        gs[name].draw(pen)
        parts = []
        for op, args in pen.value:
            code = {'moveTo': 'M', 'lineTo': 'L', 'curveTo': 'C', 'closePath': 'Z',
                    'endPath': 'Z', 'qCurveTo': 'Q'}[op]
            parts.append(code + ' ' + ' '.join('%.3f %.3f' % p for p in args))
        out.write('%d|%s\n' % (ch, '|'.join(parts)))
elif cmd == 'metrics':
    from fontTools.ttLib import TTFont
    from fontTools.pens.boundsPen import ControlBoundsPen
    f = TTFont(path, fontNumber=int(sys.argv[3]))
    os2, hhea = f['OS/2'], f['hhea']
    out.write('upem %d\n' % f['head'].unitsPerEm)
    out.write('win %d %d\n' % (os2.usWinAscent, os2.usWinDescent))
    out.write('hhea %d %d %d %d\n' % (hhea.ascent, hhea.descent, hhea.lineGap,
                                      hhea.advanceWidthMax))
    out.write('avg %d\n' % os2.xAvgCharWidth)
    gs = f.getGlyphSet()
    hmtx = f['hmtx']
    step = int(sys.argv[4])
    for n, (ch, name) in enumerate(sorted(f.getBestCmap().items())):
        if ch > 0xFFFF or n % step:
            continue
        pen = ControlBoundsPen(gs)
        gs[name].draw(pen)
        b = pen.bounds
        out.write('%d %d %s\n' % (ch, hmtx[name][0], '-' if b is None else '%d %d' % (b[0], b[2])))
elif cmd == 'ft':
    import freetype
    em, mono = int(sys.argv[3]), sys.argv[4] == 'mono'
    face = freetype.Face(path)
    face.set_pixel_sizes(em, em)
    flags = freetype.FT_LOAD_DEFAULT | freetype.FT_LOAD_NO_BITMAP
    flags |= freetype.FT_LOAD_TARGET_MONO if mono else freetype.FT_LOAD_TARGET_NORMAL
    for ch in sys.argv[5:]:
        face.load_char(int(ch), flags)
        m = face.glyph.metrics
        face.glyph.render(freetype.FT_RENDER_MODE_MONO if mono else freetype.FT_RENDER_MODE_NORMAL)
        bm = face.glyph.bitmap
        rows = []
        for y in range(bm.rows):
            row = bm.buffer[y * bm.pitch:(y + 1) * bm.pitch]
            if mono:
                rows.append(''.join('1' if row[x >> 3] >> (7 - (x & 7)) & 1 else '0'
                                    for x in range(bm.width)))
            else:
                rows.append(''.join('%02x' % row[x] for x in range(bm.width)))
        out.write('%s %d %d %d %d %d %d %d %s\n' % (
            ch, m.horiBearingX, m.horiBearingY, m.width, m.height, face.glyph.advance.x,
            face.glyph.bitmap_left, face.glyph.bitmap_top, ','.join(rows) or '-'))
)PY";

// Runs the peer script and answers its output lines ("" when python3 or
// its modules are missing).
std::vector<std::string> Peer(const std::string& args) {
  const std::string script = testing::TempDir() + "/gdi_glyph_peer.py";
  std::ofstream(script) << kPeerScript;
  const std::string out =
      gdi_test::RunCommand(PAGORY_PYTHON " " + script + " " + args + " 2>/dev/null");
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

bool HavePeers() {
  return std::system(PAGORY_PYTHON " -c 'import fontTools, freetype' 2>/dev/null") == 0;
}

MAT2 Identity() {
  MAT2 m{};
  m.eM11.value = 1;
  m.eM22.value = 1;
  return m;
}

double Fx(const FIXED& f) { return f.value + f.fract / 65536.0; }

struct OutPoint {
  double x, y;
  bool on;
};
using OutContour = std::vector<OutPoint>;

// The contours of a record buffer as points with their on/off-curve
// flags: quadratic runs give their controls off and the last point on;
// cubic records give two controls and an on point per arc. A closing arc's
// final point (the start again) is left out, as in the font's data.
std::vector<OutContour> ParseRecords(const std::vector<uint8_t>& buf, std::vector<WORD>* kinds) {
  std::vector<OutContour> out;
  size_t at = 0;
  while (at + sizeof(TTPOLYGONHEADER) <= buf.size()) {
    TTPOLYGONHEADER h;
    std::memcpy(&h, &buf[at], sizeof h);
    if (h.cb < sizeof h || at + h.cb > buf.size()) break;
    OutContour c{{Fx(h.pfxStart.x), Fx(h.pfxStart.y), true}};
    size_t p = at + sizeof h;
    while (p + 4 <= at + h.cb) {
      WORD type, count;
      std::memcpy(&type, &buf[p], 2);
      std::memcpy(&count, &buf[p + 2], 2);
      if (kinds) kinds->push_back(type);
      p += 4;
      for (WORD k = 0; k < count; ++k, p += sizeof(POINTFX)) {
        POINTFX q;
        std::memcpy(&q, &buf[p], sizeof q);
        bool on = true;
        if (type == TT_PRIM_QSPLINE) on = k + 1 == count;
        if (type == TT_PRIM_CSPLINE) on = k % 3 == 2;
        c.push_back({Fx(q.x), Fx(q.y), on});
      }
    }
    if (c.size() > 1 && c.back().on && c.back().x == c[0].x && c.back().y == c[0].y) c.pop_back();
    out.push_back(std::move(c));
    at += h.cb;
  }
  return out;
}

std::vector<uint8_t> Outline(HDC dc, UINT ch, UINT format, GLYPHMETRICS* gm,
                             const MAT2& m = Identity()) {
  const DWORD size = GetGlyphOutlineW(dc, ch, format, gm, 0, nullptr, &m);
  if (size == GDI_ERROR) return {};
  std::vector<uint8_t> buf(size);
  if (size) {
    EXPECT_EQ(GetGlyphOutlineW(dc, ch, format, gm, size, buf.data(), &m), size);
  }
  return buf;
}

class Glyphs : public FontTest {
 protected:
  void SetUp() override {
    FontTest::SetUp();
    if (!IsSkipped() && !HavePeers())
      GTEST_SKIP() << "python3-fonttools or python3-freetype is missing";
  }
};

TEST_F(Glyphs, NativeOutlinesAreTheGlyfContoursOfEveryGlyph) {
  const auto lines = Peer(std::string("glyf ") + kLiberationSans);
  ASSERT_GT(lines.size(), 1000u);
  std::map<int, std::vector<OutContour>> want;
  for (const auto& l : lines) {
    std::istringstream in(l);
    int gid;
    in >> gid;
    OutContour c;
    for (double x, y; in >> x >> y;) {
      int on;
      in >> on;
      c.push_back({x, y, on != 0});
    }
    // The records start on an on-curve point, or between two controls.
    auto first_on = std::find_if(c.begin(), c.end(), [](const OutPoint& p) { return p.on; });
    if (first_on == c.end())
      c.insert(c.begin(), {(c.back().x + c[0].x) / 2, (c.back().y + c[0].y) / 2, true});
    else
      std::rotate(c.begin(), first_on, c.end());
    want[gid].push_back(c);
  }
  Canvas cv(8, 8);
  HFONT f = Font(u"Liberation Sans", -2048);  // one pixel per font unit
  SelectObject(cv.dc, f);
  int glyphs = 0;
  for (int gid = 0; gid < 2600; ++gid) {
    GLYPHMETRICS gm;
    const MAT2 id = Identity();
    const DWORD size = GetGlyphOutlineW(cv.dc, gid, GGO_NATIVE | GGO_GLYPH_INDEX | GGO_UNHINTED,
                                        &gm, 0, nullptr, &id);
    if (size == GDI_ERROR) break;
    ++glyphs;
    std::vector<WORD> kinds;
    const auto got =
        ParseRecords(Outline(cv.dc, gid, GGO_NATIVE | GGO_GLYPH_INDEX | GGO_UNHINTED, &gm), &kinds);
    for (WORD k : kinds) ASSERT_NE(k, TT_PRIM_CSPLINE) << gid;
    const auto& exp = want[gid];
    ASSERT_EQ(got.size(), exp.size()) << "glyph " << gid;
    for (size_t c = 0; c < exp.size(); ++c) {
      ASSERT_EQ(got[c].size(), exp[c].size()) << "glyph " << gid << " contour " << c;
      for (size_t p = 0; p < exp[c].size(); ++p) {
        ASSERT_EQ(got[c][p].x, exp[c][p].x) << "glyph " << gid << " contour " << c << " pt " << p;
        ASSERT_EQ(got[c][p].y, exp[c][p].y) << "glyph " << gid << " contour " << c << " pt " << p;
        ASSERT_EQ(got[c][p].on, exp[c][p].on) << "glyph " << gid << " contour " << c << " pt " << p;
      }
    }
  }
  EXPECT_GT(glyphs, 2000);
  SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}

// A RecordingPen contour as segments: moveTo, then lines and cubic arcs;
// the closing line back to the start is implicit on both sides.
struct Segment {
  char op;
  std::vector<double> xy;
};

TEST_F(Glyphs, BezierOutlinesOfACffFaceAreItsCharstrings) {
  const auto lines = Peer(std::string("cff ") + kNimbusSans);
  ASSERT_GT(lines.size(), 200u);
  Canvas cv(8, 8);
  HFONT f = Font(u"Nimbus Sans", -1000);
  SelectObject(cv.dc, f);
  int checked = 0;
  for (const auto& l : lines) {
    std::vector<std::vector<Segment>> want;
    std::istringstream in(l);
    std::string part;
    std::getline(in, part, '|');
    const UINT ch = static_cast<UINT>(std::stoul(part));
    while (std::getline(in, part, '|')) {
      std::istringstream ps(part);
      Segment s;
      ps >> s.op;
      for (double v; ps >> v;) s.xy.push_back(v);
      if (s.op == 'M') want.emplace_back();
      if (s.op == 'Z' && !want.empty()) {
        auto& c = want.back();
        // A final line back to the start is the implicit closing line.
        if (c.size() > 1 && c.back().op == 'L' && c.back().xy == c[0].xy) c.pop_back();
      }
      if (s.op != 'Z' && !want.empty()) want.back().push_back(s);
    }
    GLYPHMETRICS gm;
    std::vector<WORD> kinds;
    const auto got = ParseRecords(Outline(cv.dc, ch, GGO_BEZIER | GGO_UNHINTED, &gm), &kinds);
    // Back to segments: an on point after two controls ends a cubic arc.
    ASSERT_EQ(got.size(), want.size()) << "U+" << std::hex << ch;
    for (size_t c = 0; c < got.size(); ++c) {
      std::vector<Segment> segs{{'M', {got[c][0].x, got[c][0].y}}};
      for (size_t p = 1; p < got[c].size(); ++p) {
        if (got[c][p].on) {
          segs.push_back({'L', {got[c][p].x, got[c][p].y}});
        } else {
          ASSERT_LT(p + 2, got[c].size() + 1) << "U+" << std::hex << ch;
          const OutPoint e = p + 2 < got[c].size() ? got[c][p + 2] : got[c][0];
          segs.push_back(
              {'C', {got[c][p].x, got[c][p].y, got[c][p + 1].x, got[c][p + 1].y, e.x, e.y}});
          p += 2;
        }
      }
      ASSERT_EQ(segs.size(), want[c].size()) << "U+" << std::hex << ch << " contour " << c;
      for (size_t k = 0; k < segs.size(); ++k) {
        ASSERT_EQ(segs[k].op, want[c][k].op) << "U+" << std::hex << ch << " contour " << c;
        ASSERT_EQ(segs[k].xy.size(), want[c][k].xy.size());
        for (size_t v = 0; v < segs[k].xy.size(); ++v)
          ASSERT_NEAR(segs[k].xy[v], want[c][k].xy[v], 1.0) << "U+" << std::hex << ch;
      }
    }
    ++checked;
  }
  EXPECT_GT(checked, 200);
  SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}

struct FtGlyph {
  long bx, by, w, h, adv, left, top;
  std::vector<std::string> rows;
};

std::map<UINT, FtGlyph> FreeTypeGlyphs(const char* path, int em, bool mono,
                                       const std::u16string& chars) {
  std::string args =
      std::string("ft ") + path + " " + std::to_string(em) + (mono ? " mono" : " grey");
  for (char16_t c : chars) args += " " + std::to_string(c);
  std::map<UINT, FtGlyph> out;
  for (const auto& l : Peer(args)) {
    std::istringstream in(l);
    UINT ch;
    FtGlyph g;
    std::string rows;
    in >> ch >> g.bx >> g.by >> g.w >> g.h >> g.adv >> g.left >> g.top >> rows;
    std::istringstream rs(rows);
    for (std::string r; std::getline(rs, r, ',');)
      if (r != "-") g.rows.push_back(r);
    out[ch] = g;
  }
  return out;
}

TEST_F(Glyphs, MetricsAndBitmapsAreFreeTypesAtTheSameSize) {
  const std::u16string chars = u"Ag,.|W\u00e9\u20ac@";
  for (int em : {11, 16, 27}) {
    SCOPED_TRACE(em);
    const auto grey = FreeTypeGlyphs(kLiberationSans, em, false, chars);
    const auto mono = FreeTypeGlyphs(kLiberationSans, em, true, chars);
    ASSERT_EQ(grey.size(), chars.size());
    Canvas cv(8, 8);
    HFONT f = Font(u"Liberation Sans", -em);
    SelectObject(cv.dc, f);
    for (char16_t ch : chars) {
      SCOPED_TRACE(static_cast<int>(ch));
      const FtGlyph& g = grey.at(ch);
      GLYPHMETRICS gm;
      const MAT2 id = Identity();
      EXPECT_EQ(GetGlyphOutlineW(cv.dc, ch, GGO_METRICS, &gm, 0, nullptr, &id), 1u);
      EXPECT_EQ(gm.gmBlackBoxX, static_cast<UINT>(g.w / 64));
      EXPECT_EQ(gm.gmBlackBoxY, static_cast<UINT>(g.h / 64));
      EXPECT_EQ(gm.gmptGlyphOrigin.x, g.bx / 64);
      EXPECT_EQ(gm.gmptGlyphOrigin.y, g.by / 64);
      EXPECT_EQ(gm.gmCellIncX, (g.adv + 32) / 64);
      EXPECT_EQ(gm.gmCellIncY, 0);
      // GGO_GRAY8_BITMAP: FreeType's coverage in 65 levels, rows padded.
      const auto bits = Outline(cv.dc, ch, GGO_GRAY8_BITMAP, &gm);
      const size_t pitch = (gm.gmBlackBoxX + 3) & ~3u;
      ASSERT_EQ(bits.size(), pitch * g.rows.size());
      EXPECT_EQ(gm.gmptGlyphOrigin.x, g.left);
      EXPECT_EQ(gm.gmptGlyphOrigin.y, g.top);
      for (size_t y = 0; y < g.rows.size(); ++y)
        for (size_t x = 0; x < g.rows[y].size() / 2; ++x) {
          const unsigned v = std::stoul(g.rows[y].substr(2 * x, 2), nullptr, 16);
          ASSERT_EQ(bits[y * pitch + x], (v * 64 + 127) / 255) << x << "," << y;
        }
      // GGO_BITMAP: the mono rendering, one bit a pixel, rows padded to 4 bytes.
      const FtGlyph& m = mono.at(ch);
      const auto mbits = Outline(cv.dc, ch, GGO_BITMAP, &gm);
      const size_t mpitch = ((gm.gmBlackBoxX + 31) / 32) * 4;
      ASSERT_EQ(mbits.size(), mpitch * m.rows.size());
      for (size_t y = 0; y < m.rows.size(); ++y)
        for (size_t x = 0; x < m.rows[y].size(); ++x)
          ASSERT_EQ((mbits[y * mpitch + x / 8] >> (7 - x % 8)) & 1, m.rows[y][x] == '1');
    }
    SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
  }
}

TEST_F(Glyphs, SizeQueriesShortBuffersMissingGlyphsAndMatrices) {
  Canvas cv(8, 8);
  HFONT f = Font(u"Arial", -20);
  SelectObject(cv.dc, f);
  GLYPHMETRICS gm;
  const MAT2 id = Identity();
  const DWORD need = GetGlyphOutlineW(cv.dc, u'B', GGO_NATIVE, &gm, 0, nullptr, &id);
  ASSERT_NE(need, GDI_ERROR);
  ASSERT_GT(need, 0u);
  std::vector<uint8_t> buf(need);
  EXPECT_EQ(GetGlyphOutlineW(cv.dc, u'B', GGO_NATIVE, &gm, need - 1, buf.data(), &id), GDI_ERROR);
  EXPECT_EQ(GetGlyphOutlineW(cv.dc, u'B', GGO_NATIVE, &gm, need, buf.data(), &id), need);
  // No matrix, no metrics record, an unknown format, a character the face lacks.
  EXPECT_EQ(GetGlyphOutlineW(cv.dc, u'B', GGO_NATIVE, &gm, 0, nullptr, nullptr), GDI_ERROR);
  EXPECT_EQ(GetGlyphOutlineW(cv.dc, u'B', GGO_NATIVE, nullptr, 0, nullptr, &id), GDI_ERROR);
  EXPECT_EQ(GetGlyphOutlineW(cv.dc, u'B', 7, &gm, 0, nullptr, &id), GDI_ERROR);
  EXPECT_EQ(GetGlyphOutlineW(cv.dc, 0x4E2D, GGO_METRICS, &gm, 0, nullptr, &id), GDI_ERROR);
  EXPECT_EQ(GetGlyphOutlineW(cv.dc, 60000, GGO_METRICS | GGO_GLYPH_INDEX, &gm, 0, nullptr, &id),
            GDI_ERROR);
  // A space has no ink: a 1 x 1 box and an empty bitmap.
  EXPECT_EQ(GetGlyphOutlineW(cv.dc, u' ', GGO_GRAY8_BITMAP, &gm, 0, nullptr, &id), 0u);
  EXPECT_EQ(gm.gmBlackBoxX, 1u);
  EXPECT_EQ(gm.gmBlackBoxY, 1u);
  int width = 0;
  GetCharWidth32W(cv.dc, u' ', u' ', &width);
  EXPECT_EQ(gm.gmCellIncX, width);
  // The matrix scales the outline and the advance: twice as wide, a
  // quarter-turn sends the advance up.
  GLYPHMETRICS plain, wide, turned;
  const auto a = ParseRecords(Outline(cv.dc, u'B', GGO_NATIVE | GGO_UNHINTED, &plain), nullptr);
  MAT2 twice = id;
  twice.eM11.value = 2;
  const auto b =
      ParseRecords(Outline(cv.dc, u'B', GGO_NATIVE | GGO_UNHINTED, &wide, twice), nullptr);
  ASSERT_EQ(a.size(), b.size());
  for (size_t c = 0; c < a.size(); ++c)
    for (size_t p = 0; p < a[c].size(); ++p) {
      EXPECT_NEAR(b[c][p].x, 2 * a[c][p].x, 1.0 / 32);
      EXPECT_NEAR(b[c][p].y, a[c][p].y, 1.0 / 32);
    }
  EXPECT_NEAR(wide.gmCellIncX, 2 * plain.gmCellIncX, 1);
  MAT2 quarter{};
  quarter.eM12.value = 1;
  quarter.eM21.value = -1;
  Outline(cv.dc, u'B', GGO_METRICS, &turned, quarter);
  EXPECT_EQ(turned.gmCellIncX, 0);
  EXPECT_EQ(turned.gmCellIncY, plain.gmCellIncX);
  // Glyph indices reach the same glyph as its character.
  GLYPHMETRICS by_index;
  WORD index = 0;
  const auto native = Outline(cv.dc, u'B', GGO_NATIVE, &gm);
  for (WORD g = 1; g < 200 && !index; ++g)
    if (Outline(cv.dc, g, GGO_NATIVE | GGO_GLYPH_INDEX, &by_index) == native) index = g;
  EXPECT_NE(index, 0);
  SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}

// A TrueType font of one square glyph whose font program nests one function
// definition in another, which FreeType refuses: every hinted load of it
// fails, while its outline is sound. Such fonts come with real systems.
constexpr const char* kRefusedHintingFont = R"PY(
import sys
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import newTable
from fontTools.ttLib.tables import ttProgram
def square():
    pen = TTGlyphPen(None)
    pen.moveTo((100, 0)); pen.lineTo((100, 700)); pen.lineTo((600, 700)); pen.lineTo((600, 0))
    pen.closePath()
    return pen.glyph()
fb = FontBuilder(1000, isTTF=True)
fb.setupGlyphOrder([".notdef", "A"])
fb.setupCharacterMap({0x41: "A"})
fb.setupGlyf({".notdef": square(), "A": square()})
fb.setupHorizontalMetrics({".notdef": (700, 100), "A": (700, 100)})
fb.setupHorizontalHeader(ascent=800, descent=-200)
fb.setupNameTable({"familyName": "Kelst Refused Hinting", "styleName": "Regular"})
fb.setupOS2()
fb.setupPost()
fpgm = newTable("fpgm")
fpgm.program = ttProgram.Program()
fpgm.program.fromAssembly("PUSHB[ ] 0 1\nFDEF[ ]\nFDEF[ ]\nENDF[ ]\nENDF[ ]")
fb.font["fpgm"] = fpgm
fb.font["maxp"].maxFunctionDefs = 2
fb.font.save(sys.argv[1])
)PY";

// GetGlyphOutline, path text and drawn text load such a font's glyphs
// again without hinting.
TEST(GlyphsOfRefusedHinting, OutlinesPathsAndBitmapsStillCome) {
  const std::string dir = testing::TempDir() + "/gdi_refused_hinting";
  std::filesystem::create_directories(dir);
  const std::string script = dir + "/make.py", font = dir + "/refused.ttf";
  std::ofstream(script) << kRefusedHintingFont;
  if (std::system((PAGORY_PYTHON " " + script + " " + font + " 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "python3-fonttools is missing";
  const std::string conf = dir + "/fonts.conf";
  std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                      << "<fontconfig><dir>" << dir << "</dir><cachedir>" << dir
                      << "/cache</cachedir></fontconfig>\n";
  const char* before = std::getenv("FONTCONFIG_FILE");
  const std::string kept = before ? before : "";
  setenv("FONTCONFIG_FILE", conf.c_str(), 1);
  plat::ResetFontMapper();

  Canvas cv(64, 64);
  LOGFONTW lf{};
  lf.lfHeight = -40;
  const char16_t face[] = u"Kelst Refused Hinting";
  std::copy(std::begin(face), std::end(face), lf.lfFaceName);
  HFONT f = CreateFontIndirectW(&lf);
  SelectObject(cv.dc, f);
  // The square is half an em wide and 0.7 em high.
  for (UINT format : {GGO_METRICS, GGO_NATIVE, GGO_BEZIER, GGO_BITMAP, GGO_GRAY8_BITMAP}) {
    SCOPED_TRACE(format);
    GLYPHMETRICS gm{};
    const MAT2 m = Identity();
    ASSERT_NE(GetGlyphOutlineW(cv.dc, u'A', format, &gm, 0, nullptr, &m), GDI_ERROR);
    EXPECT_NEAR(static_cast<int>(gm.gmBlackBoxX), 20, 1);
    EXPECT_NEAR(static_cast<int>(gm.gmBlackBoxY), 28, 1);
  }
  GLYPHMETRICS gm{};
  EXPECT_EQ(ParseRecords(Outline(cv.dc, u'A', GGO_NATIVE, &gm), nullptr).size(), 1u);

  ASSERT_TRUE(BeginPath(cv.dc));
  SetBkMode(cv.dc, TRANSPARENT);
  TextOutW(cv.dc, 4, 4, u"A", 1);
  ASSERT_TRUE(EndPath(cv.dc));
  EXPECT_GE(GetPath(cv.dc, nullptr, nullptr, 0), 4);
  AbortPath(cv.dc);

  cv.Fill(0xFFFFFFFF);
  SetTextColor(cv.dc, RGB(0, 0, 0));
  TextOutW(cv.dc, 4, 4, u"A", 1);
  int dark = 0;
  for (uint32_t v : cv.Pixels()) dark += (v & 0xFF) < 0x80;
  EXPECT_NEAR(dark, 20 * 28, 60);

  SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
  if (before)
    setenv("FONTCONFIG_FILE", kept.c_str(), 1);
  else
    unsetenv("FONTCONFIG_FILE");
  plat::ResetFontMapper();
}

}  // namespace
