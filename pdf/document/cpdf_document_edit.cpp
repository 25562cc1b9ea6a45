// Document editing that needs no page layer: resources by category,
// turning nested objects into indirect ones, and the editable content
// stream of a page.
#include <unordered_set>
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_stream.h"

namespace document_edit_detail {

using VisitedSet = std::unordered_set<const CPDF_Object*>;

bool Chosen(const CPDF_Object* value, bool streams, bool dictionaries) {
  return value && !value->IsIndirect() &&
         ((streams && value->IsStream()) || (dictionaries && value->IsDictionary()));
}

// Iterative, so that deep nesting in a damaged file cannot exhaust the
// stack; the visited set ends reference cycles.
void MakeIndirectWalk(CPDF_IndirectObjectTable* table, CPDF_Object* root, bool streams,
                      bool dictionaries) {
  VisitedSet visited;
  std::vector<CPDF_Object*> pending = {root};
  while (!pending.empty()) {
    CPDF_Object* object = pending.back();
    pending.pop_back();
    if (!object || !visited.insert(object).second) continue;
    if (CPDF_Array* array = object->AsArray()) {
      for (KL_INT32 i = 0; i < array->GetCount(); ++i) {
        CPDF_Object* value = array->GetRawValue(i);
        if (Chosen(value, streams, dictionaries)) PDF_AddObjectInPlace(table, value);
        pending.push_back(array->GetRawValue(i));
      }
    } else if (CPDF_Dictionary* dict = object->AsDictionary()) {
      std::vector<CKL_ByteString> keys;
      CKL_ByteString key;
      for (KL_POSITION pos = dict->FirstPosition(); pos;) {
        dict->NextEntry(pos, key);
        keys.push_back(key);
      }
      for (const CKL_ByteString& k : keys) {
        CPDF_Object* value = dict->GetRawValue(k);
        if (Chosen(value, streams, dictionaries)) PDF_AddObjectInPlace(table, value);
        pending.push_back(dict->GetRawValue(k));
      }
    } else if (CPDF_Stream* stream = object->AsStream()) {
      pending.push_back(stream->GetDict());
    } else if (CPDF_Reference* ref = object->AsReference()) {
      pending.push_back(ref->Resolve());
    }
  }
}

// Records every entry of the sub-dictionary (made indirect when direct).
void RecordEntries(CPDF_IndirectObjectTable* table, CPDF_Dictionary* sub, VisitedSet& recorded,
                   CKL_ArrayTemplate<CPDF_Object*>& list) {
  if (!sub) return;
  // Making an entry indirect rewrites its slot, so the values are taken
  // first.
  std::vector<CPDF_Object*> raws;
  CKL_ByteString key;
  for (KL_POSITION pos = sub->FirstPosition(); pos;) raws.push_back(sub->NextEntry(pos, key));
  for (CPDF_Object* raw : raws) {
    CPDF_Object* value = raw ? raw->Resolve() : nullptr;
    if (!value || value->IsNull()) continue;
    if (!value->IsIndirect() && PDF_AddObjectInPlace(table, value) == 0) continue;
    if (recorded.insert(value).second) list.Add(value);
  }
}

}  // namespace document_edit_detail

KL_UINT32 PDF_AddObjectInPlace(CPDF_IndirectObjectTable* table, CPDF_Object* object) {
  if (!table || !object) return 0;
  if (object->IsIndirect()) return object->GetObjNum();
  CPDF_Object* parent = object->GetParent();
  // A stream's dictionary cannot stand apart from its stream: the table and
  // the stream would both own it and free it twice.
  if (parent && !parent->AsDictionary() && !parent->AsArray()) return 0;
  const KL_UINT32 objnum = table->AddObject(object);
  if (objnum == 0 || !parent) return objnum;
  // The holder's slot gets a reference; dropping the old value there is a
  // no-op now that the object belongs to the table.
  if (CPDF_Dictionary* dict = parent->AsDictionary()) {
    CKL_ByteString key;
    for (KL_POSITION pos = dict->FirstPosition(); pos;) {
      if (dict->NextEntry(pos, key) == object) {
        dict->Put(key, CPDF_Reference::Create(table, objnum));
        break;
      }
    }
  } else if (CPDF_Array* array = parent->AsArray()) {
    for (KL_INT32 i = 0; i < array->GetCount(); ++i) {
      if (array->GetRawValue(i) == object) {
        CPDF_Reference* ref = CPDF_Reference::Create(table, objnum);
        if (ref && !array->ReplaceAt(i, ref)) ref->Release();
        break;
      }
    }
  }
  object->SetParent(nullptr);
  return objnum;
}

void CPDF_Document::MakeChildrenIndirect(CPDF_Object* object, bool streams, bool dictionaries) {
  if (!object) return;
  document_edit_detail::MakeIndirectWalk(&objects_, object, streams, dictionaries);
}

void CPDF_Document::CollectResourcesByCategory(const CKL_ByteStringView& category,
                                               CKL_ArrayTemplate<CPDF_Object*>& list) {
  using namespace document_edit_detail;
  CPDF_Dictionary* pages = GetPagesDict();
  if (!pages) return;
  VisitedSet nodes;
  VisitedSet recorded;
  std::vector<CPDF_Dictionary*> pending = {pages};
  while (!pending.empty()) {
    CPDF_Dictionary* node = pending.back();
    pending.pop_back();
    if (!node || !nodes.insert(node).second) continue;
    if (CPDF_Dictionary* resources = node->GetDict("Resources")) {
      RecordEntries(&objects_, resources->GetDict(category), recorded, list);
      if (CPDF_Dictionary* xobjects = resources->GetDict("XObject")) {
        CKL_ByteString key;
        for (KL_POSITION pos = xobjects->FirstPosition(); pos;) {
          CPDF_Object* raw = xobjects->NextEntry(pos, key);
          const CPDF_Reference* ref = raw ? raw->AsReference() : nullptr;
          if (!ref) continue;
          bool is_form = false;
          if (!IsFormXObject(ref->GetRefObjNum(), is_form)) {
            CPDF_Object* target = ref->Resolve();
            const CPDF_Stream* stream = target ? target->AsStream() : nullptr;
            is_form =
                stream && stream->GetDict() && stream->GetDict()->GetString("Subtype") == "Form";
          }
          if (!is_form) continue;
          CPDF_Dictionary* form = ref->GetDict();
          CPDF_Dictionary* form_resources = form ? form->GetDict("Resources") : nullptr;
          if (form_resources)
            RecordEntries(&objects_, form_resources->GetDict(category), recorded, list);
        }
      }
    }
    if (CPDF_Array* kids = node->GetArray("Kids")) {
      for (KL_INT32 i = kids->GetCount() - 1; i >= 0; --i) pending.push_back(kids->GetDict(i));
    }
  }
}

CPDF_Stream* CPDF_Document::GetPageContentForEdit(CPDF_Dictionary* page) {
  if (!page) return nullptr;
  auto new_stream = [&]() -> CPDF_Stream* {
    CPDF_Stream* stream = CPDF_Stream::Create(nullptr, 0, CPDF_Dictionary::Create());
    if (!stream) return nullptr;
    if (objects_.AddObject(stream) == 0) {
      stream->Release();
      return nullptr;
    }
    page->PutReference("Contents", &objects_, stream->GetObjNum());
    return stream;
  };
  CPDF_Object* contents = page->GetValue("Contents");
  if (!contents) return new_stream();
  CPDF_Stream* candidate = nullptr;
  if (CPDF_Array* array = contents->AsArray()) {
    for (KL_INT32 i = 1; i < array->GetCount(); ++i) {
      CPDF_Stream* other = array->GetStream(i);
      if (!other) continue;
      if (other->IsIndirect() && ContentSharedWithOtherPage(other->GetObjNum(), page)) continue;
      (void)other->ReplaceData(nullptr, 0, false, false);
    }
    candidate = array->GetStream(0);
    if (!candidate) return new_stream();
    if (candidate->IsIndirect()) {
      page->PutReference("Contents", &objects_, candidate->GetObjNum());
    } else if (CPDF_Object* copy = candidate->Clone()) {
      // A direct stream inside the array goes with it: the page keeps a copy.
      if (objects_.AddObject(copy) == 0) {
        copy->Release();
        return new_stream();
      }
      page->PutReference("Contents", &objects_, copy->GetObjNum());
      candidate = copy->AsStream();
    }
  } else {
    candidate = contents->AsStream();
    if (!candidate) return new_stream();
  }
  if (candidate->IsIndirect() && ContentSharedWithOtherPage(candidate->GetObjNum(), page))
    return new_stream();
  return candidate;
}
