#include "base/ckl_mapptrtoptr.h"

#include "base/ckl_chainedmap_imp.h"
#include "base/kl_memory.h"

CKL_MapPtrToPtr::CKL_MapPtrToPtr(KL_INT32 block_size)
    : block_size_(block_size > 0 ? block_size : 1) {}

CKL_MapPtrToPtr::~CKL_MapPtrToPtr() { RemoveAll(); }

void CKL_MapPtrToPtr::RemoveAll() {
  KL_Free(table_);
  table_ = nullptr;
  count_ = 0;
  free_list_ = nullptr;
  CKL_Plex::FreeDataChain(blocks_);
  blocks_ = nullptr;
}

void CKL_MapPtrToPtr::InitHashTable(KL_UINT32 table_size, bool allocate_now) {
  if (table_size == 0) return;
  if (count_ == 0) {
    KL_Free(table_);
    table_ = nullptr;
    table_size_ = table_size;
    if (allocate_now) table_ = ckl_chainedmap::NewTable<CAssoc>(table_size);
    return;
  }
  // Dropping the table of a non-empty map would orphan its associations.
  CAssoc** table = ckl_chainedmap::NewTable<CAssoc>(table_size);
  if (!table) return;
  ckl_chainedmap::Rehash(table_, table_size_, table, [table_size](const CAssoc* assoc) {
    return static_cast<KL_UINT32>(HashKey(assoc->key) % table_size);
  });
  KL_Free(table_);
  table_ = table;
  table_size_ = table_size;
}

CKL_MapPtrToPtr::CAssoc* CKL_MapPtrToPtr::GetAssocAt(void* key, KL_UINT32& bucket) const {
  bucket = static_cast<KL_UINT32>(HashKey(key) % table_size_);
  if (!table_) return nullptr;
  for (CAssoc* assoc = table_[bucket]; assoc; assoc = assoc->next) {
    if (assoc->key == key) return assoc;
  }
  return nullptr;
}

bool CKL_MapPtrToPtr::Lookup(void* key, void*& value) const {
  KL_UINT32 bucket;
  CAssoc* assoc = GetAssocAt(key, bucket);
  if (!assoc) return false;
  value = assoc->value;
  return true;
}

void* CKL_MapPtrToPtr::GetValueAt(void* key) const {
  KL_UINT32 bucket;
  CAssoc* assoc = GetAssocAt(key, bucket);
  return assoc ? assoc->value : nullptr;
}

CKL_MapPtrToPtr::CAssoc* CKL_MapPtrToPtr::NewAssoc() {
  CAssoc* assoc = ckl_chainedmap::TakeAssoc(free_list_, blocks_, block_size_);
  if (!assoc) return nullptr;
  ++count_;
  assoc->key = nullptr;
  assoc->value = nullptr;
  return assoc;
}

void CKL_MapPtrToPtr::FreeAssoc(CAssoc* assoc) {
  ckl_chainedmap::GiveBackAssoc(assoc, free_list_);
  --count_;
  if (count_ == 0) RemoveAll();
}

CKL_MapPtrToPtr::CAssoc* CKL_MapPtrToPtr::InsertNew(void* key, KL_UINT32 bucket) {
  if (!table_) {
    table_ = ckl_chainedmap::NewTable<CAssoc>(table_size_);
    if (!table_) return nullptr;
  }
  CAssoc* assoc = NewAssoc();
  if (!assoc) {
    if (count_ == 0) RemoveAll();
    return nullptr;
  }
  assoc->key = key;
  assoc->next = table_[bucket];
  table_[bucket] = assoc;
  return assoc;
}

void*& CKL_MapPtrToPtr::operator[](void* key) {
  KL_UINT32 bucket;
  CAssoc* assoc = GetAssocAt(key, bucket);
  if (!assoc) assoc = InsertNew(key, bucket);
  if (!assoc) {
    scratch_ = nullptr;
    return scratch_;
  }
  return assoc->value;
}

bool CKL_MapPtrToPtr::SetAt(void* key, void* value) {
  KL_UINT32 bucket;
  CAssoc* assoc = GetAssocAt(key, bucket);
  if (!assoc) assoc = InsertNew(key, bucket);
  if (!assoc) return false;
  assoc->value = value;
  return true;
}

bool CKL_MapPtrToPtr::RemoveKey(void* key) {
  if (!table_) return false;
  KL_UINT32 bucket = static_cast<KL_UINT32>(HashKey(key) % table_size_);
  CAssoc** link =
      ckl_chainedmap::FindLink(table_, bucket, [key](const CAssoc& a) { return a.key == key; });
  if (!link) return false;
  CAssoc* assoc = *link;
  *link = assoc->next;
  FreeAssoc(assoc);
  return true;
}

void CKL_MapPtrToPtr::GetNextAssoc(KL_POSITION& position, void*& key, void*& value) const {
  auto* assoc = static_cast<CAssoc*>(position);
  if (!assoc || !table_) {
    position = nullptr;
    return;
  }
  if (position == reinterpret_cast<KL_POSITION>(intptr_t{-1})) {
    assoc = ckl_chainedmap::FirstInOrder(table_, table_size_);
    if (!assoc) {
      position = nullptr;
      return;
    }
  }
  key = assoc->key;
  value = assoc->value;
  position = ckl_chainedmap::NextInOrder(table_, table_size_, assoc,
                                         static_cast<KL_UINT32>(HashKey(assoc->key) % table_size_));
}
