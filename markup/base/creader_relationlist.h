// CReader_RelationList: a doubly linked list of annotation objects related to
// one markup annotation (its group members, replies or state replies). The
// nodes point at objects the page owns; clearing the list frees the nodes,
// never the objects.
#ifndef MARKUP_BASE_CREADER_RELATIONLIST_H_
#define MARKUP_BASE_CREADER_RELATIONLIST_H_

#include <cstdint>

class CReader_MarkupAnnot;

// Insert modes: 0-2 before the position (before the head without one),
// 3 after it, 4 at the end; above 4 nothing is inserted.
enum : int32_t {
  kRelationBefore = 1,
  kRelationAfter = 3,
  kRelationAppend = 4,
};

class CReader_RelationList {
 public:
  struct Node {
    Node* prev = nullptr;
    Node* next = nullptr;
    CReader_MarkupAnnot* annot = nullptr;
  };

  CReader_RelationList() = default;
  ~CReader_RelationList() { Clear(); }
  CReader_RelationList(const CReader_RelationList&) = delete;
  CReader_RelationList& operator=(const CReader_RelationList&) = delete;

  // Borrowed: the new node (valid until it is removed or the list cleared),
  // or null when the mode inserts nothing. On an empty list the node becomes
  // the head whatever the mode.
  Node* Insert(Node* position, int32_t mode, CReader_MarkupAnnot* annot);
  Node* Append(CReader_MarkupAnnot* annot) { return Insert(nullptr, kRelationAppend, annot); }
  // The first node of the annotation searched from the head (or from the
  // tail); null when it is not listed.
  Node* Find(const CReader_MarkupAnnot* annot) const;
  Node* FindFromTail(const CReader_MarkupAnnot* annot) const;
  // Removes the first node of the annotation; false when it is not listed.
  bool Remove(const CReader_MarkupAnnot* annot);
  void RemoveNode(Node* node);
  void Clear();

  int32_t GetCount() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }
  Node* GetHead() const { return head_; }
  Node* GetTail() const { return tail_; }
  // 0-based; null outside the list.
  CReader_MarkupAnnot* GetAt(int32_t index) const;

 private:
  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  int32_t count_ = 0;
};

#endif  // MARKUP_BASE_CREADER_RELATIONLIST_H_
