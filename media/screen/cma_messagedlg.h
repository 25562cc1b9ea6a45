// The two small boxes every media dialog and page shows: CMA_MessageDlg,
// one message beside the warning icon with OK, and CMA_URLConfirmDlg, one
// question with OK and Cancel. Both come from the media pack, translated
// and themed like the other media dialogs.
#ifndef MEDIA_SCREEN_CMA_MESSAGEDLG_H_
#define MEDIA_SCREEN_CMA_MESSAGEDLG_H_

#include <cstdint>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"

class CReader_App;

class CMA_MessageDlg : public FwDialog {
 public:
  enum : uint32_t { kTemplateId = 24569, kTextId = 24570, kIconId = 24722 };

  // Borrowed: app (may be null) and parent outlive the dialog.
  CMA_MessageDlg(const CKL_WideString& message, CReader_App* app, FwWnd* parent);
  // IDOK (or IDCANCEL by Esc); -1 without the template.
  INT_PTR DoModal() override;

 protected:
  BOOL OnInitDialog() override;

 private:
  CKL_WideString message_;
  CReader_App* app_;
  std::vector<uint8_t> template_;
};

class CMA_URLConfirmDlg : public FwDialog {
 public:
  enum : uint32_t { kTemplateId = 24739, kTextId = 24751 };

  CMA_URLConfirmDlg(const CKL_WideString& question, CReader_App* app, FwWnd* parent);
  // IDOK or IDCANCEL; -1 without the template.
  INT_PTR DoModal() override;

 protected:
  BOOL OnInitDialog() override;

 private:
  CKL_WideString question_;
  CReader_App* app_;
  std::vector<uint8_t> template_;
};

// Shows the pack text of the id in a CMA_MessageDlg over parent.
void Media_ShowMessage(CReader_App* app, uint32_t text_id, FwWnd* parent);

#endif  // MEDIA_SCREEN_CMA_MESSAGEDLG_H_
