#include "markup/base/creader_relationlist.h"

CReader_RelationList::Node* CReader_RelationList::Insert(Node* position, int32_t mode,
                                                         CReader_MarkupAnnot* annot) {
  if (mode < 0 || mode > kRelationAppend) return nullptr;
  Node* node = new Node;
  node->annot = annot;
  if (!head_) {
    head_ = tail_ = node;
  } else if (mode == kRelationAppend || (mode == kRelationAfter && !position)) {
    node->prev = tail_;
    tail_->next = node;
    tail_ = node;
  } else if (mode == kRelationAfter) {
    node->prev = position;
    node->next = position->next;
    if (position->next)
      position->next->prev = node;
    else
      tail_ = node;
    position->next = node;
  } else {
    Node* before = position ? position : head_;
    node->next = before;
    node->prev = before->prev;
    if (before->prev)
      before->prev->next = node;
    else
      head_ = node;
    before->prev = node;
  }
  ++count_;
  return node;
}

CReader_RelationList::Node* CReader_RelationList::Find(const CReader_MarkupAnnot* annot) const {
  for (Node* node = head_; node; node = node->next)
    if (node->annot == annot) return node;
  return nullptr;
}

CReader_RelationList::Node* CReader_RelationList::FindFromTail(
    const CReader_MarkupAnnot* annot) const {
  for (Node* node = tail_; node; node = node->prev)
    if (node->annot == annot) return node;
  return nullptr;
}

bool CReader_RelationList::Remove(const CReader_MarkupAnnot* annot) {
  Node* node = Find(annot);
  if (!node) return false;
  RemoveNode(node);
  return true;
}

void CReader_RelationList::RemoveNode(Node* node) {
  if (!node) return;
  if (node->prev)
    node->prev->next = node->next;
  else
    head_ = node->next;
  if (node->next)
    node->next->prev = node->prev;
  else
    tail_ = node->prev;
  delete node;
  --count_;
}

void CReader_RelationList::Clear() {
  Node* node = head_;
  while (node) {
    Node* next = node->next;
    delete node;
    node = next;
  }
  head_ = tail_ = nullptr;
  count_ = 0;
}

CReader_MarkupAnnot* CReader_RelationList::GetAt(int32_t index) const {
  if (index < 0) return nullptr;
  Node* node = head_;
  for (int32_t i = 0; node && i < index; ++i) node = node->next;
  return node ? node->annot : nullptr;
}
