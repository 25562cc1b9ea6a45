#include "tools/panels/bookmarks/reader_outlineedit.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <unordered_set>
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/interactive/cpdf_dest.h"

namespace outlineedit_detail {

// Parent chains longer than this are damaged; walks up stop there.
constexpr int kMaxParentWalk = 100000;

// A file may store any Count: one step past either end of the 32-bit range
// stays at that end instead of wrapping to the other sign.
int32_t Clamped(int64_t count) {
  return static_cast<int32_t>(std::clamp<int64_t>(count, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

bool AllIndirect(std::initializer_list<const CPDF_Dictionary*> dicts) {
  for (const CPDF_Dictionary* dict : dicts)
    if (dict && !dict->IsIndirect()) return false;
  return true;
}

void Link(CPDF_Document* document, CPDF_Dictionary* from, const char* key, CPDF_Dictionary* to) {
  from->PutReference(key, document->GetObjectTable(), to->GetObjNum());
}

bool HasKey(const CPDF_Dictionary* dict, const char* key) {
  return dict && dict->GetRawValue(key) != nullptr;
}

// Whether `item` is `dict` or one of its ancestors through "Parent"; a
// parent chain that loops ends the walk.
bool IsSelfOrAncestor(const CPDF_Dictionary* item, const CPDF_Dictionary* dict) {
  std::unordered_set<const CPDF_Dictionary*> seen;
  for (int steps = 0; dict && steps < kMaxParentWalk; ++steps) {
    if (dict == item) return true;
    if (!seen.insert(dict).second) return false;
    dict = dict->GetDict("Parent");
  }
  return false;
}

// Whether `dict` lies in the subtree of `item` as "First" and "Next" reach
// it, the way every reader walks the outline; "Parent" may say otherwise
// in a damaged file. Each dictionary is visited once.
bool IsInSubtree(const CPDF_Dictionary* item, const CPDF_Dictionary* dict) {
  std::unordered_set<const CPDF_Dictionary*> seen{item};
  std::vector<const CPDF_Dictionary*> firsts{item->GetDict("First")};
  while (!firsts.empty()) {
    const CPDF_Dictionary* at = firsts.back();
    firsts.pop_back();
    for (; at; at = at->GetDict("Next")) {
      if (at == dict) return true;
      if (!seen.insert(at).second) break;
      firsts.push_back(at->GetDict("First"));
    }
  }
  return false;
}

// Whether `item` is among the children of `parent`, walking "First" along
// "Next" and stopping at a dictionary met before; `previous` gets the child
// met just before it (null for the first). The chain, not the item's
// "Prev", says where it stands: many files store no "Prev" or a wrong one.
bool FindChild(CPDF_Dictionary* parent, const CPDF_Dictionary* item, CPDF_Dictionary** previous) {
  std::unordered_set<const CPDF_Dictionary*> seen;
  *previous = nullptr;
  for (CPDF_Dictionary* child = parent->GetDict("First"); child; child = child->GetDict("Next")) {
    if (child == item) return true;
    if (!seen.insert(child).second) return false;
    *previous = child;
  }
  return false;
}

// A parent's "Last" that named `item`, which now leaves from before
// `next`, names the child that ends the chain from `next` on (a file's
// "Last" need not be its last child); a chain that loops ends at the
// dictionary before the one met again.
void KeepLastOnTheChain(CPDF_Document* document, CPDF_Dictionary* parent,
                        const CPDF_Dictionary* item, CPDF_Dictionary* next) {
  if (parent->GetDict("Last") != item) return;
  std::unordered_set<const CPDF_Dictionary*> seen{item};
  CPDF_Dictionary* last = next;
  for (CPDF_Dictionary* at = next; at && seen.insert(at).second; at = at->GetDict("Next"))
    last = at;
  if (last->IsIndirect()) Link(document, parent, "Last", last);
}

}  // namespace outlineedit_detail

namespace oed = outlineedit_detail;

CPDF_Dictionary* Reader_OutlineRoot(CPDF_Document* document) {
  CPDF_Dictionary* catalog = document ? document->GetRoot() : nullptr;
  return catalog ? catalog->GetDict("Outlines") : nullptr;
}

CPDF_Dictionary* Reader_EnsureOutlineRoot(CPDF_Document* document) {
  if (CPDF_Dictionary* root = Reader_OutlineRoot(document)) return root;
  CPDF_Dictionary* catalog = document ? document->GetRoot() : nullptr;
  if (!catalog) return nullptr;
  CPDF_Dictionary* root = CPDF_Dictionary::Create();
  if (!root) return nullptr;
  root->PutName("Type", "Outlines");
  root->Put("First", CPDF_Null::Create());
  root->Put("Last", CPDF_Null::Create());
  root->PutInteger("Count", 0);
  const KL_UINT32 objnum = document->GetObjectTable()->AddObject(root);
  if (!objnum) {
    root->Release();
    return nullptr;
  }
  catalog->PutReference("Outlines", document->GetObjectTable(), objnum);
  return root;
}

int32_t Reader_CountAfterAdding(const CPDF_Dictionary* parent) {
  const int64_t n = parent ? parent->GetInteger("Count") : 0;
  if (oed::HasKey(parent, "Title")) return oed::Clamped(n > 0 ? n + 1 : n - 1);
  return oed::Clamped(n >= 0 ? n + 1 : n - 1);
}

int32_t Reader_CountAfterRemoving(const CPDF_Dictionary* parent, const CPDF_Dictionary* removed) {
  const int64_t n = parent ? parent->GetInteger("Count") : 0;
  const int64_t m = removed ? removed->GetInteger("Count") : 0;
  if (n > 0) return oed::Clamped(m > 0 ? n - m - 1 : n - 1);
  return oed::Clamped(m > 0 ? n + m + 1 : n + 1);
}

bool Reader_MoveOutlineItem(CPDF_Document* document, CPDF_Dictionary* item,
                            CPDF_Dictionary* new_parent, CPDF_Dictionary* new_previous) {
  if (!document || !item) return false;
  CPDF_Dictionary* n = new_parent ? new_parent : Reader_OutlineRoot(document);
  CPDF_Dictionary* p = item->GetDict("Parent");
  CPDF_Dictionary* prev = nullptr;
  if (!n || !p || !oed::FindChild(p, item, &prev)) return false;
  if (new_previous == item || oed::IsSelfOrAncestor(item, n) || oed::IsInSubtree(item, n))
    return false;
  CPDF_Dictionary* next = item->GetDict("Next");
  CPDF_Dictionary* s = new_previous;
  CPDF_Dictionary* s_next = s ? s->GetDict("Next") : nullptr;
  if (s_next == item) s_next = next;
  if (!oed::AllIndirect({item, p, n, prev, next, s, s_next, n->GetDict("First")})) return false;

  // Unlink.
  const int32_t item_count = item->GetInteger("Count");
  if (!prev && !next) {
    item->Remove("Next");
    item->Remove("Prev");
    item->Remove("Parent");
    p->Remove("First");
    p->Remove("Last");
    p->Remove("Count");
  } else {
    if (prev && next) {
      oed::Link(document, prev, "Next", next);
      oed::Link(document, next, "Prev", prev);
    } else if (prev) {
      prev->Remove("Next");
      oed::Link(document, p, "Last", prev);
    } else {
      next->Remove("Prev");
      oed::Link(document, p, "First", next);
    }
    if (next) oed::KeepLastOnTheChain(document, p, item, next);
    item->Remove("Next");
    item->Remove("Prev");
    if (oed::HasKey(p, "Count")) {
      const int64_t a = p->GetInteger("Count");
      const int64_t b = item_count;
      p->PutInteger(
          "Count", oed::Clamped(a < 0 ? (b > 0 ? a + 1 + b : a + 1) : (b > 0 ? a - b - 1 : a - 1)));
    }
  }

  // Link under n after s.
  CPDF_Dictionary* first = n->GetDict("First");
  if (first) {
    if (s && s_next) {
      oed::Link(document, item, "Prev", s);
      oed::Link(document, item, "Next", s_next);
      oed::Link(document, s_next, "Prev", item);
      oed::Link(document, s, "Next", item);
    } else if (s) {
      oed::Link(document, item, "Prev", s);
      item->Remove("Next");
      oed::Link(document, s, "Next", item);
      oed::Link(document, n, "Last", item);
    } else {
      oed::Link(document, item, "Next", first);
      item->Remove("Prev");
      oed::Link(document, first, "Prev", item);
      oed::Link(document, n, "First", item);
    }
    oed::Link(document, item, "Parent", n);
    const int64_t e = n->GetInteger("Count");
    const int64_t f = item_count;
    n->PutInteger("Count",
                  oed::Clamped(e < 0 ? (f > 0 ? e - f - 1 : e - 1) : (f > 0 ? e + f + 1 : e + 1)));
  } else {
    item->Remove("Next");
    item->Remove("Prev");
    oed::Link(document, item, "Parent", n);
    oed::Link(document, n, "First", item);
    oed::Link(document, n, "Last", item);
    n->PutInteger("Count", item_count > 0 ? oed::Clamped(int64_t{item_count} + 1) : 1);
  }
  return true;
}

bool Reader_LinkOutlineItem(CPDF_Document* document, CPDF_Dictionary* item, CPDF_Dictionary* parent,
                            CPDF_Dictionary* previous, CPDF_Dictionary* next) {
  CPDF_Dictionary* p = parent ? parent : Reader_EnsureOutlineRoot(document);
  if (!document || !item || !p || !oed::AllIndirect({item, p, previous, next})) return false;
  oed::Link(document, item, "Parent", p);
  if (previous) {
    oed::Link(document, previous, "Next", item);
    oed::Link(document, item, "Prev", previous);
  } else {
    oed::Link(document, p, "First", item);
  }
  if (next) {
    oed::Link(document, next, "Prev", item);
    oed::Link(document, item, "Next", next);
  } else {
    oed::Link(document, p, "Last", item);
  }
  // An item put back by an undo brings its open subtree's items with it,
  // as the removing rule took them away.
  const int64_t added = Reader_CountAfterAdding(p);
  const int64_t m = item->GetInteger("Count");
  p->PutInteger("Count", oed::Clamped(m > 0 ? (added > 0 ? added + m : added - m) : added));
  return true;
}

bool Reader_UnlinkOutlineItem(CPDF_Document* document, CPDF_Dictionary* item,
                              CPDF_Dictionary* parent, CPDF_Dictionary* previous,
                              CPDF_Dictionary* next) {
  CPDF_Dictionary* p = parent ? parent : Reader_OutlineRoot(document);
  // A direct item is held by the key that names it: relinking that key
  // would free the item while it is still being unlinked.
  if (!document || !item || !p || !oed::AllIndirect({item, p, previous, next})) return false;
  if (!previous && !next) {
    p->Remove("First");
    p->Remove("Last");
    p->Remove("Count");
    item->Remove("Parent");
    return true;
  }
  if (!previous) {
    next->Remove("Prev");
    oed::Link(document, p, "First", next);
    oed::KeepLastOnTheChain(document, p, item, next);
    item->Remove("Next");
  } else if (next) {
    oed::Link(document, previous, "Next", next);
    oed::Link(document, next, "Prev", previous);
    oed::KeepLastOnTheChain(document, p, item, next);
    item->Remove("Prev");
    item->Remove("Next");
  } else {
    previous->Remove("Next");
    oed::Link(document, p, "Last", previous);
    item->Remove("Prev");
  }
  item->Remove("Parent");
  p->PutInteger("Count", Reader_CountAfterRemoving(p, item));
  return true;
}

CPDF_Array* Reader_MakeViewDestination(CPDF_Document* document, int32_t page_index, int32_t kind,
                                       const float* params) {
  CPDF_Dictionary* page = document ? document->PageDictAt(page_index) : nullptr;
  if (!page) return nullptr;
  CPDF_IndirectObjectTable* table = document->GetObjectTable();
  const KL_UINT32 page_num = page->IsIndirect() ? page->GetObjNum() : table->AddObject(page);
  if (!page_num) return nullptr;
  CPDF_Array* dest = CPDF_Array::Create();
  if (!dest) return nullptr;
  dest->AppendReference(table, page_num);
  struct Fit {
    int32_t kind;
    const char* name;
    int count;
  };
  static constexpr Fit kFits[] = {{1, "XYZ", 3},  {2, "Fit", 0},  {3, "FitH", 1},
                                  {4, "FitV", 1}, {5, "FitR", 4}, {7, "FitBH", 1}};
  for (const Fit& fit : kFits) {
    if (fit.kind != kind) continue;
    dest->AppendName(fit.name);
    for (int i = 0; i < fit.count; ++i) dest->AppendNumber(params ? params[i] : 0.0f);
  }
  if (!table->AddObject(dest)) {
    dest->Release();
    return nullptr;
  }
  return dest;
}

CPDF_Dictionary* Reader_MakeGoToAction(CPDF_Document* document, CPDF_Array* destination) {
  if (!document || !destination || !destination->IsIndirect()) return nullptr;
  CPDF_Dictionary* action = CPDF_Dictionary::Create();
  if (!action) return nullptr;
  action->PutName("Type", "Action");
  action->PutName("S", "GoTo");
  action->PutReference("D", document->GetObjectTable(), destination->GetObjNum());
  if (!document->GetObjectTable()->AddObject(action)) {
    action->Release();
    return nullptr;
  }
  return action;
}

void Reader_PutOutlineColor(CPDF_Dictionary* item, uint32_t color) {
  if (!item) return;
  CPDF_Array* array = CPDF_Array::Create();
  if (!array) return;
  for (int shift = 0; shift <= 16; shift += 8)
    array->AppendNumber(static_cast<float>((color >> shift) & 0xFF) / 255.0f);
  item->Put("C", array);
}

CPDF_Dictionary* Reader_MakeOutlineItem(CPDF_Document* document, const CKL_WideString& title) {
  if (!document) return nullptr;
  CPDF_Dictionary* item = CPDF_Dictionary::Create();
  if (!item) return nullptr;
  item->Put("Title", CPDF_String::CreateFromWide(title));
  if (!document->GetObjectTable()->AddObject(item)) {
    item->Release();
    return nullptr;
  }
  return item;
}

CPDF_Array* Reader_MakeKeepZoomDestination(CPDF_Document* document, CPDF_Array* source,
                                           double zoom) {
  CPDF_Dest dest(source);
  CPDF_Array* out = CPDF_Array::Create();
  if (!out) return nullptr;
  const auto param = [&](int element) -> CPDF_Object* {
    return CPDF_Number::Create(static_cast<KL_INT32>(dest.GetParam(element - 2)));
  };
  CPDF_Object* left = nullptr;
  CPDF_Object* top = nullptr;
  switch (dest.GetZoomMode()) {
    case 1:  // XYZ
      left = param(2);
      top = param(3);
      break;
    case 2:  // Fit
      break;
    case 3:  // FitH
      top = param(2);
      break;
    case 4:  // FitV
      left = param(2);
      break;
    case 5:  // FitR
      left = param(2);
      top = param(5);
      break;
    default:
      return out;
  }
  out->AppendInteger(dest.GetPageIndex(document));
  out->AppendName("XYZ");
  out->Append(left ? left : CPDF_Null::Create());
  out->Append(top ? top : CPDF_Null::Create());
  out->AppendNumber(static_cast<float>(zoom));
  return out;
}
