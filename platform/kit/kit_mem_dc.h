// Double-buffered painting: drawing goes to an off-screen bitmap of the
// paint rectangle (in the target DC's coordinates), copied back in one
// blit when the object goes. When the bitmap cannot be made the drawing
// goes straight to the target.
#ifndef PLATFORM_KIT_KIT_MEM_DC_H_
#define PLATFORM_KIT_KIT_MEM_DC_H_

#include "platform/gdi/gdi_types.h"

// The bitmap a window's KitMemDC draws into, kept from one paint to the
// next while the buffered area keeps its size: a window that repaints
// often neither makes nor clears a bitmap of its whole area each time.
// A paint of another size replaces it. The holder (the window) frees it
// when it goes.
class KitPaintBuffer {
 public:
  KitPaintBuffer() = default;
  ~KitPaintBuffer();
  KitPaintBuffer(const KitPaintBuffer&) = delete;
  KitPaintBuffer& operator=(const KitPaintBuffer&) = delete;

  // The size of the bitmap kept (0 x 0 when there is none).
  SIZE GetSize() const { return SIZE{width_, height_}; }

 private:
  friend class KitMemDC;
  // Borrowed: the kept bitmap of width x height for a memory DC
  // compatible with dc, made (in place of the one kept) when the size
  // differs; null when it cannot be made or a paint uses it already.
  HBITMAP Acquire(HDC dc, int width, int height);
  void Return() { in_use_ = false; }

  HBITMAP bitmap_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool in_use_ = false;
};

class KitMemDC {
 public:
  // rect: the part of dc to buffer, in dc's logical coordinates. The
  // buffer starts with what dc shows there. kept: the window's buffer to
  // draw into (borrowed: it must outlive this object), or null for a
  // bitmap of this paint only.
  KitMemDC(HDC dc, const RECT& rect, KitPaintBuffer* kept = nullptr);
  ~KitMemDC();
  KitMemDC(const KitMemDC&) = delete;
  KitMemDC& operator=(const KitMemDC&) = delete;

  // The DC to draw into (the buffer, or the target itself).
  HDC GetDC() const { return mem_ ? mem_ : target_; }
  bool IsMemDC() const { return mem_ != nullptr; }

 private:
  HDC target_;
  RECT rect_;
  HDC mem_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_bitmap_ = nullptr;
  KitPaintBuffer* kept_ = nullptr;  // set while bitmap_ is the kept one
};

#endif  // PLATFORM_KIT_KIT_MEM_DC_H_
