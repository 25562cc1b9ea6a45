// CPDF_OCGroupList: a list of optional content groups as documents store
// them, in the catalog's "OCGs" and a configuration's "Order": an array whose
// element 0 may be a text label, holding group dictionaries and nested
// arrays (sub-lists), or a single group dictionary.
#ifndef PDF_INTERACTIVE_CPDF_OCGROUPLIST_H_
#define PDF_INTERACTIVE_CPDF_OCGROUPLIST_H_

#include "base/ckl_widestring.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"

class CPDF_OCGroupList {
 public:
  CPDF_OCGroupList() = default;
  // Borrowed: a reference is resolved; anything that is neither an array nor
  // a dictionary makes a list without groups.
  explicit CPDF_OCGroupList(const CPDF_Object* object);

  // Borrowed: the array or dictionary the list is over, or null.
  const CPDF_Object* GetObject() const { return object_; }

  // Positions below do not count the label.
  KL_INT32 CountGroups() const;
  // Borrowed: the group at the position; null when that element is no
  // dictionary (a sub-list, say).
  CPDF_Dictionary* GetGroup(KL_INT32 position) const;
  // The list over the element at the position; an empty list for a
  // dictionary or a negative position.
  CPDF_OCGroupList GetSubList(KL_INT32 position) const;
  bool IsSubList(KL_INT32 position) const;
  // The array position (the label counting as 0) of the first element that
  // is the group itself; 0 when a single dictionary is the group; -1 when
  // absent.
  KL_INT32 FindGroup(const CPDF_Dictionary* group) const;
  // The decoded label; false without one.
  bool GetLabel(CKL_WideString& label) const;

 private:
  const CPDF_Array* AsArray() const;
  KL_INT32 LabelOffset() const;

  const CPDF_Object* object_ = nullptr;
};

#endif  // PDF_INTERACTIVE_CPDF_OCGROUPLIST_H_
