// CPDF_NameTree: one category of the catalog's "Names" dictionary (ISO
// 32000-1, 7.9.6), a tree mapping text keys to objects: count, lookup by
// position and by key, the position of a key, insertion and removal; and
// named destinations ("Dests" tree, then the catalog's old "Dests").
//
// Keys are PDF text strings, decoded to wide text and compared by UTF-16
// code units (CKL_WideString::Compare), case-sensitively. Damaged trees are
// bounded: every walk descends at most kPDF_NameTreeMaxDepth levels of Kids
// below the root and enters each node at most once (a node met again, in a
// cycle or as a kid shared twice, counts and finds nothing), so the three
// walks number the entries alike.
#ifndef PDF_INTERACTIVE_CPDF_NAMETREE_H_
#define PDF_INTERACTIVE_CPDF_NAMETREE_H_

#include "base/ckl_mapptrtoptr.h"
#include "base/ckl_stringview.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"

constexpr int kPDF_NameTreeMaxDepth = 32;

class CPDF_NameTree {
 public:
  // The tree of the category: the catalog's "Names" entry `category` as a
  // dictionary. A document or catalog without them gives an empty tree.
  // Borrowed: the document must outlive the handle.
  CPDF_NameTree(CPDF_Document* document, const CKL_ByteStringView& category);
  // A handle over a root node (may be null: an empty tree). Borrowed.
  explicit CPDF_NameTree(CPDF_Dictionary* root) : root_(root) {}

  // Borrowed: the root node, may be null.
  CPDF_Dictionary* GetRoot() const { return root_; }

  // Number of key/value pairs; 0 for an empty tree.
  int GetCount() const;
  // Position (from 0, in tree order) of the entry whose key is name; -1
  // when there is none.
  int GetIndex(const CKL_WideString& name) const;
  // Borrowed: the value at the position (references resolved), with its
  // decoded key in name; null when the position is outside the tree.
  CPDF_Object* LookupValueByIndex(int index, CKL_WideString& name) const;
  // Borrowed: the value stored under the key (references resolved); null
  // when there is none.
  CPDF_Object* LookupValue(const CKL_WideString& name) const;
  // Borrowed: the destination array of a named destination (name as raw
  // bytes): this tree first, then the catalog's old "Dests" dictionary. A
  // dictionary value gives its "D" array. Null when there is none.
  CPDF_Array* LookupNamedDest(CPDF_Document* document, const CKL_ByteStringView& name) const;

  // Stores value under name in the category's tree, replacing the value of
  // an existing key; creates a direct "Names" in the catalog and an
  // indirect category dictionary when missing. Takes value over (an
  // indirect object is stored as a reference). Returns the entry's
  // position; -1, with nothing changed, for a null value or a document
  // without catalog (value is then released).
  int SetValue(CPDF_Document* document, const CKL_ByteStringView& category,
               const CKL_WideString& name, CPDF_Object* value);
  // Removes the entry with key name or, when name is empty, the one at the
  // position. True when a pair was removed.
  bool Remove(int index, const CKL_WideString& name);

 private:
  CPDF_Dictionary* root_;
};

// The nodes a walk has entered; one per walk (count, search, insertion).
using CPDF_NameTreeVisits = CKL_MapPtrToPtr;

// Where a name or position search stopped: the "Names" array of the last
// leaf in which the search recorded a place, and the position of that
// leaf's first entry.
struct CPDF_NameTreeLeaf {
  CPDF_Array* names = nullptr;
  int first_index = 0;
};

// The recursive walks, from a node at depth (the root has depth 0). A node
// deeper than kPDF_NameTreeMaxDepth, and one already in visited, counts 0
// entries and finds nothing.
//
// Entries under the node.
int PDF_CountNameTreeNode(const CPDF_Dictionary* node, int depth, CPDF_NameTreeVisits& visited);
// Borrowed: the value under name (resolved), or null. index grows by the
// entries passed before the match (or by all entries of the node when
// nothing matches); leaf, when given, receives the last leaf entered in
// which a key not greater than name was met. A node at depth 0 is taken as
// the root: its own "Limits" are not read.
CPDF_Object* PDF_SearchNameNode(const CPDF_Dictionary* node, const CKL_WideString& name, int& index,
                                CPDF_NameTreeLeaf* leaf, int depth, CPDF_NameTreeVisits& visited);
// Borrowed: the value of entry target (resolved), with its decoded key in
// name, or null. count grows by the entries passed; leaf, when given,
// receives the leaf of the entry.
CPDF_Object* PDF_SearchNameNodeByIndex(const CPDF_Dictionary* node, int target, int& count,
                                       CKL_WideString& name, CPDF_NameTreeLeaf* leaf, int depth,
                                       CPDF_NameTreeVisits& visited);

#endif  // PDF_INTERACTIVE_CPDF_NAMETREE_H_
