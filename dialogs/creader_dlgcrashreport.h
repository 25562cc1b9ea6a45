// Dialog 797, shown after a crash: where the report was written and a link
// to the maker's ticket page. The caller gives the report's folder and the
// link's address, which this folder cannot build itself.
#ifndef DIALOGS_CREADER_DLGCRASHREPORT_H_
#define DIALOGS_CREADER_DLGCRASHREPORT_H_

#include "app/chrome/controls/creader_hyperlink.h"
#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"

class CReader_DlgCrashReport : public FwDialog {
 public:
  static constexpr UINT kTemplateId = 797;
  static constexpr int kLink = 795;
  static constexpr int kReportText = 1381;

  CReader_DlgCrashReport(const CKL_WideString& report_folder, const CKL_WideString& link_target,
                         FwWnd* parent = nullptr);

  BOOL OnInitDialog() override;

 private:
  CKL_WideString report_folder_;
  CKL_WideString link_target_;
  CReader_HyperLink link_;
};

#endif  // DIALOGS_CREADER_DLGCRASHREPORT_H_
