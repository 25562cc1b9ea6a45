// Drawing through the annotation event router, compared with what
// Poppler's pdftoppm makes of the same page, and the drag outline painted
// over a window.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "annot/tests/annot_router_fakes.h"
#include "annot/tests/outline_window.h"
#include "app/objects/document/creader_page.h"
#include "base/ckl_matrix.h"
#include "gtest/gtest.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/interactive/cpdf_occontext.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "pdf/page/render/cpdf_pagerendermodule.h"
#include "pdf/page/render/cpdf_renderlayerlist.h"
#include "pdf/page/render/cpdf_rendersettings.h"
#include "pdf/page/render/cpdf_steprenderer.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_types.h"
#include "platform/testing/ui_session.h"

namespace {

using router_test::RouterSetup;
using router_test::TestGroupProvider;

constexpr int kSize = 300;  // the fixture page at one pixel per point

struct Rgb {
  int r, g, b;
};

// The core's page and render modules and codecs, for the whole suite;
// documents take the render data of the modules there when they open.
class AnnotRouterDrawTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (CPDF_ModuleRegistry::Instance()) return;
    CPDF_ModuleRegistry::CreateInstance();
    CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
    registry->InitPageModule(new CPDF_PageDataModule);
    registry->InitRenderModule(new CPDF_PageRenderModule);
    modules_ = CKL_CodecModules::New();
    registry->SetCodecModules(modules_);
  }
  static void TearDownTestSuite() {
    if (!modules_) return;
    CPDF_ModuleRegistry::DestroyInstance();
    CKL_CodecModules::Delete(modules_);
    modules_ = nullptr;
  }
  static CKL_CodecModules* modules_;
};
CKL_CodecModules* AnnotRouterDrawTest::modules_ = nullptr;

// A page drawn the way the page window draws it: the page content without
// annotations, then every annotation through the router, walked from the
// last of the page's list to the first, boxes outside the clip skipped; an annotation the router
// did not draw is drawn from its appearance when its flags and layer let the page window show it.
class PageImage {
 public:
  PageImage(RouterSetup& setup, CReader_PageView* page_view) {
    EXPECT_TRUE(bitmap_.Create(kSize, kSize, KL_DIB_Rgb));
    bitmap_.Clear(0xFFFFFFFF);
    device_.Attach(&bitmap_, 0, false, nullptr, false);
    CKL_Matrix matrix;
    EXPECT_EQ(page_view->GetPageMatrix(matrix), 1);
    CPDF_Page* core_page = setup.page->GetCorePage();
    setup.page->ParseContent();
    CPDF_RenderSettings settings;
    settings.flags_ &= ~CPDF_RenderSettings::kClearType;
    CPDF_RenderLayerList context;
    context.BindPage(core_page, 1);
    context.AddLayer(core_page, &matrix);
    CPDF_StepRenderer renderer;
    renderer.Begin(&context, &device_, &settings, nullptr);
    while (renderer.GetState() == CPDF_StepRenderer::kToBeContinued) renderer.Step(nullptr);

    const RECT clip{0, 0, kSize, kSize};
    const std::vector<CReader_Annot*> annots = setup.page->GetAnnotObjects();
    for (auto it = annots.rbegin(); it != annots.rend(); ++it) {
      CReader_Annot* annot = *it;
      const RECT box = setup.router.GetViewBBox(page_view, annot);
      if (box.right <= clip.left || box.left >= clip.right || box.bottom <= clip.top ||
          box.top >= clip.bottom)
        continue;
      if (setup.router.Draw(page_view, nullptr, annot, &device_, matrix, clip, 0)) continue;
      CPDF_Annotation* core = annot->GetCoreAnnot();
      if (!core || (core->GetFlags() & (CPDF_Annotation::kHidden | CPDF_Annotation::kNoView)))
        continue;
      CPDF_OCContext layers(setup.document->GetPDFDocument(), PDF_OCUsageView);
      if (!layers.CheckOCGVisible(core->GetAnnotDict()->GetDict("OC"))) continue;
      core->DrawAppearance(core_page, &device_, matrix, CPDF_Annotation::kNormal, nullptr);
    }
  }

  Rgb At(int x, int y) const {
    const KL_BYTE* pixel = bitmap_.GetScanline(y) + x * 3;
    return Rgb{pixel[2], pixel[1], pixel[0]};
  }

 private:
  CKL_Bitmap bitmap_;
  CKL_BitmapDevice device_;
};

// pdftoppm's picture of page 1 at 72 dpi as rows of RGB; empty when the
// tool is missing.
std::vector<unsigned char> Pdftoppm(const std::string& pdf) {
  pdftest::TempDir temp;
  const std::string prefix = temp.Path("page");
  int status = 0;
  pdftest::Shell("pdftoppm -r 72 -f 1 -l 1 " + pdftest::Quote(pdf) + " " + pdftest::Quote(prefix),
                 &status);
  std::ifstream file(prefix + "-1.ppm", std::ios::binary);
  if (status != 0 || !file) return {};
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  file >> magic >> width >> height >> maximum;
  file.get();
  if (magic != "P6" || width != kSize || height != kSize || maximum != 255) return {};
  std::vector<unsigned char> rgb(static_cast<size_t>(kSize) * kSize * 3);
  file.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  return file ? rgb : std::vector<unsigned char>{};
}

// Pixels whose channels differ from the reference by more than anti-aliasing
// accounts for.
int CountDifferences(const PageImage& image, const std::vector<unsigned char>& reference) {
  int count = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const unsigned char* want = &reference[(static_cast<size_t>(y) * kSize + x) * 3];
      const Rgb got = image.At(x, y);
      if (std::abs(got.r - want[0]) > 48 || std::abs(got.g - want[1]) > 48 ||
          std::abs(got.b - want[2]) > 48)
        ++count;
    }
  }
  return count;
}

bool Near(const Rgb& got, const Rgb& want, int tolerance = 8) {
  return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
         std::abs(got.b - want.b) <= tolerance;
}

std::string Text(const Rgb& c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

const Rgb kWhite{255, 255, 255};
// Centres of annotations in window pixels, with their appearance colours.
constexpr POINT kSquare{50, 70};
const Rgb kSquareFill{230, 128, 128};
constexpr POINT kCircle{140, 70};
const Rgb kCircleFill{0, 0, 255};
constexpr POINT kHidden{175, 220};
const Rgb kHiddenFill{128, 0, 128};
constexpr POINT kLayer{250, 220};
const Rgb kLayerFill{0, 128, 128};

TEST_F(AnnotRouterDrawTest, PageDrawnThroughTheRouterMatchesPdftoppm) {
  RouterSetup setup;
  ASSERT_TRUE(setup.document);
  const std::vector<unsigned char> reference = Pdftoppm(router_test::Data("annots.pdf"));
  if (reference.empty()) GTEST_SKIP() << "pdftoppm is missing";
  for (auto* handler : {&setup.square, &setup.ink, &setup.stamp}) handler->selectable = 0;
  setup.log.clear();
  PageImage image(setup, setup.page_view);
  EXPECT_LT(CountDifferences(image, reference), kSize * kSize / 200);
  EXPECT_TRUE(Near(image.At(kSquare.x, kSquare.y), kSquareFill))
      << Text(image.At(kSquare.x, kSquare.y));
  EXPECT_TRUE(Near(image.At(kCircle.x, kCircle.y), kCircleFill))
      << Text(image.At(kCircle.x, kCircle.y));
  // Handled annotations were drawn by their handlers, the others by the
  // router's default; the hidden and the switched-off ones by nobody.
  EXPECT_EQ(setup.log,
            (std::vector<std::string>{"Stamp:draw stamp", "Ink:draw ink", "Square:draw square"}));
}

TEST_F(AnnotRouterDrawTest, HiddenAndSwitchedOffAnnotsShowOnlyWhenEditableInTheCurrentView) {
  struct Case {
    const char* name;
    int32_t selectable;
    bool current_view;
    bool shown;
  };
  const Case cases[] = {
      {"selectable, current view", 1, true, true},
      {"not selectable, current view", 0, true, false},
      {"selectable, other view", 1, false, false},
      {"not selectable, other view", 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RouterSetup setup;
    ASSERT_TRUE(setup.document);
    for (auto* handler : {&setup.square, &setup.ink, &setup.stamp})
      handler->selectable = c.selectable;
    setup.log.clear();
    PageImage image(setup, c.current_view ? setup.page_view : setup.other_page_view);
    EXPECT_TRUE(Near(image.At(kHidden.x, kHidden.y), c.shown ? kHiddenFill : kWhite))
        << Text(image.At(kHidden.x, kHidden.y));
    EXPECT_TRUE(Near(image.At(kLayer.x, kLayer.y), c.shown ? kLayerFill : kWhite))
        << Text(image.At(kLayer.x, kLayer.y));
    // Visible annotations show in every view, through OnDrawInactive in
    // the other one.
    EXPECT_TRUE(Near(image.At(kSquare.x, kSquare.y), kSquareFill));
    const std::string square_draw =
        c.current_view ? "Square:draw square" : "Square:draw-inactive square";
    EXPECT_NE(std::find(setup.log.begin(), setup.log.end(), square_draw), setup.log.end());
  }
}

TEST_F(AnnotRouterDrawTest, TheViewsLayerStatesAndTheGroupProviderDecideVisibility) {
  RouterSetup setup;
  ASSERT_TRUE(setup.document);
  for (auto* handler : {&setup.square, &setup.ink, &setup.stamp}) handler->selectable = 0;
  // The first view has the layer switched on.
  CPDF_OCContext context(setup.document->GetPDFDocument(), PDF_OCUsageView);
  CPDF_Dictionary* group = setup.Annot("layer")->GetCoreAnnot()->GetAnnotDict()->GetDict("OC");
  context.SetOCGState(group, true, false);
  setup.first->window.oc_context = &context;
  // The provider reports the square inactive.
  TestGroupProvider provider;
  provider.groups[setup.Annot("square")] = {};
  provider.inactive.insert(setup.Annot("square"));
  setup.router.SetGroupProvider(&provider);
  setup.log.clear();
  PageImage image(setup, setup.page_view);
  EXPECT_TRUE(Near(image.At(kLayer.x, kLayer.y), kLayerFill));
  // The router leaves the inactive square to the page window, whose own
  // rules decide; selectable does not make an inactive annotation editable.
  EXPECT_EQ(std::count(setup.log.begin(), setup.log.end(), "Square:draw square"), 0);
  setup.square.selectable = 1;
  CKL_Matrix matrix;
  setup.page_view->GetPageMatrix(matrix);
  CKL_BitmapDevice device;
  device.Create(kSize, kSize, KL_DIB_Rgb, 0, nullptr);
  EXPECT_EQ(setup.router.Draw(setup.page_view, nullptr, setup.Annot("square"), &device, matrix,
                              RECT{0, 0, kSize, kSize}, 0),
            0);
  provider.inactive.clear();
  EXPECT_EQ(setup.router.Draw(setup.page_view, nullptr, setup.Annot("square"), &device, matrix,
                              RECT{0, 0, kSize, kSize}, 0),
            1);
  setup.router.SetGroupProvider(nullptr);
  setup.first->window.oc_context = nullptr;
}

// The page window leaves out what later annotations paint over, on the
// router's word that they are drawn: it answers for exactly the annotations
// Draw hands to their handler's OnDraw, whatever hides the others.
TEST_F(AnnotRouterDrawTest, OpaqueBoxIsKnownOnlyForWhatDrawHandsToOnDraw) {
  struct Case {
    const char* name;
    int32_t selectable;
    bool current_view;
    bool inactive_group;
    bool handler_knows;
    int drawn_by_handlers;
  };
  const Case cases[] = {
      {"selectable, current view", 1, true, false, true, 5},
      {"not selectable, current view", 0, true, false, true, 3},
      {"selectable, other view", 1, false, false, true, 0},
      {"square in an inactive group", 1, true, true, true, 4},
      {"handler does not know", 1, true, false, false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RouterSetup setup;
    ASSERT_TRUE(setup.document);
    for (auto* handler : {&setup.square, &setup.ink, &setup.stamp}) {
      handler->selectable = c.selectable;
      handler->opaque = c.handler_knows;
    }
    TestGroupProvider provider;
    if (c.inactive_group) {
      provider.groups[setup.Annot("square")] = {};
      provider.inactive.insert(setup.Annot("square"));
      setup.router.SetGroupProvider(&provider);
    }
    CReader_PageView* page_view = c.current_view ? setup.page_view : setup.other_page_view;
    CKL_Matrix matrix;
    ASSERT_EQ(page_view->GetPageMatrix(matrix), 1);
    CKL_BitmapDevice device;
    ASSERT_TRUE(device.Create(kSize, kSize, KL_DIB_Rgb, 0, nullptr));
    int known_count = 0;
    int drawn_count = 0;
    for (CReader_Annot* annot : setup.page->GetAnnotObjects()) {
      const std::string name = router_test::NameOf(annot);
      RECT box{};
      const bool known = setup.router.GetOpaqueBox(page_view, annot, matrix, box) != 0;
      setup.log.clear();
      setup.router.Draw(page_view, nullptr, annot, &device, matrix, RECT{0, 0, kSize, kSize}, 0);
      const bool on_draw = std::any_of(setup.log.begin(), setup.log.end(), [&](const auto& entry) {
        return entry.size() > name.size() + 6 &&
               entry.compare(entry.size() - name.size() - 6, std::string::npos, ":draw " + name) ==
                   0;
      });
      drawn_count += on_draw;
      EXPECT_EQ(known, c.handler_knows && on_draw) << name;
      if (!known) continue;
      ++known_count;
      // Drawn on that answer, it is drawn as Draw draws it.
      const std::vector<std::string> drawn_log = setup.log;
      setup.log.clear();
      EXPECT_EQ(setup.router.DrawAnswered(page_view, nullptr, annot, &device, matrix,
                                          RECT{0, 0, kSize, kSize}, 0),
                1)
          << name;
      EXPECT_EQ(setup.log, drawn_log) << name;
      EXPECT_EQ(box.left, 3) << name;
      EXPECT_EQ(box.top, 4) << name;
      EXPECT_EQ(box.right, 30) << name;
      EXPECT_EQ(box.bottom, 40) << name;
    }
    // Handlers draw five annotations here: all but the hidden square and
    // the ink of the layer switched off when not selectable, all but the
    // square of the inactive group, none in the other view.
    EXPECT_EQ(drawn_count, c.drawn_by_handlers);
    EXPECT_EQ(known_count, c.handler_knows ? c.drawn_by_handlers : 0);
    setup.router.SetGroupProvider(nullptr);
  }
}

// An XFA widget's object on the fixture page: a form object, no core
// annotation, flags that would hide a PDF annotation.
class XFAWidgetAnnot : public view_test::FakeAnnot {
 public:
  XFAWidgetAnnot() : FakeAnnot("xfa", "XFAWidget", kReaderAnnotKindWidget) {}
  void* GetFormObject() override { return this; }
  int32_t GetFlags() override { return 0x02; }
};

TEST_F(AnnotRouterDrawTest, XFAWidgetsAreAlwaysDrawnThroughTheirHandler) {
  RouterSetup setup;
  ASSERT_TRUE(setup.document);
  XFAWidgetAnnot widget;
  widget.SetOwnerPage(setup.page);
  CKL_BitmapDevice device;
  ASSERT_TRUE(device.Create(kSize, kSize, KL_DIB_Rgb, 0, nullptr));
  CKL_Matrix matrix;
  const RECT clip{0, 0, kSize, kSize};
  // Without an "XFAWidget" handler nobody draws it.
  EXPECT_EQ(setup.router.Draw(setup.page_view, nullptr, &widget, &device, matrix, clip, 0), 0);

  router_test::TestHandler xfa(kXFAWidgetType, &setup.log);
  xfa.selectable = 0;
  setup.router.RegisterHandler(&xfa);
  setup.log.clear();
  EXPECT_EQ(setup.router.Draw(setup.page_view, nullptr, &widget, &device, matrix, clip, 0), 1);
  EXPECT_EQ(setup.router.Draw(setup.other_page_view, nullptr, &widget, &device, matrix, clip, 0),
            1);
  EXPECT_EQ(setup.log, (std::vector<std::string>{"XFAWidget:draw ?", "XFAWidget:draw-inactive ?"}));
}

// A white 32-bit surface standing for a page window's device context.
class WindowSurface {
 public:
  WindowSurface() {
    BITMAPINFO info;
    std::memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kSize;
    info.bmiHeader.biHeight = -kSize;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    section_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    dc_ = CreateCompatibleDC(nullptr);
    old_ = SelectObject(dc_, section_);
    std::memset(bits_, 0xFF, static_cast<size_t>(kSize) * kSize * 4);
  }
  ~WindowSurface() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(section_);
  }
  HDC dc() const { return dc_; }
  Rgb At(int x, int y) const {
    const auto* pixel = static_cast<const unsigned char*>(bits_) + (y * kSize + x) * 4;
    return Rgb{pixel[2], pixel[1], pixel[0]};
  }
  bool AllWhite() const {
    const auto* bytes = static_cast<const unsigned char*>(bits_);
    for (size_t i = 0; i < static_cast<size_t>(kSize) * kSize * 4; i += 4)
      if (bytes[i] != 0xFF || bytes[i + 1] != 0xFF || bytes[i + 2] != 0xFF) return false;
    return true;
  }

 private:
  HBITMAP section_ = nullptr;
  void* bits_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

TEST_F(AnnotRouterDrawTest, DragOutlineIsPaintedInItsColoursAfterAPagePaint) {
  RouterSetup setup;
  ASSERT_TRUE(setup.document);
  setup.first->window.client = KL_RECT{0, 0, kSize, kSize};
  {
    WindowSurface window;
    setup.router.SetDragRect(setup.page_view, KL_RECT{50, 50, 150, 150});
    setup.router.PaintDragOutline(&setup.first->view, window.dc());
    EXPECT_TRUE(Near(window.At(100, 100), Rgb{235, 244, 245}, 2)) << Text(window.At(100, 100));
    for (const POINT& border : {POINT{50, 100}, POINT{100, 50}, POINT{149, 100}, POINT{100, 149}})
      EXPECT_TRUE(Near(window.At(border.x, border.y), Rgb{117, 157, 184}, 2))
          << border.x << "," << border.y << " " << Text(window.At(border.x, border.y));
    EXPECT_TRUE(Near(window.At(40, 40), kWhite, 0));
    EXPECT_TRUE(Near(window.At(160, 100), kWhite, 0));
  }
  {
    // The paint of another view leaves the window as it was.
    WindowSurface window;
    setup.router.PaintDragOutline(&setup.second->view, window.dc());
    EXPECT_TRUE(window.AllWhite());
  }
  {
    WindowSurface window;
    setup.router.ClearDragOutline();
    setup.router.PaintDragOutline(&setup.first->view, window.dc());
    EXPECT_TRUE(window.AllWhite());
  }
  // A destroyed view takes its outline along.
  setup.router.SetDragRect(setup.page_view, KL_RECT{50, 50, 150, 150});
  setup.router.ForgetView(&setup.second->view);
  EXPECT_FALSE(setup.router.GetDragOutline().IsEmpty());
  setup.router.ForgetView(&setup.first->view);
  EXPECT_TRUE(setup.router.GetDragOutline().IsEmpty());
}

TEST_F(AnnotRouterDrawTest, DragOutlineShowsInTheWindowAfterItsPaint) {
  plat::test::UiSession ui;
  HWND hwnd = ui.CreateTopLevel(u"Page", router_test::OutlineWindowProc, {0, 0, 400, 400});
  {
    RouterSetup setup;
    ASSERT_TRUE(setup.document);
    RECT client;
    GetClientRect(hwnd, &client);
    setup.first->window.client = KL_RECT{0, 0, client.right, client.bottom};
    router_test::PaintedOutline painted(&setup.router, &setup.first->view);
    auto rgb = [&](POINT at) {
      const COLORREF c = ui.Pixel(hwnd, at);
      return Rgb{GetRValue(c), GetGValue(c), GetBValue(c)};
    };

    setup.router.SetDragRect(setup.page_view, KL_RECT{50, 50, 150, 150});
    InvalidateRect(hwnd, nullptr, TRUE);
    ui.RunUntilIdle();
    EXPECT_TRUE(Near(rgb({100, 100}), Rgb{235, 244, 245}, 2)) << Text(rgb({100, 100}));
    EXPECT_TRUE(Near(rgb({50, 100}), Rgb{117, 157, 184}, 2)) << Text(rgb({50, 100}));
    EXPECT_TRUE(Near(rgb({160, 160}), kWhite, 0));

    setup.router.ClearDragOutline();
    InvalidateRect(hwnd, nullptr, TRUE);
    ui.RunUntilIdle();
    EXPECT_TRUE(Near(rgb({100, 100}), kWhite, 0));
    EXPECT_TRUE(Near(rgb({50, 100}), kWhite, 0));
  }
  DestroyWindow(hwnd);
}

}  // namespace
