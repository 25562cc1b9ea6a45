// Pictures from streams, decoded by a test codec over libpng.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/com/ole_api.h"
#include "platform/com/ole_picture.h"
#include "platform/com/tests/png_test_codec.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/win_kernel.h"

namespace {

using com_test::EncodePng;
using com_test::PngTestCodec;

// Win32's MulDiv: rounded half away from zero.
int MulDiv(int a, int b, int c) {
  const int64_t n = static_cast<int64_t>(a) * b;
  return static_cast<int>((n >= 0 ? n + c / 2 : n - c / 2) / c);
}

// A stream over a fixed block holding `bytes`, freed with the stream.
plat::ComPtr<IStream> StreamOf(const std::vector<uint8_t>& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, bytes.size());
  if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
  plat::ComPtr<IStream> s;
  EXPECT_EQ(CreateStreamOnHGlobal(block, TRUE, s.Put()), S_OK);
  return s;
}

plat::ComPtr<IPicture> Load(const std::vector<uint8_t>& bytes, LONG size = 0) {
  plat::ComPtr<IStream> s = StreamOf(bytes);
  plat::ComPtr<IPicture> picture;
  EXPECT_EQ(OleLoadPicture(s.Get(), size, TRUE, IID_IPicture, picture.PutVoid()), S_OK);
  return picture;
}

// A w x h image whose pixels differ by position; alpha from `alpha`.
plat::DecodedImage Pattern(int w, int h, uint8_t (*alpha)(int x, int y)) {
  plat::DecodedImage image;
  image.width = w;
  image.height = h;
  image.pixels.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &image.pixels[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>(x * 37 + y);
      p[1] = static_cast<uint8_t>(y * 53);
      p[2] = static_cast<uint8_t>(x * 11 + y * 7);
      p[3] = alpha(x, y);
    }
  return image;
}

uint8_t Opaque(int, int) { return 255; }

// A memory DC over a 32-bit top-down DIB filled with `fill` (BGRA).
struct Canvas {
  Canvas(int w, int h, uint32_t fill) : width(w), height(h) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits),
                              nullptr, 0);
    dc = CreateCompatibleDC(nullptr);
    old = SelectObject(dc, bitmap);
    for (int i = 0; i < w * h; ++i) bits[i] = fill;
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  uint32_t At(int x, int y) const { return bits[y * width + x] & 0x00FFFFFF; }

  int width, height;
  HBITMAP bitmap;
  HDC dc;
  HGDIOBJ old;
  uint32_t* bits = nullptr;
};

uint32_t Rgb(const plat::DecodedImage& image, int x, int y) {
  const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
  return p[0] | p[1] << 8 | p[2] << 16;
}

class OlePicture : public ::testing::Test {
 protected:
  void SetUp() override { plat::ImageCodecs::Install(&codec_); }
  void TearDown() override { plat::ImageCodecs::Install(nullptr); }
  PngTestCodec codec_;
};

TEST_F(OlePicture, LoadsAtSizeZeroAndAtAnExplicitSize) {
  const plat::DecodedImage image = Pattern(5, 3, Opaque);
  const std::vector<uint8_t> png = EncodePng(image);
  for (LONG size : {LONG{0}, static_cast<LONG>(png.size())}) {
    plat::ComPtr<IPicture> picture = Load(png, size);
    ASSERT_TRUE(picture) << size;
    SHORT type = 0;
    EXPECT_EQ(picture->get_Type(&type), S_OK);
    EXPECT_EQ(type, PICTYPE_BITMAP);
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    picture->get_Width(&w);
    picture->get_Height(&h);
    EXPECT_EQ(MulDiv(w, 96, 2540), 5);
    EXPECT_EQ(MulDiv(h, 96, 2540), 3);
    DWORD attributes = 9;
    EXPECT_EQ(picture->get_Attributes(&attributes), S_OK);
    EXPECT_EQ(attributes, 0u);
    OLE_HANDLE handle = 0, palette = 7;
    EXPECT_EQ(picture->get_Handle(&handle), S_OK);
    EXPECT_EQ(picture->get_hPal(&palette), S_OK);
    EXPECT_EQ(palette, 0u);
    BITMAP bm = {};
    ASSERT_NE(GetObjectW(reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(handle)), sizeof bm, &bm),
              0);
    EXPECT_EQ(bm.bmWidth, 5);
    EXPECT_EQ(bm.bmHeight, 3);
    BOOL keep = FALSE;
    EXPECT_EQ(picture->get_KeepOriginalFormat(&keep), S_OK);
    EXPECT_TRUE(keep);
    EXPECT_EQ(picture->put_KeepOriginalFormat(FALSE), S_OK);
    EXPECT_EQ(picture->get_KeepOriginalFormat(&keep), S_OK);
    EXPECT_FALSE(keep);
    EXPECT_EQ(picture->PictureChanged(), S_OK);
    EXPECT_EQ(picture->SaveAsFile(nullptr, FALSE, nullptr), E_NOTIMPL);
    EXPECT_EQ(picture->SelectPicture(nullptr, nullptr, nullptr), E_NOTIMPL);
    EXPECT_EQ(picture->set_hPal(0), E_NOTIMPL);
  }
}

TEST_F(OlePicture, HimetricSizesGiveEveryPixelSizeBack) {
  // The picture's HIMETRIC size for p pixels, through a real picture for a
  // sample and the same rule for every p.
  for (int p : {1, 7, 96, 333}) {
    plat::ComPtr<IPicture> picture = Load(EncodePng(Pattern(p, 1, Opaque)));
    ASSERT_TRUE(picture);
    OLE_XSIZE_HIMETRIC w = 0;
    picture->get_Width(&w);
    EXPECT_EQ(w, (p * 2540 + 95) / 96) << p;
  }
  for (int p = 1; p <= 4096; ++p) {
    const int h = (p * 2540 + 95) / 96;
    ASSERT_EQ(MulDiv(h, 96, 2540), p);
    ASSERT_EQ(h * 96 / 2540, p);
  }
}

TEST_F(OlePicture, RendersUprightAndMirroredPixelForPixel) {
  const plat::DecodedImage image = Pattern(9, 6, Opaque);
  plat::ComPtr<IPicture> picture = Load(EncodePng(image));
  ASSERT_TRUE(picture);
  OLE_XSIZE_HIMETRIC w;
  OLE_YSIZE_HIMETRIC h;
  picture->get_Width(&w);
  picture->get_Height(&h);
  Canvas upright(9, 6, 0), mirrored(9, 6, 0);
  ASSERT_EQ(picture->Render(upright.dc, 0, 0, 9, 6, 0, h, w, -h, nullptr), S_OK);
  ASSERT_EQ(picture->Render(mirrored.dc, 0, 0, 9, 6, 0, 0, w, h, nullptr), S_OK);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 9; ++x) {
      ASSERT_EQ(upright.At(x, y), Rgb(image, x, y)) << x << "," << y;
      ASSERT_EQ(mirrored.At(x, y), Rgb(image, x, 5 - y)) << x << "," << y;
    }
  EXPECT_EQ(picture->Render(nullptr, 0, 0, 9, 6, 0, h, w, -h, nullptr), E_INVALIDARG);
}

TEST_F(OlePicture, StretchedRenderFollowsStretchBlt) {
  const plat::DecodedImage image = Pattern(10, 8, Opaque);
  plat::ComPtr<IPicture> picture = Load(EncodePng(image));
  ASSERT_TRUE(picture);
  OLE_XSIZE_HIMETRIC w;
  OLE_YSIZE_HIMETRIC h;
  picture->get_Width(&w);
  picture->get_Height(&h);
  OLE_HANDLE handle;
  picture->get_Handle(&handle);
  for (int mode : {COLORONCOLOR, HALFTONE}) {
    Canvas rendered(23, 17, 0), reference(23, 17, 0);
    SetStretchBltMode(rendered.dc, mode);
    SetStretchBltMode(reference.dc, mode);
    ASSERT_EQ(picture->Render(rendered.dc, 0, 0, 23, 17, 0, h, w, -h, nullptr), S_OK);
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(source, reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(handle)));
    StretchBlt(reference.dc, 0, 0, 23, 17, source, 0, 0, 10, 8, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    for (int y = 0; y < 17; ++y)
      for (int x = 0; x < 23; ++x)
        for (int k = 0; k < 24; k += 8) {
          const int a = (rendered.At(x, y) >> k) & 0xFF, b = (reference.At(x, y) >> k) & 0xFF;
          ASSERT_LE(std::abs(a - b), 2) << mode << " " << x << "," << y;
        }
  }
}

TEST_F(OlePicture, TransparentAndHalfTransparentPixelsOverABackground) {
  // Column 0 transparent, column 1 half, column 2 opaque.
  const plat::DecodedImage image = Pattern(3, 2, [](int x, int) -> uint8_t {
    return x == 0 ? 0 : x == 1 ? 128 : 255;
  });
  plat::ComPtr<IPicture> picture = Load(EncodePng(image));
  ASSERT_TRUE(picture);
  DWORD attributes = 0;
  picture->get_Attributes(&attributes);
  EXPECT_EQ(attributes, PICTURE_TRANSPARENT);
  OLE_XSIZE_HIMETRIC w;
  OLE_YSIZE_HIMETRIC h;
  picture->get_Width(&w);
  picture->get_Height(&h);
  const uint32_t background = 0x00204080;  // B=0x80, G=0x40, R=0x20
  Canvas canvas(5, 4, background);
  ASSERT_EQ(picture->Render(canvas.dc, 1, 1, 3, 2, 0, h, w, -h, nullptr), S_OK);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      const bool inside = x >= 1 && x < 4 && y >= 1 && y < 3;
      const int col = x - 1;
      if (!inside || col == 0) {
        EXPECT_EQ(canvas.At(x, y), background) << x << "," << y;
        continue;
      }
      const uint32_t src = Rgb(image, col, y - 1);
      for (int k = 0; k < 24; k += 8) {
        const int s = (src >> k) & 0xFF, d = (background >> k) & 0xFF;
        const int a = col == 1 ? 128 : 255;
        const int want = (s * a + d * (255 - a) + 127) / 255;
        EXPECT_LE(std::abs(static_cast<int>((canvas.At(x, y) >> k) & 0xFF) - want), 2)
            << x << "," << y << " channel " << k;
      }
    }
}

TEST_F(OlePicture, NegativeDestinationExtentsMirrorPicturesWithAlpha) {
  // One pixel not opaque puts the picture on the blending path.
  const plat::DecodedImage image =
      Pattern(6, 4, [](int x, int y) -> uint8_t { return x == 5 && y == 3 ? 254 : 255; });
  plat::ComPtr<IPicture> picture = Load(EncodePng(image));
  ASSERT_TRUE(picture);
  OLE_XSIZE_HIMETRIC w;
  OLE_YSIZE_HIMETRIC h;
  picture->get_Width(&w);
  picture->get_Height(&h);
  Canvas canvas(6, 4, 0);
  // Right to left and bottom to top: the picture turned half a turn.
  ASSERT_EQ(picture->Render(canvas.dc, 6, 4, -6, -4, 0, h, w, -h, nullptr), S_OK);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      if (x == 0 && y == 0) continue;  // the blended pixel
      ASSERT_EQ(canvas.At(x, y), Rgb(image, 5 - x, 3 - y)) << x << "," << y;
    }
  // Coordinates no device has are refused; a source far outside the
  // picture draws nothing or fails, and never overflows.
  for (LONG big : {LONG{0x7FFFFFFF}, LONG{-0x7FFFFFFF - 1}}) {
    EXPECT_EQ(picture->Render(canvas.dc, big, 0, 6, 4, 0, h, w, -h, nullptr), E_INVALIDARG);
    EXPECT_EQ(picture->Render(canvas.dc, 0, 0, big, 4, 0, h, w, -h, nullptr), E_INVALIDARG);
    const HRESULT hr = picture->Render(canvas.dc, 0, 0, 6, 4, big, big, big, big, nullptr);
    EXPECT_TRUE(hr == S_OK || hr == E_FAIL) << hr;
  }
  EXPECT_EQ(picture->Render(canvas.dc, 0, 0, 0, 4, 0, h, w, -h, nullptr), E_INVALIDARG);
}

TEST_F(OlePicture, TwoThreadsRenderTwoPicturesAtOnce) {
  plat::ComPtr<IPicture> a = Load(EncodePng(Pattern(40, 30, Opaque)));
  plat::ComPtr<IPicture> b =
      Load(EncodePng(Pattern(30, 40, [](int x, int y) -> uint8_t { return (x + y) * 3; })));
  ASSERT_TRUE(a && b);
  auto run = [](IPicture* picture) {
    OLE_XSIZE_HIMETRIC w;
    OLE_YSIZE_HIMETRIC h;
    picture->get_Width(&w);
    picture->get_Height(&h);
    for (int i = 0; i < 200; ++i) {
      Canvas canvas(50, 50, 0x00FFFFFF);
      EXPECT_EQ(picture->Render(canvas.dc, i % 7, 0, 45, 47, 0, h, w, -h, nullptr), S_OK);
    }
  };
  std::thread one(run, a.Get()), two(run, b.Get()), three(run, a.Get());
  one.join();
  two.join();
  three.join();
}

TEST_F(OlePicture, FailuresGiveTheirAnswers) {
  const std::vector<uint8_t> png = EncodePng(Pattern(2, 2, Opaque));
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    LONG size;
    const IID* iid;
    bool codec;
    HRESULT hr;
  } cases[] = {
      {"no codec", png, 0, &IID_IPicture, false, CTL_E_INVALIDPICTURE},
      {"garbage", {1, 2, 3, 4, 5, 6, 7, 8}, 0, &IID_IPicture, true, CTL_E_INVALIDPICTURE},
      {"empty", {}, 0, &IID_IPicture, true, CTL_E_INVALIDPICTURE},
      {"truncated by size", png, 10, &IID_IPicture, true, CTL_E_INVALIDPICTURE},
      {"negative size", png, -1, &IID_IPicture, true, CTL_E_INVALIDPICTURE},
      {"beyond the limit", png, (256 << 20) + 1, &IID_IPicture, true, CTL_E_INVALIDPICTURE},
      {"unknown interface", png, 0, &IID_IDispatch, true, E_NOINTERFACE},
      {"as IUnknown", png, 0, &IID_IUnknown, true, S_OK},
  };
  for (Case& c : cases) {
    plat::ImageCodecs::Install(c.codec ? &codec_ : nullptr);
    plat::ComPtr<IStream> s = StreamOf(c.bytes);
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(OleLoadPicture(s.Get(), c.size, FALSE, *c.iid, &out), c.hr) << c.name;
    if (FAILED(c.hr)) {
      EXPECT_EQ(out, nullptr) << c.name;
    } else {
      static_cast<IUnknown*>(out)->Release();
    }
  }
}

}  // namespace
