#include "annot/comments/visibility/creader_commentvisibilitymgr.h"

#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "pdf/interactive/cpdf_annotation.h"

CReader_CommentVisibilityMgr::CReader_CommentVisibilityMgr(IReader_App* app) : app_(app) {}

IReader_Document* CReader_CommentVisibilityMgr::DocumentOf(CReader_Annot* annot) {
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  return page ? page->GetDocument() : nullptr;
}

const CPDF_Dictionary* CReader_CommentVisibilityMgr::DictOf(CReader_Annot* annot) {
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  return core ? core->GetAnnotDict() : nullptr;
}

int32_t CReader_CommentVisibilityMgr::GetShowFlag(IReader_Document* document) const {
  auto it = records_.find(document);
  return it == records_.end() ? 0 : it->second.show;
}

void CReader_CommentVisibilityMgr::ExemptFromHideAll(CReader_Annot* annot) {
  const CPDF_Dictionary* dict = DictOf(annot);
  auto it = records_.find(DocumentOf(annot));
  if (dict && it != records_.end()) it->second.exempt.insert(dict);
}

bool CReader_CommentVisibilityMgr::IsExempt(CReader_Annot* annot) const {
  const CPDF_Dictionary* dict = DictOf(annot);
  auto it = records_.find(DocumentOf(annot));
  return dict && it != records_.end() && it->second.exempt.count(dict) != 0;
}

void CReader_CommentVisibilityMgr::SetShowFlag(IReader_Document* document, int32_t show) {
  auto it = records_.find(document);
  if (it == records_.end()) return;
  it->second.show = show ? 1 : 0;
  it->second.exempt.clear();
}

void CReader_CommentVisibilityMgr::DocEvents::OnDocumentOpened(IReader_Document* document) {
  if (document) manager_->records_.try_emplace(document);
}

void CReader_CommentVisibilityMgr::DocEvents::OnDocumentWillClose(IReader_Document* document) {
  manager_->records_.erase(document);
}
