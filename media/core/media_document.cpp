#include "media/core/media_document.h"

#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/ireader_document.h"
#include "media/core/media_files.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_annotation.h"

CReader_PageView* Media_FindPageView(CReader_DocView* view, const CPDF_Dictionary* annot_dict) {
  CReader_Document* document = view ? view->GetDocument() : nullptr;
  if (!document || !annot_dict) return nullptr;
  CPDF_Document* core = document->GetPDFDocument();
  if (const CPDF_Dictionary* page = core ? annot_dict->GetDict("P") : nullptr) {
    const int32_t index = page->GetObjNum() ? core->IndexOfPage(page->GetObjNum()) : -1;
    if (index >= 0 && index < document->GetPageCount()) return view->GetPageView(index);
  }
  const int32_t pages = document->GetPageCount();
  for (int32_t index = 0; index < pages; ++index) {
    CReader_Page* page = document->GetPage(index);
    // A page not shown yet makes its annotation objects here.
    if (!page || !page->GetCorePage()) continue;
    for (CReader_Annot* annot : page->GetAnnotObjects()) {
      CPDF_Annotation* core_annot = annot ? annot->GetCoreAnnot() : nullptr;
      if (core_annot && core_annot->GetAnnotDict() == annot_dict) return view->GetPageView(index);
    }
  }
  return nullptr;
}

CKL_WideString Media_ResolveRelativePath(IReader_Document* document, const CKL_WideString& path) {
  if (!document) return path;
  CKL_WideString document_path;
  document->GetFilePath(document_path, 0);
  return Media_ResolveRelativePathFrom(document_path, path);
}

int Media_GetMediaKind(const CPDF_Dictionary* annot_dict) {
  return annot_dict && annot_dict->HasKey("IT") ? kMediaKindImage : kMediaKindMultimedia;
}

void Media_CollectSelectedScreens(IReader_Document* document, int kind_mask,
                                  std::vector<CReader_Annot*>& list) {
  list.clear();
  if (!document) return;
  const int32_t count = document->GetSelectedAnnotCount();
  for (int32_t i = 0; i < count; ++i) {
    CReader_Annot* annot = document->GetSelectedAnnot(i);
    CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
    if (!core || core->GetSubtype() != "Screen") continue;
    if (Media_GetMediaKind(core->GetAnnotDict()) & kind_mask) list.push_back(annot);
  }
}
