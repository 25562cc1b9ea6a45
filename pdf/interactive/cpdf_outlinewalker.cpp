#include "pdf/interactive/cpdf_outlinewalker.h"

#include <unordered_set>
#include <utility>

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"

namespace outlinewalker_detail {

// Lists `first` and its siblings with everything under them, `depth` being
// the level of `first` (1 for the root's children). The stack holds the
// next item to visit of every open level, so nesting costs no C++ stack.
void WalkLevels(const CPDF_Dictionary* root, CPDF_Dictionary* first, KL_INT32 depth,
                bool follow_first_next, std::vector<CPDF_Dictionary*>& out) {
  std::unordered_set<const CPDF_Dictionary*> seen;
  if (root) seen.insert(root);
  struct Level {
    CPDF_Dictionary* next;
    KL_INT32 depth;
  };
  std::vector<Level> stack;
  stack.push_back({first, depth});
  while (!stack.empty()) {
    Level& level = stack.back();
    CPDF_Dictionary* item = level.next;
    if (!item || !seen.insert(item).second) {
      stack.pop_back();
      continue;
    }
    const KL_INT32 item_depth = level.depth;
    // The subtree of a single item does not go on to the item's siblings.
    level.next = (stack.size() == 1 && !follow_first_next) ? nullptr : item->GetDict("Next");
    out.push_back(item);
    if (item_depth < CPDF_OutlineWalker::kMaxDepth) {
      CPDF_Dictionary* child = item->GetDict("First");
      if (child) stack.push_back({child, item_depth + 1});
    }
  }
}

}  // namespace outlinewalker_detail

std::vector<CPDF_Dictionary*> CPDF_OutlineWalker::ListAll() const {
  std::vector<CPDF_Dictionary*> out;
  CPDF_Dictionary* catalog = document_ ? document_->GetRoot() : nullptr;
  CPDF_Dictionary* root = catalog ? catalog->GetDict("Outlines") : nullptr;
  CPDF_Dictionary* first = root ? root->GetDict("First") : nullptr;
  if (first) outlinewalker_detail::WalkLevels(root, first, 1, true, out);
  return out;
}

std::vector<CPDF_Dictionary*> CPDF_OutlineWalker::ListSubtree(CPDF_Dictionary* item) const {
  std::vector<CPDF_Dictionary*> out;
  if (item) outlinewalker_detail::WalkLevels(nullptr, item, 1, false, out);
  return out;
}
