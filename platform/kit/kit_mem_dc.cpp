#include "platform/kit/kit_mem_dc.h"

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/win_constants.h"

KitMemDC::KitMemDC(HDC dc, const RECT& rect) : target_(dc), rect_(rect) {
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (!dc || width <= 0 || height <= 0) return;
  mem_ = CreateCompatibleDC(dc);
  if (!mem_) return;
  bitmap_ = CreateCompatibleBitmap(dc, width, height);
  if (!bitmap_) {
    DeleteDC(mem_);
    mem_ = nullptr;
    return;
  }
  old_bitmap_ = SelectObject(mem_, bitmap_);
  // The buffer answers to the target's coordinates.
  SetWindowOrgEx(mem_, rect.left, rect.top, nullptr);
  BitBlt(mem_, rect.left, rect.top, width, height, dc, rect.left, rect.top, SRCCOPY);
}

KitMemDC::~KitMemDC() {
  if (!mem_) return;
  const int width = rect_.right - rect_.left, height = rect_.bottom - rect_.top;
  BitBlt(target_, rect_.left, rect_.top, width, height, mem_, rect_.left, rect_.top, SRCCOPY);
  SelectObject(mem_, old_bitmap_);
  DeleteObject(bitmap_);
  DeleteDC(mem_);
}
