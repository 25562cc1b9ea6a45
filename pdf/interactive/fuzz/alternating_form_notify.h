// The notify interface the form fuzz targets install: it refuses every
// other change it is asked about (one count over all the calls that may
// refuse), so that both the accepted and the refused path of each caller
// run.
#ifndef PDF_INTERACTIVE_FUZZ_ALTERNATING_FORM_NOTIFY_H_
#define PDF_INTERACTIVE_FUZZ_ALTERNATING_FORM_NOTIFY_H_

#include <vector>

#include "pdf/interactive/ipdf_formnotify.h"

namespace form_fuzz {

class AlternatingNotify : public IPDF_FormNotify {
 public:
  // refuse_import: whether BeforeFormImportData takes part in the count
  // (otherwise it always accepts).
  explicit AlternatingNotify(bool refuse_import) : refuse_import_(refuse_import) {}

  KL_INT32 BeforeValueChange(CPDF_Field*, CKL_WideString&) override { return Next(); }
  KL_INT32 AfterValueChange(CPDF_Field*) override { return 0; }
  KL_INT32 BeforeSelectionChange(CPDF_Field*, CKL_WideString&) override { return Next(); }
  KL_INT32 AfterSelectionChange(CPDF_Field*) override { return 0; }
  KL_INT32 AfterCheckedStatusChange(CPDF_Field*, const std::vector<KL_BYTE>&) override { return 0; }
  KL_INT32 BeforeFormReset(CPDF_InteractiveForm*) override { return Next(); }
  KL_INT32 AfterFormReset(CPDF_InteractiveForm*) override { return 0; }
  KL_INT32 BeforeFormImportData(CPDF_InteractiveForm*) override {
    return refuse_import_ ? Next() : 0;
  }
  KL_INT32 AfterFormImportData(CPDF_InteractiveForm*) override { return 0; }

 private:
  KL_INT32 Next() { return (calls_++ % 2) ? -1 : 0; }
  bool refuse_import_;
  int calls_ = 0;
};

}  // namespace form_fuzz

#endif  // PDF_INTERACTIVE_FUZZ_ALTERNATING_FORM_NOTIFY_H_
