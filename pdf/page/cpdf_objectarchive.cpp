// PDF object records of the page object archive.
#include <vector>

#include "base/kl_memory.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/page/cpdf_pageobjectarchive.h"

namespace objectarchive_detail {

void* NumberKey(KL_UINT32 objnum) {
  return reinterpret_cast<void*>(static_cast<KL_UINTPTR>(objnum));
}

void SaveObject(CPDF_ObjectArchiveSaver& saver, const CPDF_Object* object, KL_INT32 depth);

// A reference is written as the record of its target (null when it does not
// resolve).
void SaveResolved(CPDF_ObjectArchiveSaver& saver, const CPDF_Object* object, KL_INT32 depth) {
  if (object && object->IsReference()) object = object->Resolve();
  SaveObject(saver, object, depth);
}

void SaveObject(CPDF_ObjectArchiveSaver& saver, const CPDF_Object* object, KL_INT32 depth) {
  CKL_ArchiveSaver& ar = saver.archive_;
  // Cyclic direct structures cannot occur, but a deep one would still be
  // written deeper than any loader accepts.
  if (!object || depth > CPDF_ObjectArchiveLoader::kMaxNesting) {
    ar << static_cast<int>(-1);
    return;
  }
  const KL_UINT32 objnum = object->GetObjNum();
  ar << objnum;
  if (objnum != 0) {
    void* seen = nullptr;
    if (saver.written_.Lookup(NumberKey(objnum), seen)) return;
    saver.written_.SetAt(NumberKey(objnum), const_cast<CPDF_Object*>(object));
  }
  ar << static_cast<KL_UINT32>(object->GetType());
  switch (object->GetType()) {
    case CPDF_Object::kBoolean:
      ar << static_cast<int>(object->AsBoolean()->GetValue() ? 1 : 0);
      break;
    case CPDF_Object::kNumber: {
      const CPDF_Number* number = object->AsNumber();
      ar << static_cast<int>(number->IsInteger() ? 1 : 0);
      if (number->IsInteger())
        ar << static_cast<int>(number->GetIntegerValue());
      else
        ar << number->GetFloatValue();
      break;
    }
    case CPDF_Object::kString:
      ar << CKL_ByteStringView(object->AsString()->GetBytes());
      break;
    case CPDF_Object::kName:
      ar << CKL_ByteStringView(object->AsName()->GetName());
      break;
    case CPDF_Object::kArray: {
      const CPDF_Array* array = object->AsArray();
      ar << static_cast<KL_UINT32>(array->GetCount());
      for (KL_INT32 i = 0; i < array->GetCount(); ++i)
        SaveResolved(saver, array->GetRawValue(i), depth + 1);
      break;
    }
    case CPDF_Object::kDictionary: {
      const CPDF_Dictionary* dict = object->AsDictionary();
      KL_POSITION position = dict->FirstPosition();
      while (position) {
        CKL_ByteString key;
        CPDF_Object* value = dict->NextEntry(position, key);
        if (key.IsEmpty()) continue;  // an empty key would end the record
        ar << CKL_ByteStringView(key);
        SaveObject(saver, value, depth + 1);
      }
      ar << CKL_ByteStringView();
      break;
    }
    case CPDF_Object::kStream: {
      const CPDF_Stream* stream = object->AsStream();
      SaveObject(saver, stream->GetDict(), depth + 1);
      CPDF_StreamAccessor raw;
      if (raw.Load(stream, true)) {
        ar << static_cast<KL_UINT32>(raw.GetSize());
        ar.Write(raw.GetData(), static_cast<int>(raw.GetSize()));
      } else {
        ar << static_cast<KL_UINT32>(0);
      }
      break;
    }
    case CPDF_Object::kReference:
      SaveResolved(saver, object, depth + 1);
      break;
    default:  // null: nothing follows
      break;
  }
}

// Keeps an indirect object in the private table under its number; false
// (object released) when the table refuses it.
bool Keep(CPDF_ObjectArchiveLoader& loader, KL_UINT32 objnum, CPDF_Object* object) {
  CPDF_IndirectObjectTable* table = loader.GetPrivateDocument()->GetObjectTable();
  if (table->PutObjectAt(objnum, object)) return true;
  object->Release();
  loader.Fail();
  return false;
}

CPDF_Object* LoadObject(CPDF_ObjectArchiveLoader& loader);

// An element or value: indirect ones are held by the private table and
// stored as references to it.
CPDF_Object* LoadMember(CPDF_ObjectArchiveLoader& loader) {
  CPDF_Object* member = LoadObject(loader);
  if (!member || !member->IsIndirect()) return member;
  return CPDF_Reference::Create(loader.GetPrivateDocument()->GetObjectTable(), member->GetObjNum());
}

bool LoadContents(CPDF_ObjectArchiveLoader& loader, CPDF_Object* object, KL_UINT32 type) {
  CPDF_IndirectObjectTable* table = loader.GetPrivateDocument()->GetObjectTable();
  switch (type) {
    case CPDF_Object::kArray: {
      KL_UINT32 count = 0;
      // Every element is at least a 4-byte record.
      if (!loader.ReadUInt(count) || !loader.CheckCount(count, 4)) return false;
      CPDF_Array* array = object->AsArray();
      for (KL_UINT32 i = 0; i < count; ++i) {
        CPDF_Object* element = LoadMember(loader);
        if (loader.IsFailed()) {
          if (element) element->Release();
          return false;
        }
        if (!element) element = CPDF_Null::Create();
        if (!element || !array->Append(element, table)) return false;
      }
      return true;
    }
    case CPDF_Object::kDictionary: {
      CPDF_Dictionary* dict = object->AsDictionary();
      for (;;) {
        CKL_ByteString key;
        if (!loader.ReadBytes(key)) return false;
        if (key.IsEmpty()) return true;
        CPDF_Object* value = LoadMember(loader);
        if (loader.IsFailed()) {
          if (value) value->Release();
          return false;
        }
        if (value) dict->Put(key, value);
      }
    }
    case CPDF_Object::kStream: {
      CPDF_Object* dict_object = LoadObject(loader);
      if (loader.IsFailed()) {
        if (dict_object && !dict_object->IsIndirect()) dict_object->Release();
        return false;
      }
      CPDF_Dictionary* dict = nullptr;
      if (dict_object && dict_object->IsDictionary() && !dict_object->IsIndirect()) {
        dict = dict_object->AsDictionary();
      } else {
        // A stream's dictionary is its own: an indirect one is copied,
        // anything else gives an empty one.
        CPDF_Object* copy =
            dict_object && dict_object->IsDictionary() ? dict_object->Clone() : nullptr;
        if (dict_object && !dict_object->IsIndirect()) dict_object->Release();
        dict = copy ? copy->AsDictionary() : CPDF_Dictionary::Create();
      }
      KL_UINT32 size = 0;
      if (!dict || !loader.ReadUInt(size) || !loader.CheckCount(size, 1)) {
        if (dict) dict->Release();
        return false;
      }
      std::vector<KL_BYTE> data(size);
      if (!loader.archive_.Read(data.data(), static_cast<int>(size)) ||
          !object->AsStream()->ResetWithData(data.data(), size, dict)) {
        loader.Fail();
        return false;
      }
      return true;
    }
    default:
      return true;
  }
}

CPDF_Object* LoadObject(CPDF_ObjectArchiveLoader& loader) {
  if (loader.IsFailed()) return nullptr;
  KL_UINT32 objnum = 0;
  if (!loader.ReadUInt(objnum)) return nullptr;
  if (objnum == 0xFFFFFFFF) return nullptr;
  CPDF_IndirectObjectTable* table = loader.GetPrivateDocument()->GetObjectTable();
  if (objnum != 0) {
    if (CPDF_Object* held = table->GetObject(objnum)) return held;
  }
  KL_UINT32 type = 0;
  if (!loader.ReadUInt(type)) return nullptr;
  if (loader.depth_ >= CPDF_ObjectArchiveLoader::kMaxNesting) {
    loader.Fail();
    return nullptr;
  }
  CPDF_Object* object = nullptr;
  switch (type) {
    case CPDF_Object::kBoolean: {
      KL_INT32 value = 0;
      if (!loader.ReadInt(value)) return nullptr;
      object = CPDF_Boolean::Create(value != 0);
      break;
    }
    case CPDF_Object::kNumber: {
      KL_INT32 is_integer = 0;
      if (!loader.ReadInt(is_integer)) return nullptr;
      if (is_integer) {
        KL_INT32 value = 0;
        if (!loader.ReadInt(value)) return nullptr;
        object = CPDF_Number::Create(value);
      } else {
        KL_FLOAT value = 0;
        if (!loader.ReadFloat(value)) return nullptr;
        object = CPDF_Number::CreateFloat(value);
      }
      break;
    }
    case CPDF_Object::kString:
    case CPDF_Object::kName: {
      CKL_ByteString text;
      if (!loader.ReadBytes(text)) return nullptr;
      object = type == CPDF_Object::kString ? static_cast<CPDF_Object*>(CPDF_String::Create(text))
                                            : CPDF_Name::Create(text);
      break;
    }
    case CPDF_Object::kArray:
    case CPDF_Object::kDictionary:
    case CPDF_Object::kStream: {
      object = type == CPDF_Object::kArray ? static_cast<CPDF_Object*>(CPDF_Array::Create())
               : type == CPDF_Object::kDictionary
                   ? static_cast<CPDF_Object*>(CPDF_Dictionary::Create())
                   : CPDF_Stream::Create(nullptr, 0, nullptr);
      if (!object) {
        loader.Fail();
        return nullptr;
      }
      // Entered before its contents, so that a record referring back to
      // the object while it is read finds it.
      if (objnum != 0 && !Keep(loader, objnum, object)) return nullptr;
      ++loader.depth_;
      const bool ok = LoadContents(loader, object, type);
      --loader.depth_;
      if (!ok) {
        loader.Fail();
        if (objnum == 0) object->Release();
        return nullptr;
      }
      return object;
    }
    case CPDF_Object::kNull:
      object = CPDF_Null::Create();
      break;
    case CPDF_Object::kReference: {
      ++loader.depth_;
      CPDF_Object* target = LoadObject(loader);
      --loader.depth_;
      if (!target || loader.IsFailed()) {
        if (target && !target->IsIndirect()) target->Release();
        return nullptr;
      }
      // A reference to a direct record is that record.
      if (!target->IsIndirect()) return target;
      object = CPDF_Reference::Create(table, target->GetObjNum());
      break;
    }
    default:
      loader.Fail();
      return nullptr;
  }
  if (!object) {
    loader.Fail();
    return nullptr;
  }
  if (objnum != 0 && !Keep(loader, objnum, object)) return nullptr;
  return object;
}

}  // namespace objectarchive_detail

CPDF_ObjectArchiveLoader::CPDF_ObjectArchiveLoader(const KL_BYTE* data, KL_INT32 size)
    : archive_(data, size), objects_(std::make_unique<CPDF_Document>(nullptr)) {}

CPDF_ObjectArchiveLoader::~CPDF_ObjectArchiveLoader() = default;

bool CPDF_ObjectArchiveLoader::ReadInt(KL_INT32& value) {
  if (failed_ || archive_.GetRemaining() < 4) {
    failed_ = true;
    return false;
  }
  int read = 0;
  archive_ >> read;
  value = read;
  return true;
}

bool CPDF_ObjectArchiveLoader::ReadUInt(KL_UINT32& value) {
  if (failed_ || archive_.GetRemaining() < 4) {
    failed_ = true;
    return false;
  }
  archive_ >> value;
  return true;
}

bool CPDF_ObjectArchiveLoader::ReadFloat(KL_FLOAT& value) {
  if (failed_ || archive_.GetRemaining() < 4) {
    failed_ = true;
    return false;
  }
  archive_ >> value;
  return true;
}

bool CPDF_ObjectArchiveLoader::ReadBytes(CKL_ByteString& value) {
  KL_UINT32 length = 0;
  if (!ReadUInt(length) || !CheckCount(length, 1)) return false;
  value = CKL_ByteString();
  if (length == 0) return true;
  std::vector<uint8_t> text(length);
  if (!archive_.Read(text.data(), static_cast<int>(length))) {
    failed_ = true;
    return false;
  }
  value = CKL_ByteString(text.data(), static_cast<int>(length));
  return true;
}

bool CPDF_ObjectArchiveLoader::CheckCount(KL_INT64 count, KL_INT32 min_size) {
  if (failed_ || count < 0 || count * min_size > archive_.GetRemaining()) {
    failed_ = true;
    return false;
  }
  return true;
}

CPDF_ObjectArchiveSaver& PDF_ArchiveSaveObject(CPDF_ObjectArchiveSaver& saver,
                                               const CPDF_Object* object) {
  objectarchive_detail::SaveObject(saver, object, 0);
  return saver;
}

CPDF_ObjectArchiveLoader& PDF_ArchiveLoadObject(CPDF_ObjectArchiveLoader& loader,
                                                CPDF_Object*& out) {
  out = objectarchive_detail::LoadObject(loader);
  if (out && loader.IsFailed()) {
    if (!out->IsIndirect()) out->Release();
    out = nullptr;
  }
  return loader;
}
