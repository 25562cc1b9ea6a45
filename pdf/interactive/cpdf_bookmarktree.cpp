#include "pdf/interactive/cpdf_bookmarktree.h"

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"

CPDF_Bookmark CPDF_BookmarkTree::GetFirstChild(const CPDF_Bookmark& parent) const {
  const CPDF_Dictionary* node = parent.GetDict();
  if (!node) {
    const CPDF_Dictionary* catalog = document_ ? document_->GetRoot() : nullptr;
    node = catalog ? catalog->GetDict("Outlines") : nullptr;
  }
  return CPDF_Bookmark(node ? node->GetDict("First") : nullptr);
}

CPDF_Bookmark CPDF_BookmarkTree::GetNextSibling(const CPDF_Bookmark& bookmark) const {
  const CPDF_Dictionary* item = bookmark.GetDict();
  if (!item) return CPDF_Bookmark();
  CPDF_Dictionary* next = item->GetDict("Next");
  return CPDF_Bookmark(next == item ? nullptr : next);
}
