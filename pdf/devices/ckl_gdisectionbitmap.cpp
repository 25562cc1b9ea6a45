#include "pdf/devices/ckl_gdisectionbitmap.h"

#include <cstring>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"

CKL_GdiSectionBitmap::CKL_GdiSectionBitmap(HDC hdc, KL_INT32 width, KL_INT32 height) {
  if (width <= 0 || height <= 0) return;
  BITMAPINFO info;
  std::memset(&info, 0, sizeof(info));
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(hdc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!section || !bits) {
    if (section) DeleteObject(section);
    return;
  }
  HDC dc = CreateCompatibleDC(hdc);
  // The section's rows are 4-byte aligned, as the engine's own.
  if (!dc || !Create(width, height, KL_DIB_Rgb, static_cast<KL_BYTE*>(bits))) {
    if (dc) DeleteDC(dc);
    DeleteObject(section);
    return;
  }
  dc_ = dc;
  section_ = section;
  old_object_ = SelectObject(dc_, section_);
}

CKL_GdiSectionBitmap::~CKL_GdiSectionBitmap() {
  if (dc_) {
    if (old_object_) SelectObject(dc_, old_object_);
    DeleteDC(dc_);
  }
  if (section_) DeleteObject(section_);
}
