#include "annot/modules/creader_spellcheckpage.h"

#include "app/chrome/creader_resourcepack.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_window.h"

namespace spellcheckpage_detail {

constexpr char16_t kSection[] = u"SpellCheck";
constexpr char16_t kEnabled[] = u"Enabled";

}  // namespace spellcheckpage_detail

using namespace spellcheckpage_detail;

CReader_SpellCheckPage::CReader_SpellCheckPage(IReader_App* app, IReader_ResourceData* res_data)
    : app_(app), res_data_(res_data) {}

CReader_SpellCheckPage::~CReader_SpellCheckPage() {
  if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CReader_SpellCheckPage::CreatePage(FwWnd* parent) {
  if (m_hWnd && IsWindow(m_hWnd)) return TRUE;
  pack_ = CReader_ResourcePack::Create(res_data_);
  if (!pack_) return FALSE;
  BOOL made = FALSE;
  HRSRC found = pack_->FindResource(MAKEINTRESOURCEW(kTemplateId), RT_DIALOG);
  HGLOBAL loaded = found ? pack_->LoadResource(found) : nullptr;
  const void* bytes = pack_->LockResource(loaded);
  if (bytes) made = CreateIndirect(static_cast<LPCDLGTEMPLATEW>(bytes), parent);
  pack_->FreeResource(loaded);
  pack_->Release();
  pack_ = nullptr;
  return made;
}

BOOL CReader_SpellCheckPage::OnInitDialog() {
  FwDialog::OnInitDialog();
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (ui && ui->GetThemer()) ui->GetThemer()->Apply(m_hWnd);
  if (app_) app_->TranslateWindow(pack_, m_hWnd, kTemplateId);
  CReader_SettingsStore* settings = app_ ? app_->GetSettingsStore() : nullptr;
  checked_ = settings ? static_cast<int32_t>(settings->ReadInt(kSection, kEnabled, 1)) : 1;
  CheckDlgButton(kCheckBoxId, checked_ ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

BOOL CReader_SpellCheckPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kCheckBoxId && HIWORD(wParam) == BN_CLICKED) {
    checked_ = IsDlgButtonChecked(kCheckBoxId) == BST_CHECKED ? 1 : 0;
    changed_ = true;
    return TRUE;
  }
  return FwDialog::OnCommand(wParam, lParam);
}

void CReader_SpellCheckPage::Apply() {
  if (!changed_) return;
  CReader_SettingsStore* settings = app_ ? app_->GetSettingsStore() : nullptr;
  if (settings) settings->WriteInt(kSection, kEnabled, static_cast<uint32_t>(checked_));
  changed_ = false;
}

BOOL CReader_SpellCheckPage::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
    return FALSE;
  return FwDialog::PreTranslateMessage(msg);
}

CReader_SpellingPageProvider::CReader_SpellingPageProvider(
    IReader_App* app, IReader_ResourceData* res_data,
    std::function<CKL_WideString(uint32_t)> load_text)
    : app_(app), res_data_(res_data), load_text_(std::move(load_text)) {}

CReader_SpellingPageProvider::~CReader_SpellingPageProvider() = default;

void CReader_SpellingPageProvider::OnCreate(HWND window) {
  FwWnd* sheet = FwWnd::FromHandle(window);
  if (!sheet) return;
  if (!page_) page_ = std::make_unique<CReader_SpellCheckPage>(app_, res_data_);
  if (!page_->CreatePage(sheet)) return;
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (ui) ui->AddPreferencePage(sheet, load_text_(kTitleText), page_.get(), 0);
}

void CReader_SpellingPageProvider::OnDestroy() {
  // The page's window goes with the dialog; the object stays for the next
  // time the preferences are opened.
  if (page_ && page_->m_hWnd && IsWindow(page_->m_hWnd)) page_->DestroyWindow();
}

void CReader_SpellingPageProvider::OnOK() {
  if (page_) page_->Apply();
}
