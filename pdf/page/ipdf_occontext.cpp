#include "pdf/page/ipdf_occontext.h"

#include "pdf/page/cpdf_pageobject.h"

bool IPDF_OCContext::CheckObjectVisible(const CPDF_PageObject* object) {
  const CPDF_ContentMarkData* marks = object->content_mark_.GetObject();
  if (!marks) return true;
  for (KL_INT32 i = 0; i < marks->CountItems(); ++i) {
    const CPDF_ContentMarkItem& item = marks->GetItem(i);
    if (item.name_ != "OC") continue;
    const CPDF_Dictionary* oc = item.GetDict();
    if (oc && !CheckOCGVisible(oc)) return false;
  }
  return true;
}
