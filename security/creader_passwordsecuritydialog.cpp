#include "security/creader_passwordsecuritydialog.h"

#include "annot/actions/creader_dialogservice.h"
#include "app/objects/application/creader_app.h"
#include "platform/controls/controls_api.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"
#include "security/creader_securityengine.h"
#include "security/creader_securitymodule.h"
#include "security/security_resources.h"

namespace password_dialog {

constexpr UINT_PTR kBalloonTimer = 27790;
constexpr int kBalloonControls[] = {
    CReader_PasswordSecurityDialog::kAddRestriction, CReader_PasswordSecurityDialog::kAES128,
    CReader_PasswordSecurityDialog::kRC4, CReader_PasswordSecurityDialog::kAES256};

bool HasText(HWND dialog, int id) {
  HWND box = ::GetDlgItem(dialog, id);
  return box && ::GetWindowTextLengthW(box) > 0;
}

}  // namespace password_dialog

CReader_PasswordSecurityDialog::CReader_PasswordSecurityDialog(CReader_App* app, FwWnd* parent)
    : CReader_SecurityDialog(app, kSecPasswordDialogTemplate, parent) {
  for (CReader_SecurityPasswordBox* box :
       {&open_, &open_confirm_, &permissions_box_, &permissions_confirm_})
    box->app = app;
}

CReader_PasswordSecurityDialog::~CReader_PasswordSecurityDialog() = default;

void CReader_PasswordSecurityDialog::SetOpenPassword(const CKL_WideString& text) {
  open_.SetValue(text);
  open_confirm_.SetValue(text);
}

void CReader_PasswordSecurityDialog::SetPermissionsPassword(const CKL_WideString& text) {
  permissions_box_.SetValue(text);
  permissions_confirm_.SetValue(text);
}

CKL_WideString CReader_PasswordSecurityDialog::GetOpenPassword() {
  if (!require_open_password) return CKL_WideString();
  open_.Read();
  return open_.GetValue();
}

CKL_WideString CReader_PasswordSecurityDialog::GetPermissionsPassword() {
  if (!add_restriction) return CKL_WideString();
  permissions_box_.Read();
  return permissions_box_.GetValue();
}

BOOL CReader_PasswordSecurityDialog::OnInitDialog() {
  initialising_ = true;
  CReader_SecurityDialog::OnInitDialog();
  CheckDlgButton(kRequireOpen, require_open_password ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kAddRestriction, add_restriction ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kDontEncryptMetadata, dont_encrypt_metadata ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kSaveAsPolicy, save_as_new_policy ? BST_CHECKED : BST_UNCHECKED);
  if (IsAES256()) {
    if (require_open_password) {
      for (CReader_SecurityPasswordBox* box : {&open_, &open_confirm_})
        if (!box->HasValue()) box->SetUnknownValue();
    }
    if (add_restriction) {
      for (CReader_SecurityPasswordBox* box : {&permissions_box_, &permissions_confirm_})
        if (!box->HasValue()) box->SetUnknownValue();
    }
  }
  permissions_box_.Attach(kPermissionsPassword, this, kPasswordLimit);
  permissions_confirm_.Attach(kPermissionsConfirm, this, kPasswordLimit);
  open_.Attach(kOpenPassword, this, kPasswordLimit);
  open_confirm_.Attach(kOpenConfirm, this, kPasswordLimit);
  EnableSections();
  UpdateOkState();
  ShowSummary();
  if (HWND box = ::GetDlgItem(m_hWnd, kSaveAsPolicy))
    ::ShowWindow(box, show_save_as_policy_ ? SW_SHOW : SW_HIDE);
  int radio = kAES128;
  if (cipher == 2 && key_length == 32)
    radio = kAES256;
  else if (cipher == 1)
    radio = kRC4;
  for (int id : {kAES128, kAES256, kRC4}) CheckDlgButton(id, id == radio ? BST_CHECKED : 0);
  CreateBalloon();
  initialising_ = false;
  return TRUE;
}

void CReader_PasswordSecurityDialog::TakeControlValues() {
  require_open_password = IsDlgButtonChecked(kRequireOpen) == BST_CHECKED ? 1 : 0;
  add_restriction = IsDlgButtonChecked(kAddRestriction) == BST_CHECKED ? 1 : 0;
  dont_encrypt_metadata = IsDlgButtonChecked(kDontEncryptMetadata) == BST_CHECKED ? 1 : 0;
  save_as_new_policy = IsDlgButtonChecked(kSaveAsPolicy) == BST_CHECKED ? 1 : 0;
}

void CReader_PasswordSecurityDialog::EnableSections() {
  for (int id : {kOpenPassword, kOpenConfirm})
    if (HWND control = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(control, require_open_password);
  for (int id : {static_cast<int>(kPermissionsPassword), static_cast<int>(kPermissionsConfirm),
                 static_cast<int>(kPermissionButton), static_cast<int>(kPrintingText),
                 static_cast<int>(kAccessibleText), static_cast<int>(kCopyingText),
                 static_cast<int>(kChangesText)})
    if (HWND control = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(control, add_restriction);
}

void CReader_PasswordSecurityDialog::UpdateOkState() {
  using password_dialog::HasText;
  const bool open_ready = HasText(m_hWnd, kOpenPassword) && HasText(m_hWnd, kOpenConfirm);
  const bool restriction_ready =
      HasText(m_hWnd, kPermissionsPassword) && HasText(m_hWnd, kPermissionsConfirm);
  bool enable = false;
  if (require_open_password)
    enable = open_ready && (!add_restriction || restriction_ready);
  else if (add_restriction)
    enable = restriction_ready;
  if (HWND ok = ::GetDlgItem(m_hWnd, IDOK)) ::EnableWindow(ok, enable);
}

void CReader_PasswordSecurityDialog::ShowSummary() { ShowPermissionSummary(permissions); }

void CReader_PasswordSecurityDialog::OnRequireOpen() {
  TakeControlValues();
  if (!require_open_password) {
    initialising_ = true;
    open_.Clear();
    open_confirm_.Clear();
    initialising_ = false;
    open_password_changed = 1;
  }
  EnableSections();
  UpdateOkState();
}

void CReader_PasswordSecurityDialog::OnAddRestriction() {
  TakeControlValues();
  if (!add_restriction) {
    initialising_ = true;
    permissions_box_.Clear();
    permissions_confirm_.Clear();
    permissions_password_changed = 1;
    const bool open_unknown = open_.ReadsAsPlaceholder() && open_confirm_.ReadsAsPlaceholder();
    if (open_unknown) {
      open_.Clear();
      open_confirm_.Clear();
      open_password_changed = 1;
    }
    initialising_ = false;
    if (open_unknown) PopBalloon(kAddRestriction);
  }
  EnableSections();
  UpdateOkState();
}

void CReader_PasswordSecurityDialog::OnAlgorithm(int radio) {
  if (radio == kAES128) {
    cipher = 2;
    key_length = 16;
  } else if (radio == kRC4) {
    cipher = 1;
    key_length = 16;
  } else {
    cipher = 2;
    key_length = 32;
  }
  initialising_ = true;
  if (permissions_box_.ReadsAsPlaceholder() && permissions_confirm_.ReadsAsPlaceholder()) {
    permissions_box_.Clear();
    permissions_confirm_.Clear();
  }
  bool pop = false;
  if (open_.ReadsAsPlaceholder() && open_confirm_.ReadsAsPlaceholder()) {
    open_.Clear();
    open_confirm_.Clear();
    pop = radio != kAES256;
  }
  initialising_ = false;
  if (pop) PopBalloon(radio);
  TakeControlValues();
  EnableSections();
  UpdateOkState();
}

void CReader_PasswordSecurityDialog::OnPermissionButton() {
  CReader_DialogService* service = CReader_GlobalWnd::FromApp(app_);
  int32_t value = permissions;
  if (!service || !service->EditPermissions(m_hWnd, &value)) return;
  permissions = value | ~kPermissionMask;
  ShowSummary();
}

void CReader_PasswordSecurityDialog::FocusAll(int control_id) {
  HWND box = ::GetDlgItem(m_hWnd, control_id);
  if (!box) return;
  ::SetFocus(box);
  ::SendMessageW(box, EM_SETSEL, 0, -1);
}

void CReader_PasswordSecurityDialog::OnOK() {
  TakeControlValues();
  ::SetFocus(nullptr);
  const CKL_WideString open = open_.Read();
  const CKL_WideString open_confirm = open_confirm_.Read();
  const CKL_WideString restriction = permissions_box_.Read();
  const CKL_WideString restriction_confirm = permissions_confirm_.Read();
  constexpr uint32_t kExclamation = 0x30;
  if (require_open_password && !(open == open_confirm)) {
    Security_ShowMessage(app_, kSecTextOpenMismatch, kExclamation);
    FocusAll(kOpenConfirm);
    return;
  }
  if (add_restriction && !(restriction == restriction_confirm)) {
    Security_ShowMessage(app_, kSecTextPermissionsMismatch, kExclamation);
    FocusAll(kPermissionsConfirm);
    return;
  }
  if (require_open_password && add_restriction && open == restriction) {
    Security_ShowMessage(app_, kSecTextSamePasswords, kExclamation);
    return;
  }
  HideBalloon();
  EndDialog(IDOK);
}

BOOL CReader_PasswordSecurityDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  switch (id) {
    case kRequireOpen:
      if (code == BN_CLICKED) OnRequireOpen();
      return TRUE;
    case kAddRestriction:
      if (code == BN_CLICKED) OnAddRestriction();
      return TRUE;
    case kAES128:
    case kAES256:
    case kRC4:
      if (code == BN_CLICKED) OnAlgorithm(id);
      return TRUE;
    case kPermissionButton:
      if (code == BN_CLICKED) OnPermissionButton();
      return TRUE;
    case kOpenPassword:
    case kOpenConfirm:
    case kPermissionsPassword:
    case kPermissionsConfirm:
      if (code == EN_CHANGE && !initialising_) {
        if (id == kOpenPassword || id == kOpenConfirm)
          open_password_changed = 1;
        else
          permissions_password_changed = 1;
        TakeControlValues();
        UpdateOkState();
      }
      return TRUE;
    default:
      break;
  }
  return CReader_SecurityDialog::OnCommand(wParam, lParam);
}

void CReader_PasswordSecurityDialog::CreateBalloon() {
  balloon_ = ::CreateWindowExW(WS_EX_TOPMOST, u"tooltips_class32", nullptr,
                               WS_POPUP | TTS_NOPREFIX | TTS_BALLOON, 0, 0, 0, 0, m_hWnd, nullptr,
                               nullptr, nullptr);
  if (!balloon_) return;
  ::SendMessageW(balloon_, TTM_SETDELAYTIME, TTDT_INITIAL, 0);
  ::SendMessageW(balloon_, TTM_SETDELAYTIME, TTDT_AUTOPOP, kBalloonShowMs);
  ::SendMessageW(balloon_, TTM_SETDELAYTIME, TTDT_RESHOW, kBalloonShowMs);
  CKL_WideString text = Security_LoadString(app_, kSecTextConfirmAgain);
  for (int id : password_dialog::kBalloonControls) {
    HWND control = ::GetDlgItem(m_hWnd, id);
    if (!control) continue;
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = m_hWnd;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<char16_t*>(static_cast<const char16_t*>(text));
    ::SendMessageW(balloon_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

void CReader_PasswordSecurityDialog::PopBalloon(int control_id) {
  HWND control = ::GetDlgItem(m_hWnd, control_id);
  if (!balloon_ || !control) return;
  HideBalloon();
  RECT rect{};
  ::GetWindowRect(control, &rect);
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.hwnd = m_hWnd;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  ::SendMessageW(balloon_, TTM_TRACKPOSITION, 0,
                 MAKELPARAM((rect.left + rect.right) / 2, rect.bottom));
  ::SendMessageW(balloon_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
  balloon_control_ = control_id;
  balloon_shown_ = true;
  // A tracked balloon stays until deactivated: it goes after the same time
  // an ordinary tip would stay.
  ::SetTimer(m_hWnd, password_dialog::kBalloonTimer, kBalloonShowMs, nullptr);
}

void CReader_PasswordSecurityDialog::HideBalloon() {
  if (!balloon_ || !balloon_shown_) return;
  ::KillTimer(m_hWnd, password_dialog::kBalloonTimer);
  HWND control = ::GetDlgItem(m_hWnd, balloon_control_);
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.hwnd = m_hWnd;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  ::SendMessageW(balloon_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
  balloon_shown_ = false;
}

LRESULT CReader_PasswordSecurityDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == password_dialog::kBalloonTimer) {
    HideBalloon();
    return 0;
  }
  if (message == WM_DESTROY && balloon_) {
    ::DestroyWindow(balloon_);
    balloon_ = nullptr;
    balloon_shown_ = false;
  }
  return CReader_SecurityDialog::WindowProc(message, wParam, lParam);
}
