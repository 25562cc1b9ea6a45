#include "base/ckl_ptrlist.h"

#include "base/ckl_plex.h"

CKL_PtrList::CKL_PtrList(KL_INT32 block_size) : block_size_(block_size > 0 ? block_size : 1) {}

CKL_PtrList::~CKL_PtrList() { RemoveAll(); }

void CKL_PtrList::RemoveAll() {
  head_ = tail_ = nullptr;
  count_ = 0;
  free_list_ = nullptr;
  CKL_Plex::FreeDataChain(blocks_);
  blocks_ = nullptr;
}

CKL_PtrList::CNode* CKL_PtrList::NewNode(CNode* prev, CNode* next, void* value) {
  if (!free_list_) {
    CKL_Plex* block = CKL_Plex::Create(blocks_, static_cast<size_t>(block_size_), sizeof(CNode));
    if (!block) return nullptr;
    // Pushed from the end so that the block's first node comes out first.
    auto* nodes = static_cast<CNode*>(block->data());
    for (KL_INT32 i = block_size_ - 1; i >= 0; --i) {
      nodes[i].next = free_list_;
      free_list_ = &nodes[i];
    }
  }
  CNode* node = free_list_;
  free_list_ = node->next;
  node->prev = prev;
  node->next = next;
  node->data = value;
  ++count_;
  return node;
}

void CKL_PtrList::FreeNode(CNode* node) {
  node->next = free_list_;
  free_list_ = node;
  --count_;
  if (count_ == 0) RemoveAll();
}

KL_POSITION CKL_PtrList::AddTail(void* value) {
  CNode* node = NewNode(tail_, nullptr, value);
  if (!node) return nullptr;
  if (tail_) {
    tail_->next = node;
  } else {
    head_ = node;
  }
  tail_ = node;
  return node;
}

KL_POSITION CKL_PtrList::AddHead(void* value) {
  CNode* node = NewNode(nullptr, head_, value);
  if (!node) return nullptr;
  if (head_) {
    head_->prev = node;
  } else {
    tail_ = node;
  }
  head_ = node;
  return node;
}

KL_POSITION CKL_PtrList::InsertAfter(KL_POSITION position, void* value) {
  if (!position) return AddTail(value);
  CNode* prev = static_cast<CNode*>(position);
  CNode* node = NewNode(prev, prev->next, value);
  if (!node) return nullptr;
  if (prev->next) {
    prev->next->prev = node;
  } else {
    tail_ = node;
  }
  prev->next = node;
  return node;
}

void CKL_PtrList::RemoveAt(KL_POSITION position) {
  CNode* node = static_cast<CNode*>(position);
  if (!node) return;
  if (node->prev) {
    node->prev->next = node->next;
  } else {
    head_ = node->next;
  }
  if (node->next) {
    node->next->prev = node->prev;
  } else {
    tail_ = node->prev;
  }
  FreeNode(node);
}

KL_POSITION CKL_PtrList::FindIndex(KL_INT32 index) const {
  if (index < 0 || index >= count_) return nullptr;
  CNode* node = head_;
  while (index-- > 0) node = node->next;
  return node;
}

KL_POSITION CKL_PtrList::Find(void* value, KL_POSITION start_after) const {
  CNode* node = start_after ? static_cast<CNode*>(start_after)->next : head_;
  for (; node; node = node->next) {
    if (node->data == value) return node;
  }
  return nullptr;
}
