// The theme base: metrics, shared colours, fonts, texts and the shared
// drawing routines compared pixel by pixel with the shapes they stand for.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "xfa/foundation/fonts/ckl_textfont.h"
#include "xfa/foundation/fonts/tests/engine_for_tests.h"
#include "xfa/foundation/text/ckl_textout.h"
#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/library/cywl_widget.h"
#include "xfa/widgets/theme/cywl_themepart.h"

namespace {

// A white canvas drawn without antialiasing.
struct Canvas {
  Canvas(int w, int h) : width(w), height(h) {
    EXPECT_EQ(graphics.Create(w, h, KL_DIB_Argb, 0, 0), 0);
  }
  KL_UINT32 Pixel(int x, int y) {
    CKL_Bitmap* bitmap = graphics.GetRenderDevice()->GetBitmap();
    return reinterpret_cast<const KL_UINT32*>(bitmap->GetBuffer() + y * bitmap->GetPitch())[x];
  }
  // Every pixel whose predicate says "inked" has colour ink, every other is
  // white; returns the first difference as text.
  std::string Compare(const std::function<bool(int, int)>& inked, KL_UINT32 ink) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        KL_UINT32 want = inked(x, y) ? ink : 0xffffffff;
        if (Pixel(x, y) != want) {
          char text[80];
          snprintf(text, sizeof(text), "(%d,%d) has %08x, want %08x", x, y, Pixel(x, y), want);
          return text;
        }
      }
    return "";
  }
  std::string Dump() {
    std::string out;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) out += Pixel(x, y) == 0xffffffff ? '.' : '#';
      out += '\n';
    }
    return out;
  }
  int width, height;
  CKL_Graphics graphics;
};

bool InRect(int x, int y, int l, int t, int w, int h) {
  return x >= l && x < l + w && y >= t && y < t + h;
}

TEST(ThemeTest, CapacitiesAndSharedColours) {
  CYWL_ThemePart theme;
  struct Case {
    KL_INT32 id;
    KL_FLOAT value;
  } cases[] = {{1, 1}, {2, 1},  {3, 17},  {4, 0},   {5, 2},
               {6, 2}, {8, 12}, {11, 12}, {12, -1}, {0, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(*static_cast<KL_FLOAT*>(theme.GetCapacity(nullptr, c.id)), c.value) << c.id;
  EXPECT_EQ(*static_cast<KL_UINT32*>(theme.GetCapacity(nullptr, 9)), 0xff000000u);
  EXPECT_EQ(*static_cast<KL_UINT32*>(theme.GetCapacity(nullptr, 10)), 0xff99c1dau);
  EXPECT_EQ(CYWL_ThemePart::GetSharedColor(12), 0xff4d6185u);
  EXPECT_EQ(theme.SetThemeID(nullptr, 1, false), 0u);
  EXPECT_EQ(CYWL_ThemePart::GetSharedColor(YWL_BUTTON_NORMAL + 11), 0xffffffffu);
  EXPECT_EQ(CYWL_ThemePart::GetSharedColor(4), 0xffcbd7bau);
  EXPECT_EQ(*static_cast<KL_UINT32*>(theme.GetCapacity(nullptr, 10)), 0xff93a070u);
  // A second painter's SetThemeID recolours the same object.
  CYWL_ThemePart other;
  EXPECT_EQ(other.SetThemeID(nullptr, 0, false), 0u);
  EXPECT_EQ(CYWL_ThemePart::GetSharedColor(12), 0xff4d6185u);
  CYWL_ThemePart::FreeSharedResources();
  EXPECT_EQ(CYWL_ThemePart::GetSharedColor(0), 0xffcad8f9u);
  CYWL_ThemePart::FreeSharedResources();
  EXPECT_EQ(theme.IsInPart(nullptr, 0, 0), 1);
  EXPECT_EQ(theme.GetPartRect(nullptr), 0);
  EXPECT_FALSE(theme.IsWidgetSupported(nullptr));
}

class RefusingArial : public CYWL_ThemePart {
 public:
  std::u16string asked;

 protected:
  CKL_TextFont* LoadFont(const char16_t* family) override {
    asked += family;
    asked += u";";
    if (std::u16string(family) == u"Arial") return nullptr;
    return CYWL_ThemePart::LoadFont(family);
  }
};

TEST(ThemeTest, FontFallsBackToHelvetica) {
  KL_EnsureGraphicsEngineForTests();
  RefusingArial theme;
  theme.Initialize();
  EXPECT_EQ(theme.asked, u"Arial;Helvetica;");
  EXPECT_NE(theme.GetFont(), nullptr);
  EXPECT_EQ(theme.GetCapacity(nullptr, 7), theme.GetFont());
  CYWL_ThemePart plain;
  plain.Initialize();
  ASSERT_NE(plain.GetFont(), nullptr);
  CKL_WideString family;
  plain.GetFont()->GetFamilyName(family);
  EXPECT_FALSE(family.IsEmpty());
}

TEST(ThemeTest, TextMatchesTheRendererAndMeasures) {
  KL_EnsureGraphicsEngineForTests();
  CYWL_ThemePart theme;
  theme.Initialize();
  Canvas themed(120, 30), direct(120, 30);
  CYWL_ThemeText params;
  params.text = u"Sept 12";
  params.rect = {2, 2, 116, 26};
  params.text_styles = YWL_TEXTSTYLE_SINGLELINE;
  params.alignment = 5;
  params.graphics = &themed.graphics;
  EXPECT_EQ(theme.DrawText(&params), 1);

  std::unique_ptr<CKL_TextOut, void (*)(CKL_TextOut*)> out(KL_CreateTextOut(),
                                                           [](CKL_TextOut* t) { t->Release(); });
  out->SetFont(theme.GetFont());
  out->SetFontSize(12);
  out->SetRenderDevice(direct.graphics.GetRenderDevice());
  out->SetStyles(YWL_TEXTSTYLE_SINGLELINE);
  out->SetAlignment(5);
  out->DrawText(u"Sept 12", 7, CKL_RectF{2, 2, 116, 26});
  int inked = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 120; ++x) {
      ASSERT_EQ(themed.Pixel(x, y), direct.Pixel(x, y)) << x << "," << y;
      inked += themed.Pixel(x, y) != 0xffffffff;
    }
  EXPECT_GT(inked, 20);

  params.text = u"";
  EXPECT_EQ(theme.DrawText(&params), 0);
  CKL_Graphics recorder;
  params.text = u"x";
  params.graphics = &recorder;
  EXPECT_EQ(theme.DrawText(&params), 0);

  CYWL_ThemeText measure;
  measure.text = u"Sept 12";
  measure.text_styles = YWL_TEXTSTYLE_SINGLELINE;
  CKL_RectF rect{0, 0, 2048, 2048};
  EXPECT_EQ(theme.CalcTextRect(&measure, rect), 1);
  EXPECT_GT(rect.width, 20);
  EXPECT_LT(rect.width, 80);
  EXPECT_NEAR(rect.height, 12, 3);
  CYWL_ThemePart bare;
  EXPECT_EQ(bare.CalcTextRect(&measure, rect), 0);
}

TEST(ThemeTest, BorderEdgeFocusAndRingsSetTheirPixels) {
  CKL_RectF rect{2, 3, 10, 8};
  {
    Canvas c(16, 14);
    CYWL_ThemePart::DrawBorder(&c.graphics, &rect);
    EXPECT_EQ(
        c.Compare(
            [](int x, int y) { return InRect(x, y, 2, 3, 10, 8) && !InRect(x, y, 3, 4, 8, 6); },
            0xff000000),
        "")
        << c.Dump();
  }
  {
    Canvas c(16, 14);
    CYWL_ThemePart::DrawRing(&c.graphics, 0xff102030, &rect, 2);
    EXPECT_EQ(
        c.Compare(
            [](int x, int y) { return InRect(x, y, 2, 3, 10, 8) && !InRect(x, y, 4, 5, 6, 4); },
            0xff102030),
        "")
        << c.Dump();
  }
  {
    Canvas c(16, 14);
    CYWL_ThemePart theme;
    theme.DrawEdge(&c.graphics, YWL_STYLE_EDGE_SUNKEN, &rect);
    // The outer frame covers the rectangle's outermost ring of pixels, the
    // white inner frame the next one (white on white).
    EXPECT_EQ(
        c.Compare(
            [](int x, int y) { return InRect(x, y, 2, 3, 10, 8) && !InRect(x, y, 3, 4, 8, 6); },
            0xff7f9db9),
        "")
        << c.Dump();
  }
  {
    Canvas c(16, 14);
    CYWL_ThemePart::DrawFocus(&c.graphics, &rect);
    // A dotted frame through the pixels (2, 3) to (12, 11), starting with a
    // dot at the corner.
    EXPECT_EQ(c.Compare(
                  [](int x, int y) {
                    bool frame = ((x == 2 || x == 12) && y >= 3 && y <= 11) ||
                                 ((y == 3 || y == 11) && x >= 2 && x <= 12);
                    return frame && (x + y) % 2 == 1;
                  },
                  0xff000000),
              "")
        << c.Dump();
  }
  {
    Canvas c(4, 4);
    CKL_RectF thin{1, 0, 1, 4};
    CYWL_ThemePart::DrawCircleRing(&c.graphics, 0xff000000, &thin, 1);
    EXPECT_EQ(c.Compare([](int, int) { return false; }, 0), "");
    CYWL_ThemePart::DrawRing(nullptr, 0xff000000, &thin, 1);
    CYWL_ThemePart::DrawRing(&c.graphics, 0xff000000, nullptr, 1);
  }
}

// Whether the pixel centre lies inside the polygon (even-odd); centres on
// an edge are reported through on_edge.
bool CentreInPolygon(const CKL_PointF* p, int n, int px, int py, bool& on_edge) {
  double x = px + 0.5, y = py + 0.5;
  bool inside = false;
  on_edge = false;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    double cross = (p[i].x - p[j].x) * (y - p[j].y) - (p[i].y - p[j].y) * (x - p[j].x);
    bool between = std::min(p[i].x, p[j].x) <= x && x <= std::max(p[i].x, p[j].x) &&
                   std::min(p[i].y, p[j].y) <= y && y <= std::max(p[i].y, p[j].y);
    if (std::abs(cross) < 1e-9 && between) on_edge = true;
    if ((p[i].y > y) != (p[j].y > y) &&
        x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
      inside = !inside;
  }
  return inside;
}

TEST(ThemeTest, ArrowGlyphsCoverTheirPolygons) {
  struct Case {
    KL_INT32 direction;
    CKL_RectF rect;
    CKL_PointF origin;
    KL_FLOAT points[12];
  } cases[] = {
      {YWL_ARROW_UP, {0, 0, 15, 16}, {4, 6}, {0, 4, 4, 0, 8, 4, 7, 5, 4, 2, 1, 5}},
      {YWL_ARROW_DOWN, {1, 0, 15, 16}, {5, 6}, {0, 1, 4, 5, 8, 1, 7, 0, 4, 3, 1, 0}},
      {YWL_ARROW_LEFT, {0, 0, 16, 15}, {6, 4}, {0, 4, 4, 0, 5, 1, 2, 4, 5, 7, 4, 8}},
      {YWL_ARROW_RIGHT, {0, 1, 16, 15}, {6, 5}, {1, 0, 5, 4, 1, 8, 0, 7, 3, 4, 0, 1}},
  };
  for (const Case& c : cases) {
    Canvas canvas(17, 17);
    CYWL_ThemePart::DrawArrowGlyph(&canvas.graphics, &c.rect, c.direction, 0xff4d6185);
    CKL_PointF polygon[6];
    for (int i = 0; i < 6; ++i)
      polygon[i] = {c.origin.x + c.points[2 * i], c.origin.y + c.points[2 * i + 1]};
    int inked = 0;
    for (int y = 0; y < 17; ++y)
      for (int x = 0; x < 17; ++x) {
        bool on_edge = false;
        bool inside = CentreInPolygon(polygon, 6, x, y, on_edge);
        KL_UINT32 pixel = canvas.Pixel(x, y);
        inked += pixel != 0xffffffff;
        if (on_edge) continue;
        EXPECT_EQ(pixel, inside ? 0xff4d6185u : 0xffffffffu)
            << "direction " << c.direction << " at " << x << "," << y << "\n"
            << canvas.Dump();
      }
    EXPECT_GE(inked, 10) << c.direction;
  }
}

TEST(ThemeTest, ArrowButtonFrameAndSunkenShapes) {
  CYWL_ThemePart::FreeSharedResources();
  Canvas c(17, 17);
  CKL_RectF rect{0, 0, 17, 16};
  CYWL_ThemePart::DrawArrowButton(&c.graphics, &rect, YWL_ARROW_DOWN, YWL_BUTTON_NORMAL);
  // The frame in shared colour 0, the arrow in colour 12, a gradient
  // between colours 4 and 8 inside.
  EXPECT_EQ(c.Pixel(0, 8), 0xffcad8f9u);
  EXPECT_EQ(c.Pixel(6, 7), 0xff4d6185u);
  KL_UINT32 inside = c.Pixel(2, 2);
  EXPECT_NE(inside, 0xffffffffu);
  CYWL_ThemePart::DrawArrowButton(&c.graphics, &rect, YWL_ARROW_DOWN, 0);

  Canvas s(13, 13);
  CKL_RectF box{0, 0, 13, 13};
  CYWL_ThemePart::DrawSunken3DRect(&s.graphics, 2, &box, 0xffaca899, 0xff716f64, 0xfff1efe2,
                                   0xff000001);
  EXPECT_EQ(s.Pixel(0, 0), 0xffaca899u);
  EXPECT_EQ(s.Pixel(1, 5), 0xff716f64u);
  EXPECT_EQ(s.Pixel(11, 6), 0xfff1efe2u);
  EXPECT_EQ(s.Pixel(12, 6), 0xff000001u);
  EXPECT_EQ(s.Pixel(6, 6), 0xffffffffu);

  Canvas r(21, 21);
  CKL_RectF circle{0, 0, 21, 21};
  CYWL_ThemePart::DrawSunken3DCircle(&r.graphics, &circle, 0xff000001, 0xff000002, 0xff000003,
                                     0xff000004);
  EXPECT_EQ(r.Pixel(4, 4), 0xff000001u);
  EXPECT_EQ(r.Pixel(8, 8), 0xff000002u);
  EXPECT_EQ(r.Pixel(16, 16), 0xff000003u);
  EXPECT_EQ(r.Pixel(12, 12), 0xff000004u);
  EXPECT_EQ(r.Pixel(0, 0), 0xffffffffu);
}

}  // namespace
