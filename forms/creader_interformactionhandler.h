// The form action handler the forms module hands to the action handler:
// Hide, SubmitForm, ResetForm and ImportData actions go to the interactive
// form of the action's document, which does the work; this adds the
// document's modified mark and, after a reset or an import, clears its undo
// stack (the changes cannot be undone item by item).
#ifndef FORMS_CREADER_INTERFORMACTIONHANDLER_H_
#define FORMS_CREADER_INTERFORMACTIONHANDLER_H_

#include "annot/actions/creader_formactionhandler.h"

class CReader_InterForm;

class CReader_InterFormActionHandler final : public CReader_FormActionHandler {
 public:
  CReader_InterFormActionHandler() = default;
  ~CReader_InterFormActionHandler() = default;

  // Each answers 1 when the action was performed; 0, also for a document
  // without an interactive form. The view is not used.
  int32_t DoHide(const CPDF_Action& action, CReader_Document* document) override;
  int32_t DoSubmitForm(const CPDF_Action& action, CReader_Document* document,
                       CReader_DocView* view) override;
  int32_t DoResetForm(const CPDF_Action& action, CReader_Document* document) override;
  int32_t DoImportData(const CPDF_Action& action, CReader_Document* document,
                       CReader_DocView* view) override;

  // Borrowed: the document's form object when it is ours, else null.
  static CReader_InterForm* FormOf(CReader_Document* document);
};

#endif  // FORMS_CREADER_INTERFORMACTIONHANDLER_H_
