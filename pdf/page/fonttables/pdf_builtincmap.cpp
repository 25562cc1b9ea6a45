#include "pdf/page/fonttables/pdf_builtincmap.h"

#include "pdf/page/fonttables/pdf_builtincmap_imp.h"

namespace pdf_builtincmap {

// The range of the record holding code, by binary search; null when none
// does.
const KL_UINT16* FindRange(const PDF_BuiltinCMap* cmap, KL_UINT32 code) {
  KL_UINT32 low = 0;
  KL_UINT32 high = cmap->range_count;
  while (low < high) {
    const KL_UINT32 middle = low + (high - low) / 2;
    const KL_UINT16* range = cmap->ranges + 3 * middle;
    if (code < range[0]) {
      high = middle;
    } else if (code > range[1]) {
      low = middle + 1;
    } else {
      return range;
    }
  }
  return nullptr;
}

}  // namespace pdf_builtincmap

const PDF_BuiltinCMap* PDF_FindBuiltinCMap(CKL_ByteStringView name, KL_INT32 collection) {
  if (collection != PDF_CHARSET_GB1) return nullptr;
  for (KL_UINT32 i = 0; i < kPDFBuiltinCMapCountGB1; ++i) {
    const PDF_BuiltinCMap& cmap = kPDFBuiltinCMapsGB1[i];
    if (name == CKL_ByteStringView(cmap.name)) return &cmap;
  }
  return nullptr;
}

KL_UINT16 PDF_CMapCodeToCID(const PDF_BuiltinCMap* cmap, KL_UINT32 code) {
  if (code > 0xFFFF) return 0;
  for (; cmap; cmap = cmap->parent) {
    if (const KL_UINT16* range = pdf_builtincmap::FindRange(cmap, code)) {
      return static_cast<KL_UINT16>(range[2] + (code - range[0]));
    }
  }
  return 0;
}

void PDF_BuiltinCIDToUnicode(KL_INT32 collection, const KL_UINT16** table, KL_UINT32* count) {
  if (collection == PDF_CHARSET_GB1) {
    *table = kPDFBuiltinCIDToUnicodeGB1;
    *count = kPDFBuiltinCIDToUnicodeCountGB1;
  } else {
    *table = nullptr;
    *count = 0;
  }
}
