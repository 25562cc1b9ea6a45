// The image drawer through whole pages: orientation, stencils in the fill
// colour, soft masks with Matte, transfer functions, the alpha-only mode,
// optional content, stepped drawing, the page image cache and its budget,
// and the flags it hands the device.
#include "pdf/page/render/cpdf_imagedrawer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/ikl_pausecheck.h"
#include "base/kl_memory.h"
#include "pdf/codecs/ckl_jpegmodule.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/pdf_decodefilterchain.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/graphics/ikl_devicedriver.h"
#include "pdf/page/cpdf_imageobject.h"
#include "pdf/page/ipdf_occontext.h"
#include "pdf/page/render/cpdf_pagerendercache.h"
#include "pdf/page/render/cpdf_quickimageloader.h"
#include "pdf/page/render/cpdf_renderstatus.h"
#include "pdf/page/render/cpdf_steprenderer.h"
#include "pdf/page/render/tests/render_test_util.h"

namespace cpdf_imagedrawer_test {

namespace {

using render_test::LoadedPage;
using render_test::OnePage;
using render_test::Rgb;
using render_test::Stream;

std::string Image(const std::string& dict, const std::string& data) {
  return Stream("/Type /XObject /Subtype /Image " + dict, data);
}

std::string Bytes(std::initializer_list<int> values) {
  std::string text;
  for (int v : values) text += static_cast<char>(v);
  return text;
}

std::string Deflate(const std::string& data) {
  KL_BYTE* encoded = nullptr;
  KL_UINT32 size = 0;
  if (!PDF_Deflate(reinterpret_cast<const KL_BYTE*>(data.data()),
                   static_cast<KL_UINT32>(data.size()), &encoded, &size))
    return std::string();
  std::string result(reinterpret_cast<const char*>(encoded), size);
  KL_Free(encoded);
  return result;
}

// A page (200 x 200) drawing image object 5 over its whole area with the
// given content before "/Im Do".
std::string FullPageImage(const std::string& image, const std::string& before = "",
                          const std::string& resources = "",
                          const std::vector<std::string>& more = {},
                          const std::string& matrix = "200 0 0 200 0 0") {
  std::vector<std::string> objects = {image};
  objects.insert(objects.end(), more.begin(), more.end());
  return OnePage(before + " q " + matrix + " cm /Im Do Q",
                 "<< /XObject << /Im 5 0 R >> " + resources + " >>", objects);
}

int Gray(const CKL_Bitmap& bitmap, int x, int y) { return Rgb(bitmap, x, y) & 0xFF; }

bool Near(KL_UINT32 rgb, KL_UINT32 expected, int tolerance = 2) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = (rgb >> shift) & 0xFF;
    const int b = (expected >> shift) & 0xFF;
    if (std::abs(a - b) > tolerance) return false;
  }
  return true;
}

class ImageDrawerTest : public render_test::RenderSuite {};

TEST_F(ImageDrawerTest, ImagesLandRightWayUpOrMirrored) {
  // Row 0 (the top of the image) black, row 1 white.
  const std::string image =
      Image("/Width 1 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8", Bytes({0, 255}));
  struct Case {
    std::string matrix;
    int top;
    int bottom;
  } cases[] = {{"200 0 0 200 0 0", 0, 255},
               {"200 0 0 -200 0 200", 255, 0},  // d > 0 on the device: mirrored
               {"-200 0 0 200 200 0", 0, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.matrix);
    LoadedPage loaded(FullPageImage(image, "", "", {}, c.matrix));
    auto bitmap = render_test::RenderPage(loaded.page());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(Gray(*bitmap, 100, 10), c.top);
    EXPECT_EQ(Gray(*bitmap, 100, 190), c.bottom);
  }
}

TEST_F(ImageDrawerTest, StencilsPaintTheFillColourWithTheFillAlphaOnce) {
  const std::string mask = Image("/Width 1 /Height 1 /ImageMask true", Bytes({0x00}));
  struct Case {
    std::string before;
    KL_UINT32 expected;
  } cases[] = {{"1 0 0 rg", 0xFF0000}, {"1 0 0 rg /A gs", 0xFF8080}, {"0 0 1 rg /B gs", 0xBFBFFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    LoadedPage loaded(
        FullPageImage(mask, c.before, "/ExtGState << /A << /ca 0.5 >> /B << /ca 0.25 >> >>"));
    auto bitmap = render_test::RenderPage(loaded.page());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_TRUE(Near(Rgb(*bitmap, 100, 100), c.expected)) << std::hex << Rgb(*bitmap, 100, 100);
  }
}

TEST_F(ImageDrawerTest, SoftMaskMatteUndoesThePremultiplication) {
  // Gray 64 pre-multiplied with black under mask 128 is 127 at alpha 128:
  // over white 127 x 128 / 255 + 255 x 127 / 255.
  LoadedPage loaded(FullPageImage(
      Image("/Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /SMask 6 0 R",
            Bytes({64})),
      "", "",
      {Image("/Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /Matte [0]",
             Bytes({128}))}));
  auto bitmap = render_test::RenderPage(loaded.page());
  ASSERT_NE(bitmap, nullptr);
  EXPECT_TRUE(Near(Rgb(*bitmap, 100, 100), 0xBEBEBE)) << std::hex << Rgb(*bitmap, 100, 100);
}

TEST_F(ImageDrawerTest, TransferFunctionsReachTheImage) {
  const std::string image =
      Image("/Width 1 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8", Bytes({255, 0, 64}));
  struct Case {
    std::string tr;
    KL_UINT32 expected;
  } cases[] = {
      {"/Identity", 0xFF0040},
      {"<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>", 0x00FFBF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tr);
    LoadedPage loaded(FullPageImage(image, "/T gs", "/ExtGState << /T << /TR " + c.tr + " >> >>"));
    auto bitmap = render_test::RenderPage(loaded.page());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_TRUE(Near(Rgb(*bitmap, 100, 100), c.expected)) << std::hex << Rgb(*bitmap, 100, 100);
  }
}

TEST_F(ImageDrawerTest, AlphaOnlyModePaintsTheFillAlphaAsGray) {
  LoadedPage loaded(FullPageImage(
      Image("/Width 1 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8", Bytes({255, 0, 0})),
      "/A gs", "/ExtGState << /A << /ca 0.5 >> >>"));
  CPDF_RenderSettings options;
  options.color_mode_ = CPDF_RenderSettings::kAlpha;
  auto bitmap = render_test::RenderPage(loaded.page(), &options);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(Rgb(*bitmap, 100, 100), 0x808080u);
}

TEST_F(ImageDrawerTest, GrayModeMapsTheImageBetweenForeAndBackground) {
  LoadedPage loaded(FullPageImage(
      Image("/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8", Bytes({0, 255}))));
  CPDF_RenderSettings options;
  options.color_mode_ = CPDF_RenderSettings::kGray;
  options.fore_color_ = 0xFF0000FF;
  options.back_color_ = 0xFFFFFF00;
  auto bitmap = render_test::RenderPage(loaded.page(), &options);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_TRUE(Near(Rgb(*bitmap, 50, 100), 0x0000FF)) << std::hex << Rgb(*bitmap, 50, 100);
  EXPECT_TRUE(Near(Rgb(*bitmap, 150, 100), 0xFFFF00)) << std::hex << Rgb(*bitmap, 150, 100);
}

class HideAll : public IPDF_OCContext {
 public:
  bool CheckOCGVisible(const CPDF_Dictionary*) override { return false; }
};

TEST_F(ImageDrawerTest, ImagesHiddenByOptionalContentDrawNothing) {
  LoadedPage loaded(FullPageImage(
      Image("/Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /OC 6 0 R", Bytes({0})),
      "", "", {"<< /Type /OCG /Name (Layer) >>"}));
  auto shown = render_test::RenderPage(loaded.page());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(Rgb(*shown, 100, 100), 0u);
  HideAll hide;
  CPDF_RenderSettings options;
  options.oc_context_ = &hide;
  auto hidden = render_test::RenderPage(loaded.page(), &options);
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(Rgb(*hidden, 100, 100), 0xFFFFFFu);
}

class AlwaysPause : public IKL_PauseCheck {
 public:
  KL_BOOL ShouldPause() override {
    ++asked;
    return 1;
  }
  int asked = 0;
};

TEST_F(ImageDrawerTest, SteppedDrawingEndsAsOneGo) {
  std::string samples;
  for (int i = 0; i < 64 * 64 * 3; ++i) samples += static_cast<char>(i * 7);
  LoadedPage loaded(FullPageImage(
      Image("/Width 64 /Height 64 /ColorSpace /DeviceRGB /BitsPerComponent 8", samples),
      "0 0 1 rg 0 0 50 50 re f", "", {}, "150 20 -30 150 40 20"));
  auto whole = render_test::RenderPage(loaded.page());
  ASSERT_NE(whole, nullptr);

  render_test::PageTarget target(loaded.page());
  ASSERT_TRUE(target.created());
  CKL_Bitmap& bitmap = target.bitmap();
  CPDF_StepRenderer renderer;
  AlwaysPause pause;
  renderer.Begin(target.context(), target.device(), nullptr, &pause);
  int steps = 0;
  while (renderer.GetState() == CPDF_StepRenderer::kToBeContinued && steps < 10000) {
    renderer.Step(&pause);
    ++steps;
  }
  EXPECT_EQ(renderer.GetState(), CPDF_StepRenderer::kDone);
  for (int y = 0; y < 200; y += 7) {
    for (int x = 0; x < 200; x += 7)
      ASSERT_EQ(Rgb(bitmap, x, y), Rgb(*whole, x, y)) << x << "," << y;
  }
}

TEST_F(ImageDrawerTest, SecondRenderTakesTheImageFromTheCache) {
  LoadedPage loaded(FullPageImage(Image(
      "/Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8", Bytes({0, 80, 160, 240}))));
  CPDF_PageRenderCache* cache = loaded.page().GetRenderCache();
  ASSERT_NE(cache, nullptr);
  auto first = render_test::RenderPage(loaded.page());
  auto second = render_test::RenderPage(loaded.page());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(cache->GetDecodeCount(), 1u);
  EXPECT_EQ(Rgb(*first, 150, 50), Rgb(*second, 150, 50));
  EXPECT_EQ(Gray(*second, 150, 50), 80);
}

// The page drawn at scale pixels per point into a white 32-bit bitmap, in
// steps when pause is given.
std::unique_ptr<CKL_Bitmap> RenderAt(CPDF_Page& page, KL_FLOAT scale,
                                     IKL_PauseCheck* pause = nullptr) {
  auto bitmap = std::make_unique<CKL_Bitmap>();
  if (!bitmap->Create(static_cast<KL_INT32>(page.GetPageWidth() * scale + 0.999f),
                      static_cast<KL_INT32>(page.GetPageHeight() * scale + 0.999f), KL_DIB_Rgb32))
    return nullptr;
  bitmap->Clear(0xFFFFFFFF);
  CKL_BitmapDevice device;
  device.Attach(bitmap.get(), 0, false, nullptr, false);
  const CKL_Matrix matrix = render_test::DeviceMatrix(page, scale);
  CPDF_RenderLayerList context;
  context.BindPage(&page, 1);
  context.AddLayer(&page, &matrix);
  CPDF_StepRenderer renderer;
  renderer.Begin(&context, &device, nullptr, pause);
  for (int steps = 0; renderer.GetState() == CPDF_StepRenderer::kToBeContinued && steps < 100000;
       ++steps)
    renderer.Step(pause);
  EXPECT_EQ(renderer.GetState(), CPDF_StepRenderer::kDone);
  return bitmap;
}

// Bits that look random, so that every filter weight matters.
std::string NoiseBytes(size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 16);
  }
  return bytes;
}

// A form drawn over and over at sizes and places that round differently,
// mirrored and turned: its images with a 1-bit and an 8-bit soft mask, and a
// plain one, all drawn smaller than they are.
std::string RepeatedFormPage() {
  std::string rgb;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 120; ++x) rgb += Bytes({x * 2, y * 15, (x + y) * 3 & 0xFF});
  }
  const std::string image1 =
      Image("/Width 120 /Height 16 /ColorSpace /DeviceRGB /BitsPerComponent 8 /SMask 6 0 R", rgb);
  const std::string mask1 = Image(
      "/Width 1000 /Height 130 /ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /FlateDecode",
      Deflate(NoiseBytes(125 * 130, 7)));
  const std::string image2 =
      Image("/Width 120 /Height 16 /ColorSpace /DeviceRGB /BitsPerComponent 8 /SMask 8 0 R", rgb);
  const std::string mask2 = Image(
      "/Width 400 /Height 60 /ColorSpace /DeviceGray /BitsPerComponent 8 /Matte [0.5 0.5 0.5]",
      NoiseBytes(400 * 60, 11));
  // Over a million pixels: its copy is made in steps.
  std::string pattern(2000 * 520 * 3, '\0');
  for (size_t i = 0; i < pattern.size(); ++i)
    pattern[i] = static_cast<char>((i * 7 + i / 6000 * 13 + (i * i) % 31) & 0xFF);
  const std::string plain = Image(
      "/Width 2000 /Height 520 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode",
      Deflate(pattern));
  const std::string form = Stream(
      "/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /I 5 0 R /J 7 0 R "
      "/P 9 0 R >> >>",
      "q 1 0 0 0.3 0 0 cm /I Do Q q 1 0 0 0.3 0 0.35 cm /J Do Q q 1 0 0 0.3 0 0.7 cm /P Do Q");
  std::string content;
  const char* placements[] = {"180 0 0 30 10 5",      "180 0 0 30 10.3 40.6",
                              "180 0 0 -30 10 100.2", "-180 0 0 30 190 105",
                              "90 0 0 20 5.5 140.25", "180 0 0 30 10.3 160.6",
                              "0 30 -180 0 195 10",   "180 0 0 30 10 5"};
  for (const char* m : placements) content += std::string("q ") + m + " cm /F Do Q\n";
  return OnePage(content, "<< /XObject << /F 10 0 R >> >>",
                 {image1, mask1, image2, mask2, plain, form});
}

TEST_F(ImageDrawerTest, ImagesDrawnAgainComeFromStretchedCopiesWithTheSamePixels) {
  const std::string file = RepeatedFormPage();
  for (KL_FLOAT scale : {1.0f, 150.0f / 72, 0.37f}) {
    SCOPED_TRACE(scale);
    LoadedPage cached(file);
    LoadedPage uncached(file, false);
    ASSERT_NE(cached.page().GetRenderCache(), nullptr);
    ASSERT_EQ(uncached.page().GetRenderCache(), nullptr);
    LoadedPage stepped(file);
    AlwaysPause pause;
    auto expected = RenderAt(uncached.page(), scale);
    auto first = RenderAt(cached.page(), scale);
    auto second = RenderAt(cached.page(), scale);
    // Copies made a step at a time, between pauses.
    auto in_steps = RenderAt(stepped.page(), scale, &pause);
    ASSERT_TRUE(expected && first && second && in_steps);
    for (const CKL_Bitmap* bitmap : {first.get(), second.get(), in_steps.get()}) {
      for (int y = 0; y < expected->GetHeight(); ++y) {
        ASSERT_EQ(
            0, std::memcmp(expected->GetScanline(y), bitmap->GetScanline(y), expected->GetPitch()))
            << "row " << y;
      }
    }
    // Three images, each decoded once for both renders.
    CPDF_PageRenderCache* cache = cached.page().GetRenderCache();
    EXPECT_EQ(cache->GetDecodeCount(), 3u);
  }
}

TEST_F(ImageDrawerTest, StretchedCopiesAreKeptPerSizeAndCountInTheCache) {
  LoadedPage loaded(RepeatedFormPage());
  CPDF_PageRenderCache* cache = loaded.page().GetRenderCache();
  auto bitmap = RenderAt(loaded.page(), 1);
  ASSERT_NE(bitmap, nullptr);
  const CPDF_Stream* image = loaded.document()->GetObjectTable()->GetObject(5)->AsStream();
  // The image (120 x 16 RGB, 5,760 bytes) and its 1-bit mask (16,250
  // bytes) are copies; the stretched copies add to them.
  EXPECT_GT(cache->GetCachedSize(image), 5760u + 16250u);
  // At most kMaxScaled sizes stay: drawing at many scales keeps the size
  // bounded.
  const KL_UINT32 one_scale = cache->GetCachedSize(image);
  for (KL_FLOAT scale = 0.3f; scale < 1.0f; scale += 0.05f) RenderAt(loaded.page(), scale);
  EXPECT_LE(cache->GetCachedSize(image), one_scale * CPDF_ImageCacheEntry::kMaxScaled);
  EXPECT_EQ(cache->GetDecodeCount(), 3u);
}

TEST_F(ImageDrawerTest, BigImagesLeaveALimitedCacheAfterDrawing) {
  // 1100 x 1000 RGB: 3.3 MB, above the 3 MiB drop size; 10 x 10 stays.
  const std::string big = Image(
      "/Width 1100 /Height 1000 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode",
      Deflate(std::string(1100 * 1000 * 3, '\x40')));
  const std::string small = Image(
      "/Width 10 /Height 10 /ColorSpace /DeviceGray /BitsPerComponent 8", std::string(100, '\x20'));
  // Drawn at its own size (cut by the page) the big image is copied whole;
  // drawn smaller it keeps only its 100 x 100 stretched copy, which stays.
  const std::string own_size = "1100 0 0 1000 0 -850";
  struct Case {
    KL_DWORD flags;
    KL_DWORD limit;
    std::string matrix;
    bool big_kept;
  } cases[] = {{CPDF_RenderSettings::kLimitedImageCache, 1, own_size, false},
               {CPDF_RenderSettings::kLimitedImageCache, 0x6400000, own_size, true},
               {0, 1, own_size, true},
               {CPDF_RenderSettings::kLimitedImageCache, 1, "100 0 0 100 0 0", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.flags) + " " + std::to_string(c.limit) + " " + c.matrix);
    LoadedPage loaded(OnePage("q " + c.matrix + " cm /Big Do Q q 50 0 0 50 120 120 cm /Small Do Q",
                              "<< /XObject << /Big 5 0 R /Small 6 0 R >> >>", {big, small}));
    CPDF_PageRenderCache* cache = loaded.page().GetRenderCache();
    ASSERT_NE(cache, nullptr);
    CPDF_RenderSettings options;
    options.flags_ |= c.flags;
    options.cache_limit_ = c.limit;
    auto bitmap = render_test::RenderPage(loaded.page(), &options);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(Gray(*bitmap, 50, 150), 0x40);
    CPDF_Object* object = loaded.document()->GetObjectTable()->GetObject(5);
    EXPECT_EQ(cache->GetCachedSize(object->AsStream()) > 0, c.big_kept);
    if (c.big_kept) {
      EXPECT_EQ(cache->GetCachedSize(object->AsStream()) < 1000000u, c.matrix != own_size);
    }
    object = loaded.document()->GetObjectTable()->GetObject(6);
    EXPECT_GT(cache->GetCachedSize(object->AsStream()), 0u);
  }
}

TEST_F(ImageDrawerTest, BitmapsAboveSixtyMillionBytesAskForQuickDrawing) {
  LoadedPage loaded(OnePage(""));
  CKL_Bitmap target;
  ASSERT_TRUE(target.Create(10, 10, KL_DIB_Rgb32));
  CKL_BitmapDevice device;
  device.Attach(&target, 0, false, nullptr, false);
  CPDF_RenderLayerList context;
  context.BindPage(&loaded.page(), 1);
  struct Case {
    int size;
    KL_INT32 flags_in;
    KL_INT32 flags_out;
  } cases[] = {{2500, 0, 0},
               {4000, 0, CPDF_ImageDrawer::kFlagQuick},
               {4000, CPDF_ImageDrawer::kFlagHalftone, CPDF_ImageDrawer::kFlagHalftone}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    CKL_Bitmap image;
    ASSERT_TRUE(image.Create(c.size, c.size, KL_DIB_Argb));
    CPDF_RenderStatus status;
    status.Initialize(0, &context, &device, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    CPDF_ImageDrawer drawer;
    const CKL_Matrix matrix(10, 0, 0, -10, 0, 10);
    drawer.StartBitmap(&status, &image, 0, 255, &matrix, c.flags_in, false);
    EXPECT_EQ(drawer.GetFlags(), c.flags_out);
  }
}

}  // namespace

namespace {

class QuickImageTest : public render_test::RenderSuite {};

TEST_F(QuickImageTest, TinyImagesBecomeOneGrayPixelOthersAreTransformed) {
  LoadedPage loaded(FullPageImage(
      Image("/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8", Bytes({0, 255})), "",
      "", {Image("/Width 8 /Height 8 /ImageMask true", std::string(8, '\0'))}));
  CKL_Bitmap target;
  ASSERT_TRUE(target.Create(100, 100, KL_DIB_Rgb32));
  target.Clear(0xFFFFFFFF);
  CKL_BitmapDevice device;
  device.Attach(&target, 0, false, nullptr, false);
  CPDF_ImageObject* image = nullptr;
  for (KL_POSITION pos = loaded.page().GetFirstObjectPosition(); pos;) {
    CPDF_PageObject* object = loaded.page().GetNextObject(pos);
    if (object->GetType() == CPDF_PageObject::kImage)
      image = static_cast<CPDF_ImageObject*>(object);
  }
  ASSERT_NE(image, nullptr);
  CPDF_PageRenderCache* cache = loaded.page().GetRenderCache();
  // The 200-point image at 1/200 scale covers one pixel: drawn gray at its
  // origin, (10, 22), without decoding.
  EXPECT_FALSE(CPDF_QuickImageLoader::DrawImage(&device, cache, image,
                                                CKL_Matrix(0.005f, 0, 0, -0.005f, 10, 22)));
  EXPECT_EQ(Rgb(target, 10, 22), 0x808080u);
  EXPECT_EQ(Rgb(target, 11, 22), 0xFFFFFFu);
  EXPECT_EQ(cache->GetDecodeCount(), 0u);
  // At 1/4 scale: 50 x 50 pixels from (20, 30), black left, white right.
  EXPECT_TRUE(CPDF_QuickImageLoader::DrawImage(&device, cache, image,
                                               CKL_Matrix(0.25f, 0, 0, -0.25f, 20, 80)));
  EXPECT_EQ(Rgb(target, 25, 55), 0u);
  EXPECT_EQ(Rgb(target, 65, 55), 0xFFFFFFu);
  EXPECT_EQ(cache->GetDecodeCount(), 1u);
}

}  // namespace

namespace {

// A device that takes no progressive drawing and records what it is asked.
class RecordingDriver : public IKL_DeviceDriver {
 public:
  RecordingDriver(KL_INT32 device_class, std::vector<std::string>* log)
      : class_(device_class), log_(log) {}
  KL_INT32 GetDeviceCaps(KL_INT32 caps_id) override {
    switch (caps_id) {
      case KL_CAPS_DEVICE_CLASS:
        return class_;
      case KL_CAPS_PIXEL_WIDTH:
      case KL_CAPS_PIXEL_HEIGHT:
        return 200;
      case KL_CAPS_BITS_PIXEL:
        return 24;
      case KL_CAPS_RENDER_CAPS:
        return KL_RENDER_ALPHA_IMAGE;
      default:
        return 0;
    }
  }
  void SaveState() override {}
  void RestoreState(bool) override {}
  bool SetClipPathFill(const CKL_PathData*, const CKL_Matrix*, KL_INT32) override { return true; }
  bool DrawPath(const CKL_PathData*, const CKL_Matrix*, const CKL_GraphStateData*, KL_UINT32,
                KL_UINT32, KL_INT32, KL_INT32, CKL_IccTransform*) override {
    return true;
  }
  bool GetClipBox(KL_RECT* rect) override {
    *rect = KL_RECT{0, 0, 200, 200};
    return true;
  }
  bool SetDIBits(const CKL_DIBSource*, KL_UINT32, const KL_RECT*, KL_INT32 left, KL_INT32 top,
                 KL_INT32, KL_INT32, CKL_IccTransform*) override {
    log_->push_back("set " + std::to_string(left) + " " + std::to_string(top));
    return true;
  }
  bool StretchDIBits(const CKL_DIBSource* bitmap, KL_UINT32 color, KL_INT32 left, KL_INT32 top,
                     KL_INT32 width, KL_INT32 height, const KL_RECT*, KL_INT32, KL_INT32,
                     CKL_IccTransform*) override {
    char line[96];
    std::snprintf(line, sizeof(line), "stretch %d %d %d %d %08x%s", left, top, width, height, color,
                  bitmap->IsAlphaMask() ? " mask" : "");
    log_->push_back(line);
    source_widths_.push_back(bitmap->GetWidth());
    return true;
  }
  bool StartDIBits(const CKL_DIBSource* bitmap, KL_INT32, KL_UINT32, const CKL_Matrix*,
                   KL_INT32 flags, void**, KL_INT32, CKL_IccTransform*) override {
    log_->push_back("start flags " + std::to_string(flags));
    source_widths_.push_back(bitmap->GetWidth());
    return false;
  }
  // The width of every bitmap the device was handed.
  const std::vector<KL_INT32>& source_widths() const { return source_widths_; }

 private:
  KL_INT32 class_;
  std::vector<std::string>* log_;
  std::vector<KL_INT32> source_widths_;
};

// A side x side gray JPEG made by the codec module.
std::string GrayJpeg(int side = 8) {
  CKL_Bitmap bitmap;
  if (!bitmap.Create(side, side, KL_DIB_8bppRgb)) return std::string();
  bitmap.Clear(0xFF808080);
  KL_BYTE* data = nullptr;
  KL_UINT32 size = 0;
  CKL_JpegModule* module = CPDF_ModuleRegistry::Instance()->JpegModule();
  if (!module || !module->Encode(&bitmap, &data, &size, 75, nullptr, 0, nullptr))
    return std::string();
  std::string jpeg(reinterpret_cast<const char*>(data), size);
  KL_Free(data);
  return jpeg;
}

class DeviceImageTest : public render_test::RenderSuite {
 protected:
  // Draws the first image object of the page on a recording device of the
  // class; false when the drawer asks for the offscreen fall-back.
  bool Draw(LoadedPage& loaded, KL_INT32 device_class) {
    CKL_RenderDevice device;
    auto driver = std::make_unique<RecordingDriver>(device_class, &log_);
    RecordingDriver* recording = driver.get();
    device.SetDeviceDriver(std::move(driver));
    struct Widths {
      RecordingDriver* driver;
      std::vector<KL_INT32>* out;
      ~Widths() { *out = driver->source_widths(); }
    } widths{recording, &source_widths_};
    CPDF_RenderLayerList context;
    context.BindPage(&loaded.page(), 1);
    CPDF_RenderStatus status;
    const CKL_Matrix matrix = render_test::DeviceMatrix(loaded.page(), 1);
    status.Initialize(0, &context, &device, &matrix, nullptr, nullptr, nullptr, nullptr, 0);
    for (KL_POSITION pos = loaded.page().GetFirstObjectPosition(); pos;) {
      CPDF_PageObject* object = loaded.page().GetNextObject(pos);
      if (object->GetType() != CPDF_PageObject::kImage) continue;
      CPDF_ImageDrawer drawer;
      if (drawer.Start(&status, static_cast<CPDF_ImageObject*>(object), &matrix, false)) {
        while (drawer.Continue(nullptr)) {
        }
      }
      return drawer.GetResult();
    }
    return false;
  }
  std::vector<std::string> log_;
  // The widths of the bitmaps the last Draw handed the device.
  std::vector<KL_INT32> source_widths_;
};

// A display takes a DCT image decoded at a fraction of its size no smaller
// than drawn; a printer, which may resample on its own, takes all of it.
TEST_F(DeviceImageTest, DisplaysTakeDctImagesDecodedNearTheDrawnSize) {
  const std::string jpeg =
      Image("/Width 64 /Height 64 /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /DCTDecode",
            GrayJpeg(64));
  const struct {
    const char* matrix;
    KL_INT32 device_class;
    KL_INT32 width;
  } cases[] = {
      {"16 0 0 16 20 30", KL_DEVICE_DISPLAY, 16},   // a quarter
      {"20 0 0 16 20 30", KL_DEVICE_DISPLAY, 32},   // a half is the most that covers it
      {"0 -12 10 0 20 60", KL_DEVICE_DISPLAY, 16},  // turned
      {"16 0 0 16 20 30", KL_DEVICE_PRINTER, 64},
      {"100 0 0 100 20 30", KL_DEVICE_DISPLAY, 64},  // enlarged
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.matrix << " class " << c.device_class);
    LoadedPage loaded(FullPageImage(jpeg, "", "", {}, c.matrix));
    log_.clear();
    Draw(loaded, c.device_class);
    ASSERT_FALSE(source_widths_.empty());
    for (KL_INT32 width : source_widths_) EXPECT_EQ(width, c.width);
  }
}

TEST_F(DeviceImageTest, UprightImagesAreStretchedWithMirroringInTheSizes) {
  const std::string image =
      Image("/Width 1 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8", Bytes({0, 255}));
  struct Case {
    std::string matrix;
    std::string stretch;
  } cases[] = {{"100 0 0 50 20 30", "stretch 20 120 100 50 00000000"},
               {"100 0 0 -50 20 80", "stretch 20 170 100 -50 00000000"},
               {"-100 0 0 50 120 30", "stretch 120 120 -100 50 00000000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.matrix);
    LoadedPage loaded(FullPageImage(image, "", "", {}, c.matrix));
    log_.clear();
    EXPECT_TRUE(Draw(loaded, KL_DEVICE_DISPLAY));
    EXPECT_EQ(log_, (std::vector<std::string>{"start flags 0", c.stretch}));
  }
}

TEST_F(DeviceImageTest, StencilsStretchInTheFillColour) {
  LoadedPage loaded(FullPageImage(Image("/Width 8 /Height 1 /ImageMask true", Bytes({0x0F})),
                                  "1 0 0 rg /A gs", "/ExtGState << /A << /ca 0.5 >> >>", {},
                                  "100 0 0 50 20 30"));
  EXPECT_TRUE(Draw(loaded, KL_DEVICE_DISPLAY));
  EXPECT_EQ(log_,
            (std::vector<std::string>{"start flags 0", "stretch 20 120 100 50 80ff0000 mask"}));
}

TEST_F(DeviceImageTest, PrintersLeaveWhatTheyCannotTakeToTheFallback) {
  const std::string gray =
      Image("/Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /Interpolate true",
            Bytes({9}));
  struct Case {
    std::string name;
    std::string page;
    bool display_result;
    bool printer_result;
    std::string printer_first;
  } cases[] = {
      {"upright", FullPageImage(gray, "", "", {}, "100 0 0 50 20 30"), true, true,
       "start flags 32"},
      {"rotated", FullPageImage(gray, "", "", {}, "70 70 -70 70 100 20"), true, false,
       "start flags 32"},
      {"translucent",
       FullPageImage(gray, "/A gs", "/ExtGState << /A << /ca 0.5 >> >>", {}, "100 0 0 50 20 30"),
       true, false, "start flags 32"},
      {"soft mask",
       FullPageImage(
           Image("/Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 "
                 "/SMask 6 0 R",
                 Bytes({9})),
           "", "",
           {Image("/Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8", Bytes({200}))},
           "100 0 0 50 20 30"),
       true, false, ""},
      {"jpeg data",
       FullPageImage(Image("/Width 8 /Height 8 /ColorSpace /DeviceGray /BitsPerComponent 8 "
                           "/Filter [/DCTDecode]",
                           GrayJpeg()),
                     "", "", {}, "100 0 0 50 20 30"),
       true, true, "start flags 4096"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedPage loaded(c.page);
    log_.clear();
    EXPECT_EQ(Draw(loaded, KL_DEVICE_DISPLAY), c.display_result);
    log_.clear();
    EXPECT_EQ(Draw(loaded, KL_DEVICE_PRINTER), c.printer_result);
    if (!c.printer_first.empty()) {
      ASSERT_FALSE(log_.empty());
      EXPECT_EQ(log_[0], c.printer_first);
    }
  }
}

}  // namespace

}  // namespace cpdf_imagedrawer_test
