#include "pdf/document/pdf_docinfo.h"

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"

CPDF_Dictionary* PDF_EnsureInfoDictionary(CPDF_Document* document, CPDF_Dictionary* trailer) {
  if (!document) return nullptr;
  if (CPDF_Dictionary* info = document->GetInfo()) return info;
  CPDF_Dictionary* info = CPDF_Dictionary::Create();
  if (!info) return nullptr;
  CPDF_IndirectObjectTable* table = document->GetObjectTable();
  const KL_UINT32 objnum = table->AddObject(info);
  if (!objnum) {
    info->Release();
    return nullptr;
  }
  document->SetInfoObject(objnum);
  if (trailer) trailer->PutReference("Info", table, objnum);
  return document->GetInfo();
}
