#include "pdf/page/cpdf_fontglobals.h"

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/page/cpdf_cid2unicodemap.h"
#include "pdf/page/cpdf_cmapcache.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/fonttables/pdf_builtincmap.h"

CPDF_FontGlobals::CPDF_FontGlobals() : cmap_cache_(std::make_unique<CPDF_CMapCache>(this)) {
  for (CPDF_Font*& font : stock_fonts_) font = nullptr;
}

CPDF_FontGlobals::~CPDF_FontGlobals() {
  for (KL_INT32 i = 0; i < kStockFontCount; ++i) ClearSlot(i);
}

void CPDF_FontGlobals::ClearSlot(KL_INT32 index) {
  CPDF_Font* font = stock_fonts_[index];
  if (!font) return;
  CPDF_Dictionary* dict = font->GetFontDict();
  delete font;
  if (dict) dict->Release();
  stock_fonts_[index] = nullptr;
}

CPDF_Font* CPDF_FontGlobals::GetStockFont(KL_INT32 index) const {
  if (index < 0 || index >= kStockFontCount) return nullptr;
  return stock_fonts_[index];
}

bool CPDF_FontGlobals::SetStockFont(KL_INT32 index, CPDF_Font* font) {
  if (index < 0 || index >= kStockFontCount) return false;
  if (stock_fonts_[index] == font) return true;
  ClearSlot(index);
  stock_fonts_[index] = font;
  return true;
}

const CPDF_CID2UnicodeMap* CPDF_FontGlobals::GetCID2UnicodeMap(KL_INT32 charset, bool may_notify) {
  return cmap_cache_->GetCID2UnicodeMap(charset, may_notify);
}

bool CPDF_FontGlobals::RegisterBuiltinData(KL_INT32 charset) {
  if (charset < 1 || charset > 5) return false;
  const KL_UINT16* table = nullptr;
  KL_UINT32 count = 0;
  PDF_BuiltinCIDToUnicode(charset, &table, &count);
  if (!table) return false;
  builtin_table_[charset].store(table);
  builtin_count_[charset].store(count);
  builtin_cmaps_[charset].store(true);
  return true;
}

const PDF_BuiltinCMap* CPDF_FontGlobals::FindBuiltinCMap(KL_INT32 charset,
                                                         const CKL_ByteStringView& name) const {
  if (charset < 1 || charset > 5 || !builtin_cmaps_[charset].load()) return nullptr;
  return PDF_FindBuiltinCMap(name, charset);
}

void CPDF_FontGlobals::GetBuiltinCID2Unicode(KL_INT32 charset, const KL_UINT16** table,
                                             KL_UINT32* count) const {
  *table = nullptr;
  *count = 0;
  if (charset < 1 || charset > 5 || !builtin_cmaps_[charset].load()) return;
  *table = builtin_table_[charset].load();
  *count = builtin_count_[charset].load();
}
