// CPDF_FieldNameTree: the fields of a form under their partial names. A full
// name a.b.c is one node per segment; a node may hold a field (not owned).
#ifndef PDF_INTERACTIVE_CPDF_FIELDNAMETREE_H_
#define PDF_INTERACTIVE_CPDF_FIELDNAMETREE_H_

#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/ckl_widestring.h"
#include "base/kl_types.h"

class CPDF_Field;

class CPDF_FieldNameTree {
 public:
  // Counting and enumeration stop below this depth.
  static constexpr int kMaxDepth = 32;
  // Up to this many children are found by comparing their names in turn.
  static constexpr size_t kScannedChildren = 8;

  struct Node {
    Node* parent = nullptr;
    std::vector<Node*> children;  // owned, in insertion order
    // The children by short name (views into their own short_name), so a
    // form of many fields loads in linear time; kept beside `children` once
    // they are more than kScannedChildren (empty before: a few names are
    // compared faster than hashed, and most nodes have a few children).
    std::unordered_map<std::u16string_view, Node*> child_index;
    CKL_WideString short_name;
    CPDF_Field* field = nullptr;  // not owned

    // The number of fields at and below this node: 0 above kMaxDepth, 1 for
    // a node that holds a field (its descendants hidden), else the sum over
    // the children at depth + 1.
    KL_INT32 CountFields(int depth = 0) const;
    // The index-th field in depth-first order, this node taken at the given
    // depth; a node holding a field counts once and hides its descendants,
    // and nodes above kMaxDepth are passed over as CountFields passes them.
    // index is lowered by the fields passed over. Null when there are not
    // that many.
    CPDF_Field* GetFieldAt(KL_INT32& index, int depth = 0) const;
  };

  CPDF_FieldNameTree() = default;
  ~CPDF_FieldNameTree();
  CPDF_FieldNameTree(const CPDF_FieldNameTree&) = delete;
  CPDF_FieldNameTree& operator=(const CPDF_FieldNameTree&) = delete;

  // Stores the field at the node of the full name, creating nodes on the
  // way; the walk stops at the first empty segment. An empty name, or one
  // whose first segment is empty, adds nothing. False when nothing was
  // stored.
  bool AddField(const CKL_WideString& full_name, CPDF_Field* field);
  // The field of the node reached (null for none).
  CPDF_Field* GetField(const CKL_WideString& full_name) const;
  // The node reached: null for an empty name or a missing segment, the root
  // for a name whose first segment is empty.
  Node* FindNode(const CKL_WideString& full_name) const;
  // Takes the node out of the tree and destroys it with its subtree; its
  // field is returned (fields below it are not touched).
  CPDF_Field* RemoveField(const CKL_WideString& full_name);
  // Clears every node that holds the field (the nodes stay); for a field
  // about to be destroyed whose name no longer leads to it.
  void ForgetField(const CPDF_Field* field);
  // Destroys every node below the root.
  void RemoveAll();

  Node* GetRoot() { return &root_; }
  const Node* GetRoot() const { return &root_; }
  // Changes with every AddField, RemoveField and RemoveAll: a reader that
  // keeps a list of the fields knows when to make it again.
  KL_UINT32 GetGeneration() const { return generation_; }

 private:
  // Destroys the node and all nodes below it, at any depth, without
  // recursion.
  static void DestroySubtree(Node* node);
  Node* Lookup(const CKL_WideString& full_name, Node** parent) const;

  Node root_;
  KL_UINT32 generation_ = 0;
};

#endif  // PDF_INTERACTIVE_CPDF_FIELDNAMETREE_H_
