// The application's printer selection and the print-setup command.
#include "platform/commdlg/commdlg_api.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_gdi.h"
#include "platform/framework/fw_print_dialog.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/system/win_kernel.h"

void FwApp::SelectPrinter(HGLOBAL dev_names, HGLOBAL dev_mode, BOOL free_old) {
  if (free_old) {
    if (m_hDevNames && m_hDevNames != dev_names) GlobalFree(m_hDevNames);
    if (m_hDevMode && m_hDevMode != dev_mode) GlobalFree(m_hDevMode);
  }
  m_hDevNames = dev_names;
  m_hDevMode = dev_mode;
}

void FwApp::UpdatePrinterSelection(BOOL no_default) {
  if (m_hDevNames || no_default) return;
  FwPrintDialog defaults(FALSE);
  if (defaults.GetDefaults()) SelectPrinter(defaults.m_pd.hDevNames, defaults.m_pd.hDevMode);
}

BOOL FwApp::GetPrinterDeviceDefaults(PRINTDLGW* pd) {
  UpdatePrinterSelection(FALSE);
  if (!pd || !m_hDevNames) return FALSE;
  pd->hDevNames = m_hDevNames;
  pd->hDevMode = m_hDevMode;
  return TRUE;
}

INT_PTR FwApp::DoPrintDialog(FwPrintDialog* dialog) {
  UpdatePrinterSelection(FALSE);
  dialog->m_pd.hDevNames = m_hDevNames;
  dialog->m_pd.hDevMode = m_hDevMode;
  INT_PTR answer = dialog->DoModal();
  if (answer != IDOK) {
    const DWORD error = CommDlgExtendedError();
    if (error != PDERR_PRINTERNOTFOUND && error != PDERR_DNDMMISMATCH) return IDCANCEL;
    // The saved choice no longer fits the printers: start from the default.
    SelectPrinter(nullptr, nullptr);
    dialog->m_pd.hDevNames = nullptr;
    dialog->m_pd.hDevMode = nullptr;
    answer = dialog->DoModal();
    if (answer != IDOK) return IDCANCEL;
  }
  // The dialog wrote into the selection's blocks, or made new ones.
  SelectPrinter(dialog->m_pd.hDevNames, dialog->m_pd.hDevMode);
  return IDOK;
}

BOOL FwApp::CreatePrinterDC(FwDC& dc) {
  UpdatePrinterSelection(FALSE);
  if (!m_hDevNames) return FALSE;
  FwPrintDialog selection(FALSE);
  selection.m_pd.hDevNames = m_hDevNames;
  selection.m_pd.hDevMode = m_hDevMode;
  HDC made = selection.CreatePrinterDC();
  if (!made) return FALSE;
  if (!dc.Attach(made)) {
    ::DeleteDC(made);
    return FALSE;
  }
  return TRUE;
}

void FwApp::OnFilePrintSetup() {
  FwPrintDialog dialog(TRUE);
  DoPrintDialog(&dialog);
}
