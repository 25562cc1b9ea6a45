#include "pdf/graphics/ckl_fontcache.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_fontmgr.h"
#include "pdf/graphics/ckl_glyphcache.h"

namespace ckl_fontcache_detail {

// Last serial given; serials start at 1.
KL_UINTPTR g_last_serial = 0;
// The caches that drop the glyph caches of destroyed faces; while there is
// none, retired serials are not recorded (nobody would drop them).
std::atomic<int> g_dropping_caches{0};
// Guards g_dropping and every cache's retired_. A leaf lock: nothing is
// taken inside it.
std::mutex g_retired_lock;
std::vector<CKL_FontCache*> g_dropping;

}  // namespace ckl_fontcache_detail

KL_UINTPTR KL_GetFaceSerial(FT_Face face) {
  using namespace ckl_fontcache_detail;
  if (!face) return 0;
  KL_ScopedLock lock(KL_GetFreeTypeLock());
  if (!face->generic.data) {
    face->generic.data = reinterpret_cast<void*>(++g_last_serial);
  }
  return reinterpret_cast<KL_UINTPTR>(face->generic.data);
}

void KL_RetireFace(FT_Face face) {
  using namespace ckl_fontcache_detail;
  if (!face || !face->generic.data || g_dropping_caches.load() == 0) return;
  std::lock_guard<std::mutex> guard(g_retired_lock);
  const KL_UINTPTR serial = reinterpret_cast<KL_UINTPTR>(face->generic.data);
  for (CKL_FontCache* cache : g_dropping) {
    try {
      cache->retired_.push_back(serial);
    } catch (const std::bad_alloc&) {
      // That cache keeps the glyphs until it is freed.
    }
  }
}

CKL_FontCache::CKL_FontCache(bool drops_retired_faces) : drops_retired_faces_(drops_retired_faces) {
  using namespace ckl_fontcache_detail;
  if (!drops_retired_faces_) return;
  std::lock_guard<std::mutex> guard(g_retired_lock);
  try {
    g_dropping.push_back(this);
    ++g_dropping_caches;
  } catch (const std::bad_alloc&) {
    drops_retired_faces_ = false;
  }
}

CKL_FontCache::~CKL_FontCache() {
  using namespace ckl_fontcache_detail;
  FreeCache();
  if (drops_retired_faces_) {
    std::lock_guard<std::mutex> guard(g_retired_lock);
    g_dropping.erase(std::remove(g_dropping.begin(), g_dropping.end(), this), g_dropping.end());
    --g_dropping_caches;
  }
  KL_DeleteCriticalSection(&lock_);
}

void CKL_FontCache::DropRetiredFaces() {
  using namespace ckl_fontcache_detail;
  std::vector<KL_UINTPTR> retired;
  {
    std::lock_guard<std::mutex> guard(g_retired_lock);
    retired.swap(retired_);
  }
  for (KL_UINTPTR serial : retired) {
    void* key = reinterpret_cast<void*>(serial);
    void* value = nullptr;
    if (face_map_.Lookup(key, value)) {
      delete static_cast<CKL_GlyphCache*>(value);
      face_map_.RemoveKey(key);
    }
  }
}

CKL_GlyphCache* CKL_FontCache::GetGlyphCache(CKL_Font* font) {
  if (!font) return nullptr;
  FT_Face face = font->GetFace();
  const CKL_SubstFont* subst = font->GetSubstFont();
  if (!face && !subst) return nullptr;
  // Taken before the cache lock: the serial needs the FreeType lock.
  KL_UINTPTR serial = KL_GetFaceSerial(face);
  KL_ScopedLock lock(&lock_);
  if (drops_retired_faces_) DropRetiredFaces();
  CKL_MapPtrToPtr& map = face ? face_map_ : ext_map_;
  void* key = face ? reinterpret_cast<void*>(serial)
                   : reinterpret_cast<void*>(static_cast<KL_UINTPTR>(subst->ext_handle_));
  void* value = nullptr;
  if (map.Lookup(key, value)) return static_cast<CKL_GlyphCache*>(value);
  auto* cache = new (std::nothrow) CKL_GlyphCache(face);
  if (!cache) return nullptr;
  if (!map.SetAt(key, cache)) {
    delete cache;
    return nullptr;
  }
  return cache;
}

void CKL_FontCache::FreeCache() {
  KL_ScopedLock lock(&lock_);
  for (CKL_MapPtrToPtr* map : {&face_map_, &ext_map_}) {
    KL_POSITION pos = map->GetStartPosition();
    while (pos) {
      void* key = nullptr;
      void* value = nullptr;
      map->GetNextAssoc(pos, key, value);
      delete static_cast<CKL_GlyphCache*>(value);
    }
    map->RemoveAll();
  }
}

KL_INT32 CKL_FontCache::GetGlyphCacheCount() {
  KL_ScopedLock lock(&lock_);
  if (drops_retired_faces_) DropRetiredFaces();
  return face_map_.GetCount() + ext_map_.GetCount();
}
