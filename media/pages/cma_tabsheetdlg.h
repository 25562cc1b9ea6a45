// CMA_TabSheetDlg: a modal dialog (template 24805) that shows page
// windows in a tab control; the Screen setting page shows the three
// rendition pages in it as "Rendition Settings". The sheet is sized for
// its largest page; OK reads every page in order and stays open on the
// first that refuses.
#ifndef MEDIA_PAGES_CMA_TABSHEETDLG_H_
#define MEDIA_PAGES_CMA_TABSHEETDLG_H_

#include <cstdint>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"

class CMA_RenditionPage;
class CReader_App;

class CMA_TabSheetDlg : public FwDialog {
 public:
  enum : uint32_t { kTemplateId = 24805, kTabControl = 24806 };

  CMA_TabSheetDlg(const CKL_WideString& caption, CReader_App* app, FwWnd* parent);
  ~CMA_TabSheetDlg() override;

  // In tab order, before DoModal. Borrowed: the caller makes and destroys
  // the page; the sheet makes its window as its child when it opens.
  void AddPage(const CKL_WideString& title, CMA_RenditionPage* page);
  INT_PTR DoModal() override;

  int32_t GetCurrentPage() const { return current_; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnOK() override;

 private:
  struct Page {
    CKL_WideString title;
    CMA_RenditionPage* page;
  };
  void ShowPage(int32_t index);

  CKL_WideString caption_;
  CReader_App* app_;
  std::vector<Page> pages_;
  int32_t current_ = 0;
  std::vector<uint8_t> template_;
};

#endif  // MEDIA_PAGES_CMA_TABSHEETDLG_H_
