#include "base/ckl_xmlattrmap.h"

#include <new>

#include "base/kl_memory.h"

void CKL_XMLAttrMap::ItemsDeleter::operator()(Items* items) const {
  items->~Items();
  KL_Free(items);
}

bool CKL_XMLAttrItem::Matches(const CKL_ByteStringView& space,
                              const CKL_ByteStringView& name) const {
  return this->name == name && (space.IsEmpty() || this->space == space);
}

KL_INT32 CKL_XMLAttrMap::Find(const CKL_ByteStringView& space,
                              const CKL_ByteStringView& name) const {
  for (KL_INT32 i = 0; i < GetSize(); ++i) {
    if ((*items_)[i].Matches(space, name)) return i;
  }
  return -1;
}

const CKL_WideString* CKL_XMLAttrMap::Lookup(const CKL_ByteStringView& space,
                                             const CKL_ByteStringView& name) const {
  const KL_INT32 index = Find(space, name);
  return index < 0 ? nullptr : &(*items_)[index].value;
}

bool CKL_XMLAttrMap::Append(const CKL_ByteStringView& space, const CKL_ByteStringView& name,
                            const CKL_WideString& value) {
  if (!items_) {
    void* block = KL_Alloc(sizeof(Items));
    if (!block) return false;
    items_.reset(new (block) Items);
  }
  CKL_XMLAttrItem item{CKL_ByteString(space), CKL_ByteString(name), value};
  // A string that could not be copied comes back empty: refuse rather than
  // store an attribute under a name it was not given.
  if (item.name.GetLength() != name.GetLength() || item.space.GetLength() != space.GetLength()) {
    return false;
  }
  return items_->Add(item);
}

bool CKL_XMLAttrMap::SetAt(const CKL_ByteStringView& space, const CKL_ByteStringView& name,
                           const CKL_WideString& value) {
  const KL_INT32 index = Find(space, name);
  if (index < 0) return Append(space, name, value);
  (*items_)[index].value = value;
  return true;
}

bool CKL_XMLAttrMap::SetExact(const CKL_ByteStringView& space, const CKL_ByteStringView& name,
                              const CKL_WideString& value) {
  for (KL_INT32 i = 0; i < GetSize(); ++i) {
    CKL_XMLAttrItem& item = (*items_)[i];
    if (item.name == name && item.space == space) {
      item.value = value;
      return true;
    }
  }
  return Append(space, name, value);
}

bool CKL_XMLAttrMap::AppendNew(const CKL_ByteStringView& space, const CKL_ByteStringView& name,
                               const CKL_WideString& value) {
  return Append(space, name, value);
}

void CKL_XMLAttrMap::SetValueAt(KL_INT32 index, const CKL_WideString& value) {
  if (index >= 0 && index < GetSize()) (*items_)[index].value = value;
}

void CKL_XMLAttrMap::RemoveAt(const CKL_ByteStringView& space, const CKL_ByteStringView& name) {
  const KL_INT32 index = Find(space, name);
  if (index >= 0) items_->RemoveAt(index);
}

void CKL_XMLAttrMap::RemoveAll() { items_.reset(); }

const CKL_XMLAttrItem* CKL_XMLAttrMap::GetAt(KL_INT32 index) const {
  return index >= 0 && index < GetSize() ? &(*items_)[index] : nullptr;
}
