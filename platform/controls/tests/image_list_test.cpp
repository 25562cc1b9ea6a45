// Image lists: adding, replacing, removing and copying images, masks from
// bitmaps and key colours, and drawn pixels (alpha, blending, masks,
// overlays) read back from a 32-bit target.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <random>

#include "dlgtest_ids.h"
#include "platform/controls/image_list.h"
#include "platform/controls/tests/controls_fixture.h"
#include "platform/gdi/gdi_image.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"

std::string PlatImageListScript(const uint8_t* data, size_t size);

namespace controls_test {
namespace {

// A top-down 32-bit DIB section holding the given BGRA pixels.
HBITMAP MakeBitmap(int w, int h, const std::vector<uint32_t>& pixels, int bpp = 32) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = static_cast<WORD>(bpp);
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bpp == 32) {
    std::memcpy(bits, pixels.data(), pixels.size() * 4);
  } else {
    BITMAPINFO src = bi;
    src.bmiHeader.biBitCount = 32;
    HDC dc = CreateCompatibleDC(nullptr);
    SetDIBits(dc, bmp, 0, static_cast<UINT>(h), pixels.data(), &src, DIB_RGB_COLORS);
    DeleteDC(dc);
  }
  return bmp;
}

// Reads a bitmap back as 32-bit BGRA.
std::vector<uint32_t> ReadBack(HBITMAP bmp, int w, int h) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  std::vector<uint32_t> out(static_cast<size_t>(w) * h);
  HDC dc = CreateCompatibleDC(nullptr);
  GetDIBits(dc, bmp, 0, static_cast<UINT>(h), out.data(), &bi, DIB_RGB_COLORS);
  DeleteDC(dc);
  return out;
}

constexpr uint32_t Bgr(int r, int g, int b) {
  return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
         static_cast<uint32_t>(b);
}

// A 32-bit drawing target filled with one colour.
class Target {
 public:
  Target(int w, int h, uint32_t fill) : w_(w) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    bmp_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits_, nullptr, 0);
    old_ = SelectObject(dc_, bmp_);
    for (int k = 0; k < w * h; ++k) static_cast<uint32_t*>(bits_)[k] = fill;
  }
  ~Target() {
    SelectObject(dc_, old_);
    DeleteObject(bmp_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  HBITMAP Bitmap() const { return bmp_; }
  uint32_t At(int x, int y) const {
    return static_cast<const uint32_t*>(bits_)[y * w_ + x] & 0xFFFFFF;
  }

 private:
  int w_;
  HDC dc_ = nullptr;
  HBITMAP bmp_ = nullptr;
  HGDIOBJ old_ = nullptr;
  void* bits_ = nullptr;
};

// A strip of n solid 2 x 2 images with the given colours (opaque, alpha 0
// as GDI leaves it).
HBITMAP SolidStrip(const std::vector<uint32_t>& colors) {
  const int n = static_cast<int>(colors.size());
  std::vector<uint32_t> px(static_cast<size_t>(2 * n) * 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2 * n; ++x) px[static_cast<size_t>(y * 2 * n + x)] = colors[x / 2];
  return MakeBitmap(2 * n, 2, px);
}

// The colour each image of the list draws at its top-left pixel.
std::vector<uint32_t> Colors(HIMAGELIST list) {
  std::vector<uint32_t> out;
  for (int i = 0; i < ImageList_GetImageCount(list); ++i) {
    Target t(2, 2, 0);
    EXPECT_TRUE(ImageList_Draw(list, i, t.dc(), 0, 0, ILD_NORMAL));
    out.push_back(t.At(0, 0));
  }
  return out;
}

class ImageListTest : public ControlsTest {};

constexpr uint32_t kRed = Bgr(255, 0, 0), kGreen = Bgr(0, 255, 0), kBlue = Bgr(0, 0, 255),
                   kGrey = Bgr(128, 128, 128);

TEST_F(ImageListTest, AddReplaceRemoveCopyAndDuplicateKeepImagesInOrder) {
  EXPECT_EQ(ImageList_Create(0, 2, ILC_COLOR32, 0, 4), nullptr);
  EXPECT_EQ(ImageList_Create(2, -1, ILC_COLOR32, 0, 4), nullptr);
  EXPECT_EQ(ImageList_Create(1 << 16, 1 << 16, ILC_COLOR32, 0, 4), nullptr);

  HIMAGELIST list = ImageList_Create(2, 2, ILC_COLOR32, 0, 4);
  ASSERT_NE(list, nullptr);
  HBITMAP rgb = SolidStrip({kRed, kGreen, kBlue});
  HBITMAP grey = SolidStrip({kGrey});
  EXPECT_EQ(ImageList_Add(list, rgb, nullptr), 0);
  EXPECT_EQ(ImageList_Add(list, grey, nullptr), 3);
  EXPECT_EQ(Colors(list), (std::vector<uint32_t>{kRed, kGreen, kBlue, kGrey}));

  struct Step {
    const char* what;
    std::function<BOOL()> run;
    BOOL ok;
    std::vector<uint32_t> colors;
  };
  const Step steps[] = {
      {"remove 1", [&] { return ImageList_Remove(list, 1); }, TRUE, {kRed, kBlue, kGrey}},
      {"remove out of range",
       [&] { return ImageList_Remove(list, 3); },
       FALSE,
       {kRed, kBlue, kGrey}},
      {"replace 0",
       [&] { return ImageList_Replace(list, 0, grey, nullptr); },
       TRUE,
       {kGrey, kBlue, kGrey}},
      {"replace out of range",
       [&] { return ImageList_Replace(list, 3, rgb, nullptr); },
       FALSE,
       {kGrey, kBlue, kGrey}},
      {"swap",
       [&] { return ImageList_Copy(list, 0, list, 1, ILCF_SWAP); },
       TRUE,
       {kBlue, kGrey, kGrey}},
      {"move leaves a blank",
       [&] { return ImageList_Copy(list, 2, list, 0, ILCF_MOVE); },
       TRUE,
       {0, kGrey, kBlue}},
      {"copy out of range",
       [&] { return ImageList_Copy(list, 5, list, 0, ILCF_MOVE); },
       FALSE,
       {0, kGrey, kBlue}},
      // Growing one place at a time, as toolbars hold places for pictures
      // made later, or many at once, adds blanks after the images.
      {"grow by one", [&] { return ImageList_SetImageCount(list, 4); }, TRUE, {0, kGrey, kBlue, 0}},
      {"grow by one again",
       [&] { return ImageList_SetImageCount(list, 5); },
       TRUE,
       {0, kGrey, kBlue, 0, 0}},
      {"fill a grown place",
       [&] { return ImageList_Replace(list, 4, grey, nullptr); },
       TRUE,
       {0, kGrey, kBlue, 0, kGrey}},
      {"grow by three",
       [&] { return ImageList_SetImageCount(list, 8); },
       TRUE,
       {0, kGrey, kBlue, 0, kGrey, 0, 0, 0}},
      {"shrink keeps the first",
       [&] { return ImageList_SetImageCount(list, 2); },
       TRUE,
       {0, kGrey}},
      {"grow after a shrink",
       [&] { return ImageList_SetImageCount(list, 3); },
       TRUE,
       {0, kGrey, 0}},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(step.run(), step.ok) << step.what;
    EXPECT_EQ(Colors(list), step.colors) << step.what;
  }
  // A grown place is clear: it leaves what it is drawn over.
  {
    Target t(2, 2, kRed);
    EXPECT_TRUE(ImageList_Draw(list, 2, t.dc(), 0, 0, ILD_NORMAL));
    EXPECT_EQ(t.At(0, 0), kRed);
    EXPECT_EQ(t.At(1, 1), kRed);
  }
  HBITMAP blue = SolidStrip({kBlue});
  ASSERT_TRUE(ImageList_Replace(list, 2, blue, nullptr));
  DeleteObject(blue);

  HIMAGELIST copy = ImageList_Duplicate(list);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(ImageList_Remove(list, -1));
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  EXPECT_EQ(Colors(copy), (std::vector<uint32_t>{0, kGrey, kBlue}));
  EXPECT_FALSE(ImageList_Draw(copy, 3, Target(2, 2, 0).dc(), 0, 0, ILD_NORMAL));
  EXPECT_FALSE(ImageList_Draw(copy, -1, Target(2, 2, 0).dc(), 0, 0, ILD_NORMAL));

  // Growing adds blank images; a new size drops every image.
  EXPECT_TRUE(ImageList_SetImageCount(copy, 5));
  EXPECT_EQ(ImageList_GetImageCount(copy), 5);
  EXPECT_TRUE(ImageList_SetIconSize(copy, 16, 16));
  int cx = 0, cy = 0;
  EXPECT_TRUE(ImageList_GetIconSize(copy, &cx, &cy));
  EXPECT_EQ(cx, 16);
  EXPECT_EQ(cy, 16);
  EXPECT_EQ(ImageList_GetImageCount(copy), 0);
  EXPECT_FALSE(ImageList_SetImageCount(copy, 0x7FFFFFFF));
  // Tiny images pass the pixel limit in any number; the count has its own
  // (a plug-in asked a 1x1 list for 27 million images, one allocation each).
  HIMAGELIST tiny = ImageList_Create(1, 1, ILC_COLOR32 | ILC_MASK, 1, 1);
  ASSERT_NE(tiny, nullptr);
  EXPECT_FALSE(ImageList_SetImageCount(tiny, 1000000));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_EQ(ImageList_GetImageCount(tiny), 0);
  EXPECT_TRUE(ImageList_SetImageCount(tiny, kImageListMaxImages));
  EXPECT_EQ(ImageList_GetImageCount(tiny), kImageListMaxImages);
  EXPECT_EQ(ImageList_Add(tiny, rgb, nullptr), -1);
  EXPECT_TRUE(ImageList_Destroy(tiny));

  // A destroyed list fails everything and is not destroyed twice.
  EXPECT_TRUE(ImageList_Destroy(copy));
  EXPECT_FALSE(ImageList_Destroy(copy));
  EXPECT_EQ(ImageList_Add(copy, rgb, nullptr), -1);
  EXPECT_EQ(ImageList_GetImageCount(copy), 0);
  EXPECT_EQ(ImageList_GetBkColor(copy), CLR_NONE);
  EXPECT_EQ(ImageList_Add(list, nullptr, nullptr), -1);
  EXPECT_TRUE(ImageList_Destroy(list));
  DeleteObject(rgb);
  DeleteObject(grey);
}

TEST_F(ImageListTest, MaskedAddsBlackenTheKeyAndDrawWithBackgroundOrTransparency) {
  // 4 x 2 strip of two 2 x 2 images; magenta is the key (top-left pixel).
  const uint32_t m = Bgr(255, 0, 255), w = Bgr(255, 255, 255);
  const std::vector<uint32_t> px = {m, kRed, m, kBlue,  //
                                    w, m,    m, m};
  for (int bpp : {24, 32}) {
    SCOPED_TRACE(bpp);
    HBITMAP strip = MakeBitmap(4, 2, px, bpp);
    HIMAGELIST list = ImageList_Create(2, 2, ILC_COLOR24 | ILC_MASK, 1, 1);
    EXPECT_EQ(ImageList_AddMasked(list, strip, CLR_DEFAULT), 0);
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    // The caller's bitmap got black where the key was.
    const std::vector<uint32_t> after = ReadBack(strip, 4, 2);
    EXPECT_EQ(after[0] & 0xFFFFFF, 0u);
    EXPECT_EQ(after[1] & 0xFFFFFF, kRed);
    EXPECT_EQ(after[5] & 0xFFFFFF, 0u);

    Target t(4, 2, kGreen);
    EXPECT_TRUE(ImageList_Draw(list, 0, t.dc(), 0, 0, ILD_TRANSPARENT));
    EXPECT_EQ(t.At(0, 0), kGreen);
    EXPECT_EQ(t.At(1, 0), kRed);
    EXPECT_EQ(t.At(0, 1), w);
    EXPECT_EQ(t.At(1, 1), kGreen);
    // With a background colour, ILD_NORMAL fills the transparent pixels.
    EXPECT_EQ(ImageList_SetBkColor(list, kGrey), CLR_NONE);
    EXPECT_TRUE(ImageList_Draw(list, 1, t.dc(), 2, 0, ILD_NORMAL));
    EXPECT_EQ(t.At(2, 0), kGrey);
    EXPECT_EQ(t.At(3, 0), kBlue);
    EXPECT_EQ(t.At(3, 1), kGrey);
    // ILD_MASK draws the mask: black where the image shows.
    EXPECT_TRUE(ImageList_Draw(list, 0, t.dc(), 0, 0, ILD_MASK));
    EXPECT_EQ(t.At(0, 0), Bgr(255, 255, 255));
    EXPECT_EQ(t.At(1, 0), 0u);
    EXPECT_EQ(t.At(0, 1), 0u);
    EXPECT_EQ(t.At(1, 1), Bgr(255, 255, 255));
    ImageList_Destroy(list);
    DeleteObject(strip);
  }

  // A list without ILC_MASK ignores the mask and draws every pixel.
  HBITMAP strip = MakeBitmap(4, 2, px);
  HIMAGELIST plain = ImageList_Create(2, 2, ILC_COLOR24, 1, 1);
  EXPECT_EQ(ImageList_AddMasked(plain, strip, m), 0);
  Target t(2, 2, kGreen);
  EXPECT_TRUE(ImageList_Draw(plain, 0, t.dc(), 0, 0, ILD_TRANSPARENT));
  EXPECT_EQ(t.At(0, 0), 0u);  // blackened key
  ImageList_Destroy(plain);
  DeleteObject(strip);
}

TEST_F(ImageListTest, AlphaImagesDrawPremultipliedOverTheTargetAndBlendWithHighlight) {
  // Straight-alpha pixels (colour above alpha): premultiplied on entry.
  struct Px {
    int r, g, b, a;
  };
  const Px src[] = {{200, 100, 50, 128}, {255, 255, 255, 0}, {10, 250, 90, 255}, {255, 0, 0, 64}};
  std::vector<uint32_t> px;
  for (const Px& p : src) px.push_back((static_cast<uint32_t>(p.a) << 24) | Bgr(p.r, p.g, p.b));
  HBITMAP bmp = MakeBitmap(2, 2, px);
  HIMAGELIST list = ImageList_Create(2, 2, ILC_COLOR32, 1, 1);
  ASSERT_EQ(ImageList_Add(list, bmp, nullptr), 0);
  const int bg[3] = {10, 20, 30};
  Target t(2, 2, Bgr(bg[0], bg[1], bg[2]));
  EXPECT_TRUE(ImageList_Draw(list, 0, t.dc(), 0, 0, ILD_NORMAL));
  for (int k = 0; k < 4; ++k) {
    const Px& p = src[k];
    const int ch[3] = {p.r, p.g, p.b};
    const uint32_t got = t.At(k % 2, k / 2);
    for (int c = 0; c < 3; ++c) {
      const double want = ch[c] * p.a / 255.0 + bg[c] * (255 - p.a) / 255.0;
      const int have = static_cast<int>((got >> (16 - 8 * c)) & 0xFF);
      EXPECT_LE(std::abs(have - want), 1.0) << "pixel " << k << " channel " << c;
    }
  }

  // 50 % blend of an opaque pixel with the highlight colour, and with a
  // given foreground colour.
  HBITMAP red = SolidStrip({kRed});
  HIMAGELIST opaque = ImageList_Create(2, 2, ILC_COLOR32, 1, 1);
  ImageList_Add(opaque, red, nullptr);
  const COLORREF hl = GetSysColor(COLOR_HIGHLIGHT);
  Target b(4, 2, 0);
  EXPECT_TRUE(ImageList_Draw(opaque, 0, b.dc(), 0, 0, ILD_BLEND50));
  EXPECT_TRUE(
      ImageList_DrawEx(opaque, 0, b.dc(), 2, 0, 0, 0, CLR_NONE, RGB(0, 0, 255), ILD_BLEND50));
  auto near = [](uint32_t got, int r, int g, int bl) {
    return std::abs(static_cast<int>((got >> 16) & 0xFF) - r) <= 1 &&
           std::abs(static_cast<int>((got >> 8) & 0xFF) - g) <= 1 &&
           std::abs(static_cast<int>(got & 0xFF) - bl) <= 1;
  };
  EXPECT_TRUE(near(b.At(0, 0), (255 + GetRValue(hl)) / 2, GetGValue(hl) / 2, GetBValue(hl) / 2))
      << std::hex << b.At(0, 0);
  EXPECT_TRUE(near(b.At(2, 0), 127, 0, 127)) << std::hex << b.At(2, 0);

  // Overlay 1 = image 0 of the alpha list drawn over the opaque red.
  HIMAGELIST both = ImageList_Create(2, 2, ILC_COLOR32, 2, 1);
  ImageList_Add(both, red, nullptr);
  ImageList_Add(both, bmp, nullptr);
  EXPECT_FALSE(ImageList_SetOverlayImage(both, 1, 16));
  EXPECT_FALSE(ImageList_SetOverlayImage(both, 7, 1));
  EXPECT_TRUE(ImageList_SetOverlayImage(both, 1, 1));
  Target o(2, 2, kGreen);
  EXPECT_TRUE(ImageList_Draw(both, 0, o.dc(), 0, 0, ILD_NORMAL | INDEXTOOVERLAYMASK(1)));
  EXPECT_EQ(o.At(1, 1) & 0xFF00FF, 0xFF0000u & 0xFF00FF);  // red under transparent-ish
  EXPECT_EQ(o.At(0, 1), Bgr(10, 250, 90));                 // the overlay's opaque pixel

  for (HIMAGELIST l : {list, opaque, both}) ImageList_Destroy(l);
  DeleteObject(bmp);
  DeleteObject(red);
}

// The pixels a list keeps are what ImageList_Draw with ILD_TRANSPARENT
// leaves on clear pixels, for straight and premultiplied alpha, pictures
// with no alpha at all, masked lists and placeholder images.
TEST_F(ImageListTest, CopiedPixelsAreWhatATransparentDrawLeavesOnClearPixels) {
  const int w = 3, h = 2;
  const std::vector<std::vector<uint32_t>> pictures = {
      {0x80C86432u, 0x00FFFFFFu, 0xFF0AFA5Au, 0x40FF0000u, 0x01010101u, 0xFE7F3F1Fu},
      {0x80402010u, 0x00000000u, 0xFFFFFFFFu, 0x40404040u, 0x10080402u, 0xC0C0C0C0u},
      {0x00C86432u, 0x00FF00FFu, 0x000AFA5Au, 0x00FF0000u, 0x00010101u, 0x007F3F1Fu}};
  for (UINT flags : {UINT{ILC_COLOR32}, UINT{ILC_COLOR32 | ILC_MASK}}) {
    HIMAGELIST list = ImageList_Create(w, h, flags, 4, 4);
    ASSERT_NE(list, nullptr);
    for (const auto& px : pictures) {
      HBITMAP bmp = MakeBitmap(w, h, px);
      ASSERT_GE(ImageList_Add(list, bmp, nullptr), 0);
      DeleteObject(bmp);
    }
    HBITMAP keyed = MakeBitmap(w, h, {0xFF00FF, 0x123456, 0xFF00FF, 0x654321, 0xFF00FF, 0});
    ASSERT_GE(ImageList_AddMasked(list, keyed, 0xFF00FF), 0);
    DeleteObject(keyed);
    ASSERT_TRUE(ImageList_SetImageCount(list, static_cast<UINT>(pictures.size()) + 2));
    // The faded copies too: each blend, towards a colour and the highlight.
    const std::vector<std::pair<UINT, COLORREF>> blends = {{ILD_NORMAL, CLR_DEFAULT},
                                                           {ILD_BLEND50, RGB(212, 208, 200)},
                                                           {ILD_BLEND25, RGB(10, 250, 90)},
                                                           {ILD_BLEND50, CLR_NONE}};
    for (int i = 0; i < ImageList_GetImageCount(list); ++i) {
      for (const auto& [style, fg] : blends) {
        SCOPED_TRACE(testing::Message()
                     << "flags " << flags << " image " << i << " style " << style << " fg " << fg);
        Target drawn(w, h, 0);
        ASSERT_TRUE(ImageList_DrawEx(list, i, drawn.dc(), 0, 0, 0, 0, CLR_NONE, fg,
                                     ILD_TRANSPARENT | style));
        // Rows wider than the image, so that a copy writing past a row shows.
        const size_t stride = (w + 2) * 4;
        std::vector<uint32_t> copied(static_cast<size_t>(w + 2) * h, 0xDEADBEEFu);
        ASSERT_TRUE(plat::CopyImageListPixels(list, i, copied.data(), stride, style, fg));
        std::vector<uint32_t> full = ReadBack(drawn.Bitmap(), w, h);
        for (int y = 0; y < h; ++y) {
          for (int x = 0; x < w; ++x)
            EXPECT_EQ(copied[static_cast<size_t>(y) * (w + 2) + x], full[y * w + x])
                << x << "," << y;
          EXPECT_EQ(copied[static_cast<size_t>(y) * (w + 2) + w], 0xDEADBEEFu);
        }
      }
    }
    std::vector<uint32_t> unused(static_cast<size_t>(w) * h);
    EXPECT_FALSE(
        plat::CopyImageListPixels(list, ImageList_GetImageCount(list), unused.data(), w * 4));
    EXPECT_FALSE(plat::CopyImageListPixels(list, -1, unused.data(), w * 4));
    ImageList_Destroy(list);
  }
}

// An image's pixels and its mask (white where transparent), as stored.
std::vector<uint32_t> StoredImage(HIMAGELIST list, int index) {
  int w = 0, h = 0;
  EXPECT_TRUE(ImageList_GetIconSize(list, &w, &h));
  std::vector<uint32_t> out(static_cast<size_t>(w) * h);
  EXPECT_TRUE(plat::CopyImageListPixels(list, index, out.data(), static_cast<size_t>(w) * 4));
  Target mask(w, h, 0);
  EXPECT_TRUE(ImageList_Draw(list, index, mask.dc(), 0, 0, ILD_MASK));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.push_back(mask.At(x, y));
  return out;
}

// A copy made as an icon is what the icon round trip gives, rounding and
// the straight-alpha guess included, for every kind of stored image and
// into lists of other sizes and without a mask.
TEST_F(ImageListTest, ACopyAsAnIconIsWhatTheIconRoundTripGives) {
  const int n = 16;
  std::mt19937 random(7);
  std::vector<std::vector<uint32_t>> pictures;
  // Every alpha, with colours above and below it (straight, then
  // premultiplied by the list).
  std::vector<uint32_t> all(static_cast<size_t>(n) * n);
  for (size_t k = 0; k < all.size(); ++k)
    all[k] = static_cast<uint32_t>(k << 24) | (random() & 0xFFFFFF);
  pictures.push_back(all);
  // Dark pixels, whose straight form still reads as premultiplied (the
  // trip leaves them brighter), and with a faint row that does not.
  std::vector<uint32_t> dark(all.size(), 0x80100C08u);
  for (int x = 0; x < n; ++x) dark[static_cast<size_t>(x)] = 0;
  pictures.push_back(dark);
  for (int x = n / 2; x < n; ++x) dark[static_cast<size_t>(x)] = 0x03010203u;
  pictures.push_back(dark);
  // No alpha at all: opaque through the mask.
  std::vector<uint32_t> plain(all.size());
  for (auto& p : plain) p = random() & 0xFFFFFF;
  pictures.push_back(plain);
  for (UINT source_flags : {UINT{ILC_COLOR32 | ILC_MASK}, UINT{ILC_COLOR32}}) {
    HIMAGELIST source = ImageList_Create(n, n, source_flags, 4, 4);
    for (const auto& px : pictures) {
      HBITMAP bmp = MakeBitmap(n, n, px);
      ASSERT_GE(ImageList_Add(source, bmp, nullptr), 0);
      DeleteObject(bmp);
    }
    std::vector<uint32_t> keyed = plain;
    for (size_t k = 0; k < keyed.size(); k += 3) keyed[k] = 0xFF00FF;
    HBITMAP bmp = MakeBitmap(n, n, keyed);
    ASSERT_GE(ImageList_AddMasked(source, bmp, 0xFF00FF), 0);
    DeleteObject(bmp);
    const int count = ImageList_GetImageCount(source) + 1;
    ASSERT_TRUE(ImageList_SetImageCount(source, static_cast<UINT>(count)));  // a placeholder
    for (int size : {n, n / 2, n * 2}) {
      for (UINT target_flags : {UINT{ILC_COLOR32 | ILC_MASK}, UINT{ILC_COLOR32}}) {
        HIMAGELIST by_icon = ImageList_Create(size, size, target_flags, 4, 4);
        HIMAGELIST by_copy = ImageList_Create(size, size, target_flags, 4, 4);
        ASSERT_TRUE(ImageList_SetImageCount(by_icon, 1));
        ASSERT_TRUE(ImageList_SetImageCount(by_copy, 1));
        for (int i = 0; i < count; ++i) {
          SCOPED_TRACE(testing::Message() << "source " << source_flags << " target " << size << "/"
                                          << target_flags << " image " << i);
          HICON icon = ImageList_GetIcon(source, i, ILD_NORMAL);
          ASSERT_NE(icon, nullptr);
          // Appended, then put in place of the first image.
          for (int at : {-1, 0}) {
            const int want = ImageList_ReplaceIcon(by_icon, at, icon);
            EXPECT_EQ(plat::CopyImageAsIcon(source, i, by_copy, at), want);
            if (want < 0) continue;
            EXPECT_EQ(StoredImage(by_copy, want), StoredImage(by_icon, want));
          }
          DestroyIcon(icon);
        }
        EXPECT_EQ(ImageList_GetImageCount(by_copy), ImageList_GetImageCount(by_icon));
        EXPECT_EQ(plat::CopyImageAsIcon(source, count, by_copy, -1), -1);
        EXPECT_EQ(plat::CopyImageAsIcon(source, 0, by_copy, ImageList_GetImageCount(by_copy)), -1);
        EXPECT_EQ(plat::CopyImageAsIcon(nullptr, 0, by_copy, -1), -1);
        ImageList_Destroy(by_icon);
        ImageList_Destroy(by_copy);
      }
    }
    ImageList_Destroy(source);
  }
}

TEST_F(ImageListTest, IconsKeepTheirAlphaAndTheFunctionsAreFoundAsUser32Exports) {
  std::vector<uint32_t> px = {0x80402010u, 0xFF00FF00u, 0x00000000u, 0xFF0000FFu};
  ICONINFO ii{};
  ii.fIcon = TRUE;
  ii.hbmColor = MakeBitmap(2, 2, px);
  ii.hbmMask = CreateBitmap(2, 2, 1, 1, nullptr);
  HICON icon = CreateIconIndirect(&ii);
  ASSERT_NE(icon, nullptr);
  HIMAGELIST list = ImageList_Create(2, 2, ILC_COLOR32 | ILC_MASK, 1, 1);
  EXPECT_EQ(ImageList_AddIcon(list, icon), 0);
  EXPECT_EQ(ImageList_ReplaceIcon(list, 0, icon), 0);
  EXPECT_EQ(ImageList_ReplaceIcon(list, 4, icon), -1);
  EXPECT_EQ(ImageList_GetImageCount(list), 1);
  Target t(2, 2, Bgr(255, 255, 255));
  EXPECT_TRUE(ImageList_Draw(list, 0, t.dc(), 0, 0, ILD_TRANSPARENT));
  EXPECT_EQ(t.At(1, 0), kGreen);
  EXPECT_EQ(t.At(0, 1), Bgr(255, 255, 255));  // alpha 0 shows the target
  EXPECT_EQ(t.At(1, 1), kBlue);
  DestroyIcon(icon);
  DeleteObject(ii.hbmColor);
  DeleteObject(ii.hbmMask);
  ImageList_Destroy(list);

  HMODULE user32 = LoadLibraryW(u"user32.dll");
  for (const char* name : {"ImageList_Create", "ImageList_DrawIndirect", "ImageList_AddMasked"})
    EXPECT_NE(GetProcAddress(user32, name), nullptr) << name;
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(user32, "ImageList_Create")),
            reinterpret_cast<void*>(&ImageList_Create));
}

// Channel-wise closeness of two 0xRRGGBB colours.
bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int s : {0, 8, 16})
    if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > tolerance)
      return false;
  return true;
}

// A 32-bit strip is read as premultiplied only when no pixel anywhere in
// it, inside its whole cells or not, has a channel above its alpha; then its
// pixels are stored as they are. Any such pixel makes every image of the
// strip straight alpha, premultiplied on the way in; a strip with no alpha
// at all is opaque. Two 2 x 2 cells cut from strips of 5 x 3 pixels: the
// fifth column and the third row belong to no cell.
TEST_F(ImageListTest, AStripsKindIsReadFromAllOfItsPixels) {
  constexpr uint32_t kPremultiplied = 0x80402010u, kStraight = 0x80FF4020u;
  struct Case {
    const char* name;
    int x, y;  // where the odd pixel goes
    uint32_t odd;
    // What the cells' kPremultiplied pixels hold once stored.
    uint32_t stored;
  };
  const Case cases[] = {
      {"premultiplied throughout", 0, 0, kPremultiplied, kPremultiplied},
      {"straight in the second cell", 2, 0, kStraight, 0x80201008u},
      {"straight in the column of no cell", 4, 0, kStraight, 0x80201008u},
      {"straight in the row of no cell", 1, 2, kStraight, 0x80201008u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> px(15, kPremultiplied);
    px[1] = 0;  // clear in the first cell
    px[static_cast<size_t>(c.y * 5 + c.x)] = c.odd;
    HBITMAP strip = MakeBitmap(5, 3, px);
    HIMAGELIST list = ImageList_Create(2, 2, ILC_COLOR32, 2, 1);
    ASSERT_EQ(ImageList_Add(list, strip, nullptr), 0);
    ASSERT_EQ(ImageList_GetImageCount(list), 2);
    IMAGEINFO info{};
    ASSERT_TRUE(ImageList_GetImageInfo(list, 0, &info));
    const auto image = ReadBack(info.hbmImage, 4, 2);
    EXPECT_EQ(image[0], c.stored) << std::hex << image[0];
    EXPECT_EQ(image[1], 0u);
    EXPECT_EQ(image[7], c.stored) << std::hex << image[7];
    // Only the first cell's clear pixel draws nothing.
    Target t(4, 2, kGrey);
    for (int i = 0; i < 2; ++i) ImageList_Draw(list, i, t.dc(), 2 * i, 0, ILD_NORMAL);
    EXPECT_EQ(t.At(1, 0), kGrey);
    EXPECT_NE(t.At(0, 0), kGrey);
    EXPECT_NE(t.At(3, 1), kGrey);
    ImageList_Destroy(list);
    DeleteObject(strip);
  }
  // No alpha anywhere: opaque, and nothing is clear.
  HBITMAP opaque = MakeBitmap(5, 3, std::vector<uint32_t>(15, kRed));
  HIMAGELIST list = ImageList_Create(2, 2, ILC_COLOR32, 2, 1);
  ASSERT_EQ(ImageList_Add(list, opaque, nullptr), 0);
  IMAGEINFO info{};
  ASSERT_TRUE(ImageList_GetImageInfo(list, 1, &info));
  EXPECT_EQ(ReadBack(info.hbmImage, 4, 2)[7], 0xFF000000u | kRed);
  ImageList_Destroy(list);
  DeleteObject(opaque);
}

TEST_F(ImageListTest, IconsAndImageInfoGiveTheStoredImagesBack) {
  // Image 0: opaque red with a magenta key pixel at (1, 0); image 1: a
  // premultiplied half-transparent pixel, opaque green and blue, and a
  // fully transparent one.
  const uint32_t kKey = Bgr(255, 0, 255);
  HIMAGELIST list = ImageList_Create(2, 2, ILC_COLOR32 | ILC_MASK, 2, 1);
  HBITMAP first = MakeBitmap(2, 2, {kRed, kKey, kRed, kRed}, 24);
  ASSERT_EQ(ImageList_AddMasked(list, first, kKey), 0);
  HBITMAP second = MakeBitmap(2, 2, {0x80402010u, 0xFF00FF00u, 0x00000000u, 0xFF0000FFu});
  ASSERT_EQ(ImageList_Add(list, second, nullptr), 1);
  ASSERT_TRUE(ImageList_SetOverlayImage(list, 1, 1));

  IMAGEINFO info{};
  ASSERT_TRUE(ImageList_GetImageInfo(list, 1, &info));
  EXPECT_EQ(info.rcImage.left, 2);
  EXPECT_EQ(info.rcImage.right, 4);
  EXPECT_EQ(info.rcImage.bottom, 2);
  ASSERT_NE(info.hbmMask, nullptr);
  const auto image = ReadBack(info.hbmImage, 4, 2);
  EXPECT_EQ(image[2], 0x80402010u);  // as stored: premultiplied, alpha kept
  EXPECT_EQ(image[3], 0xFF00FF00u);
  const auto mask = ReadBack(info.hbmMask, 4, 2);
  EXPECT_EQ(mask[1] & 0xFFFFFF, 0xFFFFFFu);  // image 0's key pixel
  EXPECT_EQ(mask[0] & 0xFFFFFF, 0u);
  EXPECT_EQ(mask[6] & 0xFFFFFF, 0xFFFFFFu);  // image 1's alpha-0 pixel
  // The list owns the bitmaps; a later call after a change shows the change.
  ImageList_Remove(list, 0);
  ASSERT_TRUE(ImageList_GetImageInfo(list, 0, &info));
  EXPECT_EQ(ReadBack(info.hbmImage, 2, 2)[1], 0xFF00FF00u);
  for (int bad : {-1, 1}) EXPECT_FALSE(ImageList_GetImageInfo(list, bad, &info)) << bad;
  EXPECT_FALSE(ImageList_GetImageInfo(list, 0, nullptr));
  HIMAGELIST unmasked = ImageList_Create(2, 2, ILC_COLOR24, 1, 1);
  ImageList_Add(unmasked, first, nullptr);
  ASSERT_TRUE(ImageList_GetImageInfo(unmasked, 0, &info));
  EXPECT_EQ(info.hbmMask, nullptr);
  ImageList_Destroy(unmasked);
  ImageList_Remove(list, -1);
  ImageList_AddMasked(list, first, kKey);
  ImageList_Add(list, second, nullptr);
  ImageList_SetOverlayImage(list, 1, 1);

  // An icon of each image draws as the list draws the image transparently,
  // with the blend and overlay the flags ask for.
  for (int index : {0, 1}) {
    for (UINT flags : {ILD_NORMAL, ILD_TRANSPARENT, ILD_BLEND50, INDEXTOOVERLAYMASK(1)}) {
      SCOPED_TRACE(testing::Message() << "image " << index << " flags " << flags);
      HICON icon = ImageList_GetIcon(list, index, flags);
      ASSERT_NE(icon, nullptr);
      Target by_icon(2, 2, kGrey), by_list(2, 2, kGrey);
      EXPECT_TRUE(DrawIconEx(by_icon.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
      EXPECT_TRUE(ImageList_Draw(list, index, by_list.dc(), 0, 0, flags | ILD_TRANSPARENT));
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
          EXPECT_TRUE(Near(by_icon.At(x, y), by_list.At(x, y), 2))
              << x << "," << y << std::hex << " icon " << by_icon.At(x, y) << " list "
              << by_list.At(x, y);
      DestroyIcon(icon);
    }
  }
  // Icons hold straight alpha: 0x80 over (0x40, 0x20, 0x10) is (0x80, 0x40, 0x20).
  HICON icon = ImageList_GetIcon(list, 1, ILD_NORMAL);
  ICONINFO ii{};
  ASSERT_TRUE(GetIconInfo(icon, &ii));
  EXPECT_EQ(ReadBack(ii.hbmColor, 2, 2)[0], 0x80804020u);
  DeleteObject(ii.hbmColor);
  DeleteObject(ii.hbmMask);
  DestroyIcon(icon);
  EXPECT_EQ(ImageList_GetIcon(list, 2, ILD_NORMAL), nullptr);
  EXPECT_EQ(ImageList_GetIcon(nullptr, 0, ILD_NORMAL), nullptr);

  ImageList_Destroy(list);
  DeleteObject(first);
  DeleteObject(second);
}

// A place ImageList_SetImageCount adds holds no pixels until it is filled:
// every way of reading it must give what a cleared image gives.
TEST_F(ImageListTest, APlaceholderReadsAsAClearImageEverywhere) {
  const int w = 3, h = 2;
  // Image 0 has alpha, so that image 1 in the same strip is clear (alpha 0)
  // rather than opaque black; image 2 is the placeholder.
  HIMAGELIST list = ImageList_Create(w, h, ILC_COLOR32 | ILC_MASK, 0, 4);
  ASSERT_NE(list, nullptr);
  HBITMAP strip = MakeBitmap(2 * w, h,
                             {0x80402010u, 0xFF00FF00u, 0x00000000u, 0, 0, 0,  //
                              0xFF0000FFu, 0x40404040u, 0xFFFFFFFFu, 0, 0, 0});
  ASSERT_EQ(ImageList_Add(list, strip, nullptr), 0);
  DeleteObject(strip);
  ASSERT_TRUE(ImageList_SetImageCount(list, 3));
  constexpr int kCleared = 1, kPlaceholder = 2;

  auto drawn = [&](HIMAGELIST from, int index, UINT style, COLORREF bk) {
    Target t(w, h, 0xFF123456u);
    EXPECT_TRUE(ImageList_DrawEx(from, index, t.dc(), 0, 0, 0, 0, bk, RGB(10, 250, 90), style));
    return ReadBack(t.Bitmap(), w, h);
  };
  auto overlaid = [&](int index) {
    EXPECT_TRUE(ImageList_SetOverlayImage(list, index, 1));
    return drawn(list, 0, ILD_NORMAL | INDEXTOOVERLAYMASK(1), CLR_NONE);
  };
  auto icon = [&](int index) {
    HICON icon = ImageList_GetIcon(list, index, ILD_NORMAL);
    ICONINFO ii{};
    EXPECT_TRUE(icon && GetIconInfo(icon, &ii));
    std::vector<uint32_t> out = ReadBack(ii.hbmColor, w, h);
    std::vector<uint32_t> mask = ReadBack(ii.hbmMask, w, h);
    out.insert(out.end(), mask.begin(), mask.end());
    DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    DestroyIcon(icon);
    return out;
  };
  auto info = [&](int index) {
    IMAGEINFO ii{};
    EXPECT_TRUE(ImageList_GetImageInfo(list, index, &ii));
    const std::vector<uint32_t> image = ReadBack(ii.hbmImage, 3 * w, h);
    const std::vector<uint32_t> mask = ReadBack(ii.hbmMask, 3 * w, h);
    std::vector<uint32_t> out;
    for (const auto* bits : {&image, &mask})
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.push_back((*bits)[y * 3 * w + index * w + x]);
    return out;
  };
  auto merged = [&](int index) {
    HIMAGELIST m = ImageList_Merge(list, 0, list, index, 1, 0);
    EXPECT_NE(m, nullptr);
    std::vector<uint32_t> out = drawn(m, 0, ILD_NORMAL, CLR_NONE);
    ImageList_Destroy(m);
    return out;
  };
  auto copied = [&](int index, UINT style) {
    std::vector<uint32_t> out(static_cast<size_t>(w) * h, 0xDEADBEEFu);
    EXPECT_TRUE(plat::CopyImageListPixels(list, index, out.data(), w * 4, style, RGB(1, 2, 3)));
    return out;
  };
  auto as_icon = [&](int index) {
    HIMAGELIST other = ImageList_Create(w, h, ILC_COLOR32 | ILC_MASK, 0, 1);
    EXPECT_EQ(plat::CopyImageAsIcon(list, index, other, -1), 0);
    std::vector<uint32_t> out = drawn(other, 0, ILD_NORMAL, CLR_NONE);
    ImageList_Destroy(other);
    return out;
  };
  auto duplicated = [&](int index) {
    HIMAGELIST copy = ImageList_Duplicate(list);
    std::vector<uint32_t> out = drawn(copy, index, ILD_NORMAL, RGB(200, 0, 0));
    ImageList_Destroy(copy);
    return out;
  };

  const struct {
    const char* what;
    std::function<std::vector<uint32_t>(int)> read;
  } reads[] = {
      {"drawn", [&](int i) { return drawn(list, i, ILD_NORMAL, CLR_NONE); }},
      {"drawn on a background", [&](int i) { return drawn(list, i, ILD_NORMAL, RGB(0, 0, 200)); }},
      {"drawn blended", [&](int i) { return drawn(list, i, ILD_BLEND50, RGB(0, 0, 200)); }},
      {"mask drawn", [&](int i) { return drawn(list, i, ILD_MASK, CLR_NONE); }},
      {"image drawn", [&](int i) { return drawn(list, i, ILD_IMAGE, CLR_NONE); }},
      {"drawn with a raster op", [&](int i) { return drawn(list, i, ILD_ROP, CLR_NONE); }},
      {"as an overlay", overlaid},
      {"as an icon", icon},
      {"in the image info strip", info},
      {"merged over image 0", merged},
      {"copied", [&](int i) { return copied(i, ILD_NORMAL); }},
      {"copied blended", [&](int i) { return copied(i, ILD_BLEND25); }},
      {"copied as an icon", as_icon},
      {"in a duplicate", duplicated},
  };
  for (const auto& r : reads) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(r.read(kPlaceholder), r.read(kCleared));
  }
  // A moved image leaves a placeholder, which a later copy carries along.
  ASSERT_TRUE(ImageList_Copy(list, kPlaceholder, list, 0, ILCF_MOVE));
  EXPECT_EQ(drawn(list, 0, ILD_NORMAL, RGB(0, 0, 200)),
            drawn(list, kCleared, ILD_NORMAL, RGB(0, 0, 200)));
  ASSERT_TRUE(ImageList_Copy(list, 0, list, kPlaceholder, ILCF_SWAP));
  EXPECT_EQ(drawn(list, kPlaceholder, ILD_MASK, CLR_NONE),
            drawn(list, kCleared, ILD_MASK, CLR_NONE));
  ImageList_Destroy(list);
}

TEST_F(ImageListTest, MergeDrawsTheSecondImageOverTheFirstAtTheOffset) {
  // 2 x 2 opaque red, and a 2 x 2 whose left column is green and right
  // column transparent.
  HIMAGELIST a = ImageList_Create(2, 2, ILC_COLOR24 | ILC_MASK, 1, 1);
  HBITMAP red = SolidStrip({kRed});
  ImageList_Add(a, red, nullptr);
  HIMAGELIST b = ImageList_Create(2, 2, ILC_COLOR32 | ILC_MASK, 2, 1);
  HBITMAP half = MakeBitmap(2, 2, {0xFF00FF00u, 0, 0xFF00FF00u, 0});
  ImageList_Add(b, half, nullptr);
  ImageList_Add(b, red, nullptr);

  const uint32_t G = kGreen, R = kRed, _ = kGrey;
  struct Case {
    int dx, dy, width, height;
    std::vector<uint32_t> want;  // row by row, grey where nothing shows
  };
  const Case cases[] = {
      {0, 0, 2, 2, {G, R, G, R}},
      {1, 0, 3, 2, {R, G, _, R, G, _}},
      {1, 1, 3, 3, {R, R, _, R, G, _, _, G, _}},
      {-1, 0, 3, 2, {G, R, R, G, R, R}},
      {0, -3, 2, 5, {G, _, G, _, _, _, R, R, R, R}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    HIMAGELIST merged = ImageList_Merge(a, 0, b, 0, c.dx, c.dy);
    ASSERT_NE(merged, nullptr);
    int w = 0, h = 0;
    ImageList_GetIconSize(merged, &w, &h);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    EXPECT_EQ(ImageList_GetImageCount(merged), 1);
    Target t(w, h, kGrey);
    EXPECT_TRUE(ImageList_Draw(merged, 0, t.dc(), 0, 0, ILD_TRANSPARENT));
    std::vector<uint32_t> got;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) got.push_back(t.At(x, y));
    EXPECT_EQ(got, c.want);
    ImageList_Destroy(merged);
  }
  // Within one list, and failures for indexes out of range.
  HIMAGELIST same = ImageList_Merge(b, 1, b, 0, 0, 0);
  ASSERT_NE(same, nullptr);
  Target t(2, 2, kGrey);
  ImageList_Draw(same, 0, t.dc(), 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(t.At(0, 0), kGreen);
  EXPECT_EQ(t.At(1, 0), kRed);
  ImageList_Destroy(same);
  EXPECT_EQ(ImageList_Merge(a, 1, b, 0, 0, 0), nullptr);
  EXPECT_EQ(ImageList_Merge(a, 0, b, 2, 0, 0), nullptr);
  EXPECT_EQ(ImageList_Merge(a, 0, nullptr, 0, 0, 0), nullptr);
  EXPECT_EQ(ImageList_Merge(a, 0, b, 0, 0x7FFFFFFF, 0x7FFFFFFF), nullptr);
  EXPECT_EQ(ImageList_Merge(a, 0, b, 0, 0, -0x7FFFFFFF), nullptr);

  ImageList_Destroy(a);
  ImageList_Destroy(b);
  DeleteObject(red);
  DeleteObject(half);
}

HMODULE StripModule() {
  static std::once_flag once;
  std::call_once(once,
                 [] { plat::RegisterModuleResources(GetModuleHandleW(nullptr), dlgtest_pack()); });
  return GetModuleHandleW(nullptr);
}

// The strips of the pack as a 24-bit .bmp file: three 4 x 4 images on
// magenta with a red, green and blue 2 x 2 centre.
std::string WriteStripFile() {
  const int w = 12, h = 4, pitch = 36;
  std::string bytes(54 + pitch * h, '\0');
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&bytes[at], &v, 4); };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put32(2, static_cast<uint32_t>(bytes.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  bytes[26] = 1;
  bytes[28] = 24;
  const uint32_t centre[] = {kRed, kGreen, kBlue};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int lx = x % 4;
      const bool inside = lx >= 1 && lx <= 2 && y >= 1 && y <= 2;
      const uint32_t c = inside ? centre[x / 4] : Bgr(255, 0, 255);
      const size_t at = 54 + static_cast<size_t>(h - 1 - y) * pitch + static_cast<size_t>(x) * 3;
      bytes[at] = static_cast<char>(c & 0xFF);
      bytes[at + 1] = static_cast<char>((c >> 8) & 0xFF);
      bytes[at + 2] = static_cast<char>((c >> 16) & 0xFF);
    }
  const std::string path =
      (std::filesystem::temp_directory_path() / "pagory_imagelist_strip.bmp").string();
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

TEST_F(ImageListTest, LoadImageCutsAStripFromAPackOrAFile) {
  HMODULE module = StripModule();
  const uint32_t kMagenta = Bgr(255, 0, 255);
  const COLORREF kMagentaRef = RGB(255, 0, 255);
  const uint32_t window = [] {
    const COLORREF c = GetSysColor(COLOR_WINDOW);
    return Bgr(GetRValue(c), GetGValue(c), GetBValue(c));
  }();
  const std::string file = WriteStripFile();
  const std::u16string wide_file(file.begin(), file.end());
  struct Case {
    const char* what;
    LPCWSTR name;
    COLORREF key;
    UINT flags;
    uint32_t corner;  // what shows at (0, 0) of each image over grey
  };
  const Case cases[] = {
      {"rgb, top-left key", MAKEINTRESOURCEW(700), CLR_DEFAULT, 0, kGrey},
      {"rgb, magenta key, DIB section", MAKEINTRESOURCEW(700), kMagentaRef, LR_CREATEDIBSECTION,
       kGrey},
      {"rgb, no mask", MAKEINTRESOURCEW(700), CLR_NONE, 0, kMagenta},
      {"palette, top-left key", MAKEINTRESOURCEW(701), CLR_DEFAULT, LR_CREATEDIBSECTION, kGrey},
      {"palette, load transparent", MAKEINTRESOURCEW(701), CLR_NONE, LR_LOADTRANSPARENT, window},
      {"rgb, load transparent has no table", MAKEINTRESOURCEW(700), CLR_NONE, LR_LOADTRANSPARENT,
       kMagenta},
      {"file", wide_file.c_str(), CLR_DEFAULT, LR_LOADFROMFILE, kGrey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HIMAGELIST list = ImageList_LoadImageW(c.flags & LR_LOADFROMFILE ? nullptr : module, c.name, 4,
                                           2, c.key, IMAGE_BITMAP, c.flags);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(ImageList_GetImageCount(list), 3);
    int w = 0, h = 0;
    ImageList_GetIconSize(list, &w, &h);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 4);
    const uint32_t centre[] = {kRed, kGreen, kBlue};
    for (int i = 0; i < 3; ++i) {
      Target t(4, 4, kGrey);
      EXPECT_TRUE(ImageList_Draw(list, i, t.dc(), 0, 0, ILD_TRANSPARENT));
      EXPECT_EQ(t.At(0, 0), c.corner) << i;
      EXPECT_EQ(t.At(3, 3), c.corner) << i;
      EXPECT_EQ(t.At(1, 1), centre[i]) << i;
      EXPECT_EQ(t.At(2, 2), centre[i]) << i;
    }
    ImageList_Destroy(list);
  }
  // Failures: no such bitmap, a width of 0 or wider than the strip.
  EXPECT_EQ(ImageList_LoadImageW(module, MAKEINTRESOURCEW(799), 4, 1, CLR_DEFAULT, IMAGE_BITMAP, 0),
            nullptr);
  for (int cx : {0, -4, 13})
    EXPECT_EQ(
        ImageList_LoadImageW(module, MAKEINTRESOURCEW(700), cx, 1, CLR_DEFAULT, IMAGE_BITMAP, 0),
        nullptr)
        << cx;
  std::filesystem::remove(file);

  HMODULE user32 = LoadLibraryW(u"user32.dll");
  for (const char* name :
       {"ImageList_GetIcon", "ImageList_GetImageInfo", "ImageList_Merge", "ImageList_LoadImageW"})
    EXPECT_NE(GetProcAddress(user32, name), nullptr) << name;
}

// Outside a session: a shared bitmap lives as long as the process, which a
// session would count as left behind.
TEST(ImageListSharedTest, ASharedStripIsNotBlackenedByTheKey) {
  HMODULE module = StripModule();
  HIMAGELIST list = ImageList_LoadImageW(module, MAKEINTRESOURCEW(700), 4, 1, CLR_DEFAULT,
                                         IMAGE_BITMAP, LR_SHARED);
  ASSERT_NE(list, nullptr);
  Target t(4, 4, kGrey);
  EXPECT_TRUE(ImageList_Draw(list, 1, t.dc(), 0, 0, ILD_TRANSPARENT));
  EXPECT_EQ(t.At(0, 0), kGrey);
  EXPECT_EQ(t.At(1, 1), kGreen);
  ImageList_Destroy(list);
  HBITMAP shared = static_cast<HBITMAP>(
      LoadImageW(module, MAKEINTRESOURCEW(700), IMAGE_BITMAP, 0, 0, LR_SHARED));
  EXPECT_EQ(ReadBack(shared, 12, 4)[0] & 0xFFFFFF, Bgr(255, 0, 255));
}

TEST_F(ImageListTest, RandomScriptsAndSeedsKeepCountsAndStayInside) {
  std::mt19937 random(20261217);
  for (int script = 0; script < 60; ++script) {
    std::vector<uint8_t> bytes(300);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    ASSERT_EQ(PlatImageListScript(bytes.data(), bytes.size()), "") << "script " << script;
  }
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/imagelist_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(PlatImageListScript(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "")
        << entry.path().filename().string();
    ++seeds;
  }
  EXPECT_GE(seeds, 3);
}

}  // namespace
}  // namespace controls_test
