// Path scenes drawn by DrawPath on a 32-bit section and by cairo with the
// same geometry, fill rule, caps, joins and the dash lengths of the pen
// rules: close in ink, equal where cairo's image is flat, and few pixels far
// apart. Scenes without smoothing against cairo without anti-aliasing:
// their difference, eroded by one pixel, is empty.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "base/ckl_matrix.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "pdf/devices/tests/devices_test_util.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ikl_devicedriver.h"

namespace {

constexpr int kSize = 120;
constexpr uint32_t kBackground = 0x3366AA;

struct Scene {
  std::string name;
  std::vector<KL_PATHPOINT> points;
  CKL_Matrix matrix;
  KL_INT32 fill_mode = 0;  // fill rule, plus KL_FILL_FULLCOVER for aliased scenes
  KL_UINT32 fill = 0;
  KL_UINT32 stroke = 0;
  float width = 1;
  KL_INT32 cap = 0;
  KL_INT32 join = 0;
  float miter = 10;
  std::vector<float> dashes;
  float phase = 0;
  // Allowed ink difference in 1/1000 of the peer's ink. Thin and dashed
  // strokes along curves differ more (flattening and dash placement along
  // the flattened curve); their tolerance is wider until that is settled.
  int ink_per_mille = 5;
};

std::vector<KL_PATHPOINT> RandomPolygon(unsigned seed, int count) {
  std::vector<KL_PATHPOINT> points;
  for (int i = 0; i < count; ++i) {
    seed = seed * 1103515245 + 12345;
    const float x = 5 + static_cast<float>((seed >> 8) % 110);
    seed = seed * 1103515245 + 12345;
    const float y = 5 + static_cast<float>((seed >> 8) % 110) + 0.37f;
    points.push_back({x, y, i ? KL_PT_LINETO : KL_PT_MOVETO});
  }
  points.back().flag |= KL_PT_CLOSEFIGURE;
  return points;
}

std::vector<Scene> Scenes() {
  std::vector<Scene> scenes;
  for (unsigned seed = 1; seed <= 4; ++seed) {
    for (KL_INT32 rule : {KL_FILL_ALTERNATE, KL_FILL_WINDING}) {
      Scene s;
      s.name = "polygon " + std::to_string(seed) +
               (rule == KL_FILL_ALTERNATE ? " even-odd" : " winding");
      s.points = RandomPolygon(seed, 7);
      s.fill_mode = rule;
      s.fill = 0xFFE0C020;
      scenes.push_back(s);
    }
  }
  const std::vector<KL_PATHPOINT> curve = {{10, 100, KL_PT_MOVETO},
                                           {30, 5, KL_PT_BEZIERTO},
                                           {90, 5, KL_PT_BEZIERTO},
                                           {110, 100, KL_PT_BEZIERTO},
                                           {60, 60, KL_PT_LINETO | KL_PT_CLOSEFIGURE}};
  {
    Scene s;
    s.name = "curve filled translucent";
    s.points = curve;
    s.fill_mode = KL_FILL_WINDING;
    s.fill = 0x80FF2000;
    scenes.push_back(s);
  }
  const std::vector<KL_PATHPOINT> zigzag = {{10, 20, KL_PT_MOVETO},
                                            {50, 100, KL_PT_LINETO},
                                            {70, 30, KL_PT_LINETO},
                                            {110, 95, KL_PT_LINETO}};
  for (KL_INT32 cap = 0; cap < 3; ++cap)
    for (KL_INT32 join = 0; join < 3; ++join) {
      Scene s;
      s.name = "zigzag cap " + std::to_string(cap) + " join " + std::to_string(join);
      s.points = zigzag;
      s.stroke = 0xFF102030;
      s.width = static_cast<float>(3 + 4 * cap + join);
      s.cap = cap;
      s.join = join;
      scenes.push_back(s);
    }
  for (float width : {1.f, 2.5f, 20.f}) {
    Scene s;
    s.name = "curve stroke width " + std::to_string(width);
    s.points = curve;
    s.stroke = 0xC0FFFFFF;
    s.width = width;
    if (width < 2) s.ink_per_mille = 20;
    s.join = 1;
    scenes.push_back(s);
  }
  {
    Scene s;
    s.name = "dashes with offset";
    s.points = zigzag;
    s.stroke = 0xFF000000;
    s.width = 3;
    s.dashes = {9, 4, 2, 4};
    s.phase = 5;
    scenes.push_back(s);
  }
  {
    Scene s;
    s.name = "round dashes";
    s.points = curve;
    s.stroke = 0xFF000000;
    s.width = 4;
    s.cap = 1;
    s.dashes = {0, 9};
    s.ink_per_mille = 20;
    scenes.push_back(s);
  }
  {
    Scene s;
    s.name = "scaled and rotated stroke and fill";
    s.points = RandomPolygon(9, 5);
    const double angle = 30 * M_PI / 180;
    s.matrix = CKL_Matrix(static_cast<float>(0.6 * std::cos(angle)),
                          static_cast<float>(0.6 * std::sin(angle)),
                          static_cast<float>(-0.6 * std::sin(angle)),
                          static_cast<float>(0.6 * std::cos(angle)), 50, 10);
    s.fill_mode = KL_FILL_WINDING;
    s.fill = 0xA000FF80;
    s.stroke = 0xFF800000;
    s.width = 4;
    s.join = 1;
    scenes.push_back(s);
  }
  for (unsigned seed : {11u, 12u}) {
    Scene s;
    s.name = "aliased polygon " + std::to_string(seed);
    s.points = RandomPolygon(seed, 6);
    s.fill_mode = KL_FILL_WINDING | KL_FILL_FULLCOVER;
    s.fill = 0xFFFFFFFF;
    scenes.push_back(s);
  }
  return scenes;
}

std::string Spec(const Scene& s, const KL_GdipPen* pen) {
  std::ostringstream out;
  char bg[16];
  std::snprintf(bg, sizeof(bg), "%06X", kBackground);
  out << "size " << kSize << " " << kSize << " " << bg << "\n";
  const CKL_Matrix& m = s.matrix;
  out << "matrix " << m.a << " " << m.b << " " << m.c << " " << m.d << " " << m.e << " " << m.f
      << "\n";
  out << "antialias " << ((s.fill_mode & KL_FILL_FULLCOVER) ? "none" : "default") << "\n";
  for (size_t i = 0; i < s.points.size(); ++i) {
    const KL_PATHPOINT& p = s.points[i];
    const KL_INT32 type = p.flag & KL_PT_TYPE;
    if (type == KL_PT_MOVETO) {
      out << "M " << p.x << " " << p.y << "\n";
    } else if (type == KL_PT_BEZIERTO) {
      out << "C " << p.x << " " << p.y << " " << s.points[i + 1].x << " " << s.points[i + 1].y
          << " " << s.points[i + 2].x << " " << s.points[i + 2].y << "\n";
      i += 2;
    } else {
      out << "L " << p.x << " " << p.y << "\n";
    }
    if (s.points[i].flag & KL_PT_CLOSEFIGURE) out << "Z\n";
  }
  char colour[16];
  if (s.fill_mode & 3) {
    std::snprintf(colour, sizeof(colour), "%08X", s.fill);
    out << "fill " << ((s.fill_mode & 3) == KL_FILL_ALTERNATE ? "evenodd" : "winding") << " "
        << colour << "\n";
  }
  if (pen) {
    std::snprintf(colour, sizeof(colour), "%08X", s.stroke);
    out << "stroke " << colour << " " << pen->width << " " << s.cap << " " << s.join << " "
        << s.miter;
    if (!pen->dashes.empty()) {
      out << " dash " << pen->dash_offset;
      for (float v : pen->dashes) out << " " << v;
    }
    out << "\n";
  }
  return out.str();
}

TEST(GdiplusCairoPeerTest, ScenesAgreeWithCairo) {
  if (devices_test::Run(PAGORY_PYTHON " -c 'import cairo' 2>/dev/null") != 0)
    GTEST_SKIP() << "pycairo not installed";
  devices_test::EngineScope engine;
  ASSERT_TRUE(engine.ok());
  CKL_GdiplusExt* ext = KL_GetGraphicsModule()->GetPlatform()->GetGdiplusExt();
  const std::string dir = devices_test::TempDir("cairo_peer");
  const std::string script = std::string(PAGORY_TEST_DATA) + "/cairo_scene.py";
  for (const Scene& s : Scenes()) {
    SCOPED_TRACE(s.name);
    CKL_PathData path = devices_test::MakePath(s.points);
    CKL_GraphStateData gs;
    gs.line_width_ = s.width;
    gs.line_cap_ = s.cap;
    gs.line_join_ = s.join;
    gs.miter_limit_ = s.miter;
    gs.dash_phase_ = s.phase;
    if (!s.dashes.empty()) {
      ASSERT_TRUE(gs.SetDashCount(static_cast<KL_INT32>(s.dashes.size())));
      std::copy(s.dashes.begin(), s.dashes.end(), gs.dash_array_);
    }
    KL_GdipPen pen;
    const bool stroked = s.stroke && KL_GdipCreatePen(&gs, &s.matrix, s.stroke, false, &pen);
    devices_test::SectionDC ours(kSize, kSize, kBackground);
    ASSERT_TRUE(ext->DrawPath(ours.dc(), &path, &s.matrix, s.stroke ? &gs : nullptr, s.fill,
                              s.stroke, s.fill_mode));
    const std::string spec_file = dir + "/scene.txt", out_file = dir + "/scene.raw";
    std::ofstream(spec_file) << Spec(s, stroked ? &pen : nullptr);
    ASSERT_EQ(devices_test::Run(PAGORY_PYTHON " " + script + " " + spec_file + " " + out_file), 0);
    std::ifstream in(out_file, std::ios::binary);
    const std::vector<uint8_t> peer((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(peer.size(), static_cast<size_t>(kSize * kSize * 4));
    auto px = [&](const uint8_t* bits, int x, int y, int k) {
      return bits[(y * kSize + x) * 4 + k];
    };
    long ink_ours = 0, ink_peer = 0;
    int far = 0, flat_differ = 0, eroded = 0;
    std::vector<bool> differs(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        int worst = 0;
        for (int k = 0; k < 3; ++k) {
          const int a = px(ours.bits(), x, y, k), b = px(peer.data(), x, y, k);
          ink_ours += std::abs(a - static_cast<int>((kBackground >> (8 * k)) & 0xFF));
          ink_peer += std::abs(b - static_cast<int>((kBackground >> (8 * k)) & 0xFF));
          worst = std::max(worst, std::abs(a - b));
        }
        far += worst > 32;
        differs[y * kSize + x] = worst > 32;
        bool flat = x > 0 && y > 0 && x + 1 < kSize && y + 1 < kSize;
        for (int dy = -1; flat && dy <= 1; ++dy)
          for (int dx = -1; flat && dx <= 1; ++dx)
            for (int k = 0; k < 3; ++k)
              if (px(peer.data(), x + dx, y + dy, k) != px(peer.data(), x, y, k)) flat = false;
        if (flat && worst > 2) ++flat_differ;
      }
    for (int y = 1; y + 1 < kSize; ++y)
      for (int x = 1; x + 1 < kSize; ++x) {
        bool all = true;
        for (int dy = -1; all && dy <= 1; ++dy)
          for (int dx = -1; all && dx <= 1; ++dx) all = differs[(y + dy) * kSize + x + dx];
        eroded += all;
      }
    EXPECT_GT(ink_peer, 0);
    EXPECT_LE(std::abs(ink_ours - ink_peer), ink_peer * s.ink_per_mille / 1000 + 1)
        << ink_ours << " vs " << ink_peer;
    EXPECT_EQ(flat_differ, 0);
    EXPECT_LE(far, kSize * kSize / 100);
    if (s.fill_mode & KL_FILL_FULLCOVER) {
      EXPECT_EQ(eroded, 0);
    }
  }
}

}  // namespace
