// CPDF_BookmarkTree: the outline ("Outlines") of a document, walked item by
// item. GetNextSibling ends only a "Next" that is the item itself; walkers
// that must survive longer cycles keep a set of the items they met.
#ifndef PDF_INTERACTIVE_CPDF_BOOKMARKTREE_H_
#define PDF_INTERACTIVE_CPDF_BOOKMARKTREE_H_

#include "pdf/document/fwd.h"
#include "pdf/interactive/cpdf_bookmark.h"

class CPDF_BookmarkTree {
 public:
  // Borrowed: the document must outlive the handle.
  explicit CPDF_BookmarkTree(CPDF_Document* document) : document_(document) {}

  // The "First" item of the parent; a null parent stands for the catalog's
  // "Outlines".
  CPDF_Bookmark GetFirstChild(const CPDF_Bookmark& parent) const;
  // The "Next" item; null when there is none or it is the item itself.
  CPDF_Bookmark GetNextSibling(const CPDF_Bookmark& bookmark) const;

  CPDF_Document* GetDocument() const { return document_; }

 private:
  CPDF_Document* document_;
};

#endif  // PDF_INTERACTIVE_CPDF_BOOKMARKTREE_H_
