// CPDF_LinkList: the link annotations of pages, found in their "Annots" and
// kept per page (by the page's object number) for the list's life.
#ifndef PDF_INTERACTIVE_CPDF_LINKLIST_H_
#define PDF_INTERACTIVE_CPDF_LINKLIST_H_

#include <memory>
#include <unordered_map>

#include "base/ckl_basicarray.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"

class CPDF_LinkList {
 public:
  using LinkArray = CKL_ArrayTemplate<CPDF_Dictionary*>;

  // Borrowed: the document must outlive the list.
  explicit CPDF_LinkList(CPDF_Document* document) : document_(document) {}
  CPDF_LinkList(const CPDF_LinkList&) = delete;
  CPDF_LinkList& operator=(const CPDF_LinkList&) = delete;

  // Borrowed, valid while the list lives: the page's link dictionaries in
  // "Annots" order (Subtype Link). Null for a page without object number.
  const LinkArray* GetPageLinks(const CPDF_Dictionary* page);
  int CountLinks(const CPDF_Dictionary* page);
  // Borrowed: the link at the index, or null.
  CPDF_Dictionary* GetLink(const CPDF_Dictionary* page, int index);
  // Borrowed: the first link in "Annots" order whose rectangle holds the
  // point (page space), borders included; null when none does.
  CPDF_Dictionary* GetLinkAtPoint(const CPDF_Dictionary* page, KL_FLOAT x, KL_FLOAT y);

  CPDF_Document* GetDocument() const { return document_; }

 private:
  CPDF_Document* document_;
  std::unordered_map<KL_UINT32, std::unique_ptr<LinkArray>> pages_;
};

#endif  // PDF_INTERACTIVE_CPDF_LINKLIST_H_
