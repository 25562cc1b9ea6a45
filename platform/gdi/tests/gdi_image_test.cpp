// Images out of a resource pack made by the resource compiler and out of
// .bmp files, compared with libpng's decoding of the source PNGs.
#include <gtest/gtest.h>
#include <pixman.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "gditest_ids.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/tests/gdi_test_util.h"
#include "platform/resources/resource_api.h"
#include "platform/resources/resource_pack.h"
#include "platform/system/win_constants.h"

namespace {

void Register() {
  static std::once_flag once;
  std::call_once(once, [] { plat::RegisterModuleResources(nullptr, gditest_pack()); });
}

// The PNG's pixels as 0xAARRGGBB, top row first.
std::vector<uint32_t> Png(const char* name, int* w, int* h) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  const std::string path = std::string(PAGORY_TEST_DATA) + "/" + name;
  EXPECT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << path;
  image.format = PNG_FORMAT_BGRA;
  std::vector<uint32_t> px(static_cast<size_t>(image.width) * image.height);
  png_image_finish_read(&image, nullptr, px.data(), 0, nullptr);
  *w = static_cast<int>(image.width);
  *h = static_cast<int>(image.height);
  return px;
}

std::vector<uint32_t> Pixels32(HBITMAP bm, int w, int h) {
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO bi = gdi_test::Info(w, -h, 32);
  std::vector<uint32_t> out(static_cast<size_t>(w) * h);
  EXPECT_EQ(GetDIBits(dc, bm, 0, static_cast<UINT>(h), out.data(), &bi, DIB_RGB_COLORS), h);
  DeleteDC(dc);
  return out;
}

TEST(Images, PackBitmapsGiveTheSourcePixels) {
  Register();
  const struct {
    int id;
    const char* png;
    int section_bpp;
  } cases[] = {{400, "palette16.png", 4}, {401, "rgb.png", 24}, {402, "rgba.png", 32}};
  for (const auto& k : cases) {
    int w, h;
    const auto want = Png(k.png, &w, &h);
    for (UINT flags : {0u, static_cast<UINT>(LR_CREATEDIBSECTION)}) {
      HBITMAP bm = static_cast<HBITMAP>(LoadImageW(
          nullptr, MAKEINTRESOURCEW(static_cast<WORD>(k.id)), IMAGE_BITMAP, 0, 0, flags));
      ASSERT_NE(bm, nullptr) << k.png;
      DIBSECTION ds{};
      const int got = GetObjectW(bm, sizeof ds, &ds);
      EXPECT_EQ(ds.dsBm.bmWidth, w);
      if (flags) {
        EXPECT_EQ(got, static_cast<int>(sizeof ds));
        EXPECT_EQ(ds.dsBm.bmBitsPixel, k.section_bpp) << k.png;
      }
      const auto px = Pixels32(bm, w, h);
      for (size_t i = 0; i < px.size(); ++i)
        ASSERT_EQ(px[i] & 0xFFFFFF, want[i] & 0xFFFFFF) << k.png << " at " << i;
      DeleteObject(bm);
    }
  }
  HBITMAP plain = LoadBitmapW(nullptr, MAKEINTRESOURCEW(401));
  EXPECT_NE(plain, nullptr);
  DeleteObject(plain);
  EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(999)), nullptr);
}

TEST(Images, IconGroupsPickTheAskedSizeAndCursorsKeepTheirHotSpot) {
  Register();
  HRSRC r = FindResourceW(nullptr, MAKEINTRESOURCEW(600), RT_GROUP_ICON);
  ASSERT_NE(r, nullptr);
  const auto* dir = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, r)));
  const int id16 = LookupIconIdFromDirectoryEx(dir, TRUE, 16, 16, 0);
  const int id32 = LookupIconIdFromDirectoryEx(dir, TRUE, 32, 32, 0);
  EXPECT_NE(id16, id32);
  EXPECT_EQ(LookupIconIdFromDirectoryEx(dir, TRUE, 48, 48, 0), id32);
  for (int size : {16, 32}) {
    int w, h;
    const auto want = Png(size == 16 ? "icon16.png" : "icon32.png", &w, &h);
    HICON icon =
        static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(600), IMAGE_ICON, size, size, 0));
    ASSERT_NE(icon, nullptr);
    ICONINFO ii{};
    ASSERT_TRUE(GetIconInfo(icon, &ii));
    EXPECT_TRUE(ii.fIcon);
    const auto px = Pixels32(ii.hbmColor, w, h);
    EXPECT_EQ(px, want) << size;
    // DrawIconEx blends the straight alpha over the destination.
    gdi_test::Canvas c(w, h);
    c.Fill(0x00808080);
    ASSERT_TRUE(DrawIconEx(c.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    for (int i = 0; i < w * h; ++i) {
      const uint32_t a = want[i] >> 24;
      for (int k = 0; k < 3; ++k) {
        const int s = (want[i] >> (8 * k)) & 0xFF;
        const int expect = static_cast<int>((s * a + 0x80 * (255 - a) + 127) / 255);
        ASSERT_NEAR(static_cast<int>((c.At(i % w, i / w) >> (8 * k)) & 0xFF), expect, 1);
      }
    }
    // The same blend by pixman: the straight pixels premultiplied, OVER grey.
    std::vector<uint32_t> pre(want.size()), grey(want.size(), 0xFF808080u);
    for (size_t i = 0; i < want.size(); ++i) {
      const uint32_t a = want[i] >> 24;
      uint32_t v = a << 24;
      for (int k = 0; k < 3; ++k) v |= (((want[i] >> (8 * k)) & 0xFF) * a + 127) / 255 << (8 * k);
      pre[i] = v;
    }
    pixman_image_t* ps = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, pre.data(), w * 4);
    pixman_image_t* pd = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, grey.data(), w * 4);
    pixman_image_composite32(PIXMAN_OP_OVER, ps, nullptr, pd, 0, 0, 0, 0, 0, 0, w, h);
    pixman_image_unref(ps);
    pixman_image_unref(pd);
    for (int i = 0; i < w * h; ++i)
      for (int k = 0; k < 3; ++k)
        ASSERT_NEAR(static_cast<int>((c.At(i % w, i / w) >> (8 * k)) & 0xFF),
                    static_cast<int>((grey[i] >> (8 * k)) & 0xFF), 1)
            << "pixman OVER at " << i;
    DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    EXPECT_TRUE(DestroyIcon(icon));
  }
  HICON shared = LoadIconW(nullptr, MAKEINTRESOURCEW(600));
  EXPECT_EQ(shared, LoadIconW(nullptr, MAKEINTRESOURCEW(600)));
  HCURSOR cursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(1001));
  ASSERT_NE(cursor, nullptr);
  ICONINFO ci{};
  ASSERT_TRUE(GetIconInfo(cursor, &ci));
  EXPECT_FALSE(ci.fIcon);
  EXPECT_EQ(ci.xHotspot, 3u);
  EXPECT_EQ(ci.yHotspot, 5u);
  DeleteObject(ci.hbmColor);
  DeleteObject(ci.hbmMask);
  // The hot spot alone is the one GetIconInfo answers: the cursor's own,
  // an icon's centre; nothing for a handle that is neither.
  POINT hot{};
  ASSERT_TRUE(plat::GetHotSpot(cursor, &hot));
  EXPECT_EQ(hot.x, 3);
  EXPECT_EQ(hot.y, 5);
  ICONINFO si{};
  ASSERT_TRUE(GetIconInfo(shared, &si));
  ASSERT_TRUE(plat::GetHotSpot(shared, &hot));
  EXPECT_EQ(hot.x, static_cast<LONG>(si.xHotspot));
  EXPECT_EQ(hot.y, static_cast<LONG>(si.yHotspot));
  DeleteObject(si.hbmColor);
  DeleteObject(si.hbmMask);
  EXPECT_FALSE(plat::GetHotSpot(nullptr, &hot));
  HRGN region = CreateRectRgn(0, 0, 1, 1);
  EXPECT_FALSE(plat::GetHotSpot(reinterpret_cast<HICON>(region), &hot));
  DeleteObject(region);
}

TEST(Images, BmpFilesLoadAndDamagedOnesFail) {
  // A 3 x 2 24-bit bottom-up file written here.
  const uint8_t px[2][12] = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0},
                             {10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0}};
  BITMAPFILEHEADER fh{0x4D42, 14 + 40 + 24, 0, 0, 14 + 40};
  BITMAPINFOHEADER ih = gdi_test::Info(3, 2, 24).bmiHeader;
  const std::string path = testing::TempDir() + "/gdi_image_test.bmp";
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(&fh, sizeof fh, 1, f);
  std::fwrite(&ih, sizeof ih, 1, f);
  std::fwrite(px, sizeof px, 1, f);
  std::fclose(f);
  std::u16string wide(path.begin(), path.end());
  HBITMAP bm =
      static_cast<HBITMAP>(LoadImageW(nullptr, wide.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(bm, nullptr);
  const auto got = Pixels32(bm, 3, 2);
  EXPECT_EQ(got[0] & 0xFFFFFF, 0x0C0B0Au);  // top row is the file's second row
  EXPECT_EQ(got[3] & 0xFFFFFF, 0x030201u);
  DeleteObject(bm);
  // Cut short: the bits are missing.
  f = std::fopen(path.c_str(), "wb");
  std::fwrite(&fh, sizeof fh, 1, f);
  std::fwrite(&ih, sizeof ih, 1, f);
  std::fclose(f);
  EXPECT_EQ(LoadImageW(nullptr, wide.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  std::remove(path.c_str());
  EXPECT_EQ(LoadImageW(nullptr, u"/nonexistent/x.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE),
            nullptr);
}

}  // namespace
