#include "pdf/interactive/cpdf_ocproperties.h"

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"

bool PDF_OCHasIntent(const CPDF_Dictionary* dict, const CKL_ByteStringView& intent,
                     const CKL_ByteStringView& default_intent) {
  const CPDF_Object* value = dict ? dict->GetValue("Intent") : nullptr;
  if (!value) return intent == default_intent;
  if (const CPDF_Array* array = value->AsArray()) {
    for (KL_INT32 i = 0; i < array->GetCount(); ++i) {
      CKL_ByteString text = array->GetString(i);
      if (text == "All" || text == intent) return true;
    }
    return false;
  }
  CKL_ByteString text = value->GetString();
  return text == "All" || text == intent;
}

namespace oc_properties {

// A dictionary's "Type", "OCG" when absent.
bool IsMembershipDict(const CPDF_Dictionary* dict) {
  return dict->GetStringDefault("Type", "OCG") == "OCMD";
}

}  // namespace oc_properties

CPDF_OCProperties::CPDF_OCProperties(CPDF_Document* document) : document_(document) {
  config_ = GetConfig(0);
  if (config_) return;
  for (KL_INT32 number = 1; number < CountConfigs(); ++number) {
    CPDF_Dictionary* config = GetConfig(number);
    if (config && PDF_OCHasIntent(config, "View", "View")) {
      config_ = config;
      return;
    }
  }
}

CPDF_Dictionary* CPDF_OCProperties::GetOCProperties() const {
  CPDF_Dictionary* root = document_ ? document_->GetRoot() : nullptr;
  return root ? root->GetDict("OCProperties") : nullptr;
}

KL_INT32 CPDF_OCProperties::CountConfigs() const {
  const CPDF_Dictionary* properties = GetOCProperties();
  if (!properties) return 0;
  const CPDF_Array* configs = properties->GetArray("Configs");
  return configs ? 1 + configs->GetCount() : 1;
}

CPDF_Dictionary* CPDF_OCProperties::GetConfig(KL_INT32 number) const {
  const CPDF_Dictionary* properties = GetOCProperties();
  if (number < 0 || !properties) return nullptr;
  if (number == 0) return properties->GetDict("D");
  const CPDF_Array* configs = properties->GetArray("Configs");
  if (!configs || number - 1 >= configs->GetCount()) return nullptr;
  return configs->GetDict(number - 1);
}

CPDF_OCGroupList CPDF_OCProperties::GetOCGs() const {
  const CPDF_Dictionary* properties = GetOCProperties();
  return properties ? CPDF_OCGroupList(properties->GetValue("OCGs")) : CPDF_OCGroupList();
}

CPDF_OCGroupList CPDF_OCProperties::GetOrder() const {
  return config_ ? CPDF_OCGroupList(config_->GetValue("Order")) : CPDF_OCGroupList();
}

KL_INT32 CPDF_OCProperties::GetOCGroups(std::vector<CPDF_Dictionary*>& groups,
                                        KL_INT32 page_index) const {
  CPDF_OCGroupList listed = GetOCGs();
  if (page_index < 0) {
    for (KL_INT32 i = 0; i < listed.CountGroups(); ++i) {
      if (CPDF_Dictionary* group = listed.GetGroup(i)) groups.push_back(group);
    }
    return static_cast<KL_INT32>(groups.size());
  }
  CPDF_Dictionary* page = document_ ? document_->PageDictAt(page_index) : nullptr;
  if (!page) return 0;
  const CPDF_Dictionary* resources = page->GetDict("Resources");
  const CPDF_Dictionary* properties = resources ? resources->GetDict("Properties") : nullptr;
  if (!properties) return 0;
  KL_POSITION position = properties->FirstPosition();
  while (position) {
    CKL_ByteString key;
    CPDF_Object* value = properties->NextEntry(position, key);
    CPDF_Dictionary* dict = value ? value->GetDict() : nullptr;
    if (!dict) continue;
    if (!oc_properties::IsMembershipDict(dict)) {
      if (listed.FindGroup(dict) >= 0) groups.push_back(dict);
      continue;
    }
    CPDF_OCGroupList members(dict->GetValue("OCGs"));
    for (KL_INT32 i = 0; i < members.CountGroups(); ++i) {
      CPDF_Dictionary* group = members.GetGroup(i);
      if (group && listed.FindGroup(group) >= 0) groups.push_back(group);
    }
  }
  return static_cast<KL_INT32>(groups.size());
}

KL_INT32 CPDF_OCProperties::GetPagesOfOCG(const CPDF_Dictionary* group,
                                          std::vector<CPDF_Dictionary*>& pages) const {
  if (!group || !document_) return 0;
  KL_INT32 appended = 0;
  for (KL_INT32 i = 0; i < document_->PageCount(); ++i) {
    CPDF_Dictionary* page = document_->PageDictAt(i);
    if (page && IsOCGInPage(page, group)) {
      pages.push_back(page);
      ++appended;
    }
  }
  return appended;
}

bool CPDF_OCProperties::IsOCGInPage(const CPDF_Dictionary* page,
                                    const CPDF_Dictionary* group) const {
  if (!page || !group) return false;
  const CPDF_Dictionary* resources = page->GetDict("Resources");
  const CPDF_Dictionary* properties = resources ? resources->GetDict("Properties") : nullptr;
  if (!properties) return false;
  KL_POSITION position = properties->FirstPosition();
  while (position) {
    CKL_ByteString key;
    CPDF_Object* value = properties->NextEntry(position, key);
    const CPDF_Dictionary* dict = value ? value->GetDict() : nullptr;
    if (!dict) continue;
    if (oc_properties::IsMembershipDict(dict)) {
      if (CPDF_OCGroupList(dict->GetValue("OCGs")).FindGroup(group) >= 0) return true;
    } else if (dict == group) {
      return true;
    }
  }
  return false;
}
