// CPDF_CID2UnicodeMap: the Unicode values of one character collection's
// CIDs, from the tables compiled into the program (GB1) or from the CJK
// data package's "CIDInfo_" record. Maps are shared through the font
// globals and live as long as they do.
#ifndef PDF_PAGE_CPDF_CID2UNICODEMAP_H_
#define PDF_PAGE_CPDF_CID2UNICODEMAP_H_

#include <memory>
#include <mutex>
#include <vector>

#include "base/kl_types.h"
#include "pdf/page/fonttables/cpdf_codemap.h"

class CPDF_CMapCache;

class CPDF_CID2UnicodeMap {
 public:
  CPDF_CID2UnicodeMap() = default;
  CPDF_CID2UnicodeMap(const CPDF_CID2UnicodeMap&) = delete;
  CPDF_CID2UnicodeMap& operator=(const CPDF_CID2UnicodeMap&) = delete;

  // Loads the collection's map (1 GB1 ... 5 UCS): the built-in table
  // registered in the cache's font globals when the collection has one,
  // else the data package record "CIDInfo_" and the collection name, read
  // through the cache (which may tell the application once that the
  // package is missing when may_notify is set). False when neither is
  // there. Loading again replaces what was loaded.
  bool Load(CPDF_CMapCache* cache, KL_INT32 charset, bool may_notify);
  // A built-in table or a record is loaded (UCS needs neither).
  bool IsLoaded() const;
  // The CID itself for UCS; the built-in value below its count; the
  // record's value between its first and last CID; else 0.
  KL_UINT16 UnicodeFromCID(KL_DWORD cid) const;
  // The lowest CID of 0-65535 whose UnicodeFromCID is the value, -1 for
  // none (always for values above 0xFFFF). The first question after a Load
  // sorts the map once, from more than one thread alike; like
  // UnicodeFromCID it must not overlap a Load.
  KL_INT32 CIDFromUnicode(KL_DWORD unicode) const;
  KL_INT32 GetCharset() const { return charset_; }

 private:
  KL_INT32 charset_ = 0;
  const KL_UINT16* builtin_ = nullptr;
  KL_UINT32 builtin_count_ = 0;
  CPDF_CodeMap record_;
  bool has_record_ = false;
  // CIDFromUnicode's answers: each CID as (Unicode << 16) | CID, sorted, so
  // the first entry of a value holds its lowest CID. Each Load starts a new
  // one, so answers follow what was loaded last.
  struct ReverseTable {
    std::once_flag once;
    std::vector<KL_UINT32> entries;
  };
  std::unique_ptr<ReverseTable> reverse_ = std::make_unique<ReverseTable>();
};

#endif  // PDF_PAGE_CPDF_CID2UNICODEMAP_H_
