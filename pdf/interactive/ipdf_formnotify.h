// IPDF_FormNotify: told by a form and its fields before and after value,
// selection, check-state, reset and import changes. A negative answer to a
// "Before" call cancels the change; "After" answers are ignored.
#ifndef PDF_INTERACTIVE_IPDF_FORMNOTIFY_H_
#define PDF_INTERACTIVE_IPDF_FORMNOTIFY_H_

#include <vector>

#include "base/ckl_widestring.h"
#include "base/kl_types.h"

class CPDF_Field;
class CPDF_InteractiveForm;

class IPDF_FormNotify {
 public:
  virtual ~IPDF_FormNotify() = default;
  // The text may be changed: the changed text is what gets stored.
  virtual KL_INT32 BeforeValueChange(CPDF_Field* field, CKL_WideString& value) = 0;
  virtual KL_INT32 AfterValueChange(CPDF_Field* field) = 0;
  virtual KL_INT32 BeforeSelectionChange(CPDF_Field* field, CKL_WideString& value) = 0;
  virtual KL_INT32 AfterSelectionChange(CPDF_Field* field) = 0;
  // One byte per control, 1 for checked, as it was before the change.
  virtual KL_INT32 AfterCheckedStatusChange(CPDF_Field* field,
                                            const std::vector<KL_BYTE>& previous) = 0;
  virtual KL_INT32 BeforeFormReset(CPDF_InteractiveForm* form) = 0;
  virtual KL_INT32 AfterFormReset(CPDF_InteractiveForm* form) = 0;
  virtual KL_INT32 BeforeFormImportData(CPDF_InteractiveForm* form) = 0;
  virtual KL_INT32 AfterFormImportData(CPDF_InteractiveForm* form) = 0;
};

#endif  // PDF_INTERACTIVE_IPDF_FORMNOTIFY_H_
