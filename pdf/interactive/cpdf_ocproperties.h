// CPDF_OCProperties: a document's optional content (layers) as the catalog's
// "OCProperties" describes it: the groups ("OCGs"), the default configuration
// ("D") and the alternate ones ("Configs"); and which pages use which groups.
#ifndef PDF_INTERACTIVE_CPDF_OCPROPERTIES_H_
#define PDF_INTERACTIVE_CPDF_OCPROPERTIES_H_

#include <vector>

#include "base/ckl_stringview.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"
#include "pdf/interactive/cpdf_ocgrouplist.h"

// Whether a group or configuration dictionary's "Intent" (a name or an array
// of names) holds "All" or the intent; without "Intent", whether the intent
// equals the default one.
bool PDF_OCHasIntent(const CPDF_Dictionary* dict, const CKL_ByteStringView& intent,
                     const CKL_ByteStringView& default_intent);

class CPDF_OCProperties {
 public:
  // Borrowed: the document (may be null) must outlive the handle. The
  // configuration in use is "D", or without it the first "Configs"
  // dictionary meant for viewing.
  explicit CPDF_OCProperties(CPDF_Document* document);

  // Borrowed: the configuration in use, or null.
  CPDF_Dictionary* GetConfigInUse() const { return config_; }

  // 0 without "OCProperties"; else 1 + the number of "Configs".
  KL_INT32 CountConfigs() const;
  // Borrowed: 0 is "D", n is "Configs"[n - 1]; null when missing.
  CPDF_Dictionary* GetConfig(KL_INT32 number) const;
  CPDF_OCGroupList GetOCGs() const;
  // The "Order" of the configuration in use.
  CPDF_OCGroupList GetOrder() const;
  // Appends the groups the page's "Properties" use (directly or through a
  // membership dictionary), as often as they are named, and only those the
  // document lists; a negative index appends every listed group. Returns
  // the size of the output list.
  KL_INT32 GetOCGroups(std::vector<CPDF_Dictionary*>& groups, KL_INT32 page_index) const;
  // Appends in page order the page dictionaries that use the group; returns
  // how many were appended.
  KL_INT32 GetPagesOfOCG(const CPDF_Dictionary* group, std::vector<CPDF_Dictionary*>& pages) const;
  bool IsOCGInPage(const CPDF_Dictionary* page, const CPDF_Dictionary* group) const;

 private:
  CPDF_Dictionary* GetOCProperties() const;

  CPDF_Document* document_;
  CPDF_Dictionary* config_ = nullptr;
};

#endif  // PDF_INTERACTIVE_CPDF_OCPROPERTIES_H_
