// CPDF_ToUnicodeMap: the text of a font's ToUnicode CMap, read once into a
// sorted map from character code to Unicode. One-unit values are stored in
// the map itself; longer ones live in a buffer of UTF-16 units.
#ifndef PDF_PAGE_CPDF_TOUNICODEMAP_H_
#define PDF_PAGE_CPDF_TOUNICODEMAP_H_

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include "base/ckl_sortedptrmap.h"
#include "base/ckl_stringview.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"

class CPDF_CID2UnicodeMap;

class CPDF_ToUnicodeMap {
 public:
  CPDF_ToUnicodeMap() = default;
  CPDF_ToUnicodeMap(const CPDF_ToUnicodeMap&) = delete;
  CPDF_ToUnicodeMap& operator=(const CPDF_ToUnicodeMap&) = delete;

  // Reads the stream's decoded data (LoadText). False for a null stream.
  bool Load(const CPDF_Stream* stream);
  // Reads bfchar and bfrange sections of CMap text; anything else is
  // skipped. A "/Adobe-GB1-UCS2", "/Adobe-CNS1-UCS2", "/Adobe-Japan1-UCS2"
  // or "/Adobe-Korea1-UCS2" word (the last one wins) selects a character
  // collection 1-4, whose CID-to-Unicode map is attached when the CID font
  // machinery supplies one.
  void LoadText(const CKL_ByteStringView& text);
  // Makes the map the identity: every code but 0 is its own Unicode value
  // (a ToUnicode entry naming /Identity-H or /Identity-V).
  void LoadIdentity() { identity_ = true; }

  // The code's text: a stored value, else (with a collection map attached)
  // the map's value as one character, even when it is 0; else empty.
  CKL_WideString Lookup(KL_DWORD code) const;
  // The first code, in code order, whose one-unit value is unicode; 0 when
  // none is. The first call after a change of the map indexes it; calls
  // from several threads at once are safe.
  KL_DWORD ReverseLookup(KL_DWORD unicode) const;

  // The collection of the last "/Adobe-*-UCS2" word, 0 when none was seen.
  KL_INT32 GetCollection() const { return collection_; }
  KL_INT32 GetCount() const { return map_.GetCount(); }

  // Multi-unit values are indexed by 16 bits, so the buffer holds at most
  // this many units; values past it are dropped.
  static constexpr KL_UINT32 kMaxBufferUnits = 0xFFFF;
  // The longest text one code may stand for (512 bytes of UTF-16); a
  // longer destination is dropped, and the code reads as the font gives it.
  static constexpr size_t kMaxUnitsPerCode = 256;

 private:
  // Stores the units as the code's value; an empty value is dropped, and a
  // longer one loses its U+0000 units.
  void Store(KL_DWORD code, std::vector<char16_t> units);

  // The codes of the one-unit values, the first code of each value, in
  // value order. The index is made at the first ReverseLookup and dropped
  // by every change of the map.
  using ReverseEntry = std::pair<char16_t, KL_DWORD>;
  // Builds the index unless it stands; false when memory runs out.
  bool MakeReverseIndex() const;
  void DropReverseIndex();
  KL_DWORD ScanReverse(KL_DWORD unicode) const;
  // Hands visit(unit, code) each one-unit value in code order, until it
  // answers true; answers whether one did.
  template <typename Visit>
  bool VisitOneUnitValues(Visit&& visit) const;

  CKL_SortedPtrMap map_;
  mutable std::mutex reverse_lock_;
  mutable std::atomic<bool> reverse_ready_{false};
  mutable std::vector<ReverseEntry> reverse_;
  std::vector<char16_t> buffer_;
  KL_INT32 collection_ = 0;
  bool identity_ = false;
  // Borrowed from the font globals, which outlive every font.
  const CPDF_CID2UnicodeMap* cid_to_unicode_ = nullptr;
};

#endif  // PDF_PAGE_CPDF_TOUNICODEMAP_H_
