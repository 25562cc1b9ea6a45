// The CMaps and CID-to-Unicode tables compiled into the program. Only the
// GB1 collection has them (14 CMaps and 29,065 Unicode values), so that
// Simplified Chinese works without the CJK data package.
#ifndef PDF_PAGE_FONTTABLES_PDF_BUILTINCMAP_H_
#define PDF_PAGE_FONTTABLES_PDF_BUILTINCMAP_H_

#include "base/ckl_stringview.h"
#include "base/kl_types.h"

// Character collections.
constexpr KL_INT32 PDF_CHARSET_GB1 = 1;
constexpr KL_INT32 PDF_CHARSET_CNS1 = 2;
constexpr KL_INT32 PDF_CHARSET_JAPAN1 = 3;
constexpr KL_INT32 PDF_CHARSET_KOREA1 = 4;
constexpr KL_INT32 PDF_CHARSET_UCS = 5;

// One built-in CMap: its full name, its ranges sorted by first code (three
// 16-bit values each: first code, last code, first CID; a code in a range
// maps to first CID + code - first code) and the record that answers the
// codes its own ranges miss (null: none).
struct PDF_BuiltinCMap {
  const char* name;
  const KL_UINT16* ranges;
  KL_UINT32 range_count;
  const PDF_BuiltinCMap* parent;
};

// Borrowed, static: the built-in CMap of the collection with exactly that
// name (case-sensitive); null when it has none.
const PDF_BuiltinCMap* PDF_FindBuiltinCMap(CKL_ByteStringView name, KL_INT32 collection);

// The CID of a code through the record and its parents: the first record of
// the chain with a range holding the code answers. 0 when none does, for a
// null record, and for codes above 0xFFFF (the records hold 16-bit codes).
KL_UINT16 PDF_CMapCodeToCID(const PDF_BuiltinCMap* cmap, KL_UINT32 code);

// The built-in CID-to-Unicode table of a collection: *table (borrowed,
// static) holds *count values, one per CID from 0 (0: no character). Null
// and 0 for a collection without one.
void PDF_BuiltinCIDToUnicode(KL_INT32 collection, const KL_UINT16** table, KL_UINT32* count);

#endif  // PDF_PAGE_FONTTABLES_PDF_BUILTINCMAP_H_
