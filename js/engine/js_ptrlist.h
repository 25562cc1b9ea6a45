// A doubly linked list of pointers whose nodes are on the collected heap.
#ifndef JS_ENGINE_JS_PTRLIST_H_
#define JS_ENGINE_JS_PTRLIST_H_

#include "js/engine/js_record.h"

// Links a node (its next still null) at the end of a list kept in
// insertion order through previous and next members: the pointer lists,
// the name maps and the property tables.
template <typename Node>
inline void JSList_LinkLast(Node*& first, Node*& last, Node* node) {
  node->previous = last;
  if (last)
    last->next = node;
  else
    first = node;
  last = node;
}

struct JSPtrListNode : public JSRecord {
  const char* ClassName() const override { return "JSPtrListNode"; }
  void* element = nullptr;
  JSPtrListNode* previous = nullptr;
  JSPtrListNode* next = nullptr;
};

class JSPtrList : public JSRecord {
 public:
  JSPtrList() = default;
  // Returns every node at once; the elements are not touched.
  ~JSPtrList() override;

  const char* ClassName() const override { return "JSPtrList"; }

  // Adds a node at the end. False when the heap is exhausted.
  [[nodiscard]] bool Append(void* element);
  // Removes the last node and answers its element; null when empty.
  void* Pop();
  // Returns every node; the list is then empty.
  void Release();

  JSPtrListNode* First() const { return first_; }
  JSPtrListNode* Last() const { return last_; }
  bool IsEmpty() const { return first_ == nullptr; }

 private:
  JSPtrListNode* first_ = nullptr;
  JSPtrListNode* last_ = nullptr;
};

#endif  // JS_ENGINE_JS_PTRLIST_H_
