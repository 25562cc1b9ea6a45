#include "pdf/interactive/cpdf_linklist.h"

#include "base/ckl_rect.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"

const CPDF_LinkList::LinkArray* CPDF_LinkList::GetPageLinks(const CPDF_Dictionary* page) {
  if (!page || !page->IsIndirect()) return nullptr;
  const KL_UINT32 objnum = page->GetObjNum();
  auto found = pages_.find(objnum);
  if (found != pages_.end()) return found->second.get();
  std::unique_ptr<LinkArray>& links = pages_[objnum];
  links = std::make_unique<LinkArray>();
  if (const CPDF_Array* annots = page->GetArray("Annots")) {
    for (KL_INT32 i = 0; i < annots->GetCount(); ++i) {
      CPDF_Dictionary* annot = annots->GetDict(i);
      if (annot && annot->GetString("Subtype") == CKL_ByteStringView("Link")) links->Add(annot);
    }
  }
  return links.get();
}

int CPDF_LinkList::CountLinks(const CPDF_Dictionary* page) {
  const LinkArray* links = GetPageLinks(page);
  return links ? links->GetSize() : 0;
}

CPDF_Dictionary* CPDF_LinkList::GetLink(const CPDF_Dictionary* page, int index) {
  const LinkArray* links = GetPageLinks(page);
  if (!links || index < 0 || index >= links->GetSize()) return nullptr;
  return links->GetAt(index);
}

CPDF_Dictionary* CPDF_LinkList::GetLinkAtPoint(const CPDF_Dictionary* page, KL_FLOAT x,
                                               KL_FLOAT y) {
  const LinkArray* links = GetPageLinks(page);
  if (!links) return nullptr;
  for (KL_INT32 i = 0; i < links->GetSize(); ++i) {
    CPDF_Dictionary* link = links->GetAt(i);
    if (link->GetRect("Rect").Contains(x, y)) return link;
  }
  return nullptr;
}
