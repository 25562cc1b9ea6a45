// The font globals the page-data module keeps for all documents: the slots
// of the 14 standard fonts, each owning its font and the font's dictionary,
// and the CID-to-Unicode maps of the character collections.
#ifndef PDF_PAGE_CPDF_FONTGLOBALS_H_
#define PDF_PAGE_CPDF_FONTGLOBALS_H_

#include <memory>
#include <mutex>

#include "base/kl_memory.h"
#include "base/kl_types.h"

class CPDF_CID2UnicodeMap;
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
  // The lock under which GetStockFont of CPDF_Font fills a slot, so that
  // threads asking for one standard font get one object.
  std::mutex& GetStockFontLock() { return stock_lock_; }

  // Borrowed: the CID-to-Unicode map of collection 1-5, made on first use
  // and valid while the globals live (loaded or not: a collection without
  // data answers 0 for every CID). Null for another collection.
  const CPDF_CID2UnicodeMap* GetCID2UnicodeMap(KL_INT32 charset, bool may_notify);

 private:
  void ClearSlot(KL_INT32 index);

  CPDF_Font* stock_fonts_[kStockFontCount];
  std::mutex stock_lock_;
  std::mutex cid_lock_;
  std::unique_ptr<CPDF_CID2UnicodeMap> cid_to_unicode_[6];
};

#endif  // PDF_PAGE_CPDF_FONTGLOBALS_H_
