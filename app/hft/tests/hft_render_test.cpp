// Categories 92 to 98 through GetEntry: the colour translation, optional
// content through a plug-in's callback (and a record too short to hold
// one), contexts drawn at once and step by step, devices, and the page
// render cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/hft/tests/hft_page_support.h"
#include "app/hft/tests/hft_test_support.h"
#include "pdf/page/render/cpdf_pagerendercache.h"
#include "pdf/page/render/tests/render_test_util.h"
#include "pdf/page/tests/page_test_util.h"

namespace hft_render_test {

using hft_test::OpenPage;
using hft_test::WhiteDevice;

// With the render module, so pages have their render caches.
class HFTRender : public render_test::RenderSuite {};

// Two marked rectangles, red in group One and blue in group Two, and a
// grey one outside both, on a 100 x 50 page.
std::string TwoGroupsFile() {
  return page_test::OnePagePdf(100, 50, "<< /Properties << /g1 5 0 R /g2 6 0 R >> >>",
                               "/OC /g1 BDC 1 0 0 rg 0 0 40 50 re f EMC\n"
                               "/OC /g2 BDC 0 0 1 rg 40 0 40 50 re f EMC\n"
                               "0.5 g 80 0 20 50 re f",
                               {"5 0 obj\n<< /Type /OCG /Name (One) >>\nendobj\n",
                                "6 0 obj\n<< /Type /OCG /Name (Two) >>\nendobj\n"});
}

std::vector<std::string> g_groups_asked;
KL_BOOL HideGroupOne(HFT_PDFDictionary group) {
  hft_test::Bytes name;
  HFT_T(PDFDictionary, GetString)(group, "Name", &name.h);
  g_groups_asked.push_back(name.str());
  return name.str() != "One";
}

// Renders the page at one pixel per point in one pass.
void RenderAtOnce(const OpenPage& open, WhiteDevice& device, HFT_RenderOptions options) {
  HFT_RenderContext context = HFT_T(RenderContext, NewForPage)(open.page(), 0);
  const HFT_Matrix matrix = HFT_T(PDFPage, GetDisplayMatrix)(open.page(), 0, 0, 100, 50, 0);
  HFT_T(RenderContext, AddPage)(context, open.page(), matrix);
  EXPECT_EQ(HFT_T(RenderContext, Render)(context, device.device(), options, nullptr), 1);
  HFT_T(RenderContext, Destroy)(context);
}

TEST_F(HFTRender, ColorTranslationFollowsTheColourMode) {
  HFT_RenderOptions options = HFT_T(RenderOptions, New)();
  EXPECT_EQ(HFT_T(RenderOptions, GetColorMode)(options), 0);
  EXPECT_EQ(HFT_T(RenderOptions, GetFlags)(options), 1u);
  EXPECT_EQ(HFT_T(RenderOptions, GetSetting)(options), 0);
  HFT_T(RenderOptions, SetForeColor)(options, 0xFF102030);  // dark
  HFT_T(RenderOptions, SetBackColor)(options, 0xFFF0E0D0);  // light
  struct Case {
    int32_t mode;
    uint32_t in;
    uint32_t out;
  } cases[] = {
      {0, 0x80123456, 0x80123456},
      {3, 0x00000000, 0xFFFFFFFF},
      {3, 0xFF808080, 0xFFFFFFFF},
      // High contrast: near black and near white take the two colours with
      // their own alpha; mid grey and coloured pixels stay.
      {2, 0xFF000000, 0xFF102030},
      {2, 0x80202020, 0x80102030},
      {2, 0xFFFFFFFF, 0xFFF0E0D0},
      {2, 0x40E0E0E0, 0x40F0E0D0},
      {2, 0xFF808080, 0xFF808080},
      {2, 0xFF300000, 0xFF300000},
      {2, 0xFFFF0000, 0xFFFF0000},
      // The grey ramp from foreground (black) to background (white).
      {1, 0xFF000000, 0xFF102030},
      {1, 0x7FFFFFFF, 0x7FF0E0D0},
      {1, 0xFF808080, 0xFF808080},
      {1, 0xFF404040, 0xFF485058},
  };
  for (const Case& c : cases) {
    HFT_T(RenderOptions, SetColorMode)(options, c.mode);
    EXPECT_EQ(HFT_T(RenderOptions, TranslateColor)(options, c.in), c.out)
        << "mode " << c.mode << " colour " << std::hex << c.in;
  }
  HFT_T(RenderOptions, SetFlags)(options, 0x21);
  HFT_T(RenderOptions, SetSetting)(options, -7);
  EXPECT_EQ(HFT_T(RenderOptions, GetFlags)(options), 0x21u);
  EXPECT_EQ(HFT_T(RenderOptions, GetSetting)(options), -7);
  HFT_T(RenderOptions, Destroy)(options);
}

TEST_F(HFTRender, OptionalContentFollowsThePluginsCallback) {
  OpenPage open(TwoGroupsFile());
  ASSERT_NE(open.page(), nullptr);
  struct Case {
    const char* name;
    int32_t size;  // 0: no context
    uint32_t left, middle;
  } cases[] = {
      {"no context", 0, 0xFF0000, 0x0000FF},
      {"callback hides One", sizeof(HFT_OCContextRecord), 0xFFFFFF, 0x0000FF},
      // A record of an older plug-in that ends before the callback shows
      // everything, as a context without callback does.
      {"size 4", 4, 0xFF0000, 0x0000FF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HFT_RenderOptions options = HFT_T(RenderOptions, New)();
    HFT_OCContext context = nullptr;
    if (c.size) {
      HFT_OCContextRecord record = {c.size, HideGroupOne, nullptr};
      context = HFT_T(RenderOptions, NewOCContext)(&record);
      ASSERT_NE(context, nullptr);
      HFT_T(RenderOptions, SetOCContext)(options, context);
    }
    g_groups_asked.clear();
    WhiteDevice device(100, 50);
    RenderAtOnce(open, device, options);
    EXPECT_EQ(device.Rgb(20, 25), c.left);
    EXPECT_EQ(device.Rgb(60, 25), c.middle);
    EXPECT_EQ(device.Rgb(90, 25), 0x7F7F7Fu);
    if (c.size == sizeof(HFT_OCContextRecord)) {
      EXPECT_EQ(g_groups_asked, (std::vector<std::string>{"One", "Two"}));
    } else {
      EXPECT_TRUE(g_groups_asked.empty());
    }
    HFT_T(RenderOptions, DestroyOCContext)(context);
    HFT_T(RenderOptions, Destroy)(options);
  }
  HFT_T(RenderOptions, DestroyOCContext)(nullptr);
}

int32_t PauseEveryTime(void) { return 1; }

TEST_F(HFTRender, ProgressiveRenderingEqualsOnePassWithAPauseAfterEveryObject) {
  // 250 small squares: the renderer stops after each batch it is asked to.
  std::string content;
  for (int i = 0; i < 250; ++i)
    content += std::to_string(i % 100) + " " + std::to_string(i / 100 * 10) + " 1 1 re f\n";
  OpenPage open(page_test::OnePagePdf(100, 50, "<< >>", content, {}));
  ASSERT_NE(open.page(), nullptr);
  WhiteDevice once(100, 50);
  RenderAtOnce(open, once, nullptr);

  HFT_PauseHandlerRecord record = {sizeof(record), PauseEveryTime};
  HFT_PauseHandler pause = HFT_T(PauseHandler, New)(&record);
  HFT_ProgressiveRenderer renderer = HFT_T(ProgressiveRenderer, New)();
  EXPECT_EQ(HFT_T(ProgressiveRenderer, EstimateProgress)(renderer), 0);
  HFT_RenderContext context = HFT_T(RenderContext, NewForPage)(open.page(), 0);
  const HFT_Matrix matrix = HFT_T(PDFPage, GetDisplayMatrix)(open.page(), 0, 0, 100, 50, 0);
  HFT_T(RenderContext, AddPage)(context, open.page(), matrix);
  WhiteDevice steps(100, 50);
  HFT_T(ProgressiveRenderer, Start)(renderer, context, steps.address(), nullptr, pause);
  EXPECT_EQ(HFT_T(ProgressiveRenderer, EstimateProgress)(renderer), 40);
  int calls = 0, last = 0;
  while (HFT_T(ProgressiveRenderer, EstimateProgress)(renderer) < 100 && calls < 100) {
    HFT_T(ProgressiveRenderer, Continue)(renderer, pause);
    const int progress = HFT_T(ProgressiveRenderer, EstimateProgress)(renderer);
    EXPECT_GE(progress, last);
    last = progress;
    ++calls;
  }
  EXPECT_EQ(calls, 2);
  HFT_T(ProgressiveRenderer, Continue)(renderer, pause);
  EXPECT_EQ(HFT_T(ProgressiveRenderer, EstimateProgress)(renderer), 100);
  EXPECT_EQ(steps.Pixels(), once.Pixels());

  // Without context or device the renderer fails; Clear makes it ready.
  HFT_T(ProgressiveRenderer, Clear)(renderer);
  EXPECT_EQ(HFT_T(ProgressiveRenderer, EstimateProgress)(renderer), 0);
  HFT_T(ProgressiveRenderer, Start)(renderer, context, nullptr, nullptr, nullptr);
  EXPECT_EQ(HFT_T(ProgressiveRenderer, EstimateProgress)(renderer), 0);
  HFT_T(ProgressiveRenderer, Destroy)(renderer);
  HFT_T(RenderContext, Destroy)(context);
  HFT_T(PauseHandler, Release)(pause);
}

int g_painted = 0;
void CountPaint(HFT_RenderDevice, float, float, float, float, float, float) { ++g_painted; }

TEST_F(HFTRender, ContentStringsSingleObjectsAndTheUnattachedPainter) {
  OpenPage open(TwoGroupsFile());
  HFT_RenderContext context = HFT_T(RenderContext, NewForPage)(open.page(), 0);
  EXPECT_NE(HFT_T(RenderContext, GetRenderCache)(context), nullptr);
  EXPECT_EQ(HFT_T(RenderContext, GetRenderCache)(context),
            HFT_T(PDFPage, GetRenderCache)(open.page()));
  WhiteDevice device(100, 50);
  const HFT_Matrix identity = {1, 0, 0, 1, 0, 0};
  HFT_T(RenderContext, DrawContentString)(context, device.address(), "", -1, identity);
  HFT_T(RenderContext, DrawContentString)
  (context, device.address(), "0 1 0 rg 0 0 9 9 re f", 0, identity);
  EXPECT_EQ(device.Rgb(4, 4), 0xFFFFFFu);
  HFT_T(RenderContext, DrawContentString)
  (context, device.address(), "0 1 0 rg 0 0 9 9 re f", -1, identity);
  EXPECT_EQ(device.Rgb(4, 4), 0x00FF00u);

  // The painter record is kept but no entry attaches it: 93/6 does
  // nothing, and a single object is drawn over white.
  HFT_BackgroundPainterRecord record = {sizeof(record), CountPaint};
  HFT_BackgroundPainter painter = HFT_T(RenderContext, NewBackgroundPainter)(&record);
  HFT_T(RenderContext, SetBackground)(context, painter);
  HFT_Bitmap bitmap = HFT_T(Bitmap, New)();
  ASSERT_TRUE(HFT_T(Bitmap, Create)(bitmap, 100, 50, 0x220, nullptr, 0));
  HFT_T(Bitmap, Clear)(bitmap, 0xFF000000);
  HFT_PDFPageObject blue = HFT_T(PDFPage, GetObjectByIndex)(open.page(), 1);
  const HFT_Matrix flip = HFT_T(PDFPage, GetDisplayMatrix)(open.page(), 0, 0, 100, 50, 0);
  g_painted = 0;
  HFT_T(RenderContext, RenderObjectToBitmap)(context, &bitmap, blue, nullptr, &flip);
  EXPECT_EQ(g_painted, 0);
  EXPECT_EQ(HFT_T(Bitmap, GetPixel)(bitmap, 20, 25) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(HFT_T(Bitmap, GetPixel)(bitmap, 60, 25) & 0xFFFFFF, 0x0000FFu);
  HFT_T(Bitmap, Release)(bitmap);
  HFT_T(RenderContext, DestroyBackgroundPainter)(painter);
  HFT_T(RenderContext, DestroyBackgroundPainter)(nullptr);

  // Quick rendering draws the layers; RenderLayer adds one and draws.
  WhiteDevice quick(100, 50);
  HFT_T(RenderContext, RenderQuick)(context, quick.address());
  EXPECT_EQ(quick.Rgb(20, 25), 0xFFFFFFu);
  EXPECT_EQ(
      HFT_T(RenderContext, RenderLayer)(context, quick.address(), open.page(), &flip, nullptr), 1);
  EXPECT_EQ(quick.Rgb(20, 25), 0xFF0000u);
  WhiteDevice again(100, 50);
  HFT_T(RenderContext, RenderQuick)(context, again.address());
  EXPECT_EQ(again.Pixels(), quick.Pixels());
  HFT_T(RenderContext, Destroy)(context);
}

TEST_F(HFTRender, DevicesDrawAndAnswerTheirSizes) {
  WhiteDevice white(40, 30);
  HFT_RenderDevice device = white.device();
  EXPECT_EQ(HFT_T(RenderDevice, GetWidth)(device), 40);
  EXPECT_EQ(HFT_T(RenderDevice, GetHeight)(device), 30);
  EXPECT_EQ(HFT_T(RenderDevice, GetBPP)(device), 32);
  EXPECT_EQ(HFT_T(RenderDevice, GetDeviceCaps)(device, 2), 40);
  EXPECT_EQ(HFT_T(RenderDevice, GetDeviceCaps)(device, 3), 30);
  EXPECT_EQ(HFT_T(RenderDevice, Reserved23)(), 0);
  EXPECT_EQ(HFT_T(RenderDevice, Reserved28)(), 0);

  const HFT_IntRect rect = {5, 5, 15, 10};
  EXPECT_TRUE(HFT_T(RenderDevice, FillRect)(device, &rect, 0xFF00FF00));
  EXPECT_EQ(white.Rgb(5, 5), 0x00FF00u);
  EXPECT_EQ(white.Rgb(15, 10), 0xFFFFFFu);
  EXPECT_TRUE(HFT_T(RenderDevice, SetPixel)(device, 30, 20, 0xFFFF0000));
  EXPECT_EQ(white.Rgb(30, 20), 0xFF0000u);

  // A clip saved and restored.
  HFT_T(RenderDevice, SaveState)(device);
  EXPECT_TRUE(HFT_T(RenderDevice, SetClipRect)(device, 0, 0, 10, 10));
  const HFT_IntRect all = {0, 0, 40, 30};
  HFT_T(RenderDevice, FillRect)(device, &all, 0xFF0000FF);
  EXPECT_EQ(white.Rgb(20, 20), 0xFFFFFFu);
  HFT_T(RenderDevice, RestoreState)(device, 0);
  HFT_T(RenderDevice, FillRect)(device, &all, 0xFF0000FF);
  EXPECT_EQ(white.Rgb(20, 20), 0x0000FFu);

  // A compatible bitmap in the device's format; pixels read back.
  HFT_Bitmap copy = HFT_T(Bitmap, New)();
  ASSERT_TRUE(HFT_T(RenderDevice, CreateCompatibleBitmap)(device, &copy, 8, 4));
  EXPECT_EQ(HFT_T(Bitmap, GetWidth)(copy), 8);
  EXPECT_TRUE(HFT_T(RenderDevice, GetDIBits)(device, copy, 0, 0));
  EXPECT_EQ(HFT_T(Bitmap, GetPixel)(copy, 1, 1) & 0xFFFFFF, 0x0000FFu);
  HFT_T(Bitmap, Release)(copy);

  // A device over the plug-in's own bitmap.
  HFT_Bitmap own = HFT_T(Bitmap, New)();
  ASSERT_TRUE(HFT_T(Bitmap, Create)(own, 4, 4, 0x220, nullptr, 0));
  HFT_T(Bitmap, Clear)(own, 0xFFFFFFFF);
  HFT_RenderDevice attached = HFT_T(BitmapDevice, New)();
  ASSERT_TRUE(HFT_T(BitmapDevice, Attach)(attached, own, 0));
  EXPECT_EQ(HFT_T(RenderDevice, GetBitmap)(attached), own);
  EXPECT_TRUE(HFT_T(RenderDevice, DrawCosmeticLine)(attached, 0, 1.5f, 4, 1.5f, 0xFF000000));
  EXPECT_NE(HFT_T(Bitmap, GetPixel)(own, 2, 1) & 0xFFFFFF, 0xFFFFFFu);
  HFT_T(BitmapDevice, Destroy)(attached);
  HFT_T(Bitmap, Release)(own);

  // An empty device has no bitmap.
  HFT_RenderDevice empty = HFT_T(RenderDevice, New)();
  EXPECT_EQ(HFT_T(RenderDevice, GetBitmap)(empty), nullptr);
  EXPECT_EQ(HFT_T(RenderDevice, GetWidth)(empty), 0);
  HFT_T(RenderDevice, Destroy)(empty);
}

TEST_F(HFTRender, TheRenderCacheDecodesAnImageOnce) {
  OpenPage open(page_test::OnePagePdf(
      20, 10, "<< /XObject << /Im1 5 0 R >> >>", "q 20 0 0 10 0 0 cm /Im1 Do Q",
      {"5 0 obj\n<< /Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray "
       "/BitsPerComponent 8 /Length 2 >>\nstream\n\x10\xf0\nendstream\nendobj\n"}));
  HFT_PDFPageRenderCache cache = HFT_T(PageRenderCache, New)(open.page());
  auto* core = reinterpret_cast<CPDF_PageRenderCache*>(cache);
  HFT_PDFStream stream =
      reinterpret_cast<HFT_PDFStream>(HFT_T(PDFDocument, GetIndirectObject)(open.doc(), 5));
  ASSERT_NE(stream, nullptr);
  HFT_Bitmap bitmap = HFT_T(Bitmap, New)();
  HFT_Bitmap mask = HFT_T(Bitmap, New)();
  EXPECT_TRUE(HFT_T(PageRenderCache, GetCachedBitmap)(cache, stream, &bitmap, &mask, 0));
  EXPECT_TRUE(HFT_T(PageRenderCache, GetCachedBitmap)(cache, stream, &bitmap, &mask, 0));
  EXPECT_EQ(core->GetDecodeCount(), 1u);
  EXPECT_EQ(HFT_T(Bitmap, GetWidth)(bitmap), 2);
  EXPECT_EQ(HFT_T(Bitmap, GetPixel)(bitmap, 0, 0) & 0xFF, 0x10u);
  EXPECT_EQ(HFT_T(Bitmap, GetPixel)(bitmap, 1, 0) & 0xFF, 0xF0u);

  // A bitmap given in its place is what the cache hands out next.
  HFT_Bitmap red = HFT_T(Bitmap, New)();
  ASSERT_TRUE(HFT_T(Bitmap, Create)(red, 3, 3, 0x220, nullptr, 0));
  HFT_T(Bitmap, Clear)(red, 0xFFFF0000);
  HFT_T(PageRenderCache, ResetBitmap)(cache, stream, red);
  EXPECT_TRUE(HFT_T(PageRenderCache, GetCachedBitmap)(cache, stream, &bitmap, &mask, 0));
  EXPECT_EQ(HFT_T(Bitmap, GetWidth)(bitmap), 3);
  EXPECT_EQ(core->GetDecodeCount(), 1u);
  HFT_T(PageRenderCache, ClearImageData)(cache);
  HFT_T(PageRenderCache, Clear)(cache);
  EXPECT_EQ(core->GetEntryCount(), 0);
  EXPECT_EQ(HFT_T(PageRenderCache, Reserved4)(), 0);
  HFT_T(Bitmap, Release)(red);
  HFT_T(Bitmap, Release)(bitmap);
  HFT_T(Bitmap, Release)(mask);
  HFT_T(PageRenderCache, Destroy)(cache);
}

}  // namespace hft_render_test
