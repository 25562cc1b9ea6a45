// The font globals the page-data module keeps for all documents: the slots
// of the 14 standard fonts, each owning its font and the font's dictionary,
// the CMap cache, and the built-in CMaps and CID-to-Unicode tables
// registered per character collection.
#ifndef PDF_PAGE_CPDF_FONTGLOBALS_H_
#define PDF_PAGE_CPDF_FONTGLOBALS_H_

#include <atomic>
#include <memory>
#include <mutex>

#include "base/ckl_stringview.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"

class CPDF_CID2UnicodeMap;
class CPDF_CMapCache;
struct PDF_BuiltinCMap;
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

  // Borrowed: the CID-to-Unicode map of collection 1-5 from the CMap
  // cache (see CPDF_CMapCache::GetCID2UnicodeMap). Null for another
  // collection.
  const CPDF_CID2UnicodeMap* GetCID2UnicodeMap(KL_INT32 charset, bool may_notify);
  // Borrowed: the CMap cache, valid while the globals live.
  CPDF_CMapCache* GetCMapCache() { return cmap_cache_.get(); }

  // Registers the built-in CMaps and CID-to-Unicode table compiled into the
  // program for a collection (only GB1 has them); false for another.
  // Registering twice changes nothing.
  bool RegisterBuiltinData(KL_INT32 charset);
  // Borrowed, static: the built-in CMap of that full name registered for
  // the collection; null when none is.
  const PDF_BuiltinCMap* FindBuiltinCMap(KL_INT32 charset, const CKL_ByteStringView& name) const;
  // The registered CID-to-Unicode table of the collection (borrowed,
  // static), or null and 0.
  void GetBuiltinCID2Unicode(KL_INT32 charset, const KL_UINT16** table, KL_UINT32* count) const;

 private:
  void ClearSlot(KL_INT32 index);

  CPDF_Font* stock_fonts_[kStockFontCount];
  std::mutex stock_lock_;
  std::unique_ptr<CPDF_CMapCache> cmap_cache_;
  // Per collection: built-in CMaps registered, and the CID-to-Unicode table.
  std::atomic<bool> builtin_cmaps_[6] = {};
  std::atomic<const KL_UINT16*> builtin_table_[6] = {};
  std::atomic<KL_UINT32> builtin_count_[6] = {};
};

#endif  // PDF_PAGE_CPDF_FONTGLOBALS_H_
