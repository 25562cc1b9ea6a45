#include "pdf/page/cpdf_resourcenamecache.h"

#include "pdf/document/cpdf_dictionary.h"

namespace resourcenamecache_detail {

bool AnyKeyContains(const CPDF_Dictionary* dict, const CKL_ByteString& prefix) {
  if (!dict) return false;
  CKL_ByteString key;
  for (KL_POSITION pos = dict->FirstPosition(); pos;) {
    dict->NextEntry(pos, key);
    if (key.Find(prefix) >= 0) return true;
  }
  return false;
}

}  // namespace resourcenamecache_detail

CKL_ByteString CPDF_ResourceNameCache::NextName(const CKL_ByteStringView& type,
                                                const CPDF_Dictionary* sub_dict) {
  const std::string key(type.GetPtr(), type.GetLength());
  auto found = entries_.find(key);
  if (found != entries_.end()) {
    Entry& entry = found->second;
    CKL_ByteString name = entry.prefix;
    name += CKL_ByteString::FormatInteger(entry.next++);
    return name;
  }
  const char letter = key.empty() ? 'X' : key[0];
  CKL_ByteString prefix;
  for (KL_INT32 n = 0;; ++n) {
    prefix = "KL";
    prefix += letter;
    prefix += CKL_ByteString::FormatInteger(n);
    if (!resourcenamecache_detail::AnyKeyContains(sub_dict, prefix)) break;
  }
  entries_[key] = Entry{prefix, 1};
  return prefix;
}
