// The graphics module's container of glyph caches: one per FreeType face,
// and one per external handle of fonts without a face. The glyph caches
// themselves and their lookup come with text output; this holds the
// container, its lock and its two maps.
#ifndef PDF_GRAPHICS_CKL_FONTCACHE_H_
#define PDF_GRAPHICS_CKL_FONTCACHE_H_

#include "base/ckl_mapptrtoptr.h"
#include "base/kl_memory.h"

class CKL_FontCache : public CKL_Object {
 public:
  CKL_FontCache();
  ~CKL_FontCache();
  CKL_FontCache(const CKL_FontCache&) = delete;
  CKL_FontCache& operator=(const CKL_FontCache&) = delete;

  // Borrowed: the lock taken around every lookup, valid while the cache
  // lives.
  CKL_CriticalSection* GetLock() { return &lock_; }

 private:
  CKL_CriticalSection lock_;
  // FreeType face -> glyph cache.
  CKL_MapPtrToPtr face_map_{10};
  // External handle of a faceless font's substitution record -> glyph
  // cache.
  CKL_MapPtrToPtr ext_map_{10};
};

#endif  // PDF_GRAPHICS_CKL_FONTCACHE_H_
