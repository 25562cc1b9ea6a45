#include "security/creader_securitypage.h"

#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "pdf/document/cpdf_parser.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_wnd.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"
#include "security/creader_securitymethods.h"
#include "security/creader_securitymodule.h"
#include "security/creader_securitysettings.h"
#include "security/security_resources.h"

namespace security_page {

constexpr int32_t PagekDynamicXFA = 1;
constexpr uint32_t PagekOkCancel = 1;

// The labels and texts of the restriction summary, the group last.
constexpr int PagekSummaryControls[] = {27703, 27706, 27709, 27710, 27716, 27720,
                                        27722, 27757, 27725, 27734, 27738, 27755,
                                        27742, 27745, 27748, 27760, 27732};

void PageAddTab(HWND tab_control, const CKL_WideString& title) {
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  CKL_WideString text = title;
  item.pszText = const_cast<char16_t*>(static_cast<const char16_t*>(text));
  const LRESULT count = ::SendMessageW(tab_control, TCM_GETITEMCOUNT, 0, 0);
  ::SendMessageW(tab_control, TCM_INSERTITEMW, static_cast<WPARAM>(count),
                 reinterpret_cast<LPARAM>(&item));
}

// A page handed to the dialog's tab sheet; a plain tab control without a
// sheet gets the tab here, at its end, with the page over its display area.
void PageAddPage(CReader_App* app, HWND tab_control, HWND page, const CKL_WideString& title) {
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  if (ui && ui->AddPreferencePage(FwWnd::FromHandle(tab_control), title, FwWnd::FromHandle(page),
                                  CReader_SecurityPageProvider::kPageOrder))
    return;
  PageAddTab(tab_control, title);
  RECT area{};
  ::GetClientRect(tab_control, &area);
  ::SendMessageW(tab_control, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  ::SetWindowPos(page, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

bool PageEqualNoCase(const CKL_WideString& a, const CKL_WideString& b) {
  return a.CompareNoCase(b) == 0;
}

void PageEnable(HWND page, int id, bool enable) {
  if (HWND control = ::GetDlgItem(page, id)) ::EnableWindow(control, enable);
}

}  // namespace security_page

using namespace security_page;

bool Security_IsInPlaceFrame(CReader_App* app) {
  IReader_FrameHost* host = app ? app->GetFrameHost() : nullptr;
  return host && host->IsInPlaceDocFrame() != 0;
}

CReader_SecurityPage::~CReader_SecurityPage() { ReleaseMethodWindows(); }

HWND CReader_SecurityPage::Create(HWND sheet) {
  if (m_hWnd) return m_hWnd;
  const std::span<const uint8_t> bytes = Security_DialogTemplate(kSecPageTemplate);
  if (bytes.empty() || !sheet) return nullptr;
  sheet_ = sheet;
  SetTemplateSource(GetModuleHandleW(nullptr), kSecPageTemplate);
  if (!CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), FwWnd::FromHandle(sheet)))
    return nullptr;
  return m_hWnd;
}

BOOL CReader_SecurityPage::OnInitDialog() {
  FwDialog::OnInitDialog();
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  if (!document) return TRUE;
  Security_PrepareDialog(app_, m_hWnd, kSecPageTemplate);
  const CKL_WideString password_title = Security_LoadString(app_, kSecTextPasswordMethod);
  const CKL_WideString certificate_title = Security_LoadString(app_, kSecTextCertificateMethod);
  const CKL_WideString none_title = Security_LoadString(app_, kSecTextNoEncryption);
  if (HWND text = ::GetDlgItem(m_hWnd, kMethodText)) ::ShowWindow(text, SW_HIDE);
  HWND combo = ::GetDlgItem(m_hWnd, kMethodCombo);
  CReader_SecurityModule* module = CReader_SecurityModule::FromApp(app_);
  if (combo) {
    ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    ::SendMessageW(combo, CB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(static_cast<const char16_t*>(none_title)));
    for (int32_t i = 0; module && i < module->GetMethodCount(); ++i) {
      const CKL_WideString title = module->GetMethodAt(i)->GetTitle();
      ::SendMessageW(combo, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(static_cast<const char16_t*>(title)));
    }
  }
  if (document->IsSecured()) {
    CReader_SecurityMethod* method = document->FindSecurityMethod();
    if (method) {
      if (method->GetName() != CReader_PasswordMethod::kName) {
        const bool allowed = method->EnsureOwnerAccess() != 0;
        PageEnable(m_hWnd, kChangeSettings, allowed);
        PageEnable(m_hWnd, kMethodCombo, allowed);
      }
      current_title_ = method->GetTitle();
    }
    if (!PageEqualNoCase(current_title_, password_title) &&
        !PageEqualNoCase(current_title_, certificate_title))
      EmbedMethodWindow();
    else
      ShowRestrictions(static_cast<int32_t>(document->GetPermissions()));
  } else {
    current_title_ = none_title;
    PageEnable(m_hWnd, kChangeSettings, false);
    ShowRestrictions(static_cast<int32_t>(document->GetPermissions()));
  }
  if (combo) {
    const LRESULT index =
        ::SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(static_cast<const char16_t*>(current_title_)));
    if (index >= 0) ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
  if (!Security_SignaturesAllowChange(document) || Security_IsInPlaceFrame(app_)) {
    PageEnable(m_hWnd, kChangeSettings, false);
    PageEnable(m_hWnd, kMethodCombo, false);
  }
  return TRUE;
}

void CReader_SecurityPage::ShowRestrictions(int32_t p) {
  const CKL_WideString allowed = Security_LoadString(app_, kSecTextAllowed);
  const CKL_WideString not_allowed = Security_LoadString(app_, kSecTextNotAllowed);
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  CPDF_Parser* parser = document ? document->GetParser() : nullptr;
  const bool unencrypted = !parser || !parser->GetSecurityHandler();
  const auto has = [p](int32_t bits) { return (p & bits) != 0; };
  const struct {
    int id;
    bool on;
  } rows[] = {
      {kPrinting, has(0x4)}, {kFillForm, has(0x100) || has(0x28)},
      {kComment, has(0x20)}, {kManagePages, has(0x400) || has(0x8)},
      {kModify, has(0x8)},   {kAccessibility, has(0x200) || has(0x10)},
      {kExtract, has(0x10)}, {kSigning, has(0x100 | 0x20 | 0x8) && unencrypted},
  };
  for (const auto& row : rows) SetDlgItemText(row.id, row.on ? allowed : not_allowed);
}

CKL_WideString CReader_SecurityPage::ComboText() const {
  HWND combo = ::GetDlgItem(m_hWnd, kMethodCombo);
  if (!combo) return CKL_WideString();
  const LRESULT index = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
  if (index < 0) return CKL_WideString();
  char16_t buffer[260] = {};
  const LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length <= 0 || length >= 260) return CKL_WideString();
  ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
  return CKL_WideString(buffer);
}

void CReader_SecurityPage::CloseProperties() {
  HWND dialog = ::GetAncestor(m_hWnd, GA_ROOT);
  if (dialog && dialog != m_hWnd) ::SendMessageW(dialog, WM_COMMAND, IDOK, 0);
}

void CReader_SecurityPage::OnChangeSettings() {
  CReader_SecurityModule* module = CReader_SecurityModule::FromApp(app_);
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  if (!module || !document || !document->GetPDFDocument() || !app_->GetFrameWindowHandle() ||
      !module->GetTool())
    return;
  current_title_ = ComboText();
  CloseProperties();
  if (document->IsSecured()) {
    CReader_SecurityMethod* method = document->FindSecurityMethod();
    if (!method || !method->EnsureOwnerAccess()) return;
    if (PageEqualNoCase(current_title_, CKL_WideString(method->GetName()))) {
      method->Apply();
    } else if (document->ConfirmSecurityChange()) {
      if (CReader_SecurityMethod* chosen = module->FindMethodByTitle(current_title_))
        chosen->Apply();
    }
    return;
  }
  if (CReader_SecurityMethod* chosen = module->FindMethodByTitle(current_title_)) chosen->Apply();
}

void CReader_SecurityPage::OnMethodChanged() {
  CReader_SecurityModule* module = CReader_SecurityModule::FromApp(app_);
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  if (!module || !document) return;
  const CKL_WideString none_title = Security_LoadString(app_, kSecTextNoEncryption);
  const CKL_WideString text = ComboText();
  if (PageEqualNoCase(text, current_title_)) return;
  CloseProperties();
  current_title_ = text;
  if (document->IsSecured()) {
    CReader_SecurityMethod* method = document->FindSecurityMethod();
    if (!method || !method->EnsureOwnerAccess()) return;
    if (text == none_title) {
      if (Security_ShowText(app_, Security_LoadString(app_, kSecTextConfirmRemove), PagekOkCancel,
                            Security_LoadString(app_, kSecTextTitle)) == IDOK)
        method->Remove();
    } else if (!PageEqualNoCase(text, CKL_WideString(method->GetName())) &&
               document->ConfirmSecurityChange()) {
      if (CReader_SecurityMethod* chosen = module->FindMethodByTitle(text)) chosen->Apply();
    }
    return;
  }
  if (CReader_SecurityMethod* chosen = module->FindMethodByTitle(text)) chosen->Apply();
}

void CReader_SecurityPage::EmbedMethodWindow() {
  for (int id : PagekSummaryControls)
    if (HWND control = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(control, SW_HIDE);
  CReader_SecurityModule* module = CReader_SecurityModule::FromApp(app_);
  CReader_SecurityMethod* method = module ? module->FindMethodByTitle(current_title_) : nullptr;
  HWND group = ::GetDlgItem(m_hWnd, kSummaryGroup);
  if (!method || !group) return;
  RECT group_rect{};
  RECT page_rect{};
  ::GetWindowRect(group, &group_rect);
  ::GetWindowRect(m_hWnd, &page_rect);
  HWND window = method->GetSummaryWindow(app_, m_hWnd);
  method_windows_[method] = window;
  if (!window || window == m_hWnd) return;
  ::SetParent(window, m_hWnd);
  ::MoveWindow(window, group_rect.left - page_rect.left, group_rect.top - page_rect.top,
               group_rect.right - group_rect.left, group_rect.bottom - group_rect.top - 2, FALSE);
  ::ShowWindow(window, SW_SHOW);
}

void CReader_SecurityPage::ReleaseMethodWindows() {
  CReader_SecurityModule* module = CReader_SecurityModule::FromApp(app_);
  for (int32_t i = 0; module && i < module->GetMethodCount(); ++i) {
    CReader_SecurityMethod* method = module->GetMethodAt(i);
    auto found = method_windows_.find(method);
    if (found != method_windows_.end()) method->ReleaseSummaryWindow(found->second);
  }
  method_windows_.clear();
}

BOOL CReader_SecurityPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == kChangeSettings && code == BN_CLICKED) {
    OnChangeSettings();
    return TRUE;
  }
  if (id == kMethodCombo && code == CBN_SELCHANGE) {
    OnMethodChanged();
    return TRUE;
  }
  return FwDialog::OnCommand(wParam, lParam);
}

LRESULT CReader_SecurityPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SHOWWINDOW && !wParam) {
    HWND focus = ::GetFocus();
    if (focus && (focus == m_hWnd || ::IsChild(m_hWnd, focus))) ::SetFocus(::GetParent(m_hWnd));
  }
  return FwDialog::WindowProc(message, wParam, lParam);
}

void CReader_SecurityPageProvider::OnOpened(HWND tab_control) {
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  if (!tab_control || (document && document->GetXFAKind() == PagekDynamicXFA)) return;
  const CKL_WideString title = Security_LoadString(app_, kSecTextPageTitle);
  if (HWND page = page_.Create(tab_control)) PageAddPage(app_, tab_control, page, title);
}

void CReader_SecurityPageProvider::OnDestroyed() {
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  if (!document || document->GetXFAKind() == PagekDynamicXFA) return;
  if (page_.m_hWnd) page_.DestroyWindow();
  page_.ReleaseMethodWindows();
}

void CReader_SecurityAppListener::OnUILanguageChanged() {
  if (CReader_SecurityModule* module = CReader_SecurityModule::FromApp(app_))
    module->RefreshCommandTexts();
}

void CReader_SecurityAppListener::OnInPlaceActivated() {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  CReader_Toolbar* toolbar = ui ? ui->FindToolbar("Protect", nullptr) : nullptr;
  if (!toolbar) return;
  for (const char* name : {"Password encrypt", "Certificate encrypt", "Manage security policies"})
    toolbar->HideButtonByName(name, 1);
}

void CReader_SecurityDocListener::OnDocumentOpened(IReader_Document* document) {
  CReader_SecurityModule* module = CReader_SecurityModule::FromApp(app_);
  if (!module || !module->GetSettingsMap() || !document) return;
  if (CReader_SecuritySettings* record = module->GetEngine()->ReadSettings(app_, document)) {
    module->GetSettingsMap()->SetAt(document, record);
    document->SetSecured(1);
  }
}

void CReader_SecurityDocListener::OnDocumentClosed(IReader_Document* document) {
  CReader_SecurityModule* module = CReader_SecurityModule::FromApp(app_);
  if (module && module->GetSettingsMap() && document)
    module->GetSettingsMap()->SetAt(document, nullptr);
}

void CReader_SecurityDocListener::OnDocumentActivated(IReader_Document* document) {
  if (!document || !document->GetPDFDocument()) return;
  if (CReader_SecurityModule::FromApp(app_) && document->IsSecured()) document->SetSecured(1);
}
