#include "pdf/document/cpdf_dictionary.h"

#include <cassert>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_stream.h"

namespace {

// Writes of "IRT" are counted apart from other edits: caches of replies
// hold through everything else.
void CountIfIRT(const CKL_ByteStringView& key) {
  if (key == CKL_ByteStringView("IRT")) PDF_CountIRTEdit();
}

// Edits of a dictionary an index of appearance references has read are
// counted apart: the index holds through every other edit, such as the
// rewriting of the appearance streams themselves.
void CountIfWatched(const CPDF_Object* dict, const CKL_ByteStringView& key) {
  const KL_BYTE watch = dict->GetLinkWatch();
  if ((watch & CPDF_Object::kWatchAllEntries) ||
      ((watch & CPDF_Object::kWatchAPEntry) && key == CKL_ByteStringView("AP"))) {
    PDF_CountAppearanceLinkEdit();
  }
}

}  // namespace

CPDF_Dictionary* CPDF_Dictionary::Create() { return new CPDF_Dictionary(); }

CPDF_Dictionary::~CPDF_Dictionary() {
  map_.ForEachValue([](void* value) {
    if (value) static_cast<CPDF_Object*>(value)->Release();
  });
}

CPDF_Object* CPDF_Dictionary::NextEntry(KL_POSITION& position, CKL_ByteString& key) const {
  void* value = nullptr;
  map_.GetNextAssoc(position, key, value);
  return static_cast<CPDF_Object*>(value);
}

CPDF_Object* CPDF_Dictionary::NextEntry(KL_POSITION& position, CKL_ByteStringView& key) const {
  void* value = nullptr;
  map_.GetNextAssoc(position, key, value);
  return static_cast<CPDF_Object*>(value);
}

CPDF_Object* CPDF_Dictionary::GetRawValue(const CKL_ByteStringView& key) const {
  void* value = nullptr;
  return map_.Lookup(key, value) ? static_cast<CPDF_Object*>(value) : nullptr;
}

CPDF_Object* CPDF_Dictionary::GetValue(const CKL_ByteStringView& key) const {
  CPDF_Object* value = GetRawValue(key);
  return value ? value->Resolve() : nullptr;
}

bool CPDF_Dictionary::HasKey(const CKL_ByteStringView& key) const {
  void* value = nullptr;
  return map_.Lookup(key, value);
}

CKL_ByteString CPDF_Dictionary::GetString(const CKL_ByteStringView& key) const {
  CPDF_Object* value = GetRawValue(key);
  return value ? value->GetString() : CKL_ByteString();
}

CKL_ByteString CPDF_Dictionary::GetStringDefault(const CKL_ByteStringView& key,
                                                 const CKL_ByteString& default_value) const {
  CPDF_Object* value = GetRawValue(key);
  return value ? value->GetString() : default_value;
}

CKL_WideString CPDF_Dictionary::GetWideText(const CKL_ByteStringView& key,
                                            const CKL_CharMap* char_map) const {
  CPDF_Object* value = GetValue(key);
  return value ? value->GetWideText(char_map) : CKL_WideString();
}

KL_INT32 CPDF_Dictionary::GetInteger(const CKL_ByteStringView& key) const {
  CPDF_Object* value = GetRawValue(key);
  return value ? value->GetInteger() : 0;
}

KL_INT32 CPDF_Dictionary::GetIntegerDefault(const CKL_ByteStringView& key,
                                            KL_INT32 default_value) const {
  CPDF_Object* value = GetRawValue(key);
  return value ? value->GetInteger() : default_value;
}

KL_INT32 CPDF_Dictionary::GetIntegerBits(const CKL_ByteStringView& key,
                                         KL_INT32 default_value) const {
  const CPDF_Object* raw = GetRawValue(key);
  if (!raw) return default_value;
  const CPDF_Object* value = GetValue(key);
  const CPDF_Number* number = value ? value->AsNumber() : nullptr;
  if (number && number->IsInteger()) return number->GetIntegerBits();
  return raw->GetInteger();
}

KL_FLOAT CPDF_Dictionary::GetNumber(const CKL_ByteStringView& key) const {
  CPDF_Object* value = GetRawValue(key);
  return value ? value->GetNumber() : 0.0f;
}

KL_BOOL CPDF_Dictionary::GetBoolean(const CKL_ByteStringView& key, KL_BOOL default_value) const {
  CPDF_Object* value = GetRawValue(key);
  if (!value || !value->IsBoolean()) return default_value;
  return value->AsBoolean()->GetValue() ? 1 : 0;
}

CPDF_Dictionary* CPDF_Dictionary::GetDict(const CKL_ByteStringView& key) const {
  CPDF_Object* value = GetValue(key);
  if (!value) return nullptr;
  if (value->IsDictionary()) return value->AsDictionary();
  if (value->IsStream()) return value->AsStream()->GetDict();
  return nullptr;
}

CPDF_Array* CPDF_Dictionary::GetArray(const CKL_ByteStringView& key) const {
  CPDF_Object* value = GetValue(key);
  return value ? value->AsArray() : nullptr;
}

CPDF_Stream* CPDF_Dictionary::GetStream(const CKL_ByteStringView& key) const {
  CPDF_Object* value = GetValue(key);
  return value ? value->AsStream() : nullptr;
}

CKL_FloatRect CPDF_Dictionary::GetRect(const CKL_ByteStringView& key) const {
  CPDF_Array* array = GetArray(key);
  return array ? array->GetRect() : CKL_FloatRect();
}

CKL_Matrix CPDF_Dictionary::GetMatrix(const CKL_ByteStringView& key) const {
  CPDF_Array* array = GetArray(key);
  return array ? array->GetMatrix() : CKL_Matrix();
}

void CPDF_Dictionary::Put(const CKL_ByteStringView& key, CPDF_Object* object,
                          CPDF_IndirectObjectTable* table) {
  // One search of the entries serves the read of the old value and the
  // store: appearance streams and parsed dictionaries put many keys.
  const KL_POSITION at = map_.Find(key);
  CPDF_Object* old = at ? static_cast<CPDF_Object*>(map_.GetValueAt(at)) : nullptr;
  if (object && object == old) return;
  if (object && !at) {
    PutAbsent(key, object, table);
    return;
  }
  if (!object) {
    CountIfWatched(this, key);
    if (old) {
      map_.RemoveAt(at);
      old->Release();
    }
    MarkModified();
    CountIfIRT(key);
    return;
  }
  if (object->IsIndirect()) {
    object = CPDF_Reference::Create(table, object->GetObjNum());
    if (!object) return;
  }
  map_.SetValueAt(at, object);
  object->SetParent(this);
  CountIfWatched(this, key);
  if (old) old->Release();
  MarkModified();
  CountIfIRT(key);
}

void CPDF_Dictionary::PutAbsent(const CKL_ByteStringView& key, CPDF_Object* object,
                                CPDF_IndirectObjectTable* table) {
  if (!object) return;
  if (object->IsIndirect()) {
    object = CPDF_Reference::Create(table, object->GetObjNum());
    if (!object) return;
  }
  if (!map_.SetAbsent(key, object)) {
    object->Release();
    return;
  }
  object->SetParent(this);
  CountIfWatched(this, key);
  MarkModified();
  CountIfIRT(key);
}

void CPDF_Dictionary::PutNoRelease(const CKL_ByteStringView& key, CPDF_Object* object) {
  if (!object) return;
  if (!map_.AddValue(key, object)) {
    object->Release();
    return;
  }
  object->SetParent(this);
  CountIfWatched(this, key);
  MarkModified();
  CountIfIRT(key);
}

void CPDF_Dictionary::Remove(const CKL_ByteStringView& key) {
  const KL_POSITION at = map_.Find(key);
  if (!at) return;
  void* value = map_.GetValueAt(at);
  CountIfWatched(this, key);
  map_.RemoveAt(at);
  if (value) static_cast<CPDF_Object*>(value)->Release();
  MarkModified();
  CountIfIRT(key);
}

void CPDF_Dictionary::RenameKey(const CKL_ByteStringView& old_key,
                                const CKL_ByteStringView& new_key) {
  if (old_key == new_key) return;
  void* value = nullptr;
  if (!map_.Lookup(old_key, value)) return;
  CPDF_Object* replaced = GetRawValue(new_key);
  // The new entry is made first, so that running out of memory loses
  // nothing.
  if (!map_.SetAt(new_key, value)) return;
  map_.RemoveKey(old_key);
  CountIfWatched(this, old_key);
  CountIfWatched(this, new_key);
  if (replaced && replaced != value) replaced->Release();
  MarkModified();
  CountIfIRT(old_key);
  CountIfIRT(new_key);
}

void CPDF_Dictionary::PutInteger(const CKL_ByteStringView& key, KL_INT32 value) {
  if (CPDF_Object* object = CPDF_Number::Create(value)) Put(key, object);
}

void CPDF_Dictionary::PutName(const CKL_ByteStringView& key, const CKL_ByteString& name) {
  if (CPDF_Object* object = CPDF_Name::Create(name)) Put(key, object);
}

void CPDF_Dictionary::PutString(const CKL_ByteStringView& key, const CKL_ByteString& bytes) {
  if (CPDF_Object* object = CPDF_String::Create(bytes)) Put(key, object);
}

void CPDF_Dictionary::PutNumber(const CKL_ByteStringView& key, KL_FLOAT value) {
  if (CPDF_Object* object = CPDF_Number::CreateFloat(value)) Put(key, object);
}

void CPDF_Dictionary::PutBoolean(const CKL_ByteStringView& key, bool value) {
  if (CPDF_Object* object = CPDF_Boolean::Create(value)) Put(key, object);
}

void CPDF_Dictionary::PutReference(const CKL_ByteStringView& key, CPDF_IndirectObjectTable* table,
                                   KL_UINT32 objnum) {
  if (CPDF_Object* object = CPDF_Reference::Create(table, objnum)) Put(key, object);
}

void CPDF_Dictionary::PutNumbers(const CKL_ByteStringView& key,
                                 std::initializer_list<KL_FLOAT> values) {
  // Appearances put a rectangle and a matrix into every form they write:
  // the numbers go in with one allocation of the array's storage.
  CPDF_Object* numbers[6];
  assert(values.size() <= 6);
  KL_INT32 count = 0;
  for (KL_FLOAT value : values) {
    numbers[count] = CPDF_Number::CreateFloat(value);
    if (!numbers[count]) {
      for (KL_INT32 i = 0; i < count; ++i) numbers[i]->Release();
      return;
    }
    ++count;
  }
  CPDF_ObjectPtr<CPDF_Array> array(CPDF_Array::Create());
  if (!array) {
    for (KL_INT32 i = 0; i < count; ++i) numbers[i]->Release();
    return;
  }
  if (!array->AppendAll(numbers, count)) return;
  Put(key, array.release());
}

void CPDF_Dictionary::PutRect(const CKL_ByteStringView& key, const CKL_FloatRect& rect) {
  PutNumbers(key, {rect.left, rect.bottom, rect.right, rect.top});
}

void CPDF_Dictionary::PutMatrix(const CKL_ByteStringView& key, const CKL_Matrix& matrix) {
  PutNumbers(key, {matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f});
}

void CPDF_Dictionary::PutReferenceNoRelease(const CKL_ByteStringView& key,
                                            CPDF_IndirectObjectTable* table, KL_UINT32 objnum) {
  if (CPDF_Object* object = CPDF_Reference::Create(table, objnum)) PutNoRelease(key, object);
}

bool CPDF_Dictionary::Equals(const CPDF_Dictionary* other) const {
  if (!other) return false;
  if (GetCount() != other->GetCount()) return false;
  return map_.AllEntriesMatch(other->map_, [](void* raw, void* other_raw) {
    const auto* value = static_cast<const CPDF_Object*>(raw);
    const auto* other_value = static_cast<const CPDF_Object*>(other_raw);
    return value ? value->Equals(other_value) : other_value == nullptr;
  });
}
