#include "pdf/document/cpdf_indirectobjecttable.h"

#include <limits>

#include "base/kl_stream.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_objectparser.h"
#include "pdf/document/cpdf_stream.h"

namespace objecttable_detail {

void* NumberKey(KL_UINT32 objnum) {
  return reinterpret_cast<void*>(static_cast<KL_UINTPTR>(objnum));
}

KL_UINT32 KeyNumber(void* key) { return static_cast<KL_UINT32>(reinterpret_cast<KL_UINTPTR>(key)); }

// A deferred maker sits in the object map in place of its object, told
// apart by its low bits, with the modified flag its object will get.
constexpr KL_UINTPTR kDeferredTag = 1;
constexpr KL_UINTPTR kModifiedTag = 2;
constexpr KL_UINTPTR kTagBits = kDeferredTag | kModifiedTag;
static_assert(alignof(IPDF_DeferredObject) > kTagBits,
              "a maker's address must leave the tag bits clear");

bool IsDeferred(const void* value) {
  return (reinterpret_cast<KL_UINTPTR>(value) & kDeferredTag) != 0;
}

IPDF_DeferredObject* MakerOf(void* value) {
  return reinterpret_cast<IPDF_DeferredObject*>(reinterpret_cast<KL_UINTPTR>(value) & ~kTagBits);
}

void* Tagged(IPDF_DeferredObject* maker, bool modified) {
  return reinterpret_cast<void*>(reinterpret_cast<KL_UINTPTR>(maker) | kDeferredTag |
                                 (modified ? kModifiedTag : 0));
}

template <typename T>
bool Holds(const CKL_ArrayTemplate<T>& array, T item) {
  for (KL_INT32 i = 0; i < array.GetSize(); ++i) {
    if (array[i] == item) return true;
  }
  return false;
}

// Destroys a held value: an object, or a maker that made nothing yet. A
// maker whose Make() is running is left to MakeDeferred, which deletes it
// once Make() has returned.
void DestroyHeld(void* value, const CKL_ArrayTemplate<IPDF_DeferredObject*>& making) {
  if (!IsDeferred(value))
    static_cast<CPDF_Object*>(value)->Destroy();
  else if (!Holds(making, MakerOf(value)))
    delete MakerOf(value);
}

// Copies the objects of another document into a table. Each copy is added
// and its source number recorded before its references are followed, and
// copies wait in a work list instead of being walked recursively, so
// reference cycles end and long reference chains (outline items linked by
// Next) do not deepen the stack.
class ObjectImporter {
 public:
  ObjectImporter(CPDF_IndirectObjectTable* table, CKL_MapPtrToPtr& number_map)
      : table_(table), number_map_(number_map) {}

  // Copies source, adds the copy and records old_objnum (0: a direct
  // source, nothing to record). Borrowed: the copy; null on failure.
  CPDF_Object* Import(const CPDF_Object* source, KL_UINT32 old_objnum) {
    CPDF_Object* copy = source->Clone(false);
    if (!copy) return nullptr;
    KL_UINT32 objnum = table_->AddObject(copy);
    if (objnum == 0) {
      copy->Release();
      return nullptr;
    }
    if (!pending_.Add(copy)) {
      table_->FreeObject(objnum);
      return nullptr;
    }
    // Without the record a cycle through this object would copy it again and
    // again; give the copy up instead.
    if (old_objnum != 0 && !number_map_.SetAt(NumberKey(old_objnum), NumberKey(objnum))) {
      (void)pending_.RemoveAt(pending_.GetSize() - 1);
      table_->FreeObject(objnum);
      return nullptr;
    }
    return copy;
  }

  // Re-points the references of every copy made so far, importing their
  // targets on the way.
  void Run() {
    while (pending_.GetSize() > 0) {
      CPDF_Object* copy = pending_[pending_.GetSize() - 1];
      (void)pending_.RemoveAt(pending_.GetSize() - 1);
      PDF_ImportReferences(copy);
    }
  }

 private:
  // Walks a copy: arrays element by element, dictionaries value by value,
  // streams through their dictionary.
  void PDF_ImportReferences(CPDF_Object* object) {
    switch (object->GetType()) {
      case CPDF_Object::kReference:
        Redirect(object->AsReference());
        break;
      case CPDF_Object::kArray: {
        CPDF_Array* array = object->AsArray();
        for (KL_INT32 i = 0; i < array->GetCount(); ++i)
          PDF_ImportReferences(array->GetRawValue(i));
        break;
      }
      case CPDF_Object::kDictionary: {
        CPDF_Dictionary* dict = object->AsDictionary();
        KL_POSITION position = dict->FirstPosition();
        CKL_ByteString key;
        while (position) {
          CPDF_Object* value = dict->NextEntry(position, key);
          if (value) PDF_ImportReferences(value);
        }
        break;
      }
      case CPDF_Object::kStream:
        if (CPDF_Dictionary* dict = object->AsStream()->GetDict()) PDF_ImportReferences(dict);
        break;
      default:
        break;
    }
  }

  void Redirect(CPDF_Reference* reference) {
    KL_UINT32 old_objnum = reference->GetRefObjNum();
    void* mapped = nullptr;
    KL_UINT32 objnum = 0;
    if (number_map_.Lookup(NumberKey(old_objnum), mapped)) {
      objnum = KeyNumber(mapped);
    } else if (const CPDF_Object* target = reference->Resolve()) {
      if (CPDF_Object* copy = Import(target, old_objnum)) objnum = copy->GetObjNum();
    }
    reference->SetRef(table_, objnum);
  }

  CPDF_IndirectObjectTable* table_;
  CKL_MapPtrToPtr& number_map_;
  CKL_ArrayTemplate<CPDF_Object*> pending_;
};

}  // namespace objecttable_detail

CPDF_IndirectObjectTable::CPDF_IndirectObjectTable(IPDF_ObjectLoader* loader)
    : objects_(10), loader_(loader) {
  objects_.InitHashTable(kHashTableSize);
  if (loader_) last_objnum_ = loader_->MaxObjectNumber();
}

CPDF_IndirectObjectTable::~CPDF_IndirectObjectTable() {
  KL_POSITION position = objects_.GetStartPosition();
  while (position) {
    void* key;
    void* value;
    objects_.GetNextAssoc(position, key, value);
    objecttable_detail::DestroyHeld(value, making_);
  }
  objects_.RemoveAll();
  KL_DeleteCriticalSection(&lock_);
}

CPDF_Object* CPDF_IndirectObjectTable::HeldObject(KL_UINT32 objnum, bool& held) {
  void* value = objects_.GetValueAt(objecttable_detail::NumberKey(objnum));
  if (value && objecttable_detail::IsDeferred(value)) {
    if (CPDF_Object* made = MakeDeferred(objnum, objecttable_detail::MakerOf(value))) {
      held = true;
      return made;
    }
    // Making failed, or the maker dropped or replaced its own entry.
    value = objects_.GetValueAt(objecttable_detail::NumberKey(objnum));
    if (value && objecttable_detail::IsDeferred(value)) {
      held = true;
      return nullptr;
    }
  }
  held = value != nullptr;
  return static_cast<CPDF_Object*>(value);
}

CPDF_Object* CPDF_IndirectObjectTable::MakeDeferred(KL_UINT32 objnum, IPDF_DeferredObject* maker) {
  // A maker that reads its own number while it makes would make again
  // without end.
  if (objecttable_detail::Holds(making_, maker) || !making_.Add(maker)) return nullptr;
  CPDF_Object* object = maker->Make();
  (void)making_.RemoveAt(making_.GetSize() - 1);
  // Make() may have used the table: the entry is looked up afresh, and a
  // maker no longer held was left to be deleted here.
  KL_UINT32 bucket;
  CKL_MapPtrToPtr::CAssoc* assoc =
      objects_.GetAssocAt(objecttable_detail::NumberKey(objnum), bucket);
  if (!assoc || !objecttable_detail::IsDeferred(assoc->value) ||
      objecttable_detail::MakerOf(assoc->value) != maker) {
    if (object) object->Destroy();
    delete maker;
    return nullptr;
  }
  if (!object) return nullptr;
  const bool modified =
      (reinterpret_cast<KL_UINTPTR>(assoc->value) & objecttable_detail::kModifiedTag) != 0;
  delete maker;
  assoc->value = object;
  object->SetObjNum(objnum);
  object->SetModified(modified);
  return object;
}

CPDF_Object* CPDF_IndirectObjectTable::LoadGuarded(KL_UINT32 objnum, CPDF_ParseOptions* options) {
  // An object stream listed inside itself, or whose Length lies inside it,
  // asks for itself again while it loads.
  if (objecttable_detail::Holds(loading_, objnum) || !loading_.Add(objnum)) return nullptr;
  CPDF_Object* object = loader_->LoadObject(this, objnum, options);
  (void)loading_.RemoveAt(loading_.GetSize() - 1);
  return object;
}

bool CPDF_IndirectObjectTable::KeepLoaded(KL_UINT32 objnum, CPDF_Object* object) {
  void* placed = objects_.GetValueAt(objecttable_detail::NumberKey(objnum));
  if (!objects_.SetAt(objecttable_detail::NumberKey(objnum), object)) {
    object->Destroy();
    return false;
  }
  if (placed && placed != object) objecttable_detail::DestroyHeld(placed, making_);
  object->SetObjNum(objnum);
  object->SetModified(false);
  if (objnum > last_objnum_) last_objnum_ = objnum;
  return true;
}

CPDF_Object* CPDF_IndirectObjectTable::GetObject(KL_UINT32 objnum, CPDF_ParseOptions* options) {
  KL_ScopedLock lock(&lock_);
  bool held = false;
  // A deferred object that could not be made is not absent: the loader
  // would put the file's object in its place.
  if (CPDF_Object* object = HeldObject(objnum, held); held)
    return object && object->GetObjNum() != CPDF_Object::kDeletedObjNum ? object : nullptr;
  if (!loader_) return nullptr;
  CPDF_Object* object = LoadGuarded(objnum, options);
  if (!object) return nullptr;
  // Without stream data a stream comes back as its dictionary; kept under
  // the number it would stand for the stream from now on.
  if (options && (options->flags & CPDF_ParseOptions::kNoStreamData) && object->IsDictionary()) {
    object->Destroy();
    KL_DWORD flags = options->flags;
    options->flags &= ~CPDF_ParseOptions::kNoStreamData;
    object = LoadGuarded(objnum, options);
    options->flags = flags;
    if (!object) return nullptr;
  }
  return KeepLoaded(objnum, object) ? object : nullptr;
}

KL_BYTE CPDF_IndirectObjectTable::GetObjectType(KL_UINT32 objnum) {
  KL_ScopedLock lock(&lock_);
  bool held = false;
  if (CPDF_Object* object = HeldObject(objnum, held); held) return object ? object->GetType() : 0;
  if (!loader_) return 0;
  return loader_->LoadObjectType(this, objnum);
}

KL_UINT32 CPDF_IndirectObjectTable::AddObject(CPDF_Object* object) {
  if (!object) return 0;
  KL_ScopedLock lock(&lock_);
  if (object->GetObjNum() != 0) return object->GetObjNum();
  // The number after the last must not be the deleted mark.
  if (last_objnum_ >= CPDF_Object::kDeletedObjNum - 1) return 0;
  KL_UINT32 objnum = last_objnum_ + 1;
  if (!objects_.SetAt(objecttable_detail::NumberKey(objnum), object)) return 0;
  last_objnum_ = objnum;
  object->SetObjNum(objnum);
  object->SetModified(true);
  PDF_CountObjectAdded();
  return objnum;
}

KL_UINT32 CPDF_IndirectObjectTable::AddDeferredObject(IPDF_DeferredObject* maker) {
  if (!maker) return 0;
  KL_ScopedLock lock(&lock_);
  const KL_UINT32 objnum = last_objnum_ + 1;
  if (last_objnum_ >= CPDF_Object::kDeletedObjNum - 1 ||
      !objects_.SetAt(objecttable_detail::NumberKey(objnum),
                      objecttable_detail::Tagged(maker, true))) {
    delete maker;
    return 0;
  }
  last_objnum_ = objnum;
  PDF_CountObjectAdded();
  return objnum;
}

bool CPDF_IndirectObjectTable::GetDeferredTwinKey(KL_UINT32 objnum, CKL_ByteString& key,
                                                  const IPDF_DeferredObject** maker) {
  KL_ScopedLock lock(&lock_);
  void* value = objects_.GetValueAt(objecttable_detail::NumberKey(objnum));
  if (!value || !objecttable_detail::IsDeferred(value) ||
      !objecttable_detail::MakerOf(value)->GetTwinKey(key))
    return false;
  if (maker) *maker = objecttable_detail::MakerOf(value);
  return true;
}

bool CPDF_IndirectObjectTable::IsDeferredBy(KL_UINT32 objnum, const IPDF_DeferredObject* maker) {
  if (!maker) return false;
  KL_ScopedLock lock(&lock_);
  void* value = objects_.GetValueAt(objecttable_detail::NumberKey(objnum));
  return value && objecttable_detail::IsDeferred(value) &&
         objecttable_detail::MakerOf(value) == maker;
}

bool CPDF_IndirectObjectTable::GetDeferredOpaqueBox(KL_UINT32 objnum, CKL_FloatRect& box) {
  KL_ScopedLock lock(&lock_);
  void* value = objects_.GetValueAt(objecttable_detail::NumberKey(objnum));
  return value && objecttable_detail::IsDeferred(value) &&
         objecttable_detail::MakerOf(value)->GetOpaqueBox(box);
}

CPDF_Object* CPDF_IndirectObjectTable::MakeDeferredCopy(KL_UINT32 objnum) {
  KL_ScopedLock lock(&lock_);
  void* value = objects_.GetValueAt(objecttable_detail::NumberKey(objnum));
  if (!value || !objecttable_detail::IsDeferred(value)) return nullptr;
  IPDF_DeferredObject* maker = objecttable_detail::MakerOf(value);
  if (objecttable_detail::Holds(making_, maker) || !making_.Add(maker)) return nullptr;
  CPDF_Object* object = maker->Make();
  (void)making_.RemoveAt(making_.GetSize() - 1);
  // As in MakeDeferred: a maker that dropped its own entry meanwhile was
  // left to be deleted here.
  value = objects_.GetValueAt(objecttable_detail::NumberKey(objnum));
  if (!value || !objecttable_detail::IsDeferred(value) ||
      objecttable_detail::MakerOf(value) != maker) {
    delete maker;
    if (object) object->Destroy();
    return nullptr;
  }
  return object;
}

void CPDF_IndirectObjectTable::FreeObject(KL_UINT32 objnum) {
  KL_ScopedLock lock(&lock_);
  void* held = objects_.GetValueAt(objecttable_detail::NumberKey(objnum));
  if (!held) return;
  if (!objecttable_detail::IsDeferred(held) &&
      static_cast<CPDF_Object*>(held)->GetObjNum() == CPDF_Object::kDeletedObjNum)
    return;
  objecttable_detail::DestroyHeld(held, making_);
  objects_.RemoveKey(objecttable_detail::NumberKey(objnum));
  PDF_CountEdit();
}

void CPDF_IndirectObjectTable::DeleteObject(KL_UINT32 objnum) {
  KL_ScopedLock lock(&lock_);
  bool held = false;
  if (CPDF_Object* object = HeldObject(objnum, held)) {
    object->SetObjNum(CPDF_Object::kDeletedObjNum);
  } else if (held) {
    // An object that could not be made cannot be marked; its maker must not
    // make it later, so the number is forgotten (and never handed out again,
    // as the last number stays).
    objecttable_detail::DestroyHeld(objects_.GetValueAt(objecttable_detail::NumberKey(objnum)),
                                    making_);
    objects_.RemoveKey(objecttable_detail::NumberKey(objnum));
  }
  if (loader_) loader_->FreeXrefEntry(objnum);
  PDF_CountEdit();
}

bool CPDF_IndirectObjectTable::HoldsObject(KL_UINT32 objnum) {
  KL_ScopedLock lock(&lock_);
  return objects_.GetValueAt(objecttable_detail::NumberKey(objnum)) != nullptr;
}

bool CPDF_IndirectObjectTable::PutObjectAt(KL_UINT32 objnum, CPDF_Object* object) {
  if (objnum == 0 || objnum == CPDF_Object::kDeletedObjNum || !object) return false;
  // An object held under another number would end up owned twice.
  if (object->GetObjNum() != 0 && object->GetObjNum() != objnum) return false;
  KL_ScopedLock lock(&lock_);
  void* placed = objects_.GetValueAt(objecttable_detail::NumberKey(objnum));
  if (placed != object) {
    if (!objects_.SetAt(objecttable_detail::NumberKey(objnum), object)) return false;
    if (placed) objecttable_detail::DestroyHeld(placed, making_);
    PDF_CountEdit();
  }
  object->SetObjNum(objnum);
  object->SetModified(false);
  if (objnum > last_objnum_) last_objnum_ = objnum;
  return true;
}

CPDF_Object* CPDF_IndirectObjectTable::ParseObjectFromBuffer(const KL_BYTE* buffer,
                                                             KL_UINT32 size) {
  if (!buffer || size == 0 ||
      size > static_cast<KL_UINT32>(std::numeric_limits<KL_FILESIZE>::max()))
    return nullptr;
  // The stream only reads the caller's bytes.
  IKL_MemoryStream* stream = KL_CreateMemoryStream(const_cast<KL_BYTE*>(buffer), size, false);
  if (!stream) return nullptr;
  KL_ScopedLock lock(&lock_);
  CPDF_ObjectParser parser;
  parser.Attach(stream, 0);
  CPDF_Object* result = nullptr;
  KL_UINT32 objnum = parser.ReadUnsigned();
  bool numbers = parser.IsNumberWord();
  KL_UINT32 generation = parser.ReadUnsigned();
  numbers = numbers && parser.IsNumberWord();
  if (numbers && objnum != 0 && objnum != CPDF_Object::kDeletedObjNum) {
    bool held = false;
    if (CPDF_Object* object = HeldObject(objnum, held); held) {
      result = object && object->GetObjNum() != CPDF_Object::kDeletedObjNum ? object : nullptr;
    } else if (parser.ReadKeyword() == "obj") {
      CPDF_Object* object = parser.ReadObject(this, objnum, generation, 0, nullptr);
      if (object && KeepLoaded(objnum, object)) result = object;
    }
  }
  stream->Release();
  return result;
}

CPDF_Object* CPDF_IndirectObjectTable::CopyFromOtherDocument(const CPDF_Object* object,
                                                             CKL_MapPtrToPtr& number_map) {
  if (!object) return nullptr;
  KL_ScopedLock lock(&lock_);
  const CPDF_Object* source = object->Resolve();
  if (!source) return nullptr;
  KL_UINT32 old_objnum = source->GetObjNum();
  if (old_objnum == CPDF_Object::kDeletedObjNum) old_objnum = 0;
  objecttable_detail::ObjectImporter importer(this, number_map);
  CPDF_Object* copy = importer.Import(source, old_objnum);
  if (copy) importer.Run();
  return copy;
}

bool CPDF_IndirectObjectTable::ReleaseStreamBody(CPDF_Stream* stream) {
  if (!stream || !loader_) return false;
  KL_ScopedLock lock(&lock_);
  const KL_UINT32 objnum = stream->GetObjNum();
  // A stream made, edited or replaced since its load has nothing in the
  // file to go back to.
  const void* held = objects_.GetValueAt(objecttable_detail::NumberKey(objnum));
  if (objnum == 0 || stream->IsModified() || !stream->IsMemoryBased() ||
      stream->IsMemoryBodyKept() || held != static_cast<CPDF_Object*>(stream)) {
    return false;
  }
  return loader_->MoveStreamBodyToFile(stream);
}

void CPDF_IndirectObjectTable::RefreshFileStreams() {
  KL_ScopedLock lock(&lock_);
  if (!loader_) return;
  KL_POSITION position = objects_.GetStartPosition();
  while (position) {
    void* key;
    void* value;
    objects_.GetNextAssoc(position, key, value);
    // A deferred object is made in memory: it has no body in the file.
    if (objecttable_detail::IsDeferred(value)) continue;
    CPDF_Stream* stream = static_cast<CPDF_Object*>(value)->AsStream();
    if (stream && stream->GetGeneration() != CPDF_Stream::kMemoryGeneration)
      loader_->RefreshStreamOffset(stream);
  }
}

bool CPDF_IndirectObjectTable::AnyModified() {
  KL_ScopedLock lock(&lock_);
  KL_POSITION position = objects_.GetStartPosition();
  while (position) {
    void* key;
    void* value;
    objects_.GetNextAssoc(position, key, value);
    if (objecttable_detail::IsDeferred(value)) {
      if (reinterpret_cast<KL_UINTPTR>(value) & objecttable_detail::kModifiedTag) return true;
    } else if (static_cast<CPDF_Object*>(value)->IsModified()) {
      return true;
    }
  }
  return false;
}

void CPDF_IndirectObjectTable::ResetModified() {
  KL_ScopedLock lock(&lock_);
  KL_POSITION position = objects_.GetStartPosition();
  while (position) {
    void* key;
    void* value;
    objects_.GetNextAssoc(position, key, value);
    if (objecttable_detail::IsDeferred(value)) {
      KL_UINT32 bucket;
      objects_.GetAssocAt(key, bucket)->value =
          objecttable_detail::Tagged(objecttable_detail::MakerOf(value), false);
    } else {
      static_cast<CPDF_Object*>(value)->SetModified(false);
    }
  }
}

KL_UINT32 CPDF_IndirectObjectTable::GetLastObjNum() {
  KL_ScopedLock lock(&lock_);
  return last_objnum_;
}

void CPDF_IndirectObjectTable::SetLastObjNum(KL_UINT32 objnum) {
  KL_ScopedLock lock(&lock_);
  if (objnum > last_objnum_) last_objnum_ = objnum;
}

void CPDF_IndirectObjectTable::GetNextAssoc(KL_POSITION& position, KL_UINT32& objnum,
                                            CPDF_Object*& object) const {
  // Making a deferred object writes its entry, so even a walk of made
  // objects must not read beside it.
  KL_ScopedLock lock(&lock_);
  void* key;
  void* value;
  objects_.GetNextAssoc(position, key, value);
  objnum = objecttable_detail::KeyNumber(key);
  if (objecttable_detail::IsDeferred(value)) {
    bool held = false;
    object = const_cast<CPDF_IndirectObjectTable*>(this)->HeldObject(objnum, held);
    return;
  }
  object = static_cast<CPDF_Object*>(value);
}
