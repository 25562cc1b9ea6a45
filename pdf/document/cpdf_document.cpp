#include "pdf/document/cpdf_document.h"

#include <algorithm>
#include <limits>

#include "base/ckl_mapptrtoptr.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"

namespace document_detail {

void* NodeKey(const CPDF_Dictionary* node) {
  return const_cast<void*>(static_cast<const void*>(node));
}

// Page-tree nodes already met by a walk. A walk that cannot record a node
// (memory ran out) stops rather than risk walking a cycle.
//
// The first few nodes are kept in the set itself: a lookup of a page walks
// the few nodes above it, once for every page of a document read page by
// page, and a map would take its table and a block of entries each time.
class NodeSet {
 public:
  bool Contains(const CPDF_Dictionary* node) const {
    if (in_map_) return nodes_.GetValueAt(NodeKey(node)) != nullptr;
    return std::find(few_, few_ + few_count_, node) != few_ + few_count_;
  }
  [[nodiscard]] bool Insert(const CPDF_Dictionary* node) {
    if (!in_map_) {
      if (Contains(node)) return true;
      if (few_count_ < kFew) {
        few_[few_count_++] = node;
        return true;
      }
      if (!MoveToMap()) return false;
    }
    return nodes_.SetAt(NodeKey(node), NodeKey(node));
  }
  void Remove(const CPDF_Dictionary* node) {
    if (in_map_) {
      (void)nodes_.RemoveKey(NodeKey(node));
      return;
    }
    const CPDF_Dictionary** end = few_ + few_count_;
    const CPDF_Dictionary** found = std::find(few_, end, node);
    if (found != end) *found = few_[--few_count_];
  }

 private:
  static constexpr int kFew = 8;

  // False, with the nodes still held in place, when memory runs out.
  bool MoveToMap() {
    nodes_.InitHashTable(257, false);
    for (int i = 0; i < few_count_; ++i) {
      if (!nodes_.SetAt(NodeKey(few_[i]), NodeKey(few_[i]))) {
        nodes_.RemoveAll();
        return false;
      }
    }
    in_map_ = true;
    few_count_ = 0;
    return true;
  }

  const CPDF_Dictionary* few_[kFew] = {};
  int few_count_ = 0;
  bool in_map_ = false;
  CKL_MapPtrToPtr nodes_;
};

// Page-tree nodes are told from pages by their Kids key.
bool IsTreeNode(const CPDF_Dictionary* dict) { return dict->HasKey("Kids"); }

KL_INT32 SaturateToInt32(KL_INT64 value) {
  if (value > std::numeric_limits<KL_INT32>::max()) return std::numeric_limits<KL_INT32>::max();
  if (value < std::numeric_limits<KL_INT32>::min()) return std::numeric_limits<KL_INT32>::min();
  return static_cast<KL_INT32>(value);
}

bool IsReferenceTo(const CPDF_Object* object, KL_UINT32 objnum) {
  return object && object->IsReference() && object->AsReference()->GetRefObjNum() == objnum;
}

bool IsFormStream(const CPDF_Object* object) {
  if (!object || !object->IsStream()) return false;
  const CPDF_Dictionary* dict = object->AsStream()->GetDict();
  return dict && dict->GetString("Subtype") == "Form";
}

// Counts pages below a node. A node met again on the way down (a Kids
// cycle) counts 0; a node already counted (a subtree shared by several
// parents) gives its earlier sum, so no tree costs more than one visit per
// node.
class PageCounter {
 public:
  PageCounter() { counted_.InitHashTable(257, false); }

  KL_INT64 Count(CPDF_Dictionary* node, KL_INT32 depth) {
    if (depth > CPDF_Document::kMaxCountDepth) return 0;
    KL_INT32 count = node->GetInteger("Count");
    if (count >= 1 && count <= CPDF_Document::kMaxTrustedCount) return count;
    void* earlier = nullptr;
    if (counted_.Lookup(NodeKey(node), earlier)) return reinterpret_cast<KL_INTPTR>(earlier);
    if (on_path_.Contains(node)) return 0;
    CPDF_Array* kids = node->GetArray("Kids");
    if (!kids || !on_path_.Insert(node)) return 0;
    KL_INT64 sum = 0;
    for (KL_INT32 i = 0; i < kids->GetCount(); ++i) {
      CPDF_Dictionary* kid = kids->GetDict(i);
      if (!kid) continue;
      sum += IsTreeNode(kid) ? Count(kid, depth + 1) : 1;
      if (sum >= std::numeric_limits<KL_INT32>::max()) sum = std::numeric_limits<KL_INT32>::max();
    }
    on_path_.Remove(node);
    node->PutInteger("Count", static_cast<KL_INT32>(sum));
    (void)counted_.SetAt(NodeKey(node), reinterpret_cast<void*>(static_cast<KL_INTPTR>(sum)));
    return sum;
  }

 private:
  NodeSet on_path_;
  CKL_MapPtrToPtr counted_;
};

// The search of IndexOfPage. Pages before the first unknown page-list entry
// are known not to be the one sought, so whole subtrees are skipped while
// their Count fits in the skip count. Each tree node is searched once: a
// node met again (a cycle, or a subtree shared by two parents) is not
// searched again.
class PageIndexSearch {
 public:
  PageIndexSearch(KL_UINT32 objnum, KL_INT64 skip) : objnum_(objnum), skip_(skip) {}

  // The running index of the page, or -1. hit_by_reference is set when the
  // answer came from a reference in a flat node's Kids.
  KL_INT64 Search(CPDF_Dictionary* node, KL_INT32 depth, bool& hit_by_reference) {
    if (!IsTreeNode(node)) {
      if (node->GetObjNum() == objnum_) return index_;
      if (skip_ > 0) --skip_;
      ++index_;
      return -1;
    }
    CPDF_Array* kids = node->GetArray("Kids");
    if (!kids || depth >= CPDF_Document::kMaxPageTreeDepth) return -1;
    KL_INT32 count = node->GetInteger("Count");
    if (static_cast<KL_UINT64>(skip_) >= static_cast<KL_UINT32>(count)) {
      skip_ -= static_cast<KL_UINT32>(count);
      index_ += static_cast<KL_UINT32>(count);
      return -1;
    }
    if (searched_.Contains(node) || !searched_.Insert(node)) return -1;
    // A node with as many kids as pages holds only pages; its references
    // give the answer without loading a kid.
    if (count != 0 && count == kids->GetCount()) {
      for (KL_INT32 i = 0; i < kids->GetCount(); ++i) {
        if (IsReferenceTo(kids->GetRawValue(i), objnum_)) {
          hit_by_reference = true;
          return index_ + i;
        }
      }
    }
    for (KL_INT32 i = 0; i < kids->GetCount(); ++i) {
      CPDF_Dictionary* kid = kids->GetDict(i);
      if (!kid || kid == node) continue;
      KL_INT64 found = Search(kid, depth + 1, hit_by_reference);
      if (found != -1) return found;
    }
    return -1;
  }

 private:
  KL_UINT32 objnum_;
  KL_INT64 skip_;
  KL_INT64 index_ = 0;
  NodeSet searched_;
};

}  // namespace document_detail

CPDF_Document::CPDF_Document(IPDF_ObjectLoader* loader) : objects_(loader) {
  if (CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance()) {
    if (CPDF_PageModule* module = registry->GetPageModule())
      page_data_ = module->CreateDocData(this);
    if (CPDF_RenderModule* module = registry->GetRenderModule())
      render_data_ = module->CreateDocData(this);
  }
}

CPDF_Document::~CPDF_Document() {
  // Modules' private items may still reach the page and render data.
  ClearAll();
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  if (registry && render_data_) {
    if (CPDF_RenderModule* module = registry->GetRenderModule())
      module->DestroyDocData(render_data_);
  }
  if (registry && page_data_) {
    if (CPDF_PageModule* module = registry->GetPageModule()) module->DestroyDocData(page_data_);
  }
}

std::unique_ptr<CPDF_Document> CPDF_Document::ConstructNew() {
  return std::unique_ptr<CPDF_Document>(new CPDF_Document(nullptr));
}

bool CPDF_Document::InitEmpty() {
  CPDF_ObjectPtr<CPDF_Dictionary> root(CPDF_Dictionary::Create());
  if (!root) return false;
  root->PutName("Type", "Catalog");
  if (objects_.AddObject(root.get()) == 0) return false;
  root_ = root.release();

  CPDF_ObjectPtr<CPDF_Dictionary> pages(CPDF_Dictionary::Create());
  if (!pages) return false;
  pages->PutName("Type", "Pages");
  pages->PutInteger("Count", 0);
  pages->Put("Kids", CPDF_Array::Create());
  if (!pages->GetArray("Kids") || objects_.AddObject(pages.get()) == 0) return false;
  root_->Put("Pages", pages.release(), &objects_);

  CPDF_ObjectPtr<CPDF_Dictionary> info(CPDF_Dictionary::Create());
  if (!info || objects_.AddObject(info.get()) == 0) return false;
  info_ = info.release();
  return root_->GetDict("Pages") != nullptr;
}

CPDF_Dictionary* CPDF_Document::DictOfObject(KL_UINT32 objnum) {
  if (objnum == 0) return nullptr;
  CPDF_Object* object = objects_.GetObject(objnum);
  return object ? object->GetDict() : nullptr;
}

void CPDF_Document::ReadCatalog() { ReadCatalogLinearized(nullptr); }

void CPDF_Document::ReadCatalogLinearized(const CPDF_Dictionary* linearization) {
  IPDF_ObjectLoader* loader = GetLoader();
  if (!loader) return;
  objects_.SetLastObjNum(loader->MaxObjectNumber());
  if (linearization) linearized_ = 1;
  root_ = DictOfObject(loader->RootObjectNumber());
  if (!root_) {
    ForgetLastWalk();
    page_list_.RemoveAll();
    return;
  }
  info_ = DictOfObject(loader->InfoObjectNumber());
  id1_.Empty();
  id2_.Empty();
  if (CPDF_Array* id = loader->GetFileID()) {
    id1_ = id->GetString(0);
    id2_ = id->GetString(1);
  }
  if (!linearization) {
    ResizePageList();
    return;
  }
  auto number = [linearization](const char* key, KL_INT32& value) {
    const CPDF_Object* object = linearization->GetRawValue(key);
    if (!object || !object->IsNumber()) return false;
    value = object->GetInteger();
    return true;
  };
  KL_INT32 page_count = 0;
  number("N", page_count);
  KL_INT32 objnum = 0;
  if (number("O", objnum)) first_page_objnum_ = static_cast<KL_UINT32>(objnum);
  number("P", first_page_index_);
  ForgetLastWalk();
  if (page_count < 0 || !page_list_.SetSize(page_count, -1)) page_list_.RemoveAll();
}

void CPDF_Document::SetRootObject(KL_UINT32 objnum) { root_ = DictOfObject(objnum); }

void CPDF_Document::SetInfoObject(KL_UINT32 objnum) { info_ = DictOfObject(objnum); }

CPDF_Dictionary* CPDF_Document::GetPagesDict() const {
  return root_ ? root_->GetDict("Pages") : nullptr;
}

void CPDF_Document::RememberPage(KL_INT64 index, KL_UINT32 objnum) {
  if (index >= 0 && index < page_list_.GetSize()) page_list_[static_cast<KL_INT32>(index)] = objnum;
}

bool CPDF_Document::SetPageObjects(const CKL_ArrayTemplate<KL_UINT32>& objnums) {
  CKL_ArrayTemplate<KL_UINT32> list;
  if (!list.SetSize(objnums.GetSize(), -1)) return false;
  for (KL_INT32 i = 0; i < objnums.GetSize(); ++i) list[i] = objnums[i];
  ForgetLastWalk();
  page_list_ = std::move(list);
  return true;
}

CPDF_Dictionary* CPDF_Document::PageDictAt(KL_INT32 index) {
  // Looking a page up writes the page list and the last-walk record, and a
  // worker measuring page sizes looks pages up while the interface thread
  // draws others: the table's lock, which every load takes anyway, keeps
  // one walk at a time.
  KL_ScopedLock lock(objects_.GetLock());
  if (index < 0 || index >= page_list_.GetSize()) return nullptr;
  if (linearized_ && first_page_objnum_ && index == first_page_index_)
    return DictOfObject(first_page_objnum_);
  if (KL_UINT32 objnum = page_list_[index]) return DictOfObject(objnum);
  CPDF_Dictionary* pages = GetPagesDict();
  if (!pages) return nullptr;
  CPDF_Dictionary* page = WalkToPage(pages, index);
  if (page) RememberPage(index, page->GetObjNum());
  return page;
}

CPDF_Dictionary* CPDF_Document::WalkToPage(CPDF_Dictionary* pages, KL_INT32 index) {
  // The walk only descends, so the nodes on its way are the ones it has
  // met; a kid among them is a cycle and is passed over.
  document_detail::NodeSet path;
  CPDF_Dictionary* node = pages;
  KL_INT64 remaining = index;
  // Levels 0..level-1 went the way the last walk went, so at this level the
  // last walk's step may be taken up again: the kids before it are the same
  // kids seen from the same path.
  bool same_way = true;
  // Keeps the steps of the first `levels` levels, which this walk took.
  auto keep_steps = [this](KL_INT32 levels) {
    (void)last_walk_.SetSize(std::min(levels, last_walk_.GetSize()), -1);
  };
  for (KL_INT32 level = 0;; ++level) {
    CPDF_Array* kids = node->GetArray("Kids");
    if (!kids || level >= kMaxPageTreeDepth || !path.Insert(node)) {
      keep_steps(level);
      return !kids && remaining == 0 ? node : nullptr;
    }
    // A node with as many kids as pages holds only pages: the page sought
    // is its kid at that position, found without loading the kids before
    // it (so that going through a flat tree page by page stays linear).
    // A kid that turns out to be no page sends the walk the long way.
    if (remaining < kids->GetCount() && node->GetInteger("Count") == kids->GetCount()) {
      CPDF_Dictionary* kid = kids->GetDict(static_cast<KL_INT32>(remaining));
      if (kid && !document_detail::IsTreeNode(kid) && !path.Contains(kid)) {
        keep_steps(level);
        return kid;
      }
    }
    const KL_INT64 at_node = remaining;
    KL_INT32 position = 0;
    bool resumed = false;
    if (same_way && level < last_walk_.GetSize()) {
      const WalkStep& step = last_walk_[level];
      if (step.node == node && step.kids == kids && step.kid_count == kids->GetCount() &&
          remaining >= step.pages_before) {
        position = step.position;
        remaining -= step.pages_before;
        resumed = true;
      }
    }
    CPDF_Dictionary* next = nullptr;
    CPDF_Dictionary* page = nullptr;
    for (; position < kids->GetCount(); ++position) {
      CPDF_Dictionary* kid = kids->GetDict(position);
      if (!kid || path.Contains(kid)) continue;
      if (document_detail::IsTreeNode(kid)) {
        KL_INT32 count = kid->GetInteger("Count");
        if (remaining < count) {
          next = kid;
          break;
        }
        remaining -= count;
        continue;
      }
      if (remaining == 0) {
        page = kid;
        break;
      }
      RememberPage(index - remaining, kid->GetObjNum());
      --remaining;
    }
    if (!next && !page) {
      keep_steps(level);
      return nullptr;
    }
    // Below a step that differs from the last walk's, its deeper steps
    // describe other kids.
    same_way = resumed && last_walk_[level].position == position;
    if (!same_way) keep_steps(level);
    const WalkStep step = {node, kids, kids->GetCount(), position, at_node - remaining};
    if (level < last_walk_.GetSize()) {
      last_walk_[level] = step;
    } else if (level == last_walk_.GetSize()) {
      // A step that cannot be recorded only costs speed later.
      (void)last_walk_.Add(step);
    }
    if (page) {
      keep_steps(level + 1);
      return page;
    }
    node = next;
  }
}

KL_INT32 CPDF_Document::IndexOfPage(KL_UINT32 objnum) {
  // 0 marks unknown entries; no page dictionary has that number.
  if (objnum == 0 || objnum == CPDF_Object::kDeletedObjNum) return -1;
  // It reads the page list that lookups on other threads write (PageDictAt).
  KL_ScopedLock lock(objects_.GetLock());
  KL_INT32 skip = -1;
  for (KL_INT32 i = 0; i < page_list_.GetSize(); ++i) {
    if (page_list_[i] == objnum) return i;
    if (skip < 0 && page_list_[i] == 0) skip = i;
  }
  CPDF_Dictionary* pages = GetPagesDict();
  if (!pages) return -1;
  document_detail::PageIndexSearch search(objnum, skip < 0 ? 0 : skip);
  bool hit_by_reference = false;
  KL_INT64 found = search.Search(pages, 0, hit_by_reference);
  if (found < 0 || found > std::numeric_limits<KL_INT32>::max()) return -1;
  if (hit_by_reference) RememberPage(found, objnum);
  return static_cast<KL_INT32>(found);
}

KL_INT32 PDF_CountPageTreeNodes(CPDF_Dictionary* node, KL_INT32 depth) {
  if (!node) return 0;
  document_detail::PageCounter counter;
  return document_detail::SaturateToInt32(counter.Count(node, depth));
}

KL_INT32 CPDF_Document::CountTreePages() {
  CPDF_Dictionary* pages = GetPagesDict();
  if (!pages) return 0;
  if (!document_detail::IsTreeNode(pages)) return 1;
  return PDF_CountPageTreeNodes(pages, 0);
}

void CPDF_Document::ResizePageList() {
  ForgetLastWalk();
  KL_INT32 count = CountTreePages();
  // A count too large to hold is a damaged tree; the pages are then not
  // reachable by index at all rather than partly.
  if (!page_list_.SetSize(count, -1)) page_list_.RemoveAll();
}

void CPDF_Document::RebuildPageList() {
  page_list_.RemoveAll();
  ResizePageList();
}

void CPDF_Document::VisitPages(IPDF_PageVisitor* visitor) {
  CPDF_Dictionary* pages = GetPagesDict();
  if (!pages || !visitor) return;
  CPDF_Array* root_kids = pages->GetArray("Kids");
  if (!root_kids) {
    visitor->VisitPage(pages);
    return;
  }
  // Depth-first with an explicit stack, so that deep trees do not deepen
  // the call stack; every tree node is walked once.
  document_detail::NodeSet walked;
  CKL_ArrayTemplate<CPDF_Array*> kids_stack;
  CKL_ArrayTemplate<KL_INT32> next_stack;
  if (!walked.Insert(pages) || !kids_stack.Add(root_kids) || !next_stack.Add(0)) return;
  while (KL_INT32 top = kids_stack.GetSize()) {
    CPDF_Array* kids = kids_stack[top - 1];
    KL_INT32 next = next_stack[top - 1];
    if (next >= kids->GetCount()) {
      kids_stack.RemoveAt(top - 1);
      next_stack.RemoveAt(top - 1);
      continue;
    }
    next_stack[top - 1] = next + 1;
    CPDF_Dictionary* kid = kids->GetDict(next);
    if (!kid) continue;
    if (!document_detail::IsTreeNode(kid)) {
      if (!visitor->VisitPage(kid)) return;
      continue;
    }
    if (walked.Contains(kid)) continue;
    if (!walked.Insert(kid)) return;
    CPDF_Array* sub_kids = kid->GetArray("Kids");
    if (!sub_kids) {
      if (!visitor->VisitPage(kid)) return;
      continue;
    }
    if (top >= kMaxPageTreeDepth) continue;
    if (!kids_stack.Add(sub_kids) || !next_stack.Add(0)) return;
  }
}

bool CPDF_Document::ContentSharedWithOtherPage(KL_UINT32 content_objnum,
                                               const CPDF_Dictionary* page) {
  for (KL_INT32 i = 0; i < PageCount(); ++i) {
    CPDF_Dictionary* other = PageDictAt(i);
    if (!other || other == page) continue;
    CPDF_Object* contents = other->GetRawValue("Contents");
    if (!contents) continue;
    if (document_detail::IsReferenceTo(contents, content_objnum)) return true;
    CPDF_Object* direct = contents->Resolve();
    if (!direct) continue;
    if (direct->GetObjNum() == content_objnum) return true;
    if (const CPDF_Array* array = direct->AsArray()) {
      for (KL_INT32 k = 0; k < array->GetCount(); ++k) {
        if (document_detail::IsReferenceTo(array->GetRawValue(k), content_objnum)) return true;
      }
    }
  }
  return false;
}

CPDF_Dictionary* CPDF_Document::InsertNewPage(KL_INT32 index) {
  CPDF_ObjectPtr<CPDF_Dictionary> page(CPDF_Dictionary::Create());
  if (!page) return nullptr;
  page->PutName("Type", "Page");
  if (objects_.AddObject(page.get()) == 0) return nullptr;
  CPDF_Dictionary* added = page.release();
  (void)InsertPageDict(index, added);
  return added;
}

KL_INT32 CPDF_Document::InsertPageDict(KL_INT32 index, CPDF_Dictionary* page) {
  CPDF_Dictionary* pages = GetPagesDict();
  // Kids, Parent and the page list refer to the page by its number.
  if (!pages || !page || !page->IsIndirect() || page->GetObjNum() == CPDF_Object::kDeletedObjNum)
    return -1;
  KL_INT32 count = pages->GetInteger("Count");
  if (index < 0 || index > count) return -1;
  if (index == PageCount()) {
    CPDF_Array* kids = pages->GetArray("Kids");
    if (!kids) {
      pages->Put("Kids", CPDF_Array::Create());
      kids = pages->GetArray("Kids");
      if (!kids) return -1;
    }
    if (!kids->Append(page, &objects_)) return -1;
    pages->PutInteger("Count", document_detail::SaturateToInt32(KL_INT64{count} + 1));
    if (pages->IsIndirect()) page->PutReference("Parent", &objects_, pages->GetObjNum());
  } else if (!EditPageTree(pages, index, page)) {
    return -1;
  }
  ForgetLastWalk();
  if (!page_list_.InsertAt(index, page->GetObjNum())) RebuildPageList();
  return index;
}

void CPDF_Document::RemovePage(KL_INT32 index) {
  CPDF_Dictionary* pages = GetPagesDict();
  if (!pages || index < 0 || index >= pages->GetInteger("Count")) return;
  if (!EditPageTree(pages, index, nullptr)) return;
  ForgetLastWalk();
  if (index < page_list_.GetSize()) page_list_.RemoveAt(index);
}

bool CPDF_Document::EditPageTree(CPDF_Dictionary* node, KL_INT32 n, CPDF_Dictionary* page) {
  // Pages and tree nodes are told apart as the walks do (by the Kids key),
  // so that the page edited at an index is the one PageDictAt gives there.
  // The descent never goes back up: the nodes on the way are all it has
  // met, and the Counts to change are theirs.
  document_detail::NodeSet on_path;
  CKL_ArrayTemplate<CPDF_Dictionary*> path;
  KL_INT64 remaining = n;
  for (;;) {
    if (path.GetSize() >= kMaxPageTreeDepth) return false;
    CPDF_Array* kids = node->GetArray("Kids");
    if (!kids || !on_path.Insert(node) || !path.Add(node)) return false;
    CPDF_Dictionary* next = nullptr;
    KL_INT32 at = -1;
    for (KL_INT32 i = 0; i < kids->GetCount() && !next && at < 0; ++i) {
      CPDF_Dictionary* kid = kids->GetDict(i);
      if (!kid || on_path.Contains(kid)) continue;
      if (document_detail::IsTreeNode(kid)) {
        KL_INT32 count = kid->GetInteger("Count");
        if (remaining < count)
          next = kid;
        else
          remaining -= count;
      } else if (remaining == 0) {
        at = i;
      } else {
        --remaining;
      }
    }
    if (at >= 0) {
      if (page) {
        if (!kids->InsertAt(at, page, &objects_)) return false;
        if (node->IsIndirect()) page->PutReference("Parent", &objects_, node->GetObjNum());
      } else {
        kids->RemoveAt(at);
      }
      KL_INT64 step = page ? 1 : -1;
      for (KL_INT32 i = 0; i < path.GetSize(); ++i) {
        path[i]->PutInteger("Count",
                            document_detail::SaturateToInt32(path[i]->GetInteger("Count") + step));
      }
      return true;
    }
    if (!next) return false;
    node = next;
  }
}

KL_DWORD CPDF_Document::PermissionBits() const {
  IPDF_ObjectLoader* loader = GetLoader();
  return loader ? loader->PermissionBits() : 0xFFFFFFFF;
}

bool CPDF_Document::HasOwnerAccess() const {
  IPDF_ObjectLoader* loader = GetLoader();
  return loader ? loader->HasOwnerAccess() : true;
}

bool CPDF_Document::IsFormXObject(KL_UINT32 objnum, bool& is_form) {
  is_form = false;
  IPDF_ObjectLoader* loader = GetLoader();
  // Numbers beyond the file's cross-reference are objects made in memory,
  // which only the table can answer for.
  if (!loader || objnum > loader->MaxObjectNumber()) {
    is_form = document_detail::IsFormStream(objects_.GetObject(objnum));
    return true;
  }
  return loader->IsFormXObject(objnum, is_form);
}
