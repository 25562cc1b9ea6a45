#include "markup/base/panels/creader_annotlistbitmaps.h"

#include <algorithm>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"

CReader_AnnotListBitmaps::~CReader_AnnotListBitmaps() {
  for (const Entry& entry : kept_) DeleteObject(entry.bitmap);
}

HBITMAP CReader_AnnotListBitmaps::Take(HDC dc, SIZE size) {
  if (!dc || size.cx <= 0 || size.cy <= 0) return nullptr;
  const Kind kind{size, GetObjectType(dc) == OBJ_MEMDC, GetDeviceCaps(dc, BITSPIXEL)};
  auto found = std::find_if(kept_.begin(), kept_.end(),
                            [&](const Entry& entry) { return entry.kind == kind; });
  HBITMAP bitmap = nullptr;
  if (found != kept_.end()) {
    bitmap = found->bitmap;
    kept_.erase(found);
  } else {
    bitmap = CreateCompatibleBitmap(dc, size.cx, size.cy);
    if (!bitmap) return nullptr;
  }
  out_.push_back(Entry{bitmap, kind});
  return bitmap;
}

void CReader_AnnotListBitmaps::Give(HBITMAP bitmap) {
  if (!bitmap) return;
  auto found = std::find_if(out_.begin(), out_.end(),
                            [&](const Entry& entry) { return entry.bitmap == bitmap; });
  if (found == out_.end()) {
    DeleteObject(bitmap);
    return;
  }
  kept_.push_back(*found);
  out_.erase(found);
  if (kept_.size() > kKept) {
    DeleteObject(kept_.front().bitmap);
    kept_.pop_front();
  }
}
