// CReader_BitmapMarker: the small square the page window draws where the
// middle button went down. It paints bitmap 896 of the program (30 x 30)
// at its rectangle with white as the transparent colour, so the page shows
// through around the symbol, and answers whether a point lies on it. The
// owner decides when the rectangle is emptied; an empty marker draws and
// hits nothing.
#ifndef APP_CHROME_VIEWS_CREADER_BITMAPMARKER_H_
#define APP_CHROME_VIEWS_CREADER_BITMAPMARKER_H_

#include <cstdint>
#include <memory>

#include "base/ckl_rect.h"
#include "platform/system/win_types.h"

class FwBitmap;

class CReader_BitmapMarker {
 public:
  // The bitmap resource and its size in pixels.
  static constexpr UINT kBitmapId = 896;
  static constexpr int32_t kSize = 30;

  CReader_BitmapMarker();
  virtual ~CReader_BitmapMarker();
  CReader_BitmapMarker(const CReader_BitmapMarker&) = delete;
  CReader_BitmapMarker& operator=(const CReader_BitmapMarker&) = delete;

  // Draws the bitmap over `dc` at the rectangle's top-left corner, the
  // rectangle's size; nothing while the rectangle is empty. The bitmap is
  // loaded at the first draw; when it cannot be, nothing visible is drawn.
  virtual void Draw(HDC dc);
  // Takes three arguments and does nothing; kept for the slot order.
  virtual void Update(int32_t a, int32_t b, int32_t c);
  // Stores the rectangle and the owner's value (the page window stores the
  // current page index there; the marker does not use it).
  virtual void Set(const KL_RECT& rect, int32_t value);
  // True when the rectangle is not empty and holds the point (the right and
  // bottom edges are outside).
  virtual bool HitTest(POINT point);
  // Always 0.
  virtual int32_t GetState();

  const KL_RECT& GetRect() const { return rect_; }
  int32_t GetValue() const { return value_; }
  // Empties the rectangle (the marker is then hidden).
  void Clear() { rect_ = KL_RECT{}; }
  bool IsEmpty() const { return rect_.right <= rect_.left || rect_.bottom <= rect_.top; }

 private:
  KL_RECT rect_{};
  int32_t value_ = 0;
  std::unique_ptr<FwBitmap> bitmap_;
  bool load_tried_ = false;
};

// Copies w x h pixels of `source` (from 0, 0) onto `dc` at (x, y), leaving
// the pixels of `source` that have the colour `transparent` out.
void Reader_DrawTransparent(HDC dc, int32_t x, int32_t y, int32_t w, int32_t h, HDC source,
                            COLORREF transparent);

#endif  // APP_CHROME_VIEWS_CREADER_BITMAPMARKER_H_
