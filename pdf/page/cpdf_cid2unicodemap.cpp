#include "pdf/page/cpdf_cid2unicodemap.h"

#include "pdf/page/fonttables/pdf_builtincmap.h"

bool CPDF_CID2UnicodeMap::Load(CPDF_CMapCache* /*cache*/, KL_INT32 charset, bool /*may_notify*/) {
  charset_ = charset;
  builtin_ = nullptr;
  builtin_count_ = 0;
  record_.clear();
  has_record_ = false;
  PDF_BuiltinCIDToUnicode(charset, &builtin_, &builtin_count_);
  return IsLoaded();
}

bool CPDF_CID2UnicodeMap::IsLoaded() const { return builtin_count_ > 0 || has_record_; }

KL_UINT16 CPDF_CID2UnicodeMap::UnicodeFromCID(KL_DWORD cid) const {
  if (charset_ == PDF_CHARSET_UCS) return static_cast<KL_UINT16>(cid);
  if (cid < builtin_count_) return builtin_[cid];
  if (!has_record_ || cid < first_cid_ || cid > last_cid_) return 0;
  const KL_UINT64 offset = static_cast<KL_UINT64>(table_offset_) +
                           static_cast<KL_UINT64>(cid - first_cid_) * entry_size_;
  if (offset + 2 > record_.size()) return 0;
  return static_cast<KL_UINT16>(record_[offset] | (record_[offset + 1] << 8));
}
