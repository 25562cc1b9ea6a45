#include "security/creader_securitydialog.h"

#include "app/objects/application/creader_app.h"
#include "platform/controls/controls_api.h"
#include "platform/gdi/gdi_image.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"
#include "security/creader_securityengine.h"
#include "security/security_resources.h"

CReader_SecurityDialog::CReader_SecurityDialog(CReader_App* app, uint32_t template_id,
                                               FwWnd* parent)
    : app_(app), template_id_(template_id) {
  const std::span<const uint8_t> bytes = Security_DialogTemplate(template_id);
  if (!bytes.empty()) {
    has_template_ = true;
    InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), parent);
    SetTemplateSource(GetModuleHandleW(nullptr), template_id);
  }
}

INT_PTR CReader_SecurityDialog::DoModal() {
  if (!has_template_) return -1;
  return FwDialog::DoModal();
}

BOOL CReader_SecurityDialog::OnInitDialog() {
  FwDialog::OnInitDialog();
  Security_PrepareDialog(app_, m_hWnd, template_id_);
  return TRUE;
}

void CReader_SecurityDialog::ShowWarningIcon(int control_id) {
  HWND icon_control = ::GetDlgItem(m_hWnd, control_id);
  HICON icon = ::LoadIconW(nullptr, IDI_WARNING);
  if (icon_control && icon)
    ::SendMessageW(icon_control, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
}

void CReader_SecurityDialog::ShowPermissionSummary(int32_t permissions) {
  const CReader_PermissionTexts texts =
      CReader_SecurityEngine::PermissionSummary(app_, permissions);
  SetDlgItemText(27706, texts.printing);
  SetDlgItemText(27851, texts.copying);
  SetDlgItemText(27856, texts.accessible);
  SetDlgItemText(27849, texts.changes);
}

void CReader_SecurityPasswordBox::SetValue(const CKL_WideString& value) {
  storedText = value;
  unknown_ = false;
}

void CReader_SecurityPasswordBox::SetUnknownValue() {
  storedText = placeholder;
  unknown_ = true;
}

CKL_WideString CReader_SecurityPasswordBox::Read() {
  if (showing_ || !m_hWnd || !::IsWindow(m_hWnd)) return unknown_ ? placeholder : storedText;
  char16_t buffer[128] = {};
  const int length = ::GetWindowTextW(m_hWnd, buffer, 128);
  storedText = CKL_WideString(buffer, length > 0 ? length : 0);
  unknown_ = false;
  return storedText;
}

void CReader_SecurityPasswordBox::Clear() {
  storedText = CKL_WideString();
  unknown_ = false;
  showing_ = false;
  if (m_hWnd && ::IsWindow(m_hWnd)) ::SetWindowTextW(m_hWnd, u"");
}

BOOL CReader_SecurityPasswordBox::Attach(int control_id, FwWnd* dialog, int limit) {
  if (!SubclassDlgItem(static_cast<UINT>(control_id), dialog)) return FALSE;
  showing_ = HasValue();
  if (!showing_) ::SetWindowTextW(m_hWnd, u"");
  ::SendMessageW(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
  return TRUE;
}

LRESULT CReader_SecurityPasswordBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The base clears a shown placeholder when the box takes the focus; from
  // then on the box holds what is typed.
  if (message == WM_SETFOCUS && showing_) {
    showing_ = false;
    storedText = CKL_WideString();
    unknown_ = false;
  }
  return CReader_PasswordEdit::WindowProc(message, wParam, lParam);
}
