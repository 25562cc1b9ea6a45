#include "pdf/graphics/ckl_glyphcache.h"

#include <cstring>

#include "base/ckl_matrix.h"
#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_glyphbitmap.h"
#include "pdf/graphics/ckl_glyphpos.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_textcharpos.h"

namespace ckl_glyphcache_detail {

// Coefficient x 10000 truncated toward zero, saturating at the 32-bit range
// (NaN gives 0) so huge or broken matrices still make a defined key.
KL_INT32 ScaledCoefficient(KL_FLOAT value) {
  double scaled = static_cast<double>(value) * 10000.0;
  if (scaled != scaled) return 0;
  if (scaled >= 2147483647.0) return 2147483647;
  if (scaled <= -2147483648.0) return -2147483647 - 1;
  return static_cast<KL_INT32>(scaled);
}

}  // namespace ckl_glyphcache_detail

CKL_GlyphCache::CKL_GlyphCache(FT_Face face) : face_(face) {}

CKL_GlyphCache::~CKL_GlyphCache() {
  KL_POSITION pos = size_map_.GetStartPosition();
  while (pos) {
    CKL_ByteString key;
    void* value = nullptr;
    size_map_.GetNextAssoc(pos, key, value);
    auto* size_cache = static_cast<CKL_MapPtrToPtr*>(value);
    if (!size_cache) continue;
    KL_POSITION glyph_pos = size_cache->GetStartPosition();
    while (glyph_pos) {
      void* glyph = nullptr;
      void* bitmap = nullptr;
      size_cache->GetNextAssoc(glyph_pos, glyph, bitmap);
      if (bitmap != BlankGlyph()) delete static_cast<CKL_GlyphBitmap*>(bitmap);
    }
    delete size_cache;
  }
  size_map_.RemoveAll();
  pos = path_map_.GetStartPosition();
  while (pos) {
    void* key = nullptr;
    void* value = nullptr;
    path_map_.GetNextAssoc(pos, key, value);
    delete static_cast<CKL_PathData*>(value);
  }
  path_map_.RemoveAll();
  KL_DeleteCriticalSection(&lock_);
}

int CKL_GlyphCache::SizeKeyWords(CKL_Font* font, bool cjk_style, const CKL_Matrix* matrix,
                                 int font_width, KL_INT32 anti_alias, KL_INT32 (&words)[9]) {
  using ckl_glyphcache_detail::ScaledCoefficient;
  CKL_Matrix identity;
  const CKL_Matrix& m = matrix ? *matrix : identity;
  words[0] = ScaledCoefficient(m.a);
  words[1] = ScaledCoefficient(m.b);
  words[2] = ScaledCoefficient(m.c);
  words[3] = ScaledCoefficient(m.d);
  words[4] = font_width;
  words[5] = anti_alias;
  const CKL_SubstFont* subst = font ? font->GetSubstFont() : nullptr;
  if (!subst) return 6;
  // The weight and angle rendering really applies: a glyph drawn in the
  // CJK style must not share a key with the same glyph drawn plainly.
  if (subst->subst_cjk_ && cjk_style) {
    words[6] = subst->weight_cjk_;
    words[7] = subst->italic_cjk_ ? -15 : 0;
  } else {
    words[6] = subst->weight_;
    words[7] = subst->italic_angle_;
  }
  words[8] = font->IsVertical() ? 1 : 0;
  return 9;
}

CKL_ByteString CKL_GlyphCache::MakeSizeKey(CKL_Font* font, bool cjk_style, const CKL_Matrix* matrix,
                                           int font_width, KL_INT32 anti_alias) {
  KL_INT32 words[9] = {};
  const int count = SizeKeyWords(font, cjk_style, matrix, font_width, anti_alias, words);
  return CKL_ByteString(reinterpret_cast<const char*>(words),
                        static_cast<KL_INT32>(count * sizeof(KL_INT32)));
}

KL_UINT32 CKL_GlyphCache::MakePathKey(CKL_Font* font, KL_UINT32 glyph, int font_width) {
  const CKL_SubstFont* subst = font ? font->GetSubstFont() : nullptr;
  if (!subst) return glyph;
  KL_UINT32 vertical = font->IsVertical() ? 1u : 0u;
  KL_UINT32 key = static_cast<KL_UINT32>(font_width / 16) - vertical * 64u;
  key = key * 16u + static_cast<KL_UINT32>(subst->italic_angle_ / 2);
  key = key * 64u + static_cast<KL_UINT32>(subst->weight_ / 16);
  return glyph + key * 32768u;
}

const CKL_GlyphBitmap* CKL_GlyphCache::LoadGlyphBitmap(CKL_Font* font, KL_UINT32 glyph,
                                                       bool cjk_style, const CKL_Matrix* matrix,
                                                       int font_width, KL_INT32 anti_alias) {
  if (glyph == static_cast<KL_UINT32>(-1)) return nullptr;
  KL_INT32 words[9] = {};
  const int count = SizeKeyWords(font, cjk_style, matrix, font_width, anti_alias, words);
  KL_ScopedLock lock(&lock_);
  CKL_MapPtrToPtr* table = SizeTableLocked(words, static_cast<size_t>(count) * sizeof(KL_INT32));
  if (!table) return nullptr;
  return GlyphLocked(table, font, glyph, cjk_style, matrix, font_width, anti_alias);
}

void CKL_GlyphCache::LoadGlyphBitmaps(CKL_Font* font, const CKL_TextCharPos* chars, KL_INT32 count,
                                      const CKL_Matrix& glyph_matrix, KL_INT32 anti_alias,
                                      CKL_GlyphPos* glyphs) {
  // The plain characters' keys differ only in the width (word 4) and the
  // style's words: the words of each style are made once, and the tables
  // of the run's last few widths are remembered.
  KL_INT32 style_words[2][9] = {};
  int style_count[2] = {0, 0};
  struct RunSize {
    bool cjk_style = false;
    int width = 0;
    CKL_MapPtrToPtr* table = nullptr;
  };
  constexpr int kRunSizes = 8;
  RunSize run_sizes[kRunSizes];
  int next_run_size = 0;
  KL_ScopedLock lock(&lock_);
  for (KL_INT32 i = 0; i < count; ++i) {
    const CKL_TextCharPos& cp = chars[i];
    CKL_GlyphPos& gp = glyphs[i];
    gp.glyph = nullptr;
    if (cp.glyph_index == static_cast<KL_UINT32>(-1)) continue;
    const bool cjk_style = cp.font_style != 0;
    if (cp.glyph_adjust) {
      CKL_Matrix adjusted(cp.adjust_matrix[0], cp.adjust_matrix[1], cp.adjust_matrix[2],
                          cp.adjust_matrix[3], 0, 0);
      adjusted.Concat(glyph_matrix);
      KL_INT32 words[9] = {};
      const int n = SizeKeyWords(font, cjk_style, &adjusted, cp.font_char_width, anti_alias, words);
      CKL_MapPtrToPtr* own = SizeTableLocked(words, static_cast<size_t>(n) * sizeof(KL_INT32));
      if (own)
        gp.glyph = GlyphLocked(own, font, cp.glyph_index, cjk_style, &adjusted, cp.font_char_width,
                               anti_alias);
      continue;
    }
    CKL_MapPtrToPtr* table = nullptr;
    for (const RunSize& size : run_sizes) {
      if (size.table && size.cjk_style == cjk_style && size.width == cp.font_char_width) {
        table = size.table;
        break;
      }
    }
    if (!table) {
      KL_INT32(&words)[9] = style_words[cjk_style];
      int& n = style_count[cjk_style];
      if (n == 0) n = SizeKeyWords(font, cjk_style, &glyph_matrix, 0, anti_alias, words);
      words[4] = cp.font_char_width;
      table = SizeTableLocked(words, static_cast<size_t>(n) * sizeof(KL_INT32));
      if (!table) continue;
      run_sizes[next_run_size] = {cjk_style, cp.font_char_width, table};
      next_run_size = (next_run_size + 1) % kRunSizes;
    }
    gp.glyph = GlyphLocked(table, font, cp.glyph_index, cjk_style, &glyph_matrix,
                           cp.font_char_width, anti_alias);
  }
}

CKL_MapPtrToPtr* CKL_GlyphCache::SizeTableLocked(const KL_INT32* words, size_t key_bytes) {
  // The glyphs of a run share a few sizes (one per advance width where the
  // font is substituted): those recently used are found again without
  // making and hashing their keys. Size tables live as long as the cache,
  // so a remembered one cannot go stale.
  for (const RecentSize& recent : recent_sizes_) {
    if (recent.table && recent.key_bytes == key_bytes &&
        std::memcmp(recent.key, words, key_bytes) == 0) {
      return recent.table;
    }
  }
  CKL_MapPtrToPtr* size_cache = nullptr;
  void* value = nullptr;
  CKL_ByteString key(reinterpret_cast<const char*>(words), static_cast<KL_INT32>(key_bytes));
  if (size_map_.Lookup(key, value)) {
    size_cache = static_cast<CKL_MapPtrToPtr*>(value);
  } else {
    size_cache = new (std::nothrow) CKL_MapPtrToPtr(10);
    if (!size_cache) return nullptr;
    size_cache->InitHashTable(253);
    if (!size_map_.SetAt(key, size_cache)) {
      delete size_cache;
      return nullptr;
    }
  }
  RecentSize& slot = recent_sizes_[next_recent_];
  next_recent_ = (next_recent_ + 1) % kRecentSizes;
  std::memcpy(slot.key, words, key_bytes);
  slot.key_bytes = key_bytes;
  slot.table = size_cache;
  return size_cache;
}

const CKL_GlyphBitmap* CKL_GlyphCache::GlyphLocked(CKL_MapPtrToPtr* table, CKL_Font* font,
                                                   KL_UINT32 glyph, bool cjk_style,
                                                   const CKL_Matrix* matrix, int font_width,
                                                   KL_INT32 anti_alias) {
  void* glyph_key = reinterpret_cast<void*>(static_cast<KL_UINTPTR>(glyph));
  void* value = nullptr;
  if (table->Lookup(glyph_key, value))
    return value == BlankGlyph() ? nullptr : static_cast<const CKL_GlyphBitmap*>(value);
  bool blank = false;
  std::unique_ptr<CKL_GlyphBitmap> bitmap =
      RenderGlyph(font, glyph, cjk_style, matrix, font_width, anti_alias, &blank);
  if (!bitmap) {
    // A run's spaces would otherwise load their glyph again at every word.
    if (blank) table->SetAt(glyph_key, BlankGlyph());
    return nullptr;
  }
  if (anti_alias == KL_GLYPH_AA_LCD) bitmap->MakeLcdWeights();
  if (!table->SetAt(glyph_key, bitmap.get())) return nullptr;
  return bitmap.release();
}

const CKL_PathData* CKL_GlyphCache::LoadGlyphPath(CKL_Font* font, KL_UINT32 glyph, int font_width) {
  if (!face_ || !font || glyph == static_cast<KL_UINT32>(-1)) return nullptr;
  void* key =
      reinterpret_cast<void*>(static_cast<KL_UINTPTR>(MakePathKey(font, glyph, font_width)));
  KL_ScopedLock lock(&lock_);
  void* value = nullptr;
  if (path_map_.Lookup(key, value)) return static_cast<const CKL_PathData*>(value);
  std::unique_ptr<CKL_PathData> path = font->LoadGlyphPath(glyph, font_width);
  if (!path_map_.SetAt(key, path.get())) return nullptr;
  return path.release();
}

CKL_GlyphBitmap* CKL_GlyphCache::BlankGlyph() {
  static CKL_GlyphBitmap blank;
  return &blank;
}

KL_INT32 CKL_GlyphCache::GetSizeCacheCount() {
  KL_ScopedLock lock(&lock_);
  return size_map_.GetCount();
}
