// CMA_AddRenditionURLDlg, "Add New Rendition Using a URL": the address of
// a new rendition and its content type. The list and OK wait for a
// location; OK refuses the placeholder type and a location that holds
// neither "http://" nor "https://".
#ifndef MEDIA_SCREEN_CMA_ADDRENDITIONURLDLG_H_
#define MEDIA_SCREEN_CMA_ADDRENDITIONURLDLG_H_

#include <cstdint>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"

class CReader_App;

class CMA_AddRenditionURLDlg : public FwDialog {
 public:
  enum : uint32_t {
    kTemplateId = 24712,
    kLocationId = 24723,
    kTypeListId = 24724,
  };

  // Borrowed: app (may be null) and parent outlive the dialog.
  CMA_AddRenditionURLDlg(CReader_App* app, FwWnd* parent);
  // IDOK or IDCANCEL; -1 without the template.
  INT_PTR DoModal() override;

  // After IDOK.
  const CKL_WideString& GetURL() const { return url_; }
  const CKL_WideString& GetContentType() const { return content_type_; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

 private:
  void ReadValues();

  CReader_App* app_;
  CKL_WideString url_;
  CKL_WideString content_type_;
  std::vector<uint8_t> template_;
};

#endif  // MEDIA_SCREEN_CMA_ADDRENDITIONURLDLG_H_
