#include "security/creader_certificatedialog.h"

#include <string>
#include <vector>

#include "annot/actions/creader_dialogservice.h"
#include "app/objects/application/creader_app.h"
#include "platform/commdlg/commdlg_api.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_file.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"
#include "security/creader_cryptolibrary.h"
#include "security/creader_recipientset.h"
#include "security/creader_securityengine.h"
#include "security/creader_securitymodule.h"
#include "security/security_resources.h"
#include "security/security_strings.h"

namespace certificate_dialog {

constexpr uint32_t CertDlgkExclamation = 0x30;
constexpr uint32_t CertDlgkColumnName = 27758;
constexpr uint32_t CertDlgkColumnEmail = 27761;
constexpr uint32_t CertDlgkParseError = 27773;
constexpr int32_t CertDlgkAllPermissions = -4;
constexpr DWORD CertDlgkEncoding = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;
constexpr int CertDlgkFileNameChars = 260;

// A name string of the certificate (ANSI code page) as wide text.
CKL_WideString CertDlgName(CReader_CryptoLibrary* crypto, PCCERT_CONTEXT certificate, DWORD type) {
  if (!crypto || !certificate) return {};
  const DWORD size = crypto->CertGetNameStringA(certificate, type, 0, nullptr, nullptr, 0);
  if (size <= 1) return {};
  std::string name(size, '\0');
  const DWORD got = crypto->CertGetNameStringA(certificate, type, 0, nullptr, name.data(), size);
  if (got <= 1) return {};
  return CKL_WideString::FromLocal(name.c_str(), static_cast<int>(got - 1));
}

// The whole file through the file layer; a file that cannot be opened fills
// error, one that is not a regular file or reads short gives false alone.
bool CertDlgReadFile(const CKL_WideString& path, std::vector<KL_BYTE>* bytes,
                     FwFileException* error) {
  FwFile file;
  if (!file.Open(path, FwFile::modeRead | FwFile::shareDenyWrite | FwFile::typeBinary, error))
    return false;
  const ULONGLONG length = file.GetLength();
  if (length >= (1u << 26)) return false;
  bytes->assign(static_cast<size_t>(length), 0);
  return file.Read(bytes->data(), static_cast<UINT>(length)) == length;
}

}  // namespace certificate_dialog

using namespace certificate_dialog;

CReader_CertificateDialog::CReader_CertificateDialog(CReader_App* app, FwWnd* parent)
    : CReader_SecurityDialog(app, kSecCertificateDialogTemplate, parent),
      recipients_(std::make_unique<CReader_RecipientSet>(app)) {
  recipients_->Open();
}

CReader_CertificateDialog::~CReader_CertificateDialog() = default;

void CReader_CertificateDialog::SetRecipients(const CReader_RecipientSet* recipients) {
  if (recipients) recipients_->CopyFrom(recipients);
}

HWND CReader_CertificateDialog::List() const { return ::GetDlgItem(m_hWnd, kList); }

int CReader_CertificateDialog::RowCount() const {
  HWND list = List();
  return list ? static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

int CReader_CertificateDialog::FirstSelectedRow() const {
  HWND list = List();
  return list ? static_cast<int>(
                    ::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED))
              : -1;
}

int CReader_CertificateDialog::SelectedCount() const {
  HWND list = List();
  return list ? static_cast<int>(::SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0)) : 0;
}

PCCERT_CONTEXT CReader_CertificateDialog::RowCertificate(int row) const {
  HWND list = List();
  if (!list || row < 0) return nullptr;
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  if (!::SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return nullptr;
  return reinterpret_cast<PCCERT_CONTEXT>(item.lParam);
}

void CReader_CertificateDialog::AppendRow(PCCERT_CONTEXT certificate) {
  HWND list = List();
  CReader_CryptoLibrary* crypto = Security_GetCryptoLibrary(app_);
  if (!list || !certificate) return;
  CKL_WideString name = CertDlgName(crypto, certificate, CERT_NAME_SIMPLE_DISPLAY_TYPE);
  CKL_WideString email = CertDlgName(crypto, certificate, CERT_NAME_EMAIL_TYPE);
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.iItem = RowCount();
  item.pszText = const_cast<char16_t*>(static_cast<const char16_t*>(name));
  // The row data is the set's own copy, valid while it stays in the set.
  item.lParam = reinterpret_cast<LPARAM>(certificate);
  const int row =
      static_cast<int>(::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  if (row < 0) return;
  LVITEMW second{};
  second.iSubItem = 1;
  second.pszText = const_cast<char16_t*>(static_cast<const char16_t*>(email));
  ::SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&second));
}

void CReader_CertificateDialog::FillList() {
  HWND list = List();
  if (!list) return;
  ::SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  std::vector<PCCERT_CONTEXT> certificates;
  recipients_->GetCertificates(&certificates);
  for (PCCERT_CONTEXT certificate : certificates) {
    AppendRow(certificate);
    // The store keeps its own reference, which the row refers to.
    recipients_->FreeCertificate(certificate);
  }
}

void CReader_CertificateDialog::ShowSummary(int32_t permissions, bool enabled) {
  ShowPermissionSummary(permissions);
  for (int id : {kPrintingText, kAccessibleText, kCopyingText, kChangesText})
    if (HWND text = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(text, enabled);
}

void CReader_CertificateDialog::UpdateSelectionState() {
  const int first = FirstSelectedRow();
  if (first < 0)
    ShowSummary(CertDlgkAllPermissions, false);
  else
    ShowSummary(recipients_->GetPermission(RowCertificate(first)), true);
  const int selected = SelectedCount();
  if (HWND remove = ::GetDlgItem(m_hWnd, kRemove)) ::EnableWindow(remove, selected > 0);
  for (int id : {kDetails, kPermissionButton})
    if (HWND button = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(button, selected == 1);
}

void CReader_CertificateDialog::UpdateButtons() {
  if (HWND ok = ::GetDlgItem(m_hWnd, IDOK)) ::EnableWindow(ok, RowCount() > 0);
  const int selected = SelectedCount();
  if (HWND remove = ::GetDlgItem(m_hWnd, kRemove)) ::EnableWindow(remove, selected > 0);
  for (int id : {kDetails, kPermissionButton})
    if (HWND button = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(button, selected == 1);
}

void CReader_CertificateDialog::FocusList() {
  if (HWND list = List()) ::SetFocus(list);
}

void CReader_CertificateDialog::SelectOnly(int row) {
  HWND list = List();
  if (!list) return;
  const int current = FirstSelectedRow();
  LVITEMW state{};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  if (current >= 0) {
    state.state = 0;
    ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(current),
                   reinterpret_cast<LPARAM>(&state));
  }
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&state));
  ::SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
  UpdateSelectionState();
}

BOOL CReader_CertificateDialog::OnInitDialog() {
  CReader_SecurityDialog::OnInitDialog();
  list_.dialog = this;
  list_.SubclassDlgItem(kList, this);
  if (HWND list = List()) {
    ::SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    RECT client{};
    ::GetClientRect(list, &client);
    const int half = (client.right - client.left) / 2;
    const CKL_WideString titles[2] = {Security_LoadString(app_, CertDlgkColumnName),
                                      Security_LoadString(app_, CertDlgkColumnEmail)};
    for (int column = 0; column < 2; ++column) {
      LVCOLUMNW info{};
      info.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
      info.cx = half;
      info.iSubItem = column;
      info.pszText = const_cast<char16_t*>(static_cast<const char16_t*>(titles[column]));
      ::SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column),
                     reinterpret_cast<LPARAM>(&info));
    }
  }
  FillList();
  UpdateSelectionState();
  if (HWND ok = ::GetDlgItem(m_hWnd, IDOK)) ::EnableWindow(ok, RowCount() > 0);
  if (HWND box = ::GetDlgItem(m_hWnd, kSaveAsPolicy))
    ::ShowWindow(box, show_save_as_policy_ ? SW_SHOW : SW_HIDE);
  // The 256-bit radio is not offered here: a 32-byte record opens, and is
  // used, as 128-bit AES.
  if (!(cipher == 1 && key_length == 16)) {
    cipher = 2;
    key_length = 16;
  }
  const int radio = cipher == 1 ? kRC4 : kAES128;
  for (int id : {kAES128, kAES256, kRC4}) CheckDlgButton(id, id == radio ? BST_CHECKED : 0);
  CheckDlgButton(kDontEncryptMetadata, dont_encrypt_metadata ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kSaveAsPolicy, save_as_new_policy ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void CReader_CertificateDialog::OnImport() {
  CReader_CryptoLibrary* crypto = Security_GetCryptoLibrary(app_);
  if (!crypto) return;
  HCERTSTORE my = crypto->CertOpenSystemStoreA(0, "MY");
  if (!my) return;
  PCCERT_CONTEXT chosen = crypto->CryptUIDlgSelectCertificateFromStore(
      my, m_hWnd, nullptr, nullptr, CRYPTUI_SELECT_LOCATION_COLUMN, 0, nullptr);
  if (chosen) {
    // The set's rules, so Import and Browse refuse the same certificates.
    if (recipients_->CheckUsable(chosen) == CReader_RecipientSet::kAdded) {
      if (recipients_->Contains(chosen)) {
        Security_ShowMessage(app_, kSecurityStringDuplicateCertificate, CertDlgkExclamation);
      } else if (PCCERT_CONTEXT copy = recipients_->AddCertificate(chosen)) {
        AppendRow(copy);
        recipients_->FreeCertificate(copy);
      }
    }
    crypto->CertFreeCertificateContext(chosen);
  }
  crypto->CertCloseStore(my, 0);
  UpdateButtons();
  FocusList();
}

void CReader_CertificateDialog::OnBrowse() {
  const CKL_WideString filter(u"PKCS12 Certificate file(*.cer)\0*.cer\0\0", 38);
  char16_t file[CertDlgkFileNameChars] = {};
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = m_hWnd;
  ofn.lpstrFilter = filter;
  ofn.lpstrFile = file;
  ofn.nMaxFile = CertDlgkFileNameChars;
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  if (!::GetOpenFileNameW(&ofn)) return;
  std::vector<KL_BYTE> bytes;
  FwFileException error;
  if (!CertDlgReadFile(CKL_WideString(file), &bytes, &error)) {
    // A file that did not open is reported as the file layer words it.
    char16_t text[512] = {};
    if (error.m_cause != FwFileException::none && error.GetErrorMessage(text, 512))
      Security_ShowText(app_, CKL_WideString(text), CertDlgkExclamation, CKL_WideString());
    return;
  }
  PCCERT_CONTEXT added = nullptr;
  switch (recipients_->AddEncodedCertificate(bytes.data(), static_cast<KL_UINT32>(bytes.size()),
                                             &added)) {
    case CReader_RecipientSet::kAdded:
      AppendRow(added);
      recipients_->FreeCertificate(added);
      break;
    case CReader_RecipientSet::kNotACertificate:
      Security_ShowMessage(app_, CertDlgkParseError, CertDlgkExclamation);
      break;
    case CReader_RecipientSet::kAlreadyPresent:
      Security_ShowMessage(app_, kSecurityStringDuplicateCertificate, CertDlgkExclamation);
      break;
    default:
      break;
  }
  UpdateButtons();
  FocusList();
}

void CReader_CertificateDialog::OnRemove() {
  HWND list = List();
  if (!list) return;
  CReader_CryptoLibrary* crypto = Security_GetCryptoLibrary(app_);
  for (int row = RowCount() - 1; row >= 0; --row) {
    const UINT state = static_cast<UINT>(
        ::SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED));
    if (!(state & LVIS_SELECTED)) continue;
    PCCERT_CONTEXT certificate = RowCertificate(row);
    ::SendMessageW(list, LVM_DELETEITEM, static_cast<WPARAM>(row), 0);
    // Remove releases the reference it is given: hand it one of its own.
    if (certificate && crypto)
      recipients_->Remove(crypto->CertDuplicateCertificateContext(certificate));
  }
  UpdateButtons();
  ShowSummary(CertDlgkAllPermissions, false);
  FocusList();
}

void CReader_CertificateDialog::OnDetails() {
  CReader_CryptoLibrary* crypto = Security_GetCryptoLibrary(app_);
  PCCERT_CONTEXT certificate = RowCertificate(FirstSelectedRow());
  if (crypto && certificate)
    crypto->CryptUIDlgViewContext(CERT_STORE_CERTIFICATE_CONTEXT, certificate, m_hWnd, nullptr, 0,
                                  nullptr);
  FocusList();
}

void CReader_CertificateDialog::OnPermission() {
  PCCERT_CONTEXT certificate = RowCertificate(FirstSelectedRow());
  if (!certificate || !CReader_SecurityModule::FromApp(app_)) return;
  int32_t value = recipients_->GetPermission(certificate);
  CReader_DialogService* service = CReader_GlobalWnd::FromApp(app_);
  if (service && service->EditPermissions(m_hWnd, &value)) {
    value |= ~kPermissionMask;
    recipients_->SetPermission(certificate, value);
    ShowSummary(value, true);
  }
  FocusList();
}

void CReader_CertificateDialog::OnAlgorithm(int radio) {
  cipher = radio == kRC4 ? 1 : 2;
  key_length = radio == kAES256 ? 32 : 16;
}

bool CReader_CertificateDialog::OnListKey(int key) {
  if (key < VK_SPACE || key > VK_DOWN) return false;
  const int count = RowCount();
  const int first = FirstSelectedRow();
  switch (key) {
    case VK_SPACE:
      OnPermission();
      break;
    case VK_NEXT:
    case VK_RIGHT:
    case VK_DOWN:
      if (first < 0 && count > 0)
        SelectOnly(0);
      else if (first >= 0 && first + 1 < count)
        SelectOnly(first + 1);
      break;
    case VK_END:
      if (count > 0) SelectOnly(count - 1);
      break;
    case VK_HOME:
      if (first > 0) SelectOnly(0);
      break;
    case VK_PRIOR:
    case VK_LEFT:
    case VK_UP:
      if (first > 0) SelectOnly(first - 1);
      break;
    default:
      break;
  }
  return true;
}

LRESULT CReader_CertificateList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The dialog moves the selection itself; the list would move its focus
  // row instead, and Space would toggle.
  if (dialog && wParam >= VK_SPACE && wParam <= VK_DOWN) {
    if (message == WM_KEYDOWN && dialog->OnListKey(static_cast<int>(wParam))) return 0;
    if (message == WM_CHAR && wParam == VK_SPACE) return 0;
  }
  return FwWnd::WindowProc(message, wParam, lParam);
}

BOOL CReader_CertificateDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && static_cast<int>(header->idFrom) == kList) {
    switch (header->code) {
      case NM_CLICK:
        UpdateSelectionState();
        break;
      case NM_DBLCLK:
        UpdateSelectionState();
        OnPermission();
        break;
      case NM_SETFOCUS:
        if (RowCount() > 0 && FirstSelectedRow() < 0) SelectOnly(0);
        break;
      default:
        break;
    }
  }
  return CReader_SecurityDialog::OnNotify(wParam, lParam, pResult);
}

BOOL CReader_CertificateDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (id) {
      case kImport:
        OnImport();
        return TRUE;
      case kBrowse:
        OnBrowse();
        return TRUE;
      case kRemove:
        OnRemove();
        return TRUE;
      case kDetails:
        OnDetails();
        return TRUE;
      case kPermissionButton:
        OnPermission();
        return TRUE;
      case kAES128:
      case kAES256:
      case kRC4:
        OnAlgorithm(id);
        return TRUE;
      default:
        break;
    }
  }
  return CReader_SecurityDialog::OnCommand(wParam, lParam);
}

void CReader_CertificateDialog::OnOK() {
  dont_encrypt_metadata = IsDlgButtonChecked(kDontEncryptMetadata) == BST_CHECKED ? 1 : 0;
  save_as_new_policy = IsDlgButtonChecked(kSaveAsPolicy) == BST_CHECKED ? 1 : 0;
  if (IsDlgButtonChecked(kRC4) == BST_CHECKED)
    OnAlgorithm(kRC4);
  else if (IsDlgButtonChecked(kAES256) == BST_CHECKED)
    OnAlgorithm(kAES256);
  else
    OnAlgorithm(kAES128);
  EndDialog(IDOK);
}
