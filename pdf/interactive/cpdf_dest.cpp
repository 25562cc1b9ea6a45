#include "pdf/interactive/cpdf_dest.h"

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/interactive/cpdf_nametree.h"

const char* const CPDF_Dest::kZoomModeNames[kZoomModeCount] = {"XYZ",  "Fit",  "FitH",  "FitV",
                                                               "FitR", "FitB", "FitBH", "FitBV"};

CPDF_Array* PDF_ResolveDest(CPDF_Document* document, CPDF_Object* value) {
  CPDF_Object* dest = value ? value->Resolve() : nullptr;
  if (!dest) return nullptr;
  if (dest->IsString() || dest->IsName())
    return CPDF_NameTree(document, "Dests").LookupNamedDest(document, dest->GetString());
  return dest->AsArray();
}

int CPDF_Dest::GetPageIndex(CPDF_Document* document) const {
  const CPDF_Array* array = object_ ? object_->AsArray() : nullptr;
  if (!array || array->GetCount() == 0) return 0;
  const CPDF_Object* page = array->GetValue(0);
  if (!page) return 0;
  if (page->IsNumber()) return page->GetInteger();
  if (page->IsDictionary()) {
    if (!document || !page->IsIndirect()) return -1;
    return document->IndexOfPage(page->GetObjNum());
  }
  return 0;
}

int CPDF_Dest::GetZoomMode() const {
  const CPDF_Array* array = object_ ? object_->AsArray() : nullptr;
  if (!array) return 0;
  const CKL_ByteString mode = array->GetString(1);
  for (int i = 0; i < kZoomModeCount; ++i) {
    if (mode == CKL_ByteStringView(kZoomModeNames[i])) return i + 1;
  }
  return 0;
}

KL_FLOAT CPDF_Dest::GetParam(int i) const {
  const CPDF_Array* array = object_ ? object_->AsArray() : nullptr;
  return array && i >= 0 ? array->GetNumber(i + 2) : 0.0f;
}

CKL_ByteString CPDF_Dest::GetRemoteName() const {
  return object_ ? object_->GetString() : CKL_ByteString();
}
