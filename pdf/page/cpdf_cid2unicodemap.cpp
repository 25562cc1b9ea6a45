#include "pdf/page/cpdf_cid2unicodemap.h"

#include <algorithm>

#include "base/ckl_bytestring.h"
#include "pdf/page/cpdf_cmapcache.h"
#include "pdf/page/cpdf_fontglobals.h"
#include "pdf/page/fonttables/pdf_builtincmap.h"

bool CPDF_CID2UnicodeMap::Load(CPDF_CMapCache* cache, KL_INT32 charset, bool may_notify) {
  static constexpr const char* kCollections[] = {"", "GB1", "CNS1", "Japan1", "Korea1", "UCS"};
  charset_ = charset;
  reverse_ = std::make_unique<ReverseTable>();
  builtin_ = nullptr;
  builtin_count_ = 0;
  has_record_ = false;
  if (charset < 1 || charset > 5 || !cache) return false;
  if (CPDF_FontGlobals* globals = cache->GetFontGlobals()) {
    globals->GetBuiltinCID2Unicode(charset, &builtin_, &builtin_count_);
  }
  if (builtin_count_ > 0) return true;
  CPDF_CJKDataPackage* package = cache->GetDataFile(may_notify);
  if (!package) return false;
  CKL_ByteString name("CIDInfo_");
  name += kCollections[charset];
  has_record_ = record_.Load(package, name);
  return has_record_;
}

bool CPDF_CID2UnicodeMap::IsLoaded() const { return builtin_count_ > 0 || has_record_; }

KL_UINT16 CPDF_CID2UnicodeMap::UnicodeFromCID(KL_DWORD cid) const {
  if (charset_ == PDF_CHARSET_UCS) return static_cast<KL_UINT16>(cid);
  if (cid < builtin_count_) return builtin_[cid];
  if (!has_record_) return 0;
  const KL_BYTE* record = record_.Record(cid);
  return record ? static_cast<KL_UINT16>(record[0] | (record[1] << 8)) : 0;
}

KL_INT32 CPDF_CID2UnicodeMap::CIDFromUnicode(KL_DWORD unicode) const {
  if (unicode > 0xFFFF) return -1;
  ReverseTable& table = *reverse_;
  std::call_once(table.once, [this, &table] {
    // Every CID a scan would look at, mapped or not, so that unmapped CIDs
    // answer for 0 exactly as they do there.
    table.entries.resize(0x10000);
    for (KL_UINT32 cid = 0; cid < 0x10000; ++cid) {
      table.entries[cid] = (KL_UINT32{UnicodeFromCID(cid)} << 16) | cid;
    }
    std::sort(table.entries.begin(), table.entries.end());
  });
  const auto found = std::lower_bound(table.entries.begin(), table.entries.end(), unicode << 16);
  if (found == table.entries.end() || (*found >> 16) != unicode) return -1;
  return static_cast<KL_INT32>(*found & 0xFFFF);
}
