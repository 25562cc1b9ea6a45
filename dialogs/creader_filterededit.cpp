#include "dialogs/creader_filterededit.h"

#include "annot/modules/creader_systemhandle.h"
#include "platform/win/win.h"

const FwRuntimeClass CReader_FilteredEdit::kClass =
    FwRuntimeClassOf<CReader_FilteredEdit, CReader_NumberEdit>("CReader_FilteredEdit");

bool CReader_FilteredEdit::IsValidText(const CKL_WideString& text) {
  if (text.IsEmpty()) return true;
  return excluded.Find(text[text.GetLength() - 1]) < 0;
}

void CReader_FilteredEdit::Paste() {
  CReader_SystemHandle* handle = app ? Reader_GetSystemHandle(app) : nullptr;
  if (!handle) return;
  CKL_WideString text = handle->GetClipboardText(m_hWnd);
  for (int i = 0; i < excluded.GetLength(); ++i) text.Remove(excluded[i]);
  SetTextCaretAtEnd(text);
}
