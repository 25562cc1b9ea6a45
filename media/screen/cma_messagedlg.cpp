#include "media/screen/cma_messagedlg.h"

#include "media/core/media_strings.h"
#include "platform/gdi/gdi_image.h"
#include "platform/win/win.h"

CMA_MessageDlg::CMA_MessageDlg(const CKL_WideString& message, CReader_App* app, FwWnd* parent)
    : message_(message), app_(app) {
  Media_BindDialog(*this, template_, kTemplateId, parent);
}

INT_PTR CMA_MessageDlg::DoModal() { return template_.empty() ? -1 : FwDialog::DoModal(); }

BOOL CMA_MessageDlg::OnInitDialog() {
  FwDialog::OnInitDialog();
  Media_TranslateDialog(app_, m_hWnd, kTemplateId);
  SetDlgItemText(kTextId, static_cast<const char16_t*>(message_));
  if (HICON icon = ::LoadIconW(nullptr, IDI_WARNING))
    SendDlgItemMessage(kIconId, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
  return TRUE;
}

CMA_URLConfirmDlg::CMA_URLConfirmDlg(const CKL_WideString& question, CReader_App* app,
                                     FwWnd* parent)
    : question_(question), app_(app) {
  Media_BindDialog(*this, template_, kTemplateId, parent);
}

INT_PTR CMA_URLConfirmDlg::DoModal() { return template_.empty() ? -1 : FwDialog::DoModal(); }

BOOL CMA_URLConfirmDlg::OnInitDialog() {
  FwDialog::OnInitDialog();
  Media_TranslateDialog(app_, m_hWnd, kTemplateId);
  SetDlgItemText(kTextId, static_cast<const char16_t*>(question_));
  return TRUE;
}

void Media_ShowMessage(CReader_App* app, uint32_t text_id, FwWnd* parent) {
  CMA_MessageDlg dialog(Media_LoadString(app, text_id), app, parent);
  dialog.DoModal();
}
