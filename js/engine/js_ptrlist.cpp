#include "js/engine/js_ptrlist.h"

#include "js/engine/js_alloc.h"

JSPtrList::~JSPtrList() { Release(); }

bool JSPtrList::Append(void* element) {
  JSPtrListNode* node = new (nullptr) JSPtrListNode;
  if (!node) return false;
  node->element = element;
  JSList_LinkLast(first_, last_, node);
  return true;
}

void* JSPtrList::Pop() {
  JSPtrListNode* node = last_;
  if (!node) return nullptr;
  void* element = node->element;
  last_ = node->previous;
  if (last_)
    last_->next = nullptr;
  else
    first_ = nullptr;
  node->Destroy(true);
  return element;
}

void JSPtrList::Release() {
  JSPtrListNode* node = first_;
  first_ = last_ = nullptr;
  while (node) {
    JSPtrListNode* next = node->next;
    node->Destroy(true);
    node = next;
  }
}
