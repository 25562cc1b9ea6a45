#include "markup/types/attachment/creader_nametree.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "markup/types/attachment/creader_embeddedfile.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/interactive/cpdf_nametree.h"

namespace reader_nametree_detail {

using Visited = std::unordered_set<const CPDF_Dictionary*>;

// A node may be entered once per walk and no deeper than the core's name
// trees allow: a "Kids" cycle or a tree thousands of levels deep must end.
bool Enter(const CPDF_Dictionary* node, int depth, Visited& visited) {
  if (!node || depth > kPDF_NameTreeMaxDepth) return false;
  return visited.insert(node).second;
}

CPDF_String* NewKeyString(const CKL_ByteString& key) { return CPDF_String::Create(key); }

// Calls visit(leaf, pair index) for every pair in tree order until it
// answers false.
template <typename Visit>
void WalkPairs(CPDF_Dictionary* root, Visit&& visit) {
  struct Pending {
    CPDF_Dictionary* node;
    int depth;
  };
  std::vector<Pending> stack;
  Visited visited;
  if (root) stack.push_back({root, 0});
  while (!stack.empty()) {
    Pending top = stack.back();
    stack.pop_back();
    if (!Enter(top.node, top.depth, visited)) continue;
    if (CPDF_Array* names = top.node->GetArray("Names")) {
      KL_INT32 pairs = names->GetCount() / 2;
      for (KL_INT32 d = 0; d < pairs; ++d) {
        if (!visit(names, d)) return;
      }
      continue;
    }
    CPDF_Array* kids = top.node->GetArray("Kids");
    if (!kids) continue;
    for (KL_INT32 i = kids->GetCount() - 1; i >= 0; --i) {
      CPDF_Object* kid = kids->GetValue(i);
      CPDF_Dictionary* dict = kid ? kid->AsDictionary() : nullptr;
      if (dict) stack.push_back({dict, top.depth + 1});
    }
  }
}

}  // namespace reader_nametree_detail

using namespace reader_nametree_detail;

CKL_ByteString CReader_NameTree::EncodeKey(const CKL_WideString& name) {
  CKL_ByteString text;
  PDF_WideToTextString(text, name, name.GetLength());
  std::vector<uint8_t> key;
  key.reserve(2 + 2 * static_cast<size_t>(text.GetLength()));
  key.push_back(0xFE);
  key.push_back(0xFF);
  for (int i = 0; i < text.GetLength(); ++i) {
    key.push_back(0);
    key.push_back(text.GetAt(i));
  }
  CKL_ByteString result;
  result.Load(key.data(), static_cast<int>(key.size()));
  return result;
}

bool CReader_NameTree::HoldsPlainKeys() const {
  bool plain = false;
  WalkPairs(root_, [&](CPDF_Array* leaf, KL_INT32 d) {
    CKL_ByteString first = leaf->GetString(2 * d);
    plain = first.GetLength() < 2 || static_cast<uint8_t>(first.GetAt(0)) != 0xFE ||
            static_cast<uint8_t>(first.GetAt(1)) != 0xFF;
    return false;
  });
  return plain;
}

CKL_ByteString CReader_NameTree::KeyOf(const CKL_WideString& name) const {
  // Other producers keep plain keys in the order of their text. Only a key
  // of the same form sorts among them by bytes where their text order puts
  // it; a marked one would go after all of them, and the peers' searches
  // would then miss names on either side of it.
  if (!HoldsPlainKeys()) return EncodeKey(name);
  CKL_ByteString text;
  PDF_WideToTextString(text, name, name.GetLength());
  return text;
}

bool CReader_NameTree::FindPath(const CKL_WideString& name,
                                CKL_ArrayTemplate<CPDF_Dictionary*>& path) const {
  if (!root_) return false;
  return FindPathOfKey(KeyOf(name), path);
}

bool CReader_NameTree::FindPathOfKey(const CKL_ByteString& key,
                                     CKL_ArrayTemplate<CPDF_Dictionary*>& path) const {
  if (!root_) return false;
  Visited visited;
  CPDF_Dictionary* node = root_;
  for (int depth = 0;; ++depth) {
    if (!Enter(node, depth, visited)) return false;
    if (node->GetArray("Names")) return path.Add(node);
    CPDF_Array* kids = node->GetArray("Kids");
    if (!kids || !path.Add(node)) return false;
    CPDF_Dictionary* next = nullptr;
    KL_INT32 count = kids->GetCount();
    for (KL_INT32 i = 0; i < count && !next; ++i) {
      CPDF_Object* kid = kids->GetValue(i);
      CPDF_Dictionary* dict = kid ? kid->AsDictionary() : nullptr;
      CPDF_Array* limits = dict ? dict->GetArray("Limits") : nullptr;
      if (!limits || limits->GetCount() < 2) continue;
      if (key.Compare(limits->GetString(1)) <= 0 || i == count - 1) next = dict;
    }
    if (!next) return true;
    node = next;
  }
}

CPDF_Object* CReader_NameTree::Lookup(const CKL_WideString& name) {
  CKL_ByteString key = KeyOf(name);
  CKL_ArrayTemplate<CPDF_Dictionary*> path;
  if (!FindPathOfKey(key, path) || path.GetSize() == 0) return nullptr;
  CPDF_Array* names = path[path.GetSize() - 1]->GetArray("Names");
  if (!names) return nullptr;
  KL_INT32 pairs = names->GetCount() / 2;
  for (KL_INT32 d = 0; d < pairs; ++d) {
    if (names->GetString(2 * d) == key) return names->GetRawValue(2 * d + 1);
  }
  return nullptr;
}

bool CReader_NameTree::Set(const CKL_WideString& name, CPDF_Object* value,
                           CPDF_Document* document) {
  if (value && (!document || value->GetObjNum() == 0)) return false;
  CKL_ByteString key = KeyOf(name);
  CKL_ArrayTemplate<CPDF_Dictionary*> path;
  if (!FindPathOfKey(key, path)) return false;
  return SetKeyInLeaf(key, value, path, document);
}

bool CReader_NameTree::SetInLeaf(const CKL_WideString& name, CPDF_Object* value,
                                 const CKL_ArrayTemplate<CPDF_Dictionary*>& path,
                                 CPDF_Document* document) {
  return SetKeyInLeaf(KeyOf(name), value, path, document);
}

bool CReader_NameTree::SetKeyInLeaf(const CKL_ByteString& key, CPDF_Object* value,
                                    const CKL_ArrayTemplate<CPDF_Dictionary*>& path,
                                    CPDF_Document* document) {
  if (path.GetSize() == 0) return false;
  CPDF_Array* names = path[path.GetSize() - 1]->GetArray("Names");
  if (!names) return false;
  if (value && (!document || value->GetObjNum() == 0)) return false;
  CPDF_IndirectObjectTable* table = document ? document->GetObjectTable() : nullptr;
  bool placed = false;
  KL_INT32 pairs = names->GetCount() / 2;
  for (KL_INT32 d = 0; d < pairs && !placed; ++d) {
    int order = key.Compare(names->GetString(2 * d));
    if (order < 0 && value) {
      if (!names->InsertAt(2 * d, value, table)) return false;
      if (!names->InsertAt(2 * d, NewKeyString(key))) {
        names->RemoveAt(2 * d);
        return false;
      }
      placed = true;
    } else if (order == 0) {
      if (!value) {
        names->RemoveAt(2 * d + 1);
        names->RemoveAt(2 * d);
        return true;
      }
      if (!names->ReplaceAt(2 * d + 1, value, table)) return false;
      placed = true;
    }
  }
  if (!placed) {
    if (!value) return false;
    if (!names->Append(NewKeyString(key))) return false;
    if (!names->AppendReference(table, value->GetObjNum())) {
      names->RemoveAt(names->GetCount() - 1);
      return false;
    }
  }
  // Widen the limits from the leaf up; removal never narrows them.
  for (KL_INT32 i = path.GetSize() - 1; i >= 0; --i) {
    CPDF_Array* limits = path[i]->GetArray("Limits");
    if (!limits || limits->GetCount() != 2) break;
    bool changed = false;
    if (limits->GetString(0).Compare(key) > 0) {
      changed = limits->ReplaceAt(0, NewKeyString(key)) || changed;
    }
    if (limits->GetString(1).Compare(key) < 0) {
      changed = limits->ReplaceAt(1, NewKeyString(key)) || changed;
    }
    if (!changed) break;
  }
  return true;
}

bool CReader_NameTree::Enumerate(CKL_WideStringArray& names,
                                 CKL_ArrayTemplate<CPDF_Object*>* values) {
  WalkPairs(root_, [&](CPDF_Array* leaf, KL_INT32 d) {
    CKL_WideString name;
    PDF_TextStringToWide(name, leaf->GetString(2 * d));
    names.Add(name);
    if (values) values->Add(leaf->GetRawValue(2 * d + 1));
    return true;
  });
  return true;
}

bool CReader_NameTree::RemoveValue(const CPDF_Dictionary* target) {
  if (!target) return false;
  bool removed = false;
  // The pair found is removed by its place, so keys that another producer
  // wrote in any encoding go as well.
  WalkPairs(root_, [&](CPDF_Array* leaf, KL_INT32 d) {
    CPDF_Object* value = leaf->GetValue(2 * d + 1);
    if (!value || value->AsDictionary() != target) return true;
    leaf->RemoveAt(2 * d + 1);
    leaf->RemoveAt(2 * d);
    removed = true;
    return false;
  });
  return removed;
}

CPDF_Dictionary* CReader_EmbeddedFiles::GetRoot(bool create) {
  CPDF_Dictionary* catalog = document_ ? document_->GetRoot() : nullptr;
  if (!catalog) return nullptr;
  CPDF_IndirectObjectTable* table = document_->GetObjectTable();
  CPDF_Dictionary* names = catalog->GetDict("Names");
  if (!names) {
    if (!create) return nullptr;
    names = CPDF_Dictionary::Create();
    if (!names) return nullptr;
    KL_UINT32 objnum = table->AddObject(names);
    if (!objnum) {
      names->Release();
      return nullptr;
    }
    catalog->PutReference("Names", table, objnum);
  }
  if (CPDF_Dictionary* files = names->GetDict("EmbeddedFiles")) return files;
  if (!create) return nullptr;
  CPDF_Dictionary* files = CPDF_Dictionary::Create();
  CPDF_Array* leaf = CPDF_Array::Create();
  if (!files || !leaf) {
    if (files) files->Release();
    if (leaf) leaf->Release();
    return nullptr;
  }
  files->Put("Names", leaf);
  KL_UINT32 objnum = table->AddObject(files);
  if (!objnum) {
    files->Release();
    return nullptr;
  }
  names->PutReference("EmbeddedFiles", table, objnum);
  return files;
}

bool CReader_EmbeddedFiles::Add(CPDF_Dictionary* spec) {
  CReader_NameTree tree(GetRoot(true));
  // Lookup matches only keys in this tree's own encoding. Another
  // producer's key that reads as the same name would otherwise get a twin,
  // and readers that compare names by their text keep one of the two.
  CKL_WideStringArray present;
  tree.Enumerate(present, nullptr);
  std::unordered_set<std::u16string> taken;
  for (KL_INT32 i = 0; i < present.GetSize(); ++i) {
    const CKL_WideString& text = present[i];
    taken.emplace(static_cast<const char16_t*>(text), text.GetLength());
  }
  CKL_WideString name;
  // Each failed candidate is a name present in the tree, so the search ends
  // after at most one more than the tree's entries.
  for (int n = 1; n > 0; ++n) {
    CKL_ByteString bytes("Untitled Object ");
    bytes += CKL_ByteString::FormatInteger(n);
    name = CKL_WideString::FromLocal(bytes, bytes.GetLength());
    const std::u16string text(static_cast<const char16_t*>(name), name.GetLength());
    if (!taken.count(text) && !tree.Lookup(name)) break;
  }
  return tree.Set(name, spec, document_);
}

bool CReader_EmbeddedFiles::Remove(CPDF_Dictionary* spec) {
  CReader_NameTree tree(GetRoot(false));
  return tree.RemoveValue(spec);
}

bool CReader_EmbeddedFiles::ListValues(CKL_ArrayTemplate<CPDF_Object*>& values) {
  CPDF_Dictionary* root = GetRoot(false);
  if (!root) return false;
  CKL_WideStringArray names;
  CReader_NameTree(root).Enumerate(names, &values);
  return true;
}
