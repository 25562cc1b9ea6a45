// Soft masks, compositing onto devices with and without read-back and
// alpha output, and two threads rendering pages of one document.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/page/render/cpdf_devicebuffer.h"
#include "pdf/page/render/cpdf_renderstatus.h"
#include "pdf/page/render/cpdf_steprenderer.h"
#include "pdf/page/render/tests/render_test_util.h"

namespace {

using render_test::LoadedPage;
using render_test::OnePage;
using render_test::Rgb;
using render_test::Stream;

class SoftMaskTest : public render_test::RenderSuite {};

std::string Group(const std::string& content, const std::string& group = "") {
  return Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Group << /S /Transparency " +
                    group + " >>",
                content);
}

// The mask of dictionary object objnum over a 30 x 10 rectangle, drawn
// with the identity matrix.
std::unique_ptr<CKL_Bitmap> MaskOf(LoadedPage& loaded, KL_UINT32 objnum) {
  CPDF_RenderLayerList context;
  context.BindPage(&loaded.page(), 1);
  CPDF_RenderStatus status;
  status.Initialize(0, &context, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  const CPDF_Object* object = loaded.document()->GetObjectTable()->GetObject(objnum);
  KL_RECT rect;
  rect.right = 30;
  rect.bottom = 10;
  CKL_Matrix identity;
  return status.LoadSMask(object ? object->GetDict() : nullptr, rect, &identity);
}

KL_BYTE At(const CKL_Bitmap& mask, int x, int y) { return mask.GetScanline(y)[x]; }

TEST_F(SoftMaskTest, LuminosityOfPureColoursAndTransfer) {
  const std::string rgb =
      "1 0 0 rg 0 0 10 10 re f 0 1 0 rg 10 0 10 10 re f 0 0 1 rg 20 0 10 10 re f";
  LoadedPage loaded(OnePage(
      "", "<< >>",
      {// 5: no S (luminosity), 6: its group, 7: luminosity with TR 1 - t over nothing,
       // 8: empty group, 9: alpha, 10: alpha group
       "<< /G 6 0 R >>", Group(rgb),
       "<< /S /Luminosity /G 8 0 R /TR << /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 "
       ">> >>",
       Group(""), "<< /S /Alpha /G 10 0 R >>", Group("0 g 0 0 10 10 re f")}));
  std::unique_ptr<CKL_Bitmap> luminosity = MaskOf(loaded, 5);
  ASSERT_TRUE(luminosity);
  EXPECT_EQ(luminosity->GetFormat(), KL_DIB_8bppMask);
  EXPECT_EQ(At(*luminosity, 5, 5), 76);
  EXPECT_EQ(At(*luminosity, 15, 5), 150);
  EXPECT_EQ(At(*luminosity, 25, 5), 28);
  // Nothing painted over black: luminance 0, inverted to 255.
  std::unique_ptr<CKL_Bitmap> inverted = MaskOf(loaded, 7);
  ASSERT_TRUE(inverted);
  EXPECT_EQ(At(*inverted, 5, 5), 255);
  std::unique_ptr<CKL_Bitmap> alpha = MaskOf(loaded, 9);
  ASSERT_TRUE(alpha);
  EXPECT_EQ(At(*alpha, 5, 5), 255);
  EXPECT_EQ(At(*alpha, 15, 5), 0);
  EXPECT_EQ(MaskOf(loaded, 6 /* a stream: no G */), nullptr);
}

// An alpha mask is the alpha its group paints: a fill or stroke alpha and
// an image's own soft mask (as pdftocairo writes a gradient's transparency)
// each leave their level, not full coverage.
TEST_F(SoftMaskTest, AlphaMaskTakesThePaintedAlpha) {
  // A 2 x 1 gray image whose soft mask is 0x40 on the left, 0xC0 on the right.
  const std::string image = Stream(
      "/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray "
      "/BitsPerComponent 8 /SMask 7 0 R",
      std::string("\x00\x00", 2));
  const std::string soft = Stream(
      "/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray "
      "/BitsPerComponent 8",
      "\x40\xC0");
  const std::string resources =
      "/Resources << /ExtGState << /H << /ca 0.5 >> /Q << /CA 0.25 >> >> /XObject << /Im 6 0 R "
      ">> >>";
  struct Case {
    const char* name;
    const char* content;
    int left;   // at (5, 5)
    int right;  // at (25, 5)
  } cases[] = {
      {"opaque fill", "0 g 0 0 30 10 re f", 255, 255},
      {"fill alpha", "/H gs 0 g 0 0 30 10 re f", 127, 127},
      {"stroke alpha", "/Q gs 0 G 20 w 0 5 m 30 5 l S", 63, 63},
      {"image soft mask", "q 30 0 0 10 0 0 cm /Im Do Q", 0x40, 0xC0},
      {"image soft mask and fill alpha", "/H gs q 30 0 0 10 0 0 cm /Im Do Q", 0x20, 0x60},
  };
  for (const Case& c : cases) {
    LoadedPage loaded(OnePage(
        "", "<< >>",
        {"<< /S /Alpha /G 8 0 R >>", image, soft,
         Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Group << /S /Transparency >> " +
                    resources,
                c.content)}));
    std::unique_ptr<CKL_Bitmap> mask = MaskOf(loaded, 5);
    ASSERT_TRUE(mask) << c.name;
    EXPECT_NEAR(At(*mask, 5, 5), c.left, 1) << c.name;
    EXPECT_NEAR(At(*mask, 25, 5), c.right, 1) << c.name;
  }
}

// BC is read into room for every component of the group space, and only
// its first 8 numbers count: the tenth component stays 0 here.
TEST_F(SoftMaskTest, BackdropColourOfAWideDeviceNSpace) {
  const std::string cs = "/CS [/DeviceN [/a /b /c /d /e /f /g /h /i /j] /DeviceGray 7 0 R]";
  LoadedPage loaded(OnePage(
      "", "<< >>",
      {"<< /G 6 0 R /BC [0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 0.9 0.9 0.9 0.9] >>", Group("", cs),
       // Keeps the last of ten inputs.
       Stream("/FunctionType 4 /Domain [0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1] /Range [0 1]",
              "{ 10 1 roll pop pop pop pop pop pop pop pop pop }"),
       "<< /G 9 0 R /BC [0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 0.9 0.9] >>",
       Group("", "/CS [/DeviceN [/a /b /c /d /e /f /g /h /i /j] /DeviceGray 10 0 R]"),
       // Keeps the first.
       Stream("/FunctionType 4 /Domain [0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1] /Range [0 1]",
              "{ pop pop pop pop pop pop pop pop pop }")}));
  std::unique_ptr<CKL_Bitmap> last = MaskOf(loaded, 5);
  ASSERT_TRUE(last);
  EXPECT_EQ(At(*last, 5, 5), 0);
  std::unique_ptr<CKL_Bitmap> first = MaskOf(loaded, 8);
  ASSERT_TRUE(first);
  EXPECT_EQ(At(*first, 5, 5), 51);
}

// Hostile soft masks end in bounded time: a mask whose group paints under
// that same mask, ten times per level, and a 32-deep chain of distinct
// masks each used ten times.
TEST_F(SoftMaskTest, SelfUsingAndDeepMaskChainsStayBounded) {
  std::string ten;
  for (int i = 0; i < 10; ++i) ten += "/M gs 1 0 0 rg 0 0 50 50 re f ";
  {
    LoadedPage loaded(OnePage(
        ten, "<< /ExtGState << /M << /SMask 5 0 R >> >> >>",
        {"<< /G 6 0 R >>",
         Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Group << /S /Transparency "
                ">> /Resources << /ExtGState << /M << /SMask 5 0 R >> >> >>",
                ten)}));
    EXPECT_TRUE(render_test::RenderPage(loaded.page()));
  }
  {
    std::vector<std::string> extra;
    const int depth = 32;
    for (int i = 0; i < depth; ++i) {
      const int mask = 5 + 2 * i;
      const bool last = i == depth - 1;
      std::string body;
      for (int k = 0; k < 10; ++k)
        body += (last ? "" : "/M gs ") + std::string("1 g 0 0 50 50 re f ");
      extra.push_back("<< /G " + std::to_string(mask + 1) + " 0 R >>");
      extra.push_back(
          Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Group << /S "
                 "/Transparency >> /Resources << /ExtGState << /M << /SMask " +
                     std::to_string(mask + 2) + " 0 R >> >> >>",
                 body));
    }
    std::string page;
    for (int k = 0; k < 10; ++k) page += "/M gs 1 0 0 rg 0 0 50 50 re f ";
    LoadedPage loaded(OnePage(page, "<< /ExtGState << /M << /SMask 5 0 R >> >> >>", extra));
    std::unique_ptr<CKL_Bitmap> bitmap = render_test::RenderPage(loaded.page());
    ASSERT_TRUE(bitmap);
  }
}

// A mask is drawn once for each spot it is placed in, however many spots a
// page has: a page of hundreds of small masked marks must not draw a mask
// (and every mask nested in it) again at each use.
TEST_F(SoftMaskTest, AMaskPlacedInManySpotsIsDrawnOncePerSpot) {
  const int mask_fills = 10;
  std::string mask;
  for (int k = 0; k < mask_fills; ++k) mask += "1 g 0 0 200 200 re f ";
  for (const int spots : {20, 150, 600}) {
    SCOPED_TRACE(spots);
    const int uses = 3;
    std::string page = "1 0 0 rg ";
    for (int i = 0; i < spots; ++i) {
      const std::string at = std::to_string(i % 25 * 4) + " " + std::to_string(i / 25 * 4);
      for (int k = 0; k < uses; ++k) page += "q /M gs " + at + " 3 3 re f Q ";
    }
    LoadedPage loaded(OnePage(page, "<< /ExtGState << /M << /SMask 5 0 R >> >> >>",
                              {"<< /G 6 0 R >>", Group(mask)}));
    render_test::PageTarget target(loaded.page());
    ASSERT_TRUE(target.created());
    CPDF_StepRenderer renderer;
    renderer.Begin(target.context(), target.device(), nullptr, nullptr);
    ASSERT_EQ(renderer.GetState(), CPDF_StepRenderer::kDone);
    EXPECT_EQ(renderer.GetBudget().GetDrawn(),
              static_cast<KL_UINT32>(spots * uses + spots * mask_fills));
    // The white mask lets every spot's red through.
    for (const int spot : {0, spots / 2, spots - 1})
      EXPECT_EQ(Rgb(target.bitmap(), spot % 25 * 4 + 1, 200 - (spot / 25 * 4 + 2)), 0xFF0000u)
          << spot;
  }
}

// A device that cannot read its pixels back (a printer-like display).
class NoReadBackDriver : public IKL_DeviceDriver {
 public:
  explicit NoReadBackDriver(CKL_Bitmap* bitmap) : inner_(bitmap, 0, false, nullptr, false) {}
  KL_INT32 GetDeviceCaps(KL_INT32 id) override {
    if (id == KL_CAPS_DEVICE_CLASS && device_class_) return device_class_;
    if ((id == KL_CAPS_HORZ_SIZE || id == KL_CAPS_VERT_SIZE) && size_mm_) return size_mm_;
    const KL_INT32 value = inner_.GetDeviceCaps(id);
    return id == KL_CAPS_RENDER_CAPS ? value & ~(KL_RENDER_GET_BITS | KL_RENDER_ALPHA_OUTPUT)
                                     : value;
  }
  void SaveState() override { inner_.SaveState(); }
  void RestoreState(bool keep) override { inner_.RestoreState(keep); }
  bool SetClipPathFill(const CKL_PathData* p, const CKL_Matrix* m, KL_INT32 f) override {
    return inner_.SetClipPathFill(p, m, f);
  }
  bool DrawPath(const CKL_PathData* p, const CKL_Matrix* m, const CKL_GraphStateData* g,
                KL_UINT32 fc, KL_UINT32 sc, KL_INT32 mode, KL_INT32 a,
                CKL_IccTransform* t) override {
    return inner_.DrawPath(p, m, g, fc, sc, mode, a, t);
  }
  bool GetClipBox(KL_RECT* rect) override { return inner_.GetClipBox(rect); }
  // Blending is the caller's: only plain copies are taken.
  bool SetDIBits(const CKL_DIBSource* b, KL_UINT32 c, const KL_RECT* r, KL_INT32 l, KL_INT32 t,
                 KL_INT32 blend, KL_INT32 a, CKL_IccTransform* x) override {
    ++set_dibits_;
    if (blend != 0) return false;
    return inner_.SetDIBits(b, c, r, l, t, blend, a, x);
  }
  bool StretchDIBits(const CKL_DIBSource* b, KL_UINT32 c, KL_INT32 l, KL_INT32 t, KL_INT32 w,
                     KL_INT32 h, const KL_RECT* clip, KL_INT32 f, KL_INT32 a,
                     CKL_IccTransform* x) override {
    return inner_.StretchDIBits(b, c, l, t, w, h, clip, f, a, x);
  }
  bool StartDIBits(const CKL_DIBSource* b, KL_INT32 ba, KL_UINT32 c, const CKL_Matrix* m,
                   KL_INT32 f, void** h, KL_INT32 a, CKL_IccTransform* x) override {
    return inner_.StartDIBits(b, ba, c, m, f, h, a, x);
  }
  int set_dibits_ = 0;
  // When set: the device class and the physical size in millimetres.
  KL_INT32 device_class_ = 0;
  KL_INT32 size_mm_ = 0;

 private:
  CKL_RasterDriver inner_;
};

// An ARGB bitmap of 10 x 10 pixels in one colour.
std::unique_ptr<CKL_Bitmap> Solid(KL_UINT32 argb) {
  auto bitmap = std::make_unique<CKL_Bitmap>();
  EXPECT_TRUE(bitmap->Create(10, 10, KL_DIB_Argb));
  bitmap->Clear(argb);
  return bitmap;
}

TEST_F(SoftMaskTest, CompositingOnDevicesWithAndWithoutReadBack) {
  CPDF_RenderLayerList context;
  struct Case {
    const char* name;
    int device;  // 0 read-back, 1 no read-back, 2 alpha output
    KL_INT32 blend;
    KL_UINT32 back;
    KL_UINT32 source;
    KL_INT32 alpha;
    KL_UINT32 expected;
  } cases[] = {
      {"normal", 0, PDF_BLEND_NORMAL, 0xFFFFFFFF, 0xFFFF0000, 255, 0xFF0000},
      {"normal at half", 0, PDF_BLEND_NORMAL, 0xFFFFFFFF, 0xFF0000FF, 128, 0x7F7FFF},
      {"multiply", 0, PDF_BLEND_MULTIPLY, 0xFF00FFFF, 0xFFFF00FF, 255, 0x0000FF},
      {"multiply without read-back", 1, PDF_BLEND_MULTIPLY, 0xFF00FFFF, 0xFFFF00FF, 255, 0xFF00FF},
      {"normal without read-back", 1, PDF_BLEND_NORMAL, 0xFFFFFFFF, 0xFFFF0000, 255, 0xFF0000},
      {"multiply with alpha output", 2, PDF_BLEND_MULTIPLY, 0xFF00FFFF, 0xFFFF00FF, 255, 0x0000FF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKL_Bitmap target;
    ASSERT_TRUE(target.Create(20, 20, c.device == 2 ? KL_DIB_Argb : KL_DIB_Rgb32));
    target.Clear(c.back);
    std::unique_ptr<CKL_RenderDevice> device;
    NoReadBackDriver* driver = nullptr;
    if (c.device == 1) {
      device = std::make_unique<CKL_RenderDevice>();
      auto owned = std::make_unique<NoReadBackDriver>(&target);
      driver = owned.get();
      device->SetDeviceDriver(std::move(owned));
    } else {
      auto bitmap_device = std::make_unique<CKL_BitmapDevice>();
      bitmap_device->Attach(&target, 0, false, nullptr, false);
      device = std::move(bitmap_device);
    }
    CPDF_RenderStatus status;
    status.Initialize(0, &context, device.get(), nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    std::unique_ptr<CKL_Bitmap> source = Solid(c.source);
    status.CompositeDIBitmap(source.get(), 5, 5, 0, c.alpha, c.blend, 0);
    // Without read-back the backdrop is drawn by the (empty) context over
    // white, so multiply keeps the source colour.
    EXPECT_EQ(Rgb(target, 7, 7), c.expected);
    EXPECT_EQ(Rgb(target, 2, 2), c.back & 0xFFFFFF);
    if (driver) {
      EXPECT_GE(driver->set_dibits_, 1);
    }
  }
}

// Inside an isolated group a blend mode works against the group's own
// transparent start, so half-transparent red multiplied there is still red
// when the group lands on the yellow page, even though the group itself is
// drawn plainly. Without isolation it multiplies with the yellow.
TEST_F(SoftMaskTest, IsolatedGroupBlendsAgainstItsOwnStart) {
  const std::string red = "/A gs 1 0 0 rg 0 0 100 100 re f";
  const std::string blending = "/ExtGState << /A << /ca 0.5 /BM /Multiply >> >>";
  const std::string plain = "/ExtGState << /A << /ca 0.5 >> >>";
  struct Case {
    const char* name;
    const char* group;      // the Group keys of the form drawn on the page
    std::string resources;  // of that form
    std::string content;
    KL_UINT32 expected;
  } cases[] = {
      {"isolated, multiply", "/I true", blending, red, 0xF27219},
      {"not isolated, multiply", "", blending, red, 0xE57219},
      {"isolated, normal", "/I true", plain, red, 0xF27219},
      // The blending object sits in a plain form inside the isolated one.
      {"isolated, multiply one form down", "/I true", "/XObject << /In 6 0 R >>", "/In Do",
       0xF27219},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedPage loaded(OnePage(
        "0.9 0.9 0.2 rg 0 0 100 100 re f /X Do", "<< /XObject << /X 5 0 R >> >>",
        {Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Group << /S /Transparency " +
                    std::string(c.group) + " >> /Resources << " + c.resources + " >>",
                c.content),
         Stream(
             "/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources << " + blending + " >>",
             red)},
        "0 0 100 100"));
    std::unique_ptr<CKL_Bitmap> bitmap = render_test::RenderPage(loaded.page());
    ASSERT_TRUE(bitmap);
    const KL_UINT32 got = Rgb(*bitmap, 50, 50);
    for (int shift = 0; shift < 24; shift += 8) {
      EXPECT_NEAR(static_cast<int>(got >> shift & 0xFF),
                  static_cast<int>(c.expected >> shift & 0xFF), 2)
          << std::hex << got;
    }
  }
}

// On a printer that cannot read back, a translucent object is drawn into
// an offscreen buffer over the background under it, at no more than 300
// dpi and 0xa00000 bytes, then stretched onto the device.
TEST_F(SoftMaskTest, OffscreenFallBackLimitsResolutionAndSize) {
  CKL_Bitmap target;
  ASSERT_TRUE(target.Create(200, 200, KL_DIB_Rgb32));
  target.Clear(0xFFFFFFFF);
  CKL_RenderDevice device;
  auto owned = std::make_unique<NoReadBackDriver>(&target);
  owned->device_class_ = KL_DEVICE_PRINTER;
  // 200 pixels on 5 mm: 1016 dpi.
  owned->size_mm_ = 5;
  device.SetDeviceDriver(std::move(owned));
  CPDF_RenderLayerList context;
  KL_RECT rect;
  rect.left = 50;
  rect.top = 50;
  rect.right = 150;
  rect.bottom = 150;
  CPDF_DeviceBuffer buffer;
  ASSERT_TRUE(buffer.Initialize(&context, &device, rect, nullptr, 300));
  ASSERT_TRUE(buffer.GetBitmap());
  EXPECT_EQ(buffer.GetBitmap()->GetWidth(), 30);
  // Without limit, a rectangle of 64 MB is halved until it fits.
  KL_RECT big;
  big.right = 4000;
  big.bottom = 4000;
  CPDF_DeviceBuffer halved;
  ASSERT_TRUE(halved.Initialize(&context, &device, big, nullptr, 0));
  EXPECT_EQ(halved.GetBitmap()->GetWidth(), 1000);

  LoadedPage loaded(
      OnePage("/A gs 1 0 0 rg 50 50 100 100 re f", "<< /ExtGState << /A << /ca 0.5 >> >> >>"));
  const CKL_Matrix matrix = render_test::DeviceMatrix(loaded.page(), 1);
  CPDF_RenderLayerList page_context;
  page_context.BindPage(&loaded.page(), 1);
  page_context.AddLayer(&loaded.page(), &matrix);
  page_context.Draw(&device, nullptr, nullptr);
  const KL_UINT32 half_red = Rgb(target, 100, 100);
  EXPECT_EQ(half_red >> 16, 0xFFu);
  EXPECT_NEAR(static_cast<int>(half_red & 0xFF), 128, 3);
  EXPECT_EQ(Rgb(target, 20, 20), 0xFFFFFFu);
}

TEST_F(SoftMaskTest, StencilsTakeTheScaledMaskColour) {
  CPDF_RenderLayerList context;
  CKL_Bitmap target;
  ASSERT_TRUE(target.Create(20, 20, KL_DIB_Rgb32));
  target.Clear(0xFFFFFFFF);
  CKL_BitmapDevice device;
  device.Attach(&target, 0, false, nullptr, false);
  CPDF_RenderStatus status;
  status.Initialize(0, &context, &device, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  CKL_Bitmap stencil;
  ASSERT_TRUE(stencil.Create(10, 10, KL_DIB_8bppMask));
  stencil.Clear(0xFF000000);
  // 0xFF0000FF at alpha 128 is set as 0x800000FF.
  status.CompositeDIBitmap(&stencil, 0, 0, 0xFF0000FF, 128, PDF_BLEND_NORMAL, 0);
  EXPECT_EQ(Rgb(target, 5, 5), 0x7F7FFFu);
  // A bitmap at alpha 255 with the normal blend is not changed.
  std::unique_ptr<CKL_Bitmap> source = Solid(0x80FF0000);
  std::unique_ptr<CKL_Bitmap> copy = source->Clone();
  status.CompositeDIBitmap(source.get(), 0, 0, 0, 255, PDF_BLEND_NORMAL, 0);
  EXPECT_EQ(0, memcmp(source->GetBuffer(), copy->GetBuffer(),
                      static_cast<size_t>(source->GetPitch()) * source->GetHeight()));
}

TEST_F(SoftMaskTest, TwoThreadsRenderPagesSharingATransferFunction) {
  const std::string tr = "<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>";
  const std::string resources = "<< /ExtGState << /T << /TR 7 0 R >> >> >>";
  const std::string file = render_test::PdfFromBodies(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 5 0 R /Resources " +
           resources + " >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 6 0 R /Resources " +
           resources + " >>",
       Stream("", "/T gs 0.2 0.4 0.6 rg 0 0 100 100 re f"),
       Stream("", "/T gs 0.6 0.4 0.2 rg 0 0 100 100 re f"), tr});
  CPDF_Parser parser;
  ASSERT_EQ(parser.OpenMemory(reinterpret_cast<const KL_BYTE*>(file.data()),
                              static_cast<KL_UINT32>(file.size()), false),
            CPDF_Parser::kSuccess);
  CPDF_Document* document = parser.GetDocument();
  KL_UINT32 colors[2] = {0, 0};
  auto render = [&](int index) {
    for (int round = 0; round < 20; ++round) {
      CPDF_Page page;
      page.Bind(document, document->PageDictAt(index), true);
      page.ParseAll(nullptr);
      std::unique_ptr<CKL_Bitmap> bitmap = render_test::RenderPage(page);
      colors[index] = bitmap ? Rgb(*bitmap, 50, 50) : 1;
    }
  };
  std::thread first(render, 0);
  std::thread second(render, 1);
  first.join();
  second.join();
  EXPECT_EQ(colors[0], 0xCC9966u);
  EXPECT_EQ(colors[1], 0x6699CCu);
}

}  // namespace
