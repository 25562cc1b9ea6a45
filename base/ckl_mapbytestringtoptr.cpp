#include "base/ckl_mapbytestringtoptr.h"

#include <cstring>
#include <new>

#include "base/ckl_chainedmap_imp.h"
#include "base/kl_memory.h"

namespace mapbytestringtoptr_detail {

bool SameKey(const CKL_ByteString& stored, const CKL_ByteStringView& key) {
  const int length = key.GetLength();
  return stored.GetLength() == length &&
         (length == 0 || std::memcmp(static_cast<const char*>(stored), key.GetPtr(), length) == 0);
}

}  // namespace mapbytestringtoptr_detail

CKL_MapByteStringToPtr::CKL_MapByteStringToPtr(KL_INT32 block_size)
    : block_size_(block_size > 0 ? block_size : 1) {}

CKL_MapByteStringToPtr::~CKL_MapByteStringToPtr() { RemoveAll(); }

KL_UINT32 CKL_MapByteStringToPtr::HashKey(const CKL_ByteStringView& key) {
  KL_UINT32 hash = 0;
  for (int i = 0; i < key.GetLength(); ++i) hash = hash * 33 + key.GetAt(i);
  return hash;
}

void CKL_MapByteStringToPtr::RemoveAll() {
  if (table_) {
    for (KL_UINT32 b = 0; b < table_size_; ++b) {
      for (CAssoc* assoc = table_[b]; assoc; assoc = assoc->next) assoc->key.~CKL_ByteString();
    }
  }
  KL_Free(table_);
  table_ = nullptr;
  count_ = 0;
  free_list_ = nullptr;
  CKL_Plex::FreeDataChain(blocks_);
  blocks_ = nullptr;
}

void CKL_MapByteStringToPtr::InitHashTable(KL_UINT32 table_size, bool allocate_now) {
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
  ckl_chainedmap::Rehash(table_, table_size_, table, [table_size](CAssoc* assoc) {
    assoc->bucket = HashKey(assoc->key) % table_size;
    return assoc->bucket;
  });
  KL_Free(table_);
  table_ = table;
  table_size_ = table_size;
}

CKL_MapByteStringToPtr::CAssoc* CKL_MapByteStringToPtr::GetAssocAt(const CKL_ByteStringView& key,
                                                                   KL_UINT32& bucket) const {
  bucket = HashKey(key) % table_size_;
  if (!table_) return nullptr;
  for (CAssoc* assoc = table_[bucket]; assoc; assoc = assoc->next) {
    if (mapbytestringtoptr_detail::SameKey(assoc->key, key)) return assoc;
  }
  return nullptr;
}

bool CKL_MapByteStringToPtr::Lookup(const CKL_ByteStringView& key, void*& value) const {
  KL_UINT32 bucket;
  CAssoc* assoc = GetAssocAt(key, bucket);
  if (!assoc) return false;
  value = assoc->value;
  return true;
}

CKL_MapByteStringToPtr::CAssoc* CKL_MapByteStringToPtr::NewAssoc() {
  CAssoc* assoc = ckl_chainedmap::TakeAssoc(free_list_, blocks_, block_size_);
  if (!assoc) return nullptr;
  ++count_;
  // Keys are constructed only while an association is in use.
  new (&assoc->key) CKL_ByteString();
  assoc->value = nullptr;
  return assoc;
}

void CKL_MapByteStringToPtr::FreeAssoc(CAssoc* assoc) {
  assoc->key.~CKL_ByteString();
  ckl_chainedmap::GiveBackAssoc(assoc, free_list_);
  --count_;
  if (count_ == 0) RemoveAll();
}

CKL_MapByteStringToPtr::CAssoc* CKL_MapByteStringToPtr::InsertNew(const CKL_ByteStringView& key,
                                                                  KL_UINT32 bucket) {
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
  // A key that could not be copied would be stored as the empty key.
  if (assoc->key.GetLength() != key.GetLength()) {
    FreeAssoc(assoc);
    return nullptr;
  }
  assoc->bucket = bucket;
  assoc->next = table_[bucket];
  table_[bucket] = assoc;
  return assoc;
}

void*& CKL_MapByteStringToPtr::operator[](const CKL_ByteStringView& key) {
  KL_UINT32 bucket;
  CAssoc* assoc = GetAssocAt(key, bucket);
  if (!assoc) assoc = InsertNew(key, bucket);
  if (!assoc) {
    scratch_ = nullptr;
    return scratch_;
  }
  return assoc->value;
}

bool CKL_MapByteStringToPtr::SetAt(const CKL_ByteStringView& key, void* value) {
  KL_UINT32 bucket;
  CAssoc* assoc = GetAssocAt(key, bucket);
  if (!assoc) assoc = InsertNew(key, bucket);
  if (!assoc) return false;
  assoc->value = value;
  return true;
}

bool CKL_MapByteStringToPtr::RemoveKey(const CKL_ByteStringView& key) {
  if (!table_) return false;
  KL_UINT32 bucket = HashKey(key) % table_size_;
  CAssoc** link = ckl_chainedmap::FindLink(table_, bucket, [&key](const CAssoc& a) {
    return mapbytestringtoptr_detail::SameKey(a.key, key);
  });
  if (!link) return false;
  CAssoc* assoc = *link;
  *link = assoc->next;
  FreeAssoc(assoc);
  return true;
}

void CKL_MapByteStringToPtr::GetNextAssoc(KL_POSITION& position, CKL_ByteString& key,
                                          void*& value) const {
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
  position = ckl_chainedmap::NextInOrder(table_, table_size_, assoc, assoc->bucket);
}
