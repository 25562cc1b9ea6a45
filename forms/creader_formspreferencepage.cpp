#include "forms/creader_formspreferencepage.h"

#include "annot/actions/creader_dialogservice.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "forms/creader_formhighlight.h"
#include "forms/creader_formresourcedata.h"
#include "forms_ids.h"
#include "platform/resources/resource_pack.h"
#include "platform/win/win.h"

namespace formspage {

constexpr uint32_t kDialogResourceType = 5;
constexpr const char16_t* kSection = u"GlobalData\\Widget";
constexpr const char16_t* kSubjectKey = u"DefaultTitle";
constexpr const char16_t* kBodyKey = u"DefaultContents";

struct PackRelease {
  void operator()(CReader_ResourcePack* pack) const {
    if (pack) pack->Release();
  }
};

}  // namespace formspage

CReader_FormsPreferencePage::CReader_FormsPreferencePage(CReader_App* app)
    : FwDialog(kFormPreferencesDialog, nullptr), app_(app) {}

void CReader_FormsPreferencePage::SetValues(bool message_bar_shown, bool highlight_on,
                                            uint32_t highlight_color, uint32_t required_color) {
  message_bar_shown_ = message_bar_shown ? 1 : 0;
  highlight_on_ = highlight_on ? 1 : 0;
  highlight_color_ = highlight_color;
  required_color_ = required_color;
}

bool CReader_FormsPreferencePage::CreatePage(HWND parent) {
  const std::span<const uint8_t>* bytes =
      forms_pack().Unpack(kFormPreferencesDialog, formspage::kDialogResourceType);
  if (!bytes || bytes->empty() || !CReader_ColorButton::RegisterWindowClass()) return false;
  return CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(bytes->data()),
                        parent ? FwWnd::FromHandle(parent) : nullptr) != FALSE;
}

BOOL CReader_FormsPreferencePage::OnInitDialog() {
  FwDialog::OnInitDialog();
  CReader_FormResourceData data;
  std::unique_ptr<CReader_ResourcePack, formspage::PackRelease> pack(
      CReader_ResourcePack::Create(&data));
  if (app_ && pack) app_->TranslateWindow(pack.get(), m_hWnd, kFormPreferencesDialog);
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (CReader_DialogThemer* themer = ui ? ui->GetThemer() : nullptr) themer->Apply(m_hWnd);

  CheckDlgButton(kFormPageHideBarCheck, message_bar_shown_ ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(kFormPageHighlightCheck, highlight_on_ ? BST_CHECKED : BST_UNCHECKED);
  highlight_button_.Attach(m_hWnd, kFormPageHighlightColor);
  required_button_.Attach(m_hWnd, kFormPageRequiredColor);
  highlight_button_.SetColor(highlight_color_);
  required_button_.SetColor(required_color_);
  EnableColorButtons(highlight_on_ != 0);

  if (CReader_SettingsStore* settings = app_ ? app_->GetSettingsStore() : nullptr) {
    SetDlgItemText(kFormPageSubject,
                   settings->ReadString(formspage::kSection, formspage::kSubjectKey, u""));
    SetDlgItemText(kFormPageBody,
                   settings->ReadString(formspage::kSection, formspage::kBodyKey, u""));
  }
  return TRUE;
}

void CReader_FormsPreferencePage::EnableColorButtons(bool enable) {
  highlight_button_.Enable(enable);
  required_button_.Enable(enable);
  for (int32_t label : {kFormPageHighlightLabel, kFormPageRequiredLabel}) {
    if (HWND window = ::GetDlgItem(m_hWnd, label)) ::EnableWindow(window, enable ? TRUE : FALSE);
  }
}

void CReader_FormsPreferencePage::ChooseColor(CReader_ColorButton& button) {
  CReader_DialogService* dialogs = CReader_GlobalWnd::FromApp(app_);
  HWND window = button.GetHandle();
  if (!dialogs || !window) return;
  RECT at{};
  ::GetWindowRect(window, &at);
  uint32_t chosen = button.GetColor();
  if (!dialogs->PickColor(m_hWnd, at, button.GetColor(), &chosen)) return;
  button.SetColor(chosen);
  RECT area = at;
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&area), 2);
  ::InvalidateRect(m_hWnd, &area, TRUE);
}

BOOL CReader_FormsPreferencePage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == BN_CLICKED) {
    switch (id) {
      case kFormPageHighlightColor:
        ChooseColor(highlight_button_);
        return TRUE;
      case kFormPageRequiredColor:
        ChooseColor(required_button_);
        return TRUE;
      case kFormPageHighlightCheck:
        EnableColorButtons(IsDlgButtonChecked(kFormPageHighlightCheck) == BST_CHECKED);
        return TRUE;
      default:
        break;
    }
  }
  return FwDialog::OnCommand(wParam, lParam);
}

BOOL CReader_FormsPreferencePage::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) &&
      m_hWnd && ::IsChild(m_hWnd, msg->hwnd)) {
    // Past the dialog manager, which would take them as OK and Cancel.
    ::TranslateMessage(msg);
    ::DispatchMessageW(msg);
    return TRUE;
  }
  return FwDialog::PreTranslateMessage(msg);
}

void CReader_FormsPreferencePage::Apply() {
  if (!m_hWnd) return;
  message_bar_shown_ = IsDlgButtonChecked(kFormPageHideBarCheck) == BST_CHECKED ? 0 : 1;
  highlight_on_ = IsDlgButtonChecked(kFormPageHighlightCheck) == BST_CHECKED ? 1 : 0;
  highlight_color_ = highlight_button_.GetColor();
  required_color_ = required_button_.GetColor();
  CReader_SettingsStore* settings = app_ ? app_->GetSettingsStore() : nullptr;
  if (!settings) return;
  CKL_WideString subject;
  CKL_WideString body;
  GetDlgItemText(kFormPageSubject, subject);
  GetDlgItemText(kFormPageBody, body);
  settings->WriteString(formspage::kSection, formspage::kSubjectKey, subject);
  settings->WriteString(formspage::kSection, formspage::kBodyKey, body);
}

CReader_FormsPreferenceProvider::CReader_FormsPreferenceProvider(CReader_App* app,
                                                                 CReader_FormHighlight* highlight)
    : app_(app), highlight_(highlight) {}

CReader_FormsPreferenceProvider::~CReader_FormsPreferenceProvider() { DestroyPage(); }

void CReader_FormsPreferenceProvider::CreatePage(HWND parent) {
  DestroyPage();
  page_ = std::make_unique<CReader_FormsPreferencePage>(app_);
  if (highlight_)
    page_->SetValues(highlight_->GetShowMessageBar(), highlight_->GetHighlight(),
                     highlight_->GetHighlightColor(), highlight_->GetRequiredColor());
  if (!page_->CreatePage(parent)) {
    page_.reset();
    return;
  }
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (ui)
    ui->AddPreferencePage(parent ? FwWnd::FromHandle(parent) : nullptr,
                          Reader_LoadFormString(app_, kFormTextPreferencesTitle), page_.get(), 0);
}

void CReader_FormsPreferenceProvider::DestroyPage() {
  if (!page_) return;
  if (page_->m_hWnd) page_->DestroyWindow();
  page_.reset();
}

void CReader_FormsPreferenceProvider::ApplyPage() {
  if (!page_) return;
  page_->Apply();
  if (!highlight_) return;
  highlight_->SetShowMessageBar(page_->IsMessageBarShown());
  highlight_->SetHighlight(page_->IsHighlightOn());
  highlight_->SetHighlightColor(page_->GetHighlightColor());
  highlight_->SetRequiredColor(page_->GetRequiredColor());
  highlight_->SaveSettings();
}
