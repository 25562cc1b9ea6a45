#include "forms/creader_interformactionhandler.h"

#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/document/creader_document.h"
#include "forms/creader_interform.h"

namespace interform_actionhandler_detail {

// The document changed as a whole: marked modified, nothing left to undo.
void AfterWholeFormChange(CReader_Document* document) {
  document->SetChangeMark();
  if (CReader_UndoManager* undo = Reader_GetUndoManager(document->GetApp())) undo->Clear(document);
}

}  // namespace interform_actionhandler_detail

CReader_InterForm* CReader_InterFormActionHandler::FormOf(CReader_Document* document) {
  auto* form = document ? static_cast<IReader_InterForm*>(document->GetInterForm()) : nullptr;
  return dynamic_cast<CReader_InterForm*>(form);
}

int32_t CReader_InterFormActionHandler::DoHide(const CPDF_Action& action,
                                               CReader_Document* document) {
  CReader_InterForm* form = FormOf(document);
  if (!form || !form->DoHideAction(action)) return 0;
  document->SetChangeMark();
  return 1;
}

int32_t CReader_InterFormActionHandler::DoSubmitForm(const CPDF_Action& action,
                                                     CReader_Document* document,
                                                     CReader_DocView* /*view*/) {
  CReader_InterForm* form = FormOf(document);
  return form ? form->DoSubmitFormAction(action) : 0;
}

int32_t CReader_InterFormActionHandler::DoResetForm(const CPDF_Action& action,
                                                    CReader_Document* document) {
  CReader_InterForm* form = FormOf(document);
  if (!form || !form->DoResetFormAction(action)) return 0;
  interform_actionhandler_detail::AfterWholeFormChange(document);
  return 1;
}

int32_t CReader_InterFormActionHandler::DoImportData(const CPDF_Action& action,
                                                     CReader_Document* document,
                                                     CReader_DocView* /*view*/) {
  CReader_InterForm* form = FormOf(document);
  if (!form || !form->DoImportDataAction(action)) return 0;
  interform_actionhandler_detail::AfterWholeFormChange(document);
  return 1;
}
