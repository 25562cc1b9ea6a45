// A memory bitmap of a window's client size that a paint handler draws
// into before one copy to the screen, so the bookshelf never flickers.
#ifndef PLUGINS_TANVIKSTORE_UI_STORE_BUFFER_H_
#define PLUGINS_TANVIKSTORE_UI_STORE_BUFFER_H_

#include "platform/system/win_types.h"

class CStoreBuffer {
 public:
  CStoreBuffer(HDC target, int width, int height);
  ~CStoreBuffer();
  CStoreBuffer(const CStoreBuffer&) = delete;
  CStoreBuffer& operator=(const CStoreBuffer&) = delete;

  HDC Dc() const { return dc_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Copies the whole buffer to target at (0, 0).
  void CopyTo(HDC target) const;

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

// Fills the rectangle with a solid colour (COLORREF).
void Store_FillSolid(HDC dc, const RECT& rect, COLORREF colour);

#endif  // PLUGINS_TANVIKSTORE_UI_STORE_BUFFER_H_
