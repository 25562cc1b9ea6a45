#include "plugins/tanvikstore/ui/cimportprogressdlg.h"

#include "plugins/tanvikstore/entry/store_texts.h"
#include "plugins/tanvikstore/entry/store_util.h"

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
