// Image collections: strips cut into images, the transparent colour,
// replacing an image, the disabled variant faded towards the face, and
// images made when first needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/controls/image_list.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/testing/framework_session.h"

namespace kit_toolbar_images_test {
namespace {

// A 32-bit strip of solid squares (alpha 0: opaque through the mask).
HBITMAP Strip(const std::vector<COLORREF>& colors, int size) {
  std::vector<uint32_t> pixels(colors.size() * size * size);
  const int width = static_cast<int>(colors.size()) * size;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < width; ++x) {
      const COLORREF c = colors[x / size];
      pixels[y * width + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
  return CreateBitmap(width, size, 1, 32, pixels.data());
}

COLORREF PixelAt(HDC dc, int x, int y) { return GetPixel(dc, x, y); }

TEST(KitToolbarImages, StripsTransparencyReplacementAndDisabledDrawing) {
  plat::test::UiSession ui;
  KitToolbarImages images(SIZE{16, 16});
  HBITMAP strip = Strip({RGB(255, 0, 0), RGB(255, 0, 255), RGB(0, 0, 255)}, 16);
  images.SetTransparentColor(RGB(255, 0, 255));
  EXPECT_EQ(images.AddImage(strip), 0);
  EXPECT_EQ(images.GetCount(), 3);
  EXPECT_EQ(images.AddImage(nullptr), -1);

  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP target = CreateCompatibleBitmap(screen, 100, 20);
  HGDIOBJ old = SelectObject(dc, target);
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  const RECT all{0, 0, 100, 20};
  FillRect(dc, &all, white);
  EXPECT_TRUE(images.Draw(dc, 0, POINT{0, 0}));
  EXPECT_TRUE(images.Draw(dc, 1, POINT{20, 0}));  // magenta: transparent
  EXPECT_TRUE(images.Draw(dc, 0, POINT{40, 0}, KitToolbarImages::State::kDisabled));
  EXPECT_FALSE(images.Draw(dc, 3, POINT{0, 0}));
  EXPECT_EQ(PixelAt(dc, 5, 5), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(dc, 25, 5), RGB(255, 255, 255));
  const COLORREF faded = PixelAt(dc, 45, 5);
  EXPECT_NE(faded, RGB(255, 0, 0));
  EXPECT_GT(GetGValue(faded), 60);  // moved towards the grey face

  HBITMAP green = Strip({RGB(0, 160, 0)}, 16);
  EXPECT_TRUE(images.ReplaceImage(2, green));
  EXPECT_FALSE(images.ReplaceImage(3, green));
  EXPECT_TRUE(images.Draw(dc, 2, POINT{60, 0}));
  EXPECT_EQ(PixelAt(dc, 65, 5), RGB(0, 160, 0));
  // An image added after drawing is drawn too.
  HBITMAP blue = Strip({RGB(0, 0, 200)}, 16);
  EXPECT_EQ(images.AddImage(blue), 3);
  EXPECT_TRUE(images.Draw(dc, 3, POINT{80, 0}));
  EXPECT_EQ(PixelAt(dc, 85, 5), RGB(0, 0, 200));
  DeleteObject(blue);
  // The images before it are copied again when they are next drawn, each
  // in its own place: the transparent one stays clear over the face.
  FillRect(dc, &all, white);
  EXPECT_TRUE(images.Draw(dc, 1, POINT{20, 0}));
  EXPECT_TRUE(images.Draw(dc, 0, POINT{0, 0}));
  EXPECT_TRUE(images.Draw(dc, 2, POINT{40, 0}));
  EXPECT_EQ(PixelAt(dc, 25, 5), RGB(255, 255, 255));
  EXPECT_EQ(PixelAt(dc, 5, 5), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(dc, 45, 5), RGB(0, 160, 0));

  EXPECT_EQ(KitToolbarImages::Menu().GetImageSize().cx, 16);
  EXPECT_EQ(KitToolbarImages::Toolbar24().GetImageSize().cy, 24);
  EXPECT_EQ(KitToolbarImages::Toolbar32().GetImageSize().cx, 32);
  KitToolbarImages::ReleaseShared();

  SelectObject(dc, old);
  DeleteObject(target);
  DeleteObject(white);
  DeleteObject(strip);
  DeleteObject(green);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  images.Create(SIZE{0, 0});  // releases its list before the session ends
}

TEST(KitToolbarImages, DeferredImagesKeepTheirPlaceAndAreMadeWhenFirstNeeded) {
  plat::test::UiSession ui;
  KitToolbarImages images(SIZE{16, 16});
  int made = 0;
  auto maker = [&made](COLORREF color) {
    return [&made, color]() -> HBITMAP {
      ++made;
      return Strip({color}, 16);
    };
  };
  HBITMAP red = Strip({RGB(255, 0, 0)}, 16);
  EXPECT_EQ(images.AddImage(red), 0);
  EXPECT_EQ(images.AddDeferred(maker(RGB(0, 160, 0))), 1);
  EXPECT_EQ(images.AddDeferred(maker(RGB(0, 0, 200))), 2);
  EXPECT_EQ(images.AddDeferred([] { return HBITMAP{}; }), 3);  // stays clear
  EXPECT_EQ(images.AddImage(red), 4);
  EXPECT_EQ(images.GetCount(), 5);
  EXPECT_EQ(made, 0);

  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP target = CreateCompatibleBitmap(screen, 100, 20);
  HGDIOBJ old = SelectObject(dc, target);
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  const RECT all{0, 0, 100, 20};
  FillRect(dc, &all, white);
  EXPECT_TRUE(images.Draw(dc, 2, POINT{0, 0}));
  EXPECT_TRUE(images.Draw(dc, 3, POINT{20, 0}));
  EXPECT_TRUE(images.Draw(dc, 4, POINT{40, 0}));
  EXPECT_EQ(made, 1);  // only the one drawn
  EXPECT_EQ(PixelAt(dc, 5, 5), RGB(0, 0, 200));
  EXPECT_EQ(PixelAt(dc, 25, 5), RGB(255, 255, 255));
  EXPECT_EQ(PixelAt(dc, 45, 5), RGB(255, 0, 0));
  // Readers of the list itself see every image made.
  HIMAGELIST list = images.GetImageList();
  EXPECT_EQ(made, 2);
  HICON green = ImageList_GetIcon(list, 1, ILD_NORMAL);
  ASSERT_NE(green, nullptr);
  DestroyIcon(green);
  images.GetImageList();
  EXPECT_EQ(made, 2);

  // A replaced deferred image is never made; a list with a transparent
  // colour makes its images at once.
  KitToolbarImages keyed(SIZE{16, 16});
  EXPECT_EQ(keyed.AddDeferred(maker(RGB(1, 2, 3))), 0);
  EXPECT_EQ(keyed.AddDeferred(maker(RGB(4, 5, 6))), 1);
  EXPECT_TRUE(keyed.ReplaceImage(1, red));
  keyed.GetImageList();
  EXPECT_EQ(made, 3);
  keyed.SetTransparentColor(RGB(255, 0, 255));
  EXPECT_EQ(keyed.AddDeferred(maker(RGB(7, 8, 9))), 2);
  EXPECT_EQ(made, 4);

  SelectObject(dc, old);
  DeleteObject(target);
  DeleteObject(white);
  DeleteObject(red);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  images.Create(SIZE{0, 0});
  keyed.Create(SIZE{0, 0});
}

// A list's image as its icon gives it: the colour bits, then the mask's.
std::vector<uint32_t> IconBits(HIMAGELIST list, int index) {
  std::vector<uint32_t> bits;
  HICON icon = ImageList_GetIcon(list, index, ILD_NORMAL);
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return bits;
  HDC dc = CreateCompatibleDC(nullptr);
  for (HBITMAP part : {info.hbmColor, info.hbmMask}) {
    BITMAPINFO header{};
    header.bmiHeader =
        BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 16, -16, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<uint32_t> rows(16 * 16);
    GetDIBits(dc, part, 0, 16, rows.data(), &header, DIB_RGB_COLORS);
    bits.insert(bits.end(), rows.begin(), rows.end());
    DeleteObject(part);
  }
  DeleteDC(dc);
  DestroyIcon(icon);
  return bits;
}

// A copy of an image holds what the icon round trip gave (straight alpha
// and back, rounding included) whether the source had made it or not; a
// source image not made yet is made for the copy only when the copy is
// needed, and not in the source, even after the source is gone.
TEST(KitToolbarImages, CopiesMatchTheIconRoundTripAndWaitForTheirFirstUse) {
  plat::test::UiSession ui;
  std::vector<int> made(2, 0);
  // Image 1 is dark: its straight-alpha form still reads as premultiplied,
  // so the trip leaves its pixels brighter than the source's.
  auto maker = [&made](int which, uint32_t pixel, bool faint_row) {
    return [&made, which, pixel, faint_row]() -> HBITMAP {
      ++made[which];
      std::vector<uint32_t> pixels(16 * 16, pixel);
      for (int x = 0; x < 16; ++x) pixels[x] = 0;  // a clear row
      if (faint_row)
        for (int x = 0; x < 16; ++x) pixels[16 + x] = 0x03010203u;
      return CreateBitmap(16, 16, 1, 32, pixels.data());
    };
  };
  auto source = std::make_unique<KitToolbarImages>(SIZE{16, 16});
  KitToolbarImages reference(SIZE{16, 16});
  KitToolbarImages copies(SIZE{16, 16});
  HBITMAP made_now = maker(0, 0x80402010u, true)();
  ASSERT_EQ(source->AddImage(made_now), 0);
  DeleteObject(made_now);
  ASSERT_EQ(source->AddDeferred(maker(1, 0x80100C08u, false)), 1);
  EXPECT_EQ(copies.AddCopyOf(*source, 0), 0);
  EXPECT_EQ(copies.AddCopyOf(*source, 1), 1);
  EXPECT_EQ(copies.AddCopyOf(*source, 2), -1);
  EXPECT_EQ(made, (std::vector<int>{1, 0}));
  for (int i = 0; i < 2; ++i) {
    HICON icon = source->GetIcon(i, ILD_NORMAL);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(reference.AddIcon(icon), i);
    DestroyIcon(icon);
  }
  EXPECT_EQ(made, (std::vector<int>{1, 1}));
  source.reset();
  HIMAGELIST copied = copies.GetImageList();
  EXPECT_EQ(made, (std::vector<int>{1, 2}));
  for (int i = 0; i < 2; ++i) {
    const std::vector<uint32_t> want = IconBits(reference.GetImageList(), i);
    ASSERT_EQ(want.size(), 2u * 16 * 16);
    EXPECT_EQ(IconBits(copied, i), want) << i;
  }
  reference.Create(SIZE{0, 0});
  copies.Create(SIZE{0, 0});
}

// An icon of one image makes that image only: a copy of one button's
// picture must not decode every picture waiting in the list.
TEST(KitToolbarImages, IconOfADeferredImageMakesOnlyThatImage) {
  plat::test::UiSession ui;
  KitToolbarImages images(SIZE{16, 16});
  std::vector<int> made(3, 0);
  const COLORREF colors[] = {RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 200)};
  for (int i = 0; i < 3; ++i)
    images.AddDeferred([&made, &colors, i]() -> HBITMAP {
      ++made[i];
      return Strip({colors[i]}, 16);
    });
  EXPECT_EQ(images.GetIcon(3, ILD_NORMAL), nullptr);
  EXPECT_EQ(images.GetIcon(-1, ILD_NORMAL), nullptr);
  HICON icon = images.GetIcon(1, ILD_NORMAL);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(made, (std::vector<int>{0, 1, 0}));

  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP target = CreateCompatibleBitmap(screen, 20, 20);
  HGDIOBJ old = SelectObject(dc, target);
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  const RECT all{0, 0, 20, 20};
  FillRect(dc, &all, white);
  EXPECT_TRUE(DrawIconEx(dc, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(PixelAt(dc, 5, 5), RGB(0, 160, 0));
  DestroyIcon(icon);
  // Asked again, the image is not made twice.
  icon = images.GetIcon(1, ILD_NORMAL);
  ASSERT_NE(icon, nullptr);
  DestroyIcon(icon);
  EXPECT_EQ(made, (std::vector<int>{0, 1, 0}));
  images.GetImageList();
  EXPECT_EQ(made, (std::vector<int>{1, 1, 1}));

  SelectObject(dc, old);
  DeleteObject(target);
  DeleteObject(white);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  images.Create(SIZE{0, 0});
}

// A 32-bit target filled with one colour, read back whole.
class Canvas {
 public:
  Canvas(int w, int h, uint32_t fill) : w_(w), h_(h) {
    BITMAPINFO info{};
    info.bmiHeader =
        BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
    std::fill_n(static_cast<uint32_t*>(bits_), static_cast<size_t>(w) * h, fill);
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  std::vector<uint32_t> Pixels() const {
    const auto* p = static_cast<const uint32_t*>(bits_);
    return std::vector<uint32_t>(p, p + static_cast<size_t>(w_) * h_);
  }

 private:
  int w_, h_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  void* bits_ = nullptr;
};

// Every state draws the pixels the list itself draws (as it is, or faded
// towards the face), however many images are drawn, in whatever order,
// and after images are replaced or added.
TEST(KitToolbarImages, DrawnImagesAreTheListsOwnDrawsInEveryState) {
  plat::test::UiSession ui;
  constexpr int kSize = 16, kCount = 21;
  KitToolbarImages images(SIZE{kSize, kSize});
  auto picture = [](int seed) {
    std::vector<uint32_t> pixels(kSize * kSize);
    for (int k = 0; k < kSize * kSize; ++k) {
      const uint32_t a = static_cast<uint32_t>((k * 37 + seed * 91) % 256);
      const uint32_t c = (a * static_cast<uint32_t>((k + seed * 7) % 5)) / 4;  // up to a
      pixels[static_cast<size_t>(k)] = (a << 24) | (c << 16) | ((a - c) << 8) | (c / 2);
    }
    return CreateBitmap(kSize, kSize, 1, 32, pixels.data());
  };
  for (int i = 0; i < kCount; ++i) {
    HBITMAP bitmap = picture(i);
    ASSERT_EQ(images.AddImage(bitmap), i);
    DeleteObject(bitmap);
  }
  using State = KitToolbarImages::State;
  const State states[] = {State::kNormal, State::kDisabled, State::kHighlighted};
  // Drawn in a scattered order, each image in each state twice (so over
  // itself the second time).
  auto draw_all = [&](int count) {
    Canvas drawn(kSize * count, kSize * 3, 0xFF3A6EA5u),
        want(kSize * count, kSize * 3, 0xFF3A6EA5u);
    for (int pass = 0; pass < 2; ++pass)
      for (int n = 0; n < count; ++n) {
        const int i = (n * 8 + pass * 5) % count;
        for (int row = 0; row < 3; ++row) {
          const POINT at{i * kSize, row * kSize};
          EXPECT_TRUE(images.Draw(drawn.dc(), i, at, states[row]));
        }
      }
    HIMAGELIST list = images.GetImageList();
    for (int pass = 0; pass < 2; ++pass)
      for (int i = 0; i < count; ++i)
        for (int row = 0; row < 3; ++row) {
          const bool disabled = states[row] == State::kDisabled;
          EXPECT_TRUE(ImageList_DrawEx(list, i, want.dc(), i * kSize, row * kSize, 0, 0, CLR_NONE,
                                       disabled ? GetSysColor(COLOR_BTNFACE) : CLR_DEFAULT,
                                       ILD_TRANSPARENT | (disabled ? ILD_BLEND50 : 0)));
        }
    return drawn.Pixels() == want.Pixels();
  };
  EXPECT_TRUE(draw_all(kCount));
  HBITMAP replaced = picture(99);
  EXPECT_TRUE(images.ReplaceImage(3, replaced));
  DeleteObject(replaced);
  EXPECT_TRUE(draw_all(kCount));
  HBITMAP added = picture(50);
  EXPECT_EQ(images.AddImage(added), kCount);
  DeleteObject(added);
  EXPECT_TRUE(draw_all(kCount + 1));
  images.Create(SIZE{0, 0});
}

}  // namespace
}  // namespace kit_toolbar_images_test
