#include "dialogs/creader_javascripteditdlg.h"

#include "app/objects/application/creader_app.h"
#include "platform/win/win.h"

CReader_JavaScriptEditDlg::CReader_JavaScriptEditDlg(const CKL_WideString& script, FwWnd* parent)
    : CReader_GlobalWndDialog(Reader_GetApp(), kTemplateId, parent), script_(script) {}

BOOL CReader_JavaScriptEditDlg::OnInitDialog() {
  CReader_GlobalWndDialog::OnInitDialog();
  edit_.SubclassDlgItem(kScriptEdit, this);
  SetDlgItemText(kScriptEdit, static_cast<const char16_t*>(script_));
  return TRUE;
}

void CReader_JavaScriptEditDlg::OnOK() {
  GetDlgItemText(kScriptEdit, script_);
  CReader_GlobalWndDialog::OnOK();
}

int32_t Reader_EditJavaScript(HWND parent, CKL_WideString* script) {
  if (!script) return 0;
  CReader_JavaScriptEditDlg dialog(*script, parent ? FwWnd::FromHandle(parent) : nullptr);
  if (dialog.DoModal() != IDOK) return 0;
  *script = dialog.GetScript();
  return 1;
}
