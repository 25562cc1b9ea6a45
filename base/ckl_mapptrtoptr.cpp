#include "base/ckl_mapptrtoptr.h"

#include <cstring>

#include "base/ckl_plex.h"
#include "base/kl_memory.h"

namespace mapptrtoptr_detail {

CKL_MapPtrToPtr::CAssoc** NewTable(KL_UINT32 size) {
  auto** table =
      static_cast<CKL_MapPtrToPtr::CAssoc**>(KL_AllocArray(size, sizeof(CKL_MapPtrToPtr::CAssoc*)));
  if (table) std::memset(table, 0, size * sizeof(CKL_MapPtrToPtr::CAssoc*));
  return table;
}

}  // namespace mapptrtoptr_detail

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
    if (allocate_now) table_ = mapptrtoptr_detail::NewTable(table_size);
    return;
  }
  // Dropping the table of a non-empty map would orphan its associations.
  CAssoc** table = mapptrtoptr_detail::NewTable(table_size);
  if (!table) return;
  for (KL_UINT32 b = 0; b < table_size_; ++b) {
    for (CAssoc* assoc = table_[b]; assoc;) {
      CAssoc* next = assoc->next;
      KL_UINT32 bucket = static_cast<KL_UINT32>(HashKey(assoc->key) % table_size);
      assoc->next = table[bucket];
      table[bucket] = assoc;
      assoc = next;
    }
  }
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
  if (!free_list_) {
    CKL_Plex* block = CKL_Plex::Create(blocks_, static_cast<size_t>(block_size_), sizeof(CAssoc));
    if (!block) return nullptr;
    // Pushed from the end so that the block's first association comes out
    // first.
    auto* assocs = static_cast<CAssoc*>(block->data());
    for (KL_INT32 i = block_size_ - 1; i >= 0; --i) {
      assocs[i].next = free_list_;
      free_list_ = &assocs[i];
    }
  }
  CAssoc* assoc = free_list_;
  free_list_ = assoc->next;
  ++count_;
  assoc->key = nullptr;
  assoc->value = nullptr;
  return assoc;
}

void CKL_MapPtrToPtr::FreeAssoc(CAssoc* assoc) {
  assoc->next = free_list_;
  free_list_ = assoc;
  --count_;
  if (count_ == 0) RemoveAll();
}

CKL_MapPtrToPtr::CAssoc* CKL_MapPtrToPtr::InsertNew(void* key, KL_UINT32 bucket) {
  if (!table_) {
    table_ = mapptrtoptr_detail::NewTable(table_size_);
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
  for (CAssoc** link = &table_[bucket]; *link; link = &(*link)->next) {
    if ((*link)->key == key) {
      CAssoc* assoc = *link;
      *link = assoc->next;
      FreeAssoc(assoc);
      return true;
    }
  }
  return false;
}

void CKL_MapPtrToPtr::GetNextAssoc(KL_POSITION& position, void*& key, void*& value) const {
  auto* assoc = static_cast<CAssoc*>(position);
  if (!assoc || !table_) {
    position = nullptr;
    return;
  }
  if (position == reinterpret_cast<KL_POSITION>(intptr_t{-1})) {
    assoc = nullptr;
    for (KL_UINT32 b = 0; b < table_size_ && !assoc; ++b) assoc = table_[b];
    if (!assoc) {
      position = nullptr;
      return;
    }
  }
  key = assoc->key;
  value = assoc->value;
  CAssoc* next = assoc->next;
  if (!next) {
    KL_UINT32 b = static_cast<KL_UINT32>(HashKey(assoc->key) % table_size_) + 1;
    for (; b < table_size_ && !next; ++b) next = table_[b];
  }
  position = next;
}
