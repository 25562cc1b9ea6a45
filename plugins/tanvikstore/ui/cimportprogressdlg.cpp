#include "plugins/tanvikstore/ui/cimportprogressdlg.h"

#include "plugins/tanvikstore/entry/store_texts.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/ui/store_import.h"

CImportProgressDlg::CImportProgressDlg(FwWnd* parent) : CStoreSkinDialog(kTemplate, parent) {}

BOOL CImportProgressDlg::OnInitDialog() {
  CStoreSkinDialog::OnInitDialog();
  SizeToFace();
  const WPARAM font = reinterpret_cast<WPARAM>(Store_GetFont(20, false, false));
  if (HWND bar = ::GetDlgItem(m_hWnd, 1008)) ::MoveWindow(bar, 50, 120, 360, 25, TRUE);
  if (HWND label = ::GetDlgItem(m_hWnd, 1015)) {
    ::MoveWindow(label, 50, 90, 90, 20, TRUE);
    SendMessageW(label, WM_SETFONT, font, 1);
  }
  if (HWND counter = ::GetDlgItem(m_hWnd, 1014)) {
    ::MoveWindow(counter, 200, 150, 220, 20, TRUE);
    SendMessageW(counter, WM_SETFONT, font, 1);
  }
  AddPushButton(kCancelButton, store_text::kCancel, 171, WS_CHILD | WS_VISIBLE);
  AddCloseButton(kCloseButton);
  return TRUE;
}

BOOL CImportProgressDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kCancelButton:
      OnCancel();
      return TRUE;
    case kCloseButton:
      Store_CancelImport();
      return TRUE;
    default:
      return CStoreSkinDialog::OnCommand(wParam, lParam);
  }
}

void CImportProgressDlg::OnCancel() {
  Store_CancelImport();
  EndDialog(0);
}
