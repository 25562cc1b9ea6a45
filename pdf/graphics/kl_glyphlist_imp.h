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
// The names' indices by hash: slot (FNV-1a of the name) & (count - 1), the
// next slots after it when taken, kKLGlyphListEmptySlot where none is.
inline constexpr KL_UINT32 kKLGlyphListSlotCount = 8192;
inline constexpr KL_UINT16 kKLGlyphListEmptySlot = 0xFFFF;
extern const KL_UINT16 kKLGlyphListNameSlots[kKLGlyphListSlotCount];

#endif  // PDF_GRAPHICS_KL_GLYPHLIST_IMP_H_
