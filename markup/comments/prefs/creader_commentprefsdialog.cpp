#include "markup/comments/prefs/creader_commentprefsdialog.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "annot/modules/reader_modulelookup.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "markup/comments/module/creader_markupannotmodule.h"
#include "markup/comments/popup/creader_popupwndlist.h"
#include "markup/comments/services/reader_commentservices.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"

namespace commentprefs_detail {

constexpr char16_t kSection[] = u"Annotation";
constexpr char16_t kOpacityKey[] = u"PopupOpacity";
constexpr int32_t kDefaultOpacity = 70;
constexpr uint32_t kTitleText = 22721;  // "Commenting"

// A decimal integer at the start of the text; anything else gives 0.
int32_t ParseOpacity(const char16_t* text) {
  std::string digits;
  for (const char16_t* c = text; *c; ++c) {
    if (*c > 0x7F) break;
    digits += static_cast<char>(*c);
  }
  // Held within 32 bits so that a long number stays out of range rather
  // than wrapping into it.
  return static_cast<int32_t>(
      std::clamp<long>(std::strtol(digits.c_str(), nullptr, 10), INT32_MIN, INT32_MAX));
}

}  // namespace commentprefs_detail

namespace cpd = commentprefs_detail;

CReader_CommentPrefsDialog::CReader_CommentPrefsDialog(CReader_App* app,
                                                       IReader_ResourceData* res_data)
    : app_(app), res_data_(res_data) {}

CReader_CommentPrefsDialog::~CReader_CommentPrefsDialog() {
  if (slider_.m_hWnd) slider_.Detach();
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CReader_CommentPrefsDialog::CreatePage(HWND parent) {
  if (m_hWnd && ::IsWindow(m_hWnd)) return TRUE;
  pack_ = CReader_ResourcePack::Create(res_data_);
  if (!pack_) return FALSE;
  BOOL made = FALSE;
  HRSRC found = pack_->FindResource(MAKEINTRESOURCEW(kTemplateId), RT_DIALOG);
  HGLOBAL loaded = found ? pack_->LoadResource(found) : nullptr;
  const void* bytes = loaded ? pack_->LockResource(loaded) : nullptr;
  if (bytes) made = CreateIndirect(static_cast<LPCDLGTEMPLATEW>(bytes), FwWnd::FromHandle(parent));
  // Each load hands out its own copy of the template; the page is made now.
  if (loaded) pack_->FreeResource(loaded);
  pack_->Release();
  pack_ = nullptr;
  return made;
}

BOOL CReader_CommentPrefsDialog::OnInitDialog() {
  FwDialog::OnInitDialog();
  if (app_) app_->TranslateWindow(pack_, m_hWnd, kTemplateId);
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (ui && ui->GetThemer()) ui->GetThemer()->Apply(m_hWnd);
  if (HWND trackbar = ::GetDlgItem(m_hWnd, kTrackbarId)) {
    slider_.Attach(trackbar);
    slider_.SetRange(0, 100, TRUE);
  }
  CReader_SettingsStore* settings = app_ ? app_->GetSettingsStore() : nullptr;
  const int32_t stored = settings ? static_cast<int32_t>(settings->ReadInt(
                                        cpd::kSection, cpd::kOpacityKey, cpd::kDefaultOpacity))
                                  : cpd::kDefaultOpacity;
  SetValue(stored);
  return TRUE;
}

void CReader_CommentPrefsDialog::OnDestroy() {
  if (slider_.m_hWnd) slider_.Detach();
  FwDialog::OnDestroy();
}

void CReader_CommentPrefsDialog::SetValue(int32_t value) {
  opacity_ = std::clamp(value, 0, 100);
  if (slider_.m_hWnd) slider_.SetPos(opacity_);
  const std::u16string text = [this] {
    std::u16string out;
    for (char c : std::to_string(opacity_)) out += static_cast<char16_t>(c);
    return out;
  }();
  if (m_hWnd) ::SetDlgItemTextW(m_hWnd, kEditId, text.c_str());
}

void CReader_CommentPrefsDialog::OnHScroll(UINT code, UINT pos, FwWnd* scroll_bar) {
  if (scroll_bar && scroll_bar->m_hWnd == ::GetDlgItem(m_hWnd, kTrackbarId)) {
    SetValue(slider_.m_hWnd ? slider_.GetPos() : opacity_);
    return;
  }
  FwDialog::OnHScroll(code, pos, scroll_bar);
}

BOOL CReader_CommentPrefsDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kEditId && HIWORD(wParam) == EN_KILLFOCUS) {
    char16_t text[32] = {};
    ::GetDlgItemTextW(m_hWnd, kEditId, text, 32);
    SetValue(cpd::ParseOpacity(text));
    return TRUE;
  }
  return FwDialog::OnCommand(wParam, lParam);
}

BOOL CReader_CommentPrefsDialog::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
    return FALSE;
  return FwDialog::PreTranslateMessage(msg);
}

CReader_CommentPrefsPage::CReader_CommentPrefsPage(CReader_App* app,
                                                   CReader_CommentPrefsDialog* dialog)
    : app_(app), dialog_(dialog) {}

void CReader_CommentPrefsPage::CreatePage(HWND parent) {
  if (!dialog_ || !dialog_->CreatePage(parent)) return;
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  FwWnd* sheet = FwWnd::FromHandle(parent);
  if (ui && sheet)
    ui->AddPreferencePage(sheet, Reader_LoadCommentString(app_, cpd::kTitleText), dialog_, 0);
}

void CReader_CommentPrefsPage::DestroyPage() {
  if (dialog_ && dialog_->m_hWnd && ::IsWindow(dialog_->m_hWnd)) dialog_->DestroyWindow();
}

void CReader_CommentPrefsPage::ApplyPage() {
  if (!dialog_ || !app_) return;
  if (CReader_SettingsStore* settings = app_->GetSettingsStore())
    settings->WriteInt(cpd::kSection, cpd::kOpacityKey, static_cast<uint32_t>(dialog_->GetValue()));
  auto* module = Reader_FindModuleAs<CReader_MarkupAnnotModule>(app_, kMarkupAnnotModuleName);
  if (module && module->GetPopupWndList()) module->GetPopupWndList()->RefreshOpacity(nullptr);
}
