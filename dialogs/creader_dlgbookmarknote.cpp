#include "dialogs/creader_dlgbookmarknote.h"

#include "dialogs/reader_dialogsetup.h"

int32_t CReader_DlgBookmarkNote::Edit(CKL_WideString& text) {
  text_ = text;
  if (DoModal() != IDOK) return 0;
  text = text_;
  return 1;
}

BOOL CReader_DlgBookmarkNote::OnInitDialog() {
  FwDialog::OnInitDialog();
  Reader_SetUpDialog(m_hWnd, kTemplateId);
  SetDlgItemText(kNoteEdit, text_);
  return TRUE;
}

void CReader_DlgBookmarkNote::OnOK() {
  GetDlgItemText(kNoteEdit, text_);
  FwDialog::OnOK();
}
