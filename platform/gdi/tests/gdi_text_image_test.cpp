// Text images: FreeType's own rendering (python3-freetype) placed at the
// pen positions the widths give, and one image test per drawing feature.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gdi/internal/lru_cache.h"
#include "platform/gdi/tests/gdi_font_fixture.h"
#include "platform/gdi/tests/gdi_test_util.h"

namespace gdi_text_image_test {

namespace {

using gdi_test::Canvas;
using gdi_test::FontTest;

// Draws black glyphs on white as our blend does: each glyph's coverage
// mixed into what is there, rounded the same way. Arguments: font file,
// em, mono or grey, width, height, baseline, then character and pen x pairs.
constexpr const char* kDrawScript = R"PY(
import sys, freetype
path, em, mode, w, h, base = sys.argv[1], int(sys.argv[2]), sys.argv[3], int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6])
mono = mode == 'mono'
face = freetype.Face(path)
face.set_pixel_sizes(em, em)
img = bytearray([255] * (w * h))
args = sys.argv[7:]
for i in range(0, len(args), 2):
    ch, pen = int(args[i]), int(args[i + 1])
    flags = freetype.FT_LOAD_DEFAULT | freetype.FT_LOAD_NO_BITMAP
    flags |= freetype.FT_LOAD_TARGET_MONO if mono else freetype.FT_LOAD_TARGET_NORMAL
    face.load_char(ch, flags)
    face.glyph.render(freetype.FT_RENDER_MODE_MONO if mono else freetype.FT_RENDER_MODE_NORMAL)
    g = face.glyph
    bm = g.bitmap
    for y in range(bm.rows):
        yy = base - g.bitmap_top + y
        if yy < 0 or yy >= h:
            continue
        for x in range(bm.width):
            xx = pen + g.bitmap_left + x
            if xx < 0 or xx >= w:
                continue
            if mono:
                cov = 255 if bm.buffer[y * bm.pitch + (x >> 3)] >> (7 - (x & 7)) & 1 else 0
            else:
                cov = bm.buffer[y * bm.pitch + x]
            if cov:
                d = img[yy * w + xx]
                img[yy * w + xx] = (d * (255 - cov) + 127) // 255
sys.stdout.buffer.write(bytes(img))
)PY";

constexpr const char* kLiberationSans =
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

class TextImage : public FontTest {
 protected:
  void SetUp() override {
    FontTest::SetUp();
    if (!IsSkipped() && std::system(PAGORY_PYTHON " -c 'import freetype' 2>/dev/null") != 0)
      GTEST_SKIP() << "python3-freetype is missing";
  }
  // FreeType's image of `text` at the pen positions of our widths.
  static std::string Reference(int em, bool mono, int w, int h, int x, int base,
                               const std::u16string& text, HDC dc) {
    const std::string script = testing::TempDir() + "/gdi_text_draw.py";
    std::ofstream(script) << kDrawScript;
    std::string cmd = PAGORY_PYTHON " " + script + " " + kLiberationSans + " " +
                      std::to_string(em) + (mono ? " mono " : " grey ") + std::to_string(w) + " " +
                      std::to_string(h) + " " + std::to_string(base);
    int pen = x;
    for (char16_t c : text) {
      cmd += " " + std::to_string(c) + " " + std::to_string(pen);
      INT width = 0;
      GetCharWidth32W(dc, c, c, &width);
      pen += width;
    }
    return gdi_test::RunCommand(cmd);
  }
};

TEST_F(TextImage, MonoAndGreyTextAreFreeTypesRenderingAtThePenPositions) {
  const std::u16string text = u"Hamburgefonstiv, Quick 0123 WAVE.";
  for (bool mono : {true, false}) {
    for (int em : {11, 15, 24}) {
      SCOPED_TRACE(std::to_string(em) + (mono ? " mono" : " grey"));
      Canvas cv(400, 40);
      cv.Fill(0x00FFFFFF);
      LOGFONTW lf = Record(u"Liberation Sans", -em);
      lf.lfQuality = mono ? NONANTIALIASED_QUALITY : ANTIALIASED_QUALITY;
      HFONT f = FontOf(lf);
      SelectObject(cv.dc, f);
      SetBkMode(cv.dc, TRANSPARENT);
      SetTextAlign(cv.dc, TA_BASELINE);
      ASSERT_TRUE(TextOutW(cv.dc, 5, 28, text.data(), static_cast<int>(text.size())));
      const std::string ref = Reference(em, mono, 400, 40, 5, 28, text, cv.dc);
      ASSERT_EQ(ref.size(), 400u * 40);
      int worst = 0;
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 400; ++x) {
          const uint32_t p = cv.At(x, y);
          ASSERT_EQ(p & 0xFF, (p >> 8) & 0xFF);
          const int diff = std::abs(static_cast<int>(p & 0xFF) -
                                    static_cast<uint8_t>(ref[static_cast<size_t>(y) * 400 + x]));
          worst = std::max(worst, diff);
        }
      EXPECT_LE(worst, mono ? 0 : 1);
      SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
      DeleteObject(f);
    }
  }
}

// The ink of a canvas drawn black on white.
struct Ink {
  int count = 0, left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};
Ink InkOf(Canvas& cv) {
  Ink ink;
  for (int y = 0; y < cv.height; ++y)
    for (int x = 0; x < cv.width; ++x)
      if ((cv.At(x, y) & 0xFF) < 128) {
        ++ink.count;
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x + 1);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y + 1);
      }
  return ink;
}

// Draws black text on white, mono, with the record given.
void Draw(Canvas& cv, const LOGFONTW& lf, const std::u16string& text, int x, int y,
          UINT align = TA_BASELINE) {
  cv.Fill(0x00FFFFFF);
  LOGFONTW mono = lf;
  mono.lfQuality = NONANTIALIASED_QUALITY;
  HFONT f = CreateFontIndirectW(&mono);
  SelectObject(cv.dc, f);
  SetBkMode(cv.dc, TRANSPARENT);
  SetTextColor(cv.dc, 0);
  SetTextAlign(cv.dc, align);
  TextOutW(cv.dc, x, y, text.data(), static_cast<int>(text.size()));
  SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}

TEST_F(TextImage, SyntheticBoldWidensAndSyntheticItalicSlants) {
  // The math face has one style only, so both are synthesised.
  const std::u16string text = u"IIII";
  Canvas cv(200, 60);
  LOGFONTW lf = Record(u"DejaVu Math TeX Gyre", -30);
  Draw(cv, lf, text, 10, 40);
  const Ink plain = InkOf(cv);
  ASSERT_GT(plain.count, 50);
  int plain_width = 0, bold_width = 0;
  {
    HFONT f = FontOf(lf);
    SelectObject(cv.dc, f);
    GetCharWidth32W(cv.dc, u'I', u'I', &plain_width);
    SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
  }
  LOGFONTW bold = lf;
  bold.lfWeight = FW_BOLD;
  Draw(cv, bold, text, 10, 40);
  const Ink b = InkOf(cv);
  {
    HFONT f = FontOf(bold);
    SelectObject(cv.dc, f);
    GetCharWidth32W(cv.dc, u'I', u'I', &bold_width);
    SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
  }
  // One pixel of emboldening at this size: every stem one column wider
  // and every advance one pixel longer.
  EXPECT_EQ(bold_width, plain_width + 1);
  EXPECT_EQ(b.count, plain.count + 4 * (plain.bottom - plain.top));
  EXPECT_EQ(b.top, plain.top);
  EXPECT_EQ(b.bottom, plain.bottom);
  EXPECT_EQ(b.left, plain.left);
  // Italic: the top row's ink moves right of the bottom row's by about
  // tan(12 degrees) times the height.
  LOGFONTW italic = lf;
  italic.lfItalic = TRUE;
  Draw(cv, italic, u"I", 10, 40);
  const Ink it = InkOf(cv);
  auto row_left = [&](int y) {
    for (int x = 0; x < cv.width; ++x)
      if ((cv.At(x, y) & 0xFF) < 128) return x;
    return -1;
  };
  const double slant =
      (row_left(it.top) - row_left(it.bottom - 1)) / static_cast<double>(it.bottom - 1 - it.top);
  EXPECT_NEAR(slant, std::tan(12 * M_PI / 180), 0.08);
  EXPECT_EQ(it.top, plain.top);
}

TEST_F(TextImage, UnderlineAndStrikeOutSpanTheTextAtTheFaceOffsets) {
  const std::u16string text = u"ab cd";
  Canvas cv(200, 60);
  LOGFONTW lf = Record(u"Arial", -32);
  Draw(cv, lf, text, 10, 40);
  const auto plain = cv.Pixels();
  SIZE size;
  {
    HFONT f = FontOf(lf);
    SelectObject(cv.dc, f);
    GetTextExtentPoint32W(cv.dc, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
  }
  // Liberation Sans: the post underline's top at -67 (thickness 150), the
  // OS/2 strike-out's top at 530 (thickness 102) in 2048 units: at 32
  // pixels the underline starts 1 row below the baseline and is 2 thick,
  // the strike-out starts 8 rows above and is 2 thick.
  struct Case {
    bool underline;
    int top, rows;
  } cases[] = {{true, 40 + 1, 2}, {false, 40 - 8, 2}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.underline ? "underline" : "strike-out");
    LOGFONTW deco = lf;
    (k.underline ? deco.lfUnderline : deco.lfStrikeOut) = TRUE;
    Draw(cv, deco, text, 10, 40);
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 200; ++x) {
        const bool line = y >= k.top && y < k.top + k.rows && x >= 10 && x < 10 + size.cx;
        if (line)
          ASSERT_EQ(cv.At(x, y), 0u) << x << "," << y;
        else
          ASSERT_EQ(cv.At(x, y), plain[y * 200 + x]) << x << "," << y;
      }
  }
}

TEST_F(TextImage, OpaqueAndClippedRectangles) {
  const std::u16string text = u"Clipped text";
  Canvas cv(200, 40);
  cv.Fill(0x00FFFFFF);
  HFONT f = Font(u"Arial", -20);
  SelectObject(cv.dc, f);
  SetBkMode(cv.dc, TRANSPARENT);
  SetBkColor(cv.dc, RGB(0, 0, 255));
  SetTextColor(cv.dc, RGB(255, 0, 0));
  const RECT r{20, 5, 60, 30};
  ASSERT_TRUE(ExtTextOutW(cv.dc, 10, 10, ETO_OPAQUE | ETO_CLIPPED, &r, text.data(),
                          static_cast<UINT>(text.size()), nullptr));
  int red = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x) {
      const uint32_t p = cv.At(x, y);
      const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
      if (!inside) {
        ASSERT_EQ(p, 0x00FFFFFFu) << x << "," << y;
        continue;
      }
      // Blue behind, red text blended over it: no green anywhere.
      ASSERT_EQ((p >> 8) & 0xFF, 0u);
      red += (p >> 16) > 0x80;
    }
  EXPECT_GT(red, 30);
  // ETO_OPAQUE alone fills the rectangle but draws the text everywhere.
  cv.Fill(0x00FFFFFF);
  ExtTextOutW(cv.dc, 10, 10, ETO_OPAQUE, &r, text.data(), static_cast<UINT>(text.size()), nullptr);
  EXPECT_EQ(cv.At(r.right - 1, r.bottom - 1), 0x000000FFu);
  int outside = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = r.right; x < 200; ++x) outside += cv.At(x, y) != 0x00FFFFFFu;
  EXPECT_GT(outside, 30);
  SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}

TEST_F(TextImage, EscapementTurnsTheRunAQuarterAboutItsReferencePoint) {
  // Text at 900 is the plain text turned a quarter counterclockwise about
  // the reference point: the plain image's (u, v) lands on (v, -u - 1).
  const std::u16string text = u"Ruler 12";
  for (UINT align : {TA_TOP, TA_BOTTOM, TA_BASELINE}) {
    SCOPED_TRACE(align);
    Canvas flat(120, 120), turned(120, 120);
    LOGFONTW lf = Record(u"Tahoma", -14);
    Draw(flat, lf, text, 20, 40, align);
    lf.lfEscapement = lf.lfOrientation = 900;
    Draw(turned, lf, text, 40, 100, align);
    int ink = 0;
    for (int v = -40; v < 60; ++v)
      for (int u = -20; u < 100; ++u) {
        const int fx = 20 + u, fy = 40 + v, tx = 40 + v, ty = 100 - u - 1;
        if (fx < 0 || fy < 0 || fx >= 120 || fy >= 120 || tx < 0 || ty < 0 || tx >= 120 ||
            ty >= 120)
          continue;
        ASSERT_EQ(flat.At(fx, fy), turned.At(tx, ty)) << u << "," << v;
        ink += flat.At(fx, fy) == 0;
      }
    EXPECT_GT(ink, 100);
  }
}

TEST_F(TextImage, AnisotropicMappingScalesTheFontAndItsPosition) {
  // A tile label: logical units a third of a pixel's size; the font's
  // height is logical, so the label matches a three-times font drawn at
  // the mapped point.
  const std::u16string text = u"Tile 3 of 12";
  Canvas mapped(300, 80), plain(300, 80);
  Draw(plain, Record(u"Arial", -30), text, 30, 60);
  mapped.Fill(0x00FFFFFF);
  SetMapMode(mapped.dc, MM_ANISOTROPIC);
  SetWindowExtEx(mapped.dc, 100, 100, nullptr);
  SetViewportExtEx(mapped.dc, 300, 300, nullptr);
  LOGFONTW lf = Record(u"Arial", -10);
  lf.lfQuality = NONANTIALIASED_QUALITY;
  HFONT f = FontOf(lf);
  SelectObject(mapped.dc, f);
  SetBkMode(mapped.dc, TRANSPARENT);
  SetTextAlign(mapped.dc, TA_BASELINE);
  ASSERT_TRUE(TextOutW(mapped.dc, 10, 20, text.data(), static_cast<int>(text.size())));
  SIZE logical;
  GetTextExtentPoint32W(mapped.dc, text.data(), static_cast<int>(text.size()), &logical);
  SelectObject(mapped.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
  SetMapMode(mapped.dc, MM_TEXT);
  EXPECT_EQ(mapped.Pixels(), plain.Pixels());
  HFONT big = Font(u"Arial", -30);
  SelectObject(plain.dc, big);
  SIZE device;
  GetTextExtentPoint32W(plain.dc, text.data(), static_cast<int>(text.size()), &device);
  EXPECT_NEAR(logical.cx, device.cx / 3.0, 0.5);
  SelectObject(plain.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(big);
}

TEST_F(TextImage, TabbedTextLandsOnItsStops) {
  const std::u16string text = u"a\tbb\tccc\td";
  const std::u16string pieces[] = {u"a", u"bb", u"ccc", u"d"};
  HFONT f = Font(u"Arial", -14);
  struct Case {
    std::vector<INT> stops;
    int origin;
  } cases[] = {{{}, 10}, {{50}, 10}, {{40, 45, 110}, 0}, {{40}, -7}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.stops.size());
    Canvas tabbed(300, 30), pieces_cv(300, 30);
    for (Canvas* cv : {&tabbed, &pieces_cv}) {
      cv->Fill(0x00FFFFFF);
      SelectObject(cv->dc, f);
      SetBkMode(cv->dc, TRANSPARENT);
    }
    TEXTMETRICW tm;
    GetTextMetricsW(tabbed.dc, &tm);
    const LONG r = TabbedTextOutW(tabbed.dc, 10, 5, text.data(), static_cast<int>(text.size()),
                                  static_cast<int>(k.stops.size()),
                                  k.stops.empty() ? nullptr : k.stops.data(), k.origin);
    // The pieces by hand: each tab moves to the next stop after the pen.
    int pen = 10;
    for (size_t i = 0; i < 4; ++i) {
      TextOutW(pieces_cv.dc, pen, 5, pieces[i].data(), static_cast<int>(pieces[i].size()));
      SIZE s;
      GetTextExtentPoint32W(pieces_cv.dc, pieces[i].data(), static_cast<int>(pieces[i].size()), &s);
      pen += s.cx;
      if (i == 3) break;
      int next = -1;
      if (k.stops.size() <= 1) {
        const int every = k.stops.empty() ? 8 * tm.tmAveCharWidth : k.stops[0];
        next = k.origin + ((pen - k.origin) / every + 1) * every;
      } else {
        for (INT s2 : k.stops)
          if (k.origin + s2 > pen) {
            next = k.origin + s2;
            break;
          }
      }
      if (next < 0) {
        INT space;
        GetCharWidth32W(pieces_cv.dc, u' ', u' ', &space);
        next = pen + space;
      }
      pen = next;
    }
    EXPECT_EQ(tabbed.Pixels(), pieces_cv.Pixels());
    EXPECT_EQ(LOWORD(r), pen - 10);
    EXPECT_EQ(HIWORD(r), tm.tmHeight);
    for (Canvas* cv : {&tabbed, &pieces_cv}) SelectObject(cv->dc, GetStockObject(SYSTEM_FONT));
  }
  DeleteObject(f);
}

TEST_F(TextImage, TextInAPathIsItsGlyphOutlines) {
  const std::u16string text = u"Path 8";
  Canvas filled(200, 60), drawn(200, 60);
  Draw(drawn, Record(u"Arial", -40), text, 10, 50);
  filled.Fill(0x00FFFFFF);
  HFONT f = Font(u"Arial", -40);
  SelectObject(filled.dc, f);
  SetBkMode(filled.dc, TRANSPARENT);
  SetTextAlign(filled.dc, TA_BASELINE);
  ASSERT_TRUE(BeginPath(filled.dc));
  ASSERT_TRUE(TextOutW(filled.dc, 10, 50, text.data(), static_cast<int>(text.size())));
  ASSERT_TRUE(EndPath(filled.dc));
  // Nothing is drawn inside the bracket; the path holds one figure per
  // contour ("P" 2, "a" 2, "t" 1, "h" 1, "8" 3).
  EXPECT_EQ(filled.Pixels(), std::vector<uint32_t>(200 * 60, 0x00FFFFFF));
  const int n = GetPath(filled.dc, nullptr, nullptr, 0);
  ASSERT_GT(n, 0);
  std::vector<POINT> pts(n);
  std::vector<BYTE> types(n);
  GetPath(filled.dc, pts.data(), types.data(), n);
  EXPECT_EQ(std::count(types.begin(), types.end(), PT_MOVETO), 9);
  SelectObject(filled.dc, GetStockObject(BLACK_BRUSH));
  SetPolyFillMode(filled.dc, WINDING);
  ASSERT_TRUE(FillPath(filled.dc));
  // The filled outlines cover what mono text covers, up to edge pixels.
  const Ink a = InkOf(filled), b = InkOf(drawn);
  EXPECT_NEAR(a.count, b.count, b.count / 20);
  int differ = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x) differ += (filled.At(x, y) == 0) != (drawn.At(x, y) == 0);
  EXPECT_LT(differ, b.count / 8);
  SelectObject(filled.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}

TEST(GlyphCache, DropsTheLeastRecentlyUsedEntry) {
  plat::gdi::LruCache<int, int> cache(3);
  for (int i = 0; i < 3; ++i) cache.Insert(i, i * 10);
  ASSERT_NE(cache.Find(0), nullptr);  // 0 is now the most recent
  cache.Insert(3, 30);                // drops 1
  EXPECT_EQ(cache.Find(1), nullptr);
  EXPECT_EQ(*cache.Find(0), 0);
  EXPECT_EQ(*cache.Find(2), 20);
  EXPECT_EQ(*cache.Find(3), 30);
  EXPECT_EQ(cache.size(), 3u);
  cache.Insert(2, 21);  // replaces in place
  EXPECT_EQ(*cache.Find(2), 21);
  EXPECT_EQ(cache.size(), 3u);
  cache.Clear();
  EXPECT_EQ(cache.Find(0), nullptr);
}

TEST_F(TextImage, CachedGlyphsDrawAsFreshOnes) {
  // More distinct glyphs than the cache holds, drawn twice: the second
  // pass mixes hits and re-rendered glyphs and must give the same pixels.
  std::u16string text;
  for (char16_t c = 0x4E00; c < 0x4E00 + 1200; ++c) text += c;
  Canvas cold(1200, 40), warm(1200, 40);
  HFONT f = Font(u"SimSun", -12);
  for (Canvas* cv : {&cold, &warm}) {
    SelectObject(cv->dc, f);
    SetBkMode(cv->dc, TRANSPARENT);
  }
  for (size_t at = 0; at < text.size(); at += 100) {
    cold.Fill(0x00FFFFFF);
    TextOutW(cold.dc, 0, 0, text.data() + at, 100);
  }
  for (size_t at = 0; at < text.size(); at += 100) {
    warm.Fill(0x00FFFFFF);
    TextOutW(warm.dc, 0, 0, text.data() + at, 100);
  }
  EXPECT_EQ(cold.Pixels(), warm.Pixels());
  EXPECT_NE(InkOf(cold).count, 0);
  for (Canvas* cv : {&cold, &warm}) SelectObject(cv->dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}

}  // namespace

}  // namespace gdi_text_image_test
