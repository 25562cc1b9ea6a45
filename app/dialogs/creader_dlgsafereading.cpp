#include "app/dialogs/creader_dlgsafereading.h"

CReader_DlgSafeReading::CReader_DlgSafeReading(const CKL_WideString& address, FwWnd* parent)
    : FwDialog(kTemplateId, parent), address_(address) {}

BOOL CReader_DlgSafeReading::OnInitDialog() {
  FwDialog::OnInitDialog();
  SetDlgItemText(kAddressText, address_);
  return TRUE;
}
