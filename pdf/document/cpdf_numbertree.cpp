#include "pdf/document/cpdf_numbertree.h"

#include "base/ckl_mapptrtoptr.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"

namespace numbertree_detail {

// visited holds every node entered, so that a cycle ends and a kid shared
// by several parents is searched once (searching it again finds nothing
// new).
CPDF_Object* Lookup(const CPDF_Dictionary* node, KL_INT32 number, int depth,
                    CKL_MapPtrToPtr& visited) {
  if (!node || depth > kPDF_NumberTreeMaxDepth) return nullptr;
  void* key = const_cast<CPDF_Dictionary*>(node);
  void* seen;
  if (visited.Lookup(key, seen) || !visited.SetAt(key, key)) return nullptr;

  if (const CPDF_Array* limits = node->GetArray("Limits")) {
    if (number < limits->GetInteger(0) || number > limits->GetInteger(1)) return nullptr;
  }
  if (const CPDF_Array* nums = node->GetArray("Nums")) {
    for (KL_INT32 i = 0; i + 1 < nums->GetCount(); i += 2) {
      KL_INT32 key_number = nums->GetInteger(i);
      if (key_number == number) return nums->GetValue(i + 1);
      if (key_number > number) break;
    }
    return nullptr;
  }
  if (const CPDF_Array* kids = node->GetArray("Kids")) {
    for (KL_INT32 i = 0; i < kids->GetCount(); ++i) {
      if (CPDF_Object* found = Lookup(kids->GetDict(i), number, depth + 1, visited)) return found;
    }
  }
  return nullptr;
}

}  // namespace numbertree_detail

CPDF_Object* PDF_NumberTreeLookup(const CPDF_Dictionary* node, KL_INT32 number) {
  CKL_MapPtrToPtr visited;
  return numbertree_detail::Lookup(node, number, 0, visited);
}

CPDF_Object* CPDF_NumberTree::LookupValue(KL_INT32 number) const {
  return PDF_NumberTreeLookup(root_, number);
}
