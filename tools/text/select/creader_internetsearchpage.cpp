#include "tools/text/select/creader_internetsearchpage.h"

#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/controls/win_dialog.h"
#include "platform/framework/fw_wnd.h"
#include "platform/system/win_module.h"
#include "platform/win/win_window.h"
#include "tools/text/select/creader_selecttextmodule.h"

namespace internetsearchpage {

constexpr uint32_t kPageTitle = 10019;
constexpr int kGroupShrink = 35;
constexpr int kGroupPlace = 10;

}  // namespace internetsearchpage

using namespace internetsearchpage;

CReader_InternetSearchPage::~CReader_InternetSearchPage() { Destroy(); }

INT_PTR CReader_InternetSearchPage::DialogProc(HWND, UINT message, WPARAM wparam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  // Enter and Escape belong to the preferences window, not the page.
  if (message == WM_COMMAND && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) return TRUE;
  return FALSE;
}

bool CReader_InternetSearchPage::Create(HWND parent) {
  CReader_App* app = module_ ? module_->GetApp() : nullptr;
  CReader_ResourcePack* pack = module_ ? module_->GetPack() : nullptr;
  if (!pack || window_) return window_ != nullptr;
  HRSRC found = pack->FindResource(MAKEINTRESOURCEW(kDialogId), RT_DIALOG);
  const void* dialog = found ? pack->LockResource(pack->LoadResource(found)) : nullptr;
  if (!dialog) return false;
  window_ = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                       static_cast<LPCDLGTEMPLATEW>(dialog), parent, DialogProc, 0);
  if (!window_) return false;
  if (app) app->TranslateWindow(pack, window_, kDialogId);
  Fill();
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  if (ui) {
    if (CReader_DialogThemer* themer = ui->GetThemer()) themer->Apply(window_);
  }
  if (!module_->HasAskButton()) ShowWindow(GetDlgItem(window_, kHideAskBox), SW_HIDE);
  if (HWND group = GetDlgItem(window_, kGroupBox)) {
    RECT rect{};
    GetWindowRect(group, &rect);
    SetWindowPos(group, nullptr, kGroupPlace, kGroupPlace, rect.right - rect.left,
                 rect.bottom - rect.top - kGroupShrink, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (ui && app) {
    ui->AddPreferencesDialogPage(FwWnd::FromHandle(parent), module_->LoadText(kPageTitle),
                                 FwWnd::FromHandle(window_));
  }
  return true;
}

void CReader_InternetSearchPage::Fill() {
  const CReader_InternetSearchPrefs& prefs = module_->GetPrefs();
  CheckDlgButton(window_, kHideBarBox, prefs.hide_quick_search_bar ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(window_, kDisableDragBox,
                 prefs.disabled_quick_search ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(window_, kHideAskBox, prefs.hide_ask_button ? BST_CHECKED : BST_UNCHECKED);
}

void CReader_InternetSearchPage::Destroy() {
  if (window_ && IsWindow(window_)) DestroyWindow(window_);
  window_ = nullptr;
}

void CReader_InternetSearchPage::Apply() {
  if (!window_ || !module_) return;
  CReader_InternetSearchPrefs& prefs = module_->GetPrefs();
  prefs.hide_quick_search_bar = IsDlgButtonChecked(window_, kHideBarBox) == BST_CHECKED ? 1 : 0;
  prefs.disabled_quick_search = IsDlgButtonChecked(window_, kDisableDragBox) == BST_CHECKED ? 1 : 0;
  if (module_->HasAskButton())
    prefs.hide_ask_button = IsDlgButtonChecked(window_, kHideAskBox) == BST_CHECKED ? 1 : 0;
  module_->SavePrefs();
  module_->UpdateAskButton();
}
