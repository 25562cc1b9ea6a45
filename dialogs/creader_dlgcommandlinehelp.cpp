#include "dialogs/creader_dlgcommandlinehelp.h"

#include "app/core/config/reader_language.h"

CReader_DlgCommandLineHelp::CReader_DlgCommandLineHelp(FwWnd* parent)
    : FwDialog(kTemplateId, parent) {}

BOOL CReader_DlgCommandLineHelp::OnInitDialog() {
  FwDialog::OnInitDialog();
  Reader_TranslateDialog(m_hWnd, MAKEINTRESOURCEW(kTemplateId));
  return TRUE;
}
