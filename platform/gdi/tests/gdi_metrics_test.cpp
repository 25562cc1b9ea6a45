// Font metrics against fontTools' reading of the tables, scaled by the
// layer's rule (font units x pixels / unitsPerEm, rounded half up; ink
// boxes outward to the pixel grid), and the sizes dialogs are built from.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gdi/tests/gdi_font_fixture.h"
#include "platform/gdi/tests/gdi_test_util.h"

namespace {

using gdi_test::Canvas;
using gdi_test::FontTest;

// Each face's tables for its arguments (PATH NUMBER STEP, three words a
// face), each face's lines ended by "end": one start for all the faces.
constexpr const char* kTablesScript = R"PY(
import sys
from fontTools.ttLib import TTFont
from fontTools.pens.boundsPen import ControlBoundsPen
from fontTools.misc.transform import Transform
out = sys.stdout

# What ControlBoundsPen gathers from drawing a glyf glyph, by the drawing's
# own arithmetic without a pen call a point (which cost most of the run):
# an outline's points moved by its lsb - xMin, then by the transform its
# components compose to; a missing component draws nothing.
def glyf_bounds(glyf, metrics, name, t=None):
    try:
        g = glyf[name]
    except KeyError:
        return None
    if g.isComposite():
        b = None
        for c in g.components:
            base, ct = c.getComponentInfo()
            cb = glyf_bounds(glyf, metrics, base, Transform(*ct) if t is None else t.transform(ct))
            if cb is not None:
                b = cb if b is None else (min(b[0], cb[0]), min(b[1], cb[1]),
                                          max(b[2], cb[2]), max(b[3], cb[3]))
        return b
    coords = g.getCoordinates(glyf)[0]
    if not len(coords):
        return None
    offset = metrics[name][1] - g.xMin if hasattr(g, 'xMin') else 0
    if offset:
        coords = coords.copy()
        coords.translate((offset, 0))
    a = coords.array
    points = list(zip(a[0::2], a[1::2]))
    if t is not None:
        points = t.transformPoints(points)
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return (min(xs), min(ys), max(xs), max(ys))

for at in range(1, len(sys.argv) - 2, 3):
    path, number, step = sys.argv[at], int(sys.argv[at + 1]), int(sys.argv[at + 2])
    f = TTFont(path, fontNumber=number) if path.endswith('.ttc') else TTFont(path)
    os2, hhea = f['OS/2'], f['hhea']
    out.write('%d %d %d %d %d %d %d %d\n' % (
        f['head'].unitsPerEm, os2.usWinAscent, os2.usWinDescent, hhea.ascent, hhea.descent,
        hhea.lineGap, hhea.advanceWidthMax, os2.xAvgCharWidth))
    gs = f.getGlyphSet()
    hmtx = f['hmtx']
    for n, (ch, name) in enumerate(sorted(f.getBestCmap().items())):
        if ch > 0xFFFF or n % step:
            continue
        if 'glyf' in f:
            b = glyf_bounds(f['glyf'], hmtx.metrics, name)
        else:
            pen = ControlBoundsPen(gs)
            gs[name].draw(pen)
            b = pen.bounds
        # Components placed by matching points (no x/y offsets) are placed by
        # FreeType and fontTools a unit apart at times.
        g = f['glyf'][name] if 'glyf' in f else None
        matched = g is not None and g.isComposite() and any(
            not c.flags & 2 for c in g.components)
        out.write('%d %d %s %d\n' % (ch, hmtx[name][0],
                                     '- -' if b is None else '%d %d' % (b[0], b[2]), matched))
    out.write('end\n')
)PY";

struct Face {
  const char16_t* family;
  int weight;
  bool italic;
  const char* file;
  int number;  // member of a collection
  int step;    // every step-th mapped character
};

constexpr const char* kLib = "/usr/share/fonts/truetype/liberation2/";
const Face kFaces[] = {
    {u"Liberation Sans", 400, false, "LiberationSans-Regular.ttf", 0, 1},
    {u"Liberation Sans", 700, false, "LiberationSans-Bold.ttf", 0, 1},
    {u"Liberation Sans", 400, true, "LiberationSans-Italic.ttf", 0, 1},
    {u"Liberation Sans", 700, true, "LiberationSans-BoldItalic.ttf", 0, 1},
    {u"Liberation Serif", 400, false, "LiberationSerif-Regular.ttf", 0, 1},
    {u"Liberation Serif", 700, false, "LiberationSerif-Bold.ttf", 0, 1},
    {u"Liberation Serif", 400, true, "LiberationSerif-Italic.ttf", 0, 1},
    {u"Liberation Serif", 700, true, "LiberationSerif-BoldItalic.ttf", 0, 1},
    {u"Liberation Mono", 400, false, "LiberationMono-Regular.ttf", 0, 1},
    {u"Liberation Mono", 700, false, "LiberationMono-Bold.ttf", 0, 1},
    {u"Liberation Mono", 400, true, "LiberationMono-Italic.ttf", 0, 1},
    {u"Liberation Mono", 700, true, "LiberationMono-BoldItalic.ttf", 0, 1},
    {u"DejaVu Sans", 400, false, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, 1},
    {u"Nimbus Sans", 400, false, "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf", 0,
     1},
    {u"Noto Sans CJK SC", 400, false, "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2,
     97},
};

struct Tables {
  long upem, win_ascent, win_descent, hhea_ascent, hhea_descent, line_gap, max_advance, avg;
  struct Char {
    UINT ch;
    long advance;
    bool ink;
    long xmin, xmax;
    bool matched;  // a composite placed by matching points
  };
  std::vector<Char> chars;
};

// The tables of every face of kFaces, in its order.
std::vector<Tables> ReadTables() {
  const std::string script = testing::TempDir() + "/gdi_tables.py";
  std::ofstream(script) << kTablesScript;
  std::string arguments;
  for (const Face& face : kFaces) {
    std::string path = face.file;
    if (path[0] != '/') path = kLib + path;
    arguments += " " + path + " " + std::to_string(face.number) + " " + std::to_string(face.step);
  }
  std::istringstream in(
      gdi_test::RunCommand(PAGORY_PYTHON " " + script + arguments + " 2>/dev/null"));
  std::vector<Tables> all;
  for (size_t i = 0; i < std::size(kFaces); ++i) {
    Tables t{};
    in >> t.upem >> t.win_ascent >> t.win_descent >> t.hhea_ascent >> t.hhea_descent >>
        t.line_gap >> t.max_advance >> t.avg;
    for (std::string line; std::getline(in, line) && line != "end";) {
      std::istringstream ls(line);
      Tables::Char c{};
      std::string a, b;
      int matched = 0;
      if (!(ls >> c.ch >> c.advance >> a >> b >> matched)) continue;
      c.matched = matched != 0;
      c.ink = a != "-";
      if (c.ink) {
        c.xmin = std::stol(a);
        c.xmax = std::stol(b);
      }
      t.chars.push_back(c);
    }
    all.push_back(t);
  }
  return all;
}

// The rule: units x pixels / upem, rounded half up; floor and ceiling for
// ink edges.
long Scale(long units, long pixels, long upem) {
  const long long num = 2LL * units * pixels + upem, den = 2LL * upem;
  return static_cast<long>(num / den - ((num % den != 0) && (num < 0)));
}
long Floor(long units, long pixels, long upem) {
  const long long a = 1LL * units * pixels;
  return static_cast<long>(a / upem - ((a % upem != 0) && (a < 0)));
}

class Metrics : public FontTest {
 protected:
  void SetUp() override {
    FontTest::SetUp();
    if (!IsSkipped() && std::system(PAGORY_PYTHON " -c 'import fontTools' 2>/dev/null") != 0)
      GTEST_SKIP() << "python3-fonttools is missing";
  }
};

TEST_F(Metrics, WidthsAbcWidthsAndTextMetricsFollowTheTables) {
  const std::vector<Tables> tables = ReadTables();
  for (size_t i = 0; i < std::size(kFaces); ++i) {
    const Face& face = kFaces[i];
    SCOPED_TRACE(std::string(face.file));
    const Tables& t = tables[i];
    ASSERT_GT(t.chars.size(), 200u);
    const long cell_units = t.win_ascent + t.win_descent;
    // Em heights 8-72 and three cell heights.
    std::vector<LONG> heights;
    for (LONG em = 8; em <= 72; ++em) heights.push_back(-em);
    for (LONG cell : {13, 25, 50}) heights.push_back(cell);
    Canvas cv(8, 8);
    for (LONG height : heights) {
      SCOPED_TRACE(height);
      const long em =
          height < 0 ? -height : std::lround(static_cast<double>(height) * t.upem / cell_units);
      LOGFONTW lf = Record(face.family, height, face.weight);
      lf.lfItalic = face.italic;
      HFONT f = FontOf(lf);
      SelectObject(cv.dc, f);
      TEXTMETRICW tm;
      ASSERT_TRUE(GetTextMetricsW(cv.dc, &tm));
      EXPECT_EQ(tm.tmAscent, Scale(t.win_ascent, em, t.upem));
      EXPECT_EQ(tm.tmDescent, Scale(t.win_descent, em, t.upem));
      EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
      EXPECT_EQ(tm.tmInternalLeading, std::max(0L, tm.tmHeight - em));
      const long gap = t.line_gap - (cell_units - (t.hhea_ascent - t.hhea_descent));
      EXPECT_EQ(tm.tmExternalLeading, std::max(0L, Scale(gap, em, t.upem)));
      EXPECT_EQ(tm.tmAveCharWidth, Scale(t.avg, em, t.upem));
      EXPECT_EQ(tm.tmMaxCharWidth, Scale(t.max_advance, em, t.upem));
      EXPECT_EQ(tm.tmWeight, face.weight);
      EXPECT_EQ(tm.tmItalic, face.italic ? 1 : 0);
      const bool abc = height > 0 || em % 8 == 0;
      for (const auto& c : t.chars) {
        INT width = 0;
        ASSERT_TRUE(GetCharWidth32W(cv.dc, c.ch, c.ch, &width));
        const long adv = Scale(c.advance, em, t.upem);
        ASSERT_EQ(width, adv) << "U+" << std::hex << c.ch;
        if (!abc) continue;
        ABC got;
        ASSERT_TRUE(GetCharABCWidthsW(cv.dc, c.ch, c.ch, &got));
        long a = 0, b = adv;
        if (c.ink) {
          a = Floor(c.xmin, em, t.upem);
          b = -Floor(-c.xmax, em, t.upem) - a;
          if (b <= 0) a = 0, b = adv;
        }
        const long slack = c.matched ? 1 : 0;
        ASSERT_NEAR(got.abcA, a, slack) << "U+" << std::hex << c.ch;
        ASSERT_NEAR(static_cast<long>(got.abcB), b, 2 * slack) << "U+" << std::hex << c.ch;
        ASSERT_EQ(got.abcA + static_cast<long>(got.abcB) + got.abcC, adv);
      }
      SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
      DeleteObject(f);
    }
  }
}

// Dialog units come from these numbers; a change of fonts or of the
// metric rules that would move every dialog fails here first.
TEST_F(Metrics, DialogFontSizesStayPut) {
  Canvas cv(8, 8);
  const std::u16string letters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  struct Case {
    const char* name;
    HFONT font;
    bool owned;
    LONG ave, height, letters_avg;
  } cases[] = {
      {"MS Shell Dlg 8pt", Font(u"MS Shell Dlg", -11), true, 6, 12, 6},
      {"DEFAULT_GUI_FONT", static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), false, 6, 12, 6},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SelectObject(cv.dc, k.font);
    TEXTMETRICW tm;
    ASSERT_TRUE(GetTextMetricsW(cv.dc, &tm));
    SIZE s;
    GetTextExtentPoint32W(cv.dc, letters.data(), 52, &s);
    EXPECT_EQ(tm.tmAveCharWidth, k.ave);
    EXPECT_EQ(tm.tmHeight, k.height);
    // The dialog manager's average: the 52 letters' extent / 26, halved
    // and rounded.
    EXPECT_EQ((s.cx / 26 + 1) / 2, k.letters_avg);
    SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
    if (k.owned) DeleteObject(k.font);
  }
}

}  // namespace
