// Scenes of filled, stroked and clipped paths drawn by the bitmap device and
// by two peer rasterisers (cairo through pdftocairo, and mutool) from a
// one-page PDF with the same coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/ckl_matrix.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/graphics/tests/graphics_test_util.h"

namespace rasterdriver_peer_test {

namespace {

using graphics_test::HaveTool;
using graphics_test::Netpbm;
using graphics_test::ParseNetpbm;
using graphics_test::ReadFile;
using graphics_test::RunCommand;
using graphics_test::TempDir;
using graphics_test::WriteFile;

constexpr int kSize = 200;  // page and bitmap: 200 x 200 (points = pixels at 72 dpi)

struct Segment {
  char op;  // 'm', 'l', 'c', 'h'
  float v[6];
};

// One drawing: a path, how it is painted, an optional clip path first.
struct Scene {
  std::string name;
  std::vector<Segment> path;
  int fill = 0;  // 0 none, 1 even-odd, 2 winding
  bool stroke = false;
  float width = 1;
  int cap = 0, join = 0;
  float miter = 10;
  std::vector<float> dash;
  float phase = 0;
  std::vector<Segment> clip;
  int clip_rule = 2;
  CKL_Matrix matrix;
};

CKL_PathData ToPath(const std::vector<Segment>& segments) {
  CKL_PathData path;
  std::vector<KL_PATHPOINT> points;
  for (const Segment& s : segments) {
    switch (s.op) {
      case 'm':
        points.push_back({s.v[0], s.v[1], KL_PT_MOVETO});
        break;
      case 'l':
        points.push_back({s.v[0], s.v[1], KL_PT_LINETO});
        break;
      case 'c':
        for (int i = 0; i < 3; ++i) points.push_back({s.v[2 * i], s.v[2 * i + 1], KL_PT_BEZIERTO});
        break;
      case 'h':
        if (!points.empty()) points.back().flag |= KL_PT_CLOSEFIGURE;
        break;
    }
  }
  EXPECT_TRUE(path.SetPointCount(static_cast<KL_INT32>(points.size())));
  for (size_t i = 0; i < points.size(); ++i)
    path.SetPoint(static_cast<KL_INT32>(i), points[i].x, points[i].y, points[i].flag);
  return path;
}

std::string ToContent(const std::vector<Segment>& segments) {
  std::ostringstream out;
  out.precision(9);
  for (const Segment& s : segments) {
    switch (s.op) {
      case 'm':
      case 'l':
        out << s.v[0] << ' ' << s.v[1] << ' ' << s.op << '\n';
        break;
      case 'c':
        for (int i = 0; i < 6; ++i) out << s.v[i] << ' ';
        out << "c\n";
        break;
      case 'h':
        out << "h\n";
        break;
    }
  }
  return out.str();
}

std::string ToPdf(const Scene& scene) {
  std::ostringstream content;
  content.precision(9);
  const CKL_Matrix& m = scene.matrix;
  content << "q 1 0 0 -1 0 " << kSize << " cm " << m.a << ' ' << m.b << ' ' << m.c << ' ' << m.d
          << ' ' << m.e << ' ' << m.f << " cm\n";
  if (!scene.clip.empty())
    content << ToContent(scene.clip) << (scene.clip_rule == 2 ? "W n\n" : "W* n\n");
  content << "0 g 0 G " << scene.width << " w " << scene.cap << " J " << scene.join << " j "
          << scene.miter << " M [";
  for (float d : scene.dash) content << d << ' ';
  content << "] " << scene.phase << " d\n" << ToContent(scene.path);
  if (scene.fill && scene.stroke)
    content << (scene.fill == 1 ? "B*" : "B");
  else if (scene.fill)
    content << (scene.fill == 1 ? "f*" : "f");
  else
    content << "S";
  content << "\nQ\n";
  const std::string stream = content.str();
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(kSize) + " " +
          std::to_string(kSize) + "] /Contents 4 0 R >>",
      "<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "endstream"};
  return graphics_test::PdfOfObjects(objects);
}

std::unique_ptr<CKL_Bitmap> Draw(const Scene& scene) {
  auto bitmap = std::make_unique<CKL_Bitmap>();
  EXPECT_TRUE(bitmap->Create(kSize, kSize, KL_DIB_8bppRgb));
  bitmap->Clear(0xFFFFFFFF);
  CKL_BitmapDevice device;
  EXPECT_TRUE(device.Attach(bitmap.get(), 0, false, nullptr, false));
  if (!scene.clip.empty()) {
    CKL_PathData clip = ToPath(scene.clip);
    EXPECT_TRUE(device.SetClipPathFill(&clip, &scene.matrix, scene.clip_rule));
  }
  CKL_PathData path = ToPath(scene.path);
  CKL_GraphStateData state;
  state.line_width_ = scene.width;
  state.line_cap_ = scene.cap;
  state.line_join_ = scene.join;
  state.miter_limit_ = scene.miter;
  state.dash_phase_ = scene.phase;
  if (!scene.dash.empty()) {
    EXPECT_TRUE(state.SetDashCount(static_cast<KL_INT32>(scene.dash.size())));
    for (size_t i = 0; i < scene.dash.size(); ++i) state.dash_array_[i] = scene.dash[i];
  }
  device.DrawPath(&path, &scene.matrix, scene.stroke ? &state : nullptr, 0xFF000000,
                  scene.stroke ? 0xFF000000 : 0, scene.fill);
  return bitmap;
}

// Scenes at identity; each is also drawn at scale 2.5 and turned by 30
// degrees about the page centre.
std::vector<Scene> BaseScenes() {
  std::vector<Scene> scenes;
  std::mt19937 random(43);
  std::uniform_real_distribution<float> coord(15, 185);
  for (int i = 0; i < 4; ++i) {
    Scene s;
    s.name = "polygon" + std::to_string(i);
    const int n = 5 + i * 2;
    for (int k = 0; k < n; ++k)
      s.path.push_back({k == 0 ? 'm' : 'l', {coord(random), coord(random)}});
    s.path.push_back({'h', {}});
    s.fill = i % 2 ? 2 : 1;
    scenes.push_back(s);
  }
  // A circle, an ellipse and an S-curve from Bezier segments.
  auto ellipse = [](float cx, float cy, float rx, float ry) {
    const float k = 0.5523f;
    std::vector<Segment> p = {{'m', {cx + rx, cy}},
                              {'c', {cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry}},
                              {'c', {cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy}},
                              {'c', {cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry}},
                              {'c', {cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy}},
                              {'h', {}}};
    return p;
  };
  {
    Scene s;
    s.name = "circle";
    s.path = ellipse(100, 100, 70, 70);
    s.fill = 2;
    scenes.push_back(s);
    s.name = "ellipse";
    s.path = ellipse(90, 110, 80, 35);
    scenes.push_back(s);
    s.name = "s-curve";
    s.path = {{'m', {20, 180}},
              {'c', {20, 20, 180, 180, 180, 20}},
              {'l', {150, 20}},
              {'c', {150, 150, 50, 60, 50, 180}},
              {'h', {}}};
    scenes.push_back(s);
  }
  // Strokes: caps, joins, miter limits, widths and dashes.
  const std::vector<Segment> zigzag = {
      {'m', {20, 40}}, {'l', {90, 160}}, {'l', {110, 50}}, {'l', {180, 150}}};
  const struct {
    int cap, join;
    float width, miter;
  } strokes[] = {{0, 0, 12, 10}, {1, 1, 8, 10}, {2, 2, 15, 10}, {0, 0, 6, 1.5f}, {2, 0, 20, 4}};
  for (const auto& k : strokes) {
    Scene s;
    s.name = "stroke cap " + std::to_string(k.cap) + " join " + std::to_string(k.join) + " width " +
             std::to_string(k.width);
    s.path = zigzag;
    s.stroke = true;
    s.cap = k.cap;
    s.join = k.join;
    s.width = k.width;
    s.miter = k.miter;
    scenes.push_back(s);
  }
  {
    Scene s;
    s.name = "dashes";
    s.path = ellipse(100, 100, 60, 45);
    s.stroke = true;
    s.width = 5;
    s.cap = 0;
    s.dash = {12, 6, 3, 6};
    s.phase = 4;
    scenes.push_back(s);
    s.name = "dashes round";
    s.path = zigzag;
    s.width = 3;
    s.cap = 1;
    s.dash = {20, 10};
    s.phase = 15;
    scenes.push_back(s);
  }
  // Clips: a rectangle and a curve over a filled shape.
  {
    Scene s;
    s.name = "rect clip";
    s.path = ellipse(100, 100, 80, 60);
    s.fill = 2;
    // Whole-pixel edges: a rectangular clip is rounded outward to whole
    // pixels (no mask is built), where the peers cover half pixels by half.
    s.clip = {{'m', {40, 30}}, {'l', {160, 30}}, {'l', {160, 120}}, {'l', {40, 120}}, {'h', {}}};
    scenes.push_back(s);
    s.name = "curve clip";
    s.path = {{'m', {10, 10}}, {'l', {190, 30}}, {'l', {150, 190}}, {'l', {20, 160}}, {'h', {}}};
    s.clip = ellipse(100, 100, 70, 50);
    s.clip_rule = 1;
    scenes.push_back(s);
  }
  return scenes;
}

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
};

Image Load(const std::string& path) {
  Image image;
  Netpbm pnm;
  if (!ParseNetpbm(ReadFile(path), pnm)) return image;
  image.width = pnm.width;
  image.height = pnm.height;
  image.pixels = pnm.pixels;
  return image;
}

class RasterPeerTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTool("pdftocairo") || !HaveTool("mutool") || !HaveTool("convert"))
      GTEST_SKIP() << "pdftocairo, mutool or ImageMagick missing";
  }
  TempDir dir_{"raster_peer"};
};

TEST_F(RasterPeerTest, ScenesAgreeWithCairoAndMupdf) {
  std::vector<Scene> scenes;
  for (const Scene& base : BaseScenes()) {
    scenes.push_back(base);
    Scene scaled = base;
    scaled.name += " x2.5";
    scaled.matrix = CKL_Matrix(2.5f, 0, 0, 2.5f, -150, -150);
    scenes.push_back(scaled);
    Scene turned = base;
    turned.name += " turned";
    turned.matrix.RotateAt(static_cast<KL_FLOAT>(std::acos(-1.0) / 6), 100, 100, true);
    scenes.push_back(turned);
  }
  const std::string pdf = dir_.File("scene.pdf");
  for (const Scene& scene : scenes) {
    WriteFile(pdf, ToPdf(scene));
    auto ours = Draw(scene);
    ASSERT_TRUE(RunCommand("pdftocairo -png -gray -r 72 -singlefile " + pdf + " " +
                           dir_.File("cairo") + " && convert " + dir_.File("cairo.png") +
                           " -depth 8 " + dir_.File("cairo.pgm")));
    ASSERT_TRUE(RunCommand("mutool draw -q -r 72 -c gray -o " + dir_.File("mupdf.pgm") + " " + pdf +
                           " 1 2>/dev/null"));
    for (const char* peer : {"cairo", "mupdf"}) {
      const Image theirs = Load(dir_.File(std::string(peer) + ".pgm"));
      ASSERT_EQ(theirs.width, kSize) << scene.name << " " << peer;
      ASSERT_EQ(theirs.height, kSize) << scene.name << " " << peer;
      long ink_ours = 0, ink_theirs = 0, far = 0, solid_mismatch = 0;
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
          const int a = ours->GetScanline(y)[x];
          const int b = theirs.pixels[y * kSize + x];
          ink_ours += 255 - a;
          ink_theirs += 255 - b;
          far += std::abs(a - b) > 32;
          if ((b == 0 || b == 255) && x > 0 && y > 0 && x < kSize - 1 && y < kSize - 1) {
            bool solid = true;
            for (int dy = -1; dy <= 1 && solid; ++dy)
              for (int dx = -1; dx <= 1; ++dx)
                if (theirs.pixels[(y + dy) * kSize + x + dx] != b) solid = false;
            if (solid && a != b) ++solid_mismatch;
          }
        }
      // Dashes are measured along flattened curves, and mupdf's dasher
      // places dash ends a little differently from cairo's and ours: 1.5%
      // and a few solid pixels at dash ends for mupdf's dashed scenes.
      const bool loose = !scene.dash.empty() && std::string(peer) == "mupdf";
      EXPECT_NEAR(static_cast<double>(ink_ours), static_cast<double>(ink_theirs),
                  ink_theirs * (loose ? 0.015 : 0.005) + 255)
          << scene.name << " " << peer;
      EXPECT_LE(solid_mismatch, scene.dash.empty() ? 0 : 4) << scene.name << " " << peer;
      EXPECT_LE(far, kSize * kSize / 100) << scene.name << " " << peer;
    }
  }
}

}  // namespace

}  // namespace rasterdriver_peer_test
