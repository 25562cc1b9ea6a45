// CPDF_OutlineWalker: every item dictionary of a document's outline in
// document order (an item, then the items under its "First", then those
// after its "Next"). Damaged outlines cannot make it loop or run deep: each
// dictionary is listed once, and items more than kMaxDepth levels below the
// root are not listed (their parents count as leaves).
#ifndef PDF_INTERACTIVE_CPDF_OUTLINEWALKER_H_
#define PDF_INTERACTIVE_CPDF_OUTLINEWALKER_H_

#include <vector>

#include "base/kl_types.h"
#include "pdf/document/fwd.h"

class CPDF_OutlineWalker {
 public:
  static constexpr KL_INT32 kMaxDepth = 1000;

  // Borrowed: the document must outlive the walker.
  explicit CPDF_OutlineWalker(CPDF_Document* document) : document_(document) {}

  // Borrowed dictionaries of the catalog's "Outlines" tree; empty without
  // one. Never fails.
  std::vector<CPDF_Dictionary*> ListAll() const;
  // The item itself, then every item inside it, in document order (its
  // own "Next" siblings are not part of it).
  std::vector<CPDF_Dictionary*> ListSubtree(CPDF_Dictionary* item) const;

  CPDF_Document* GetDocument() const { return document_; }

 private:
  CPDF_Document* document_;
};

#endif  // PDF_INTERACTIVE_CPDF_OUTLINEWALKER_H_
