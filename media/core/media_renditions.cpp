#include "media/core/media_renditions.h"

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/interactive/cpdf_rendition.h"

namespace media_renditions {
namespace {

constexpr const char* kTriggerKeys[] = {"E", "X", "D", "U", "Fo", "Bl", "PO", "PC", "PV", "PI"};

CPDF_Array* NamesArray(CPDF_Document* document) {
  CPDF_Dictionary* root = document ? document->GetRoot() : nullptr;
  CPDF_Dictionary* names = root ? root->GetDict("Names") : nullptr;
  CPDF_Dictionary* renditions = names ? names->GetDict("Renditions") : nullptr;
  return renditions ? renditions->GetArray("Names") : nullptr;
}

CKL_WideString KeyAt(const CPDF_Array* array, int index) {
  const CPDF_Object* key = array->GetValue(index);
  return key ? key->GetWideText() : CKL_WideString();
}

bool ValueIs(const CPDF_Array* array, int index, const CPDF_Dictionary* dict) {
  return index < array->GetCount() && array->GetDict(index) == dict;
}

// The dictionary under the key, made as an indirect object when missing.
CPDF_Dictionary* IndirectDict(CPDF_Document* document, CPDF_Dictionary* parent, const char* key) {
  if (CPDF_Dictionary* dict = parent->GetDict(key)) return dict;
  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  if (!dict) return nullptr;
  CPDF_IndirectObjectTable* table = document->GetObjectTable();
  const KL_UINT32 objnum = table->AddObject(dict);
  if (!objnum) {
    dict->Release();
    return nullptr;
  }
  parent->PutReference(key, table, objnum);
  return dict;
}

}  // namespace
}  // namespace media_renditions

int Media_IsRenditionNamed(CPDF_Document* document, const CPDF_Rendition& rendition) {
  const CPDF_Dictionary* dict = rendition.GetDict();
  const CPDF_Array* array = media_renditions::NamesArray(document);
  if (!dict || !array) return 0;
  const CKL_WideString name = rendition.GetName();
  for (int i = 0; i + 1 < array->GetCount(); i += 2) {
    if (media_renditions::KeyAt(array, i) == name && media_renditions::ValueIs(array, i + 1, dict))
      return 1;
  }
  return 0;
}

void Media_SetRenditionNamed(CPDF_Document* document, const CPDF_Rendition& rendition, bool add) {
  CPDF_Dictionary* dict = rendition.GetDict();
  if (!document || !document->GetRoot() || !dict) return;
  if ((Media_IsRenditionNamed(document, rendition) != 0) == add) return;
  const CKL_WideString name = rendition.GetName();
  if (!add) {
    CPDF_Array* array = media_renditions::NamesArray(document);
    if (!array) return;
    for (int i = 0; i < array->GetCount();) {
      if (media_renditions::KeyAt(array, i) == name ||
          media_renditions::ValueIs(array, i + 1, dict)) {
        array->RemoveAt(i);
        if (i < array->GetCount()) array->RemoveAt(i);
        continue;  // the next pair moved into place
      }
      i += 2;
    }
    return;
  }
  if (!dict->GetObjNum()) return;
  CPDF_Dictionary* names = media_renditions::IndirectDict(document, document->GetRoot(), "Names");
  CPDF_Dictionary* renditions =
      names ? media_renditions::IndirectDict(document, names, "Renditions") : nullptr;
  if (!renditions) return;
  CPDF_Array* array = renditions->GetArray("Names");
  if (!array) {
    array = CPDF_Array::Create();
    if (!array) return;
    renditions->Put("Names", array);
    array = renditions->GetArray("Names");
    if (!array) return;
  }
  // Lookups stop at the first key that sorts after the name, so the pair
  // goes before it.
  int at = 0;
  while (at + 1 < array->GetCount() && media_renditions::KeyAt(array, at).Compare(name) <= 0) {
    at += 2;
  }
  if (at > array->GetCount()) at = array->GetCount();
  CPDF_String* key = CPDF_String::CreateFromWide(name);
  if (!key || !array->InsertAt(at, key)) return;
  CPDF_Reference* value = CPDF_Reference::Create(document->GetObjectTable(), dict->GetObjNum());
  if (!value || !array->InsertAt(at + 1, value)) array->RemoveAt(at);
}

int Media_DetachRenditionAction(CPDF_Dictionary* action) {
  CPDF_Dictionary* annot = action ? action->GetDict("AN") : nullptr;
  if (!annot) return 0;
  bool removed = false;
  CPDF_Dictionary* a = annot->GetDict("A");
  if (a && a == action && a->GetString("S") == "Rendition") {
    annot->Remove("A");
    removed = true;
  }
  if (CPDF_Dictionary* aa = annot->GetDict("AA")) {
    int present = 0, gone = 0;
    for (const char* key : media_renditions::kTriggerKeys) {
      if (!aa->HasKey(key)) continue;
      ++present;
      if (aa->GetDict(key) == action) {
        aa->Remove(key);
        ++gone;
      }
    }
    if (gone) removed = true;
    if (present && gone == present) annot->Remove("AA");
  }
  return removed ? 1 : 0;
}

CKL_ByteString Media_GetTriggerKey(CPDF_Dictionary* action) {
  CPDF_Dictionary* annot = action ? action->GetDict("AN") : nullptr;
  CPDF_Dictionary* aa = annot ? annot->GetDict("AA") : nullptr;
  if (!aa) return CKL_ByteString();
  for (const char* key : media_renditions::kTriggerKeys) {
    if (aa->GetDict(key) == action) return CKL_ByteString(key);
  }
  return CKL_ByteString();
}
