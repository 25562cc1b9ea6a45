// The snapshot region rendered by the document view, checked against
// Poppler's pdftoppm, and the magnified page viewer's bitmap.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/config/creader_settingsstore.h"
#include "app/core/layout/creader_compactdocview.h"
#include "app/objects/document/creader_pageviewer.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/view_test_fakes.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "pdf/page/render/cpdf_pagerendermodule.h"
#include "pdf/page/render/tests/render_test_util.h"
#include "platform/framework/fw_app.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_bitmap_info.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/testing/ui_session.h"

namespace snapshot_viewer_test {

using view_test::ViewSetup;

struct Rgb {
  int r = 0, g = 0, b = 0;
};

struct Raster {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  Rgb At(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return Rgb{p[0], p[1], p[2]};
  }
};

// The bitmap handle's pixels, read back as 32-bit top-down rows.
Raster FromHandle(HBITMAP handle) {
  Raster raster;
  BITMAP info{};
  if (!GetObjectW(handle, sizeof info, &info)) return raster;
  raster.width = info.bmWidth;
  raster.height = info.bmHeight;
  std::vector<unsigned char> bgra(static_cast<size_t>(raster.width) * raster.height * 4);
  BITMAPINFO header = plat::TopDown32BitmapInfo(raster.width, raster.height);
  HDC dc = CreateCompatibleDC(nullptr);
  const int lines = GetDIBits(dc, handle, 0, raster.height, bgra.data(), &header, DIB_RGB_COLORS);
  DeleteDC(dc);
  if (lines != raster.height) return Raster{};
  for (size_t i = 0; i < bgra.size(); i += 4) {
    raster.rgb.push_back(bgra[i + 2]);
    raster.rgb.push_back(bgra[i + 1]);
    raster.rgb.push_back(bgra[i]);
  }
  return raster;
}

// A binary PPM (P6, maximum 255) as pdftoppm writes it.
Raster ReadPpm(const std::string& path) {
  Raster raster;
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int max = 0;
  in >> magic >> raster.width >> raster.height >> max;
  in.get();
  if (magic != "P6" || max != 255) return Raster{};
  raster.rgb.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (raster.rgb.size() != static_cast<size_t>(raster.width) * raster.height * 3) return Raster{};
  return raster;
}

// The share of pixels whose channels differ by more than 48 (edges of
// shapes are anti-aliased differently by the two renderers).
double DifferingShare(const Raster& a, const Raster& b) {
  size_t differing = 0;
  for (size_t i = 0; i < a.rgb.size(); i += 3) {
    for (size_t c = 0; c < 3; ++c) {
      if (std::abs(a.rgb[i + c] - b.rgb[i + c]) > 48) {
        ++differing;
        break;
      }
    }
  }
  return static_cast<double>(differing) / (a.rgb.size() / 3);
}

// The core's page and render modules and codecs, for the whole suite.
class Rendering : public render_test::RenderSuite {};

// The settings store of a program named like the real one, its "SnapShot"
// section removed before and after.
struct SnapshotSettings {
  SnapshotSettings() {
    program.SetRegistryKey(u"Tanvik");
    store = f.app.GetSettingsStore();
    store->DeleteSection(u"SnapShot");
  }
  ~SnapshotSettings() { store->DeleteSection(u"SnapShot"); }
  plat::test::UiSession ui;
  FwApp program{u"Pagory"};
  app_test::AppFixture f;
  CReader_SettingsStore* store = nullptr;
};

// The region of page 1 (page space 140 .. 284 x 80 .. 152, 144 x 72 points)
// crosses all four quadrants and the square annotation.
constexpr float kLeft = 140, kRight = 284, kBottom = 80, kTop = 152;

// The snapshot of the test region with the view's page placed at zoom, as
// pixels; false when the view gives no bitmap.
bool SnapshotAtZoom(ViewSetup& s, double zoom, Raster* out) {
  s.window.zoom = zoom;
  s.window.Place(0, 0, 0, zoom, &s.view);
  s.document.SetSnapshotRegion(1, kLeft, kRight, kBottom, kTop, 0);
  HBITMAP handle = s.view.RenderSnapshot();
  if (!handle) return false;
  *out = FromHandle(handle);
  DeleteObject(handle);
  return true;
}

TEST_F(Rendering, SnapshotAtFixedResolutionMatchesPdftoppm) {
  SnapshotSettings settings;
  settings.store->WriteInt(u"SnapShot", u"UseFixedSnapShotDpi", 1);
  settings.store->WriteInt(u"SnapShot", u"FixedSnapShotDpi", 300);
  pdftest::TempDir dir;
  // At 300 dpi the region starts (140 - 20) x 300 / 72 = 500 pixels right of
  // the crop box's left edge and (230 - 152) x 300 / 72 = 325 below its top.
  int status = -1;
  pdftest::Shell("pdftoppm -cropbox -r 300 -x 500 -y 325 -W 600 -H 300 -f 1 -l 1 " +
                     pdftest::Quote(view_test::ViewsFixture()) + " " +
                     pdftest::Quote(dir.Path("ref")),
                 &status);
  ASSERT_EQ(status, 0);
  const Raster reference = ReadPpm(dir.Path("ref-1.ppm"));
  ASSERT_EQ(reference.width, 600);

  for (double zoom : {0.5, 3.0}) {
    SCOPED_TRACE(zoom);
    ViewSetup s;
    ASSERT_TRUE(s.parser);
    Raster ours;
    ASSERT_TRUE(SnapshotAtZoom(s, zoom, &ours));
    ASSERT_EQ(ours.width, 600);
    ASSERT_EQ(ours.height, 300);
    EXPECT_LT(DifferingShare(ours, reference), 0.01);
    // Inside the annotation's yellow square, inside the red quadrant.
    const Rgb yellow = ours.At(400, 250);
    EXPECT_TRUE(yellow.r > 200 && yellow.g > 200 && yellow.b < 60);
    const Rgb red = ours.At(50, 50);
    EXPECT_TRUE(red.r > 200 && red.g < 60 && red.b < 60);
  }
}

TEST_F(Rendering, SnapshotWithoutFixedResolutionFollowsTheZoom) {
  SnapshotSettings settings;
  ViewSetup s;
  ASSERT_TRUE(s.parser);
  Raster ours;
  ASSERT_TRUE(SnapshotAtZoom(s, 2.0, &ours));
  // 96 dpi (no window to ask) times zoom 2.
  EXPECT_EQ(ours.width, 384);
  EXPECT_EQ(ours.height, 192);
}

TEST_F(Rendering, SnapshotRefusals) {
  SnapshotSettings settings;
  ViewSetup s;
  ASSERT_TRUE(s.parser);
  s.window.Place(0, 0, 0, 1.0, &s.view);
  const struct {
    int32_t flag;
    float left, right, bottom, top;
    int32_t page;
  } cases[] = {
      {0, kLeft, kRight, kBottom, kTop, 0},  // flag off
      {1, kLeft, kLeft, kBottom, kTop, 0},   // no width
      {1, kRight, kLeft, kBottom, kTop, 0},  // reversed
      {1, kLeft, kRight, kTop, kTop, 0},     // no height
      {1, kLeft, kRight, kBottom, kTop, 1},  // page without page view
      {1, kLeft, kRight, kBottom, kTop, 9},  // no such page
  };
  for (const auto& c : cases) {
    s.document.SetSnapshotRegion(c.flag, c.left, c.right, c.bottom, c.top, c.page);
    EXPECT_EQ(s.view.RenderSnapshot(), nullptr);
  }
}

class RecordingOwner : public IReader_PageViewerOwner {
 public:
  void OnViewerLayoutReady() override { ++ready; }
  void OnViewerRenderComplete() override { ++complete; }
  int ready = 0;
  int complete = 0;
};

Rgb PixelOf(const CKL_Bitmap* bitmap, int x, int y) {
  const int bytes = bitmap->GetBPP() / 8;
  const KL_BYTE* p = bitmap->GetScanline(y) + x * bytes;
  return Rgb{p[2], p[1], p[0]};
}

TEST_F(Rendering, PageViewerCentresThePointOverItsBackground) {
  ViewSetup s;
  ASSERT_TRUE(s.parser);
  RecordingOwner owner;
  IReader_PageViewer* viewer = s.view.CreatePageViewer(&owner);
  ASSERT_NE(viewer, nullptr);
  viewer->SetWindowSize(200, 200);
  auto render = [viewer] {
    viewer->GetBitmap();
    while (viewer->RenderStep()) {
    }
    return viewer->GetBitmap();
  };
  const struct {
    float x, y;
    Rgb colour;
  } points[] = {
      {95, 180, {255, 0, 0}},   // red quadrant
      {245, 180, {0, 0, 255}},  // blue
      {95, 80, {0, 153, 0}},    // green
      {160, 35, {0, 153, 0}},   // near the crop box's bottom edge
  };
  for (const auto& p : points) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    viewer->ShowPagePoint(0, 2.0, p.x, p.y);
    const CKL_Bitmap* bitmap = render();
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(bitmap->GetWidth(), 200);
    const Rgb centre = PixelOf(bitmap, 100, 100);
    EXPECT_NEAR(centre.r, p.colour.r, 8);
    EXPECT_NEAR(centre.g, p.colour.g, 8);
    EXPECT_NEAR(centre.b, p.colour.b, 8);
  }
  // The last point lies 5 points (13 pixels at 200 %) above page 1's
  // bottom edge: below its border and shadow the gap to page 2 shows the
  // background.
  CReader_CompactDocView* engine = static_cast<CReader_PageViewer*>(viewer)->GetEngine();
  const KL_RECT first = engine->GetPage(0)->GetRect(false);
  const KL_RECT second = engine->GetPage(1)->GetRect(false);
  const int32_t gap_y = first.bottom + 4;
  ASSERT_LT(gap_y, second.top);
  ASSERT_LT(gap_y, 200);
  const Rgb background = PixelOf(render(), 100, gap_y);
  EXPECT_EQ(background.r, 226);
  EXPECT_EQ(background.g, 235);
  EXPECT_EQ(background.b, 242);
  EXPECT_GT(owner.ready, 0);
  EXPECT_GT(owner.complete, 0);
  viewer->Release();
}

}  // namespace snapshot_viewer_test
