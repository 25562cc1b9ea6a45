// A 32-bit memory surface for the look tests to draw on, filled with a
// colour no look uses (or the one given), so a test can tell what a drawing
// left untouched.
#ifndef APP_CHROME_TESTS_CHROME_TEST_SURFACE_H_
#define APP_CHROME_TESTS_CHROME_TEST_SURFACE_H_

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_bitmap_info.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"

namespace chrome_test {

constexpr COLORREF kUnder = RGB(10, 20, 30);

class Surface {
 public:
  Surface(int width, int height, COLORREF fill = kUnder)
      : width_(width), height_(height), fill_(fill) {
    BITMAPINFO info = plat::TopDown32BitmapInfo(width, height);
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    dc_ = CreateCompatibleDC(nullptr);
    old_ = SelectObject(dc_, bitmap_);
    Clear();
  }
  ~Surface() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  void Clear() {
    HBRUSH brush = CreateSolidBrush(fill_);
    const RECT all{0, 0, width_, height_};
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
  }
  HDC dc() const { return dc_; }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_, height_;
  COLORREF fill_;
  HBITMAP bitmap_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

}  // namespace chrome_test

#endif  // APP_CHROME_TESTS_CHROME_TEST_SURFACE_H_
