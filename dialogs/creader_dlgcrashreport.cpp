#include "dialogs/creader_dlgcrashreport.h"

#include "dialogs/reader_dialogsetup.h"

CReader_DlgCrashReport::CReader_DlgCrashReport(const CKL_WideString& report_folder,
                                               const CKL_WideString& link_target, FwWnd* parent)
    : FwDialog(kTemplateId, parent), report_folder_(report_folder), link_target_(link_target) {}

BOOL CReader_DlgCrashReport::OnInitDialog() {
  FwDialog::OnInitDialog();
  Reader_SetUpDialog(m_hWnd, kTemplateId);
  // The folder goes into the text after the translation, so a translated
  // text keeps its "%s" for it.
  char16_t buffer[1024] = {};
  ::GetDlgItemTextW(m_hWnd, kReportText, buffer, 1024);
  CKL_WideString text = buffer;
  text.Replace(u"%s", report_folder_);
  SetDlgItemText(kReportText, text);
  link_.SubclassDlgItem(kLink, this);
  link_.SetURL(link_target_);
  return TRUE;
}
