// Double-buffered painting: drawing goes to an off-screen bitmap of the
// paint rectangle (in the target DC's coordinates), copied back in one
// blit when the object goes. When the bitmap cannot be made the drawing
// goes straight to the target.
#ifndef PLATFORM_KIT_KIT_MEM_DC_H_
#define PLATFORM_KIT_KIT_MEM_DC_H_

#include "platform/gdi/gdi_types.h"

class KitMemDC {
 public:
  // rect: the part of dc to buffer, in dc's logical coordinates. The
  // buffer starts with what dc shows there.
  KitMemDC(HDC dc, const RECT& rect);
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
};

#endif  // PLATFORM_KIT_KIT_MEM_DC_H_
