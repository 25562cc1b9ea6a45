#include "pdf/devices/ckl_psprinterdriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/ckl_matrix.h"
#include "pdf/devices/testing/file_printer.h"
#include "pdf/devices/tests/devices_test_util.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/graphics/ckl_textcharpos.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"

namespace ckl_psprinterdriver_test {

namespace {

using devices_testing::FilePrinter;
using devices_testing::FilePrinterConfig;

constexpr KL_UINT32 kBlack = 0xFF000000;

FilePrinterConfig SmallPaper() {
  FilePrinterConfig config;
  config.paper_width_pt = 288;  // 600 x 450 pixels at 150 dpi
  config.paper_height_pt = 216;
  return config;
}

class PSPrinterDriverTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(engine_.ok()); }
  devices_test::EngineScope engine_;
};

TEST_F(PSPrinterDriverTest, TextGoesOutInEscapesOf1024Bytes) {
  FilePrinter printer(SmallPaper());
  HDC dc = printer.CreateDC();
  ASSERT_NE(dc, nullptr);
  CKL_PSPrinterOutput output(dc);
  std::string text(2500, 'x');
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
  output.OutputPS(text.data(), static_cast<KL_INT32>(text.size()));
  EXPECT_EQ(printer.PageBytes(dc), text);
  EXPECT_EQ(printer.PieceSizes(dc), (std::vector<int>{1024, 1024, 452}));
  output.OutputPS("", 0);
  output.OutputPS("zero-terminated", -1);
  EXPECT_EQ(printer.PieceSizes(dc).back(), 15);
  DeleteDC(dc);
}

TEST_F(PSPrinterDriverTest, ClipRegionBecomesTheFirstClipPath) {
  FilePrinter printer(SmallPaper());
  HDC dc = printer.CreateDC();
  HRGN a = CreateRectRgn(10, 20, 110, 60);
  HRGN b = CreateRectRgn(200, 100, 260, 180);
  CombineRgn(a, a, b, RGN_OR);
  SelectClipRgn(dc, a);
  DeleteObject(a);
  DeleteObject(b);
  CKL_PSPrinterDriver driver;
  ASSERT_TRUE(driver.Init(dc, 3, false));
  const std::string bytes = printer.PageBytes(dc);
  ASSERT_GT(bytes.size(), 605u);
  EXPECT_EQ(bytes.substr(605),
            "10 60 m 10 20 l 110 20 l 110 60 l 10 60 l h 200 180 m 200 100 l 260 100 l 260 180 l "
            "200 180 l h W n\n");
  KL_RECT box;
  EXPECT_TRUE(driver.GetClipBox(&box));
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.bottom, 180);
  DeleteDC(dc);
}

TEST_F(PSPrinterDriverTest, CapsAndRefusals) {
  FilePrinter printer(SmallPaper());
  HDC dc = printer.CreateDC();
  for (bool cmyk : {false, true}) {
    CKL_PSPrinterDriver driver;
    ASSERT_TRUE(driver.Init(dc, 3, cmyk));
    EXPECT_EQ(driver.GetDeviceCaps(KL_CAPS_RENDER_CAPS), cmyk ? 0x202 : 2);
    EXPECT_EQ(driver.GetDeviceCaps(KL_CAPS_DEVICE_CLASS), 2);
    EXPECT_EQ(driver.GetDeviceCaps(KL_CAPS_DITHER_BITS), 0);
    EXPECT_EQ(driver.GetDeviceCaps(KL_CAPS_PIXEL_WIDTH), 600);
    EXPECT_EQ(driver.GetDeviceCaps(KL_CAPS_HORZ_SIZE), 102);
    EXPECT_TRUE(driver.IsPSPrintDriver());
    EXPECT_EQ(driver.GetPlatformSurface(), nullptr);
  }
  CKL_PSPrinterDriver driver;
  ASSERT_TRUE(driver.Init(dc, 3, false));
  CKL_Bitmap image;
  ASSERT_TRUE(image.Create(4, 4, KL_DIB_Rgb));
  image.Clear(0xFF808080);
  const CKL_Matrix matrix(40, 0, 0, -40, 10, 50);
  const size_t before = printer.PageBytes(dc).size();
  void* handle = reinterpret_cast<void*>(1);
  EXPECT_FALSE(driver.StartDIBits(&image, 254, 0, &matrix, 0, &handle, 0, nullptr));
  EXPECT_EQ(printer.PageBytes(dc).size(), before);
  EXPECT_FALSE(driver.SetDIBits(&image, 0, nullptr, 0, 0, 1, 0, nullptr));
  EXPECT_EQ(printer.PageBytes(dc).size(), before);
  EXPECT_TRUE(driver.StartDIBits(&image, 255, 0, &matrix, 0, &handle, 0, nullptr));
  EXPECT_EQ(handle, nullptr);
  EXPECT_NE(printer.PageBytes(dc).find("colorimage"), std::string::npos);
  DeleteDC(dc);
}

TEST_F(PSPrinterDriverTest, FailedPassThroughIsIgnoredByTheDriver) {
  FilePrinterConfig config = SmallPaper();
  config.fail_passthrough = true;
  FilePrinter printer(config);
  HDC dc = printer.CreateDC();
  {
    CKL_PSPrinterDriver driver;
    ASSERT_TRUE(driver.Init(dc, 3, false));
    auto path = devices_test::MakePath({{1, 1, KL_PT_MOVETO}, {50, 50, KL_PT_LINETO}});
    CKL_GraphStateData gs;
    // The drawing answers as if the text had arrived; the job fails where
    // the print step reports it.
    EXPECT_TRUE(driver.DrawPath(&path, nullptr, &gs, 0, kBlack, 0, 0, nullptr));
  }
  EXPECT_EQ(printer.PageBytes(dc), "");
  DeleteDC(dc);
}

// ---------------------------------------------------------------------------
// Pages rendered by Ghostscript against the bitmap device.

struct Raster {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  int at(int x, int y, int k) const { return rgb[(static_cast<size_t>(y) * width + x) * 3 + k]; }
};

bool ReadPpm(const std::string& path, Raster* out) {
  std::ifstream in(path, std::ios::binary);
  if (!devices_test::ReadP6Header(in, &out->width, &out->height)) return false;
  out->rgb.resize(static_cast<size_t>(out->width) * out->height * 3);
  in.read(reinterpret_cast<char*>(out->rgb.data()), static_cast<std::streamsize>(out->rgb.size()));
  return static_cast<bool>(in);
}

Raster FromBitmap(const CKL_Bitmap& bitmap) {
  Raster r;
  r.width = bitmap.GetWidth();
  r.height = bitmap.GetHeight();
  r.rgb.resize(static_cast<size_t>(r.width) * r.height * 3);
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) {
      const KL_UINT32 p = bitmap.GetPixel(x, y);
      uint8_t* q = &r.rgb[(static_cast<size_t>(y) * r.width + x) * 3];
      q[0] = static_cast<uint8_t>(p >> 16);
      q[1] = static_cast<uint8_t>(p >> 8);
      q[2] = static_cast<uint8_t>(p);
    }
  return r;
}

struct Agreement {
  long ink_ours = 0, ink_peer = 0;
  int far = 0, flat_differ = 0;
};

Agreement Compare(const Raster& ours, const Raster& peer, int flat_tolerance) {
  Agreement a;
  for (int y = 0; y < peer.height; ++y)
    for (int x = 0; x < peer.width; ++x) {
      int worst = 0;
      for (int k = 0; k < 3; ++k) {
        a.ink_ours += 255 - ours.at(x, y, k);
        a.ink_peer += 255 - peer.at(x, y, k);
        worst = std::max(worst, std::abs(ours.at(x, y, k) - peer.at(x, y, k)));
      }
      a.far += worst > 32;
      bool flat = x > 0 && y > 0 && x + 1 < peer.width && y + 1 < peer.height;
      for (int dy = -1; flat && dy <= 1; ++dy)
        for (int dx = -1; flat && dx <= 1; ++dx)
          for (int k = 0; k < 3; ++k)
            if (ours.at(x + dx, y + dy, k) != ours.at(x, y, k)) flat = false;
      if (flat && worst > flat_tolerance) ++a.flat_differ;
    }
  return a;
}

std::unique_ptr<CKL_Bitmap> Gradient(int width, int height, KL_INT32 format) {
  auto bitmap = std::make_unique<CKL_Bitmap>();
  EXPECT_TRUE(bitmap->Create(width, height, format));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      bitmap->SetPixel(x, y, 0xFF000000u | (x * 255 / width) << 16 | (y * 255 / height) << 8 | 90);
  return bitmap;
}

struct FontFile {
  std::vector<uint8_t> bytes;
  std::unique_ptr<CKL_Font> font;
  bool Load(const char* path) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    if (bytes.empty()) return false;
    font = std::make_unique<CKL_Font>();
    return font->LoadEmbedded(bytes.data(), static_cast<KL_UINT32>(bytes.size()));
  }
};

TEST_F(PSPrinterDriverTest, ScenesRenderedByGhostscriptAgreeWithTheBitmapDevice) {
  if (!devices_test::HaveTool("gs")) GTEST_SKIP() << "Ghostscript not installed";
  FontFile sans, nimbus;
  const bool have_fonts =
      sans.Load("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf") &&
      nimbus.Load("/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf");
  const std::string dir = devices_test::TempDir("ps_scenes");
  CKL_GraphStateData thick;
  thick.line_width_ = 9;
  struct Scene {
    const char* name;
    std::function<void(CKL_RenderDevice&)> draw;
    int flat_tolerance = 2;
    // Ink tolerance in percent: glyphs are bitmaps on the bitmap device and
    // filled outlines in Ghostscript, which differ along every edge.
    int ink_percent = 1;
  };
  auto star = devices_test::MakePath({{300, 40, KL_PT_MOVETO},
                                      {360, 400, KL_PT_LINETO},
                                      {80, 150, KL_PT_LINETO},
                                      {520, 150, KL_PT_LINETO},
                                      {240, 400, KL_PT_LINETO | KL_PT_CLOSEFIGURE}});
  auto curve = devices_test::MakePath({{50, 400, KL_PT_MOVETO},
                                       {100, 50, KL_PT_BEZIERTO},
                                       {450, 50, KL_PT_BEZIERTO},
                                       {550, 400, KL_PT_BEZIERTO}});
  std::vector<Scene> scenes = {
      {"star even-odd",
       [&](CKL_RenderDevice& d) { d.DrawPath(&star, nullptr, nullptr, 0xFF2060C0, 0, 1); }},
      {"star winding under a matrix",
       [&](CKL_RenderDevice& d) {
         const CKL_Matrix m(0.8f, 0.2f, -0.2f, 0.8f, 80, 20);
         d.DrawPath(&star, &m, nullptr, 0xFFC02020, 0, 2);
       }},
  };
  for (int cap = 0; cap < 3; ++cap)
    for (int join = 0; join < 3; ++join) {
      scenes.push_back({"stroke", [&, cap, join](CKL_RenderDevice& d) {
                          CKL_GraphStateData gs;
                          gs.line_width_ = 12;
                          gs.line_cap_ = cap;
                          gs.line_join_ = join;
                          auto zig = devices_test::MakePath({{60, 380, KL_PT_MOVETO},
                                                             {200, 80, KL_PT_LINETO},
                                                             {330, 360, KL_PT_LINETO},
                                                             {540, 90, KL_PT_LINETO}});
                          d.DrawPath(&zig, nullptr, &gs, 0, 0xFF102030, 0);
                        }});
    }
  scenes.push_back({"dashed curve under a scale", [&](CKL_RenderDevice& d) {
                      CKL_GraphStateData gs;
                      gs.line_width_ = 4;
                      gs.SetDashCount(2);
                      gs.dash_array_[0] = 12;
                      gs.dash_array_[1] = 6;
                      gs.dash_phase_ = 3;
                      const CKL_Matrix m(1, 0, 0, 0.9f, 0, 20);
                      d.DrawPath(&curve, &m, &gs, 0, 0xFF006000, 0);
                    }});
  scenes.push_back({"fill clip then fill", [&](CKL_RenderDevice& d) {
                      d.SaveState();
                      d.SetClipPathFill(&star, nullptr, 2);
                      CKL_PathData rect;
                      rect.AppendRect(0, 100, 600, 300);
                      d.DrawPath(&rect, nullptr, nullptr, 0xFF804000, 0, 2);
                      d.RestoreState(false);
                    }});
  scenes.push_back({"stroke clip then fill", [&](CKL_RenderDevice& d) {
                      d.SaveState();
                      d.SetClipPathStroke(&curve, nullptr, &thick);
                      CKL_PathData rect;
                      rect.AppendRect(0, 0, 600, 450);
                      d.DrawPath(&rect, nullptr, nullptr, 0xFF000080, 0, 2);
                      d.RestoreState(false);
                    }});
  for (KL_INT32 format : {KL_DIB_Rgb, KL_DIB_Rgb32, KL_DIB_8bppRgb}) {
    scenes.push_back({"image", [format](CKL_RenderDevice& d) {
                        auto image = Gradient(64, 48, format);
                        d.StretchDIBits(image.get(), 40, 30, 512, 384);
                      }});
  }
  scenes.push_back({"1-bit image and masks, fax and not", [&](CKL_RenderDevice& d) {
                      CKL_Bitmap bits, mask, small;
                      if (!bits.Create(40, 30, KL_DIB_1bppRgb) ||
                          !mask.Create(40, 30, KL_DIB_1bppMask) ||
                          !small.Create(8, 8, KL_DIB_1bppMask))
                        return;
                      for (CKL_Bitmap* b : {&bits, &mask, &small})
                        for (int y = 0; y < b->GetHeight(); ++y)
                          for (int x = 0; x < (b->GetWidth() + 7) / 8; ++x)
                            b->GetBuffer()[y * b->GetPitch() + x] = (x + y / 4) % 2 ? 0xF0 : 0x0F;
                      d.StretchDIBits(&bits, 20, 20, 200, 150);
                      d.StretchBitMask(&mask, 300, 20, 200, 150, 0xFFC00000);
                      d.StretchBitMask(&small, 100, 250, 160, 160, 0xFF008000);
                    }});
  if (have_fonts) {
    for (FontFile* file : {&sans, &nimbus}) {
      scenes.push_back({"text",
                        [file](CKL_RenderDevice& d) {
                          std::vector<CKL_TextCharPos> chars;
                          for (int i = 0; i < 300; ++i) {
                            CKL_TextCharPos c;
                            c.glyph_index = static_cast<KL_UINT32>(3 + i);
                            c.origin_x = static_cast<float>(i % 25) * 22;
                            c.origin_y = -static_cast<float>(i / 25) * 34;
                            if (i % 7 == 0) {
                              c.glyph_adjust = 1;
                              c.adjust_matrix[1] = 0.3f;
                            }
                            chars.push_back(c);
                          }
                          const CKL_Matrix m(1, 0, 0, -1, 15, 40);
                          d.DrawNormalText(static_cast<KL_INT32>(chars.size()), chars.data(),
                                           file->font.get(), nullptr, 24, &m, 0xFF000000, 0);
                        },
                        40, 2});
    }
  }
  int index = 0;
  for (const Scene& scene : scenes) {
    SCOPED_TRACE(std::string(scene.name) + " " + std::to_string(index));
    FilePrinter printer(SmallPaper());
    HDC dc = printer.CreateDC();
    ASSERT_NE(dc, nullptr);
    {
      CKL_RenderDevice device;
      auto driver = std::make_unique<CKL_PSPrinterDriver>();
      ASSERT_TRUE(driver->Init(dc, index % 2 ? 2 : 3, false));
      device.SetDeviceDriver(std::move(driver));
      device.InitDeviceInfo();
      device.StartRendering();
      scene.draw(device);
      device.EndRendering();
    }
    const std::string ps = dir + "/scene" + std::to_string(index) + ".ps";
    const std::string ppm = dir + "/scene" + std::to_string(index) + ".ppm";
    // Ghostscript widens every fill by a fraction of a pixel (its fill
    // adjustment); the check measures the geometry without it.
    std::string framed = printer.Framed(dc);
    const size_t frame = framed.find("setpagedevice\n");
    ASSERT_NE(frame, std::string::npos);
    framed.insert(frame + 14, "0 0 .setfilladjust2\n");
    std::ofstream(ps, std::ios::binary) << framed;
    DeleteDC(dc);
    std::string errors;
    ASSERT_EQ(devices_test::Run("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r150 "
                                "-dGraphicsAlphaBits=4 -dTextAlphaBits=4 -sOutputFile=" +
                                    ppm + " " + ps + " 2>&1",
                                &errors),
              0);
    EXPECT_EQ(errors, "");
    Raster peer;
    ASSERT_TRUE(ReadPpm(ppm, &peer));
    CKL_BitmapDevice reference;
    ASSERT_TRUE(reference.Create(600, 450, KL_DIB_Rgb, 0, nullptr));
    reference.GetBitmap()->Clear(0xFFFFFFFF);
    scene.draw(reference);
    const Raster ours = FromBitmap(*reference.GetBitmap());
    ASSERT_EQ(peer.width, ours.width);
    ASSERT_EQ(peer.height, ours.height);
    const Agreement a = Compare(ours, peer, scene.flat_tolerance);
    EXPECT_GT(a.ink_peer, 0);
    EXPECT_LE(std::abs(a.ink_ours - a.ink_peer), a.ink_ours * scene.ink_percent / 100 + 1)
        << a.ink_ours << " vs " << a.ink_peer;
    EXPECT_LE(a.flat_differ, 600 * 450 / 1000);
    EXPECT_LE(a.far, 600 * 450 / 100);
    ++index;
  }
}

}  // namespace

}  // namespace ckl_psprinterdriver_test
