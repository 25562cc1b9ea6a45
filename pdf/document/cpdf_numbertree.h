// CPDF_NumberTree: looks numbers up in a number tree (ISO 32000-1, 7.9.7),
// such as the document's page labels.
#ifndef PDF_DOCUMENT_CPDF_NUMBERTREE_H_
#define PDF_DOCUMENT_CPDF_NUMBERTREE_H_

#include "base/kl_types.h"
#include "pdf/document/fwd.h"

class CPDF_NumberTree {
 public:
  // Borrowed: the root must outlive the tree. May be null (nothing found).
  explicit CPDF_NumberTree(const CPDF_Dictionary* root) : root_(root) {}

  // Borrowed: the value stored under the number (references resolved),
  // valid while the document holds it; null when the number is not in the
  // tree. Nodes whose Limits exclude the number are not entered; a leaf's
  // Nums pairs are taken as sorted; Kids nested deeper than
  // PDF_NumberTreeLookup's limit, and a node met a second time (a cycle or
  // a shared kid), are not searched.
  CPDF_Object* LookupValue(KL_INT32 number) const;

 private:
  const CPDF_Dictionary* root_;
};

// The search under LookupValue, from any node of a number tree. Null when
// the number is not found. Kids are followed at most kPDF_NumberTreeMaxDepth levels
// down.
constexpr int kPDF_NumberTreeMaxDepth = 32;
CPDF_Object* PDF_NumberTreeLookup(const CPDF_Dictionary* node, KL_INT32 number);

#endif  // PDF_DOCUMENT_CPDF_NUMBERTREE_H_
