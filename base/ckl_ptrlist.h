// The doubly linked list of pointers.
#ifndef BASE_CKL_PTRLIST_H_
#define BASE_CKL_PTRLIST_H_

#include "base/kl_position.h"
#include "base/kl_types.h"

struct CKL_Plex;

// Nodes come from blocks of block_size nodes and are recycled through a free
// list; the blocks go back to the memory manager when the list becomes empty.
// A position is a node: valid until that node is removed or the list is
// emptied. The list owns nothing its values point at.
class CKL_PtrList {
 public:
  struct CNode {
    CNode* next;
    CNode* prev;
    void* data;
  };

  // A block size below 1 becomes 1.
  explicit CKL_PtrList(KL_INT32 block_size = 10);
  ~CKL_PtrList();
  CKL_PtrList(const CKL_PtrList&) = delete;
  CKL_PtrList& operator=(const CKL_PtrList&) = delete;

  KL_INT32 GetCount() const { return count_; }
  KL_POSITION GetHeadPosition() const { return head_; }
  KL_POSITION GetTailPosition() const { return tail_; }
  // The value at position; position moves to the next (or previous) node,
  // null past the end.
  void*& GetNext(KL_POSITION& position) const {
    CNode* node = static_cast<CNode*>(position);
    position = node->next;
    return node->data;
  }
  void*& GetPrev(KL_POSITION& position) const {
    CNode* node = static_cast<CNode*>(position);
    position = node->prev;
    return node->data;
  }
  void*& GetAt(KL_POSITION position) const { return static_cast<CNode*>(position)->data; }
  void SetAt(KL_POSITION position, void* value) { static_cast<CNode*>(position)->data = value; }

  // Each returns the new node's position; null, with the list unchanged,
  // when memory runs out.
  KL_POSITION AddTail(void* value);
  KL_POSITION AddHead(void* value);
  // Inserts after position; a null position appends at the tail.
  KL_POSITION InsertAfter(KL_POSITION position, void* value);

  // Unlinks the node and recycles it.
  void RemoveAt(KL_POSITION position);
  // The index-th node from the head; null when index is outside the list.
  KL_POSITION FindIndex(KL_INT32 index) const;
  // The first node after start_after (from the head when null) whose value
  // equals value; null when there is none.
  KL_POSITION Find(void* value, KL_POSITION start_after = nullptr) const;
  // Forgets every node and frees every block. Never fails.
  void RemoveAll();

 private:
  CNode* NewNode(CNode* prev, CNode* next, void* value);
  void FreeNode(CNode* node);

  CNode* head_ = nullptr;
  CNode* tail_ = nullptr;
  KL_INT32 count_ = 0;
  CNode* free_list_ = nullptr;
  CKL_Plex* blocks_ = nullptr;
  KL_INT32 block_size_;
};

#endif  // BASE_CKL_PTRLIST_H_
