#include "annot/annots/creader_annothandler.h"

#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_page.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_annotlist.h"

const CReader_AnnotRectCommand* Reader_FindAnnotRectCommand(int32_t code) {
  if (code < 0 || code >= kAnnotRectCommandCount) return nullptr;
  return &kAnnotRectCommands[code];
}

CKL_ByteString Reader_MakeAnnotKindKey(const CKL_ByteString& subtype, const CKL_ByteString& kind) {
  CKL_ByteString key = subtype;
  key += ' ';
  key += kind;
  return key;
}

CKL_ByteString Reader_GetAnnotKindKey(CReader_Annot* annot) {
  if (!annot) return {};
  return Reader_MakeAnnotKindKey(annot->GetSubtype(), annot->GetToolName());
}

void Reader_SplitAnnotKindKey(const CKL_ByteString& key, CKL_ByteString* subtype,
                              CKL_ByteString* kind) {
  const int blank = key.Find(' ');
  if (subtype) *subtype = blank < 0 ? key : key.Left(blank);
  if (kind) *kind = blank < 0 ? CKL_ByteString() : key.Mid(blank + 1);
}

CPDF_Annotation* Reader_FindCoreAnnot(CReader_Page* page, const CPDF_Dictionary* annot_dict) {
  if (!page || !annot_dict) return nullptr;
  // The entry the page is making an object for, before the first entry of
  // the dictionary.
  CPDF_Annotation* making = page->GetCoreAnnotInCreation();
  if (making && making->GetAnnotDict() == annot_dict) return making;
  CPDF_AnnotList* list = page->GetAnnotList();
  return list ? list->FindByDict(annot_dict) : nullptr;
}

CReader_Annot* CReader_AnnotHandler::NewXFAAnnot(CXFA_Widget* /*widget*/, CReader_Page* /*page*/) {
  return nullptr;
}

void CReader_AnnotHandler::DeleteAnnot(CReader_Annot* /*annot*/) {}

int32_t CReader_AnnotHandler::HitTest(CReader_PageView* page_view, CReader_Annot* annot,
                                      const POINT& point) {
  const KL_RECT box = GetViewBBox(page_view, annot);
  return point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom
             ? 1
             : 0;
}

bool CReader_AnnotHandler::GetOpaqueBox(CReader_PageView* /*page_view*/, CReader_Annot* /*annot*/,
                                        const CKL_Matrix& /*matrix*/, KL_RECT& /*opaque*/) {
  return false;
}

void CReader_AnnotHandler::OnDrawInactive(CReader_PageView* /*page_view*/, HDC /*dc*/,
                                          CReader_Annot* annot, CKL_RenderDevice* device,
                                          const CKL_Matrix& matrix, const KL_RECT& /*clip*/,
                                          uint32_t /*flags*/) {
  if (!annot || !device) return;
  CPDF_Annotation* core = annot->GetCoreAnnot();
  CReader_Page* page = annot->GetOwnerPage();
  CPDF_Page* core_page = page ? page->GetCorePage() : nullptr;
  if (!core || !core_page) return;
  core->DrawAppearance(core_page, device, matrix, 0, nullptr);
}

void CReader_AnnotHandler::OnCreated(CReader_Annot* /*annot*/) {}
void CReader_AnnotHandler::OnLoaded(CReader_Annot* /*annot*/) {}
void CReader_AnnotHandler::OnWillDelete(CReader_Annot* /*annot*/) {}
void CReader_AnnotHandler::OnRelease(CReader_Annot* /*annot*/) {}

int32_t CReader_AnnotHandler::OnEnterKey(CReader_PageView* /*page_view*/,
                                         CReader_Annot* /*annot*/) {
  return 0;
}

int32_t CReader_AnnotHandler::CanChangeFocus(CReader_Annot* /*old_focus*/,
                                             CReader_Annot* /*new_focus*/) {
  return 1;
}

void CReader_AnnotHandler::OnPageViewOpened(CReader_PageView* /*page_view*/,
                                            CReader_Annot* /*annot*/) {}
void CReader_AnnotHandler::OnPageViewClosed(CReader_PageView* /*page_view*/,
                                            CReader_Annot* /*annot*/) {}

int32_t CReader_AnnotHandler::OnKeyResizing(CReader_PageView* /*page_view*/,
                                            CReader_Annot* /*annot*/, const KL_RECT& /*previous*/,
                                            const KL_RECT& /*next*/, intptr_t /*reserved*/) {
  return 0;
}

void CReader_AnnotHandler::SetAnnotRectEx(CReader_PageView* /*page_view*/, CReader_Annot* /*annot*/,
                                          const CKL_FloatRect& /*rect*/, int32_t /*code*/) {}

int32_t CReader_AnnotHandler::CanDelete(CReader_Annot* /*annot*/) { return 1; }
