// Scenes drawn through the graphics layer on a bitmap device and written as
// the equivalent PDF content stream for Poppler's renderer: fills by both
// rules, strokes with every cap and join, dashes, axial and radial
// gradients with every combination of extensions, images drawn and
// stretched under a scale and a turn, and clips.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "xfa/widgets/graphics/ckl_color.h"
#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/graphics/ckl_path.h"
#include "xfa/widgets/graphics/ckl_shading.h"
#include "xfa/widgets/tests/graphics_test_util.h"

namespace poppler_scenes_test {

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr double kPi = 3.14159265358979323846;

std::string Num(double v) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.4f", v);
  return text;
}

std::string Rgb(KL_UINT32 argb) {
  return Num(((argb >> 16) & 0xFF) / 255.0) + " " + Num(((argb >> 8) & 0xFF) / 255.0) + " " +
         Num((argb & 0xFF) / 255.0);
}

std::string Cm(const CKL_Matrix& m) {
  return Num(m.a) + " " + Num(m.b) + " " + Num(m.c) + " " + Num(m.d) + " " + Num(m.e) + " " +
         Num(m.f) + " cm\n";
}

// The page as the scene sees it: device space, y downwards.
struct Pdf {
  std::string content;
  std::vector<std::string> shadings;

  void Path(const CKL_Path& path) {
    const CKL_PathData* data = path.GetPathData();
    const KL_PATHPOINT* p = data->GetPoints();
    for (int i = 0; i < data->GetPointCount(); ++i) {
      const int type = p[i].flag & KL_PT_TYPE;
      if (type == KL_PT_MOVETO) {
        content += Num(p[i].x) + " " + Num(p[i].y) + " m\n";
      } else if (type == KL_PT_LINETO) {
        content += Num(p[i].x) + " " + Num(p[i].y) + " l\n";
      } else {
        content += Num(p[i].x) + " " + Num(p[i].y) + " " + Num(p[i + 1].x) + " " + Num(p[i + 1].y) +
                   " " + Num(p[i + 2].x) + " " + Num(p[i + 2].y) + " c\n";
        i += 2;
      }
      if (p[i].flag & KL_PT_CLOSEFIGURE) content += "h\n";
    }
  }
  // A shading resource; its name.
  std::string Shading(const CKL_Shading& s) {
    const std::string function = "<< /FunctionType 2 /Domain [0 1] /C0 [" + Rgb(s.GetBeginArgb()) +
                                 "] /C1 [" + Rgb(s.GetEndArgb()) + "] /N 1 >>";
    const std::string extend = std::string("/Extend [") + (s.GetExtendBegin() ? "true" : "false") +
                               " " + (s.GetExtendEnd() ? "true" : "false") + "]";
    const CKL_PointF& b = s.GetBeginPoint();
    const CKL_PointF& e = s.GetEndPoint();
    if (s.GetType() == CKL_Shading::kAxial) {
      shadings.push_back("<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [" + Num(b.x) + " " +
                         Num(b.y) + " " + Num(e.x) + " " + Num(e.y) + "] /Function " + function +
                         " " + extend + " >>");
    } else {
      shadings.push_back("<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [" + Num(b.x) + " " +
                         Num(b.y) + " " + Num(s.GetBeginRadius()) + " " + Num(e.x) + " " +
                         Num(e.y) + " " + Num(s.GetEndRadius()) + "] /Function " + function + " " +
                         extend + " >>");
    }
    return "/Sh" + std::to_string(shadings.size() - 1);
  }
};

// A smooth 16 x 12 picture (neighbours a few levels apart, so resamplers
// agree inside it).
struct Picture {
  Picture() {
    (void)bitmap.Create(16, 12, KL_DIB_Rgb);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) {
        const int r = 100 + x * 2, g = 80 + y * 2, b = 150;
        bitmap.SetPixel(x, y, 0xFF000000 | r << 16 | g << 8 | b);
        rgb += static_cast<char>(r);
        rgb += static_cast<char>(g);
        rgb += static_cast<char>(b);
      }
  }
  CKL_Bitmap bitmap;
  std::string rgb;
};

struct Shape : CKL_Path {
  Shape() { Create(); }
};

void Star(CKL_Path& p) {
  p.MoveTo(200, 20);
  p.LineTo(260, 280);
  p.LineTo(60, 100);
  p.LineTo(340, 100);
  p.LineTo(140, 280);
  p.CloseFigure();
}

void Zigzag(CKL_Path& p) {
  p.MoveTo(50, 240);
  p.LineTo(150, 60);
  p.LineTo(250, 240);
  p.LineTo(330, 80);
}

struct Scene {
  std::string name;
  std::function<void(CKL_Graphics&, Pdf&, const Picture&)> draw;
};

std::vector<Scene> Scenes() {
  std::vector<Scene> scenes;
  for (KL_INT32 mode : {KL_FillModeAlternate, KL_FillModeWinding}) {
    scenes.push_back(
        {"star fill " + std::to_string(mode), [mode](CKL_Graphics& g, Pdf& pdf, const Picture&) {
           static CKL_Color colour(0xFF2060C0);
           Shape star;
           Star(star);
           g.SetFillColor(&colour);
           g.FillPath(&star, mode);
           pdf.content += Rgb(colour.GetArgb()) + " rg\n";
           pdf.Path(star);
           pdf.content += mode == KL_FillModeAlternate ? "f*\n" : "f\n";
         }});
    scenes.push_back({"nested squares " + std::to_string(mode),
                      [mode](CKL_Graphics& g, Pdf& pdf, const Picture&) {
                        static CKL_Color colour(0xFFC03010);
                        Shape squares;
                        squares.AddRectangle(50, 50, 300, 200);
                        squares.AddRectangle(100, 100, 200, 100);
                        squares.AddEllipse(150, 120, 100, 60);
                        g.SetFillColor(&colour);
                        g.FillPath(&squares, mode);
                        pdf.content += Rgb(colour.GetArgb()) + " rg\n";
                        pdf.Path(squares);
                        pdf.content += mode == KL_FillModeAlternate ? "f*\n" : "f\n";
                      }});
  }
  for (int style = 0; style < 6; ++style) {
    scenes.push_back({"stroke cap and join " + std::to_string(style),
                      [style](CKL_Graphics& g, Pdf& pdf, const Picture&) {
                        // Each cap with two of the joins.
                        const int cap = style % 3, join = (style + style / 3) % 3;
                        static CKL_Color colour(0xFF107030);
                        Shape zigzag;
                        Zigzag(zigzag);
                        g.SetStrokeColor(&colour);
                        g.SetLineWidth(18, 0);
                        g.SetLineCap(cap);
                        g.SetLineJoin(join);
                        g.SetMiterLimit(10);
                        g.StrokePath(&zigzag);
                        pdf.content += Rgb(colour.GetArgb()) + " RG 18 w " + std::to_string(cap) +
                                       " J " + std::to_string(join) + " j 10 M\n";
                        pdf.Path(zigzag);
                        pdf.content += "S\n";
                      }});
  }
  scenes.push_back({"miter limit cut", [](CKL_Graphics& g, Pdf& pdf, const Picture&) {
                      static CKL_Color colour(0xFF303030);
                      Shape sharp;
                      sharp.MoveTo(60, 250);
                      sharp.LineTo(200, 60);
                      sharp.LineTo(230, 250);
                      g.SetStrokeColor(&colour);
                      g.SetLineWidth(14, 0);
                      g.SetMiterLimit(2);
                      g.StrokePath(&sharp);
                      pdf.content += Rgb(colour.GetArgb()) + " RG 14 w 2 M\n";
                      pdf.Path(sharp);
                      pdf.content += "S\n";
                    }});
  for (KL_BOOL scaled : {0, 1}) {
    for (KL_INT32 style : {KL_DashDash, KL_DashDashDot}) {
      scenes.push_back({"dash " + std::to_string(style) + (scaled ? " scaled" : " plain"),
                        [scaled, style](CKL_Graphics& g, Pdf& pdf, const Picture&) {
                          static CKL_Color colour(0xFF000080);
                          Shape line;
                          line.MoveTo(30, 60);
                          line.LineTo(370, 60);
                          line.MoveTo(30, 150);
                          line.LineTo(370, 240);
                          g.SetStrokeColor(&colour);
                          g.SetLineWidth(6, scaled);
                          // Unscaled, the predefined dashes are below the pen's width;
                          // the plain scenes take lengths of their own.
                          static const KL_FLOAT kPlain[] = {18, 6, 6, 6};
                          if (scaled)
                            g.SetLineDash_2(style);
                          else
                            g.SetLineDash_1(0, kPlain, style == KL_DashDash ? 2 : 4);
                          g.StrokePath(&line);
                          const double unit = 6;
                          const std::string dash = style == KL_DashDash
                                                       ? Num(3 * unit) + " " + Num(unit)
                                                       : Num(3 * unit) + " " + Num(unit) + " " +
                                                             Num(unit) + " " + Num(unit);
                          pdf.content += Rgb(colour.GetArgb()) + " RG 6 w [" + dash + "] 0 d\n";
                          pdf.Path(line);
                          pdf.content += "S\n";
                        }});
    }
  }
  for (int extend = 0; extend < 4; ++extend) {
    for (bool radial : {false, true}) {
      scenes.push_back(
          {std::string(radial ? "radial" : "axial") + " extend " + std::to_string(extend),
           [extend, radial](CKL_Graphics& g, Pdf& pdf, const Picture&) {
             static CKL_Shading shadings[8];
             CKL_Shading& s = shadings[extend * 2 + radial];
             if (s.GetType() == CKL_Shading::kNone) {
               if (radial)
                 s.CreateRadial({150, 150}, {210, 160}, 10, 110, extend & 1, extend >> 1,
                                0xFFE02020, 0xFF2020E0);
               else
                 s.CreateAxial({100, 0}, {300, 60}, extend & 1, extend >> 1, 0xFFE02020,
                               0xFF20E020);
             }
             static CKL_Color colours[8];
             CKL_Color& colour = colours[extend * 2 + radial];
             colour.SetShading(&s);
             Shape area;
             area.AddRectangle(20, 20, 360, 260);
             g.SetFillColor(&colour);
             g.FillPath(&area, KL_FillModeWinding);
             const std::string name = pdf.Shading(s);
             pdf.content += "q\n";
             pdf.Path(area);
             pdf.content += "W n " + name + " sh Q\n";
           }});
    }
  }
  const CKL_Matrix turned(static_cast<KL_FLOAT>(10 * std::cos(kPi / 6)),
                          static_cast<KL_FLOAT>(10 * std::sin(kPi / 6)),
                          static_cast<KL_FLOAT>(-10 * std::sin(kPi / 6)),
                          static_cast<KL_FLOAT>(10 * std::cos(kPi / 6)), 200, 20);
  const CKL_Matrix scale(10, 0, 0, 10, 0, 0);
  for (const CKL_Matrix& m : {scale, turned}) {
    scenes.push_back({std::string("image drawn ") + (m.b != 0 ? "turned" : "scaled"),
                      [m](CKL_Graphics& g, Pdf& pdf, const Picture& picture) {
                        static CKL_PointF at{4, 6};
                        g.ConcatMatrix(&m);
                        g.DrawImage(&picture.bitmap, &at);
                        pdf.content += "q\n" + Cm(m) +
                                       Cm(CKL_Matrix(16, 0, 0, -12, at.x, at.y + 12)) +
                                       "/Im0 Do Q\n";
                      }});
    scenes.push_back({std::string("image stretched ") + (m.b != 0 ? "turned" : "scaled"),
                      [m](CKL_Graphics& g, Pdf& pdf, const Picture& picture) {
                        const CKL_Matrix small(m.a / 10, m.b / 10, m.c / 10, m.d / 10, m.e, m.f);
                        static CKL_RectF rect{40, 30, 160, 120};
                        g.StretchImage(&picture.bitmap, &rect, &small);
                        pdf.content += "q\n" + Cm(small) +
                                       Cm(CKL_Matrix(160, 0, 0, -120, 40, 150)) + "/Im0 Do Q\n";
                      }});
  }
  scenes.push_back({"stroked ellipse", [](CKL_Graphics& g, Pdf& pdf, const Picture&) {
                      static CKL_Color colour(0xFF600060);
                      Shape ellipse;
                      ellipse.AddEllipse(40, 30, 320, 240);
                      ellipse.CloseFigure();
                      g.SetStrokeColor(&colour);
                      g.SetLineWidth(9, 0);
                      g.StrokePath(&ellipse);
                      pdf.content += Rgb(colour.GetArgb()) + " RG 9 w\n";
                      pdf.Path(ellipse);
                      pdf.content += "S\n";
                    }});
  scenes.push_back({"clip rectangle", [](CKL_Graphics& g, Pdf& pdf, const Picture&) {
                      static CKL_Color colour(0xFF906000);
                      static CKL_RectF clip{100.3f, 80.6f, 150, 100};
                      g.SetClipRect(&clip);
                      Shape all;
                      all.AddEllipse(20, 20, 360, 260);
                      g.SetFillColor(&colour);
                      g.FillPath(&all);
                      pdf.content += "100 81 150 100 re W n\n" + Rgb(colour.GetArgb()) + " rg\n";
                      pdf.Path(all);
                      pdf.content += "f\n";
                    }});
  scenes.push_back({"clip path", [](CKL_Graphics& g, Pdf& pdf, const Picture&) {
                      static CKL_Color colour(0xFF008080);
                      Shape ring;
                      ring.AddEllipse(60, 40, 280, 220);
                      ring.AddEllipse(140, 100, 120, 100);
                      g.ClipPath(&ring, KL_FillModeAlternate);
                      Shape all;
                      all.AddRectangle(0, 0, 400, 300);
                      g.SetFillColor(&colour);
                      g.FillPath(&all);
                      pdf.Path(ring);
                      pdf.content += "W* n\n" + Rgb(colour.GetArgb()) + " rg\n";
                      pdf.Path(all);
                      pdf.content += "f\n";
                    }});
  return scenes;
}

std::string WritePdf(const Pdf& pdf, const Picture& picture) {
  std::vector<std::string> objects;
  std::string shading_names;
  for (size_t i = 0; i < pdf.shadings.size(); ++i)
    shading_names += "/Sh" + std::to_string(i) + " " + std::to_string(6 + i) + " 0 R ";
  const std::string content = "1 0 0 -1 0 300 cm\n" + pdf.content;
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  objects.push_back(
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Contents 4 0 R "
      "/Resources << /XObject << /Im0 5 0 R >> /Shading << " +
      shading_names + ">> >> >>");
  objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                    "\nendstream");
  objects.push_back(
      "<< /Type /XObject /Subtype /Image /Width 16 /Height 12 /ColorSpace /DeviceRGB "
      "/BitsPerComponent 8 /Length " +
      std::to_string(picture.rgb.size()) + " >>\nstream\n" + picture.rgb + "\nendstream");
  for (const std::string& s : pdf.shadings) objects.push_back(s);
  std::string out = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = out.size();
  out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[32];
    std::snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
    out += line;
  }
  out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return out;
}

// Poppler's rendering as R, G, B bytes, or empty.
std::string Render(const std::string& pdf, const std::string& dir) {
  const std::string in = dir + "/scene.pdf", out = dir + "/scene";
  std::ofstream(in, std::ios::binary) << pdf;
  if (std::system(("pdftoppm -r 72 -singlefile '" + in + "' '" + out + "' 2>/dev/null").c_str()) !=
      0)
    return {};
  std::ifstream file(out + ".ppm", std::ios::binary);
  std::string magic;
  int width = 0, height = 0, max = 0;
  file >> magic >> width >> height >> max;
  file.get();
  if (magic != "P6" || width != kWidth || height != kHeight) return {};
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

TEST(PopplerScenesTest, ScenesMatchPopplersRendering) {
  if (std::system("pdftoppm -v > /dev/null 2>&1") != 0) GTEST_SKIP() << "pdftoppm is missing";
  const fs::path dir = fs::temp_directory_path() / ("xfa_scenes_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const Picture picture;
  const std::vector<Scene> scenes = Scenes();
  EXPECT_GE(scenes.size(), 30u);
  for (const Scene& scene : scenes) {
    SCOPED_TRACE(scene.name);
    graphics_test::Surface surface(kWidth, kHeight);
    CKL_Graphics g;
    g.Create(&surface.device, true);
    Pdf pdf;
    scene.draw(g, pdf, picture);
    const std::string peer = Render(WritePdf(pdf, picture), dir.string());
    ASSERT_EQ(peer.size(), static_cast<size_t>(kWidth * kHeight * 3));
    auto peer_at = [&peer](int x, int y, int k) {
      return static_cast<unsigned char>(peer[(y * kWidth + x) * 3 + k]);
    };
    // Edges of the peer's picture, widened by two pixels, are left out of
    // the strict comparison.
    std::vector<char> edge(kWidth * kHeight, 0);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        for (int k = 0; k < 3; ++k) {
          const int v = peer_at(x, y, k);
          if ((x + 1 < kWidth && std::abs(v - peer_at(x + 1, y, k)) > 16) ||
              (y + 1 < kHeight && std::abs(v - peer_at(x, y + 1, k)) > 16)) {
            for (int dy = -3; dy <= 3; ++dy)
              for (int dx = -3; dx <= 3; ++dx) {
                const int ex = x + dx, ey = y + dy;
                if (ex >= 0 && ex < kWidth && ey >= 0 && ey < kHeight) edge[ey * kWidth + ex] = 1;
              }
          }
        }
    int far = 0, interior_worst = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const KL_UINT32 p = surface.At(x, y);
        int worst = 0;
        for (int k = 0; k < 3; ++k)
          worst = std::max(
              worst, std::abs(static_cast<int>((p >> (16 - 8 * k)) & 0xFF) - peer_at(x, y, k)));
        if (worst > 16) ++far;
        if (!edge[y * kWidth + x]) interior_worst = std::max(interior_worst, worst);
      }
    EXPECT_LE(far, kWidth * kHeight / 100);
    EXPECT_LE(interior_worst, 4);
  }
  fs::remove_all(dir);
}

}  // namespace

}  // namespace poppler_scenes_test
