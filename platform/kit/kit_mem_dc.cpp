#include "platform/kit/kit_mem_dc.h"

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/win_constants.h"

KitPaintBuffer::~KitPaintBuffer() {
  if (bitmap_) DeleteObject(bitmap_);
}

HBITMAP KitPaintBuffer::Acquire(HDC dc, int width, int height) {
  // A memory DC's compatible bitmap takes that DC's depth (a monochrome
  // one gives a monochrome bitmap); only a device's DC is sure to match
  // the bitmap kept from the last paint.
  if (in_use_ || GetObjectType(dc) != OBJ_DC) return nullptr;
  if (!bitmap_ || width_ != width || height_ != height) {
    if (bitmap_) DeleteObject(bitmap_);
    width_ = height_ = 0;
    bitmap_ = CreateCompatibleBitmap(dc, width, height);
    if (!bitmap_) return nullptr;
    width_ = width;
    height_ = height;
  }
  in_use_ = true;
  return bitmap_;
}

KitMemDC::KitMemDC(HDC dc, const RECT& rect, KitPaintBuffer* kept) : target_(dc), rect_(rect) {
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (!dc || width <= 0 || height <= 0) return;
  mem_ = CreateCompatibleDC(dc);
  if (!mem_) return;
  if (kept && (bitmap_ = kept->Acquire(dc, width, height))) kept_ = kept;
  if (!bitmap_) bitmap_ = CreateCompatibleBitmap(dc, width, height);
  if (!bitmap_) {
    DeleteDC(mem_);
    mem_ = nullptr;
    return;
  }
  old_bitmap_ = SelectObject(mem_, bitmap_);
  // The buffer answers to the target's coordinates. Every pixel of it is
  // copied from the target, so a kept bitmap starts as a new one would.
  SetWindowOrgEx(mem_, rect.left, rect.top, nullptr);
  BitBlt(mem_, rect.left, rect.top, width, height, dc, rect.left, rect.top, SRCCOPY);
}

KitMemDC::~KitMemDC() {
  if (!mem_) return;
  const int width = rect_.right - rect_.left, height = rect_.bottom - rect_.top;
  BitBlt(target_, rect_.left, rect_.top, width, height, mem_, rect_.left, rect_.top, SRCCOPY);
  SelectObject(mem_, old_bitmap_);
  if (kept_)
    kept_->Return();
  else
    DeleteObject(bitmap_);
  DeleteDC(mem_);
}
