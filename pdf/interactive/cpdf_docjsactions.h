// CPDF_DocJSActions: the document-level scripts, the actions of the
// catalog's "JavaScript" name tree.
#ifndef PDF_INTERACTIVE_CPDF_DOCJSACTIONS_H_
#define PDF_INTERACTIVE_CPDF_DOCJSACTIONS_H_

#include "base/ckl_widestring.h"
#include "pdf/document/fwd.h"
#include "pdf/interactive/cpdf_action.h"

class CPDF_DocJSActions {
 public:
  // Borrowed: the document must outlive the handle.
  explicit CPDF_DocJSActions(CPDF_Document* document) : document_(document) {}

  int CountJSActions() const;
  // The entry at the position with its name; a null handle when the value
  // is no dictionary or there is no such entry.
  CPDF_Action GetJSAction(int index, CKL_WideString& name) const;
  CPDF_Action GetJSAction(const CKL_WideString& name) const;
  // The dictionary stored under the name; a null handle when there is none
  // or the value is no dictionary.
  CPDF_Action GetJSActionByName(const CKL_WideString& name) const { return GetJSAction(name); }
  // Stores the action under the name (CPDF_NameTree::SetValue: taken over,
  // an indirect one as a reference); returns its position or -1.
  int SetJSAction(const CKL_WideString& name, CPDF_Dictionary* action);
  // The position of the name, or -1.
  int FindJSAction(const CKL_WideString& name) const;
  bool RemoveJSAction(int index);

 private:
  CPDF_Document* document_;
};

#endif  // PDF_INTERACTIVE_CPDF_DOCJSACTIONS_H_
