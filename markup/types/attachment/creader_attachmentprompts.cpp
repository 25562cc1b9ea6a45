#include "markup/types/attachment/creader_attachmentprompts.h"

#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "markup/types/attachment/creader_attachmentfile.h"
#include "markup/types/attachment/reader_attachmentstrings.h"
#include "platform/framework/fw_data_exchange.h"
#include "platform/system/win_module.h"

CReader_OpenAttachmentDlg::CReader_OpenAttachmentDlg(CReader_App* app, FwWnd* parent) : app_(app) {
  Reader_BindAttachmentDialog(*this, template_, kTemplateId, parent);
}

INT_PTR CReader_OpenAttachmentDlg::DoModal() {
  return template_.empty() ? IDCANCEL : FwDialog::DoModal();
}

BOOL CReader_OpenAttachmentDlg::OnInitDialog() {
  FwDialog::OnInitDialog();
  Reader_TranslateAttachmentDialog(app_, m_hWnd, kTemplateId);
  return TRUE;
}

void CReader_OpenAttachmentDlg::DoDataExchange(FwDataExchange* dx) {
  DDX_Radio(dx, kFirstRadio, choice_);
}

BOOL CReader_OpenAttachmentDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kOkId:
      OnOK();
      return TRUE;
    case kCancelId:
      OnCancel();
      return TRUE;
    default:
      return FwDialog::OnCommand(wParam, lParam);
  }
}

CReader_ExtensionInputDlg::CReader_ExtensionInputDlg(CReader_App* app, FwWnd* parent) : app_(app) {
  Reader_BindAttachmentDialog(*this, template_, kTemplateId, parent);
}

INT_PTR CReader_ExtensionInputDlg::DoModal() {
  return template_.empty() ? IDCANCEL : FwDialog::DoModal();
}

BOOL CReader_ExtensionInputDlg::OnInitDialog() {
  FwDialog::OnInitDialog();
  Reader_TranslateAttachmentDialog(app_, m_hWnd, kTemplateId);
  return TRUE;
}

void CReader_ExtensionInputDlg::DoDataExchange(FwDataExchange* dx) { DDX_Text(dx, kEditId, text_); }

BOOL CReader_ExtensionInputDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kOkId:
      OnOK();
      return TRUE;
    case kCancelId:
      OnCancel();
      return TRUE;
    default:
      return FwDialog::OnCommand(wParam, lParam);
  }
}

void CReader_ExtensionInputDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  int length = text_.GetLength();
  while (length > 0 && (text_[length - 1] == u'.' || text_[length - 1] == u' ')) --length;
  text_ = CKL_WideString(static_cast<const char16_t*>(text_), length);
  UpdateData(FALSE);
  CKL_WideString tested = text_;
  if (Reader_IsBlockedAttachmentType(tested)) {
    Reader_ShowAttachmentMessage(
        app_, text_.IsEmpty() ? kAttachMessageEnterExtension : kAttachMessageBadExtension);
    text_.Empty();
    UpdateData(FALSE);
    if (HWND edit = ::GetDlgItem(m_hWnd, kEditId)) ::SetFocus(edit);
    return;
  }
  EndDialog(IDOK);
}
