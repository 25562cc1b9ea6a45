#include "pdf/page/cpdf_fontglobals.h"

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/page/cpdf_cid2unicodemap.h"
#include "pdf/page/cpdf_font.h"

CPDF_FontGlobals::CPDF_FontGlobals() {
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
  if (charset < 1 || charset > 5) return nullptr;
  std::lock_guard<std::mutex> lock(cid_lock_);
  std::unique_ptr<CPDF_CID2UnicodeMap>& slot = cid_to_unicode_[charset];
  if (!slot) {
    slot = std::make_unique<CPDF_CID2UnicodeMap>();
    slot->Load(nullptr, charset, may_notify);
  }
  return slot.get();
}
