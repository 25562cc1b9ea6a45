// The graphics module's container of glyph caches: one per FreeType face,
// and one per external handle of fonts without a face.
//
// Faces are told apart by a process-unique serial number kept with the
// face (never by address), so a cache made for a destroyed face is never
// served to a later face opened at the same address. When a face is
// destroyed its serial is retired; the dropping font caches drop the
// retired faces' glyph caches on their next lookup. The drop is deferred
// because faces are destroyed under the FreeType lock (and the font
// manager's), which must never be held while the font cache lock is taken.
#ifndef PDF_GRAPHICS_CKL_FONTCACHE_H_
#define PDF_GRAPHICS_CKL_FONTCACHE_H_

#include <vector>

#include "base/ckl_mapptrtoptr.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "pdf/graphics/kl_freetype_fwd.h"

class CKL_Font;
class CKL_GlyphCache;

// The face's serial number, given on first request (takes the FreeType
// lock; call it holding no other lock). 0 for a null face.
KL_UINTPTR KL_GetFaceSerial(FT_Face face);
// Called under the FreeType lock just before face is destroyed: its serial,
// if it has one, is queued for the module's font cache to drop.
void KL_RetireFace(FT_Face face);

class CKL_FontCache : public CKL_Object {
 public:
  // drops_retired_faces: the cache frees the glyph caches of destroyed
  // faces on its next lookup (the module's cache, and the documents' that
  // free fonts while open).
  explicit CKL_FontCache(bool drops_retired_faces = false);
  ~CKL_FontCache();
  CKL_FontCache(const CKL_FontCache&) = delete;
  CKL_FontCache& operator=(const CKL_FontCache&) = delete;

  // Borrowed: the lock taken around every lookup, valid while the cache
  // lives.
  CKL_CriticalSection* GetLock() { return &lock_; }

  // Borrowed: the glyph cache of font's face (or, for a faceless font, of
  // its record's external handle), made on first use. Null for a font with
  // neither a face nor a record, or without memory.
  CKL_GlyphCache* GetGlyphCache(CKL_Font* font);
  // Destroys every glyph cache. Not while text is drawn with this cache.
  void FreeCache();
  // Number of glyph caches held (for tests).
  KL_INT32 GetGlyphCacheCount();

 private:
  void DropRetiredFaces();

  CKL_CriticalSection lock_;
  bool drops_retired_faces_;
  // Face serial -> glyph cache.
  CKL_MapPtrToPtr face_map_{10};
  // External handle of a faceless font's substitution record -> glyph
  // cache.
  CKL_MapPtrToPtr ext_map_{10};
  // Serials of faces destroyed since the last drop (under the retirement
  // lock of ckl_fontcache.cpp).
  std::vector<KL_UINTPTR> retired_;
  friend void KL_RetireFace(FT_Face face);
};

#endif  // PDF_GRAPHICS_CKL_FONTCACHE_H_
