// The font globals the page-data module keeps for all documents: the slots
// of the 14 standard fonts, each owning its font and the font's dictionary.
// The CMap cache and the per-collection built-in tables join it with the
// CID fonts.
#ifndef PDF_PAGE_CPDF_FONTGLOBALS_H_
#define PDF_PAGE_CPDF_FONTGLOBALS_H_

#include "base/kl_memory.h"
#include "base/kl_types.h"

class CPDF_Font;

class CPDF_FontGlobals : public CKL_Object {
 public:
  static constexpr KL_INT32 kStockFontCount = 14;

  // All slots empty.
  CPDF_FontGlobals();
  // Releases each slot's font dictionary and destroys its font.
  ~CPDF_FontGlobals();
  CPDF_FontGlobals(const CPDF_FontGlobals&) = delete;
  CPDF_FontGlobals& operator=(const CPDF_FontGlobals&) = delete;

  // Borrowed: the font of standard index 0..13, null when none is made yet
  // (or for another index); valid while the globals live.
  CPDF_Font* GetStockFont(KL_INT32 index) const;
  // Takes over a font whose dictionary belongs to the slot from now on. A
  // font already in the slot is destroyed with its dictionary. False (font
  // not taken) for an index outside 0..13.
  bool SetStockFont(KL_INT32 index, CPDF_Font* font);

 private:
  void ClearSlot(KL_INT32 index);

  CPDF_Font* stock_fonts_[kStockFontCount];
};

#endif  // PDF_PAGE_CPDF_FONTGLOBALS_H_
