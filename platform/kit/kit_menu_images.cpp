#include "platform/kit/kit_menu_images.h"

#include <array>
#include <mutex>
#include <vector>

#include "kit_ids.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_image_list.h"
#include "platform/kit/kit_module.h"
#include "platform/win/win_paint.h"

namespace kit_menu_images {

constexpr int kPixels = KitMenuImages::kSize * KitMenuImages::kSize;
using InkTable = std::array<BYTE, KitMenuImages::kCount * kPixels>;

struct Glyphs {
  std::mutex mutex;
  InkTable ink{};
  bool loaded = false;
  bool custom = false;
};

Glyphs& State() {
  static auto* glyphs = new Glyphs;
  return *glyphs;
}

// The ink of the glyphs in bitmap, or false when it is not a glyph strip.
bool ReadInk(HBITMAP bitmap, InkTable& ink, int* count) {
  BITMAP bm{};
  if (!bitmap || !GetObjectW(bitmap, sizeof bm, &bm)) return false;
  if (bm.bmHeight != KitMenuImages::kSize || bm.bmWidth < KitMenuImages::kSize ||
      bm.bmWidth % KitMenuImages::kSize != 0 || bm.bmWidth > 64 * KitMenuImages::kSize)
    return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = bm.bmWidth;
  info.bmiHeader.biHeight = -bm.bmHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<uint32_t> pixels(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
  // Reading a bitmap needs a DC but none of the screen's pixels.
  HDC memory = CreateCompatibleDC(nullptr);
  const int lines = GetDIBits(memory, bitmap, 0, bm.bmHeight, pixels.data(), &info, DIB_RGB_COLORS);
  DeleteDC(memory);
  if (lines != bm.bmHeight) return false;
  *count = std::min(KitMenuImages::kCount, static_cast<int>(bm.bmWidth / KitMenuImages::kSize));
  for (int g = 0; g < *count; ++g) {
    for (int y = 0; y < KitMenuImages::kSize; ++y) {
      for (int x = 0; x < KitMenuImages::kSize; ++x) {
        const uint32_t px =
            pixels[static_cast<size_t>(y) * bm.bmWidth + g * KitMenuImages::kSize + x];
        const int r = (px >> 16) & 0xFF, gr = (px >> 8) & 0xFF, b = px & 0xFF;
        const bool clear = r == 255 && gr == 0 && b == 255;
        const int luminance = (r * 299 + gr * 587 + b * 114) / 1000;
        ink[static_cast<size_t>(g) * kPixels + y * KitMenuImages::kSize + x] =
            clear ? 0 : static_cast<BYTE>(255 - luminance);
      }
    }
  }
  return true;
}

// Loads the built-in glyphs on first use. Called with the lock held.
void EnsureLoaded(Glyphs& state) {
  if (state.loaded) return;
  state.loaded = true;
  HBITMAP bitmap = LoadBitmapW(KitModule(), MAKEINTRESOURCEW(IDB_KIT_MENU_IMAGES));
  int count = 0;
  ReadInk(bitmap, state.ink, &count);
  if (bitmap) DeleteObject(bitmap);
}

}  // namespace kit_menu_images

COLORREF KitMenuImages::ColorOf(Color color) {
  switch (color) {
    case kGray:
      return RGB(128, 128, 128);
    case kDarkGray:
      return RGB(72, 72, 72);
    case kLightGray:
      return RGB(192, 192, 192);
    case kWhite:
      return RGB(255, 255, 255);
    case kBlack:
      break;
  }
  return RGB(0, 0, 0);
}

BOOL KitMenuImages::Load(HBITMAP bitmap) {
  using namespace kit_menu_images;
  InkTable ink{};
  int count = 0;
  if (!ReadInk(bitmap, ink, &count)) return FALSE;
  Glyphs& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // A strip of every glyph leaves nothing of the built-in table to keep,
  // and decoding it would only slow the look's creation at start.
  if (count >= KitMenuImages::kCount)
    state.loaded = true;
  else
    EnsureLoaded(state);
  std::copy(ink.begin(), ink.begin() + count * kPixels, state.ink.begin());
  state.custom = true;
  return TRUE;
}

BOOL KitMenuImages::Load(UINT id, HMODULE module) {
  HBITMAP bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(static_cast<WORD>(id)));
  if (!bitmap) return FALSE;
  const BOOL ok = Load(bitmap);
  DeleteObject(bitmap);
  return ok;
}

BOOL KitMenuImages::ResetAndLoad(const std::u16string& path) {
  Reset();
  KitImageList list;
  list.SetImageSize(SIZE{kSize, kSize});
  list.SetTransparentColor(kTransparent);
  if (!list.Load(path) || !list.GetBitmap()) return FALSE;
  return Load(list.GetBitmap());
}

BOOL KitMenuImages::Reset() {
  using namespace kit_menu_images;
  Glyphs& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.loaded = false;
  state.custom = false;
  state.ink.fill(0);
  EnsureLoaded(state);
  for (BYTE a : state.ink)
    if (a) return TRUE;
  return FALSE;
}

BOOL KitMenuImages::IsCustom() {
  kit_menu_images::Glyphs& state = kit_menu_images::State();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.custom;
}

BYTE KitMenuImages::Ink(int glyph, int x, int y) {
  using namespace kit_menu_images;
  if (glyph < 0 || glyph >= kCount || x < 0 || y < 0 || x >= kSize || y >= kSize) return 0;
  Glyphs& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  EnsureLoaded(state);
  return state.ink[static_cast<size_t>(glyph) * kPixels + y * kSize + x];
}

BOOL KitMenuImages::Draw(HDC dc, int glyph, const RECT& rect, Color color) {
  return DrawColored(dc, glyph, rect, ColorOf(color));
}

BOOL KitMenuImages::DrawColored(HDC dc, int glyph, const RECT& rect, COLORREF color) {
  using namespace kit_menu_images;
  if (glyph < 0 || glyph >= kCount) return FALSE;
  kit_menu_images::InkTable ink;
  {
    Glyphs& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    EnsureLoaded(state);
    ink = state.ink;
  }
  const int left = rect.left + (rect.right - rect.left - kSize) / 2;
  const int top = rect.top + (rect.bottom - rect.top - kSize) / 2;
  const BYTE* cell = ink.data() + static_cast<size_t>(glyph) * kPixels;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const int a = cell[y * kSize + x];
      if (a == 0) continue;
      COLORREF out = color;
      if (a < 255) {
        // Partial ink blends with what is there.
        const COLORREF under = GetPixel(dc, left + x, top + y);
        auto mix = [a](int fg, int bg) { return (fg * a + bg * (255 - a)) / 255; };
        out = RGB(mix(GetRValue(color), GetRValue(under)), mix(GetGValue(color), GetGValue(under)),
                  mix(GetBValue(color), GetBValue(under)));
      }
      SetPixel(dc, left + x, top + y, out);
    }
  }
  return TRUE;
}
