#include "media/links/creader_namedpositiondlg.h"

#include <vector>

#include "media/links/link_strings.h"
#include "platform/win/win.h"

CReader_NamedPositionDlg::CReader_NamedPositionDlg(CReader_App* app, FwWnd* parent) : app_(app) {
  Link_BindDialog(*this, template_, kTemplateId, parent);
}

INT_PTR CReader_NamedPositionDlg::DoModal() { return template_.empty() ? -1 : FwDialog::DoModal(); }

BOOL CReader_NamedPositionDlg::OnInitDialog() {
  FwDialog::OnInitDialog();
  Link_TranslateDialog(app_, m_hWnd, kTemplateId);
  selected_ = CKL_WideString();
  selected_index_ = -1;
  for (size_t i = 0; i < names_.size(); ++i) {
    const LRESULT at =
        SendDlgItemMessage(kListId, LB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(static_cast<const char16_t*>(names_[i])));
    // The list sorts its items; each keeps its place in the name list.
    if (at >= 0) SendDlgItemMessage(kListId, LB_SETITEMDATA, static_cast<WPARAM>(at), i);
  }
  if (SendDlgItemMessage(kListId, LB_GETCOUNT) <= 0) {
    if (HWND ok = ::GetDlgItem(m_hWnd, IDOK)) ::EnableWindow(ok, FALSE);
  } else {
    SendDlgItemMessage(kListId, LB_SETCURSEL, 0);
  }
  return TRUE;
}

void CReader_NamedPositionDlg::OnOK() {
  const LRESULT at = SendDlgItemMessage(kListId, LB_GETCURSEL);
  if (at >= 0) {
    std::vector<char16_t> text(kMaxName + 1, u'\0');
    const LRESULT length = SendDlgItemMessage(kListId, LB_GETTEXTLEN, static_cast<WPARAM>(at));
    if (length >= 0 && length <= kMaxName) {
      SendDlgItemMessage(kListId, LB_GETTEXT, static_cast<WPARAM>(at),
                         reinterpret_cast<LPARAM>(text.data()));
      selected_ = CKL_WideString(text.data());
    } else if (length > kMaxName) {
      std::vector<char16_t> whole(static_cast<size_t>(length) + 1, u'\0');
      SendDlgItemMessage(kListId, LB_GETTEXT, static_cast<WPARAM>(at),
                         reinterpret_cast<LPARAM>(whole.data()));
      selected_ = CKL_WideString(whole.data(), kMaxName);
    }
    const LRESULT index = SendDlgItemMessage(kListId, LB_GETITEMDATA, static_cast<WPARAM>(at));
    if (index >= 0 && static_cast<size_t>(index) < names_.size())
      selected_index_ = static_cast<int32_t>(index);
  }
  EndDialog(IDOK);
}
