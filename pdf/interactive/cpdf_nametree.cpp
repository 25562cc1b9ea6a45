#include "pdf/interactive/cpdf_nametree.h"

#include <vector>

#include "base/ckl_bytestring.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/pdf_textstring.h"

namespace nametree_detail {

CKL_WideString DecodedKey(const CPDF_Array* array, KL_INT32 index) {
  CKL_WideString key;
  PDF_TextStringToWide(key, array->GetString(index));
  return key;
}

// Depth and first-entry check shared by the three walks, so that they
// refuse the same nodes in the same order: false when the node is to be
// treated as empty; otherwise it is now marked entered.
bool Enter(const CPDF_Dictionary* node, int depth, CPDF_NameTreeVisits& visited) {
  if (!node || depth > kPDF_NameTreeMaxDepth) return false;
  void* key = const_cast<CPDF_Dictionary*>(node);
  void* seen;
  if (visited.Lookup(key, seen)) return false;
  return visited.SetAt(key, key);
}

// The entries of a node already entered.
int CountEntered(const CPDF_Dictionary* node, int depth, CPDF_NameTreeVisits& visited) {
  if (const CPDF_Array* names = node->GetArray("Names")) return names->GetCount() / 2;
  const CPDF_Array* kids = node->GetArray("Kids");
  if (!kids) return 0;
  int count = 0;
  for (KL_INT32 i = 0; i < kids->GetCount(); ++i)
    count += PDF_CountNameTreeNode(kids->GetDict(i), depth + 1, visited);
  return count;
}

CPDF_String* NewKeyString(const CKL_WideString& name) {
  return CPDF_String::CreateFromWide(static_cast<CKL_WideStringView>(name));
}

// The leaves of a tree in the order the walks meet them, each with the
// nodes above it and its first position.
struct LeafPlace {
  std::vector<CPDF_Dictionary*> path;  // root first, the leaf last
  CPDF_Array* names = nullptr;
  int first_index = 0;
};

void CollectLeaves(CPDF_Dictionary* node, int depth, CPDF_NameTreeVisits& visited,
                   std::vector<CPDF_Dictionary*>& path, int& running,
                   std::vector<LeafPlace>& leaves) {
  if (!Enter(node, depth, visited)) return;
  path.push_back(node);
  if (CPDF_Array* names = node->GetArray("Names")) {
    leaves.push_back(LeafPlace{path, names, running});
    running += names->GetCount() / 2;
  } else if (const CPDF_Array* kids = node->GetArray("Kids")) {
    for (KL_INT32 i = 0; i < kids->GetCount(); ++i)
      CollectLeaves(kids->GetDict(i), depth + 1, visited, path, running, leaves);
  }
  path.pop_back();
}

// Makes a node's "Limits" admit name (a node without them admits all).
void WidenLimits(CPDF_Dictionary* node, const CKL_WideString& name) {
  CPDF_Array* limits = node->GetArray("Limits");
  if (!limits) return;
  while (limits->GetCount() < 2) {
    if (!limits->Append(NewKeyString(name))) return;
  }
  if (name.Compare(DecodedKey(limits, 0)) < 0) limits->ReplaceAt(0, NewKeyString(name));
  if (name.Compare(DecodedKey(limits, 1)) > 0) limits->ReplaceAt(1, NewKeyString(name));
}

// The leaf for a name that no leaf admits (the search recorded none): the
// last leaf whose first key is not greater than the name, else the first
// leaf; a root without any leaf gets a new one among its Kids. The Limits
// on the way down are widened so that the name search reaches the leaf.
CPDF_NameTreeLeaf PlaceOutsideLeaves(CPDF_Dictionary* root, const CKL_WideString& name) {
  CPDF_NameTreeVisits visited;
  std::vector<CPDF_Dictionary*> path;
  std::vector<LeafPlace> leaves;
  int running = 0;
  CollectLeaves(root, 0, visited, path, running, leaves);
  const LeafPlace* chosen = nullptr;
  for (const LeafPlace& leaf : leaves) {
    if (leaf.names->GetCount() >= 2 && DecodedKey(leaf.names, 0).Compare(name) <= 0) chosen = &leaf;
  }
  if (!chosen && !leaves.empty()) chosen = &leaves.front();
  CPDF_NameTreeLeaf result;
  if (chosen) {
    for (CPDF_Dictionary* node : chosen->path) WidenLimits(node, name);
    result.names = chosen->names;
    result.first_index = chosen->first_index;
    return result;
  }
  // Kids without a single leaf: a new leaf after them.
  CPDF_Array* kids = root->GetArray("Kids");
  CPDF_Dictionary* leaf = CPDF_Dictionary::Create();
  CPDF_Array* names = CPDF_Array::Create();
  if (!kids || !leaf || !names) {
    if (leaf) leaf->Release();
    if (names) names->Release();
    return result;
  }
  leaf->Put("Names", names);
  if (!kids->Append(leaf)) return result;
  WidenLimits(root, name);
  result.names = names;
  result.first_index = running;
  return result;
}

}  // namespace nametree_detail

int PDF_CountNameTreeNode(const CPDF_Dictionary* node, int depth, CPDF_NameTreeVisits& visited) {
  if (!nametree_detail::Enter(node, depth, visited)) return 0;
  return nametree_detail::CountEntered(node, depth, visited);
}

CPDF_Object* PDF_SearchNameNode(const CPDF_Dictionary* node, const CKL_WideString& name, int& index,
                                CPDF_NameTreeLeaf* leaf, int depth, CPDF_NameTreeVisits& visited) {
  using nametree_detail::DecodedKey;
  if (!nametree_detail::Enter(node, depth, visited)) return nullptr;
  // The root spans the whole tree, so its own "Limits" prune nothing: files
  // whose tree grew past stale root limits (qpdf leaves them) keep every name.
  const CPDF_Array* limits = depth > 0 ? node->GetArray("Limits") : nullptr;
  if (limits) {
    if (name.Compare(DecodedKey(limits, 0)) < 0 || name.Compare(DecodedKey(limits, 1)) > 0) {
      index += nametree_detail::CountEntered(node, depth, visited);
      return nullptr;
    }
  }
  if (CPDF_Array* names = node->GetArray("Names")) {
    const int pairs = names->GetCount() / 2;
    for (int i = 0; i < pairs; ++i) {
      const int order = DecodedKey(names, 2 * i).Compare(name);
      if (order > 0) break;
      if (leaf) {
        leaf->names = names;
        leaf->first_index = index;
      }
      if (order == 0) {
        index += i;
        return names->GetValue(2 * i + 1);
      }
    }
    index += pairs;
    return nullptr;
  }
  if (const CPDF_Array* kids = node->GetArray("Kids")) {
    for (KL_INT32 i = 0; i < kids->GetCount(); ++i) {
      if (CPDF_Object* found =
              PDF_SearchNameNode(kids->GetDict(i), name, index, leaf, depth + 1, visited))
        return found;
    }
  }
  return nullptr;
}

CPDF_Object* PDF_SearchNameNodeByIndex(const CPDF_Dictionary* node, int target, int& count,
                                       CKL_WideString& name, CPDF_NameTreeLeaf* leaf, int depth,
                                       CPDF_NameTreeVisits& visited) {
  if (!nametree_detail::Enter(node, depth, visited)) return nullptr;
  if (CPDF_Array* names = node->GetArray("Names")) {
    const int pairs = names->GetCount() / 2;
    if (target < count + pairs) {
      const int i = target - count;
      if (leaf) {
        leaf->names = names;
        leaf->first_index = count;
      }
      name = nametree_detail::DecodedKey(names, 2 * i);
      return names->GetValue(2 * i + 1);
    }
    count += pairs;
    return nullptr;
  }
  if (const CPDF_Array* kids = node->GetArray("Kids")) {
    for (KL_INT32 i = 0; i < kids->GetCount(); ++i) {
      if (CPDF_Object* found = PDF_SearchNameNodeByIndex(kids->GetDict(i), target, count, name,
                                                         leaf, depth + 1, visited))
        return found;
    }
  }
  return nullptr;
}

CPDF_NameTree::CPDF_NameTree(CPDF_Document* document, const CKL_ByteStringView& category)
    : root_(nullptr) {
  const CPDF_Dictionary* catalog = document ? document->GetRoot() : nullptr;
  const CPDF_Dictionary* names = catalog ? catalog->GetDict("Names") : nullptr;
  if (names) root_ = names->GetDict(category);
}

int CPDF_NameTree::GetCount() const {
  CPDF_NameTreeVisits visited;
  return PDF_CountNameTreeNode(root_, 0, visited);
}

int CPDF_NameTree::GetIndex(const CKL_WideString& name) const {
  CPDF_NameTreeVisits visited;
  int index = 0;
  return PDF_SearchNameNode(root_, name, index, nullptr, 0, visited) ? index : -1;
}

CPDF_Object* CPDF_NameTree::LookupValueByIndex(int index, CKL_WideString& name) const {
  if (index < 0) return nullptr;
  CPDF_NameTreeVisits visited;
  int count = 0;
  return PDF_SearchNameNodeByIndex(root_, index, count, name, nullptr, 0, visited);
}

CPDF_Object* CPDF_NameTree::LookupValue(const CKL_WideString& name) const {
  CPDF_NameTreeVisits visited;
  int index = 0;
  return PDF_SearchNameNode(root_, name, index, nullptr, 0, visited);
}

CPDF_Array* CPDF_NameTree::LookupNamedDest(CPDF_Document* document,
                                           const CKL_ByteStringView& name) const {
  CKL_WideString key;
  PDF_TextStringToWide(key, CKL_ByteString(name));
  CPDF_Object* value = LookupValue(key);
  if (!value) {
    const CPDF_Dictionary* catalog = document ? document->GetRoot() : nullptr;
    const CPDF_Dictionary* dests = catalog ? catalog->GetDict("Dests") : nullptr;
    if (!dests) return nullptr;
    value = dests->GetValue(name);
    if (!value) return nullptr;
  }
  if (CPDF_Array* array = value->AsArray()) return array;
  if (const CPDF_Dictionary* dict = value->AsDictionary()) return dict->GetArray("D");
  return nullptr;
}

int CPDF_NameTree::SetValue(CPDF_Document* document, const CKL_ByteStringView& category,
                            const CKL_WideString& name, CPDF_Object* value) {
  CPDF_ObjectPtr<CPDF_Object> owned(value);
  if (!value) return -1;
  CPDF_Dictionary* catalog = document ? document->GetRoot() : nullptr;
  if (!catalog) return -1;
  CPDF_IndirectObjectTable* table = document->GetObjectTable();
  CPDF_Dictionary* names = catalog->GetDict("Names");
  if (!names) {
    names = CPDF_Dictionary::Create();
    if (!names) return -1;
    catalog->Put("Names", names);
    if (catalog->GetDict("Names") != names) return -1;
  }
  CPDF_Dictionary* root = names->GetDict(category);
  if (!root) {
    root = CPDF_Dictionary::Create();
    if (!root) return -1;
    if (!table->AddObject(root)) {
      root->Release();
      return -1;
    }
    names->Put(category, root, table);
    if (names->GetDict(category) != root) return -1;
  }
  root_ = root;

  CPDF_NameTreeLeaf leaf;
  {
    CPDF_NameTreeVisits visited;
    int index = 0;
    PDF_SearchNameNode(root, name, index, &leaf, 0, visited);
  }
  if (!leaf.names) {
    if (root->GetArray("Names") || !root->GetArray("Kids")) {
      leaf.names = root->GetArray("Names");
      if (!leaf.names) {
        CPDF_Array* created = CPDF_Array::Create();
        if (!created) return -1;
        root->Put("Names", created);
        leaf.names = root->GetArray("Names");
        if (!leaf.names) return -1;
      }
      leaf.first_index = 0;
    } else {
      leaf = nametree_detail::PlaceOutsideLeaves(root, name);
      if (!leaf.names) return -1;
    }
  }
  // The search reads no Limits of the root, so a leaf found for the name can
  // lie outside them; they still take the name for readers that prune there.
  nametree_detail::WidenLimits(root, name);

  CPDF_Array* target = leaf.names;
  const int pairs = target->GetCount() / 2;
  int position = pairs;
  for (int i = 0; i < pairs; ++i) {
    const int order = nametree_detail::DecodedKey(target, 2 * i).Compare(name);
    if (order == 0)
      return target->ReplaceAt(2 * i + 1, owned.release(), table) ? leaf.first_index + i : -1;
    if (order > 0) {
      position = i;
      break;
    }
  }
  CPDF_String* key = nametree_detail::NewKeyString(name);
  if (!key || !target->InsertAt(2 * position, key)) return -1;
  if (!target->InsertAt(2 * position + 1, owned.release(), table)) {
    target->RemoveAt(2 * position);
    return -1;
  }
  return leaf.first_index + position;
}

bool CPDF_NameTree::Remove(int index, const CKL_WideString& name) {
  CKL_WideString key = name;
  CPDF_NameTreeLeaf leaf;
  CPDF_NameTreeVisits visited;
  if (key.IsEmpty()) {
    if (index < 0) return false;
    int count = 0;
    if (!PDF_SearchNameNodeByIndex(root_, index, count, key, &leaf, 0, visited)) return false;
  } else {
    int position = 0;
    if (!PDF_SearchNameNode(root_, key, position, &leaf, 0, visited)) return false;
  }
  CPDF_Array* names = leaf.names;
  if (!names || names->GetCount() < 2) return false;
  const int pairs = names->GetCount() / 2;
  for (int i = 0; i < pairs; ++i) {
    if (nametree_detail::DecodedKey(names, 2 * i) == key) {
      names->RemoveAt(2 * i + 1);
      names->RemoveAt(2 * i);
      return true;
    }
  }
  return false;
}
