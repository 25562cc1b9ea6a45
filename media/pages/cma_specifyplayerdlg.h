// CMA_SpecifyPlayerDlg: "Specify Player" (template 24623), one row of a
// rendition's player list: the player's name and whether it is required,
// preferred or disallowed.
#ifndef MEDIA_PAGES_CMA_SPECIFYPLAYERDLG_H_
#define MEDIA_PAGES_CMA_SPECIFYPLAYERDLG_H_

#include <cstdint>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"

class CReader_App;

class CMA_SpecifyPlayerDlg : public FwDialog {
 public:
  enum : uint32_t {
    kTemplateId = 24623,
    kNameList = 24764,
    kVersionEdit = 24765,
    kStatusList = 24766,
  };

  CMA_SpecifyPlayerDlg(CReader_App* app, FwWnd* parent);
  INT_PTR DoModal() override;

  // Set before DoModal to edit a row, read after IDOK.
  CKL_WideString name;
  CKL_WideString status;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CReader_App* app_;
  std::vector<uint8_t> template_;
};

#endif  // MEDIA_PAGES_CMA_SPECIFYPLAYERDLG_H_
