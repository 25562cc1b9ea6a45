// The annotation framework's cursors and small bitmaps, loaded by table
// index from the "BaseAnnot" module's resource pack on first request and
// kept until the cache ends. A load that fails is not remembered, so the
// next request tries again.
#ifndef ANNOT_ANNOTS_CREADER_ANNOTRESCACHE_H_
#define ANNOT_ANNOTS_CREADER_ANNOTRESCACHE_H_

#include <cstdint>

#include "platform/system/win_fwd.h"

class CReader_ResourcePack;

class CReader_AnnotResCache {
 public:
  static constexpr int32_t kCursorCount = 12;
  static constexpr int32_t kBitmapCount = 2;
  // Cursor group ids by index. The router's own cursors are 9 (copy while
  // moving), 10 (move) and 11 (no drop here); the rest serve the handlers.
  static constexpr uint32_t kCursorIds[kCursorCount] = {20004, 20005, 20003, 20008, 20027, 20029,
                                                        20030, 20032, 20031, 20034, 20033, 20035};
  static constexpr uint32_t kBitmapIds[kBitmapCount] = {20025, 20024};

  // pack is borrowed and may be null (nothing loads then); it must outlive
  // the cache.
  explicit CReader_AnnotResCache(CReader_ResourcePack* pack) : pack_(pack) {}
  // Destroys the cursors and deletes the bitmaps it loaded.
  ~CReader_AnnotResCache();
  CReader_AnnotResCache(const CReader_AnnotResCache&) = delete;
  CReader_AnnotResCache& operator=(const CReader_AnnotResCache&) = delete;

  // Borrowed: valid until the cache ends. Null for an index outside the
  // table or when the resource does not load.
  HCURSOR GetCursor(int32_t index);
  HBITMAP GetBitmap(int32_t index);

 private:
  CReader_ResourcePack* pack_;
  HCURSOR cursors_[kCursorCount] = {};
  HBITMAP bitmaps_[kBitmapCount] = {};
};

#endif  // ANNOT_ANNOTS_CREADER_ANNOTRESCACHE_H_
