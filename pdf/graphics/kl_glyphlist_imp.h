// The generated glyph list tables (kl_glyphlist_data.cpp, written by
// scripts/gen-glyph-list.py); only kl_glyphlist.cpp reads them.
#ifndef PDF_GRAPHICS_KL_GLYPHLIST_IMP_H_
#define PDF_GRAPHICS_KL_GLYPHLIST_IMP_H_

#include "base/kl_types.h"

// Number of names in the glyph list, and of code points in the reverse table.
extern const KL_UINT32 kKLGlyphListCount;
extern const KL_UINT32 kKLGlyphListReverseCount;
// The names, sorted by their bytes, each ended by a zero byte.
extern const char kKLGlyphListNames[];
// Per name (in name order): its offset in kKLGlyphListNames and its first
// code point.
extern const KL_UINT16 kKLGlyphListNameOffsets[];
extern const KL_UINT16 kKLGlyphListUnicodes[];
// Sorted code points, and per code point the index of its name.
extern const KL_UINT16 kKLGlyphListReverseUnicodes[];
extern const KL_UINT16 kKLGlyphListReverseNames[];

#endif  // PDF_GRAPHICS_KL_GLYPHLIST_IMP_H_
