#include "plugins/tanvikstore/ui/store_buffer.h"

#include <algorithm>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/win/win_paint.h"

CStoreBuffer::CStoreBuffer(HDC target, int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
  dc_ = CreateCompatibleDC(target);
  bitmap_ = CreateCompatibleBitmap(target, width_, height_);
  if (dc_ && bitmap_) old_ = SelectObject(dc_, bitmap_);
}

CStoreBuffer::~CStoreBuffer() {
  if (dc_ && old_) SelectObject(dc_, old_);
  if (bitmap_) DeleteObject(bitmap_);
  if (dc_) DeleteDC(dc_);
}

void CStoreBuffer::CopyTo(HDC target) const {
  if (!dc_ || !bitmap_) return;
  // Only the part the target can take: the clip box of a paint DC.
  RECT area{0, 0, width_, height_};
  RECT clip{};
  if (GetClipBox(target, &clip) != ERROR && !IntersectRect(&area, &area, &clip)) return;
  BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, dc_,
         area.left, area.top, SRCCOPY);
}

void Store_FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}
