// What the form-filling module does for the form actions of a chain. The
// module installs its implementation with
// CReader_ActionHandler::SetFormActionHandler; the action handler ignores
// the results (1 when the handler acted).
#ifndef ANNOT_ACTIONS_CREADER_FORMACTIONHANDLER_H_
#define ANNOT_ACTIONS_CREADER_FORMACTIONHANDLER_H_

#include <cstdint>

class CPDF_Action;
class CReader_DocView;
class CReader_Document;

class CReader_FormActionHandler {
 public:
  // Slots in this order.
  // Shows or hides the fields the action names, then marks the document
  // changed.
  virtual int32_t DoHide(const CPDF_Action& action, CReader_Document* document) = 0;
  // Submits the form as the action says.
  virtual int32_t DoSubmitForm(const CPDF_Action& action, CReader_Document* document,
                               CReader_DocView* view) = 0;
  // Resets the named fields, marks the document changed and clears its
  // undo stack.
  virtual int32_t DoResetForm(const CPDF_Action& action, CReader_Document* document) = 0;
  // Imports the data file, marks the document changed and clears its undo
  // stack.
  virtual int32_t DoImportData(const CPDF_Action& action, CReader_Document* document,
                               CReader_DocView* view) = 0;

 protected:
  ~CReader_FormActionHandler() = default;
};

#endif  // ANNOT_ACTIONS_CREADER_FORMACTIONHANDLER_H_
