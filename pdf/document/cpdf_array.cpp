#include "pdf/document/cpdf_array.h"

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"

bool CPDF_ArrayElements::Spill(KL_INT32 size) {
  if (!heap_.SetSize(size, -1)) return false;
  for (KL_INT32 i = 0; i < count_; ++i) heap_[i] = inline_[i];
  spilled_ = true;
  return true;
}

bool CPDF_ArrayElements::SetSize(KL_INT32 size) {
  if (size < 0) return false;
  if (spilled_) {
    return heap_.SetSize(size, -1);
  }
  if (size > kInline) return Spill(size);
  for (KL_INT32 i = count_; i < size; ++i) inline_[i] = nullptr;
  count_ = size;
  return true;
}

bool CPDF_ArrayElements::InsertAt(KL_INT32 index, CPDF_Object* element) {
  if (index < 0 || index > GetSize()) return false;
  if (spilled_) return heap_.InsertAt(index, element);
  if (count_ == kInline) {
    // One block of the grown size, the element put in place.
    if (!Spill(kInline + 1)) return false;
    for (KL_INT32 i = kInline; i > index; --i) heap_[i] = heap_[i - 1];
    heap_[index] = element;
    return true;
  }
  for (KL_INT32 i = count_; i > index; --i) inline_[i] = inline_[i - 1];
  inline_[index] = element;
  ++count_;
  return true;
}

void CPDF_ArrayElements::RemoveAt(KL_INT32 index) {
  if (index < 0 || index >= GetSize()) return;
  if (spilled_) {
    heap_.RemoveAt(index);
    return;
  }
  for (KL_INT32 i = index; i + 1 < count_; ++i) inline_[i] = inline_[i + 1];
  inline_[--count_] = nullptr;
}

CPDF_Array* CPDF_Array::Create() { return new CPDF_Array(); }

CPDF_Array::~CPDF_Array() {
  for (KL_INT32 i = 0; i < elements_.GetSize(); ++i) {
    if (CPDF_Object* element = elements_.GetAt(i)) element->Release();
  }
}

CPDF_Object* CPDF_Array::GetRawValue(KL_INT32 index) const {
  if (index < 0 || index >= elements_.GetSize()) return nullptr;
  return elements_.GetAt(index);
}

CPDF_Object* CPDF_Array::GetValue(KL_INT32 index) const {
  CPDF_Object* element = GetRawValue(index);
  return element ? element->Resolve() : nullptr;
}

CKL_ByteString CPDF_Array::GetString(KL_INT32 index) const {
  CPDF_Object* element = GetRawValue(index);
  return element ? element->GetString() : CKL_ByteString();
}

KL_INT32 CPDF_Array::GetInteger(KL_INT32 index) const {
  CPDF_Object* element = GetRawValue(index);
  return element ? element->GetInteger() : 0;
}

KL_FLOAT CPDF_Array::GetNumber(KL_INT32 index) const {
  CPDF_Object* element = GetRawValue(index);
  return element ? element->GetNumber() : 0.0f;
}

CPDF_Dictionary* CPDF_Array::GetDict(KL_INT32 index) const {
  CPDF_Object* element = GetValue(index);
  if (!element) return nullptr;
  if (element->IsDictionary()) return element->AsDictionary();
  if (element->IsStream()) return element->AsStream()->GetDict();
  return nullptr;
}

CPDF_Stream* CPDF_Array::GetStream(KL_INT32 index) const {
  CPDF_Object* element = GetValue(index);
  return element ? element->AsStream() : nullptr;
}

CPDF_Array* CPDF_Array::GetArray(KL_INT32 index) const {
  CPDF_Object* element = GetValue(index);
  return element ? element->AsArray() : nullptr;
}

CKL_FloatRect CPDF_Array::GetRect() const {
  if (GetCount() != 4) return CKL_FloatRect();
  return CKL_FloatRect(GetNumber(0), GetNumber(2), GetNumber(1), GetNumber(3));
}

CKL_Matrix CPDF_Array::GetMatrix() const {
  if (GetCount() != 6) return CKL_Matrix();
  return CKL_Matrix(GetNumber(0), GetNumber(1), GetNumber(2), GetNumber(3), GetNumber(4),
                    GetNumber(5));
}

void CPDF_Array::RemoveAt(KL_INT32 index) {
  CPDF_Object* element = GetRawValue(index);
  if (!element) return;
  element->Release();
  elements_.RemoveAt(index);
  MarkModified();
}

bool CPDF_Array::ReplaceAt(KL_INT32 index, CPDF_Object* object, CPDF_IndirectObjectTable* table) {
  if (!object || index < 0 || index >= elements_.GetSize()) return false;
  if (object->IsIndirect()) {
    object = CPDF_Reference::Create(table, object->GetObjNum());
    if (!object) return false;
  }
  CPDF_Object* old = elements_[index];
  elements_[index] = object;
  object->SetParent(this);
  if (old && old != object) old->Release();
  MarkModified();
  return true;
}

bool CPDF_Array::InsertAt(KL_INT32 index, CPDF_Object* object, CPDF_IndirectObjectTable* table) {
  if (!object || index < 0 || index > elements_.GetSize()) return false;
  if (object->IsIndirect()) {
    object = CPDF_Reference::Create(table, object->GetObjNum());
    if (!object) return false;
  }
  if (!elements_.InsertAt(index, object)) {
    object->Release();
    return false;
  }
  object->SetParent(this);
  MarkModified();
  return true;
}

bool CPDF_Array::Append(CPDF_Object* object, CPDF_IndirectObjectTable* table) {
  return InsertAt(elements_.GetSize(), object, table);
}

bool CPDF_Array::AppendAll(CPDF_Object* const* objects, KL_INT32 count,
                           CPDF_IndirectObjectTable* table) {
  if (count <= 0) return true;
  const KL_INT32 old_size = elements_.GetSize();
  if (count > INT32_MAX - old_size || !elements_.SetSize(old_size + count)) {
    for (KL_INT32 i = 0; i < count; ++i) objects[i]->Release();
    return false;
  }
  KL_INT32 stored = old_size;
  for (KL_INT32 i = 0; i < count; ++i) {
    CPDF_Object* object = objects[i];
    if (object->IsIndirect()) object = CPDF_Reference::Create(table, object->GetObjNum());
    if (!object) continue;
    elements_[stored++] = object;
    object->SetParent(this);
  }
  if (stored != old_size + count) (void)elements_.SetSize(stored);
  MarkModified();
  return stored == old_size + count;
}

bool CPDF_Array::AppendName(const CKL_ByteString& name) { return Append(CPDF_Name::Create(name)); }

bool CPDF_Array::AppendString(const CKL_ByteString& bytes) {
  return Append(CPDF_String::Create(bytes));
}

bool CPDF_Array::AppendInteger(KL_INT32 value) { return Append(CPDF_Number::Create(value)); }

bool CPDF_Array::AppendNumber(KL_FLOAT value) { return Append(CPDF_Number::CreateFloat(value)); }

bool CPDF_Array::AppendReference(CPDF_IndirectObjectTable* table, KL_UINT32 objnum) {
  return Append(CPDF_Reference::Create(table, objnum));
}

bool CPDF_Array::Equals(const CPDF_Array* other) const {
  if (!other) return false;
  if (GetCount() != other->GetCount()) return false;
  for (KL_INT32 i = 0; i < GetCount(); ++i) {
    const CPDF_Object* a = elements_.GetAt(i);
    const CPDF_Object* b = other->elements_.GetAt(i);
    if (a ? !a->Equals(b) : b != nullptr) return false;
  }
  return true;
}
