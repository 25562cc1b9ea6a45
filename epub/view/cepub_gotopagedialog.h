// The Go to Page dialog of a book: the page count beside an edit that
// starts at the current page. After OK the caller reads the entered page
// (from 1).
#ifndef EPUB_VIEW_CEPUB_GOTOPAGEDIALOG_H_
#define EPUB_VIEW_CEPUB_GOTOPAGEDIALOG_H_

#include <cstdint>

#include "dialogs/creader_numberedit.h"
#include "platform/framework/fw_dialog.h"

class CReader_App;

class CEPUB_GoToPageDialog : public FwDialog {
 public:
  // app is borrowed and may be null; the pages come from the module's view
  // service.
  CEPUB_GoToPageDialog(CReader_App* app, FwWnd* parent);

  // IDOK or IDCANCEL; -1 when the template is missing.
  INT_PTR DoModal() override;

  int32_t GetPageCount() const { return pageCount_; }
  int32_t GetEnteredPage() const { return enteredPage_; }

  // The page a text names among count pages (from 1), or 0 when it names
  // none: digits only, 1 to count.
  static int32_t ReadPage(const CKL_WideString& text, int32_t count);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CReader_App* app_;
  FwWnd* parent_;
  int32_t pageCount_ = 0;
  int32_t enteredPage_ = 1;
  // Digits without bounds: the check on OK decides, with its message.
  CReader_NumberEdit edit_;
};

#endif  // EPUB_VIEW_CEPUB_GOTOPAGEDIALOG_H_
