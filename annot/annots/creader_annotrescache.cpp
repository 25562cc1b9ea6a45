#include "annot/annots/creader_annotrescache.h"

#include "app/chrome/creader_resourcepack.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"

CReader_AnnotResCache::~CReader_AnnotResCache() {
  for (HCURSOR cursor : cursors_) {
    if (cursor) DestroyCursor(cursor);
  }
  for (HBITMAP bitmap : bitmaps_) {
    if (bitmap) DeleteObject(bitmap);
  }
}

HCURSOR CReader_AnnotResCache::GetCursor(int32_t index) {
  if (index < 0 || index >= kCursorCount) return nullptr;
  if (!cursors_[index] && pack_) cursors_[index] = pack_->LoadCursor(kCursorIds[index]);
  return cursors_[index];
}

HBITMAP CReader_AnnotResCache::GetBitmap(int32_t index) {
  if (index < 0 || index >= kBitmapCount) return nullptr;
  if (!bitmaps_[index] && pack_) bitmaps_[index] = pack_->LoadBitmap(kBitmapIds[index]);
  return bitmaps_[index];
}
