#include "pdf/interactive/cpdf_ocgrouplist.h"

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"

CPDF_OCGroupList::CPDF_OCGroupList(const CPDF_Object* object) {
  if (object && object->IsReference()) object = object->Resolve();
  if (object && (object->IsArray() || object->IsDictionary())) object_ = object;
}

const CPDF_Array* CPDF_OCGroupList::AsArray() const {
  return object_ ? object_->AsArray() : nullptr;
}

KL_INT32 CPDF_OCGroupList::LabelOffset() const {
  const CPDF_Array* array = AsArray();
  if (!array || array->GetCount() == 0) return 0;
  const CPDF_Object* first = array->GetValue(0);
  return first && first->IsString() ? 1 : 0;
}

KL_INT32 CPDF_OCGroupList::CountGroups() const {
  if (!object_) return 0;
  if (object_->IsDictionary()) return 1;
  return AsArray()->GetCount() - LabelOffset();
}

CPDF_Dictionary* CPDF_OCGroupList::GetGroup(KL_INT32 position) const {
  if (!object_ || position < 0) return nullptr;
  if (const CPDF_Array* array = AsArray()) {
    KL_INT32 index = position + LabelOffset();
    if (index >= array->GetCount()) return nullptr;
    const CPDF_Object* element = array->GetValue(index);
    return element && element->IsDictionary() ? const_cast<CPDF_Object*>(element)->AsDictionary()
                                              : nullptr;
  }
  return position == 0 ? const_cast<CPDF_Object*>(object_)->AsDictionary() : nullptr;
}

CPDF_OCGroupList CPDF_OCGroupList::GetSubList(KL_INT32 position) const {
  const CPDF_Array* array = AsArray();
  if (!array || position < 0) return CPDF_OCGroupList();
  KL_INT32 index = position + LabelOffset();
  if (index >= array->GetCount()) return CPDF_OCGroupList();
  return CPDF_OCGroupList(array->GetValue(index));
}

bool CPDF_OCGroupList::IsSubList(KL_INT32 position) const {
  const CPDF_Object* object = GetSubList(position).GetObject();
  return object && object->IsArray();
}

KL_INT32 CPDF_OCGroupList::FindGroup(const CPDF_Dictionary* group) const {
  if (!object_ || !group) return -1;
  if (const CPDF_Array* array = AsArray()) {
    for (KL_INT32 i = 0; i < array->GetCount(); ++i) {
      if (array->GetDict(i) == group) return i;
    }
    return -1;
  }
  return object_ == group ? 0 : -1;
}

bool CPDF_OCGroupList::GetLabel(CKL_WideString& label) const {
  if (LabelOffset() == 0) return false;
  label = AsArray()->GetValue(0)->GetWideText();
  return true;
}
