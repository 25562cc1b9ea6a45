#include "dialogs/creader_dlgsafereading.h"

#include "dialogs/reader_dialogsetup.h"

CReader_DlgSafeReading::CReader_DlgSafeReading(const CKL_WideString& address, FwWnd* parent)
    : FwDialog(kTemplateId, parent), address_(address) {}

BOOL CReader_DlgSafeReading::OnInitDialog() {
  FwDialog::OnInitDialog();
  Reader_SetUpDialog(m_hWnd, kTemplateId);
  SetDlgItemText(kAddressText, address_);
  return TRUE;
}
