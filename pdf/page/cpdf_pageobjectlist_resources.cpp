// Resource naming: finding or adding the objects that content operators
// name in the Resources of a page or form.
#include "base/ckl_mapptrtoptr.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/page/cpdf_colorspace.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_pageobjectlist.h"
#include "pdf/page/cpdf_resourcenamecache.h"

namespace pageobjectlist_resources_detail {

// The sub-dictionary of the type (a stream's dictionary counts), made and
// stored directly when missing.
CPDF_Dictionary* SubDictionary(CPDF_Dictionary* resources, const CKL_ByteStringView& type) {
  if (CPDF_Dictionary* sub = resources->GetDict(type)) return sub;
  CPDF_Dictionary* sub = CPDF_Dictionary::Create();
  if (!sub) return nullptr;
  resources->Put(type, sub);
  return resources->GetDict(type);
}

// The key of the first entry whose resolved value equals the object.
bool FindEqualEntry(const CPDF_Dictionary* sub, const CPDF_Object* object, CKL_ByteString& name,
                    CPDF_Object** out) {
  CKL_ByteString key;
  for (KL_POSITION pos = sub->FirstPosition(); pos;) {
    CPDF_Object* raw = sub->NextEntry(pos, key);
    CPDF_Object* value = raw ? raw->Resolve() : nullptr;
    if (!value) continue;
    if (value == object || value->Equals(object)) {
      name = key;
      if (out) *out = value;
      return true;
    }
  }
  return false;
}

}  // namespace pageobjectlist_resources_detail

void CPDF_PageObjectList::NameCacheDeleter::operator()(CPDF_ResourceNameCache* cache) const {
  delete cache;
}

CPDF_Dictionary* CPDF_PageObjectList::GetOrCreateResources() {
  if (resources_) return resources_;
  if (!document_ || !form_dict_) return nullptr;
  CPDF_Dictionary* resources = CPDF_Dictionary::Create();
  if (!resources) return nullptr;
  CPDF_IndirectObjectTable* table = document_->GetObjectTable();
  if (table->AddObject(resources) == 0) {
    resources->Release();
    return nullptr;
  }
  form_dict_->PutReference("Resources", table, resources->GetObjNum());
  resources_ = resources;
  // A page's own names resolve here too.
  if (!page_resources_) page_resources_ = resources;
  return resources_;
}

CPDF_ResourceNameCache* CPDF_PageObjectList::GetNameCache() {
  if (!resource_names_ && CountObjects() > kNameCacheThreshold)
    resource_names_.reset(new (std::nothrow) CPDF_ResourceNameCache);
  return resource_names_.get();
}

CKL_ByteString CPDF_PageObjectList::RealizeResource(CPDF_Object* object, CPDF_Document* source,
                                                    const CKL_ByteStringView& type,
                                                    CPDF_Object** out,
                                                    CKL_MapPtrToPtr* number_map) {
  using namespace pageobjectlist_resources_detail;
  if (out) *out = nullptr;
  if (!object || !document_) return CKL_ByteString();
  CPDF_Dictionary* resources = GetOrCreateResources();
  CPDF_Dictionary* sub = resources ? SubDictionary(resources, type) : nullptr;
  if (!sub) return CKL_ByteString();
  CKL_ByteString name;
  if (FindEqualEntry(sub, object, name, out)) return name;

  CPDF_IndirectObjectTable* table = document_->GetObjectTable();
  if (source && source != document_) {
    CKL_MapPtrToPtr local_map;
    CPDF_Object* copy = table->CopyFromOtherDocument(object, number_map ? *number_map : local_map);
    if (!copy) return CKL_ByteString();
    object = copy;
  } else if (!object->IsIndirect() && PDF_AddObjectInPlace(table, object) == 0) {
    return CKL_ByteString();
  }

  if (type == "Font") {
    document_->MakeChildrenIndirect(object, true, true);
  } else if (type == "XObject") {
    CPDF_Dictionary* dict = object->GetDict();
    if (dict && dict->GetString("Subtype") == "Image") {
      CPDF_Object* space = dict->GetValue("ColorSpace");
      if (space && !space->IsName()) RealizeResource(space, nullptr, "ColorSpace");
      document_->MakeChildrenIndirect(object, true, false);
    }
  } else if (type == "ColorSpace") {
    document_->MakeChildrenIndirect(object, true, false);
  } else if (type == "Pattern" || type == "Shading") {
    CPDF_Object* walked = object->IsStream() ? object->GetDict() : object;
    if (walked) document_->MakeChildrenIndirect(walked, true, true);
  }

  if (CPDF_ResourceNameCache* cache = GetNameCache()) {
    name = cache->NextName(type, sub);
  } else {
    const char letter = type.IsEmpty() ? 'X' : type.GetPtr()[0];
    for (KL_INT32 n = 1;; ++n) {
      name = "KL";
      name += letter;
      name += CKL_ByteString::FormatInteger(n);
      if (!sub->HasKey(name)) break;
    }
  }
  sub->PutReference(name, table, object->GetObjNum());
  if (out) *out = object;
  return name;
}

CKL_ByteString CPDF_PageObjectList::FontName(CPDF_Font* font) {
  CPDF_Dictionary* dict = font ? font->GetFontDict() : nullptr;
  if (!dict) return CKL_ByteString();
  if (font->GetDocument() == document_) return RealizeResource(dict, nullptr, "Font");
  // A font of another document is copied in with what it refers to.
  if (font->GetDocument()) return RealizeResource(dict, font->GetDocument(), "Font");
  // A stock font's dictionary belongs to no document: this document gets a
  // copy of its own.
  CPDF_Object* copy = dict->Clone(true);
  if (!copy) return CKL_ByteString();
  CKL_ByteString name = RealizeResource(copy, nullptr, "Font");
  if (!copy->IsIndirect()) copy->Release();
  return name;
}

CKL_ByteString CPDF_PageObjectList::ColorSpaceName(CPDF_ColorSpace* space) {
  if (!space) return CKL_ByteString();
  if (CPDF_Array* array = space->GetArray()) return RealizeResource(array, nullptr, "ColorSpace");
  switch (space->GetFamily()) {
    case PDFCS_DEVICEGRAY:
      return "DeviceGray";
    case PDFCS_DEVICERGB:
      return "DeviceRGB";
    case PDFCS_DEVICECMYK:
      return "DeviceCMYK";
    case PDFCS_PATTERN:
      return "Pattern";
    default:
      return CKL_ByteString();
  }
}
