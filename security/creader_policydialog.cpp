#include "security/creader_policydialog.h"

#include <new>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "platform/controls/controls_api.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"
#include "security/creader_certificatedialog.h"
#include "security/creader_passwordsecuritydialog.h"
#include "security/creader_policystore.h"
#include "security/creader_recipientset.h"
#include "security/creader_securityengine.h"
#include "security/creader_securitymodule.h"
#include "security/creader_securitytool.h"
#include "security/security_resources.h"

namespace policy_dialog {

constexpr uint32_t kOkCancelQuestion = MB_OKCANCEL | MB_ICONQUESTION;
constexpr char16_t kRefused[] = u"&<>";

CReader_SecuritySettings* MakeRecord(CReader_App* app, int32_t is_certificate) {
  if (is_certificate) return new (std::nothrow) CReader_CertificateSettings(app);
  return new (std::nothrow) CReader_PasswordSettings(app);
}

CKL_WideString WithName(const CKL_WideString& format, const CKL_WideString& name) {
  CKL_WideString text = format;
  const int at = text.Find(u"%s");
  if (at >= 0) text = text.Left(at) + name + text.Mid(at + 2);
  return text;
}

}  // namespace policy_dialog

using namespace policy_dialog;

LRESULT CReader_PolicyListKeys::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && dialog && dialog->OnListKey(static_cast<UINT>(wParam))) return 0;
  return FwWnd::WindowProc(message, wParam, lParam);
}

CReader_PolicyDialog::CReader_PolicyDialog(CReader_App* app, FwWnd* parent)
    : CReader_SecurityDialog(app, kTemplateId, parent) {
  list_keys_.dialog = this;
}

CReader_PolicyDialog::~CReader_PolicyDialog() = default;

HWND CReader_PolicyDialog::Item(int id) const { return ::GetDlgItem(m_hWnd, id); }

BOOL CReader_PolicyDialog::OnInitDialog() {
  CReader_SecurityDialog::OnInitDialog();
  if (HWND apply = Item(kApply))
    ::ShowWindow(apply, app_ && app_->GetActiveDocument() ? SW_SHOW : SW_HIDE);
  for (CReader_FilteredEdit* edit : {&name_edit_, &description_edit_}) {
    edit->SubclassDlgItem(static_cast<UINT>(edit == &name_edit_ ? kName : kDescription), this);
    edit->app = app_;
    edit->excluded = CKL_WideString(kRefused);
  }
  if (HWND method = Item(kMethod)) {
    for (int32_t value : {0, 1}) {
      const CKL_WideString text =
          Security_LoadString(app_, value ? kSecTextCertificateMethod : kSecTextPasswordMethod);
      const LRESULT at = ::SendMessageW(method, CB_ADDSTRING, 0,
                                        reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(text)));
      ::SendMessageW(method, CB_SETITEMDATA, static_cast<WPARAM>(at), value);
    }
    ::SendMessageW(method, CB_SETCURSEL, 0, 0);
  }
  CReader_PolicyStore(app_, m_hWnd).Load(&policies_);

  HWND list = Item(kPolicyList);
  if (list) {
    list_keys_.SubclassWindow(list);
    ::SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    RECT client{};
    ::GetClientRect(list, &client);
    const CKL_WideString heading = Security_LoadString(app_, kTextName);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = client.right - client.left;
    column.pszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(heading));
    ::SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    for (int32_t i = 0; i < policies_.Count(); ++i) InsertRow(i, policies_.At(i));
  }
  RefreshDetails();
  return TRUE;
}

int CReader_PolicyDialog::SelectedRow() const {
  HWND list = Item(kPolicyList);
  return list ? static_cast<int>(
                    ::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED))
              : -1;
}

CReader_SecuritySettings* CReader_PolicyDialog::EditedPolicy() const {
  return policies_.At(edit_index_ >= 0 ? edit_index_ : SelectedRow());
}

void CReader_PolicyDialog::InsertRow(int row, const CReader_SecuritySettings* record) {
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.iItem = row;
  item.pszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(record->name));
  item.lParam = reinterpret_cast<LPARAM>(record);
  ::SendMessageW(Item(kPolicyList), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void CReader_PolicyDialog::SetRowText(int row, const CKL_WideString& text) {
  LVITEMW item{};
  item.iSubItem = 0;
  item.pszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(text));
  ::SendMessageW(Item(kPolicyList), LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
}

void CReader_PolicyDialog::SelectRow(int row, bool scroll) {
  HWND list = Item(kPolicyList);
  if (!list) return;
  LVITEMW state{};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = 0;
  ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
  if (row < 0) return;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&state));
  ::SendMessageW(list, LVM_SETSELECTIONMARK, 0, row);
  if (scroll) ::SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

void CReader_PolicyDialog::SelectMethod(int32_t is_certificate) {
  HWND method = Item(kMethod);
  if (!method) return;
  const int count = static_cast<int>(::SendMessageW(method, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    if (::SendMessageW(method, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == is_certificate) {
      ::SendMessageW(method, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
      return;
    }
  }
}

CKL_WideString CReader_PolicyDialog::EditText(int id) const {
  HWND edit = Item(id);
  const int length = edit ? ::GetWindowTextLengthW(edit) : 0;
  if (length <= 0) return {};
  CKL_WideString text;
  char16_t* buffer = text.GetBuffer(length + 1);
  if (!buffer) return {};
  const int got = ::GetWindowTextW(edit, buffer, length + 1);
  text.ReleaseBuffer(got > 0 ? got : 0);
  return text;
}

void CReader_PolicyDialog::RefreshDetails() {
  CReader_SecuritySettings* policy = policies_.At(SelectedRow());
  CKL_WideString texts[8];  // components, date, printing, accessible, copying, user, owner,
                            // changes
  CKL_WideString name;
  CKL_WideString description;
  bool password_labels = true;
  bool can_apply = false;
  if (!policy) {
    SelectMethod(0);
  } else {
    SelectMethod(policy->IsCertificate());
    name = policy->name;
    description = policy->description;
    texts[0] = Security_LoadString(
        app_, policy->dont_encrypt_metadata ? kTextWithoutMetadata : kTextAllContents);
    texts[1] = policy->modification_date;
    if (policy->IsCertificate()) {
      password_labels = false;
    } else {
      auto* password = static_cast<CReader_PasswordSettings*>(policy);
      const CReader_PermissionTexts summary =
          CReader_SecurityEngine::PermissionSummary(app_, password->permissions);
      texts[2] = summary.printing;
      texts[3] = summary.accessible;
      texts[4] = summary.copying;
      texts[5] = Security_LoadString(
          app_, password->open_password.IsEmpty() ? kTextNotRequired : kTextRequired);
      texts[6] = Security_LoadString(
          app_, password->permissions_password.IsEmpty() ? kTextNotRequired : kTextRequired);
      texts[7] = summary.changes;
    }
    can_apply = policy->HasContent() != 0;
  }
  static constexpr int kTextIds[8] = {kComponents, kDate,         kPrinting,      kAccessible,
                                      kCopying,    kUserPassword, kOwnerPassword, kChanges};
  for (int i = 0; i < 8; ++i) ::SetDlgItemTextW(m_hWnd, kTextIds[i], texts[i]);
  if (policy) {
    for (int id : {kChangesLabel, kPrintingLabel, kAccessibleLabel, kCopyingLabel,
                   kUserPasswordLabel, kOwnerPasswordLabel})
      if (HWND label = Item(id)) ::ShowWindow(label, password_labels ? SW_SHOW : SW_HIDE);
  }
  ::SetDlgItemTextW(m_hWnd, kName, name);
  ::SetDlgItemTextW(m_hWnd, kDescription, description);
  if (HWND apply = Item(kApply)) ::EnableWindow(apply, can_apply);
  if (HWND button = Item(kNew)) ::EnableWindow(button, TRUE);
  for (int id : {kEditDetails, kCopy, kDelete, kName, kDescription})
    if (HWND control = Item(id)) ::EnableWindow(control, policy != nullptr);
}

void CReader_PolicyDialog::Changed(CReader_SecuritySettings* policy) {
  if (policy) policy->StampDate(app_);
  RefreshDetails();
  dirty_ = true;
}

void CReader_PolicyDialog::AddPolicy(CReader_SecuritySettings* record, bool scroll) {
  record->StampDate(app_);
  policies_.Append(record);
  const int row = policies_.Count() - 1;
  InsertRow(row, record);
  SelectRow(row, scroll);
  RefreshDetails();
  dirty_ = true;
  if (HWND name = Item(kName)) {
    ::SetFocus(name);
    ::SendMessageW(name, EM_SETSEL, 0, -1);
  }
}

void CReader_PolicyDialog::CommitPendingEdit() {
  // A button's mnemonic or a list key acts while an edit keeps the focus;
  // what was typed belongs to the policy it was typed for, before the
  // selection moves on.
  HWND focus = ::GetFocus();
  if (focus && focus == Item(kName))
    OnNameKillFocus();
  else if (focus && focus == Item(kDescription))
    OnDescriptionKillFocus();
}

void CReader_PolicyDialog::OnNew() {
  CommitPendingEdit();
  HWND method = Item(kMethod);
  const LRESULT at = method ? ::SendMessageW(method, CB_GETCURSEL, 0, 0) : CB_ERR;
  const int32_t kind =
      at == CB_ERR ? 0 : static_cast<int32_t>(::SendMessageW(method, CB_GETITEMDATA, at, 0));
  CReader_SecuritySettings* record = MakeRecord(app_, kind == 1 ? 1 : 0);
  if (!record) return;
  record->name = policies_.MakeUniqueName(Security_LoadString(app_, kSecTextUntitledPolicy));
  AddPolicy(record, true);
}

void CReader_PolicyDialog::OnCopy() {
  CommitPendingEdit();
  CReader_SecuritySettings* policy = policies_.At(SelectedRow());
  if (!policy) return;
  CReader_SecuritySettings* record = policy->Clone();
  if (!record) return;
  record->name =
      policies_.MakeUniqueName(policy->name + u" - " + Security_LoadString(app_, kTextCopy));
  AddPolicy(record, false);
}

void CReader_PolicyDialog::OnDelete() {
  CommitPendingEdit();
  const int row = SelectedRow();
  CReader_SecuritySettings* policy = policies_.At(row);
  if (!policy) return;
  const CKL_WideString question =
      WithName(Security_LoadString(app_, kTextConfirmDelete), policy->name);
  if (Security_ShowText(app_, question, kOkCancelQuestion, CKL_WideString()) != IDOK) return;
  delete policy;
  policies_.RemoveAt(row);
  edit_index_ = -1;
  ::SendMessageW(Item(kPolicyList), LVM_DELETEITEM, static_cast<WPARAM>(row), 0);
  const int count = policies_.Count();
  SelectRow(count == 0 ? -1 : (row < count ? row : count - 1), true);
  RefreshDetails();
  dirty_ = true;
}

bool CReader_PolicyDialog::EditPasswordDetails(CReader_PasswordSettings* policy) {
  CReader_PasswordSecurityDialog dialog(app_, this);
  dialog.dont_encrypt_metadata = policy->dont_encrypt_metadata;
  dialog.cipher = policy->cipher;
  dialog.key_length = policy->key_length;
  const CKL_WideString open = policy->GetOpenPassword();
  const CKL_WideString restriction = policy->GetPermissionsPassword();
  if (!open.IsEmpty()) {
    dialog.require_open_password = 1;
    dialog.SetOpenPassword(open);
  }
  if (!restriction.IsEmpty()) {
    dialog.add_restriction = 1;
    dialog.SetPermissionsPassword(restriction);
    dialog.permissions = policy->permissions;
  }
  dialog.SetShowSaveAsPolicy(0);
  if (dialog.DoModal() != IDOK) return false;
  policy->cipher = dialog.cipher;
  policy->dont_encrypt_metadata = dialog.dont_encrypt_metadata;
  policy->key_length = dialog.key_length;
  if (dialog.require_open_password) {
    policy->SetOpenPassword(dialog.GetOpenPassword());
    policy->open_password_flag = 1;
  } else {
    policy->SetOpenPassword(CKL_WideString());
    policy->open_password_flag = 0;
  }
  if (dialog.add_restriction) {
    policy->SetPermissionsPassword(dialog.GetPermissionsPassword());
    policy->permissions_password_flag = 1;
    policy->permissions = dialog.permissions;
  } else {
    policy->SetPermissionsPassword(CKL_WideString());
    policy->permissions_password_flag = 0;
    policy->permissions = -4;
  }
  return true;
}

bool CReader_PolicyDialog::EditCertificateDetails(CReader_CertificateSettings* policy) {
  CReader_CertificateDialog dialog(app_, this);
  dialog.SetRecipients(policy->GetRecipients());
  dialog.dont_encrypt_metadata = policy->dont_encrypt_metadata;
  dialog.cipher = policy->cipher;
  dialog.key_length = policy->key_length;
  dialog.SetShowSaveAsPolicy(0);
  if (dialog.DoModal() != IDOK) return false;
  if (CReader_RecipientSet* recipients = policy->GetRecipients())
    recipients->CopyFrom(dialog.GetRecipients());
  policy->dont_encrypt_metadata = dialog.dont_encrypt_metadata;
  policy->cipher = dialog.cipher;
  policy->key_length = dialog.key_length;
  return true;
}

void CReader_PolicyDialog::OnEditDetails() {
  CommitPendingEdit();
  CReader_SecuritySettings* policy = policies_.At(SelectedRow());
  if (!policy) return;
  const bool changed =
      policy->IsCertificate()
          ? EditCertificateDetails(static_cast<CReader_CertificateSettings*>(policy))
          : EditPasswordDetails(static_cast<CReader_PasswordSettings*>(policy));
  if (changed) Changed(policy);
}

void CReader_PolicyDialog::OnMethodChange() {
  const int row = SelectedRow();
  CReader_SecuritySettings* policy = policies_.At(row);
  HWND method = Item(kMethod);
  if (policy && method) {
    const LRESULT at = ::SendMessageW(method, CB_GETCURSEL, 0, 0);
    const int32_t chosen =
        at == CB_ERR ? 0 : static_cast<int32_t>(::SendMessageW(method, CB_GETITEMDATA, at, 0));
    if (chosen != policy->IsCertificate()) {
      const CKL_WideString question =
          WithName(Security_LoadString(app_, kTextConfirmMethod), policy->name);
      CReader_SecuritySettings* record = nullptr;
      if (Security_ShowText(app_, question, kOkCancelQuestion, CKL_WideString()) == IDOK)
        record = MakeRecord(app_, chosen);
      if (record) {
        // The key length, permissions, passwords and recipients start anew.
        record->name = policy->name;
        record->description = policy->description;
        record->dont_encrypt_metadata = policy->dont_encrypt_metadata;
        record->cipher = policy->cipher;
        record->StampDate(app_);
        policies_.ReplaceAt(row, record);
        delete policy;
        LVITEMW item{};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        item.lParam = reinterpret_cast<LPARAM>(record);
        ::SendMessageW(Item(kPolicyList), LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        RefreshDetails();
        dirty_ = true;
      } else {
        SelectMethod(policy->IsCertificate());
      }
    }
  }
  if (HWND button = Item(kNew)) ::EnableWindow(button, TRUE);
}

void CReader_PolicyDialog::OnApply() {
  CommitPendingEdit();
  CReader_SecurityModule* module = CReader_SecurityModule::FromApp(app_);
  CReader_SecuritySettingsMap* map = module ? module->GetSettingsMap() : nullptr;
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  CReader_SecurityTool* tool = module ? module->GetTool() : nullptr;
  if (!map || !document || !tool) return;
  if (!tool->EnsureOwnerAccess(document, app_->GetFrameWindowHandle())) return;
  CReader_SecuritySettings* policy = policies_.At(SelectedRow());
  if (!policy || Security_KeepsAttachmentSecurity(app_, document)) return;
  CReader_SecuritySettings* present = map->Lookup(document);
  if (present && present->IsCertificate() != policy->IsCertificate() &&
      Security_ShowText(app_, Security_LoadString(app_, kSecTextAlreadySecured), MB_OKCANCEL,
                        Security_LoadString(app_, kSecTextTitle)) != IDOK)
    return;
  std::unique_ptr<CReader_SecuritySettings> applied(policy->Clone());
  if (!applied) return;
  applied->made_here = 1;
  // A refused encryption leaves the document's security as it was and
  // says so, rather than reminding the user to save what will not be
  // written.
  ::SetLastError(0);
  if (!module->GetEngine()->ApplySettings(app_, document, applied.get())) {
    Security_ShowEncryptError(app_, ::GetLastError());
    return;
  }
  tool->ShowSaveReminder(m_hWnd);
  map->SetAt(document, applied.release());
}

void CReader_PolicyDialog::OnNameKillFocus() {
  CReader_SecuritySettings* policy = EditedPolicy();
  if (!policy) {
    edit_index_ = -1;
    return;
  }
  const CKL_WideString text = EditText(kName);
  if (text.IsEmpty()) {
    ::SetDlgItemTextW(m_hWnd, kName, policy->name);
    edit_index_ = -1;
    return;
  }
  if (text == policy->name) {
    edit_index_ = -1;
    return;
  }
  const int row = edit_index_ >= 0 ? edit_index_ : SelectedRow();
  if (ValidateName(policy->name)) return;
  policy->name = text;
  policy->StampDate(app_);
  SetRowText(row, text);
  RefreshDetails();
  dirty_ = true;
  edit_index_ = -1;
}

int32_t CReader_PolicyDialog::ValidateName(const CKL_WideString& old_name) {
  const CKL_WideString text = EditText(kName);
  bool taken = false;
  for (int32_t i = 0; i < policies_.Count() && !taken; ++i) taken = policies_.At(i)->name == text;
  if (!taken) return 0;
  if (message_guard_) {
    message_guard_ = false;
    Security_ShowText(app_, Security_LoadString(app_, kTextDuplicateName), MB_OK,
                      Security_LoadString(app_, kSecTextTitle));
    message_guard_ = true;
  }
  if (HWND name = Item(kName)) {
    ::SetWindowTextW(name, old_name);
    ::SendMessageW(name, EM_SETSEL, 0, -1);
    ::SetFocus(name);
  }
  return 1;
}

void CReader_PolicyDialog::OnDescriptionChange() {
  if (cutting_) return;
  HWND edit = Item(kDescription);
  if (!edit || ::GetWindowTextLengthW(edit) <= kDescriptionLimit) return;
  DWORD start = 0;
  DWORD end = 0;
  ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const CKL_WideString text = EditText(kDescription).Left(kDescriptionLimit);
  cutting_ = true;
  ::SetWindowTextW(edit, text);
  cutting_ = false;
  const DWORD limit = static_cast<DWORD>(kDescriptionLimit);
  ::SendMessageW(edit, EM_SETSEL, start < limit ? start : limit, end < limit ? end : limit);
}

void CReader_PolicyDialog::OnDescriptionKillFocus() {
  CReader_SecuritySettings* policy = EditedPolicy();
  if (policy) {
    const CKL_WideString text = EditText(kDescription);
    if (text != policy->description) {
      policy->description = text;
      Changed(policy);
    }
  }
  edit_index_ = -1;
}

bool CReader_PolicyDialog::OnListKey(UINT key) {
  if (key < VK_SPACE || key > VK_DOWN) return false;
  const int count = policies_.Count();
  const int row = SelectedRow();
  int target = -1;
  switch (key) {
    case VK_SPACE:
      OnEditDetails();
      return true;
    case VK_NEXT:
    case VK_RIGHT:
    case VK_DOWN:
      target = row + 1 < count ? row + 1 : -1;
      break;
    case VK_PRIOR:
    case VK_LEFT:
    case VK_UP:
      target = row > 0 ? row - 1 : -1;
      break;
    case VK_END:
      target = count > 0 && row != count - 1 ? count - 1 : -1;
      break;
    case VK_HOME:
      target = count > 0 && row != 0 ? 0 : -1;
      break;
    default:
      return true;
  }
  if (target >= 0) {
    CommitPendingEdit();
    SelectRow(target, true);
    RefreshDetails();
  }
  return true;
}

BOOL CReader_PolicyDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  const int row = SelectedRow();
  switch (id) {
    case kNew:
      if (code == BN_CLICKED) OnNew();
      return TRUE;
    case kCopy:
      if (code == BN_CLICKED) OnCopy();
      return TRUE;
    case kDelete:
      if (code == BN_CLICKED) OnDelete();
      return TRUE;
    case kEditDetails:
      if (code == BN_CLICKED) OnEditDetails();
      return TRUE;
    case kApply:
      if (code == BN_CLICKED) OnApply();
      return TRUE;
    case kMethod:
      if (code == CBN_SELCHANGE) OnMethodChange();
      return TRUE;
    case kName:
    case kDescription:
      if (code == EN_SETFOCUS) {
        edit_index_ = row;
      } else if (code == EN_KILLFOCUS) {
        if (id == kName)
          OnNameKillFocus();
        else
          OnDescriptionKillFocus();
      } else if (code == EN_CHANGE && id == kDescription) {
        OnDescriptionChange();
      }
      return TRUE;
    default:
      return CReader_SecurityDialog::OnCommand(wParam, lParam);
  }
}

BOOL CReader_PolicyDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && static_cast<int>(header->idFrom) == kPolicyList) {
    switch (header->code) {
      case NM_CLICK:
        RefreshDetails();
        return TRUE;
      case NM_DBLCLK:
        if (reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem >= 0) OnEditDetails();
        return TRUE;
      case NM_SETFOCUS:
        if (policies_.Count() > 0 && SelectedRow() < 0) {
          SelectRow(0, true);
          RefreshDetails();
        }
        return TRUE;
      default:
        break;
    }
  }
  return CReader_SecurityDialog::OnNotify(wParam, lParam, result);
}

void CReader_PolicyDialog::Close(int result) {
  // Taking the focus commits a pending name or description change through
  // its focus-loss handling.
  ::SetFocus(m_hWnd);
  if (dirty_) CReader_PolicyStore(app_, m_hWnd).Save(policies_);
  EndDialog(result);
}

void CReader_PolicyDialog::OnOK() { Close(IDOK); }

void CReader_PolicyDialog::OnCancel() { Close(IDCANCEL); }

LRESULT CReader_PolicyDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    HWND name = Item(kName);
    CReader_SecuritySettings* policy = EditedPolicy();
    if (name && policy && ::GetFocus() == name) {
      const CKL_WideString text = EditText(kName);
      if (text.IsEmpty()) {
        ::SetWindowTextW(name, policy->name);
      } else if (text != policy->name && ValidateName(policy->name)) {
        return 0;
      }
    }
    Close(IDCANCEL);
    return 0;
  }
  return CReader_SecurityDialog::WindowProc(message, wParam, lParam);
}
