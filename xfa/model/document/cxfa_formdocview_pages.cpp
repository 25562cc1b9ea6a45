// The pages a node's layout pieces lie on, for the scripts' layout
// questions.
#include <vector>

#include "xfa/model/document/cxfa_formdocview.h"
#include "xfa/model/layout/cxfa_layoutitem.h"
#include "xfa/model/layout/cxfa_layoutprocessor.h"

namespace xfa_formdocview_pages {

int32_t PageIndexOf(CXFA_LayoutProcessor* layout, const CXFA_LayoutItem* item) {
  CXFA_LayoutPage* page = item && item->block ? item->block->GetPage() : nullptr;
  if (!page) return -1;
  for (KL_INT32 i = 0; i < layout->CountPages(); ++i) {
    if (layout->GetPage(i) == page) return i;
  }
  return -1;
}

}  // namespace xfa_formdocview_pages

int32_t CXFA_FormDocView::GetAbsPageOfNode(CXFA_Node* node) {
  CXFA_LayoutItem* item = layout_ && node ? layout_->GetLayoutItem(node) : nullptr;
  return item ? xfa_formdocview_pages::PageIndexOf(layout_, item) : -1;
}

int32_t CXFA_FormDocView::GetPageSpanOfNode(CXFA_Node* node) {
  CXFA_LayoutItem* item = layout_ && node ? layout_->GetLayoutItem(node) : nullptr;
  std::vector<int32_t> pages;
  // The pieces of one node follow each other in layout order; the cap
  // keeps a damaged chain from looping.
  for (int32_t guard = 0; item && guard < 1000000; item = item->next, ++guard) {
    const int32_t index = xfa_formdocview_pages::PageIndexOf(layout_, item);
    if (index < 0) continue;
    bool seen = false;
    for (int32_t page : pages) seen = seen || page == index;
    if (!seen) pages.push_back(index);
  }
  return static_cast<int32_t>(pages.size());
}
