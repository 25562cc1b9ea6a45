#include "dialogs/creader_dlgsecuritypage.h"

#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"

namespace globalwnd_security {

constexpr uint32_t kMethodTexts[] = {30060, 30064, 30065};
constexpr uint32_t kAllowed = 30062, kNotAllowed = 30063;

struct SummaryRow {
  int label;
  uint32_t text;
};
constexpr SummaryRow kRows[] = {{27048, 30058}, {27049, 30044}, {27050, 30043}, {27051, 30046},
                                {27052, 30045}, {27055, 30076}, {27056, 30048}, {27057, 30059}};

bool IsStandardHandler(IReader_Document* document) {
  CPDF_Parser* parser = document ? document->GetParser() : nullptr;
  const CPDF_Dictionary* encrypt = parser ? parser->GetEncryptDict() : nullptr;
  return encrypt && encrypt->GetString("Filter") == "Standard";
}

}  // namespace globalwnd_security

CReader_DlgSecurityPage::CReader_DlgSecurityPage(CReader_App* app,
                                                 CReader_SecurityStateProc get_state,
                                                 CReader_SecurityApplyProc apply)
    : CReader_GlobalWndDialog(app, kGlobalWndSecurityPage, nullptr),
      get_state_(get_state),
      apply_(apply) {}

bool CReader_DlgSecurityPage::CreatePage(HWND host) {
  if (m_hWnd) return true;
  host_ = host;
  return CreateModeless(host ? FwWnd::FromHandle(host) : nullptr) != FALSE;
}

IReader_Document* CReader_DlgSecurityPage::Document() const {
  if (document_) return document_;
  return app_ ? app_->GetActiveDocument() : nullptr;
}

bool CReader_DlgSecurityPage::RowAllowed(int row, uint32_t p, bool standard_handler) {
  switch (row) {
    case 0:
      return p & 0x4;
    case 1:
      return p & (0x100 | 0x20 | 0x8);
    case 2:
      return p & 0x20;
    case 3:
      return p & (0x400 | 0x8);
    case 4:
      return p & 0x8;
    case 5:
      return p & (0x200 | 0x10);
    case 6:
      return p & 0x10;
    case 7:
      return (p & (0x100 | 0x20 | 0x8)) && !standard_handler;
    default:
      return false;
  }
}

BOOL CReader_DlgSecurityPage::OnInitDialog() {
  CReader_GlobalWndDialog::OnInitDialog();
  for (const auto& row : globalwnd_security::kRows) {
    const CKL_WideString label = LoadText(row.text) + u":";
    ::SetDlgItemTextW(m_hWnd, row.label, static_cast<const char16_t*>(label));
  }
  for (int32_t i = 0; i < 3; ++i) {
    const CKL_WideString text = LoadText(globalwnd_security::kMethodTexts[i]);
    const LRESULT at =
        SendDlgItemMessage(kGlobalWndSecurityMethods, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(static_cast<const char16_t*>(text)));
    if (at >= 0)
      SendDlgItemMessage(kGlobalWndSecurityMethods, CB_SETITEMDATA, static_cast<WPARAM>(at), i);
  }
  ::EnableWindow(::GetDlgItem(m_hWnd, kGlobalWndSecurityChange), TRUE);
  ::EnableWindow(::GetDlgItem(m_hWnd, kGlobalWndSecurityMethods), TRUE);
  IReader_Document* document = Document();
  if (!document) return TRUE;
  const uint32_t bits = document->GetPermissions();
  const bool standard = globalwnd_security::IsStandardHandler(document);
  for (int row = 0; row < 8; ++row) {
    const CKL_WideString value =
        LoadText(RowAllowed(row, bits, standard) ? globalwnd_security::kAllowed
                                                 : globalwnd_security::kNotAllowed);
    ::SetDlgItemTextW(m_hWnd, kGlobalWndSecurityFirstValue + row,
                      static_cast<const char16_t*>(value));
  }
  // A signed form that may not be modified keeps its security as it is.
  CPDF_Document* pdf = document->GetPDFDocument();
  const CPDF_Dictionary* root = pdf ? pdf->GetRoot() : nullptr;
  const CPDF_Dictionary* form = root ? root->GetDict("AcroForm") : nullptr;
  if (form && form->GetInteger("SigFlags") == 3 && !document->CheckPermission(0x8)) {
    ::EnableWindow(::GetDlgItem(m_hWnd, kGlobalWndSecurityChange), FALSE);
    ::EnableWindow(::GetDlgItem(m_hWnd, kGlobalWndSecurityMethods), FALSE);
    return TRUE;
  }
  ReadState();
  SendDlgItemMessage(kGlobalWndSecurityMethods, CB_SETCURSEL, static_cast<WPARAM>(method_));
  return TRUE;
}

void CReader_DlgSecurityPage::ReadState() {
  int32_t can_change = 0, code = 0;
  if (get_state_ && get_state_(app_, &can_change, &code)) {
    if (code != 0) {
      ::EnableWindow(::GetDlgItem(m_hWnd, kGlobalWndSecurityChange), can_change != 0);
      ::EnableWindow(::GetDlgItem(m_hWnd, kGlobalWndSecurityMethods), can_change != 0);
    }
    method_ = code == 0 ? kPassword : kCertificate;
  } else {
    method_ = kNone;
    ::EnableWindow(::GetDlgItem(m_hWnd, kGlobalWndSecurityChange), FALSE);
  }
}

void CReader_DlgSecurityPage::ChangeSettings() {
  if (!Document()) return;
  const LRESULT selected = SendDlgItemMessage(kGlobalWndSecurityMethods, CB_GETCURSEL);
  if (selected >= 0) method_ = static_cast<int32_t>(selected);
  UpdateData(TRUE);
  // The properties dialog closes before the method's own dialogs open.
  if (HWND hosting = host_ ? ::GetParent(host_) : nullptr) ::EndDialog(hosting, IDOK);
  int32_t method = method_;
  if (apply_) apply_(app_, &method);
}

void CReader_DlgSecurityPage::OnMethodChosen() {
  const LRESULT selected = SendDlgItemMessage(kGlobalWndSecurityMethods, CB_GETCURSEL);
  if (selected < 0 || selected == method_) return;
  ChangeSettings();
  if (Document() && m_hWnd && ::IsWindow(m_hWnd)) ReadState();
  if (m_hWnd && ::IsWindow(m_hWnd))
    SendDlgItemMessage(kGlobalWndSecurityMethods, CB_SETCURSEL, static_cast<WPARAM>(method_));
}

BOOL CReader_DlgSecurityPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == kGlobalWndSecurityChange && code == BN_CLICKED) {
    ChangeSettings();
    return TRUE;
  }
  if (id == kGlobalWndSecurityMethods && code == CBN_SELCHANGE) {
    OnMethodChosen();
    return TRUE;
  }
  return CReader_GlobalWndDialog::OnCommand(wParam, lParam);
}

BOOL CReader_DlgSecurityPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                        LRESULT* result) {
  if (message == WM_SHOWWINDOW && !wParam) {
    // A hidden page gives the keyboard focus up.
    HWND focus = ::GetFocus();
    if (focus && (focus == m_hWnd || ::IsChild(m_hWnd, focus)))
      ::SetFocus(host_ ? host_ : ::GetParent(m_hWnd));
  }
  return CReader_GlobalWndDialog::OnMessage(message, wParam, lParam, result);
}

void CReader_DlgSecurityPage::PostNcDestroy() {
  CReader_GlobalWndDialog::PostNcDestroy();
  if (delete_with_window_) delete this;
}
