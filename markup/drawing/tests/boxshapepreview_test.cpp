// The previews of the Oval and Rectangle tools as a recording render
// device sees them: the plain ellipse's 13 points, the rectangle, the
// stroke's width and dashes at two zooms, the cloudy border's figures, and
// the styles that draw nothing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/objects/document/creader_pageview.h"
#include "markup/drawing/feedback/reader_boxshapepreview.h"
#include "markup/drawing/tests/ink_test_support.h"
#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/graphics/ikl_devicedriver.h"

namespace boxshapepreview_test {
namespace {

using ink_test::InkSetup;

struct PathCall {
  std::vector<KL_PATHPOINT> points;
  KL_FLOAT width = 0;
  std::vector<KL_FLOAT> dashes;
  KL_UINT32 fill = 0;
  KL_UINT32 stroke = 0;
  bool identity = false;
};

// Records every DrawPath and draws nothing.
class PreviewRecorder : public IKL_DeviceDriver {
 public:
  KL_INT32 GetDeviceCaps(KL_INT32 id) override {
    switch (id) {
      case KL_CAPS_DEVICE_CLASS:
        return 1;
      case KL_CAPS_PIXEL_WIDTH:
      case KL_CAPS_PIXEL_HEIGHT:
        return 2000;
      case KL_CAPS_BITS_PIXEL:
        return 32;
      default:
        return 0;
    }
  }
  void SaveState() override {}
  void RestoreState(bool) override {}
  bool SetClipPathFill(const CKL_PathData*, const CKL_Matrix*, KL_INT32) override { return true; }
  bool DrawPath(const CKL_PathData* path, const CKL_Matrix* matrix, const CKL_GraphStateData* state,
                KL_UINT32 fill, KL_UINT32 stroke, KL_INT32, KL_INT32, CKL_IccTransform*) override {
    PathCall call;
    for (KL_INT32 i = 0; i < path->GetPointCount(); ++i)
      call.points.push_back(path->GetPoints()[i]);
    if (state) {
      call.width = state->line_width_;
      for (KL_INT32 i = 0; i < state->dash_count_; ++i)
        call.dashes.push_back(state->dash_array_[i]);
    }
    call.fill = fill;
    call.stroke = stroke;
    call.identity = !matrix || (matrix->a == 1 && matrix->b == 0 && matrix->c == 0 &&
                                matrix->d == 1 && matrix->e == 0 && matrix->f == 0);
    calls.push_back(call);
    return true;
  }
  bool GetClipBox(KL_RECT* rect) override {
    *rect = KL_RECT{0, 0, 2000, 2000};
    return true;
  }
  bool SetDIBits(const CKL_DIBSource*, KL_UINT32, const KL_RECT*, KL_INT32, KL_INT32, KL_INT32,
                 KL_INT32, CKL_IccTransform*) override {
    return false;
  }
  bool StretchDIBits(const CKL_DIBSource*, KL_UINT32, KL_INT32, KL_INT32, KL_INT32, KL_INT32,
                     const KL_RECT*, KL_INT32, KL_INT32, CKL_IccTransform*) override {
    return false;
  }
  bool StartDIBits(const CKL_DIBSource*, KL_INT32, KL_UINT32, const CKL_Matrix*, KL_INT32, void**,
                   KL_INT32, CKL_IccTransform*) override {
    return false;
  }

  std::vector<PathCall> calls;
};

struct Recording {
  Recording() {
    auto owned = std::make_unique<PreviewRecorder>();
    driver = owned.get();
    device.SetDeviceDriver(std::move(owned));
  }
  CKL_RenderDevice device;
  PreviewRecorder* driver = nullptr;
};

Reader_BoxShapePreviewStyle Style(int32_t border_type, int32_t thickness = 2) {
  Reader_BoxShapePreviewStyle style;
  style.border_type = border_type;
  style.thickness = thickness;
  return style;
}

TEST(BoxShapePreview, ThePlainEllipseIsThirteenPointsInscribedInTheDrag) {
  InkSetup s;
  Recording r;
  const KL_RECT rect{100, 100, 201, 151};  // cx 150, cy 125
  ASSERT_TRUE(Reader_DrawBoxShapePreview(r.device, s.page_view, true, rect, POINT{100, 100},
                                         POINT{201, 151}, Style(1)));
  ASSERT_EQ(r.driver->calls.size(), 1u);
  const PathCall& call = r.driver->calls[0];
  const float k = 0.5522848f;
  const float expected[13][2] = {{100, 125}, {100, 125 - k * 25}, {150 - k * 50, 100},
                                 {150, 100}, {150 + k * 51, 100}, {201, 125 - k * 25},
                                 {201, 125}, {201, 125 + k * 26}, {150 + k * 51, 151},
                                 {150, 151}, {150 - k * 50, 151}, {100, 125 + k * 26},
                                 {100, 125}};
  ASSERT_EQ(call.points.size(), 13u);
  for (size_t i = 0; i < 13; ++i) {
    EXPECT_NEAR(call.points[i].x, expected[i][0], 1e-3) << i;
    EXPECT_NEAR(call.points[i].y, expected[i][1], 1e-3) << i;
    EXPECT_EQ(call.points[i].flag & KL_PT_TYPE, i == 0 ? KL_PT_MOVETO : KL_PT_BEZIERTO) << i;
  }
  EXPECT_TRUE(call.identity);
  EXPECT_EQ(call.fill, 0u);
  // Red (0x0000FF as 0x00BBGGRR) stroked opaque, 1.33333 x 2 wide at 100 %.
  EXPECT_EQ(call.stroke, 0xFFFF0000u);
  EXPECT_NEAR(call.width, 2.66666f, 1e-4);
  EXPECT_TRUE(call.dashes.empty());
}

TEST(BoxShapePreview, TheRectangleRunsThroughStartAndEnd) {
  InkSetup s;
  Recording r;
  ASSERT_TRUE(Reader_DrawBoxShapePreview(r.device, s.page_view, false, KL_RECT{100, 100, 200, 150},
                                         POINT{200, 150}, POINT{100, 100}, Style(1)));
  ASSERT_EQ(r.driver->calls.size(), 1u);
  const PathCall& call = r.driver->calls[0];
  ASSERT_EQ(call.points.size(), 5u);
  float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
  for (const KL_PATHPOINT& p : call.points) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  EXPECT_EQ(left, 100);
  EXPECT_EQ(right, 200);
  EXPECT_EQ(top, 100);
  EXPECT_EQ(bottom, 150);
}

TEST(BoxShapePreview, DashesGrowWithTheZoom) {
  struct Case {
    double zoom;
    std::vector<std::pair<int32_t, int32_t>> pairs;
    std::vector<KL_FLOAT> dashes;
  };
  const Case cases[] = {
      {1.0, {{3, 2}}, {5, 3}},
      {2.0, {{3, 2}}, {8, 5}},
      // Only the first two pairs are used.
      {1.0, {{3, 2}, {1, 1}, {6, 6}}, {5, 3, 3, 2}},
      {2.0, {{3, 2}, {1, 1}}, {8, 5, 4, 3}},
      {1.0, {}, {}},
  };
  for (const Case& c : cases) {
    Reader_BoxShapePreviewStyle style = Style(2, 3);
    style.dash.SetCount(static_cast<uint32_t>(c.pairs.size()));
    for (size_t i = 0; i < c.pairs.size(); ++i) {
      style.dash.GetPair(static_cast<uint32_t>(i)).dash = c.pairs[i].first;
      style.dash.GetPair(static_cast<uint32_t>(i)).gap = c.pairs[i].second;
    }
    CKL_GraphStateData state;
    Reader_BoxShapePreviewState(style, c.zoom, state);
    EXPECT_NEAR(state.line_width_, c.zoom * 1.33333 * 3, 1e-4);
    ASSERT_EQ(state.dash_count_, static_cast<KL_INT32>(c.dashes.size())) << c.zoom;
    for (size_t i = 0; i < c.dashes.size(); ++i)
      EXPECT_FLOAT_EQ(state.dash_array_[i], c.dashes[i]) << c.zoom << " " << i;
  }
  // Through the device at 200 %.
  InkSetup s(2.0);
  Recording r;
  Reader_BoxShapePreviewStyle style = Style(2);
  style.dash.SetCount(1);
  style.dash.GetPair(0).dash = 4;
  style.dash.GetPair(0).gap = 1;
  ASSERT_TRUE(Reader_DrawBoxShapePreview(r.device, s.page_view, true, KL_RECT{100, 100, 300, 200},
                                         POINT{100, 100}, POINT{300, 200}, style));
  ASSERT_EQ(r.driver->calls.size(), 1u);
  EXPECT_EQ(r.driver->calls[0].dashes, (std::vector<KL_FLOAT>{10, 3}));
  EXPECT_NEAR(r.driver->calls[0].width, 2 * 1.33333 * 2, 1e-4);
}

TEST(BoxShapePreview, CloudyFiguresAndTheStylesThatDrawNothing) {
  InkSetup s;
  const KL_RECT rect{100, 100, 300, 200};
  struct Case {
    bool ellipse;
    int32_t intensity;
    int figures;
  };
  for (const Case& c :
       {Case{true, 2, 8}, Case{true, 0, 16}, Case{false, 2, 8}, Case{false, 1, 16}}) {
    Recording r;
    Reader_BoxShapePreviewStyle style = Style(6);
    style.intensity = c.intensity;
    ASSERT_TRUE(Reader_DrawBoxShapePreview(r.device, s.page_view, c.ellipse, rect, POINT{100, 100},
                                           POINT{300, 200}, style));
    ASSERT_EQ(r.driver->calls.size(), 1u);
    const PathCall& call = r.driver->calls[0];
    int figures = 0;
    for (size_t i = 0; i < call.points.size(); ++i) {
      const KL_INT32 type = call.points[i].flag & KL_PT_TYPE;
      if (type == KL_PT_MOVETO) ++figures;
      // Every figure is a move-to followed by curves only.
      EXPECT_TRUE(type == KL_PT_MOVETO || type == KL_PT_BEZIERTO);
      // The bumps stay near the shape: within the largest radius.
      EXPECT_GT(call.points[i].x, 100 - 80);
      EXPECT_LT(call.points[i].x, 300 + 80);
    }
    EXPECT_EQ(figures, c.figures) << c.ellipse << " " << c.intensity;
    EXPECT_EQ(call.points[0].flag & KL_PT_TYPE, KL_PT_MOVETO);
  }
  // Beveled, inset and underline draw nothing, and neither does a
  // rectangle without area for the cloud.
  for (int32_t type : {3, 4, 5}) {
    Recording r;
    EXPECT_FALSE(Reader_DrawBoxShapePreview(r.device, s.page_view, false, rect, POINT{100, 100},
                                            POINT{300, 200}, Style(type)));
    EXPECT_TRUE(r.driver->calls.empty());
  }
  Recording r;
  EXPECT_FALSE(Reader_DrawBoxShapePreview(r.device, s.page_view, true, KL_RECT{100, 100, 100, 200},
                                          POINT{100, 100}, POINT{100, 200}, Style(6)));
  EXPECT_TRUE(r.driver->calls.empty());
}

TEST(BoxShapePreview, CloudCentresOfTheRectangleWalkItsEdges) {
  const CKL_FloatRect rect(0, 60, 0, 20);  // 60 x 20: spacing 2 * 80 / 8 = 20
  const std::vector<CKL_PointF> centres = Reader_BoxCloudCentres(false, rect, 2);
  const float expected[8][2] = {{0, 0},   {20, 0},  {40, 0},  {60, 0},
                                {60, 20}, {40, 20}, {20, 20}, {0, 20}};
  ASSERT_EQ(centres.size(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_FLOAT_EQ(centres[i].x, expected[i][0]) << i;
    EXPECT_FLOAT_EQ(centres[i].y, expected[i][1]) << i;
  }
  EXPECT_EQ(Reader_BoxCloudCentres(true, rect, 0).size(), 16u);
}

}  // namespace
}  // namespace boxshapepreview_test
