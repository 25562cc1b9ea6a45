#include "media/screen/creader_mediatrustdlg.h"

#include "media/core/media_strings.h"
#include "platform/win/win.h"
#include "platform/win/win_menu.h"

CReader_MediaTrustDlg::CReader_MediaTrustDlg(CReader_App* app, FwWnd* parent) : app_(app) {
  Media_BindDialog(*this, template_, kTemplateId, parent);
}

INT_PTR CReader_MediaTrustDlg::DoModal() { return template_.empty() ? -1 : FwDialog::DoModal(); }

BOOL CReader_MediaTrustDlg::OnInitDialog() {
  FwDialog::OnInitDialog();
  Media_TranslateDialog(app_, m_hWnd, kTemplateId);
  if (HMENU system = ::GetSystemMenu(m_hWnd, FALSE))
    ::EnableMenuItem(system, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  remember_ = 0;
  return TRUE;
}

BOOL CReader_MediaTrustDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kRememberId && HIWORD(wParam) == BN_CLICKED)
    remember_ = IsDlgButtonChecked(kRememberId) == BST_CHECKED ? 1 : 0;
  return FwDialog::OnCommand(wParam, lParam);
}
