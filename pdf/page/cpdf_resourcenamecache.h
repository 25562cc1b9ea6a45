// Resource names for very large pages: per resource type, a prefix that no
// existing key of the type's sub-dictionary contains and a counter, so that
// naming costs the same however many resources the page has.
#ifndef PDF_PAGE_CPDF_RESOURCENAMECACHE_H_
#define PDF_PAGE_CPDF_RESOURCENAMECACHE_H_

#include <map>
#include <string>

#include "base/ckl_bytestring.h"
#include "pdf/document/fwd.h"

class CPDF_ResourceNameCache {
 public:
  // The next name for the type ("Font", "ExtGState", ...). The first call
  // for a type picks the prefix "KL" + its first letter + n for the first
  // n = 0, 1, ... that no key of the sub-dictionary (may be null) contains,
  // and answers the prefix itself; later calls answer the prefix followed by
  // 1, 2, ... The sub-dictionary is not consulted again.
  CKL_ByteString NextName(const CKL_ByteStringView& type, const CPDF_Dictionary* sub_dict);

 private:
  struct Entry {
    CKL_ByteString prefix;
    KL_INT32 next = 1;
  };
  std::map<std::string, Entry> entries_;
};

#endif  // PDF_PAGE_CPDF_RESOURCENAMECACHE_H_
