#include "pdf/devices/ckl_gdiplusext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "base/ckl_matrix.h"
#include "pdf/devices/tests/devices_test_util.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_weighttable.h"
#include "pdf/graphics/ikl_devicedriver.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"

namespace {

using devices_test::MakePath;
using devices_test::SectionDC;

constexpr KL_UINT32 kBlack = 0xFF000000;

CKL_PathData Rect(float l, float t, float r, float b) {
  return MakePath({{l, t, KL_PT_MOVETO},
                   {r, t, KL_PT_LINETO},
                   {r, b, KL_PT_LINETO},
                   {l, b, KL_PT_LINETO | KL_PT_CLOSEFIGURE}});
}

std::set<int> Levels(const SectionDC& dc) {
  std::set<int> levels;
  for (int y = 0; y < dc.height(); ++y)
    for (int x = 0; x < dc.width(); ++x) levels.insert(dc.Channel(x, y, 1));
  return levels;
}

int Ink(const SectionDC& dc) {
  int ink = 0;
  for (int y = 0; y < dc.height(); ++y)
    for (int x = 0; x < dc.width(); ++x) ink += 255 - dc.Channel(x, y, 1);
  return ink;
}

bool SamePixels(const SectionDC& a, const SectionDC& b) {
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.Rgb(x, y) != b.Rgb(x, y)) return false;
  return true;
}

class GdiplusExtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine_.ok());
    ext_ = KL_GetGraphicsModule()->GetPlatform()->GetGdiplusExt();
    ASSERT_NE(ext_, nullptr);
    ASSERT_TRUE(ext_->IsLoaded());
  }
  devices_test::EngineScope engine_;
  CKL_GdiplusExt* ext_ = nullptr;
};

TEST_F(GdiplusExtTest, InstalledAndUninstalled) {
  CKL_WinPlatform* platform = KL_GetGraphicsModule()->GetPlatform();
  EXPECT_TRUE(platform->IsGdiplusLoaded());
  EXPECT_TRUE(KL_InitWindowsDevices(false));
  EXPECT_FALSE(platform->IsGdiplusLoaded());
  EXPECT_TRUE(KL_InitWindowsDevices(true));
  EXPECT_TRUE(platform->IsGdiplusLoaded());
  ext_ = platform->GetGdiplusExt();
}

TEST_F(GdiplusExtTest, EmptyPathDrawsNothing) {
  SectionDC dc(20, 20);
  CKL_PathData empty;
  EXPECT_TRUE(ext_->DrawPath(dc.dc(), &empty, nullptr, nullptr, kBlack, 0, KL_FILL_WINDING));
  EXPECT_EQ(Ink(dc), 0);
}

TEST_F(GdiplusExtTest, StrokedRectangleStaysSharpFilledOneIsSmoothed) {
  CKL_GraphStateData gs;
  gs.line_width_ = 1;
  {
    SectionDC dc(40, 40);
    CKL_PathData rect = Rect(5.5f, 5.5f, 30.5f, 25.5f);
    EXPECT_TRUE(ext_->DrawPath(dc.dc(), &rect, nullptr, &gs, 0, kBlack, 0));
    EXPECT_EQ(Levels(dc), (std::set<int>{0, 255}));
    EXPECT_EQ(dc.Rgb(5, 10), 0u);
  }
  {
    SectionDC dc(40, 40);
    CKL_PathData rect = Rect(5.3f, 5.3f, 30.6f, 25.6f);
    EXPECT_TRUE(ext_->DrawPath(dc.dc(), &rect, nullptr, nullptr, kBlack, 0, KL_FILL_WINDING));
    std::set<int> levels = Levels(dc);
    EXPECT_GT(levels.size(), 2u);
    EXPECT_EQ(dc.Rgb(15, 15), 0u);
  }
  {
    // Full cover: no smoothing even for a fill.
    SectionDC dc(40, 40);
    CKL_PathData rect = Rect(5.3f, 5.3f, 30.6f, 25.6f);
    EXPECT_TRUE(ext_->DrawPath(dc.dc(), &rect, nullptr, nullptr, kBlack, 0,
                               KL_FILL_WINDING | KL_FILL_FULLCOVER));
    EXPECT_EQ(Levels(dc), (std::set<int>{0, 255}));
  }
}

TEST_F(GdiplusExtTest, DotIsDrawnWithItsCaps) {
  SectionDC dc(30, 30);
  CKL_PathData dot = MakePath({{15, 15, KL_PT_MOVETO}, {15, 15, KL_PT_LINETO}});
  CKL_GraphStateData gs;
  gs.line_width_ = 6;
  gs.line_cap_ = CKL_GraphStateData::LineCapRound;
  EXPECT_TRUE(ext_->DrawPath(dc.dc(), &dot, nullptr, &gs, 0, kBlack, 0));
  EXPECT_EQ(dc.Rgb(15, 15), 0u);
  EXPECT_EQ(dc.Rgb(13, 14), 0u);
  EXPECT_EQ(dc.Rgb(25, 15), 0xFFFFFFu);
}

TEST_F(GdiplusExtTest, ThinTriangleBecomesOnePixelLine) {
  SectionDC dc(60, 40);
  // Vertices 1 and 2 lie one pixel apart: a line from vertex 0 to vertex 1.
  CKL_PathData sliver = MakePath({{5, 10, KL_PT_MOVETO},
                                  {50, 30, KL_PT_LINETO},
                                  {50, 31, KL_PT_LINETO},
                                  {5, 10, KL_PT_LINETO | KL_PT_CLOSEFIGURE}});
  EXPECT_TRUE(ext_->DrawPath(dc.dc(), &sliver, nullptr, nullptr, kBlack, 0, KL_FILL_WINDING));
  EXPECT_LT(dc.Channel(5, 10, 1), 128);
  EXPECT_LT(dc.Channel(50, 30, 1), 128);
  // One pixel thick: every column holds ink in at most two neighbouring rows.
  for (int x = 6; x < 50; ++x) {
    int rows = 0;
    for (int y = 0; y < 40; ++y) rows += dc.Channel(x, y, 1) < 200;
    EXPECT_GE(rows, 1) << x;
    EXPECT_LE(rows, 2) << x;
  }
}

TEST_F(GdiplusExtTest, ThinTriangleLineLandsInDevicePixelsUnderZoom) {
  SectionDC dc(200, 100);
  const CKL_Matrix zoom(10, 0, 0, 10, 0, 0);
  // Device vertices (50, 40), (150, 73), (150, 74.2).
  CKL_PathData sliver = MakePath({{5, 4, KL_PT_MOVETO},
                                  {15, 7.3f, KL_PT_LINETO},
                                  {15, 7.42f, KL_PT_LINETO},
                                  {5, 4, KL_PT_LINETO | KL_PT_CLOSEFIGURE}});
  EXPECT_TRUE(ext_->DrawPath(dc.dc(), &sliver, &zoom, nullptr, kBlack, 0, KL_FILL_WINDING));
  // The line ends at the device pixel of (150, 73), not at a rounded path
  // point ten pixels off.
  int lowest_ink_row = -1;
  for (int y = 0; y < 100; ++y)
    if (dc.Channel(150, y, 1) < 128) lowest_ink_row = y;
  EXPECT_NEAR(lowest_ink_row, 73, 1);
  EXPECT_LT(dc.Channel(50, 40, 1), 128);
}

TEST_F(GdiplusExtTest, DashPairsAreMeasuredAlongALine) {
  SectionDC dc(200, 20);
  CKL_PathData line = MakePath({{0, 10.5f, KL_PT_MOVETO}, {200, 10.5f, KL_PT_LINETO}});
  CKL_GraphStateData gs;
  gs.line_width_ = 1;
  ASSERT_TRUE(gs.SetDashCount(4));
  const float dashes[4] = {3, 0, 4, 2};
  std::copy(dashes, dashes + 4, gs.dash_array_);
  EXPECT_TRUE(ext_->DrawPath(dc.dc(), &line, nullptr, &gs, 0, kBlack, 0));
  std::vector<int> runs;
  bool ink = dc.Rgb(0, 10) == 0;
  int length = 0;
  for (int x = 0; x < 200; ++x) {
    const bool here = dc.Rgb(x, 10) == 0;
    if (here != ink) {
      runs.push_back(length);
      length = 0;
      ink = here;
    }
    ++length;
  }
  ASSERT_GT(runs.size(), 10u);
  EXPECT_TRUE(dc.Rgb(0, 10) == 0);
  // After the first run (which starts at the line's start) ink is 7 and
  // gaps are 2.
  for (size_t i = 0; i + 1 < runs.size(); ++i) EXPECT_EQ(runs[i], i % 2 ? 2 : 7) << i;
}

struct PenCase {
  const char* name;
  float width;
  KL_INT32 cap;
  std::vector<float> dashes;
  float phase;
  bool stroke_adjust;
  float matrix_scale;
  bool ok;
  float want_width;
  std::vector<float> want_dashes;
  float want_offset;
};

TEST(GdipCreatePenTest, PenRules) {
  const PenCase cases[] = {
      {"zero part merges into the next pair", 1, 0, {3, 0, 4, 2}, 0, false, 1, true, 1, {7, 2}, 0},
      {"zero part added to the last pair", 1, 0, {4, 2, 3, 0}, 0, false, 1, true, 1, {7, 2}, 0},
      {"round caps lengthen on, shorten off", 2, 1, {2, 6}, 3, false, 1, true, 2, {4, 4}, 2},
      {"square caps too, off not below 0", 1, 2, {1, 1, 2, 4}, 0.2f, false, 1, true, 1, {5, 3}, 0},
      {"odd count repeats the last value", 1, 0, {2}, 0, false, 1, true, 1, {2, 2}, 0},
      {"width raised to one device pixel", 0.1f, 0, {}, 0, false, 0.5f, true, 2, {}, 0},
      {"stroke adjustment keeps a thin pen", 0.1f, 0, {}, 0, true, 2, true, 0.1f, {}, 0},
      {"zero width: one pixel, dashes relative to 1",
       0,
       0,
       {2, 3},
       1,
       true,
       4,
       true,
       0.25f,
       {2, 3},
       1},
      {"zero matrix strokes nothing", 1, 0, {}, 0, false, 0, false, 0, {}, 0},
      {"NaN width strokes nothing",
       std::numeric_limits<float>::quiet_NaN(),
       0,
       {},
       0,
       false,
       1,
       false,
       0,
       {},
       0},
  };
  for (const PenCase& c : cases) {
    SCOPED_TRACE(c.name);
    CKL_GraphStateData gs;
    gs.line_width_ = c.width;
    gs.line_cap_ = c.cap;
    gs.dash_phase_ = c.phase;
    if (!c.dashes.empty()) {
      ASSERT_TRUE(gs.SetDashCount(static_cast<KL_INT32>(c.dashes.size())));
      std::copy(c.dashes.begin(), c.dashes.end(), gs.dash_array_);
    }
    const CKL_Matrix matrix(c.matrix_scale, 0, 0, c.matrix_scale, 0, 0);
    KL_GdipPen pen;
    ASSERT_EQ(KL_GdipCreatePen(&gs, &matrix, kBlack, c.stroke_adjust, &pen), c.ok);
    if (!c.ok) continue;
    EXPECT_FLOAT_EQ(pen.width, c.want_width);
    ASSERT_EQ(pen.dashes.size(), c.want_dashes.size());
    for (size_t i = 0; i < pen.dashes.size(); ++i) EXPECT_FLOAT_EQ(pen.dashes[i], c.want_dashes[i]);
    EXPECT_FLOAT_EQ(pen.dash_offset, c.want_offset);
  }
}

TEST_F(GdiplusExtTest, DashArrayOfTwentyEntriesDraws) {
  SectionDC dc(300, 20);
  CKL_PathData line = MakePath({{0, 10.5f, KL_PT_MOVETO}, {300, 10.5f, KL_PT_LINETO}});
  CKL_GraphStateData gs;
  ASSERT_TRUE(gs.SetDashCount(20));
  for (int i = 0; i < 20; ++i) gs.dash_array_[i] = static_cast<float>(1 + i % 5);
  EXPECT_TRUE(ext_->DrawPath(dc.dc(), &line, nullptr, &gs, 0, kBlack, 0));
  EXPECT_GT(Ink(dc), 0);
}

TEST_F(GdiplusExtTest, TranslucentFillBlendsOverTheBackground) {
  SectionDC dc(20, 20, 0x0000FF);
  CKL_PathData rect = Rect(0, 0, 20, 20);
  EXPECT_TRUE(ext_->DrawPath(dc.dc(), &rect, nullptr, nullptr, 0x80FF0000, 0, KL_FILL_WINDING));
  EXPECT_NEAR(dc.Channel(10, 10, 2), 128, 1);
  EXPECT_NEAR(dc.Channel(10, 10, 0), 127, 1);
  EXPECT_EQ(dc.Channel(10, 10, 1), 0);
}

TEST_F(GdiplusExtTest, OverlappingTranslucentFiguresBlendTwice) {
  SectionDC dc(40, 20);
  // Two figures crossing at x = 20: the crossing gets the colour twice.
  CKL_PathData path = MakePath({{0, 10.5f, KL_PT_MOVETO},
                                {40, 10.5f, KL_PT_LINETO},
                                {20.5f, 0, KL_PT_MOVETO},
                                {20.5f, 20, KL_PT_LINETO}});
  CKL_GraphStateData gs;
  EXPECT_TRUE(ext_->DrawPath(dc.dc(), &path, nullptr, &gs, 0, 0x80000000, 0));
  EXPECT_NEAR(dc.Channel(5, 10, 1), 127, 1);
  EXPECT_NEAR(dc.Channel(20, 10, 1), 63, 2);
}

// A span's pixels are blended in groups of four, its last one to three in
// a padded group: an edge pixel of the same coverage gives the same bytes
// wherever it falls.
// A line of n pixels and a bit, stroked over a fill, ends in a pixel a
// third covered for every n; so does the line's translucent twin.
TEST_F(GdiplusExtTest, EdgePixelBlendsAlikeWhereverItEndsTheSpan) {
  CKL_GraphStateData pen;
  pen.line_width_ = 4;
  for (const KL_UINT32 stroke : {0xFF2040C0u, 0x80C04020u, 0x01FFFFFFu}) {
    SCOPED_TRACE(stroke);
    std::set<KL_UINT32> first, inside, last;
    for (int n = 4; n <= 13; ++n) {
      SCOPED_TRACE(n);
      SectionDC dc(32, 20, 0x808080);
      // The frame fills the DC; its stroke stays at the border, away from
      // the line in the middle.
      const CKL_PathData path = MakePath({{0, 0, KL_PT_MOVETO},
                                          {32, 0, KL_PT_LINETO},
                                          {32, 20, KL_PT_LINETO},
                                          {0, 20, KL_PT_LINETO | KL_PT_CLOSEFIGURE},
                                          {4.0f + 2 / 3.0f, 10, KL_PT_MOVETO},
                                          {5.0f + n + 1 / 3.0f, 10, KL_PT_LINETO}});
      EXPECT_TRUE(
          ext_->DrawPath(dc.dc(), &path, nullptr, &pen, 0xFF30A050, stroke, KL_FILL_WINDING));
      first.insert(dc.Rgb(4, 10));
      for (int x = 5; x < 5 + n; ++x) inside.insert(dc.Rgb(x, 10));
      last.insert(dc.Rgb(5 + n, 10));
    }
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(inside.size(), 1u);
    EXPECT_EQ(last, first);
  }
}

// The extension keeps its rasteriser and paths between calls, and each
// thread the points it prepares: what one call leaves (an even-odd rule, a
// clip box, cells, vertices, figures, the smoothing decision) must not
// reach the next, which draws what a fresh extension draws as the first
// drawing of a fresh thread.
TEST_F(GdiplusExtTest, EachPathDrawsAsIfItWereTheFirst) {
  // Two squares wound alike overlap: the winding rule fills the overlap,
  // the even-odd rule leaves it empty.
  const CKL_PathData overlap = MakePath({{2, 2, KL_PT_MOVETO},
                                         {14, 2, KL_PT_LINETO},
                                         {14, 14, KL_PT_LINETO},
                                         {2, 14, KL_PT_LINETO | KL_PT_CLOSEFIGURE},
                                         {8, 8, KL_PT_MOVETO},
                                         {20, 8, KL_PT_LINETO},
                                         {20, 20, KL_PT_LINETO},
                                         {8, 20, KL_PT_LINETO | KL_PT_CLOSEFIGURE}});
  const CKL_PathData sliver =
      MakePath({{3, 3, KL_PT_MOVETO}, {20, 12, KL_PT_LINETO}, {3.5f, 3.5f, KL_PT_LINETO}});
  const CKL_PathData star = MakePath({{12, 1, KL_PT_MOVETO},
                                      {19, 22, KL_PT_LINETO},
                                      {1, 8, KL_PT_LINETO},
                                      {23, 8, KL_PT_LINETO},
                                      {5, 22, KL_PT_LINETO | KL_PT_CLOSEFIGURE}});
  CKL_GraphStateData wide;
  wide.line_width_ = 3;
  CKL_GraphStateData thin;
  thin.line_width_ = 1;
  const CKL_Matrix half(0.5f, 0, 0, 0.5f, 0.25f, 0.75f);
  // Many curved figures, then paths of fewer points and figures.
  std::vector<KL_PATHPOINT> drops;
  for (int figure = 0; figure < 12; ++figure) {
    const float x = 1 + static_cast<float>(figure % 4) * 5.5f;
    const float y = 1 + static_cast<float>(figure / 4) * 7.5f;
    drops.push_back({x, y, KL_PT_MOVETO});
    drops.push_back({x + 4, y + 1, KL_PT_BEZIERTO});
    drops.push_back({x + 4.5f, y + 5, KL_PT_BEZIERTO});
    drops.push_back({x + 1, y + 6, KL_PT_BEZIERTO | KL_PT_CLOSEFIGURE});
  }
  const CKL_PathData curved = MakePath(drops);
  struct Step {
    const CKL_PathData* path;
    const CKL_Matrix* matrix;
    const CKL_GraphStateData* state;
    KL_UINT32 fill;
    KL_UINT32 stroke;
    KL_INT32 mode;
  };
  const Step steps[] = {
      {&curved, &half, &wide, 0xFFE0A020, kBlack, KL_FILL_WINDING},
      // Upright lines alone, under a pen of a pixel: drawn without smoothing.
      {&overlap, nullptr, &thin, 0, kBlack, 0},
      {&star, nullptr, &wide, 0xFFFF0000, 0xC00000FF, KL_FILL_ALTERNATE},
      {&overlap, nullptr, nullptr, 0xFF008000, 0, KL_FILL_WINDING},
      {&sliver, nullptr, nullptr, kBlack, 0, KL_FILL_WINDING},
      {&overlap, &half, &thin, 0x80FF00FF, kBlack, KL_FILL_ALTERNATE},
      {&star, nullptr, &thin, 0, 0xFF008000, 0},
      {&overlap, nullptr, &wide, 0xFF0000FF, 0x80000000, KL_FILL_WINDING | KL_FILL_FULLCOVER},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    const Step& step = steps[i];
    SectionDC kept(24, 24);
    SectionDC fresh_dc(24, 24);
    EXPECT_TRUE(ext_->DrawPath(kept.dc(), step.path, step.matrix, step.state, step.fill,
                               step.stroke, step.mode));
    std::thread fresh_thread([&] {
      CKL_GdiplusExt fresh;
      ASSERT_TRUE(fresh.Load());
      EXPECT_TRUE(fresh.DrawPath(fresh_dc.dc(), step.path, step.matrix, step.state, step.fill,
                                 step.stroke, step.mode));
    });
    fresh_thread.join();
    EXPECT_GT(Ink(fresh_dc), 0);
    EXPECT_TRUE(SamePixels(kept, fresh_dc));
  }
}

// A figure stroked again under a matrix of the same scale (the same icon
// on many annotations) maps the outline the extension kept: it must draw
// what a fresh extension draws, and a figure or pen that differs in any way
// from a kept one must be stroked anew.
TEST_F(GdiplusExtTest, StrokedFigureDrawnAgainDrawsAsIfItWereTheFirst) {
  const std::vector<KL_PATHPOINT> figure = {{4, 4, KL_PT_MOVETO},
                                            {20, 4, KL_PT_LINETO},
                                            {24, 8, KL_PT_LINETO},
                                            {24, 24, KL_PT_LINETO},
                                            {4, 24, KL_PT_LINETO | KL_PT_CLOSEFIGURE},
                                            {8, 12, KL_PT_MOVETO},
                                            {20, 12, KL_PT_LINETO},
                                            {8, 18, KL_PT_MOVETO},
                                            {12, 14, KL_PT_BEZIERTO},
                                            {16, 22, KL_PT_BEZIERTO},
                                            {20, 18, KL_PT_BEZIERTO}};
  std::vector<KL_PATHPOINT> moved = figure;
  moved[2].x += 0.001f;
  std::vector<KL_PATHPOINT> open = figure;
  open[4].flag = KL_PT_LINETO;
  const CKL_PathData base_path = MakePath(figure);
  const CKL_PathData moved_path = MakePath(moved);
  const CKL_PathData open_path = MakePath(open);

  struct Pen {
    float width;
    KL_INT32 cap;
    KL_INT32 join;
    float miter;
    std::vector<float> dashes;
    float phase;
  };
  const Pen pens[] = {
      {1.5f, CKL_GraphStateData::LineCapButt, CKL_GraphStateData::LineJoinMiter, 10, {}, 0},
      {1.6f, CKL_GraphStateData::LineCapButt, CKL_GraphStateData::LineJoinMiter, 10, {}, 0},
      {1.5f, CKL_GraphStateData::LineCapRound, CKL_GraphStateData::LineJoinMiter, 10, {}, 0},
      {1.5f, CKL_GraphStateData::LineCapButt, CKL_GraphStateData::LineJoinBevel, 10, {}, 0},
      {1.5f, CKL_GraphStateData::LineCapButt, CKL_GraphStateData::LineJoinMiter, 1.2f, {}, 0},
      {1.5f, CKL_GraphStateData::LineCapButt, CKL_GraphStateData::LineJoinMiter, 10, {2, 1}, 0},
      {1.5f, CKL_GraphStateData::LineCapButt, CKL_GraphStateData::LineJoinMiter, 10, {2, 1}, 0.5f},
      {1.5f, CKL_GraphStateData::LineCapButt, CKL_GraphStateData::LineJoinMiter, 10, {2, 2}, 0},
  };
  const CKL_Matrix place(1, 0, 0, 1, 0.25f, 0.5f);
  const CKL_Matrix whole(1, 0, 0, 1, 3, 2);
  const CKL_Matrix part(1, 0, 0, 1, 3.4f, 1.7f);
  const CKL_Matrix larger(1.5f, 0, 0, 1.5f, 0.25f, 0.5f);
  const CKL_Matrix turned(0, 1, -1, 0, 38, 0.5f);
  struct Step {
    const CKL_PathData* path;
    const CKL_Matrix* matrix;
    int pen;
    KL_UINT32 stroke;
  };
  // Each variant follows the figure it differs from, whose outlines are
  // then still kept.
  const Step steps[] = {
      {&base_path, &place, 0, kBlack},    {&base_path, &whole, 0, kBlack},
      {&base_path, &part, 0, 0x80FF0000}, {&base_path, &larger, 0, kBlack},
      {&base_path, &part, 0, kBlack},     {&base_path, &turned, 0, kBlack},
      {&moved_path, &part, 0, kBlack},    {&base_path, &part, 0, kBlack},
      {&open_path, &part, 0, kBlack},     {&base_path, &part, 0, kBlack},
      {&base_path, &part, 1, kBlack},     {&base_path, &part, 0, kBlack},
      {&base_path, &part, 2, kBlack},     {&base_path, &part, 0, kBlack},
      {&base_path, &part, 3, kBlack},     {&base_path, &part, 0, kBlack},
      {&base_path, &part, 4, kBlack},     {&base_path, &part, 0, kBlack},
      {&base_path, &part, 5, kBlack},     {&base_path, &whole, 6, kBlack},
      {&base_path, &place, 7, kBlack},    {&base_path, &whole, 5, kBlack},
      {&base_path, &whole, 0, kBlack},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    const Step& step = steps[i];
    const Pen& pen = pens[step.pen];
    CKL_GraphStateData gs;
    gs.line_width_ = pen.width;
    gs.line_cap_ = pen.cap;
    gs.line_join_ = pen.join;
    gs.miter_limit_ = pen.miter;
    if (!pen.dashes.empty()) {
      ASSERT_TRUE(gs.SetDashCount(static_cast<int>(pen.dashes.size())));
      std::copy(pen.dashes.begin(), pen.dashes.end(), gs.dash_array_);
      gs.dash_phase_ = pen.phase;
    }
    SectionDC kept(40, 40);
    SectionDC fresh_dc(40, 40);
    EXPECT_TRUE(ext_->DrawPath(kept.dc(), step.path, step.matrix, &gs, 0xFFFFE060, step.stroke,
                               KL_FILL_ALTERNATE));
    CKL_GdiplusExt fresh;
    ASSERT_TRUE(fresh.Load());
    EXPECT_TRUE(fresh.DrawPath(fresh_dc.dc(), step.path, step.matrix, &gs, 0xFFFFE060, step.stroke,
                               KL_FILL_ALTERNATE));
    EXPECT_GT(Ink(fresh_dc), 0);
    EXPECT_TRUE(SamePixels(kept, fresh_dc));
  }
}

// A wide pen's joins and caps reach past the figure's box, and the box the
// stroke is drawn in must hold all of it: a clipped miter of limit L and
// half width w ends in corners up to w * sqrt(L^2 + 1) from the vertex (a
// path that turns back on itself reaches that far), a square cap in
// corners w * sqrt(2) from the end. Each figure is turned so that its
// farthest corner points right; its ink ends where that corner is.
TEST_F(GdiplusExtTest, WidePenJoinsAndCapsAreDrawnToTheirCorners) {
  constexpr double kPi = 3.14159265358979323846;
  constexpr double kHalf = 50;  // half of the pen's width of 100
  constexpr double kLimit = 2;
  constexpr double kArm = 150;
  const double vx = 150, vy = 150;
  struct Case {
    const char* name;
    KL_INT32 cap;
    std::vector<KL_PATHPOINT> points;
    double right;  // where the ink ends
  };
  auto at = [](double x, double y, KL_INT32 flag) {
    return KL_PATHPOINT{static_cast<float>(x), static_cast<float>(y), flag};
  };
  std::vector<Case> cases;
  {
    // A V whose arms meet at 4 degrees: its miter passes the limit and is
    // cut square to the bisector at kLimit half widths from the vertex.
    const double half_angle = 2 * kPi / 180;
    const double cut = kLimit * kHalf;
    const double side = (kHalf / std::sin(half_angle) - cut) * std::tan(half_angle);
    const double turn = -std::atan2(side, cut);
    const double back = turn + kPi;
    cases.push_back({"clipped miter of a sharp V",
                     CKL_GraphStateData::LineCapButt,
                     {at(vx + kArm * std::cos(back - half_angle),
                         vy + kArm * std::sin(back - half_angle), KL_PT_MOVETO),
                      at(vx, vy, KL_PT_LINETO),
                      at(vx + kArm * std::cos(back + half_angle),
                         vy + kArm * std::sin(back + half_angle), KL_PT_LINETO)},
                     vx + std::hypot(cut, side)});
  }
  {
    const double turn = -std::atan2(1, kLimit);
    const double ax = vx - kArm * std::cos(turn), ay = vy - kArm * std::sin(turn);
    cases.push_back({"a line that turns back on itself",
                     CKL_GraphStateData::LineCapButt,
                     {at(ax, ay, KL_PT_MOVETO), at(vx, vy, KL_PT_LINETO), at(ax, ay, KL_PT_LINETO)},
                     vx + kHalf * std::sqrt(kLimit * kLimit + 1)});
  }
  {
    const double ax = vx - kArm * std::cos(kPi / 4), ay = vy + kArm * std::sin(kPi / 4);
    cases.push_back({"square cap of a line at 45 degrees",
                     CKL_GraphStateData::LineCapSquare,
                     {at(ax, ay, KL_PT_MOVETO), at(vx, vy, KL_PT_LINETO)},
                     vx + kHalf * std::sqrt(2.0)});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SectionDC dc(320, 320);
    CKL_PathData path = MakePath(c.points);
    CKL_GraphStateData gs;
    gs.line_width_ = static_cast<float>(2 * kHalf);
    gs.line_cap_ = c.cap;
    gs.line_join_ = CKL_GraphStateData::LineJoinMiter;
    gs.miter_limit_ = static_cast<float>(kLimit);
    EXPECT_TRUE(ext_->DrawPath(dc.dc(), &path, nullptr, &gs, 0, kBlack, 0));
    int last_inked_column = -1;
    for (int x = 0; x < dc.width(); ++x)
      for (int y = 0; y < dc.height(); ++y)
        if (dc.Rgb(x, y) != 0xFFFFFFu) last_inked_column = x;
    EXPECT_GE(last_inked_column + 1, c.right - 1.5);
    EXPECT_LE(last_inked_column + 1, c.right + 1);
  }
}

// A note-like icon: a folded square and a curved mark inside it.
std::vector<KL_PATHPOINT> NoteIconPoints() {
  return {{4, 4, KL_PT_MOVETO},
          {20, 4, KL_PT_LINETO},
          {24, 8, KL_PT_LINETO},
          {24, 24, KL_PT_LINETO},
          {4, 24, KL_PT_LINETO | KL_PT_CLOSEFIGURE},
          {8, 18, KL_PT_MOVETO},
          {12, 14, KL_PT_BEZIERTO},
          {16, 22, KL_PT_BEZIERTO},
          {20, 18, KL_PT_BEZIERTO | KL_PT_CLOSEFIGURE}};
}

// A path drawn again with the same inputs in the same box (an annotation
// repainted where it was) puts the pixels the extension kept: it must draw
// what a fresh extension draws, over whatever lies beneath, and any input
// that differs from a kept drawing's must be drawn anew.
TEST_F(GdiplusExtTest, PathDrawnAgainDrawsAsIfItWereTheFirst) {
  const std::vector<KL_PATHPOINT> icon = NoteIconPoints();
  std::vector<KL_PATHPOINT> moved = icon;
  moved[2].x += 0.001f;
  std::vector<KL_PATHPOINT> open = icon;
  open[4].flag = KL_PT_LINETO;
  const CKL_PathData icon_path = MakePath(icon);
  const CKL_PathData moved_path = MakePath(moved);
  const CKL_PathData open_path = MakePath(open);
  const CKL_Matrix place(1, 0, 0, 1, 0.25f, 0.5f);
  const CKL_Matrix nudged(1, 0, 0, 1, 0.25f + 1.0f / 512, 0.5f);
  const CKL_Matrix whole(1, 0, 0, 1, 3, 2);
  const CKL_Matrix zoomed(1.25f, 0, 0, 1.25f, 0.25f, 0.5f);
  const CKL_Matrix turned(0, 1, -1, 0, 38.3f, 0.5f);
  const CKL_Matrix flipped(1, 0, 0, -1, 0.25f, 36.7f);
  struct Step {
    const CKL_PathData* path;
    const CKL_Matrix* matrix;
    float width;
    float dash;
    KL_UINT32 fill;
    KL_UINT32 stroke;
    KL_INT32 mode;
    KL_UINT32 background;
    RECT clip;
  };
  constexpr KL_INT32 kEvenOdd = KL_FILL_ALTERNATE;
  constexpr KL_INT32 kWinding = KL_FILL_WINDING;
  constexpr KL_UINT32 kNote = 0xFFFFE060;
  constexpr KL_UINT32 kWhite = 0xFFFFFF;
  constexpr KL_UINT32 kBlue = 0x804020;
  constexpr RECT kAll{0, 0, 40, 40};
  constexpr RECT kPart{6, 3, 40, 21};
  // Each variant follows the drawing it differs from, which is then kept.
  const Step steps[] = {
      {&icon_path, &place, 1.5f, 0, kNote, kBlack, kEvenOdd, kWhite, kAll},
      {&icon_path, &place, 1.5f, 0, kNote, kBlack, kEvenOdd, kWhite, kAll},
      {&icon_path, &place, 1.5f, 0, kNote, kBlack, kEvenOdd, kBlue, kAll},
      {&icon_path, &place, 1.5f, 0, kNote, kBlack, kEvenOdd, kWhite, kPart},
      {&icon_path, &place, 1.5f, 0, kNote, kBlack, kEvenOdd, kBlue, kPart},
      {&icon_path, &nudged, 1.5f, 0, kNote, kBlack, kEvenOdd, kWhite, kAll},
      {&icon_path, &whole, 1.5f, 0, kNote, kBlack, kEvenOdd, kWhite, kAll},
      {&icon_path, &zoomed, 1.5f, 0, kNote, kBlack, kEvenOdd, kWhite, kAll},
      {&icon_path, &turned, 1.5f, 0, kNote, kBlack, kEvenOdd, kWhite, kAll},
      {&icon_path, &flipped, 1.5f, 0, kNote, kBlack, kEvenOdd, kWhite, kAll},
      {&icon_path, &place, 1.5f, 0, kNote, kBlack, kEvenOdd, kWhite, kAll},
      {&moved_path, &place, 1.5f, 0, kNote, kBlack, kEvenOdd, kWhite, kAll},
      {&open_path, &place, 1.5f, 0, kNote, kBlack, kEvenOdd, kWhite, kAll},
      {&icon_path, &place, 1.51f, 0, kNote, kBlack, kEvenOdd, kWhite, kAll},
      {&icon_path, &place, 1.5f, 2, kNote, kBlack, kEvenOdd, kWhite, kAll},
      {&icon_path, &place, 1.5f, 3, kNote, kBlack, kEvenOdd, kWhite, kAll},
      {&icon_path, &place, 1.5f, 0, 0xFF60E0FF, kBlack, kEvenOdd, kWhite, kAll},
      {&icon_path, &place, 1.5f, 0, 0x80FFE060, kBlack, kEvenOdd, kWhite, kAll},
      {&icon_path, &place, 1.5f, 0, kNote, 0x80FF0000, kEvenOdd, kWhite, kAll},
      {&icon_path, &place, 1.5f, 0, kNote, 0, kEvenOdd, kWhite, kAll},
      {&icon_path, &nudged, 1.5f, 0, kNote, 0, kEvenOdd, kWhite, kAll},
      {&icon_path, &place, 1.5f, 0, kNote, kBlack, kWinding, kWhite, kAll},
      {&icon_path, &place, 1.5f, 0, kNote, kBlack, kEvenOdd | KL_FILL_FULLCOVER, kWhite, kAll},
      {&icon_path, &place, 1.5f, 0, 0, kBlack, 0, kWhite, kAll},
      {&icon_path, &place, 1.5f, 0, kNote, kBlack, kEvenOdd, kBlue, kAll},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    const Step& step = steps[i];
    CKL_GraphStateData gs;
    gs.line_width_ = step.width;
    if (step.dash > 0) {
      ASSERT_TRUE(gs.SetDashCount(2));
      gs.dash_array_[0] = gs.dash_array_[1] = step.dash;
    }
    SectionDC kept(40, 40);
    SectionDC fresh_dc(40, 40);
    for (SectionDC* dc : {&kept, &fresh_dc}) {
      HBRUSH brush = CreateSolidBrush(step.background);
      FillRect(dc->dc(), &kAll, brush);
      DeleteObject(brush);
      IntersectClipRect(dc->dc(), step.clip.left, step.clip.top, step.clip.right, step.clip.bottom);
    }
    EXPECT_TRUE(
        ext_->DrawPath(kept.dc(), step.path, step.matrix, &gs, step.fill, step.stroke, step.mode));
    CKL_GdiplusExt fresh(0);
    ASSERT_TRUE(fresh.Load());
    EXPECT_TRUE(fresh.DrawPath(fresh_dc.dc(), step.path, step.matrix, &gs, step.fill, step.stroke,
                               step.mode));
    EXPECT_TRUE(SamePixels(kept, fresh_dc));
  }
}

// A drawing whose edges are a kept drawing's moved by whole pixels puts the
// kept pixels there (the same icon on many annotations). It must draw what
// an extension that keeps nothing draws at every offset: whole pixels away
// (shared), fractions of a pixel away, down to 1/512 (never shared), and
// under a clip that stays where it was (which cuts the moved drawing
// elsewhere) or moves with it.
TEST_F(GdiplusExtTest, DrawingMovedByWholePixelsDrawsAsIfItWereTheFirst) {
  const CKL_PathData icon = MakePath(NoteIconPoints());
  // Open figures, filled: the rasteriser closes each.
  const CKL_PathData zigzag = MakePath({{0, 0, KL_PT_MOVETO},
                                        {8, -14, KL_PT_LINETO},
                                        {12, 3, KL_PT_LINETO},
                                        {14, 10, KL_PT_MOVETO},
                                        {22, -4, KL_PT_BEZIERTO},
                                        {24, 8, KL_PT_BEZIERTO},
                                        {20, 12, KL_PT_BEZIERTO}});
  using GS = CKL_GraphStateData;
  struct Look {
    const char* name;
    const CKL_PathData* path;
    float a, b, c, d;  // the matrix without its offset
    float width;
    KL_INT32 cap;
    float dash;
    KL_UINT32 fill;
    KL_UINT32 stroke;
    KL_INT32 mode;
  };
  const Look looks[] = {
      {"note at a zoom", &icon, 1.3333f, 0, 0, -1.3333f, 1, GS::LineCapButt, 0, 0xFFFFE060, kBlack,
       KL_FILL_WINDING},
      {"translucent, turned", &icon, 0.866f, 0.5f, -0.5f, 0.866f, 2, GS::LineCapRound, 0,
       0x80FFE060, 0x80000080, KL_FILL_ALTERNATE},
      {"dashed stroke alone", &icon, 1, 0, 0, 1, 1.5f, GS::LineCapSquare, 2, 0, 0xC0204060, 0},
      {"open figures filled", &zigzag, 1.25f, 0, 0, 1.25f, 0, 0, 0, 0xFF3060C0, 0, KL_FILL_WINDING},
  };
  struct Offset {
    float x, y;
  };
  // After the first, whole pixels and fractions of a pixel from it, and
  // fractions again from a whole-pixel offset.
  const Offset offsets[] = {{10.3f, 30.6f},
                            {11.3f, 30.6f},
                            {10.3f, 33.6f},
                            {27.3f, 21.6f},
                            {10.3f + 1.0f / 512, 30.6f},
                            {10.3f, 30.6f + 1.0f / 256},
                            {10.8f, 30.1f},
                            {11.3f + 1.0f / 3, 31.6f},
                            {4.3f, 38.6f},
                            {10.3f, 30.6f}};
  for (const Look& look : looks) {
    SCOPED_TRACE(look.name);
    CKL_GraphStateData gs;
    gs.line_width_ = look.width;
    gs.line_cap_ = look.cap;
    gs.miter_limit_ = 4;
    if (look.dash > 0) {
      ASSERT_TRUE(gs.SetDashCount(2));
      gs.dash_array_[0] = look.dash;
      gs.dash_array_[1] = look.dash * 0.5f;
    }
    CKL_GdiplusExt keeping(1 << 20);
    ASSERT_TRUE(keeping.Load());
    // 0: no clip; 1: a clip that stays, cutting the drawings; 2: a clip that
    // moves with the drawing by whole pixels.
    for (int clip = 0; clip < 3; ++clip) {
      for (size_t i = 0; i < std::size(offsets); ++i) {
        SCOPED_TRACE(testing::Message() << "clip " << clip << ", offset " << i);
        const Offset& at = offsets[i];
        const CKL_Matrix matrix(look.a, look.b, look.c, look.d, at.x, at.y);
        SectionDC kept(72, 72, 0xC0C0C0);
        SectionDC fresh_dc(72, 72, 0xC0C0C0);
        for (SectionDC* dc : {&kept, &fresh_dc}) {
          if (clip == 1) IntersectClipRect(dc->dc(), 14, 20, 40, 44);
          const int dx = static_cast<int>(std::floor(at.x));
          const int dy = static_cast<int>(std::floor(at.y));
          if (clip == 2) IntersectClipRect(dc->dc(), dx + 4, dy - 16, dx + 22, dy + 14);
        }
        ASSERT_TRUE(keeping.DrawPath(kept.dc(), look.path, &matrix, look.width > 0 ? &gs : nullptr,
                                     look.fill, look.stroke, look.mode));
        // Keeping nothing, it rasterises every drawing.
        CKL_GdiplusExt fresh(0);
        ASSERT_TRUE(fresh.Load());
        ASSERT_TRUE(fresh.DrawPath(fresh_dc.dc(), look.path, &matrix,
                                   look.width > 0 ? &gs : nullptr, look.fill, look.stroke,
                                   look.mode));
        EXPECT_TRUE(SamePixels(kept, fresh_dc));
      }
    }
  }
}

// A drawing without curves whose offset has the fractions of a kept one's
// is found by where it stands against whole pixels, before its edges are
// made (notes on a page at a zoom that places them alike). It must draw what
// an extension that keeps nothing draws: at offsets whole pixels apart on
// either side of the powers of two (where the spacing of doubles changes),
// straddling them, at fractions a float's step apart, under a clip that
// cuts it and moves with it or stays.
TEST_F(GdiplusExtTest, DrawingPlacedAsAKeptOneDrawsAsIfItWereTheFirst) {
  // A note without curves: its sheet with a turned corner, and three lines.
  const CKL_PathData note = MakePath({{0, 0, KL_PT_MOVETO},
                                      {16, 0, KL_PT_LINETO},
                                      {20, 4, KL_PT_LINETO},
                                      {20, 18, KL_PT_LINETO},
                                      {0, 18, KL_PT_LINETO | KL_PT_CLOSEFIGURE},
                                      {3, 5, KL_PT_MOVETO},
                                      {17, 5, KL_PT_LINETO},
                                      {3, 9, KL_PT_MOVETO},
                                      {17, 9, KL_PT_LINETO},
                                      {3, 13, KL_PT_MOVETO},
                                      {12, 13.5f, KL_PT_LINETO}});
  using GS = CKL_GraphStateData;
  struct Look {
    const char* name;
    float a, b, c, d;
    float width;
    KL_INT32 join;
    float dash;
    KL_UINT32 fill;
    KL_UINT32 stroke;
  };
  const Look looks[] = {
      {"at 100 %", 1.3333334f, 0, 0, -1.3333334f, 0.6f, GS::LineJoinMiter, 0, 0xFFFFFF00, kBlack},
      {"at a fitted zoom", 1.0392157f, 0, 0, -1.0404041f, 0.6f, GS::LineJoinMiter, 0, 0xFFFFFF00,
       kBlack},
      {"turned, translucent, dashed", 0.866f, 0.5f, -0.5f, 0.866f, 1.5f, GS::LineJoinRound, 2,
       0x80FFE060, 0xC0000080},
  };
  const float fractions[] = {0, 0.33333334f, 0.6666667f, 0.27450976f, 0.27450976f + 1.0f / 4096};
  // Whole pixels about 256 and 512, about a small window and within a
  // pixel of the DC's edge.
  const int xs[] = {1,   30,  226, 232, 240, 250, 254, 258, 290,
                    294, 298, 480, 488, 494, 500, 506, 540, 575};
  const int ys[] = {26,  60,  230, 250, 254, 260, 268, 300, 306,
                    310, 316, 490, 500, 508, 514, 530, 559};
  std::mt19937 random(331);
  for (const Look& look : looks) {
    SCOPED_TRACE(look.name);
    CKL_GraphStateData gs;
    gs.line_width_ = look.width;
    gs.line_join_ = look.join;
    gs.miter_limit_ = 10;
    if (look.dash > 0) {
      ASSERT_TRUE(gs.SetDashCount(2));
      gs.dash_array_[0] = look.dash;
      gs.dash_array_[1] = look.dash * 0.5f;
    }
    CKL_GdiplusExt keeping(1 << 20);
    ASSERT_TRUE(keeping.Load());
    CKL_GdiplusExt fresh(0);
    ASSERT_TRUE(fresh.Load());
    SectionDC kept(600, 580, 0xC0C0C0);
    SectionDC fresh_dc(600, 580, 0xC0C0C0);
    // A clip that stays, cutting the drawings that reach it.
    for (SectionDC* dc : {&kept, &fresh_dc}) IntersectClipRect(dc->dc(), 0, 0, 590, 570);
    // 0: no clip of its own; 1: one that moves with the drawing and cuts
    // it; 2: a window smaller than the drawing, where it stays.
    struct Drawing {
      float x, y;
      int clip;
    };
    // First, before anything else is drawn in the window: drawings at the
    // same fractions whose boxes start alike, which the window cuts short by
    // different amounts, the shorter first.
    std::vector<Drawing> drawings = {{311 + fractions[1], 332 + fractions[2], 2},
                                     {309 + fractions[1], 332 + fractions[2], 2}};
    for (int i = 0; i < 300; ++i) {
      const float x = static_cast<float>(xs[random() % std::size(xs)]) +
                      fractions[random() % std::size(fractions)];
      const float y = static_cast<float>(ys[random() % std::size(ys)]) +
                      fractions[random() % std::size(fractions)];
      drawings.push_back({x, y, static_cast<int>(random() % 3)});
    }
    // Drawings at the same fractions, each cut to the window on every side.
    for (const int x : {290, 294, 298, 290})
      drawings.push_back({x + fractions[1], 316 + fractions[2], 2});
    for (size_t i = 0; i < drawings.size(); ++i) {
      const float x = drawings[i].x;
      const float y = drawings[i].y;
      const int clip = drawings[i].clip;
      SCOPED_TRACE(testing::Message()
                   << "drawing " << i << " at " << x << ", " << y << ", clip " << clip);
      const CKL_Matrix matrix(look.a, look.b, look.c, look.d, x, y);
      const int dx = static_cast<int>(std::floor(x));
      const int dy = static_cast<int>(std::floor(y));
      for (SectionDC* dc : {&kept, &fresh_dc}) {
        SaveDC(dc->dc());
        if (clip == 1) IntersectClipRect(dc->dc(), dx + 3, dy - 20, dx + 18, dy + 8);
        if (clip == 2) IntersectClipRect(dc->dc(), 300, 300, 312, 312);
      }
      ASSERT_TRUE(keeping.DrawPath(kept.dc(), &note, &matrix, &gs, look.fill, look.stroke,
                                   KL_FILL_WINDING));
      ASSERT_TRUE(fresh.DrawPath(fresh_dc.dc(), &note, &matrix, &gs, look.fill, look.stroke,
                                 KL_FILL_WINDING));
      for (SectionDC* dc : {&kept, &fresh_dc}) RestoreDC(dc->dc(), -1);
      // Only the drawing's neighbourhood can have changed.
      bool same = true;
      for (int py = std::max(dy - 40, 0); py < std::min(dy + 40, kept.height()); ++py)
        for (int px = std::max(dx - 24, 0); px < std::min(dx + 40, kept.width()); ++px)
          same = same && kept.Rgb(px, py) == fresh_dc.Rgb(px, py);
      ASSERT_TRUE(same);
    }
  }
}

// Doubles are spaced twice as wide from 256 up as below it, so a sum that is
// exact below may round above. This bar's left edge lies a * x0 =
// 107.5 / 256 - 2^-45 pixels right of the offset (a and x0 floats, their
// product exact), just short of where the rasteriser's 1/256-pixel rounding
// turns from step 107 to 108. Offset by 200 the sum is exact and rounds to
// step 107; offset by 300, where doubles are 2^-44 apart, it is a tie that
// rounds up onto the turn, and so to step 108. Drawings at the same
// fractions 100 pixels apart then differ in their left column, and neither
// may be taken for the other.
TEST_F(GdiplusExtTest, DrawingInAnotherBinadeIsNotTakenForAKeptOne) {
  const float a = 6237817.0f / 8388608.0f;
  const float x0 = 2368567.0f / 4194304.0f;
  const CKL_PathData bar = MakePath({{x0, 0, KL_PT_MOVETO},
                                     {8, 0, KL_PT_LINETO},
                                     {8, 10, KL_PT_LINETO},
                                     {x0, 10, KL_PT_LINETO | KL_PT_CLOSEFIGURE}});
  for (const auto& offsets : {std::array<float, 2>{200, 300}, std::array<float, 2>{300, 200}}) {
    SCOPED_TRACE(testing::Message() << "first at " << offsets[0]);
    CKL_GdiplusExt keeping(1 << 20);
    ASSERT_TRUE(keeping.Load());
    CKL_GdiplusExt fresh(0);
    ASSERT_TRUE(fresh.Load());
    SectionDC kept(320, 120);
    SectionDC fresh_dc(320, 120);
    for (const float e : offsets) {
      const CKL_Matrix matrix(a, 0, 0, 1, e, 100);
      ASSERT_TRUE(keeping.DrawPath(kept.dc(), &bar, &matrix, nullptr, kBlack, 0, KL_FILL_WINDING));
      ASSERT_TRUE(
          fresh.DrawPath(fresh_dc.dc(), &bar, &matrix, nullptr, kBlack, 0, KL_FILL_WINDING));
    }
    // The left columns' coverage differs by one step.
    EXPECT_NE(fresh_dc.Rgb(200, 105), fresh_dc.Rgb(300, 105));
    EXPECT_TRUE(SamePixels(kept, fresh_dc));
  }
}

// A small drawing's passes are covered pixel by pixel from their logged
// edges, not through the general rasteriser's sorted cells. Edges of every
// kind (steep, shallow, vertical, horizontal, on pixel and row boundaries,
// crossing each other, cut by the DC's clip box or ending on it) must give
// the pixels of an extension that keeps nothing, which rasterises each pass
// in the general way: fills by either rule, aliased or not, translucent or
// opaque, and pens of several widths over them.
TEST_F(GdiplusExtTest, SmallDrawingsCoverTheirPixelsAsTheGeneralRasteriserDoes) {
  std::mt19937 random(331);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  // Whole pixels, quarters, and 1/64 steps, so that edges often start, end
  // or run on cell boundaries.
  auto place = [&](int extent) {
    const int step = std::array<int, 3>{1, 4, 64}[static_cast<size_t>(pick(3))];
    return static_cast<float>(pick(extent * step + 1)) / static_cast<float>(step);
  };
  const KL_UINT32 alphas[] = {0xFF000000, 0x80000000, 0x01000000, 0};
  const KL_INT32 modes[] = {KL_FILL_WINDING, KL_FILL_ALTERNATE, KL_FILL_WINDING | KL_FILL_FULLCOVER,
                            KL_FILL_ALTERNATE | KL_FILL_FULLCOVER, 0};
  const float widths[] = {0, 0.5f, 1, 2.5f};
  for (int i = 0; i < 300; ++i) {
    SCOPED_TRACE(i);
    std::vector<KL_PATHPOINT> points;
    const int figures = 1 + pick(3);
    for (int f = 0; f < figures; ++f) {
      const int count = 2 + pick(8);
      for (int k = 0; k < count; ++k) {
        KL_INT32 flag = k == 0 ? KL_PT_MOVETO : KL_PT_LINETO;
        if (k > 0 && k + 2 < count && pick(4) == 0) {
          for (int c = 0; c < 3; ++c, ++k) points.push_back({place(24), place(24), KL_PT_BEZIERTO});
          --k;
          continue;
        }
        // Repeat a coordinate now and then: vertical and horizontal edges.
        float x = place(24), y = place(24);
        if (k > 0 && pick(3) == 0) x = points.back().x;
        if (k > 0 && pick(3) == 0) y = points.back().y;
        points.push_back({x, y, flag});
      }
      if (pick(2)) points.back().flag |= KL_PT_CLOSEFIGURE;
    }
    const CKL_PathData path = MakePath(points);
    const CKL_Matrix matrix(1, 0, 0, 1, place(6), place(6));
    const KL_INT32 mode = modes[pick(5)];
    const KL_UINT32 fill = alphas[pick(3)] | (random() & 0xFFFFFF);
    const float width = widths[pick(4)];
    const KL_UINT32 stroke = alphas[pick(4)] | (random() & 0xFFFFFF);
    CKL_GraphStateData gs;
    gs.line_width_ = width;
    gs.miter_limit_ = 4;
    const bool clip = pick(3) == 0;
    const RECT cut{pick(12), pick(12), 16 + pick(16), 16 + pick(16)};
    SectionDC kept(32, 32, 0x808080);
    SectionDC fresh_dc(32, 32, 0x808080);
    for (SectionDC* dc : {&kept, &fresh_dc})
      if (clip) IntersectClipRect(dc->dc(), cut.left, cut.top, cut.right, cut.bottom);
    const CKL_GraphStateData* pen = width > 0 ? &gs : nullptr;
    CKL_GdiplusExt keeping;
    ASSERT_TRUE(keeping.Load());
    ASSERT_TRUE(keeping.DrawPath(kept.dc(), &path, &matrix, pen, fill, stroke, mode));
    CKL_GdiplusExt fresh(0);
    ASSERT_TRUE(fresh.Load());
    ASSERT_TRUE(fresh.DrawPath(fresh_dc.dc(), &path, &matrix, pen, fill, stroke, mode));
    EXPECT_TRUE(SamePixels(kept, fresh_dc));
  }
}

// More drawings than an extension keeps: the oldest give way, and drawing
// them all again, in order and backwards, still draws what extensions that
// keep nothing draw.
TEST_F(GdiplusExtTest, DrawingsBeyondWhatIsKeptDrawAsIfTheyWereTheFirst) {
  // A 64 KB ring holds about fourteen 32 x 32 drawings.
  CKL_GdiplusExt keeping(64 << 10);
  ASSERT_TRUE(keeping.Load());
  constexpr int kDrawings = 40;
  SectionDC kept(64, 64);
  SectionDC fresh_dc(64, 64);
  auto draw = [&](int i) {
    // Each a different box, fractionally placed, in a translucent colour of
    // its own, so that every drawing shows in what lies beneath.
    const float at = 1.5f + static_cast<float>(i % 20) + static_cast<float>(i) / 64;
    const CKL_PathData box = Rect(at, at * 0.5f, at + 28.5f, at * 0.5f + 29.25f);
    const KL_UINT32 colour = 0x30000000 | static_cast<KL_UINT32>(i * 0x030507);
    EXPECT_TRUE(keeping.DrawPath(kept.dc(), &box, nullptr, nullptr, colour, 0, KL_FILL_WINDING));
    CKL_GdiplusExt fresh(0);
    ASSERT_TRUE(fresh.Load());
    EXPECT_TRUE(fresh.DrawPath(fresh_dc.dc(), &box, nullptr, nullptr, colour, 0, KL_FILL_WINDING));
  };
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    for (int i = 0; i < kDrawings; ++i) draw(round == 2 ? kDrawings - 1 - i : i);
    // The last few again, which are still kept.
    for (int i = kDrawings - 5; i < kDrawings; ++i) draw(i);
    EXPECT_TRUE(SamePixels(kept, fresh_dc));
  }
}

// A drawing that shows whole is rasterised without clipping its edges; it
// must give the pixels of the same drawing whose DC clips it to one pixel
// around its ink (edges clipped, nothing of the ink cut away): fills and
// strokes, caps, joins, dashes, alpha, fractional offsets, scales and
// rotations.
TEST_F(GdiplusExtTest, DrawingShownWholeMatchesItClippedToItsInk) {
  const std::vector<KL_PATHPOINT> icon = NoteIconPoints();
  const std::vector<KL_PATHPOINT> zigzag = {{3, 20, KL_PT_MOVETO},
                                            {10, 5, KL_PT_LINETO},
                                            {14, 22, KL_PT_LINETO},
                                            {20, 6, KL_PT_LINETO},
                                            {26, 21, KL_PT_LINETO}};
  const CKL_PathData icon_path = MakePath(icon);
  const CKL_PathData zigzag_path = MakePath(zigzag);
  const CKL_Matrix quarter(1, 0, 0, 1, 10.25f, 12.5f);
  const CKL_Matrix three_quarters(1, 0, 0, 1, 9.75f, 11.25f);
  const CKL_Matrix note_zoom(1.3333f, 0, 0, -1.3333f, 8.6f, 52.3f);
  const CKL_Matrix turned(0.866f, 0.5f, -0.5f, 0.866f, 24.4f, 6.7f);
  const CKL_Matrix small(0.5f, 0, 0, 0.5f, 20.1f, 20.9f);
  struct Case {
    const char* name;
    const CKL_PathData* path;
    const CKL_Matrix* matrix;
    float width;  // 0: no pen
    KL_INT32 cap;
    KL_INT32 join;
    float dash;
    KL_UINT32 fill;
    KL_UINT32 stroke;
    KL_INT32 mode;
  };
  using GS = CKL_GraphStateData;
  constexpr KL_UINT32 kNote = 0xFFFFE060;
  const Case cases[] = {
      {"fill at a quarter pixel", &icon_path, &quarter, 0, 0, 0, 0, kNote, 0, KL_FILL_WINDING},
      {"even-odd fill and stroke", &icon_path, &three_quarters, 1, GS::LineCapButt,
       GS::LineJoinMiter, 0, kNote, kBlack, KL_FILL_ALTERNATE},
      {"note at its zoom", &icon_path, &note_zoom, 1, GS::LineCapButt, GS::LineJoinMiter, 0, kNote,
       kBlack, KL_FILL_WINDING},
      {"round caps and joins", &zigzag_path, &quarter, 3, GS::LineCapRound, GS::LineJoinRound, 0, 0,
       kBlack, 0},
      {"sharp miters", &zigzag_path, &three_quarters, 4, GS::LineCapButt, GS::LineJoinMiter, 0, 0,
       kBlack, 0},
      {"square caps turned", &zigzag_path, &turned, 2.5f, GS::LineCapSquare, GS::LineJoinBevel, 0,
       0, kBlack, 0},
      {"dashes with round caps", &zigzag_path, &quarter, 2, GS::LineCapRound, GS::LineJoinRound, 3,
       0, kBlack, 0},
      {"translucent fill and stroke", &icon_path, &turned, 2, GS::LineCapButt, GS::LineJoinMiter, 0,
       0x80FFE060, 0x80000000, KL_FILL_WINDING},
      {"hairline at half size", &zigzag_path, &small, 0.1f, GS::LineCapButt, GS::LineJoinMiter, 0,
       0, kBlack, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKL_GraphStateData gs;
    gs.line_width_ = c.width;
    gs.line_cap_ = c.cap;
    gs.line_join_ = c.join;
    gs.miter_limit_ = 4;
    if (c.dash > 0 && gs.SetDashCount(2)) {
      gs.dash_array_[0] = c.dash;
      gs.dash_array_[1] = c.dash * 0.7f;
    }
    auto draw = [&](SectionDC& dc) {
      // Extensions that keep nothing: each drawing is rasterised.
      CKL_GdiplusExt ext(0);
      ASSERT_TRUE(ext.Load());
      ASSERT_TRUE(ext.DrawPath(dc.dc(), c.path, c.matrix, c.width > 0 ? &gs : nullptr, c.fill,
                               c.stroke, c.mode));
    };
    SectionDC whole(64, 64);
    draw(whole);
    RECT ink{64, 64, 0, 0};
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        if (whole.Rgb(x, y) != 0xFFFFFFu) {
          ink = RECT{std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y),
                     std::max<LONG>(ink.right, x + 1), std::max<LONG>(ink.bottom, y + 1)};
        }
    ASSERT_LT(ink.left, ink.right);
    ASSERT_GT(ink.left, 1);
    ASSERT_GT(ink.top, 1);
    ASSERT_LT(ink.right, 63);
    ASSERT_LT(ink.bottom, 63);
    SectionDC clipped(64, 64);
    IntersectClipRect(clipped.dc(), ink.left - 1, ink.top - 1, ink.right + 1, ink.bottom + 1);
    draw(clipped);
    EXPECT_TRUE(SamePixels(whole, clipped));
  }
}

TEST_F(GdiplusExtTest, ClipRegionOfTheDcIsHonoured) {
  SectionDC dc(40, 40);
  HRGN clip = CreateRectRgn(10, 10, 20, 30);
  SelectClipRgn(dc.dc(), clip);
  DeleteObject(clip);
  CKL_PathData rect = Rect(0, 0, 40, 40);
  EXPECT_TRUE(ext_->DrawPath(dc.dc(), &rect, nullptr, nullptr, kBlack, 0, KL_FILL_WINDING));
  EXPECT_EQ(dc.Rgb(15, 15), 0u);
  EXPECT_EQ(dc.Rgb(5, 15), 0xFFFFFFu);
  EXPECT_EQ(dc.Rgb(15, 35), 0xFFFFFFu);
  EXPECT_EQ(Ink(dc), 10 * 20 * 255);
}

// A path reaching far beyond the DC under a matrix gives the pixels of the
// same path mapped beforehand and drawn without one.
TEST_F(GdiplusExtTest, FarPointsUnderAMatrixKeepTheirShape) {
  struct Case {
    const char* name;
    CKL_Matrix matrix;
    std::vector<KL_PATHPOINT> points;
  };
  const Case cases[] = {
      {"zoom 4, reaching 200,000 pixels",
       CKL_Matrix(4, 0, 0, 4, 0, 0),
       {{2, 2, KL_PT_MOVETO}, {50000, 9, KL_PT_LINETO}, {3, 20, KL_PT_LINETO | KL_PT_CLOSEFIGURE}}},
      {"scale 0.01, a point far outside",
       CKL_Matrix(0.01f, 0, 0, 0.01f, 0, 0),
       {{100, 100, KL_PT_MOVETO},
        {9000000, 1500, KL_PT_LINETO},
        {300, 5000, KL_PT_LINETO | KL_PT_CLOSEFIGURE}}},
      {"a point beyond what the rasteriser's units can hold",
       CKL_Matrix(1, 0, 0, 1, 0, 0),
       {{2, 2, KL_PT_MOVETO}, {1e9f, 9, KL_PT_LINETO}, {3, 20, KL_PT_LINETO | KL_PT_CLOSEFIGURE}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKL_PathData path = MakePath(c.points);
    CKL_PathData mapped(path);
    mapped.Transform(&c.matrix);
    CKL_GraphStateData gs;
    gs.line_width_ = 1;
    SectionDC direct(100, 100), premapped(100, 100);
    EXPECT_TRUE(ext_->DrawPath(direct.dc(), &path, &c.matrix, nullptr, kBlack, 0, KL_FILL_WINDING));
    EXPECT_TRUE(
        ext_->DrawPath(premapped.dc(), &mapped, nullptr, nullptr, kBlack, 0, KL_FILL_WINDING));
    EXPECT_GT(Ink(direct), 0);
    EXPECT_TRUE(SamePixels(direct, premapped));
  }
}

TEST_F(GdiplusExtTest, UnplaceablePathsDrawNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  CKL_GraphStateData gs;
  gs.line_width_ = 3;
  struct Case {
    const char* name;
    CKL_Matrix matrix;
    std::vector<KL_PATHPOINT> points;
  };
  const Case cases[] = {
      {"zero matrix",
       CKL_Matrix(0, 0, 0, 0, 5, 5),
       {{1, 1, KL_PT_MOVETO}, {30, 30, KL_PT_LINETO}, {1, 30, KL_PT_LINETO}}},
      {"NaN point",
       CKL_Matrix(),
       {{1, 1, KL_PT_MOVETO}, {nan, 30, KL_PT_LINETO}, {1, 30, KL_PT_LINETO}}},
      {"infinite point",
       CKL_Matrix(),
       {{1, 1, KL_PT_MOVETO}, {30, inf, KL_PT_LINETO}, {1, 30, KL_PT_LINETO}}},
      {"NaN matrix",
       CKL_Matrix(nan, 0, 0, 1, 0, 0),
       {{1, 1, KL_PT_MOVETO}, {30, 30, KL_PT_LINETO}, {1, 30, KL_PT_LINETO}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SectionDC dc(40, 40);
    CKL_PathData path = MakePath(c.points);
    EXPECT_TRUE(ext_->DrawPath(dc.dc(), &path, &c.matrix, &gs, 0, kBlack, 0));
    EXPECT_TRUE(ext_->DrawPath(dc.dc(), &path, &c.matrix, nullptr, kBlack, 0, KL_FILL_WINDING));
    EXPECT_EQ(Ink(dc), 0);
  }
}

TEST_F(GdiplusExtTest, LargeFinitePathsAreClippedNotWrapped) {
  SectionDC dc(40, 40);
  CKL_PathData huge = MakePath({{-1e30f, -1e30f, KL_PT_MOVETO},
                                {1e30f, -1e30f, KL_PT_LINETO},
                                {1e30f, 1e30f, KL_PT_LINETO},
                                {-1e30f, 1e30f, KL_PT_LINETO | KL_PT_CLOSEFIGURE}});
  EXPECT_TRUE(ext_->DrawPath(dc.dc(), &huge, nullptr, nullptr, kBlack, 0, KL_FILL_WINDING));
  EXPECT_EQ(Ink(dc), 40 * 40 * 255);
}

// ---------------------------------------------------------------------------
// StretchBitmap.

std::unique_ptr<CKL_Bitmap> Gradient(int width, int height, KL_INT32 format) {
  auto bitmap = std::make_unique<CKL_Bitmap>();
  EXPECT_TRUE(bitmap->Create(width, height, format));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      bitmap->SetPixel(x, y,
                       0xFF000000u | (x * 255 / std::max(1, width - 1)) << 16 |
                           (y * 255 / std::max(1, height - 1)) << 8);
  return bitmap;
}

TEST_F(GdiplusExtTest, StretchChoosesBilinearOnlyForDoubleEnlargement) {
  auto bitmap = Gradient(100, 10, KL_DIB_Rgb);
  struct Case {
    int height;
    KL_INT32 want_flags;
  };
  for (const Case& c : {Case{25, KL_STRETCH_LINEAR}, Case{10, KL_STRETCH_CUBIC}}) {
    SectionDC dc(250, 25);
    EXPECT_EQ(ext_->StretchBitmap(dc.dc(), bitmap.get(), 0, 0, 250, c.height), 1);
    auto want = bitmap->StretchTo(250, c.height, c.want_flags);
    ASSERT_TRUE(want);
    int differing = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < 250; ++x) differing += (want->GetPixel(x, y) & 0xFFFFFF) != dc.Rgb(x, y);
    EXPECT_EQ(differing, 0) << c.height;
  }
}

TEST_F(GdiplusExtTest, NegativeWidthMirrorsLeftOfThePosition) {
  auto bitmap = Gradient(100, 4, KL_DIB_Rgb);
  SectionDC dc(200, 4, 0x00FF00);
  EXPECT_EQ(ext_->StretchBitmap(dc.dc(), bitmap.get(), 150, 0, -100, 4), 1);
  // Covers x = 50 .. 149, the source's first column at the right.
  EXPECT_EQ(dc.Rgb(49, 0), 0x00FF00u);
  EXPECT_EQ(dc.Rgb(150, 0), 0x00FF00u);
  EXPECT_EQ(dc.Rgb(149, 0), bitmap->GetPixel(0, 0) & 0xFFFFFF);
  EXPECT_EQ(dc.Rgb(50, 0), bitmap->GetPixel(99, 0) & 0xFFFFFF);
}

TEST_F(GdiplusExtTest, StretchBlendsArgbAndKeepsRgb32Opaque) {
  CKL_Bitmap argb, rgb32;
  ASSERT_TRUE(argb.Create(4, 4, KL_DIB_Argb));
  argb.Clear(0x80FF0000);
  ASSERT_TRUE(rgb32.Create(4, 4, KL_DIB_Rgb32));
  // Its fourth byte carries no colour.
  std::memset(rgb32.GetBuffer(), 0, rgb32.GetPitch() * 4);
  for (int i = 0; i < 16; ++i) rgb32.GetBuffer()[i * 4 + 2] = 200;
  SectionDC dc(8, 4, 0x0000FF);
  EXPECT_EQ(ext_->StretchBitmap(dc.dc(), &argb, 0, 0, 4, 4), 1);
  EXPECT_EQ(ext_->StretchBitmap(dc.dc(), &rgb32, 4, 0, 4, 4), 1);
  EXPECT_NEAR(dc.Channel(1, 1, 2), 128, 1);
  EXPECT_NEAR(dc.Channel(1, 1, 0), 127, 1);
  EXPECT_EQ(dc.Rgb(5, 1), 0xC80000u);
}

TEST_F(GdiplusExtTest, StretchConvertsFormatsItCannotDrawDirectly) {
  // A bitmap with a separate alpha mask, and a CMYK one.
  CKL_Bitmap masked, cmyk;
  ASSERT_TRUE(masked.Create(4, 4, KL_DIB_Rgba));
  masked.Clear(0xFF00FF00);
  ASSERT_TRUE(cmyk.Create(4, 4, KL_DIB_Cmyk));
  cmyk.Clear(0x000000FF);  // full black
  SectionDC dc(8, 4);
  EXPECT_EQ(ext_->StretchBitmap(dc.dc(), &masked, 0, 0, 4, 4), 1);
  EXPECT_EQ(ext_->StretchBitmap(dc.dc(), &cmyk, 4, 0, 4, 4), 1);
  EXPECT_EQ(dc.Rgb(1, 1), 0x00FF00u);
  EXPECT_LT(dc.Channel(5, 1, 1), 64);
}

TEST_F(GdiplusExtTest, StretchFarBeyondTheDcOnlyWorksOnWhatShows) {
  auto bitmap = Gradient(50, 2, KL_DIB_Rgb);
  SectionDC dc(100, 10);
  EXPECT_EQ(ext_->StretchBitmap(dc.dc(), bitmap.get(), -10000, 0, 20000, 10), 1);
  EXPECT_NE(dc.Rgb(50, 5), 0xFFFFFFu);
  EXPECT_EQ(ext_->StretchBitmap(dc.dc(), bitmap.get(), 0, 0, 0, 10), 1);
  EXPECT_EQ(ext_->StretchBitmap(dc.dc(), nullptr, 0, 0, 10, 10), 0);
}

// ---------------------------------------------------------------------------
// DecodeBitmap.

std::vector<KL_BYTE> Bmp24(int width, int height) {
  const int pitch = (width * 3 + 3) / 4 * 4;
  std::vector<KL_BYTE> file(54 + pitch * height, 0);
  auto put32 = [&file](size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) file[at + k] = static_cast<KL_BYTE>(v >> (8 * k));
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<uint32_t>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  file[26] = 1;
  file[28] = 24;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      KL_BYTE* p = &file[54 + (height - 1 - y) * pitch + x * 3];
      p[0] = static_cast<KL_BYTE>(x * 40);
      p[1] = static_cast<KL_BYTE>(y * 40);
      p[2] = 7;
    }
  return file;
}

TEST_F(GdiplusExtTest, DecodesImageBytesAndRefusesNothing) {
  const std::vector<KL_BYTE> bmp = Bmp24(5, 3);
  auto bitmap = ext_->DecodeBitmap(0, bmp.data(), static_cast<KL_UINT32>(bmp.size()), nullptr);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->GetFormat(), KL_DIB_Rgb);
  EXPECT_EQ(bitmap->GetWidth(), 5);
  EXPECT_EQ(bitmap->GetHeight(), 3);
  EXPECT_EQ(bitmap->GetPixel(4, 2), 0xFF0750A0u);
  EXPECT_FALSE(ext_->DecodeBitmap(0, nullptr, 10, nullptr));
  EXPECT_FALSE(ext_->DecodeBitmap(0, bmp.data(), 0, nullptr));
  const KL_BYTE junk[] = "not an image at all";
  EXPECT_FALSE(ext_->DecodeBitmap(0, junk, sizeof(junk), nullptr));
  EXPECT_FALSE(ext_->DecodeBitmap(CKL_GdiplusExt::kDecodeFile, nullptr, 0, u"/no/such/file.png"));
  EXPECT_FALSE(ext_->DecodeBitmap(CKL_GdiplusExt::kDecodeFile, nullptr, 0, nullptr));
}

TEST(GdiplusExtNoCodecsTest, DecodeWithoutCodecModulesGivesNull) {
  ASSERT_TRUE(KL_InitGraphicsEngine());
  CKL_GdiplusExt ext;
  ext.Load();
  const std::vector<KL_BYTE> bmp = Bmp24(2, 2);
  EXPECT_FALSE(ext.DecodeBitmap(0, bmp.data(), static_cast<KL_UINT32>(bmp.size()), nullptr));
  KL_DestroyGraphicsEngine();
}

}  // namespace
